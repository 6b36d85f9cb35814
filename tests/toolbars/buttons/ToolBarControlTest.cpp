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

const char16_t* const kSeparatorForm = uR"(object SepForm: TForm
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
  void ControlInserted(TControl*) override {}
};

class ToolBarControlTest : public testing::Test {
 protected:
  TForm Form{nullptr};
  TVadToolBar& NewToolBar() { return *new TVadToolBar(&Form); }
  TVadToolBarSeparator& NewSeparator() { return *new TVadToolBarSeparator(&Form); }
};

TEST_F(ToolBarControlTest, HandOverRegistersOnceAndLetsGo) {
  TVadToolBar& A = NewToolBar();
  TVadToolBar& B = NewToolBar();
  TVadToolBarSeparator& Sep = NewSeparator();

  Sep.SetVadToolBar(&A);
  Sep.SetVadToolBar(&A);
  EXPECT_EQ(Sep.VadToolBar(), &A);
  EXPECT_EQ(Sep.Parent(), &A);
  EXPECT_EQ(A.ToolBarControlCount(), 1);
  EXPECT_EQ(A.RUControls()->Count(), 1);

  Sep.SetVadToolBar(&B);
  EXPECT_EQ(Sep.VadToolBar(), &B);
  EXPECT_EQ(A.ToolBarControlCount(), 0);
  EXPECT_EQ(A.RUControls()->Count(), 0);
  EXPECT_EQ(B.IndexOfToolBarControl(&Sep), 0);

  Sep.SetVadToolBar(nullptr);
  EXPECT_EQ(Sep.VadToolBar(), nullptr);
  EXPECT_EQ(Sep.Parent(), nullptr);
  EXPECT_EQ(B.ToolBarControlCount(), 0);
}

TEST_F(ToolBarControlTest, ParentingToAToolBarRegistersAndSetsPosition) {
  TVadToolBar& ToolBar = NewToolBar();
  TVadToolBarSeparator& Sep = NewSeparator();
  Sep.SetParent(&ToolBar);
  EXPECT_EQ(Sep.VadToolBar(), &ToolBar);
  EXPECT_EQ(Sep.Position(), daTop);
  Sep.SetParent(nullptr);
  EXPECT_EQ(Sep.VadToolBar(), nullptr);
}

TEST_F(ToolBarControlTest, ToolBarThatDoesNotRegisterRaisesAndKeepsParent) {
  auto& ToolBar = *new TRefusingToolBar(&Form);
  TVadToolBarSeparator& Sep = NewSeparator();
  try {
    Sep.SetVadToolBar(&ToolBar);
    FAIL() << "no exception";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), u"VadToolBar not set");
  }
  EXPECT_EQ(Sep.Parent(), &ToolBar);
  EXPECT_EQ(Sep.VadToolBar(), nullptr);
}

TEST_F(ToolBarControlTest, FreedControlLeavesTheToolBarLists) {
  TVadToolBar& ToolBar = NewToolBar();
  auto* Sep = &NewSeparator();
  Sep->SetVadToolBar(&ToolBar);
  delete Sep;
  EXPECT_EQ(ToolBar.ToolBarControlCount(), 0);
  EXPECT_EQ(ToolBar.RUControls()->Count(), 0);
}

TEST_F(ToolBarControlTest, SeparatorFitsTheToolBarThickness) {
  struct Case {
    TDockAlign Position;
    int ToolBarWidth, ToolBarHeight;
    int Width, Height;
  } const Cases[] = {
      {daTop, 100, 26, 10, 22},
      {daBottom, 100, 30, 10, 26},
      {daLeft, 40, 100, 36, 10},
      {daRight, 40, 100, 36, 10},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Position);
    // A toolbar that keeps the size it is given.
    TVadToolBar& ToolBar = NewToolBar();
    ToolBar.SetParent(&Form);
    ToolBar.SetAutoPositionControls(false);
    TVadToolBarSeparator& Sep = NewSeparator();
    Sep.SetVadToolBar(&ToolBar);
    ToolBar.SetBounds(0, 0, C.ToolBarWidth, C.ToolBarHeight);
    Sep.SetPosition(C.Position == daTop ? daLeft : daTop);
    Sep.SetPosition(C.Position);
    EXPECT_EQ(Sep.Width(), C.Width);
    EXPECT_EQ(Sep.Height(), C.Height);
  }
}

TEST_F(ToolBarControlTest, SeparatorDefaultsAssignAndFixedSize) {
  TVadToolBarSeparator& Sep = NewSeparator();
  EXPECT_TRUE(Sep.AutoSize());
  EXPECT_EQ(Sep.SeparatorStyle(), ssOffice2003);
  EXPECT_EQ(Sep.LineColor(), clBtnShadow);
  EXPECT_EQ(Sep.BoundsRect(), Bounds(0, 0, 10, 22));

  TVadToolBarSeparator& Other = NewSeparator();
  Other.SetSeparatorStyle(ssBlank);
  Other.SetLineColor(clRed);
  Sep.Assign(Other);
  EXPECT_EQ(Sep.SeparatorStyle(), ssBlank);
  EXPECT_EQ(Sep.LineColor(), clRed);

  Sep.SetAutoSize(false);
  Sep.SetPosition(daLeft);
  EXPECT_EQ(Sep.BoundsRect(), Bounds(0, 0, 10, 22));
}

// A separator read with its toolbar from a text form, painted as an
// engraved line, then blank at the same size.
TEST(ToolBarSeparatorPaint, EngravedLineAndBlank) {
  RegisterToolBarClasses();
  RegisterToolBarControlClasses();
  RegisterGlowButtonClasses();
  auto Form = toolbar_tests::ShowTextForm(kSeparatorForm);
  auto& ToolBar = *static_cast<TVadToolBar*>(Form->FindComponent(u"ToolBar1"));
  auto& Sep = *static_cast<TVadToolBarSeparator*>(Form->FindComponent(u"Sep1"));
  ASSERT_EQ(Sep.VadToolBar(), &ToolBar);
  Sep.SetLineColor(clRed);
  ASSERT_EQ(Sep.BoundsRect(), Bounds(32, 2, 10, 22));

  auto Picture = RenderToPicture(Sep, "toolbar-separator.png");
  // x = 5: red from y 3 up to (not including) 19; white at x 6 from 4 to 20.
  EXPECT_EQ(PixelAt(*Picture, 5, 3), clRed);
  EXPECT_EQ(PixelAt(*Picture, 5, 18), clRed);
  EXPECT_NE(PixelAt(*Picture, 5, 19), clRed);
  EXPECT_NE(PixelAt(*Picture, 5, 2), clRed);
  EXPECT_EQ(PixelAt(*Picture, 6, 4), clWhite);
  EXPECT_EQ(PixelAt(*Picture, 6, 19), clWhite);

  Sep.SetSeparatorStyle(ssBlank);
  auto Blank = RenderToPicture(Sep, "toolbar-separator-blank.png");
  EXPECT_EQ(Sep.BoundsRect(), Bounds(32, 2, 10, 22));
  for (int Y = 0; Y < 22; ++Y) EXPECT_NE(PixelAt(*Blank, 5, Y), clRed) << Y;
}

}  // namespace
