#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Programs started as the unprivileged user "nobody", for what only shows
// when the program is not root: for root, /proc shows every process's
// files as root's whether it is dumpable or not.
struct OtherUser {
    uid_t uid;
    gid_t gid;
};

// nullopt, with the reason, unless the tests run as root and "nobody" exists.
std::optional<OtherUser> UnprivilegedUser(std::string& whyNot);

// Starts the program as the user, in "/", with input as its standard input
// and standard output and error on /dev/null, in a session of its own, with
// environment added to the test's own; -1 when it could not start.
pid_t StartAsUser(const OtherUser& user, const std::vector<std::string>& arguments,
                  const std::map<std::string, std::string>& environment, int input);

// True once the process runs the program and has made itself not dumpable
// (/proc then shows files such as its environment as root's, not as its
// user's); false when that has not happened within the patience, which
// only bounds a hang.
bool BecomesNotDumpable(pid_t pid, const std::string& program, std::chrono::seconds patience);

// The wait status once the process has ended; killed when it has not
// within the patience.
int WaitForEnd(pid_t pid, std::chrono::seconds patience);
