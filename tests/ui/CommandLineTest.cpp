// The program's command line: a file given there is chosen as the dialog
// opens; help, version and a wrong line answer without a window, from the
// real executable.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <QApplication>
#include <QWidget>

#include <filesystem>

#include "ZenfilDialogFixture.h"
#include "lang/TextTable.h"
#include "platform/application/ProgramArguments.h"
#include "res/ResourceIds.h"
#include "ui/ControllerState.h"

// Lets RunProgram hand the test's own environment, unchanged, to the real executable.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// The first three outcomes are checked on a dialog built in this process; Usage, Help and Version
// are checked by running the real executable.
enum class Outcome {
    EncryptReady,
    DecryptReady,
    OpenError,
    Usage,
    Help,
    Version
};

struct CommandLineCase {
    const char* name;
    // "{work}" stands for the test's working folder.
    std::vector<std::string> arguments;
    Outcome outcome;
};

// status stays -1 unless the child exited normally, as it does when the spawn fails or a signal
// ends the child.
struct Finished {
    int status = -1;
    std::string out;
    std::string err;
};

// Only the first "{work}" is replaced; with work /tmp/w, "{work}/plan.txt" gives /tmp/w/plan.txt.
std::string Expand(std::string argument, const fs::path& work) {
    const std::string marker = "{work}";
    if (const auto at = argument.find(marker); at != std::string::npos)
        argument.replace(at, marker.size(), work.string());
    return argument;
}

// A few passes let events queued while the dialog is created, and events those queue in turn, run
// before the checks.
void SettleEvents() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

class CommandLineTest : public ZenfilDialogTest {
protected:
    // plan.txt and koD_plan.txt give one file for each direction, -dash.txt a name only reachable
    // after "--", and folder a directory given where a file is expected.
    void SetUp() override {
        ZenfilDialogTest::SetUp();
        WriteSetting("eng");
        WriteFile("plan.txt", "content");
        WriteFile("koD_plan.txt", "ciphered");
        WriteFile("-dash.txt", "content");
        fs::create_directory(workFolder / "folder");
    }

    // What main() does with a line that starts the program.
    void StartDialog(const ProgramArguments& arguments) {
        dialog = std::make_unique<InspectableZenfilDlg>();
        // The file is handed over before CreateModeless, so the choice is made as the window opens
        // and not by a command afterwards.
        if (arguments.file) dialog->ChooseFileAtStart(*arguments.file);
        ASSERT_TRUE(dialog->CreateModeless());
        SettleEvents();
    }

    // Standard output and error go to files in the work folder, overwritten on each run, and
    // waitpid blocks with no time limit. The files are read even when the spawn fails, so a failed
    // start shows up as status -1 with whatever they held.
    Finished RunProgram(const std::vector<std::string>& arguments) {
        const fs::path out = workFolder / "stdout", err = workFolder / "stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // argv[0] is the executable's path; the other pointers point into arguments, which
        // outlives argv.
        std::vector<char*> argv{const_cast<char*>(ZENFIL_EXECUTABLE)};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        Finished finished;
        pid_t child = -1;
        if (posix_spawn(&child, ZENFIL_EXECUTABLE, &actions, nullptr, argv.data(), environ) == 0) {
            int wstatus = 0;
            waitpid(child, &wstatus, 0);
            if (WIFEXITED(wstatus)) finished.status = WEXITSTATUS(wstatus);
        }
        posix_spawn_file_actions_destroy(&actions);
        finished.out = ReadFile(out);
        finished.err = ReadFile(err);
        return finished;
    }

    // Checks the state a chosen file should give: only the matching direction enabled, the later
    // steps open, the path stored both in the field and in the globals, the file's folder made
    // current, and the key field focused.
    void ExpectChosen(const fs::path& file, bool decrypting) {
        EXPECT_EQ(Enabled(IDC_ENCRYPT), !decrypting);
        EXPECT_EQ(Enabled(IDC_DECRYPT), decrypting);
        for (const int id : {IDC_OPEN, IDC_KEY, IDC_KEY_LABEL, IDC_START}) EXPECT_TRUE(Enabled(id)) << id;
        EXPECT_EQ(Text(IDC_STATUS), decrypting ? "Choose a file to decrypt" : "Choose a file to encrypt");
        EXPECT_EQ(g_bEncryptMode, decrypting ? 0 : 1);
        EXPECT_EQ(Text(IDC_PATH), file.string());
        EXPECT_EQ(g_strPathName.str(), file.string());
        EXPECT_EQ(g_strFileName.str(), file.filename().string());
        EXPECT_EQ(fs::current_path(), file.parent_path()) << "the jobs rely on the file's folder being current";
        EXPECT_EQ(dialog->Widget()->window()->focusWidget(), dialog->GetDlgItem(IDC_KEY)->Widget())
            << "only the key is left to type";
        EXPECT_TRUE(messages.empty());
    }

