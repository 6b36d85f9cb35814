#pragma once
// Declaring a class's published part: the class builder and the published
// block, which a class writes in its .cpp file:
//
//   class TButton : public TComponent {   // Button.h
//     KES_CLASS(TButton, TComponent)
//    public:
//     ...
//   };
//
//   KES_PUBLISHED_CPP(TButton) {          // Button.cpp
//     b.Property(u"Caption", &TButton::Caption, &TButton::SetCaption);
//     b.Property(u"Width", &TButton::Width, &TButton::SetWidth).Default(75);
//     b.Property(u"OnClick", &TButton::OnClick, &TButton::OnClick);
//   }
//
// The table is then compiled once, not by every file that includes the
// header. A class without a .cpp file of its own (a test fixture) writes
// KES_PUBLISHED(TName) after the class in its header instead.
//
// Properties are ordered over the class chain: the ancestors' first, then the class's own.
#include <limits>
#include <type_traits>
#include <typeinfo>

#include "platform/classes/TypInfo.h"

// Binding methods and remembering their names are done by the component library.
std::any BindMethod(const TMethod& method);
TMethod MethodBinding(const TPersistent& instance, const String& propName);
void RecordMethodBinding(TPersistent& instance, const String& propName, const TMethod& method);
// True for an event of a record (not a component) that no stream has bound yet:
// what it holds is its owner's own hook.
bool HoldsOwnersHandler(const TPersistent& instance, const String& propName);

namespace typinfo_detail {

const TTypeInfo* MakeOrdinal(TTypeKind kind, const char16_t* name, TOrdType ordType, int64_t minValue,
                             int64_t maxValue);
const TTypeInfo* MakeEnum(const char* name, std::vector<String> names);
const TTypeInfo* MakeFloat(const char16_t* name, TFloatType floatType);
const TTypeInfo* MakeSimple(TTypeKind kind, const char16_t* name);
const TTypeInfo* MakeSet(const TTypeInfo* compType);
const TTypeInfo* MakeClass(const TClassInfo& (*classOf)());
const TTypeInfo* DateTimeType();
const TTypeInfo* CurrencyType();
// A named integer type over the range of base whose values may be written by name.
const TTypeInfo* MakeNamedInteger(const char16_t* name, const TTypeInfo* base, TIdentToInt identToInt,
                                  TIntToIdent intToIdent);
[[noreturn]] void RaiseBadValue(const String& propName);
String AnsiToValue(const AnsiString& text);
AnsiString ValueToAnsi(const String& text);

template <class T>
struct IsSet : std::false_type {};
template <class E, class M>
struct IsSet<::Set<E, M>> : std::true_type {
  using Element = E;
};

template <class T>
struct IsFunction : std::false_type {};
template <class R, class... A>
struct IsFunction<std::function<R(A...)>> : std::true_type {};

// A record's owner hooks the record's events for itself (to repaint, say): a
// handler a stream binds there runs after the owner's instead of cutting it off.
template <class... A>
std::function<void(A...)> AfterOwners(std::function<void(A...)> owners, std::function<void(A...)> bound) {
  if (!owners) return bound;
  return [owners = std::move(owners), bound = std::move(bound)](A... args) {
    owners(args...);
    if (bound) bound(args...);
  };
}

}  // namespace typinfo_detail

// TypeInfoOf<T>(): the type information for a property type.
template <class T>
const TTypeInfo* TypeInfoOf() {
  using namespace typinfo_detail;
  if constexpr (std::is_same_v<T, bool>) {
    static const TTypeInfo* info = MakeEnum("Boolean", {u"False", u"True"});
    return info;
  } else if constexpr (std::is_same_v<T, char16_t>) {
    static const TTypeInfo* info = MakeOrdinal(tkWChar, u"WideChar", otUWord, 0, 0xFFFF);
    return info;
  } else if constexpr (std::is_same_v<T, char>) {
    static const TTypeInfo* info = MakeOrdinal(tkChar, u"AnsiChar", otUByte, 0, 0xFF);
    return info;
  } else if constexpr (std::is_enum_v<T>) {
    static const TTypeInfo* info = MakeEnum(TEnumNames<T>::Name, TEnumNames<T>::Names());
    return info;
  } else if constexpr (std::is_integral_v<T> && sizeof(T) == 8) {
    static const TTypeInfo* info = MakeOrdinal(tkInt64, std::is_signed_v<T> ? u"Int64" : u"UInt64", otSLong,
                                               std::is_signed_v<T> ? INT64_MIN : 0, INT64_MAX);
    return info;
  } else if constexpr (std::is_integral_v<T>) {
    constexpr bool kSigned = std::is_signed_v<T>;
    constexpr TOrdType kOrd = sizeof(T) == 1   ? (kSigned ? otSByte : otUByte)
                              : sizeof(T) == 2 ? (kSigned ? otSWord : otUWord)
                                               : (kSigned ? otSLong : otULong);
    constexpr const char16_t* kNames[] = {u"ShortInt", u"Byte", u"SmallInt", u"Word", u"Integer", u"Cardinal"};
    static const TTypeInfo* info = MakeOrdinal(tkInteger, kNames[kOrd], kOrd, std::numeric_limits<T>::min(),
                                               static_cast<int64_t>(std::numeric_limits<T>::max()));
    return info;
  } else if constexpr (std::is_same_v<T, float>) {
    static const TTypeInfo* info = MakeFloat(u"Single", ftSingle);
    return info;
  } else if constexpr (std::is_same_v<T, double>) {
    static const TTypeInfo* info = MakeFloat(u"Double", ftDouble);
    return info;
  } else if constexpr (std::is_same_v<T, String>) {
    static const TTypeInfo* info = MakeSimple(tkUString, u"string");
    return info;
  } else if constexpr (std::is_same_v<T, AnsiString>) {
    static const TTypeInfo* info = MakeSimple(tkLString, u"AnsiString");
    return info;
  } else if constexpr (IsSet<T>::value) {
    static const TTypeInfo* info = MakeSet(TypeInfoOf<typename IsSet<T>::Element>());
    return info;
  } else if constexpr (IsFunction<T>::value) {
    static const TTypeInfo* info = MakeSimple(tkMethod, u"TMethod");
    return info;
  } else if constexpr (std::is_pointer_v<T>) {
    using C = std::remove_cv_t<std::remove_pointer_t<T>>;
    static_assert(std::is_base_of_v<TPersistent, C>, "class properties hold persistent objects");
    static const TTypeInfo* info = MakeClass(&C::StaticClassInfo);
    return info;
  } else {
    static_assert(sizeof(T) == 0, "no type information for this property type");
  }
}

