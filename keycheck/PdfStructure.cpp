#include <algorithm>
#include <cctype>
#include <string_view>

#include "keycheck/ByteFields.h"
#include "keycheck/FormatStructures.h"

namespace {

// Where a PDF's last lines stand: startxref, its offset, %%EOF, and what a
// writer may put after them (line ends, padding).
constexpr std::size_t kTailSize = 1024;
constexpr std::size_t kLookAtOffset = 32;

std::string_view AsText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// What the offset points at: the cross-reference table, or the stream
// object that holds it ("12 0 obj").
bool IsCrossReference(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return false;
    text.remove_prefix(start);
    if (text.starts_with("xref")) return true;
    std::size_t at = 0;
    for (int number = 0; number < 2; ++number) {
        const std::size_t digits = at;
        while (at < text.size() && IsDigit(text[at])) ++at;
        if (at == digits) return false;
        while (at < text.size() && (text[at] == ' ' || text[at] == '\r' || text[at] == '\n')) ++at;
    }
    return text.substr(at).starts_with("obj");
}

// A compressed stream in the head begins with zlib's header, whose two
// bytes are a multiple of 31 with the method deflate; a stream cut by the
// head's end, or of another filter, is not judged.
bool StreamsInHeadFit(std::string_view head) {
    for (std::size_t at = head.find("/FlateDecode"); at != std::string_view::npos;
         at = head.find("/FlateDecode", at + 1)) {
        const std::size_t keyword = head.find("stream", at);
        if (keyword == std::string_view::npos) return true;
        std::size_t data = keyword + 6;
        if (data < head.size() && head[data] == '\r') ++data;
        if (data < head.size() && head[data] == '\n') ++data;
        if (data + 2 > head.size()) return true;
        const auto method = static_cast<unsigned char>(head[data]);
        const auto flags = static_cast<unsigned char>(head[data + 1]);
        if ((method & 0x0F) != 8 || (method * 256 + flags) % 31 != 0) return false;
    }
    return true;
}

}  // namespace

StructureFit PdfStructure(const DecipheredFile& file) {
    if (!StartsWithBytes(file.head, 0, "%PDF-")) return StructureFit::Unknown;
    if (!StreamsInHeadFit(AsText(file.head))) return StructureFit::Broken;
    if (file.size == 0 || !file.readAt) return StructureFit::Unknown;
    const std::size_t tailSize = static_cast<std::size_t>(std::min<std::uint64_t>(file.size, kTailSize));
    const std::unique_ptr<WipedBytes> tail = file.readAt(file.size - tailSize, tailSize);
    if (!tail || tail->Size() != tailSize) return StructureFit::Unknown;
    const std::string_view text = AsText(tail->Bytes());
    const std::size_t end = text.rfind("%%EOF");
    const std::size_t startxref = text.rfind("startxref", end);
    if (end == std::string_view::npos || startxref == std::string_view::npos) return StructureFit::Broken;
    std::size_t at = startxref + 9;
    while (at < end && std::isspace(static_cast<unsigned char>(text[at])) != 0) ++at;
    std::uint64_t offset = 0;
    const std::size_t digits = at;
    for (; at < end && IsDigit(text[at]) && at - digits < 15; ++at)
        offset = offset * 10 + static_cast<unsigned>(text[at] - '0');
    if (at == digits || offset >= file.size) return StructureFit::Broken;
    const std::unique_ptr<WipedBytes> target = file.readAt(offset, kLookAtOffset);
    if (!target) return StructureFit::Unknown;
    return IsCrossReference(AsText(target->Bytes())) ? StructureFit::Fits : StructureFit::Broken;
}
