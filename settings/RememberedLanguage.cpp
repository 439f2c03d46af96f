/*
 * Reads the stored interface language without creating or changing the setting.
 */
#include "settings/RememberedLanguage.h"

#include <array>
#include <cstdint>

#include "lang/LanguageSetting.h"

UiLanguage RememberedLanguage(const SettingStore& store) {
    const std::optional<SettingKey> key = store.OpenKey(kLanguageSettingKey);
    if (!key) return UILANG_NONE;
    std::array<std::uint8_t, kLanguageSettingBufferSize> buffer{};
    std::size_t size = buffer.size();
    // A value that does not fit the buffer together with its zero fails the query and counts as no
    // language.
    if (!store.QueryValue(*key, buffer.data(), size)) return UILANG_NONE;
    const std::vector<UiLanguage> named = LanguagesRecognised(buffer.data());
    return named.empty() ? UILANG_NONE : named.back();
}
