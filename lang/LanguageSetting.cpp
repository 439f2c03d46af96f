/*
 * Maps each language to a three-letter code for storage, and reads languages back from stored
 * bytes by a lenient letter-by-letter match. Both directions use kCodes, whose order fixes the
 * order of the result.
 */
#include "lang/LanguageSetting.h"

#include <array>

namespace {

struct LanguageCodeEntry {
    UiLanguage language;
    std::string_view code;
};

// In the order the recognition applies them.
constexpr std::array<LanguageCodeEntry, 3> kCodes = {{
    {UILANG_SLOVAK, "svk"},
    {UILANG_ENGLISH, "eng"},
    {UILANG_GERMAN, "deu"},
}};

// Reads code.size() bytes; one letter at its own place is enough. Stored "evk" matches Slovak by v
// and k and English by e, so both are returned, and English, coming last, wins.
bool AnyLetterInPlace(const std::uint8_t* buffer, std::string_view code) {
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (buffer[i] == static_cast<std::uint8_t>(code[i])) return true;
    }
    return false;
}

}  // namespace

std::string_view LanguageCode(UiLanguage language) {
    for (const auto& entry : kCodes) {
        if (entry.language == language) return entry.code;
    }
    return {};
}

std::vector<UiLanguage> LanguagesRecognised(const std::uint8_t* buffer) {
    std::vector<UiLanguage> recognised;
    if (buffer == nullptr) return recognised;
    for (const auto& entry : kCodes) {
        if (AnyLetterInPlace(buffer, entry.code)) recognised.push_back(entry.language);
    }
    return recognised;
}
