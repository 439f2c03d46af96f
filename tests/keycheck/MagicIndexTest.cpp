// The index finds what trying every section in turn finds: rules at fixed
// places, in ranges, with masked first bytes, with children that must match
// too; on the database's own magic as well as on a small made one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "keycheck/ContentTypes.h"
#include "keycheck/MagicIndex.h"
#include "keycheck/MagicRules.h"
#include "keycheck/MagicTypes.h"
#include "keycheck/StrongMagic.h"

namespace {

using namespace std::string_literals;

// Text kinds count only with strong magic, as the database's index has it.
bool SomeSectionMatches(const std::vector<MagicSection>& sections, std::span<const std::uint8_t> head) {
    // The head is passed with its own length as the size; the other fields stay empty.
    const MagicHead magicHead{head.size(), {}, head, {}};
    return std::any_of(sections.begin(), sections.end(), [&](const MagicSection& section) {
        const std::optional<double> bits = MatchedEvidenceBits(section, magicHead);
        // A section counts once it yields evidence bits: any amount, even zero, for most kinds,
        // but at least kStrongMagicBits for text kinds.
        return bits && *bits >= (IsTextKind(section.type) ? kStrongMagicBits : 0.0);
    });
}

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST(MagicIndex, FindsEveryKindOfRule) {
    const std::string magic =
        "MIME-Magic\0\n"
        "[50:image/x-fixed]\n>0=\0\x04"
        "ABZD\n"
        "[50:image/x-later]\n>8=\0\x02"
        "XY\n"
        "[50:image/x-child]\n>0=\0\x02"
        "PK\n1>30=\0\x04"
        "mime\n"
        "[50:image/x-ranged]\n>4=\0\x03"
        "RNG+20\n"
        "[50:image/x-masked]\n>2=\0\x01\x40&\xF0\n"s;
    // The dereference relies on this text always parsing.
    const std::vector<MagicSection> sections = *ParseMagicFile(magic);
    const MagicIndex index(sections);
    // The 40-byte filler keeps heads past every rule's offset, so only the rule bytes decide a
    // match.
    const std::string filler(40, 'z');
    struct Case {
        std::string head;
        bool matches;
    };
    // Traced cases: "RNG" at byte 14 lies inside the range starting at 4, while byte 30 lies past
    // it; 0x4C & 0xF0 gives 0x40, which matches the masked rule, while 0x5C gives 0x50, which does
    // not; "PK" alone fails without its child "mime" at 30.
    const Case cases[] = {
        {filler, false},
        {"ABZD" + filler, true},
        {"ABZ", false},
        {"zzzzzzzzXY", true},
        {"zzzzzzzzX", false},
        {"PK" + std::string(28, '\0') + "mime", true},
        {"PK" + std::string(40, '\0'), false},
        {std::string(14, 'z') + "RNG" + filler, true},
        {std::string(30, 'z') + "RNG" + filler, false},
        {"zz\x4Czz", true},
        {"zz\x5Czz", false},
        {"", false},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> head = Bytes(c.head);
        EXPECT_EQ(index.AnyMatches(head), c.matches) << c.head;
        // Each head is checked against both the index and a try of every section, so the two must
        // agree.
        EXPECT_EQ(SomeSectionMatches(sections, head), c.matches) << c.head;
    }
    // The child rule reads 4 bytes from offset 30, ending at byte 34.
    EXPECT_GE(index.Reach(), 34u) << "the child rule looks up to byte 34";
}

// Heads that begin as each kind of the database does, on several fillers,
// whole and cut at the reach.
TEST(MagicIndex, AgreesWithEverySectionTriedOnTheDatabase) {
    std::vector<MagicSection> sections = DatabaseMagic();
    std::erase_if(sections, [](const MagicSection& section) { return section.type == "text/plain"; });
    if (sections.empty()) GTEST_SKIP() << "no shared-mime-info magic on this machine";
    // A fixed seed makes the noise the same on every run.
    std::mt19937 random(5);
    std::vector<std::uint8_t> noise(20000);
    for (std::uint8_t& byte : noise) byte = static_cast<std::uint8_t>(random());
    std::size_t matched = 0;
    // Random, zero and space fillers each give other bytes around the rule values.
    for (const std::vector<std::uint8_t>& filler :
         {noise, std::vector<std::uint8_t>(20000, 0), Bytes(std::string(20000, ' '))}) {
        for (const MagicSection& section : sections) {
            std::vector<std::uint8_t> head = filler;
            for (const MagicRule& rule : section.rules) {
                // Rules that run past the 20000-byte head are left out.
                if (rule.offset + rule.value.size() > head.size()) continue;
                for (std::size_t i = 0; i < rule.value.size(); ++i) {
                    // Value bits are written under the mask and filler bits kept elsewhere, e.g.
                    // mask 0xF0, value 0x40 and byte 0x5C give 0x4C; later rules overwrite earlier
                    // ones.
                    const auto mask = rule.mask.empty() ? std::uint8_t{0xFF} : static_cast<std::uint8_t>(rule.mask[i]);
                    auto& byte = head[rule.offset + i];
                    byte =
                        static_cast<std::uint8_t>((byte & ~mask) | (static_cast<std::uint8_t>(rule.value[i]) & mask));
                }
            }
            // Every section is tried because a made head may match kinds other than the one it
            // copies.
            const bool expected = SomeSectionMatches(sections, head);
            matched += expected;
            EXPECT_EQ(HasDatabaseMagic(head), expected) << section.type;
            // Cutting at the reach must not change the answer.
            const std::span<const std::uint8_t> cut =
                std::span(head).first(std::min(head.size(), DatabaseMagicReach()));
            EXPECT_EQ(HasDatabaseMagic(cut), expected) << section.type << ", cut at the reach";
        }
    }
    // Across three fillers, too few matches would leave the comparison nearly empty.
    EXPECT_GT(matched, sections.size()) << "the heads made too few kinds to compare";
}

}  // namespace
