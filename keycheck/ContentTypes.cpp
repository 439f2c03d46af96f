#include "keycheck/ContentTypes.h"

#include <glib.h>

#include <algorithm>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "keycheck/DatabaseFile.h"

namespace {

constexpr const char* kAnyBytes = "application/octet-stream";
constexpr const char* kPlainText = "text/plain";

// What the database's "subclasses" and "aliases" lists say: each type's
// parents, and the other names some types go by. Read here rather than
// asked of GIO, whose reader opens the user's lists as they come and waits
// for ever on a named pipe put in place of one.
struct KindRelations {
    std::map<std::string, std::vector<std::string>> parents;
    std::map<std::string, std::string> canonical;  // by alias
};

// Each line's two words, "type other".
template <typename Take>
void EachPair(std::string_view text, Take take) {
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos || line.starts_with('#')) continue;
        take(std::string(line.substr(0, space)), std::string(line.substr(space + 1)));
    }
}

// The user's data folder first, then the system's, as the database ranks
// them: a name the user's folder gives an alias keeps it.
const KindRelations& DatabaseRelations() {
    static const KindRelations relations = [] {
        std::vector<std::string> folders = {g_get_user_data_dir()};
        for (const gchar* const* folder = g_get_system_data_dirs(); *folder != nullptr; ++folder) {
            folders.emplace_back(*folder);
        }
        KindRelations found;
        for (const std::string& folder : folders) {
            EachPair(ReadDatabaseFile(folder + "/mime/subclasses").value_or(""),
                     [&](std::string type, std::string parent) { found.parents[type].push_back(std::move(parent)); });
            EachPair(ReadDatabaseFile(folder + "/mime/aliases").value_or(""),
                     [&](std::string alias, std::string type) { found.canonical.emplace(alias, type); });
        }
        return found;
    }();
    return relations;
}

const std::string& Unaliased(const KindRelations& relations, const std::string& type) {
    const auto found = relations.canonical.find(type);
    return found == relations.canonical.end() ? type : found->second;
}

std::string_view MediaOf(std::string_view type) {
    return type.substr(0, type.find('/'));
}

// The kinds every database has without saying so: any text is plain text,
// any content is bytes, and "image/*" is every image.
bool IsKindWithoutParents(const std::string& type, const std::string& kind) {
    if (type == kind) return true;
    if (kind == kPlainText && type.starts_with("text/")) return true;
    if (kind == kAnyBytes && !type.starts_with("inode/")) return true;
    return kind.ends_with("/*") && MediaOf(type) == MediaOf(kind);
}

}  // namespace

bool SaysNothing(const std::string& type) {
    return type == kAnyBytes || type.starts_with("inode/") || type == "application/x-zerosize";
}

bool IsKindOf(const std::string& type, const std::string& kind) {
    const KindRelations& relations = DatabaseRelations();
    const std::string& wanted = Unaliased(relations, kind);
    // A hostile list may lead round in a circle: each type is looked at once.
    std::set<std::string> seen;
    std::vector<std::string> pending = {Unaliased(relations, type)};
    while (!pending.empty()) {
        const std::string current = std::move(pending.back());
        pending.pop_back();
        if (!seen.insert(current).second) continue;
        if (IsKindWithoutParents(current, wanted)) return true;
        const auto parents = relations.parents.find(current);
        if (parents == relations.parents.end()) continue;
        for (const std::string& parent : parents->second) pending.push_back(Unaliased(relations, parent));
    }
    return false;
}

bool IsTextKind(const std::string& type) {
    return IsKindOf(type, kPlainText);
}
