/*
 * Copies the ribbon's appearance records into one another, sets up their fonts and nested records,
 * and lists their properties for publishing. A setter stores a differing value and fires its
 * record's OnChange; a tab group hooks its own Changed onto four nested records, so one handler on
 * the group hears those as well. The Assign methods write many fields directly and send at most a
 * few through setters, so a copy can end without an event. The colour macros from the header are
 * expanded here again to copy, clear and publish, so the lists there also decide what happens in
 * those places.
 */
#include "toolbarbase/VadToolBarRibbonAppearance.h"

#include "platform/classes/Published.h"
#include "platform/vcl/graphics/IntegerIdents.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar {

namespace {

// SystemFont's setter: turned on, the font is the system's default again.
void StoreSystemFont(bool& systemFont, bool value, TFont& font) {
  // An equal value ends here, so setting true twice keeps whatever font is there. Only the step
  // from false to true resets it; the step to false leaves the font as it stands.
  if (systemFont == value) return;
  systemFont = value;
  if (value) SetSystemDefaultFont(&font);
}

// The ribbon's fonts: the default font, then 8 pt without style.
void SetRibbonFont(TFont& font) {
  SetSystemDefaultFont(&font);
  // Size and style follow the reset so that they win over whatever the system default brings.
  font.SetSize(8);
  font.SetStyle({});
}

}  // namespace

// The mirror colours are copied without events; the gradients go through their setters.
#define KES_MIRROR_COPY(Name, Initial) F##Name = source->F##Name;

// Raises between zero and two events. If only Color differs, it is stored silently; if both
// gradients differ, OnChange fires twice.
void TVistaBackground::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TVistaBackground*>(&aSource);
  if (!source) {
    TPersistent::Assign(aSource);
    return;
  }
  FSteps = source->FSteps;
  // The empty second argument fills the border's start value, which the copying macro ignores. The
  // macro stays defined because the tab group's Assign uses it again.
  KES_MIRROR_COLORS(KES_MIRROR_COPY, )
  FShadowColor = source->FShadowColor;
  FHighLightColor = source->FHighLightColor;
  // The gradients come last so that a handler called from here already finds the steps and colours
  // copied. During this first event the mirror gradient can still be the old one.
  SetGradient(source->FGradient);
  SetGradientMirror(source->FGradientMirror);
}

TVistaTextBackground::TVistaTextBackground() : FFont(std::make_unique<TFont>()) { SetRibbonFont(*FFont); }

void TVistaTextBackground::Assign(const TPersistent& aSource) {
  TVistaBackground::Assign(aSource);
  const auto* source = dynamic_cast<const TVistaTextBackground*>(&aSource);
  // With a plain or page background as source the copy ends here: the shared part has been taken
  // over, while text colours and font keep their own values.
  if (!source) return;
  SetTextColor(source->FTextColor);
  SetTextColorExtended(source->FTextColorExtended);
  FFont->Assign(*source->FFont);
}

void TVistaTextBackground::SetSystemFont(bool value) { StoreSystemFont(FSystemFont, value, *FFont); }

TCustomTabAppearance::TCustomTabAppearance()
    : FBackGround(std::make_unique<TGradientBackground>()), FFont(std::make_unique<TFont>()) {
  // The captured pointer stays valid as long as the background lives, because the record owns it.
  // A change inside the gradient is thus reported with the tab record as sender, not the gradient.
  FBackGround->OnChange = [this](TPersistent*) { Changed(); };
  SetRibbonFont(*FFont);
}

void TCustomTabAppearance::Changed() { Fire(OnChange, this); }

void TCustomTabAppearance::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TCustomTabAppearance*>(&aSource);
  // A source of another class is ignored here, without handing it to the inherited Assign.
  if (!source) return;
  // The list copied below includes both text colours. Without putting the old values back, their
  // setters would compare equal values and stay silent. Example: own TextColor clBlue, source
  // clWhite: the list writes clWhite, the restore brings clBlue back, and SetTextColor then sees a
  // difference, stores clWhite and fires.
  const TColor textColor = FTextColor;
  const TColor textColorHot = FTextColorHot;
