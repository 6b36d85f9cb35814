#pragma once
// The window-composition library, loaded on first use; every entry falls back
// (false, E_NOTIMPL) while the library or the entry is missing, and is looked
// up again on the next call.
#include "platform/shell/ShellTypes.h"
#include "platform/win/Libraries.h"

namespace vad_toolbar {

struct MARGINS {
  int cxLeftWidth = 0;
  int cxRightWidth = 0;
  int cyTopHeight = 0;
  int cyBottomHeight = 0;
};

void LoadDwmLibrary();
// Finalization of the unit: frees the library when it was loaded.
void FreeDwmLibrary();
bool DwmDefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
HRESULT DwmExtendFrameIntoClientArea(HWND window, const MARGINS* margins);
HRESULT DwmIsCompositionEnabled(BOOL* enabled);
// Windows 6 or later with composition switched on.
bool IsAeroActive();

}  // namespace vad_toolbar
