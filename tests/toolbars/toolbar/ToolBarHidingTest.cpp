// A docked toolbar shorter than its controls hides the least recently used
// ones (a separator with the last control of its group) and shows the most
// recently hidden again when room returns.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "tests/toolbars/support/ToolBarHosts.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "tests/toolbars/toolbar/ToolBarDockPanelForm.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/popup/VadOptionSelector.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;
using toolbar_tests::TTestBlock;
using toolbar_tests::TTestDockPanel;

namespace {

class ToolBarHidingTest : public testing::Test {
 protected:
  TForm Form{nullptr};
  TTestDockPanel& Dock = *new TTestDockPanel(&Form);
  TVadToolBar& ToolBar = *new TVadToolBar(&Form);

  void SetUp() override {
    Dock.SetParent(&Form);
    Dock.SetBounds(0, 0, 300, 60);
    ToolBar.SetParent(&Dock);
  }
  // Controls 23 wide and 22 high, or 8 wide separators where Layout holds '|'.
  std::vector<TControl*> Add(const char* Layout) { return Add(ToolBar, Layout); }
  std::vector<TControl*> Add(TVadToolBar& Bar, const char* Layout) {
    std::vector<TControl*> Controls;
    for (const char* P = Layout; *P; ++P) {
      TControl* C = new TTestBlock(&Form, 23, 22);
      if (*P == '|') {
        auto* Sep = new TVadToolBarSeparator(&Form);
        Sep->SetAutoSize(false);
        Sep->SetBounds(0, 0, 8, 22);
        delete C;
        C = Sep;
      }
      EXPECT_GE(Bar.AddToolBarControl(C), 0);
      Controls.push_back(C);
    }
    return Controls;
  }
  std::vector<TControl*> Hidden() const { return Hidden(ToolBar); }
  static std::vector<TControl*> Hidden(const TVadToolBar& Bar) {
    std::vector<TControl*> Result;
    for (int I = 0; I < Bar.LUHidedControls()->Count(); ++I)
      Result.push_back(static_cast<TControl*>(Bar.LUHidedControls()->Get(I)));
    return Result;
  }
  void Shorten(int By) { ToolBar.SetWidth(ToolBar.Width() - By); }
};

using Order = std::vector<TControl*>;

TEST_F(ToolBarHidingTest, ShorteningHidesLeastRecentlyUsedAndLengtheningShowsTheLatestHidden) {
  auto C = Add("ABCD");
  ASSERT_EQ(ToolBar.Width(), 115);
  EXPECT_TRUE(Hidden().empty()) << "the last control ends at the limit";

  Shorten(30);
  EXPECT_EQ(Hidden(), (Order{C[3], C[2]}));
  EXPECT_EQ(C[1]->Left(), 32);
  EXPECT_GT(C[2]->Top(), ToolBar.Height()) << "hidden controls are out of sight";
  EXPECT_GT(C[3]->Top(), ToolBar.Height());

  Shorten(-23);
  EXPECT_EQ(Hidden(), (Order{C[3]}));
  EXPECT_EQ(C[2]->Left(), 55);
  EXPECT_EQ(C[2]->Top(), 2);
}

TEST_F(ToolBarHidingTest, ClickedButtonIsHiddenLast) {
  std::vector<TVadToolBarButton*> B;
  for (const char16_t* Caption : {u"A", u"B", u"C", u"D"}) {
    B.push_back(new TVadToolBarButton(&Form));
    B.back()->SetAutoSize(false);
    B.back()->SetCaption(Caption);
    B.back()->SetShowCaption(true);
    B.back()->SetBounds(0, 0, 23, 22);
    ToolBar.AddToolBarControl(B.back());
  }
  Form.SetBounds(0, 0, 400, 200);
  Form.Show();
  Application->ProcessMessages();
  ASSERT_EQ(B[1]->Width(), 23);
  InputClick(*B[1], TPoint(5, 5));
  EXPECT_EQ(ToolBar.RUControls()->Get(0), B[1]);
  EXPECT_TRUE(Hidden().empty());

  ToolBar.SetWidth(60);
  EXPECT_EQ(Hidden(), (Order{B[3], B[2], B[0]}));
  EXPECT_EQ(B[1]->Left(), 9);
  toolbar_tests::RenderToPicture(Dock, "toolbar-hiding-after-click.png");
}

// A, B, a separator, C, D: the separator goes and comes with C.
TEST_F(ToolBarHidingTest, SeparatorFollowsTheLastControlOfItsGroup) {
  auto C = Add("AB|CD");
  ASSERT_EQ(ToolBar.Width(), 123);
  Shorten(40);
  EXPECT_EQ(Hidden(), (Order{C[4], C[3], C[2]}));

  // 83 wide: 14 px free after B.
  struct Case {
    const char* What;
    int Lengthen;
    Order Expected;
  } const Cases[] = {
      {"room for a button but not the separator", 12, {C[4], C[3], C[2]}},
      {"room for a button and the separator", 17, {C[4]}},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.What);
    ToolBar.SetWidth(83 + K.Lengthen);
    EXPECT_EQ(Hidden(), K.Expected);
  }
  EXPECT_EQ(C[2]->Left(), 55);
  EXPECT_EQ(C[3]->Left(), 63);
}

