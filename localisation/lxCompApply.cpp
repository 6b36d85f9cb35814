// Applying the active language to the window: the window's own caption, hint and font,
// then every list kind by kind, through the published properties.
#include <algorithm>

#include "localisation/lxComp.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/graphics/GraphicsTools.h"
#include "platform/rtl/Fire.h"

namespace {

// Writes the texts of the active language, FActLang, into the owner window and its components.
// ChangeLanguage drives the work: it refreshes the charset cache, handles the window's own entry 0
// of the caption, hint and font lists, then passes the wanted lists to ApplyListTranslations. From
// there an entry goes to ApplyEntry, or to ApplyCollectionEntry for collections, which splits its
// path, picks a value through EntryValue, finds the component and writes the property by name. An
// empty value leaves a text as it is, and the writers for component texts and lines compare with
// the present content first. Lists can shrink on the way, because collection entries with unknown
// properties are deleted.
bool IsReadWrite(const TPropInfo* prop) { return prop && prop->Get && prop->Set; }

// A null owner gives false too, since dynamic_cast of a null pointer yields null.
bool IsFormOwner(const TComponent* owner) { return dynamic_cast<const TCustomForm*>(owner); }

// The first charset-table row whose name matches; -1 when none does.
int CharsetRow(const String& name, bool ignoreCase) {
  // ApplyFont asks with ignoreCase set, while GetCharsetForLanguage and ApplyOwnerFont need the
  // exact spelling of the table.
  for (size_t row = 0; row < kCharsetTable.size(); ++row) {
    const String rowName = kCharsetTable[row].Name;
    if (ignoreCase ? SameIdent(rowName, name) : rowName == name) return static_cast<int>(row);
  }
  return -1;
}

// The break goes before a line from the second one on, so lines a and b give "a\r\nb" with no
// trailing break, and an empty list gives an empty text.
String JoinLines(const TStrings& lines) {
  String text;
  for (int i = 0; i < lines.Count(); ++i) text += (i ? u"\r\n" : u"") + lines.Strings(i);
  return text;
}

// Boolean properties count as enumerations in the published type information, so value 1 asks for
// True. A missing property or one of another kind answers false instead of failing.
bool OrdPropIs(const TPersistent& object, const String& name, int64_t value) {
  const TPropInfo* prop = GetPropInfo(object, name);
  return prop && prop->PropType->Kind == tkEnumeration && GetOrdProp(object, prop) == value;
}

// Keeps a list control's selection and a memo's word wrap across a change of its lines.
class TListControlState {
 public:
  // The control may be any persistent object: whatever it does not publish stays null here, and
  // the destructor then leaves it alone.
  explicit TListControlState(TPersistent* control) : FControl(control) {
    if (!control) return;
    FItemIndex = GetPropInfo(*control, u"ItemIndex");
    // An ItemIndex that is not a plain integer is forgotten, because its value is saved and
    // restored as an ordinal.
    if (FItemIndex && FItemIndex->PropType->Kind != tkInteger) FItemIndex = nullptr;
    if (FItemIndex) FSavedIndex = GetOrdProp(*control, FItemIndex);
    // FWordWrap is set only when wrapping was on and the control publishes Lines, so a non-null
    // pointer also records that wrapping has to be turned on again.
    if (OrdPropIs(*control, u"WordWrap", 1) && GetPropInfo(*control, u"Lines")) {
      FWordWrap = GetPropInfo(*control, u"WordWrap");
      SetOrdProp(*control, FWordWrap, 0);
    }
  }
  // Must run after the lines are replaced, so that the saved index is set against the new content.
  // Exceptions stop here, since one that leaves a destructor ends the program.
  ~TListControlState() {
    try {
      if (FItemIndex) SetOrdProp(*FControl, FItemIndex, FSavedIndex);
      if (FWordWrap) SetOrdProp(*FControl, FWordWrap, 1);
    } catch (const Exception&) {
      // A selection the new lines no longer hold stays unselected.
    }
  }
  // A copy would restore the same control a second time, so copying is ruled out.
  TListControlState(const TListControlState&) = delete;
  TListControlState& operator=(const TListControlState&) = delete;

