#pragma once

// The points where a test stands in for the person in front of the screen.
// An empty function restores the real behaviour.

#include <functional>
#include <optional>
#include <string>

#include "platform/core/CString.h"

class CDialog;

// Answers message boxes: returns the button id and sees text, caption, style.
void SetMessageBoxHandler(std::function<int(const CString& text, const CString& caption, UINT style)> handler);
// Answers the open-file chooser: a path accepts that file (with the real
// consequences), nullopt cancels.
void SetFileChooserHandler(std::function<std::optional<std::string>()> handler);
// Hears the beep a control gives when it refuses input.
void SetBeepHandler(std::function<void()> handler);
// Called once each modal run has started and its dialog is shown.
void SetModalDialogHook(std::function<void(CDialog&)> hook);
