// What a user meets from the keyboard alone: Alt+Space, the context-menu
// keys, where the focus is after the program's own dialogs, and a key
// field that refuses a character. Every key goes in through the window, as
// the window system delivers it.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <memory>

#include "WindowWaits.h"
#include "ZenfilDialogFixture.h"
#include "lang/TextTable.h"
#include "res/ResourceIds.h"
#include "ui/ControllerState.h"

namespace fs = std::filesystem;

namespace {

// For what must not happen (what must happen is waited for): true once
// everything a key could have set going is over. A button pressed by a
// shortcut clicks when a timer releases it, so no button of the window may
// still be down; then an event posted now is delivered after every event
// posted before it, the ones a click or a key queued among them.
bool EverythingBeforeIsOver(QWidget* window) {
    const bool released = WaitUntil([window] {
        const QList<QAbstractButton*> buttons = window->findChildren<QAbstractButton*>();
        return std::none_of(buttons.begin(), buttons.end(),
                            [](const QAbstractButton* button) { return button->isDown(); });
    });
    auto delivered = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        qApp, [delivered] { *delivered = true; }, Qt::QueuedConnection);
    return released && WaitUntil([delivered] { return *delivered; });
}

// Runs act on the modal widget or popup of type T that comes up next, once;
// keys may reach the window only after a few turns of the event loop.
template <typename T>
void OnNextWindow(std::function<void(T*)> act, QWidget* (*find)() = QApplication::activeModalWidget) {
    auto* poll = new QTimer();
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    QObject::connect(poll, &QTimer::timeout, [poll, waited, act, find] {
        if (auto* shown = qobject_cast<T*>(find())) {
            poll->stop();
            poll->deleteLater();
            act(shown);
        } else if (waited->hasExpired(kWindowWaitBoundMs)) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start(10);
}

// The item texts of the popup that opens next; it is closed at once.
std::shared_ptr<QStringList> RecordNextPopup() {
    auto items = std::make_shared<QStringList>();
    OnNextWindow<QMenu>(
        [items](QMenu* popup) {
            for (QAction* action : popup->actions()) *items << action->text();
            if (items->isEmpty()) *items << "<empty popup>";
            popup->close();
        },
        QApplication::activePopupWidget);
    return items;
}

// Everything a stray key could change in the main dialog.
struct DialogState {
    std::string key;
    std::string status;
    std::string path;
    bool encryptEnabled;
    bool decryptEnabled;
    bool visible;
    std::size_t messages;
    bool operator==(const DialogState&) const = default;
};

class KeyboardTest : public ZenfilDialogTest {
protected:
    void SetUp() override {
        ZenfilDialogTest::SetUp();
        WriteSetting("eng");
        SetBeepHandler([this] { ++beeps; });
    }
    void TearDown() override {
        SetBeepHandler(nullptr);
        ZenfilDialogTest::TearDown();
    }

    // The dialog in the Encrypt ready state, active, with a key typed.
    QWindow* OpenReadyDialog() {
        OpenDialog();
        Command(IDC_CHOICE);
        Command(IDC_ENCRYPT);
        ChooseNext(WriteFile("plan.txt", "content"));
        Command(IDC_OPEN);
        ChooseNext(std::nullopt);  // a stray Open would empty the path
        TypeKey("abc");
        EXPECT_TRUE(ActivateAndWait(dialog->Widget()));
        return dialog->Widget()->windowHandle();
    }

    QWidget* Control(int id) { return dialog->GetDlgItem(id)->Widget(); }

    DialogState State() {
        return {Text(IDC_KEY),        Text(IDC_STATUS),     Text(IDC_PATH),
                Enabled(IDC_ENCRYPT), Enabled(IDC_DECRYPT), dialog->IsWindowVisible() != FALSE,
                messages.size()};
    }

    // The key goes to whichever window has the keyboard now, or nowhere.
    static void PressInFocusWindow(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWindow* focused = QGuiApplication::focusWindow();
        ASSERT_NE(focused, nullptr) << "no window has the keyboard";
        QTest::keyClick(focused, key, modifiers);
    }

    // After a dialog of the program's own closes, the keyboard comes back
    // to the main window when the window system says so, not at once.
    static bool WaitForKeyboardBack(QWindow* window) {
        return WaitUntil([window] { return QGuiApplication::focusWindow() == window; });
    }

    int beeps = 0;
};

TEST_F(KeyboardTest, AltSpaceOpensTheSystemMenuFromEveryControlAndNothingElse) {
    QWindow* window = OpenReadyDialog();
    for (const int id : {IDC_CHOICE, IDC_OPEN, IDC_START, IDC_KEY, IDC_PATH}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(FocusAndWait(Control(id), Qt::TabFocusReason));
        const DialogState before = State();
        const auto items = RecordNextPopup();
        QTest::keyClick(window, Qt::Key_Space, Qt::AltModifier);
        ASSERT_TRUE(WaitUntil([&items] { return !items->isEmpty(); })) << "a popup opened";
        ASSERT_TRUE(EverythingBeforeIsOver(dialog->Widget()));
        EXPECT_TRUE(items->contains("O programe Z&enfil...")) << "the system menu with its About item";
        EXPECT_TRUE(State() == before) << "no button pressed, nothing typed";
        EXPECT_EQ(Text(IDC_KEY), "abc");
    }
}

TEST_F(KeyboardTest, ShiftF10AndTheMenuKeyOpenWhatARightClickOpens) {
    QWindow* window = OpenReadyDialog();
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{"Shift+F10", Qt::Key_F10, Qt::ShiftModifier}, {"Menu", Qt::Key_Menu, Qt::NoModifier}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(FocusAndWait(Control(IDC_START), Qt::TabFocusReason));
        auto items = RecordNextPopup();
        QTest::keyClick(window, k.key, k.modifiers);
        ASSERT_TRUE(WaitUntil([&items] { return !items->isEmpty(); })) << "a popup opened";
        EXPECT_EQ(*items, (QStringList{"&Language", "&Help"})) << "the dialog's menu, on a button";

        // The key field answers with its own editing menu, as on a right click.
        ASSERT_TRUE(FocusAndWait(Control(IDC_KEY), Qt::TabFocusReason));
        items = RecordNextPopup();
        QTest::keyClick(window, k.key, k.modifiers);
        ASSERT_TRUE(WaitUntil([&items] { return !items->isEmpty(); })) << "a popup opened";
        EXPECT_FALSE(items->contains("&Language"));
        EXPECT_EQ(Text(IDC_KEY), "abc");
    }
}

TEST_F(KeyboardTest, AfterTheRealChooserTheDialogHasTheKeyboardAndTheFocus) {
    QWindow* window = OpenReadyDialog();
    const fs::path file = WriteFile("other.txt", "other content");
    SetFileChooserHandler(nullptr);
    bool chooserSeen = false;
    OnNextWindow<QFileDialog>([&](QFileDialog* chooser) {
        chooserSeen = true;
        chooser->selectFile(QString::fromStdString(file.string()));
        QMetaObject::invokeMethod(chooser, "accept");
    });
    ASSERT_TRUE(FocusAndWait(Control(IDC_OPEN), Qt::TabFocusReason));
    QTest::keyClick(window, Qt::Key_Space);  // presses the focused Open button
    ASSERT_TRUE(WaitUntil([&] { return chooserSeen && Text(IDC_PATH) == file.string(); }));
    EXPECT_TRUE(WaitForKeyboardBack(window));
    EXPECT_EQ(QApplication::focusWidget(), Control(IDC_OPEN)) << "the focus is where it was";

    PressInFocusWindow(Qt::Key_S, Qt::AltModifier);  // Start, at once
    ASSERT_TRUE(WaitUntil([this] { return !messages.empty(); })) << "the very next key reached the dialog";
    ASSERT_TRUE(EverythingBeforeIsOver(dialog->Widget()));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "The file is encrypted.");
}

