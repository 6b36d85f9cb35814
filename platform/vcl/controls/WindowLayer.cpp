/*
 * Answers window-system calls about monitors, drawing contexts, redrawing, mouse tracking and
 * keys, using Qt's screen list and a few tables kept here. The monitor lookups reduce their input
 * to a rectangle and share one search. Contexts must be entered with RememberWindowOfDC before
 * WindowFromDC can find their window, and leave the table when forgotten or when their window is
 * released. TrackMouseEvent, the hover timer and MouseLeftWindow share one record per tracked
 * window. Key codes, scan codes and names are all translated through the same constant tables.
 */
#include "platform/vcl/controls/WindowLayer.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <algorithm>
#include <climits>
#include <map>

#include "platform/gdi/Gdi.h"
#include "platform/rtl/Conversions.h"
#include "platform/vcl/controls/ControlsInternal.h"
#include "platform/vcl/controls/VirtualKeyCodes.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/win/Environment.h"
#include "platform/win/MessageLoop.h"

namespace {

// Monitors are named by their place in the desktop's list of screens, counted from 1.
QScreen* ScreenOf(HMONITOR monitor) {
  const auto screens = QGuiApplication::screens();
  const auto index = reinterpret_cast<uintptr_t>(monitor);
  // With two screens, handles 1 and 2 give screens[0] and screens[1]; 0 (a null handle) and 3 give
  // nullptr. A handle is only a position, so it should not be kept across a change in the screen
  // list.
  return index >= 1 && index <= static_cast<uintptr_t>(screens.size()) ? screens[static_cast<int>(index - 1)] : nullptr;
}

HMONITOR HandleOf(QScreen* screen) {
  // indexOf answers -1 for a screen not in the list, a null one included, and that becomes a null
  // handle.
  const int index = static_cast<int>(QGuiApplication::screens().indexOf(screen));
  return index < 0 ? nullptr : reinterpret_cast<HMONITOR>(static_cast<uintptr_t>(index + 1));
}

// QRect's right and bottom are the last pixels inside, RECT's lie one past them: a screen 1920
// wide at 0 has right() 1919 and gives 1920.
RECT RectOf(const QRect& rect) { return RECT{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1}; }

long long Overlap(const QRect& a, const QRect& b) {
  const QRect both = a.intersected(b);
  return both.isEmpty() ? 0 : static_cast<long long>(both.width()) * both.height();
}

// In 64 bits: a place far off every screen (near the ends of int) must not overflow.
long long DistanceSquared(const QRect& screen, const QRect& rect) {
  const auto gap = [](long long lowEnd, long long highStart) { return std::max(0LL, highStart - lowEnd); };
  // At most one of the two gaps is above zero, and both are zero where the spans overlap. For a
  // screen spanning x 0 to 1919 and a point at x 2000 level with it, dx is 2000 - 1919 = 81, dy is
  // 0 and the result is 6561.
  const long long dx = std::max(gap(rect.right(), screen.left()), gap(screen.right(), rect.left()));
  const long long dy = std::max(gap(rect.bottom(), screen.top()), gap(screen.bottom(), rect.top()));
  return dx * dx + dy * dy;
}

// Corner to corner, within half the range of int: a rectangle's width and
// height must fit in an int, and no screen lies out there.
QRect AreaOf(long long left, long long top, long long right, long long bottom) {
  const auto clamp = [](long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN / 2, INT_MAX / 2));
  };
  // The exclusive right and bottom become QRect's inclusive ones. The max keeps an empty or
  // inverted rectangle at least one pixel in size: left 10 and right 10 give 10 to 10, which can
  // still overlap a screen.
  return QRect(QPoint(clamp(left), clamp(top)),
               QPoint(clamp(std::max(left, right - 1)), clamp(std::max(top, bottom - 1))));
}

// Takes the screen with the largest overlap; on a tie the earlier one in the list stays. Only when
// nothing overlaps do the flags decide, and with no screens at all the answer is nullptr.
HMONITOR MonitorOfRect(const QRect& rect, DWORD flags) {
  QScreen* best = nullptr;
  long long bestOverlap = 0;
  for (QScreen* screen : QGuiApplication::screens())
    if (long long overlap = Overlap(screen->geometry(), rect); overlap > bestOverlap) {
      best = screen;
      bestOverlap = overlap;
    }
  if (best) return HandleOf(best);
  if (flags == MONITOR_DEFAULTTOPRIMARY) return HandleOf(QGuiApplication::primaryScreen());
  if (flags != MONITOR_DEFAULTTONEAREST) return nullptr;
  long long nearest = LLONG_MAX;
  for (QScreen* screen : QGuiApplication::screens())
    if (long long distance = DistanceSquared(screen->geometry(), rect); distance < nearest) {
      best = screen;
      nearest = distance;
    }
  return HandleOf(best);
}

