#pragma once
// The office check box's view of the visual-styles library: the toolbar
// family's binding, shared by both. The box needs four entries; a library
// that lacks any of them counts as unbound, so the box falls back to its
// bitmap glyphs.
#include "platform/gdi/GdiTypes.h"
#include "platform/win/WinTypes.h"
#include "toolbarbase/VadTBXPVS.h"

using vad_toolbar::HTHEME;

struct TVisualStylesEntries {
  BOOL (*IsThemeActive)() = nullptr;
  HTHEME (*OpenThemeData)(HWND window, const char16_t* classList) = nullptr;
  LONG (*DrawThemeBackground)(HTHEME theme, HDC dc, int part, int state, const RECT* rect, const RECT* clip) = nullptr;
  LONG (*CloseThemeData)(HTHEME theme) = nullptr;
};

// Binds the shared library (one use, whoever binds first).
void BindVisualStylesLibrary();
// Releases the shared binding, so a test can bind a stand-in library afresh.
void UnbindVisualStylesLibrary();
// Binds on the first call.
bool VisualStylesBound();
const TVisualStylesEntries& VisualStyles();
