// The real zenfil executable on an X server of the test's own, driven by
// keys as a person drives it (xdotool through the server's test extension):
// a file named on the command line is the one the job works on, and a
// termination signal during a job reaches the window, which stops the job
// and cleans up before the program ends. Needs Xvfb and xdotool; skipped,
// with the reason, where either is missing.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "MemoryFolder.h"
#include "cipher/CipherKey.h"
#include "cipher/KeyedTransform.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kPatience = 30s;
constexpr const char* kKey = "Kluc123";
constexpr const char* kOlderOutput = "an older output";

std::optional<std::string> FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const fs::path candidate = fs::path(folder) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return std::nullopt;
}

// Runs a tool to its end; true when it exits with 0.
bool RunTool(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) entries.emplace_back(*entry);
    for (const auto& [name, value] : environment) entries.push_back(name + "=" + value);
    std::vector<char*> argv, envp;
    std::vector<std::string> copy = arguments;
    for (std::string& argument : copy) argv.push_back(argument.data());
    argv.push_back(nullptr);
    for (std::string& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const bool spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
    ::posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Waits while the program runs: once it has exited, nothing it would have
// done can come any more.
bool WaitUntil(const std::function<bool()>& condition, ChildProcess* program = nullptr) {
    const auto deadline = Clock::now() + kPatience;
    while (Clock::now() < deadline) {
        if (condition()) return true;
        if (program != nullptr && program->HasEnded()) return condition();
        std::this_thread::sleep_for(20ms);
    }
    return condition();
}

// An X server of the test's own; it tells its display number itself.
class XServer {
public:
    static std::optional<std::string> Missing() {
        for (const char* program : {"Xvfb", "xdotool"}) {
            if (!FindOnPath(program)) return program;
        }
        return std::nullopt;
    }

    XServer()
        // -noreset: without it the server resets whenever its last client
        // leaves (each xdotool poll, until the program holds its
        // connection), and drops a client that connects meanwhile.
        : m_server(
              {*FindOnPath("Xvfb"), "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"},
              {}) {
        if (const std::optional<std::string> number = m_server.ReadLine(kPatience); number && !number->empty()) {
            m_display = ":" + *number;
        }
    }
    ~XServer() {
        // Asked to end, so that it removes its socket and lock file.
        m_server.Signal(SIGTERM);
        m_server.Wait(kPatience);
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& Display() const { return m_display; }

    // Keys go to the main window, once it is shown and has the keyboard.
    bool FocusMainWindow(ChildProcess& program) const {
        return WaitUntil(
            [this] {
                return Tool({"xdotool", "search", "--onlyvisible", "--class", "^zenfil$", "windowfocus", "--sync"});
            },
            &program);
    }
    bool Type(const std::string& text) const { return Tool({"xdotool", "type", "--delay", "30", text}); }
    bool Press(const std::string& key) const { return Tool({"xdotool", "key", key}); }

private:
    bool Tool(const std::vector<std::string>& arguments) const { return RunTool(arguments, {{"DISPLAY", m_display}}); }

    ChildProcess m_server;
    std::string m_display;
};

// A fresh home for the program: no language remembered, so it speaks
// Slovak (Alt+S starts the job).
class RealProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::optional<std::string> missing = XServer::Missing())
            GTEST_SKIP() << *missing << " is not installed (see scripts/install-packages.sh)";
        server = std::make_unique<XServer>();
        ASSERT_FALSE(server->Display().empty()) << "the X server did not start";
        ASSERT_FALSE(folder.Path().empty());
        fs::create_directory(folder.Path() / "home");
        fs::permissions(folder.Path() / "home", fs::perms::owner_all);
    }

    std::map<std::string, std::string> Environment() const {
        const std::string home = (folder.Path() / "home").string();
        return {{"DISPLAY", server->Display()}, {"QT_QPA_PLATFORM", "xcb"}, {"HOME", home},
                {"XDG_CONFIG_HOME", home},      {"XDG_DATA_HOME", home},    {"XDG_CACHE_HOME", home},
                {"XDG_RUNTIME_DIR", home}};
    }

    // The program with a file on its command line, the key typed, Start.
    std::unique_ptr<ChildProcess> StartJobOn(const fs::path& file, std::map<std::string, std::string> environment) {
        auto program = std::make_unique<ChildProcess>(std::vector<std::string>{ZENFIL_EXECUTABLE, file.string()},
                                                      std::move(environment), ErrorFile().string());
        EXPECT_TRUE(program->Started());
        EXPECT_TRUE(server->FocusMainWindow(*program)) << "no window; the program's standard error:\n" << Errors();
        EXPECT_TRUE(server->Type(kKey));
        EXPECT_TRUE(server->Press("alt+s"));
        return program;
    }

    fs::path ErrorFile() const { return folder.Path() / "home" / "stderr.txt"; }
    std::string Errors() const {
        std::ifstream in(ErrorFile(), std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }

    std::set<std::string> Names() const {
        std::set<std::string> names = folder.Names();
        names.erase("home");
        return names;
    }

    MemoryFolder folder;
    std::unique_ptr<XServer> server;
};

