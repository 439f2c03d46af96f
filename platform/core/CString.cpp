/*
 * Wipes every buffer before it is released or refilled, counts UTF-8 characters for field limits,
 * and loads string table text.
 */
#include "platform/core/CString.h"

#include "cipher/WipeMemory.h"
#include "codepage/Windows1250.h"
#include "platform/core/Resources.h"

CString& CString::operator=(const CString& other) {
    if (this != &other) {
        Wipe(m_text);
        m_text = other.m_text;
    }
    return *this;
}

CString& CString::operator=(CString&& other) noexcept {
    if (this != &other) {
        Wipe(m_text);
        m_text = std::move(other.m_text);
        // Whatever the moved-from string still holds is wiped as well.
        Wipe(other.m_text);
    }
    return *this;
}

void CString::Wipe(std::string& text) noexcept {
    // Resizing to capacity reaches bytes past the current end, left there by earlier longer text,
    // so they are wiped too.
    text.resize(text.capacity());
    WipeMemory(text.data(), text.size());
    text.clear();
}

int CString::CharacterCount() const {
    int count = 0;
    std::string_view rest = m_text;
    while (!rest.empty()) {
        char32_t character = 0;
        std::size_t used = DecodeUtf8(rest, character);
        // A malformed byte still occupies a place in the field.
        rest.remove_prefix(used == 0 ? 1 : used);
        ++count;
    }
    return count;
}

BOOL CString::LoadString(UINT id) {
    const StringResource* resource = FindStringResource(static_cast<int>(id));
    *this = CString(resource != nullptr ? resource->text : std::string());
    return resource != nullptr ? TRUE : FALSE;
}
