// What only shows with real Qt events: a choice from the menu bar that
// replaces that very menu bar, and a dialog left alone.

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <memory>

#include "WindowWaits.h"
#include "ZenfilDialogFixture.h"
#include "lang/UiLanguage.h"
#include "res/ResourceIds.h"

namespace {

// Counts paint events on every object it is installed on as a filter.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        // The base filter returns false, so every counted paint still reaches its widget.
        return QObject::eventFilter(watched, event);
    }
};

// Only visible menu bars are searched, so a bar that was replaced but not yet deleted is skipped.
// The match is on the exact text, including the ampersand, and the first action found wins.
// Returns nullptr when no visible bar has the action.
QAction* MenuBarAction(QWidget* window, const QString& text) {
    for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        if (!bar->isVisible()) continue;
        for (QMenu* menu : bar->findChildren<QMenu*>()) {
            for (QAction* action : menu->actions()) {
                if (action->text() == text) return action;
            }
        }
    }
    return nullptr;
}

// Ten rounds of processing events and then flushing deleteLater requests. Each round lets events
// posted by the previous one run, and lets widgets scheduled for deletion actually go.
void SettleEvents() {
    for (int round = 0; round < 10; ++round) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

using WindowLifeTest = ZenfilDialogTest;

TEST_F(WindowLifeTest, ALanguageChosenFromTheMenuBarReplacesThatMenuBar) {
    WriteSetting("eng");
    OpenDialog();
    // English is picked twice, so picking the language already shown must also work. The action is
    // looked up again each time because the previous pick may have replaced the bar.
    for (const char* language : {"&Deutch", "&Slovensky", "&English", "&English"}) {
        QAction* action = MenuBarAction(dialog->Widget(), language);
        ASSERT_NE(action, nullptr) << language;
        action->trigger();
        SettleEvents();
    }
    EXPECT_EQ(g_nLanguage, UILANG_ENGLISH);
    EXPECT_EQ(Text(IDC_CHOICE), "&Choice");
    // This counts every QMenuBar child, hidden ones included, so a replaced bar that was never
    // deleted would fail here.
    EXPECT_EQ(dialog->Widget()->findChildren<QMenuBar*>().size(), 1) << "the replaced bars are gone";
}

TEST_F(WindowLifeTest, ADialogLeftAloneStopsPainting) {
    WriteSetting("eng");
    OpenDialog();
    SettleEvents();
    // The counter is installed only after the first settle, so the paints of opening are not
    // counted. Any paint during the two later settles means painting keeps scheduling more
    // painting.
    PaintCounter counter;
    for (QWidget* widget : dialog->Widget()->findChildren<QWidget*>()) widget->installEventFilter(&counter);
    dialog->Widget()->installEventFilter(&counter);
    SettleEvents();
    SettleEvents();
    EXPECT_EQ(counter.paints, 0) << "painting the buttons must not ask for another paint";
}

// Sends the request a right click makes on the control, and tells whether a
// popup menu came up (it is closed again at once).
bool RightClickShowsAPopup(QWidget* control) {
    // The flag is shared with the timer's copy of the lambda, so it stays valid wherever the
    // zero-delay timer fires, whether inside a popup's own loop or during the settle below.
    auto shown = std::make_shared<bool>(false);
    QTimer::singleShot(0, [shown] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            *shown = true;
            popup->close();
        }
    });
    // The point (3, 3) lies inside the control, and its global position is what a popup opened by
    // a real click would use.
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(3, 3), control->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(control, &request);
    SettleEvents();
    return *shown;
}

TEST_F(WindowLifeTest, ARightClickOnAnyButtonShowsTheMenuEvenWhenItIsDisabled) {
    WriteSetting("eng");
    OpenDialog();
    // Disabled controls get no special case. The failure message marks them, since a disabled
    // widget is where the context request is most likely to be lost.
    for (const int id : {IDC_START, IDC_ENCRYPT, IDC_CHOICE, IDC_STATUS}) {
        QWidget* control = dialog->GetDlgItem(id)->Widget();
        EXPECT_TRUE(RightClickShowsAPopup(control)) << "control " << id << (control->isEnabled() ? "" : " (disabled)");
    }
}

TEST_F(WindowLifeTest, ALetterTypedInTheMenuBarPressesNoButton) {
    WriteSetting("eng");
    OpenDialog();
    ASSERT_TRUE(ActivateAndWait(dialog->Widget()));
    QWindow* window = dialog->Widget()->windowHandle();
    // The wait checks that the Alt+L press opened a popup before Escape is sent to that popup.
    QTest::keyClick(window, Qt::Key_L, Qt::AltModifier);  // opens the Language menu
    ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
    SettleEvents();
    // After Escape the menu bar may still hold the keyboard, so a plain E must go to the bar and
    // not press End. The dialog still being visible shows End did nothing.
    QTest::keyClick(window, Qt::Key_E);  // the End button's letter
    SettleEvents();
    EXPECT_TRUE(dialog->IsWindowVisible()) << "the letter belongs to the menu bar, not to End";
}

}  // namespace
