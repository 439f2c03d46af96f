#pragma once

// Whether a head shows any of many magic sections, without trying each in
// turn: nearly every rule at the top of a section compares a whole first
// byte at one fixed place, so the head's byte at each such place picks the
// few rules that can match there. The rest (a value searched in a range, a
// masked first byte) are tried as they are.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "keycheck/MagicRules.h"

class MagicIndex {
public:
    // The sections are kept by reference: they must outlive the index.
    // fewestBits: the evidence a matching chain of a section must give to
    // count; none asked where it is not given.
    explicit MagicIndex(const std::vector<MagicSection>& sections,
                        const std::function<double(const MagicSection&)>& fewestBits = {});

    // Whether some chain of some section's rules matches, as
    // MatchedEvidenceBits would find for one of them.
    bool AnyMatches(std::span<const std::uint8_t> head) const;

    // Past the furthest byte any rule looks at: what lies beyond never
    // decides a match.
    std::size_t Reach() const { return m_reach; }

private:
    struct Entry {
        const MagicSection* section;
        std::size_t rule;
        double fewestBits;
    };

    // The rules whose first byte stands at one place, by that byte:
    // entries[begins[b], begins[b + 1]) expect byte b there. At most places
    // a head holds a byte that no rule expects there, which the four words
    // of "expected" tell without a look at the rest.
    struct Place {
        std::size_t offset = 0;
        std::array<std::uint64_t, 4> expected{};
        std::vector<Entry> entries;
        std::array<std::uint32_t, 257> begins{};
    };

    bool ChainMatches(const Entry& entry, const MagicHead& head) const;

    std::vector<Place> m_places;  // by offset
    std::vector<Entry> m_others;
    std::size_t m_reach = 0;
};
