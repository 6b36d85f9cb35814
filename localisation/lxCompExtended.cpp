// Extended translations: property paths through sub-objects and collection items, with one
// value per language each.
#include <algorithm>

#include "localisation/lxComp.h"
#include "platform/classes/Filer.h"
#include "platform/classes/Published.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Streams.h"

namespace {

// Each extended item joins a property path to one text per language, the texts being closed by the
// component's delimiter. GetObjByPath walks a path from the window through sub-objects and
// collection items by runtime type information, and GetPropText and SetPropText convert between
// the property found and its text. ChangeLangForExtended writes the active language's texts to the
// window, and CaptureExtendedValues takes changed ones back into the items. In a stream the texts
// travel as a binary block named ValuesEx.
const Byte kOldPrefix[] = {0x4F, 0x04, 0x4E, 0x00};

TBytes ReadRest(TStream& stream) {
  // A position beyond the end counts as nothing left to read.
  const int64_t size = std::max<int64_t>(stream.Size() - stream.Position(), 0);
  TBytes bytes(static_cast<size_t>(size));
  // Shortened to what Read delivered, so a short read leaves no zero bytes at the end of the text.
  if (!bytes.empty()) bytes.resize(stream.Read(bytes.data(), static_cast<int32_t>(size)));
  return bytes;
}

// The object that the path segment at the start of rest names on object.
TPersistent* StepIntoProperty(const String& rest, TPersistent* object) {
  // For "Columns[2].Title.Caption" the segment is "Columns[2]", the bracket is at 7 and the
  // property name is "Columns"; the result is item 2 of that collection.
  const String segment = rest.substr(0, rest.find(u'.'));
  const size_t bracket = segment.find(u'[');
  const TPropInfo* prop = GetPropInfo(*object, segment.substr(0, bracket));
  // A property that is missing or holds no object ends the path; GetObjByPath passes the null on.
  if (!prop || prop->PropType->Kind != tkClass) return nullptr;
  TPersistent* next = GetObjectProp(*object, prop);
  auto* collection = dynamic_cast<TCollection*>(next);
  // Without a bracket the collection itself is the next object. A null object also leaves here,
  // since the cast of null gives null.
  if (!collection || bracket == String::npos) return next;
  const size_t close = segment.find(u']', bracket);
  const size_t digits = close == String::npos ? String::npos : close - bracket - 1;
  // StrToInt throws when no number stands in the brackets; SetPropValueByPath and
  // CaptureExtendedValues catch that.
  return collection->Items(StrToInt(segment.substr(bracket + 1, digits)));
}

// Values hold no path: language k is field k - 1.
String LanguageField(const String& values, int32_t language, WideChar delim) {
  return GetDelimitedField(values, language - 1, delim);
}

String LastSegment(const String& path) {
  const size_t dot = path.rfind(u'.');
  return dot == String::npos ? path : path.substr(dot + 1);
}

}  // namespace

// ---- items ----

TlxCustomLang* TlxExtendedItem::Lang() const {
  auto* items = dynamic_cast<TlxExtendedItems*>(Collection());
  return items ? items->Lang() : nullptr;
}

String TlxExtendedItem::Identifier() const {
  // With a related component only the part from the first dot is taken from the stored path, so a
  // renamed component is still found: "Button1.Caption" becomes "OkButton.Caption" once the
  // component is called OkButton.
  if (!FRelComponent) return FIdentifier;
  const size_t dot = FIdentifier.find(u'.');
  const String tail = dot == String::npos ? String() : FIdentifier.substr(dot);
  TlxCustomLang* lang = Lang();
  // The window is addressed by its class name, the form GetObjByPath expects.
  if (lang && FRelComponent == lang->Owner()) return FRelComponent->ClassName() + tail;
  return FRelComponent->Name() + tail;
}

