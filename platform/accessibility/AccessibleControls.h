#pragma once

// What screen readers learn of the layer's own widgets: a static control is
// a label named by its text (or a picture, left out of the tree), a dialog's
// window is a dialog named by its caption, and a control can take its name
// from a label beside it. Inside the layer only.

#include <QString>

class QWidget;

// Qt asks the factory installed last first, and QApplication installs its
// own for every widget: this one goes in after the application object is
// made, before the first dialog. Once is enough; more does no harm.
void InstallAccessibleInterfaces();

// The name a text gives a control: without the marker of its access key,
// and without the blanks that only place it on screen.
QString AccessibleNameOfText(const QString& text, bool marksAccessKey);

// A static control's text changed: screen readers hear of its new name, and
// every control it labels takes that name too.
void AnnounceStaticTextChanged(QWidget* label);

// The field's name follows the label's text from now on; a field has one
// label, the last one given.
void LinkAccessibleLabel(QWidget* field, QWidget* label);
