#include "keycheck/FileStructure.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "keycheck/ContentTypes.h"
#include "keycheck/FormatStructures.h"

namespace {

using StructureCheck = StructureFit (*)(const DecipheredFile&);

// Enough of the head for a PNG's first chunks whole, a JPEG's tables and
// the start of its scan.
constexpr std::size_t kStructureHead = std::size_t{16} << 10;

struct FormatOfKind {
    const char* kind;
    StructureCheck check;
    std::size_t headSize;
};

// A kind and its sub-kinds: every office document and .jar is a zip.
constexpr FormatOfKind kFormats[] = {
    {"application/zip", ZipStructure, 0},          {"image/png", PngStructure, kStructureHead},
    {"image/jpeg", JpegStructure, kStructureHead}, {"application/pdf", PdfStructure, 0},
    {"application/gzip", GzipStructure, 0},
};

// The kinds whose files may be PEM armour.
constexpr const char* kArmouredKinds[] = {
    "application/x-x509-ca-cert", "application/pkix-cert", "application/pgp-keys",  "application/pgp-encrypted",
    "application/pgp-signature",  "application/x-pem-key", "application/x-pem-file"};

std::vector<const FormatOfKind*> ChecksOfType(const std::string& type) {
    static constexpr FormatOfKind kPem = {"", PemStructure, 0};
    std::vector<const FormatOfKind*> checks;
    for (const FormatOfKind& format : kFormats) {
        if (IsKindOf(type, format.kind)) checks.push_back(&format);
    }
    if (std::find(std::begin(kArmouredKinds), std::end(kArmouredKinds), type) != std::end(kArmouredKinds)) {
        checks.push_back(&kPem);
    }
    return checks;
}

// A batch asks about the same few types again and again.
const std::vector<const FormatOfKind*>& KnownChecksOfType(const std::string& type) {
    static std::mutex mutex;
    static std::unordered_map<std::string, std::vector<const FormatOfKind*>> known;
    const std::lock_guard lock(mutex);
    auto found = known.find(type);
    if (found == known.end()) found = known.emplace(type, ChecksOfType(type)).first;
    return found->second;
}

}  // namespace

StructureWants StructureWantsOf(const std::vector<std::string>& types) {
    StructureWants wants;
    for (const std::string& type : types) {
        for (const FormatOfKind* format : KnownChecksOfType(type)) {
            wants.any = true;
            wants.headSize = std::max(wants.headSize, format->headSize);
        }
    }
    return wants;
}

StructureFit StructureOf(const std::vector<std::string>& types, const DecipheredFile& file) {
    bool broken = false;
    for (const std::string& type : types) {
        for (const FormatOfKind* format : KnownChecksOfType(type)) {
            const StructureFit fit = format->check(file);
            if (fit == StructureFit::Fits) return StructureFit::Fits;
            broken = broken || fit == StructureFit::Broken;
        }
    }
    return broken ? StructureFit::Broken : StructureFit::Unknown;
}
