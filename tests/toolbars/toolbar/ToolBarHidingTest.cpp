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

// Shared ground for the tests on a directly docked toolbar. The form comes first because the dock
// and the toolbar are built with it as owner and are held by plain references: the form frees
// them, so a test must not delete them. The expected numbers add up along the line: a grip of 9,
// 23 for each control, 8 for each separator and 14 for the popup indicator, so four controls make
// 9 + 92 + 14 = 115.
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
  std::vector<TControl*> Add(const char* layout) { return Add(ToolBar, layout); }
  // Only '|' is looked at; other characters just stand for one block each. Separators take an
  // index too, so for "AB|CD" the result holds the separator at 2, C at 3 and D at 4.
  std::vector<TControl*> Add(TVadToolBar& bar, const char* layout) {
    std::vector<TControl*> controls;
    for (const char* p = layout; *p; ++p) {
      TControl* c = new TTestBlock(&Form, 23, 22);
      if (*p == '|') {
        auto* sep = new TVadToolBarSeparator(&Form);
        // With auto-sizing off the separator keeps the 8 by 22 given next, which the expected
        // positions rely on.
        sep->SetAutoSize(false);
        sep->SetBounds(0, 0, 8, 22);
        delete c;
        c = sep;
      }
      EXPECT_GE(bar.AddToolBarControl(c), 0);
      controls.push_back(c);
    }
    return controls;
  }
  std::vector<TControl*> Hidden() const { return Hidden(ToolBar); }
  // Copies the list in its own order, the control hidden first at index 0. Comparing with an Order
  // therefore checks the sequence of hiding as well as which controls are hidden.
  static std::vector<TControl*> Hidden(const TVadToolBar& bar) {
    std::vector<TControl*> result;
    for (int i = 0; i < bar.LUHidedControls()->Count(); ++i)
      result.push_back(static_cast<TControl*>(bar.LUHidedControls()->Get(i)));
    return result;
  }
  // A negative amount lengthens the toolbar.
  void Shorten(int by) { ToolBar.SetWidth(ToolBar.Width() - by); }
};

using Order = std::vector<TControl*>;

TEST_F(ToolBarHidingTest, ShorteningHidesLeastRecentlyUsedAndLengtheningShowsTheLatestHidden) {
  auto c = Add("ABCD");
  ASSERT_EQ(ToolBar.Width(), 115);
  EXPECT_TRUE(Hidden().empty()) << "the last control ends at the limit";

  // At 85 wide the controls must end by 85 - 14 = 71. B ends at 55 but C would end at 78, so D
  // goes first and then C.
  Shorten(30);
  EXPECT_EQ(Hidden(), (Order{c[3], c[2]}));
  EXPECT_EQ(c[1]->Left(), 32);
  EXPECT_GT(c[2]->Top(), ToolBar.Height()) << "hidden controls are out of sight";
  EXPECT_GT(c[3]->Top(), ToolBar.Height());

  // Now 108 wide with the limit at 94: C, the last one hidden, ends at 78 and returns, while D
  // would end at 101 and stays hidden.
  Shorten(-23);
  EXPECT_EQ(Hidden(), (Order{c[3]}));
  EXPECT_EQ(c[2]->Left(), 55);
  EXPECT_EQ(c[2]->Top(), 2);
}

TEST_F(ToolBarHidingTest, ClickedButtonIsHiddenLast) {
  std::vector<TVadToolBarButton*> b;
  for (const char16_t* caption : {u"A", u"B", u"C", u"D"}) {
    b.push_back(new TVadToolBarButton(&Form));
    // Without this the caption could decide the width, and the 23 asserted below would not hold.
    b.back()->SetAutoSize(false);
    b.back()->SetCaption(caption);
    b.back()->SetShowCaption(true);
    b.back()->SetBounds(0, 0, 23, 22);
    ToolBar.AddToolBarControl(b.back());
  }
  // The click is synthetic input aimed at a point inside the button, so the form is shown and its
  // messages are handled before it is sent.
  Form.SetBounds(0, 0, 400, 200);
  Form.Show();
  Application->ProcessMessages();
  ASSERT_EQ(b[1]->Width(), 23);
  InputClick(*b[1], TPoint(5, 5));
  EXPECT_EQ(ToolBar.RUControls()->Get(0), b[1]);
  EXPECT_TRUE(Hidden().empty());

  // The limit is 60 - 14 = 46, enough for one button. B was moved to the front of the usage list
  // by the click, so D, C and A go and B slides to the grip.
  ToolBar.SetWidth(60);
  EXPECT_EQ(Hidden(), (Order{b[3], b[2], b[0]}));
  EXPECT_EQ(b[1]->Left(), 9);
  toolbar_tests::RenderToPicture(Dock, "toolbar-hiding-after-click.png");
}

