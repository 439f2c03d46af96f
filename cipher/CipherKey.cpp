#include "cipher/CipherKey.h"

#include "cipher/SecretText.h"
#include "codepage/Windows1250.h"

CipherKey::CipherKey(std::string_view keyBytes) : m_bytes(keyBytes) {}

CipherKey& CipherKey::operator=(const CipherKey& other) {
    if (this != &other) {
        WipeString(m_bytes);
        m_bytes = other.m_bytes;
    }
    return *this;
}

CipherKey::~CipherKey() {
    WipeString(m_bytes);
}

std::optional<CipherKey> CipherKey::FromTypedText(std::string_view utf8) {
    std::optional<std::string> bytes = Utf8ToWindows1250(utf8);
    if (!bytes) return std::nullopt;
    CipherKey key(*bytes);
    WipeString(*bytes);
    return key;
}
