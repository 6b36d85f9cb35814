/*
 * Carries out window calls on the widgets that back the window handles: place, stacking, showing,
 * enabling, focus, capture, cursor, keys and repainting. A typical call looks up the widget, fails
 * without one, changes it and sends the messages the change produces. Those messages run handlers
 * before the call goes on, and a handler may free the window or call back in, so several paths
 * look the widget up again or set the shared state before sending. Focus, capture, active window,
 * pointer and key state are kept once for all windows; the Note functions record input that the
 * getters later report.
 */
#include "platform/vcl/controls/Windowing.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QVariant>
#include <QWindow>
#include <bitset>
#include <map>

#include "platform/gdi/GdiInternal.h"
#include "platform/rtl/Fire.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/DesktopFrame.h"
#include "platform/vcl/controls/NonClient.h"
#include "platform/vcl/controls/OwnerRaise.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/controls/WidgetBacking.h"
#include "platform/vcl/controls/WindowLayer.h"
#include "platform/win/Environment.h"
#include "platform/win/MessageLoop.h"

namespace {

// Focus, capture and active window are bare handles that can outlast their windows; GetFocus,
// GetCapture and GetActiveWindow clear one that no longer names a window.
HWND gFocus = nullptr;
HWND gCapture = nullptr;
HWND gActive = nullptr;
// The last position noted or set; GetCursorPos reads it only where there is no window system.
QPoint gCursor;
// One bit for each virtual key from 0 to 255, set while the key or mouse button is down.
std::bitset<256> gKeysDown;
// Pictures of the program's own by cursor value; SetWindowCursor prefers them to the standard
// shapes.
std::map<int16_t, QCursor> gCursorImages;

// Resolves the flags into a full rectangle: a place or size the flags say to leave is taken from
// the widget, and a negative width or height becomes 0.
QRect TargetGeometry(const TBackingWidget& widget, int x, int y, int width, int height, UINT flags) {
  QRect now = widget.geometry();
  if (flags & SWP_NOMOVE) {
    x = now.x();
    y = now.y();
  }
  if (flags & SWP_NOSIZE) {
    width = now.width();
    height = now.height();
  }
  return QRect(x, y, std::max(0, width), std::max(0, height));
}

// Reads the style and writes it back with one bit changed, so the other style bits keep their
// values.
void SetStyleBit(HWND window, DWORD bit, bool on) {
  DWORD style = static_cast<DWORD>(GetWindowLongPtr(window, GWL_STYLE));
  style = on ? (style | bit) : (style & ~bit);
  SetWindowLongPtr(window, GWL_STYLE, style);
}

QPoint ToQPoint(const POINT& point) { return QPoint(point.x, point.y); }

// Gives the widgets of window and its siblings the window table's stacking order; a
// top-level window also keeps the desktop's stay-on-top hint in step with WS_EX_TOPMOST.
void RestackWidgets(HWND window) {
  if (!GetParent(window)) {
    TBackingWidget* widget = WidgetOf(window);
    bool topMost = GetWindowLongPtr(window, GWL_EXSTYLE) & WS_EX_TOPMOST;
    if (widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != topMost) {
      bool visible = widget->isVisible();
      widget->setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
      if (visible) widget->show();  // changing the flags hides a top-level widget
    }
    // Only a window with nothing before it in the table's order is raised among the top-level
    // windows.
    if (!GetWindow(window, GW_HWNDPREV)) widget->raise();
    return;
  }
  // Goes from the bottom of the order to the top, raising each in turn, so the last one raised
  // ends above the rest. For the order A, B, C with A on top, the raises are C, B, A.
  for (HWND sibling = GetWindow(window, GW_HWNDLAST); sibling; sibling = GetWindow(sibling, GW_HWNDPREV))
    if (TBackingWidget* widget = WidgetOf(sibling)) widget->raise();
}

}  // namespace