#define KES_TAB_COPY(Name, ...) F##Name = source->F##Name;
  KES_TAB_COLORS(KES_TAB_COPY)
  KES_TAB_FIELD_COLORS(KES_TAB_COPY)
  KES_TAB_GRADIENTS(KES_TAB_COPY)
#undef KES_TAB_COPY
  // The two text colours go through their setters.
  FTextColor = textColor;
  FTextColorHot = textColorHot;
  FFont->Assign(*source->FFont);
  SetTextColor(source->FTextColor);
  SetTextColorHot(source->FTextColorHot);
  FBackGround->Assign(*source->FBackGround);
}

// Covers both colour lists, 32 fields together; gradients, the font and the nested background keep
// their values. A caller that needs a repaint must see to it, since nothing is reported.
void TCustomTabAppearance::ClearColors() {
#define KES_TAB_CLEAR(Name, Initial) F##Name = clNone;
  KES_TAB_COLORS(KES_TAB_CLEAR)
  KES_TAB_FIELD_COLORS(KES_TAB_CLEAR)
#undef KES_TAB_CLEAR
}

void TCustomTabAppearance::SetSystemFont(bool value) { StoreSystemFont(FSystemFont, value, *FFont); }

void TCaptionAppearance::Store(TColor& field, TColor value) { StoreChanged(field, value, OnChange, this); }

#define KES_CAPTION_SETTER(Name, Initial) \
  void TCaptionAppearance::Set##Name(TColor value) { Store(F##Name, value); }
// Expands to the eight setter bodies that the header declares from the same list, each passing its
// field to Store.
KES_CAPTION_COLORS(KES_CAPTION_SETTER)
#undef KES_CAPTION_SETTER

void TCaptionAppearance::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TCaptionAppearance*>(&aSource);
  if (!source) {
    TPersistent::Assign(aSource);
    return;
  }
  // These copies are written out by hand, so a colour added to the caption list needs its own line
  // here. Six fields are set silently before the last two go through setters, which lets a handler
  // see those six already updated.
  FCaptionColor = source->FCaptionColor;
  FCaptionColorTo = source->FCaptionColorTo;
  FCaptionTextColor = source->FCaptionTextColor;
  FCaptionBorderColor = source->FCaptionBorderColor;
  FCaptionBorderColorHot = source->FCaptionBorderColorHot;
  FCaptionColorHot = source->FCaptionColorHot;
  SetCaptionColorHotTo(source->FCaptionColorHotTo);
  SetCaptionTextColorHot(source->FCaptionTextColorHot);
}

TToolBarAppearance::TToolBarAppearance()
    : FColor(std::make_unique<TGradientBackground>()), FColorHot(std::make_unique<TClearGradientBackground>()) {}

void TToolBarAppearance::SetBorderColorHot(TColor value) { StoreChanged(FBorderColorHot, value, OnChange, this); }

void TToolBarAppearance::SetBorderColor(TColor value) { StoreChanged(FBorderColor, value, OnChange, this); }

void TToolBarAppearance::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TToolBarAppearance*>(&aSource);
  if (!source) {
    TPersistent::Assign(aSource);
    return;
  }
  // Both gradients are copied into the existing objects, so pointers handed out by Color and
  // ColorHot stay valid. The borders are then written to their fields, and the frame's own
  // OnChange does not fire.
  FColor->Assign(*source->FColor);
  FColorHot->Assign(*source->FColorHot);
  FBorderColor = source->FBorderColor;
  FBorderColorHot = source->FBorderColorHot;
}

TGroupAppearance::TGroupAppearance()
    : FCaptionAppearance(std::make_unique<TCaptionAppearance>()),
      FPageAppearance(std::make_unique<TVistaPageBackground>()),
      FToolBarAppearance(std::make_unique<TToolBarAppearance>()),
      FTabAppearance(std::make_unique<TCustomTabAppearance>()),
      FFont(std::make_unique<TFont>()) {
  // One lambda is copied into four records. Whichever of them changes, the group's handler
  // receives the group as sender and cannot tell which part it was.
  auto forward = [this](TPersistent*) { Changed(); };
  FCaptionAppearance->OnChange = forward;
  FPageAppearance->OnChange = forward;
  FToolBarAppearance->OnChange = forward;
  FTabAppearance->OnChange = forward;
  // Unlike the tab and text records, the group sets no size of its own and only clears the style.
  SetSystemDefaultFont(FFont.get());
  FFont->SetStyle({});
}

