/*
 * Reads a binary MIME-Magic file into sections of indented rules, and scores in bits of evidence
 * how well a head matches them. Each rule is parsed by its stored lengths. A rule and its
 * deeper-indented followers form a tree: a rule with children counts only if some direct child's
 * chain also matches, and the best chain wins. Masked bits and searched ranges lower a score, and
 * a head may weigh each byte through wholeByteBits.
 */
#include "keycheck/MagicRules.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>

namespace {

constexpr std::string_view kMagicSignature{"MIME-Magic\0\n", 12};

// A number at pos, if there is one; pos is left after it.
std::optional<std::size_t> ReadNumber(std::string_view text, std::size_t& pos) {
    const std::size_t start = pos;
    std::size_t number = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        number = number * 10 + static_cast<std::size_t>(text[pos] - '0');
        ++pos;
    }
    // Where no digit stands, pos is left where it was, so ReadRule can treat a missing indent as
    // none.
    if (pos == start) return std::nullopt;
    return number;
}

// A word stored big-endian in the file is compared in the machine's order.
void ToMachineOrder(std::string& bytes, std::size_t wordSize) {
    // This swap happens on little-endian machines only. With ~2, a stored 0x12 0x34 becomes 0x34
    // 0x12, the 16-bit value as this machine holds it. A value whose length is not a multiple of
    // the word size is left as it is.
    if (std::endian::native == std::endian::big || wordSize < 2 || bytes.size() % wordSize != 0) return;
    for (std::size_t at = 0; at < bytes.size(); at += wordSize) {
        std::reverse(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                     bytes.begin() + static_cast<std::ptrdiff_t>(at + wordSize));
    }
}

// One rule: [indent]>offset=<2-byte length><value>[&<mask>][~size][+range]\n.
// Its value and mask are binary, so the line is walked by its lengths, never
// searched for its end.
std::optional<MagicRule> ReadRule(std::string_view text, std::size_t& pos) {
    MagicRule rule;
    // A missing indent leaves the rule at the top level, and an indent deeper than
    // kDeepestMagicIndent rejects the line.
    if (const std::optional<std::size_t> indent = ReadNumber(text, pos)) {
        if (*indent > kDeepestMagicIndent) return std::nullopt;
        rule.indent = static_cast<int>(*indent);
    }
    if (pos >= text.size() || text[pos++] != '>') return std::nullopt;
    const std::optional<std::size_t> offset = ReadNumber(text, pos);
    // The check needs room for the '=' and the two length bytes. The length is big-endian, so
    // bytes 0x00 0x04 give a 4-byte value.
    if (!offset || pos + 3 > text.size() || text[pos] != '=') return std::nullopt;
    rule.offset = *offset;
    const std::size_t length = static_cast<std::size_t>(static_cast<unsigned char>(text[pos + 1])) << 8 |
                               static_cast<unsigned char>(text[pos + 2]);
    pos += 3;
    if (pos + length > text.size()) return std::nullopt;
    rule.value = text.substr(pos, length);
    pos += length;
    if (pos < text.size() && text[pos] == '&') {
        if (pos + 1 + length > text.size()) return std::nullopt;
        rule.mask = text.substr(pos + 1, length);
        pos += 1 + length;
    }
    std::size_t wordSize = 1;
    if (pos < text.size() && text[pos] == '~') {
        const std::optional<std::size_t> size = ReadNumber(text, ++pos);
        if (!size) return std::nullopt;
        wordSize = *size;
    }
    if (pos < text.size() && text[pos] == '+') {
        const std::optional<std::size_t> range = ReadNumber(text, ++pos);
        if (!range) return std::nullopt;
        // A range of 0 is taken as 1, so the log2 in every score never meets zero.
        rule.range = std::max<std::size_t>(*range, 1);
    }
    if (pos >= text.size() || text[pos] != '\n') return std::nullopt;
    ++pos;
    ToMachineOrder(rule.value, wordSize);
    ToMachineOrder(rule.mask, wordSize);
    return rule;
}

std::uint8_t ByteAt(const MagicHead& head, std::size_t position) {
    return head.bytes.empty() ? head.byteAt(position) : head.bytes[position];
}

// The bits a match at start is worth; nullopt where the rule does not match there.
std::optional<double> MatchAt(const MagicRule& rule, std::size_t start, const MagicHead& head) {
    if (start + rule.value.size() > head.size) return std::nullopt;
    double bits = 0.0;
    for (std::size_t i = 0; i < rule.value.size(); ++i) {
        const auto mask = rule.mask.empty() ? std::uint8_t{0xFF} : static_cast<std::uint8_t>(rule.mask[i]);
        if (((ByteAt(head, start + i) ^ static_cast<std::uint8_t>(rule.value[i])) & mask) != 0) return std::nullopt;
        const double whole = head.wholeByteBits ? head.wholeByteBits(start + i) : 8.0;
        // Each byte gives its weight (8 unless wholeByteBits says otherwise), scaled by the set
        // bits of its mask. An unmasked 4-byte value at range 16 scores 32 minus 4 = 28 bits: the
        // log2 pays for the places it could have hit.
        bits += whole * std::popcount(mask) / 8.0;
    }
    return bits - std::log2(static_cast<double>(rule.range));
}

