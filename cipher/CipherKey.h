#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The key bytes k[0..L-1] followed by the terminating zero k[L], which the
// transform reads as the addend of its last pass. Its bytes are wiped when
// it ends.
class CipherKey {
public:
    explicit CipherKey(std::string_view keyBytes);
    CipherKey(const CipherKey& other) = default;
    CipherKey& operator=(const CipherKey& other);
    ~CipherKey();

    // The typed text in Windows-1250, one byte per character. A character the
    // code page lacks refuses the whole key: a substituted '?' would encipher
    // under a key the user never typed.
    static std::optional<CipherKey> FromTypedText(std::string_view utf8);

    const std::string& Bytes() const { return m_bytes; }

    // k[j] for 0 <= j <= L; k[L] is the terminating zero.
    std::uint8_t At(std::size_t j) const { return static_cast<std::uint8_t>(m_bytes[j]); }

    std::size_t Length() const { return m_bytes.size(); }

private:
    std::string m_bytes;
};
