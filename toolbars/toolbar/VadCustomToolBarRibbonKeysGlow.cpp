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

// CM_MOUSEENTER, after the class library's handling.
void TVadCustomToolBar::RibbonMouseEnter() {
  if (ComponentState().Contains(csDesigning) || (!OnRibbonPage() && !InCompactWindow())) return;
  FData->FHot = true;
  if (!FData->FGlowTimer) {
    FData->FGlowTimer = std::make_unique<TTimer>(nullptr);
    FData->FGlowTimer->SetInterval(GlowSpeed());
    FData->FGlowTimer->OnTimer = [this](TPersistent*) { HoverGlowTick(); };
    FData->FGlowTimer->SetEnabled(true);
  }
  FData->FTimeInc = 20;
  Repaint();
  FData->FGlowState = gsHover;
}

void TVadCustomToolBar::HoverGlowTick() {
  FData->FStepHover += FData->FTimeInc;
  const bool done = (FData->FStepHover > 100 && FData->FTimeInc > 0) || (FData->FStepHover < 0 && FData->FTimeInc < 0);
  if (done || FData->FCurrentToolBarStyler->ColorHot()->Color() == clNone) {
    // Kept until the next glow starts: this runs inside the timer's own event.
    FData->FGlowTimer->SetEnabled(false);
    FData->FRetiredGlowTimer = std::move(FData->FGlowTimer);
    if (FData->FStepHover < 0) FData->FGlowState = gsNone;
    return;
  }
  RepaintTransparentControls();
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* w = dynamic_cast<TWinControl*>(Controls(i)); w && IsContainer(*w) && FData->FStepHover > 0)
      RepaintChildren(*w);
}

}  // namespace vad_toolbar
