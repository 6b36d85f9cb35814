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

// Turns the dialog's state into the customised section of the layout file. SaveCustomLayout erases
// the section, writes the visible settings and the entry count, then has WriteEntry write the
// entries as Name0, Name1 and so on in list order. Erasing first matters: after a shorter list,
// the keys of former higher entries would otherwise remain. WriteEntry picks name and class tag by
// the entry's kind and asks NewControlName for the names of new buttons. The names in given keep
// two new controls of one save from sharing a name.
void TCustomizerForm::SaveCustomLayout() {
  auto ini = FToolBarCustomizer->OpenLayoutFile();
  if (!ini) return;
  const String s = FToolBarCustomizer->CustomSection();
  ini->EraseSection(s);
  if (EdtCaption->Visible()) ini->WriteString(s, u"VTBCaption", EdtCaption->Text());
  if (CmBxGlphPos->Visible()) ini->WriteInteger(s, u"GlyphPosition", CmBxGlphPos->ItemIndex());
  if (ChkLargeIcon->Visible()) ini->WriteInteger(s, u"LargeIcon", ChkLargeIcon->Checked() ? 1 : 0);
  ini->WriteInteger(s, u"ToolBarItemCount", EntryCount());
  std::vector<String> given;
  for (int i = 0; i < EntryCount(); ++i) WriteEntry(*ini, s, i, given);
  // Written now: a failed write keeps the dialog open with its message instead of vanishing.
  ini->UpdateFile();
}

// A name for a control the customizer will make: `base` itself when it is a free
// identifier, else `base` (or `fallback` when `base` is no identifier) numbered from 1.
// Taken are the toolbar's components, the list's controls and the names given out.
String TCustomizerForm::NewControlName(const String& base, const String& fallback,
                                       const std::vector<String>& given) const {
  TVadCustomToolBar* bar = ToolBar();
  auto taken = [&](const String& name) {
    if (bar->FindComponent(name) || (bar->Owner() && bar->Owner()->FindComponent(name))) return true;
    for (const auto& p : FProps)
      if (p && p->VTBItem && SameText(p->VTBItem->Name(), name)) return true;
    // Entries without a record stand for controls too, known here by their text, which is their
    // Name.
    for (int i = 0; i < EntryCount(); ++i)
      if (!EntryProp(i) && SameText(EntryText(i), name)) return true;
    return std::any_of(given.begin(), given.end(), [&](const String& g) { return SameText(g, name); });
  };
  // A list text such as Save File is no identifier because of its space, so it falls through to
  // the numbered fallback.
  if (!base.empty() && IsValidIdent(base) && !taken(base)) return base;
  return NumberedName(IsValidIdent(base) ? base : fallback, taken);
}

void TCustomizerForm::WriteEntry(TCustomIniFile& ini, const String& s, int i, std::vector<String>& given) {
  const String key = u"Name" + IntToStr(i);
  const TVTBItemProp* p = EntryProp(i);
  String name, tag;
  bool properties = false, command = false;
  if (!p) {
    name = EntryText(i);
    tag = u"-1";
  } else if (p->VTBItem) {
    name = p->VTBItem->Name();
    tag = CustomizerClassTag(p->VTBItem);
    properties = tag != u"VADTOOLBARSEPARATOR";
    // A control already on the toolbar gets a CommandID only if the customizer created it; new
    // buttons below get one in either case.
    command = properties && p->CustomizerCreated;
  } else if (p->IsSeparator) {
    name = p->Caption;
    tag = u"VADTOOLBARSEPARATOR";
  } else {
    // An ordinary button passes no base and gets a numbered name; a glow button tries its entry
    // text first.
    name = p->IsVTBButton ? NewControlName(u"", u"VADTOOLBARBUTTON", given)
                          : NewControlName(EntryText(i), u"VADCUSTOMGLOWBUTTON", given);
    tag = p->IsVTBButton ? u"VADTOOLBARBUTTON" : u"VADCUSTOMGLOWBUTTON";
    properties = command = true;
  }
  // Names of existing controls need no place in the list, since NewControlName finds them through
  // the entries.
  if (p && !p->VTBItem) given.push_back(name);
  ini.WriteString(s, key, name);
  ini.WriteString(s, key + u".ClassName", tag);
  if (command) ini.WriteInteger(s, key + u".CommandID", p->CommandID);
  if (properties) WriteProperties(ini, s, key, *p);
}

void TCustomizerForm::WriteProperties(TCustomIniFile& ini, const String& s, const String& key, const TVTBItemProp& p) {
  const TButtonProperties& w = *FToolBarCustomizer->ButtonProperties();
  // Only properties switched on in ButtonProperties are written, so the section says nothing about
  // the others.
  if (w.Glyph()) {
    ini.WriteInteger(s, key + u".ImageIndex", p.ImageIndex);
    ini.WriteInteger(s, key + u".ForceImageIndex", p.ForceImageIndex ? 1 : 0);
  }
  if (w.Visible()) ini.WriteInteger(s, key + u".Visible", p.Visible ? 1 : 0);
  if (w.ShowCaption()) ini.WriteInteger(s, key + u".ShowCaption", p.ShowCaption ? 1 : 0);
  if (w.Caption()) ini.WriteString(s, key + u".Caption", p.Caption);
  if (w.Hint()) ini.WriteString(s, key + u".Hint", p.Hint);
}

}  // namespace vad_toolbar
