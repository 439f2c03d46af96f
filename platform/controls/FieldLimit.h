#pragma once

class CWnd;

// Lets the user type at most this many characters into a single-line field;
// text the program put there before stays, however long. Any other control
// is left as it is.
void LimitFieldCharacters(CWnd& field, int characters);