TEST_F(KeyboardTest, AfterAMessageBoxOrAHelpDialogTheDialogHasTheKeyboardAndTheFocus) {
    QWindow* window = OpenReadyDialog();
    TypeKey("ab");  // too short: Start shows a warning
    SetMessageBoxHandler(nullptr);
    bool boxSeen = false;
    OnNextWindow<QMessageBox>([&](QMessageBox* box) {
        boxSeen = true;
        QTest::keyClick(box->windowHandle(), Qt::Key_Return);
    });
    ASSERT_TRUE(FocusAndWait(Control(IDC_START), Qt::TabFocusReason));
    QTest::keyClick(window, Qt::Key_Space);
    ASSERT_TRUE(WaitUntil([&boxSeen] { return boxSeen; }));
    EXPECT_TRUE(WaitForKeyboardBack(window));
    EXPECT_EQ(QApplication::focusWidget(), Control(IDC_START));
    PressInFocusWindow(Qt::Key_C, Qt::AltModifier);  // Choice
    EXPECT_TRUE(WaitUntil([this] { return Enabled(IDC_DECRYPT); })) << "the very next key reached the dialog";

    // The help dialog's owner is the application's main window, as in the program.
    AfxGetApp()->m_pMainWnd = dialog.get();
    SetModalDialogHook([](CDialog& help) { QTest::keyClick(help.Widget()->windowHandle(), Qt::Key_Escape); });
    ASSERT_TRUE(FocusAndWait(Control(IDC_END), Qt::TabFocusReason));
    Command(ID_HELP_INFO);
    AfxGetApp()->m_pMainWnd = nullptr;
    EXPECT_TRUE(WaitForKeyboardBack(window));
    EXPECT_EQ(QApplication::focusWidget(), Control(IDC_END));
}

TEST_F(KeyboardTest, ARefusedCharacterBeepsShowsWhyAndChangesNothing) {
    for (const char* language : {"eng", "deu"}) {
        SCOPED_TRACE(language);
        dialog.reset();
        beeps = 0;
        WriteSetting(language);
        QWindow* window = OpenReadyDialog();
        QToolTip::hideText();
        ASSERT_TRUE(FocusAndWait(Control(IDC_KEY), Qt::TabFocusReason));
        QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString::fromUtf8("Ж"), Qt::NoModifier);
        EXPECT_TRUE(WaitUntil([] { return QToolTip::isVisible(); }));
        ASSERT_TRUE(EverythingBeforeIsOver(dialog->Widget()));
        EXPECT_EQ(Text(IDC_KEY), "abc");
        EXPECT_EQ(beeps, 1);
        EXPECT_EQ(QToolTip::text().toStdString(), g_textCurrent[TXT_KEY_CHAR_REFUSED]);
        ASSERT_FALSE(g_textCurrent[TXT_KEY_CHAR_REFUSED].empty());

        // A 21st character: the beep alone.
        TypeKey("abcdefghijklmnopqrst");
        QToolTip::hideText();
        ASSERT_TRUE(WaitUntil([] { return !QToolTip::isVisible(); }));
        QTest::keyClick(window, Qt::Key_X);
        ASSERT_TRUE(EverythingBeforeIsOver(dialog->Widget()));
        EXPECT_EQ(Text(IDC_KEY), "abcdefghijklmnopqrst");
        EXPECT_EQ(beeps, 2);
        EXPECT_FALSE(QToolTip::isVisible());
    }
}

}  // namespace