namespace {

RECT RectOf(const QRect& rect) { return Bounds(rect.x(), rect.y(), rect.width(), rect.height()); }

// Sends WM_NCCALCSIZE with the proposed rectangle first and the old one after it. The old one
// fills both the window and the client slot, as the two are treated as the same here.
void AskClientArea(TBackingWidget& widget, const QRect& before, const QRect& target, WINDOWPOS& asked) {
  NCCALCSIZE_PARAMS params;
  params.rgrc[0] = RectOf(target);
  params.rgrc[1] = RectOf(before);
  params.rgrc[2] = RectOf(before);
  params.lppos = &asked;
  SendMessage(widget.Handle(), WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
}

// What a shown child no longer covers is its parent's to paint (and erase) again.
void InvalidateUncovered(const TBackingWidget& widget, const QRect& before, UINT flags) {
  if ((flags & SWP_NOREDRAW) || widget.isWindow()) return;
  TBackingWidget* parent = WidgetOf(GetParent(widget.Handle()));
  if (!parent) return;
  // Both rectangles are in the parent's coordinates, so the difference can go to the parent as it
  // is. A child 50 wide moved right by 10 leaves a strip 10 wide to paint; one that only grows
  // leaves nothing.
  for (const QRect& part : QRegion(before) - QRegion(widget.geometry())) parent->Invalidate(part, true);
}

}  // namespace

// The order is: let the window change the request, restack, place the widget, show or hide, then
// report the geometry. The report comes last and only if the rectangle differs from the one
// before.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  TBackingWidget* widget = WidgetOf(window);
  if (!widget) return FALSE;
  WINDOWPOS asked{window, insertAfter, x, y, width, height, flags};
  SendMessage(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&asked));
  // The handler of WM_WINDOWPOSCHANGING may have freed the window, so the earlier pointer cannot
  // be used any more.
  if (!(widget = WidgetOf(window))) return FALSE;
  // The handler may have rewritten the request in place; from here on its values count, flags
  // included.
  insertAfter = asked.hwndInsertAfter;
  x = asked.x;
  y = asked.y;
  width = asked.cx;
  height = asked.cy;
  flags = asked.flags;
  if (!(flags & SWP_NOZORDER)) {
    if (!SetWindowZOrder(window, insertAfter)) return FALSE;
    RestackWidgets(window);
  }
  QRect before = widget->geometry();
  QRect target = TargetGeometry(*widget, x, y, width, height, flags);
  // Asked before the widget moves, while the old and the new rectangle are both known.
  if (flags & SWP_FRAMECHANGED) AskClientArea(*widget, before, target, asked);
  if (target != before) {
    {
      TWidgetCallMark qtCall;
      widget->PlaceUnreported(target);
    }
    if (!widget->isHidden()) InvalidateUncovered(*widget, before, flags);
  }
  if (flags & SWP_SHOWWINDOW) ShowWindow(window, SW_SHOWNOACTIVATE);
  if (flags & SWP_HIDEWINDOW) ShowWindow(window, SW_HIDE);
  // A handler of the showing or hiding may have freed the window.
  if (TBackingWidget* placed = WidgetOf(window); placed && target != before)
    placed->ReportGeometry(flags, SIZE_RESTORED);
  return TRUE;
}

