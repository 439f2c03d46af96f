// Runs of the real executable: what it writes, what it says, how it exits.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "cipher/CipherKey.h"
#include "cipher/FileDescriptor.h"
#include "lang/CliTextTable.h"
#include "lang/TextTable.h"
#include "tests/cli/CliSandbox.h"
#include "tests/support/OtherUser.h"
#include "tests/support/ProgramForUser.h"

namespace {

// Expected messages come from the English tables, which the program speaks when no language is
// remembered or given, as for a fresh sandbox.
const TextTable& kTexts = g_textEnglish;
const CliTextTable& kOwn = g_cliTextEnglish;

// The shape of a usage error: a "zenfil-cli: " line with the message and its detail, then the line
// pointing to help. For example Usage(CLI_UNKNOWN_OPTION, "-x") is the expected text of an unknown
// -x.
std::string Usage(CliTextSlot slot, const std::string& detail = {}) {
    return "zenfil-cli: " + WithDetail(kOwn[slot], detail) + "\n" + kOwn[CLI_TRY_HELP] + "\n";
}

// One report line per file: the name as printed, ": ", and the outcome text.
std::string Line(const std::string& name, TextSlot slot) {
    return name + ": " + kTexts[slot] + "\n";
}

// Every enciphered or deciphered file holds the byte cipher's bytes of its
// source under the key.
void ExpectOutputsMatchTheByteCipher(const CliSandbox& sandbox, const std::vector<std::string>& created,
                                     const std::string& key) {
    // Each case's key is one the key check accepts, so the optional is not checked before use.
    const CipherKey cipherKey = *CipherKey::FromTypedText(key);
    for (const auto& entry : created) {
        // rfind gives npos for a name with no folder, and npos + 1 wraps to 0. Example:
        // "sub/koD_s.txt" gives slash 4, folder "sub/", name "koD_s.txt"; "koD_a.txt" gives folder
        // "" and the whole name.
        const auto slash = entry.rfind('/') + 1;
        const std::string folder = entry.substr(0, slash), name = entry.substr(slash);
        // The source sits in the same folder without the prefix: substr(6) drops "DekoD_",
        // substr(4) drops "koD_". Entries with neither prefix are not checked.
        if (name.starts_with("DekoD_")) {
            EXPECT_EQ(sandbox.Read(entry), DecipheredBytes(sandbox.Read(folder + name.substr(6)), cipherKey)) << entry;
        } else if (name.starts_with("koD_")) {
            EXPECT_EQ(sandbox.Read(entry), EncipheredBytes(sandbox.Read(folder + name.substr(4)), cipherKey)) << entry;
        }
    }
}

// One run and all it must show. created lists only the new entries, relative to the files folder;
// they are added to the entries found before the run.
struct RunCase {
    const char* what;
    std::vector<std::string> args;
    std::optional<std::string> input;
    int status;
    std::string err;
    std::vector<std::string> created;  // new entries of the files folder
    const char* key = "Kľúč_1";        // the key the outputs are made with
};

// Every case starts with these. The NUL and 0xFF in b.txt need the explicit length of 7, "-d.txt"
// serves the case with "--", "empty" has zero bytes, and the last name holds a newline, an escape
// sequence and a byte that is not UTF-8.
const std::map<std::string, std::string> kStartingFiles = {
    {"a.txt", "alpha"},
    {"b.txt", std::string("bra\0vo\xFF", 7)},
    {"-d.txt", "dash"},
    {"empty", ""},
    {"sub/s.txt", "in a folder"},
    {"other/o.txt", "in another folder"},
    {"odd\nname\x1B[2J\xFF.txt", "a name that would clear the screen"},
};

// Key files and the permission bits their owner gave them.
const std::map<std::string, std::pair<std::string, std::filesystem::perms>> kStartingKeyFiles = {
    {"key-plain", {"Kľúč_1", std::filesystem::perms::owner_read}},
    {"key-crlf", {"Kľúč_1\r\nsecond line", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write}},
    {"key-shared", {"Kľúč_1", std::filesystem::perms::owner_read | std::filesystem::perms::others_read}},
    {"key-group-writable", {"Kľúč_1", std::filesystem::perms::owner_read | std::filesystem::perms::group_write}},
};

// Enciphered under the tests' key, for the deciphering cases.
std::string Enciphered(const std::string& plain) {
    // Sources for the deciphering cases, so a right key gives back readable text.
    return EncipheredBytes(plain, *CipherKey::FromTypedText("Kľúč_1"));
}

// Exit status 0 means every file was done, 1 that a file failed or the key or key file was
// refused, and 2 a usage error. A case that names "sub/koD_c.txt" twice expects one output,
// written over by the second job.
std::vector<RunCase> RunCases() {
    // The key is the first line of standard input; the newline ends it.
    const std::string key = "Kľúč_1\n";
    return {
        {"a missing file is reported and the batch goes on",
         {"encrypt", "a.txt", "missing.txt", "b.txt"},
         key,
         1,
         Line("a.txt", TXT_ENCRYPTED) + Line("missing.txt", TXT_NOTHING_TO_ENCRYPT) + Line("b.txt", TXT_ENCRYPTED),
         {"koD_a.txt", "koD_b.txt"}},
        {"every file done",
         {"encrypt", "a.txt", "empty"},
         key,
         0,
         Line("a.txt", TXT_ENCRYPTED) + Line("empty", TXT_ENCRYPTED),
         {"koD_a.txt", "koD_empty"}},
        {"a name without the prefix is not deciphered",
         {"decrypt", "a.txt", "koD_c.txt"},
         key,
         1,
         Line("a.txt", TXT_NO_PREFIX) + Line("koD_c.txt", TXT_DECRYPTED),
         {"DekoD_koD_c.txt"}},
        {"deciphering a missing file",
         {"decrypt", "koD_missing"},
         key,
         1,
         Line("koD_missing", TXT_NOTHING_TO_DECRYPT),
         {}},
        {"names relative to the start folder, in several folders",
         {"encrypt", "sub/s.txt", "other/o.txt", "sub/../a.txt"},
         key,
         0,
         Line("sub/s.txt", TXT_ENCRYPTED) + Line("other/o.txt", TXT_ENCRYPTED) + Line("sub/../a.txt", TXT_ENCRYPTED),
         {"koD_a.txt", "other/koD_o.txt", "sub/koD_s.txt"}},
        {"deciphering in a folder",
         {"decrypt", "sub/koD_c.txt", "sub/koD_c.txt"},
         key,
         0,
         Line("sub/koD_c.txt", TXT_DECRYPTED) + Line("sub/koD_c.txt", TXT_DECRYPTED),
         {"sub/DekoD_koD_c.txt"}},
        {"a folder that does not exist",
         {"decrypt", "nowhere/koD_x", "nowhere/x"},
         key,
         1,
         Line("nowhere/koD_x", TXT_NOTHING_TO_DECRYPT) + Line("nowhere/x", TXT_NO_PREFIX),
         {}},
        {"a folder given as a file",
         {"encrypt", "sub", "sub/"},
         key,
         1,
         Line("sub", TXT_NOTHING_TO_ENCRYPT) + Line("sub/", TXT_NOTHING_TO_ENCRYPT),
         {}},
        {"a name after -- may start with a dash",
         {"encrypt", "--", "-d.txt"},
         key,
         0,
         Line("-d.txt", TXT_ENCRYPTED),
         {"koD_-d.txt"}},
        {"only the first line of the pipe is the key",
         {"-q", "encrypt", "a.txt"},
         "Kľúč_1\nother\n",
         0,
         Line("a.txt", TXT_ENCRYPTED),
         {"koD_a.txt"}},
        {"a key file without a line end",
         {"--key-file", "key-plain", "encrypt", "a.txt"},
         std::nullopt,
         0,
         Line("a.txt", TXT_ENCRYPTED),
         {"koD_a.txt"}},
        {"a key file with a CRLF line end",
         {"encrypt", "--key-file=key-crlf", "a.txt"},
         "wrong\n",
         0,
         Line("a.txt", TXT_ENCRYPTED),
         {"koD_a.txt"}},
        {"a key file that others may read has leaked and is refused",
         {"encrypt", "--key-file", "key-shared", "a.txt"},
         key,
         1,
         WithDetail(kOwn[CLI_KEY_FILE_OPEN_TO_OTHERS], "key-shared") + "\n",
         {}},
        {"a key file that others may change may hold their key and is refused",
         {"encrypt", "--key-file", "key-group-writable", "a.txt"},
         key,
         1,
         WithDetail(kOwn[CLI_KEY_FILE_OPEN_TO_OTHERS], "key-group-writable") + "\n",
         {}},
        {"a pipe as the key file is taken as it comes",
         {"encrypt", "--key-file", "/dev/stdin", "a.txt"},
         "Kľúč_1\n",
         0,
         Line("a.txt", TXT_ENCRYPTED),
         {"koD_a.txt"}},
        {"a key file that cannot be read",
         {"encrypt", "-k", "no-such-key", "a.txt"},
         key,
         1,
         WithDetail(kOwn[CLI_KEY_FILE_UNREADABLE], "no-such-key") + "\n",
         {}},
        {"a too short key touches nothing",
         {"encrypt", "a.txt", "b.txt"},
         "ab\n",
         1,
         kTexts[TXT_KEY_TOO_SHORT] + "\n",
         {}},
        {"three accented characters are long enough",
         {"encrypt", "a.txt"},
         "ľšč\n",
         0,
         Line("a.txt", TXT_ENCRYPTED),
         {"koD_a.txt"},
         "ľšč"},
        {"a character outside Windows-1250",
         {"encrypt", "a.txt"},
         "key\xE2\x9C\x93\n",
         1,
         kTexts[TXT_KEY_INVALID] + "\n",
         {}},
        {"malformed UTF-8 in the key", {"decrypt", "koD_c.txt"}, "key\xC3\n", 1, kTexts[TXT_KEY_INVALID] + "\n", {}},
        {"more than 20 characters",
         {"encrypt", "a.txt"},
         "123456789012345678901\n",
         1,
         kOwn[CLI_KEY_TOO_LONG] + "\n",
         {}},
        {"20 characters are accepted",
         {"encrypt", "a.txt"},
         "12345678901234567890\n",
         0,
         Line("a.txt", TXT_ENCRYPTED),
         {"koD_a.txt"},
         "12345678901234567890"},
        {"no key at all", {"encrypt", "a.txt"}, "", 1, kOwn[CLI_NO_KEY] + "\n", {}},
        {"no command", {}, key, 2, Usage(CLI_NO_COMMAND), {}},
        {"no files", {"encrypt"}, key, 2, Usage(CLI_NO_FILES), {}},
        {"an unknown command", {"scramble", "a.txt"}, key, 2, Usage(CLI_UNKNOWN_COMMAND, "scramble"), {}},
        {"an unknown option", {"encrypt", "-x", "a.txt"}, key, 2, Usage(CLI_UNKNOWN_OPTION, "-x"), {}},
        {"a key on the command line is refused",
         {"encrypt", "--key=secret", "a.txt"},
         key,
         2,
         Usage(CLI_UNKNOWN_OPTION, "--key=secret"),
         {}},
        {"an unknown language", {"--lang", "fr", "encrypt", "a.txt"}, key, 2, Usage(CLI_UNKNOWN_LANGUAGE, "fr"), {}},
        {"a name with a newline, an escape and a byte that is not UTF-8 is one quoted line",
         {"encrypt", "odd\nname\x1B[2J\xFF.txt", "sub/no\tsuch"},
         key,
         1,
         Line("'odd'$'\\n''name'$'\\033''[2J'$'\\377''.txt'", TXT_ENCRYPTED) +
             Line("'sub/no'$'\\t''such'", TXT_NOTHING_TO_ENCRYPT),
         {"koD_odd\nname\x1B[2J\xFF.txt"}},
        {"an option or a key file name with control characters is quoted in the message",
         {"encrypt", "-\x1B]0;owned\x07", "a.txt"},
         key,
         2,
         Usage(CLI_UNKNOWN_OPTION, "'-'$'\\033'']0;owned'$'\\a'"),
         {}},
        {"a key file name with a newline is quoted in the message",
         {"encrypt", "-k", "no\nkey", "a.txt"},
         key,
         1,
         WithDetail(kOwn[CLI_KEY_FILE_UNREADABLE], "'no'$'\\n''key'") + "\n",
         {}},
        {"an option without its value",
         {"encrypt", "a.txt", "--key-file"},
         key,
         2,
         Usage(CLI_MISSING_VALUE, "--key-file"),
         {}},
    };
}

TEST(CliRuns, EachRunSaysWritesAndExitsAsExpected) {
    for (const RunCase& c : RunCases()) {
        SCOPED_TRACE(c.what);
        // A fresh sandbox per case keeps one case's outputs out of the next case's entries.
        const CliSandbox sandbox;
        for (const auto& [name, bytes] : kStartingFiles) sandbox.Write(name, bytes);
        for (const auto& [name, file] : kStartingKeyFiles) {
            sandbox.Write(name, file.first);
            // permissions replaces all the bits, so "key-plain", for example, ends up owner-read
            // only, whatever the umask gave at the write.
            std::filesystem::permissions(sandbox.Files() / name, file.second);
        }
        // Enciphered under the tests' key, so the deciphering cases find readable sources here and
        // in the folder.
        sandbox.Write("koD_c.txt", Enciphered("charlie"));
        sandbox.Write("sub/koD_c.txt", Enciphered("charlie in a folder"));
        // Taken after every starting file exists, so the comparison below sees only what the run
        // created.
        const std::vector<std::string> before = sandbox.Entries();

        // A case without input runs on /dev/null, with no key on standard input.
        const CliRun run = RunCli(sandbox.Call(c.args, c.input));

        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
        // Reports go to standard error; standard output stays empty outside help and version.
        EXPECT_EQ(run.out, "");
        std::vector<std::string> expected = before;
        expected.insert(expected.end(), c.created.begin(), c.created.end());
        // Sorted, so a case may list its outputs in any order.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sandbox.Entries(), expected) << "nothing more, nothing less";
        // Each case checks its outputs with its own key, since some cases use one other than the
        // default.
        ExpectOutputsMatchTheByteCipher(sandbox, c.created, c.key);
        // Checked in every case: even a run on a.txt leaves its source untouched.
        EXPECT_EQ(sandbox.Read("a.txt"), "alpha") << "sources stay as they were";
    }
}

TEST(CliRuns, EnciphersThenDeciphersBackToTheSource) {
    const CliSandbox sandbox;
    // SomeBytes(size, 7) gives the source; the same size and second argument are used wherever
    // these bytes must match.
    const std::string source = SomeBytes((1 << 20) + 3, 7);  // more than one block
    sandbox.Write("plan.bin", source);
    ASSERT_EQ(RunCli(sandbox.Call({"encrypt", "plan.bin"}, "Ťažký kľúč\n")).status, 0);
    ASSERT_EQ(RunCli(sandbox.Call({"decrypt", "koD_plan.bin"}, "Ťažký kľúč\n")).status, 0);
    // The enciphered file is checked byte for byte too, so a correct round trip alone is not
    // enough.
    EXPECT_EQ(sandbox.Read("koD_plan.bin"), EncipheredBytes(source, *CipherKey::FromTypedText("Ťažký kľúč")));
    EXPECT_EQ(sandbox.Read("DekoD_koD_plan.bin"), source);
}

// Both names reach the same source, so both jobs write sub/koD_s.txt; each report line keeps the
// name as given.
TEST(CliRuns, AnAbsoluteNameIsFoundFromAnyFolder) {
    const CliSandbox sandbox;
    sandbox.Write("sub/s.txt", "absolute");
    const std::string absolute = (sandbox.Files() / "sub" / "s.txt").string();
    const CliRun run = RunCli(sandbox.Call({"encrypt", "sub/s.txt", absolute}, "secret\n"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, Line("sub/s.txt", TXT_ENCRYPTED) + Line(absolute, TXT_ENCRYPTED));
    EXPECT_TRUE(sandbox.Exists("sub/koD_s.txt"));
}

// One rule for links in the terminal as in the window: a link that another
// user made is refused with a line of its own, the user's own is followed.
TEST(CliRuns, ALinkAnotherUserMadeIsRefusedAndTheUsersOwnIsFollowed) {
    // lchown to another owner needs root.
    if (::geteuid() != 0) GTEST_SKIP() << "a link that another user owns can only be made as root";
    // A user id other than the runner's, for the link's owner and group.
    constexpr uid_t kOtherUser = 4545;
    const CliSandbox sandbox;
    sandbox.Write("secret.txt", "private words");
    std::filesystem::create_symlink("secret.txt", sandbox.Files() / "planted.txt");
    // lchown changes the link itself, not secret.txt, so only the link belongs to the other user.
    ASSERT_EQ(::lchown((sandbox.Files() / "planted.txt").c_str(), kOtherUser, kOtherUser), 0);
    // A link of the runner's own to the same file. The output is named after the link, and its
    // bytes are those of secret.txt.
    std::filesystem::create_symlink("secret.txt", sandbox.Files() / "own.txt");
    const CliRun run = RunCli(sandbox.Call({"encrypt", "planted.txt", "own.txt"}, "secret\n"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, Line("planted.txt", TXT_LINK_REFUSED) + Line("own.txt", TXT_ENCRYPTED));
    EXPECT_FALSE(sandbox.Exists("koD_planted.txt"));
    EXPECT_EQ(sandbox.Read("koD_own.txt"), EncipheredBytes("private words", *CipherKey::FromTypedText("secret")));
}

TEST(CliRuns, HelpAndVersionAnswerOnStandardOutput) {
    const CliSandbox sandbox;
    // -h is answered even with an unknown option after it: help wins, with status 0 and nothing on
    // standard error.
    for (const auto& args : {std::vector<std::string>{"--help"}, {"encrypt", "-h", "--bogus"}}) {
        const CliRun help = RunCli(sandbox.Call(args));
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.out, kOwn[CLI_HELP]);
        EXPECT_EQ(help.err, "");
    }
    for (const char* flag : {"--version", "-V", "-v"}) {
        const CliRun version = RunCli(sandbox.Call({flag}));
        EXPECT_EQ(version.status, 0) << flag;
        EXPECT_EQ(version.out, "zenfil-cli, version " ZENFIL_VERSION "\n") << flag;
    }
    // --lang after -V still counts: the version line comes in Slovak.
    EXPECT_EQ(RunCli(sandbox.Call({"-V", "--lang", "sk"})).out, "zenfil-cli, verzia " ZENFIL_VERSION "\n");
}

TEST(CliRuns, SpeaksTheRememberedLanguageUnlessTold) {
    struct Case {
        const char* stored;  // nullptr: nothing remembered
        std::vector<std::string> options;
        const TextTable& texts;
        const CliTextTable& own;
    };
    const Case cases[] = {
        {nullptr, {}, g_textEnglish, g_cliTextEnglish},
        {"deu", {}, g_textGerman, g_cliTextGerman},
        {"svk", {}, g_textSlovak, g_cliTextSlovak},
        {"seg", {}, g_textGerman, g_cliTextGerman},  // the window's rule: the last one recognised wins
        {"ENG", {}, g_textEnglish, g_cliTextEnglish},
        {"svk", {"--lang", "en"}, g_textEnglish, g_cliTextEnglish},
        {"eng", {"--lang=de"}, g_textGerman, g_cliTextGerman},
        {nullptr, {"--lang", "sk"}, g_textSlovak, g_cliTextSlovak},
    };
    // Each case runs twice: once with one file done and one missing, once with an unknown option,
    // so both the shared texts and the program's own texts are checked in the chosen language.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(nothing)");
        const CliSandbox sandbox;
        // Stores the remembered language the way the settings file holds it; a null stored leaves
        // no setting at all.
        if (c.stored) sandbox.RememberLanguage(c.stored);
        sandbox.Write("a.txt", "alpha");
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"encrypt", "a.txt", "missing"});
        const CliRun run = RunCli(sandbox.Call(args, "secret\n"));
        EXPECT_EQ(run.err, "a.txt: " + c.texts[TXT_ENCRYPTED] + "\nmissing: " + c.texts[TXT_NOTHING_TO_ENCRYPT] + "\n");

