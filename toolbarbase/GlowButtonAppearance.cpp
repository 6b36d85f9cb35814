/*
 * Holds the glow button's colour arithmetic and the copying, clearing and publishing of its
 * appearance record. The X-macro lists in the header generate the fields, their accessors and most
 * of the copying, so a colour added to such a list is copied too. Changes go through the setters,
 * and the notifying ones report to OnChange, which lets an owner follow them. The publishing block
 * at the end gives each property the default that its field starts with.
 */
#include "toolbarbase/GlowButtonAppearance.h"

#include <algorithm>
#include <cmath>

#include "platform/classes/Published.h"
#include "platform/vcl/graphics/IntegerIdents.h"
#include "toolbarbase/VadToolBarUtils.h"

namespace vad_toolbar {

TColor AdjustGlowColorChannels(TColor color, int percentRed, int percentGreen, int percentBlue) {
  const COLORREF c = ColorToRGB(color);
  auto channel = [](int value, int percent) {
    // Scaling would leave a zero channel at zero, so a positive percent is used as the value
    // itself: 0 with 30 gives 30, and 0 with -30 stays 0.
    if (value == 0) return percent > 0 ? percent & 0xFF : 0;
    // The factor is capped at 100 percent, so a channel above zero can only get darker: 200 with
    // -25 gives 150, while 200 with 20 stays 200.
    return static_cast<int>(std::nearbyint(value * std::min(100 + percent, 100) / 100.0)) & 0xFF;
  };
  return static_cast<TColor>(channel(c & 0xFF, percentRed) | (channel((c >> 8) & 0xFF, percentGreen) << 8) |
                             (channel((c >> 16) & 0xFF, percentBlue) << 16));
}

TColor AdjustGlowColor(TColor color, int percent) { return AdjustGlowColorChannels(color, percent, percent, percent); }

TColor BlendGlowColor(TColor color1, TColor color2, int percent) {
  // The limits are tested before clNone, so at 100 percent color1 is returned even when it is
  // clNone, and at 0 percent the same holds for color2.
  if (percent >= 100) return color1;
  if (percent <= 0) return color2;
  if (color1 == clNone) return color2;
  if (color2 == clNone) return color1;
  return BlendColor(color1, color2, percent);
}

void TGlowButtonAppearance::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TGlowButtonAppearance*>(&aSource);
  if (!source) {
    TPersistent::Assign(aSource);
    return;
  }
// Each setter runs as soon as its value is read, so an OnChange handler called during the copy can
// see new colours beside old ones.
#define KES_GLOW_COPY(Name, Initial) Set##Name(source->F##Name);
  KES_GLOW_COLORS(KES_GLOW_COPY)
  SetBorderColorCheckedHot(source->FBorderColorCheckedHot);
  KES_GLOW_GRADIENTS(KES_GLOW_COPY)
  KES_GLOW_TEXT_COLORS(KES_GLOW_COPY)
#undef KES_GLOW_COPY
  SetSystemFont(source->FSystemFont);
  SetTranspHover(source->FTranspHover);
  SetNoBorderDefault(source->FNoBorderDefault);
}

void ClearGlowButtonColors(TGlowButtonAppearance* appearance) {
  if (!appearance) return;
  TGlowButtonAppearance& a = *appearance;
  // The setters are listed by hand, so a colour added to KES_GLOW_COLORS is not cleared here until
  // its setter is added too.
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
  auto colorProp = [&](const char16_t* name, TColor (C::*get)() const, void (C::*set)(TColor), TColor initial) {
    b.Property(name, get, set).AsNamedInteger(color).Default(initial);
  };
// The prefix and the stringized name join into a char16_t literal, so Color is published as
// u"Color".
#define KES_GLOW_PUBLISH_COLOR(Name, Initial) colorProp(u## #Name, &C::Name, &C::Set##Name, Initial);
  KES_GLOW_COLORS(KES_GLOW_PUBLISH_COLOR)
#undef KES_GLOW_PUBLISH_COLOR
  colorProp(u"BorderColorCheckedHot", &C::BorderColorCheckedHot, &C::SetBorderColorCheckedHot, clNone);
  colorProp(u"BorderColorFocused", &C::BorderColorFocused, &C::SetBorderColorFocused, TColor(0xE4AD89));
// The gradient names are qualified because this block stands outside the namespace and only the
// class was brought in.
#define KES_GLOW_PUBLISH_GRADIENT(Name, Initial) \
  b.Property(u## #Name, &C::Name, &C::Set##Name).Default(vad_toolbar::Initial);
  KES_GLOW_GRADIENTS(KES_GLOW_PUBLISH_GRADIENT)
#undef KES_GLOW_PUBLISH_GRADIENT
  colorProp(u"TextColor", &C::TextColor, &C::SetTextColor, clNone);
  // These defaults repeat the initial values in KES_GLOW_TEXT_COLORS, so both places have to
  // change together.
  colorProp(u"TextColorHot", &C::TextColorHot, &C::SetTextColorHot, clBlack);
  colorProp(u"TextColorDown", &C::TextColorDown, &C::SetTextColorDown, clBlack);
  colorProp(u"TextColorChecked", &C::TextColorChecked, &C::SetTextColorChecked, clBlack);
  b.Property(u"SystemFont", &C::SystemFont, &C::SetSystemFont).Default(true);
  b.Property(u"TranspHover", &C::TranspHover, &C::SetTranspHover).Default(false);
  b.Property(u"NoBorderDefault", &C::NoBorderDefault, &C::SetNoBorderDefault).Default(false);
  b.Property(u"OnChange", &C::OnChange, &C::OnChange);
}
