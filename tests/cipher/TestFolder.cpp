/*
 * Helpers for the cipher tests: a temporary folder per test that becomes the current folder, file
 * writing and folder making that hand each entry to the job user when running as root, byte-exact
 * comparison and sorted listing, and seeded random bytes. RunJobInChild forks, optionally drops to
 * the job user, runs the job and sends its outcome back through a pipe as a raw ChildReport.
 * Relative names given to the helpers resolve against whatever folder the latest TestFolder made
 * current.
 */
#include "tests/cipher/TestFolder.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace {

constexpr uid_t kJobUser = 65534;  // nobody
constexpr gid_t kJobGroup = 65534;

// lchown changes a symlink itself rather than its target; without root the entry keeps the running
// user as owner.
void HandToJobUser(const std::string& path) {
    if (RunningAsRoot()) {
        EXPECT_EQ(::lchown(path.c_str(), kJobUser, kJobGroup), 0) << path;
    }
}

// Folders left without write or search permission would stop the removal.
void AllowRemoval(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    // Errors are ignored so the removal goes as far as it can.
    std::error_code ignored;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (const auto& entry : fs::recursive_directory_iterator(folder, ignored)) {
        // Symlinks are skipped because fs::permissions follows them by default and would change
        // their targets.
        if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
}

// Records only whether OnJobStarted ran; progress calls are ignored.
class StartFlag : public IJobObserver {
public:
    bool started = false;
    void OnJobStarted() override { started = true; }
    void OnJobProgress(int) override {}
    void OnJobProgressRun(int, std::uint64_t) override {}
};

// What the child sends back of the job's outcome.
struct ChildReport {
    // Sent as raw bytes through the pipe, so it must stay trivially copyable; the forked child
    // shares the parent's layout.
    JobResult result;
    bool started;
    int error;
    Refusal refusal;
};

}  // namespace

bool RunningAsRoot() {
    return ::geteuid() == 0;
}

TestFolder::TestFolder() {
    m_previousFolder = std::filesystem::current_path().string();
    std::string pattern = (std::filesystem::temp_directory_path() / "zenfil-cipher-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place; on failure m_path stays empty and the destructor skips
    // removal.
    if (::mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a test folder";
        return;
    }
    m_path = pattern;
    HandToJobUser(m_path);
    std::filesystem::current_path(m_path);
}

TestFolder::~TestFolder() {
    // Restored first, even when creation failed, so later names never resolve inside the removed
    // folder.
    std::filesystem::current_path(m_previousFolder);
    if (m_path.empty()) return;
    AllowRemoval(m_path);
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void WriteFileBytes(const std::string& name, std::string_view bytes, mode_t mode) {
    {
        // The inner scope closes the stream, flushing it before the owner and mode change.
        std::ofstream file(name, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(file.good()) << "cannot write " << name;
    }
    HandToJobUser(name);
    ASSERT_EQ(::chmod(name.c_str(), mode), 0) << name;
}

void MakeFolder(const std::string& name, mode_t mode) {
    // mkdir's mode is masked by the umask, so the exact mode is set afterwards by chmod.
    ASSERT_EQ(::mkdir(name.c_str(), 0700), 0) << name;
    HandToJobUser(name);
    ASSERT_EQ(::chmod(name.c_str(), mode), 0) << name;
}

std::optional<std::string> ReadFileBytes(const std::string& name) {
    std::ifstream file(name, std::ios::binary);
    if (!file) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

::testing::AssertionResult FileHolds(const std::string& name, std::string_view expected) {
    const std::optional<std::string> actual = ReadFileBytes(name);
    if (!actual) return ::testing::AssertionFailure() << name << " cannot be read";
    // Sizes are checked first so the three-argument mismatch never reads past the end of expected.
    if (actual->size() != expected.size()) {
        return ::testing::AssertionFailure()
               << name << " has " << actual->size() << " bytes, expected " << expected.size();
    }
    const auto [differs, ignored] = std::mismatch(actual->begin(), actual->end(), expected.begin());
    if (differs != actual->end()) {
        return ::testing::AssertionFailure() << name << " differs at byte " << (differs - actual->begin());
    }
    return ::testing::AssertionSuccess();
}

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator order is unspecified; sorting lets two listings compare with ==.
    std::sort(names.begin(), names.end());
    return names;
}

std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    // Each byte is the low 8 bits of one generator output, so a seed always gives the same bytes.
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

uid_t JobUser() {
    return kJobUser;
}

gid_t JobGroup() {
    return kJobGroup;
}

std::optional<ChildJob> RunJobInChild(const std::function<void()>& prepare,
                                      const std::function<JobOutcome(IJobObserver&)>& job,
                                      const std::vector<gid_t>& groups) {
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        // prepare runs before the privileges drop; setgroups and setgid must come before setuid,
        // which would forbid them.
        prepare();
        if (RunningAsRoot() &&
            (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(kJobGroup) != 0 || ::setuid(kJobUser) != 0)) {
            ::_exit(127);
        }
        // Nothing thrown may reach the test runner in the child, which would
        // go on to run the other tests there.
        try {
            StartFlag observer;
            const JobOutcome outcome = job(observer);
            // _exit skips the test runner's exit handlers; 126 marks a short write, 125 an
            // exception, 127 a failed drop.
            const ChildReport sent{outcome.result, observer.started, outcome.error, outcome.refusal};
            ::_exit(::write(report[1], &sent, sizeof sent) == sizeof sent ? 0 : 126);
        } catch (...) {
            ::_exit(125);
        }
    }
    ::close(report[1]);
    ChildReport received{};
    // The parent closed its write end first, so a child that dies without writing gives end of
    // file instead of blocking this read.
    const bool reported = child > 0 && ::read(report[0], &received, sizeof received) == sizeof received;
    ::close(report[0]);
    int status = 0;
    // Only a normal exit with status 0 and a full report counts; anything else yields nullopt.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        !reported) {
        return std::nullopt;
    }
    return ChildJob{received.result, received.started, received.error, received.refusal};
}