        // --what comes after the file names, so option errors are found anywhere in the line.
        args.push_back("--what");
        const CliRun usage = RunCli(sandbox.Call(args, "secret\n"));
        EXPECT_EQ(usage.status, 2);
        EXPECT_EQ(usage.err,
                  "zenfil-cli: " + WithDetail(c.own[CLI_UNKNOWN_OPTION], "--what") + "\n" + c.own[CLI_TRY_HELP] + "\n");
        // Fails only when no language was stored and a setting now exists: the program must not
        // create the setting file.
        EXPECT_FALSE(std::filesystem::exists(sandbox.Config() / "zenfil" / "value") && c.stored == nullptr)
            << "the setting is the window's to create";
    }
}

TEST(CliRuns, WithoutATerminalOrAKeyItSaysWhereTheKeyMayComeFrom) {
    // Standard input is /dev/null: not a terminal, and it ends at once.
    const CliSandbox sandbox;
    sandbox.Write("a.txt", "alpha");
    // No input given, so standard input is /dev/null.
    const CliRun run = RunCli(sandbox.Call({"encrypt", "a.txt"}));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, kOwn[CLI_NO_KEY] + "\n");
    // No key means no output at all.
    EXPECT_FALSE(sandbox.Exists("koD_a.txt"));
}

}  // namespace

