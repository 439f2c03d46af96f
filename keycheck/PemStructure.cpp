#include <algorithm>
#include <string_view>

#include "keycheck/FormatStructures.h"

namespace {

bool IsBase64(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' ||
           c == '=';
}

}  // namespace

// After the BEGIN line: header lines ("Proc-Type: 4,ENCRYPTED") and a blank
// line where the armour has them, then lines of base64 to the END line.
// Where several blocks follow each other, the first is judged.
StructureFit PemStructure(const DecipheredFile& file) {
    const std::string_view text(reinterpret_cast<const char*>(file.head.data()), file.head.size());
    if (!text.starts_with("-----BEGIN ")) return StructureFit::Unknown;
    std::size_t at = text.find('\n');
    bool base64Seen = false;
    while (at != std::string_view::npos && at + 1 < text.size()) {
        const std::size_t next = text.find('\n', at + 1);
        if (next == std::string_view::npos) break;  // the head may cut the last line
        std::string_view line = text.substr(at + 1, next - at - 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        at = next;
        if (line.starts_with("-----END ")) return StructureFit::Fits;
        if (line.empty() || (!base64Seen && line.find(':') != std::string_view::npos)) continue;
        if (!std::all_of(line.begin(), line.end(), IsBase64)) return StructureFit::Broken;
        base64Seen = true;
    }
    return base64Seen ? StructureFit::Fits : StructureFit::Unknown;
}
