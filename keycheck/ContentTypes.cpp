#include "keycheck/ContentTypes.h"

#include <gio/gio.h>

namespace {

constexpr const char* kAnyBytes = "application/octet-stream";
constexpr const char* kPlainText = "text/plain";

}  // namespace

bool SaysNothing(const std::string& type) {
    return type == kAnyBytes || type.starts_with("inode/") || type == "application/x-zerosize";
}

bool IsKindOf(const std::string& type, const std::string& kind) {
    return g_content_type_is_a(type.c_str(), kind.c_str()) != FALSE;
}

bool IsTextKind(const std::string& type) {
    return IsKindOf(type, kPlainText);
}
