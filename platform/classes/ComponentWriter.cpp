// Writing components: the published properties, defined properties, children.
#include <cmath>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Collection.h"
#include "platform/classes/Component.h"
#include "platform/classes/Filer.h"
#include "platform/classes/NestingGuard.h"
#include "platform/rtl/ScopeExit.h"

void TWriter::WriteSignature() { WriteBytes("TPF0", 4); }

void TWriter::WritePrefix(TFilerFlags flags, int64_t childPos) {
  if (flags.Empty()) return;
  WriteByte(static_cast<uint8_t>(0xF0 | flags.Bits()));
  if (flags.Contains(ffChildPos)) WriteInteger(childPos);
}

void TWriter::WriteRootComponent(TComponent& root) {
  TRestore<TComponent*> keepRoot(FRoot);
  FRoot = &root;
  WriteSignature();
  WriteComponent(root);
}

namespace {

// A class the reader can find by the name written; a root is read into an instance of its own,
// so its class is named without the C++ scope, which no text can hold.
String WrittenClassName(const TComponent& component, bool root) {
  const String name = component.ClassName();
  const size_t scope = name.rfind(u"::");
  return root && scope != String::npos ? name.substr(scope + 2) : name;
}

}  // namespace

void TWriter::WriteComponent(TComponent& component) {
  const bool root = !FRoot || &component == FRoot;
  // A component of a class no text can name could not be read back with the rest.
  if (!root && !GetClass(component.ClassName())) return;
  bool wasWriting = component.ComponentState().Contains(csWriting);
  component.SetState(csWriting, true);
  TScopeExit restoreState([&component, wasWriting] { component.SetState(csWriting, wasWriting); });
  // An inline frame is written as such; its parts come from its own description.
  if (&component != FRoot && component.ComponentState().Contains(csInline)) WritePrefix({ffInline}, 0);
  WriteStr(WrittenClassName(component, root));
  WriteStr(component.Name());
  WriteProperties(component);
  WriteListEnd();
  component.GetChildren([this](TComponent* child) { WriteComponent(*child); }, FRoot ? FRoot : &component);
  WriteListEnd();
}

void TWriter::WriteProperties(TPersistent& instance) {
  for (const TPropInfo* prop : GetPropList(instance, tkAny))
    if (prop->IsStored(instance)) WriteProperty(instance, *prop);
  instance.DefineProperties(*this);
}

void TWriter::WriteProperty(TPersistent& instance, const TPropInfo& prop) {
  TTypeKind kind = prop.PropType->Kind;
  // A read-only property cannot be read back, except an object whose contents are written.
  if (!prop.Set && kind != tkClass) return;
  switch (kind) {
    case tkInteger:
    case tkChar:
    case tkWChar:
    case tkEnumeration:
    case tkSet:
    case tkInt64: return WriteOrdinal(prop, GetOrdProp(instance, &prop));
    case tkFloat: return WriteFloatValue(prop, GetFloatProp(instance, &prop));
    case tkString:
    case tkLString:
    case tkWString:
    case tkUString: {
      String value = GetStrProp(instance, &prop);
      if (value.empty() && !prop.WrittenWhenEmpty) return;
      WriteStr(FPropPath + prop.Name);
      return kind == tkWString ? WriteWideString(value) : WriteString(value);
    }
    case tkClass: return WriteObject(instance, prop);
    case tkMethod: {
      // Only methods of the window being written can be named in its stream.
      TMethod method = GetMethodProp(instance, &prop);
      if (!method.Data || method.Name.empty() || method.Data != FRoot) return;
      WriteStr(FPropPath + prop.Name);
      return WriteIdent(method.Name);
    }
    default: return;
  }
}

void TWriter::WriteOrdinal(const TPropInfo& prop, int64_t value) {
  const TTypeInfo& type = *prop.PropType;
  // Without a declared default an ordinal is always written, except a 64-bit zero.
  bool isDefault = prop.HasDefault ? value == prop.Default : type.Kind == tkInt64 && value == 0;
  if (isDefault) return;
  WriteStr(FPropPath + prop.Name);
  switch (type.Kind) {
    case tkChar:
    case tkWChar: return WriteString(String(1, static_cast<char16_t>(value)));
    case tkEnumeration:
      if (type.EnumNames.size() == 2 && type.Name == u"Boolean") return WriteBoolean(value != 0);
      return WriteIdent(GetEnumName(&type, value));
    case tkSet: {
      WriteValue(vaSet);
      const TTypeInfo& element = *type.CompType;
      for (size_t i = 0; i < element.EnumNames.size() && i < 64; ++i)
        if ((static_cast<uint64_t>(value) >> i) & 1) WriteStr(element.EnumNames[i]);
      return WriteStr(String());
    }
    default: return WriteIntegerOf(type, value);
  }
}

void TWriter::WriteIntegerOf(const TTypeInfo& type, int64_t value) {
  String ident;
  if (type.IntToIdent && type.IntToIdent(value, ident)) return WriteIdent(ident);
  // Unsigned 32-bit values travel as the 32-bit integer with the same bits.
  if (type.Kind == tkInteger && type.OrdType == otULong) value = static_cast<int32_t>(value);
  WriteInteger(value);
}

void TWriter::WriteFloatValue(const TPropInfo& prop, double value) {
  if (value == 0 && !std::signbit(value)) return;  // zero is every float's default
  WriteStr(FPropPath + prop.Name);
  const TTypeInfo& type = *prop.PropType;
  if (type.Name == u"TDateTime") return WriteDate(value);
  if (type.FloatType == ftCurr) return WriteCurrency(static_cast<int64_t>(std::llround(value * 10000)));
  WriteFloat(value);  // single and double alike as the 10-byte extended value
}

String TWriter::ReferenceName(const TComponent& component) const {
  if (&component == FRoot || component.Owner() == FRoot) return component.Name();
  // A component of another window: "Window.Component".
  if (component.Owner() && !component.Owner()->Name().empty())
    return component.Owner()->Name() + u"." + component.Name();
  return component.Name();
}

void TWriter::WriteObject(TPersistent& instance, const TPropInfo& prop) {
  TPersistent* object = GetObjectProp(instance, &prop);
  if (!object) return;
  auto* component = dynamic_cast<TComponent*>(object);
  if (component && !component->ComponentStyle().Contains(csSubComponent)) {
    if (!prop.Set || component->Name().empty()) return;
    WriteStr(FPropPath + prop.Name);
    return WriteIdent(ReferenceName(*component));
  }
  if (auto* collection = dynamic_cast<TCollection*>(object)) {
    WriteStr(FPropPath + prop.Name);
    return WriteCollection(*collection);
  }
  // A nested object: its properties under dotted names.
  TRestore<String> keepPath(FPropPath);
  FPropPath = FPropPath + prop.Name + u".";
  WriteProperties(*object);
}

void TWriter::WriteCollection(TCollection& collection) {
  TRestore<String> keepPath(FPropPath);
  WriteValue(vaCollection);
  for (int i = 0; i < collection.Count(); ++i) {
    FPropPath.clear();
    WriteListBegin();
    WriteProperties(*collection.Items(i));
    WriteListEnd();
  }
  WriteListEnd();
}
