// The toolbar control base and the separator: the hand-over between
// toolbars, the orientation protocol, the separator's sizes and its engraved
// line rendered to PNG.
#include <gtest/gtest.h>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/forms/Forms.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;
using toolbar_tests::PixelAt;
using toolbar_tests::RenderToPicture;

namespace {

// Sep1 has no Width or Height here, so its 10 x 22 comes from the control: 10 along the bar and
// the bar's 26 less 4 across. Button1 ends at 9 + 23 = 32, where Sep1 starts.
const char16_t* const kSeparatorForm =
    uR"(object SepForm: TForm
  Left = 0
  Top = 0
  ClientWidth = 200
  ClientHeight = 100
  Color = 15790320
  object ToolBar1: TVadToolBar
    Left = 10
    Top = 10
    Width = 100
    Height = 26
    object Button1: TVadGlowButton
      Left = 9
      Top = 2
      Width = 23
      Height = 22
    end
    object Sep1: TVadToolBarSeparator
      Left = 32
      Top = 2
    end
  end
end
)";

// A toolbar that lets every new child pass without taking it into its lists.
class TRefusingToolBar : public TVadToolBar {
 public:
  using TVadToolBar::TVadToolBar;
  // Leaving the body empty cuts off the base's bookkeeping for new children. A control can then
  // have this toolbar as its Parent and still find its own toolbar pointer unset.
  void ControlInserted(TControl*) override {}
};

class ToolBarControlTest : public testing::Test {
 protected:
  TForm Form{nullptr};
  // The form owns what these two helpers create, so the tests keep plain references and free
  // nothing; the controls go when the fixture's Form is destroyed.
  TVadToolBar& NewToolBar() { return *new TVadToolBar(&Form); }
  TVadToolBarSeparator& NewSeparator() { return *new TVadToolBarSeparator(&Form); }
};

TEST_F(ToolBarControlTest, HandOverRegistersOnceAndLetsGo) {
  TVadToolBar& a = NewToolBar();
  TVadToolBar& b = NewToolBar();
  TVadToolBarSeparator& sep = NewSeparator();

  sep.SetVadToolBar(&a);
  // The repeated call must change nothing: a second registration would raise both counts below to
  // 2.
  sep.SetVadToolBar(&a);
  EXPECT_EQ(sep.VadToolBar(), &a);
  EXPECT_EQ(sep.Parent(), &a);
  EXPECT_EQ(a.ToolBarControlCount(), 1);
  EXPECT_EQ(a.RUControls()->Count(), 1);

  // No call lets go of the first toolbar beforehand, so the setter itself has to take the
  // separator out of both lists of the old toolbar before it joins the new one.
  sep.SetVadToolBar(&b);
  EXPECT_EQ(sep.VadToolBar(), &b);
  EXPECT_EQ(a.ToolBarControlCount(), 0);
  EXPECT_EQ(a.RUControls()->Count(), 0);
  EXPECT_EQ(b.IndexOfToolBarControl(&sep), 0);

  sep.SetVadToolBar(nullptr);
  EXPECT_EQ(sep.VadToolBar(), nullptr);
  EXPECT_EQ(sep.Parent(), nullptr);
  EXPECT_EQ(b.ToolBarControlCount(), 0);
}

TEST_F(ToolBarControlTest, ParentingToAToolBarRegistersAndSetsPosition) {
  TVadToolBar& toolBar = NewToolBar();
  TVadToolBarSeparator& sep = NewSeparator();
  // Here the link is made from the other side: setting the parent alone has to register the
  // control and give it the toolbar's position.
  sep.SetParent(&toolBar);
  EXPECT_EQ(sep.VadToolBar(), &toolBar);
  EXPECT_EQ(sep.Position(), daTop);
  sep.SetParent(nullptr);
  EXPECT_EQ(sep.VadToolBar(), nullptr);
}

TEST_F(ToolBarControlTest, ToolBarThatDoesNotRegisterRaisesAndKeepsParent) {
  auto& toolBar = *new TRefusingToolBar(&Form);
  TVadToolBarSeparator& sep = NewSeparator();
  try {
    sep.SetVadToolBar(&toolBar);
    // FAIL returns from the test at once, so the two checks after the catch block run just when
    // the exception was raised.
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"VadToolBar not set");
  }
  // The exception does not roll back the parenting. Code that catches it gets a control that is a
  // child of the toolbar but has no toolbar set.
  EXPECT_EQ(sep.Parent(), &toolBar);
  EXPECT_EQ(sep.VadToolBar(), nullptr);
}

TEST_F(ToolBarControlTest, FreedControlLeavesTheToolBarLists) {
  TVadToolBar& toolBar = NewToolBar();
  auto* sep = &NewSeparator();
  sep->SetVadToolBar(&toolBar);
  // Deleting a component that the form owns is allowed: it leaves its owner's list as it dies, so
  // the form does not free it again.
  delete sep;
  EXPECT_EQ(toolBar.ToolBarControlCount(), 0);
  EXPECT_EQ(toolBar.RUControls()->Count(), 0);
}

