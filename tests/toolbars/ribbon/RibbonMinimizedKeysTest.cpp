// The keyboard of the ribbon's toolbars while the ribbon is minimised and
// its page shows in the floating popup, on the demonstration form driven by
// synthetic keys: a tab's key tip opens the popup with the toolbars' key
// tips, typing one presses its button and folds the popup, the arrow keys
// enter the toolbar and walk its buttons, Escape goes back.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/win/Messages.h"
#include "tests/toolbars/ribbon/RibbonDemoForm.h"
#include "toolbars/glow/GlowButtonKeyTips.h"
#include "toolbars/ribbon/pager/VadRibbonPopup.h"

using namespace vad_toolbar;
using ribbon_demo::TRibbonDemo;

namespace {

// Three buttons of Page2 get the tips P, T and C, and button i counts its presses in Clicks[i].
// The ribbon is then collapsed, so each test begins with no popup and usually opens it through
// OpenByKeyTips. Demo is a plain member, so every test drives a form of its own.
class RibbonMinimizedKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Demo.Find<TVadPage>("Page2")->SetShortCutHint(u"N");
    const char16_t* tips[] = {u"P", u"T", u"C"};
    for (int i = 0; i < 3; ++i) {
      TVadGlowButton* b = Button(i);
      b->SetShortCutHint(tips[i]);
      b->OnClick = [this, i](TPersistent*) { ++Clicks[i]; };
    }
    Demo.Ribbon->Collaps();
    Pump();
  }
  // Runs after a failed ASSERT too, so a test may stop with the popup still open. The popup is
  // folded first, which gives the toolbars back to their page, and only then is its window freed.
  void TearDown() override {
    if (Demo.Ribbon->IsFloatingRibbonShowing()) Demo.Ribbon->HideFloatingRibbon();
    Demo.Ribbon->FreeMinimizedRibbonWindow();
  }
  static void Pump() { Application->ProcessMessages(); }
  // Indices count from 0 and the component names from 1: Button(0) is "Page2Btn1".
  TVadGlowButton* Button(int i) const { return Demo.Find<TVadGlowButton>("Page2Btn" + std::to_string(i + 1)); }
  TVadToolBar* Bar() const { return Demo.Find<TVadToolBar>("Page2Bar"); }
  void Key(WORD k) {
    InputKey(k, {});
    Pump();
  }
  // Timers are message-driven; a generous bound keeps a fault from hanging the run.
  template <class Done>
  static bool WaitFor(Done isDone) {
    // 400 rounds of 5 ms bound the sleeping at about two seconds. The condition is asked before
    // each round and once more at the end, so it must be harmless to repeat.
    for (int i = 0; i < 400 && !isDone(); ++i) {
      Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return isDone();
  }
  bool TipShows(int i) const {
    TShortCutHintWindow* w = Button(i)->ShortCutHintWindow();
    return w && w->HandleAllocated() && IsWindowVisible(w->Handle());
  }
  // While the page floats, the toolbar's parent is the page shown in the popup and its grandparent
  // is the popup itself. The parent is tested for null before the second step up.
  bool InPopup() const {
    TMinimizedRibbonWindow* popup = Demo.Ribbon->MinimizedRibbonWindow();
    return popup && Bar()->Parent() && Bar()->Parent()->Parent() == popup;
  }
  // Alt, then the tab's key tip: the popup opens with the toolbars' key tips.
  void OpenByKeyTips() {
    // The ribbon needs the focus for Alt to reach it. An ASSERT that fails in this helper leaves
    // only the helper; the calling test runs on.
    Demo.Ribbon->SetFocus();
    Pump();
    Key(VK_MENU);
    ASSERT_TRUE(WaitFor([this] { return Demo.Ribbon->TabShortCutHintShowing(); }));
    Key('N');
    ASSERT_TRUE(Demo.Ribbon->IsFloatingRibbonShowing());
    ASSERT_TRUE(InPopup());
  }
  // Both halves matter: the ribbon no longer reports a floating page, and the toolbar is a child
  // of its own page again.
  bool PopupGone() const {
    return !Demo.Ribbon->IsFloatingRibbonShowing() && Bar()->Parent() == Demo.Find<TVadPage>("Page2");
  }

  TRibbonDemo Demo{ribbon_demo::kEnglish};
  int Clicks[3] = {};
};

