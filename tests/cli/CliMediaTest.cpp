// zenfil-cli on the media people keep their files on: sticks of every file
// system, through FUSE and the kernel, a file system that refuses to change
// a file's mode or owner, and a Windows share reached through the file
// manager's FUSE bridge. Each medium is made for the test and skipped with
// the reason where this machine cannot make it.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "cipher/CipherKey.h"
#include "lang/TextTable.h"
#include "tests/cli/CliSandbox.h"
#include "tests/support/GvfsShare.h"
#include "tests/support/MountedMedium.h"
#include "tests/support/SystemTool.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kStickSize = std::uint64_t{256} << 20;
constexpr const char* kKey = "Kľúč na kľúč";

struct stat StatusOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status;
}

// No one may read, write or run the output who could not do so with its
// source: neither a bit the source lacks, nor group bits for another group.
void ExpectNoWiderThan(const fs::path& output, const fs::path& source) {
    const struct stat out = StatusOf(output), in = StatusOf(source);
    EXPECT_EQ(out.st_mode & ~in.st_mode & 07777, 0u)
        << output.filename() << " has mode " << std::oct << (out.st_mode & 07777) << " against the source's "
        << (in.st_mode & 07777);
    if (out.st_gid != in.st_gid) {
        EXPECT_EQ(out.st_mode & 070, 0u) << output.filename() << " opens to another group";
    }
}

class CliMediaTest : public ::testing::TestWithParam<Medium> {};

TEST_P(CliMediaTest, EnciphersOverAnOlderOutputDeciphersAndLeavesNothingElse) {
    std::string whyNot;
    const auto medium = MountMedium(GetParam(), kStickSize, whyNot);
    if (!medium) GTEST_SKIP() << NameOf(GetParam()) << ": " << whyNot;
    const CliSandbox sandbox(medium->Folder());
    const std::string source = SomeBytes((std::size_t{3} << 20) + 17, 22);
    sandbox.Write("plan.bin", source);
    ::chmod((sandbox.Files() / "plan.bin").c_str(), 0640);  // refused or ignored by some: the test takes what it got
    // An older output, longer than the new one: no stale tail may stay.
    sandbox.Write("koD_plan.bin", SomeBytes(std::size_t{5} << 20, 23));

    const CliRun encrypt = RunCli(sandbox.Call({"encrypt", "plan.bin"}, std::string(kKey) + "\n"));
    EXPECT_EQ(encrypt.status, 0) << encrypt.err;
    EXPECT_EQ(encrypt.err, "plan.bin: " + g_textEnglish[TXT_ENCRYPTED] + "\n");
    const CipherKey key = *CipherKey::FromTypedText(kKey);
    EXPECT_TRUE(sandbox.Read("koD_plan.bin") == EncipheredBytes(source, key)) << "the whole file, nothing more";
    EXPECT_EQ(sandbox.Entries(), (std::vector<std::string>{"koD_plan.bin", "plan.bin"})) << "no temporary left";
    ExpectNoWiderThan(sandbox.Files() / "koD_plan.bin", sandbox.Files() / "plan.bin");

    const CliRun decrypt = RunCli(sandbox.Call({"decrypt", "koD_plan.bin"}, std::string(kKey) + "\n"));
    EXPECT_EQ(decrypt.status, 0) << decrypt.err;
    EXPECT_TRUE(sandbox.Read("DekoD_koD_plan.bin") == source);
    EXPECT_EQ(sandbox.Entries(), (std::vector<std::string>{"DekoD_koD_plan.bin", "koD_plan.bin", "plan.bin"}));
    ExpectNoWiderThan(sandbox.Files() / "DekoD_koD_plan.bin", sandbox.Files() / "koD_plan.bin");
}

INSTANTIATE_TEST_SUITE_P(Media, CliMediaTest,
                         ::testing::Values(Medium::FuseFat32, Medium::KernelVfat, Medium::FuseExfat, Medium::FuseNtfs,
                                           Medium::NoModeChange, Medium::GvfsSmbShare),
                         [](const ::testing::TestParamInfo<Medium>& medium) {
                             return std::string(NameOf(medium.param));
                         });

// What the server holds of a job that was cut off: the hidden temporaries.
std::vector<std::string> HiddenEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename();
        if (name.starts_with(".")) names.push_back(name);
    }
    return names;
}

TEST(CliShareDropTest, TheJobEndsWithAFailureAndNamesATemporaryItCouldNotRemove) {
    std::string whyNot;
    const auto share = GvfsShare::Make(whyNot);
    if (!share) GTEST_SKIP() << whyNot;
    // Written on the server's side: the source costs the share nothing.
    const fs::path serverFolder = share->ServerFolder();
    {
        std::ofstream file(serverFolder / "film.bin");
        fs::resize_file(serverFolder / "film.bin", std::uint64_t{400} << 20);
    }
    const CliSandbox config;  // for the configuration folder only
    CliCall call = config.Call({"encrypt", "film.bin"}, std::string(kKey) + "\n");
    call.folder = share->Folder();
    const CliChild child = StartCli(call);
    // The server goes once the output has started to arrive on it.
    ASSERT_TRUE(WaitFor([&] { return share->LargestServerFileBesides("film.bin") >= (std::uint64_t{20} << 20); },
                        std::chrono::seconds(120)))
        << "the job wrote to the share";
    share->StopServer();
    const CliRun run = FinishCli(child);

    EXPECT_NE(run.status, 0);
    EXPECT_FALSE(fs::exists(serverFolder / "koD_film.bin")) << "nothing named";
    EXPECT_NE(run.err.find(g_textEnglish[TXT_IO_FAILED].substr(0, 20)), std::string::npos) << run.err;
    for (const std::string& left : HiddenEntries(serverFolder)) {
        EXPECT_NE(run.err.find(left), std::string::npos) << "the message names what was left: " << run.err;
    }
}

}  // namespace
