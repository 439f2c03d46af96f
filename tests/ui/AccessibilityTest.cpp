// What a screen reader learns of the dialogs through Qt's accessibility
// interfaces: each control's role and name, in two languages, and the
// events that tell it a status line changed.

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QAccessible>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <string>
#include <vector>

#include "ZenfilDialogFixture.h"
#include "lang/TextTable.h"
#include "res/ResourceIds.h"

namespace {

// One accessible node as the tests compare it: the role and the name a screen reader would
// announce.
struct Node {
    QAccessible::Role role;
    std::string name;
    bool operator==(const Node&) const = default;
};

// Lets gtest print a Node in a failed expectation.
std::ostream& operator<<(std::ostream& out, const Node& node) {
    return out << "{role " << node.role << ", \"" << node.name << "\"}";
}

QAccessibleInterface* InterfaceOf(CWnd& window) {
    return QAccessible::queryAccessibleInterface(window.Widget());
}

// Missing interfaces and controls become nodes with placeholder names, so an expectation fails
// with a readable value instead of the test dereferencing null.
Node NodeOf(QAccessibleInterface* face) {
    if (face == nullptr) return {QAccessible::NoRole, "<no interface>"};
    return {face->role(), face->text(QAccessible::Name).toStdString()};
}

Node NodeOf(CWnd& dialog, int id) {
    CWnd* control = dialog.GetDlgItem(id);
    return control != nullptr ? NodeOf(InterfaceOf(*control)) : Node{QAccessible::NoRole, "<missing control>"};
}

// The client area's children as a screen reader walks them.
std::vector<Node> ClientChildren(CWnd& dialog) {
    std::vector<Node> children;
    // Walks the interface of the dialog's client widget rather than that of the dialog itself.
    QAccessibleInterface* client = QAccessible::queryAccessibleInterface(dialog.ClientWidget());
    for (int i = 0; client != nullptr && i < client->childCount(); ++i) {
        QAccessibleInterface* child = client->child(i);
        children.push_back(NodeOf(child));
        // Each child's index and parent are checked, so a screen reader walking up or sideways
        // finds the same tree it walked down.
        EXPECT_EQ(client->indexOfChild(child), i) << "the tree reads the same both ways";
        EXPECT_EQ(child->parent()->object(), client->object()) << children.back();
    }
    return children;
}

// Waits for the event loop to deliver what a test waits for.
template <typename Done>
bool Await(Done done) {
    // Polls for at most 10 seconds, letting the event loop run in slices of up to 20 ms, then
    // checks once more so the answer reflects the last events.
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Global, because the update handler is a plain function pointer and its lambda can capture
// nothing.
std::vector<std::pair<QObject*, QAccessible::Event>> g_events;

class AccessibilityTest : public ZenfilDialogTest {
protected:
    void SetUp() override {
        ZenfilDialogTest::SetUp();
        // Cleared so that events from an earlier test are not heard.
        g_events.clear();
    }
    void TearDown() override {
        // The handler is removed and the platform bridge switched off again, so later tests see no
        // recording.
        QAccessible::installUpdateHandler(nullptr);
        if (QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility())
            platform->setActive(false);
        ZenfilDialogTest::TearDown();
    }
    // Qt hands events on only while a screen reader listens: the desktop's
    // bridge says so, and offscreen nothing does, so the test says it.
    static void RecordEvents() {
        // Uses Qt's private platform integration to switch accessibility on, as an attached screen
        // reader would.
        QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
        ASSERT_NE(platform, nullptr);
        platform->setActive(true);
        QAccessible::installUpdateHandler(
            [](QAccessibleEvent* event) { g_events.emplace_back(event->object(), event->type()); });
    }
    // Whether an event of this type came from this object since g_events was last cleared.
    static bool Heard(QObject* object, QAccessible::Event type) {
        for (const auto& [source, seen] : g_events) {
            if (source == object && seen == type) return true;
        }
        return false;
    }
};

// Checks every dialog control by id twice, comparing role and name against the table. The first
// pass uses the language the dialog opens with, the second comes after the English command.
TEST_F(AccessibilityTest, EveryControlOfTheMainDialogHasItsRoleAndNameInEachLanguage) {
    const struct {
        int id;
        QAccessible::Role role;
        const char* slovak;
        const char* english;
    } controls[] = {
        {IDC_KEY_LABEL, QAccessible::StaticText, "Kľúč", "Key"},
        {IDC_KEY, QAccessible::EditableText, "Kľúč", "Key"},
        {IDC_CHOICE, QAccessible::Button, "Výber", "Choice"},
        {IDC_ENCRYPT, QAccessible::Button, "Zašifrovať", "Encrypt"},
        {IDC_DECRYPT, QAccessible::Button, "Dešifrovať", "Decrypt"},
        {IDC_OPEN, QAccessible::Button, "...Otvoriť", "...Open"},
        {IDC_START, QAccessible::Button, "Spusti", "Start"},
        {IDC_END, QAccessible::Button, "Koniec", "End"},
        {IDC_PATH, QAccessible::EditableText, "Vybraný súbor", "Chosen file"},
        {IDC_STATUS, QAccessible::StaticText, "", ""},
        {IDC_HINT, QAccessible::StaticText, "", ""},
        {IDC_PROGRESS, QAccessible::ProgressBar, "", ""},
    };
    OpenDialog();
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Slovak");
        if (english) Command(ID_LANG_ENGLISH);
        // The padding blanks of the caption stay on screen only.
        EXPECT_EQ(NodeOf(InterfaceOf(*dialog)), (Node{QAccessible::Dialog, "Zenfil® by the Zenfil developers"}));
        // The window text keeps the leading blanks that the accessible name drops.
        EXPECT_EQ(dialog->GetWindowText().str().substr(0, 10), "  Zenfil®");
        for (const auto& control : controls) {
            EXPECT_EQ(NodeOf(*dialog, control.id), (Node{control.role, english ? control.english : control.slovak}))
                << "control " << control.id;
        }
        // There are as many client children as table rows, so no control reaches the screen reader
        // unlisted.
        EXPECT_EQ(ClientChildren(*dialog).size(), std::size(controls));
    }
    QAccessibleInterface* key = InterfaceOf(*dialog->GetDlgItem(IDC_KEY));
    // The key field reports itself as a password edit, and its label's Labelled relation points at
    // exactly that field.
    EXPECT_TRUE(key->state().passwordEdit);
    const auto labelled = InterfaceOf(*dialog->GetDlgItem(IDC_KEY_LABEL))->relations(QAccessible::Labelled);
    ASSERT_EQ(labelled.size(), 1);
    EXPECT_EQ(labelled.front().first->object(), key->object());
}

// With English set before opening, choosing to encrypt rewrites both status lines. Each must carry
// its new text as its name and must have sent NameChanged.
TEST_F(AccessibilityTest, StatusLinesReadTheirTextAndAnnounceEachChange) {
    WriteSetting("eng");
    OpenDialog();
    RecordEvents();
    Command(IDC_CHOICE);
    Command(IDC_ENCRYPT);
    QWidget* status = dialog->GetDlgItem(IDC_STATUS)->Widget();
    QWidget* hint = dialog->GetDlgItem(IDC_HINT)->Widget();
    EXPECT_EQ(NodeOf(*dialog, IDC_STATUS), (Node{QAccessible::StaticText, "Choose a file to encrypt"}));
    EXPECT_EQ(NodeOf(*dialog, IDC_HINT), (Node{QAccessible::StaticText, "and then enter a key"}));
    EXPECT_TRUE(Heard(status, QAccessible::NameChanged));
    EXPECT_TRUE(Heard(hint, QAccessible::NameChanged));

    // Cleared so that only events of the language switch count.
    g_events.clear();
    Command(ID_LANG_GERMAN);
    EXPECT_TRUE(Heard(dialog->GetDlgItem(IDC_KEY)->Widget(), QAccessible::NameChanged))
        << "the key field's name follows its label into the new language";
    EXPECT_EQ(NodeOf(*dialog, IDC_KEY).name, NodeOf(*dialog, IDC_KEY_LABEL).name);
}

// The message box that ends the job is where the running state is sampled: the status line and the
// progress bar then share the running text as their name.
TEST_F(AccessibilityTest, TheRunningJobNamesTheStatusLineAndTheBar) {
    WriteSetting("eng");
    OpenDialog();
    std::vector<Node> atTheEnd;
    // Returning IDOK dismisses the box, letting the job's end go on.
    SetMessageBoxHandler([&](const CString&, const CString&, UINT) {
        atTheEnd = {NodeOf(*dialog, IDC_STATUS), NodeOf(*dialog, IDC_PROGRESS)};
        return IDOK;
    });
    Command(IDC_CHOICE);
    Command(IDC_ENCRYPT);
    ChooseNext(WriteFile("plan.txt", "some plain text"));
    Command(IDC_OPEN);
    TypeKey("abcde");
    Command(IDC_START);
    // The job runs while the event loop turns, so the test waits for the box instead of assuming
    // it came.
    ASSERT_TRUE(Await([&] { return !atTheEnd.empty(); }));
    const char* running = "Running encryption of a file. Waiting please...";
    EXPECT_EQ(atTheEnd, (std::vector<Node>{{QAccessible::StaticText, running}, {QAccessible::ProgressBar, running}}));
    EXPECT_TRUE(Await([&] { return NodeOf(*dialog, IDC_PROGRESS).name.empty(); }))
        << "the bar's name is blanked with the status line";
}

TEST_F(AccessibilityTest, TheAboutBoxReadsEveryLineAndHidesItsPicture) {
    std::vector<Node> children;
    Node window;
    // Runs while the modal box is shown: it records the box's window and children, then closes it
    // with IDOK so Command returns.
    SetModalDialogHook([&](CDialog& shown) {
        window = NodeOf(InterfaceOf(shown));
        children = ClientChildren(shown);
        shown.SendCommand(IDOK);
    });
    OpenDialog();
    Command(ID_HELP_ABOUT);
    // Without WriteSetting, unlike the next test, the window name is expected in the dialog's
    // starting language.
    EXPECT_EQ(window, (Node{QAccessible::Dialog, "O programe Zenfil"}));
    // The list has no entry for a picture: the box's image must not appear among the client
    // children at all.
    EXPECT_EQ(children, (std::vector<Node>{
                            {QAccessible::StaticText, "Zenfil v2.3 freeware"},
                            {QAccessible::StaticText, "All rights reserved."},
                            {QAccessible::Button, "OK"},
                            {QAccessible::StaticText, "autor@zenfil.invalid"},
                            {QAccessible::StaticText, g_textSlovak[TXT_DEDICATION]},
                            {QAccessible::StaticText, "Thanks to Oskar Vránik and Ela Brezná"},
                            {QAccessible::StaticText, "Greetings to Tamara Lipská"},
                        }));
}

// The help lines are compared in the order the client children come, one node per static line, and
// the button's name must come out without an access-key marker.
TEST_F(AccessibilityTest, TheHelpDialogReadsEveryLineWithoutTheAccessKeyMarker) {
    std::vector<Node> children;
    Node window;
    SetModalDialogHook([&](CDialog& shown) {
        window = NodeOf(InterfaceOf(shown));
        children = ClientChildren(shown);
        shown.SendCommand(IDOK);
    });
    WriteSetting("eng");
    OpenDialog();
    Command(ID_HELP_INFO);
    using enum QAccessible::Role;
    EXPECT_EQ(window, (Node{Dialog, "Help"}));
    EXPECT_EQ(
        children,
        (std::vector<Node>{
            {StaticText, "This program's serve for encrypt & decrypt a files."},
            {StaticText, "source file. It's name will be - 'koD_+ name of original file'."},
            {StaticText, "After choise of file launch encrypt. Encrypted file will set itselt into the file folder of"},
            {StaticText, "Zenfil v2.3 2003"},
            {StaticText, "In case of decrypt choose an encrypted file, which'll decrypt with the assistance of key."},
            {StaticText, "name it - 'DekoD_ + name of encrypted file'."},
            {StaticText,
             "Decrypted file will set itself into the file folder where encrypted file is find. Zenfil will"},
            {StaticText, "it. In case of encrypt you can enter the key with maximal 20 symbols of size. For"},
            {StaticText, "successful decrypt need know this key."},
            {StaticText, "Any reminders or questions welcome at my e-mail address."},
            {StaticText, "Radko."},
            {StaticText, "The file which will be decrypted have to contain prefix 'koD_'!!! Else Zenfil won't know"},
            {Button, "so fine, I think it's simple"},
        }));
}

}  // namespace
