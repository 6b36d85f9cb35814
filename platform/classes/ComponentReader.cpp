// Reading components: properties in stream order while loading, references fixed up
// after the whole window, then Loaded.
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Collection.h"
#include "platform/classes/Component.h"
#include "platform/classes/Filer.h"
#include "platform/classes/NestingGuard.h"
#include "platform/classes/Resources.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Unicode.h"

namespace {

// References that no finished read could resolve yet, shared by all readers. The entries hold raw
// pointers, so they must leave the list before their component is freed, and list is touched only
// under guard.
struct PendingFixups {
  std::mutex guard;
  std::vector<TReader::TFixup> list;
};

PendingFixups& Pending() {
  static PendingFixups pending;
  return pending;
}

// Finds what a reference written by a window names: a component of root, root itself,
// another window, or "Window.Component".
TComponent* ResolveReference(TComponent* root, const String& name) {
  // Only the first dot splits: "Form2.Button1" gives window "Form2" and component "Button1".
  // Root's own name is tried before the global lookup, so root need not be findable there.
  size_t dot = name.find(u'.');
  if (dot != String::npos) {
    TComponent* window = SameText(root->Name(), name.substr(0, dot)) ? root : FindGlobalComponent(name.substr(0, dot));
    return window ? window->FindComponent(name.substr(dot + 1)) : nullptr;
  }
  // The order settles name clashes: a component of root wins over root itself, and both win over
  // another window.
  if (TComponent* own = root->FindComponent(name)) return own;
  if (SameText(root->Name(), name)) return root;
  return FindGlobalComponent(name);
}

// A root read into a component that has an owner takes a name no sibling has yet
// ("Frame1_1"), so two frames of one class can sit on one window.
String UniqueRootName(const TComponent& root, const String& name) {
  const TComponent* owner = root.Owner();
  // Root may already be among its owner's components, so its own present name does not count as
  // taken. Without an owner nothing is taken.
  auto taken = [&](const String& candidate) {
    const TComponent* found = owner ? owner->FindComponent(candidate) : nullptr;
    return found && found != &root;
  };
  if (name.empty() || !taken(name)) return name;
  // With "Frame1" and "Frame1_1" both taken, suffix 1 fails and suffix 2 gives "Frame1_2".
  for (int suffix = 1;; ++suffix) {
    String candidate = name + u"_" + Utf8ToString(std::to_string(suffix));
    if (!taken(candidate)) return candidate;
  }
}

[[noreturn]] void RaiseInvalidValue(const String& detail) {
  throw EReadError(u"Invalid property value" + (detail.empty() ? String() : u": " + detail));
}

}  // namespace

// The next FixupReferences follows the plain pointers in the pending entries, so those with this
// component as owner or root must go before its memory does.
void RemoveGlobalFixups(TComponent* component) {
  PendingFixups& pending = Pending();
  std::lock_guard lock(pending.guard);
  auto& list = pending.list;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [component](const TReader::TFixup& fixup) {
                              return fixup.Owner == component || fixup.Root == component;
                            }),
             list.end());
}

void TReader::ReadSignature() {
  char signature[4] = {};
  if (FStream.Read(signature, 4) != 4 || std::memcmp(signature, "TPF0", 4) != 0)
    throw EReadError(u"Invalid stream format");
}

// The prefix is optional. A first byte with 0xF in its high half is one; any other byte is the
// length of the class name, such as 7 for "TButton", and is put back, leaving flags empty and
// childPos zero.
void TReader::ReadPrefix(TFilerFlags& flags, int64_t& childPos) {
  flags = {};
  childPos = 0;
  uint8_t first = ReadByte();
  if ((first & 0xF0) != 0xF0) {
    FStream.Seek(-1, soCurrent);
    return;
  }
  flags = TFilerFlags::FromBits(first & 0x07);
  if (flags.Contains(ffChildPos)) childPos = ReadInteger();
}

// Fills root, or a new instance of the stream's class when root is null. A root passed in stays
// the caller's even after a failure, while a new one is held by created until Loaded has succeeded
// too. An exception from Loaded passes on unchanged.
TComponent* TReader::ReadRootComponent(TComponent* root) {
  ReadSignature();
  TFilerFlags flags;
  int64_t childPos = 0;
  ReadPrefix(flags, childPos);
  String className = ReadStr();
  String name = ReadStr();
  std::unique_ptr<TComponent> created;
  if (!root) {
    created.reset(CreateComponent(className, nullptr));
    root = created.get();
  }
  FRoot = root;
  FLookupRoot = root;
  FParent = nullptr;
  FCurrent = nullptr;
  FDepth = 0;
  FLoaded.clear();
  FCreated.clear();
  FFixups.clear();
  try {
    root->SetState(csLoading, true);
    root->SetState(csReading, true);
    root->SetName(UniqueRootName(*root, name));
    FLoaded.push_back(root);
    root->ReadState(*this);
    // Has to come before FinishLoading, which empties FFixups, and lets Loaded find the resolved
    // references already set.
    FixupReferences();
  } catch (const EReadError&) {
    // Clears the flags while created still holds a new root; unwinding frees that root only
    // afterwards.
    FinishLoading(false);
    throw;
  } catch (const Exception& e) {
    FinishLoading(false);
    throw EReadError(e.Message());
  }
  FinishLoading(true);
  created.release();
  return root;
}

