#pragma once

// Files made like those of a real home folder that no other corpus of the
// bench holds: office documents and archives whose directory stands at the
// end, camera pictures, PDFs, gzip backups, binary OpenPGP files, PEM keys,
// vCards, letters in KOI8-R and Windows-1250, UTF-16 settings from Windows,
// DOS files in capitals and .nfo art, a header padded with zeros, a float
// measurement, compiled Python 3, a password safe.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bench/SampleCorpusSynthetic.h"

std::vector<SyntheticFile> HomeFolderCorpus(std::size_t perKind, std::uint32_t seed);
