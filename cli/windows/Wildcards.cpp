#include "cli/windows/Wildcards.h"

#include <windows.h>

#include <algorithm>

namespace {

bool SameLetter(wchar_t a, wchar_t b) {
    return a == b || ::CompareStringOrdinal(&a, 1, &b, 1, TRUE) == CSTR_EQUAL;
}

bool HasWildcard(std::wstring_view text) {
    return text.find_first_of(L"*?") != std::wstring_view::npos;
}

// Up to and including the last separator, or the drive of "C:name".
std::size_t FolderPartLength(std::wstring_view word) {
    const std::size_t separator = word.find_last_of(L"\\/");
    if (separator != std::wstring_view::npos) return separator + 1;
    return word.size() >= 2 && word[1] == L':' ? 2 : 0;
}

bool ListedBefore(const std::wstring& a, const std::wstring& b) {
    const int order =
        ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE);
    if (order != CSTR_EQUAL) return order == CSTR_LESS_THAN;
    return a < b;
}

// The names that match in the folder, without the folder part. The system's
// own search also matches the short 8.3 names that it gives long ones, so
// that "*.doc" would find "report.docx"; each name it finds is checked
// against the pattern again.
std::vector<std::wstring> MatchingNames(const std::wstring& word, std::wstring_view pattern) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileExW(word.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                                             FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring_view name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0) continue;
        if (MatchesWildcard(pattern, name)) names.emplace_back(name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return names;
}

}  // namespace

bool MatchesWildcard(std::wstring_view pattern, std::wstring_view name) {
    if (pattern == L"*.*") pattern = L"*";
    // The usual backtracking match: only the last '*' seen is ever retried.
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starAt = std::wstring_view::npos;
    std::size_t retryFrom = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == L'*') {
            starAt = p++;
            retryFrom = n;
        } else if (p < pattern.size() && (pattern[p] == L'?' || SameLetter(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (starAt != std::wstring_view::npos) {
            p = starAt + 1;
            n = ++retryFrom;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') ++p;
    return p == pattern.size();
}

std::vector<std::wstring> ExpandWildcards(const std::wstring& word) {
    const std::size_t folderLength = FolderPartLength(word);
    const std::wstring_view folder = std::wstring_view(word).substr(0, folderLength);
    const std::wstring_view pattern = std::wstring_view(word).substr(folderLength);
    if (!HasWildcard(pattern) || HasWildcard(folder)) return {word};

    std::vector<std::wstring> names = MatchingNames(word, pattern);
    if (names.empty()) return {word};
    std::sort(names.begin(), names.end(), ListedBefore);
    for (std::wstring& name : names) name.insert(0, folder);
    return names;
}