TEST_F(ToolBarHidingTest, MarkingAHiddenControlShowsItWithItsSeparator) {
  auto C = Add("AB|CD");
  Shorten(40);
  ASSERT_EQ(Hidden(), (Order{C[4], C[3], C[2]}));
  ToolBar.MoveUpInRUList(C[4]);
  EXPECT_EQ(ToolBar.RUControls()->Get(0), C[4]);
  EXPECT_EQ(Hidden(), (Order{C[3], C[1]})) << "D shows after the separator; B makes room";
  EXPECT_EQ(C[2]->Left(), 32);
  EXPECT_EQ(C[4]->Left(), 40);
}

TEST_F(ToolBarHidingTest, EveryControlHiddenShowsAgainWhatFits) {
  auto C = Add("ABCD");
  ToolBar.SetWidth(80);
  ToolBar.LUHidedControls()->Clear();
  for (TControl* X : {C[3], C[2], C[1], C[0]}) ToolBar.LUHidedControls()->Add(X);
  ToolBar.FitControls();
  EXPECT_EQ(Hidden(), (Order{C[3], C[2]})) << "80 - 14 - 7 between grip and indicator takes A and B";
  EXPECT_EQ(C[0]->Left(), 9);
  EXPECT_EQ(C[1]->Left(), 32);
}

TEST_F(ToolBarHidingTest, FullSizeAndFloatingAreNeverFitted) {
  auto C = Add("ABCD");
  Shorten(30);
  ASSERT_EQ(Hidden().size(), 2u);
  ToolBar.SetFullSize(true);
  EXPECT_TRUE(Hidden().empty());
  ToolBar.SetWidth(60);
  EXPECT_TRUE(Hidden().empty());

  auto& Host = *new toolbar_tests::TTestHost(&Form, hkFloatingWindow);
  Host.SetParent(&Form);
  auto& Floating = *new TVadToolBar(&Form);
  Floating.SetParent(&Host);
  Add(Floating, "ABCD");
  ASSERT_EQ(Floating.ToolBarState(), tsFloating);
  Floating.SetWidth(30);
  EXPECT_TRUE(Hidden(Floating).empty());
}

// Hidden controls put back on the list behind the layout's back: the first
// paint gives back what fits in the free room measured along the width.
TEST_F(ToolBarHidingTest, FirstPaintRefitsWithTheRoomAcrossTheWidth) {
  struct Case {
    TDockAlign Position;
    bool CBack;
    const char* Picture;
  } const Cases[] = {
      {daTop, true, "toolbar-hiding-first-paint.png"},
      // 26 - 14 - (2 + 23) is no room, though the length could take C.
      {daLeft, false, "toolbar-hiding-first-paint-vertical.png"},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Picture);
    auto& Bar = *new TVadToolBar(&Form);
    Bar.SetParent(&Dock);
    auto C = Add(Bar, "ABCD");
    Bar.SetPosition(K.Position);
    const bool Horizontal = K.Position == daTop;
    const int Length = Horizontal ? Bar.Width() : Bar.Height();
    const auto SetLength = [&](int L) { Horizontal ? Bar.SetWidth(L) : Bar.SetHeight(L); };
    SetLength(Length - 30);
    ASSERT_EQ(Hidden(Bar), (Order{C[3], C[2]}));
    SetLength(Length - 7);
    ASSERT_EQ(Hidden(Bar), (Order{C[3]}));
    Bar.LUHidedControls()->Add(C[2]);
    toolbar_tests::RenderToPicture(Bar, K.Picture);
    EXPECT_EQ(Hidden(Bar), (K.CBack ? Order{C[3]} : Order{C[3], C[2]}));
  }
}

