// Keeping the translation lists in step with the window and the languages: stale and
// excluded entries, language columns, the delimiter, the dialog captions and single texts.
#include <algorithm>

#include "localisation/lxComp.h"
#include "platform/rtl/Conversions.h"

namespace {

// Keeps the translation lists in step with the window's components and with the languages. An
// entry is a path or identifier followed by one text per language, each closed by the delimiter,
// so a full entry holds FNumLang + 1 delimiters, and much of the code counts on that. DelOldNames
// drops entries whose component is gone or whose text comes from an action, and ExcludeProperties
// drops those of unwanted properties. Moving and deleting a language go through
// EditLanguageColumns, which changes lists and extended items alike; the names and the active
// number follow.
constexpr int kMessageDialogCaptions = 15;
// Taken from the array's type, so it follows when captions are added to the array.
constexpr int kAllDialogCaptions = std::tuple_size_v<std::remove_cvref_t<decltype(kDialogCaptions)>>;

int CountChar(const String& text, WideChar c) { return static_cast<int>(std::count(text.begin(), text.end(), c)); }

// An entry cut into its delimiter-closed fields and the text after the last delimiter.
struct TEntryFields {
  std::vector<String> Fields;
  String Tail;

  // "Button1|One|Two" gives the fields "Button1" and "One" and the tail "Two". Join puts the same
  // text together again as long as nothing was edited.
  TEntryFields(const String& entry, WideChar delim) {
    size_t start = 0;
    for (size_t at = entry.find(delim); at != String::npos; at = entry.find(delim, start)) {
      Fields.push_back(entry.substr(start, at - start));
      start = at + 1;
    }
    Tail = entry.substr(start);
  }
  // A last value without its delimiter becomes a field of its own.
  void CloseTail() {
    // Without this the last language of an unclosed text would be invisible to code that works on
    // Fields.
    if (!Tail.empty()) Fields.push_back(Tail);
    Tail.clear();
  }
  String Join(WideChar delim) const {
    String out;
    for (const String& field : Fields) out += field + delim;
    return out + Tail;
  }
};

String WithoutAmpersands(const String& text) {
  String out = text;
  std::erase(out, u'&');
  return out;
}

bool IsDottedKind(TStringsType kind) {
  // Entries of these kinds begin with a component and a property path; in the others the path is
  // the component's name alone.
  return kind == stMultiLines || kind == stOtherStrings || kind == stCollections || kind == stListView_TreeView_Items;
}

// Field `from` moved to position `to`, counting the fields as stored.
void MoveField(std::vector<String>& fields, size_t from, size_t to) {
  // Positions outside the fields change nothing.
  if (from >= fields.size() || to >= fields.size() || from == to) return;
  String moved = fields[from];
  fields.erase(fields.begin() + static_cast<ptrdiff_t>(from));
  // The target counts in the finished list: moving 1 to 3 in P, A, B, C first leaves P, B, C and
  // then gives P, B, C, A.
  fields.insert(fields.begin() + static_cast<ptrdiff_t>(to), moved);
}

}  // namespace

// ---- stale entries ----

void TlxCustomLang::SetAside(TStringList* list, int index) {
  if (!FTmpStrings) FTmpStrings = std::make_unique<TStringList>();
  // The entry is kept in FTmpStrings instead of being lost. The list gets shorter, so a caller
  // must look at the same index again.
  FTmpStrings->Add(list->Strings(index));
  list->Delete(index);
}

bool TlxCustomLang::IsActionLinked(TComponent* component, TStringsType kind) const {
  // Only captions and hints can come from an action, and FOverrideActionsValues turns the rule
  // off.
  if (FOverrideActionsValues || !component || (kind != stCaptions && kind != stHints)) return false;
  const TPropInfo* actionProp = GetPropInfo(*component, u"Action");
  if (!actionProp || actionProp->PropType->Kind != tkClass) return false;
  TPersistent* action = GetObjectProp(*component, actionProp);
  if (!action) return false;
  const String name = kind == stCaptions ? u"Caption" : u"Hint";
  const TPropInfo* own = GetPropInfo(*component, name);
  const TPropInfo* actions = GetPropInfo(*action, name);
  if (!own || !actions || !kStringKinds.Contains(own->PropType->Kind) ||
      !kStringKinds.Contains(actions->PropType->Kind))
    return false;
  // Equal texts count as linked; a component that was given a text of its own keeps its entry.
  return GetStrProp(*component, own) == GetStrProp(*action, actions);
}

