#pragma once
// Run-time type information for published properties: what a class's
// published part holds (TClassInfo), the class macro KES_CLASS, the name lists
// of enumerations (KES_ENUM) and the helpers that read and write properties by
// name. Declaring the published part is in platform/classes/Published.h.
#include <any>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <variant>
#include <vector>

#include "platform/classes/Persistent.h"
#include "platform/rtl/EnumNames.h"
#include "platform/rtl/RtlTypes.h"
#include "platform/rtl/SysUtils.h"

KES_DECLARE_EXCEPTION(EPropertyError, Exception)
KES_DECLARE_EXCEPTION(EPropertyConvertError, Exception)

class TPersistent;
class TComponent;
struct TClassInfo;

enum TTypeKind : uint8_t {
  tkUnknown,
  tkInteger,
  tkChar,
  tkEnumeration,
  tkFloat,
  tkString,
  tkSet,
  tkClass,
  tkMethod,
  tkWChar,
  tkLString,
  tkWString,
  tkVariant,
  tkArray,
  tkRecord,
  tkInterface,
  tkInt64,
  tkDynArray,
  tkUString,
  tkClassRef,
  tkPointer,
  tkProcedure,
};
using TTypeKinds = Set<TTypeKind, uint32_t>;
// Every kind except tkUnknown.
constexpr TTypeKinds tkAny = TTypeKinds::FromBits(0x3FFFFE);
constexpr TTypeKinds tkProperties = tkAny - TTypeKinds{tkMethod};

enum TOrdType : uint8_t { otSByte, otUByte, otSWord, otUWord, otSLong, otULong };
enum TFloatType : uint8_t { ftSingle, ftDouble, ftExtended, ftComp, ftCurr };

// Names for some values of an integer type ("clRed" for a colour); false when there is none.
using TIdentToInt = bool (*)(const String& ident, int64_t& value);
using TIntToIdent = bool (*)(int64_t value, String& ident);

struct TTypeInfo {
  TTypeKind Kind = tkUnknown;
  String Name;
  TOrdType OrdType = otSLong;
  int64_t MinValue = 0;
  int64_t MaxValue = 0;
  std::vector<String> EnumNames;        // tkEnumeration: the value names, ordinal order
  const TTypeInfo* CompType = nullptr;  // tkSet: the element type
  TFloatType FloatType = ftDouble;
  const TClassInfo& (*ClassOf)() = nullptr;  // tkClass: resolved lazily
  TIdentToInt IdentToInt = nullptr;          // tkInteger: the value names streams may use
  TIntToIdent IntToIdent = nullptr;

  const TClassInfo* ClassType() const { return ClassOf ? &ClassOf() : nullptr; }
  String TypeName() const;
};

// One property value in transit: ordinals (and set bits) as int64_t, floats as double.
using TPropValue = std::variant<int64_t, double, String, TPersistent*, TMethod>;

struct TPropInfo {
  String Name;
  const TTypeInfo* PropType = nullptr;
  std::function<TPropValue(const TPersistent&)> Get;
  std::function<void(TPersistent&, const TPropValue&)> Set;  // empty: read-only
  bool HasDefault = false;
  int64_t Default = 0;
  std::function<bool(const TPersistent&)> StoredFn;  // empty: stored
  bool StoredFlag = true;
  // A text made non-empty: emptied, it is written as '' so that it does not read back as made.
  bool WrittenWhenEmpty = false;

  bool IsStored(const TPersistent& instance) const;
};

struct TMethodEntry {
  String Name;
  // Makes the typed std::function for this method of instance, wrapped in std::any.
  std::function<std::any(TPersistent& instance)> Bind;
};

struct TClassInfo {
  String ClassName;
  const std::type_info* Type = nullptr;  // the C++ class this information describes
  const TClassInfo* Parent = nullptr;
  std::vector<TPropInfo> OwnProps;
  std::vector<TMethodEntry> Methods;
  // The virtual constructor; empty for abstract classes.
  std::function<TPersistent*(TComponent* owner)> Create;

  bool InheritsFrom(const TClassInfo& ancestor) const;
  // The published properties over the class chain; a re-published name keeps its place.
  std::vector<const TPropInfo*> Properties() const;
  const TMethodEntry* FindMethod(const String& name) const;  // ignores ASCII case
};

// ---- type information of C++ types ----

template <class E>
struct TEnumNames;  // specialised by KES_ENUM

template <class C>
class TClassBuilder;  // platform/classes/Published.h

