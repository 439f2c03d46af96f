// The remembered language at start and the language commands.

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "ZenfilDialogFixture.h"
#include "lang/TextTable.h"
#include "lang/UiLanguage.h"
#include "res/ResourceIds.h"
#include "ui/ControllerState.h"

namespace {

// Fixture with helpers that read the dialog's menu bar and check the global language together with
// the captions that follow from it.
class LanguageTest : public ZenfilDialogTest {
protected:
    // Reads the caption of the top-level menu entry at the given position. A dialog without a menu
    // yields "<no menu>", so the comparison fails with a readable value instead of dereferencing
    // null.
    std::string MenuEntry(int position) const {
        CMenu* menu = dialog->GetMenu();
        return menu != nullptr ? menu->GetMenuString(position, MF_BYPOSITION).str() : "<no menu>";
    }

    // Checks the global language, the Choice caption and both top-level menu entries in one call,
    // so each switch below verifies the whole visible set at once.
    void ExpectLanguage(UiLanguage language, const char* choiceCaption, const char* languageMenu,
                        const char* helpMenu) {
        EXPECT_EQ(g_nLanguage, language);
        EXPECT_EQ(Text(IDC_CHOICE), choiceCaption);
        EXPECT_EQ(MenuEntry(0), languageMenu);
        EXPECT_EQ(MenuEntry(1), helpMenu);
    }
};

// How the setting is prepared before the dialog opens: absent, present as a key holding no value,
// or holding the given string.
enum class Setting {
    Missing,
    KeyWithoutValue,
    Value
};

// One start scenario. settingAfter is what ReadSetting must return once the dialog has opened;
// nullopt means the key still holds no value.
struct StartCase {
    const char* name;
    Setting kind;
    const char* value;
    UiLanguage language;
    const char* choiceCaption;
    const char* languageMenu;
    std::optional<std::string> settingAfter;
};

// The rows show that "eng" and "deu" pick their languages, and that "ENG", "" and a key with no
// value pick none while the Slovak template captions stay. The inexact "sk", "xng" and "seg" still
// pick a language. Only a missing setting is written, as "svk".
TEST_F(LanguageTest, TheRememberedLanguageIsAppliedAtStart) {
    const StartCase cases[] = {
        {"first start", Setting::Missing, "", UILANG_SLOVAK, "&Výber", "&Jazyk", "svk"},
        {"english", Setting::Value, "eng", UILANG_ENGLISH, "&Choice", "&Language", "eng"},
        {"german", Setting::Value, "deu", UILANG_GERMAN, "&Auswahl", "&Sprache", "deu"},
        {"upper case", Setting::Value, "ENG", UILANG_NONE, "&Výber", "&Jazyk", "ENG"},
        {"empty", Setting::Value, "", UILANG_NONE, "&Výber", "&Jazyk", ""},
        {"two letters", Setting::Value, "sk", UILANG_SLOVAK, "&Výber", "&Jazyk", "sk"},
        {"one letter in place", Setting::Value, "xng", UILANG_ENGLISH, "&Choice", "&Language", "xng"},
        {"every test succeeds", Setting::Value, "seg", UILANG_GERMAN, "&Auswahl", "&Sprache", "seg"},
        {"key without value", Setting::KeyWithoutValue, "", UILANG_NONE, "&Výber", "&Jazyk", std::nullopt},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The dialog is destroyed before its config folder is removed, so nothing it still holds
        // is written back into the fresh folder.
        dialog.reset();
        std::filesystem::remove_all(configRoot / "zenfil");
        // The text table and language are globals that outlive the dialog. Resetting them keeps
        // the previous case's language from leaking into this one.
        g_textCurrent = TextTable{};
        g_nLanguage = UILANG_NONE;
        if (c.kind == Setting::Value) WriteSetting(c.value);
        if (c.kind == Setting::KeyWithoutValue) CreateSettingKeyWithoutValue();

        OpenDialog();

        EXPECT_EQ(g_nLanguage, c.language);
        EXPECT_EQ(Text(IDC_CHOICE), c.choiceCaption);
        EXPECT_EQ(MenuEntry(0), c.languageMenu);
        EXPECT_EQ(Text(IDC_STATUS), "");
        EXPECT_EQ(Text(IDC_HINT), "");
        EXPECT_EQ(ReadSetting(), c.settingAfter) << "the setting is created once, never repaired";
        // With no language chosen the text table stays empty, so every lookup, such as the
        // too-short-key message, yields an empty string.
        if (c.language == UILANG_NONE) {
            EXPECT_EQ(g_textCurrent[TXT_KEY_TOO_SHORT], "");
        }
    }
}

// Each caption from the English table must replace its template, and the help submenu must be
// translated too, not only the menu bar.
TEST_F(LanguageTest, EnglishCaptionsAndMenuReplaceTheTemplates) {
    WriteSetting("eng");
    OpenDialog();
    const std::pair<int, const char*> captions[] = {
        {IDC_CHOICE, "&Choice"}, {IDC_ENCRYPT, "E&ncrypt"}, {IDC_DECRYPT, "&Decrypt"}, {IDC_OPEN, "...&Open"},
        {IDC_START, "&Start"},   {IDC_KEY_LABEL, "Key"},    {IDC_END, "&End"},
    };
    for (const auto& [id, caption] : captions) EXPECT_EQ(Text(id), caption) << "control " << id;
    ExpectLanguage(UILANG_ENGLISH, "&Choice", "&Language", "&Help");
    CMenu* help = dialog->GetMenu()->GetSubMenu(1);
    ASSERT_NE(help, nullptr);
    // In a menu string "&&" is an escaped ampersand, so this entry is shown as "Help & info".
    EXPECT_EQ(help->GetMenuString(0, MF_BYPOSITION).str(), "&Help && info");
}

// The dialog is put in encrypt mode with a typed but unused key, then switched. Enabled states and
// g_bEncryptMode survive, status and hint become a single space, and the key field shows the last
// exchanged value, not the typed text.
TEST_F(LanguageTest, ACommandSwitchesKeepsTheStateAndIsRemembered) {
    WriteSetting("svk");
    OpenDialog();
    Command(IDC_CHOICE);
    Command(IDC_ENCRYPT);
    TypeKey("typed, never started");

    Command(ID_LANG_GERMAN);

    ExpectLanguage(UILANG_GERMAN, "&Auswahl", "&Sprache", "&Hilfe");
    EXPECT_EQ(Text(IDC_STATUS), " ");
    EXPECT_EQ(Text(IDC_HINT), " ");
    EXPECT_TRUE(Enabled(IDC_ENCRYPT));
    EXPECT_FALSE(Enabled(IDC_DECRYPT));
    EXPECT_TRUE(Enabled(IDC_OPEN));
    EXPECT_TRUE(Enabled(IDC_KEY));
    EXPECT_EQ(g_bEncryptMode, 1);
    EXPECT_EQ(Text(IDC_KEY), "") << "the field is reloaded from the last exchange";
    EXPECT_EQ(ReadSetting(), "deu");

    // The status text of a later command is German, so the whole text table is swapped, not only
    // the captions.
    Command(IDC_ENCRYPT);
    EXPECT_EQ(Text(IDC_STATUS), "Sie auswählen den Komplex zu krypten");

    // Issuing the same language twice in a row must leave the same state and setting as issuing it
    // once.
    Command(ID_LANG_ENGLISH);
    Command(ID_LANG_ENGLISH);
    ExpectLanguage(UILANG_ENGLISH, "&Choice", "&Language", "&Help");
    EXPECT_EQ(ReadSetting(), "eng");
    Command(ID_LANG_SLOVAK);
    ExpectLanguage(UILANG_SLOVAK, "&Výber", "&Jazyk", "&Pomoc");
    EXPECT_EQ(ReadSetting(), "svk");
}

// After a finished job the key is edited, then the already active language is chosen again. The
// field returns to the key used at the last start, while the chosen path and g_strFileName stay.
TEST_F(LanguageTest, ASwitchBringsBackTheKeyOfTheLastStart) {
    WriteSetting("eng");
    const auto file = WriteFile("a.txt", "data");
    OpenDialog();
    Command(IDC_CHOICE);
    Command(IDC_ENCRYPT);
    ChooseNext(file);
    Command(IDC_OPEN);
    TypeKey("used key");
    Command(IDC_START);
    TypeKey("edited afterwards");
    Command(ID_LANG_ENGLISH);
    EXPECT_EQ(Text(IDC_KEY), "used key");
    EXPECT_EQ(Text(IDC_PATH), file.string()) << "the chosen file stays";
    EXPECT_EQ(g_strFileName.str(), "a.txt");
}

// An unrecognised setting leaves the language unset under the Slovak template menu. Its commands
// still switch, and the setting is then written as "eng".
TEST_F(LanguageTest, WithoutLanguageTheTemplateMenuStillSwitches) {
    WriteSetting("ENG");
    OpenDialog();
    ExpectLanguage(UILANG_NONE, "&Výber", "&Jazyk", "&Pomoc");
    Command(ID_LANG_ENGLISH);
    ExpectLanguage(UILANG_ENGLISH, "&Choice", "&Language", "&Help");
    EXPECT_EQ(ReadSetting(), "eng");
}

// The buttons of the real chooser that opens next, without their
// mnemonics; the chooser is cancelled at once.
std::shared_ptr<QStringList> ButtonsOfNextChooser() {
    // The list is shared so the timer callback can fill it after this function has returned. The
    // caller reads it only after the command that opened the chooser has returned.
    auto buttons = std::make_shared<QStringList>();
    // A zero timeout runs once events are processed, which happens inside the chooser's modal
    // loop, so the chooser is then the active modal widget. If no file dialog is modal the list
    // stays empty and the caller's comparison fails.
    QTimer::singleShot(0, [buttons] {
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (chooser == nullptr) return;
        for (QDialogButtonBox* box : chooser->findChildren<QDialogButtonBox*>()) {
            for (QAbstractButton* button : box->buttons()) *buttons << button->text().remove('&');
        }
        // Sorting makes the comparison independent of the order the button boxes lay out their
        // buttons.
        buttons->sort();
        // Rejecting ends the modal loop, so the Command(IDC_OPEN) that opened the chooser can
        // return.
        chooser->reject();
    });
    return buttons;
}

TEST_F(LanguageTest, TheChooserSpeaksTheInterfaceLanguage) {
    WriteSetting("deu");
    OpenDialog();
    // With the handler cleared, IDC_OPEN shows the real chooser that ButtonsOfNextChooser
    // inspects.
    SetFileChooserHandler(nullptr);
    const struct {
        int languageCommand;  // 0: the language restored at start
        QStringList buttons;  // sorted
    } cases[] = {
        {0, {"Abbrechen", "Öffnen"}},
        {ID_LANG_ENGLISH, {"Cancel", "Open"}},
        {ID_LANG_SLOVAK, {"Otvoriť", "Zrušiť"}},
        {ID_LANG_GERMAN, {"Abbrechen", "Öffnen"}},
    };
    // The German row comes after Slovak, so the chooser must follow a switch back, not only the
    // language restored at start.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.languageCommand);
        if (c.languageCommand != 0) Command(c.languageCommand);
        Command(IDC_CHOICE);
        Command(IDC_ENCRYPT);
        const auto buttons = ButtonsOfNextChooser();
        Command(IDC_OPEN);
        EXPECT_EQ(*buttons, c.buttons);
    }
}

}  // namespace