TGroupAppearance::~TGroupAppearance() = default;

void TGroupAppearance::Changed() { Fire(OnChange, this); }

void TGroupAppearance::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TGroupAppearance*>(&aSource);
  if (!source) {
    TPersistent::Assign(aSource);
    return;
  }
  FBackground = source->FBackground;
  // The nested copies can already fire the group's OnChange through the forwarding, before the
  // group's own steps, mirror colours and text colour are taken over. A handler must therefore
  // cope with several calls and a half-copied group.
  FCaptionAppearance->Assign(*source->FCaptionAppearance);
  FPageAppearance->Assign(*source->FPageAppearance);
  FTabAppearance->Assign(*source->FTabAppearance);
  FToolBarAppearance->Assign(*source->FToolBarAppearance);
  FSteps = source->FSteps;
  KES_MIRROR_COLORS(KES_MIRROR_COPY, )
  FTextColor = source->FTextColor;
  FFont->Assign(*source->FFont);
  SetGradient(source->FGradient);
  SetGradientMirror(source->FGradientMirror);
}

void TGroupAppearance::SetSystemFont(bool value) { StoreSystemFont(FSystemFont, value, *FFont); }

}  // namespace vad_toolbar

using namespace vad_toolbar;

namespace {

// The mirror colours and gradients; a record that publishes its change event
// has it between the upper and the mirror colours.
enum class TMirrorEvent { Hidden, Published };

// Works for a class that has these accessor names, without a common base. Even with Hidden the
// class needs an OnChange member, because the test below is an ordinary if and both branches are
// compiled.
template <class C>
void PublishMirrorColors(TClassBuilder<C>& b, TMirrorEvent event) {
  const TTypeInfo* color = ColorTypeInfo();
  b.Property(u"Color", &C::Color, &C::SetColor).AsNamedInteger(color);
  b.Property(u"ColorTo", &C::ColorTo, &C::SetColorTo).AsNamedInteger(color);
  if (event == TMirrorEvent::Published) b.Property(u"OnChange", &C::OnChange, &C::OnChange);
  b.Property(u"ColorMirror", &C::ColorMirror, &C::SetColorMirror).AsNamedInteger(color);
  b.Property(u"ColorMirrorTo", &C::ColorMirrorTo, &C::SetColorMirrorTo).AsNamedInteger(color);
  b.Property(u"BorderColor", &C::BorderColor, &C::SetBorderColor).AsNamedInteger(color);
#define KES_MIRROR_PUBLISH_GRADIENT(Name) b.Property(u## #Name, &C::Name, &C::Set##Name);
  KES_MIRROR_GRADIENTS(KES_MIRROR_PUBLISH_GRADIENT)
#undef KES_MIRROR_PUBLISH_GRADIENT
}

}  // namespace

KES_PUBLISHED_CPP(TVistaBackground) {
  // The default repeats the field's start value in the header; change the two together.
  b.Property(u"Steps", &TVistaBackground::Steps, &TVistaBackground::SetSteps).Default(64);
  PublishMirrorColors(b, TMirrorEvent::Published);
}

KES_PUBLISHED_CPP(TVistaPageBackground) {
  using C = TVistaPageBackground;
  // The accessors are inherited from the base background, but only the page variant publishes
  // these two colours.
  b.Property(u"ShadowColor", &C::ShadowColor, &C::SetShadowColor).AsNamedInteger(ColorTypeInfo());
  b.Property(u"HighLightColor", &C::HighLightColor, &C::SetHighLightColor).AsNamedInteger(ColorTypeInfo());
}

