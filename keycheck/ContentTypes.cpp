#include "keycheck/ContentTypes.h"

#include <gio/gio.h>

#include <memory>
#include <string_view>

namespace {

constexpr const char* kAnyBytes = "application/octet-stream";
constexpr const char* kPlainText = "text/plain";

struct GFreeDeleter {
    void operator()(gchar* text) const { g_free(text); }
};
using OwnedGText = std::unique_ptr<gchar, GFreeDeleter>;

}  // namespace

bool SaysNothing(const std::string& type) {
    return type == kAnyBytes || type.starts_with("inode/") || type == "application/x-zerosize";
}

std::optional<std::string> ContentTypeOfBytes(std::span<const std::uint8_t> bytes) {
    gboolean uncertain = FALSE;
    const OwnedGText guessed(g_content_type_guess(nullptr, bytes.data(), bytes.size(), &uncertain));
    if (!guessed) return std::nullopt;
    std::string type(guessed.get());
    if (uncertain || SaysNothing(type) || type == kPlainText) return std::nullopt;
    return type;
}

bool IsKindOf(const std::string& type, const std::string& kind) {
    return g_content_type_is_a(type.c_str(), kind.c_str()) != FALSE;
}

bool IsTextKind(const std::string& type) {
    return IsKindOf(type, kPlainText);
}
