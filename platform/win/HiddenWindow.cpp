/*
 * Makes zero-sized windows that are never shown here and pass their messages to a method, and
 * takes them down again.
 */
#include <mutex>

#include "platform/win/HiddenWindow.h"
#include "platform/win/Window.h"

namespace {

const String kUtilWindowClass = u"TPUtilWindow";

void RegisterUtilWindowClass() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    WNDCLASS windowClass;
    windowClass.lpfnWndProc = DefWindowProc;
    windowClass.lpszClassName = kUtilWindowClass;
    RegisterClass(windowClass);
  });
}

}  // namespace

HWND AllocateHWnd(TWndMethod method) {
  RegisterUtilWindowClass();
  HWND window = CreateWindowEx(WS_EX_TOOLWINDOW, kUtilWindowClass, u"", WS_POPUP, 0, 0, 0, 0, nullptr, 0, nullptr, 0);
  // Without a method the window keeps DefWindowProc from its class.
  if (window && method)
    SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MakeObjectInstance(std::move(method))));
  return window;
}

void DeallocateHWnd(HWND window) {
  // Read the procedure before the window is gone, but free it only afterwards, because
  // DestroyWindow still sends messages through it.
  auto procedure = reinterpret_cast<WNDPROC>(GetWindowLongPtr(window, GWLP_WNDPROC));
  DestroyWindow(window);
  if (procedure && procedure != DefWindowProc) FreeObjectInstance(procedure);
}
