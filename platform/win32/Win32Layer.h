#pragma once

// Inside the Win32 layer only: what its rooms share beneath the public
// headers. The objects of the window code are found from the system's
// windows, and the system's messages are turned into the window code's.

#include <windows.h>
// after windows.h
#include <shellapi.h>

#include <string>
#include <string_view>

#include "platform/core/Resources.h"

class CDC;
class CDialog;
class CWnd;

// The window object that stands for a system window; nullptr when none.
void RegisterWindow(HWND window, CWnd* object);
void ForgetWindow(HWND window);
CWnd* WindowOfHandle(HWND window);

// Set by the layer's default handlers of WM_PAINT and WM_SYSCOMMAND: the
// dialog procedure then lets the system's dialog manager do the rest.
bool& PassOnToSystem();

// Messages of the layer's own, never the system's.
inline constexpr UINT kLayerInitDialog = WM_APP + 0x100;
inline constexpr UINT kLayerDestroyed = WM_APP + 0x101;
inline constexpr UINT kRunDeferredCalls = WM_APP + 0x102;

// The bytes of the system's extended dialog template for a template of ours.
std::basic_string<WORD> DialogTemplateWords(const DialogTemplate& dialog);

// An owner-drawn button keeps an image that GetDC/ReleaseDC draw into; the
// system's paint request of the button shows only that image.
void KeepPaintSurface(HWND button);
CDC* BeginSurfaceDrawing(HWND button);
void EndSurfaceDrawing(HWND button);
void ShowPaintSurface(const DRAWITEMSTRUCT& item);
void DropPaintSurfacesOf(HWND dialog);

// The key field takes only characters that Windows-1250 represents.
void RefuseCharactersOutsideCodePage(HWND field);

// Deferred calls and dropped files reach the dialog procedure as messages.
void RunDeferredCallsOf(HWND window);
void DropDeferredCallsOf(HWND window);
void TakeDroppedFiles(HWND dialog, HDROP drop);
void ForgetFileDropsOf(HWND dialog);

// The resources' images as the system's objects; the caller owns them.
HICON IconFromResource(const IconResource& icon, int size);
HBITMAP BitmapFromResource(const BitmapResource& bitmap);

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view text);
