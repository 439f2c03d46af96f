/*
 * On Windows the constants come from windows.h and commctrl.h; elsewhere DWORD is a 32-bit
 * unsigned integer and each style is an inline constexpr of the same name, so template data
 * compiles alike on both.
 */
#pragma once

// Style bits of windows and controls, with the values the dialog templates
// are written in; the layer reads them to decide how a control behaves.

#if defined(_WIN32)
// On Windows they are the system's own, with its types.
#include <windows.h>
// windows.h first
#include <commctrl.h>
#else
#include <cstdint>

using DWORD = std::uint32_t;

// Windows
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
// WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so test it with (style & WS_CAPTION) ==
// WS_CAPTION.
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
// This is the same bit as WS_GROUP; which one a style means depends on whether it belongs to a
// top-level window or a control.
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;

inline constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
inline constexpr DWORD WS_EX_STATICEDGE = 0x00020000;
inline constexpr DWORD WS_EX_APPWINDOW = 0x00040000;

// Dialogs
inline constexpr DWORD DS_SETFONT = 0x00000040;
inline constexpr DWORD DS_MODALFRAME = 0x00000080;
inline constexpr DWORD DS_3DLOOK = 0x00000004;

// Static controls
inline constexpr DWORD SS_LEFT = 0x00000000;
inline constexpr DWORD SS_CENTER = 0x00000001;
inline constexpr DWORD SS_RIGHT = 0x00000002;
// SS_BITMAP is a type under SS_TYPEMASK, not a flag, so test it with (style & SS_TYPEMASK) ==
// SS_BITMAP; a bare & would also be true for SS_RIGHT.
inline constexpr DWORD SS_BITMAP = 0x0000000E;
inline constexpr DWORD SS_TYPEMASK = 0x0000001F;
inline constexpr DWORD SS_NOPREFIX = 0x00000080;
inline constexpr DWORD SS_CENTERIMAGE = 0x00000200;

// Buttons
inline constexpr DWORD BS_PUSHBUTTON = 0x00000000;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x00000001;
// BS_OWNERDRAW is likewise compared under BS_TYPEMASK, because it shares a bit with
// BS_DEFPUSHBUTTON.
inline constexpr DWORD BS_OWNERDRAW = 0x0000000B;
inline constexpr DWORD BS_TYPEMASK = 0x0000000F;
inline constexpr DWORD BS_LEFT = 0x00000100;
inline constexpr DWORD BS_RIGHT = 0x00000200;
// BS_CENTER is BS_LEFT and BS_RIGHT together, so read alignment as (style & BS_CENTER) and compare
// the result.
inline constexpr DWORD BS_CENTER = 0x00000300;
inline constexpr DWORD BS_VCENTER = 0x00000C00;
inline constexpr DWORD BS_FLAT = 0x00008000;

// Edit fields
inline constexpr DWORD ES_LEFT = 0x00000000;
inline constexpr DWORD ES_CENTER = 0x00000001;
inline constexpr DWORD ES_MULTILINE = 0x00000004;
inline constexpr DWORD ES_PASSWORD = 0x00000020;
inline constexpr DWORD ES_AUTOVSCROLL = 0x00000040;
inline constexpr DWORD ES_AUTOHSCROLL = 0x00000080;
inline constexpr DWORD ES_READONLY = 0x00000800;

// Progress bars
inline constexpr DWORD PBS_SMOOTH = 0x00000001;
#endif