std::map<HDC, HWND>& WindowsOfDCs() {
  static std::map<HDC, HWND> windows;
  return windows;
}

}  // namespace

HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
  // A point is searched for as a one-pixel rectangle; 1LL makes the addition 64-bit, so a
  // coordinate at the top of int does not overflow.
  return MonitorOfRect(AreaOf(point.x, point.y, point.x + 1LL, point.y + 1LL), flags);
}

HMONITOR MonitorFromRect(const RECT* rect, DWORD flags) {
  if (!rect) return nullptr;
  return MonitorOfRect(AreaOf(rect->left, rect->top, rect->right, rect->bottom), flags);
}

HMONITOR MonitorFromWindow(HWND window, DWORD flags) {
  RECT rect;
  // A window without a rectangle has no place to measure from, so the nearest screen is also
  // answered with the primary one.
  if (!GetWindowRect(window, &rect))
    return flags == MONITOR_DEFAULTTONULL ? nullptr : HandleOf(QGuiApplication::primaryScreen());
  return MonitorFromRect(&rect, flags);
}

BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info) {
  QScreen* screen = ScreenOf(monitor);
  if (!screen || !info) return FALSE;
  const bool primary = screen == QGuiApplication::primaryScreen();
  info->rcMonitor = RectOf(screen->geometry());
  info->rcWork = RectOf(screen->availableGeometry());
  // The environment profile's work area is the primary screen's, as SystemParametersInfo tells it.
  if (const auto area = Environment().WorkArea; primary && area)
    info->rcWork = RECT{(*area)[0], (*area)[1], (*area)[2], (*area)[3]};
  info->dwFlags = primary ? MONITORINFOF_PRIMARY : 0;
  return TRUE;
}

// Contexts remember their window until they are released.
void RememberWindowOfDC(HDC dc, HWND window) {
  // A context handle that comes into use again simply replaces its earlier window.
  if (dc && window) WindowsOfDCs()[dc] = window;
}

void ForgetWindowOfDC(HDC dc) { WindowsOfDCs().erase(dc); }

// A window freed while it is painted takes its contexts along: calls on them then do nothing.
void ReleaseDCsOfWindow(HWND window) {
  auto& windows = WindowsOfDCs();
  for (auto entry = windows.begin(); entry != windows.end();) {
    if (entry->second != window) {
      ++entry;
      continue;
    }
    DeleteDC(entry->first);
    // erase returns the following entry, so the loop steps forward itself only past entries it
    // keeps.
    entry = windows.erase(entry);
  }
}

HWND WindowFromDC(HDC dc) {
  auto found = WindowsOfDCs().find(dc);
  return found == WindowsOfDCs().end() ? nullptr : found->second;
}

HDC GetDCEx(HWND window, HRGN clip, DWORD flags) {
  HDC dc = (flags & DCX_WINDOW) ? GetWindowDC(window) : GetDC(window);
  if (!dc || !clip) return dc;
  // If both region flags are given, intersecting wins; with neither, the region is ignored.
  if (flags & DCX_INTERSECTRGN) ExtSelectClipRgn(dc, clip, RGN_AND);
  else if (flags & DCX_EXCLUDERGN) ExtSelectClipRgn(dc, clip, RGN_DIFF);
  return dc;
}

BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags) {
  if (!IsWindow(window)) return FALSE;
  RECT area;
  const RECT* part = rect;
  // A rectangle takes precedence over a region, and a region counts by its bounding box, so more
  // than its exact shape may be repainted.
  if (!part && region && GetRgnBox(region, &area) != NULLREGION) part = &area;
  if (flags & RDW_INVALIDATE) InvalidateRect(window, part, (flags & RDW_ERASE) ? TRUE : FALSE);
  // Children are invalidated whole, without the update flags, so the entire tree is marked before
  // the outermost call alone reaches UpdateWindow.
  if (flags & RDW_ALLCHILDREN)
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      RedrawWindow(child, nullptr, nullptr, flags & ~RDW_UPDATENOW & ~RDW_ERASENOW);
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) UpdateWindow(window);
  return TRUE;
}

