/*
 * Buckets the top rules of many magic sections by the byte they expect at a fixed offset, so
 * AnyMatches walks only the chains whose first byte a head could start. Rules with a masked first
 * byte or a searched range go in a separate list, which is tried in full afterwards. Entries point
 * into the given sections, and each one matches by ChainEvidenceBits against its section's
 * threshold.
 */
#include "keycheck/MagicIndex.h"

#include <algorithm>
#include <map>

namespace {

// A rule that can match at one place only, and only where its first byte
// stands whole: the head's byte there says at once whether it can.
bool HasFixedFirstByte(const MagicRule& rule) {
    // A masked first byte could match several head bytes, so it cannot key a bucket.
    const bool firstIsWhole = rule.mask.empty() || static_cast<std::uint8_t>(rule.mask[0]) == 0xFF;
    return rule.indent == 0 && rule.range == 1 && !rule.value.empty() && firstIsWhole;
}

}  // namespace

MagicIndex::MagicIndex(const std::vector<MagicSection>& sections,
                       const std::function<double(const MagicSection&)>& fewestBits) {
    // The map keeps offsets ascending, so m_places comes out sorted and AnyMatches may stop early.
    std::map<std::size_t, std::vector<std::pair<std::uint8_t, Entry>>> byOffset;
    for (const MagicSection& section : sections) {
        const double fewest = fewestBits ? fewestBits(section) : 0.0;
        for (std::size_t r = 0; r < section.rules.size(); ++r) {
            const MagicRule& rule = section.rules[r];
            m_reach = std::max(m_reach, rule.offset + rule.range + rule.value.size());
            if (rule.indent != 0) continue;
            const Entry entry{&section, r, fewest};
            if (HasFixedFirstByte(rule)) {
                byOffset[rule.offset].emplace_back(static_cast<std::uint8_t>(rule.value[0]), entry);
            } else {
                m_others.push_back(entry);
            }
        }
    }
    for (auto& [offset, entries] : byOffset) {
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& one, const auto& other) { return one.first < other.first; });
        Place place;
        place.offset = offset;
        std::size_t at = 0;
        // Runs through 256 so that begins[256] holds the total. First bytes 0x25, 0x25, 0x89 give
        // begins[0x89] = 2 and begins[0x8A] = 3, so byte 0x89 selects entry 2 alone.
        for (std::size_t byte = 0; byte <= 256; ++byte) {
            while (at < entries.size() && entries[at].first < byte) place.entries.push_back(entries[at++].second);
            place.begins[byte] = static_cast<std::uint32_t>(place.entries.size());
        }
        for (const auto& [first, entry] : entries) place.expected[first / 64] |= std::uint64_t{1} << (first % 64);
        m_places.push_back(std::move(place));
    }
}

bool MagicIndex::ChainMatches(const Entry& entry, const MagicHead& head) const {
    const std::optional<double> bits = ChainEvidenceBits(*entry.section, entry.rule, head);
    // Without fewestBits the threshold is 0, so a chain worth less does not count, such as one
    // byte searched over 512 places (8 minus 9 bits).
    return bits && *bits >= entry.fewestBits;
}

bool MagicIndex::AnyMatches(std::span<const std::uint8_t> bytes) const {
    const MagicHead head{bytes.size(), {}, bytes, {}};
    for (const Place& place : m_places) {
        if (place.offset >= bytes.size()) break;
        const std::uint8_t byte = bytes[place.offset];
        if ((place.expected[byte / 64] >> (byte % 64) & 1) == 0) continue;
        for (std::uint32_t at = place.begins[byte]; at < place.begins[byte + 1]; ++at) {
            if (ChainMatches(place.entries[at], head)) return true;
        }
    }
    return std::any_of(m_others.begin(), m_others.end(), [&](const Entry& entry) { return ChainMatches(entry, head); });
}