// Where the scan for stale entries starts: after the window's own entry.
int TlxCustomLang::FirstScannedEntry(TStringList* list, TStringsType kind) {
  TComponent* owner = Owner();
  bool ownEntry = false;
  if (kind == stCaptions) ownEntry = HasPropertyOfKind(owner, u"Caption", kStringKinds);
  else if (kind == stHints) ownEntry = HasPropertyOfKind(owner, u"Hint", kStringKinds);
  else if (kind == stFonts || kind == stCharSets)
    ownEntry = HasPropertyOfKind(owner, u"Font", TTypeKinds{tkClass}, u"TFont");
  if (!ownEntry || list->Count() == 0) return 0;
  // Only an entry of the window's class name is the window's: a window without a text of its
  // own has none, and a component's entry there must be set aside like any other.
  if (EntryPath(list->Strings(0), Delim()) != owner->ClassName()) return 0;
  if (IsActionLinked(owner, kind)) {
    list->Delete(0);
    // The entry that moved up to position 0 has not been examined, so the scan starts there.
    return 0;
  }
  // The window's entry must be skipped: KeepsEntry looks for a component of that name and would
  // have it set aside.
  return 1;
}

bool TlxCustomLang::KeepsEntry(const String& entry, TStringsType kind) const {
  String name = EntryPath(entry, Delim());
  if (!IsDottedKind(kind)) return Owner()->FindComponent(name) != nullptr;
  // "Memo1.Lines" is kept as long as Memo1 exists; a path that starts with the window's class name
  // is kept as well.
  name = name.substr(0, name.find(u'.'));
  return name == Owner()->ClassName() || Owner()->FindComponent(name) != nullptr;
}

// Sets aside entries whose component is gone or whose item index no longer exists. For
// "Grid1.Columns[4].Title" and a collection of three columns, the brackets give 4, which is not
// below 3, so the entry goes.
void TlxCustomLang::DelOldCollections(TStringList* list) {
  for (int i = 0; i < list->Count();) {
    const String path = EntryPath(list->Strings(i), Delim());
    const size_t dot = path.find(u'.');
    TComponent* component = Owner()->FindComponent(path.substr(0, dot));
    if (!component) {
      SetAside(list, i);
      continue;
    }
    String rest = dot == String::npos ? String() : path.substr(dot + 1);
    TPersistent* holder = component;
    if (rest.starts_with(u"Properties.")) {
      const TPropInfo* properties = GetPropInfo(*component, u"Properties");
      // For such paths the collection is looked up in the object behind the Properties property;
      // 11 is the length of "Properties." with its dot.
      holder = properties && properties->PropType->Kind == tkClass ? GetObjectProp(*component, properties) : nullptr;
      rest = rest.substr(11);
    }
    const size_t open = rest.find(u'[');
    const size_t close = rest.find(u']', open == String::npos ? 0 : open);
    int32_t index = 0;
    const bool numbered =
        open != String::npos && close != String::npos && TryStrToInt(rest.substr(open + 1, close - open - 1), index);
    TCollection* collection = nullptr;
    if (holder && numbered)
      for (const TPropInfo* prop : GetPropList(*holder, TTypeKinds{tkClass}))
        if (prop->Name == rest.substr(0, open) &&
            (collection = dynamic_cast<TCollection*>(GetObjectProp(*holder, prop))))
          break;
    // Only an index shown to be out of range removes the entry. If no collection was found under
    // that name, the entry stays.
    if (collection && (index < 0 || index >= collection->Count())) {
      SetAside(list, i);
      continue;
    }
    ++i;
  }
}

void TlxCustomLang::DeleteEmptyEntries(TStringList* list) {
  if (!FAutoSkipEmpties) return;
  const WideChar delim = Delim();
  for (int i = list->Count() - 1; i >= 0; --i) {
    const String entry = list->Strings(i);
    const size_t first = entry.find_first_not_of(delim);
    const size_t last = entry.find_last_not_of(delim);
    const int trimmed = first == String::npos ? 0 : static_cast<int>(last - first + 1);
    // With three languages, "Edit1||||" has 9 characters, 5 of them left after trimming, and 5 <=
    // 9 - 4 deletes it. "Edit1|A|||" has 10 with 7 left, and 7 > 6 keeps it.
    if (trimmed <= static_cast<int>(entry.size()) - (FNumLang + 1)) list->Delete(i);
  }
}

