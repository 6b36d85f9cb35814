#pragma once
// The visual-styles library, bound by name at start-up under a use count and
// a lock. An entry the library lacks stays unbound and its callers fall back;
// DrawThemeTextEx is bound on its first call.
#include <cstdint>

#include "platform/gdi/GdiTypes.h"
#include "platform/shell/ShellTypes.h"
#include "platform/win/Libraries.h"

namespace vad_toolbar {

using HTHEME = void*;

// Names of the 45 entries, in binding order.
extern const char* const ThemeEntryNames[45];

// DTTOPTS: only its size and flags matter to the callers here.
struct DTTOPTS {
  uint32_t dwSize = 0;
  uint32_t dwFlags = 0;
  COLORREF crText = 0;
  int32_t iGlowSize = 0;
};

void InitThemeLibrary();
void ReleaseThemeLibrary();
// Start-up and finalization of the unit: the lock's life and one binding.
void StartThemeUnit();
void StopThemeUnit();

int ThemeUseCount();
bool ThemeLibraryLoaded();
// The bound entry at its position in ThemeEntryNames, nullptr when unbound.
FARPROC ThemeEntry(int index);

// The three entries the family calls; an unbound entry answers as a failure
// (no theme, E_NOTIMPL).
HTHEME OpenThemeData(HWND window, const char16_t* classList);
HRESULT CloseThemeData(HTHEME theme);
HRESULT GetThemeSysFont(HTHEME theme, int fontId, LOGFONT* font);
HRESULT DrawThemeTextEx(HTHEME theme, HDC dc, int part, int state, const char16_t* text, int count, uint32_t flags,
                        RECT* rect, const DTTOPTS* options);

}  // namespace vad_toolbar
