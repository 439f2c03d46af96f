#pragma once

// The remembered language: where it is kept, the code written for each
// language, and the rule that reads a language back from the stored bytes.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "lang/UiLanguage.h"

inline constexpr const char* kLanguageSettingKey = "SOFTWARE\\ZENFIL";

// The setting is read into a buffer of this size, cleared before the read.
inline constexpr std::size_t kLanguageSettingBufferSize = 64;

// "svk", "eng" or "deu"; empty for UILANG_NONE.
std::string_view LanguageCode(UiLanguage language);

// The languages that the first three bytes of the buffer name, in the order
// Slovak, English, German; the caller applies each in turn, so the last one
// wins. A language is named when any one of its code's three letters stands
// at its own place, so that a slightly damaged code still finds its language.
// Each code written by LanguageCode names only its own language. A null
// buffer names none. The buffer must hold at least three bytes.
std::vector<UiLanguage> LanguagesRecognised(const std::uint8_t* buffer);