// A mistyped key is caught before anything is written: a file whose head
// would not be what its name says is skipped, the next one goes on, and
// --force deciphers them all anyway.
TEST(CliRuns, AFileWhoseKeySeemsWrongIsSkippedUnlessForced) {
    const CliSandbox sandbox;
    // The right key. The runs below use the same phrase with a lower-case first letter, which
    // gives a different key.
    const CipherKey key = *CipherKey::FromTypedText("Ťažký kľúč");
    const std::string text = "Toto je obyčajný text. Žiadne tajomstvá, len pár viet o počasí a o víkende.\n";
    // A whole header chunk with its CRC, then image data: the check reads the chunks.
    const std::string png =
        std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0\x1f\xf3\xff\x61\0\x01\0\0IDAT",
                    41) +
        SomeBytes(4000, 3);
    sandbox.Write("koD_notes.txt", EncipheredBytes(text, key));
    sandbox.Write("koD_picture.png", EncipheredBytes(png, key));
    // With no telling extension the random source passes the check, so the wrong key deciphers it
    // and DekoD_koD_data appears.
    sandbox.Write("koD_data", EncipheredBytes(SomeBytes(500, 4), key));  // a name that says nothing
    sandbox.Write("koD_notes", EncipheredBytes(text, key));              // nor does this one, but a near key does

    // The near key: "ťažký" instead of "Ťažký".
    const CliRun skipped = RunCli(sandbox.Call(
        {"--lang", "en", "decrypt", "koD_notes.txt", "koD_picture.png", "koD_data", "koD_notes"}, "ťažký kľúč\n"));
    // Status 1: at least one file was skipped.
    EXPECT_EQ(skipped.status, 1);
    EXPECT_NE(skipped.err.find("koD_notes.txt: skipped: the key seems to be wrong, the deciphered file would not "
                               "look like a plain text document"),
              std::string::npos)
        << skipped.err;
    EXPECT_NE(skipped.err.find("koD_picture.png: skipped: the key seems to be wrong, the deciphered file would not "
                               "look like a PNG image"),
              std::string::npos)
        << skipped.err;
    EXPECT_NE(skipped.err.find("koD_notes: skipped: the key seems to be wrong, the deciphered file would look like "
                               "random bytes."),
              std::string::npos)
        << skipped.err;
    // Only koD_data was written. The three skipped files left nothing, the files after the first
    // skip were still tried, and koD_notes was skipped because its result would look like random
    // bytes.
    EXPECT_EQ(sandbox.Entries(), (std::vector<std::string>{"DekoD_koD_data", "koD_data", "koD_notes", "koD_notes.txt",
                                                           "koD_picture.png"}));

    // --force writes the two skipped files despite the check, under the near key.
    const CliRun forced =
        RunCli(sandbox.Call({"--force", "decrypt", "koD_notes.txt", "koD_picture.png"}, "ťažký kľúč\n"));
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_TRUE(sandbox.Exists("DekoD_koD_notes.txt"));
    EXPECT_TRUE(sandbox.Exists("DekoD_koD_picture.png"));

    // The right key writes over the forced outputs, which then match the sources exactly.
    const CliRun right = RunCli(sandbox.Call({"decrypt", "koD_notes.txt", "koD_picture.png"}, "Ťažký kľúč\n"));
    EXPECT_EQ(right.status, 0) << right.err;
    EXPECT_EQ(sandbox.Read("DekoD_koD_notes.txt"), text);
    EXPECT_EQ(sandbox.Read("DekoD_koD_picture.png"), png);
}

