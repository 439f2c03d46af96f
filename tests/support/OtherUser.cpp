/*
 * Runs a program as the unprivileged user "nobody" and watches its process. StartAsUser forks and
 * drops to the user before exec, BecomesNotDumpable polls /proc for a sign of the program, and
 * WaitForEnd reaps the child within a time bound.
 */
#include "tests/support/OtherUser.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

bool RunsProgram(pid_t pid, const std::string& program) {
    std::error_code error;
    const auto running = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
    return !error && running == std::filesystem::weakly_canonical(program, error);
}

bool OwnedByRoot(pid_t pid) {
    struct stat info {};
    return ::stat(("/proc/" + std::to_string(pid) + "/environ").c_str(), &info) == 0 && info.st_uid == 0;
}

}  // namespace

// A nobody with uid 0 is refused, since it would not be another user.
std::optional<OtherUser> UnprivilegedUser(std::string& whyNot) {
    if (::geteuid() != 0) {
        whyNot = "needs root, to start the program as another user";
        return std::nullopt;
    }
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr || nobody->pw_uid == 0) {
        whyNot = "needs the user \"nobody\"";
        return std::nullopt;
    }
    return OtherUser{nobody->pw_uid, nobody->pw_gid};
}

pid_t StartAsUser(const OtherUser& user, const std::vector<std::string>& arguments,
                  const std::map<std::string, std::string>& environment, int input) {
    // The parent returns the child's pid, or -1 if fork failed; everything below runs only in the
    // child.
    const pid_t child = ::fork();
    if (child != 0) return child;
    ::setsid();
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(input, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
    // setgroups and setgid must come before setuid, because once root is dropped they fail; exit
    // code 127 reports a failed drop or exec.
    if (::chdir("/") != 0 || ::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0) {
        ::_exit(127);
    }
    std::vector<char*> argv;
    // execv wants mutable char*, hence the copy; it does not search PATH, so the first argument
    // must be a path.
    std::vector<std::string> copy = arguments;
    for (std::string& argument : copy) argv.push_back(argument.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

// The kernel makes /proc/pid files belong to root when a process is not dumpable; the exe check
// first makes sure exec has replaced the forked copy.
bool BecomesNotDumpable(pid_t pid, const std::string& program, std::chrono::seconds patience) {
    const auto deadline = Clock::now() + patience;
    while (Clock::now() < deadline) {
        if (RunsProgram(pid, program) && OwnedByRoot(pid)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Polls every 5 ms and kills the child with SIGKILL at the deadline before reaping it; returns the
// raw waitpid status, or 0 if waitpid fails.
int WaitForEnd(pid_t pid, std::chrono::seconds patience) {
    const auto deadline = Clock::now() + patience;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status;
}
