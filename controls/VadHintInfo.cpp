/*
 * Holds a hint's content in a picture and note list it owns for life, copying values into them
 * rather than replacing the objects.
 */
#include "controls/VadHintInfo.h"

#include "platform/classes/Published.h"

TVadHintInfo::TVadHintInfo() : FPicture(std::make_unique<TGDIPPicture>()), FNotes(std::make_unique<TStringList>()) {}

TVadHintInfo::~TVadHintInfo() = default;

void TVadHintInfo::SetNotes(TStrings* value) {
  // Null clears the notes, so FNotes is never replaced and stays valid.
  if (value) FNotes->Assign(*value);
  else FNotes->Clear();
}

void TVadHintInfo::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TVadHintInfo*>(&aSource);
  if (!source) return;
  FTitle = source->FTitle;
  FNotes->Assign(*source->FNotes);
  FShowHelp = source->FShowHelp;
  FPicture->Assign(*source->FPicture);
  FWideTitle = source->FWideTitle;
  FWideNotes = source->FWideNotes;
}

// Only the title and notes count; a hint with just a picture, the help flag or wide texts is still
// empty.
bool TVadHintInfo::IsEmpty() const { return FTitle.empty() && FNotes->Text().empty(); }

KES_PUBLISHED_CPP(TVadHintInfo) {
  b.Property(u"Picture", &TVadHintInfo::Picture, &TVadHintInfo::SetPicture);
  b.Property(u"ShowHelp", &TVadHintInfo::ShowHelp, &TVadHintInfo::SetShowHelp).Default(0);
  b.Property(u"Notes", &TVadHintInfo::Notes, &TVadHintInfo::SetNotes);
  b.Property(u"Title", &TVadHintInfo::Title, &TVadHintInfo::SetTitle);
}