// Conversion between a property's C++ type and TPropValue.
template <class T>
TPropValue ToPropValue(const T& value) {
  using namespace typinfo_detail;
  if constexpr (IsSet<T>::value) return static_cast<int64_t>(value.Bits());
  else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) return static_cast<int64_t>(value);
  else if constexpr (std::is_floating_point_v<T>) return static_cast<double>(value);
  else if constexpr (std::is_same_v<T, String>) return value;
  else if constexpr (std::is_same_v<T, AnsiString>) return AnsiToValue(value);
  else return static_cast<TPersistent*>(value);
}

template <class T>
T FromPropValue(const TPropValue& value, const String& propName) {
  using namespace typinfo_detail;
  if constexpr (IsSet<T>::value || std::is_enum_v<T> || std::is_integral_v<T>) {
    const int64_t* ordinal = std::get_if<int64_t>(&value);
    if (!ordinal) RaiseBadValue(propName);
    if constexpr (IsSet<T>::value) return T::FromBits(static_cast<decltype(T().Bits())>(*ordinal));
    else return static_cast<T>(*ordinal);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (const int64_t* ordinal = std::get_if<int64_t>(&value)) return static_cast<T>(*ordinal);
    const double* number = std::get_if<double>(&value);
    if (!number) RaiseBadValue(propName);
    return static_cast<T>(*number);
  } else if constexpr (std::is_same_v<T, String> || std::is_same_v<T, AnsiString>) {
    const String* text = std::get_if<String>(&value);
    if (!text) RaiseBadValue(propName);
    if constexpr (std::is_same_v<T, String>) return *text;
    else return ValueToAnsi(*text);
  } else {
    TPersistent* const* object = std::get_if<TPersistent*>(&value);
    if (!object) RaiseBadValue(propName);
    if (!*object) return nullptr;
    T typed = dynamic_cast<T>(*object);
    if (!typed) RaiseBadValue(propName);
    return typed;
  }
}

// ---- declaring a class's published part ----

template <class C>
class TClassBuilder {
 public:
  TClassBuilder(const char* name, const TClassInfo* parent);

  // A modifier handle for the property just added.
  class Prop {
   public:
    explicit Prop(TPropInfo& info) : FInfo(info) {}
    Prop& Default(int64_t value) {
      FInfo.HasDefault = true;
      FInfo.Default = value;
      return *this;
    }
    Prop& NoDefault() {
      FInfo.HasDefault = false;
      return *this;
    }
    // A double that holds a date (written as vaDate) or money (vaCurrency, 4 decimals).
    Prop& AsDateTime() {
      FInfo.PropType = typinfo_detail::DateTimeType();
      return *this;
    }
    Prop& AsCurrency() {
      FInfo.PropType = typinfo_detail::CurrencyType();
      return *this;
    }
    // An integer of a named type (TColor, TCursor) whose values have names in streams.
    Prop& AsNamedInteger(const TTypeInfo* type) {
      FInfo.PropType = type;
      return *this;
    }
    Prop& WrittenWhenEmpty(bool written = true) {
      FInfo.WrittenWhenEmpty = written;
      return *this;
    }
    Prop& Stored(bool stored) {
      FInfo.StoredFlag = stored;
      return *this;
    }
    Prop& Stored(bool (C::*isStored)() const) {
      FInfo.StoredFn = [isStored](const TPersistent& o) { return (static_cast<const C&>(o).*isStored)(); };
      return *this;
    }

