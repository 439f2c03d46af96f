// The workflow through the real dialog: enabled states, status lines, the
// job's outcome in its message box, the progress bar.

#include <filesystem>

#include "ZenfilDialogFixture.h"
#include "cipher/FileJob.h"
#include "res/ResourceIds.h"
#include "ui/ControllerState.h"

namespace fs = std::filesystem;

namespace {

// openKeyAndLabel stands for Open, the key field and its label, which are always enabled together;
// mode is the expected g_bEncryptMode.
struct ExpectedState {
    bool encrypt, decrypt, openKeyAndLabel, start;
    const char* status;
    const char* hint;
    int mode;
};

struct StateCase {
    const char* name;
    std::vector<int> commands;
    ExpectedState expected;
};

constexpr const char* kEncryptPrompt = "Choose a file to encrypt";
constexpr const char* kDecryptPrompt = "Choose a file to decrypt";
constexpr const char* kKeyPrompt = "and then enter a key";

class ControllerTest : public ZenfilDialogTest {
protected:
    void SetUp() override {
        ZenfilDialogTest::SetUp();
        WriteSetting("eng");
    }

    // Choice and End must be enabled in every state, whatever the commands were.
    void ExpectState(const ExpectedState& e, const std::string& context) {
        SCOPED_TRACE(context);
        EXPECT_EQ(Enabled(IDC_ENCRYPT), e.encrypt);
        EXPECT_EQ(Enabled(IDC_DECRYPT), e.decrypt);
        EXPECT_EQ(Enabled(IDC_OPEN), e.openKeyAndLabel);
        EXPECT_EQ(Enabled(IDC_KEY), e.openKeyAndLabel);
        EXPECT_EQ(Enabled(IDC_KEY_LABEL), e.openKeyAndLabel);
        EXPECT_EQ(Enabled(IDC_START), e.start);
        EXPECT_TRUE(Enabled(IDC_CHOICE));
        EXPECT_TRUE(Enabled(IDC_END));
        EXPECT_EQ(Text(IDC_STATUS), e.status);
        EXPECT_EQ(Text(IDC_HINT), e.hint);
        EXPECT_EQ(g_bEncryptMode, e.mode);
    }

