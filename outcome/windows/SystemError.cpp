/*
 * Maps Win32 error codes to the cause table's slots. For any other code it fetches the system's
 * message through FormatMessageW, first in the language of the locale code, then with the system's
 * default choice, and last the code itself as a number. The message comes back in UTF-16, is
 * turned into UTF-8, and loses its trailing stop and line break.
 */
#include "outcome/SystemError.h"

#include <windows.h>

#include <string_view>

#include "cipher/windows/WideText.h"

namespace {

// ERROR_DISK_QUOTA_EXCEEDED, which MinGW's headers lack.
constexpr DWORD kDiskQuotaExceeded = 1295;

// A stick pulled out, a share whose server stopped or whose network went.
bool MediumGone(DWORD error) {
    switch (error) {
    case ERROR_NETNAME_DELETED:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_NOT_READY:
    case ERROR_BAD_NETPATH:
    case ERROR_NETWORK_UNREACHABLE:
    case ERROR_UNEXP_NET_ERR:
    case ERROR_BAD_NET_NAME:
    case ERROR_SEM_TIMEOUT:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_NO_MEDIA_IN_DRIVE:
    case ERROR_CONNECTION_ABORTED:
    case ERROR_IO_DEVICE:
        return true;
    default:
        return false;
    }
}

// Only "sk" and "de" have a language of their own; any other code falls back to US English.
LANGID LanguageOf(std::string_view localeCode) {
    if (localeCode == "sk") return MAKELANGID(LANG_SLOVAK, SUBLANG_DEFAULT);
    if (localeCode == "de") return MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);
    return MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
}

std::wstring MessageOf(DWORD error, LANGID language) {
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the buffer and writes its address into text, hence
    // the pointer-to-pointer cast; LocalFree releases it after the copy. IGNORE_INSERTS keeps
    // placeholders such as %1 from being expanded.
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, error, language, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // Zero means no message for that code in that language; the caller then tries again.
    if (length == 0 || text == nullptr) return {};
    std::wstring message(text, length);
    ::LocalFree(text);
    return message;
}

// The system's sentences end in a full stop and a line break; the cause's
// frame adds its own.
std::string WithoutEnding(std::string text) {
    // Strips every trailing newline, carriage return, space and full stop: "Access is denied.\r\n"
    // becomes "Access is denied".
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.')) {
        text.pop_back();
    }
    return text;
}

}  // namespace

std::optional<CauseTextSlot> CauseSlotOfSystemError(int code) {
    // Codes cross the shared interface as int and are read back here as DWORD.
    const auto error = static_cast<DWORD>(code);
    if (MediumGone(error)) return CAUSE_MEDIUM_GONE;
    switch (error) {
    case ERROR_WRITE_PROTECT:
        return CAUSE_READ_ONLY;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
        return CAUSE_NO_RIGHT;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case kDiskQuotaExceeded:
        return CAUSE_NO_SPACE;
    case ERROR_FILENAME_EXCED_RANGE:
        return CAUSE_NAME_TOO_LONG;
    case ERROR_FILE_TOO_LARGE:
        return CAUSE_FILE_TOO_BIG;
    case ERROR_TOO_MANY_OPEN_FILES:
        return CAUSE_TOO_MANY_OPEN_FILES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return CAUSE_IN_USE;
    default:
        return std::nullopt;
    }
}

// Windows has its messages in the languages installed; where the user's
// is not, its own language speaks.
std::string SystemErrorText(int error, const char* localeCode) {
    const auto code = static_cast<DWORD>(error);
    std::wstring message = MessageOf(code, LanguageOf(localeCode));
    // Language 0 lets FormatMessageW pick by its own default search order.
    if (message.empty()) message = MessageOf(code, 0);
    if (message.empty()) return "0x" + std::to_string(code);
    return WithoutEnding(Utf8FromWide(message));
}
