#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cipher/JobObserver.h"
#include "cipher/JobOutcome.h"

// A fresh folder per test, made the current folder (the jobs resolve their
// names against it) and removed with all it holds afterwards.
class TestFolder {
public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    std::string m_previousFolder;
};

// Files and folders made by the tests belong to the job user (see below), so
// that permissions apply to the job as they would to anyone.
void WriteFileBytes(const std::string& name, std::string_view bytes, mode_t mode = 0644);
void MakeFolder(const std::string& name, mode_t mode = 0755);
std::optional<std::string> ReadFileBytes(const std::string& name);

// Compares a file with the expected bytes, naming the first difference
// instead of printing megabytes.
::testing::AssertionResult FileHolds(const std::string& name, std::string_view expected);
std::vector<std::string> FolderEntries(const std::string& folder = ".");
std::string RandomBytes(std::size_t size, unsigned seed);

// Root may write anything, which would make the permission cases pass or
// fail for the wrong reason. When the tests run as root, jobs that must meet
// permissions run in a child process as the unprivileged user "nobody",
// which owns every file the tests make.
bool RunningAsRoot();

struct ChildJob {
    JobResult result;
    bool started;  // whether OnJobStarted was called
    int error;     // the outcome's errno
    Refusal refusal;
};

// Runs the job in a child process after prepare (which may change limits or
// the current folder there) and, when root, after dropping to the job user.
// nullopt when the child did not end normally.
// groups: the job user's supplementary groups there (root only).
std::optional<ChildJob> RunJobInChild(const std::function<void()>& prepare,
                                      const std::function<JobOutcome(IJobObserver&)>& job,
                                      const std::vector<gid_t>& groups = {});

// The job user and its primary group.
uid_t JobUser();
gid_t JobGroup();