void TlxCustomLang::DelOldNames(TStringList* strings, TStringsType kind) {
  if (!strings || !Owner()) return;
  // These three kinds are keyed by identifiers and not by components, so no component can be
  // missing for them.
  if (kind == stDlgsCaptions || kind == stStrings || kind == stLocales) return;
  // Cuts surplus delimiters at the end: with two languages "Edit1|A|B|||" becomes "Edit1|A|B|".
  // DeleteEmptyEntries depends on this, as it would take an entry with enough surplus delimiters
  // for an empty one.
  for (int i = 0; i < strings->Count(); ++i) {
    String entry = strings->Strings(i);
    const size_t length = entry.size();
    while (CountChar(entry, Delim()) > FNumLang + 1 && entry.back() == Delim()) entry.pop_back();
    if (entry.size() != length) strings->SetStrings(i, entry);
  }
  if (!FTmpStrings) FTmpStrings = std::make_unique<TStringList>();
  if (kind == stCollections) {
    DelOldCollections(strings);
    return DeleteEmptyEntries(strings);
  }
  // The index moves on only when an entry stays, because a removal brings the next entry to the
  // same place.
  for (int i = FirstScannedEntry(strings, kind); i < strings->Count();) {
    const String entry = strings->Strings(i);
    if (!KeepsEntry(entry, kind)) {
      SetAside(strings, i);
      continue;
    }
    // A caption or hint that comes from an action stays the action's.
    if (IsActionLinked(Owner()->FindComponent(EntryPath(entry, Delim())), kind)) {
      // Deleted outright and not set aside, unlike the entries of missing components.
      strings->Delete(i);
      continue;
    }
    ++i;
  }
  DeleteEmptyEntries(strings);
}

// ---- excluded properties ----

bool TlxCustomLang::IsPropertyExcluded(const String& name, const String& path) const {
  if (path.find(u'.') == String::npos) {
    if (FExProps->IndexOf(path) >= 0) return true;
  } else {
    // In a dotted path one excluded part is enough: "Lines.Text" falls to either "Lines" or
    // "Text".
    TStringList parts;
    parts.SetDelimiter(u'.');
    parts.SetDelimitedText(path);
    for (int i = 0; i < parts.Count(); ++i)
      if (FExProps->IndexOf(parts.Strings(i)) >= 0) return true;
  }
  // FSmartProps works more finely: "Edit1.Text" excludes the property of one component, and
  // "!TEdit.Text", tested below, that of a whole class.
  if (FSmartProps->IndexOf(name + u"." + path) >= 0 || path == u"Name") return true;
  TComponent* component = Owner() ? Owner()->FindComponent(name) : nullptr;
  return component && FSmartProps->IndexOf(u"!" + component->ClassName() + u"." + path) >= 0;
}

void TlxCustomLang::RemoveExcludedEntries(TStringList* list, TStringsType kind) {
  const String delim(1, Delim());
  for (int i = list->Count() - 1; i >= 0; --i) {
    const String entry = list->Strings(i);
    bool excluded = false;
    if (kind == stMultiLines || kind == stOtherStrings) {
      const String delims = u"." + delim;
      excluded = IsPropertyExcluded(ExtractDelimitedWord(1, entry, delims), ExtractDelimitedWord(2, entry, delims));
    } else if (kind == stCollections) {
      // "Grid1.Columns[2].Title" splits into "Grid1", "Columns", "2]" and "Title", so words 2 and
      // 4 are the collection and the item's property.
      const String delims = u".[" + delim;
      const String name = ExtractDelimitedWord(1, entry, delims);
      excluded = IsPropertyExcluded(name, ExtractDelimitedWord(2, entry, delims)) ||
                 IsPropertyExcluded(name, ExtractDelimitedWord(4, entry, delims));
    } else {
      // The other kinds stand for one fixed property each, and the entry names only the component.
      excluded = IsPropertyExcluded(ExtractDelimitedWord(1, entry, delim), kKindPropNames[kind]);
    }
    if (excluded) list->Delete(i);
  }
}

