#pragma once

// A near key often leaves a file's first bytes as they were: two key
// characters that share their high bits give substitutions that differ in
// a few byte values, and the magic survives. But formats keep redundancy
// that a few moved byte values break: checksums, lengths that must add up,
// a directory at the end whose offsets must fit the file. Where the name
// promises such a format and the deciphered file shows its signature, the
// structure is read as the typed key makes it.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "keycheck/WipedBytes.h"

enum class StructureFit {
    Unknown,  // no structure of the kind to read (no signature, too little of it)
    Fits,
    Broken
};

// What a structure check may look at, all deciphered with the typed key.
struct DecipheredFile {
    std::span<const std::uint8_t> head;
    std::uint64_t size = 0;  // the whole file's; 0 where it is not known
    // Up to size bytes from offset, wiped when they end; null where they
    // cannot be read.
    std::function<std::unique_ptr<WipedBytes>(std::uint64_t offset, std::size_t size)> readAt;
};

// Which structure checks the types ask for, and how much of the head they
// want: a name may stand for several kinds.
struct StructureWants {
    bool any = false;
    std::size_t headSize = 0;
};

StructureWants StructureWantsOf(const std::vector<std::string>& types);

// Broken where the structure of some kind the name promises is broken and
// that of none of them fits.
StructureFit StructureOf(const std::vector<std::string>& types, const DecipheredFile& file);
