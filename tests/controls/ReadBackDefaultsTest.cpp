// Every name of a class of the family, or of the platform's controls its windows hold, that a
// component, its records or the first item of its collections hold at other than its published
// default, set to that default: a writer leaves a default out, so the component read back must be
// made holding it, not what it was made with.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/classes/Collection.h"
#include "platform/classes/Published.h"
#include "platform/classes/StringLists.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/controls/ReadBackSupport.h"
#include "tests/support/FormText.h"

namespace read_back_family_texts {
void RegisterAll();
}  // namespace read_back_family_texts

namespace read_back_defaults {
namespace {

// A record the component holds by value, or the first item of a collection it holds (made when
// asked and there is none); not a component it names nor a list.
TPersistent* Record(const TPropInfo& prop, const TPersistent& object, bool make) {
  auto* nested = std::get<TPersistent*>(prop.Get(object));
  if (auto* collection = dynamic_cast<TCollection*>(nested)) {
    if (collection->Count() == 0 && make) collection->Add();
    return collection->Count() > 0 ? collection->Items(0) : nullptr;
  }
  if (!nested || dynamic_cast<TComponent*>(nested) || dynamic_cast<TStrings*>(nested)) return nullptr;
  return nested;
}

// Where a control stands is its host's or its layout's to say; the name places the component; a
// group of radio buttons has one tab stop, its checked button or else its first.
bool Decided(const TPersistent& object, const TPropInfo& prop) {
  static const char16_t* const kNames[] = {u"Name", u"Left", u"Top", u"Width", u"Height", u"Visible", u"TabOrder"};
  for (const char16_t* name : kNames)
    if (prop.Name == name) return true;
  return prop.Name == u"TabStop" && dynamic_cast<const TRadioButton*>(&object);
}

// Sets each ordinal name the object and its records hold at other than their default to it;
// gives the paths of those that took it.
void SetToDefaults(TPersistent& object, const std::string& path, int depth, std::map<std::string, int64_t>& set) {
  if (depth > 3) return;
  for (const TPropInfo* prop : GetPropList(object)) {
    const std::string name = path + "." + StringToUtf8(prop->Name);
    if (prop->PropType->Kind == tkClass) {
      if (TPersistent* nested = Record(*prop, object, true)) SetToDefaults(*nested, name, depth + 1, set);
      continue;
    }
    if (!prop->HasDefault || !prop->Set || !prop->StoredFlag || (depth == 0 && Decided(object, *prop))) continue;
    const TPropValue held = prop->Get(object);
    const auto* value = std::get_if<int64_t>(&held);
    if (!value || *value == prop->Default) continue;
    try {
      prop->Set(object, prop->Default);
    } catch (const Exception&) {
      continue;
    }
    // A name the class then keeps out of the text is its own to decide.
    const TPropValue now = prop->Get(object);
    if (std::get<int64_t>(now) == prop->Default && prop->IsStored(object)) set[name] = prop->Default;
  }
}

// The ordinal value at a path of names.
bool ValueAt(const TPersistent& object, const std::string& path, int64_t& value) {
  const size_t next = path.find('.', 1);
  const String name = Utf8ToString(path.substr(1, next == std::string::npos ? std::string::npos : next - 1));
  for (const TPropInfo* prop : GetPropList(object)) {
    if (prop->Name != name) continue;
    if (next != std::string::npos) {
      TPersistent* nested = Record(*prop, object, false);
      return nested && ValueAt(*nested, path.substr(next), value);
    }
    const TPropValue held = prop->Get(object);
    const auto* ordinal = std::get_if<int64_t>(&held);
    if (ordinal) value = *ordinal;
    return ordinal != nullptr;
  }
  return false;
}

void ExpectDefaultsReadBack(const TClassInfo& info) {
  SCOPED_TRACE(StringToUtf8(info.ClassName));
  auto first = std::make_unique<TForm>(nullptr);
  first->SetName(u"Window");
  TComponent* part = read_back_support::Place(*first, info);
  std::map<std::string, int64_t> set;
  SetToDefaults(*part, "", 0, set);
  if (set.empty()) return;
  std::u16string written;
  ASSERT_NO_THROW(written = test_support::WrittenFormText(*first));
  auto second = std::make_unique<TForm>(nullptr);
  ASSERT_NO_THROW(test_support::ReadFormText(*second, written)) << StringToUtf8(written);
  TComponent* read = second->FindComponent(u"Part");
  ASSERT_NE(read, nullptr) << StringToUtf8(written);
  for (const auto& [path, value] : set) {
    int64_t got = 0;
    EXPECT_TRUE(ValueAt(*read, path, got) && got == value) << path << ": set " << value << ", read " << got;
  }
  EXPECT_EQ(StringToUtf8(test_support::WrittenFormText(*second)), StringToUtf8(written));
}

TEST(ReadBackDefaults, EveryNameSetToItsPublishedDefaultReadsBackSo) {
  read_back_family_texts::RegisterAll();
  for (const TClassInfo* info : read_back_support::PlaceableClasses()) ExpectDefaultsReadBack(*info);
}

}  // namespace
}  // namespace read_back_defaults
