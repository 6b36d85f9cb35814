/*
 * Answers questions about the system, fonts and the control tree for the toolbar code. The system
 * tests ask Windows or the environment anew at each call and cache nothing here. The control tests
 * climb parent chains, of controls for visibility and of window handles for focus.
 */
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
struct TRtlVersionInfo {
  // The byte size of this layout: five 4-byte fields, 256 bytes of text, three 2-byte fields and
  // two single bytes make 284.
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

// On any failure both arguments keep their values, so callers must initialise them first.
void GetWindowsVersion(int& theMajor, int& theMinor) {
  HMODULE ntdll = GetModuleHandle(u"ntdll.dll");
  if (!ntdll) return;
  auto rtlGetVersion = reinterpret_cast<int32_t (*)(TRtlVersionInfo*)>(GetProcAddress(ntdll, "RtlGetVersion"));
  if (!rtlGetVersion) return;
  TRtlVersionInfo info;
  if (rtlGetVersion(&info) != 0) return;
  theMajor = static_cast<int>(info.dwMajorVersion);
  theMinor = static_cast<int>(info.dwMinorVersion);
}

bool IsComCtl6() { return (Environment().CommonControlsMajor & 0xFF) > 5; }

bool IsDwmCompositionEnabled() {
  BOOL enabled = 0;
  return DwmIsCompositionEnabled(&enabled) == S_OK && enabled != 0;
}

bool IsTaskBarAutoHide() {
  APPBARDATA data;
  return (SHAppBarMessage(ABM_GETSTATE, &data) & ABS_AUTOHIDE) != 0;
}

int GetCornerRadius() { return GetScenicRibbonFlag() ? 0 : 3; }

void SetDefaultFont(TFont* font, bool modern) {
  font->SetName(modern ? u"Segoe UI" : u"Tahoma");
  font->SetSize(modern ? 9 : 8);
}

void SetSystemDefaultFont(TFont* font) { SetDefaultFont(font, IsVistaOrLater()); }

bool IsVectorFont(TCanvas* canvas) {
  if (!canvas) return false;
  TEXTMETRIC metrics;
  GetTextMetrics(canvas->Handle(), &metrics);
  // Device fonts are refused even when they are vector fonts; the name must then also be in the
  // screen's font list.
  if (!(metrics.tmPitchAndFamily & TMPF_VECTOR) || (metrics.tmPitchAndFamily & TMPF_DEVICE)) return false;
  return Screen && Screen->Fonts()->IndexOf(canvas->Font()->Name()) >= 0;
}

// A visible control inside a hidden parent does not count as showing, and null gives false.
bool IsControlShowing(const TControl* control) {
  for (const TControl* c = control; c; c = c->Parent())
    if (!c->Visible()) return false;
  return control != nullptr;
}

bool IsFocusInside(TWinControl* pager) {
  if (!pager->Enabled() || !pager->HandleAllocated()) return false;
  HWND pagerWindow = pager->Handle();
  HWND window = GetFocus();
  if (!window) return false;
  // Starting at the parent of the focused window is what leaves the pager itself out.
  window = GetParent(window);
  // The cap of 50 comparisons bounds the climb through the parent chain.
  for (int compared = 0; window && compared < 50; ++compared, window = GetParent(window))
    if (window == pagerWindow) return true;
  return false;
}

void RemoveUnfocusableControls(TDbgList* list) {
  if (!list) return;
  // Runs backwards so that a deletion shifts only entries already examined. Entries must be
  // TControl pointers; controls without a window stay, unless they are hint windows.
  for (int i = list->Count() - 1; i >= 0; --i) {
    auto* control = static_cast<TControl*>(list->Get(i));
    auto* windowed = dynamic_cast<TWinControl*>(control);
    if (dynamic_cast<THintWindow*>(control) || (windowed && !windowed->CanFocus())) list->Delete(i);
  }
}

TRect WorkAreaAt(TPoint screen) {
  MONITORINFO info;
  if (HMONITOR monitor = MonitorFromPoint(POINT{screen.X, screen.Y}, MONITOR_DEFAULTTONEAREST);
      monitor && GetMonitorInfo(monitor, &info))
    return TRect(info.rcWork);
  // Reached when no monitor is found or its data cannot be read; the zeroed rectangle is the
  // result if the next call fails too.
  RECT work{0, 0, 0, 0};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  return TRect(work);
}

}  // namespace vad_toolbar
