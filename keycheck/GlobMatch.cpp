#include "keycheck/GlobMatch.h"

#include <cstddef>

namespace {

std::string_view UpToNul(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

enum class BracketVerdict {
    Matched,     // the byte is one the set allows; the set ends before next
    Missed,      // the byte is not; no match here
    NotABracket  // no ']' closes it: the '[' stands for itself
};

struct Bracket {
    BracketVerdict verdict;
    std::size_t next;  // the pattern's place after the set
};

std::size_t SetEnd(std::string_view pattern, std::size_t at) {
    // A ']' first in the set is one of its bytes; a quoted one as well.
    bool first = true;
    for (; at < pattern.size(); ++at) {
        if (pattern[at] == '\\' && at + 1 < pattern.size()) {
            ++at;
        } else if (pattern[at] == ']' && !first) {
            return at;
        }
        first = false;
    }
    return std::string_view::npos;
}

// A '[' that no ']' closes stands for itself, as the C library reads it,
// unless it reads the set's end as a range or a quote of nothing before it
// finds the byte in it: then nothing matches there.
Bracket ReadUnclosed(std::string_view pattern, std::size_t at, unsigned char byte, std::size_t open) {
    const Bracket literal{BracketVerdict::NotABracket, open + 1};
    while (at < pattern.size()) {
        if (pattern[at] == '\\' && ++at == pattern.size()) return {BracketVerdict::Missed, 0};
        const auto low = static_cast<unsigned char>(pattern[at]);
        ++at;
        if (low == byte) return literal;
        if (at + 1 == pattern.size() && pattern[at] == '-') return {BracketVerdict::Missed, 0};
        if (at + 1 < pattern.size() && pattern[at] == '-') {
            std::size_t highAt = at + 1;
            if (pattern[highAt] == '\\' && ++highAt == pattern.size()) return {BracketVerdict::Missed, 0};
            if (low <= byte && byte <= static_cast<unsigned char>(pattern[highAt])) return literal;
            at = highAt + 1;
        }
    }
    return literal;
}

// The set that opens at open ('['), asked of byte.
Bracket ReadBracket(std::string_view pattern, std::size_t open, unsigned char byte) {
    std::size_t at = open + 1;
    const bool negated = at < pattern.size() && (pattern[at] == '!' || pattern[at] == '^');
    if (negated) ++at;
    const std::size_t close = SetEnd(pattern, at);
    if (close == std::string_view::npos) return ReadUnclosed(pattern, at, byte, open);
    bool inSet = false;
    while (at < close && !inSet) {
        if (pattern[at] == '\\') ++at;
        const auto low = static_cast<unsigned char>(pattern[at]);
        ++at;
        if (at + 1 < close && pattern[at] == '-') {
            std::size_t highAt = at + 1;
            if (pattern[highAt] == '\\') ++highAt;
            const auto high = static_cast<unsigned char>(pattern[highAt]);
            inSet = low <= byte && byte <= high;
            at = highAt + 1;
        } else {
            inSet = byte == low;
        }
    }
    return {inSet != negated ? BracketVerdict::Matched : BracketVerdict::Missed, close + 1};
}

bool MatchFrom(std::string_view pattern, std::size_t at, std::string_view name, std::size_t place) {
    while (at < pattern.size()) {
        const char c = pattern[at];
        if (c == '*') {
            for (; at < pattern.size() && (pattern[at] == '*' || pattern[at] == '?'); ++at) {
                if (pattern[at] == '?' && place++ == name.size()) return false;
            }
            if (at == pattern.size()) return true;
            for (; place < name.size(); ++place) {
                if (MatchFrom(pattern, at, name, place)) return true;
            }
            return false;
        }
        if (place == name.size()) return false;
        const auto byte = static_cast<unsigned char>(name[place]);
        if (c == '?') {
            ++at;
        } else if (c == '[') {
            const Bracket bracket = ReadBracket(pattern, at, byte);
            if (bracket.verdict == BracketVerdict::Missed) return false;
            if (bracket.verdict == BracketVerdict::NotABracket && byte != '[') return false;
            at = bracket.next;
        } else if (c == '\\') {
            // A '\' that quotes nothing matches nothing.
            if (at + 1 == pattern.size() || pattern[at + 1] != name[place]) return false;
            at += 2;
        } else {
            if (c != name[place]) return false;
            ++at;
        }
        ++place;
    }
    return place == name.size();
}

}  // namespace

bool GlobMatches(std::string_view pattern, std::string_view name) {
    return MatchFrom(UpToNul(pattern), 0, UpToNul(name), 0);
}
