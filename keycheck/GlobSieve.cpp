#include "keycheck/GlobSieve.h"

#include "keycheck/GlobMatch.h"

namespace {

constexpr std::string_view kWildcards = "*?[";

std::string_view LiteralHead(std::string_view pattern) {
    return pattern.substr(0, pattern.find_first_of(kWildcards));
}

std::string_view LiteralTail(std::string_view pattern) {
    const std::size_t last = pattern.find_last_of("*?]");
    const std::string_view tail = last == std::string_view::npos ? pattern : pattern.substr(last + 1);
    return tail.find('[') == std::string_view::npos ? tail : std::string_view{};
}

// A bracket expression with no other ']' than its last, or nothing where it
// is not one plainly.
std::string_view LastBracket(std::string_view pattern) {
    const std::size_t open = pattern.rfind('[');
    if (open == std::string_view::npos) return {};
    const std::string_view bracket = pattern.substr(open);
    return bracket.size() > 2 && bracket.find(']') == bracket.size() - 1 ? bracket : std::string_view{};
}

// Where the bracket expression that opens at open closes: a ']' first in
// it, after a '!' or '^' or not, is one of its characters.
std::size_t BracketEnd(std::string_view pattern, std::size_t open) {
    std::size_t close = open + 1;
    if (close < pattern.size() && (pattern[close] == '!' || pattern[close] == '^')) ++close;
    if (close < pattern.size() && pattern[close] == ']') ++close;
    return pattern.find(']', close);
}

// The longest run of plain characters, bracket expressions left out.
std::string_view LongestPlainRun(std::string_view pattern) {
    std::string_view longest;
    std::size_t start = 0;
    for (std::size_t at = 0; at <= pattern.size(); ++at) {
        const bool wildcard = at == pattern.size() || kWildcards.find(pattern[at]) != std::string_view::npos;
        if (!wildcard) continue;
        if (at - start > longest.size()) longest = pattern.substr(start, at - start);
        if (at < pattern.size() && pattern[at] == '[') at = BracketEnd(pattern, at);
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return longest;
}

std::bitset<256> LastCharacters(std::string_view pattern) {
    std::bitset<256> characters;
    const char last = pattern.back();
    if (last == '*' || last == '?') return characters.set();
    if (last != ']') return characters.set(static_cast<unsigned char>(last));
    const std::string bracket(LastBracket(pattern));
    if (bracket.empty()) return characters.set();
    // A byte of the upper half may end a character of several bytes, which
    // a matcher that reads UTF-8 takes whole: such an ending is never turned
    // away.
    for (unsigned c = 1; c < 256; ++c) {
        const char subject = static_cast<char>(c);
        if (c >= 0x80 || GlobMatches(bracket, std::string_view(&subject, 1))) characters.set(c);
    }
    return characters;
}

}  // namespace

GlobSieve::GlobSieve(std::string_view pattern) {
    if (pattern.empty() || pattern.find('\\') != std::string_view::npos) {
        m_lastCharacters.set();
        return;
    }
    m_head = LiteralHead(pattern);
    m_tail = LiteralTail(pattern);
    m_inside = LongestPlainRun(pattern);
    m_lastCharacters = LastCharacters(pattern);
}

bool GlobSieve::MayMatch(std::string_view subject) const {
    if (subject.size() < m_head.size() + m_tail.size() || !subject.starts_with(m_head) || !subject.ends_with(m_tail)) {
        return false;
    }
    if (!subject.empty() && !m_lastCharacters[static_cast<unsigned char>(subject.back())]) return false;
    return subject.find(m_inside) != std::string_view::npos;
}
