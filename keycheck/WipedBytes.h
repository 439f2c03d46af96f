#pragma once

// Bytes that are as secret as the key they came from (a deciphered head, a
// near key's text): wiped when they end, on every path.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "cipher/WipeMemory.h"

class WipedBytes {
public:
    explicit WipedBytes(std::size_t size) : m_bytes(size) {}
    explicit WipedBytes(std::span<const std::uint8_t> copied) : m_bytes(copied.begin(), copied.end()) {}
    WipedBytes(const WipedBytes&) = delete;
    WipedBytes& operator=(const WipedBytes&) = delete;
    ~WipedBytes() {
        if (!m_bytes.empty()) WipeMemory(m_bytes.data(), m_bytes.size());
    }

    std::uint8_t* Data() { return m_bytes.data(); }
    std::size_t Size() const { return m_bytes.size(); }
    std::span<const std::uint8_t> Bytes() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;  // never resized, so nothing is left behind in freed memory
};