// 108 wide with D hidden; C put back on the list leaves room for it.
TEST_F(ToolBarHidingTest, EveryRefitShowsWhatFits) {
  auto C = Add("ABCD");
  struct Case {
    const char* What;
    std::function<void()> Refit;
  } const Cases[] = {
      {"Update", [&] { ToolBar.Update(); }},
      {"EndUpdate without BeginUpdate", [&] { ToolBar.EndUpdate(); }},
      {"a styler change of kind 5", [&] { ToolBar.ToolBarStylerChanged(5); }},
      {"MoveUpInRUList", [&] { ToolBar.MoveUpInRUList(C[0]); }},
      {"a control moved", [&] { C[0]->SetTop(3); }},
  };
  Shorten(30);
  Shorten(-23);
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.What);
    ToolBar.LUHidedControls()->Add(C[2]);
    ASSERT_EQ(Hidden(), (Order{C[3], C[2]}));
    K.Refit();
    EXPECT_EQ(Hidden(), (Order{C[3]}));
    EXPECT_EQ(C[2]->Left(), 55);
  }
}

TEST_F(ToolBarHidingTest, UpdateBracketsHoldTheFitting) {
  Add("ABCD");
  ToolBar.BeginUpdate();
  Shorten(30);
  EXPECT_TRUE(Hidden().empty());
  EXPECT_EQ(ToolBar.Width(), 85);
}

// Buttons A to C and a glow button D; 30 px short, D and C sit in the
// option window when it opens.
TEST_F(ToolBarHidingTest, UsingAControlClosesTheOptionWindow) {
  std::vector<TControl*> C;
  for (int I = 0; I < 3; ++I) {
    auto* Button = new TVadToolBarButton(&Form);
    Button->SetAutoSize(false);
    C.push_back(Button);
  }
  C.push_back(new TVadGlowButton(&Form));
  for (TControl* X : C) {
    X->SetBounds(0, 0, 23, 22);
    ToolBar.AddToolBarControl(X);
  }
  Form.SetBounds(0, 0, 400, 200);
  Form.Show();
  Shorten(30);
  ASSERT_EQ(Hidden(), (Order{C[3], C[2]}));
  struct Case {
    const char* What;
    std::function<void()> Use;
  } const Cases[] = {
      {"a shown toolbar button clicked", [&] { C[1]->Click(); }},
      {"the glow button clicked in the window", [&] { C[3]->Click(); }},
      {"a listed button marked used", [&] { ToolBar.MoveUpInRUList(C[2]); }},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.What);
    ToolBar.ShowOptionWindow(0, 0, false);
    Application->ProcessMessages();
    ASSERT_TRUE(ToolBar.OptionWindow()->Visible());
    ASSERT_NE(C[3]->Parent(), &ToolBar) << "listed in the window";
    K.Use();
    Application->ProcessMessages();
    EXPECT_FALSE(ToolBar.OptionWindow()->Visible());
    EXPECT_EQ(C[3]->Parent(), &ToolBar);
  }
  EXPECT_EQ(C[2]->Parent(), &ToolBar);
  EXPECT_EQ(ToolBar.LUHidedControls()->IndexOf(C[2]), -1) << "the marked button shows";
}

using ToolBarHidingInDockPanel = toolbar_tests::DockPanelFormTest;

// The dock panel's rows shorten the toolbar when the panel narrows.
TEST_F(ToolBarHidingInDockPanel, NarrowedPanelHidesAndWidenedShowsAgain) {
  Form.SetClientWidth(300);
  TVadToolBar& ToolBar = Docked(u"Bar");
  std::vector<TControl*> C;
  for (int I = 0; I < 4; ++I) {
    C.push_back(new TTestBlock(&Form, 23, 22));
    ToolBar.AddToolBarControl(C.back());
  }
  Form.Show();
  ASSERT_EQ(ToolBar.Width(), 115);
  Form.SetClientWidth(100);
  EXPECT_LT(ToolBar.Width(), 101);
  ASSERT_GT(ToolBar.LUHidedControls()->Count(), 0);
  EXPECT_EQ(ToolBar.LUHidedControls()->Get(0), C[3]);
  Form.SetClientWidth(300);
  EXPECT_EQ(ToolBar.LUHidedControls()->Count(), 0);
  EXPECT_EQ(ToolBar.Width(), 115);
}

}  // namespace
