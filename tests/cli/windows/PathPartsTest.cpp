// Where a batch's file word splits into the folder its job runs in and the
// name it opens there: on Windows at the last '\' or '/', or after a drive.

#include <gtest/gtest.h>

#include <string>

#include "cli/FolderWalk.h"

namespace {

struct SplitCase {
    std::string path;
    std::string folder;
    std::string name;
};

TEST(PathParts, SplitAtEitherSeparatorOrADrive) {
    const SplitCase cases[] = {
        {"plan.txt", "", "plan.txt"},           {"docs\\plan.txt", "docs\\", "plan.txt"},
        {"docs/plan.txt", "docs/", "plan.txt"}, {"C:\\Users\\Ján\\koD_plán.txt", "C:\\Users\\Ján\\", "koD_plán.txt"},
        {"a/b\\c.txt", "a/b\\", "c.txt"},       {"\\\\server\\share\\x.doc", "\\\\server\\share\\", "x.doc"},
        {"D:plan.txt", "D:", "plan.txt"},       {"docs\\", "docs\\", ""},
    };
    for (const SplitCase& c : cases) {
        const PathParts parts = SplitPath(c.path);
        EXPECT_EQ(parts.folder, c.folder) << c.path;
        EXPECT_EQ(parts.name, c.name) << c.path;
    }
}

}  // namespace
