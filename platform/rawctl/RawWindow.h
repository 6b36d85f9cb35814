#pragma once
// Private: what the raw window classes share. Each window keeps its state behind the first
// slot of its extra bytes (GWLP_USERDATA stays the program's, as on the desktop).
#include "platform/gdi/Gdi.h"
#include "platform/rawctl/RawControls.h"

struct TRawState {
  String Text;
  HFONT Font = nullptr;
  virtual ~TRawState() = default;
};

template <class T>
T* RawStateOf(HWND window) {
  return static_cast<T*>(reinterpret_cast<TRawState*>(GetWindowLongPtr(window, 0)));
}

// Registers a class whose windows hold one state slot.
void RegisterRawClass(const char16_t* name, WNDPROC procedure);
// WM_NCCREATE: keeps the state, takes the window's text and gives it its widget.
LRESULT CreateRawWindow(HWND window, LPARAM createStruct, TRawState* state);
// WM_NCDESTROY: frees the state.
void DestroyRawWindow(HWND window);
// WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH, WM_SETFONT and WM_GETFONT; false for other messages.
bool RawTextMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// What every raw class answers alike: its text and font (once its state exists), WM_NCCREATE
// (a new state from make), WM_NCDESTROY, WM_PAINT (through paint) and WM_ERASEBKGND (nothing:
// paint covers it). False for other messages.
struct TRawClass {
  TRawState* (*Make)();
  void (*Paint)(HWND window);
};
bool RawCommonMessage(const TRawClass& rawClass, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                      LRESULT& result);

DWORD RawStyle(HWND window);
void Repaint(HWND window);
// WM_COMMAND with a notification code to the parent.
void NotifyParent(HWND window, WORD code);
// Sets the default colours on dc, then lets the parent change them with a WM_CTLCOLOR*
// message; the brush it answers, or the default background's.
HBRUSH ParentColours(HWND window, HDC dc, UINT message, int backColour, int textColour);
// Selects the window's font (the GUI font without one) into dc.
void SelectRawFont(HWND window, HDC dc);

void InflateBy(RECT& rect, int dx, int dy);
void OffsetBy(RECT& rect, int dx, int dy);
// The client point a mouse message carries.
POINT MousePoint(LPARAM lParam);
bool Contains(const RECT& rect, POINT point);