namespace {

// What is tracked for a window: the flags and the hover timer.
struct TTracking {
  DWORD flags = 0;
  DWORD hoverTime = 400;
  // Zero means that no hover timer is running.
  UINT_PTR timer = 0;
};

std::map<HWND, TTracking>& Tracked() {
  static std::map<HWND, TTracking> tracked;
  return tracked;
}

// The timer belongs to no window, so its id is the only way back to the record that started it.
void HoverTimer(HWND, UINT, UINT_PTR timer, DWORD) {
  for (auto& [window, tracking] : Tracked()) {
    if (tracking.timer != timer) continue;
    // A timer keeps firing until it is killed, and one hover request may post only one message.
    KillTimer(nullptr, timer);
    tracking.timer = 0;
    tracking.flags &= ~TME_HOVER;
    POINT point;
    GetCursorPos(point);
    // The window may have been destroyed or covered, or the mouse may have moved off, since the
    // timer was set; then nothing is posted.
    if (IsWindow(window) && WindowFromPoint(point) == window) {
      ScreenToClient(window, point);
      PostMessage(window, WM_MOUSEHOVER, 0, MAKELPARAM(point.x, point.y));
    }
    return;
  }
}

}  // namespace

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
  if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT)) return FALSE;
  // A query writes the tracked state into the caller's record and changes no tracking; an
  // untracked window reads as 0 for both fields.
  if (track->dwFlags & TME_QUERY) {
    auto found = Tracked().find(track->hwndTrack);
    track->dwFlags = found == Tracked().end() ? 0 : found->second.flags;
    track->dwHoverTime = found == Tracked().end() ? 0 : found->second.hoverTime;
    return TRUE;
  }
  if (!IsWindow(track->hwndTrack)) return FALSE;
  // Creates a default record when there is none, even for a cancel; the erase at the end removes
  // it again if no flag is left.
  TTracking& tracking = Tracked()[track->hwndTrack];
  const DWORD asked = track->dwFlags & (TME_HOVER | TME_LEAVE | TME_NONCLIENT);
  // Requests add up: TME_LEAVE followed by TME_HOVER gives 0x3, and cancelling TME_LEAVE then
  // leaves 0x1 with the hover timer still running.
  if (track->dwFlags & TME_CANCEL) tracking.flags &= ~asked;
  else tracking.flags |= asked;
  if (tracking.timer && !(tracking.flags & TME_HOVER)) {
    KillTimer(nullptr, tracking.timer);
    tracking.timer = 0;
  }
  if (!(track->dwFlags & TME_CANCEL) && (asked & TME_HOVER)) {
    tracking.hoverTime = track->dwHoverTime == HOVER_DEFAULT ? 400 : track->dwHoverTime;
    // A repeated hover request starts the wait afresh; the old timer is killed first because its
    // id is about to be overwritten.
    if (tracking.timer) KillTimer(nullptr, tracking.timer);
    tracking.timer = SetTimer(nullptr, 0, tracking.hoverTime, HoverTimer);
  }
  // The reference tracking is dead after this erase and must not be used below it.
  if (tracking.flags == 0) Tracked().erase(track->hwndTrack);
  return TRUE;
}

// Ends all tracking of the window, a pending hover included, and tells whether a leave message had
// been asked for.
bool MouseLeftWindow(HWND window) {
  auto found = Tracked().find(window);
  if (found == Tracked().end()) return false;
  const bool leave = found->second.flags & TME_LEAVE;
  if (found->second.timer) KillTimer(nullptr, found->second.timer);
  Tracked().erase(found);
  return leave;
}

