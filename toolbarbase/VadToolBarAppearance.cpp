#include "toolbarbase/VadToolBarAppearance.h"

#include "platform/classes/Published.h"
#include "platform/vcl/graphics/IntegerIdents.h"
#include "toolbarbase/VadToolBarUtils.h"

namespace vad_toolbar {

TButtonAppearance::TButtonAppearance() : FCaptionFont(std::make_unique<TFont>()) {
  SetSystemDefaultFont(FCaptionFont.get());
}

void TButtonAppearance::Assign(const TPersistent& Source) {
  const auto* source = dynamic_cast<const TButtonAppearance*>(&Source);
  if (!source) return;
#define KES_BUTTON_COPY(Name, Initial) F##Name = source->F##Name;
  KES_BUTTON_COLORS(KES_BUTTON_COPY)
#undef KES_BUTTON_COPY
  FGradientDirection = source->FGradientDirection;
  FBorderHotColor = source->FBorderHotColor;
  FBorderDownColor = source->FBorderDownColor;
}

void TButtonAppearance::SetCaptionFont(TFont* Value) {
  FCaptionFont->Assign(*Value);
  if (OnChange) OnChange(this);
}

void TButtonAppearance::SetSystemFont(bool Value) {
  if (FSystemFont == Value) return;
  FSystemFont = Value;
  if (Value) SetSystemDefaultFont(FCaptionFont.get());
}

TGradientBackground::TGradientBackground() {
  SetSteps(64);
  SetColor(clWhite);
  SetColorTo(clBtnFace);
  SetDirection(gdHorizontal);
}

void TGradientBackground::Changed() {
  if (OnChange) OnChange(this);
}

void TGradientBackground::SetSteps(int Value) {
  FSteps = Value;
  Changed();
}

void TGradientBackground::SetColor(TColor Value) {
  FColor = Value;
  Changed();
}

void TGradientBackground::SetColorTo(TColor Value) {
  FColorTo = Value;
  Changed();
}

void TGradientBackground::SetDirection(TGradientDirection Value) {
  FDirection = Value;
  Changed();
}

void TGradientBackground::Assign(const TPersistent& Source) {
  const auto* source = dynamic_cast<const TGradientBackground*>(&Source);
  if (!source) return;
  FColor = source->FColor;
  FColorTo = source->FColorTo;
  FDirection = source->FDirection;
  FSteps = source->FSteps;
}

void TMirrorGradient::Store(TColor& Field, TColor Value) { StoreChanged(Field, Value, OnChange, this); }

void TMirrorGradient::Assign(const TPersistent& Source) {
  const auto* source = dynamic_cast<const TMirrorGradient*>(&Source);
  if (!source) {
    TPersistent::Assign(Source);
    return;
  }
  FColor = source->FColor;
  FColorTo = source->FColorTo;
  FColorMirror = source->FColorMirror;
  FColorMirrorTo = source->FColorMirrorTo;
}

TVistaGradientBackground::TVistaGradientBackground() : FMirror(std::make_unique<TMirrorGradient>()) {}

void TVistaGradientBackground::Assign(const TPersistent& Source) {
  TGradientBackground::Assign(Source);
  if (const auto* source = dynamic_cast<const TVistaGradientBackground*>(&Source)) FMirror->Assign(*source->FMirror);
}

void TQATAppearance::Assign(const TPersistent& Source) {
  const auto* source = dynamic_cast<const TQATAppearance*>(&Source);
  if (!source) {
    TPersistent::Assign(Source);
    return;
  }
  FBorderColor = source->FBorderColor;
  FColor = source->FColor;
  FColorTo = source->FColorTo;
  FFullSizeBorderColor = source->FFullSizeBorderColor;
  FFullSizeColor = source->FFullSizeColor;
  SetFullSizeColorTo(source->FFullSizeColorTo);
}

void TContainerAppearance::SetLine3D(bool Value) { StoreChanged(FLine3D, Value, OnChange, this); }

void TContainerAppearance::SetLineColor(TColor Value) { StoreChanged(FLineColor, Value, OnChange, this); }

void TContainerAppearance::Assign(const TPersistent& Source) {
  const auto* source = dynamic_cast<const TContainerAppearance*>(&Source);
  if (!source) {
    TPersistent::Assign(Source);
    return;
  }
  SetLineColor(source->FLineColor);
  SetLine3D(source->FLine3D);
}

}  // namespace vad_toolbar

using namespace vad_toolbar;

