/*
 * Answers taskbar queries by comparing the primary monitor's full rectangle with its work area.
 * The strip left out gives the edge and rectangle. Nothing is cached: each valid call works the
 * bar out afresh.
 */
#include "platform/shell/AppBar.h"

#include "platform/vcl/controls/WindowLayer.h"

namespace {

constexpr int kHiddenBarHeight = 2;

struct TTaskbar {
  UINT Edge = ABE_BOTTOM;
  RECT Rect;
  bool Hidden = false;
};

TTaskbar PrimaryTaskbar() {
  MONITORINFO info;
  GetMonitorInfo(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
  TTaskbar bar;
  bar.Hidden = !TaskbarOfScreen(info.rcMonitor, info.rcWork, bar.Edge, bar.Rect);
  // On failure TaskbarOfScreen leaves the edge untouched, so the default ABE_BOTTOM stands and
  // matches the strip built here.
  if (bar.Hidden) {
    bar.Rect = info.rcMonitor;
    bar.Rect.top = bar.Rect.bottom - kHiddenBarHeight;
  }
  return bar;
}

}  // namespace

bool TaskbarOfScreen(const RECT& screen, const RECT& work, UINT& edge, RECT& bar) {
  bar = screen;
  // The first edge that differs wins, in the order bottom, top, left, right. A screen 1080 high
  // with a work area ending at 1040 gives a bar from 1040 to 1080.
  if (work.bottom < screen.bottom) {
    edge = ABE_BOTTOM;
    bar.top = work.bottom;
  } else if (work.top > screen.top) {
    edge = ABE_TOP;
    bar.bottom = work.top;
  } else if (work.left > screen.left) {
    edge = ABE_LEFT;
    bar.right = work.left;
  } else if (work.right < screen.right) {
    edge = ABE_RIGHT;
    bar.left = work.right;
  } else {
    return false;
  }
  return true;
}

UINT_PTR SHAppBarMessage(DWORD message, APPBARDATA* data) {
  if (!data || data->cbSize != sizeof(APPBARDATA)) return 0;
  const TTaskbar bar = PrimaryTaskbar();
  switch (message) {
    case ABM_GETTASKBARPOS:
      data->uEdge = bar.Edge;
      data->rc = bar.Rect;
      return TRUE;
    case ABM_GETSTATE: return ABS_ALWAYSONTOP | (bar.Hidden ? ABS_AUTOHIDE : 0);
    default: return FALSE;  // ABM_GETAUTOHIDEBAR: no window; bars of one's own are refused
  }
}