TEST_F(ToolBarControlTest, SeparatorFitsTheToolBarThickness) {
  struct Case {
    TDockAlign Position;
    int ToolBarWidth, ToolBarHeight;
    // Across the bar the separator takes the toolbar's thickness less 4 (26 gives 22, 30 gives 26,
    // 40 gives 36); along the bar it stays at 10. On the left and right the two numbers change
    // places.
    int Width, Height;
  } const cases[] = {
      {daTop, 100, 26, 10, 22},
      {daBottom, 100, 30, 10, 26},
      {daLeft, 40, 100, 36, 10},
      {daRight, 40, 100, 36, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Position);
    // A toolbar that keeps the size it is given.
    TVadToolBar& toolBar = NewToolBar();
    toolBar.SetParent(&Form);
    toolBar.SetAutoPositionControls(false);
    TVadToolBarSeparator& sep = NewSeparator();
    sep.SetVadToolBar(&toolBar);
    // The bounds are set after the separator has joined, so the size checked below has to come
    // from the position change that follows, worked out with these bounds.
    toolBar.SetBounds(0, 0, c.ToolBarWidth, c.ToolBarHeight);
    // A detour through another position makes the next call a real change, even where the
    // separator already has the position under test. For daTop the detour is daLeft, for the
    // others daTop.
    sep.SetPosition(c.Position == daTop ? daLeft : daTop);
    sep.SetPosition(c.Position);
    EXPECT_EQ(sep.Width(), c.Width);
    EXPECT_EQ(sep.Height(), c.Height);
  }
}

TEST_F(ToolBarControlTest, SeparatorDefaultsAssignAndFixedSize) {
  TVadToolBarSeparator& sep = NewSeparator();
  EXPECT_TRUE(sep.AutoSize());
  EXPECT_EQ(sep.SeparatorStyle(), ssOffice2003);
  EXPECT_EQ(sep.LineColor(), clBtnShadow);
  // With no toolbar to measure, the separator still starts at 10 x 22, the size it would have on a
  // toolbar 26 high.
  EXPECT_EQ(sep.BoundsRect(), Bounds(0, 0, 10, 22));

  TVadToolBarSeparator& other = NewSeparator();
  other.SetSeparatorStyle(ssBlank);
  other.SetLineColor(clRed);
  sep.Assign(other);
  EXPECT_EQ(sep.SeparatorStyle(), ssBlank);
  EXPECT_EQ(sep.LineColor(), clRed);

  sep.SetAutoSize(false);
  // With AutoSize off, turning to a vertical position must not swap or refit the sides.
  sep.SetPosition(daLeft);
  EXPECT_EQ(sep.BoundsRect(), Bounds(0, 0, 10, 22));
}

// A separator read with its toolbar from a text form, painted as an
// engraved line, then blank at the same size.
TEST(ToolBarSeparatorPaint, EngravedLineAndBlank) {
  // The form reader finds classes by name, so the three registrations have to come before the form
  // text is read.
  RegisterToolBarClasses();
  RegisterToolBarControlClasses();
  RegisterGlowButtonClasses();
  auto form = toolbar_tests::ShowTextForm(kSeparatorForm);
  auto& toolBar = *static_cast<TVadToolBar*>(form->FindComponent(u"ToolBar1"));
  auto& sep = *static_cast<TVadToolBarSeparator*>(form->FindComponent(u"Sep1"));
  ASSERT_EQ(sep.VadToolBar(), &toolBar);
  sep.SetLineColor(clRed);
  // Left and Top come from the form text, the size from the automatic fit. The pixel probes below
  // count on these bounds, so a mismatch ends the test here.
  ASSERT_EQ(sep.BoundsRect(), Bounds(32, 2, 10, 22));

  auto picture = RenderToPicture(sep, "toolbar-separator.png");
  // x = 5: red from y 3 up to (not including) 19; white at x 6 from 4 to 20.
  EXPECT_EQ(PixelAt(*picture, 5, 3), clRed);
  EXPECT_EQ(PixelAt(*picture, 5, 18), clRed);
  EXPECT_NE(PixelAt(*picture, 5, 19), clRed);
  EXPECT_NE(PixelAt(*picture, 5, 2), clRed);
  EXPECT_EQ(PixelAt(*picture, 6, 4), clWhite);
  EXPECT_EQ(PixelAt(*picture, 6, 19), clWhite);

  sep.SetSeparatorStyle(ssBlank);
  auto blank = RenderToPicture(sep, "toolbar-separator-blank.png");
  EXPECT_EQ(sep.BoundsRect(), Bounds(32, 2, 10, 22));
  // Column 5 is searched over the full height of 22, since it is the column that held the red line
  // before the style changed.
  for (int y = 0; y < 22; ++y) EXPECT_NE(PixelAt(*blank, 5, y), clRed) << y;
}

}  // namespace
