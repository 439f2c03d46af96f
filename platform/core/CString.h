#pragma once

// The window code's string: UTF-8 bytes, compared and joined as bytes.

#include <string>

#include "platform/core/WinTypes.h"

// Any of them may hold a typed key, so none leaves its text behind in
// memory it gives back: each wipes its buffer when it ends or takes other
// text, and a string it is moved from.
class CString {
public:
    CString() = default;
    CString(const char* text) : m_text(text != nullptr ? text : "") {}
    CString(std::string text) : m_text(std::move(text)) { Wipe(text); }
    CString(const CString& other) = default;
    CString(CString&& other) noexcept : m_text(std::move(other.m_text)) { Wipe(other.m_text); }
    CString& operator=(const CString& other);
    CString& operator=(CString&& other) noexcept;
    ~CString() { Wipe(m_text); }

    bool operator==(const CString& other) const { return m_text == other.m_text; }
    bool operator!=(const CString& other) const { return m_text != other.m_text; }
    bool operator==(const char* other) const { return m_text == (other ? other : ""); }
    CString& operator+=(const CString& other) {
        m_text += other.m_text;
        return *this;
    }
    friend CString operator+(CString left, const CString& right) { return left += right; }

    BOOL IsEmpty() const { return m_text.empty(); }
    int GetLength() const { return static_cast<int>(m_text.size()); }
    // Characters, not bytes: a field's limit counts what the user typed.
    int CharacterCount() const;

    // The string table's text; empty and FALSE when the table has none.
    BOOL LoadString(UINT id);

    operator const char*() const { return m_text.c_str(); }
    const std::string& str() const { return m_text; }

private:
    static void Wipe(std::string& text) noexcept;

    std::string m_text;
};
