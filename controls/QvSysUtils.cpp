/*
 * Creates hidden windows that deliver their messages to a method, along with small helpers for
 * component references, version checks and style flags. AllocateHWndEx keeps a copy of the method
 * in a shared map and puts its address in the window's extra bytes, where UtilWindowProc finds it
 * for each message. The map entry must therefore live as long as the window, so such a window
 * should be ended through DeallocateHWndEx.
 */
#include "controls/QvSysUtils.h"

#include <map>
#include <memory>

#include "platform/win/Environment.h"
#include "platform/win/Window.h"

namespace {

const char16_t* const kUtilClassName = u"TVUtilWindowEx";

// The methods of the live utility windows; a window's extra bytes point at its entry.
std::map<HWND, std::unique_ptr<TWndMethod>>& UtilMethods() {
  static std::map<HWND, std::unique_ptr<TWndMethod>> methods;
  return methods;
}

LRESULT UtilWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* method = reinterpret_cast<TWndMethod*>(GetWindowLongPtr(window, 0));
  if (!method || !*method) return DefWindowProc(window, message, wParam, lParam);
  TMessage record{message, wParam, lParam, 0};
  (*method)(record);
  return record.Result;
}

// An existing class is kept only if its procedure is the default one. Otherwise it is replaced, so
// that new windows start without foreign handling.
void EnsureUtilClass(const String& className) {
  WNDCLASS existing;
  if (GetClassInfo(nullptr, className, existing)) {
    if (existing.lpfnWndProc == &DefWindowProc) return;
    UnregisterClass(className, nullptr);
  }
  WNDCLASS windowClass;
  windowClass.lpfnWndProc = &DefWindowProc;
  // Room for the method pointer at offset 0.
  windowClass.cbWndExtra = sizeof(void*);
  windowClass.lpszClassName = className;
  RegisterClass(windowClass);
}

}  // namespace

HWND AllocateHWndEx(const TWndMethod& method, const String& aAClassName) {
  const String className = aAClassName.empty() ? String(kUtilClassName) : aAClassName;
  EnsureUtilClass(className);
  HWND window = CreateWindowEx(WS_EX_TOOLWINDOW, className, String(), WS_POPUP, 0, 0, 0, 0, nullptr, 0, nullptr, 0);
  if (window && method) {
    auto& entry = UtilMethods()[window];
    entry = std::make_unique<TWndMethod>(method);
    // The address is stored before the procedure is switched, so UtilWindowProc finds its method
    // from its first message. Messages sent during creation go to the default procedure.
    SetWindowLongPtr(window, 0, reinterpret_cast<LONG_PTR>(entry.get()));
    SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&UtilWindowProc));
  }
  return window;
}

void DeallocateHWndEx(HWND wnd) {
  // The window goes first, because its last messages still call the method that the map entry
  // holds.
  DestroyWindow(wnd);
  UtilMethods().erase(wnd);
}

bool ReplaceComponentReference(TComponent* theThis, TComponent* newReference, TComponent*& varReference) {
  if (newReference == varReference || !theThis) return false;
  if (varReference) varReference->RemoveFreeNotification(theThis);
  varReference = newReference;
  if (varReference) varReference->FreeNotification(theThis);
  return true;
}

bool QvCheckWin32Version(int theAMajor, int theAMinor) { return CheckWin32Version(theAMajor, theAMinor); }

const TQvStyleServices& StyleServices() {
  static const TQvStyleServices services;
  return services;
}