// Ends the loading state of everything in FLoaded, where parents stand before their children.
// csReading leaves all components before the first Loaded runs, but csLoading leaves each one only
// after its own Loaded. After a failed read only the flags are cleared.
void TReader::FinishLoading(bool callLoaded) {
  std::vector<TComponent*> loaded;
  loaded.swap(FLoaded);
  FCreated.clear();
  FFixups.clear();
  for (TComponent* component : loaded) component->SetState(csReading, false);
  for (TComponent* component : loaded) {
    if (callLoaded) component->Loaded();
    component->SetState(csLoading, false);
  }
}

// An inherited entry changes the component of that name in FLookupRoot. If there is none, or the
// flag is absent, a new component is created with FLookupRoot as its owner.
TComponent* TReader::ReadComponent(TComponent* parent) {
  TNestingGuard<EReadError> nesting(FDepth, u"Invalid stream format: nesting too deep");
  TFilerFlags flags;
  int64_t childPos = 0;
  ReadPrefix(flags, childPos);
  String className = ReadStr();
  String name = ReadStr();
  TComponent* component = flags.Contains(ffInherited) ? FLookupRoot->FindComponent(name) : nullptr;
  bool created = component == nullptr;
  if (created) component = CreateComponent(className, FLookupRoot);
  const size_t firstRead = FLoaded.size();
  TRestore<TComponent*> keepLookupRoot(FLookupRoot);
  TRestore<TComponent*> keepParent(FParent);
  try {
    FLoaded.push_back(component);
    if (created) FCreated.push_back(component);
    // An inline frame first reads its own description; the entries here then change it.
    if (flags.Contains(ffInline)) {
      if (created) ReadInlineDescription(*component);
      component->SetState(csInline, true);
      // Until this call ends, names are looked up in the frame and new components are owned by it.
      // keepLookupRoot brings the outer root back, on an exception too.
      FLookupRoot = component;
    }
    component->SetState(csLoading, true);
    component->SetState(csReading, true);
    component->SetName(name);
    component->SetParentComponent(parent);
    FParent = parent;
    component->ReadState(*this);
  } catch (...) {
    // A nested ReadComponent that failed has already cut its entries from FLoaded, so each level
    // discards only what is left and frees nothing twice.
    DiscardReadSince(firstRead);
    throw;
  }
  return component;
}

// Frees what this reader created from FLoaded[first] on: the failed component and
// everything read inside it, deepest first. A control frees its child controls, so each
// is freed and forgotten before its parent.
void TReader::DiscardReadSince(size_t first) {
  std::vector<TComponent*> discarded(FLoaded.begin() + static_cast<std::ptrdiff_t>(first), FLoaded.end());
  FLoaded.resize(first);
  // A fixup left behind would let FixupReferences write into a freed object if reading went on.
  FFixups.erase(std::remove_if(FFixups.begin(), FFixups.end(),
                               [&discarded](const TFixup& f) {
                                 return std::find(discarded.begin(), discarded.end(), f.Owner) != discarded.end();
                               }),
                FFixups.end());
  for (auto it = discarded.rbegin(); it != discarded.rend(); ++it) {
    auto created = std::find(FCreated.begin(), FCreated.end(), *it);
    // Found, not created, by this reader, so it lives on. It has left FLoaded, where FinishLoading
    // would have cleared its flags, so that happens here.
    if (created == FCreated.end()) {
      (*it)->SetState(csReading, false);
      (*it)->SetState(csLoading, false);
      continue;
    }
    FCreated.erase(created);
    delete *it;
  }
}

// The InheritsFrom check is what makes the static_cast valid. Owner is null for a root, which
// created then holds.
TComponent* TReader::CreateComponent(const String& className, TComponent* owner) {
  const TClassInfo* info = GetClass(className);
  if (!info || !info->Create || !info->InheritsFrom(TComponent::StaticClassInfo()))
    throw EReadError(u"Class " + className + u" not found");
  return static_cast<TComponent*>(info->Create(owner));
}

