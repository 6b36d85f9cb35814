// The demonstration ribbon read from its text form, collapsed, and one of its
// pages floated by a click on its tab: the floating copy's toolbars are fitted
// as the shown page's are, drawn with their buttons, and its buttons work.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classes/IniFiles.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "tests/toolbars/ribbon/RibbonDemoForm.h"
#include "toolbars/ribbon/pager/VadRibbonPopup.h"

using namespace vad_toolbar;
using ribbon_demo::TRibbonDemo;

namespace {

// The names of a demonstration page's glow buttons.
std::vector<std::string> PageButtons(int page) {
  const ribbon_demo::TDemoGroup* groups = ribbon_demo::kEnglish.Groups[page - 1];
  std::vector<std::string> names;
  const std::string prefix = "Page" + std::to_string(page);
  for (int b = 0; b < 3 && groups[0].Buttons[b]; ++b) names.push_back(prefix + "Btn" + std::to_string(b + 1));
  for (int b = 0; groups[1].Caption && b < 3 && groups[1].Buttons[b]; ++b)
    names.push_back(prefix + "Bar2Btn" + std::to_string(b + 1));
  return names;
}

// Each button's size as "width x height".
std::vector<std::string> ButtonSizes(const TRibbonDemo& demo, int page) {
  std::vector<std::string> sizes;
  for (const std::string& name : PageButtons(page)) {
    auto* button = demo.Find<TVadGlowButton>(name);
    sizes.push_back(std::to_string(button->Width()) + "x" + std::to_string(button->Height()));
  }
  return sizes;
}

// The sizes the page's buttons take on the expanded ribbon.
std::vector<std::string> ShownSizes(int page) {
  TRibbonDemo demo(ribbon_demo::kEnglish);
  demo.Ribbon->SetActivePageIndex(page - 1);
  Application->ProcessMessages();
  return ButtonSizes(demo, page);
}

// A press and release on a page's tab, as a person clicks it.
void ClickTab(TRibbonDemo& demo, int page) {
  const TRect tab = demo.Ribbon->TabRect(page - 1);
  InputClick(*demo.Ribbon, TPoint((tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2));
  Application->ProcessMessages();
}

// The floating page's button clicked: its OnClick runs once.
void ExpectClickReaches(TRibbonDemo& demo, const std::string& name) {
  auto* button = demo.Find<TVadGlowButton>(name);
  TMinimizedRibbonWindow* window = demo.Ribbon->MinimizedRibbonWindow();
  ASSERT_TRUE(window && window->VadPage());
  ASSERT_TRUE(window->VadPage()->ContainsControl(button));
  int clicks = 0;
  button->OnClick = [&clicks](TPersistent*) { ++clicks; };
  InputClick(*button, TPoint(button->Width() / 2, button->Height() / 2));
  Application->ProcessMessages();
  EXPECT_EQ(clicks, 1) << name;
  button->OnClick = nullptr;
}

class RibbonFloatingPage : public toolbar_tests::TempFolderTest {
 protected:
  std::string StateLines() const {
    return "    Persistence.Location = plIniFile\n    Persistence.Key = '" + StringToUtf8(PathOf("ribbon.ini")) +
           "'\n    Persistence.Section = 'Ribbon'\n    Persistence.Enabled = True\n";
  }
  void StoreMinimized() {
    TIniFile store(PathOf("ribbon.ini"));
    store.WriteInteger(u"Ribbon", u"Minimized", 1);
    store.UpdateFile();
  }
};

// The window comes up collapsed from its saved state, so no page was ever shown
// expanded; a tab clicked floats its page with buttons of their shown size.
TEST_F(RibbonFloatingPage, APageFloatedBeforeItWasEverShownHasItsButtons) {
  for (int page : {1, 2}) {
    SCOPED_TRACE(page);
    const std::vector<std::string> shown = ShownSizes(page);
    StoreMinimized();
    TRibbonDemo demo(ribbon_demo::kEnglish, StateLines());
    ASSERT_FALSE(demo.Ribbon->Expanded());
    ClickTab(demo, page);
    ASSERT_TRUE(demo.Ribbon->IsFloatingRibbonShowing());
    EXPECT_EQ(ButtonSizes(demo, page), shown);
    const std::string png = "ribbon-floating-first-" + std::to_string(page) + ".png";
    toolbar_tests::RenderToPicture(*demo.Ribbon->MinimizedRibbonWindow(), png.c_str());
    ASSERT_NO_FATAL_FAILURE(ExpectClickReaches(demo, PageButtons(page).front()));
    // Expanded, the page has its toolbars back with the same buttons.
    demo.Ribbon->Expand();
    Application->ProcessMessages();
    EXPECT_EQ(ButtonSizes(demo, page), shown);
  }
}

// Come up collapsed and expanded before any page floated, each page shows its buttons.
TEST_F(RibbonFloatingPage, ExpandedAfterComingUpCollapsedEachPageHasItsButtons) {
  StoreMinimized();
  TRibbonDemo demo(ribbon_demo::kEnglish, StateLines());
  ASSERT_FALSE(demo.Ribbon->Expanded());
  demo.Ribbon->Expand();
  Application->ProcessMessages();
  for (int page : {1, 2, 3}) {
    SCOPED_TRACE(page);
    ClickTab(demo, page);
    EXPECT_EQ(ButtonSizes(demo, page), ShownSizes(page));
  }
}

// Collapsed after it came up expanded, a tab clicked floats the page and a
// click on one of its buttons reaches the button.
TEST_F(RibbonFloatingPage, AfterCollapsingAClickOnTheFloatingPageReachesItsButton) {
  for (int page : {1, 2}) {
    SCOPED_TRACE(page);
    const std::vector<std::string> shown = ShownSizes(page);
    TRibbonDemo demo(ribbon_demo::kEnglish);
    demo.Ribbon->Collaps();
    Application->ProcessMessages();
    ClickTab(demo, page);
    ASSERT_TRUE(demo.Ribbon->IsFloatingRibbonShowing());
    EXPECT_EQ(ButtonSizes(demo, page), shown);
    ASSERT_NO_FATAL_FAILURE(ExpectClickReaches(demo, PageButtons(page).back()));
  }
}

// A small group's buttons stand in one column, one under the other and each
// far lower than the large buttons beside them, on the shown page and on the
// floating one.
void ExpectSmallButtonsInAColumn(const TRibbonDemo& demo) {
  const auto* large = demo.Find<TVadGlowButton>("Page1Btn1");
  const auto* first = demo.Find<TVadGlowButton>("Page1Bar2Btn1");
  int top = first->Top();
  for (const char* name : {"Page1Bar2Btn1", "Page1Bar2Btn2", "Page1Bar2Btn3"}) {
    SCOPED_TRACE(name);
    const auto* button = demo.Find<TVadGlowButton>(name);
    EXPECT_EQ(button->Left(), first->Left());
    EXPECT_EQ(button->Top(), top);
    EXPECT_LT(button->Height() * 2, large->Height());
    top += button->Height();
  }
  EXPECT_LE(top, first->Parent()->ClientHeight());
}

TEST_F(RibbonFloatingPage, TheSmallButtonsStandInAColumnOnTheShownAndTheFloatingPage) {
  TRibbonDemo demo(ribbon_demo::kEnglish);
  {
    SCOPED_TRACE("shown");
    ExpectSmallButtonsInAColumn(demo);
    toolbar_tests::RenderToPicture(*demo.Ribbon, "ribbon-small-buttons-shown.png");
  }
  demo.Ribbon->Collaps();
  Application->ProcessMessages();
  ClickTab(demo, 1);
  ASSERT_TRUE(demo.Ribbon->IsFloatingRibbonShowing());
  SCOPED_TRACE("floating");
  ExpectSmallButtonsInAColumn(demo);
  toolbar_tests::RenderToPicture(*demo.Ribbon->MinimizedRibbonWindow(), "ribbon-small-buttons-floating.png");
}

}  // namespace
