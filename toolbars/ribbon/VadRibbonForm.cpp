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
#include "toolbars/ribbon/VadPagerInternal.h"
#include "toolbars/ribbon/VadRibbonForm.h"

namespace vad_toolbar {

namespace {

// Sized compares the form's width with this limit to choose between the full ribbon and the
// caption-only one.
constexpr int kNarrowWidth = 300;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr UINT SWP_STATECHANGED = 0x8000;

// The same form class also hosts a docked toolbar layout; the frame changes made here are meant
// for its ribbon state, so most handlers ask this first.
bool IsRibbon(const TVadToolBarForm& Form) { return Form.SubclassAsRibbon(); }

bool Maximized(const TVadToolBarForm& Form) { return Form.WindowState() == wsMaximized; }

}  // namespace

// The corner tests come last and reach 20 px, further than the edges, so a diagonal grip wins
// where both match. On Vista, with W = 800 and H = 600, the point (790, 300) passes 790 > 788 and
// gives HTRIGHT, while (785, 585) misses both edge tests yet gives HTBOTTOMRIGHT. Before Vista the
// right and bottom edges grow with the border: a BorderWidth of 5 makes them 18 px.
LRESULT RibbonHitCode(TPoint P, int W, int H, int BorderWidth, bool Vista) {
  LRESULT Code = 0;
  if (P.Y < 3) Code = HTTOP;
  if (P.X < 3) Code = HTLEFT;
  if (P.X > W - (Vista ? 12 : BorderWidth + 13)) Code = HTRIGHT;
  if (P.Y > H - (Vista ? 12 : BorderWidth + 13)) Code = HTBOTTOM;
  if (P.X > W - 20 && P.Y > H - 20) Code = HTBOTTOMRIGHT;
  if (P.X < 20 && P.Y < 20) Code = HTTOPLEFT;
  if (P.X > W - 20 && P.Y < 20) Code = HTTOPRIGHT;
  if (P.X < 20 && P.Y > H - 20) Code = HTBOTTOMLEFT;
  return Code;
}

void TRibbonFormBehaviourImpl::CreateParams(TVadToolBarForm& F, TCreateParams& Params) {
  // Under tones the window stays borderless, with the desktop's shadow and a maximize box.
  if (F.FItones && IsRibbon(F)) {
    Params.Style |= WS_MAXIMIZEBOX;
    Params.WindowClass.style |= CS_DROPSHADOW;
    return;
  }
  // A single-border ribbon keeps the parameters it came with. A form in the docked layout does
  // too, except that one switching on XP gets its sizeable border back.
  if (F.IsSingleBorderMode() || !IsRibbon(F)) {
    if (!IsRibbon(F) && F.FSwitchingOnXP) F.SetBorderStyle(bsSizeable);
    return;
  }
  // No handle yet: the border style is only stored.
  F.SetBorderStyle(F.FSwitchingOnXP ? bsSizeable : bsSingle);
  // Clearing the caption bits removes the system's title bar, and WS_SYSMENU keeps the window menu
  // available without it.
  Params.Style = (Params.Style & ~WS_CAPTION) | WS_POPUP | WS_SYSMENU;
  if (!F.Designing() && !F.FNoDropShadow && !IsTaskBarAutoHide()) Params.WindowClass.style |= CS_DROPSHADOW;
}

void TRibbonFormBehaviourImpl::AdjustClientRect(TVadToolBarForm& F, TRect& R) {
  if (!IsRibbon(F)) return;
  if (F.FItones) {
    // The size grip keeps the bottom 16 px clear.
    R = TRect(R.Left + 2, R.Top, R.Right - 2, R.Bottom - (F.FSizeGrip ? 16 : 2));
    return;
  }
  // From Vista on, only single-border mode insets the client area. A thick border scales with the
  // DPI factor: 1.5 gives 4.5, which nearbyint rounds to the even 4 in the default rounding mode.
  // Before Vista the inset is 5 px, or 1 px when maximised.
  int By = 0;
  if (IsVistaOrLater()) {
    if (!F.IsSingleBorderMode()) return;
    By = F.FThickBorder && !Maximized(F) ? static_cast<int>(std::nearbyint(ToolBarDPI().Factor * 3)) : 1;
  } else {
    By = Maximized(F) ? 1 : 5;
  }
  R = TRect(R.Left + By, R.Top + By, R.Right - By, R.Bottom - By);
}

bool TRibbonFormBehaviourImpl::BeforeMessage(TVadToolBarForm& F, TMessage& M) {
  // The caption of a maximised window moves it on Windows 7 and later.
  if (M.Msg == WM_NCLBUTTONDOWN && F.FIsWin7 && Maximized(F) && F.BorderIcons().Contains(biSystemMenu) &&
      M.WParam == HTCAPTION) {
    // The capture has to go first, or the system's move loop started by the next line would not
    // get the mouse. SC_MOVE combined with HTCAPTION starts a drag by the caption, not the
    // keyboard move of the menu.
    ReleaseCapture();
    SendMessage(F.Handle(), WM_SYSCOMMAND, SC_MOVE + HTCAPTION, 0);
  }
  ToneMessage(F, M);
  return false;
}

void TRibbonFormBehaviourImpl::AfterMessage(TVadToolBarForm& F, TMessage& M) {
  ToneAfterMessage(F, M);
  if (!IsRibbon(F) || F.Designing()) return;
  switch (M.Msg) {
    case WM_NCHITTEST: HitTest(F, M); break;
    case WM_GETMINMAXINFO: MinMaxInfo(F, *reinterpret_cast<MINMAXINFO*>(M.LParam)); break;
    case WM_SIZE: Sized(F); break;
    // Before Vista, a change of window state that arrives while the form is not maximised clears
    // the width MinMaxInfo noted in FMaxX, so that it does not outlive the maximised state it was
    // taken for.
    case WM_WINDOWPOSCHANGING:
      if ((reinterpret_cast<WINDOWPOS*>(M.LParam)->flags & SWP_STATECHANGED) && !IsVistaOrLater() && !Maximized(F))
        F.FMaxX = 0;
      break;
    default: break;
  }
}

void TRibbonFormBehaviourImpl::HitTest(TVadToolBarForm& F, TMessage& M) {
  // A sizeable border gets its hit codes from the system, and a maximised or minimised window is
  // not resized by its edges.
  if (F.BorderStyle() == bsSizeable || F.WindowState() != wsNormal) return;
  // The packed screen coordinates are signed: on a monitor left of the primary one an X of -10
  // would read as 65526 without the int16_t casts.
  const TPoint P = F.ScreenToClient(
      TPoint(static_cast<int16_t>(LOWORD(M.LParam)), static_cast<int16_t>(HIWORD(M.LParam))));
  // A code of 0 means no sizing edge, and the result already in the message stands.
  if (const LRESULT Code = RibbonHitCode(P, F.Width(), F.Height(), F.BorderWidth(), IsVistaOrLater())) M.Result = Code;
}

void TRibbonFormBehaviourImpl::MinMaxInfo(TVadToolBarForm& F, MINMAXINFO& Info) {
  if (F.FIsAeroVista || !F.HandleAllocated()) return;
  MONITORINFO Monitor{};
  Monitor.cbSize = sizeof(Monitor);
  if (!GetMonitorInfo(MonitorFromWindow(F.Handle(), MONITOR_DEFAULTTONEAREST), &Monitor)) return;
  const bool Vista = IsVistaOrLater();
  const bool Secondary = !(Monitor.dwFlags & MONITORINFOF_PRIMARY);
  // On Vista and later, a form already maximised on a secondary monitor keeps the values the
  // message brought.
  if (Secondary && Vista && Maximized(F)) return;
  // Before Vista the maximised window overhangs the work area by 3 px on each side, the same 3 px
  // that the rounded region in Sized cuts away. A work area of 1280 x 994 gives a window of 1286 x
  // 1000 placed 3 px up and left.
  const int B = Vista ? 0 : 3;
  const RECT& Work = Monitor.rcWork;
  const int WorkW = Work.right - Work.left, WorkH = Work.bottom - Work.top;
  bool WidthSet = false;
  // A proposed width below the target is left alone here; only the work area's width is noted in
  // FMaxX.
  if (Secondary && !Vista && Info.ptMaxSize.x < WorkW + 2 * B) {
    F.FMaxX = WorkW;
    WidthSet = true;
  }
  // The position is relative to the monitor, not to the desktop: with a monitor starting at 1920
  // and a work area starting at 1960, Vista gets 40.
  Info.ptMaxPosition = POINT{Work.left - Monitor.rcMonitor.left - B, Work.top - Monitor.rcMonitor.top - B};
  if (!WidthSet) Info.ptMaxSize.x = Secondary && !Vista && Maximized(F) ? WorkW : WorkW + 2 * B;
  Info.ptMaxSize.y = WorkH + 2 * B;
  if (Maximized(F) && F.BorderStyle() == bsNone) Info.ptMaxSize.y -= 1;
  // The two height cuts add up: on Vista a work height of 1080 becomes 1079 for a borderless form
  // and 1075 with an auto-hiding taskbar, which leaves a strip free at the bottom edge.
  if (Maximized(F) && IsTaskBarAutoHide()) {
    Info.ptMaxSize.y -= 4;
    F.FMaxY = Info.ptMaxSize.y;
  }
}

void TRibbonFormBehaviourImpl::Sized(TVadToolBarForm& F) {
  if (TVadToolBarPager* Pager = F.Pager()) {
    // Exactly 300 px leaves the state as it is.
    if (F.Width() < kNarrowWidth) Pager->SetHideState(true);
    else if (F.Width() > kNarrowWidth) Pager->SetHideState(false);
  }
  // FDoNotSizeWindow is set while the docked layout is shown, so the region is shaped for the
  // ribbon only.
  if (!IsVistaOrLater() && !F.FDoNotSizeWindow && F.HandleAllocated()) {
    const bool Plain = Maximized(F) && FillsWorkArea(F);
    // The system owns the region once it is set, so it must not be deleted here. A null region
    // gives the window back its full rectangle.
    SetWindowRgn(F.Handle(), Plain ? nullptr : CreateRoundRectRgn(3, 3, F.Width() - 3, F.Height() - 3, 6, 6), TRUE);
    F.Invalidate();
  }
  if (F.IsSingleBorderMode()) F.Invalidate();
}

bool TRibbonFormBehaviourImpl::FillsWorkArea(TVadToolBarForm& F) {
  // Without a maximum width or height the answer is false even for a maximised form, so Sized
  // still rounds it and PaintFrame draws no frame.
  if (!Maximized(F) || (F.Constraints()->MaxWidth() == 0 && F.Constraints()->MaxHeight() == 0)) return false;
  MONITORINFO Monitor{};
  Monitor.cbSize = sizeof(Monitor);
  if (!F.HandleAllocated() || !GetMonitorInfo(MonitorFromWindow(F.Handle(), MONITOR_DEFAULTTONEAREST), &Monitor))
    return false;
  const RECT& Work = Monitor.rcWork;
  // For a work area of 1920 x 1040 the form must be at least 1910 wide and 1010 high.
  return F.Width() >= Work.right - Work.left - 10 && F.Height() >= Work.bottom - Work.top - 30;
}

// One instance, built at the first call, serves all forms; what differs between them is kept in
// the form passed to each method.
TRibbonFormBehaviour& RibbonFormBehaviour() {
  static TRibbonFormBehaviourImpl Behaviour;
  return Behaviour;
}

}  // namespace vad_toolbar
