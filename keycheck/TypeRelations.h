#pragma once

// How the database's MIME types relate: its "aliases" (another name of a
// type) and "subclasses" (a type and one it is a kind of) in each data
// folder, with the rules the database's own documentation adds to them.

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class TypeRelations {
public:
    // One folder's files, in the order the folders rank: the first folder
    // that names an alias decides what it stands for; the kinds a type is
    // gathered from every folder.
    void AddFolder(std::string_view aliases, std::string_view subclasses);

    // Whether type is kind itself or a kind of it, through any chain of
    // parents: every text/* is a text/plain, everything but inode/* an
    // application/octet-stream, and "image/*" stands for every image type.
    bool IsA(const std::string& type, const std::string& kind) const;

private:
    const std::string& Canonical(const std::string& type) const;
    bool IsA(const std::string& type, const std::string& kind, std::unordered_set<std::string>& seen) const;

    std::unordered_map<std::string, std::string> m_canonical;
    std::unordered_map<std::string, std::vector<std::string>> m_parents;
};

// The relations of the database's data folders, loaded once per process.
const TypeRelations& DatabaseRelations();
