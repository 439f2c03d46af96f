#pragma once

// Whether a name matches a glob of the shared-mime-info database, read as
// the POSIX C locale reads it with no flags: byte by byte, '*' any run of
// bytes, '?' any one byte, '[...]' one byte of a set (ranges, '!' or '^'
// to negate, a ']' first stands for itself, an unclosed '[' for itself),
// '\' quoting the byte after it. Neither '/' nor a leading '.' is special.
// Classes, equivalence classes and collating symbols inside a set
// ("[:digit:]", "[=a=]", "[.a.]") are not read as such: the database uses
// none. Both strings end at a NUL byte, as C strings would.

#include <string_view>

bool GlobMatches(std::string_view pattern, std::string_view name);
