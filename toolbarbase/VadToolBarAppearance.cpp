/*
 * Holds the colours, gradients and caption font that toolbar parts are drawn with, and publishes
 * them as properties. Setters store a value and report it through OnChange; the gradient
 * background reports every call, while those going through StoreChanged stay quiet when nothing
 * changes. Assign recognises its source by dynamic_cast and copies field by field, and the classes
 * differ in whether that copy raises events. The defaults declared in the publishing blocks repeat
 * the values that constructors and field initialisers set, so the two have to be changed together.
 */
#include "toolbarbase/VadToolBarAppearance.h"

#include "platform/classes/Published.h"
#include "platform/vcl/graphics/IntegerIdents.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar {

// FSystemFont starts out true, so the new font is given the system default at once to agree with
// it.
TButtonAppearance::TButtonAppearance() : FCaptionFont(std::make_unique<TFont>()) {
  SetSystemDefaultFont(FCaptionFont.get());
}

void TButtonAppearance::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TButtonAppearance*>(&aSource);
  if (!source) return;
// Expands to one plain field copy for each colour in KES_BUTTON_COLORS, so a colour added to that
// list is copied here without further work. The hot and down border colours are not in the list
// and need their own lines below.
#define KES_BUTTON_COPY(Name, Initial) F##Name = source->F##Name;
  KES_BUTTON_COLORS(KES_BUTTON_COPY)
#undef KES_BUTTON_COPY
  FGradientDirection = source->FGradientDirection;
  FBorderHotColor = source->FBorderHotColor;
  FBorderDownColor = source->FBorderDownColor;
}

void TButtonAppearance::SetCaptionFont(TFont* value) {
  // The content is copied into the font owned here, so the caller keeps its object and a pointer
  // taken from CaptionFont() stays valid. The argument is dereferenced and must not be null.
  FCaptionFont->Assign(*value);
  Fire(OnChange, this);
}

void TButtonAppearance::SetSystemFont(bool value) {
  if (FSystemFont == value) return;
  FSystemFont = value;
  // Only the switch to true rewrites the font; the switch to false keeps the current font as the
  // starting point for a custom one.
  if (value) SetSystemDefaultFont(FCaptionFont.get());
}

// Each setter calls Changed, but no handler can be connected this early, so the four calls reach
// nobody.
TGradientBackground::TGradientBackground() {
  SetSteps(64);
  SetColor(clWhite);
  SetColorTo(clBtnFace);
  SetDirection(gdHorizontal);
}

void TGradientBackground::Changed() { Fire(OnChange, this); }

void TGradientBackground::SetSteps(int value) {
  FSteps = value;
  Changed();
}

void TGradientBackground::SetColor(TColor value) {
  FColor = value;
  Changed();
}

void TGradientBackground::SetColorTo(TColor value) {
  FColorTo = value;
  Changed();
}

void TGradientBackground::SetDirection(TGradientDirection value) {
  FDirection = value;
  Changed();
}

// Fields are written directly, so the target's OnChange stays silent and a caller that wants a
// repaint must ask for it. Derived gradients are accepted as sources too, and an unrelated type is
// ignored.
void TGradientBackground::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TGradientBackground*>(&aSource);
  if (!source) return;
  FColor = source->FColor;
  FColorTo = source->FColorTo;
  FDirection = source->FDirection;
  FSteps = source->FSteps;
}

void TMirrorGradient::Store(TColor& field, TColor value) { StoreChanged(field, value, OnChange, this); }

void TMirrorGradient::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TMirrorGradient*>(&aSource);
  if (!source) {
    // An unrelated source goes to the base class, which decides what to do with it, unlike in
    // TGradientBackground, where it is dropped without notice.
    TPersistent::Assign(aSource);
    return;
  }
  FColor = source->FColor;
  FColorTo = source->FColorTo;
  FColorMirror = source->FColorMirror;
  FColorMirrorTo = source->FColorMirrorTo;
}

// The base constructor, with its four setter calls, has finished before FMirror is created, so
// code reached from those setters must not use the mirror.
TVistaGradientBackground::TVistaGradientBackground() : FMirror(std::make_unique<TMirrorGradient>()) {}

// Replaces the white and button face colours that the base constructor has just set; its 64 steps
// and horizontal direction remain.
TClearGradientBackground::TClearGradientBackground() {
  SetColor(clNone);
  SetColorTo(clNone);
}

// Clears the two main colours only; the mirror half keeps the colours it was created with.
TClearVistaGradientBackground::TClearVistaGradientBackground() {
  SetColor(clNone);
  SetColorTo(clNone);
}

// The base copies from any gradient, the mirror only from a source that has one. Assigning a plain
// TGradientBackground thus changes colours, direction and steps and leaves the mirror as it was.
void TVistaGradientBackground::Assign(const TPersistent& aSource) {
  TGradientBackground::Assign(aSource);
  if (const auto* source = dynamic_cast<const TVistaGradientBackground*>(&aSource)) FMirror->Assign(*source->FMirror);
}

