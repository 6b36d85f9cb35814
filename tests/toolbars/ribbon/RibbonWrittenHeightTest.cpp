// A ribbon whose quick access toolbar stands below the pages, written to text and read again,
// keeps its height write after write, whether it was made in code or read from its designed
// text; the text holds the pages' height, to which reading ShowQATBelow adds the toolbar's strip.
#include <gtest/gtest.h>

#include "tests/support/FormText.h"
#include "tests/toolbars/ribbon/RibbonDemoForm.h"

namespace ribbon_demo {
namespace written_height {
namespace {

vad_toolbar::TVadToolBarPager& RibbonOf(TComponent& window) {
  return *static_cast<vad_toolbar::TVadToolBarPager*>(window.FindComponent(u"Ribbon"));
}

// Each read of the written text has the window's ribbon height and writes the same text.
void ExpectTheHeightReadsBack(vad_toolbar::TVadToolBarForm& window) {
  const int height = RibbonOf(window).Height();
  std::u16string text = test_support::WrittenFormText(window);
  for (int write = 1; write <= 3; ++write) {
    SCOPED_TRACE(write);
    const auto again = toolbar_tests::ReadRibbonWindow<TRibbonDemoWindow>(text.c_str());
    EXPECT_TRUE(RibbonOf(*again).ShowQATBelow());
    EXPECT_EQ(RibbonOf(*again).Height(), height) << StringToUtf8(text);
    const std::u16string next = test_support::WrittenFormText(*again);
    EXPECT_EQ(StringToUtf8(next), StringToUtf8(text));
    text = next;
  }
}

TEST(RibbonWrittenHeight, ARibbonMadeInCodeWithTheToolBarBelowKeepsItsHeight) {
  RegisterDemoClasses();
  auto window = std::make_unique<TRibbonDemoWindow>(nullptr);
  window->SetName(u"Window");
  window->SetBounds(30, 30, 800, 300);
  auto* ribbon = new vad_toolbar::TVadToolBarPager(window.get());
  ribbon->SetName(u"Ribbon");
  ribbon->SetParent(window.get());
  auto* page = new vad_toolbar::TVadPage(window.get());
  page->SetName(u"Home");
  page->SetCaption(u"Home");
  ribbon->AddVadPage(page);
  auto* qat = new vad_toolbar::TVadQuickAccessToolBar(window.get());
  qat->SetName(u"Qat");
  qat->SetParent(ribbon);
  window->Show();
  toolbar_tests::Pump();
  const int pages = ribbon->Height();
  ribbon->SetShowQATBelow(true);
  ASSERT_EQ(ribbon->Height(), pages + ribbon->GetQATBelowHeight());
  ExpectTheHeightReadsBack(*window);
}

TEST(RibbonWrittenHeight, TheDesignedTextWithTheToolBarBelowOpensAsDesignedAndKeepsItsHeight) {
  TRibbonDemo demo(kEnglish, "    ShowQATBelow = True\n");
  ASSERT_EQ(demo.Ribbon->Height(), 149 + demo.Ribbon->GetQATBelowHeight());
  EXPECT_NE(StringToUtf8(test_support::WrittenFormText(*demo.Form)).find("\n    Height = 149\n"), std::string::npos);
  ExpectTheHeightReadsBack(*demo.Form);
}

}  // namespace
}  // namespace written_height
}  // namespace ribbon_demo
