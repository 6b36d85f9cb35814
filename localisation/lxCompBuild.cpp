// Building the lists from the window: the window's own texts, then per kind every scanned
// component's properties, reusing the translations of entries set aside for vanished names.
#include <algorithm>

#include "localisation/lxComp.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/graphics/GraphicsTools.h"
#include "platform/rtl/Fire.h"

namespace {

// Collects the window's present texts into the translation lists and keeps those lists in step
// with its components. BuildList writes the window's own entries first, then runs one scan per
// kind through ScanKind, and at last drops entries that no longer fit a property. A scan walks the
// components with ForEachScanned and hands each path and text to ScanValue, which updates an
// entry, takes over a set-aside translation or adds a new entry. FTmpStrings carries the set-aside
// entries within one kind and exists only during BuildList. Removals and renames edit the same
// lists directly, outside a scan.
bool IsReadWrite(const TPropInfo* prop) { return prop && prop->Get && prop->Set; }

// Both accessors are required, since a text that cannot be written back could not be translated.
bool IsStringProp(const TPropInfo* prop) { return IsReadWrite(prop) && kStringKinds.Contains(prop->PropType->Kind); }

// The charset-table name of a charset; empty when the table has none.
String CharsetName(uint8_t charset) {
  // If several rows share one charset, the first row gives the name.
  for (const TCharsetRow& row : kCharsetTable)
    if (row.Charset == charset) return row.Name;
  return String();
}

// Gives null when Font is missing, is not a class property or holds something other than a TFont.
TFont* FontOf(const TPersistent& object) {
  const TPropInfo* prop = GetPropInfo(object, u"Font");
  if (!prop || prop->PropType->Kind != tkClass) return nullptr;
  return dynamic_cast<TFont*>(GetObjectProp(object, prop));
}

// A component without ParentFont counts as having a font of its own.
bool ParentFontIsSet(const TComponent& component) {
  const TPropInfo* prop = GetPropInfo(component, u"ParentFont");
  return prop && prop->PropType->Kind == tkEnumeration && GetOrdProp(component, prop) != 0;
}

// The first entry that begins with key; -1 when none does.
int FindEntry(const TStringList& list, const String& key) {
  // Callers end the key with the delimiter or a dot: with it, Edit1 does not match an entry of
  // Edit10. The comparison is case-sensitive.
  for (int i = 0; i < list.Count(); ++i)
    if (list.Strings(i).starts_with(key)) return i;
  return -1;
}

// Runs from the end because a deletion moves the later entries down.
void DeleteEntries(TStringList& list, const String& key) {
  for (int i = list.Count() - 1; i >= 0; --i)
    if (list.Strings(i).starts_with(key)) list.Delete(i);
}

// A component's "Properties" object, when it publishes one.
TPersistent* PropertiesObject(const TPersistent& object) {
  const TPropInfo* prop = GetPropInfo(object, u"Properties");
  return prop && prop->PropType->Kind == tkClass ? GetObjectProp(object, prop) : nullptr;
}

// In these kinds a dot follows the component name in an entry, while in the others the delimiter
// does. RemoveComponentEntries builds its key accordingly.
bool IsPathKind(TStringsType kind) { return kind == stMultiLines || kind == stOtherStrings || kind == stCollections; }

}  // namespace

// FStringsTypes holds further class names to be treated as string lists, matched without regard to
// case.
bool TlxCustomLang::IsStringsType(const String& className) const {
  for (int i = 0; i < FStringsTypes->Count(); ++i)
    if (SameIdent(FStringsTypes->Strings(i), className)) return true;
  return false;
}

String TlxCustomLang::NewEntry(const String& path, const String& value) const {
  // The value lands in the field of language 1 and the other languages start empty. With three
  // languages and | as delimiter, Edit1 and Hi give "Edit1|Hi|||".
  return path + Delim() + value + String(static_cast<size_t>(FNumLang), Delim());
}

// The translation components skip themselves and the dispatcher. FDoNotList excludes a component
// by its name, or a whole class with a leading exclamation mark, as in "!TButton".
bool TlxCustomLang::IsScanned(const TComponent* component) const {
  if (dynamic_cast<const TlxCustomLang*>(component) || dynamic_cast<const TlxLangDispatcher*>(component)) return false;
  return FDoNotList->IndexOf(component->Name()) < 0 && FDoNotList->IndexOf(u"!" + component->ClassName()) < 0;
}

