#include "keycheck/ContentTypes.h"

#include "keycheck/TypeRelations.h"

namespace {

constexpr const char* kAnyBytes = "application/octet-stream";
constexpr const char* kPlainText = "text/plain";

}  // namespace

bool SaysNothing(const std::string& type) {
    return type == kAnyBytes || type.starts_with("inode/") || type == "application/x-zerosize";
}

bool IsKindOf(const std::string& type, const std::string& kind) {
    return DatabaseRelations().IsA(type, kind);
}

bool IsTextKind(const std::string& type) {
    return IsKindOf(type, kPlainText);
}