// A program started with standard input, output or error closed (`<&-`)
// must not let its first file take their place: the key would be read from
// its own pipe or file, or a message written into an output.
TEST(CliRuns, ClosedStandardDescriptorsAreNeitherWaitedOnNorWrittenInto) {
    struct Case {
        const char* what;
        std::vector<int> closed;
        std::vector<std::string> args;
        std::optional<std::string> input;
        int status;
        std::string err;
        std::vector<std::string> created;
    };
    const Case cases[] = {
        {"no standard input: no key, and no wait for one",
         {STDIN_FILENO},
         {"encrypt", "a.txt"},
         std::nullopt,
         1,
         kOwn[CLI_NO_KEY] + "\n",
         {}},
        {"no standard input, a key file",
         {STDIN_FILENO},
         {"encrypt", "-k", "key", "a.txt"},
         std::nullopt,
         0,
         Line("a.txt", TXT_ENCRYPTED),
         {"koD_a.txt"}},
        {"no standard output or error: the output holds only its bytes",
         {STDOUT_FILENO, STDERR_FILENO},
         {"encrypt", "a.txt"},
         "Kľúč_1\n",
         0,
         "",
         {"koD_a.txt"}},
        {"none of the three",
         {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO},
         {"encrypt", "-k", "key", "a.txt"},
         std::nullopt,
         0,
         "",
         {"koD_a.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CliSandbox sandbox;
        // Three MiB of 'a' make several blocks, and so several progress reports that a closed
        // standard error must not let into an output.
        sandbox.Write("a.txt", std::string(3 << 20, 'a'));  // several blocks, several progress reports
        // The key file the "-k key" cases read, made with whatever permissions the program
        // accepts.
        sandbox.WriteKeyFile("key", "Kľúč_1\n");
        CliCall call = sandbox.Call(c.args, c.input);
        // Closed in the child after the pipes are put in place, so the program really starts
        // without them.
        call.closedDescriptors = c.closed;

        const CliRun run = RunCli(call);

        // FinishCli kills a hang after a minute, so a program that waited on a closed input shows
        // up as a status other than expected.
        EXPECT_EQ(run.status, c.status) << "a run that hung was killed: " << run.signal;
        EXPECT_EQ(run.err, c.err);
        // The sources every case starts with; created adds the outputs.
        std::vector<std::string> expected = {"a.txt", "key"};
        expected.insert(expected.end(), c.created.begin(), c.created.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sandbox.Entries(), expected);
        // The output of a run whose standard output was closed must hold only the enciphered
        // bytes, not a message.
        ExpectOutputsMatchTheByteCipher(sandbox, c.created, "Kľúč_1");
    }
}

// Whoever owns the key file may put their key in it: a file of theirs, or a
// named pipe of theirs they write into while the user runs the program (the
// user's outputs are then theirs to decipher). The user's own pipe is taken.
TEST(CliRuns, AKeyFileOfAnyKindIsRefusedWhenAnotherUserOwnsIt) {
    std::string whyNot;
    // Without an unprivileged user, only the case with the user's own pipe can run.
    const std::optional<OtherUser> other = UnprivilegedUser(whyNot);
    const struct Case {
        const char* what;
        bool namedPipe;
        bool theirs;
    } cases[] = {
        {"another user's file", false, true},
        {"another user's named pipe", true, true},
        {"the user's own named pipe", true, false},
    };
    bool skipped = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases that need another user are passed over but the rest still run; the skip is
        // reported only at the end.
        if (c.theirs && !other) {
            skipped = true;
            continue;
        }
        const CliSandbox sandbox;
        sandbox.Write("a.txt", "alpha");
        const std::string key = (sandbox.Files() / "key").string();
        // The pipe holds a key already, and a writer stays: a program that
        // took it would read the key at once and encipher.
        FileDescriptor writer;
        if (c.namedPipe) {
            // Mode 0666 leaves the refusal to the owner check, not to the permission bits.
            ASSERT_EQ(::mkfifo(key.c_str(), 0666), 0);
            // On Linux, opening a FIFO read-write does not block and keeps a writer on it, so a
            // reader is not told end of file.
            writer = FileDescriptor(::open(key.c_str(), O_RDWR | O_CLOEXEC));
            ASSERT_TRUE(writer.IsOpen());
            const std::string line = "Kľúč_1\n";
            // The key waits in the pipe's buffer, ready to be read at once.
            ASSERT_EQ(::write(writer.Get(), line.data(), line.size()), static_cast<ssize_t>(line.size()));
        } else {
            sandbox.WriteKeyFile("key", "Kľúč_1\n");
        }
        if (c.theirs) {
            // lchown hands over the file or pipe itself; the folder stays the runner's.
            ASSERT_EQ(::lchown(key.c_str(), other->uid, other->gid), 0);
        }

        // No standard input is given, so the key can only come from the file.
        const CliRun run = RunCli(sandbox.Call({"encrypt", "--key-file", "key", "a.txt"}));

        if (c.theirs) {
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, WithDetail(kOwn[CLI_KEY_FILE_NOT_YOURS], "key") + "\n");
            // Refused before any file is touched: only the source and the key file remain.
            EXPECT_EQ(sandbox.Entries(), (std::vector<std::string>{"a.txt", "key"}));
        } else {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(sandbox.Entries(), (std::vector<std::string>{"a.txt", "key", "koD_a.txt"}));
            ExpectOutputsMatchTheByteCipher(sandbox, {"koD_a.txt"}, "Kľúč_1");
        }
    }
    // Reported after the cases that could run, so their results still count.
    if (skipped) GTEST_SKIP() << "another user's key files: " << whyNot;
}