 private:
  TPersistent* FControl;
  const TPropInfo* FItemIndex = nullptr;
  const TPropInfo* FWordWrap = nullptr;
  int64_t FSavedIndex = -1;
};

// The parts of a MultiLines or OtherStrings path "Comp.Prop" or "Comp.Prop.Sub".
struct TDottedPath {
  String Component, Property, Sub;
};

// "Memo1.Lines" gives Component Memo1 and Property Lines. "Edit1.Properties.Items" gives Edit1,
// Properties and Items. Without a dot the whole path becomes Component and the other parts stay
// empty.
TDottedPath SplitDottedPath(const String& path) {
  TDottedPath parts;
  const size_t dot = path.find(u'.');
  parts.Component = path.substr(0, dot);
  if (dot == String::npos) return parts;
  parts.Property = path.substr(dot + 1);
  if (const size_t subDot = parts.Property.find(u'.'); subDot != String::npos) {
    // Sub is copied out before the resize, which cuts that text off Property.
    parts.Sub = parts.Property.substr(subDot + 1);
    parts.Property.resize(subDot);
  }
  return parts;
}

}  // namespace

// ---- property snapshots and string properties ----

TlxPropInfoList::TlxPropInfoList(const TPersistent* object, TTypeKinds filter) {
  // The snapshot holds pointers to the property records and is sorted by name without regard to
  // case; stable_sort keeps the original order of names that compare equal.
  if (!object) throw Exception(u"NIL passed as AObject in TlxPropInfoList.Create!");
  FList = GetPropList(*object, filter);
  std::stable_sort(FList.begin(), FList.end(),
                   [](const TPropInfo* a, const TPropInfo* b) { return CompareIdent(a->Name, b->Name) < 0; });
}

const TPropInfo* TlxPropInfoList::Find(const String& name) const {
  for (const TPropInfo* prop : FList)
    if (SameIdent(prop->Name, name)) return prop;
  return nullptr;
}

// A property matches when both its type and its name agree, so a property of the same name but
// another type does not count as shared.
bool TlxPropInfoList::Contains(const TPropInfo* prop) const {
  return std::any_of(FList.begin(), FList.end(), [prop](const TPropInfo* own) {
    return own->PropType == prop->PropType && SameIdent(own->Name, prop->Name);
  });
}

void TlxPropInfoList::Delete(int index) { FList.erase(FList.begin() + index); }

// Walks from the end, so a deletion does not shift the indexes still to be visited. What remains
// are the properties that both lists hold.
void TlxPropInfoList::Intersect(const TlxPropInfoList& other) {
  for (int i = Count() - 1; i >= 0; --i)
    if (!other.Contains(FList[i])) Delete(i);
}

// An empty className accepts any type of the wanted kinds. With a className the property must be
// of exactly that class by name; a descendant class does not pass.
bool TlxCustomLang::HasPropertyOfKind(const TPersistent* object, const String& name, TTypeKinds kinds,
                                      const String& className) const {
  if (!object) return false;
  const TPropInfo* prop = TlxPropInfoList(object, tkAny).Find(name);
  if (!prop || !kinds.Contains(prop->PropType->Kind)) return false;
  if (className.empty()) return true;
  const TClassInfo* cls = prop->PropType->ClassType();
  return cls && SameIdent(cls->ClassName, className);
}

String TlxCustomLang::GetStringProperty(const TPersistent* object, const TPropInfo* prop) const {
  return object && prop ? GetStrProp(*object, prop) : String();
}

void TlxCustomLang::SetStringProperty(TPersistent* object, const TPropInfo* prop, const String& text) const {
  if (object && prop) SetStrProp(*object, prop, text);
}

