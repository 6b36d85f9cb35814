/*
 * Writes colour tones into a glow appearance, setting the To colours of each state it fills to
 * clNone so that no fill blends into a second colour. FillGlowToneColors runs one helper per
 * state; down and checked draw on the same Selected tone.
 */
#include "toolbars/glow/GlowButtonTones.h"

namespace vad_toolbar {

namespace {

// Only the normal face can give its mirror half a colour of its own; hot and down repeat one brush
// colour in both.
void FillFace(TGlowButtonAppearance& a, const TGlowToneFace& face) {
  a.SetColor(face.color);
  a.SetColorMirror(face.mirror);
  a.SetColorTo(clNone);
  a.SetColorMirrorTo(clNone);
  a.SetBorderColor(face.border);
}

void FillHot(TGlowButtonAppearance& a, const TColorTone& hover) {
  a.SetColorHot(hover.BrushColor);
  a.SetColorMirrorHot(hover.BrushColor);
  a.SetColorHotTo(clNone);
  a.SetColorMirrorHotTo(clNone);
  a.SetBorderColorHot(hover.BorderColor);
  a.SetTextColorHot(hover.TextColor);
}

void FillDown(TGlowButtonAppearance& a, const TColorTone& selected) {
  a.SetTextColorDown(selected.TextColor);
  a.SetColorDown(selected.BrushColor);
  a.SetColorMirrorDown(selected.BrushColor);
  a.SetColorDownTo(clNone);
  a.SetColorMirrorDownTo(clNone);
  a.SetBorderColorDown(selected.BorderColor);
}

// The checked face is one flat colour: no mirror half.
void FillChecked(TGlowButtonAppearance& a, const TColorTone& selected) {
  a.SetColorChecked(selected.BrushColor);
  a.SetColorCheckedTo(clNone);
  a.SetColorMirrorChecked(clNone);
  a.SetColorMirrorCheckedTo(clNone);
  a.SetBorderColorChecked(selected.BorderColor);
}

}  // namespace

void FillGlowToneColors(TGlowButtonAppearance& appearance, const TColorTones& tones, const TGlowToneFace& face,
                        bool checked) {
  FillFace(appearance, face);
  FillHot(appearance, tones.Hover);
  FillDown(appearance, tones.Selected);
  // With checked false, the checked colours keep whatever they held before the call.
  if (checked) FillChecked(appearance, tones.Selected);
}

}  // namespace vad_toolbar