   private:
    TPropInfo& FInfo;
  };

  // getter: a const member function or a field; setter: a member function, a field or nullptr.
  template <class G, class S>
  Prop Property(const char16_t* name, G getter, S setter);

  // A published method that events can be bound to by name.
  template <class R, class... A>
  void Method(const char16_t* name, R (C::*method)(A...));

  TClassInfo Build() { return std::move(FInfo); }

 private:
  template <class G>
  static auto Read(const C& object, G getter) {
    if constexpr (std::is_member_function_pointer_v<G>) return (object.*getter)();
    else return object.*getter;
  }

  TClassInfo FInfo;
};

namespace typinfo_detail {
String ClassNameOf(const char* name);
template <class C>
TPersistent* CreateInstance(TComponent* owner) {
  if constexpr (std::is_abstract_v<C>) return nullptr;
  else if constexpr (std::is_constructible_v<C, TComponent*>) return new C(owner);
  else if constexpr (std::is_default_constructible_v<C>) return new C();
  else return nullptr;
}
}  // namespace typinfo_detail

template <class C>
TClassBuilder<C>::TClassBuilder(const char* name, const TClassInfo* parent) {
  FInfo.ClassName = typinfo_detail::ClassNameOf(name);
  FInfo.Type = &typeid(C);
  FInfo.Parent = parent;
  if constexpr (!std::is_abstract_v<C> &&
                (std::is_constructible_v<C, TComponent*> || std::is_default_constructible_v<C>))
    FInfo.Create = &typinfo_detail::CreateInstance<C>;
}

template <class C>
template <class G, class S>
typename TClassBuilder<C>::Prop TClassBuilder<C>::Property(const char16_t* name, G getter, S setter) {
  using T = std::remove_cvref_t<decltype(Read(std::declval<const C&>(), getter))>;
  TPropInfo& info = FInfo.OwnProps.emplace_back();
  info.Name = name;
  info.PropType = TypeInfoOf<T>();
  if constexpr (typinfo_detail::IsFunction<T>::value) {
    // Events travel as the name of a published method of the object they are bound to.
    String propName = name;
    info.Get = [propName](const TPersistent& o) -> TPropValue { return MethodBinding(o, propName); };
    info.Set = [propName, getter, setter](TPersistent& o, const TPropValue& value) {
      const TMethod* method = std::get_if<TMethod>(&value);
      if (!method) typinfo_detail::RaiseBadValue(propName);
      T handler;
      if (method->Data) {
        std::any bound = BindMethod(*method);
        if (const T* typed = std::any_cast<T>(&bound)) handler = *typed;
        else typinfo_detail::RaiseBadValue(propName);
      }
      C& object = static_cast<C&>(o);
      if constexpr (std::is_void_v<typename T::result_type>)
        if (HoldsOwnersHandler(o, propName))
          handler = typinfo_detail::AfterOwners(Read(static_cast<const C&>(object), getter), std::move(handler));
      if constexpr (std::is_member_function_pointer_v<S>) (object.*setter)(std::move(handler));
      else object.*setter = std::move(handler);
      RecordMethodBinding(o, propName, *method);
    };
  } else {
    info.Get = [getter](const TPersistent& o) -> TPropValue {
      return ToPropValue<T>(Read(static_cast<const C&>(o), getter));
    };
    if constexpr (!std::is_null_pointer_v<S>) {
      info.Set = [setter, name](TPersistent& o, const TPropValue& value) {
        T typed = FromPropValue<T>(value, name);
        C& object = static_cast<C&>(o);
        if constexpr (std::is_member_function_pointer_v<S>) (object.*setter)(typed);
        else object.*setter = typed;
      };
    }
  }
  return Prop(info);
}

template <class C>
template <class R, class... A>
void TClassBuilder<C>::Method(const char16_t* name, R (C::*method)(A...)) {
  FInfo.Methods.push_back({name, [method](TPersistent& o) -> std::any {
                             C* object = static_cast<C*>(&o);
                             return std::function<R(A...)>([object, method](A... args) -> R {
                               return (object->*method)(std::forward<A>(args)...);
                             });
                           }});
}

// The published block. The parent's information comes from Inherited.
#define KES_PUBLISHED_BLOCK(Linkage, Class)                                \
  Linkage const TClassInfo& Class::StaticClassInfo() {                     \
    static const TClassInfo info = [] {                                    \
      TClassBuilder<Class> builder(#Class, &Inherited::StaticClassInfo()); \
      Publish(builder);                                                    \
      return builder.Build();                                              \
    }();                                                                   \
    return info;                                                           \
  }                                                                        \
  Linkage void Class::Publish([[maybe_unused]] TClassBuilder<Class>& b)
// In the class's .cpp file.
#define KES_PUBLISHED_CPP(Class) KES_PUBLISHED_BLOCK(, Class)
// After the class in a header.
#define KES_PUBLISHED(Class) KES_PUBLISHED_BLOCK(inline, Class)
