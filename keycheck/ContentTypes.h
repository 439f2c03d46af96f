#pragma once

// How the shared-mime-info database's MIME types relate, by its own lists.

#include <string>

// A type that stands for any bytes at all, or for no file content.
bool SaysNothing(const std::string& type);

// A .docx is a zip, a .py is text: type is kind itself or one of its sub-kinds.
bool IsKindOf(const std::string& type, const std::string& kind);

// Any text at all, however structured (program sources, XML, SVG, JSON).
bool IsTextKind(const std::string& type);