bool TlxExtendedItem::IsRoot() const {
  TlxCustomLang* lang = Lang();
  // The dot belongs to the comparison: without it a window class TMain would also claim paths that
  // start with TMainForm.
  return lang && lang->Owner() && Identifier().starts_with(lang->Owner()->ClassName() + u".");
}

void TlxExtendedItem::AssignTo(TPersistent& dest) const {
  auto* item = dynamic_cast<TlxExtendedItem*>(&dest);
  if (!item) return TCollectionItem::AssignTo(dest);
  // The stored path is copied, not the one resolved through FRelComponent; the target keeps its
  // own related component.
  item->FIdentifier = FIdentifier;
  item->FValues = FValues;
  item->FPropertyType = FPropertyType;
}

String TlxExtendedItem::GetDisplayName() const {
  return FIdentifier.empty() ? TCollectionItem::GetDisplayName() : FIdentifier;
}

void TlxExtendedItem::DefineProperties(TFiler& filer) {
  TCollectionItem::DefineProperties(filer);
  bool hasData = !FValues.empty();
  if (auto* ancestor = dynamic_cast<TlxExtendedItem*>(filer.Ancestor())) {
    TlxCustomLang* lang = Lang();
    // Compared with an ancestor, the values are written only when they differ from it and the
    // component does not use inherited data.
    hasData = hasData && !(lang && lang->UseInheritedData()) && FValues != ancestor->FValues;
  }
  filer.DefineBinaryProperty(
      u"ValuesEx", [this](TStream& stream) { ReadValuesEx(stream); },
      [this](TStream& stream) { WriteValuesEx(stream); }, hasData);
}

void TlxExtendedItem::ReadValuesEx(TStream& stream) {
  TBytes bytes = ReadRest(stream);
  // Older data carries a four-byte prefix; only the prefix goes, never the text after it.
  if (bytes.size() >= 4 && std::equal(std::begin(kOldPrefix), std::end(kOldPrefix), bytes.begin()))
    bytes.erase(bytes.begin(), bytes.begin() + 4);
  // The bytes FF FE announce UTF-16 with the low byte first. They are tested after the old prefix
  // is cut, as they may follow it.
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    String text;
    // The bytes 41 00 give 0x0041, the letter A. A single byte left at the end is dropped.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) text += static_cast<WideChar>(bytes[i] | (bytes[i + 1] << 8));
    FValues = text;
  } else {
    // Without the mark the bytes are read in the system's ANSI code page.
    FValues = SystemAnsiToString(AnsiString(bytes.begin(), bytes.end()));
  }
}

void TlxExtendedItem::WriteValuesEx(TStream& stream) {
  if (FValues.empty()) return;
  // The mark makes ReadValuesEx choose its UTF-16 branch; without it the text would be read as
  // ANSI.
  TBytes bytes{0xFF, 0xFE};
  for (WideChar c : FValues) {
    // Low byte first, whatever the machine's byte order: U+20AC is written as AC 20.
    bytes.push_back(static_cast<Byte>(c & 0xFF));
    bytes.push_back(static_cast<Byte>(c >> 8));
  }
  stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
}

TlxExtendedItems::TlxExtendedItems(TlxCustomLang* owner) : TCollection(owner, ItemClassOf<TlxExtendedItem>()) {}

TlxCustomLang* TlxExtendedItems::Lang() const { return dynamic_cast<TlxCustomLang*>(GetOwner()); }

TlxExtendedItem* TlxExtendedItems::Find(const String& identifier) const {
  for (int i = 0; i < Count(); ++i)
    if (SameIdent(GetItems(i)->Identifier(), identifier)) return GetItems(i);
  return nullptr;
}

// ---- property paths ----