// Finds the entry by its path and replaces the active language's field alone, then reports the
// change through OnDFMDataChangedEvent.
void TlxCustomLang::ChangeActiveValue(TStringList* list, int index, const String& value) {
  const String entry = list->Strings(index);
  ReplaceStringValue(list, value, EntryPath(entry, Delim()), FActLang);
  Fire(OnDFMDataChangedEvent, this);
}

// ---- the window's own entries ----

void TlxCustomLang::BuildOwnerEntry(TStringList* list, TStringsType kind, const String& value) {
  TComponent* owner = Owner();
  const String className = owner->ClassName(), name = owner->Name();
  // An empty text returns before the list is touched, so an entry the window already has keeps its
  // translations.
  if (value.empty() && FAutoSkipEmpties) return;
  if (IsActionLinked(owner, kind)) return;
  // Brings an older entry 0 under the class name: one headed by the window's name, or one under
  // another name whose language 1 text equals the value. Only the path is exchanged, so
  // "Form1|Hello|Hallo|" becomes "TForm1|Hello|Hallo|".
  if (list->Count() > 0) {
    const String first = list->Strings(0);
    const String path = EntryPath(first, Delim());
    if (path == name || (path != className && GetDelimitedField(first, 1, Delim()) == value))
      list->SetStrings(0, className + first.substr(path.size()));
  }
  // Read again because the step above may have changed entry 0. An entry that mentions neither
  // class nor name belongs to something else, so the window's is inserted before it; the applying
  // code looks for the window at index 0.
  const String first = list->Count() > 0 ? list->Strings(0) : String();
  if (list->Count() == 0) list->Add(NewEntry(className, value));
  else if (first.find(className) == String::npos && first.find(name) == String::npos)
    list->Insert(0, NewEntry(className, value));
  // Also needed right after NewEntry, which fills language 1: with language 2 active the value has
  // to go into the second field as well.
  if (GetDelimitedField(list->Strings(0), FActLang, Delim()) != value) ChangeActiveValue(list, 0, value);
}

void TlxCustomLang::BuildOwnerText(TStringsType kind) {
  const String propName = kKindPropNames[kind];
  TComponent* owner = Owner();
  const TPropInfo* prop = GetPropInfo(*owner, propName);
  if (!IsStringProp(prop)) return;
  TStringList* list = List(kind);
  // The two exclusions differ. A "Class.Property" in FSmartProps deletes the window's entries,
  // while a name in FExProps stops the update and leaves existing entries in the list.
  if (FSmartProps->IndexOf(owner->ClassName() + u"." + propName) >= 0) {
    DeleteEntries(*list, owner->ClassName() + Delim());
    return;
  }
  if (FExProps->IndexOf(propName) < 0 && IsOwnerTranslated()) BuildOwnerEntry(list, kind, GetStrProp(*owner, prop));
}

// Fonts and CharSets are kept as a pair under the same key, so an exclusion of Font clears both.
// Excluding Charset by itself still records the face.
void TlxCustomLang::BuildOwnerFont() {
  TComponent* owner = Owner();
  TFont* font = FontOf(*owner);
  if (FDontHandleFonts || !font) return;
  const String key = owner->ClassName() + Delim();
  if (FSmartProps->IndexOf(owner->ClassName() + u".Font") >= 0) {
    DeleteEntries(*Fonts(), key);
    DeleteEntries(*CharSets(), key);
    return;
  }
  if (FExProps->IndexOf(u"Font") >= 0 || !IsOwnerTranslated()) return;
  BuildOwnerEntry(Fonts(), stFonts, font->Name());
  // A charset the table does not know gives an empty name; BuildOwnerEntry then skips it or stores
  // it empty, depending on FAutoSkipEmpties.
  if (FExProps->IndexOf(u"Charset") < 0) BuildOwnerEntry(CharSets(), stCharSets, CharsetName(font->Charset()));
}

// ---- one entry of a component ----

