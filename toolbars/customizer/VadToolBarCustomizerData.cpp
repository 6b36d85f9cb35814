// The customizer's records: commands, button switches, dialog options and texts.
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/rtl/StrUtils.h"
#include "toolbars/customizer/VadToolBarCustomizer.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

// Copies the customizer's settings records and publishes their properties for streaming. The
// component's setters pass a record to Assign, so values are copied into the owned objects and
// these are never exchanged. Each Assign tests the type of its source and leaves a foreign one to
// the base class. Command captions pass through SetCaption whether they come from a caller, an
// action or another command, which keeps blanks out of them. The tables at the end tie each
// property name to its accessors, and their defaults have to agree with the initial values in the
// class declarations.
void TVTBCommand::SetCaption(const String& value) { FCaption = StringReplace(value, u" ", u"_", {rfReplaceAll}); }

void TVTBCommand::SetAction(TBasicAction* value) {
  FAction = value;
  // A TCustomAction replaces the caption with its own, so "Save As" arrives as "Save_As". Another
  // kind of action, or null, leaves the caption as it was.
  if (auto* action = dynamic_cast<TCustomAction*>(value)) SetCaption(action->Caption());
}

void TVTBCommand::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TVTBCommand*>(&aSource);
  if (!source) return TCollectionItem::Assign(aSource);
  SetCaption(source->FCaption);
  OnExecute = source->OnExecute;
}

// The item class given here is what makes the static casts in Add, Insert and Items valid.
TVTBCommands::TVTBCommands(TVadToolBarCustomizer* owner) : TCollection(owner, ItemClassOf<TVTBCommand>()) {}

void TButtonProperties::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TButtonProperties*>(&aSource);
  if (!source) return TPersistent::Assign(aSource);
  // The fields are written directly and not through the setters, so copying does not call
  // OnChange.
  FCaption = source->FCaption;
  FShowCaption = source->FShowCaption;
  FVisible = source->FVisible;
  FHint = source->FHint;
  FGlyph = source->FGlyph;
}

void TCustomizedOptions::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TCustomizedOptions*>(&aSource);
  if (!source) return TPersistent::Assign(aSource);
  FAddButton = source->FAddButton;
  FReOrder = source->FReOrder;
  FDelete = source->FDelete;
  FDeleteAll = source->FDeleteAll;
  FAddSeparator = source->FAddSeparator;
  FAddGlowButton = source->FAddGlowButton;
  FEditButton = source->FEditButton;
}

void TDialogSettings::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TDialogSettings*>(&aSource);
  if (!source) return TPersistent::Assign(aSource);
// One assignment is made per entry of KES_DIALOG_TEXTS, so a text added to that list is declared,
// copied and published without further edits. The bool switches stand outside the list: a new one
// needs its own field, a line here and a property line.
#define KES_DIALOG_TEXT_COPY(Name, Initial) Name = source->Name;
  KES_DIALOG_TEXTS(KES_DIALOG_TEXT_COPY)
#undef KES_DIALOG_TEXT_COPY
  EditCaption = source->EditCaption;
  EditGlyphPosition = source->EditGlyphPosition;
  LargeIcon = source->LargeIcon;
  EditGlyph = source->EditGlyph;
  EditGlyphVisible = source->EditGlyphVisible;
}

void RegisterCustomizerClasses() { RegisterClasses<TVadToolBarCustomizer>(); }

}  // namespace vad_toolbar

using namespace vad_toolbar;

KES_PUBLISHED_CPP(TVTBCommand) {
  using T = TVTBCommand;
  b.Property(u"Caption", &T::Caption, &T::SetCaption);
  // A value equal to the default may be left out of the stream, so the default must match the
  // field's initial value, here -1. Otherwise an omitted property would load as something else.
  b.Property(u"ItemIndex", &T::ItemIndex, &T::SetItemIndex).Default(-1);
  b.Property(u"Action", &T::Action, &T::SetAction);
}

KES_PUBLISHED_CPP(TVTBCommands) {}

