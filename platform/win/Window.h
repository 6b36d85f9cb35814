#pragma once
// Window handles, window classes and window procedures.
//
// A window is an entry in a process-wide handle table: its class, its current
// procedure, its owning thread, its parent and its extra bytes. Procedures can
// be replaced through SetWindowLongPtr(GWLP_WNDPROC) and chained with
// CallWindowProc, so a hook installed later still sees every message and can
// pass it on. An object (a control, a hidden utility window) gets a procedure
// of its own with MakeObjectInstance: the instance dispatches into the
// object's message method.
#include "platform/rtl/RtlTypes.h"
#include "platform/win/Messages.h"
#include "platform/win/WinTypes.h"

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
struct HICON__;
using HICON = HICON__*;

struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  String lpszClassName;
  HICON hIcon = nullptr;
  HICON hIconSm = nullptr;  // without one the class's small icon is hIcon
};

// What WM_NCCREATE and WM_CREATE receive in their LParam.
struct CREATESTRUCT {
  LPARAM lpCreateParams = 0;
  HINSTANCE hInstance = nullptr;
  HWND hwndParent = nullptr;
  int cy = 0;
  int cx = 0;
  int y = 0;
  int x = 0;
  DWORD style = 0;
  String lpszName;
  String lpszClass;
  DWORD dwExStyle = 0;
};

constexpr int GWLP_WNDPROC = -4;
constexpr int GWLP_HINSTANCE = -6;
constexpr int GWLP_HWNDPARENT = -8;
constexpr int GWLP_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWLP_USERDATA = -21;

constexpr int GCLP_HICON = -14;
constexpr int GCL_CBWNDEXTRA = -18;
constexpr int GCLP_WNDPROC = -24;
constexpr int GCL_STYLE = -26;
constexpr int GCLP_HICONSM = -34;

constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;     // IsDialogMessage's Tab stops here
constexpr DWORD WS_EX_TOPMOST = 0x00000008;  // a top-level window kept above the others
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
constexpr DWORD WS_EX_MDICHILD = 0x00000040;  // a child of an MDI client window

// The class style that gives popup windows the desktop's drop shadow.
constexpr UINT CS_DROPSHADOW = 0x00020000;

constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;

// Where SetWindowPos puts a window among its siblings.
inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(intptr_t{1});
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(intptr_t{-1});
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(intptr_t{-2});

// Class names compare ignoring case, as the platform does.
ATOM RegisterClass(const WNDCLASS& windowClass);
BOOL UnregisterClass(const String& className, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, const String& className, WNDCLASS& windowClass);

// Sends WM_NCCREATE and WM_CREATE; a window whose WM_NCCREATE answers 0 or
// whose WM_CREATE answers -1 is destroyed again and nullptr returned. The
// calling thread owns the window and gets a message queue.
HWND CreateWindowEx(DWORD exStyle, const String& className, const String& windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, UINT_PTR menuOrId, HINSTANCE instance, LPARAM createParam);
// Only the owning thread may destroy a window. Sends WM_DESTROY, destroys the
// children, sends WM_NCDESTROY, then frees the handle: pending cross-thread
// sends to it return 0, its timers stop and its posted messages are dropped.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
HWND GetParent(HWND window);
HWND SetParent(HWND window, HWND newParent);
String GetClassName(HWND window);
// True when window is a child, grandchild, ... of parent.
BOOL IsChild(HWND parent, HWND window);

// Siblings are kept in a stacking order, the top one first: GW_HWNDFIRST / GW_HWNDLAST give
// the top and bottom sibling, GW_HWNDNEXT the one below, GW_HWNDPREV the one above, GW_CHILD
// the top child, GW_OWNER a top-level window's owner. A new window goes to the top of its
// siblings (below the top-most band unless it is top-most itself), as the widget it is drawn
// with does.
HWND GetWindow(HWND window, UINT command);
// Moves window in the stacking order: HWND_TOP, HWND_BOTTOM, HWND_TOPMOST and HWND_NOTOPMOST
// (which set and clear WS_EX_TOPMOST), or just below a sibling.
BOOL SetWindowZOrder(HWND window, HWND insertAfter);
DWORD GetWindowThreadProcessId(HWND window, DWORD* processId);

// Indexes 0, 8, ... address the class's extra bytes; the GWL* indexes the
// window's fields. Setting GWLP_WNDPROC returns the previous procedure.
LONG_PTR GetWindowLongPtr(HWND window, int index);
LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value);

// The class of the window, shared by all its windows: GCLP_HICON, GCLP_HICONSM, GCLP_WNDPROC
// (what new windows start with), GCL_STYLE and GCL_CBWNDEXTRA (read only). 0 for an unknown
// window or index (ERROR_INVALID_INDEX); setting answers the value before.
LONG_PTR GetClassLongPtr(HWND window, int index);
LONG_PTR SetClassLongPtr(HWND window, int index, LONG_PTR value);

// Calls a procedure as returned by SetWindowLongPtr(GWLP_WNDPROC) or
// MakeObjectInstance. Always use this rather than calling a WNDPROC directly.
LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A procedure that forwards every message to a method. It stays valid until
// FreeObjectInstance; a call already running keeps its method alive.
WNDPROC MakeObjectInstance(TWndMethod method);
void FreeObjectInstance(WNDPROC procedure);
