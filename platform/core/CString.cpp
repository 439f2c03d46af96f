#include "platform/core/CString.h"

#include "codepage/Windows1250.h"
#include "platform/core/Resources.h"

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
    m_text = resource != nullptr ? resource->text : std::string();
    return resource != nullptr ? TRUE : FALSE;
}