// The do-not-translate list names the window by its class name, whereas components stand there
// under their own names.
bool TlxCustomLang::IsOwnerTranslated() const { return Owner() && FDoNotList->IndexOf(Owner()->ClassName()) < 0; }

// ---- charsets ----

uint8_t TlxCustomLang::GetCharsetForLanguage(int32_t language) {
  String value;
  // Without an owner, or while loading, the value comes from the first CharSets entry rather than
  // by class name. GetTextFromByIndex takes no language, so FActLang is switched for the call and
  // put back afterwards.
  if (!Owner() || FLXBLoading) {
    const int32_t active = FActLang;
    FActLang = language;
    value = GetTextFromByIndex(CharSets(), 0, false);
    FActLang = active;
  } else {
    value = GetStringValue(CharSets(), Owner()->ClassName(), language);
  }
  // With no charset of its own the window borrows from FFontsInfoHolder, looked up under that
  // object's window class. The dispatcher is searched for a holder just while none is set, among
  // other translators whose owner is a form.
  if (value.empty()) {
    if (!FFontsInfoHolder && FLangDispatcher)
      for (int i = 0; i < FLangDispatcher->LxLangsCount(); ++i) {
        TlxCustomLang* other = FLangDispatcher->GetLxLangs(i);
        if (other != this && IsFormOwner(other->Owner())) SetFontsInfoHolder(other);
      }
    if (FFontsInfoHolder && FFontsInfoHolder->Owner())
      value = FFontsInfoHolder->GetStringValue(FFontsInfoHolder->CharSets(), FFontsInfoHolder->Owner()->ClassName(),
                                               language);
  }
  // An unknown or still empty name ends as charset 1.
  const int row = CharsetRow(value, false);
  return row < 0 ? uint8_t{1} : kCharsetTable[row].Charset;
}

// Language numbers start at 1 and the array at 0, so the charset of language 3 sits in
// FCSArray[2]. When FActLang lies outside 1..FNumLang, FCurrentCharset keeps its earlier value.
void TlxCustomLang::UpdateCurrentCharset() {
  FCSArray.clear();
  for (int32_t language = 1; language <= FNumLang; ++language) FCSArray.push_back(GetCharsetForLanguage(language));
  if (FActLang >= 1 && FActLang <= static_cast<int32_t>(FCSArray.size())) FCurrentCharset = FCSArray[FActLang - 1];
}

// ---- applying ----

void TlxCustomLang::ChangeLanguage() {
  // Nothing happens while loading, without an owner or while changes are blocked; the event at the
  // end does not fire either.
  if (FLXBLoading || !Owner() || FBlockLanguageChanging) return;
  UpdateCurrentCharset();
  // FPropForChange holds one list kind, or -1 for a full change. Extended translations take part
  // in a full change alone, before or after the lists according to FTranslateExtendedFirst; the
  // later writer wins where both set the same property.
  const bool all = FPropForChange == -1;
  auto wanted = [this, all](int kind) { return all || FPropForChange == kind; };
  if (FTranslateExtendedFirst && all) ChangeLangForExtended();
  try {
    ApplyOwnerCaptionAndHint(TestModeActive());
  } catch (const Exception&) {
    // The window keeps its caption or hint.
  }
  if (wanted(stCaptions)) ApplyListTranslations(Captions(), stCaptions);
  if (wanted(stHints)) ApplyListTranslations(Hints(), stHints);
  if (wanted(stDisplayLabels)) ApplyListTranslations(DisplayLabels(), stDisplayLabels);
  // A change of charsets goes through the font list too, because ApplyFont is where a component's
  // charset is written.
  if ((wanted(stFonts) || FPropForChange == stCharSets) && !FDontHandleFonts) ApplyListTranslations(Fonts(), stFonts);
  ApplyOwnerFont();
  if (wanted(stMultiLines)) ApplyListTranslations(MultiLines(), stMultiLines);
  if (wanted(stOtherStrings)) ApplyListTranslations(OtherStrings(), stOtherStrings);
  // Locales change the program's shared format settings and not just this window, hence the extra
  // condition FSysChange.
  if (wanted(stLocales) && FSysChange) ApplyListTranslations(Locales(), stLocales);
  if (wanted(stCollections)) ApplyListTranslations(Collections(), stCollections);
  if (!FTranslateExtendedFirst && all) ChangeLangForExtended();
  // Fired last, so a handler sees the window with the lists already applied and can still override
  // single texts.
  Fire(OnChangeLanguage, this);
}