// The frame's own window description, read as a window of its own: its parts become the
// frame's components. A frame class without a description is read as it stands.
void TReader::ReadInlineDescription(TComponent& frame) { InitComponentRes(frame); }

// Two lists follow each other, each closed by vaNull: properties, then children. FCurrent is set
// for the first, where fixups and error texts use it, and FParent for the second.
void TReader::ReadData(TComponent& component) {
  {
    TRestore<TComponent*> keepCurrent(FCurrent);
    FCurrent = &component;
    while (!EndOfList()) ReadProperty(component);
    ReadListEnd();
  }
  TRestore<TComponent*> keepParent(FParent);
  FParent = &component;
  while (!EndOfList()) ReadComponent(&component);
  ReadListEnd();
}

// FCurrent stays the component while collection items are read, so their errors are wrapped once
// per level: "Error reading Grid1.Columns: Error reading Grid1.Width: ...".
void TReader::ReadProperty(TPersistent& instance) {
  String path = ReadStr();
  String owner = FCurrent ? FCurrent->Name() : String();
  try {
    TPersistent* target = &instance;
    String name = path;
    // "Font.Size": walk the nested objects to the last part.
    for (size_t dot; (dot = name.find(u'.')) != String::npos; name = name.substr(dot + 1)) {
      const TPropInfo* objectProp = GetPropInfo(*target, name.substr(0, dot));
      TPersistent* nested =
          objectProp && objectProp->PropType->Kind == tkClass ? GetObjectProp(*target, objectProp) : nullptr;
      if (!nested) throw EReadError(u"Property " + name.substr(0, dot) + u" does not exist");
      target = nested;
    }
    if (const TPropInfo* prop = GetPropInfo(*target, name)) return ReadPropValue(*target, *prop);
    // For a name that is not published, DefineProperties calls back into DefineProperty or
    // DefineBinaryProperty, which compare it with FPendingName, read the value on a match and set
    // FPendingHandled.
    FPendingName = name;
    FPendingHandled = false;
    target->DefineProperties(*this);
    if (!FPendingHandled) throw EReadError(u"Property " + name + u" does not exist");
  } catch (const Exception& e) {
    String where = owner.empty() ? path : owner + u"." + path;
    throw EReadError(u"Error reading " + where + u": " + e.Message());
  }
}

void TReader::ReadPropValue(TPersistent& instance, const TPropInfo& prop) {
  const TTypeInfo& type = *prop.PropType;
  if (!prop.Set && type.Kind != tkClass) throw EReadError(u"Property " + prop.Name + u" is read-only");
  switch (type.Kind) {
    case tkInteger:
    case tkInt64: return SetOrdProp(instance, &prop, ReadIntegerOf(type));
    case tkChar:
    case tkWChar: {
      TValueType tag = NextValue();
      // A character may also be stored as its code, cut to the type by the mask: with MaxValue
      // 255, 0x141 becomes 0x41.
      if (tag == vaInt8 || tag == vaInt16 || tag == vaInt32)
        return SetOrdProp(instance, &prop, ReadInteger() & type.MaxValue);
      String text = ReadString();
      if (text.size() != 1) RaiseInvalidValue(text);
      return SetOrdProp(instance, &prop, text[0] & type.MaxValue);
    }
    case tkEnumeration: {
      String ident = ReadIdent();
      int64_t ordinal = GetEnumValue(&type, ident);
      if (ordinal < 0) RaiseInvalidValue(ident);
      return SetOrdProp(instance, &prop, ordinal);
    }
    case tkSet: return SetOrdProp(instance, &prop, ReadSetValue(type));
    case tkFloat:
      // The detour through the scaled integer rounds to four decimals: a stored float 1.23456
      // becomes 12346, then 1.2346.
      if (type.FloatType == ftCurr) return SetFloatProp(instance, &prop, static_cast<double>(ReadCurrency()) / 10000);
      return SetFloatProp(instance, &prop, ReadFloat());
    case tkString:
    case tkLString:
    case tkWString:
    case tkUString: return SetStrProp(instance, &prop, ReadString());
    case tkClass: return ReadObjectValue(instance, prop);
    case tkMethod: return ReadMethodValue(instance, prop);
    default: RaiseInvalidValue(String());
  }
}

