#pragma once
// A main menu on an MDI frame keeps the Window menu's list of children
// owner-drawn: it subclasses the MDI client window and answers
// WM_MDIREFRESHMENU with its own list after the marker item.
#include "platform/win/Window.h"
#include "toolbars/menus/VadMenuIntf.h"

class TCustomForm;

namespace vad_toolbar {

// The client window a main menu's MDI form works in: an MDI child's parent
// window, an MDI frame's client; nullptr otherwise.
HWND GetMDIClientWindow(IVadMenu& menu);
TCustomForm* FindFormByHandle(HWND handle);
LRESULT MDIClientWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

// The MDI client window a main menu subclassed and the procedure it had.
class TMDIClientHook {
 public:
  ~TMDIClientHook() { Release(); }
  // Subclasses `client` unless it already is; a window hooked before gets its procedure back.
  void Hook(HWND client);
  void Release();
  HWND Window() const { return FOldWndHandle; }

 private:
  HWND FOldWndHandle = nullptr;
  WNDPROC FOldWndProcPtr = nullptr;
};

// Rebuilds the menu's items when asked; a main menu then hooks the client
// window of its MDI form.
void RefreshMenu(IVadMenu* menu, bool rebuild);

}  // namespace vad_toolbar