// The window's own first entry of a list, when it is to be applied to the window.
bool TlxCustomLang::OwnEntry(TStringList* list, const String& propName, TTypeKinds kinds, const String& className,
                             String& entry) const {
  // Entry 0 belongs to the window when its path is the window's class name. The checks before it
  // turn down an empty list, an excluded window, a "Class.Property" listed in FSmartProps and a
  // property the window does not publish with the wanted kind.
  TComponent* owner = Owner();
  const String ownerClass = owner->ClassName();
  if (list->Count() == 0 || !IsOwnerTranslated() || FSmartProps->IndexOf(ownerClass + u"." + propName) >= 0 ||
      !HasPropertyOfKind(owner, propName, kinds, className))
    return false;
  entry = list->Strings(0);
  return SameIdent(EntryPath(entry, Delim()), ownerClass);
}

// Tries three sources in turn: the active language, in test mode a made-up text for languages
// above 1, and with ttGetDefault the default text. If none gives anything, the property is not
// touched.
void TlxCustomLang::ApplyOwnerText(TStringList* list, const String& propName, bool testMode) {
  String entry;
  if (!OwnEntry(list, propName, kStringKinds, String(), entry)) return;
  String value = GetLanguageValue(entry, FActLang);
  if (testMode && value.empty() && FActLang > 1) value = GetTestModeValue(entry);
  if (value.empty() && FTranslateType == ttGetDefault) value = GetTextFromByIndex(list, 0, true);
  if (!value.empty()) SetStringProperty(Owner(), GetPropInfo(*Owner(), propName), value);
}

void TlxCustomLang::ApplyOwnerCaptionAndHint(bool testMode) {
  ApplyOwnerText(Captions(), u"Caption", testMode);
  ApplyOwnerText(Hints(), u"Hint", testMode);
}

// Face and charset are handled independently: an entry without a face can still change the
// charset, and an unknown charset name leaves the present one. The font object is changed in
// place.
void TlxCustomLang::ApplyOwnerFont() {
  String entry;
  if (!OwnEntry(Fonts(), u"Font", TTypeKinds{tkClass}, u"TFont", entry)) return;
  auto* font = dynamic_cast<TFont*>(GetObjectProp(*Owner(), u"Font"));
  if (!font) return;
  String face = GetDelimitedField(entry, FActLang, Delim());
  if (face.empty() && FTranslateType == ttGetDefault) face = GetTextFromByIndex(Fonts(), 0, true);
  if (!face.empty()) font->SetName(face);
  const int row = CharsetRow(GetStringValue(CharSets(), Owner()->ClassName(), FActLang), false);
  if (row >= 0) font->SetCharset(kCharsetTable[row].Charset);
}

// Tells ApplyListTranslations to start at entry 1, because ApplyOwnerText and ApplyOwnerFont deal
// with the window's entry. Strings(0) needs a list that is not empty, which the caller checks
// first.
bool TlxCustomLang::IsOwnEntryFirst(TStringList* list, TStringsType kind) const {
  if (kind != stCaptions && kind != stHints && kind != stFonts) return false;
  if (!IsFormOwner(Owner()) || !IsOwnerTranslated()) return false;
  return list->Strings(0).find(Owner()->ClassName() + Delim()) != String::npos;
}