KES_PUBLISHED_CPP(TButtonAppearance) {
  using C = TButtonAppearance;
  const TTypeInfo* color = ColorTypeInfo();
  auto colorProp = [&](const char16_t* name, TColor (C::*get)() const, void (C::*set)(TColor), TColor initial) {
    b.Property(name, get, set).AsNamedInteger(color).Default(initial);
  };
  colorProp(u"Color", &C::Color, &C::SetColor, clNone);
  colorProp(u"ColorTo", &C::ColorTo, &C::SetColorTo, clNone);
  colorProp(u"ColorChecked", &C::ColorChecked, &C::SetColorChecked, TColor(0xD8D5D4));
  colorProp(u"ColorCheckedTo", &C::ColorCheckedTo, &C::SetColorCheckedTo, clNone);
  colorProp(u"ColorDown", &C::ColorDown, &C::SetColorDown, TColor(0xB59285));
  colorProp(u"ColorDownTo", &C::ColorDownTo, &C::SetColorDownTo, clNone);
  colorProp(u"ColorHot", &C::ColorHot, &C::SetColorHot, TColor(0xD2BDB6));
  colorProp(u"ColorHotTo", &C::ColorHotTo, &C::SetColorHotTo, clNone);
  colorProp(u"CaptionTextColor", &C::CaptionTextColor, &C::SetCaptionTextColor, clBlack);
  colorProp(u"CaptionTextColorHot", &C::CaptionTextColorHot, &C::SetCaptionTextColorHot, clBlack);
  colorProp(u"CaptionTextColorDown", &C::CaptionTextColorDown, &C::SetCaptionTextColorDown, clBlack);
  colorProp(u"CaptionTextColorChecked", &C::CaptionTextColorChecked, &C::SetCaptionTextColorChecked, clBlack);
  b.Property(u"GradientDirection", &C::GradientDirection, &C::SetGradientDirection).Default(gdVertical);
  b.Property(u"GradientDirectionHot", &C::GradientDirectionHot, &C::SetGradientDirectionHot).Default(gdVertical);
  b.Property(u"GradientDirectionDown", &C::GradientDirectionDown, &C::SetGradientDirectionDown).Default(gdVertical);
  b.Property(u"GradientDirectionChecked", &C::GradientDirectionChecked, &C::SetGradientDirectionChecked)
      .Default(gdVertical);
  colorProp(u"BorderColor", &C::BorderColor, &C::SetBorderColor, clNone);
  colorProp(u"BorderDownColor", &C::BorderDownColor, &C::SetBorderDownColor, TColor(0x6A240A));
  colorProp(u"BorderHotColor", &C::BorderHotColor, &C::SetBorderHotColor, TColor(0x6A240A));
  colorProp(u"BorderCheckedColor", &C::BorderCheckedColor, &C::SetBorderCheckedColor, TColor(0x6A240A));
  b.Property(u"CaptionFont", &C::CaptionFont, &C::SetCaptionFont);
  b.Property(u"SystemFont", &C::SystemFont, &C::SetSystemFont).Default(true);
}

KES_PUBLISHED_CPP(TGradientBackground) {
  using C = TGradientBackground;
  b.Property(u"Steps", &C::Steps, &C::SetSteps).Default(64);
  b.Property(u"Color", &C::Color, &C::SetColor).AsNamedInteger(ColorTypeInfo()).Default(clWhite);
  b.Property(u"ColorTo", &C::ColorTo, &C::SetColorTo).AsNamedInteger(ColorTypeInfo()).Default(clBtnFace);
  b.Property(u"Direction", &C::Direction, &C::SetDirection).Default(gdHorizontal);
}

KES_PUBLISHED_CPP(TVistaGradientBackground) {
  using C = TVistaGradientBackground;
  b.Property(u"Mirror", &C::Mirror, &C::SetMirror);
}

KES_PUBLISHED_CPP(TMirrorGradient) {
  using C = TMirrorGradient;
  const TTypeInfo* color = ColorTypeInfo();
  b.Property(u"ColorTo", &C::ColorTo, &C::SetColorTo).AsNamedInteger(color).Default(clBtnFace);
  b.Property(u"Color", &C::Color, &C::SetColor).AsNamedInteger(color).Default(clWhite);
  b.Property(u"ColorMirrorTo", &C::ColorMirrorTo, &C::SetColorMirrorTo).AsNamedInteger(color).Default(TColor(0xFFF4E3));
  b.Property(u"ColorMirror", &C::ColorMirror, &C::SetColorMirror).AsNamedInteger(color).Default(TColor(0xEDD9C8));
}

KES_PUBLISHED_CPP(TQATAppearance) {
  using C = TQATAppearance;
  const TTypeInfo* color = ColorTypeInfo();
  b.Property(u"FullSizeColorTo", &C::FullSizeColorTo, &C::SetFullSizeColorTo).AsNamedInteger(color);
  b.Property(u"FullSizeColor", &C::FullSizeColor, &C::SetFullSizeColor).AsNamedInteger(color);
  b.Property(u"FullSizeBorderColor", &C::FullSizeBorderColor, &C::SetFullSizeBorderColor).AsNamedInteger(color);
  b.Property(u"Steps", &C::Steps, &C::SetSteps).Default(64);
  b.Property(u"Color", &C::Color, &C::SetColor).AsNamedInteger(color);
  b.Property(u"ColorTo", &C::ColorTo, &C::SetColorTo).AsNamedInteger(color);
  b.Property(u"BorderColor", &C::BorderColor, &C::SetBorderColor).AsNamedInteger(color);
}

KES_PUBLISHED_CPP(TContainerAppearance) {
  using C = TContainerAppearance;
  b.Property(u"Line3D", &C::Line3D, &C::SetLine3D).Default(true);
  b.Property(u"LineColor", &C::LineColor, &C::SetLineColor).AsNamedInteger(ColorTypeInfo()).Default(clBtnShadow);
}
