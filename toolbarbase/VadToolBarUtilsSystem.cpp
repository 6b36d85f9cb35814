#include <memory>

#include "graphics/VadGDIP.h"
#include "graphics/VadStyleIF.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiConsts.h"
#include "platform/shell/AppBar.h"
#include "platform/vcl/controls/WindowLayer.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/HintWindow.h"
#include "platform/win/Environment.h"
#include "platform/win/Libraries.h"
#include "platform/win/SystemParameters.h"
#include "toolbarbase/VadDWM.h"
#include "toolbarbase/VadToolBarRecords.h"
#include "toolbarbase/VadToolBarUtils.h"

namespace vad_toolbar {

namespace {

// OSVERSIONINFOEXW as RtlGetVersion fills it: the size field first.
struct RtlVersionInfo {
  uint32_t dwOSVersionInfoSize = 284;
  uint32_t dwMajorVersion = 0;
  uint32_t dwMinorVersion = 0;
  uint32_t dwBuildNumber = 0;
  uint32_t dwPlatformId = 0;
  char16_t szCSDVersion[128] = {};
  uint16_t wServicePackMajor = 0;
  uint16_t wServicePackMinor = 0;
  uint16_t wSuiteMask = 0;
  uint8_t wProductType = 0;
  uint8_t wReserved = 0;
};

}  // namespace

void GetWindowsVersion(int& Major, int& Minor) {
  HMODULE ntdll = GetModuleHandle(u"ntdll.dll");
  if (!ntdll) return;
  auto rtlGetVersion = reinterpret_cast<int32_t (*)(RtlVersionInfo*)>(GetProcAddress(ntdll, "RtlGetVersion"));
  if (!rtlGetVersion) return;
  RtlVersionInfo info;
  if (rtlGetVersion(&info) != 0) return;
  Major = static_cast<int>(info.dwMajorVersion);
  Minor = static_cast<int>(info.dwMinorVersion);
}

bool IsComCtl6() { return (Environment().CommonControlsMajor & 0xFF) > 5; }

bool IsDwmCompositionEnabled() {
  BOOL enabled = 0;
  return DwmIsCompositionEnabled(&enabled) == S_OK && enabled != 0;
}

bool IsTaskBarAutoHide() {
  APPBARDATA Data;
  return (SHAppBarMessage(ABM_GETSTATE, &Data) & ABS_AUTOHIDE) != 0;
}

int GetCornerRadius() { return GetScenicRibbonFlag() ? 0 : 3; }

void SetDefaultFont(TFont* Font, bool Modern) {
  Font->SetName(Modern ? u"Segoe UI" : u"Tahoma");
  Font->SetSize(Modern ? 9 : 8);
}

void SetSystemDefaultFont(TFont* Font) { SetDefaultFont(Font, IsVistaOrLater()); }

bool IsVectorFont(TCanvas* Canvas) {
  if (!Canvas) return false;
  TEXTMETRIC metrics;
  GetTextMetrics(Canvas->Handle(), &metrics);
  if (!(metrics.tmPitchAndFamily & TMPF_VECTOR) || (metrics.tmPitchAndFamily & TMPF_DEVICE)) return false;
  return Screen && Screen->Fonts()->IndexOf(Canvas->Font()->Name()) >= 0;
}

bool IsControlShowing(const TControl* Control) {
  for (const TControl* c = Control; c; c = c->Parent())
    if (!c->Visible()) return false;
  return Control != nullptr;
}

bool IsFocusInside(TWinControl* Pager) {
  if (!Pager->Enabled() || !Pager->HandleAllocated()) return false;
  HWND pagerWindow = Pager->Handle();
  HWND window = GetFocus();
  if (!window) return false;
  window = GetParent(window);
  for (int compared = 0; window && compared < 50; ++compared, window = GetParent(window))
    if (window == pagerWindow) return true;
  return false;
}

void RemoveUnfocusableControls(TDbgList* List) {
  if (!List) return;
  for (int i = List->Count() - 1; i >= 0; --i) {
    auto* control = static_cast<TControl*>(List->Get(i));
    auto* windowed = dynamic_cast<TWinControl*>(control);
    if (dynamic_cast<THintWindow*>(control) || (windowed && !windowed->CanFocus())) List->Delete(i);
  }
}

TRect WorkAreaAt(TPoint Screen) {
  MONITORINFO Info;
  if (HMONITOR Monitor = MonitorFromPoint(POINT{Screen.X, Screen.Y}, MONITOR_DEFAULTTONEAREST);
      Monitor && GetMonitorInfo(Monitor, &Info))
    return TRect(Info.rcWork);
  RECT Work{0, 0, 0, 0};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &Work, 0);
  return TRect(Work);
}

}  // namespace vad_toolbar