void TlxCustomLang::ScanValue(TStringList* list, TStringsType kind, const String& path, const String& value,
                              TComponent* component) {
  // The path is searched with the delimiter attached, so "Memo1.Lines" cannot match a longer path
  // that begins the same way.
  const int existing = FindEntry(*list, path + Delim());
  if (existing >= 0) {
    const String active = GetDelimitedField(list->Strings(existing), FActLang, Delim());
    // Entries follow the component at design time alone; in a running program the stored texts
    // stand. An empty text clears the field in language 1 but does not wipe a translation when
    // another language is active.
    if (IsDesigning() && active != value && (!value.empty() || FActLang == 1)) ChangeActiveValue(list, existing, value);
    return;
  }
  if (IsActionLinked(component, kind)) return;
  // A component whose text equals that of a vanished entry is taken for the same one under a new
  // name. With "Label1|Name|Nom|" set aside, a new Label2 showing Name gets "Label2|Name|Nom|".
  // The set-aside entry stays, so a second component with that text can take it too.
  if (const int reused = FindSetAside(value); reused >= 0) {
    const String entry = FTmpStrings->Strings(reused);
    list->Add(path + entry.substr(entry.find(Delim())));
    return;
  }
  if (!(FAutoSkipEmpties && value.empty())) list->Add(NewEntry(path, value));
}

// A set-aside entry whose value (active language, else language 1) is value; -1 when none.
int TlxCustomLang::FindSetAside(const String& value) const {
  // FTmpStrings is null outside a scan. An empty text is refused, as it would match entries that
  // have no text and carry over foreign translations.
  if (!FTmpStrings || value.empty()) return -1;
  for (int i = 0; i < FTmpStrings->Count(); ++i) {
    const String entry = FTmpStrings->Strings(i);
    String stored = GetDelimitedField(entry, FActLang, Delim());
    // An entry not yet translated into the active language shows its language 1 text, so that text
    // is what a renamed component is recognised by.
    if (stored.empty()) stored = GetDelimitedField(entry, 1, Delim());
    if (stored == value) return i;
  }
  return -1;
}

// ---- scanning a kind ----

void TlxCustomLang::ScanTexts(TStringsType kind) {
  const String propName = kKindPropNames[kind];
  TStringList* list = List(kind);
  ForEachScanned([&](TComponent* component) {
    const String name = component->Name();
    const TPropInfo* prop = GetPropInfo(*component, propName);
    if (!IsStringProp(prop)) return;
    if (IsPropertyExcluded(name, propName)) return DeleteEntries(*list, name + Delim());
    const String value = GetStrProp(*component, prop);
    // A menu item with the caption "-" is a separator line and holds nothing to translate.
    if (kind == stCaptions && value == u"-" && component->ClassName() == u"TMenuItem") return;
    ScanValue(list, kind, name, value, component);
  });
}

void TlxCustomLang::ScanFonts() {
  ForEachScanned([&](TComponent* component) {
    const String name = component->Name();
    TFont* font = FontOf(*component);
    if (!font || !IsReadWrite(GetPropInfo(*component, u"Font"))) return;
    // A component that takes its font from its parent needs no entry of its own, so earlier ones
    // go from both lists.
    if (IsPropertyExcluded(name, u"Font") || ParentFontIsSet(*component)) {
      DeleteEntries(*Fonts(), name + Delim());
      DeleteEntries(*CharSets(), name + Delim());
      return;
    }
    const bool withCharset = FExProps->IndexOf(u"Charset") < 0;
    // Must be settled before ScanValue, which may add the Fonts entry and would make a new
    // component look known.
    const bool known = FindEntry(*Fonts(), name + Delim()) >= 0;
    const int reused = known ? -1 : FindSetAside(font->Name());
    ScanValue(Fonts(), stFonts, name, font->Name(), component);
    if (!withCharset || FindEntry(*CharSets(), name + Delim()) >= 0) return;
    // A font entry taken over from an old name brings that name's charsets along. Otherwise a
    // charset is recorded just when ScanValue left a Fonts entry, so skipped fonts leave no lone
    // charset. The index is still valid, because ScanValue does not remove anything from
    // FTmpStrings.
    if (reused >= 0) CharSets()->Add(CarriedCharsets(name, EntryPath(FTmpStrings->Strings(reused), Delim())));
    else if (FindEntry(*Fonts(), name + Delim()) >= 0) CharSets()->Add(NewEntry(name, CharsetName(font->Charset())));
  });
}

// The CharSets entry of a renamed component, language by language from its old name's.
String TlxCustomLang::CarriedCharsets(const String& name, const String& oldName) const {
  // Ends with a delimiter like the entries of NewEntry: for three languages the result is
  // "Edit2|first|second|third|". The old name's entry must still be in CharSets.
  String entry = name + Delim();
  for (int32_t language = 1; language <= FNumLang; ++language)
    entry += GetStringValue(CharSets(), oldName, language) + Delim();
  return entry;
}

