/*
 * Loads the alias and subclass pairs of every MIME data folder into two maps and answers whether
 * one type is a kind of another. AddFolder parses each folder's two texts with ForEachPair: the
 * first folder to name an alias keeps it, while parents from all folders gather under each type
 * without repeats. IsA maps both names through Canonical, tries the wildcard, text/plain and
 * octet-stream rules, then walks the parents recursively with one shared set of visited types.
 * DatabaseRelations builds a single instance on its first call, feeding folders in the order
 * MimeDataFolders returns them.
 */
#include "keycheck/TypeRelations.h"

#include <algorithm>

#include "keycheck/DatabaseFile.h"
#include "keycheck/MimeDataFolders.h"

namespace {

std::string ReadWholeFile(const std::string& path) {
    // A missing or unreadable file counts as empty text, so that folder just adds no pairs.
    return ReadDatabaseFile(path).value_or(std::string());
}

// Each line of both files is two type names and a space between them.
template <typename Visit>
void ForEachPair(std::string_view text, const Visit& visit) {
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        // With no newline left, start becomes size + 1, which ends the loop after the last line.
        start = end + 1;
        const std::size_t space = line.find(' ');
        if (line.empty() || line[0] == '#' || space == std::string_view::npos) continue;
        const std::string_view second = line.substr(space + 1);
        // Only lines of exactly two non-empty names and one space pass, so "a/b c/d e" and " a/b"
        // are both dropped.
        if (space == 0 || second.empty() || second.find(' ') != std::string_view::npos) continue;
        visit(std::string(line.substr(0, space)), std::string(second));
    }
}

std::string_view MediaOf(std::string_view type) {
    // Without a slash the whole name is its media, so "image/png" gives "image" and "image" gives
    // "image".
    return type.substr(0, type.find('/'));
}

// "image/*": every type of one media.
bool IsWholeMedia(std::string_view kind) {
    return kind.ends_with("/*");
}

}  // namespace

void TypeRelations::AddFolder(std::string_view aliases, std::string_view subclasses) {
    // try_emplace leaves an existing alias untouched, which is what lets the earlier,
    // higher-ranked folder win.
    ForEachPair(aliases, [&](std::string alias, std::string type) { m_canonical.try_emplace(alias, type); });
    ForEachPair(subclasses, [&](std::string type, std::string parent) {
        std::vector<std::string>& parents = m_parents[type];
        if (std::find(parents.begin(), parents.end(), parent) == parents.end()) parents.push_back(std::move(parent));
    });
}

const std::string& TypeRelations::Canonical(const std::string& type) const {
    const auto found = m_canonical.find(type);
    // When type is no alias, the reference returned is to the caller's own string, so it lives
    // only as long as that argument does.
    return found == m_canonical.end() ? type : found->second;
}

bool TypeRelations::IsA(const std::string& type, const std::string& kind) const {
    std::unordered_set<std::string> seen;
    return IsA(type, kind, seen);
}

bool TypeRelations::IsA(const std::string& type, const std::string& kind, std::unordered_set<std::string>& seen) const {
    const std::string& self = Canonical(type);
    const std::string& base = Canonical(kind);
    if (self == base) return true;
    if (IsWholeMedia(base) && MediaOf(self) == MediaOf(base)) return true;
    if (base == "text/plain" && self.starts_with("text/")) return true;
    if (base == "application/octet-stream" && !self.starts_with("inode/")) return true;
    // A loop of parents in a damaged database ends where it began.
    if (!seen.insert(self).second) return false;
    const auto parents = m_parents.find(self);
    if (parents == m_parents.end()) return false;
    // The canonical kind is passed down, and the shared seen set stops a parent reachable by two
    // paths from being searched twice.
    return std::any_of(parents->second.begin(), parents->second.end(),
                       [&](const std::string& parent) { return IsA(parent, base, seen); });
}

const TypeRelations& DatabaseRelations() {
    // A function-local static is initialised once, even under concurrent first calls.
    static const TypeRelations relations = [] {
        TypeRelations loaded;
        for (const std::string& folder : MimeDataFolders()) {
            loaded.AddFolder(ReadWholeFile(folder + "/mime/aliases"), ReadWholeFile(folder + "/mime/subclasses"));
        }
        return loaded;
    }();
    return relations;
}
