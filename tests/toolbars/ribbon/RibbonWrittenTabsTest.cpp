// The demonstration window written to text, as a designer saves it, and read again keeps its
// tabs in their order whichever page is active, write after write; a page's PageIndex in a
// text places its tab.
#include <gtest/gtest.h>

#include "tests/support/FormText.h"
#include "tests/toolbars/ribbon/RibbonDemoForm.h"

namespace ribbon_demo {
namespace written_tabs {
namespace {

// Reads the captions by page index, so the result is the tab order the ribbon holds, not the order
// of the component names.
std::vector<std::string> Tabs(vad_toolbar::TVadToolBarPager& ribbon) {
  std::vector<std::string> tabs;
  for (int i = 0; i < ribbon.VadPageCount(); ++i) tabs.push_back(StringToUtf8(ribbon.VadPages(i)->Caption()));
  return tabs;
}

TEST(RibbonWrittenTabs, TheTabsKeepTheirOrderThroughWritingAndReadingForEveryActivePage) {
  const std::vector<std::string> designed{"Home", "Insert", "View"};
  for (const char* active : {"Page1", "Page2", "Page3"}) {
    SCOPED_TRACE(active);
    TRibbonDemo demo(kEnglish, std::string("    ActivePage = ") + active + "\n");
    // Settles the starting order first; without it a window that began in the wrong order could
    // pass as one that lost its order in writing.
    ASSERT_EQ(Tabs(*demo.Ribbon), designed);
    std::u16string text = test_support::WrittenFormText(*demo.Form);
    for (int write = 1; write <= 2; ++write) {
      SCOPED_TRACE(write);
      const std::unique_ptr<vad_toolbar::TVadToolBarForm> again =
          toolbar_tests::ReadRibbonWindow<TRibbonDemoWindow>(text.c_str());
      auto* ribbon = static_cast<vad_toolbar::TVadToolBarPager*>(again->FindComponent(u"Ribbon"));
      EXPECT_EQ(Tabs(*ribbon), designed);
      EXPECT_EQ(StringToUtf8(ribbon->ActivePage()->Name()), active);
      const std::u16string next = test_support::WrittenFormText(*again);
      // The text read and written again must equal the text it was read from. The next pass then
      // starts from the new text, so the second write is made by a window that itself came from a
      // rewritten text.
      EXPECT_EQ(StringToUtf8(next), StringToUtf8(text));
      text = next;
    }
  }
}

TEST(RibbonWrittenTabs, APageIndexInTheTextPlacesTheTab) {
  // Each digit is the PageIndex given to the page at that position. With "120", Page1 (Home) gets
  // 1, Page2 (Insert) gets 2 and Page3 (View) gets 0, so the tabs read View, Home, Insert.
  const struct {
    const char* Indices;  // of Page1, Page2, Page3
    std::vector<std::string> Tabs;
  } cases[] = {
      {"120", {"View", "Home", "Insert"}}, {"201", {"Insert", "View", "Home"}}, {"012", {"Home", "Insert", "View"}}};
  RegisterDemoClasses();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Indices);
    std::string text = DemoFormText(kEnglish);
    for (int p = 0; p < 3; ++p) {
      const std::string object = "object Page" + std::to_string(p + 1) + ": TVadPage\n";
      // The line goes directly after the page's header, among its properties and ahead of any
      // nested object. Indices[p] is a single character, so the digit is appended as it stands.
      text.insert(text.find(object) + object.size(), std::string("      PageIndex = ") + c.Indices[p] + "\n");
    }
    const std::unique_ptr<vad_toolbar::TVadToolBarForm> window =
        toolbar_tests::ReadRibbonWindow<TRibbonDemoWindow>(Utf8ToString(text).c_str());
    EXPECT_EQ(Tabs(*static_cast<vad_toolbar::TVadToolBarPager*>(window->FindComponent(u"Ribbon"))), c.Tabs);
  }
}

}  // namespace
}  // namespace written_tabs
}  // namespace ribbon_demo
