#pragma once
// A glow appearance filled from colour tones: flat fills, no gradients. The
// glow button's own tones and the ribbon pager's tone record both take it.
#include "graphics/VadStyleIF.h"
#include "toolbarbase/GlowButtonAppearance.h"

namespace vad_toolbar {

// The normal face: its fill over the mirror half, and its border.
struct TGlowToneFace {
  TColor color;
  TColor mirror;
  TColor border;
};

// Fills the normal face from face and the hot and down states from the tones'
// Hover and Selected; with checked, the checked state from Selected too.
void FillGlowToneColors(TGlowButtonAppearance& appearance, const TColorTones& tones, const TGlowToneFace& face,
                        bool checked);

}  // namespace vad_toolbar