// The tests that run the program as another user must work in a clone
// beneath a private folder: there they run a copy the user can reach.
TEST(CliRuns, AProgramBeneathAPrivateFolderIsRunFromACopy) {
    std::string whyNot;
    const std::optional<OtherUser> other = UnprivilegedUser(whyNot);
    if (!other) GTEST_SKIP() << whyNot;
    // A sandbox under /var/tmp, whose parent folder can be closed to the other user.
    const CliSandbox privateFolder("/var/tmp");
    // Mode 0700 on the parent keeps the other user from reaching the copy placed below it.
    ASSERT_EQ(::chmod(privateFolder.Files().parent_path().c_str(), 0700), 0);
    const std::filesystem::path hidden = privateFolder.Files() / "zenfil-cli";
    std::filesystem::copy_file(CliPath(), hidden);
    ASSERT_FALSE(UserCanRun(*other, hidden));

    std::string copyPath;
    {
        // Scoped, so the check below sees what happens once the holder is gone.
        const ProgramForUser program(*other, hidden);
        ASSERT_FALSE(program.Path().empty()) << program.WhyNot();
        copyPath = program.Path();
        EXPECT_NE(copyPath, hidden.string());
        EXPECT_TRUE(UserCanRun(*other, copyPath));
    }
    // The copy is removed together with the ProgramForUser that made it.
    EXPECT_FALSE(std::filesystem::exists(copyPath)) << "the copy goes with its holder";
    // A program the other user can already reach is not copied; its path comes back unchanged.
    EXPECT_EQ(ProgramForUser(*other, "/bin/true").Path(), "/bin/true") << "a program in reach is run where it is";
}

