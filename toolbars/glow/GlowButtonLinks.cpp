/*
 * Ties the button to the things around it: its action, another button it copies from, colour
 * tones, and the property system that stores it. Values arrive through the setters, so each one
 * has the same effect as if set by hand. The published list at the end decides what is stored, and
 * asks the two stored-checks here so that a value coming from the action is not saved with the
 * button.
 */
#include "controls/VadOfficeStatusBar.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/glow/GlowButtonKeyTips.h"
#include "toolbars/glow/GlowButtonTones.h"

namespace vad_toolbar {

void TVadCustomGlowButton::ActionChange(TBasicAction* sender, bool checkDefaults) {
  TCustomControl::ActionChange(sender, checkDefaults);
  auto* action = dynamic_cast<TCustomAction*>(sender);
  // Other kinds of action give only what the base class took over above.
  if (!action) return;
  if (checkDefaults || FGroupIndex == 0) SetGroupIndex(action->GroupIndex());
  SetImageIndex(action->ImageIndex());
  SetDown(action->Checked());
  // Without a window the sizing is left to the first paint, which measures because FFirstPaint
  // starts out true.
  if (FAutoSize && HandleAllocated()) AdjustAutoSize();
}

bool TVadCustomGlowButton::IsDownStored() const { return IsOwnValue(Action(), &TCustomAction::Checked, FDownChecked); }

bool TVadCustomGlowButton::IsImageIndexStored() const {
  return IsOwnValue(Action(), &TCustomAction::ImageIndex, FImageIndex);
}

void TVadCustomGlowButton::SetColorTones(const TColorTones& tones) {
  TGlowButtonAppearance& a = *FAppearance;
  const TColorTone& background = tones.Background;
  FillGlowToneColors(a, tones, {background.BrushColor, background.BrushColor, background.BorderColor}, true);
  // One colour for all four fills gives a flat disabled face with no visible gradient. The border
  // takes the disabled text colour and so still marks the edge.
  for (auto setter : {&TGlowButtonAppearance::SetColorDisabled, &TGlowButtonAppearance::SetColorDisabledTo,
                      &TGlowButtonAppearance::SetColorMirrorDisabled, &TGlowButtonAppearance::SetColorMirrorDisabledTo})
    (a.*setter)(background.BrushColor);
  a.SetBorderColorDisabled(tones.Disabled.TextColor);
  // Tones switch the animation off for every glow button of the program.
  SetGlowSpeed(0);
  SetRounded(false);
  Font()->SetColor(tones.Background.TextColor);
  Font()->SetName(IsVistaOrLater() ? u"Segoe UI" : u"Tahoma");
}

// Copies one setter at a time. Style, Layout, GroupIndex, Appearance, the drop-down settings, the
// action and the event handlers are not among them, so a caller who needs those must set them. A
// source of another class, or null after the cast, leaves the button unchanged and raises nothing.
void TVadCustomGlowButton::Assign(const TPersistent& aSource) {
  auto* source = dynamic_cast<const TVadCustomGlowButton*>(&aSource);
  if (!source) return;
  SetAlign(source->Align());
  SetAnchors(source->Anchors());
  SetAntiAlias(source->FAntiAlias);
  SetAutoSize(source->FAutoSize);
  SetBorderStyle(source->FBorderStyle);
  SetCancel(source->FCancel);
  SetCaption(source->Caption());
  SetDefault(source->FDefault);
  Font()->Assign(*source->Font());
  SetImageIndex(source->FImageIndex);
  SetImages(source->FImages);
  SetDisabledImages(source->FDisabledImages);
  SetDisabledPicture(source->FIDisabledPicture.get());
  SetFocusType(source->FFocusType);
  SetHotImages(source->FHotImages);
  SetHotPicture(source->FIHotPicture.get());
  SetMarginVert(source->FMarginVert);
  SetMarginHorz(source->FMarginHorz);
  SetModalResult(source->FModalResult);
  SetNotes(source->FNotes.get());
  SetNotesFont(source->FNotesFont.get());
  SetOfficeHint(source->FOfficeHint.get());
  // Comes after the font, because in the VCL changing a control's font clears ParentFont; the
  // other order would lose a true value.
  SetParentFont(source->ParentFont());
  SetPicture(source->FIPicture.get());
  SetPosition(source->FPosition);
  SetInitRepeatPause(source->FInitRepeatPause);
  SetRepeatPause(source->FRepeatPause);
  SetRepeatClick(source->FRepeatClick);
  SetRounded(source->FRounded);
  SetShortCutHint(source->FShortCutHint);
  SetShortCutHintPos(source->FShortCutHintPos);
  SetShowCaption(source->FShowCaption);
  SetShowDisabled(source->FShowDisabled);
  SetSpacing(source->FSpacing);
  SetTransparent(source->FTransparent);
  SetTrimming(source->FTrimming);
  SetWordWrap(source->FWordWrap);
  SetShowHint(source->ShowHint());
  SetTabStop(source->TabStop());
  SetVisible(source->Visible());
  SetDown(source->FDownChecked);
}

void RegisterGlowButtonClasses() { RegisterClasses<TVadGlowButton>(); }

}  // namespace vad_toolbar

