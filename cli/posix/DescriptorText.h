#pragma once

#include <string_view>

// Writes all of the text to the descriptor, unbuffered, so that messages on
// standard error and the progress line never interleave out of order. False
// when it could not all be written.
bool WriteText(int fd, std::string_view text);

// The text and a line end.
bool WriteLine(int fd, std::string_view text);
