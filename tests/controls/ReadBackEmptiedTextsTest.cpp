// Every text a class of the family makes non-empty, emptied by the author, is written and reads
// back empty; a component whose texts are as made writes no empty text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/classes/Published.h"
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

// The texts a writer writes by their stored flag alone, the name left to place the component.
bool WrittenByFlag(const TPropInfo& prop) { return !prop.StoredFn && prop.Name != u"Name"; }

TEST(ReadBackEmptiedTexts, EveryTextEmptiedByTheAuthorReadsBackEmpty) {
  RegisterFamily();
  read_back_support::ExpectEmptiedTextsStayEmpty(WrittenByFlag);
}

TEST(ReadBackEmptiedTexts, AComponentAsMadeWritesNoEmptyText) {
  RegisterFamily();
  for (const TClassInfo* info : read_back_support::PlaceableClasses()) {
    SCOPED_TRACE(StringToUtf8(info->ClassName));
    auto window = std::make_unique<TForm>(nullptr);
    window->SetName(u"Window");
    read_back_support::Place(*window, *info);
    const std::string written = StringToUtf8(test_support::WrittenFormText(*window));
    EXPECT_EQ(written.find("= ''\n"), std::string::npos) << written;
  }
}

}  // namespace read_back_emptied_texts
