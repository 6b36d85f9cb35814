// The caption option indicator's glow: a timer steps the hover and push
// fades by the glow interval, and the face behind the option picture is
// blended by the step reached.
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "toolbarbase/GlowButtonAppearance.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"

namespace vad_toolbar {

namespace {

using TFace = TVadCustomToolBar::TOptionFace;

TFace HotFace(const TGlowButtonAppearance& g) {
  return {g.ColorHot(),       g.ColorHotTo(),  g.ColorMirrorHot(),   g.ColorMirrorHotTo(),
          g.BorderColorHot(), g.GradientHot(), g.GradientMirrorHot()};
}

// The pressed face, fading from the hot one while the push runs.
TFace DownFace(const TGlowButtonAppearance& g, bool pushing, int step) {
  TFace f{g.ColorDown(),       g.ColorDownTo(),  g.ColorMirrorDown(),   g.ColorMirrorDownTo(),
          g.BorderColorDown(), g.GradientDown(), g.GradientMirrorDown()};
  if (!pushing) return f;
  const TFace h = HotFace(g);
  f.Color = BlendGlowColor(f.Color, h.Color, step);
  f.ColorTo = BlendGlowColor(f.ColorTo, h.ColorTo, step);
  f.Mirror = BlendGlowColor(f.Mirror, h.Mirror, step);
  f.MirrorTo = BlendGlowColor(f.MirrorTo, h.MirrorTo, step);
  f.Border = BlendGlowColor(f.Border, h.Border, step);
  return f;
}

// The hot face rising out of (or sinking into) the caption band.
TFace HoverFace(const TGlowButtonAppearance& g, const TCaptionAppearance& a, int step) {
  TFace f = HotFace(g);
  const TColor to = a.CaptionColorTo() == clNone ? a.CaptionColor() : a.CaptionColorTo();
  f.Color = BlendGlowColor(f.Color, a.CaptionColor(), step);
  f.ColorTo = BlendGlowColor(f.ColorTo, to, step);
  f.Mirror = BlendGlowColor(f.Mirror, a.CaptionColor(), step);
  f.MirrorTo = BlendGlowColor(f.MirrorTo, a.CaptionColor(), step);
  f.Border = BlendGlowColor(f.Border, g.BorderColor(), step);
  return f;
}

}  // namespace

bool TVadCustomToolBar::OptionIndicatorShows() const {
  return FData->FShowOptionIndicator && !FData->FShowRightHandle && FData->FShowCaption && IsHorizontalToolBar() &&
         FData->FToolBarState != tsFloating;
}

void TVadCustomToolBar::StartOptionGlow(int inc, TGlowState state) {
  if (UsesPagerTones() || GlowSpeed() <= 0) return;
  if (!FData->FOptionTimer) {
    FData->FOptionTimer = std::make_unique<TTimer>(nullptr);
    FData->FOptionTimer->SetInterval(GlowSpeed());
    FData->FOptionTimer->OnTimer = [this](TPersistent*) { OptionGlowTick(); };
    FData->FOptionTimer->SetEnabled(true);
  }
  FData->FOptionTimeInc = inc;
  FData->FOptionGlowState = state;
}

// The timer may be released from its own tick: it is kept until the next one is made or the toolbar goes.
void TVadCustomToolBar::ReleaseOptionTimer() {
  if (!FData->FOptionTimer) return;
  FData->FOptionTimer->SetEnabled(false);
  FData->FRetiredOptionTimer = std::move(FData->FOptionTimer);
  FData->FOptionGlowState = gsNone;
}

void TVadCustomToolBar::OptionGlowTick() {
  const bool hover = FData->FOptionGlowState == gsHover;
  if (!hover && FData->FOptionGlowState != gsPush) return;
  int& step = hover ? FData->FOptionStepHover : FData->FOptionStepPush;
  step += FData->FOptionTimeInc;
  const bool past = (FData->FOptionTimeInc > 0 && step > 100) || (FData->FOptionTimeInc < 0 && step < 0);
  if (past) {
    ReleaseOptionTimer();
    if (step < 0) (hover ? FData->FCapOptIndicatorHot : FData->FCapOptIndicatorDown) = false;
    if (hover) {
      FData->FOptionStepPush = 0;
      FData->FOptionStepHover = FData->FOptionStepHover > 100 ? 120 : -20;
    }
  }
  InvalidateOptionIndicator();
}

void TVadCustomToolBar::InvalidateOptionIndicator() {
  if (!HandleAllocated()) return;
  const RECT r = GetCapOptIndicatorRect();
  InvalidateRect(Handle(), &r, false);
}

bool TVadCustomToolBar::OptionIndicatorFace(TOptionFace& face) const {
  const TGlowButtonAppearance& g = *FData->FCurrentToolBarStyler->GlowButtonAppearance();
  const TCaptionAppearance& a = *FData->FCurrentToolBarStyler->CaptionAppearance();
  const bool running = FData->FOptionTimer != nullptr;
  const bool pushing = running && FData->FOptionGlowState == gsPush;
  const bool hovering = running && FData->FOptionGlowState == gsHover;
  if (FData->FCapOptIndicatorDown) face = DownFace(g, pushing, FData->FOptionStepPush);
  else if (FData->FCapOptIndicatorHot && pushing) face = DownFace(g, true, FData->FOptionStepPush);
  else if (FData->FCapOptIndicatorHot && !hovering) face = HotFace(g);
  else if (hovering) face = HoverFace(g, a, FData->FOptionStepHover);
  else return false;
  return true;
}

}  // namespace vad_toolbar
