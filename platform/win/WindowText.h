#pragma once
// The window's text as the default procedure keeps it: WM_NCCREATE takes the name the window
// was made with, WM_SETTEXT a new one, and WM_GETTEXT and WM_GETTEXTLENGTH answer from it.
#include "platform/rtl/RtlTypes.h"
#include "platform/win/WinTypes.h"

// Runs when the default procedure keeps a window's new text: the class library shows it as the
// window's title.
using TWindowTextHook = void (*)(HWND window, const String& text);
void SetWindowTextHook(TWindowTextHook hook);
