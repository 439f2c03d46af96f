#pragma once

class CWnd;

// Puts the keyboard focus into an edit field with all its text selected, so
// that what the user types next replaces it.
void SelectWholeField(CWnd& field);
