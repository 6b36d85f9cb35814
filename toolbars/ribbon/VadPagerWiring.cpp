// Joins the ribbon's pieces through the pager's links, so a placed ribbon
// needs no wiring of its own; a test may still put a stand-in in any link.
#include "toolbars/ribbon/VadPagerInternal.h"
#include "toolbars/ribbon/VadQuickAccessToolBar.h"
#include "toolbars/ribbon/VadPagerWiring.h"

namespace vad_toolbar {

namespace {

TVadQuickAccessToolBar* QuickAccess(const TVadToolBarPager& P) {
  return dynamic_cast<TVadQuickAccessToolBar*>(P.QuickAccessToolBar());
}

void WireMinimizedRibbon(TVadToolBarPager& P) {
  P.Seams.Collaps = [&P] { P.Collaps(); };
  P.Seams.Expand = [&P] { P.Expand(); };
  P.Seams.FloatingRibbonShowing = [&P] { return P.IsFloatingRibbonShowing(); };
  P.Seams.ShowFloatingRibbon = [&P] { P.ShowFloatingRibbon(); };
  P.Seams.HideFloatingRibbon = [&P] { P.HideFloatingRibbon(); };
  P.KeysLinks.SetExpanded = [&P](bool Expand) { P.SetExpanded(Expand); };
  P.KeysLinks.FloatingRibbonShowing = P.Seams.FloatingRibbonShowing;
  P.KeysLinks.ShowFloatingRibbon = [&P](bool Show) { Show ? P.ShowFloatingRibbon() : P.HideFloatingRibbon(); };
}

void WireMouse(TVadToolBarPager& P) {
  // Hiding also drops the mouse capture, which a press must keep while no tip shows.
  P.Seams.HideKeyTips = [&P] {
    if (P.TabShortCutHintShowing()) P.HideShortCutHint();
  };
  P.Seams.StartTabGlow = [&P](int PageIndex, int TimeInc, bool Push) {
    StartTabGlow(P, PageIndex, TimeInc, Push ? gsPush : gsHover);
  };
  P.Seams.ToneCaptionAppearance = [&P] { return P.ToneCaptionAppearance(); };
  P.Seams.ToneGlowButtonAppearance = [&P] { return P.ToneGlowButtonAppearance(); };
}

// From the minimize button's left to the close button's right edge, as high as
// the maximize button; the buttons are made when one is missing.
TRect CaptionButtonsRect(TVadToolBarPager& P) {
  if (!P.Caption()->Visible() || P.CaptionButtons().Empty()) return TRect(-1, -1, -1, -1);
  if (!P.CaptionCloseButton() || !P.CaptionMinButton() || !P.CaptionMaxButton()) P.UpdateCaptionButtons(false);
  const TVadGlowButton& Close = *P.CaptionCloseButton();
  const TVadGlowButton& Max = *P.CaptionMaxButton();
  return TRect(P.CaptionMinButton()->Left(), Max.Top(), Close.Left() + Close.Width(), Max.Top() + Max.Height());
}

void WireQuickAccess(TVadToolBarPager& P) {
  P.CaptionButtonsArea = [&P] { return CaptionButtonsRect(P); };
  P.QATFullSize = [&P] { return QuickAccess(P) && QuickAccess(P)->FullSize(); };
  P.SetQATFullSize = [&P](bool Value) {
    if (TVadQuickAccessToolBar* Q = QuickAccess(P)) Q->SetFullSize(Value);
  };
  P.OnQATVisibilityChanged = [&P] { P.QATVisibilityChanged(); };
  P.OnQATCaptionResized = [&P] { P.Invalidate(); };
  P.OnQATKeyTipClicked = [&P] { P.RestoreFocus(); };
  P.KeysLinks.QuickAccessKeyTips = [&P](bool Show) {
    if (TVadQuickAccessToolBar* Q = QuickAccess(P)) Show ? Q->ShowKeyTips() : Q->HideKeyTips();
  };
  P.KeysLinks.QuickAccessKeyTip = [&P](const String& Typed, int& Shown) {
    TVadQuickAccessToolBar* Q = QuickAccess(P);
    return Q && Q->ProcessKeyTip(Typed, Shown);
  };
  P.TonesLinks.QuickAccessTones = [&P](TColor, const TColorTones& Tones) {
    if (TVadQuickAccessToolBar* Q = QuickAccess(P)) Q->SetColorTones(Tones);
  };
  P.TonesLinks.QuickAccessStylerChanged = [&P](int Kind) {
    if (TVadQuickAccessToolBar* Q = QuickAccess(P)) Q->StylerChanged(Kind);
  };
}

void WireSystemButtons(TVadToolBarPager& P) {
  P.TonesLinks.RebuildSystemButtons = [&P](bool WithGlyphs) {
    P.UpdateCaptionButtons(WithGlyphs);
    P.UpdateHelpButton();
    P.UpdateExpandCollapseButton();
    P.UpdateMDIButtons(true);
  };
  // The scenic switch (kind 11) changes the glyphs; other changes only the buttons' looks.
  P.TonesLinks.SystemButtonsStylerChanged = [&P](int Kind) {
    P.UpdateCaptionButtons(Kind == 11);
    // The application button paints in the styler's colours, which just changed.
    if (TControl* App = FindAppButton(P)) App->Invalidate();
    P.UpdateHelpButton();
    P.UpdateExpandCollapseButton();
  };
}

}  // namespace

void WireRibbonPieces(TVadToolBarPager& P) {
  WireMinimizedRibbon(P);
  WireMouse(P);
  WireQuickAccess(P);
  WireSystemButtons(P);
}

}  // namespace vad_toolbar
