// What a window's text form sets on the family's stylers and records reads,
// binds the handlers it names, and is written back when the window is saved.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Application.h"
#include "toolbars/customizer/VadToolBarCustomizer.h"
#include "toolbars/menus/VadMenus.h"
#include "tests/support/FormText.h"

using namespace vad_toolbar;

namespace {

// A window with the handlers its text names.
class TPublishingForm : public TForm {
  KES_CLASS(TPublishingForm, TForm)

 public:
  explicit TPublishingForm(TComponent* owner) : TForm(owner) {}
  void FormChange(TPersistent*) {}
  void FormCanShow(TPersistent*, int&, int&, bool&) {}
};

}  // namespace

// Binds the handler names that the form text uses to member functions. Lines such as
// OnBeforeDisplay = FormChange and OnCanShow = FormCanShow resolve through this table, so a
// handler named in a case below needs an entry here under the same spelling.
KES_PUBLISHED(TPublishingForm) {
  b.Method(u"FormChange", &TPublishingForm::FormChange);
  b.Method(u"FormCanShow", &TPublishingForm::FormCanShow);
}

namespace {

using test_support::TPublishedCase;

// Each line serves twice, as input to the reader and as the text looked for in the saved window.
// It must therefore be spelled the way the writer spells it.
std::vector<TPublishedCase> PublishedCases() {
  return {
      {"TVadMenuStyler",
       {u"AntiAlias = aaClearType", u"UseSystemFont = False", u"MenuBorderColor = clRed", u"NotesFont.Height = -20"}},
      {"TVadToolBarCustomizer",
       {u"DialogSettings.Caption = 'Anpassen'", u"DialogSettings.CancelButtonHint = 'Close'",
        u"DialogSettings.Customize = 'Anpassen'", u"DialogSettings.EditGlyphPosition = False",
        u"DialogSettings.LargeIcon = True", u"DialogSettings.EditGlyphVisible = False", u"OnBeforeDisplay = FormChange",
        u"OnAfterPost = FormChange", u"OnCanShow = FormCanShow"}},
  };
}

TEST(PublishedNames, WhatAFormTextSetsReadsAndIsWrittenBack) {
  // Registration comes before any reading, because the text gives the component classes by name
  // only.
  RegisterVadMenuClasses();
  RegisterCustomizerClasses();
  for (const TPublishedCase& c : PublishedCases()) {
    SCOPED_TRACE(c.Class);
    auto window = std::make_unique<TPublishingForm>(nullptr);
    ASSERT_NO_THROW(test_support::ReadFormText(*window, test_support::PublishingWindowText(u"TPublishingForm", c)));
    const std::u16string written = test_support::WrittenFormText(*window);
    // The closing newline makes a value match to its end, so Height = -20 is not satisfied by a
    // written -200.
    for (const std::u16string& line : c.Lines)
      EXPECT_NE(written.find(u"    " + line + u"\n"), std::u16string::npos) << StringToUtf8(line) << "\n"
                                                                            << StringToUtf8(written);
    // A fresh window takes the written text, so nothing left from the first reading can hide a
    // line that the reader refuses.
    auto reread = std::make_unique<TPublishingForm>(nullptr);
    EXPECT_NO_THROW(test_support::ReadFormText(*reread, written));
  }
}

}  // namespace
