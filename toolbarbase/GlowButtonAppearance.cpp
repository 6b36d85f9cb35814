#include "toolbarbase/GlowButtonAppearance.h"

#include <algorithm>
#include <cmath>

#include "platform/classes/Published.h"
#include "platform/vcl/graphics/IntegerIdents.h"
#include "toolbarbase/VadToolBarUtils.h"

namespace vad_toolbar {

TColor AdjustGlowColorChannels(TColor Color, int PercentRed, int PercentGreen, int PercentBlue) {
  const COLORREF c = ColorToRGB(Color);
  auto channel = [](int value, int percent) {
    if (value == 0) return percent > 0 ? percent & 0xFF : 0;
    return static_cast<int>(std::nearbyint(value * std::min(100 + percent, 100) / 100.0)) & 0xFF;
  };
  return static_cast<TColor>(channel(c & 0xFF, PercentRed) | (channel((c >> 8) & 0xFF, PercentGreen) << 8) |
                             (channel((c >> 16) & 0xFF, PercentBlue) << 16));
}

TColor AdjustGlowColor(TColor Color, int Percent) { return AdjustGlowColorChannels(Color, Percent, Percent, Percent); }

TColor BlendGlowColor(TColor Color1, TColor Color2, int Percent) {
  if (Percent >= 100) return Color1;
  if (Percent <= 0) return Color2;
  if (Color1 == clNone) return Color2;
  if (Color2 == clNone) return Color1;
  return BlendColor(Color1, Color2, Percent);
}

void TGlowButtonAppearance::Assign(const TPersistent& Source) {
  const auto* source = dynamic_cast<const TGlowButtonAppearance*>(&Source);
  if (!source) {
    TPersistent::Assign(Source);
    return;
  }
#define KES_GLOW_COPY(Name, Initial) Set##Name(source->F##Name);
  KES_GLOW_COLORS(KES_GLOW_COPY)
  BorderColorCheckedHot = source->BorderColorCheckedHot;
  KES_GLOW_GRADIENTS(KES_GLOW_COPY)
  KES_GLOW_TEXT_COLORS(KES_GLOW_COPY)
#undef KES_GLOW_COPY
  SetSystemFont(source->FSystemFont);
  TranspHover = source->TranspHover;
  NoBorderDefault = source->NoBorderDefault;
}

void ClearGlowButtonColors(TGlowButtonAppearance* Appearance) {
  if (!Appearance) return;
  TGlowButtonAppearance& a = *Appearance;
  for (void (TGlowButtonAppearance::*setter)(TColor) :
       {&TGlowButtonAppearance::SetBorderColor, &TGlowButtonAppearance::SetBorderColorHot,
        &TGlowButtonAppearance::SetBorderColorDown, &TGlowButtonAppearance::SetColor,
        &TGlowButtonAppearance::SetColorTo, &TGlowButtonAppearance::SetColorDown,
        &TGlowButtonAppearance::SetColorDownTo, &TGlowButtonAppearance::SetColorHot,
        &TGlowButtonAppearance::SetColorHotTo, &TGlowButtonAppearance::SetColorMirror,
        &TGlowButtonAppearance::SetColorMirrorTo, &TGlowButtonAppearance::SetColorMirrorHot,
        &TGlowButtonAppearance::SetColorMirrorHotTo, &TGlowButtonAppearance::SetColorMirrorDown,
        &TGlowButtonAppearance::SetColorMirrorDownTo, &TGlowButtonAppearance::SetColorDisabled,
        &TGlowButtonAppearance::SetColorDisabledTo})
    (a.*setter)(clNone);
}

}  // namespace vad_toolbar

using vad_toolbar::TGlowButtonAppearance;

KES_PUBLISHED_CPP(TGlowButtonAppearance) {
  using C = TGlowButtonAppearance;
  const TTypeInfo* color = ColorTypeInfo();
#define KES_GLOW_PUBLISH_COLOR(Name, Initial) \
  b.Property(u## #Name, &C::Name, &C::Set##Name).AsNamedInteger(color).Default(Initial);
  KES_GLOW_COLORS(KES_GLOW_PUBLISH_COLOR)
  KES_GLOW_TEXT_COLORS(KES_GLOW_PUBLISH_COLOR)
#undef KES_GLOW_PUBLISH_COLOR
#define KES_GLOW_PUBLISH_GRADIENT(Name, Initial) \
  b.Property(u## #Name, &C::Name, &C::Set##Name).Default(vad_toolbar::Initial);
  KES_GLOW_GRADIENTS(KES_GLOW_PUBLISH_GRADIENT)
#undef KES_GLOW_PUBLISH_GRADIENT
  b.Property(u"SystemFont", &C::SystemFont, &C::SetSystemFont).Default(true);
}
