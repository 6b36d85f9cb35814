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
  // Without a running push the pressed face stands unblended; with one the five colours are mixed
  // with the hot face by the step, while both gradients stay those of the pressed face.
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
  // A caption without a second colour gives clNone, which is no colour to blend with, so its first
  // colour is used instead.
  const TColor to = a.CaptionColorTo() == clNone ? a.CaptionColor() : a.CaptionColorTo();
  f.Color = BlendGlowColor(f.Color, a.CaptionColor(), step);
  f.ColorTo = BlendGlowColor(f.ColorTo, to, step);
  f.Mirror = BlendGlowColor(f.Mirror, a.CaptionColor(), step);
  f.MirrorTo = BlendGlowColor(f.MirrorTo, a.CaptionColor(), step);
  f.Border = BlendGlowColor(f.Border, g.BorderColor(), step);
  return f;
}

}  // namespace

bool OptionIndicatorShows(const TVadCustomToolBar& toolBar, const TToolBarFields& f) {
  return f.FShowOptionIndicator && !f.FShowRightHandle && f.FShowCaption && toolBar.IsHorizontalToolBar() &&
         f.FToolBarState != tsFloating;
}

namespace {

// The timer may be released from its own tick: it is kept until the next one is made or the toolbar goes.
void ReleaseOptionTimer(TToolBarFields& f) {
  if (!f.FOptionTimer) return;
  f.FOptionTimer->SetEnabled(false);
  // The move leaves FOptionTimer null, which StartOptionGlow reads as the need for a new timer and
  // OptionIndicatorFace as no fade running.
  f.FRetiredOptionTimer = std::move(f.FOptionTimer);
  f.FOptionGlowState = gsNone;
}

void OptionGlowTick(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  // Kept in a local because ReleaseOptionTimer resets the state, while the end of a fade still has
  // to know which one it was.
  const bool hover = f.FOptionGlowState == gsHover;
  if (!hover && f.FOptionGlowState != gsPush) return;
  int& step = hover ? f.FOptionStepHover : f.FOptionStepPush;
  step += f.FOptionTimeInc;
  // Strictly past the range, so the end steps are drawn too: rising by 20 from 0, the steps up to
  // 100 are shown and 120 ends the fade.
  const bool past = (f.FOptionTimeInc > 0 && step > 100) || (f.FOptionTimeInc < 0 && step < 0);
  if (past) {
    ReleaseOptionTimer(f);
    // Only a fade that has run down drops its flag; one that ran up leaves the indicator hot or
    // down.
    if (step < 0) (hover ? f.FCapOptIndicatorHot : f.FCapOptIndicatorDown) = false;
    if (hover) {
      f.FOptionStepPush = 0;
      // Parks the step at a fixed place past the end, whatever the increment: 107 becomes 120, and
      // a reverse by 20 then starts drawing at 100.
      f.FOptionStepHover = f.FOptionStepHover > 100 ? 120 : -20;
    }
  }
  InvalidateOptionIndicator(toolBar);
}

}  // namespace

void StartOptionGlow(TVadCustomToolBar& toolBar, TToolBarFields& f, int inc, TGlowState state) {
  if (toolBar.UsesPagerTones() || GlowSpeed() <= 0) return;
  // A running timer is kept and only its direction and state change, so a hover reversed midway
  // fades back from the step it had reached.
  if (!f.FOptionTimer) {
    f.FOptionTimer = std::make_unique<TTimer>(nullptr);
    f.FOptionTimer->SetInterval(GlowSpeed());
    f.FOptionTimer->OnTimer = [&toolBar, &f](TPersistent*) { OptionGlowTick(toolBar, f); };
    f.FOptionTimer->SetEnabled(true);
  }
  f.FOptionTimeInc = inc;
  f.FOptionGlowState = state;
}

void InvalidateOptionIndicator(TVadCustomToolBar& toolBar) {
  if (!toolBar.HandleAllocated()) return;
  const RECT r = toolBar.GetCapOptIndicatorRect();
  InvalidateRect(toolBar.Handle(), &r, false);
}

bool OptionIndicatorFace(const TToolBarFields& f, TFace& face) {
  const TGlowButtonAppearance& g = *f.FCurrentToolBarStyler->GlowButtonAppearance();
  const TCaptionAppearance& a = *f.FCurrentToolBarStyler->CaptionAppearance();
  const bool running = f.FOptionTimer != nullptr;
  const bool pushing = running && f.FOptionGlowState == gsPush;
  const bool hovering = running && f.FOptionGlowState == gsHover;
  // The order of the tests decides: down wins over hot, and a running push over the steady hot
  // face. A hover fade shows even with the hot flag off; with nothing to show, the caller's face
  // is left untouched.
  if (f.FCapOptIndicatorDown) face = DownFace(g, pushing, f.FOptionStepPush);
  else if (f.FCapOptIndicatorHot && pushing) face = DownFace(g, true, f.FOptionStepPush);
  else if (f.FCapOptIndicatorHot && !hovering) face = HotFace(g);
  else if (hovering) face = HoverFace(g, a, f.FOptionStepHover);
  else return false;
  return true;
}

}  // namespace vad_toolbar
