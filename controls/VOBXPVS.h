#pragma once
// The visual-styles library, bound by name once, on first use. Only the four
// entries the office check box draws with are kept; a library that lacks any
// of them counts as unbound, so the box falls back to its bitmap glyphs.
#include "platform/gdi/GdiTypes.h"
#include "platform/win/Libraries.h"
#include "platform/win/WinTypes.h"

using HTHEME = void*;

struct TVisualStylesEntries {
  BOOL (*IsThemeActive)() = nullptr;
  HTHEME (*OpenThemeData)(HWND window, const char16_t* classList) = nullptr;
  LONG (*DrawThemeBackground)(HTHEME theme, HDC dc, int part, int state, const RECT* rect,
                              const RECT* clip) = nullptr;
  LONG (*CloseThemeData)(HTHEME theme) = nullptr;
};

void BindVisualStylesLibrary();
void UnbindVisualStylesLibrary();
// Binds on the first call.
bool VisualStylesBound();
const TVisualStylesEntries& VisualStyles();