// Reports to the owner that the raised window now stands in front of it. The flags say neither
// place nor size changed, and the function moves nothing itself; an owner equal to the raised
// window gets no message.
void TellOwnerOfRaise(HWND owner, HWND raised) {
  TBackingWidget* widget = WidgetOf(owner);
  if (!widget || owner == raised) return;
  const QRect bounds = widget->geometry();
  WINDOWPOS position{
      owner, raised, bounds.x(), bounds.y(), bounds.width(), bounds.height(), SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE};
  SendMessage(owner, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  // The null insertAfter has no effect because SWP_NOZORDER is set. Without repaint, SWP_NOREDRAW
  // keeps a moved child from invalidating what it uncovers on its parent.
  return SetWindowPos(window, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  TBackingWidget* widget = WidgetOf(window);
  if (!widget || !rect) return FALSE;
  QPoint origin = widget->mapToGlobal(QPoint(0, 0));
  *rect = Bounds(origin.x(), origin.y(), widget->width(), widget->height());
  return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
  TBackingWidget* widget = WidgetOf(window);
  if (!widget || !rect) return FALSE;
  *rect = Rect(0, 0, widget->width(), widget->height());
  return TRUE;
}

// Gives the thickness of the desktop's frame on each side, not a rectangle on the screen. A child
// window, or one without a desktop window, gets zeros.
RECT DesktopFrame(HWND window) {
  TBackingWidget* widget = WidgetOf(window);
  if (!widget || !widget->isWindow()) return RECT{};
  {
    // The desktop tells a window's frame once the window is made there.
    TWidgetCallMark qtCall;
    // Asking for the id makes Qt create the native window, without which there is no window handle
    // to ask for margins.
    widget->winId();
  }
  const QWindow* desktopWindow = widget->windowHandle();
  const QMargins frame = desktopWindow ? desktopWindow->frameMargins() : QMargins();
  return RECT{frame.left(), frame.top(), frame.right(), frame.bottom()};
}

BOOL ClientToScreen(HWND window, POINT& point) {
  TBackingWidget* widget = WidgetOf(window);
  if (!widget) return FALSE;
  QPoint global = widget->mapToGlobal(ToQPoint(point));
  point = POINT{global.x(), global.y()};
  return TRUE;
}

BOOL ScreenToClient(HWND window, POINT& point) {
  TBackingWidget* widget = WidgetOf(window);
  if (!widget) return FALSE;
  QPoint local = widget->mapFromGlobal(ToQPoint(point));
  point = POINT{local.x(), local.y()};
  return TRUE;
}

HWND SetParentWindow(HWND window, HWND newParent) {
  TBackingWidget* widget = WidgetOf(window);
  if (!widget || (newParent && !IsWindow(newParent))) return nullptr;
  // The window table gets the new parent first, then the widget follows.
  HWND old = SetParent(window, newParent);
  TBackingWidget* parentWidget = newParent ? WidgetOf(newParent) : nullptr;
  // Qt hides a widget when its parent changes and may move it, so visibility and geometry are
  // saved and put back. The numbers stay the same but now count from the new parent, or from the
  // screen when there is none.
  bool visible = !widget->isHidden();
  QRect geometry = widget->geometry();
  widget->setParent(parentWidget, parentWidget ? Qt::Widget : Qt::Window);
  widget->setGeometry(geometry);
  widget->setVisible(visible);
  return old;
}

namespace {

// A maximised top-level window takes the place and size WM_GETMINMAXINFO gives (within its
// largest tracking size), as on the platform; by default the work area. A window limited to
// a place of its own is not handed to the desktop to maximise: the desktop would give it the
// whole work area in its own time, after the call has returned.
void ShowMaximized(HWND window, TBackingWidget& widget) {
  if (!widget.isWindow()) {
    widget.showMaximized();
    return;
  }
  const MINMAXINFO limits = AskMinMax(window);
  // The smaller of the two sizes wins: a maximum width of 1920 with a largest tracking width of
  // 800 gives 800.
  const QRect wanted(limits.ptMaxPosition.x, limits.ptMaxPosition.y,
                     std::min(limits.ptMaxSize.x, limits.ptMaxTrackSize.x),
                     std::min(limits.ptMaxSize.y, limits.ptMaxTrackSize.y));
  if (wanted == QGuiApplication::primaryScreen()->availableGeometry()) {
    widget.showMaximized();
  } else {
    // A widget the desktop still holds maximised must leave that state before it can take a
    // smaller place.
    if (widget.isMaximized()) widget.showNormal();
    widget.show();
  }
  // Covers both ways above, where the widget may not have the wanted geometry yet when the show
  // call returns.
  if (widget.geometry() != wanted) widget.setGeometry(wanted);
}

// A window maximised to a place of its own is no longer maximised for the desktop; the style says it is.
constexpr DWORD kMaximizedStyle = 0x01000000;  // WS_MAXIMIZE

// The bounds a top-level window had before it was maximised or minimised. The desktop
// restores a window later, in its own time; the platform's restore is done when it returns.
constexpr const char* kNormalBounds = "kesNormalBounds";

// Has to run before ShowWindow sets the maximised style, because IsZoomed reads that bit and would
// make this return early. A window already maximised or minimised is skipped, so going from
// maximised to minimised keeps the first, normal bounds.
void KeepNormalBounds(HWND window, TBackingWidget& widget, int command) {
  const bool leavesNormal = command == SW_SHOWMAXIMIZED || command == SW_SHOWMINIMIZED || command == SW_MINIMIZE;
  if (!leavesNormal || !widget.isWindow() || IsZoomed(window) || IsIconic(window)) return;
  widget.setProperty(kNormalBounds, widget.geometry());
}

void ShowNormal(TBackingWidget& widget) {
  widget.showNormal();
  // Without kept bounds the property gives a null rectangle, which is not valid, and the geometry
  // showNormal left stands. The property is cleared so that old bounds are not applied at a later
  // restore.
  const QRect normal = widget.property(kNormalBounds).toRect();
  widget.setProperty(kNormalBounds, QVariant());
  if (normal.isValid() && widget.geometry() != normal) widget.setGeometry(normal);
}

}  // namespace

// Returns whether the window was shown before the call, not whether the call worked. That state is
// the widget's own, so a child not hidden itself counts as shown even under a hidden parent.
BOOL ShowWindow(HWND window, int command) {
  TBackingWidget* widget = WidgetOf(window);
  if (!widget) return FALSE;
  BOOL wasVisible = widget->isHidden() ? FALSE : TRUE;
  bool show = command != SW_HIDE;
  // WM_SHOWWINDOW goes out only when visibility changes; going from normal to maximised sends
  // none.
  if (show != (wasVisible != FALSE)) SendMessage(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
  SetStyleBit(window, WS_VISIBLE, show);
  KeepNormalBounds(window, *widget, command);
  // Hiding leaves the maximised bit alone, so IsZoomed still says yes while the window is hidden.
  // Any other command sets or clears it.
  if (command != SW_HIDE) SetStyleBit(window, kMaximizedStyle, command == SW_SHOWMAXIMIZED);
  TWidgetCallMark qtCall;
  switch (command) {
    case SW_HIDE: widget->hide(); break;
    case SW_SHOWMAXIMIZED: ShowMaximized(window, *widget); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE: widget->showMinimized(); break;
    case SW_SHOWNORMAL:
    case SW_RESTORE: ShowNormal(*widget); break;
    default: widget->show(); break;
  }
  // A hidden window gives up the focus, and receives WM_KILLFOCUS with no successor.
  if (!show && window == gFocus) SetFocus(nullptr);
  return wasVisible;
}

BOOL IsWindowVisible(HWND window) {
  TBackingWidget* widget = WidgetOf(window);
  if (!widget) return FALSE;
  // Climbs through the parents up to and including the first top-level widget; the owner of a
  // top-level window does not count.
  for (QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
    if (w->isHidden()) return FALSE;
  return TRUE;
}

BOOL IsIconic(HWND window) {
  TBackingWidget* widget = WidgetOf(window);
  return widget && widget->isMinimized() ? TRUE : FALSE;
}

BOOL IsZoomed(HWND window) {
  TBackingWidget* widget = WidgetOf(window);
  // Either sign is enough: a window maximised to a place of its own has only the style bit, as its
  // widget is not maximised.
  return widget && (widget->isMaximized() || (GetWindowLongPtr(window, GWL_STYLE) & kMaximizedStyle)) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND window, BOOL enable) {
  TBackingWidget* widget = WidgetOf(window);
  if (!widget) return FALSE;
  BOOL wasDisabled = widget->isEnabled() ? FALSE : TRUE;
  SetStyleBit(window, WS_DISABLED, !enable);
  widget->setEnabled(enable != FALSE);
  // The two are equal exactly when the state changes: disabled before and enabled now, or enabled
  // before and disabled now. Enabling an enabled window sends no WM_ENABLE.
  if ((wasDisabled != FALSE) == (enable != FALSE)) SendMessage(window, WM_ENABLE, enable, 0);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND window) {
  TBackingWidget* widget = WidgetOf(window);
  // Qt passes disabling on to children, so a child of a disabled window is reported as disabled
  // too.
  return widget && widget->isEnabled() ? TRUE : FALSE;
}

// Through WM_SETTEXT, which the window's procedure may keep, refuse or leave to the default
// procedure (which keeps it as the title).
BOOL SetWindowText(HWND window, const String& text) {
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())) ? TRUE : FALSE;
}

BOOL BringWindowToTop(HWND window) {
  TBackingWidget* widget = WidgetOf(window);
  if (!widget) return FALSE;
  // The table must change first, since RestackWidgets reads the new order from it.
  SetWindowZOrder(window, HWND_TOP);
  RestackWidgets(window);
  return TRUE;
}

namespace {

// At most one of blend, slide and centre may be asked for, and each axis may run in one direction
// only. No kind at all is accepted.
bool ContradictingEffects(DWORD flags) {
  const int kinds = ((flags & AW_BLEND) ? 1 : 0) + ((flags & AW_SLIDE) ? 1 : 0) + ((flags & AW_CENTER) ? 1 : 0);
  const bool bothWays = ((flags & AW_HOR_POSITIVE) && (flags & AW_HOR_NEGATIVE)) ||
                        ((flags & AW_VER_POSITIVE) && (flags & AW_VER_NEGATIVE));
  return kinds > 1 || bothWays;
}

bool CanFade(const TBackingWidget& widget) { return widget.isWindow() && OnWindowSystem(); }

// Steps the window's opacity from one end to the other over time milliseconds. The events
// served between steps may run a handler that frees the window: the fade ends with it.
void Fade(HWND window, DWORD time, bool in) {
  constexpr int kStepMs = 15;
  // At least one step, so the division below is never by zero. For 200 milliseconds there are 13
  // steps and 14 passes, opacity going from 0/13 to 13/13; under 30 milliseconds there is one
  // step, from one end straight to the other.
  const int steps = std::max(1, static_cast<int>(time) / kStepMs);
  for (int step = 0; step <= steps; ++step) {
    TBackingWidget* widget = WidgetOf(window);
    if (!widget) return;
    const double opacity = static_cast<double>(step) / steps;
    widget->setWindowOpacity(in ? opacity : 1.0 - opacity);
    // User input waits in the queue until after the fade, so a click cannot act on a half faded
    // window from here.
    Serve([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    QThread::msleep(kStepMs);
  }
}

}  // namespace

BOOL AnimateWindow(HWND window, DWORD time, DWORD flags) {
  TBackingWidget* widget = WidgetOf(window);
  if (!widget) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  const bool hide = flags & AW_HIDE;
  // The second test is true when the window is already in the state asked for: hiding a hidden
  // window or showing a shown one.
  if (ContradictingEffects(flags) || hide == widget->isHidden()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const bool fade = (flags & AW_BLEND) && time > 0 && CanFade(*widget);
  if (hide) {
    if (fade) Fade(window, time, false);
    ShowWindow(window, SW_HIDE);
    // The fade left the opacity at 0; put back to full, or the next plain show would bring up an
    // invisible window.
    if (TBackingWidget* hidden = WidgetOf(window)) hidden->setWindowOpacity(1.0);
    return TRUE;
  }
  // Made transparent before it is shown, so it does not flash up at full opacity ahead of the
  // first step.
  if (fade) widget->setWindowOpacity(0.0);
  ShowWindow(window, (flags & AW_ACTIVATE) ? SW_SHOW : SW_SHOWNOACTIVATE);
  if (fade) Fade(window, time, true);
  return TRUE;
}

// Returns the window that had the focus. The null result is ambiguous: either none had it, or the
// handle given is not a window.
HWND SetFocus(HWND window) {
  if (window && !IsWindow(window)) return nullptr;
  HWND old = gFocus;
  if (window == old) return old;
  // Changed before any message goes out, so a handler that asks for the focus already sees the new
  // window.
  gFocus = window;
  if (old) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  // The WM_KILLFOCUS handler may have moved the focus elsewhere; then this window gets neither the
  // widget focus nor WM_SETFOCUS.
  if (window && gFocus == window) {
    if (TBackingWidget* widget = WidgetOf(window)) widget->setFocus(Qt::OtherFocusReason);
    SendMessage(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  }
  return old;
}

HWND GetFocus() {
  if (gFocus && !IsWindow(gFocus)) gFocus = nullptr;
  return gFocus;
}

HWND GetActiveWindow() {
  if (gActive && !IsWindow(gActive)) gActive = nullptr;
  return gActive;
}

HWND SetActiveWindow(HWND window) {
  HWND old = GetActiveWindow();
  if (window == old) return old;
  // Set before the messages, so handlers see the new active window. The old window hears of its
  // loss first, then the new one of its gain, each with WM_NCACTIVATE before WM_ACTIVATE and the
  // other window in LParam.
  gActive = window;
  if (old) {
    SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    SendMessage(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(window));
  }
  if (window) {
    if (TBackingWidget* widget = WidgetOf(window)) widget->activateWindow();
    SendMessage(window, WM_NCACTIVATE, TRUE, 0);
    SendMessage(window, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
  }
  return old;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

BOOL SetForegroundWindow(HWND window) {
  SetActiveWindow(window);
  return window ? TRUE : FALSE;
}

HWND SetCapture(HWND window) {
  // Read through GetCapture, so a window freed while capturing counts as none and gets no
  // WM_CAPTURECHANGED.
  HWND old = GetCapture();
  if (window == old) return old;
  // The loser is told after the change, so a handler that calls GetCapture finds the new holder,
  // or null after ReleaseCapture.
  gCapture = window;
  if (old) SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
  return old;
}

BOOL ReleaseCapture() {
  SetCapture(nullptr);
  return TRUE;
}

HWND GetCapture() {
  if (gCapture && !IsWindow(gCapture)) gCapture = nullptr;
  return gCapture;
}

// The window system knows where its pointer is even when no window of ours heard it move: a
// window blocked by a modal dialog, or a pointer that left across the desktop. Offscreen the
// position is the last one the input gave.
BOOL GetCursorPos(POINT& point) {
  const QPoint at = OnWindowSystem() ? QCursor::pos() : gCursor;
  point = POINT{at.x(), at.y()};
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  gCursor = QPoint(x, y);
  // Without a window system there is no pointer to move, and the noted position above is the whole
  // effect.
  if (OnWindowSystem()) QCursor::setPos(gCursor);
  return TRUE;
}

HWND WindowFromPoint(POINT point) {
  QWidget* top = QApplication::topLevelAt(ToQPoint(point));
  if (!top) return nullptr;
  QWidget* child = top->childAt(top->mapFromGlobal(ToQPoint(point)));
  // The widget found may be one that backs no window; the nearest backing widget above it answers
  // instead. Null means there is none up to the root.
  for (QWidget* w = child ? child : top; w; w = w->parentWidget()) {
    auto* backing = dynamic_cast<TBackingWidget*>(w);
    if (!backing) continue;
    HWND window = backing->Handle();
    RouteHitTest(window, point);
    return window;
  }
  return nullptr;
}

namespace {

bool IsLockKey(int virtualKey) {
  return virtualKey == VK_NUMLOCK || virtualKey == VK_CAPITAL || virtualKey == VK_SCROLL;
}

// The lock keys' toggles live in the environment profile: the desktop does not tell them.
bool* LockKeyToggle(EnvironmentProfile& profile, int virtualKey) {
  switch (virtualKey) {
    case VK_NUMLOCK: return &profile.NumLock;
    case VK_CAPITAL: return &profile.CapsLock;
    case VK_SCROLL: return &profile.ScrollLock;
    default: return nullptr;
  }
}

}  // namespace

int16_t GetKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  // As a 16-bit signed value the high bit makes the result negative, so a held key tests as less
  // than 0. CapsLock held down and toggled on gives 0x8001, which is -32767.
  const int down = gKeysDown.test(static_cast<size_t>(virtualKey)) ? 0x8000 : 0;
  // Other keys leave here, which keeps the null LockKeyToggle returns for them from being read
  // below.
  if (!IsLockKey(virtualKey)) return static_cast<int16_t>(down);
  EnvironmentProfile profile = Environment();
  return static_cast<int16_t>(down | (*LockKeyToggle(profile, virtualKey) ? 1 : 0));
}

int16_t GetAsyncKeyState(int virtualKey) { return GetKeyState(virtualKey); }

void NoteCursorPos(const QPoint& global) { gCursor = global; }

// Qt's offscreen and minimal platforms have no desktop behind them; pointer and opacity calls
// depend on this answer.
bool OnWindowSystem() {
  const QString platform = QGuiApplication::platformName();
  return platform != QStringLiteral("offscreen") && platform != QStringLiteral("minimal");
}

void NoteModifiers(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  // Each bit is set or cleared from the state given, so a release that was never noted as a key is
  // put right here.
  gKeysDown.set(VK_SHIFT, (modifiers & Qt::ShiftModifier) != 0);
  gKeysDown.set(VK_CONTROL, (modifiers & Qt::ControlModifier) != 0);
  gKeysDown.set(VK_MENU, (modifiers & Qt::AltModifier) != 0);
  gKeysDown.set(VK_LBUTTON, (buttons & Qt::LeftButton) != 0);
  gKeysDown.set(VK_RBUTTON, (buttons & Qt::RightButton) != 0);
  gKeysDown.set(VK_MBUTTON, (buttons & Qt::MiddleButton) != 0);
}

void NoteKey(WORD virtualKey, bool down) {
  if (virtualKey >= gKeysDown.size()) return;
  // Only the change from up to down flips a lock. A held key that repeats as down, down, up
  // toggles once, because the bit is already set at the second down; it must therefore be updated
  // after this test.
  if (IsLockKey(virtualKey) && down && !gKeysDown.test(virtualKey)) {
    EnvironmentProfile profile = Environment();
    bool* toggle = LockKeyToggle(profile, virtualKey);
    *toggle = !*toggle;
    // The toggle points into a local profile, so the flip takes effect only once the profile is
    // stored again.
    SetEnvironment(profile);
  }
  gKeysDown.set(virtualKey, down);
}

void NoteKeyTaken(WORD virtualKey, bool down) { NoteKey(virtualKey, down); }

void SetCursorImage(int16_t cursor, HICON image) {
  const auto* icon = FindAs<IconObject>(image);
  // Null, or a handle that is no icon, takes the picture away, and the value falls back to its
  // standard shape.
  if (!icon) {
    gCursorImages.erase(cursor);
    return;
  }
  // Only the table changes here; a window picks up the new picture when SetWindowCursor is called
  // for it.
  gCursorImages[cursor] = QCursor(QPixmap::fromImage(icon->image), icon->hotspot.x(), icon->hotspot.y());
}

void SetWindowCursor(HWND window, int16_t cursor) {
  TBackingWidget* widget = WidgetOf(window);
  if (!widget) return;
  // The value asked for is recorded even when the shape below falls back to the arrow, so
  // GetWindowCursor can return it unchanged.
  widget->SetCursorShape(cursor);
  if (auto own = gCursorImages.find(cursor); own != gCursorImages.end()) {
    widget->setCursor(own->second);
    return;
  }
  static const std::map<int16_t, Qt::CursorShape> kShapes{
      {-1, Qt::BlankCursor},      {-3, Qt::CrossCursor},         {-4, Qt::IBeamCursor},      {-6, Qt::SizeBDiagCursor},
      {-7, Qt::SizeVerCursor},    {-8, Qt::SizeFDiagCursor},     {-9, Qt::SizeHorCursor},    {-10, Qt::UpArrowCursor},
      {-11, Qt::WaitCursor},      {-12, Qt::DragMoveCursor},     {-13, Qt::ForbiddenCursor}, {-14, Qt::SplitHCursor},
      {-15, Qt::SplitVCursor},    {-17, Qt::WaitCursor},         {-18, Qt::ForbiddenCursor}, {-19, Qt::BusyCursor},
      {-20, Qt::WhatsThisCursor}, {-21, Qt::PointingHandCursor}, {-22, Qt::SizeAllCursor}};
  auto found = kShapes.find(cursor);
  widget->setCursor(found == kShapes.end() ? Qt::ArrowCursor : found->second);
}

int16_t GetWindowCursor(HWND window) {
  TBackingWidget* widget = WidgetOf(window);
  return widget ? widget->CursorShape() : 0;
}

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  TBackingWidget* widget = WidgetOf(window);
  if (!widget) return FALSE;
  // The rectangle's right and bottom lie one past the area, so plain differences give the size: 10
  // to 30 is 20 wide. No rectangle means the whole window.
  QRect area = rect ? QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top) : widget->rect();
  widget->Invalidate(area, erase != FALSE);
  return TRUE;
}

BOOL UpdateWindow(HWND window) {
  TBackingWidget* widget = WidgetOf(window);
  if (!widget) return FALSE;
  // Paints at once instead of waiting for the next paint event; a window that is not visible is
  // left alone.
  if (widget->isVisible()) widget->PaintPending();
  return TRUE;
}

bool RenderWindowToPng(HWND window, const String& fileName, const RECT* area) {
  TBackingWidget* widget = WidgetOf(window);
  if (!widget) return false;
  // A size of -1 by -1 tells QWidget::grab to take everything from the corner to the widget's
  // edges.
  QRect part = area ? QRect(area->left, area->top, area->right - area->left, area->bottom - area->top)
                    : QRect(QPoint(0, 0), QSize(-1, -1));
  QImage picture = widget->grab(part).toImage();
  if (!widget->mask().isEmpty()) {
    // Outside the window's region (SetWindowRgn) nothing of the window shows.
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    QPainter painter(&picture);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    // The picture starts at the part's corner, so the mask is moved to match: for a part at 40, 20
    // it shifts by -40, -20. What lies outside it is then cleared to transparent, which needs the
    // alpha channel of the format chosen above.
    painter.setClipRegion(QRegion(picture.rect()) - widget->mask().translated(-part.topLeft()));
    painter.fillRect(picture.rect(), Qt::transparent);
  }
  return picture.save(QString::fromStdU16String(fileName), "PNG");
}
