/*
 * Finds the window and frame part under a point, runs the moving and sizing of windows, and passes
 * the menu key on to a control. NonClientPress turns a press on a caption or edge into a
 * WM_SYSCOMMAND for the root window; when DefaultFrameMessage gets that command, TrackFrame runs a
 * message loop of its own until the drag ends. Hit tests, size limits and each step of a drag are
 * put to the window as messages, so its handlers can change the outcome.
 */
#include "platform/vcl/controls/NonClient.h"

#include <QApplication>
#include <QScreen>
#include <algorithm>

#include "platform/rtl/Fire.h"
#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/controls/WidgetBacking.h"
#include "platform/win/InputQueue.h"
#include "platform/win/MessageLoop.h"

namespace {

// A window's own area at a screen point: its rectangle, cut by its region.
bool Covers(HWND window, POINT screen) {
  TBackingWidget* widget = WidgetOf(window);
  if (!widget || !IsWindowVisible(window)) return false;
  const QPoint local = widget->mapFromGlobal(QPoint(screen.x, screen.y));
  if (!widget->rect().contains(local)) return false;
  // An empty mask in Qt means that none is set, so the whole rectangle counts.
  return widget->mask().isEmpty() || widget->mask().contains(local);
}

// Children are walked from the top of the stacking order down, so the first that covers the point
// is the one seen there. The search then goes on inside it and ends at a window with no covering
// child.
HWND DeepestChildAt(HWND window, POINT screen) {
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (Covers(child, screen)) return DeepestChildAt(child, screen);
  return window;
}

// The next window under a point below window in the same thread: a sibling
// lower in the stacking order, else the parent.
HWND WindowBeneath(HWND window, POINT screen) {
  const DWORD thread = GetWindowThreadProcessId(window, nullptr);
  for (HWND below = GetWindow(window, GW_HWNDNEXT); below; below = GetWindow(below, GW_HWNDNEXT))
    if (Covers(below, screen) && GetWindowThreadProcessId(below, nullptr) == thread)
      return DeepestChildAt(below, screen);
  // Only a child falls back on its parent; for a top-level window the search ends with nullptr.
  HWND parent = (GetWindowLongPtr(window, GWL_STYLE) & WS_CHILD) ? GetParent(window) : nullptr;
  return parent && GetWindowThreadProcessId(parent, nullptr) == thread ? parent : nullptr;
}

// The window a press on a frame part moves or sizes: the top-level window, or an MDI child itself.
HWND RootOf(HWND window) {
  while ((GetWindowLongPtr(window, GWL_STYLE) & WS_CHILD) && GetParent(window) &&
         !(GetWindowLongPtr(window, GWL_EXSTYLE) & WS_EX_MDICHILD))
    window = GetParent(window);
  return window;
}

// The rectangle sizing from an edge (WMSZ_*) gives, within the window's limits;
// the opposite edges stay where they are.
RECT SizedRect(const RECT& start, int edge, int dx, int dy, const MINMAXINFO& limits) {
  RECT rect = start;
  const bool left = edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
  const bool right = edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT;
  const bool top = edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
  const bool bottom = edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT;
  // std::clamp needs low <= high; if a handler set the maximum below the minimum, the minimum
  // wins.
  const auto clamp = [](int size, LONG low, LONG high) { return std::clamp<int>(size, low, std::max(low, high)); };
  const int width = clamp((start.right - start.left) + (right  ? dx
                                                        : left ? -dx
                                                               : 0),
                          limits.ptMinTrackSize.x, limits.ptMaxTrackSize.x);
  const int height = clamp((start.bottom - start.top) + (bottom ? dy
                                                         : top  ? -dy
                                                                : 0),
                           limits.ptMinTrackSize.y, limits.ptMaxTrackSize.y);
  // The size, already clamped, is laid off from the side that stays. Dragging the left edge of a
  // window from 100 to 300 by 150 asks for a width of 50; with a minimum of 120 the left side
  // stops at 300 - 120 = 180.
  if (left) rect.left = rect.right - width;
  else rect.right = rect.left + width;
  if (top) rect.top = rect.bottom - height;
  else rect.bottom = rect.top + height;
  return rect;
}

// Where a window's rectangle (screen coordinates) goes in its parent's coordinates.
void PlaceWindow(HWND window, const RECT& screenRect) {
  POINT origin{screenRect.left, screenRect.top};
  // SetWindowPos takes a child's position in its parent's client coordinates.
  if ((GetWindowLongPtr(window, GWL_STYLE) & WS_CHILD) && GetParent(window)) ScreenToClient(GetParent(window), origin);
  SetWindowPos(window, nullptr, origin.x, origin.y, screenRect.right - screenRect.left,
               screenRect.bottom - screenRect.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The move or size loop: holds the capture and takes the mouse from the queue
// until the button is released; Escape puts the window back.
void TrackFrame(HWND window, int edge) {
  TMessageLoopMark loop;
  // Read before the loop takes further messages, which would change the position. The halves are
  // signed, since a screen left of or above the primary one has negative coordinates: 0xFFF6 is
  // -10.
  const DWORD pressed = GetMessagePos();
  const POINT start{static_cast<int16_t>(LOWORD(pressed)), static_cast<int16_t>(HIWORD(pressed))};
  RECT original;
  GetWindowRect(window, &original);
  const MINMAXINFO limits = AskMinMax(window);
  SendMessage(window, WM_ENTERSIZEMOVE, 0, 0);
  SetCapture(window);
  MSG msg;
  // The window is known by its handle only, so a handler may free it: the capture goes with it.
  const auto next = [&] {
    BOOL got = FALSE;
    Serve([&] { got = GetMessage(msg, nullptr, 0, 0); });
    return got;
  };
  // The loop also ends when the window loses the capture, or when GetMessage reports WM_QUIT.
  while (GetCapture() == window && next()) {
    if (msg.message == WM_MOUSEMOVE) {
      // Each step is measured from the press and applied to the original rectangle, so clamping or
      // a handler's change in one step does not add up over the next ones.
      const int dx = msg.pt.x - start.x, dy = msg.pt.y - start.y;
      RECT rect = original;
      if (edge == 0) rect = RECT{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
      else rect = SizedRect(original, edge, dx, dy, limits);
      // The handler gets a pointer to the rectangle and may alter it; the window goes where the
      // handler leaves it.
      SendMessage(window, edge == 0 ? WM_MOVING : WM_SIZING, static_cast<WPARAM>(edge),
                  reinterpret_cast<LPARAM>(&rect));
      PlaceWindow(window, rect);
    } else if (msg.message == WM_LBUTTONUP) {
      break;
    } else if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
      PlaceWindow(window, original);
      break;
    } else if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) {
      // Keys other than Escape are taken from the queue and dropped; the remaining messages are
      // dispatched, so the program keeps working during the drag.
      Serve([&] { DispatchMessage(msg); });
    }
  }
  // If another window has taken the capture meanwhile, it keeps it.
  if (GetCapture() == window) ReleaseCapture();
  SendMessage(window, WM_EXITSIZEMOVE, 0, 0);
}

bool IsSizingCode(WPARAM hit) {
  return hit >= static_cast<WPARAM>(HTLEFT) && hit <= static_cast<WPARAM>(HTBOTTOMRIGHT);
}

// A press on the caption or a sizing edge becomes the system command that
// moves or sizes the window (a child's press acts on its top-level window).
bool NonClientPress(HWND window, WPARAM hit) {
  const DWORD pressed = GetMessagePos();
  const LPARAM lParam = static_cast<LPARAM>(pressed);
  HWND target = RootOf(window);
  if (hit == static_cast<WPARAM>(HTCAPTION)) {
    SendMessage(target, WM_SYSCOMMAND, SC_MOVE | static_cast<WPARAM>(HTCAPTION), lParam);
    return true;
  }
  if (!IsSizingCode(hit)) return false;
  // The edge codes follow the hit codes in the same order but start at 1: HTLEFT (10) gives
  // WMSZ_LEFT (1), HTBOTTOMRIGHT (17) gives WMSZ_BOTTOMRIGHT (8). The edge travels in the
  // command's low four bits.
  SendMessage(target, WM_SYSCOMMAND, SC_SIZE + (hit - static_cast<WPARAM>(HTLEFT) + 1), lParam);
  return true;
}

}  // namespace

// On return, window is the one that answered, which may lie below the one passed in, or nullptr
// together with HTNOWHERE when none did.
LRESULT RouteHitTest(HWND& window, POINT screen) {
  while (window) {
    // A top-level window whose region leaves out the point is passed over without being asked; a
    // child is asked in either case.
    if (!Covers(window, screen) && !(GetWindowLongPtr(window, GWL_STYLE) & WS_CHILD)) {
      window = WindowBeneath(window, screen);
      continue;
    }
    const LRESULT hit = SendMessage(window, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    if (hit != HTTRANSPARENT) return hit;
    window = WindowBeneath(window, screen);
  }
  return HTNOWHERE;
}

MINMAXINFO AskMinMax(HWND window) {
  MINMAXINFO info;
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  info.ptMaxSize = POINT{screen.width(), screen.height()};
  info.ptMaxPosition = POINT{screen.left(), screen.top()};
  info.ptMinTrackSize = POINT{1, 1};
  info.ptMaxTrackSize = POINT{std::max(screen.width(), 0x7FFF), std::max(screen.height(), 0x7FFF)};
  // The values above are defaults the handler may overwrite; whatever it leaves in info is the
  // answer.
  SendMessage(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  return info;
}

UINT NonClientMouseMessage(UINT clientMessage) {
  if (clientMessage < WM_MOUSEMOVE || clientMessage > WM_MBUTTONDBLCLK) return clientMessage;
  // Both ranges list the same events in the same order, so a shift is enough: WM_LBUTTONDOWN
  // (0x201) becomes WM_NCLBUTTONDOWN (0xA1).
  return clientMessage - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
}

namespace {
TModeCanceller gModeCanceller = nullptr;
}  // namespace

void SetModeCanceller(TModeCanceller canceller) { gModeCanceller = canceller; }

// True means the message is dealt with and result is its answer; false leaves it to the caller,
// with result set to 0 all the same.
bool DefaultFrameMessage(HWND window, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  result = 0;
  switch (message) {
    case WM_NCHITTEST: result = HTCLIENT; return true;
    case WM_NCLBUTTONDOWN: return NonClientPress(window, wParam);
    case WM_SYSCOMMAND: {
      // The low four bits carry the edge or hit code, so they are masked off before comparing:
      // 0xF012 is SC_MOVE (0xF010) with HTCAPTION (2).
      const WPARAM command = wParam & 0xFFF0;
      if (command != SC_MOVE && command != SC_SIZE) return false;
      TrackFrame(window, command == SC_MOVE ? 0 : static_cast<int>(wParam & 0x000F));
      return true;
    }
    case WM_CANCELMODE:
      if (gModeCanceller) gModeCanceller(window);
      // The capture is looked at after the canceller has run, as that may have changed it.
      if (GetCapture() == window) ReleaseCapture();
      return true;
    case WM_SETREDRAW:
      if (TBackingWidget* widget = WidgetOf(window)) widget->SetRedraw(wParam != 0);
      return true;
    default: return false;
  }
}

// Searches depth first in the container's control order. A hidden or disabled control is skipped
// with everything inside it, and a container that has csMenuEvents itself is chosen before its
// children.
TControl* MenuEventsControl(TWinControl& container) {
  for (int i = 0; i < container.ControlCount(); ++i) {
    TControl* control = container.Controls(i);
    if (!control->Visible() || !control->Enabled()) continue;
    if (control->ControlStyle().Contains(csMenuEvents)) return control;
    if (auto* inner = dynamic_cast<TWinControl*>(control))
      if (TControl* found = MenuEventsControl(*inner)) return found;
  }
  return nullptr;
}

// False means the command is not SC_KEYMENU or no control wants it, and message.Result is then
// untouched.
bool HandKeyMenuToControl(TWinControl& container, TMessage& message) {
  if ((message.WParam & 0xFFF0) != SC_KEYMENU) return false;
  TControl* control = MenuEventsControl(container);
  if (!control) return false;
  message.Result = control->Perform(WM_SYSCOMMAND, message.WParam, message.LParam);
  return true;
}
