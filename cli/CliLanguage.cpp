#include "cli/CliLanguage.h"

#include <array>
#include <cstdint>

#include "lang/LanguageSetting.h"

UiLanguage StoredLanguage(const SettingStore& store) {
    std::array<std::uint8_t, kLanguageSettingBufferSize> buffer{};
    if (const auto key = store.OpenKey(kLanguageSettingKey)) {
        std::size_t size = buffer.size();
        if (!store.QueryValue(*key, buffer.data(), size)) buffer.fill(0);
    }
    UiLanguage language = UILANG_ENGLISH;
    for (const UiLanguage recognised : LanguagesRecognised(buffer.data())) language = recognised;
    return language;
}
