#pragma once

#include <filesystem>
#include <string>

#include "tests/support/OtherUser.h"

// A built program that another user can run. A tree cloned beneath a
// private folder (0700, as mktemp -d and many home folders are) keeps that
// user out of the build folder; the program is then copied into a folder of
// its own beneath /var/tmp, which goes again with this object.
class ProgramForUser {
public:
    ProgramForUser(const OtherUser& user, const std::filesystem::path& program);
    ~ProgramForUser();
    ProgramForUser(const ProgramForUser&) = delete;
    ProgramForUser& operator=(const ProgramForUser&) = delete;

    // Empty when neither the program nor a copy of it can be run by the
    // user; WhyNot() then says why.
    const std::string& Path() const { return m_path; }
    const std::string& WhyNot() const { return m_whyNot; }

private:
    std::filesystem::path m_copyFolder;
    std::string m_path;
    std::string m_whyNot;
};

// Whether the user may run the file at path, as the system decides it for
// that user: every folder above it searchable, the file executable, its
// file system not mounted noexec.
bool UserCanRun(const OtherUser& user, const std::filesystem::path& path);
