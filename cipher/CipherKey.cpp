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
    // The bytes are made in the key that is returned, never in a string of
    // this frame that a move would leave them in.
    std::optional<CipherKey> key(std::in_place, std::string_view());
    if (!Utf8ToWindows1250(utf8, key->m_bytes)) key.reset();
    return key;
}