TPersistent* TlxCustomLang::GetObjByPath(const String& path) const {
  // Finds the object that holds the last segment, not the property itself. "Button1.Font.Name"
  // starts at Button1, steps into Font and stops, because "Name" has no further dot. A path
  // without a dot gives the component itself.
  TComponent* owner = Owner();
  if (!owner) return nullptr;
  const size_t dot = path.find(u'.');
  TPersistent* object = path.starts_with(owner->ClassName() + u".") ? owner : owner->FindComponent(path.substr(0, dot));
  if (!object || dot == String::npos) return object;
  for (String rest = path.substr(dot + 1); rest.find(u'.') != String::npos; rest = rest.substr(rest.find(u'.') + 1)) {
    object = StepIntoProperty(rest, object);
    if (!object) return nullptr;
  }
  return object;
}

TTypeKind TlxCustomLang::GetPropTypeByPath(const String& path) const {
  TPersistent* object = GetObjByPath(path);
  const TPropInfo* prop = object ? GetPropInfo(*object, LastSegment(path)) : nullptr;
  if (!prop) return tkUnknown;
  if (prop->PropType->Kind != tkClass) return prop->PropType->Kind;
  // Of the object properties only string lists can be translated; others report tkUnknown.
  return dynamic_cast<TStrings*>(GetObjectProp(*object, prop)) ? tkClass : tkUnknown;
}

String TlxCustomLang::GetPropText(const TPersistent* object, const TPropInfo* prop) const {
  // The text forms produced here must be those SetPropText reads, because captured texts are later
  // written back through it.
  const TTypeKind kind = prop->PropType->Kind;
  if (kStringKinds.Contains(kind)) return GetStringProperty(object, prop);
  switch (kind) {
    case tkInteger: return IntToStr(GetOrdProp(*object, prop));
    case tkInt64: return IntToStr(GetInt64Prop(*object, prop));
    case tkChar:
    case tkWChar: return String(1, static_cast<WideChar>(GetOrdProp(*object, prop)));
    case tkEnumeration: return GetEnumProp(*object, prop);
    case tkFloat: return FloatToStr(GetFloatProp(*object, prop));
    case tkSet: return GetSetProp(*object, prop);
    case tkClass:
      if (auto* lines = dynamic_cast<TStrings*>(GetObjectProp(*object, prop))) return lines->CommaText();
      return String();
    default: return String();
  }
}

void TlxCustomLang::SetPropText(TPersistent* object, const TPropInfo* prop, const String& value) const {
  const TTypeKind kind = prop->PropType->Kind;
  if (kStringKinds.Contains(kind)) return SetStringProperty(object, prop, value);
  switch (kind) {
    case tkInteger: return SetOrdProp(*object, prop, StrToInt(value));
    case tkInt64: return SetInt64Prop(*object, prop, StrToInt(value));
    case tkChar:
    case tkWChar:
      // Only the first character counts, and an empty text leaves the property alone.
      if (!value.empty()) SetOrdProp(*object, prop, value[0]);
      return;
    case tkEnumeration:
      // An unknown name gives a negative ordinal, and the property keeps its value.
      if (const int64_t ordinal = GetEnumValue(prop->PropType, value); ordinal >= 0) SetOrdProp(*object, prop, ordinal);
      return;
    case tkFloat: return SetFloatProp(*object, prop, StrToFloat(value));
    case tkSet: return SetSetProp(*object, prop, value);
    case tkClass:
      // The lines are replaced inside the existing list; the list object stays with its component.
      if (auto* lines = dynamic_cast<TStrings*>(GetObjectProp(*object, prop))) ReplaceLines(*lines, value, true);
      return;
    default: return;
  }
}

String TlxCustomLang::GetPropValueByPath(const String& path) const {
  TPersistent* object = GetObjByPath(path);
  const TPropInfo* prop = object ? GetPropInfo(*object, LastSegment(path)) : nullptr;
  return prop ? GetPropText(object, prop) : String();
}