// Not dumpable: no core file and no debugger of the same user can show the
// key. Seen from outside, as another process of the user would try.
TEST(CliRuns, TheProcessIsNotDumpableWhileItWaitsForTheKey) {
    std::string whyNot;
    const std::optional<OtherUser> other = UnprivilegedUser(whyNot);
    if (!other) GTEST_SKIP() << whyNot;
    const ProgramForUser program(*other, CliPath());
    if (program.Path().empty()) GTEST_SKIP() << program.WhyNot();
    // The read end becomes the program's standard input; the test keeps the write end open so the
    // program waits for a key.
    int keyPipe[2];
    ASSERT_EQ(::pipe2(keyPipe, O_CLOEXEC), 0);
    const pid_t pid = StartAsUser(*other, {program.Path(), "encrypt", "plan.txt"}, {}, keyPipe[0]);
    ::close(keyPipe[0]);
    ASSERT_GT(pid, 0);

    // Checked while the program is stuck waiting, before any key exists.
    EXPECT_TRUE(BecomesNotDumpable(pid, program.Path(), std::chrono::seconds(20)));
    ::close(keyPipe[1]);  // no key: it ends
    const int status = WaitForEnd(pid, std::chrono::seconds(20));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "wait status " << status;
}

// The core limit's soft and hard values, as /proc shows them to any
// process of the user (the file stays readable when the process is not
// dumpable); nullopt while the line cannot be read.
std::optional<std::pair<std::string, std::string>> CoreLimitOf(pid_t pid) {
    // A line reads like "Max core file size  0  0  bytes": the prefix is skipped by its length,
    // and the next two fields are the soft and hard values, as words such as "0" or "unlimited".
    std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
    for (std::string line; std::getline(limits, line);) {
        if (!line.starts_with("Max core file size")) continue;
        std::istringstream fields(line.substr(std::string_view("Max core file size").size()));
        std::string soft, hard;
        if (fields >> soft >> hard) return std::pair(soft, hard);
    }
    return std::nullopt;
}

