// A toolbar dragged by its grip with the mouse: along its row, out of its
// dock panel into a floating window, into another dock panel, and back again
// by the floating caption; what stops a drag; the floating caption's buttons.
#include <gtest/gtest.h>

#include "tests/toolbars/support/ToolBarDragScene.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/buttons/VadToolBarButton.h"

using namespace vad_toolbar;
using namespace toolbar_tests;

namespace {

// The grip's middle, in toolbar coordinates.
const TPoint kGrip(3, 12);

class ToolBarDragTest : public testing::Test, protected TDragScene {
 protected:
  // The screen point Dy pixels above the top panel (below for positive Dy), Dx from the grab.
  TPoint AbovePanel(int Dx, int Dy) const {
    const TPoint Grab = ToolBar->ClientToScreen(kGrip);
    return TPoint(Grab.X + Dx, Top.ClientToScreen(TPoint(0, 0)).Y + Dy);
  }
  void DragGrip(const std::vector<TPoint>& Points) { DragThrough(*ToolBar, kGrip, Points); }
};

TEST_F(ToolBarDragTest, DraggedAboveThePanelFloatsOnlyPastTheMargin) {
  struct {
    int Dy;
    bool AllowFloating, CanFloat, Floats;
  } const Cases[] = {
      {-20, true, true, false},
      {-27, true, true, true},
      {-27, false, true, false},
      {-27, true, false, false},
  };
  for (const auto& Case : Cases) {
    TDragScene S;
    S.ToolBar->SetAllowFloating(Case.AllowFloating);
    S.ToolBar->OnCanFloat = [&](TPersistent*, bool& Allow) { Allow = Case.CanFloat; };
    const TPoint Grab = S.ToolBar->ClientToScreen(kGrip);
    const int PanelTop = S.Top.ClientToScreen(TPoint(0, 0)).Y;
    DragThrough(*S.ToolBar, kGrip, {TPoint(Grab.X, PanelTop - 10), TPoint(Grab.X, PanelTop + Case.Dy)});
    SCOPED_TRACE(testing::Message() << Case.Dy << " " << Case.AllowFloating << Case.CanFloat);
    EXPECT_EQ(S.ToolBar->ToolBarState(), Case.Floats ? tsFloating : tsDocked);
    EXPECT_EQ(S.ToolBar->FloatingWindow() != nullptr, Case.Floats);
    EXPECT_EQ(S.ToolBar->Parent() == &S.Top, !Case.Floats);
    EXPECT_FALSE(S.ToolBar->Dragging());
    EXPECT_EQ(GetCapture(), nullptr);
  }
}

TEST_F(ToolBarDragTest, FloatsAtThePointerAndFollowsIt) {
  const TPoint Out = AbovePanel(0, -40);
  DragGrip({Out, TPoint(Out.X + 30, Out.Y - 20)});
  ASSERT_EQ(ToolBar->ToolBarState(), tsFloating);
  TFloatingWindow* Window = ToolBar->FloatingWindow();
  ASSERT_NE(Window, nullptr);
  EXPECT_TRUE(Window->Visible());
  // The grab point stays under the pointer once the window moves with it.
  EXPECT_EQ(ToolBar->ClientToScreen(kGrip), TPoint(Out.X + 30, Out.Y - 20));
  RenderToPicture(*Window, "toolbar-dragged-floating.png");
}

TEST_F(ToolBarDragTest, DraggedAlongTheRowAndIntoAnotherRow) {
  const int Left = ToolBar->Left();
  const TPoint Grab = ToolBar->ClientToScreen(kGrip);
  DragGrip({TPoint(Grab.X + 60, Grab.Y), TPoint(Grab.X + 100, Grab.Y)});
  EXPECT_EQ(ToolBar->Left(), Left + 100);
  EXPECT_EQ(ToolBar->Parent(), &Top);
  // A second toolbar has a row of its own below; dragged down into it, the first joins it.
  TVadToolBar* Second = AddToolBar(Top, u"ToolBar2", 2, 23);
  ASSERT_EQ(Top.RowCount(), 2);
  const int SecondRowTop = Top.Rows().Items(Second->Row())->RowRect().Top;
  const TPoint Now = ToolBar->ClientToScreen(kGrip);
  DragGrip({TPoint(Now.X, Top.ClientToScreen(TPoint(0, SecondRowTop + 12)).Y)});
  EXPECT_EQ(ToolBar->ToolBarState(), tsDocked);
  EXPECT_EQ(Top.RowCount(), 1);
  EXPECT_EQ(ToolBar->Row(), Second->Row());
  RenderToPicture(Form, "toolbar-dragged-rows.png");
}

TEST_F(ToolBarDragTest, DraggedIntoTheOtherPanelDocksThere) {
  const TPoint Into = Bottom.ClientToScreen(TPoint(40, 1));
  DragGrip({AbovePanel(0, -40), Into});
  EXPECT_EQ(ToolBar->Parent(), &Bottom);
  EXPECT_EQ(ToolBar->ToolBarState(), tsDocked);
  EXPECT_EQ(ToolBar->VadDockPanel(), &Bottom);
  EXPECT_EQ(ToolBar->FloatingWindow(), nullptr);
  EXPECT_EQ(Top.VadToolBarCount(), 0);
  EXPECT_EQ(Bottom.VadToolBarCount(), 1);
}

TEST_F(ToolBarDragTest, DockModeAndDockableToLimitTheTargets) {
  struct {
    TDockMode Mode;
    bool BottomAllowed;
    bool DocksBelow;
  } const Cases[] = {
      {dmAll, true, true},
      {dmAllParentDockPanels, true, true},
      {dmParentDockPanelOnly, true, false},
      {dmAll, false, false},
  };
  for (const auto& Case : Cases) {
    TDragScene S;
    S.ToolBar->SetDockMode(Case.Mode);
    if (!Case.BottomAllowed) S.ToolBar->SetDockableTo(TDockableTo{daLeft, daTop, daRight});
    const TPoint Grab = S.ToolBar->ClientToScreen(kGrip);
    DragThrough(*S.ToolBar, kGrip, {TPoint(Grab.X, Grab.Y - 60), S.Bottom.ClientToScreen(TPoint(40, 1))});
    SCOPED_TRACE(testing::Message() << Case.Mode << Case.BottomAllowed);
    EXPECT_EQ(S.ToolBar->Parent() == &S.Bottom, Case.DocksBelow);
    EXPECT_EQ(S.ToolBar->ToolBarState(), Case.DocksBelow ? tsDocked : tsFloating);
  }
}

TEST_F(ToolBarDragTest, FloatingCaptionDragsTheWindowAndDocksAgain) {
  DragGrip({AbovePanel(0, -60)});
  ASSERT_EQ(ToolBar->ToolBarState(), tsFloating);
  TFloatingWindow* Window = ToolBar->FloatingWindow();
  const TPoint Caption(10, 5);
  const TPoint From = ToolBar->ClientToScreen(Caption);
  DragThrough(*ToolBar, Caption, {TPoint(From.X + 15, From.Y - 10)});
  EXPECT_EQ(ToolBar->ClientToScreen(Caption), TPoint(From.X + 15, From.Y - 10));
  EXPECT_EQ(ToolBar->FloatingWindow(), Window);
  EXPECT_EQ(Screen->Cursor(), crDefault);
  // Onto the top panel: docked there again and the window goes.
  DragThrough(*ToolBar, Caption, {Top.ClientToScreen(TPoint(80, 5))});
  EXPECT_EQ(ToolBar->Parent(), &Top);
  EXPECT_EQ(ToolBar->ToolBarState(), tsDocked);
  EXPECT_EQ(ToolBar->FloatingWindow(), nullptr);
  EXPECT_EQ(ToolBar->Height(), 26);
}

TEST_F(ToolBarDragTest, LockedGripNeitherDragsNorChangesTheCursor) {
  ToolBar->SetLocked(true);
  const int Left = ToolBar->Left();
  InputMouseMove(*ToolBar, kGrip);
  Application->ProcessMessages();
  EXPECT_NE(ToolBar->Cursor(), crSizeAll);
  DragGrip({AbovePanel(100, -60)});
  EXPECT_EQ(ToolBar->Left(), Left);
  EXPECT_EQ(ToolBar->ToolBarState(), tsDocked);
  ToolBar->SetLocked(false);
  InputMouseMove(*ToolBar, kGrip);
  Application->ProcessMessages();
  EXPECT_EQ(ToolBar->Cursor(), crSizeAll);
  // Between the grip and the first control.
  InputMouseMove(*ToolBar, TPoint(8, 12));
  Application->ProcessMessages();
  EXPECT_EQ(ToolBar->Cursor(), crDefault);
  // Leaving the toolbar from its grip gives the cursor back too.
  InputMouseMove(*ToolBar, kGrip);
  Application->ProcessMessages();
  ASSERT_EQ(ToolBar->Cursor(), crSizeAll);
  InputMouseLeave(*ToolBar);
  Application->ProcessMessages();
  EXPECT_EQ(ToolBar->Cursor(), crDefault);
}

TEST_F(ToolBarDragTest, ReleaseOnTheGripIsNoClick) {
  int Clicks = 0;
  ToolBar->OnClick = [&](TPersistent*) { ++Clicks; };
  ToolBar->SetLocked(true);
  InputClick(*ToolBar, kGrip);
  EXPECT_EQ(Clicks, 0);
  InputClick(*ToolBar, TPoint(8, 12));
  EXPECT_EQ(Clicks, 1);
}

// The floating caption's buttons light up under the mouse and go dark when it leaves.
TEST_F(ToolBarDragTest, FloatingCaptionButtonsTrackTheMouse) {
  ToolBar->SetToolBarFloating(TPoint(200, 200));
  Application->ProcessMessages();
  for (const TRect Button : {ToolBar->GetCustomizeButtonRect(), ToolBar->GetCloseButtonRect()}) {
    const TPoint Inside(Button.Left + 2, Button.Top + 2);
    const TColor Plain = PixelAt(*RenderToPicture(*ToolBar, "floating-caption-plain.png"), Inside.X, Inside.Y);
    InputMouseMove(*ToolBar, Inside);
    Application->ProcessMessages();
    EXPECT_NE(PixelAt(*RenderToPicture(*ToolBar, "floating-caption-hot.png"), Inside.X, Inside.Y), Plain);
    InputMouseLeave(*ToolBar);
    Application->ProcessMessages();
    EXPECT_EQ(PixelAt(*RenderToPicture(*ToolBar, "floating-caption-left.png"), Inside.X, Inside.Y), Plain);
  }
}

TEST_F(ToolBarDragTest, CloseButtonDocksAgainOrHides) {
  for (const bool AutoDock : {true, false}) {
    TDragScene S;
    S.ToolBar->SetAutoDockOnClose(AutoDock);
    int Closed = 0;
    S.ToolBar->OnClose = [&](TPersistent*) { ++Closed; };
    S.ToolBar->SetToolBarFloating(TPoint(200, 200));
    Application->ProcessMessages();
    const TRect Close = S.ToolBar->GetCloseButtonRect();
    ASSERT_FALSE(Close.IsEmpty());
    InputClick(*S.ToolBar, TPoint(Close.Left + 3, Close.Top + 3));
    SCOPED_TRACE(AutoDock);
    EXPECT_EQ(S.ToolBar->Parent() == &S.Top, AutoDock);
    EXPECT_EQ(S.ToolBar->ToolBarState(), AutoDock ? tsDocked : tsFloating);
    EXPECT_EQ(S.ToolBar->Visible(), AutoDock);
    EXPECT_EQ(Closed, AutoDock ? 0 : 1);
  }
}

// The button under a point, its edges included; hidden and disabled ones are passed over.
TEST_F(ToolBarDragTest, ButtonAtPosFindsVisibleEnabledButtons) {
  TDragScene S(0);
  std::vector<TVadToolBarButton*> Buttons;
  for (int I = 0; I < 3; ++I) {
    auto* B = new TVadToolBarButton(&S.Form);
    B->SetAutoSize(false);
    B->SetBounds(0, 0, 23, 22);
    S.ToolBar->AddToolBarControl(B);
    Buttons.push_back(B);
  }
  Buttons[1]->SetEnabled(false);
  const TRect First = Buttons[0]->BoundsRect(), Third = Buttons[2]->BoundsRect();
  struct {
    TPoint At;
    TVadCustomToolBarButton* Found;
  } const Cases[] = {
      {TPoint(First.Left, First.Top), Buttons[0]},
      {TPoint(First.Right, First.Bottom), Buttons[0]},
      {TPoint(First.Right + 5, 10), nullptr},
      {TPoint(Third.Left + 5, 10), Buttons[2]},
      {TPoint(3, 10), nullptr},
  };
  for (const auto& Case : Cases) EXPECT_EQ(S.ToolBar->ButtonAtPos(Case.At.X, Case.At.Y), Case.Found) << Case.At.X;
  Buttons[2]->SetVisible(false);
  EXPECT_EQ(S.ToolBar->ButtonAtPos(Third.Left + 5, 10), nullptr);
}

// A toolbar docked down the form's left edge leaves its panel sideways.
TEST_F(ToolBarDragTest, VerticalToolbarFloatsPastThePanelsSide) {
  for (const int Dx : {20, 27}) {
    TDragScene S(0);
    auto& Side = *new TVadDockPanel(&S.Form);
    Side.SetAlign(daLeft);
    Side.SetParent(&S.Form);
    TVadToolBar* T = S.AddToolBar(Side, u"Upright", 3, 23);
    Application->ProcessMessages();
    ASSERT_FALSE(T->IsHorizontalToolBar());
    const TPoint Grab = T->ClientToScreen(TPoint(12, 3));
    const int PanelRight = Side.ClientToScreen(TPoint(Side.Width(), 0)).X;
    DragThrough(*T, TPoint(12, 3), {TPoint(PanelRight + Dx, Grab.Y)});
    EXPECT_EQ(T->ToolBarState(), Dx > 26 ? tsFloating : tsDocked) << Dx;
    EXPECT_EQ(T->IsHorizontalToolBar(), Dx > 26) << "a floating toolbar lies flat";
  }
}

TEST_F(ToolBarDragTest, OptionButtonsTellWhereTheOptionsOpen) {
  for (const bool Floating : {false, true}) {
    TDragScene S;
    TVadToolBar& T = *S.ToolBar;
    if (Floating) T.SetToolBarFloating(TPoint(200, 200));
    Application->ProcessMessages();
    TPoint Client, ScreenPoint;
    int Calls = 0;
    T.OnOptionClick = [&](TPersistent*, TPoint C, TPoint P) {
      Client = C;
      ScreenPoint = P;
      ++Calls;
    };
    const TRect Option = T.GetCustomizeButtonRect();
    InputClick(T, Floating ? TPoint(Option.Left + 3, Option.Top + 3) : TPoint(T.Width() - 5, 12));
    SCOPED_TRACE(Floating);
    ASSERT_EQ(Calls, 1);
    const TPoint Expected = Floating ? TPoint(T.Left() + T.Width() - 40, T.Top() + T.CaptionHeight() - 2)
                                     : TPoint(T.Left() + T.Width() - 12, T.Top() + T.Height() + 1);
    EXPECT_EQ(Client, Expected);
    EXPECT_EQ(ScreenPoint, Floating ? T.ClientToScreen(Expected) : S.Top.ClientToScreen(Expected));
  }
}

}  // namespace
