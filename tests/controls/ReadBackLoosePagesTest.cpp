// A page of a tabbed control standing outside one, as a designer may leave it on a window or a
// panel: it shows or hides as its text says, through a write and a read. (A text without the line
// leaves a sheet as it is made, hidden, and a page of the family shown.)
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/VadSmoothTabPager.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/comctrls/ComCtrlsPages.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "tests/support/FormText.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/pager/VadToolBarPager.h"

namespace read_back_loose_pages {
namespace {

void RegisterAll() {
  vad_toolbar::RegisterRibbonClasses();
  RegisterSmoothTabPagerClasses();
  RegisterClasses<TForm, TPanel, TTabSheet, TPageControl>();
}

std::unique_ptr<TForm> Read(const std::u16string& text) {
  auto form = std::make_unique<TForm>(nullptr);
  test_support::ReadFormText(*form, text);
  return form;
}

// The page, named Page, on the window or on a panel of it.
std::u16string WindowText(const char16_t* pageClass, bool onPanel, bool visible) {
  const std::u16string page = u"object Page: " + std::u16string(pageClass) + u"\n  Left = 8\n  Top = 8\n" +
                              u"  Width = 120\n  Height = 80\n  Visible = " + (visible ? u"True" : u"False") +
                              u"\nend\n";
  const std::u16string body =
      onPanel ? u"object Panel: TPanel\n  Width = 300\n  Height = 200\n" + page + u"end\n" : page;
  std::u16string indented;
  for (size_t start = 0; start < body.size();) {
    const size_t end = body.find(u'\n', start) + 1;
    indented += u"  " + body.substr(start, end - start);
    start = end;
  }
  return u"object W: TForm\n  Width = 400\n  Height = 300\n" + indented + u"end\n";
}

TEST(ReadBackLoosePages, APageOutsideItsControlShowsAsItsTextSaysThroughAWriteAndARead) {
  RegisterAll();
  for (const char16_t* pageClass : {u"TTabSheet", u"TVadSmoothTabPage", u"TVadPage"})
    for (const bool onPanel : {false, true})
      for (const bool visible : {false, true}) {
        const std::u16string text = WindowText(pageClass, onPanel, visible);
        SCOPED_TRACE(StringToUtf8(text));
        std::unique_ptr<TForm> first;
        ASSERT_NO_THROW(first = Read(text));
        auto* page = dynamic_cast<TControl*>(first->FindComponent(u"Page"));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->Visible(), visible);
        const std::u16string written = test_support::WrittenFormText(*first);
        std::unique_ptr<TForm> second;
        ASSERT_NO_THROW(second = Read(written)) << StringToUtf8(written);
        EXPECT_EQ(dynamic_cast<TControl*>(second->FindComponent(u"Page"))->Visible(), visible) << StringToUtf8(written);
        EXPECT_EQ(StringToUtf8(test_support::WrittenFormText(*second)), StringToUtf8(written));
      }
}

}  // namespace
}  // namespace read_back_loose_pages