// The declared type is checked first and the object held at the moment last, so a list published
// under an unlisted type name is recognised as well.
bool TlxCustomLang::IsStringListProp(const TPersistent& object, const TPropInfo* prop) const {
  if (!prop || prop->PropType->Kind != tkClass) return false;
  const String typeName = prop->PropType->TypeName();
  return typeName == u"TStrings" || IsStringsType(typeName) ||
         dynamic_cast<TStrings*>(GetObjectProp(object, prop)) != nullptr;
}

// The object is the component itself or its Properties object; path already tells which. The
// property's lines are stored as one comma text, the form ApplyLines compares with.
void TlxCustomLang::ScanLines(TComponent* component, const TPersistent& object, const String& path) {
  for (const TPropInfo* prop : GetPropList(object, TTypeKinds{tkClass})) {
    if (!IsStringListProp(object, prop) || !IsReadWrite(prop)) continue;
    const String propPath = path + u"." + prop->Name;
    // The exclusion test wants the path without the component name: "Edit1.Properties.Items" is
    // cut to "Properties.Items".
    if (IsPropertyExcluded(component->Name(), propPath.substr(component->Name().size() + 1))) {
      DeleteEntries(*MultiLines(), propPath + Delim());
      continue;
    }
    auto* lines = dynamic_cast<TStrings*>(GetObjectProp(object, prop));
    if (lines) ScanValue(MultiLines(), stMultiLines, propPath, lines->CommaText(), component);
  }
}

void TlxCustomLang::ScanMultiLines() {
  ForEachScanned([&](TComponent* component) {
    if (component->ClassName() == u"TFormStorage") return;
    ScanLines(component, *component, component->Name());
    // Properties objects get a pass of their own, since ScanLines looks at the direct properties
    // of the object it is given.
    if (TPersistent* properties = PropertiesObject(*component))
      ScanLines(component, *properties, component->Name() + u".Properties");
  });
}

// The string properties of object, and of the objects it holds (one level), as Path.Prop.
void TlxCustomLang::ScanStrings(TComponent* component, const TPersistent& object, const String& path,
                                bool withHeldObjects) {
  static const char16_t* const kOwnKinds[] = {u"Name", u"Caption", u"Hint", u"DisplayLabel"};
  // A null component stands for the window, whose entries begin with its class name.
  const String name = component ? component->Name() : Owner()->ClassName();
  for (const TPropInfo* prop : GetPropList(object, tkAny)) {
    const String propPath = path + u"." + prop->Name;
    // The part after the first dot, so for "Edit1.Font.Name" the exclusion is tested with
    // "Font.Name".
    const String relative = propPath.substr(propPath.find(u'.') + 1);
    if (IsStringProp(prop)) {
      // On the component itself Caption, Hint and DisplayLabel have lists of their own, and Name
      // is its identifier. Inside a held object the same names are ordinary texts and are kept.
      if (withHeldObjects && std::any_of(std::begin(kOwnKinds), std::end(kOwnKinds),
                                         [prop](const char16_t* own) { return prop->Name == own; }))
        continue;
      if (IsPropertyExcluded(name, relative)) DeleteEntries(*OtherStrings(), propPath + Delim());
      else ScanValue(OtherStrings(), stOtherStrings, propPath, GetStrProp(object, prop), component);
      continue;
    }
    if (!withHeldObjects || prop->PropType->Kind != tkClass || prop->Name == u"Properties") continue;
    TPersistent* held = GetObjectProp(object, prop);
    // Strings, collections and other components have kinds and entries of their own.
    if (!held || dynamic_cast<TStrings*>(held) || dynamic_cast<TCollection*>(held) || dynamic_cast<TComponent*>(held))
      continue;
    // The false argument ends the descent after one level, which also keeps objects that refer to
    // each other from recursing without end.
    ScanStrings(component, *held, propPath, false);
  }
}

void TlxCustomLang::ScanOtherStrings() {
  if (IsOwnerTranslated()) ScanStrings(nullptr, *Owner(), Owner()->ClassName(), true);
  ForEachScanned([&](TComponent* component) { ScanStrings(component, *component, component->Name(), true); });
}

