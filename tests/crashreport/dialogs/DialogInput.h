#pragma once
// Device input for the dialog tests: clicks and keys as a person gives them,
// each followed by the queue taken through the window's dialog loop.
#include "platform/rawctl/RawControls.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/win/MessageLoop.h"

inline void PumpDialog(HWND dialog) {
  MSG msg;
  while (PeekMessage(msg, nullptr, 0, 0, PM_REMOVE)) {
    if (!dialog || !IsDialogMessage(dialog, msg)) DispatchMessage(msg);
  }
}

inline INPUT MouseInputAt(POINT screen, DWORD flags) {
  INPUT input;
  input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
  input.mi.dx = (screen.x * 65536 + Screen->Width() - 1) / Screen->Width();
  input.mi.dy = (screen.y * 65536 + Screen->Height() - 1) / Screen->Height();
  return input;
}

// A click the device gives at a point of the control, not yet served.
inline void SendClick(HWND control, POINT client) {
  POINT screen = client;
  ClientToScreen(control, screen);
  INPUT inputs[] = {MouseInputAt(screen, MOUSEEVENTF_MOVE), MouseInputAt(screen, MOUSEEVENTF_LEFTDOWN),
                    MouseInputAt(screen, MOUSEEVENTF_LEFTUP)};
  SendInput(3, inputs, sizeof(INPUT));
}

inline POINT CentreOf(HWND control) {
  RECT client;
  GetClientRect(control, &client);
  return POINT{client.right / 2, client.bottom / 2};
}

// A double click: the device gives the first click, the window then gets the
// double-click message the desktop makes of the second.
inline void ClickAt(HWND dialog, HWND control, POINT client, bool twice = false) {
  SendClick(control, client);
  PumpDialog(dialog);
  if (!twice) return;
  PostMessage(control, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(client.x, client.y));
  PostMessage(control, WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
  PumpDialog(dialog);
}

inline void PressKey(HWND dialog, WORD key, WORD modifier = 0) {
  if (modifier) keybd_event(static_cast<BYTE>(modifier), 0, 0, 0);
  keybd_event(static_cast<BYTE>(key), 0, 0, 0);
  keybd_event(static_cast<BYTE>(key), 0, KEYEVENTF_KEYUP, 0);
  if (modifier) keybd_event(static_cast<BYTE>(modifier), 0, KEYEVENTF_KEYUP, 0);
  PumpDialog(dialog);
}
