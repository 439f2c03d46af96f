/*
 * Finds a path from which another user can run a built program: the program itself when that user
 * may already run it, or else a copy in a fresh folder beneath /var/tmp that the object removes
 * again. Each check forks a child that takes on the user's groups and uid and asks the kernel, so
 * search rights on folders and noexec mounts count as they would for that user.
 */
#include "tests/support/ProgramForUser.h"

#include <grp.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

bool UserCanRun(const OtherUser& user, const fs::path& path) {
    const pid_t child = ::fork();
    if (child == 0) {
        // Groups and gid are changed before the uid, since once the uid is dropped the child may
        // no longer change them.
        const bool became = ::setgroups(0, nullptr) == 0 && ::setgid(user.gid) == 0 && ::setuid(user.uid) == 0;
        ::_exit(became && ::access(path.c_str(), X_OK) == 0 ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

ProgramForUser::ProgramForUser(const OtherUser& user, const fs::path& program) {
    if (UserCanRun(user, program)) {
        m_path = program.string();
        return;
    }
    std::string pattern = "/var/tmp/zenfil-program-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        m_whyNot = program.string() + " is out of the user's reach, and no folder for a copy can be made";
        return;
    }
    // Set before the copy is made, so the destructor removes the folder even when a later step
    // fails.
    m_copyFolder = pattern;
    const fs::path copy = m_copyFolder / program.filename();
    std::error_code error;
    fs::permissions(m_copyFolder, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec, error);
    if (!error) fs::copy_file(program, copy, error);
    if (!error) fs::permissions(copy, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec, error);
    if (error || !UserCanRun(user, copy)) {
        m_whyNot = program.string() + " is out of the user's reach, and so is a copy beneath /var/tmp";
        return;
    }
    m_path = copy.string();
}

ProgramForUser::~ProgramForUser() {
    std::error_code ignored;
    if (!m_copyFolder.empty()) fs::remove_all(m_copyFolder, ignored);
}