KES_PUBLISHED_CPP(TVistaTextBackground) {
  using C = TVistaTextBackground;
  b.Property(u"TextColor", &C::TextColor, &C::SetTextColor).AsNamedInteger(ColorTypeInfo());
  b.Property(u"Font", &C::Font, &C::SetFont);
  b.Property(u"SystemFont", &C::SystemFont, &C::SetSystemFont).Default(true);
  b.Property(u"TextColorExtended", &C::TextColorExtended, &C::SetTextColorExtended).AsNamedInteger(ColorTypeInfo());
}

KES_PUBLISHED_CPP(TCustomTabAppearance) {
  using C = TCustomTabAppearance;
  const TTypeInfo* color = ColorTypeInfo();
// The macro turns a list name such as ColorHot into the text u"ColorHot", so renaming a list entry
// also renames the published property.
#define KES_TAB_PUBLISH(Name, Initial) b.Property(u## #Name, &C::Name, &C::Set##Name).AsNamedInteger(color);
  KES_TAB_COLORS(KES_TAB_PUBLISH)
  KES_TAB_FIELD_COLORS(KES_TAB_PUBLISH)
#undef KES_TAB_PUBLISH
#define KES_TAB_PUBLISH_GRADIENT(Name) b.Property(u## #Name, &C::Name, &C::Set##Name);
  KES_TAB_GRADIENTS(KES_TAB_PUBLISH_GRADIENT)
#undef KES_TAB_PUBLISH_GRADIENT
  b.Property(u"Font", &C::Font, &C::SetFont);
  b.Property(u"SystemFont", &C::SystemFont, &C::SetSystemFont).Default(true);
}

KES_PUBLISHED_CPP(TTabAppearance) {
  using C = TTabAppearance;
  // The nested gradient is published only from this class on; the custom base offers the accessors
  // without listing it.
  b.Property(u"BackGround", &C::BackGround, &C::SetBackGround);
}

KES_PUBLISHED_CPP(TCaptionAppearance) {
  using C = TCaptionAppearance;
  const TTypeInfo* color = ColorTypeInfo();
#define KES_CAPTION_PUBLISH(Name, Initial) \
  b.Property(u## #Name, &C::Name, &C::Set##Name).AsNamedInteger(color).Default(Initial);
  // Default and field start value come from the same list entry, so they cannot drift apart.
  KES_CAPTION_COLORS(KES_CAPTION_PUBLISH)
#undef KES_CAPTION_PUBLISH
}

KES_PUBLISHED_CPP(TToolBarAppearance) {
  using C = TToolBarAppearance;
  b.Property(u"BorderColorHot", &C::BorderColorHot, &C::SetBorderColorHot).AsNamedInteger(ColorTypeInfo());
  b.Property(u"BorderColor", &C::BorderColor, &C::SetBorderColor).AsNamedInteger(ColorTypeInfo());
  b.Property(u"Color", &C::Color, &C::SetColor);
  b.Property(u"ColorHot", &C::ColorHot, &C::SetColorHot);
}

KES_PUBLISHED_CPP(TGroupAppearance) {
  using C = TGroupAppearance;
  const TTypeInfo* color = ColorTypeInfo();
  // Hidden keeps the group's OnChange out of the published list. Steps is not listed either.
  PublishMirrorColors(b, TMirrorEvent::Hidden);
  b.Property(u"TextColor", &C::TextColor, &C::SetTextColor).AsNamedInteger(color);
  b.Property(u"CaptionAppearance", &C::CaptionAppearance, &C::SetCaptionAppearance);
  b.Property(u"PageAppearance", &C::PageAppearance, &C::SetPageAppearance);
  b.Property(u"ToolBarAppearance", &C::ToolBarAppearance, &C::SetToolBarAppearance);
  b.Property(u"TabAppearance", &C::TabAppearance, &C::SetTabAppearance);
  b.Property(u"Font", &C::Font, &C::SetFont);
  b.Property(u"SystemFont", &C::SystemFont, &C::SetSystemFont).Default(true);
  b.Property(u"Background", &C::Background, &C::SetBackground).AsNamedInteger(color);
}
