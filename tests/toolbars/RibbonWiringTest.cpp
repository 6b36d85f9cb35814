// The demonstration ribbon used as a person would, with no wiring of the test's
// own: its pieces (tab clicks, the minimised and floating ribbon, Ctrl+F1, key
// tips, tones, the quick access toolbar) reach each other by themselves.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/win/Messages.h"
#include "tests/toolbars/RibbonDemoForm.h"
#include "toolbars/glow/GlowButtonKeyTips.h"
#include "toolbars/ribbon/VadRibbonPopup.h"

using namespace vad_toolbar;
using ribbon_demo::TRibbonDemo;

namespace {

class RibbonWiringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The double click's window stays open; a test lets it lapse by its tick.
    Demo.Ribbon->DblClickTimer()->SetInterval(60000);
  }
  void TearDown() override {
    // TearDown runs before the fixture's members are destroyed, so the floating ribbon is taken
    // down while Demo and its form still exist.
    if (Demo.Ribbon->IsFloatingRibbonShowing()) Demo.Ribbon->HideFloatingRibbon();
    Demo.Ribbon->FreeMinimizedRibbonWindow();
  }
  TPoint TabPoint(int PageIndex) const {
    const TRect T = Demo.Ribbon->TabRect(PageIndex);
    return TPoint(T.Left + T.Width() / 2, T.Top + T.Height() / 2);
  }
  void ClickTab(int PageIndex) {
    InputClick(*Demo.Ribbon, TabPoint(PageIndex));
    Application->ProcessMessages();
  }
  // Calls the timer's handler directly, which spares the test the 60 second interval set in SetUp.
  void LetTheDoubleClickLapse() const { Demo.Ribbon->DblClickTimer()->OnTimer(Demo.Ribbon->DblClickTimer()); }
  // Where the keys land depends on the focus, so the tests that type give it to the ribbon first.
  void Key(WORD K, TShiftState Shift = {}) {
    InputKey(K, Shift);
    Application->ProcessMessages();
  }
  // The key-tip timer is message-driven; a generous bound keeps a fault from hanging the run.
  bool WaitForTabTips() const {
    // 400 rounds of 10 ms give the tips at least four seconds. The state is asked once more after
    // the loop, so tips that appear in the last round still count.
    for (int I = 0; I < 400 && !Demo.Ribbon->TabShortCutHintShowing(); ++I) {
      Application->ProcessMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return Demo.Ribbon->TabShortCutHintShowing();
  }
  bool TipShows(const char* Button) const {
    TShortCutHintWindow* W = Demo.Find<TVadGlowButton>(Button)->ShortCutHintWindow();
    // The order matters: the button may have no tip window yet, and asking a VCL control for its
    // Handle creates the window, so HandleAllocated is tested first.
    return W && W->HandleAllocated() && IsWindowVisible(W->Handle());
  }

  TRibbonDemo Demo{ribbon_demo::kEnglish};
};

TEST_F(RibbonWiringTest, TwoClicksOnTheActiveTabCollapseAndAnotherTabThenFloatsAbove) {
  ClickTab(0);
  // Page 0 is already active when the form comes up, so the second click, made while the double
  // click's window is still open, is the one that collapses the ribbon.
  ClickTab(0);
  EXPECT_FALSE(Demo.Ribbon->Expanded());
  EXPECT_FALSE(Demo.Ribbon->IsFloatingRibbonShowing());
  toolbar_tests::RenderToPicture(*Demo.Form, "ribbon-wiring-collapsed.png");
  // Ends the pair of clicks above, so that the click on tab 1 is judged on its own.
  LetTheDoubleClickLapse();

  ClickTab(1);
  EXPECT_EQ(Demo.Ribbon->ActivePageIndex(), 1);
  ASSERT_TRUE(Demo.Ribbon->IsFloatingRibbonShowing());
  ASSERT_NE(Demo.Ribbon->MinimizedRibbonWindow(), nullptr);
  EXPECT_TRUE(Demo.Ribbon->MinimizedRibbonWindow()->Visible());
  EXPECT_FALSE(Demo.Ribbon->Expanded()) << "floating shows the page without expanding";
}

TEST_F(RibbonWiringTest, ADoubleClickOnTheActiveTabCollapsesOnceAndReportsItOnce) {
  int TabDblClicks = 0;
  // Adds 1 for a report about page 0 and nothing for another page, so the expected 1 fails both on
  // a repeated report and on a wrong page.
  Demo.Ribbon->OnTabDblClick = [&TabDblClicks](TPersistent*, int Page) { TabDblClicks += Page == 0; };
  InputDoubleClick(*Demo.Ribbon, TabPoint(0));
  Application->ProcessMessages();
  // Collapsing toggles, so a double click handled twice would leave the ribbon expanded again.
  EXPECT_FALSE(Demo.Ribbon->Expanded());
  EXPECT_EQ(TabDblClicks, 1);
  EXPECT_EQ(Demo.Form->WindowState(), wsNormal) << "a tab is not the caption";
}

