#include "fileaddress/LocalPath.h"

#include <gio/gio.h>

#include <memory>

namespace {

struct ObjectRelease {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct StringRelease {
    void operator()(char* text) const { g_free(text); }
};

}  // namespace

std::optional<std::string> LocalPathOf(const std::string& address) {
    if (address.empty()) return std::nullopt;
    // Never fails: an address GIO cannot follow gives a file without a path.
    const std::unique_ptr<GFile, ObjectRelease> file(g_file_new_for_uri(address.c_str()));
    const std::unique_ptr<char, StringRelease> path(g_file_get_path(file.get()));
    if (!path) return std::nullopt;
    return std::string(path.get());
}
