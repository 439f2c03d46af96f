#include "cipher/FileSizeSignalBlock.h"

// A write past a limit fails as any other write does: nothing to block.
FileSizeSignalBlock::FileSizeSignalBlock() = default;
FileSizeSignalBlock::~FileSizeSignalBlock() = default;