void TlxCustomLang::SetPropValueByPath(const String& path, const String& value) {
  // The path is resolved inside the try as well, since a bad index in it throws too.
  try {
    TPersistent* object = GetObjByPath(path);
    const TPropInfo* prop = object ? GetPropInfo(*object, LastSegment(path)) : nullptr;
    // A property without a setter is passed over.
    if (prop && prop->Set) SetPropText(object, prop, value);
  } catch (const Exception&) {
    // A value the property cannot take leaves it as it was.
  }
}

// ---- applying and maintaining the values ----

void TlxCustomLang::ChangeLangForExtended() {
  const bool testMode = TestModeActive();
  for (int i = 0; i < FExtendedTranslations->Count(); ++i) {
    const TlxExtendedItem* item = FExtendedTranslations->GetItems(i);
    // With | as delimiter, the values "Open|Ouvrir|" and active language 2 give field 1, "Ouvrir".
    String text = LanguageField(item->Values(), FActLang, Delim());
    // In test mode a missing translation is made from the text of language 1, and this comes
    // before the fallback to the default language.
    if (testMode && text.empty() && FActLang > 1) {
      const String first = LanguageField(item->Values(), 1, Delim());
      if (!first.empty()) text = ApplyTestMode(first);
    }
    if (text.empty() && (FTranslateType == ttGetDefault || FUseDefaultLanguage))
      text = LanguageField(item->Values(), FDefaultLanguage, Delim());
    // When no text was found the property stays as it is, so a missing translation does not blank
    // the window.
    if (!text.empty()) SetPropValueByPath(item->Identifier(), text);
  }
}

void TlxCustomLang::CaptureExtendedValues() {
  // Runs backwards because items are deleted on the way. An item goes when its path finds no
  // object or cannot be evaluated.
  for (int i = FExtendedTranslations->Count() - 1; i >= 0; --i) {
    TlxExtendedItem* item = FExtendedTranslations->GetItems(i);
    String current;
    try {
      if (!GetObjByPath(item->Identifier())) {
        FExtendedTranslations->Delete(i);
        continue;
      }
      current = GetPropValueByPath(item->Identifier());
    } catch (const Exception&) {
      FExtendedTranslations->Delete(i);
      continue;
    }
    // An item whose text is unchanged is not rewritten.
    if (current == LanguageField(item->Values(), FActLang, Delim())) continue;
    String values;
    // Rebuilds the values with exactly FNumLang closed fields: with three languages, language 2
    // active and "Zwei" in the window, "One|Two|Three|" becomes "One|Zwei|Three|".
    for (int32_t language = 1; language <= FNumLang; ++language)
      values += (language == FActLang ? current : LanguageField(item->Values(), language, Delim())) + Delim();
    item->SetValues(values);
  }
}

String TlxCustomLang::MakeSingleLanguageValues(const String& text, int32_t language) const {
  String values;
  // With three languages, the text "Two" for language 2 gives "|Two||". A language out of range
  // gives delimiters only.
  for (int32_t n = 1; n <= FNumLang; ++n) values += (n == language ? text : String()) + Delim();
  return values;
}

void TlxCustomLang::ReplaceExtendedDelim(WideChar oldDelim, WideChar newDelim) {
  for (int i = 0; i < FExtendedTranslations->Count(); ++i) {
    TlxExtendedItem* item = FExtendedTranslations->GetItems(i);
    String values = item->Values();
    // The new delimiter must not occur inside a text, or that text would be split into two
    // languages.
    std::replace(values.begin(), values.end(), oldDelim, newDelim);
    item->SetValues(values);
  }
}

KES_PUBLISHED_CPP(TlxExtendedItem) {
  // Reads the field and not Identifier(), so the stored path is published and not the resolved
  // one.
  b.Property(u"Identifier", &TlxExtendedItem::FIdentifier, &TlxExtendedItem::SetIdentifier);
  b.Property(u"PropertyType", &TlxExtendedItem::PropertyType, &TlxExtendedItem::SetPropertyType).Default(tkUnknown);
}

KES_PUBLISHED_CPP(TlxExtendedItems) {}
