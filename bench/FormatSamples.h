#pragma once

// Files of the formats whose structure the wrong-key check reads, made
// whole as their formats lay them out, with random bytes where they keep
// compressed data: a zip (an office document, a .jar), a PNG, a JPEG, a PDF,
// a gzip file. The same seed makes the same file.

#include <cstdint>
#include <string>
#include <vector>

// entries: the names of the archive's members.
std::string ZipSample(const std::vector<std::string>& entries, std::uint32_t seed);
std::string OfficeDocumentSample(std::uint32_t seed);  // a .docx's members
std::string PngSample(std::uint32_t seed);
std::string JpegSample(std::uint32_t seed);
std::string PdfSample(std::uint32_t seed);
std::string GzipSample(std::uint32_t seed);
