#include "cli/ShownName.h"

#include <cstdio>

#include "codepage/Windows1250.h"

namespace {

// Characters that change what the terminal does or how the line reads:
// C0 and C1 controls, DEL, and the invisible marks that reorder or break
// lines of text (a right-to-left override can make "txt.exe" read "exe.txt").
bool NeedsEscape(char32_t character) {
    return character < 0x20 || (character >= 0x7F && character < 0xA0) || character == 0x061C ||
           (character >= 0x200E && character <= 0x200F) || (character >= 0x2028 && character <= 0x202E) ||
           (character >= 0x2066 && character <= 0x2069) || character == 0xFEFF;
}

// What stands inside $'...' for one byte: the shell's own letter for the
// common controls, else its octal value. Bytes, not characters, so that the
// shell gives back the name's very bytes whatever its locale.
void AppendEscaped(std::string& out, unsigned char byte) {
    switch (byte) {
    case '\a':
        out += "\\a";
        return;
    case '\b':
        out += "\\b";
        return;
    case '\t':
        out += "\\t";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\v':
        out += "\\v";
        return;
    case '\f':
        out += "\\f";
        return;
    case '\r':
        out += "\\r";
        return;
    default:
        break;
    }
    char text[8];
    std::snprintf(text, sizeof text, "\\%03o", static_cast<unsigned>(byte));
    out += text;
}

// One piece of a name: a character to show as it is, or a character or
// stray byte to escape.
struct Piece {
    std::string_view bytes;
    bool plain = true;
};

Piece NextPiece(std::string_view rest) {
    char32_t character = 0;
    const std::size_t used = DecodeUtf8(rest, character);
    // A byte that starts no UTF-8 sequence (or a broken one) is a piece of
    // its own.
    if (used == 0) return {rest.substr(0, 1), false};
    return {rest.substr(0, used), !NeedsEscape(character)};
}

bool AllPlain(std::string_view bytes) {
    while (!bytes.empty()) {
        const Piece piece = NextPiece(bytes);
        if (!piece.plain) return false;
        bytes.remove_prefix(piece.bytes.size());
    }
    return true;
}

}  // namespace

std::string ShownName(std::string_view bytes) {
    if (AllPlain(bytes)) return std::string(bytes);
    // Runs of plain characters in '...', runs of escapes in $'...'; the
    // shell joins adjacent quoted words into one.
    enum class Run {
        None,
        Plain,
        Escapes
    } run = Run::None;
    std::string out;
    while (!bytes.empty()) {
        const Piece piece = NextPiece(bytes);
        bytes.remove_prefix(piece.bytes.size());
        const Run wanted = piece.plain ? Run::Plain : Run::Escapes;
        if (wanted != run) {
            if (run != Run::None) out += '\'';
            out += wanted == Run::Plain ? "'" : "$'";
            run = wanted;
        }
        if (!piece.plain) {
            for (const char byte : piece.bytes) AppendEscaped(out, static_cast<unsigned char>(byte));
        } else if (piece.bytes == "'") {
            out += "'\\''";
        } else {
            out += piece.bytes;
        }
    }
    out += '\'';
    return out;
}
