// Files dropped on the main dialog, through the drag and drop events the
// window system delivers to the dialog's window.

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <unistd.h>

#include <filesystem>

#include "ZenfilDialogFixture.h"
#include "lang/TextTable.h"
#include "platform/application/BusyScope.h"
#include "res/ResourceIds.h"
#include "ui/ControllerState.h"

namespace fs = std::filesystem;

namespace {

void SettleEvents() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

struct DropResult {
    bool enterAccepted = false;
    bool dropAccepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

class FileDropTest : public ZenfilDialogTest {
protected:
    void SetUp() override {
        ZenfilDialogTest::SetUp();
        WriteSetting("eng");
        plan = WriteFile("plan.txt", "content");
        ciphered = WriteFile("koD_plan.txt", "ciphered");
        fs::create_directory(workFolder / "folder");
        OpenDialog();
        SettleEvents();
    }

    // Where a point of the control lies in the dialog window's coordinates.
    QPoint Over(int id) const {
        QWidget* control = dialog->GetDlgItem(id)->Widget();
        return control->mapTo(control->window(), control->rect().center());
    }

    // Enter, move and drop at one point, as a drag from a file manager
    // offering copy and move.
    DropResult Drop(const QList<QUrl>& urls, QPoint at) {
        QMimeData data;
        data.setUrls(urls);
        QWindow* window = dialog->Widget()->window()->windowHandle();
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
        DropResult result;
        QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &enter);
        result.enterAccepted = enter.isAccepted();
        QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &move);
        QDropEvent drop(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &drop);
        result.dropAccepted = drop.isAccepted();
        result.action = drop.dropAction();
        SettleEvents();
        return result;
    }

    // Encrypt ready on plan.txt, chosen the usual way.
    void ChooseThroughTheChooser() {
        Command(IDC_CHOICE);
        Command(IDC_ENCRYPT);
        ChooseNext(plan);
        Command(IDC_OPEN);
    }

    fs::path plan;
    fs::path ciphered;
};

TEST_F(FileDropTest, OneFileDroppedReplacesTheChoiceAndSetsTheDirectionFromItsName) {
    ChooseThroughTheChooser();
    fs::current_path(startFolder);
    const DropResult result = Drop({QUrl::fromLocalFile(QString::fromStdString(ciphered.string()))}, Over(IDC_STATUS));
    EXPECT_TRUE(result.enterAccepted);
    EXPECT_TRUE(result.dropAccepted);
    EXPECT_EQ(result.action, Qt::CopyAction) << "a move would let the file manager delete the file";
    EXPECT_EQ(Text(IDC_PATH), ciphered.string());
    EXPECT_EQ(g_strFileName.str(), "koD_plan.txt");
    EXPECT_EQ(g_bEncryptMode, 0);
    EXPECT_FALSE(Enabled(IDC_ENCRYPT));
    EXPECT_TRUE(Enabled(IDC_DECRYPT));
    EXPECT_TRUE(Enabled(IDC_START));
    EXPECT_EQ(Text(IDC_STATUS), "Choose a file to decrypt");
    EXPECT_EQ(fs::current_path(), workFolder);
    EXPECT_EQ(dialog->Widget()->window()->focusWidget(), dialog->GetDlgItem(IDC_KEY)->Widget());
    EXPECT_TRUE(fs::exists(ciphered));
}

TEST_F(FileDropTest, AFileDroppedOnTheKeyFieldIsChosenNotTyped) {
    TypeKey("secret");
    const DropResult result = Drop({QUrl::fromLocalFile(QString::fromStdString(plan.string()))}, Over(IDC_KEY));
    EXPECT_TRUE(result.dropAccepted);
    EXPECT_EQ(Text(IDC_PATH), plan.string());
    EXPECT_EQ(g_bEncryptMode, 1);
    EXPECT_EQ(Text(IDC_KEY), "secret");
}

TEST_F(FileDropTest, WhatIsNotOneLocalFileIsRefusedAndChangesNothing) {
    const struct {
        const char* name;
        QList<QUrl> urls;
    } cases[] = {
        {"two files",
         {QUrl::fromLocalFile(QString::fromStdString(plan.string())),
          QUrl::fromLocalFile(QString::fromStdString(ciphered.string()))}},
        {"a folder", {QUrl::fromLocalFile(QString::fromStdString((workFolder / "folder").string()))}},
        {"a missing file", {QUrl::fromLocalFile(QString::fromStdString((workFolder / "gone.txt").string()))}},
        {"a relative address", {QUrl("koD_plan.txt")}},
    };
    ChooseThroughTheChooser();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const int id : {IDC_STATUS, IDC_KEY, IDC_PATH}) {
            const DropResult result = Drop(c.urls, Over(id));
            EXPECT_FALSE(result.enterAccepted) << "over control " << id;
            EXPECT_FALSE(result.dropAccepted) << "over control " << id;
        }
        EXPECT_EQ(Text(IDC_PATH), plan.string());
        EXPECT_EQ(g_strFileName.str(), "plan.txt");
        EXPECT_EQ(g_bEncryptMode, 1);
        EXPECT_TRUE(messages.empty());
    }
}

