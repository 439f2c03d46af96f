#pragma once

#include <cstddef>
#include <string_view>

// The program's own two streams. Text is UTF-8 everywhere in the program;
// each system shows it the way its terminal reads it.
enum class TextStream {
    Output,
    Error
};

// Writes all of the text to the stream, unbuffered, so that messages on
// standard error and the progress line never interleave out of order. False
// when it could not all be written.
bool WriteText(TextStream stream, std::string_view text);

// The text and a line end.
bool WriteLine(TextStream stream, std::string_view text);

// Whether a person reads the stream on a terminal (or a console window).
bool IsTerminal(TextStream stream);

// How many columns the terminal shows the stream in; 80 where it cannot tell.
std::size_t TerminalColumns(TextStream stream);