void TlxCustomLang::ApplyListTranslations(TStringList* list, TStringsType kind) {
  // Comes before the count is read, since the call may change the list and the lines below rely on
  // an entry 0.
  DelOldNames(list, kind);
  if (list->Count() == 0) return;
  const bool testMode = TestModeActive();
  // Collections have a loop of their own because entries can be deleted from the list while it
  // runs.
  if (kind == stCollections) return ApplyCollectionEntries(list, testMode);
  for (int i = IsOwnEntryFirst(list, kind) ? 1 : 0; i < list->Count(); ++i)
    ApplyEntry(list->Strings(i), i, list, kind, testMode);
}

String TlxCustomLang::EntryValue(TStringList* list, int index, const String& entry, TStringsType kind, bool testMode) {
  String value = GetLanguageValue(entry, FActLang);
  // A font face, locale format or charset has to be a real value to work, so test mode does not
  // put made-up text in its place.
  const bool distorted = kind != stFonts && kind != stLocales && kind != stCharSets;
  if (testMode && distorted && value.empty() && FActLang > 1) value = GetTestModeValue(entry);
  if (value.empty() && FTranslateType == ttGetDefault) value = GetTextFromByIndex(list, index, true);
  return value;
}

void TlxCustomLang::ApplyEntry(const String& entry, int index, TStringList* list, TStringsType kind, bool testMode) {
  const String path = EntryPath(entry, Delim());
  TDottedPath parts;
  // For the other kinds the path is just the component name and the kind supplies the property:
  // "Button1" in Captions becomes Button1 with Caption.
  if (kind == stMultiLines || kind == stOtherStrings) parts = SplitDottedPath(path);
  else parts = {path, kKindPropNames[kind], String()};
  if (FDoNotList->IndexOf(parts.Component) >= 0) return;
  const String value = EntryValue(list, index, entry, kind, testMode);
  // A locale entry's path is a label and not a component, so it leaves before the component
  // search.
  if (kind == stLocales) {
    if (!value.empty()) ApplyLocale(path, value);
    return;
  }
  TComponent* target = Owner()->FindComponent(parts.Component);
  // The window does not own itself, so FindComponent cannot return it; entries that carry its
  // class name or its name are matched here.
  if (!target && (parts.Component == Owner()->ClassName() || parts.Component == Owner()->Name())) target = Owner();
  if (!target) return;
  const TPropInfo* prop = GetPropInfo(*target, parts.Property);
  // Both accessors are needed because the helpers below read the present value before they write.
  if (!IsReadWrite(prop)) return;
  try {
    if (kind == stFonts) ApplyFont(target, prop, parts.Component, value);
    else if (kind == stMultiLines) ApplyLines(target, prop, parts.Sub, value);
    else ApplyText(target, prop, parts.Sub, kind, value);
  } catch (const EListError&) {
    // An entry that names a line or item the control lacks is passed over.
  }
}

void TlxCustomLang::ApplyFont(TComponent* target, const TPropInfo* prop, const String& name, const String& face) {
  auto* font = dynamic_cast<TFont*>(GetObjectProp(*target, prop));
  if (!font) return;
  // In the VCL a change to a control's font turns ParentFont off, so a control that follows its
  // parent is left to get its font from there.
  if (OrdPropIs(*target, u"ParentFont", 1)) return;
  const int row = CharsetRow(GetStringValue(CharSets(), name, FActLang), true);
  // Set before the test for an empty face, so the charset follows the language even when the entry
  // names no font for it.
  if (row >= 0) font->SetCharset(kCharsetTable[row].Charset);
  if (face.empty()) return;
  font->SetName(face);
  SetObjectProp(*target, prop, font);
}

