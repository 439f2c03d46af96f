#pragma once

// How many terminal columns text takes, as terminals draw it whatever the
// locale: East Asian wide characters and emoji take two, combining marks
// and joiners none, everything else one. A byte that is not UTF-8 counts as
// one column, as terminals show a replacement for it.

#include <cstddef>
#include <string>
#include <string_view>

std::size_t ColumnsOf(char32_t character);

std::size_t DisplayColumns(std::string_view utf8);

// The end of the text in at most `columns` columns: the text itself when it
// fits, else "…" and as many whole characters from its end as fit after it.
std::string LastColumns(std::string_view utf8, std::size_t columns);