TEST_F(RibbonMinimizedKeysTest, ATabsKeyTipOpensThePopupWithItsToolBarsKeyTipsAndTheToolBarFocused) {
  OpenByKeyTips();
  EXPECT_EQ(Demo.Ribbon->ActivePageIndex(), 1);
  EXPECT_FALSE(Demo.Ribbon->Expanded());
  EXPECT_TRUE(Bar()->Focused()) << "in the popup the toolbar keeps the focus itself";
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(TipShows(i)) << i;
  toolbar_tests::RenderToPicture(*Demo.Ribbon->MinimizedRibbonWindow(), "ribbon-minimized-key-tips.png");
}

TEST_F(RibbonMinimizedKeysTest, TypingAButtonsKeyTipPressesItAndThePopupFolds) {
  OpenByKeyTips();
  Key('T');
  // T is tips[1], so the counts must read 0, 1, 0.
  EXPECT_EQ(Clicks[0], 0);
  EXPECT_EQ(Clicks[1], 1);
  EXPECT_EQ(Clicks[2], 0);
  EXPECT_TRUE(WaitFor([this] { return PopupGone(); }));
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(TipShows(i)) << i;
  EXPECT_FALSE(Demo.Ribbon->Expanded());
}

TEST_F(RibbonMinimizedKeysTest, ArrowKeysEnterTheToolBarAndWalkItsButtons) {
  OpenByKeyTips();
  struct Step {
    WORD Key;
    int Focused;
    const char* What;
  };
  // Each step starts from the focus the one before left, so the order counts: the focus goes 0, 1,
  // 2, 0, 2, 1.
  const Step steps[] = {
      {VK_DOWN, 0, "an arrow on the toolbar enters it"},
      {VK_RIGHT, 1, "right"},
      {VK_RIGHT, 2, "right"},
      {VK_RIGHT, 0, "right on the last button wraps to the first toolbar's first"},
      {VK_LEFT, 2, "left on the first wraps to the last"},
      {VK_LEFT, 1, "left"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.What);
    Key(s.Key);
    EXPECT_TRUE(Button(s.Focused)->Focused()) << s.Focused;
  }
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(TipShows(i)) << "a key other than a tip's ends them";
  EXPECT_TRUE(InPopup());
  EXPECT_EQ(Clicks[0] + Clicks[1] + Clicks[2], 0);
}

TEST_F(RibbonMinimizedKeysTest, EscapeFoldsThePopupFromTheToolBarOrFromAButton) {
  // TabTipsBack is what Escape leaves: with the toolbar's tips showing it steps back to the tabs'
  // tips, while from a button, where the arrow has already ended the tips, none return.
  struct Case {
    bool EnterFirst;
    bool TabTipsBack;
    const char* What;
  };
  for (const Case& c : {Case{false, true, "from the toolbar, its tips showing"}, Case{true, false, "from a button"}}) {
    SCOPED_TRACE(c.What);
    OpenByKeyTips();
    if (c.EnterFirst) Key(VK_DOWN);
    Key(VK_ESCAPE);
    EXPECT_EQ(Demo.Ribbon->TabShortCutHintShowing(), c.TabTipsBack);
    EXPECT_TRUE(WaitFor([this] { return PopupGone(); }));
    // Both cases share one form, so tab tips left by the first are taken down before the second
    // presses Alt.
    if (Demo.Ribbon->TabShortCutHintShowing()) Demo.Ribbon->HideShortCutHint();
    Pump();
  }
}

TEST_F(RibbonMinimizedKeysTest, ACharacterNoTipBeginsInThePopupBeepsAndEndsTheTips) {
  int beeps = 0;
  // The handler holds a reference to the local counter, so it has to be taken out again before the
  // test returns.
  SetKeyTipBeep([&beeps] { ++beeps; });
  OpenByKeyTips();
  Key('X');
  EXPECT_EQ(beeps, 1);
  // P is the tip of button 0 and would press it if the tips were still active.
  Key('P');
  EXPECT_EQ(Clicks[0], 0) << "the tips ended with the beep";
  SetKeyTipBeep(nullptr);
}

}  // namespace
