#pragma once

// One structure check per format, each Unknown where the deciphered file
// does not begin as that format does (a misnamed file is no reason to doubt
// the key) or where too little of it is at hand.

#include "keycheck/FileStructure.h"

// The end record and the central directory at the file's end.
StructureFit ZipStructure(const DecipheredFile& file);
// Every chunk whole in the head against its CRC.
StructureFit PngStructure(const DecipheredFile& file);
// The marker segments and their lengths, the tables' sizes, the scan's
// escaped 0xFF bytes.
StructureFit JpegStructure(const DecipheredFile& file);
// startxref, its offset and %%EOF at the end.
StructureFit PdfStructure(const DecipheredFile& file);
// The header's flags, extra flags, system and name, the first block's type.
StructureFit GzipStructure(const DecipheredFile& file);
// PEM armour: base64 lines between its BEGIN and END lines.
StructureFit PemStructure(const DecipheredFile& file);