// Takes "Comp.Prop" as well as "Comp.Prop.Sub"; in the second form Prop is an object that
// publishes the list as Sub. The value is comma text, and equal comma text means no write, which
// spares the control a needless reset of its lines.
void TlxCustomLang::ApplyLines(TComponent* target, const TPropInfo* prop, const String& sub, const String& value) {
  if (!sub.empty()) {
    if (value.empty() || prop->PropType->Kind != tkClass) return;
    TPersistent* object = GetObjectProp(*target, prop);
    const TPropInfo* subProp = object ? GetPropInfo(*object, sub) : nullptr;
    auto* lines = subProp && subProp->PropType->Kind == tkClass
                      ? dynamic_cast<TStrings*>(GetObjectProp(*object, subProp))
                      : nullptr;
    if (lines && lines->CommaText() != value) ReplaceLines(*lines, value, true);
    return;
  }
  TStrings* lines = nullptr;
  try {
    if (prop->PropType->Kind == tkClass) lines = dynamic_cast<TStrings*>(GetObjectProp(*target, prop));
  } catch (const Exception&) {
    return;
  }
  if (!lines || value.empty() || lines->CommaText() == value) return;
  // Declared before the replacement so that its destructor runs after it and restores selection
  // and word wrap on the new lines.
  TListControlState keep(target);
  ReplaceLines(*lines, value, true);
}

// Handles captions, hints, display labels and other strings. A three-part path goes through the
// text form of the sub-property, so that one need not be a string; a direct property must be of a
// string kind.
void TlxCustomLang::ApplyText(TComponent* target, const TPropInfo* prop, const String& sub, TStringsType kind,
                              const String& value) {
  if (value.empty()) return;
  try {
    if (kind == stOtherStrings && !sub.empty()) {
      if (prop->PropType->Kind != tkClass) return;
      TPersistent* object = GetObjectProp(*target, prop);
      const TPropInfo* subProp = object ? GetPropInfo(*object, sub) : nullptr;
      if (IsReadWrite(subProp) && GetPropText(object, subProp) != value) SetPropText(object, subProp, value);
      return;
    }
    if (!kStringKinds.Contains(prop->PropType->Kind)) return;
    const String current = GetStringProperty(target, prop);
    if (current == value) return;
    // With "..\data\a.txt" stored and the current folder C:\app\bin, a control may show
    // C:\app\data\a.txt. The two differ as text but name one file. A caption such as "Open..."
    // passes the dot test as well, so the comparison with the expanded name decides.
    const bool relativePath = value.find(u"..") != String::npos || value.find(u".\\") != String::npos;
    const bool mayHoldPath = kind == stDisplayLabels || kind == stOtherStrings;
    // A file name the control already expanded stays as it is.
    if (mayHoldPath && relativePath && ExpandFileName(value) == current) return;
    SetStringProperty(target, prop, value);
  } catch (const Exception&) {
    // The property keeps its text.
  }
}

// An unknown label is ignored. The value must not be empty, as the separators take value[0];
// ApplyEntry makes sure of that.
void TlxCustomLang::ApplyLocale(const String& label, const String& value) {
  const auto found =
      std::find_if(kLocaleLabels.begin(), kLocaleLabels.end(), [&label](const char16_t* own) { return label == own; });
  if (found == kLocaleLabels.end()) return;
  TFormatSettings& fs = FormatSettings;
  // Fills as many names as both sides have: with three names in the value the first three elements
  // change and the rest stay, while surplus names are dropped.
  auto names = [&value](auto& target) {
    TStringList list;
    list.SetCommaText(value);
    for (int i = 0; i < list.Count() && i < static_cast<int>(target.size()); ++i) target[i] = list.Strings(i);
  };
  // The case numbers are positions in kLocaleLabels, so a label that is added or moved there needs
  // the same change here.
  switch (found - kLocaleLabels.begin()) {
    case 0: fs.CurrencyString = value; break;
    case 1: fs.ThousandSeparator = value[0]; break;
    case 2: fs.DecimalSeparator = value[0]; break;
    case 3: fs.DateSeparator = value[0]; break;
    case 4: fs.ShortDateFormat = value; break;
    case 5: fs.LongDateFormat = value; break;
    case 6: fs.TimeSeparator = value[0]; break;
    case 7: fs.TimeAMString = value; break;
    case 8: fs.TimePMString = value; break;
    case 9: fs.ShortTimeFormat = value; break;
    case 10: fs.LongTimeFormat = value; break;
    case 11: names(fs.ShortMonthNames); break;
    case 12: names(fs.LongMonthNames); break;
    case 13: names(fs.ShortDayNames); break;
    default: names(fs.LongDayNames); break;
  }
}

