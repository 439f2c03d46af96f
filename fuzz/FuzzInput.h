#pragma once

// Splits a fuzzer's input into lines, so that seed files stay readable: the
// first lines carry the short fields (a name, a key), the rest is the body.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : m_rest(reinterpret_cast<const char*>(data), size) {}

    // Up to the next '\n' (not included); the whole rest when there is none.
    std::string_view NextLine() {
        const std::size_t end = m_rest.find('\n');
        const std::string_view line = m_rest.substr(0, end);
        m_rest.remove_prefix(end == std::string_view::npos ? m_rest.size() : end + 1);
        return line;
    }

    std::span<const std::uint8_t> Rest() const {
        return {reinterpret_cast<const std::uint8_t*>(m_rest.data()), m_rest.size()};
    }

private:
    std::string_view m_rest;
};
