#include "cipher/CipherKey.h"

#include "codepage/Windows1250.h"

CipherKey::CipherKey(std::string_view keyBytes) : m_bytes(keyBytes) {}

std::optional<CipherKey> CipherKey::FromTypedText(std::string_view utf8) {
    const std::optional<std::string> bytes = Utf8ToWindows1250(utf8);
    if (!bytes) return std::nullopt;
    return CipherKey(*bytes);
}
