/*
 * Builds run-time type records and uses them to read and write an object's properties through
 * those records. A property is found by walking from the object's class up through its parents,
 * and its Get and Set functions then carry the value in a TPropValue. Enumerations travel as
 * ordinals and sets as bit masks, both in an int64_t, with conversions to and from text on top.
 * The type records sit in one store shared by the Make functions, which a mutex protects while it
 * grows. A name that is not found, a write without a setter and a value of the wrong type raise
 * EPropertyError; text naming no element raises EPropertyConvertError.
 */
#include "platform/classes/TypInfo.h"

#include <deque>
#include <mutex>

#include "platform/classes/Persistent.h"
#include "platform/classes/Published.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Unicode.h"

namespace {

String TrimBlanks(const String& text) {
  size_t first = text.find_first_not_of(u" \t\r\n");
  // Text that is empty or all blanks ends here, so the second search below always finds a
  // character.
  if (first == String::npos) return {};
  size_t last = text.find_last_not_of(u" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Type information records live as long as the program; each is made once per type.
const TTypeInfo* Keep(TTypeInfo info) {
  static std::mutex guard;
  // A deque does not move its elements when it grows at the end, so pointers handed out earlier
  // stay valid; a vector would break them.
  static std::deque<TTypeInfo> store;
  // Records for different types may be requested from several threads at once, and they all append
  // to this one store.
  std::lock_guard lock(guard);
  return &store.emplace_back(std::move(info));
}

// Turns the null result of a failed look-up into an exception, so the by-name accessors below can
// pass the address on without a check.
const TPropInfo& Require(const TPersistent& instance, const String& name) {
  const TPropInfo* prop = GetPropInfo(instance, name);
  if (!prop) throw EPropertyError(u"Unknown property: " + name);
  return *prop;
}

// All the setters below end here. An empty Set marks the property as read-only, which is tested
// before anything is called.
void Assign(TPersistent& instance, const TPropInfo* prop, const TPropValue& value) {
  if (!prop->Set) throw EPropertyError(u"Property " + prop->Name + u" is read-only");
  prop->Set(instance, value);
}

// V must be exactly the alternative the getter stored: nothing is converted, so asking for a
// double where an int64_t is held throws.
template <class V>
V GetAs(const TPersistent& instance, const TPropInfo* prop) {
  TPropValue value = prop->Get(instance);
  if (V* typed = std::get_if<V>(&value)) return *typed;
  throw EPropertyError(u"Invalid property type: " + prop->Name);
}

}  // namespace

// A class record gets no Name when MakeClass builds it, so the name comes from the class itself;
// other kinds use their own Name.
String TTypeInfo::TypeName() const {
  const TClassInfo* classType = ClassType();
  return classType ? classType->ClassName : Name;
}

// A stored function, when there is one, decides for this instance and overrides the fixed flag.
bool TPropInfo::IsStored(const TPersistent& instance) const { return StoredFn ? StoredFn(instance) : StoredFlag; }

// A class counts as inheriting from itself, and classes are compared by address, not by name.
bool TClassInfo::InheritsFrom(const TClassInfo& ancestor) const {
  for (const TClassInfo* info = this; info; info = info->Parent)
    if (info == &ancestor) return true;
  return false;
}

// Ancestors' properties come first. One declared again takes the place of the inherited entry
// instead of moving to the end: a parent with A, B and a class with B, C give A, the class's B, C.
// The pointers lead into the OwnProps of the classes, so those lists must not change while the
// result is in use.
std::vector<const TPropInfo*> TClassInfo::Properties() const {
  std::vector<const TPropInfo*> props = Parent ? Parent->Properties() : std::vector<const TPropInfo*>{};
  for (const TPropInfo& own : OwnProps) {
    bool replaced = false;
    for (const TPropInfo*& inherited : props)
      if (SameText(inherited->Name, own.Name)) {
        inherited = &own;
        replaced = true;
      }
    if (!replaced) props.push_back(&own);
  }
  return props;
}

// The class itself is searched before its parents, so a method entry in a derived class hides an
// inherited one of the same name, whatever the letter case.
const TMethodEntry* TClassInfo::FindMethod(const String& name) const {
  for (const TClassInfo* info = this; info; info = info->Parent)
    for (const TMethodEntry& method : info->Methods)
      if (SameText(method.Name, name)) return &method;
  return nullptr;
}

// Data must point to an object: its actual class is searched for the name, and the entry found
// binds itself to that object.
std::any BindMethod(const TMethod& method) {
  const TMethodEntry* entry = method.Data->ClassInfo()->FindMethod(method.Name);
  if (!entry) throw EPropertyError(u"Method " + method.Name + u" not found in " + method.Data->ClassName());
  return entry->Bind(*method.Data);
}

namespace typinfo_detail {

const TTypeInfo* MakeOrdinal(TTypeKind kind, const char16_t* name, TOrdType ordType, int64_t minValue,
                             int64_t maxValue) {
  TTypeInfo info;
  info.Kind = kind;
  info.Name = name;
  info.OrdType = ordType;
  info.MinValue = minValue;
  info.MaxValue = maxValue;
  return Keep(std::move(info));
}

const TTypeInfo* MakeEnum(const char* name, std::vector<String> names) {
  TTypeInfo info;
  info.Kind = tkEnumeration;
  info.Name = Utf8ToString(name);
  // 256 names have ordinals 0 to 255, which still fit a byte; the 257th needs a word.
  info.OrdType = names.size() <= 256 ? otUByte : otUWord;
  info.MaxValue = static_cast<int64_t>(names.size()) - 1;
  // The names are moved only now because the two lines above still need their count.
  info.EnumNames = std::move(names);
  return Keep(std::move(info));
}

const TTypeInfo* MakeFloat(const char16_t* name, TFloatType floatType) {
  TTypeInfo info;
  info.Kind = tkFloat;
  info.Name = name;
  info.FloatType = floatType;
  return Keep(std::move(info));
}

const TTypeInfo* MakeSimple(TTypeKind kind, const char16_t* name) {
  TTypeInfo info;
  info.Kind = kind;
  info.Name = name;
  return Keep(std::move(info));
}

// The element type is kept by pointer, and SetToString and StringToSet read their names from it,
// so it must outlive the set's record.
const TTypeInfo* MakeSet(const TTypeInfo* compType) {
  TTypeInfo info;
  info.Kind = tkSet;
  info.Name = u"set of " + compType->Name;
  info.CompType = compType;
  return Keep(std::move(info));
}

const TTypeInfo* MakeClass(const TClassInfo& (*classOf)()) {
  TTypeInfo info;
  info.Kind = tkClass;
  // Only the function is stored, not called, so the class description need not be ready while this
  // record is made.
  info.ClassOf = classOf;
  return Keep(std::move(info));
}

const TTypeInfo* DateTimeType() {
  // The static makes the record on the first call; later calls return the same pointer.
  static const TTypeInfo* info = MakeFloat(u"TDateTime", ftDouble);
  return info;
}

const TTypeInfo* CurrencyType() {
  static const TTypeInfo* info = MakeFloat(u"Currency", ftCurr);
  return info;
}

const TTypeInfo* MakeNamedInteger(const char16_t* name, const TTypeInfo* base, TIdentToInt identToInt,
                                  TIntToIdent intToIdent) {
  // Starts from a copy, so kind, storage size and range carry over from the base while its own
  // record stays unchanged.
  TTypeInfo info = *base;
  info.Name = name;
  info.IdentToInt = identToInt;
  info.IntToIdent = intToIdent;
  return Keep(std::move(info));
}

void RaiseBadValue(const String& propName) { throw EPropertyConvertError(u"Invalid property value for " + propName); }

String AnsiToValue(const AnsiString& text) { return AnsiToString(text); }
AnsiString ValueToAnsi(const String& text) { return StringToAnsi(text); }

String ClassNameOf(const char* name) { return Utf8ToString(name); }

}  // namespace typinfo_detail

// The nearest class that declares the name holds the property, as in Properties(), whose
// merged list is not built for one look-up.
const TPropInfo* GetPropInfo(const TClassInfo& classInfo, const String& name) {
  // Each class is searched from its last entry back because in Properties() a later entry replaces
  // an earlier one of the same name; both must give the same record.
  for (const TClassInfo* info = &classInfo; info; info = info->Parent)
    for (auto own = info->OwnProps.rbegin(); own != info->OwnProps.rend(); ++own)
      if (SameText(own->Name, name)) return &*own;
  return nullptr;
}

const TPropInfo* GetPropInfo(const TPersistent& instance, const String& name) {
  return GetPropInfo(*instance.ClassInfo(), name);
}

std::vector<const TPropInfo*> GetPropList(const TClassInfo& classInfo, TTypeKinds kinds) {
  std::vector<const TPropInfo*> props;
  // Filtering follows the merge, so a property redeclared with another kind is judged by the
  // redeclaration, not by the inherited entry.
  for (const TPropInfo* prop : classInfo.Properties())
    if (kinds.Contains(prop->PropType->Kind)) props.push_back(prop);
  return props;
}

std::vector<const TPropInfo*> GetPropList(const TPersistent& instance, TTypeKinds kinds) {
  return GetPropList(*instance.ClassInfo(), kinds);
}

bool IsPublishedProp(const TPersistent& instance, const String& name) { return GetPropInfo(instance, name) != nullptr; }

TTypeKind PropType(const TPersistent& instance, const String& name) { return Require(instance, name).PropType->Kind; }

int64_t GetOrdProp(const TPersistent& instance, const TPropInfo* prop) { return GetAs<int64_t>(instance, prop); }
void SetOrdProp(TPersistent& instance, const TPropInfo* prop, int64_t value) { Assign(instance, prop, value); }
String GetStrProp(const TPersistent& instance, const TPropInfo* prop) { return GetAs<String>(instance, prop); }
void SetStrProp(TPersistent& instance, const TPropInfo* prop, const String& value) { Assign(instance, prop, value); }
double GetFloatProp(const TPersistent& instance, const TPropInfo* prop) { return GetAs<double>(instance, prop); }
void SetFloatProp(TPersistent& instance, const TPropInfo* prop, double value) { Assign(instance, prop, value); }
int64_t GetInt64Prop(const TPersistent& instance, const TPropInfo* prop) { return GetAs<int64_t>(instance, prop); }
void SetInt64Prop(TPersistent& instance, const TPropInfo* prop, int64_t value) { Assign(instance, prop, value); }
TPersistent* GetObjectProp(const TPersistent& instance, const TPropInfo* prop) {
  return GetAs<TPersistent*>(instance, prop);
}
void SetObjectProp(TPersistent& instance, const TPropInfo* prop, TPersistent* value) { Assign(instance, prop, value); }
TMethod GetMethodProp(const TPersistent& instance, const TPropInfo* prop) { return GetAs<TMethod>(instance, prop); }
void SetMethodProp(TPersistent& instance, const TPropInfo* prop, const TMethod& value) {
  Assign(instance, prop, value);
}

String GetEnumProp(const TPersistent& instance, const TPropInfo* prop) {
  return GetEnumName(prop->PropType, GetOrdProp(instance, prop));
}

void SetEnumProp(TPersistent& instance, const TPropInfo* prop, const String& value) {
  int64_t ordinal = GetEnumValue(prop->PropType, value);
  // Checked before the write, so an unknown name leaves the property as it was. Digits are not
  // accepted as an ordinal.
  if (ordinal < 0) throw EPropertyConvertError(u"Invalid property element: " + value);
  SetOrdProp(instance, prop, ordinal);
}

String GetSetProp(const TPersistent& instance, const TPropInfo* prop, bool brackets) {
  return SetToString(prop->PropType, GetOrdProp(instance, prop), brackets);
}

void SetSetProp(TPersistent& instance, const TPropInfo* prop, const String& value) {
  // The whole text is parsed before Set is called, so one bad element leaves the property
  // unchanged.
  SetOrdProp(instance, prop, StringToSet(prop->PropType, value));
}

// The overloads taking a name look the property up through Require, which throws when it is
// unknown, and then work as their counterparts taking a record.
int64_t GetOrdProp(const TPersistent& instance, const String& name) {
  return GetOrdProp(instance, &Require(instance, name));
}
void SetOrdProp(TPersistent& instance, const String& name, int64_t value) {
  SetOrdProp(instance, &Require(instance, name), value);
}
String GetStrProp(const TPersistent& instance, const String& name) {
  return GetStrProp(instance, &Require(instance, name));
}
void SetStrProp(TPersistent& instance, const String& name, const String& value) {
  SetStrProp(instance, &Require(instance, name), value);
}
String GetEnumProp(const TPersistent& instance, const String& name) {
  return GetEnumProp(instance, &Require(instance, name));
}
void SetEnumProp(TPersistent& instance, const String& name, const String& value) {
  SetEnumProp(instance, &Require(instance, name), value);
}
String GetSetProp(const TPersistent& instance, const String& name, bool brackets) {
  return GetSetProp(instance, &Require(instance, name), brackets);
}
void SetSetProp(TPersistent& instance, const String& name, const String& value) {
  SetSetProp(instance, &Require(instance, name), value);
}
TPersistent* GetObjectProp(const TPersistent& instance, const String& name) {
  return GetObjectProp(instance, &Require(instance, name));
}

// An enumeration value outside the list gives an empty string; for other kinds the value is
// written as a decimal number.
String GetEnumName(const TTypeInfo* type, int64_t value) {
  if (type->Kind == tkEnumeration) {
    if (value < 0 || value >= static_cast<int64_t>(type->EnumNames.size())) return {};
    return type->EnumNames[static_cast<size_t>(value)];
  }
  std::string digits = std::to_string(value);
  // The text holds only ASCII digits and perhaps a minus sign, so widening each char gives the
  // right character.
  return String(digits.begin(), digits.end());
}

// Matches without regard to letter case. As ordinals start at 0, -1 can safely mean that no name
// matched.
int64_t GetEnumValue(const TTypeInfo* type, const String& name) {
  for (size_t i = 0; i < type->EnumNames.size(); ++i)
    if (SameText(type->EnumNames[i], name)) return static_cast<int64_t>(i);
  return -1;
}

// Lists the names of the set bits in ordinal order: for elements A, B, C, bits 5 (binary 101) give
// "A,C", or "[A,C]" with brackets. Bits without a name are left out.
String SetToString(const TTypeInfo* setType, int64_t bits, bool brackets) {
  String text;
  const TTypeInfo* element = setType->CompType;
  // The mask has 64 bits, and a shift by 64 or more would be undefined.
  for (size_t i = 0; i < element->EnumNames.size() && i < 64; ++i) {
    if (!((static_cast<uint64_t>(bits) >> i) & 1)) continue;
    if (!text.empty()) text += u',';
    text += element->EnumNames[i];
  }
  return brackets ? u"[" + text + u"]" : text;
}

// Reverses SetToString, with or without brackets. For elements A, B, C, "[A, C]" becomes "A, C"; A
// sets bit 0 and C bit 2, giving 5. Empty text and "[]" give 0, and a repeated name changes
// nothing.
int64_t StringToSet(const TTypeInfo* setType, const String& text) {
  String body = TrimBlanks(text);
  if (!body.empty() && body.front() == u'[') {
    // A lone "[" fails here too, as it is also the last character, so at least two characters
    // remain for the substr below.
    if (body.back() != u']') throw EPropertyConvertError(u"Invalid property element: " + text);
    body = body.substr(1, body.size() - 2);
  }
  uint64_t bits = 0;
  size_t start = 0;
  // After the last piece start is size + 1, which ends the loop; a start equal to size is just an
  // empty piece.
  while (start <= body.size()) {
    size_t comma = body.find(u',', start);
    if (comma == String::npos) comma = body.size();
    String name = TrimBlanks(body.substr(start, comma - start));
    // Empty pieces are skipped, so "A,,C" and a trailing comma are accepted.
    if (!name.empty()) {
      int64_t ordinal = GetEnumValue(setType->CompType, name);
      if (ordinal < 0 || ordinal >= 64) throw EPropertyConvertError(u"Invalid property element: " + name);
      // The mask is unsigned so that ordinal 63 can use the top bit, which makes the returned
      // int64_t negative.
      bits |= uint64_t{1} << ordinal;
    }
    start = comma + 1;
  }
  return static_cast<int64_t>(bits);
}
