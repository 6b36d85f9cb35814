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
  void Assign(const TPersistent& Source) override;
  bool IsEmpty() const;

  TGDIPPicture* Picture() const { return FPicture.get(); }
  void SetPicture(TGDIPPicture* Value) { FPicture->Assign(Value); }
  bool ShowHelp() const { return FShowHelp; }
  void SetShowHelp(bool Value) { FShowHelp = Value; }
  TStrings* Notes() const { return FNotes.get(); }
  void SetNotes(TStrings* Value);
  const String& Title() const { return FTitle; }
  void SetTitle(const String& Value) { FTitle = Value; }
  const String& WideTitle() const { return FWideTitle; }
  void SetWideTitle(const String& Value) { FWideTitle = Value; }
  const String& WideNotes() const { return FWideNotes; }
  void SetWideNotes(const String& Value) { FWideNotes = Value; }

 private:
  std::unique_ptr<TGDIPPicture> FPicture;
  bool FShowHelp = false;
  std::unique_ptr<TStringList> FNotes;
  String FTitle;
  String FWideTitle;
  String FWideNotes;
};