// Stores strings, string lists and the strings of objects held by the item, one level deep, as in
// "Grid1.Columns[0].Title.Caption". Exclusions are tested with the bare property name, without
// collection or index.
void TlxCustomLang::ScanCollectionItem(TComponent* component, const TPersistent& item, const String& path) {
  for (const TPropInfo* prop : GetPropList(item, tkAny)) {
    const String propPath = path + u"." + prop->Name;
    if (IsPropertyExcluded(component->Name(), prop->Name)) {
      DeleteEntries(*Collections(), propPath + Delim());
      continue;
    }
    if (IsStringProp(prop)) {
      ScanValue(Collections(), stCollections, propPath, GetStrProp(item, prop), component);
    } else if (IsStringListProp(item, prop)) {
      if (auto* lines = dynamic_cast<TStrings*>(GetObjectProp(item, prop)))
        ScanValue(Collections(), stCollections, propPath, lines->CommaText(), component);
    } else if (prop->PropType->Kind == tkClass) {
      TPersistent* held = GetObjectProp(item, prop);
      // Nested collections and references to components are left out; following a reference would
      // record another component's texts under this item.
      if (!held || dynamic_cast<TCollection*>(held) || dynamic_cast<TComponent*>(held)) continue;
      for (const TPropInfo* sub : GetPropList(*held, kStringKinds))
        if (IsStringProp(sub) && !IsPropertyExcluded(component->Name(), sub->Name))
          ScanValue(Collections(), stCollections, propPath + u"." + sub->Name, GetStrProp(*held, sub), component);
    }
  }
}

// Items are addressed by position, so an entry for Columns[1] belongs to whatever item stands
// second. Reordering the items makes the existing entries refer to other ones.
void TlxCustomLang::ScanCollections(TComponent* component, const TPersistent& object, const String& path) {
  for (const TPropInfo* prop : GetPropList(object, TTypeKinds{tkClass})) {
    auto* collection = dynamic_cast<TCollection*>(GetObjectProp(object, prop));
    if (!collection || IsPropertyExcluded(component->Name(), prop->Name)) continue;
    for (int i = 0; i < collection->Count(); ++i)
      ScanCollectionItem(component, *collection->Items(i), path + u"." + prop->Name + u"[" + IntToStr(i) + u"]");
  }
}

void TlxCustomLang::ScanAllCollections() {
  ForEachScanned([&](TComponent* component) {
    ScanCollections(component, *component, component->Name());
    if (TPersistent* properties = PropertiesObject(*component))
      ScanCollections(component, *properties, component->Name() + u".Properties");
  });
}

// Visits the components the window owns directly and calls scan in their order. The callback must
// not add or remove components, since the loop goes by index.
void TlxCustomLang::ForEachScanned(const std::function<void(TComponent*)>& scan) {
  TComponent* owner = Owner();
  for (int i = 0; i < owner->ComponentCount(); ++i)
    if (TComponent* component = owner->Components(i); IsScanned(component)) scan(component);
}

// ---- the scan ----

void TlxCustomLang::ScanKind(TStringsType kind, const std::function<void()>& scan) {
  DelOldNames(List(kind), kind);
  scan();
  FTmpStrings->Clear();
}

void TlxCustomLang::BuildList() {
  if (FLXBLoading || !Owner()) return;
  const bool raised = FDoRaiseExceptions;
  // Exceptions are switched off during the scan. The scope exit restores the flag and frees
  // FTmpStrings however the function ends, even after an error in the middle.
  FDoRaiseExceptions = false;
  TScopeExit finish([this, raised] {
    FDoRaiseExceptions = raised;
    FTmpStrings.reset();
  });
  try {
    // The window comes before its components, so that its entry is at index 0 when their entries
    // are appended.
    BuildOwnerText(stCaptions);
    BuildOwnerText(stHints);
    BuildOwnerFont();
    FTmpStrings = std::make_unique<TStringList>();
    auto excluded = [this](const char16_t* name) { return FExProps->IndexOf(name) >= 0; };
    for (TStringsType kind : {stCaptions, stHints, stDisplayLabels})
      if (!excluded(kKindPropNames[kind])) ScanKind(kind, [this, kind] { ScanTexts(kind); });
    if (!excluded(u"Font") && !FDontHandleFonts) {
      ScanKind(stFonts, [this] { ScanFonts(); });
      // Runs after ScanFonts because CarriedCharsets still reads the charsets under the old
      // component names.
      DelOldNames(CharSets(), stCharSets);
    }
    ScanKind(stMultiLines, [this] { ScanMultiLines(); });
    ScanKind(stOtherStrings, [this] { ScanOtherStrings(); });
    ScanKind(stCollections, [this] { ScanAllCollections(); });
    // Needs the finished lists: it checks the entries just scanned together with those kept from
    // earlier.
    DropMismatchedEntries();
    CaptureExtendedValues();
  } catch (const Exception&) {
    // The lists stay as far as they were built.
  }
}

