// Joins the ribbon's pieces through the pager's links, so a placed ribbon
// needs no wiring of its own; a test may still put a stand-in in any link.
#include "toolbars/ribbon/VadPagerInternal.h"
#include "toolbars/ribbon/VadQuickAccessToolBar.h"
#include "toolbars/ribbon/VadPagerWiring.h"
#include "toolbars/ribbon/VadRibbonForm.h"

#include <utility>

namespace vad_toolbar {

namespace {

void WireMinimizedRibbon(TVadToolBarPager& p) {
  TVadToolBarPager::TPagerSeams seams = p.Seams();
  seams.Collaps = [&p] { p.Collaps(); };
  seams.Expand = [&p] { p.Expand(); };
  p.SetSeams(std::move(seams));
  p.SetKeysLinks({.SetExpanded = [&p](bool expand) { p.SetExpanded(expand); }});
}

void WireMouse(TVadToolBarPager& p) {
  TVadToolBarPager::TPagerSeams seams = p.Seams();
  seams.StartTabGlow = [&p](int pageIndex, int timeInc, bool push) {
    StartTabGlow(p, pageIndex, timeInc, push ? gsPush : gsHover);
  };
  // Glass switched off drops the cut region. No caption layer is made here (the
  // platform has no composition), so ShowCaptionLayer and HideCaptionLayer stay unset.
  seams.ClearGlassRegion = [&p] { p.ClearGlassRegion(); };
  p.SetSeams(std::move(seams));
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
  p.SetCaptionButtonsArea([&p] { return CaptionButtonsRect(p); });
  p.SetQATLinks({.FullSize = [&p] { return QuickAccessOf(p) && QuickAccessOf(p)->FullSize(); },
                 .SetFullSize =
                     [&p](bool value) {
                       if (TVadQuickAccessToolBar* q = QuickAccessOf(p)) q->SetFullSize(value);
                     }});
  p.OnQATKeyTipClicked = [&p] { p.RestoreFocus(); };
}

void WireSystemButtons(TVadToolBarPager& p) {
  TVadToolBarPager::TTonesLinks links = p.TonesLinks();
  links.RebuildSystemButtons = [&p](bool withGlyphs) {
    p.UpdateCaptionButtons(withGlyphs);
    p.UpdateHelpButton();
    p.UpdateExpandCollapseButton();
    p.UpdateMDIButtons(true);
  };
  p.SetTonesLinks(std::move(links));
}

}  // namespace

void WireRibbonPieces(TVadToolBarPager& p) {
  WireMinimizedRibbon(p);
  WireMouse(p);
  WireQuickAccess(p);
  WireSystemButtons(p);
}

}  // namespace vad_toolbar