using vad_toolbar::TShortCutHintWindow;
using vad_toolbar::TVadCustomGlowButton;
using vad_toolbar::TVadGlowButton;

KES_PUBLISHED_CPP(TShortCutHintWindow) {}

// Publishes nothing itself, which leaves each descendant to choose what it exposes; the full list
// sits on TVadGlowButton.
KES_PUBLISHED_CPP(TVadCustomGlowButton) {}

KES_PUBLISHED_CPP(TVadGlowButton) {
  using T = TVadGlowButton;
  // Published with the value the constructor sets, so a text that sets the other one keeps it.
  b.Property(u"DoubleBuffered", &T::DoubleBuffered, &T::SetDoubleBuffered).Default(true);
// Initial is both the field's start value and the published default, so the two cannot drift
// apart. A changed Initial also changes what stored texts mean when they leave the property out.
// Only the first list is expanded here; an entry in the extra list needs a line of its own to be
// published.
#define KES_GLOW_PLAIN(Type, Name, Initial) b.Property(u## #Name, &T::Name, &T::Set##Name).Default(Initial);
#include "toolbars/glow/GlowButtonProperties.inc"
#undef KES_GLOW_PLAIN
  b.Property(u"ShortCutHint", &T::ShortCutHint, &T::SetShortCutHint);
  b.Property(u"WideCaption", &T::WideCaption, &T::SetWideCaption);
  b.Property(u"DropDownMenu", &T::DropDownMenu, &T::SetDropDownMenu);
  b.Property(u"Appearance", &T::Appearance, &T::SetAppearance);
  // Two conditions guard the writing: the value must differ from the default, and the stored-check
  // must say it is the button's own and not its action's.
  b.Property(u"Down", &T::Down, &T::SetDown).Default(false).Stored(&T::IsDownStored);
  b.Property(u"ImageIndex", &T::ImageIndex, &T::SetImageIndex).Default(-1).Stored(&T::IsImageIndexStored);
  b.Property(u"Images", &T::Images, &T::SetImages);
  b.Property(u"DisabledImages", &T::DisabledImages, &T::SetDisabledImages);
  b.Property(u"HotImages", &T::HotImages, &T::SetHotImages);
  b.Property(u"Picture", &T::Picture, &T::SetPicture);
  b.Property(u"DisabledPicture", &T::DisabledPicture, &T::SetDisabledPicture);
  b.Property(u"HotPicture", &T::HotPicture, &T::SetHotPicture);
  b.Property(u"Notes", &T::Notes, &T::SetNotes);
  b.Property(u"NotesFont", &T::NotesFont, &T::SetNotesFont);
  b.Property(u"OfficeHint", &T::OfficeHint, &T::SetOfficeHint);
  b.Property(u"Version", &T::Version, &T::SetVersion);
}