// Line k of the value replaces line k of the list; surplus lines go from the end.
void TlxCustomLang::ReplaceLines(TStrings& lines, const String& value, bool commaText) {
  TStringList source;
  if (commaText) source.SetCommaText(value);
  else source.SetText(value);
  auto* sortable = dynamic_cast<TStringList*>(&lines);
  // A sorted TStringList refuses writes at a given index and would place added lines by itself, so
  // sorting is off during the exchange and comes back at the end.
  const bool sorted = sortable && sortable->Sorted();
  if (sorted) sortable->SetSorted(false);
  lines.BeginUpdate();
  // With lines a, b, c and the source x, y, the first two become x and y and the loop below
  // removes c. Lines are overwritten rather than cleared first, so the list does not pass through
  // an empty state unless the source is empty.
  for (int i = 0; i < source.Count(); ++i) {
    if (i < lines.Count()) lines.SetStrings(i, source.Strings(i));
    else lines.Add(source.Strings(i));
  }
  while (lines.Count() > source.Count()) lines.Delete(lines.Count() - 1);
  lines.EndUpdate();
  if (sorted) sortable->SetSorted(true);
}

// ---- collections ----

namespace {

// "Comp.Coll[i].Prop", "Comp.Obj.Coll[i].Prop" or "Comp.Coll[i].Obj.Prop".
struct TCollectionPath {
  String Component, Object, Collection, ItemProperty;
  int Index = -1;
  bool Valid = false;
};

// "Grid1.Columns[2].Title.Caption" gives Grid1, Columns, 2 and Title.Caption with Object empty.
// "Grid1.View.Columns[2].Caption" has a second dot before the bracket, so Object is View. Callers
// must test Valid before using the parts.
TCollectionPath SplitCollectionPath(const String& path) {
  TCollectionPath parts;
  const size_t dot = path.find(u'.');
  // The bracket is searched from the first dot and the closing one from the opening one, so the
  // lengths computed below cannot go negative.
  const size_t open = path.find(u'[', dot == String::npos ? 0 : dot);
  const size_t close = path.find(u']', open == String::npos ? 0 : open);
  if (dot == String::npos || open == String::npos || close == String::npos) return parts;
  parts.Component = path.substr(0, dot);
  parts.Collection = path.substr(dot + 1, open - dot - 1);
  if (const size_t inner = parts.Collection.find(u'.'); inner != String::npos) {
    parts.Object = parts.Collection.substr(0, inner);
    parts.Collection = parts.Collection.substr(inner + 1);
  }
  try {
    parts.Index = StrToInt(path.substr(open + 1, close - open - 1));
  } catch (const Exception&) {
    // Valid is still false here, so an index that is not a number makes the path unusable without
    // raising an error.
    return parts;
  }
  if (close + 1 < path.size() && path[close + 1] == u'.') parts.ItemProperty = path.substr(close + 2);
  parts.Valid = parts.Index >= 0 && !parts.ItemProperty.empty();
  return parts;
}

// Gives null for a null object, a missing property, one that is not a class, or an object that is
// no collection, so callers test a single result.
TCollection* CollectionOf(TPersistent* object, const String& name) {
  const TPropInfo* prop = object ? GetPropInfo(*object, name) : nullptr;
  if (!prop || prop->PropType->Kind != tkClass) return nullptr;
  return dynamic_cast<TCollection*>(GetObjectProp(*object, prop));
}

}  // namespace

