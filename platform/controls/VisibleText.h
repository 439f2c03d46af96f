#pragma once

// Words from outside (a file's name, a dropped address, a file kind's
// description from the MIME database) as they may stand inside a message
// box: with the stand-ins the path field shows them with, so that a
// right-to-left override cannot make "report\u202Efdp.exe" read as
// "report.exe.pdf", nor a newline start a line of its own in the message.
// The message's own text is left as it is: its line breaks are meant.

#include <string>
#include <string_view>

// The UTF-8 text with the stand-ins of WithVisibleControls; bytes that are
// not UTF-8 become U+FFFD, as they do in the path field.
std::string VisibleInMessage(std::string_view utf8);
