/*
 * Gives each test a fresh program. SetUp makes temporary config and work folders, points
 * XDG_CONFIG_HOME at the config one, resets the program's globals and installs handlers: one
 * records every message box and answers IDOK, the other answers the file chooser from nextChoice.
 * TearDown destroys the dialog first, then removes the handlers, restores the starting working
 * directory and deletes both folders. The remembered setting is the file zenfil/value under the
 * config root, which the setting helpers write, create the folder for, or read.
 */
#include "ZenfilDialogFixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "lang/TextTable.h"
#include "lang/UiLanguage.h"
#include "res/ResourceIds.h"
#include "ui/ControllerState.h"

namespace fs = std::filesystem;

namespace {

fs::path MakeTemporaryFolder(const char* stem) {
    std::string pattern = (fs::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    // mkdtemp fills in the XXXXXX in place in the buffer. On failure it returns null, and the
    // resulting empty path is caught by SetUp's assertions.
    const char* made = mkdtemp(pattern.data());
    return made != nullptr ? fs::path(made) : fs::path();
}

void ResetProgramState() {
    g_textCurrent = TextTable{};
    g_nLanguage = UILANG_NONE;
    g_bEncryptMode = 0;
    g_strPathName = CString();
    g_strFileName = CString();
}

}  // namespace

void ZenfilDialogTest::SetUp() {
    startFolder = fs::current_path();
    configRoot = MakeTemporaryFolder("zenfil-config");
    workFolder = MakeTemporaryFolder("zenfil-work");
    ASSERT_FALSE(configRoot.empty());
    ASSERT_FALSE(workFolder.empty());
    // The last argument 1 overwrites any value inherited from the environment.
    setenv("XDG_CONFIG_HOME", configRoot.c_str(), 1);
    ResetProgramState();
    SetMessageBoxHandler([this](const CString& text, const CString& caption, UINT style) {
        messages.push_back({text.str(), caption.str(), style});
        return IDOK;
    });
    SetFileChooserHandler([this]() -> std::optional<std::string> {
        if (!nextChoice) return std::nullopt;
        return nextChoice->string();
    });
}

void ZenfilDialogTest::TearDown() {
    // The dialog goes before the handlers, so anything it shows while being destroyed still meets
    // the test's handlers.
    dialog.reset();
    SetMessageBoxHandler(nullptr);
    SetFileChooserHandler(nullptr);
    SetModalDialogHook(nullptr);
    // The starting directory is restored before removal because a test may have made the work
    // folder current. The error_code overload keeps failed removals from throwing.
    fs::current_path(startFolder);
    std::error_code ignored;
    fs::remove_all(configRoot, ignored);
    fs::remove_all(workFolder, ignored);
}

void ZenfilDialogTest::WriteSetting(const std::string& value) {
    fs::create_directories(configRoot / "zenfil");
    std::ofstream(configRoot / "zenfil" / "value", std::ios::binary) << value;
}

void ZenfilDialogTest::CreateSettingKeyWithoutValue() {
    fs::create_directories(configRoot / "zenfil");
}

std::optional<std::string> ZenfilDialogTest::ReadSetting() const {
    const fs::path file = configRoot / "zenfil" / "value";
    // Only the folder exists after CreateSettingKeyWithoutValue, so this returns nullopt then too.
    // An existing empty file returns an empty string.
    if (!fs::exists(file)) return std::nullopt;
    return ReadFile(file);
}

InspectableZenfilDlg& ZenfilDialogTest::OpenDialog() {
    dialog = std::make_unique<InspectableZenfilDlg>();
    EXPECT_TRUE(dialog->CreateModeless());
    return *dialog;
}

std::string ZenfilDialogTest::Text(int id) const {
    CWnd* control = dialog->GetDlgItem(id);
    // A missing control gives a marker string instead of a crash, so the failing expectation shows
    // what went wrong.
    return control != nullptr ? control->GetWindowText().str() : "<missing control>";
}

bool ZenfilDialogTest::Enabled(int id) const {
    CWnd* control = dialog->GetDlgItem(id);
    return control != nullptr && control->IsWindowEnabled();
}

void ZenfilDialogTest::TypeKey(const std::string& key) {
    dialog->GetDlgItem(IDC_KEY)->SetWindowText(key.c_str());
}

fs::path ZenfilDialogTest::WriteFile(const std::string& name, const std::string& content) {
    const fs::path path = workFolder / name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

std::string ZenfilDialogTest::ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}