void TlxCustomLang::ExcludeProperties() {
  auto listed = [this](const char16_t* name) { return FExProps->IndexOf(name) >= 0; };
  if (listed(u"Caption")) Captions()->Clear();
  if (listed(u"Hint")) Hints()->Clear();
  if (listed(u"DisplayLabel")) DisplayLabels()->Clear();
  if (listed(u"Font")) Fonts()->Clear();
  // The character sets go with the font as well as under their own name.
  if (listed(u"Font") || listed(u"Charset")) CharSets()->Clear();
  for (TStringsType kind :
       {stCaptions, stHints, stDisplayLabels, stFonts, stMultiLines, stOtherStrings, stCollections, stCharSets})
    RemoveExcludedEntries(List(kind), kind);
}

// ---- language columns ----

void TlxCustomLang::NormalizeList(TStringList* list) const {
  for (int i = 0; i < list->Count(); ++i) {
    const String entry = list->Strings(i);
    const int delimiters = CountChar(entry, Delim());
    // With three languages "Ok|A|" has 2 delimiters and gets 3 - 2 + 1 = 2 more. An entry that has
    // enough is left unchanged, even with too many.
    if (FNumLang >= delimiters)
      list->SetStrings(i, entry + String(static_cast<size_t>(FNumLang - delimiters + 1), Delim()));
  }
}

void TlxCustomLang::NormalizeStringLists() {
  NormalizeList(Strings());
  NormalizeList(DlgsCaptions());
  NormalizeList(Locales());
}

void TlxCustomLang::CutLanguagesFrom(int32_t count) {
  ForEachList([this, count](TStringsType, TStringList* list) {
    for (int i = 0; i < list->Count(); ++i) {
      const String entry = list->Strings(i);
      size_t start = 0;
      // Passes count + 1 delimiters, the first closing the identifier. For a count of 2,
      // "Id|A|B|C|" is cut at position 7 to "Id|A|B|"; shorter entries stay as they are.
      for (int k = 0; k <= count && start != String::npos; ++k) {
        const size_t at = entry.find(Delim(), start);
        start = at == String::npos ? at : at + 1;
      }
      if (start != String::npos && start < entry.size()) list->SetStrings(i, entry.substr(0, start));
    }
  });
}

// Applies one change of the language columns to every list entry, whose languages start at
// field 1 after the path, and to every extended item's values, which start at field 0.
void TlxCustomLang::EditLanguageColumns(const std::function<void(std::vector<String>&, size_t)>& edit) {
  ForEachList([this, &edit](TStringsType, TStringList* list) {
    // Fills up the entries first, so that the edit finds a field for each language.
    NormalizeList(list);
    for (int i = 0; i < list->Count(); ++i) {
      TEntryFields entry(list->Strings(i), Delim());
      edit(entry.Fields, 1);
      list->SetStrings(i, entry.Join(Delim()));
    }
    // The collection built from the strings list must be renewed when its columns change.
    if (list == Strings() && !IsDesigning()) UpdateStrCollections();
  });
  for (int i = 0; i < FExtendedTranslations->Count(); ++i) {
    TlxExtendedItem* item = FExtendedTranslations->GetItems(i);
    TEntryFields values(item->Values(), Delim());
    // The last value may lack its delimiter and would otherwise escape the edit.
    values.CloseTail();
    edit(values.Fields, 0);
    item->SetValues(values.Join(Delim()));
  }
}

void TlxCustomLang::MoveLanguage(int32_t fromIndex, int32_t toIndex) {
  // Both numbers are checked before anything is touched, so a refused move leaves the lists whole.
  if (fromIndex < 1 || fromIndex > FNumLang) throw ELanguageError(RangeErrorText(fromIndex));
  if (toIndex < 1 || toIndex > FNumLang) throw ELanguageError(RangeErrorText(toIndex));
  EditLanguageColumns([this, fromIndex, toIndex](std::vector<String>& fields, size_t first) {
    // Extended values may have fewer fields than languages; without the padding MoveField would
    // ignore the move.
    fields.resize(std::max<size_t>(fields.size(), FNumLang + first));
    MoveField(fields, fromIndex - 1 + first, toIndex - 1 + first);
  });
  FLangNames->Move(fromIndex - 1, toIndex - 1);
  // The active number stays with its language: moving 1 to 3 turns an active 2 into 1, and moving
  // 3 to 1 turns it into 3.
  int32_t active = FActLang;
  if (active == fromIndex) active = toIndex;
  else if (fromIndex < active && active <= toIndex) --active;
  else if (toIndex <= active && active < fromIndex) ++active;
  FollowActiveLanguage(active);
}

