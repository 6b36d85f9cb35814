// What a window's text form sets on the translated dialogs reads, binds the
// handlers it names, and is written back when the window is saved.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "localisation/lxDialog.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Forms.h"
#include "tests/support/FormText.h"

namespace {

// A window with the handlers its text names.
class TPublishingForm : public TForm {
  KES_CLASS(TPublishingForm, TForm)

 public:
  explicit TPublishingForm(TComponent* owner) : TForm(owner) {}
  void FolderSelected(TComponent*, const String&, LPCITEMIDLIST) {}
  void FolderRefused(TComponent*, const String&) {}
};

}  // namespace

KES_PUBLISHED(TPublishingForm) {
  b.Method(u"FolderSelected", &TPublishingForm::FolderSelected);
  b.Method(u"FolderRefused", &TPublishingForm::FolderRefused);
}

namespace {

using test_support::TPublishedCase;

TEST(PublishedNames, WhatAFormTextSetsReadsAndIsWrittenBack) {
  const TPublishedCase cases[] = {
      {"TlxBrowseForFolder",
       {u"Title = 'Pick'", u"OnSelectionChanged = FolderSelected", u"OnValidateFailed = FolderRefused"}},
  };
  for (const TPublishedCase& c : cases) {
    SCOPED_TRACE(c.Class);
    auto window = std::make_unique<TPublishingForm>(nullptr);
    ASSERT_NO_THROW(test_support::ReadFormText(*window, test_support::PublishingWindowText(u"TPublishingForm", c)));
    const std::u16string written = test_support::WrittenFormText(*window);
    for (const std::u16string& line : c.Lines)
      EXPECT_NE(written.find(u"    " + line + u"\n"), std::u16string::npos) << StringToUtf8(line) << "\n"
                                                                            << StringToUtf8(written);
  }
}

}  // namespace