// Inside the class: the class information and the hook the published block fills.
#define KES_CLASS(Class, Parent)                                              \
 public:                                                                      \
  static const TClassInfo& StaticClassInfo();                                 \
  const TClassInfo* ClassInfo() const override { return &StaticClassInfo(); } \
  static void Publish(TClassBuilder<Class>& b);                               \
  using Inherited = Parent;                                                   \
                                                                              \
 private:

// Names the values of an enumeration, in ordinal order; the build stops when
// a value has no name or a name is out of place.
#define KES_ENUM(Enum, ...)                                                                          \
  template <>                                                                                        \
  struct TEnumNames<Enum> {                                                                          \
    static constexpr const char* Name = #Enum;                                                       \
    static constexpr std::size_t Count = std::initializer_list<const char16_t*>{__VA_ARGS__}.size(); \
    static std::vector<String> Names() { return {__VA_ARGS__}; }                                     \
  };                                                                                                 \
  static_assert(EnumNamesCover<Enum>({__VA_ARGS__}), "names of " #Enum                               \
                                                     " do "                                          \
                                                     "not match its values");

// The number of values of an enumeration named by KES_ENUM, for the arrays and
// loops that go over all of them.
template <class E>
inline constexpr std::size_t EnumCount = TEnumNames<E>::Count;

KES_ENUM(TTypeKind, u"tkUnknown", u"tkInteger", u"tkChar", u"tkEnumeration", u"tkFloat", u"tkString", u"tkSet",
         u"tkClass", u"tkMethod", u"tkWChar", u"tkLString", u"tkWString", u"tkVariant", u"tkArray", u"tkRecord",
         u"tkInterface", u"tkInt64", u"tkDynArray", u"tkUString", u"tkClassRef", u"tkPointer", u"tkProcedure")

// ---- the property helpers ----

const TPropInfo* GetPropInfo(const TPersistent& instance, const String& name);  // nullptr if none
const TPropInfo* GetPropInfo(const TClassInfo& classInfo, const String& name);
std::vector<const TPropInfo*> GetPropList(const TPersistent& instance, TTypeKinds kinds = tkProperties);
std::vector<const TPropInfo*> GetPropList(const TClassInfo& classInfo, TTypeKinds kinds = tkProperties);
bool IsPublishedProp(const TPersistent& instance, const String& name);
TTypeKind PropType(const TPersistent& instance, const String& name);

int64_t GetOrdProp(const TPersistent& instance, const TPropInfo* prop);
void SetOrdProp(TPersistent& instance, const TPropInfo* prop, int64_t value);
String GetStrProp(const TPersistent& instance, const TPropInfo* prop);
void SetStrProp(TPersistent& instance, const TPropInfo* prop, const String& value);
double GetFloatProp(const TPersistent& instance, const TPropInfo* prop);
void SetFloatProp(TPersistent& instance, const TPropInfo* prop, double value);
int64_t GetInt64Prop(const TPersistent& instance, const TPropInfo* prop);
void SetInt64Prop(TPersistent& instance, const TPropInfo* prop, int64_t value);
TPersistent* GetObjectProp(const TPersistent& instance, const TPropInfo* prop);
void SetObjectProp(TPersistent& instance, const TPropInfo* prop, TPersistent* value);
TMethod GetMethodProp(const TPersistent& instance, const TPropInfo* prop);
void SetMethodProp(TPersistent& instance, const TPropInfo* prop, const TMethod& value);
String GetEnumProp(const TPersistent& instance, const TPropInfo* prop);
void SetEnumProp(TPersistent& instance, const TPropInfo* prop, const String& value);
String GetSetProp(const TPersistent& instance, const TPropInfo* prop, bool brackets = false);
void SetSetProp(TPersistent& instance, const TPropInfo* prop, const String& value);

// By property name; an unknown name raises EPropertyError "Unknown property: %s".
int64_t GetOrdProp(const TPersistent& instance, const String& name);
void SetOrdProp(TPersistent& instance, const String& name, int64_t value);
String GetStrProp(const TPersistent& instance, const String& name);
void SetStrProp(TPersistent& instance, const String& name, const String& value);
String GetEnumProp(const TPersistent& instance, const String& name);
void SetEnumProp(TPersistent& instance, const String& name, const String& value);
String GetSetProp(const TPersistent& instance, const String& name, bool brackets = false);
void SetSetProp(TPersistent& instance, const String& name, const String& value);
TPersistent* GetObjectProp(const TPersistent& instance, const String& name);

String GetEnumName(const TTypeInfo* type, int64_t value);         // "" when out of range
int64_t GetEnumValue(const TTypeInfo* type, const String& name);  // -1 when unknown; ignores case
String SetToString(const TTypeInfo* setType, int64_t bits, bool brackets = false);
int64_t StringToSet(const TTypeInfo* setType, const String& text);  // EPropertyConvertError
