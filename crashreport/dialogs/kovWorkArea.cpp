#include "crashreport/dialogs/kovWorkArea.h"

#include <algorithm>

#include "platform/vcl/controls/WindowLayer.h"
#include "platform/win/Environment.h"

namespace {

// A window larger than the area keeps its top left corner (caption and first buttons) inside.
int CentredStart(int areaStart, int areaEnd, int size) {
  return std::max<int>(areaStart, std::min<int>(areaStart + (areaEnd - areaStart - size) / 2, areaEnd - size));
}

}  // namespace

void CentreInWorkArea(HWND window, int width, int height) {
  MONITORINFO monitor;
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (GetMonitorInfo(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) area = monitor.rcWork;
  SetWindowPos(window, nullptr, CentredStart(area.left, area.right, width), CentredStart(area.top, area.bottom, height),
               width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}
