#pragma once

// The text lines of one dialog that share a font share a face: when one of
// them needs the condensed face to show whole, all of them take it, so that
// a paragraph spread over several lines does not change width mid-way.

class QWidget;

// Decided from the texts the lines hold now, when the dialog is shown; a
// text set later still condenses itself alone if it has to.
void GiveLinesOneFace(QWidget* client);