// ---- entries that no longer fit ----

bool TlxCustomLang::EntryFits(const String& entry, TStringsType kind) const {
  const String path = EntryPath(entry, Delim());
  const size_t dot = path.find(u'.');
  const bool dotted = kind == stMultiLines || kind == stOtherStrings;
  const String name = dotted || kind == stCollections ? path.substr(0, dot) : path;
  TComponent* owner = Owner();
  TPersistent* target = name == owner->Name() || name == owner->ClassName()
                            ? owner
                            : static_cast<TPersistent*>(owner->FindComponent(name));
  if (!target) return false;
  if (kind == stCollections) {
    if (dot == String::npos) return false;
    // Cuts the path down to the collection: "Grid1.Properties.Columns[0].Caption" becomes
    // Properties.Columns, and 11 is the length of the prefix "Properties." removed next. The item
    // index and the item's property are not checked here.
    String collection = path.substr(dot + 1);
    collection = collection.substr(0, collection.find(u'['));
    if (collection.starts_with(u"Properties.")) {
      target = PropertiesObject(*target);
      collection = collection.substr(11);
    }
    return target && GetPropInfo(*target, collection) != nullptr;
  }
  // CharSets entries have no property of their own and are tested against Font, whose charset they
  // describe.
  String propPath = dotted ? (dot == String::npos ? String() : path.substr(dot + 1))
                           : String(kind == stCharSets ? u"Font" : kKindPropNames[kind]);
  // For "Edit1.Properties.Items" the check moves on to the Properties object and looks for Items
  // there. A holder that is null at the moment makes the entry fail.
  if (const size_t inner = propPath.find(u'.'); inner != String::npos) {
    const TPropInfo* holder = GetPropInfo(*target, propPath.substr(0, inner));
    if (!holder || holder->PropType->Kind != tkClass) return false;
    target = GetObjectProp(*target, holder);
    propPath = propPath.substr(inner + 1);
    if (!target) return false;
  }
  const TPropInfo* prop = GetPropInfo(*target, propPath);
  if (!prop) return false;
  // Fonts, charsets and line lists lead to objects; the remaining kinds must end in a string
  // property.
  const bool wantsClass = kind == stFonts || kind == stCharSets || kind == stMultiLines;
  return wantsClass ? prop->PropType->Kind == tkClass : kStringKinds.Contains(prop->PropType->Kind);
}

void TlxCustomLang::DropMismatchedEntries() {
  for (TStringsType kind :
       {stCaptions, stHints, stDisplayLabels, stFonts, stCharSets, stMultiLines, stOtherStrings, stCollections}) {
    // The lists not named above keep their entries here. Walking backwards lets entries be deleted
    // on the way.
    TStringList* list = List(kind);
    for (int i = list->Count() - 1; i >= 0; --i)
      if (!EntryFits(list->Strings(i), kind)) list->Delete(i);
  }
}

// ---- removals and renames ----

void TlxCustomLang::RemoveComponentEntries(TStringList* list, TComponent* component, TStringsType kind,
                                           TOperation operation) {
  // Acts at design time and on a removal alone, so components freed in a running program keep
  // their translations in the list.
  if (!list || operation != opRemove || !IsDesigning()) return;
  const String name = component == Owner() ? component->ClassName() : component->Name();
  // An empty name would leave just the separator as key, which names no component.
  if (name.empty()) return;
  DeleteEntries(*list, name + (IsPathKind(kind) ? String(u".") : String(1, Delim())));
}

void TlxCustomLang::RemoveAllEntriesOf(TComponent* component, TOperation operation) {
  for (TStringsType kind :
       {stCaptions, stHints, stDisplayLabels, stFonts, stMultiLines, stOtherStrings, stCharSets, stCollections})
    RemoveComponentEntries(List(kind), component, kind, operation);
  // FSmartProps holds "Name.Property" lines, so it is treated like a path kind and matched with a
  // dot.
  RemoveComponentEntries(FSmartProps.get(), component, stOtherStrings, operation);
}