void TQATAppearance::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TQATAppearance*>(&aSource);
  if (!source) {
    TPersistent::Assign(aSource);
    return;
  }
  FBorderColor = source->FBorderColor;
  FColor = source->FColor;
  FColorTo = source->FColorTo;
  FFullSizeBorderColor = source->FFullSizeBorderColor;
  FFullSizeColor = source->FFullSizeColor;
  // The one copy that can raise OnChange comes last, so a handler finds the other colours already
  // in place. Whether it fires depends on this colour alone differing from the source's.
  SetFullSizeColorTo(source->FFullSizeColorTo);
}

void TContainerAppearance::SetLine3D(bool value) { StoreChanged(FLine3D, value, OnChange, this); }

void TContainerAppearance::SetLineColor(TColor value) { StoreChanged(FLineColor, value, OnChange, this); }

void TContainerAppearance::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TContainerAppearance*>(&aSource);
  if (!source) {
    TPersistent::Assign(aSource);
    return;
  }
  // Both values go through their setters, so a source that differs in both raises two events, and
  // at the first one Line3D still has its old value.
  SetLineColor(source->FLineColor);
  SetLine3D(source->FLine3D);
}

}  // namespace vad_toolbar

using namespace vad_toolbar;

KES_PUBLISHED_CPP(TButtonAppearance) {
  using C = TButtonAppearance;
  const TTypeInfo* color = ColorTypeInfo();
  // Saves repeating the colour type on each line. The initial argument only declares the default
  // and does not set the field, so it must equal the value the field gets at creation.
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
  // A false read for SystemFont leaves the caption font alone, since only a switch to true resets
  // it.
  b.Property(u"SystemFont", &C::SystemFont, &C::SetSystemFont).Default(true);
}

KES_PUBLISHED_CPP(TGradientBackground) {
  using C = TGradientBackground;
  b.Property(u"Steps", &C::Steps, &C::SetSteps).Default(64);
  b.Property(u"Color", &C::Color, &C::SetColor).AsNamedInteger(ColorTypeInfo()).Default(clWhite);
  b.Property(u"ColorTo", &C::ColorTo, &C::SetColorTo).AsNamedInteger(ColorTypeInfo()).Default(clBtnFace);
  b.Property(u"Direction", &C::Direction, &C::SetDirection).Default(gdHorizontal);
  // OnChange is a public data member rather than a pair of methods, so the same member pointer
  // serves for reading and writing.
  b.Property(u"OnChange", &C::OnChange, &C::OnChange);
}

KES_PUBLISHED_CPP(TVistaGradientBackground) {
  using C = TVistaGradientBackground;
  // SetMirror copies into the mirror owned by the gradient, so that object keeps its identity and
  // any handler connected to it.
  b.Property(u"Mirror", &C::Mirror, &C::SetMirror);
}

KES_PUBLISHED_CPP(TClearGradientBackground) {
  using C = TClearGradientBackground;
  b.Property(u"Color", &C::Color, &C::SetColor).AsNamedInteger(ColorTypeInfo()).Default(clNone);
  b.Property(u"ColorTo", &C::ColorTo, &C::SetColorTo).AsNamedInteger(ColorTypeInfo()).Default(clNone);
}

KES_PUBLISHED_CPP(TClearVistaGradientBackground) {
  using C = TClearVistaGradientBackground;
  // The inherited defaults are white and button face, which this class never starts with, so both
  // colours are declared again with clNone. Mirror needs no such line because its starting colours
  // are unchanged.
  b.Property(u"Color", &C::Color, &C::SetColor).AsNamedInteger(ColorTypeInfo()).Default(clNone);
  b.Property(u"ColorTo", &C::ColorTo, &C::SetColorTo).AsNamedInteger(ColorTypeInfo()).Default(clNone);
}

KES_PUBLISHED_CPP(TMirrorGradient) {
  using C = TMirrorGradient;
  const TTypeInfo* color = ColorTypeInfo();
  b.Property(u"ColorTo", &C::ColorTo, &C::SetColorTo).AsNamedInteger(color).Default(clBtnFace);
  b.Property(u"Color", &C::Color, &C::SetColor).AsNamedInteger(color).Default(clWhite);
  b.Property(u"OnChange", &C::OnChange, &C::OnChange);
  // This class has no constructor of its own, so the defaults in this block have to match the
  // initialisers of its fields.
  b.Property(u"ColorMirrorTo", &C::ColorMirrorTo, &C::SetColorMirrorTo).AsNamedInteger(color).Default(TColor(0xFFF4E3));
  b.Property(u"ColorMirror", &C::ColorMirror, &C::SetColorMirror).AsNamedInteger(color).Default(TColor(0xEDD9C8));
}

KES_PUBLISHED_CPP(TQATAppearance) {
  using C = TQATAppearance;
  const TTypeInfo* color = ColorTypeInfo();
  // The colours here declare no default, unlike Steps, so a change to their initial values needs
  // no matching edit in this block.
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
