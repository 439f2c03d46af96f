#pragma once

#include <windows.h>

// The system's font behind a CFont.
struct FontObject {
    HFONT font = nullptr;
    ~FontObject() {
        if (font != nullptr) ::DeleteObject(font);
    }
};
