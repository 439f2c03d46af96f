/*
 * Runs the gathering script through CMake over the installed per-type database, lists every
 * media/subtype it has, and for each language checks that KindDescription gives the same text from
 * the gathered file alone. The test skips when no per-type files are installed.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "keycheck/KindDescription.h"

// Where the build gathers the database's comments into one file (for a
// system with no database), every kind must get the name its own per-type
// file gives it, in every language of the program.

namespace {

// Overrides both XDG data variables for its lifetime and puts back exactly what was there,
// including their absence.
class DataHome {
public:
    DataHome(const std::string& home, const std::string& dirs)
        : m_home(Get("XDG_DATA_HOME")), m_dirs(Get("XDG_DATA_DIRS")) {
        ::setenv("XDG_DATA_HOME", home.c_str(), 1);
        ::setenv("XDG_DATA_DIRS", dirs.c_str(), 1);
    }
    ~DataHome() {
        Restore("XDG_DATA_HOME", m_home);
        Restore("XDG_DATA_DIRS", m_dirs);
    }

private:
    static std::pair<bool, std::string> Get(const char* name) {
        const char* value = std::getenv(name);
        // The flag tells an unset variable from one set to the empty string, so Restore can unset
        // rather than set "".
        return {value != nullptr, value != nullptr ? value : ""};
    }
    static void Restore(const char* name, const std::pair<bool, std::string>& value) {
        if (value.first) {
            ::setenv(name, value.second.c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    std::pair<bool, std::string> m_home;
    std::pair<bool, std::string> m_dirs;
};

}  // namespace

TEST(KindDescription, GatheredCommentsNameEveryKindAsItsTypeFileDoes) {
    const std::filesystem::path installed = "/usr/share/mime";
    if (!std::filesystem::exists(installed / "application/pdf.xml")) {
        GTEST_SKIP() << "no shared-mime-info database with per-type files is installed";
    }
    char folderTemplate[] = "/tmp/zenfil-comments-XXXXXX";
    ASSERT_NE(::mkdtemp(folderTemplate), nullptr);
    const std::filesystem::path folder = folderTemplate;
    std::filesystem::create_directory(folder / "mime");
    // CMake needs its -D definitions before -P; the command path is quoted so that spaces in it
    // survive the shell.
    const std::string gather = std::string("\"") + ZENFIL_CMAKE_COMMAND + "\" -DSOURCE=" + installed.string() +
                               " -DOUTPUT=" + (folder / "mime/type-comments").string() + " -P " + ZENFIL_GATHER_SCRIPT;
    ASSERT_EQ(std::system(gather.c_str()), 0) << gather;
    std::vector<std::string> types;
    for (const auto& media : std::filesystem::directory_iterator(installed)) {
        if (!media.is_directory()) continue;
        for (const auto& typeFile : std::filesystem::directory_iterator(media.path())) {
            if (typeFile.path().extension() != ".xml") continue;
            // "application/pdf.xml" under "application" gives "application/pdf".
            types.push_back(media.path().filename().string() + "/" + typeFile.path().stem().string());
        }
    }
    // Guards against a near-empty listing making the comparison pass trivially.
    ASSERT_GT(types.size(), 100U);
    for (const UiLanguage language : {UILANG_ENGLISH, UILANG_SLOVAK, UILANG_GERMAN}) {
        for (const std::string& type : types) {
            // Taken under the untouched environment, before DataHome exists, so it comes from the
            // installed per-type files.
            const std::string fromTypeFile = KindDescription(type, language);
            // XDG_DATA_DIRS points at a folder that does not exist, so only the gathered
            // "mime/type-comments" can answer; the destructor restores both variables before the
            // next type.
            const DataHome gatheredOnly(folder.string(), (folder / "none").string());
            ASSERT_EQ(KindDescription(type, language), fromTypeFile) << type;
        }
    }
    std::filesystem::remove_all(folder);
}
