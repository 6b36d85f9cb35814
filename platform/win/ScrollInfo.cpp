/*
 * Keeps the scroll state of each window and bar in one map guarded by gBarsLock. Changes go
 * through SetScrollInfo, which stores the masked fields and then clamps the whole, so what
 * GetScrollInfo reads is already within range. The position and range functions are thin wrappers
 * that fill in a mask and call these two, taking no lock themselves, as the mutex is not
 * recursive.
 */
#include "platform/win/ScrollInfo.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

#include "platform/win/Window.h"

namespace {

struct TBar {
  int Min = 0;
  int Max = 100;  // the desktop's range for a bar made by the window style
  UINT Page = 0;
  int Pos = 0;
};

std::mutex gBarsLock;
std::map<std::pair<HWND, int>, TBar>& Bars() {
  static std::map<std::pair<HWND, int>, TBar> bars;
  return bars;
}

bool ValidBar(HWND window, int bar) { return IsWindow(window) && bar >= SB_HORZ && bar <= SB_CTL; }

// Works in 64 bits, since Max - Min + 1 can overflow an int. With range 0 to 100 and page 10 the
// highest position is 100 - 9 = 91; with page 0 it is 100. An inverted range gives page 0 and
// position Min, because top is never below Min.
void Clamp(TBar& bar) {
  const long long span = static_cast<long long>(bar.Max) - bar.Min + 1;
  bar.Page = static_cast<UINT>(std::clamp<long long>(bar.Page, 0, std::max<long long>(span, 0)));
  const long long top =
      std::max<long long>(bar.Min, bar.Max - std::max<long long>(static_cast<long long>(bar.Page) - 1, 0));
  bar.Pos = static_cast<int>(std::clamp<long long>(bar.Pos, bar.Min, top));
}

// Forgets the bars of windows that are gone, so a new window with a reused handle starts afresh.
void DropDeadLocked() {
  std::erase_if(Bars(), [](const auto& entry) { return !IsWindow(entry.first.first); });
}

}  // namespace

int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL) {
  if (!info || info->cbSize != sizeof(SCROLLINFO) || !ValidBar(window, bar)) return 0;
  std::lock_guard lock(gBarsLock);
  DropDeadLocked();
  // A bar seen for the first time starts with TBar's defaults, so setting just its position clamps
  // against 0 to 100.
  TBar& state = Bars()[{window, bar}];
  if (info->fMask & SIF_RANGE) {
    state.Min = info->nMin;
    state.Max = info->nMax;
  }
  if (info->fMask & SIF_PAGE) state.Page = info->nPage;
  if (info->fMask & SIF_POS) state.Pos = info->nPos;
  // Runs after all the fields are stored, so a new position is judged against the range and page
  // of the same call, and a narrowed range pulls in an old position.
  Clamp(state);
  return state.Pos;
}

BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info) {
  if (!info || info->cbSize != sizeof(SCROLLINFO) || !ValidBar(window, bar)) return FALSE;
  std::lock_guard lock(gBarsLock);
  auto found = Bars().find({window, bar});
  if (found == Bars().end()) return FALSE;
  const TBar& state = found->second;
  if (info->fMask & SIF_RANGE) {
    info->nMin = state.Min;
    info->nMax = state.Max;
  }
  if (info->fMask & SIF_PAGE) info->nPage = state.Page;
  if (info->fMask & SIF_POS) info->nPos = state.Pos;
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = state.Pos;
  return TRUE;
}

int SetScrollPos(HWND window, int bar, int position, BOOL redraw) {
  const int old = GetScrollPos(window, bar);
  SCROLLINFO info;
  info.fMask = SIF_POS;
  info.nPos = position;
  SetScrollInfo(window, bar, &info, redraw);
  return old;
}

int GetScrollPos(HWND window, int bar) {
  SCROLLINFO info;
  info.fMask = SIF_POS;
  return GetScrollInfo(window, bar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw) {
  SCROLLINFO info;
  info.fMask = SIF_RANGE;
  info.nMin = minimum;
  info.nMax = maximum;
  // Success is judged by the bar, not by SetScrollInfo's answer, because 0 is also a valid
  // position.
  return ValidBar(window, bar) ? (SetScrollInfo(window, bar, &info, redraw), TRUE) : FALSE;
}
