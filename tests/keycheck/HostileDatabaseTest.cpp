// The MIME database in the user's data folder is the user's to change, and
// anything may have put something there: what the check reads from it must
// neither crash it nor hold it.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "keycheck/ContentTypes.h"
#include "keycheck/MagicIndex.h"
#include "keycheck/MagicRules.h"
#include "keycheck/MagicTypes.h"
#include "keycheck/MimeGlobs.h"
#include "keycheck/StrongMagic.h"

namespace {

// One section whose rules each stand one level below the one before, every
// one matching a head of 'A's.
std::string NestedMagic(int depth) {
    std::string magic("MIME-Magic\0\n", 12);
    magic += "[50:application/x-nested]\n";
    for (int level = 0; level < depth; ++level) {
        if (level > 0) magic += std::to_string(level);
        magic += ">0=";
        magic += std::string("\0\1A\n", 4);
    }
    return magic;
}

// Every reader that walks the chains, on a head that every rule matches;
// ends the process, with 0 where the rules that were read still match.
[[noreturn]] void MatchEveryWay(const std::vector<MagicSection>& sections) {
    const std::vector<std::uint8_t> head(64, 'A');
    MagicHead magicHead;
    magicHead.size = head.size();
    magicHead.bytes = head;
    const bool matched = MatchedEvidenceBits(sections.front(), magicHead).has_value();
    const bool indexed = MagicIndex(sections).AnyMatches(head);
    (void)StrongMagicIndex(sections).Matching(head);
    std::exit(matched && indexed ? 0 : 3);
}

// Matched by recursion, level by level, 400,000 levels took the whole stack.
// The matching runs in a child, so that a crash fails this test alone.
TEST(HostileDatabase, DeeplyNestedMagicRulesDoNotCrashTheCheck) {
    const auto sections = ParseMagicFile(NestedMagic(400'000));
    ASSERT_TRUE(sections.has_value());
    ASSERT_EQ(sections->size(), 1u);
    EXPECT_EXIT(MatchEveryWay(*sections), ::testing::ExitedWithCode(0), "")
        << "a crash, or the rules that were read no longer match";
}

// Loads the database with named pipes at the user's lists; ends
// the process, with 0 where the system's database was still read.
[[noreturn]] void LoadBesideNamedPipes() {
    constexpr unsigned kHangGuardSeconds = 60;
    ::alarm(kHangGuardSeconds);
    std::string folder = (std::filesystem::temp_directory_path() / "hostile-mime.XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) std::exit(4);
    std::filesystem::create_directories(folder + "/mime");
    if (::mkfifo((folder + "/mime/globs2").c_str(), 0644) != 0) std::exit(4);
    for (const char* name : {"magic", "subclasses", "aliases"}) {
        if (::mkfifo((folder + "/mime/" + name).c_str(), 0644) != 0) std::exit(4);
    }
    ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    const bool globsRead = !DatabaseGlobs().TypesOfName("picture.png").empty();
    const bool magicRead = !DatabaseMagic().empty();
    const bool kindsRead = IsTextKind("image/svg+xml");
    std::filesystem::remove_all(folder);
    std::exit(globsRead && magicRead && kindsRead ? 0 : 3);
}

// A named pipe at mime/globs2 (or another of the lists) held the first check until
// someone wrote into it. The loading runs in a fresh child (the tables are
// loaded once per process), which an alarm ends should it hang, so that a
// hang fails the test instead of stalling the run; the system's own
// database must still count.
TEST(HostileDatabase, NamedPipesInPlaceOfTheDatabaseFilesAreSkipped) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(LoadBesideNamedPipes(), ::testing::ExitedWithCode(0), "")
        << "a hang (ended by the alarm), or the system's database was no longer read";
}

}  // namespace
