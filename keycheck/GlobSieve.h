#pragma once

// What a name must hold for a wider glob ("*.so.[0-9]*", "readme*",
// "*.anim[1-9j]") to match it, found once when the glob is read: the plain
// characters it begins and ends with, the longest run of plain characters
// inside it, and the characters it may end with. Most names lack one of
// them, which is cheaper to see than a match. Nothing is asked
// where a backslash may quote.

#include <bitset>
#include <string>
#include <string_view>

class GlobSieve {
public:
    // pattern: as it meets the names, in lower case unless it heeds case.
    explicit GlobSieve(std::string_view pattern);

    // False only where the pattern cannot match subject.
    bool MayMatch(std::string_view subject) const;

private:
    std::string m_head;
    std::string m_tail;
    std::string m_inside;
    std::bitset<256> m_lastCharacters;
};