void TlxCustomLang::DeleteLanguage(int32_t index) {
  if (index < 1 || index > FNumLang) throw ELanguageError(RangeErrorText(index));
  if (FNumLang == 1) throw ELanguageError(u"0 - is not a valid property value !\rValue must be more than ZERO !");
  EditLanguageColumns([index](std::vector<String>& fields, size_t first) {
    // Deleting language 2 removes field 2 of a list entry, so "Id|A|B|C|" becomes "Id|A|C|"; in
    // extended values it is field 1. Values too short to hold the language are left alone.
    if (fields.size() >= index + first) fields.erase(fields.begin() + (index - 1 + first));
  });
  if (index <= FLangNames->Count()) FLangNames->Delete(index - 1);
  // Lowered only after the columns are edited, because NormalizeList still needs the old count
  // there.
  --FNumLang;
  FDefaultLanguage = std::clamp(FDefaultLanguage, 1, FNumLang);
  // Deleting language 2 turns an active 3 into 2. Deleting the active language keeps the number,
  // now the next language's, unless it was the last: then the new last one becomes active.
  FollowActiveLanguage(std::min(FActLang > index ? FActLang - 1 : FActLang, FNumLang));
}

void TlxCustomLang::InsertLanguage(int32_t index, const String& language) {
  // The new language is made at the end, named there and then moved. With three languages and
  // index 2, language 4 moves to 2, and an active 2 or 3 goes up by one.
  SetNumOfLanguages(FNumLang + 1);
  FLangNames->SetStrings(FLangNames->Count() - 1, language);
  MoveLanguage(FNumLang, index);
}

void TlxCustomLang::ChangeLangDelim(uint8_t oldDelim, uint8_t newDelim) {
  ForEachList([oldDelim, newDelim](TStringsType, TStringList* list) {
    for (int i = 0; i < list->Count(); ++i) {
      String entry = list->Strings(i);
      // Does not touch FLangDelim; the callers set it right afterwards, and until then Delim() no
      // longer fits the entries.
      std::replace(entry.begin(), entry.end(), WideChar(oldDelim), WideChar(newDelim));
      list->SetStrings(i, entry);
    }
  });
  ReplaceExtendedDelim(oldDelim, newDelim);
}

// ---- dialog captions and single texts ----

void TlxCustomLang::SyncDialogCaptions() {
  TStringList* captions = DlgsCaptions();
  if (FNeedAllDlgs && captions->Count() < kAllDialogCaptions) {
    // The place in the list is taken as the caption's number, so only the missing ones at the end
    // are added.
    for (int k = captions->Count(); k < kAllDialogCaptions; ++k)
      captions->Add(WithoutAmpersands(kDialogCaptions[k]) + Delim() + DialogCaptionDefault(k) + Delim());
    return;
  }
  // Cutting back applies only to a list of exactly the full length; a list of another length is
  // left as it is.
  if (FNeedAllDlgs || captions->Count() != kAllDialogCaptions) return;
  for (int i = captions->Count() - 1; i >= 0; --i) {
    const String id = EntryPath(captions->Strings(i), Delim());
    const auto first = kDialogCaptions.begin();
    // The first 15 captions are the ones kept. They are compared without ampersands, as that is
    // how the identifiers were stored.
    const bool messageDialog = std::any_of(first, first + kMessageDialogCaptions,
                                           [&id](const char16_t* text) { return WithoutAmpersands(text) == id; });
    if (!messageDialog) captions->Delete(i);
  }
}

bool TlxCustomLang::AddString(const String& textID, const std::vector<String>& values) {
  try {
    // An entry with the same identifier is replaced, not doubled.
    DeleteString(textID);
    // Surplus values are cut and missing ones become empty: with three languages, A and B are
    // stored as "Id|A|B||".
    std::vector<String> stored(values.begin(), values.begin() + std::min<ptrdiff_t>(values.size(), FNumLang));
    stored.resize(static_cast<size_t>(FNumLang));
    String entry = textID + Delim();
    for (const String& value : stored) entry += value + Delim();
    Strings()->Add(entry);
    FStringsColl.Add(textID).Values = stored;
    FStringsColl.Sort(false);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

bool TlxCustomLang::DeleteString(const String& textID) {
  // The delimiter belongs to the prefix, so deleting "Msg1" does not hit "Msg10". Only the first
  // match is deleted.
  const String prefix = textID + Delim();
  for (int i = 0; i < Strings()->Count(); ++i)
    if (Strings()->Strings(i).starts_with(prefix)) {
      Strings()->Delete(i);
      return true;
    }
  return false;
}