std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

TEST_F(RealProgramTest, TheFileOnTheCommandLineIsTheOneTheJobEnciphers) {
    const std::string plain = "the plan, in plain text";
    std::ofstream(folder.Path() / "plan.txt", std::ios::binary) << plain;
    std::ofstream(folder.Path() / "other.txt", std::ios::binary) << "another file";
    const auto program = StartJobOn(folder.Path() / "plan.txt", Environment());

    const fs::path output = folder.Path() / "koD_plan.txt";
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(output) && fs::file_size(output) == plain.size(); }, program.get()))
        << "no output beside the file named on the command line; the program's standard error:\n"
        << Errors();
    std::string expected = plain;
    KeyedTransform::Enciphering(*CipherKey::FromTypedText(kKey))
        .Apply(reinterpret_cast<const std::uint8_t*>(plain.data()), reinterpret_cast<std::uint8_t*>(expected.data()),
               plain.size());
    EXPECT_EQ(ReadWhole(output), expected);
    EXPECT_EQ(Names(), (std::set<std::string>{"plan.txt", "other.txt", "koD_plan.txt"}));
}

// The folder refuses unnamed files here (see NoUnnamedFiles.cpp), so the
// job's temporary file has a name: one the program removes when the signal
// stops the job, and one that a program killed by the signal would leave.
TEST_F(RealProgramTest, ATerminationSignalDuringAJobStopsItAndTheProgramEndsLeavingNothing) {
    const fs::path large = folder.Path() / "large.bin";
    ASSERT_TRUE(MakeSparseFile(large, kLargeJobFile));
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(number));
        std::ofstream(folder.Path() / "koD_large.bin", std::ios::binary) << kOlderOutput;
        std::map<std::string, std::string> environment = Environment();
        environment["LD_PRELOAD"] = ZENFIL_NO_UNNAMED_FILES;
        // A sanitizer build's runtime wants to come first; this library
        // only stands before it.
        const char* sanitizer = std::getenv("ASAN_OPTIONS");
        environment["ASAN_OPTIONS"] = std::string(sanitizer != nullptr ? sanitizer : "") + ":verify_asan_link_order=0";
        const auto program = StartJobOn(large, environment);

        ASSERT_TRUE(WaitUntil([&] { return Names().size() == 3; }, program.get()))
            << "the job never started; the program's standard error:\n"
            << Errors();
        ASSERT_TRUE(program->Signal(number));
        const int status = program->Wait(kPatience);
        EXPECT_FALSE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the program did not end by itself";
        EXPECT_EQ(Names(), (std::set<std::string>{"large.bin", "koD_large.bin"})) << "the temporary file was left";
        EXPECT_EQ(ReadWhole(folder.Path() / "koD_large.bin"), kOlderOutput);
        for (const std::string& name : Names()) {
            if (name.starts_with(".zenfil-")) fs::remove(folder.Path() / name);
        }
    }
}

}  // namespace
