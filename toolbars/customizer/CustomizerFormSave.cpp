// The customizer dialog's OK: the customised section written from the item list.
#include <algorithm>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/StrUtils.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/customizer/CustomizerForm.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

void TCustomizerForm::SaveCustomLayout() {
  auto Ini = FToolBarCustomizer->OpenLayoutFile();
  if (!Ini) return;
  const String S = FToolBarCustomizer->CustomSection();
  Ini->EraseSection(S);
  if (EdtCaption->Visible()) Ini->WriteString(S, u"VTBCaption", EdtCaption->Text());
  if (CmBxGlphPos->Visible()) Ini->WriteInteger(S, u"GlyphPosition", CmBxGlphPos->ItemIndex());
  if (ChkLargeIcon->Visible()) Ini->WriteInteger(S, u"LargeIcon", ChkLargeIcon->Checked() ? 1 : 0);
  Ini->WriteInteger(S, u"ToolBarItemCount", EntryCount());
  std::vector<String> Given;
  for (int i = 0; i < EntryCount(); ++i) WriteEntry(*Ini, S, i, Given);
}

// A name for a control the customizer will make: Base itself when it is a free
// identifier, else Base (or Fallback when Base is no identifier) numbered from 1.
// Taken are the toolbar's components, the list's controls and the names given out.
String TCustomizerForm::NewControlName(const String& Base, const String& Fallback,
                                       const std::vector<String>& Given) const {
  TVadCustomToolBar* Bar = ToolBar();
  auto Taken = [&](const String& Name) {
    if (Bar->FindComponent(Name) || (Bar->Owner() && Bar->Owner()->FindComponent(Name))) return true;
    for (const auto& P : FProps)
      if (P && P->VTBItem && SameText(P->VTBItem->Name(), Name)) return true;
    for (int i = 0; i < EntryCount(); ++i)
      if (!EntryProp(i) && SameText(EntryText(i), Name)) return true;
    return std::any_of(Given.begin(), Given.end(), [&](const String& G) { return SameText(G, Name); });
  };
  if (!Base.empty() && IsValidIdent(Base) && !Taken(Base)) return Base;
  return NumberedName(IsValidIdent(Base) ? Base : Fallback, Taken);
}

void TCustomizerForm::WriteEntry(TCustomIniFile& Ini, const String& S, int i, std::vector<String>& Given) {
  const String Key = u"Name" + IntToStr(i);
  const TVTBItemProp* P = EntryProp(i);
  String Name, Tag;
  bool Properties = false, Command = false;
  if (!P) {
    Name = EntryText(i);
    Tag = u"-1";
  } else if (P->VTBItem) {
    Name = P->VTBItem->Name();
    Tag = CustomizerClassTag(P->VTBItem);
    Properties = Tag != u"VADTOOLBARSEPARATOR";
    Command = Properties && P->CustomizerCreated;
  } else if (P->IsSeparator) {
    Name = P->Caption;
    Tag = u"VADTOOLBARSEPARATOR";
  } else {
    Name = P->IsVTBButton ? NewControlName(u"", u"VADTOOLBARBUTTON", Given)
                          : NewControlName(EntryText(i), u"VADCUSTOMGLOWBUTTON", Given);
    Tag = P->IsVTBButton ? u"VADTOOLBARBUTTON" : u"VADCUSTOMGLOWBUTTON";
    Properties = Command = true;
  }
  if (P && !P->VTBItem) Given.push_back(Name);
  Ini.WriteString(S, Key, Name);
  Ini.WriteString(S, Key + u".ClassName", Tag);
  if (Command) Ini.WriteInteger(S, Key + u".CommandID", P->CommandID);
  if (Properties) WriteProperties(Ini, S, Key, *P);
}

void TCustomizerForm::WriteProperties(TCustomIniFile& Ini, const String& S, const String& Key, const TVTBItemProp& P) {
  const TButtonProperties& W = *FToolBarCustomizer->ButtonProperties();
  if (W.Glyph()) {
    Ini.WriteInteger(S, Key + u".ImageIndex", P.ImageIndex);
    Ini.WriteInteger(S, Key + u".ForceImageIndex", P.ForceImageIndex ? 1 : 0);
  }
  if (W.Visible()) Ini.WriteInteger(S, Key + u".Visible", P.Visible ? 1 : 0);
  if (W.ShowCaption()) Ini.WriteInteger(S, Key + u".ShowCaption", P.ShowCaption ? 1 : 0);
  if (W.Caption()) Ini.WriteString(S, Key + u".Caption", P.Caption);
  if (W.Hint()) Ini.WriteString(S, Key + u".Hint", P.Hint);
}

}  // namespace vad_toolbar
