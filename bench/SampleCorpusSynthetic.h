#pragma once

// Small files of the kinds people keep that this machine has none of (or
// too few): texts in other scripts, tables of numbers, notes ending in
// Ctrl-Z, a video stream, a disk image, music, office files and their
// backups, a database, settings, texts without an extension, random bytes.
// Made here, without network or extra programs, each from its own format's
// structure with varied content.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SyntheticFile {
    std::string name;  // as its maker would name it
    std::string kind;  // what the bench groups it under
    std::string content;
};

// perKind files of each kind, the same for the same seed.
std::vector<SyntheticFile> SyntheticCorpus(std::size_t perKind, std::uint32_t seed);
