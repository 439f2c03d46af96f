/*
 * Reads each data folder's globs2 text into one table and answers which MIME types a file name's
 * best-matching globs give. AddFolder files every glob by index into one of three buckets (whole
 * names, last extensions, wider patterns), and must be called in the database's folder order,
 * since a "__NOGLOBS__" line only drops globs from folders added after it. TypesOfName gathers
 * candidate indices from the buckets, sorts them back into load order, keeps the globs tied for
 * the best match, then orders them by weight. DatabaseGlobs builds the table once per process from
 * every data folder.
 */
#include "keycheck/MimeGlobs.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "keycheck/DatabaseFile.h"
#include "keycheck/GlobMatch.h"
#include "keycheck/MimeDataFolders.h"

namespace {

constexpr std::string_view kNoGlobs = "__NOGLOBS__";

// Only ASCII letters change; the bytes of UTF-8 characters pass through as they are.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// Splits at every colon and keeps empty fields: "a::b" gives "a", "" and "b". On the last field
// colon is npos, and substr clamps the length to the rest of the line.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t colon = line.find(':', start);
        fields.push_back(line.substr(start, colon - start));
        if (colon == std::string_view::npos) return fields;
        start = colon + 1;
    }
}

bool HasWildcard(std::string_view pattern) {
    return pattern.find_first_of("*?[") != std::string_view::npos;
}

// "*.tar.gz": a star, then no wildcard at all.
bool IsSuffixPattern(std::string_view pattern) {
    // The size check makes a lone "*" a wider pattern, not a suffix with nothing after the star.
    return pattern.size() > 1 && pattern[0] == '*' && !HasWildcard(pattern.substr(1));
}

// The order of the enumerators is the ranking: Better compares them with >, so a whole name beats
// a suffix, which beats a wider pattern.
enum class MatchClass {
    None,
    Wider,
    Suffix,
    Literal
};

struct Match {
    MatchClass matchClass = MatchClass::None;
    std::size_t length = 0;  // of a suffix
};

MatchClass ClassOf(std::string_view pattern) {
    if (!HasWildcard(pattern)) return MatchClass::Literal;
    return IsSuffixPattern(pattern) ? MatchClass::Suffix : MatchClass::Wider;
}

// A glob that ignores case is stored in lower case and meets the name in
// lower case.
Match MatchOf(const GlobTable::Glob& glob, const std::string& subject) {
    switch (static_cast<MatchClass>(glob.matchClass)) {
    case MatchClass::Literal:
        return {subject == glob.pattern ? MatchClass::Literal : MatchClass::None, 0};
    case MatchClass::Suffix: {
        const std::string_view suffix = std::string_view(glob.pattern).substr(1);
        // The length ranks suffixes against each other: "*.tar.gz" matching "a.tar.gz" gives 7,
        // which beats the 3 of "*.gz".
        return {subject.ends_with(suffix) ? MatchClass::Suffix : MatchClass::None, suffix.size()};
    }
    default:
        // The sieve turns most wider patterns away before the full glob match is run.
        if (!glob.sieve.MayMatch(subject)) return {MatchClass::None, 0};
        return {GlobMatches(glob.pattern, subject) ? MatchClass::Wider : MatchClass::None, 0};
    }
}

bool Better(const Match& one, const Match& other) {
    if (one.matchClass != other.matchClass) return one.matchClass > other.matchClass;
    // Equal matches are not better either way, so TypesOfName keeps every glob tied for best.
    return one.length > other.length;
}

// What follows the last dot, in lower case: the extension a suffix glob
// ends in, and the one a name ends in.
std::optional<std::string> SuffixExtension(std::string_view text) {
    // "Archive.TAR.GZ" gives "gz". A name with no dot gives nullopt and meets only whole-name and
    // wider globs.
    const std::size_t dot = text.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    return Lower(text.substr(dot + 1));
}

std::string ReadWholeFile(const std::string& path) {
    // A folder without a globs2 file reads as empty text, which adds no globs.
    return ReadDatabaseFile(path).value_or(std::string());
}

}  // namespace

