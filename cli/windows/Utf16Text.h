#pragma once

#include <string>
#include <string_view>

// The program's text is UTF-8; Windows' own calls take UTF-16. Bytes that
// are not UTF-8 become U+FFFD, as does half of a surrogate pair, which no
// UTF-8 can hold.
std::wstring WideOf(std::string_view utf8);
std::string Utf8Of(std::wstring_view utf16);