    // Encrypt or Decrypt, Open on the file, the key typed, Start.
    void RunJob(int direction, const fs::path& file, const std::string& key) {
        // Starting with Choice lets RunJob run from whatever state the previous job left.
        Command(IDC_CHOICE);
        Command(direction);
        ChooseNext(file);
        Command(IDC_OPEN);
        TypeKey(key);
        Command(IDC_START);
    }
};

TEST_F(ControllerTest, CommandSequencesLeadToTheirStates) {
    // "choice after ready" keeps mode 1, because Choice re-enables both directions without
    // resetting the mode.
    const StateCase cases[] = {
        {"initial", {}, {false, false, false, false, "", "", 0}},
        {"choice", {IDC_CHOICE}, {true, true, false, false, " ", " ", 0}},
        {"encrypt chosen", {IDC_CHOICE, IDC_ENCRYPT}, {true, false, true, false, kEncryptPrompt, kKeyPrompt, 1}},
        {"decrypt chosen", {IDC_CHOICE, IDC_DECRYPT}, {false, true, true, false, kDecryptPrompt, kKeyPrompt, 0}},
        {"encrypt twice",
         {IDC_CHOICE, IDC_ENCRYPT, IDC_ENCRYPT},
         {true, false, true, false, kEncryptPrompt, kKeyPrompt, 1}},
        {"encrypt ready",
         {IDC_CHOICE, IDC_ENCRYPT, IDC_OPEN},
         {true, false, true, true, kEncryptPrompt, kKeyPrompt, 1}},
        {"decrypt ready",
         {IDC_CHOICE, IDC_DECRYPT, IDC_OPEN},
         {false, true, true, true, kDecryptPrompt, kKeyPrompt, 0}},
        {"encrypt again when ready",
         {IDC_CHOICE, IDC_ENCRYPT, IDC_OPEN, IDC_ENCRYPT},
         {true, false, true, true, kEncryptPrompt, kKeyPrompt, 1}},
        {"choice after ready",
         {IDC_CHOICE, IDC_ENCRYPT, IDC_OPEN, IDC_CHOICE},
         {true, true, false, false, " ", " ", 1}},
        {"decrypt after choice",
         {IDC_CHOICE, IDC_ENCRYPT, IDC_CHOICE, IDC_DECRYPT},
         {false, true, true, false, kDecryptPrompt, kKeyPrompt, 0}},
    };
    const fs::path file = WriteFile("plan.txt", "content");
    for (const StateCase& c : cases) {
        dialog.reset();
        // g_bEncryptMode is a global that outlives the dialog, so each case resets it along with
        // the dialog.
        g_bEncryptMode = 0;
        OpenDialog();
        // The file is queued before the commands run, so Open in any case finds it.
        ChooseNext(file);
        for (const int command : c.commands) Command(command);
        ExpectState(c.expected, c.name);
    }
}

TEST_F(ControllerTest, OpenStoresTheChoiceAndACancelEmptiesIt) {
    const fs::path file = WriteFile("plan.txt", "content");
    OpenDialog();
    Command(IDC_CHOICE);
    EXPECT_EQ(Text(IDC_PATH), " ");
    Command(IDC_ENCRYPT);
    ChooseNext(file);
    Command(IDC_OPEN);
    EXPECT_EQ(g_strPathName.str(), file.string());
    EXPECT_EQ(g_strFileName.str(), "plan.txt");
    EXPECT_EQ(Text(IDC_PATH), file.string());
    EXPECT_EQ(fs::current_path(), workFolder) << "the chosen file's folder becomes the current one";

    // Queuing no file stands for a cancelled chooser, which clears the stored path and name.
    ChooseNext(std::nullopt);
    Command(IDC_OPEN);
    EXPECT_EQ(g_strPathName.str(), "");
    EXPECT_EQ(g_strFileName.str(), "");
    EXPECT_EQ(Text(IDC_PATH), "");
    EXPECT_TRUE(Enabled(IDC_START)) << "a cancelled chooser still enables Start";
}

TEST_F(ControllerTest, EncryptThenDecryptThroughTheDialogRestoresTheFile) {
    std::string content;
    // Because 7 is odd, i*7+3 covers all 256 byte values in any 256 consecutive values of i, and
    // 5000 gives more than nineteen rounds.
    for (int i = 0; i < 5000; ++i) content += static_cast<char>(i * 7 + 3);
    // Bytes of every value, under a name that says nothing of them.
    const fs::path source = WriteFile("plan.bin", content);
    OpenDialog();

    RunJob(IDC_ENCRYPT, source, "Kľúč 42");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "The file is encrypted.");
    EXPECT_EQ(messages[0].caption, "Zenfil");
    EXPECT_EQ(messages[0].style, static_cast<UINT>(MB_OK));
    // Enciphering writes koD_ plus the name into the same folder, with the same size as the
    // source.
    const fs::path enciphered = workFolder / "koD_plan.bin";
    ASSERT_TRUE(fs::exists(enciphered));
    EXPECT_EQ(fs::file_size(enciphered), content.size());
    EXPECT_NE(ReadFile(enciphered), content);
    EXPECT_EQ(Text(IDC_STATUS), " ");
    EXPECT_EQ(Text(IDC_HINT), " ");
    EXPECT_EQ(Text(IDC_KEY), "Kľúč 42") << "the key is written back into the field";
    EXPECT_EQ(dialog->ProgressPosition(), 100);
    EXPECT_TRUE(Enabled(IDC_START));

    RunJob(IDC_DECRYPT, enciphered, "Kľúč 42");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, "The file is decrypted.");
    // Deciphering adds DekoD_ to the enciphered name, giving DekoD_koD_plan.bin.
    EXPECT_EQ(ReadFile(workFolder / "DekoD_koD_plan.bin"), content);
}