void GlobTable::AddFolder(std::string_view globs2) {
    // Drops are merged only after the loop, so a folder's "__NOGLOBS__" spares that folder's own
    // globs and removes only those of later folders.
    std::vector<std::string> droppedHere;
    for (std::size_t start = 0; start < globs2.size();) {
        std::size_t end = globs2.find('\n', start);
        if (end == std::string_view::npos) end = globs2.size();
        const std::string_view line = globs2.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string_view> fields = Fields(line);
        if (fields.size() < 3 || fields[1].empty() || fields[2].empty()) continue;
        int weight = 50;
        // When the first field is no number, from_chars leaves the weight at 50.
        std::from_chars(fields[0].data(), fields[0].data() + fields[0].size(), weight);
        const std::string type(fields[1]);
        if (fields[2] == kNoGlobs) {
            droppedHere.push_back(type);
            continue;
        }
        if (std::find(m_dropped.begin(), m_dropped.end(), type) != m_dropped.end()) continue;
        const bool caseSensitive = fields.size() > 3 && fields[3].find("cs") != std::string_view::npos;
        const std::string pattern = caseSensitive ? std::string(fields[2]) : Lower(fields[2]);
        m_globs.push_back(
            {weight, type, pattern, caseSensitive, static_cast<int>(ClassOf(fields[2])), GlobSieve(pattern)});
        const Glob& glob = m_globs.back();
        // The buckets hold indices, not pointers, so growing m_globs later leaves them valid.
        const std::size_t index = m_globs.size() - 1;
        const std::optional<std::string> extension = SuffixExtension(glob.pattern);
        switch (static_cast<MatchClass>(glob.matchClass)) {
        case MatchClass::Literal:
            m_byWholeName[glob.pattern].push_back(index);
            break;
        case MatchClass::Suffix:
            // A suffix glob with no dot, such as "*~", has no extension to file it under and falls
            // through to the wider patterns.
            if (extension) {
                m_byLastExtension[*extension].push_back(index);
                break;
            }
            [[fallthrough]];
        default:
            m_wider.push_back(index);
        }
    }
    m_dropped.insert(m_dropped.end(), droppedHere.begin(), droppedHere.end());
}

std::vector<std::string> GlobTable::TypesOfName(std::string_view name) const {
    const std::string exact(name);
    const std::string lower = Lower(name);
    Match best;
    std::vector<const Glob*> matched;
    // The globs that may match: those of the name's last extension, the
    // whole names it is, the wider patterns; in folder and file order,
    // which decides among equals.
    // Room for the few globs of an extension or a whole name besides.
    constexpr std::size_t kUsualOthers = 16;
    std::vector<std::size_t> candidates;
    candidates.reserve(m_wider.size() + kUsualOthers);
    candidates.assign(m_wider.begin(), m_wider.end());
    const auto add = [&](const auto& map, const std::string& key) {
        const auto found = map.find(key);
        if (found != map.end()) candidates.insert(candidates.end(), found->second.begin(), found->second.end());
    };
    if (const std::optional<std::string> extension = SuffixExtension(lower)) add(m_byLastExtension, *extension);
    add(m_byWholeName, lower);
    // A case-sensitive whole name is stored as written, so a name that differs from its lower-case
    // form is looked up as typed too.
    if (exact != lower) add(m_byWholeName, exact);
    // Indices grow in load order, so sorting restores folder and file order. An index sits in only
    // one bucket, so none is tried twice.
    std::sort(candidates.begin(), candidates.end());
    for (const std::size_t index : candidates) {
        const Glob& glob = m_globs[index];
        const Match match = MatchOf(glob, glob.caseSensitive ? exact : lower);
        // A match worse than the best so far is skipped, and one tied with it is kept.
        if (match.matchClass == MatchClass::None || Better(best, match)) continue;
        if (Better(match, best)) matched.clear();
        best = match;
        matched.push_back(&glob);
    }
    // Most names match one glob, and a sort of one would still take memory
    // for its merging.
    if (matched.size() > 1) {
        // A stable sort keeps load order among globs of equal weight.
        std::stable_sort(matched.begin(), matched.end(),
                         [](const Glob* one, const Glob* other) { return one->weight > other->weight; });
    }
    std::vector<std::string> types;
    for (const Glob* glob : matched) {
        // A type is kept at its first, heaviest place only.
        if (std::find(types.begin(), types.end(), glob->type) == types.end()) types.push_back(glob->type);
    }
    return types;
}

const GlobTable& DatabaseGlobs() {
    static const GlobTable table = [] {
        GlobTable loaded;
        for (const std::string& folder : MimeDataFolders()) loaded.AddFolder(ReadWholeFile(folder + "/mime/globs2"));
        return loaded;
    }();
    return table;
}