// A, B, a separator, C, D: the separator goes and comes with C.
TEST_F(ToolBarHidingTest, SeparatorFollowsTheLastControlOfItsGroup) {
  auto c = Add("AB|CD");
  ASSERT_EQ(ToolBar.Width(), 123);
  Shorten(40);
  EXPECT_EQ(Hidden(), (Order{c[4], c[3], c[2]}));

  // 83 wide: 14 px free after B.
  struct Case {
    const char* What;
    int Lengthen;
    Order Expected;
  } const cases[] = {
      {"room for a button but not the separator", 12, {c[4], c[3], c[2]}},
      {"room for a button and the separator", 17, {c[4]}},
  };
  // Widths are counted from 83, not from the previous case, but the hidden list carries over. With
  // 12 more, 26 px are free and C with its separator needs 8 + 23 = 31; with 17 more, exactly 31
  // are free.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.What);
    ToolBar.SetWidth(83 + k.Lengthen);
    EXPECT_EQ(Hidden(), k.Expected);
  }
  EXPECT_EQ(c[2]->Left(), 55);
  EXPECT_EQ(c[3]->Left(), 63);
}

// At 83 wide the controls have 69 - 9 = 60 px. A, B, the separator and D would need 77; dropping B
// leaves 23 + 8 + 23 = 54. The separator stays because D is now the shown control of its group.
TEST_F(ToolBarHidingTest, MarkingAHiddenControlShowsItWithItsSeparator) {
  auto c = Add("AB|CD");
  Shorten(40);
  ASSERT_EQ(Hidden(), (Order{c[4], c[3], c[2]}));
  ToolBar.MoveUpInRUList(c[4]);
  EXPECT_EQ(ToolBar.RUControls()->Get(0), c[4]);
  EXPECT_EQ(Hidden(), (Order{c[3], c[1]})) << "D shows after the separator; B makes room";
  EXPECT_EQ(c[2]->Left(), 32);
  EXPECT_EQ(c[4]->Left(), 40);
}

TEST_F(ToolBarHidingTest, EveryControlHiddenShowsAgainWhatFits) {
  auto c = Add("ABCD");
  ToolBar.SetWidth(80);
  // Fills the hidden list by hand in the order in which hiding would have done it, so A is the
  // latest hidden and the first to be tried again by FitControls.
  ToolBar.LUHidedControls()->Clear();
  for (TControl* x : {c[3], c[2], c[1], c[0]}) ToolBar.LUHidedControls()->Add(x);
  ToolBar.FitControls();
  EXPECT_EQ(Hidden(), (Order{c[3], c[2]})) << "80 - 14 - 7 between grip and indicator takes A and B";
  EXPECT_EQ(c[0]->Left(), 9);
  EXPECT_EQ(c[1]->Left(), 32);
}

TEST_F(ToolBarHidingTest, FullSizeAndFloatingAreNeverFitted) {
  auto c = Add("ABCD");
  Shorten(30);
  ASSERT_EQ(Hidden().size(), 2u);
  // Switching to full size brings back what was already hidden, and the later narrowing to 60
  // hides nothing.
  ToolBar.SetFullSize(true);
  EXPECT_TRUE(Hidden().empty());
  ToolBar.SetWidth(60);
  EXPECT_TRUE(Hidden().empty());

  auto& host = *new toolbar_tests::TTestHost(&Form, hkFloatingWindow);
  host.SetParent(&Form);
  auto& floating = *new TVadToolBar(&Form);
  floating.SetParent(&host);
  Add(floating, "ABCD");
  ASSERT_EQ(floating.ToolBarState(), tsFloating);
  floating.SetWidth(30);
  EXPECT_TRUE(Hidden(floating).empty());
}

// Hidden controls put back on the list behind the layout's back: the first
// paint gives back what fits in the free room measured along the width.
TEST_F(ToolBarHidingTest, FirstPaintRefitsWithTheRoomAcrossTheWidth) {
  struct Case {
    TDockAlign Position;
    bool CBack;
    const char* Picture;
  } const cases[] = {
      {daTop, true, "toolbar-hiding-first-paint.png"},
      // 26 - 14 - (2 + 23) is no room, though the length could take C.
      {daLeft, false, "toolbar-hiding-first-paint-vertical.png"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Picture);
    auto& bar = *new TVadToolBar(&Form);
    bar.SetParent(&Dock);
    auto c = Add(bar, "ABCD");
    bar.SetPosition(k.Position);
    const bool horizontal = k.Position == daTop;
    const int length = horizontal ? bar.Width() : bar.Height();
    // The length runs along the height when the bar stands at the left, so both cases share the
    // steps below.
    const auto setLength = [&](int l) { horizontal ? bar.SetWidth(l) : bar.SetHeight(l); };
    setLength(length - 30);
    ASSERT_EQ(Hidden(bar), (Order{c[3], c[2]}));
    // Seven short of full length hides D alone in both directions. Upright, the controls take 22
    // each: the limit is 104 - 14 = 90, C ends at 75 and D would end at 97.
    setLength(length - 7);
    ASSERT_EQ(Hidden(bar), (Order{c[3]}));
    // Adding to the list directly does not lay the bar out, so C counts as hidden until the
    // painting below refits it.
    bar.LUHidedControls()->Add(c[2]);
    toolbar_tests::RenderToPicture(bar, k.Picture);
    EXPECT_EQ(Hidden(bar), (k.CBack ? Order{c[3]} : Order{c[3], c[2]}));
  }
}

