// Joins the ribbon's pieces through the pager's links, so a placed ribbon
// needs no wiring of its own; a test may still put a stand-in in any link.
#include "toolbars/ribbon/VadPagerInternal.h"
#include "toolbars/ribbon/VadQuickAccessToolBar.h"
#include "toolbars/ribbon/VadPagerWiring.h"
#include "toolbars/ribbon/VadRibbonForm.h"

namespace vad_toolbar {

namespace {

TVadQuickAccessToolBar* QuickAccess(const TVadToolBarPager& p) {
  return dynamic_cast<TVadQuickAccessToolBar*>(p.QuickAccessToolBar());
}

void WireMinimizedRibbon(TVadToolBarPager& p) {
  p.Seams.Collaps = [&p] { p.Collaps(); };
  p.Seams.Expand = [&p] { p.Expand(); };
  p.Seams.FloatingRibbonShowing = [&p] { return p.IsFloatingRibbonShowing(); };
  p.Seams.ShowFloatingRibbon = [&p] { p.ShowFloatingRibbon(); };
  p.Seams.HideFloatingRibbon = [&p] { p.HideFloatingRibbon(); };
  p.KeysLinks.SetExpanded = [&p](bool expand) { p.SetExpanded(expand); };
  p.KeysLinks.FloatingRibbonShowing = p.Seams.FloatingRibbonShowing;
  p.KeysLinks.ShowFloatingRibbon = [&p](bool show) { show ? p.ShowFloatingRibbon() : p.HideFloatingRibbon(); };
}

void WireMouse(TVadToolBarPager& p) {
  // Hiding also drops the mouse capture, which a press must keep while no tip shows.
  p.Seams.HideKeyTips = [&p] {
    if (p.TabShortCutHintShowing()) p.HideShortCutHint();
  };
  p.Seams.StartTabGlow = [&p](int pageIndex, int timeInc, bool push) {
    StartTabGlow(p, pageIndex, timeInc, push ? gsPush : gsHover);
  };
  p.Seams.ToneCaptionAppearance = [&p] { return p.ToneCaptionAppearance(); };
  p.Seams.ToneGlowButtonAppearance = [&p] { return p.ToneGlowButtonAppearance(); };
  // Glass switched off drops the cut region. No caption layer is made here (the
  // platform has no composition), so ShowCaptionLayer and HideCaptionLayer stay unset.
  p.Seams.ClearGlassRegion = [&p] { p.ClearGlassRegion(); };
}

// From the minimize button's left to the close button's right edge, as high as
// the maximize button; the buttons are made when one is missing.
TRect CaptionButtonsRect(TVadToolBarPager& p) {
  if (!p.Caption()->Visible() || p.CaptionButtons().Empty()) return TRect(-1, -1, -1, -1);
  if (!p.CaptionCloseButton() || !p.CaptionMinButton() || !p.CaptionMaxButton()) p.UpdateCaptionButtons(false);
  const TVadGlowButton& close = *p.CaptionCloseButton();
  const TVadGlowButton& max = *p.CaptionMaxButton();
  return TRect(p.CaptionMinButton()->Left(), max.Top(), close.Left() + close.Width(), max.Top() + max.Height());
}

void WireQuickAccess(TVadToolBarPager& p) {
  p.CaptionButtonsArea = [&p] { return CaptionButtonsRect(p); };
  p.QATFullSize = [&p] { return QuickAccess(p) && QuickAccess(p)->FullSize(); };
  p.SetQATFullSize = [&p](bool value) {
    if (TVadQuickAccessToolBar* q = QuickAccess(p)) q->SetFullSize(value);
  };
  p.OnQATVisibilityChanged = [&p] { p.QATVisibilityChanged(); };
  p.OnQATCaptionResized = [&p] { p.Invalidate(); };
  p.OnQATKeyTipClicked = [&p] { p.RestoreFocus(); };
  p.KeysLinks.QuickAccessKeyTips = [&p](bool show) {
    if (TVadQuickAccessToolBar* q = QuickAccess(p)) show ? q->ShowKeyTips() : q->HideKeyTips();
  };
  p.KeysLinks.QuickAccessKeyTip = [&p](const String& typed, int& shown) {
    TVadQuickAccessToolBar* q = QuickAccess(p);
    return q && q->ProcessKeyTip(typed, shown);
  };
  // The bar takes the caption band's colour, in which the flat looks draw it.
  p.TonesLinks.QuickAccessTones = [&p](TColor color, const TColorTones& tones) {
    TVadQuickAccessToolBar* q = QuickAccess(p);
    if (!q) return;
    q->SetColor(color);
    q->SetColorTones(tones);
  };
  p.TonesLinks.QuickAccessStylerChanged = [&p](int kind) {
    if (TVadQuickAccessToolBar* q = QuickAccess(p)) q->StylerChanged(kind);
  };
}

void WireSystemButtons(TVadToolBarPager& p) {
  p.TonesLinks.RebuildSystemButtons = [&p](bool withGlyphs) {
    p.UpdateCaptionButtons(withGlyphs);
    p.UpdateHelpButton();
    p.UpdateExpandCollapseButton();
    p.UpdateMDIButtons(true);
  };
  // The scenic switch (kind 11) changes the glyphs; other changes only the buttons' looks.
  p.TonesLinks.SystemButtonsStylerChanged = [&p](int kind) {
    p.UpdateCaptionButtons(kind == 11);
    // The application button paints in the styler's colours, which just changed.
    if (TControl* app = FindAppButton(p)) app->Invalidate();
    p.UpdateHelpButton();
    p.UpdateExpandCollapseButton();
  };
}

}  // namespace

void WireRibbonPieces(TVadToolBarPager& p) {
  WireMinimizedRibbon(p);
  WireMouse(p);
  WireQuickAccess(p);
  WireSystemButtons(p);
  WireRibbonFormTones(p);
}

}  // namespace vad_toolbar
