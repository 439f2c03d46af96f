// What sticks take and what they say when they cannot: names counted in
// UTF-16 units where the file system counts so, and a full FAT stick
// through FUSE that refuses a write with EPERM.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "lang/TextTable.h"
#include "tests/cli/CliSandbox.h"
#include "tests/support/MountedMedium.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kStickSize = std::uint64_t{64} << 20;

std::string Accented(int count) {
    std::string name;
    for (int i = 0; i < count; ++i) name += "é";
    return name;
}

// A name that exists there gets its prefixed output, and one unit too many
// is refused before the first byte, counted as the file system counts.
class CliMediaNameTest : public ::testing::TestWithParam<Medium> {};

TEST_P(CliMediaNameTest, NamesCountAsTheFileSystemCountsThem) {
    std::string whyNot;
    const auto medium = MountMedium(GetParam(), kStickSize, whyNot);
    if (!medium) GTEST_SKIP() << NameOf(GetParam()) << ": " << whyNot;
    const CliSandbox sandbox(medium->Folder());
    // 400 bytes, 200 units; with the prefix 204 units.
    const std::string fits = Accented(200);
    // 251 units, 256 with the prefix.
    const std::string tooLong = Accented(251) + "e";
    sandbox.Write(fits, "fits there");
    sandbox.Write(tooLong, "its output would not");
    if (!sandbox.Exists(fits) || !sandbox.Exists(tooLong)) {
        GTEST_SKIP() << NameOf(GetParam()) << " does not take these names as UTF-8 here";
    }

    const CliRun taken = RunCli(sandbox.Call({"encrypt", fits}, "secret\n"));
    EXPECT_EQ(taken.status, 0) << taken.err;
    EXPECT_TRUE(sandbox.Exists("koD_" + fits));

    const CliRun refused = RunCli(sandbox.Call({"encrypt", tooLong}, "secret\n"));
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("at most 255 characters"), std::string::npos) << refused.err;
    EXPECT_EQ(sandbox.Entries().size(), 3u) << "nothing written for the refused name";
}

INSTANTIATE_TEST_SUITE_P(Media, CliMediaNameTest,
                         ::testing::Values(Medium::FuseFat32, Medium::KernelVfat, Medium::FuseExfat, Medium::FuseNtfs),
                         [](const ::testing::TestParamInfo<Medium>& medium) {
                             std::string name = NameOf(medium.param);
                             std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
                             return name;
                         });

// fusefat reports no blocks at all and answers a write on a full stick
// with EPERM: the user must hear that there is no space, not that they may
// not write in a folder where the file was just made.
TEST(CliFullStickTest, AFullFatStickThroughFuseSaysThereIsNoSpace) {
    std::string whyNot;
    const auto medium = MountMedium(Medium::FuseFat32, std::uint64_t{36} << 20, whyNot);
    if (!medium) GTEST_SKIP() << "fusefat: " << whyNot;
    const CliSandbox sandbox(medium->Folder());
    sandbox.Write("notes.txt", std::string(256 << 10, 'n'));
    {
        std::ofstream fill(sandbox.Files() / "fill.bin", std::ios::binary);
        const std::string chunk(1 << 20, 'f');
        while (fill.write(chunk.data(), static_cast<std::streamsize>(chunk.size()))) fill.flush();
    }
    const CliRun run = RunCli(sandbox.Call({"encrypt", "notes.txt"}, "secret\n"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "notes.txt: The file could not be read or written completely. There is no space left there, or your "
              "quota is used up. Nothing was changed.\n");
    EXPECT_EQ(sandbox.Entries(), (std::vector<std::string>{"fill.bin", "notes.txt"})) << "nothing left behind";
}

}  // namespace
