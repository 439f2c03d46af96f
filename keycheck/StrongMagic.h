#pragma once

// The database's magic that chance cannot plausibly meet: rules that compare
// enough bits at a place fixed enough. With thousands of near keys tried on
// one head, a two-byte signature (BM, MZ, a gzip header) is met by chance
// every few files; thirty bits and more, about once in ten thousand files.
// Bits are counted as the head's own bytes make them likely: a rule asking
// for zeros says little of a head made mostly of one value.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "keycheck/MagicRules.h"
#include "keycheck/NearKeys.h"

inline constexpr double kStrongMagicBits = 30.0;

class StrongMagicIndex {
public:
    explicit StrongMagicIndex(std::vector<MagicSection> sections);

    // Built once from the database.
    static const StrongMagicIndex& OfDatabase();

    // The type whose strong magic the deciphered head shows, if any.
    std::optional<std::string> Matching(std::span<const std::uint8_t> plain) const;

private:
    friend class StrongMagicProbe;

    // A strong rule's first bytes that are compared whole, where they must
    // stand: a cheap test before the whole rule is.
    struct Anchor {
        std::size_t start;
        std::size_t range;
        std::size_t whole;  // where in the value the anchor stands
        std::uint8_t first;
        std::optional<std::uint8_t> second;
        std::size_t section;
        std::size_t rule;
        std::size_t firstSlot = 0, secondSlot = 0;  // in m_rangedBytes
    };

    // The fixed anchors of one place: that place's byte is deciphered once
    // per key and held against all their first bytes at once.
    struct Place {
        std::size_t start;
        std::vector<Anchor> anchors;              // by first byte
        std::array<std::uint16_t, 257> begins{};  // anchors[begins[b], begins[b + 1]) have first byte b
    };

    void AddFixed(const Anchor& anchor);
    std::size_t SlotOf(std::uint8_t byte);

    std::vector<MagicSection> m_sections;
    std::vector<Place> m_places;              // by start
    std::vector<Anchor> m_ranged;             // each with a second byte: one byte in a range is met too often
    std::vector<std::uint8_t> m_rangedBytes;  // every byte the ranged anchors hold, each once
};

// One enciphered head, ready to be asked about thousands of keys.
class StrongMagicProbe {
public:
    StrongMagicProbe(const StrongMagicIndex& index, std::span<const std::uint8_t> enciphered);

    bool Matches(const NearKeyDecipher& near) const;

private:
    using Anchor = StrongMagicIndex::Anchor;

    MagicHead HeadOf(const NearKeyDecipher& near) const;
    bool RuleMatches(const Anchor& anchor, const NearKeyDecipher& near) const;
    bool RangedRuleMatches(const Anchor& anchor, std::size_t pair, const NearKeyDecipher& near) const;

    static constexpr std::uint32_t kNowhere = UINT32_MAX;

    const StrongMagicIndex& m_index;
    std::span<const std::uint8_t> m_enciphered;
    // Where each pair of enciphered bytes stands, first place and the next
    // after each: a ranged anchor's two bytes are looked up, not searched.
    std::vector<std::uint32_t> m_firstOfPair;
    std::vector<std::uint32_t> m_nextOfPair;
    std::vector<bool> m_pairInReach;       // some ranged anchor reaches a place of the pair
    std::array<double, 256> m_byteBits{};  // what each enciphered byte value is worth where a rule wants it
};