TEST_F(ControllerTest, TheKeyIsTheFieldsTextAtStart) {
    const fs::path source = WriteFile("plan.txt", "some text");
    OpenDialog();
    RunJob(IDC_ENCRYPT, source, "first key");
    TypeKey("second key");
    Command(IDC_START);
    // The key is read from the field at Start, not from what it held at the first job.
    EXPECT_EQ(dialog->StoredKey().str(), "second key");

    // Deciphering with the first key must not give the source back.
    RunJob(IDC_DECRYPT, workFolder / "koD_plan.txt", "first key");
    EXPECT_NE(ReadFile(workFolder / "DekoD_koD_plan.txt"), "some text");
    RunJob(IDC_DECRYPT, workFolder / "koD_plan.txt", "second key");
    EXPECT_EQ(ReadFile(workFolder / "DekoD_koD_plan.txt"), "some text");
}

struct OutcomeCase {
    const char* name;
    int direction;
    // removeBeforeStart deletes the chosen file after Open, so the job finds no source.
    const char* fileName;  // nullptr: the chooser is cancelled
    bool removeBeforeStart;
    const char* key;
    const char* text;
    UINT style;
};

TEST_F(ControllerTest, EachOutcomeShowsItsTextAndIconAndChangesNothingElse) {
    const OutcomeCase cases[] = {
        {"short key", IDC_ENCRYPT, "a.txt", false, "ab", "Enter a 'key' with 3 symbols minimal.", MB_ICONWARNING},
        {"short key decrypting", IDC_DECRYPT, "koD_b.txt", false, "", "Enter a 'key' with 3 symbols minimal.",
         MB_ICONWARNING},
        {"nothing chosen to encrypt", IDC_ENCRYPT, nullptr, false, "abc", "Choose a file. Nothing to encrypt.",
         MB_ICONWARNING},
        {"nothing chosen to decrypt", IDC_DECRYPT, nullptr, false, "abc",
         "I can not decrypt this file. It not contain prefix 'koD_'! Look at info.", MB_ICONWARNING},
        {"no prefix", IDC_DECRYPT, "kod_a.txt", false, "abc",
         "I can not decrypt this file. It not contain prefix 'koD_'! Look at info.", MB_ICONWARNING},
        {"source gone", IDC_DECRYPT, "koD_gone.txt", true, "abc", "Choose a file. Nothing to decrypt.", MB_ICONWARNING},
        {"output blocked", IDC_ENCRYPT, "blocked.txt", false, "abc",
         "Error at open file. The system reports: Is a directory.", MB_ICONINFORMATION},
    };
    // A folder takes the output's name, so opening the output fails with the system's "Is a
    // directory".
    fs::create_directory(workFolder / "koD_blocked.txt");  // a folder where the output belongs
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        dialog.reset();
        messages.clear();
        OpenDialog();
        Command(IDC_CHOICE);
        Command(c.direction);
        std::optional<fs::path> choice;
        if (c.fileName != nullptr) choice = WriteFile(c.fileName, "data");
        ChooseNext(choice);
        Command(IDC_OPEN);
        if (c.removeBeforeStart) fs::remove(*choice);
        TypeKey(c.key);
        // The status, hint and bar are recorded before Start so that a refused job can be shown to
        // leave them as they were.
        const std::string statusBefore = Text(IDC_STATUS);
        const std::string hintBefore = Text(IDC_HINT);
        const int progressBefore = dialog->ProgressPosition();

        Command(IDC_START);

        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, c.text);
        EXPECT_EQ(messages[0].caption, "Zenfil");
        EXPECT_EQ(messages[0].style, c.style);
        EXPECT_EQ(Text(IDC_STATUS), statusBefore);
        EXPECT_EQ(Text(IDC_HINT), hintBefore);
        EXPECT_EQ(dialog->ProgressPosition(), progressBefore);
        EXPECT_EQ(Text(IDC_KEY), c.key);
        EXPECT_TRUE(Enabled(IDC_START));
    }
    // These run after every case: refused jobs created no output, and the blocking folder is still
    // a folder.
    EXPECT_FALSE(fs::exists(workFolder / "koD_a.txt")) << "a refused job creates nothing";
    EXPECT_FALSE(fs::exists(workFolder / "DekoD_koD_gone.txt"));
    EXPECT_TRUE(fs::is_directory(workFolder / "koD_blocked.txt"));
}

