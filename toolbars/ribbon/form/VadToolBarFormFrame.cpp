// The ribbon-style window's frame without composition (the only path on this
// platform): its window style, client inset, the sizing hit codes it answers
// for its own thin border, its maximised size on the nearest monitor, the
// rounded region before Vista and the caption-only ribbon of a narrow window.
#include <cmath>

#include "graphics/VadStyleIF.h"
#include "platform/gdi/Gdi.h"
#include "platform/vcl/controls/WindowLayer.h"
#include "platform/win/FrameMessages.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/ribbon/form/VadToolBarForm.h"
#include "toolbars/ribbon/form/VadToolBarFormFrame.h"

namespace vad_toolbar {

namespace {

constexpr int kNarrowWidth = 300;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
// Set in the position flags when a window is being maximised, minimised or restored. The public
// Windows headers do not define it.
constexpr UINT SWP_STATECHANGED = 0x8000;

bool IsRibbon(const TVadToolBarForm& form) { return form.SubclassAsRibbon(); }

bool Maximized(const TVadToolBarForm& form) { return form.WindowState() == wsMaximized; }

}  // namespace

// Later tests overwrite earlier ones, so the 20 px corners win over the edges. In an 800 by 600
// window, 795, 300 gives HTRIGHT, but 795, 10 gives HTTOPRIGHT. Zero means that no sizing zone was
// hit, and the caller then keeps the default result.
LRESULT RibbonHitCode(TPoint p, int w, int h, int borderWidth, bool vista) {
  LRESULT code = 0;
  if (p.Y < 3) code = HTTOP;
  if (p.X < 3) code = HTLEFT;
  if (p.X > w - (vista ? 12 : borderWidth + 13)) code = HTRIGHT;
  if (p.Y > h - (vista ? 12 : borderWidth + 13)) code = HTBOTTOM;
  if (p.X > w - 20 && p.Y > h - 20) code = HTBOTTOMRIGHT;
  if (p.X < 20 && p.Y < 20) code = HTTOPLEFT;
  if (p.X > w - 20 && p.Y < 20) code = HTTOPRIGHT;
  if (p.X < 20 && p.Y > h - 20) code = HTBOTTOMLEFT;
  return code;
}

void TRibbonFormFrame::CreateParams(TVadToolBarForm& f, TCreateParams& params) {
  // Under tones the window stays borderless, with the desktop's shadow and a maximize box.
  if (f.FItones && IsRibbon(f)) {
    params.Style |= WS_MAXIMIZEBOX;
    params.WindowClass.style |= CS_DROPSHADOW;
    return;
  }
  if (f.IsSingleBorderMode() || !IsRibbon(f)) {
    // In this branch the parameters stay as the base form made them; only a window leaving the
    // ribbon look during a switch gets its sizeable border back.
    if (!IsRibbon(f) && f.FSwitchingOnXP) f.SetBorderStyle(bsSizeable);
    return;
  }
  // No handle yet: the border style is only stored.
  f.SetBorderStyle(f.FSwitchingOnXP ? bsSizeable : bsSingle);
  // WS_CAPTION covers both the border and the dialog frame bits, so clearing it removes the
  // system's title bar and thin frame. WS_SYSMENU keeps the window menu available.
  params.Style = (params.Style & ~WS_CAPTION) | WS_POPUP | WS_SYSMENU;
  if (!f.Designing() && !f.FNoDropShadow && !IsTaskBarAutoHide()) params.WindowClass.style |= CS_DROPSHADOW;
}

void TRibbonFormFrame::AdjustClientRect(TVadToolBarForm& f, TRect& r) {
  if (!IsRibbon(f)) return;
  if (f.FItones) {
    // The size grip keeps the bottom 16 px clear.
    r = TRect(r.Left + 2, r.Top, r.Right - 2, r.Bottom - (f.FSizeGrip ? 16 : 2));
    return;
  }
  int by = 0;
  if (IsVistaOrLater()) {
    // From Vista on, the inset is needed only for the border the form draws itself in
    // single-border mode. Thick gives 3 px times the display factor, so a factor of 1.25 makes
    // 3.75 and rounds to 4; thin or maximised gives 1.
    if (!f.IsSingleBorderMode()) return;
    by = f.FThickBorder && !Maximized(f) ? static_cast<int>(std::nearbyint(ToolBarDPI().Factor * 3)) : 1;
  } else {
    by = Maximized(f) ? 1 : 5;
  }
  r = TRect(r.Left + by, r.Top + by, r.Right - by, r.Bottom - by);
}

bool TRibbonFormFrame::BeforeMessage(TVadToolBarForm& f, TMessage& m) {
  // The caption of a maximised window moves it on Windows 7 and later.
  if (m.Msg == WM_NCLBUTTONDOWN && f.FIsWin7 && Maximized(f) && f.BorderIcons().Contains(biSystemMenu) &&
      m.WParam == HTCAPTION) {
    // The system's move loop takes the mouse capture itself, so a capture still held must go
    // first. SC_MOVE plus HTCAPTION starts a move by dragging.
    ReleaseCapture();
    SendMessage(f.Handle(), WM_SYSCOMMAND, SC_MOVE + HTCAPTION, 0);
  }
  ToneMessage(f, m);
  // The result is always false, so the message goes on to the form even after the move above.
  return false;
}

void TRibbonFormFrame::AfterMessage(TVadToolBarForm& f, TMessage& m) {
  // Tones get each message before the ribbon and design checks, so they also work while the ribbon
  // look is off.
  ToneAfterMessage(f, m);
  if (!IsRibbon(f) || f.Designing()) return;
  switch (m.Msg) {
    case WM_NCHITTEST: HitTest(f, m); break;
    case WM_GETMINMAXINFO: MinMaxInfo(f, *reinterpret_cast<MINMAXINFO*>(m.LParam)); break;
    case WM_SIZE: Sized(f); break;
    case WM_WINDOWPOSCHANGING:
      // Before Vista, a state change that does not start from the maximised state forgets the
      // width remembered by MinMaxInfo.
      if ((reinterpret_cast<WINDOWPOS*>(m.LParam)->flags & SWP_STATECHANGED) && !IsVistaOrLater() && !Maximized(f))
        f.FMaxX = 0;
      break;
    default: break;
  }
}

void TRibbonFormFrame::HitTest(TVadToolBarForm& f, TMessage& m) {
  // A sizeable border already answers with its own sizing codes, and a maximised or minimised
  // window must not be sized by its edges.
  if (f.BorderStyle() == bsSizeable || f.WindowState() != wsNormal) return;
  const TPoint p =
      f.ScreenToClient(TPoint(static_cast<int16_t>(LOWORD(m.LParam)), static_cast<int16_t>(HIWORD(m.LParam))));
  if (const LRESULT code = RibbonHitCode(p, f.Width(), f.Height(), f.BorderWidth(), IsVistaOrLater())) m.Result = code;
}

void TRibbonFormFrame::MinMaxInfo(TVadToolBarForm& f, MINMAXINFO& info) {
  if (f.FIsAeroVista || !f.HandleAllocated()) return;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if (!GetMonitorInfo(MonitorFromWindow(f.Handle(), MONITOR_DEFAULTTONEAREST), &monitor)) return;
  const bool vista = IsVistaOrLater();
  const bool secondary = !(monitor.dwFlags & MONITORINFOF_PRIMARY);
  if (secondary && vista && Maximized(f)) return;
  // Before Vista the maximised window reaches 3 px past the work area on each side: 1920 by 1040
  // becomes 1926 by 1046 at -3, -3. The region set in Sized cuts off the same 3 px.
  const int b = vista ? 0 : 3;
  const RECT& work = monitor.rcWork;
  const int workW = work.right - work.left, workH = work.bottom - work.top;
  bool widthSet = false;
  if (secondary && !vista && info.ptMaxSize.x < workW + 2 * b) {
    f.FMaxX = workW;
    widthSet = true;
  }
  // The position is relative to the window's monitor, not the desktop, hence the subtraction. A 60
  // px taskbar on the left gives x 60 from Vista on.
  info.ptMaxPosition = POINT{work.left - monitor.rcMonitor.left - b, work.top - monitor.rcMonitor.top - b};
  if (!widthSet) info.ptMaxSize.x = secondary && !vista && Maximized(f) ? workW : workW + 2 * b;
  info.ptMaxSize.y = workH + 2 * b;
  if (Maximized(f) && f.BorderStyle() == bsNone) info.ptMaxSize.y -= 1;
  if (Maximized(f) && IsTaskBarAutoHide()) {
    // An auto-hide taskbar takes no room from the work area, so the height gives up 4 px to keep
    // the window from covering the whole monitor.
    info.ptMaxSize.y -= 4;
    f.FMaxY = info.ptMaxSize.y;
  }
}

void TRibbonFormFrame::FitPagerToWidth(TVadToolBarForm& f) {
  TVadToolBarPager* pager = f.Pager();
  if (!pager || !IsRibbon(f) || f.Designing()) return;
  // Exactly 300 px leaves the state as it is.
  if (f.Width() < kNarrowWidth) pager->SetHideState(true);
  else if (f.Width() > kNarrowWidth) pager->SetHideState(false);
}

void TRibbonFormFrame::Sized(TVadToolBarForm& f) {
  FitPagerToWidth(f);
  if (!IsVistaOrLater() && !f.FDoNotSizeWindow && f.HandleAllocated()) {
    const bool plain = Maximized(f) && FillsWorkArea(f);
    // After a successful call the system owns the region, so it must not be deleted here. A null
    // region removes the rounded shape and shows the full window.
    SetWindowRgn(f.Handle(), plain ? nullptr : CreateRoundRectRgn(3, 3, f.Width() - 3, f.Height() - 3, 6, 6), TRUE);
    f.Invalidate();
  }
  if (f.IsSingleBorderMode()) f.Invalidate();
}

bool TRibbonFormFrame::FillsWorkArea(TVadToolBarForm& f) {
  // Only a window with a maximum width or height can pass; an unconstrained one gives false and
  // keeps its rounded region.
  if (!Maximized(f) || (f.Constraints()->MaxWidth() == 0 && f.Constraints()->MaxHeight() == 0)) return false;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if (!f.HandleAllocated() || !GetMonitorInfo(MonitorFromWindow(f.Handle(), MONITOR_DEFAULTTONEAREST), &monitor))
    return false;
  const RECT& work = monitor.rcWork;
  // Slightly smaller still counts as filling: for a work area of 1920 by 1040, 1910 by 1010 is
  // enough.
  return f.Width() >= work.right - work.left - 10 && f.Height() >= work.bottom - work.top - 30;
}

}  // namespace vad_toolbar
