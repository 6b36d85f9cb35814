#pragma once
// Input as a person gives it: events handed to the window system's side of
// the top-level window under the point, so they take the same path as real
// input (hit testing, the implicit grab of a pressed button, enter and leave,
// key routing to the focused window). For tests and demonstrations; the
// control's form must be showing. Given while a message loop runs (a drag,
// menu or modal loop), the input waits in the queue for that loop to take it;
// given with no loop running, it is dispatched at once.
#include <vector>

#include "platform/vcl/controls/Controls.h"

// Points are in the control's client coordinates.
void InputMouseMove(TControl& control, TPoint point, TShiftState shift = {});
void InputMouseDown(TControl& control, TMouseButton button, TPoint point, TShiftState shift = {});
void InputMouseUp(TControl& control, TMouseButton button, TPoint point, TShiftState shift = {});
// Move, press and release at one point.
void InputClick(TControl& control, TPoint point, TMouseButton button = mbLeft);
// Two clicks, the second reported as a double click.
void InputDoubleClick(TControl& control, TPoint point);
// The cursor leaves the control's top-level window.
void InputMouseLeave(TControl& control);
void InputMouseWheel(TControl& control, TPoint point, int delta);
// Press and release of a key at the focused window, with the character it
// types (letters, digits, space, Enter, Tab, Escape) when no Ctrl is held.
void InputKey(WORD virtualKey, TShiftState shift = {});
// Types text at the focused window, one key press per character as a keyboard
// layout gives it (capitals with Shift, accented letters included).
void InputText(const String& text);
// Text composed in the system's input method (a preedit shown as it is composed) and committed to
// the focused window, as a person writing a script the keyboard has no keys for gives it.
void InputComposedText(const String& text);
// Files dragged in from outside the program and dropped on the control's window;
// false when the window refused them.
bool InputDropFiles(TWinControl& control, TPoint point, const std::vector<String>& files);

using BYTE = uint8_t;
using ULONG_PTR = uintptr_t;

// Input given to the window system as a device gives it (mouse_event,
// keybd_event, SendInput): it goes to the window under the cursor or with the
// keyboard focus and waits in that window's thread's queue until a message
// loop takes it, as real input does.
constexpr DWORD MOUSEEVENTF_MOVE = 0x0001;
constexpr DWORD MOUSEEVENTF_LEFTDOWN = 0x0002;
constexpr DWORD MOUSEEVENTF_LEFTUP = 0x0004;
constexpr DWORD MOUSEEVENTF_RIGHTDOWN = 0x0008;
constexpr DWORD MOUSEEVENTF_RIGHTUP = 0x0010;
constexpr DWORD MOUSEEVENTF_MIDDLEDOWN = 0x0020;
constexpr DWORD MOUSEEVENTF_MIDDLEUP = 0x0040;
constexpr DWORD MOUSEEVENTF_WHEEL = 0x0800;
// With it, dx and dy run from 0 to 65535 over the primary screen.
constexpr DWORD MOUSEEVENTF_ABSOLUTE = 0x8000;
constexpr DWORD KEYEVENTF_EXTENDEDKEY = 0x0001;
constexpr DWORD KEYEVENTF_KEYUP = 0x0002;
constexpr DWORD INPUT_MOUSE = 0;
constexpr DWORD INPUT_KEYBOARD = 1;

struct MOUSEINPUT {
  LONG dx = 0;
  LONG dy = 0;
  DWORD mouseData = 0;
  DWORD dwFlags = 0;
  DWORD time = 0;
  ULONG_PTR dwExtraInfo = 0;
};
struct KEYBDINPUT {
  WORD wVk = 0;
  WORD wScan = 0;
  DWORD dwFlags = 0;
  DWORD time = 0;
  ULONG_PTR dwExtraInfo = 0;
};
struct INPUT {
  DWORD type = INPUT_MOUSE;
  MOUSEINPUT mi;
  KEYBDINPUT ki;
};

// The number of events given.
UINT SendInput(UINT count, const INPUT* inputs, int size);
void mouse_event(DWORD flags, DWORD dx, DWORD dy, DWORD data, ULONG_PTR extraInfo);
void keybd_event(BYTE virtualKey, BYTE scan, DWORD flags, ULONG_PTR extraInfo);
