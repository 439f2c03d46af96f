#pragma once

// What the check asks of how the database's MIME types relate.

#include <string>

// A type that stands for any bytes at all, or for no file content.
bool SaysNothing(const std::string& type);

// A .docx is a zip, a .py is text: type is kind itself or one of its sub-kinds.
bool IsKindOf(const std::string& type, const std::string& kind);

// Any text at all, however structured (program sources, XML, SVG, JSON).
bool IsTextKind(const std::string& type);