    // A file that cannot be used gives exactly one message box, and every step after the choice
    // stays disabled with no path stored.
    void ExpectOpenErrorOnly() {
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, g_textEnglish[TXT_OPEN_ERROR]);
        EXPECT_EQ(messages[0].caption, "Zenfil");
        for (const int id : {IDC_ENCRYPT, IDC_DECRYPT, IDC_OPEN, IDC_KEY, IDC_START}) EXPECT_FALSE(Enabled(id)) << id;
        EXPECT_EQ(Text(IDC_PATH), "");
        EXPECT_EQ(g_strPathName.str(), "");
    }

    // A wrong line exits with 2 and one usage line on standard error; help and version exit with 0
    // and write only to standard output.
    void ExpectAnswer(const Finished& finished, Outcome outcome) {
        switch (outcome) {
        case Outcome::Usage:
            EXPECT_EQ(finished.status, 2);
            EXPECT_EQ(finished.out, "");
            EXPECT_EQ(finished.err, "Usage: zenfil [--help | --version | FILE]\n") << "one line on standard error";
            break;
        case Outcome::Help:
            EXPECT_EQ(finished.status, 0);
            EXPECT_NE(finished.out.find("--version"), std::string::npos) << finished.out;
            EXPECT_NE(finished.out.find("koD_"), std::string::npos) << finished.out;
            EXPECT_EQ(finished.err, "");
            break;
        case Outcome::Version:
            EXPECT_EQ(finished.status, 0);
            EXPECT_EQ(finished.out, "Zenfil, version " ZENFIL_VERSION "\n");
            EXPECT_EQ(finished.err, "");
            break;
        // Reaching this means a window outcome was sent here, which the case table must not do.
        default:
            ADD_FAILURE() << "not an answer without a window";
        }
    }
};

TEST_F(CommandLineTest, EachLineStartsTheDialogInItsStateOrAnswersWithoutAWindow) {
    const CommandLineCase cases[] = {
        {"a name with the prefix deciphers", {"{work}/koD_plan.txt"}, Outcome::DecryptReady},
        {"any other name enciphers", {"{work}/plan.txt"}, Outcome::EncryptReady},
        {"a name after -- may start with a dash", {"--", "{work}/-dash.txt"}, Outcome::EncryptReady},
        {"a missing file", {"{work}/missing.txt"}, Outcome::OpenError},
        {"a folder", {"{work}/folder"}, Outcome::OpenError},
        {"two files", {"{work}/plan.txt", "{work}/koD_plan.txt"}, Outcome::Usage},
        {"an unknown option", {"--verbose"}, Outcome::Usage},
        {"help together with a file", {"--help", "{work}/plan.txt"}, Outcome::Usage},
        {"--help", {"--help"}, Outcome::Help},
        {"-h", {"-h"}, Outcome::Help},
        {"--version", {"--version"}, Outcome::Version},
        {"-v", {"-v"}, Outcome::Version},
        {"-V, as zenfil-cli spells it", {"-V"}, Outcome::Version},
    };
    for (const CommandLineCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments;
        for (const std::string& argument : c.arguments) arguments.push_back(Expand(argument, workFolder));
        std::vector<const char*> argv{"zenfil"};
        for (const std::string& argument : arguments) argv.push_back(argument.c_str());
        // The parser is run in this process with argv[0] "zenfil"; the real executable parses the
        // same words again only for the cases with no window.
        const ProgramArguments parsed = ParseProgramArguments(static_cast<int>(argv.size()), argv.data());

        const bool opensWindow =
            c.outcome == Outcome::EncryptReady || c.outcome == Outcome::DecryptReady || c.outcome == Outcome::OpenError;
        // The parser's choice to start the dialog must agree with the case's outcome before either
        // path is checked.
        ASSERT_EQ(parsed.request == ProgramRequest::Start, opensWindow);
        if (!opensWindow) {
            ExpectAnswer(RunProgram(arguments), c.outcome);
            continue;
        }
        // The dialog's globals and the current folder carry over between cases, so they are reset;
        // returning to startFolder lets ExpectChosen prove the folder was changed.
        fs::current_path(startFolder);
        messages.clear();
        g_strPathName = CString();
        g_strFileName = CString();
        g_bEncryptMode = 0;
        StartDialog(parsed);
        if (c.outcome == Outcome::OpenError) {
            ExpectOpenErrorOnly();
        } else {
            // The file is always the last argument, including after "--".
            ExpectChosen(fs::path(arguments.back()), c.outcome == Outcome::DecryptReady);
        }
    }
}

TEST_F(CommandLineTest, ARelativeNameIsFoundFromTheFolderTheProgramStartsIn) {
    // The relative name "./plan.txt" resolves only because the work folder is current when the
    // dialog starts.
    fs::current_path(workFolder);
    StartDialog(ParseProgramArguments(2, std::vector<const char*>{"zenfil", "./plan.txt"}.data()));
    ExpectChosen(workFolder / "plan.txt", false);
}

TEST_F(CommandLineTest, HelpAndUsageSpeakTheRememberedLanguage) {
    WriteSetting("svk");
    // A remembered setting picks the language of the usage line on standard error and of the
    // version line.
    EXPECT_EQ(RunProgram({"--bogus"}).err, "Použitie: zenfil [--help | --version | SÚBOR]\n");
    WriteSetting("deu");
    EXPECT_EQ(RunProgram({"--version"}).out, "Zenfil, Version " ZENFIL_VERSION "\n");
    // With the setting folder removed, the answers fall back to English and must not create the
    // folder again.
    fs::remove_all(configRoot / "zenfil");
    EXPECT_EQ(RunProgram({"--version"}).out, "Zenfil, version " ZENFIL_VERSION "\n") << "English without a setting";
    EXPECT_FALSE(fs::exists(configRoot / "zenfil")) << "answering writes no setting";
}

}  // namespace