std::optional<double> RuleMatch(const MagicRule& rule, const MagicHead& head) {
    const std::size_t last = std::min(rule.offset + rule.range, head.size);
    // A long range in bytes at hand: only where the first byte stands.
    const bool firstIsWhole = rule.mask.empty() || static_cast<std::uint8_t>(rule.mask[0]) == 0xFF;
    // memchr jumps to each place where the first byte occurs. A masked first byte could match
    // other bytes, so that case, and a head read through byteAt, take the plain loop.
    if (!head.bytes.empty() && firstIsWhole && !rule.value.empty() && rule.range > 1) {
        const auto* const begin = head.bytes.data();
        for (std::size_t start = rule.offset; start < last;) {
            const void* found = std::memchr(begin + start, rule.value[0], last - start);
            if (found == nullptr) return std::nullopt;
            start = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - begin);
            if (const std::optional<double> bits = MatchAt(rule, start, head)) return bits;
            ++start;
        }
        return std::nullopt;
    }
    for (std::size_t start = rule.offset; start < last; ++start) {
        if (const std::optional<double> bits = MatchAt(rule, start, head)) return bits;
    }
    return std::nullopt;
}

std::optional<double> ChainBits(const std::vector<MagicRule>& rules, std::size_t index, const MagicHead& head);

// The rule at index has matched, worth ruleBits: the best chain down
// through its children.
std::optional<double> ChainBitsBelow(const std::vector<MagicRule>& rules, std::size_t index, double ruleBits,
                                     const MagicHead& head) {
    const MagicRule& rule = rules[index];
    bool hasChildren = false;
    std::optional<double> bestChild;
    // Followers with a deeper indent form this rule's subtree, and the first follower at its own
    // level or above ends it. Only followers exactly one level deeper are direct children.
    for (std::size_t child = index + 1; child < rules.size() && rules[child].indent > rule.indent; ++child) {
        if (rules[child].indent != rule.indent + 1) continue;
        hasChildren = true;
        const std::optional<double> bits = ChainBits(rules, child, head);
        if (bits && (!bestChild || *bits > *bestChild)) bestChild = bits;
    }
    // A leaf is worth its own bits, and a rule whose children all fail does not match. Otherwise
    // the best child adds its chain: 32 bits with children worth 8 and 16 gives 48.
    if (!hasChildren) return ruleBits;
    if (!bestChild) return std::nullopt;
    return ruleBits + *bestChild;
}

// The best chain from the rule at index down through its matching children.
std::optional<double> ChainBits(const std::vector<MagicRule>& rules, std::size_t index, const MagicHead& head) {
    const std::optional<double> bits = RuleMatch(rules[index], head);
    if (!bits) return std::nullopt;
    return ChainBitsBelow(rules, index, *bits, head);
}

}  // namespace

// These are the bits a rule claims without a head: 8 per unmasked byte, or the set bits of its
// mask, less log2 of the range.
double MagicRule::EvidenceBits() const {
    int bits = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        bits += mask.empty() ? 8 : std::popcount(static_cast<unsigned char>(mask[i]));
    }
    return bits - std::log2(static_cast<double>(range));
}

std::optional<std::vector<MagicSection>> ParseMagicFile(std::string_view magicFile) {
    // Without the 12-byte signature the text is not read at all. Any later breakage instead ends
    // the reading and keeps the sections read so far.
    if (!magicFile.starts_with(kMagicSignature)) return std::nullopt;
    std::vector<MagicSection> sections;
    std::size_t pos = kMagicSignature.size();
    while (pos < magicFile.size()) {
        if (magicFile[pos] == '[') {
            // A section's header is one line, "[priority:type]": one that
            // does not close on its own line is broken, and the reading ends
            // there instead of taking the lines below for a type's name.
            const std::size_t colon = magicFile.find(':', pos);
            const std::size_t lineEnd = magicFile.find('\n', pos);
            const std::size_t close = lineEnd == std::string_view::npos ? lineEnd : lineEnd - 1;
            if (colon == std::string_view::npos || lineEnd == std::string_view::npos || colon > close ||
                magicFile[close] != ']') {
                break;
            }
            // "[50:image/png]" gives the type image/png; the priority before the colon is not
            // kept.
            sections.push_back({std::string(magicFile.substr(colon + 1, close - colon - 1)), {}});
            pos = close + 2;
            continue;
        }
        std::optional<MagicRule> rule = ReadRule(magicFile, pos);
        // A rule before any section header has no section to join, so it also ends the reading.
        if (!rule || sections.empty()) break;
        sections.back().rules.push_back(std::move(*rule));
    }
    return sections;
}

std::optional<double> ChainEvidenceBits(const MagicSection& section, std::size_t index, const MagicHead& head) {
    return ChainBits(section.rules, index, head);
}

std::optional<double> ChainEvidenceBitsAt(const MagicSection& section, std::size_t index, std::size_t start,
                                          const MagicHead& head) {
    // The rule is matched only at the given start, whatever its offset, though its range still
    // lowers the bits. Its children are then searched as usual.
    const std::optional<double> bits = MatchAt(section.rules[index], start, head);
    if (!bits) return std::nullopt;
    return ChainBitsBelow(section.rules, index, *bits, head);
}

std::optional<double> MatchedEvidenceBits(const MagicSection& section, const MagicHead& head) {
    std::optional<double> best;
    for (std::size_t i = 0; i < section.rules.size(); ++i) {
        if (section.rules[i].indent != 0) continue;
        const std::optional<double> bits = ChainBits(section.rules, i, head);
        if (bits && (!best || *bits > *best)) best = bits;
    }
    return best;
}