// 108 wide with D hidden; C put back on the list leaves room for it.
TEST_F(ToolBarHidingTest, EveryRefitShowsWhatFits) {
  auto c = Add("ABCD");
  struct Case {
    const char* What;
    std::function<void()> Refit;
  } const cases[] = {
      {"Update", [&] { ToolBar.Update(); }},
      {"EndUpdate without BeginUpdate", [&] { ToolBar.EndUpdate(); }},
      {"a styler change of kind 5", [&] { ToolBar.ToolBarStylerChanged(5); }},
      {"MoveUpInRUList", [&] { ToolBar.MoveUpInRUList(c[0]); }},
      {"a control moved", [&] { c[0]->SetTop(3); }},
  };
  // Two steps are needed: the first hides D and C, the second gives C back, leaving D as the one
  // hidden control every case starts from.
  Shorten(30);
  Shorten(-23);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.What);
    // Each case must end with C shown again, since the next one adds it to the list anew and would
    // otherwise find it there twice.
    ToolBar.LUHidedControls()->Add(c[2]);
    ASSERT_EQ(Hidden(), (Order{c[3], c[2]}));
    k.Refit();
    EXPECT_EQ(Hidden(), (Order{c[3]}));
    EXPECT_EQ(c[2]->Left(), 55);
  }
}

// The width changes at once inside the bracket; only the hiding waits.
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
  std::vector<TControl*> c;
  for (int i = 0; i < 3; ++i) {
    auto* button = new TVadToolBarButton(&Form);
    button->SetAutoSize(false);
    c.push_back(button);
  }
  c.push_back(new TVadGlowButton(&Form));
  for (TControl* x : c) {
    x->SetBounds(0, 0, 23, 22);
    ToolBar.AddToolBarControl(x);
  }
  Form.SetBounds(0, 0, 400, 200);
  Form.Show();
  Shorten(30);
  ASSERT_EQ(Hidden(), (Order{c[3], c[2]}));
  struct Case {
    const char* What;
    std::function<void()> Use;
  } const cases[] = {
      {"a shown toolbar button clicked", [&] { c[1]->Click(); }},
      {"the glow button clicked in the window", [&] { c[3]->Click(); }},
      {"a listed button marked used", [&] { ToolBar.MoveUpInRUList(c[2]); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.What);
    // Opening the window moves the hidden controls out of the toolbar, which the parent check on D
    // confirms. After the use, D must have the toolbar as parent again, even where it remains
    // hidden.
    ToolBar.ShowOptionWindow(0, 0, false);
    Application->ProcessMessages();
    ASSERT_TRUE(ToolBar.OptionWindow()->Visible());
    ASSERT_NE(c[3]->Parent(), &ToolBar) << "listed in the window";
    k.Use();
    Application->ProcessMessages();
    EXPECT_FALSE(ToolBar.OptionWindow()->Visible());
    EXPECT_EQ(c[3]->Parent(), &ToolBar);
  }
  // Marking C was the last case, so its effect on the hidden list can be checked only after the
  // loop.
  EXPECT_EQ(c[2]->Parent(), &ToolBar);
  EXPECT_EQ(ToolBar.LUHidedControls()->IndexOf(c[2]), -1) << "the marked button shows";
}

using ToolBarHidingInDockPanel = toolbar_tests::DockPanelFormTest;

// The dock panel's rows shorten the toolbar when the panel narrows.
TEST_F(ToolBarHidingInDockPanel, NarrowedPanelHidesAndWidenedShowsAgain) {
  Form.SetClientWidth(300);
  TVadToolBar& toolBar = Docked(u"Bar");
  std::vector<TControl*> c;
  for (int i = 0; i < 4; ++i) {
    c.push_back(new TTestBlock(&Form, 23, 22));
    toolBar.AddToolBarControl(c.back());
  }
  Form.Show();
  ASSERT_EQ(toolBar.Width(), 115);
  // The toolbar's width is not set here: it follows from the panel's row, and so does the return
  // to 115 below.
  Form.SetClientWidth(100);
  EXPECT_LT(toolBar.Width(), 101);
  ASSERT_GT(toolBar.LUHidedControls()->Count(), 0);
  EXPECT_EQ(toolBar.LUHidedControls()->Get(0), c[3]);
  Form.SetClientWidth(300);
  EXPECT_EQ(toolBar.LUHidedControls()->Count(), 0);
  EXPECT_EQ(toolBar.Width(), 115);
}

}  // namespace