// A drop meets the rule for links that the chooser and zenfil-cli meet: a
// link another user put in the folder is refused when the job would open
// it, with its own message, and nothing is written.
TEST_F(FileDropTest, ALinkAnotherUserPlantedIsRefusedAtStart) {
    if (::geteuid() != 0) GTEST_SKIP() << "a link that another user owns can only be made as root";
    constexpr uid_t kOtherUser = 4545;
    const fs::path planted = workFolder / "notes.txt";
    fs::create_symlink(plan, planted);
    ASSERT_EQ(::lchown(planted.c_str(), kOtherUser, kOtherUser), 0);
    const DropResult result = Drop({QUrl::fromLocalFile(QString::fromStdString(planted.string()))}, Over(IDC_STATUS));
    ASSERT_TRUE(result.dropAccepted);
    TypeKey("secret");
    Command(IDC_START);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, g_textEnglish[TXT_LINK_REFUSED]);
    EXPECT_EQ(messages[0].style, static_cast<UINT>(MB_ICONWARNING));
    EXPECT_FALSE(fs::exists(workFolder / "koD_notes.txt"));
}

// A file manager hands over the address of a file on a share or device;
// where nothing on this machine gives it a path, the drop lands and the
// user learns why the file cannot be taken, in the chosen language.
TEST_F(FileDropTest, AnAddressWithoutAPathLandsAndIsExplainedWithoutChangingTheChoice) {
    const struct {
        const char* language;
        const char* opening;
    } languages[] = {
        {"eng", "The dropped file cannot be opened from here: "},
        {"svk", "Pretiahnutý súbor sa odtiaľto nedá otvoriť: "},
        {"deu", "Die hineingezogene Datei kann von hier aus nicht geöffnet werden: "},
    };
    const QUrl unknownScheme("zenfil-nowhere://nas.example/share/koD_plan.txt");
    const QUrl withPassword("https://user:secret@example.org/koD_plan.txt");
    for (const auto& language : languages) {
        SCOPED_TRACE(language.language);
        dialog.reset();
        messages.clear();
        WriteSetting(language.language);
        OpenDialog();
        SettleEvents();
        ChooseThroughTheChooser();
        for (const QUrl& address : {unknownScheme, withPassword}) {
            messages.clear();
            const DropResult result = Drop({address}, Over(IDC_STATUS));
            EXPECT_TRUE(result.enterAccepted);
            EXPECT_TRUE(result.dropAccepted);
            EXPECT_EQ(result.action, Qt::CopyAction);
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_TRUE(messages[0].text.starts_with(language.opening)) << messages[0].text;
            EXPECT_EQ(messages[0].style, static_cast<UINT>(MB_ICONWARNING));
            EXPECT_EQ(Text(IDC_PATH), plan.string()) << "the earlier choice stays";
            EXPECT_EQ(g_bEncryptMode, 1);
        }
        EXPECT_NE(messages[0].text.find("https://user@example.org/koD_plan.txt"), std::string::npos)
            << "the address as a person reads it, without its password: " << messages[0].text;
    }
}

// An address may hold a right-to-left override: in the message it shows as
// a stand-in, as in the path field, so "report\u202Efdp.exe" cannot read as
// "report.exe.pdf" there.
TEST_F(FileDropTest, AnAddressInTheMessageShowsItsInvisibleCharactersAsStandIns) {
    ChooseThroughTheChooser();
    const QUrl address(QString::fromUtf8("zenfil-nowhere://nas.example/report\u202Efdp.exe"));
    const DropResult result = Drop({address}, Over(IDC_STATUS));
    ASSERT_TRUE(result.dropAccepted);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text.find("\u202E"), std::string::npos) << messages[0].text;
    EXPECT_NE(messages[0].text.find("report\uFFFDfdp.exe"), std::string::npos) << messages[0].text;
}

TEST_F(FileDropTest, NoDropLandsWhileAJobRuns) {
    ChooseThroughTheChooser();
    BusyScope job;
    const DropResult result = Drop({QUrl::fromLocalFile(QString::fromStdString(ciphered.string()))}, Over(IDC_STATUS));
    EXPECT_FALSE(result.enterAccepted);
    EXPECT_FALSE(result.dropAccepted);
    EXPECT_EQ(g_strFileName.str(), "plan.txt");
    EXPECT_EQ(g_bEncryptMode, 1);
}

}  // namespace
