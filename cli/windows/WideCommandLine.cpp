/*
 * Splits a UTF-16 command line into words. ProgramName takes the first word, toggling quotes but
 * keeping backslashes. After SkipBlanks, NextWord takes each further word. All three consume the
 * same view, so each call starts where the last one stopped.
 */
#include "cli/windows/WideCommandLine.h"

namespace {

bool IsBlank(wchar_t unit) {
    return unit == L' ' || unit == L'\t';
}

std::wstring ProgramName(std::wstring_view& rest) {
    std::wstring name;
    bool quoted = false;
    while (!rest.empty() && (quoted || !IsBlank(rest.front()))) {
        if (rest.front() == L'"') {
            quoted = !quoted;
        } else {
            name += rest.front();
        }
        rest.remove_prefix(1);
    }
    return name;
}

// One word from the front of rest, which starts at its first unit.
std::wstring NextWord(std::wstring_view& rest) {
    std::wstring word;
    bool quoted = false;
    while (!rest.empty() && (quoted || !IsBlank(rest.front()))) {
        // Only a run of backslashes that ends at a quote is halved. Three backslashes and a quote
        // give one backslash and a literal quote; two give one backslash and toggle quoting.
        std::size_t backslashes = 0;
        while (backslashes < rest.size() && rest[backslashes] == L'\\') ++backslashes;
        if (backslashes < rest.size() && rest[backslashes] == L'"') {
            word.append(backslashes / 2, L'\\');
            rest.remove_prefix(backslashes);
            if (backslashes % 2 == 1) {
                word += L'"';
            } else if (quoted && rest.size() > 1 && rest[1] == L'"') {
                word += L'"';
                rest.remove_prefix(1);
            } else {
                quoted = !quoted;
            }
            rest.remove_prefix(1);
        } else if (backslashes > 0) {
            word.append(backslashes, L'\\');
            rest.remove_prefix(backslashes);
        } else {
            word += rest.front();
            rest.remove_prefix(1);
        }
    }
    return word;
}

void SkipBlanks(std::wstring_view& rest) {
    while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
}

}  // namespace

std::vector<std::wstring> SplitCommandLine(std::wstring_view line) {
    std::vector<std::wstring> words;
    // An empty line gives no words, not even an empty program name.
    if (line.empty()) return words;
    words.push_back(ProgramName(line));
    for (SkipBlanks(line); !line.empty(); SkipBlanks(line)) words.push_back(NextWord(line));
    return words;
}
