#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "cipher/WipeMemory.h"

// A key must not outlive its use in freed memory, where a core file, a
// swap partition or the next allocation could show it.

// Overwrites every byte the string's buffer holds, past its end too, and
// leaves it empty. The buffer itself is kept.
inline void WipeString(std::string& text) {
    text.resize(text.capacity());
    WipeMemory(text.data(), text.size());
    text.clear();
}

// Text that must not outlive its use, such as a typed key: wiped when it
// ends, moved without leaving a copy behind, and never copied by accident.
// Reserve what it will hold before filling it, so that growing it never
// frees a buffer that held a part of it.
class SecretText {
public:
    SecretText() = default;
    explicit SecretText(std::size_t capacity) { m_text.reserve(capacity); }
    SecretText(SecretText&& other) noexcept : m_text(std::move(other.m_text)) { WipeString(other.m_text); }
    SecretText& operator=(SecretText&& other) noexcept {
        if (this != &other) {
            WipeString(m_text);
            m_text = std::move(other.m_text);
            WipeString(other.m_text);
        }
        return *this;
    }
    SecretText(const SecretText&) = delete;
    SecretText& operator=(const SecretText&) = delete;
    ~SecretText() { WipeString(m_text); }

    const std::string& Text() const { return m_text; }
    std::string& Text() { return m_text; }

private:
    std::string m_text;
};
