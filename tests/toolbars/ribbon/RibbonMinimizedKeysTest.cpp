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
#include "toolbars/ribbon/VadRibbonPopup.h"

using namespace vad_toolbar;
using ribbon_demo::TRibbonDemo;

namespace {

class RibbonMinimizedKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Demo.Find<TVadPage>("Page2")->SetShortCutHint(u"N");
    const char16_t* Tips[] = {u"P", u"T", u"C"};
    for (int I = 0; I < 3; ++I) {
      TVadGlowButton* B = Button(I);
      B->SetShortCutHint(Tips[I]);
      B->OnClick = [this, I](TPersistent*) { ++Clicks[I]; };
    }
    Demo.Ribbon->Collaps();
    Pump();
  }
  void TearDown() override {
    if (Demo.Ribbon->IsFloatingRibbonShowing()) Demo.Ribbon->HideFloatingRibbon();
    Demo.Ribbon->FreeMinimizedRibbonWindow();
  }
  static void Pump() { Application->ProcessMessages(); }
  TVadGlowButton* Button(int I) const { return Demo.Find<TVadGlowButton>("Page2Btn" + std::to_string(I + 1)); }
  TVadToolBar* Bar() const { return Demo.Find<TVadToolBar>("Page2Bar"); }
  void Key(WORD K) {
    InputKey(K, {});
    Pump();
  }
  // Timers are message-driven; a generous bound keeps a fault from hanging the run.
  template <class Done>
  static bool WaitFor(Done IsDone) {
    for (int I = 0; I < 400 && !IsDone(); ++I) {
      Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return IsDone();
  }
  bool TipShows(int I) const {
    TShortCutHintWindow* W = Button(I)->ShortCutHintWindow();
    return W && W->HandleAllocated() && IsWindowVisible(W->Handle());
  }
  bool InPopup() const {
    TMinimizedRibbonWindow* Popup = Demo.Ribbon->MinimizedRibbonWindow();
    return Popup && Bar()->Parent() && Bar()->Parent()->Parent() == Popup;
  }
  // Alt, then the tab's key tip: the popup opens with the toolbars' key tips.
  void OpenByKeyTips() {
    Demo.Ribbon->SetFocus();
    Pump();
    Key(VK_MENU);
    ASSERT_TRUE(WaitFor([this] { return Demo.Ribbon->TabShortCutHintShowing(); }));
    Key('N');
    ASSERT_TRUE(Demo.Ribbon->IsFloatingRibbonShowing());
    ASSERT_TRUE(InPopup());
  }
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
  for (int I = 0; I < 3; ++I) EXPECT_TRUE(TipShows(I)) << I;
  toolbar_tests::RenderToPicture(*Demo.Ribbon->MinimizedRibbonWindow(), "ribbon-minimized-key-tips.png");
}

TEST_F(RibbonMinimizedKeysTest, TypingAButtonsKeyTipPressesItAndThePopupFolds) {
  OpenByKeyTips();
  Key('T');
  EXPECT_EQ(Clicks[0], 0);
  EXPECT_EQ(Clicks[1], 1);
  EXPECT_EQ(Clicks[2], 0);
  EXPECT_TRUE(WaitFor([this] { return PopupGone(); }));
  for (int I = 0; I < 3; ++I) EXPECT_FALSE(TipShows(I)) << I;
  EXPECT_FALSE(Demo.Ribbon->Expanded());
}

TEST_F(RibbonMinimizedKeysTest, ArrowKeysEnterTheToolBarAndWalkItsButtons) {
  OpenByKeyTips();
  struct Step {
    WORD Key;
    int Focused;
    const char* What;
  };
  const Step Steps[] = {
      {VK_DOWN, 0, "an arrow on the toolbar enters it"},
      {VK_RIGHT, 1, "right"},
      {VK_RIGHT, 2, "right"},
      {VK_RIGHT, 0, "right on the last button wraps to the first toolbar's first"},
      {VK_LEFT, 2, "left on the first wraps to the last"},
      {VK_LEFT, 1, "left"},
  };
  for (const Step& S : Steps) {
    SCOPED_TRACE(S.What);
    Key(S.Key);
    EXPECT_TRUE(Button(S.Focused)->Focused()) << S.Focused;
  }
  for (int I = 0; I < 3; ++I) EXPECT_FALSE(TipShows(I)) << "a key other than a tip's ends them";
  EXPECT_TRUE(InPopup());
  EXPECT_EQ(Clicks[0] + Clicks[1] + Clicks[2], 0);
}

TEST_F(RibbonMinimizedKeysTest, EscapeFoldsThePopupFromTheToolBarOrFromAButton) {
  struct Case {
    bool EnterFirst;
    bool TabTipsBack;
    const char* What;
  };
  for (const Case& C : {Case{false, true, "from the toolbar, its tips showing"}, Case{true, false, "from a button"}}) {
    SCOPED_TRACE(C.What);
    OpenByKeyTips();
    if (C.EnterFirst) Key(VK_DOWN);
    Key(VK_ESCAPE);
    EXPECT_EQ(Demo.Ribbon->TabShortCutHintShowing(), C.TabTipsBack);
    EXPECT_TRUE(WaitFor([this] { return PopupGone(); }));
    if (Demo.Ribbon->TabShortCutHintShowing()) Demo.Ribbon->HideShortCutHint();
    Pump();
  }
}

TEST_F(RibbonMinimizedKeysTest, ACharacterNoTipBeginsInThePopupBeepsAndEndsTheTips) {
  int Beeps = 0;
  SetKeyTipBeep([&Beeps] { ++Beeps; });
  OpenByKeyTips();
  Key('X');
  EXPECT_EQ(Beeps, 1);
  Key('P');
  EXPECT_EQ(Clicks[0], 0) << "the tips ended with the beep";
  SetKeyTipBeep(nullptr);
}

}  // namespace
