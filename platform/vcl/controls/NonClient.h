#pragma once
// Private: what the window system does with the parts of a window: asking a
// window which part is under the mouse (WM_NCHITTEST, with HTTRANSPARENT
// handing the point to the window beneath), and the default answers to the
// non-client messages: pressing the caption moves the window, pressing a
// sizing edge sizes it.
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/FrameMessages.h"

class TWinControl;
class TControl;

// The window that takes the mouse at a screen point, starting from window:
// one whose region leaves the point out, or that answers HTTRANSPARENT,
// passes it to the window beneath in the same thread. Returns the hit-test
// code; window becomes the window that answered (nullptr with HTNOWHERE).
LRESULT RouteHitTest(HWND& window, POINT screen);
// The non-client message for a client mouse message (WM_NCLBUTTONDOWN for
// WM_LBUTTONDOWN ...); the wheel has none and stays.
UINT NonClientMouseMessage(UINT clientMessage);
// The window's limits as WM_GETMINMAXINFO leaves them, the primary screen's work area given first.
MINMAXINFO AskMinMax(HWND window);
// The platform's default for non-client and frame messages; true when it
// handled the message, with its answer in result.
bool DefaultFrameMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
// Ends the modes a window's WM_CANCELMODE ends besides its capture: the menu
// loops it owns. The menus set it when their first loop runs.
using TModeCanceller = void (*)(HWND window);
void SetModeCanceller(TModeCanceller canceller);

// The first showing, enabled control (at any depth) whose style has
// csMenuEvents: the one the keyboard menu (SC_KEYMENU) goes to.
TControl* MenuEventsControl(TWinControl& container);
// SC_KEYMENU for a container goes to its menu-events control; false when it has none.
bool HandKeyMenuToControl(TWinControl& container, TMessage& message);
