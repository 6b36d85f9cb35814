/*
 * Picks the colours, border and gradients of a small button's glow face from its appearance
 * record. The other face fields keep their defaults, and the caller fills in what it needs, such
 * as font, rounding and hover flag.
 */
#include "toolbars/ribbon/parts/VadSmallButtonFace.h"

namespace vad_toolbar {

TGlowFace StateGlowFace(const TGlowButtonAppearance& a, bool enabled, bool down, bool hot, TButtonPosition position) {
  TGlowFace f;
  auto set = [&f](TColor color, TColor colorTo, TColor mirror, TColor mirrorTo, TColor border, TGDIPGradient gradient,
                  TGDIPGradient gradientMirror) {
    f.Color = color;
    f.ColorTo = colorTo;
    f.ColorMirror = mirror;
    f.ColorMirrorTo = mirrorTo;
    f.BorderColor = border;
    f.Gradient = gradient;
    f.GradientMirror = gradientMirror;
  };
  // The order decides when states overlap: disabled wins over pressed, and pressed over hot. A
  // button held down under the mouse thus shows the down colours, and one disabled meanwhile the
  // disabled ones.
  if (!enabled)
    set(a.ColorDisabled(), a.ColorDisabledTo(), a.ColorMirrorDisabled(), a.ColorMirrorDisabledTo(),
        a.BorderColorDisabled(), a.GradientDisabled(), a.GradientMirrorDisabled());
  else if (down)
    set(a.ColorDown(), a.ColorDownTo(), a.ColorMirrorDown(), a.ColorMirrorDownTo(),
        position == bpStandalone ? a.BorderColorDown() : a.BorderColor(), a.GradientDown(), a.GradientMirrorDown());
  else if (hot)
    set(a.ColorHot(), a.ColorHotTo(), a.ColorMirrorHot(), a.ColorMirrorHotTo(), a.BorderColorHot(), a.GradientHot(),
        a.GradientMirrorHot());
  else
    set(a.Color(), a.ColorTo(), a.ColorMirror(), a.ColorMirrorTo(), a.BorderColor(), a.Gradient(), a.GradientMirror());
  return f;
}

}  // namespace vad_toolbar