namespace {

struct TKeyName {
  UINT key;
  UINT scan;
  bool extended;
  const char16_t* name;
};

// The keys of a PC keyboard with their set-1 scan codes and the names drivers give them.
constexpr TKeyName kKeys[] = {
    {VK_ESCAPE, 0x01, false, u"Esc"},
    {VK_BACK, 0x0E, false, u"Backspace"},
    {VK_TAB, 0x0F, false, u"Tab"},
    {VK_RETURN, 0x1C, false, u"Enter"},
    {VK_CONTROL, 0x1D, false, u"Ctrl"},
    {VK_SHIFT, 0x2A, false, u"Shift"},
    {VK_MENU, 0x38, false, u"Alt"},
    {VK_SPACE, 0x39, false, u"Space"},
    {VK_CAPITAL, 0x3A, false, u"Caps Lock"},
    {VK_NUMLOCK, 0x45, true, u"Num Lock"},
    {VK_SCROLL, 0x46, false, u"Scroll Lock"},
    {VK_HOME, 0x47, true, u"Home"},
    {VK_UP, 0x48, true, u"Up"},
    {VK_PRIOR, 0x49, true, u"Page Up"},
    {VK_LEFT, 0x4B, true, u"Left"},
    {VK_RIGHT, 0x4D, true, u"Right"},
    {VK_END, 0x4F, true, u"End"},
    {VK_DOWN, 0x50, true, u"Down"},
    {VK_NEXT, 0x51, true, u"Page Down"},
    {VK_INSERT, 0x52, true, u"Insert"},
    {VK_DELETE, 0x53, true, u"Delete"},
    {VK_OEM_MINUS, 0x0C, false, u"-"},
    {VK_OEM_PLUS, 0x0D, false, u"="},
    {VK_OEM_COMMA, 0x33, false, u","},
    {VK_OEM_PERIOD, 0x34, false, u"."},
    {VK_OEM_2, 0x35, false, u"/"},
};

// Letters and digits by their rows on the keyboard.
constexpr const char16_t* kRows[] = {u"1234567890", u"QWERTYUIOP", u"ASDFGHJKL", u"ZXCVBNM"};
// Scan codes rise by one along each row, so a row's first code is enough: W is at index 1 of the
// second row, giving 0x10 + 1 = 0x11. The entries must stay in step with kRows.
constexpr UINT kRowStarts[] = {0x02, 0x10, 0x1E, 0x2C};

// Answers 0 for a key outside the rows; letters match only as capitals, which is also how their
// virtual key codes are numbered.
UINT ScanOfCharacterKey(UINT key) {
  for (size_t row = 0; row < std::size(kRows); ++row)
    for (UINT i = 0; kRows[row][i]; ++i)
      if (kRows[row][i] == key) return kRowStarts[row] + i;
  return 0;
}

UINT CharacterKeyOfScan(UINT scan) {
  for (size_t row = 0; row < std::size(kRows); ++row)
    for (UINT i = 0; kRows[row][i]; ++i)
      if (kRowStarts[row] + i == scan) return kRows[row][i];
  return 0;
}

UINT ScanOf(UINT key) {
  // F1 to F10 have consecutive codes, so F5 gives 0x3B + 4 = 0x3F; F11 and F12 lie apart and are
  // handled singly.
  if (key >= VK_F1 && key <= VK_F1 + 9) return 0x3B + (key - VK_F1);
  if (key == VK_F1 + 10) return 0x57;
  if (key == VK_F1 + 11) return 0x58;
  if (UINT scan = ScanOfCharacterKey(key)) return scan;
  for (const TKeyName& entry : kKeys)
    if (entry.key == key) return entry.scan;
  return 0;
}

// The inverse of ScanOf, trying the ranges and tables in the same order; 0 when no key has the
// code.
UINT KeyOfScan(UINT scan) {
  if (scan >= 0x3B && scan <= 0x44) return VK_F1 + (scan - 0x3B);
  if (scan == 0x57) return VK_F1 + 10;
  if (scan == 0x58) return VK_F1 + 11;
  if (UINT key = CharacterKeyOfScan(scan)) return key;
  for (const TKeyName& entry : kKeys)
    if (entry.scan == scan) return entry.key;
  return 0;
}

String NameOfScan(UINT scan, bool extended) {
  // The right-hand Ctrl and Alt share the scan codes of the left ones and differ only in the
  // extended bit, so they are settled before the table gives the left key's name.
  if (extended && scan == 0x1D) return u"Right Ctrl";
  if (extended && scan == 0x38) return u"Right Alt";
  const UINT key = KeyOfScan(scan);
  // Scan 0x57 gives VK_F1 + 10, which is named "F11".
  if (key >= VK_F1 && key <= VK_F1 + 11) return u"F" + IntToStr(static_cast<int>(key - VK_F1 + 1));
  if (UINT character = CharacterKeyOfScan(scan)) return String(1, char16_t(character));
  for (const TKeyName& entry : kKeys)
    if (entry.scan == scan) return entry.name;
  return String();
}

}  // namespace

UINT MapVirtualKey(UINT code, UINT mapType) {
  switch (mapType) {
    case MAPVK_VK_TO_VSC: return ScanOf(code);
    case MAPVK_VSC_TO_VK: return KeyOfScan(code);
    case MAPVK_VK_TO_CHAR:
      // The virtual key codes of letters, digits and space equal their character codes, so the
      // code is its own answer.
      if ((code >= u'A' && code <= u'Z') || (code >= u'0' && code <= u'9') || code == VK_SPACE) return code;
      if (code == VK_OEM_MINUS) return u'-';
      if (code == VK_OEM_PLUS) return u'=';
      if (code == VK_OEM_COMMA) return u',';
      if (code == VK_OEM_PERIOD) return u'.';
      return 0;
    default: return 0;
  }
}

int GetKeyNameText(LPARAM keyData, char16_t* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // A keyData of 0x011D0001 yields scan 0x1D with the extended bit set, which is "Right Ctrl".
  const String name = NameOfScan((keyData >> 16) & 0xFF, (keyData >> 24) & 1);
  // One place is kept for the closing zero: "Right Ctrl" with size 6 gives min(10, 5) = 5, so
  // "Right" is copied. An unknown key has an empty name and answers 0 with an empty buffer.
  const int count = std::min(static_cast<int>(name.size()), size - 1);
  std::copy_n(name.begin(), count, buffer);
  buffer[count] = 0;
  return count;
}