TEST_F(RibbonWiringTest, CtrlF1CollapsesAndExpandsTheRibbon) {
  Demo.Ribbon->SetFocus();
  Application->ProcessMessages();
  // The full height is kept, so that the second Ctrl+F1 can be held to restoring it exactly and
  // not just to growing.
  const int Expanded = Demo.Ribbon->Height();
  Key(VK_F1, {ssCtrl});
  EXPECT_FALSE(Demo.Ribbon->Expanded());
  EXPECT_LT(Demo.Ribbon->Height(), Expanded);
  Key(VK_F1, {ssCtrl});
  EXPECT_TRUE(Demo.Ribbon->Expanded());
  EXPECT_EQ(Demo.Ribbon->Height(), Expanded);
}

TEST_F(RibbonWiringTest, AltShowsTheQuickAccessKeyTipsAndTypingOneClicksItsButton) {
  int Saved = 0;
  Demo.Find<TVadGlowButton>("Quick1")->OnClick = [&Saved](TPersistent*) { ++Saved; };
  Demo.Ribbon->SetFocus();
  Application->ProcessMessages();
  Key(VK_MENU);
  ASSERT_TRUE(WaitForTabTips());
  for (const char* Button : {"Quick1", "Quick2", "Quick3", "Quick4"}) EXPECT_TRUE(TipShows(Button)) << Button;
  toolbar_tests::RenderToPicture(*Demo.Form, "ribbon-wiring-key-tips.png");

  // The demo form gives Quick1 the ShortCutHint '1', so this key must click that button once and
  // then close the tips.
  Key('1');
  EXPECT_EQ(Saved, 1);
  for (const char* Button : {"Quick1", "Quick2"}) EXPECT_FALSE(TipShows(Button)) << Button;
}

TEST_F(RibbonWiringTest, TheRibbonsToneSetReachesTheQuickAccessButtons) {
  TColorTones Tones;
  // Nine different values, so a match also tells which tone was used: the button's colour is the
  // first Background tone and its hot border the second Hover tone.
  Tones.Background = {TColor(0x101010), TColor(0x202020), TColor(0x303030)};
  Tones.Hover = {TColor(0x404040), TColor(0x505050), TColor(0x606060)};
  Tones.Selected = {TColor(0x707070), TColor(0x808080), TColor(0x909090)};
  Demo.Ribbon->SetColorTones(Tones);
  Application->ProcessMessages();
  const TGlowButtonAppearance& A = *Demo.Find<TVadGlowButton>("Quick1")->Appearance();
  EXPECT_EQ(A.Color(), TColor(0x101010));
  EXPECT_EQ(A.BorderColorHot(), TColor(0x505050));
  toolbar_tests::RenderToPicture(*Demo.Form, "ribbon-wiring-tones.png");
}

TEST_F(RibbonWiringTest, TheQuickAccessBarMovesBelowThePagesAndItsHidingGivesTheRoomBack) {
  // The page area with the bar still in the caption is the measure for the room given back later.
  const TRect InCaption = Demo.Ribbon->GetPageRect();
  Demo.Ribbon->SetShowQATBelow(true);
  Application->ProcessMessages();
  EXPECT_TRUE(Demo.Qat->FullSize());
  EXPECT_TRUE(Demo.Ribbon->ShowQATBelow());
  // The bar is a child of the ribbon, so its Top and the page rectangle are in the same
  // coordinates.
  EXPECT_GE(Demo.Qat->Top(), Demo.Ribbon->GetPageRect().Bottom);
  toolbar_tests::RenderToPicture(*Demo.Form, "ribbon-wiring-qat-below.png");

  Demo.Qat->SetVisible(false);
  Application->ProcessMessages();
  // The test has not cleared ShowQATBelow; QATShowsBelow must turn false from the bar's hiding
  // alone, and the pages get back the very rectangle they had at the start.
  EXPECT_FALSE(Demo.Ribbon->QATShowsBelow());
  EXPECT_EQ(Demo.Ribbon->GetPageRect(), InCaption);

  // The bar is shown again before it moves back, so that the last checks are made on a visible bar
  // above the pages.
  Demo.Qat->SetVisible(true);
  Demo.Ribbon->SetShowQATBelow(false);
  Application->ProcessMessages();
  EXPECT_FALSE(Demo.Qat->FullSize());
  EXPECT_LT(Demo.Qat->Top(), Demo.Ribbon->GetPageRect().Top);
}

}  // namespace
