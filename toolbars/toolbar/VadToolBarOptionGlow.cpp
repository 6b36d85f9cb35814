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

TFace HotFace(const TGlowButtonAppearance& G) {
  return {G.ColorHot(), G.ColorHotTo(), G.ColorMirrorHot(), G.ColorMirrorHotTo(), G.BorderColorHot(),
          G.GradientHot(), G.GradientMirrorHot()};
}

// The pressed face, fading from the hot one while the push runs.
TFace DownFace(const TGlowButtonAppearance& G, bool Pushing, int Step) {
  // Only the five colours are blended below; both gradient directions are the pressed ones from
  // the first step of a push.
  TFace F{G.ColorDown(), G.ColorDownTo(), G.ColorMirrorDown(), G.ColorMirrorDownTo(), G.BorderColorDown(),
          G.GradientDown(), G.GradientMirrorDown()};
  if (!Pushing) return F;
  const TFace H = HotFace(G);
  F.Color = BlendGlowColor(F.Color, H.Color, Step);
  F.ColorTo = BlendGlowColor(F.ColorTo, H.ColorTo, Step);
  F.Mirror = BlendGlowColor(F.Mirror, H.Mirror, Step);
  F.MirrorTo = BlendGlowColor(F.MirrorTo, H.MirrorTo, Step);
  F.Border = BlendGlowColor(F.Border, H.Border, Step);
  return F;
}

// The hot face rising out of (or sinking into) the caption band.
TFace HoverFace(const TGlowButtonAppearance& G, const TCaptionAppearance& A, int Step) {
  TFace F = HotFace(G);
  // A caption without a second colour lends its first one to both ends, so clNone never goes into
  // the blend.
  const TColor To = A.CaptionColorTo() == clNone ? A.CaptionColor() : A.CaptionColorTo();
  F.Color = BlendGlowColor(F.Color, A.CaptionColor(), Step);
  F.ColorTo = BlendGlowColor(F.ColorTo, To, Step);
  F.Mirror = BlendGlowColor(F.Mirror, A.CaptionColor(), Step);
  F.MirrorTo = BlendGlowColor(F.MirrorTo, A.CaptionColor(), Step);
  F.Border = BlendGlowColor(F.Border, G.BorderColor(), Step);
  return F;
}

}  // namespace

// The indicator needs a docked, horizontal toolbar with its caption shown and no right handle.
bool TVadCustomToolBar::OptionIndicatorShows() const {
  return FData->FShowOptionIndicator && !FData->FShowRightHandle && FData->FShowCaption && IsHorizontalToolBar() &&
         FData->FToolBarState != tsFloating;
}

// With no timer started here, OptionIndicatorFace goes by the hot and down flags alone and the
// face changes at once.
void TVadCustomToolBar::StartOptionGlow(int Inc, TGlowState State) {
  if (UsesPagerTones() || GlowSpeed() <= 0) return;
  // A timer already running is kept and only its direction and state change, so a fade that turns
  // round goes on from the step it had reached.
  if (!FData->FOptionTimer) {
    FData->FOptionTimer = std::make_unique<TTimer>(nullptr);
    FData->FOptionTimer->SetInterval(GlowSpeed());
    FData->FOptionTimer->OnTimer = [this](TPersistent*) { OptionGlowTick(); };
    FData->FOptionTimer->SetEnabled(true);
  }
  FData->FOptionTimeInc = Inc;
  FData->FOptionGlowState = State;
}

// The timer may be released from its own tick: it is kept until the next one is made or the toolbar goes.
void TVadCustomToolBar::ReleaseOptionTimer() {
  if (!FData->FOptionTimer) return;
  FData->FOptionTimer->SetEnabled(false);
  // The move leaves FOptionTimer null, which OptionIndicatorFace reads as no fade running and
  // StartOptionGlow as leave to make a new timer.
  FData->FRetiredOptionTimer = std::move(FData->FOptionTimer);
  FData->FOptionGlowState = gsNone;
}

void TVadCustomToolBar::OptionGlowTick() {
  // Read before the release below, which sets the state to gsNone.
  const bool Hover = FData->FOptionGlowState == gsHover;
  if (!Hover && FData->FOptionGlowState != gsPush) return;
  int& Step = Hover ? FData->FOptionStepHover : FData->FOptionStepPush;
  Step += FData->FOptionTimeInc;
  // The ends themselves are not past: with an increment of 20, a step of 80 goes to 100 and is
  // drawn, and the next tick's 120 ends the fade.
  const bool Past = (FData->FOptionTimeInc > 0 && Step > 100) || (FData->FOptionTimeInc < 0 && Step < 0);
  if (Past) {
    ReleaseOptionTimer();
    // A flag falls only once its fade-out has ended; a push fading out thus keeps its pressed face
    // until then.
    if (Step < 0) (Hover ? FData->FCapOptIndicatorHot : FData->FCapOptIndicatorDown) = false;
    if (Hover) {
      FData->FOptionStepPush = 0;
      // The hover step rests just outside the range, so a reverse fade by 20 starts at 100 or 0.
      // Step refers to this same field, so its sign has to be tested before this line.
      FData->FOptionStepHover = FData->FOptionStepHover > 100 ? 120 : -20;
    }
  }
  InvalidateOptionIndicator();
}

void TVadCustomToolBar::InvalidateOptionIndicator() {
  if (!HandleAllocated()) return;
  const RECT R = GetCapOptIndicatorRect();
  InvalidateRect(Handle(), &R, false);
}

// Returns false and leaves Face untouched when the indicator is neither hot, down nor fading.
bool TVadCustomToolBar::OptionIndicatorFace(TOptionFace& Face) const {
  const TGlowButtonAppearance& G = *FData->FCurrentToolBarStyler->GlowButtonAppearance();
  const TCaptionAppearance& A = *FData->FCurrentToolBarStyler->CaptionAppearance();
  const bool Running = FData->FOptionTimer != nullptr;
  const bool Pushing = Running && FData->FOptionGlowState == gsPush;
  const bool Hovering = Running && FData->FOptionGlowState == gsHover;
  // The order matters: down wins over hot, and a hover fade comes last because it is drawn whether
  // or not the hot flag is set.
  if (FData->FCapOptIndicatorDown) Face = DownFace(G, Pushing, FData->FOptionStepPush);
  else if (FData->FCapOptIndicatorHot && Pushing) Face = DownFace(G, true, FData->FOptionStepPush);
  else if (FData->FCapOptIndicatorHot && !Hovering) Face = HotFace(G);
  else if (Hovering) Face = HoverFace(G, A, FData->FOptionStepHover);
  else return false;
  return true;
}

}  // namespace vad_toolbar
