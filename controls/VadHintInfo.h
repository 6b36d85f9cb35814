#pragma once
// The content of an office-style hint: title, note lines, picture and the
// help-line flag. Data only; its users draw it.
#include <memory>

#include "graphics/GDIPicture.h"
#include "platform/classes/StringLists.h"

class TVadHintInfo : public TPersistent {
  KES_CLASS(TVadHintInfo, TPersistent)

 public:
  TVadHintInfo();
  ~TVadHintInfo() override;

  // Copies another hint content; any other source is ignored.
  void Assign(const TPersistent& source) override;
  bool IsEmpty() const;

  TGDIPPicture* Picture() const { return FPicture.get(); }
  void SetPicture(TGDIPPicture* value) { FPicture->Assign(value); }
  bool ShowHelp() const { return FShowHelp; }
  void SetShowHelp(bool value) { FShowHelp = value; }
  TStrings* Notes() const { return FNotes.get(); }
  void SetNotes(TStrings* value);
  const String& Title() const { return FTitle; }
  void SetTitle(const String& value) { FTitle = value; }
  const String& WideTitle() const { return FWideTitle; }
  void SetWideTitle(const String& value) { FWideTitle = value; }
  const String& WideNotes() const { return FWideNotes; }
  void SetWideNotes(const String& value) { FWideNotes = value; }

 private:
  std::unique_ptr<TGDIPPicture> FPicture;
  bool FShowHelp = false;
  std::unique_ptr<TStringList> FNotes;
  String FTitle;
  String FWideTitle;
  String FWideNotes;
};
