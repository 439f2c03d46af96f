#pragma once

// What a file's name says it holds, by the shared-mime-info database's globs
// ("globs2" in each data folder), with every type a name matches: GIO gives
// only its first guess, and a name such as "clip.ts" stands for a
// translation file and a video stream alike.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "keycheck/GlobSieve.h"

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

    struct Glob {
        int weight;
        std::string type;
        std::string pattern;  // in lower case unless caseSensitive
        bool caseSensitive;
        int matchClass;   // a whole name, an extension or a wider pattern
        GlobSieve sieve;  // asked before a wider pattern is matched
    };

private:
    std::vector<Glob> m_globs;
    std::vector<std::string> m_dropped;  // types whose globs later folders may not add
    // "*.tar.gz" can only match a name that ends in ".gz", and "makefile"
    // only that name: the globs of each last extension, those of each whole
    // name (as stored), and the wider patterns, so a name meets a handful of
    // globs rather than all.
    std::unordered_map<std::string, std::vector<std::size_t>> m_byLastExtension;
    std::unordered_map<std::string, std::vector<std::size_t>> m_byWholeName;
    std::vector<std::size_t> m_wider;
};

// The database's globs from the user's data folder and the system's.
const GlobTable& DatabaseGlobs();
