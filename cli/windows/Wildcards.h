#pragma once

#include <string>
#include <string_view>
#include <vector>

// Whether name matches pattern, where '*' stands for any run of characters
// and '?' for one, letters compared as Windows compares names (without
// regard to case). "*.*" matches every name, as it always has on Windows.
bool MatchesWildcard(std::wstring_view pattern, std::wstring_view name);

// The names that a word with '*' or '?' in its last part matches in its
// folder, each with the folder part as typed, sorted as a folder lists
// them (by name, without regard to case). Hidden entries are left out, as
// a shell leaves out the names that start with a dot. A word without
// wildcards, or with one only in its folder part, or that matches nothing,
// is the only name: its job then reports it missing.
std::vector<std::wstring> ExpandWildcards(const std::wstring& word);