// Not dumpable is not enough: a core limit of 0, soft and hard, keeps a
// crash's core file (and a handler set up later) from holding the key. The
// program starts with a limit that allows cores, as a developer's shell
// gives it, and must bring both to 0 itself while it waits for the key.
TEST(CliRuns, TheProcessAllowsNoCoreFileWhileItWaitsForTheKey) {
    rlimit inherited{};
    ASSERT_EQ(::getrlimit(RLIMIT_CORE, &inherited), 0);
    // A hard limit of 0 cannot be raised again, so the child could not start with cores allowed.
    if (inherited.rlim_max == 0)
        GTEST_SKIP() << "the tests run with a hard core limit of 0, which the program inherits";
    int keyPipe[2];
    ASSERT_EQ(::pipe2(keyPipe, O_CLOEXEC), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Both soft and hard are set to the inherited hard limit, so the program starts where
        // cores are allowed.
        const rlimit allowing{inherited.rlim_max, inherited.rlim_max};
        // Output and error go to /dev/null; only the limits and the exit status matter here.
        const int null = ::open("/dev/null", O_WRONLY);
        if (::setrlimit(RLIMIT_CORE, &allowing) != 0 || ::dup2(keyPipe[0], STDIN_FILENO) < 0 ||
            ::dup2(null, STDOUT_FILENO) < 0 || ::dup2(null, STDERR_FILENO) < 0) {
            ::_exit(127);
        }
        std::vector<std::string> args = {CliPath(), "encrypt", "plan.txt"};
        ::execv(CliPath(), ArgvOf(args).data());
        ::_exit(127);
    }
    ::close(keyPipe[0]);
    ASSERT_GT(pid, 0);

    // The limit is set before the key is read; the wait only bounds a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // nullopt while /proc cannot show the line yet; the loop re-reads every 5 ms until both values
    // are "0" or 20 seconds pass.
    std::optional<std::pair<std::string, std::string>> limit = CoreLimitOf(pid);
    while ((!limit || *limit != std::pair<std::string, std::string>("0", "0")) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        limit = CoreLimitOf(pid);
    }
    ::close(keyPipe[1]);  // no key: it ends
    const int status = WaitForEnd(pid, std::chrono::seconds(20));
    // A never-read line ends the test here, before its values are compared.
    ASSERT_TRUE(limit.has_value()) << "/proc/" << pid << "/limits has no core line";
    EXPECT_EQ(limit->first, "0") << "soft core limit";
    EXPECT_EQ(limit->second, "0") << "hard core limit";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "wait status " << status;
}