// Applies the do-not-translate list to entries recorded before. A line can name the window's
// class, a component, or a class after "!", where "!TButton" clears every TButton the window owns.
// Outside design time RemoveComponentEntries does nothing.
void TlxCustomLang::ReBuildDoNotList() {
  TComponent* owner = Owner();
  if (!owner) return;
  for (int i = 0; i < FDoNotList->Count(); ++i) {
    const String name = FDoNotList->Strings(i);
    if (name == owner->ClassName()) RemoveAllEntriesOf(owner, opRemove);
    else if (TComponent* component = owner->FindComponent(name)) RemoveAllEntriesOf(component, opRemove);
    else if (name.starts_with(u"!T"))
      for (int c = 0; c < owner->ComponentCount(); ++c)
        if (owner->Components(c)->ClassName() == name.substr(1)) RemoveAllEntriesOf(owner->Components(c), opRemove);
  }
}

void TlxCustomLang::ComponentRenamed(const String& oldName, const String& newName) {
  if (newName.empty()) return;
  const bool window = Owner() && oldName == Owner()->Name();
  // The window's entries are keyed by its class name, which is its name with a T in front: Form1
  // to Main becomes TForm1 to TMain.
  const String from = window ? u"T" + oldName : oldName, to = window ? u"T" + newName : newName;
  const String separators = u"." + String(1, Delim());
  auto rename = [&](TStringList* list) {
    for (int i = 0; i < list->Count(); ++i) {
      String entry = list->Strings(i);
      // The first word has to equal the old name as a whole, so renaming Edit1 leaves the entries
      // of Edit10 alone.
      if (ExtractDelimitedWord(1, entry, separators) != from) continue;
      // The search goes on behind the inserted name; otherwise a new name containing the old one,
      // such as Edit to Edit1, would be found again without end.
      for (size_t at = entry.find(from); at != String::npos; at = entry.find(from, at + to.size()))
        entry.replace(at, from.size(), to);
      list->SetStrings(i, entry);
    }
  };
  ForEachList([&](TStringsType, TStringList* list) { rename(list); });
  rename(FDoNotList.get());
  rename(FSmartProps.get());
  for (int i = 0; i < FExtendedTranslations->Count(); ++i) {
    TlxExtendedItem* item = FExtendedTranslations->GetItems(i);
    // The dot in the comparison keeps longer names that begin alike out, and the part from the dot
    // on is carried over unchanged.
    if (item->Identifier().starts_with(from + u".")) item->SetIdentifier(to + item->Identifier().substr(from.size()));
  }
}