KES_PUBLISHED_CPP(TButtonProperties) {
  using T = TButtonProperties;
  b.Property(u"Caption", &T::Caption, &T::SetCaption).Default(true);
  b.Property(u"ShowCaption", &T::ShowCaption, &T::SetShowCaption).Default(true);
  b.Property(u"Visible", &T::Visible, &T::SetVisible).Default(false);
  b.Property(u"Hint", &T::Hint, &T::SetHint).Default(true);
  b.Property(u"Glyph", &T::Glyph, &T::SetGlyph).Default(true);
}

KES_PUBLISHED_CPP(TCustomizedOptions) {
  using T = TCustomizedOptions;
  b.Property(u"AddButton", &T::AddButton, &T::SetAddButton).Default(true);
  b.Property(u"ReOrder", &T::ReOrder, &T::SetReOrder).Default(true);
  b.Property(u"Delete", &T::Delete, &T::SetDelete).Default(true);
  b.Property(u"DeleteAll", &T::DeleteAll, &T::SetDeleteAll).Default(false);
  b.Property(u"AddSeparator", &T::AddSeparator, &T::SetAddSeparator).Default(true);
  b.Property(u"AddGlowButton", &T::AddGlowButton, &T::SetAddGlowButton).Default(true);
  b.Property(u"EditButton", &T::EditButton, &T::SetEditButton).Default(true);
}

KES_PUBLISHED_CPP(TDialogSettings) {
  using T = TDialogSettings;
// The name is turned into a string, so TopHint is published as u"TopHint". The flag is true for
// texts that start out non-empty: if the user empties such a text, the empty value has to be
// written, or loading would bring the initial text back. OKButtonHint starts empty and gets false.
#define KES_DIALOG_TEXT_PROPERTY(Name, Initial) \
  b.Property(u## #Name, &T::Name, &T::Name).WrittenWhenEmpty(Initial[0] != u'\0');
  KES_DIALOG_TEXTS(KES_DIALOG_TEXT_PROPERTY)
#undef KES_DIALOG_TEXT_PROPERTY
  b.Property(u"EditCaption", &T::EditCaption, &T::EditCaption).Default(true);
  b.Property(u"EditGlyphPosition", &T::EditGlyphPosition, &T::EditGlyphPosition).Default(true);
  b.Property(u"LargeIcon", &T::LargeIcon, &T::LargeIcon).Default(false);
  b.Property(u"EditGlyph", &T::EditGlyph, &T::EditGlyph).Default(true);
  b.Property(u"EditGlyphVisible", &T::EditGlyphVisible, &T::EditGlyphVisible).Default(true);
}

KES_PUBLISHED_CPP(TVadToolBarCustomizer) {
  using T = TVadToolBarCustomizer;
  b.Property(u"EnablePersistence", &T::EnablePersistence, &T::SetEnablePersistence).Default(true);
  // The name starts as a non-empty file name, so a cleared one must be written to stay cleared.
  b.Property(u"FileName", &T::FileName, &T::SetFileName).WrittenWhenEmpty();
  b.Property(u"VadToolBar", &T::VadToolBar, &T::SetVadToolBar);
  // The setters of this and the next three properties copy into the owned record and keep no
  // pointer to the value passed.
  b.Property(u"Commands", &T::Commands, &T::SetCommands);
  b.Property(u"ButtonProperties", &T::ButtonProperties, &T::SetButtonProperties);
  b.Property(u"Options", &T::Options, &T::SetOptions);
  b.Property(u"DialogSettings", &T::DialogSettings, &T::SetDialogSettings);
  b.Property(u"LargeImages", &T::LargeImages, &T::SetLargeImages);
  b.Property(u"SmallImages", &T::SmallImages, &T::SetSmallImages);
  b.Property(u"OnBeforeDisplay", &T::OnBeforeDisplay, &T::OnBeforeDisplay);
  b.Property(u"OnAfterPost", &T::OnAfterPost, &T::OnAfterPost);
  b.Property(u"OnCanShow", &T::OnCanShow, &T::OnCanShow);
}
