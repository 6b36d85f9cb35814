// The hover glow of a toolbar on a ribbon page: the mouse entering starts a
// timer that raises the glow level in steps of 20 up to 100, leaving lowers it
// back to 0; each step repaints the toolbar and the controls that show it
// through.
#include "platform/classes/TypInfo.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"

namespace vad_toolbar {

namespace {

// The container lives above this library, so it is known by its class name.
bool IsContainer(const TControl& c) { return c.ClassName() == u"TVadToolBarContainer"; }

// Controls that paint the toolbar through them: containers, glow buttons,
// the office controls and any control with a published Transparent.
bool ShowsToolBarThrough(const TControl& c) {
  return IsContainer(c) || dynamic_cast<const TVadCustomGlowButton*>(&c) ||
         c.ClassName().find(u"VadOffice") != String::npos || GetPropInfo(c, u"Transparent");
}

void RepaintChildren(TWinControl& parent) {
  for (int i = 0; i < parent.ControlCount(); ++i) parent.Controls(i)->Repaint();
}

}  // namespace

void TVadCustomToolBar::RepaintTransparentControls() {
  Repaint();
  for (int i = 0; i < ControlCount(); ++i)
    if (ShowsToolBarThrough(*Controls(i))) Controls(i)->Repaint();
}

namespace {

void HoverGlowTick(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  f.FStepHover += f.FTimeInc;
  const bool done = (f.FStepHover > 100 && f.FTimeInc > 0) || (f.FStepHover < 0 && f.FTimeInc < 0);
  if (done || f.FCurrentToolBarStyler->ColorHot()->Color() == clNone) {
    // Kept until the next glow starts: this runs inside the timer's own event.
    f.FGlowTimer->SetEnabled(false);
    f.FRetiredGlowTimer = std::move(f.FGlowTimer);
    if (f.FStepHover < 0) f.FGlowState = gsNone;
    return;
  }
  toolBar.RepaintTransparentControls();
  for (int i = 0; i < toolBar.ControlCount(); ++i)
    if (auto* w = dynamic_cast<TWinControl*>(toolBar.Controls(i)); w && IsContainer(*w) && f.FStepHover > 0)
      RepaintChildren(*w);
}

}  // namespace

// CM_MOUSEENTER, after the class library's handling.
void RibbonMouseEnter(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  if (toolBar.ComponentState().Contains(csDesigning) || (!toolBar.OnRibbonPage() && !toolBar.InCompactWindow())) return;
  f.FHot = true;
  if (!f.FGlowTimer) {
    f.FGlowTimer = std::make_unique<TTimer>(nullptr);
    f.FGlowTimer->SetInterval(GlowSpeed());
    f.FGlowTimer->OnTimer = [&toolBar, &f](TPersistent*) { HoverGlowTick(toolBar, f); };
    f.FGlowTimer->SetEnabled(true);
  }
  f.FTimeInc = 20;
  toolBar.Repaint();
  f.FGlowState = gsHover;
}

}  // namespace vad_toolbar