// The quoted names are what a lookup by property name goes by, so they must stay the same when a
// getter or setter is renamed.
KES_PUBLISHED_CPP(TlxCustomLang) {
  b.Property(u"Version", &TlxCustomLang::Version, &TlxCustomLang::SetVersion).Stored(false);
  b.Property(u"IsInheritedOwner", &TlxCustomLang::IsInheritedOwner, &TlxCustomLang::SetIsInheritedOwner).Default(false);
  b.Property(u"StringsTypes", &TlxCustomLang::StringsTypes, &TlxCustomLang::SetStringsTypes);
  // Stored takes a fixed answer or, as here, a member function that decides for the object at
  // hand.
  b.Property(u"SmartExcludeProps", &TlxCustomLang::SmartExcludeProps, &TlxCustomLang::SetSmartExcludeProps)
      .Stored(&TlxCustomLang::HasSmartExcludeProps);
  b.Property(u"HandleResourceStrings", &TlxCustomLang::HandleResourceStrings, &TlxCustomLang::SetHandleResourceStrings)
      .Default(false);
  b.Property(u"ResourceLanguageIndex", &TlxCustomLang::ResourceLanguageIndex, &TlxCustomLang::SetResourceLanguageIndex)
      .Default(1);
  b.Property(u"TranslateExtendedFirst", &TlxCustomLang::TranslateExtendedFirst,
             &TlxCustomLang::SetTranslateExtendedFirst)
      .Default(false);
  b.Property(u"UseDefaultLanguage", &TlxCustomLang::UseDefaultLanguage, &TlxCustomLang::SetUseDefaultLanguage)
      .Default(false);
  b.Property(u"DefaultLanguage", &TlxCustomLang::DefaultLanguage, &TlxCustomLang::SetDefaultLanguage).Default(1);
  b.Property(u"AutoSkipEmpties", &TlxCustomLang::AutoSkipEmpties, &TlxCustomLang::SetAutoSkipEmpties).Default(true);
  b.Property(u"StoreAsUTF8", &TlxCustomLang::StoreAsUTF8, &TlxCustomLang::SetStoreAsUTF8).Default(false);
  b.Property(u"UseTaskMsgDlg", &TlxCustomLang::UseTaskMsgDlg, &TlxCustomLang::SetUseTaskMsgDlg).Default(true);
  b.Property(u"OnLanguageChanging", &TlxCustomLang::OnLanguageChanging, &TlxCustomLang::OnLanguageChanging);
  // The lists travel inside "TranslationData", never as properties of their own.
  b.Property(u"Captions", &TlxCustomLang::Captions, &TlxCustomLang::SetCaptions).Stored(false);
  b.Property(u"Hints", &TlxCustomLang::Hints, &TlxCustomLang::SetHints).Stored(false);
  b.Property(u"DisplayLabels", &TlxCustomLang::DisplayLabels, &TlxCustomLang::SetDisplayLabels).Stored(false);
  b.Property(u"Strings", &TlxCustomLang::Strings, &TlxCustomLang::SetStrings).Stored(false);
  b.Property(u"Fonts", &TlxCustomLang::Fonts, &TlxCustomLang::SetFonts).Stored(false);
  b.Property(u"MultiLines", &TlxCustomLang::MultiLines, &TlxCustomLang::SetMultiLines).Stored(false);
  b.Property(u"DlgsCaptions", &TlxCustomLang::DlgsCaptions, &TlxCustomLang::SetDlgsCaptions).Stored(false);
  b.Property(u"OtherStrings", &TlxCustomLang::OtherStrings, &TlxCustomLang::SetOtherStrings).Stored(false);
  b.Property(u"Locales", &TlxCustomLang::Locales, &TlxCustomLang::SetLocales).Stored(false);
  b.Property(u"CharSets", &TlxCustomLang::CharSets, &TlxCustomLang::SetCharSets).Stored(false);
  b.Property(u"Collections", &TlxCustomLang::Collections, &TlxCustomLang::SetCollections).Stored(false);
}

KES_PUBLISHED_CPP(TlxLang) {
  // Languages are numbered from 1, so both the count and the active language have 1 as their
  // default.
  b.Property(u"NumOfLanguages", &TlxLang::NumOfLanguages, &TlxLang::SetNumOfLanguages).Default(1);
  b.Property(u"ActiveLanguage", &TlxLang::ActiveLanguage, &TlxLang::SetActiveLanguage).Default(1);
  b.Property(u"ChangeLocales", &TlxLang::ChangeLocales, &TlxLang::SetChangeLocales).Default(false);
  b.Property(u"LangDispatcher", &TlxLang::LangDispatcher, &TlxLang::SetLangDispatcher);
  b.Property(u"OnChangeLanguage", &TlxLang::OnChangeLanguage, &TlxLang::OnChangeLanguage);
  b.Property(u"LangDelim", &TlxLang::LangDelim, &TlxLang::SetLangDelim).Default(9);
  b.Property(u"DoNotTranslate", &TlxLang::DoNotTranslate, &TlxLang::SetDoNotTranslate)
      .Stored(&TlxLang::HasDoNotTranslate);
  b.Property(u"LangNames", &TlxLang::LangNames, &TlxLang::SetLangNames);
  b.Property(u"Language", &TlxLang::Language, &TlxLang::SetLanguage);
  b.Property(u"TranslateType", &TlxLang::TranslateType, &TlxLang::SetTranslateType).Default(ttNoChange);
  b.Property(u"Options", &TlxLang::Options, &TlxLang::SetOptions).Default(0);
  b.Property(u"NeedAllDlgs", &TlxLang::NeedAllDlgs, &TlxLang::SetNeedAllDlgs).Default(false);
  b.Property(u"ChangingCursor", &TlxLang::ChangingCursor, &TlxLang::SetChangingCursor).Default(-1);
  b.Property(u"ExcludedProperties", &TlxLang::ExcludedProperties, &TlxLang::SetExcludedProperties)
      .Stored(&TlxLang::HasExcludedProperties);
  b.Property(u"DoRaiseExceptions", &TlxLang::DoRaiseExceptions, &TlxLang::SetDoRaiseExceptions).Default(false);
  b.Property(u"ExtendedTranslations", &TlxLang::ExtendedTranslations, &TlxLang::SetExtendedTranslations)
      .Stored(&TlxLang::HasExtendedTranslations);
}
