#pragma once

// The keys one typing mistake away from a typed key: one character changed
// (a letter's case and an accent added or left out among them), one
// missing, one extra, two neighbours swapped, and the whole key typed with
// Caps Lock on (every letter's case the other); over every character a key
// may hold, at the lengths a key may have. Each is given as the deciphering
// it does, made from tables shared by all of them, so that thousands cost
// little more than one. Every table and key here is wiped when it ends: any
// of these keys may be the right one.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cipher/ByteTable.h"

// One near key's deciphering of single bytes, and its inverse.
class NearKeyDecipher {
public:
    // The pass that holds the changed character, then the one after it,
    // between two tables shared by every key changed at that place.
    NearKeyDecipher(const ByteTable& before, const ByteTable& beforeInverse, const ByteTable& after,
                    const ByteTable& afterInverse, std::uint8_t added, std::uint8_t character, std::uint8_t previous,
                    bool atFront);
    // A key deciphering through whole tables of its own.
    NearKeyDecipher(const ByteTable& whole, const ByteTable& wholeInverse);

    std::uint8_t operator()(std::uint8_t enciphered) const {
        if (m_whole != nullptr) return (*m_whole)[enciphered];
        auto x = static_cast<std::uint8_t>(static_cast<std::uint8_t>((*m_before)[enciphered] - m_added) ^ m_character);
        if (!m_atFront) x = static_cast<std::uint8_t>(static_cast<std::uint8_t>(x - m_character) ^ m_previous);
        return (*m_after)[x];
    }

    // The enciphered byte this key deciphers into plain.
    std::uint8_t EncipheredOf(std::uint8_t plain) const {
        if (m_wholeInverse != nullptr) return (*m_wholeInverse)[plain];
        std::uint8_t x = (*m_afterInverse)[plain];
        if (!m_atFront) x = static_cast<std::uint8_t>((x ^ m_previous) + m_character);
        x = static_cast<std::uint8_t>((x ^ m_character) + m_added);
        return (*m_beforeInverse)[x];
    }

    ByteTable Table() const;

private:
    const ByteTable* m_before = nullptr;
    const ByteTable* m_beforeInverse = nullptr;
    const ByteTable* m_after = nullptr;
    const ByteTable* m_afterInverse = nullptr;
    const ByteTable* m_whole = nullptr;
    const ByteTable* m_wholeInverse = nullptr;
    std::uint8_t m_added = 0;
    std::uint8_t m_character = 0;
    std::uint8_t m_previous = 0;
    bool m_atFront = false;
};

// True from visit ends the walk.
using NearKeyVisit = std::function<bool(const NearKeyDecipher&)>;

// Walks the near keys of keyBytes (the typed key in Windows-1250); true when
// a visit said so.
bool ForEachNearKey(std::string_view keyBytes, const NearKeyVisit& visit);

// keyBytes with every letter's case turned, as Caps Lock types it: what
// Shift gives when Caps Lock is on (Windows-1250).
std::string CapsLockOf(std::string_view keyBytes);

// The bytes a key may hold: those of Windows-1250 that stand for a character
// one can type (no control character, none the code page leaves undefined).
const std::vector<std::uint8_t>& KeyCharacters();
