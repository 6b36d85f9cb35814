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

void EnsureUtilClass(const String& className) {
  WNDCLASS existing;
  if (GetClassInfo(nullptr, className, existing)) {
    if (existing.lpfnWndProc == &DefWindowProc) return;
    UnregisterClass(className, nullptr);
  }
  WNDCLASS windowClass;
  windowClass.lpfnWndProc = &DefWindowProc;
  windowClass.cbWndExtra = sizeof(void*);
  windowClass.lpszClassName = className;
  RegisterClass(windowClass);
}

}  // namespace

HWND AllocateHWndEx(const TWndMethod& Method, const String& AClassName) {
  const String className = AClassName.empty() ? String(kUtilClassName) : AClassName;
  EnsureUtilClass(className);
  HWND window = CreateWindowEx(WS_EX_TOOLWINDOW, className, String(), WS_POPUP, 0, 0, 0, 0, nullptr,
                               0, nullptr, 0);
  if (window && Method) {
    auto& entry = UtilMethods()[window];
    entry = std::make_unique<TWndMethod>(Method);
    SetWindowLongPtr(window, 0, reinterpret_cast<LONG_PTR>(entry.get()));
    SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&UtilWindowProc));
  }
  return window;
}

void DeallocateHWndEx(HWND Wnd) {
  DestroyWindow(Wnd);
  UtilMethods().erase(Wnd);
}

bool ReplaceComponentReference(TComponent* This, TComponent* NewReference,
                               TComponent*& VarReference) {
  if (NewReference == VarReference || !This) return false;
  if (VarReference) VarReference->RemoveFreeNotification(This);
  VarReference = NewReference;
  if (VarReference) VarReference->FreeNotification(This);
  return true;
}

bool QvCheckWin32Version(int AMajor, int AMinor) { return CheckWin32Version(AMajor, AMinor); }

const TQvStyleServices& StyleServices() {
  static const TQvStyleServices services;
  return services;
}
