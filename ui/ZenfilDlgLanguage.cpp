// The interface language of the main dialog and its remembered setting.

#include <array>

#include "SettingStore.h"  // settings/posix or settings/windows
#include "lang/LanguageSetting.h"
#include "lang/TextTable.h"
#include "platform/application/InterfaceLanguage.h"
#include "res/ResourceIds.h"
#include "ui/ControllerState.h"
#include "ui/ZenfilDlg.h"

namespace {

// Slot k of the text table is the caption of the k-th control.
constexpr int kCaptionControls[] = {IDC_CHOICE, IDC_ENCRYPT, IDC_DECRYPT, IDC_OPEN, IDC_START, IDC_KEY_LABEL, IDC_END};

}  // namespace

void CZenfilDlg::RestoreLanguage() {
    const SettingStore store;
    if (!store.OpenKey(kLanguageSettingKey)) {
        // First start: remember Slovak. A store that cannot be written is
        // not reported; the read below then finds nothing.
        store.CreateKey(kLanguageSettingKey);
        store.SetValue(kLanguageSettingKey, LanguageCode(UILANG_SLOVAK));
    }
    std::array<std::uint8_t, kLanguageSettingBufferSize> buffer{};
    if (auto key = store.OpenKey(kLanguageSettingKey)) {
        std::size_t size = buffer.size();
        if (!store.QueryValue(*key, buffer.data(), size)) buffer.fill(0);
    }
    for (const UiLanguage language : LanguagesRecognised(buffer.data())) ApplyLanguage(language);
}

void CZenfilDlg::ApplyLanguage(UiLanguage language) {
    const TextTable* table = BuiltInTextTable(language);
    if (table == nullptr) return;
    g_textCurrent = *table;
    ShowLanguageMenu(MenuIdOf(language));
    SetCaptionsFromCurrentTexts();
    // The file chooser, the message boxes' buttons and the key field's note
    // speak the same language.
    SetInterfaceLanguage(LocaleCodeOf(language));
    SetRefusedCharacterNote(g_textCurrent[TXT_KEY_CHAR_REFUSED].c_str());
    NameControlsForScreenReaders();
    g_nLanguage = language;
}

void CZenfilDlg::ShowLanguageMenu(int menuId) {
    CMenu* previous = GetMenu();
    g_menuLanguage.LoadMenu(menuId);
    SetMenu(&g_menuLanguage);
    g_menuLanguage.Detach();
    if (previous != nullptr) previous->DestroyMenu();
}

void CZenfilDlg::SetCaptionsFromCurrentTexts() {
    for (std::size_t slot = 0; slot < std::size(kCaptionControls); ++slot) {
        if (CWnd* control = GetDlgItem(kCaptionControls[slot])) {
            control->SetWindowText(g_textCurrent[slot].c_str());
        }
    }
}

void CZenfilDlg::SaveLanguage(UiLanguage language) {
    SettingStore().SetValue(kLanguageSettingKey, LanguageCode(language));
}

void CZenfilDlg::SwitchLanguage(UiLanguage language) {
    // The base initialisation reloads the key field from the last exchange.
    CDialog::OnInitDialog();
    ApplyLanguage(language);
    if (CWnd* status = GetDlgItem(IDC_STATUS)) status->SetWindowText(" ");
    if (CWnd* hint = GetDlgItem(IDC_HINT)) hint->SetWindowText(" ");
    SaveLanguage(language);
}

void CZenfilDlg::OnLangSlovak() {
    SwitchLanguage(UILANG_SLOVAK);
}
void CZenfilDlg::OnLangEnglish() {
    SwitchLanguage(UILANG_ENGLISH);
}
void CZenfilDlg::OnLangGerman() {
    SwitchLanguage(UILANG_GERMAN);
}
