// What the output file does when another file takes its name at the moment
// the name is given, as another user who may write the folder could do: it
// says so, and removes nothing that is not its own.
//
// This program stands in for the system's rename and linkat (its own
// definitions come before the C library's): each gives the name as usual,
// then, where the name is the watched one, another file takes it.

#include <dlfcn.h>
#include <stdio.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <optional>
#include <string>

#include "AtomicOutputFile.h"  // cipher/posix or cipher/windows
#include "tests/cipher/TestFolder.h"

namespace {

std::string g_watchedName;

void TakeTheWatchedName(const char* name) {
    if (g_watchedName.empty() || g_watchedName != name) return;
    g_watchedName.clear();
    using RenameCall = int (*)(const char*, const char*);
    static const auto realRename = reinterpret_cast<RenameCall>(::dlsym(RTLD_NEXT, "rename"));
    std::ofstream("planted") << "planted";
    if (realRename("planted", name) != 0) ADD_FAILURE() << "cannot plant a file over " << name;
}

}  // namespace

extern "C" int rename(const char* from, const char* to) noexcept {
    using RenameCall = int (*)(const char*, const char*);
    static const auto real = reinterpret_cast<RenameCall>(::dlsym(RTLD_NEXT, "rename"));
    const int result = real(from, to);
    if (result == 0) TakeTheWatchedName(to);
    return result;
}

extern "C" int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) noexcept {
    using LinkatCall = int (*)(int, const char*, int, const char*, int);
    static const auto real = reinterpret_cast<LinkatCall>(::dlsym(RTLD_NEXT, "linkat"));
    const int result = real(fromFolder, from, toFolder, to, flags);
    if (result == 0) TakeTheWatchedName(to);
    return result;
}

namespace {

using Entries = std::vector<std::string>;

std::string HiddenTemporary() {
    for (const std::string& name : FolderEntries()) {
        if (name.starts_with(".zenfil-")) return name;
    }
    return {};
}

TEST(PublishSwapTest, ANameTakenByAnotherFileIsReportedAndNothingOfOthersIsRemoved) {
    const struct Case {
        const char* what;
        TemporaryKind kind;
        bool older;            // an older file under the final name
        bool hiddenNameTaken;  // another file takes the hidden name before the job gives the final one
    } cases[] = {
        {"unnamed, linked under a free name", TemporaryKind::Unnamed, false, false},
        {"unnamed, renamed over an older file", TemporaryKind::Unnamed, true, false},
        {"named, renamed under a free name", TemporaryKind::Named, false, false},
        {"named, renamed over an older file", TemporaryKind::Named, true, false},
        {"named, its hidden name taken first", TemporaryKind::Named, true, true},
    };
    const std::uint8_t bytes[] = {1, 2, 3};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder folder;
        if (c.older) WriteFileBytes("out", "older");
        std::optional<AtomicOutputFile> file = AtomicOutputFile::Create("out", {0640, ::getegid()}, c.kind);
        ASSERT_TRUE(file.has_value());
        ASSERT_TRUE(file->Write(bytes, sizeof bytes));
        ASSERT_TRUE(file->Flush());
        std::string hidden;
        if (c.hiddenNameTaken) {
            hidden = HiddenTemporary();
            ASSERT_FALSE(hidden.empty());
            g_watchedName = hidden;
            TakeTheWatchedName(hidden.c_str());
        } else {
            g_watchedName = "out";
        }

        EXPECT_FALSE(file->Publish());
        EXPECT_EQ(file->Error(), EEXIST);
        g_watchedName.clear();
        file.reset();
        if (c.hiddenNameTaken) {
            EXPECT_EQ(FolderEntries(), (Entries{hidden, "out"}));
            EXPECT_TRUE(FileHolds(hidden, "planted")) << "the other file stays where it was";
            EXPECT_TRUE(FileHolds("out", "older")) << "and does not get the output's name";
        } else {
            EXPECT_EQ(FolderEntries(), Entries{"out"});
            EXPECT_TRUE(FileHolds("out", "planted")) << "the file that took the name is left alone";
        }
    }
}

}  // namespace
