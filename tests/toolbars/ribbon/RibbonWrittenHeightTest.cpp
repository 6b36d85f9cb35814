// A ribbon whose quick access toolbar stands below the pages, written to text and read again,
// keeps its height write after write, whether it was made in code or read from its designed
// text; the text holds the pages' height, to which reading ShowQATBelow adds the toolbar's strip.
#include <gtest/gtest.h>

#include <map>
#include <string>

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

// The bounds of every toolbar and button on the pages, by name.
std::map<std::string, TRect> PageControlBounds(TComponent& window) {
  std::map<std::string, TRect> bounds;
  for (int i = 0; i < window.ComponentCount(); ++i) {
    auto* control = dynamic_cast<TControl*>(window.Components(i));
    const auto onAPage = [](TControl* c) { return dynamic_cast<vad_toolbar::TVadCustomToolBar*>(c) != nullptr; };
    if (control && (onAPage(control) || onAPage(control->Parent())))
      bounds[StringToUtf8(control->Name())] = control->BoundsRect();
  }
  return bounds;
}

// Narrowed, toolbars may be compacted to the width; their heights stay.
void ExpectTheBoundsOf(TComponent& window, const std::map<std::string, TRect>& expected, const std::string& text,
                       bool narrow = false) {
  for (const auto& [name, rect] : PageControlBounds(window)) {
    SCOPED_TRACE(name);
    ASSERT_EQ(expected.count(name), 1u);
    if (!narrow) {
      EXPECT_EQ(rect.Width(), expected.at(name).Width()) << text;
    }
    EXPECT_EQ(rect.Height(), expected.at(name).Height()) << text;
    EXPECT_GT(rect.Height(), 0);
  }
}

// A window written while narrowed to its caption holds its pages' toolbars and buttons at their
// heights; read and widened, it shows them at the sizes a window never narrowed has, as the
// window itself does once widened.
TEST(RibbonWrittenHeight, AWindowWrittenNarrowShowsItsToolBarsAtTheirSizesOnceWidened) {
  TRibbonDemo wide(kEnglish);
  const std::map<std::string, TRect> sizes = PageControlBounds(*wide.Form);
  ASSERT_EQ(sizes.size(), 19u);
  TRibbonDemo demo(kEnglish);
  demo.SetWidth(250);
  const std::u16string text = test_support::WrittenFormText(*demo.Form);
  const auto again = toolbar_tests::ReadRibbonWindow<TRibbonDemoWindow>(text.c_str());
  ExpectTheBoundsOf(*again, sizes, StringToUtf8(text), true);
  again->SetWidth(1000);
  demo.SetWidth(1000);
  toolbar_tests::Pump();
  ExpectTheBoundsOf(*demo.Form, sizes, "the window itself");
  ExpectTheBoundsOf(*again, sizes, StringToUtf8(text));
}

}  // namespace
}  // namespace written_height
}  // namespace ribbon_demo
