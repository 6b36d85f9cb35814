// Every text a class of the family makes non-empty, emptied by the author, is written and reads
// back empty; a component whose texts are as made writes no empty text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/classes/Published.h"
#include "platform/classes/RegisteredClasses.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Forms.h"
#include "tests/controls/ReadBackSupport.h"
#include "tests/support/FormText.h"

namespace read_back_family_texts {
void RegisterAll();
}  // namespace read_back_family_texts

namespace read_back_emptied_texts {

// The family's classes and the platform's that its windows hold.
void RegisterFamily() { read_back_family_texts::RegisterAll(); }

bool IsWrittenText(const TPropInfo& prop) {
  const TTypeKind kind = prop.PropType->Kind;
  return (kind == tkUString || kind == tkLString || kind == tkWString) && prop.Set && prop.StoredFlag && !prop.StoredFn;
}

// Empties each text of the object and its records that the class made non-empty and takes empty.
void EmptyTexts(TPersistent& object, const std::string& path, int depth, std::vector<std::string>& emptied) {
  if (depth > 2) return;
  for (const TPropInfo* prop : GetPropList(object)) {
    const std::string name = path + StringToUtf8(prop->Name);
    if (prop->PropType->Kind == tkClass) {
      TPersistent* nested = std::get<TPersistent*>(prop->Get(object));
      if (nested && !dynamic_cast<TComponent*>(nested)) EmptyTexts(*nested, name + ".", depth + 1, emptied);
      continue;
    }
    if (!IsWrittenText(*prop) || prop->Name == u"Name") continue;
    if (std::get<String>(prop->Get(object)).empty()) continue;
    try {
      prop->Set(object, String());
    } catch (const Exception&) {
      continue;
    }
    if (std::get<String>(prop->Get(object)).empty()) emptied.push_back(name);
  }
}

String TextAt(TPersistent& object, const std::string& path) {
  TPersistent* at = &object;
  std::string rest = path;
  for (size_t dot = rest.find('.'); dot != std::string::npos; dot = rest.find('.')) {
    at = std::get<TPersistent*>(GetPropInfo(*at, Utf8ToString(rest.substr(0, dot)))->Get(*at));
    rest = rest.substr(dot + 1);
  }
  return std::get<String>(GetPropInfo(*at, Utf8ToString(rest))->Get(*at));
}

std::vector<const TClassInfo*> PlaceableClasses() {
  std::vector<const TClassInfo*> classes;
  for (const TClassInfo* info : RegisteredClasses())
    if (info->Create && info->InheritsFrom(TComponent::StaticClassInfo()) &&
        !info->InheritsFrom(TCustomForm::StaticClassInfo()))
      classes.push_back(info);
  return classes;
}

TEST(ReadBackEmptiedTexts, EveryTextEmptiedByTheAuthorReadsBackEmpty) {
  RegisterFamily();
  for (const TClassInfo* info : PlaceableClasses()) {
    SCOPED_TRACE(StringToUtf8(info->ClassName));
    auto first = std::make_unique<TForm>(nullptr);
    first->SetName(u"Window");
    std::vector<std::string> emptied;
    EmptyTexts(*read_back_support::Place(*first, *info), "", 0, emptied);
    if (emptied.empty()) continue;
    const std::u16string written = test_support::WrittenFormText(*first);
    std::unique_ptr<TForm> second;
    ASSERT_NO_THROW(second = read_back_support::Read(written)) << StringToUtf8(written);
    TComponent* read = second->FindComponent(u"Part");
    ASSERT_NE(read, nullptr);
    for (const std::string& name : emptied)
      EXPECT_EQ(StringToUtf8(TextAt(*read, name)), "") << name << "\n" << StringToUtf8(written);
  }
}

TEST(ReadBackEmptiedTexts, AComponentAsMadeWritesNoEmptyText) {
  RegisterFamily();
  for (const TClassInfo* info : PlaceableClasses()) {
    SCOPED_TRACE(StringToUtf8(info->ClassName));
    auto window = std::make_unique<TForm>(nullptr);
    window->SetName(u"Window");
    read_back_support::Place(*window, *info);
    const std::string written = StringToUtf8(test_support::WrittenFormText(*window));
    EXPECT_EQ(written.find("= ''\n"), std::string::npos) << written;
  }
}

}  // namespace read_back_emptied_texts
