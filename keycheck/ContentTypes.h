#pragma once

// What the shared-mime-info database (through GIO) says of bytes, and how
// its MIME types relate.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// A type that stands for any bytes at all, or for no file content.
bool SaysNothing(const std::string& type);

// The type the bytes alone suggest by the database's magic; nullopt when no
// magic matched (GIO's answer is then only "text" or "some bytes").
std::optional<std::string> ContentTypeOfBytes(std::span<const std::uint8_t> bytes);

// A .docx is a zip, a .py is text: type is kind itself or one of its sub-kinds.
bool IsKindOf(const std::string& type, const std::string& kind);

// Any text at all, however structured (program sources, XML, SVG, JSON).
bool IsTextKind(const std::string& type);
