#pragma once

// What a file's name says it holds, by the shared-mime-info database's globs
// ("globs2" in each data folder), with every type a name matches: GIO gives
// only its first guess, and a name such as "clip.ts" stands for a
// translation file and a video stream alike.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class GlobTable {
public:
    // One folder's globs2 text. Folders come in the order the database
    // ranks them, the most important (the user's own) first; a type's
    // "__NOGLOBS__" there drops its globs from the folders after it.
    void AddFolder(std::string_view globs2);

    // Every type of the best match: a whole name before an extension, the
    // longest extension before a wider pattern; heaviest first, each once.
    // Empty when no glob matches.
    std::vector<std::string> TypesOfName(std::string_view name) const;

    // Whether no whole-name glob can match the name (none is as long) and no
    // wider pattern does, so that its extension globs alone decide its
    // types; told without a lookup in the hash tables, which a batch of
    // names would meet cold each time.
    bool OnlyExtensionGlobsMayMatch(std::string_view name) const;

    // How many last characters of a name the extension globs of its last
    // extension (in lower case) look at; 0 where none has it.
    std::size_t LongestSuffixOf(const std::string& extension) const;

private:
    struct Glob {
        int weight;
        std::string type;
        std::string pattern;  // in lower case unless caseSensitive
        bool caseSensitive;
        int matchClass;  // a whole name, an extension or a wider pattern
    };
    std::vector<Glob> m_globs;
    std::vector<std::string> m_dropped;  // types whose globs later folders may not add
    // "*.tar.gz" can only match a name that ends in ".gz", and "makefile"
    // only that name: the globs of each last extension, those of each whole
    // name (as stored), and the wider patterns, so a name meets a handful of
    // globs rather than all.
    std::unordered_map<std::string, std::vector<std::size_t>> m_byLastExtension;
    std::unordered_map<std::string, std::vector<std::size_t>> m_byWholeName;
    std::vector<std::size_t> m_wider;
    std::unordered_map<std::string, std::size_t> m_longestSuffix;
    // Bit n: some whole-name glob is n characters long (bit 63: 63 or more).
    std::uint64_t m_wholeNameLengths = 0;
};

// The database's globs from the user's data folder and the system's.
const GlobTable& DatabaseGlobs();