int64_t TReader::ReadIntegerOf(const TTypeInfo& type) {
  if (NextValue() == vaIdent) {
    String ident = ReadIdent();
    int64_t value = 0;
    if (!type.IdentToInt || !type.IdentToInt(ident, value)) RaiseInvalidValue(ident);
    return value;
  }
  int64_t value = ReadInteger();
  if (type.Kind != tkInteger) return value;
  // Unsigned 32-bit values from 2^31 up are stored as the negative 32-bit integer.
  if (type.OrdType == otULong && value < 0 && value >= INT32_MIN) value += int64_t{1} << 32;
  if (value < type.MinValue || value > type.MaxValue) RaiseInvalidValue(String());
  return value;
}

// Names follow until an empty one: ordinals 0 and 2 give 1 | 4 = 5, and no names give 0.
int64_t TReader::ReadSetValue(const TTypeInfo& setType) {
  if (ReadValue() != vaSet) RaiseInvalidValue(u"set expected");
  uint64_t bits = 0;
  for (String name = ReadStr(); !name.empty(); name = ReadStr()) {
    int64_t ordinal = GetEnumValue(setType.CompType, name);
    if (ordinal < 0 || ordinal >= 64) RaiseInvalidValue(name);
    bits |= uint64_t{1} << ordinal;
  }
  return static_cast<int64_t>(bits);
}

void TReader::ReadObjectValue(TPersistent& instance, const TPropInfo& prop) {
  switch (NextValue()) {
    case vaCollection: {
      ReadValue();
      auto* collection = dynamic_cast<TCollection*>(GetObjectProp(instance, &prop));
      if (!collection) RaiseInvalidValue(u"not a collection");
      return ReadCollection(*collection);
    }
    case vaNil:
      ReadValue();
      if (prop.Set) SetObjectProp(instance, &prop, nullptr);
      return;
    case vaIdent:
      if (!prop.Set) throw EReadError(u"Property " + prop.Name + u" is read-only");
      // The named component may come later in the stream, so the reference is only noted. FCurrent
      // tells DiscardReadSince whose it is, and FLookupRoot is where FixupReferences looks first.
      FFixups.push_back({FCurrent, &instance, &prop, ReadIdent(), FLookupRoot});
      return;
    default: RaiseInvalidValue(String());
  }
}

// The method stays a name bound to FRoot, even inside an inline frame, and is not looked up here.
void TReader::ReadMethodValue(TPersistent& instance, const TPropInfo& prop) {
  String name = ReadIdent();
  if (name == u"nil") return SetMethodProp(instance, &prop, TMethod{});
  SetMethodProp(instance, &prop, TMethod{FRoot, name});
}

// Replaces the present items. FDepth is shared with ReadComponent and SkipValue, so mixed nesting
// counts towards one limit.
void TReader::ReadCollection(TCollection& collection) {
  TNestingGuard<EReadError> nesting(FDepth, u"Invalid stream format: nesting too deep");
  collection.BeginUpdate();
  TScopeExit endUpdate([&collection] { collection.EndUpdate(); });
  collection.Clear();
  while (!EndOfList()) {
    TValueType tag = NextValue();
    if (tag == vaInt8 || tag == vaInt16 || tag == vaInt32) ReadInteger();  // item order
    TCollectionItem* item = collection.Add();
    ReadListBegin();
    while (!EndOfList()) ReadProperty(*item);
    ReadListEnd();
  }
  ReadListEnd();
}

void TReader::FixupReferences() {
  std::vector<TFixup> unresolved;
  for (const TFixup& fixup : FFixups) {
    TComponent* target = ResolveReference(fixup.Root, fixup.Name);
    // A reference inside an inline frame may name something on the window around it.
    if (!target && fixup.Root != FRoot) target = ResolveReference(FRoot, fixup.Name);
    if (!target) {
      unresolved.push_back(fixup);
      continue;
    }
    try {
      SetObjectProp(*fixup.Instance, fixup.Prop, target);
    } catch (const Exception& e) {
      throw EReadError(u"Error reading " + fixup.Prop->Name + u": " + e.Message());
    }
  }
  FFixups.clear();
  // Earlier windows may have waited for this one; this one may wait for a later one.
  PendingFixups& pending = Pending();
  std::vector<TFixup> waiting;
  {
    // Taken out under the lock but resolved without it: std::mutex is not recursive, and a setter
    // that led to RemoveGlobalFixups would lock it again.
    std::lock_guard lock(pending.guard);
    waiting.swap(pending.list);
  }
  for (const TFixup& fixup : waiting) {
    if (TComponent* target = ResolveReference(fixup.Root, fixup.Name))
      SetObjectProp(*fixup.Instance, fixup.Prop, target);
    else unresolved.push_back(fixup);
  }
  std::lock_guard lock(pending.guard);
  // Appended, not assigned, since a read on another thread may have added entries after the swap.
  pending.list.insert(pending.list.end(), unresolved.begin(), unresolved.end());
}