void TlxCustomLang::ApplyCollectionEntries(TStringList* list, bool testMode) {
  for (int i = 0; i < list->Count();) {
    const String entry = list->Strings(i);
    bool keep = true;
    try {
      keep = ApplyCollectionEntry(entry, i, list, testMode);
    } catch (const EListError&) {
      // An item index the collection no longer has is passed over.
    }
    // After a deletion the next entry moves into position i, so i stays. An item index out of
    // range leaves keep true, and the entry survives until the collection has that item again.
    if (keep) ++i;
    else list->Delete(i);
  }
}

// False when the entry names a property that does not exist; it is then deleted.
bool TlxCustomLang::ApplyCollectionEntry(const String& entry, int index, TStringList* list, bool testMode) {
  // True also covers what is merely passed over: a malformed path, an excluded or absent
  // component, a null holder. An empty value still walks the path, so an unknown property is found
  // even when there is nothing to write.
  const TCollectionPath path = SplitCollectionPath(EntryPath(entry, Delim()));
  if (!path.Valid || FDoNotList->IndexOf(path.Component) >= 0) return true;
  const String value = EntryValue(list, index, entry, stCollections, testMode);
  TComponent* component = Owner()->FindComponent(path.Component);
  if (!component) return true;
  const String first = path.Object.empty() ? path.Collection : path.Object;
  if (!GetPropInfo(*component, first)) return false;
  TPersistent* holder = component;
  if (!path.Object.empty()) {
    holder = GetObjectProp(*component, first);
    if (!holder) return true;
  }
  TCollection* collection = CollectionOf(holder, path.Collection);
  if (!collection) return true;
  // An index past the end raises EListError, which ApplyCollectionEntries catches.
  TCollectionItem* item = collection->Items(path.Index);
  const size_t dot = path.ItemProperty.find(u'.');
  // A dot in the item part means an object inside the item: Title.Caption is split into Title and
  // Caption.
  if (path.Object.empty() && dot != String::npos)
    return ApplyToSubObject(item, path.ItemProperty.substr(0, dot), path.ItemProperty.substr(dot + 1), value);
  return ApplyToItemProperty(item, path.ItemProperty, value);
}

// String lists are compared and replaced as plain text with line breaks, unlike the comma text in
// ApplyLines. A class property that holds no string list goes on to WriteIfDifferent.
bool TlxCustomLang::ApplyToItemProperty(TPersistent* item, const String& name, const String& value) {
  const TPropInfo* prop = GetPropInfo(*item, name);
  if (!prop) return false;
  if (prop->PropType->Kind == tkClass) {
    auto* lines = dynamic_cast<TStrings*>(GetObjectProp(*item, prop));
    if (lines && !value.empty() && JoinLines(*lines) != value) ReplaceLines(*lines, value, false);
    if (lines) return true;
  }
  return WriteIfDifferent(item, prop, value);
}

// Returns false for a null object as well as for a missing property, and the caller then deletes
// the entry.
bool TlxCustomLang::ApplyToSubObject(TPersistent* item, const String& objectName, const String& name,
                                     const String& value) {
  const TPropInfo* objectProp = GetPropInfo(*item, objectName);
  if (!IsReadWrite(objectProp) || objectProp->PropType->Kind != tkClass) return false;
  TPersistent* object = GetObjectProp(*item, objectProp);
  if (!object) return false;
  return WriteIfDifferent(object, GetPropInfo(*object, name), value);
}

// True means that the property exists and is writable, not that something was written; an empty or
// equal value returns true as well.
bool TlxCustomLang::WriteIfDifferent(TPersistent* object, const TPropInfo* prop, const String& value) {
  if (!IsReadWrite(prop)) return false;
  String current;
  try {
    current = GetPropText(object, prop);
  } catch (const Exception&) {
    // An unreadable value counts as different.
  }
  if (!value.empty() && current != value) SetPropText(object, prop, value);
  return true;
}
