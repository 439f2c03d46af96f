#pragma once

// Real files of many kinds, found on this machine.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct CorpusFile {
    std::string path;
    std::string kind;  // the extension, lower case
};

// Up to perKind regular files (1 byte to 4 MiB) of each extension of the
// list, picked at random but the same on every run of one machine with one
// seed, under /usr/share, /usr/lib, /usr/include and /usr/src.
std::vector<CorpusFile> SampleCorpus(const std::vector<std::string>& extensions, std::size_t perKind,
                                     std::uint32_t seed);