TEST_F(ControllerTest, MessagesFollowTheLanguage) {
    const struct {
        const char* setting;
        const char* text;
    } cases[] = {
        {"svk", "Zadajte 'kľúč' o veľkosti minimálne 3 znaky."},
        {"deu", "Sie auswählen den Schlűssel minimal um drei Wappen."},
        {"ENG", ""},  // no language: empty texts
    };
    const fs::path file = WriteFile("a.txt", "data");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        dialog.reset();
        messages.clear();
        WriteSetting(c.setting);
        // The text table is cleared so the previous case's language cannot carry over into this
        // one.
        g_textCurrent = TextTable{};
        OpenDialog();
        RunJob(IDC_ENCRYPT, file, "ab");
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, c.text);
        EXPECT_EQ(messages[0].style, static_cast<UINT>(MB_ICONWARNING));
    }
}

TEST_F(ControllerTest, TheBarEndsWhereTheLastByteLeftIt) {
    const struct {
        std::size_t size;
        int position;
    } cases[] = {{1, 0}, {2, 50}, {100, 99}, {101, 100}, {3000, 100}};
    OpenDialog();
    for (const auto& c : cases) {
        const fs::path file = WriteFile("sized.bin", std::string(c.size, 'x'));
        Command(IDC_CHOICE);
        // Choice after a finished job puts the bar back to 0 before each new run.
        EXPECT_EQ(dialog->ProgressPosition(), 0);
        RunJob(IDC_ENCRYPT, file, "abc");
        EXPECT_EQ(dialog->ProgressPosition(), c.position) << c.size << " bytes";
    }
    // An empty file moves nothing: the bar keeps its last position.
    const fs::path empty = WriteFile("empty.bin", "");
    // No Choice here: Encrypt is still enabled from the last job, and the key "abc" is still in
    // the field.
    Command(IDC_ENCRYPT);
    ChooseNext(empty);
    Command(IDC_OPEN);
    Command(IDC_START);
    // An empty file reports success but moves no byte, so the bar keeps the 100 of the 3000-byte
    // run.
    EXPECT_EQ(dialog->ProgressPosition(), 100);
    EXPECT_EQ(messages.back().text, "The file is encrypted.");
}

TEST_F(ControllerTest, ChoiceAfterAJobResetsBarAndPathButKeepsTheKey) {
    const fs::path file = WriteFile("a.txt", std::string(500, 'a'));
    OpenDialog();
    RunJob(IDC_ENCRYPT, file, "secret");
    Command(IDC_CHOICE);
    EXPECT_EQ(dialog->ProgressPosition(), 0);
    EXPECT_EQ(Text(IDC_PATH), " ");
    // Choice disables the key field but keeps its text, and the chosen file's name stays stored.
    EXPECT_FALSE(Enabled(IDC_KEY));
    EXPECT_EQ(Text(IDC_KEY), "secret");
    EXPECT_EQ(g_strFileName.str(), "a.txt") << "Choice does not forget the chosen file";
}

TEST_F(ControllerTest, EndSavesTheKeyAndClosesTheDialog) {
    OpenDialog();
    Command(IDC_CHOICE);
    Command(IDC_ENCRYPT);
    TypeKey("typed");
    Command(IDC_END);
    // End stores the typed key before closing, even though no job ran.
    EXPECT_EQ(dialog->StoredKey().str(), "typed");
    EXPECT_FALSE(dialog->IsWindowVisible());
}

}  // namespace