// At the user's process limit no second thread can be had (not the signal
// watcher's, not the writer's): both ways still do their work, where the
// program used to end by SIGABRT before writing anything.
TEST(CliRuns, AtTheProcessLimitBothWaysStillWork) {
    std::string whyNot;
    const std::optional<OtherUser> other = UnprivilegedUser(whyNot);
    if (!other) GTEST_SKIP() << whyNot;
    const ProgramForUser program(*other, CliPath());
    if (program.Path().empty()) GTEST_SKIP() << program.WhyNot();
    const CliSandbox sandbox;
    std::string plain;
    while (plain.size() < (3 << 20)) plain += "Dobrý deň, toto je plán na celý rok.\n";
    sandbox.Write("plan.txt", plain);
    // others_exec on the parent lets the other user reach the files folder.
    std::filesystem::permissions(sandbox.Files().parent_path(), std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add);
    // The other user owns the folder, so the program running as them may create its outputs and
    // temporaries there.
    ASSERT_EQ(::chown(sandbox.Files().c_str(), other->uid, other->gid), 0);
    // Written under the tests' umask, which may keep the user out.
    ASSERT_EQ(::chown((sandbox.Files() / "plan.txt").c_str(), other->uid, other->gid), 0);
    const std::string key = "Kľúč_1";
    // The configuration folder lies inside the folder the other user owns.
    std::map<std::string, std::string> environment = {{"XDG_CONFIG_HOME", (sandbox.Files() / ".config").string()}};
    // The sanitizers' leak checker needs a thread of its own at the end,
    // which the limit refuses; that is the checker's failure, not ours.
    if (const char* sanitizer = std::getenv("ASAN_OPTIONS")) {
        environment["ASAN_OPTIONS"] = std::string(sanitizer) + ":detect_leaks=0";
    }
    // Runs one way under prlimit with a process limit of 1, soft and hard, so the program cannot
    // start another thread. The key and a newline go into the pipe before it closes. Returns the
    // wait status, or -1 when no pipe or process could be had.
    const auto runLimited = [&](const std::string& verb, const std::string& name) {
        int keyPipe[2];
        if (::pipe2(keyPipe, O_CLOEXEC) != 0) return -1;
        const std::string path = (sandbox.Files() / name).string();
        const pid_t pid = StartAsUser(*other, {"/usr/bin/prlimit", "--nproc=1:1", program.Path(), verb, path},
                                      environment, keyPipe[0]);
        ::close(keyPipe[0]);
        (void)!::write(keyPipe[1], (key + "\n").data(), key.size() + 1);
        ::close(keyPipe[1]);
        // 60 seconds bound a hang under the limit.
        return pid > 0 ? WaitForEnd(pid, std::chrono::seconds(60)) : -1;
    };

    const int enciphering = runLimited("encrypt", "plan.txt");
    EXPECT_TRUE(WIFEXITED(enciphering) && WEXITSTATUS(enciphering) == 0) << "wait status " << enciphering;
    // An ASSERT, so the content check below never reads a missing file.
    ASSERT_TRUE(sandbox.Exists("koD_plan.txt"));
    EXPECT_EQ(sandbox.Read("koD_plan.txt"), EncipheredBytes(plain, *CipherKey::FromTypedText(key)));
    // Deciphers the output the limited run made, under the same limit.
    const int deciphering = runLimited("decrypt", "koD_plan.txt");
    EXPECT_TRUE(WIFEXITED(deciphering) && WEXITSTATUS(deciphering) == 0) << "wait status " << deciphering;
    EXPECT_EQ(sandbox.Read("DekoD_koD_plan.txt"), plain);
}
