// A toolbar dragged by its grip with the mouse: along its row, out of its
// dock panel into a floating window, into another dock panel, and back again
// by the floating caption; what stops a drag; the floating caption's buttons.
#include <gtest/gtest.h>

#include "tests/toolbars/support/ToolBarDragScene.h"
#include "tests/platform/vcl/support/WhileModal.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/buttons/VadToolBarButton.h"

using namespace vad_toolbar;
using namespace toolbar_tests;

namespace {

// The grip's middle, in toolbar coordinates.
const TPoint kGrip(3, 12);

// The scene is a base class, so test bodies reach ToolBar, Top, Bottom and Form directly. Tests
// that loop over cases build a local TDragScene for each pass instead, so a toolbar left floating
// or hidden by one case can't affect the next.
class ToolBarDragTest : public testing::Test, protected TDragScene {
 protected:
  // The screen point Dy pixels above the top panel (below for positive Dy), Dx from the grab.
  TPoint AbovePanel(int dx, int dy) const {
    // The grab point follows the toolbar, so work out target points before the drag that uses
    // them. X counts from the grip but Y from the panel's top edge: AbovePanel(0, -40) is straight
    // above the grip, 40 pixels over the panel.
    const TPoint grab = ToolBar->ClientToScreen(kGrip);
    return TPoint(grab.X + dx, Top.ClientToScreen(TPoint(0, 0)).Y + dy);
  }
  void DragGrip(const std::vector<TPoint>& points) { DragThrough(*ToolBar, kGrip, points); }
};

TEST_F(ToolBarDragTest, DraggedAboveThePanelFloatsOnlyPastTheMargin) {
  // The first two rows sit either side of the margin: 20 pixels above the panel the toolbar stays
  // docked, at 27 it floats. The last two repeat the 27 with one permission withdrawn,
  // AllowFloating or the OnCanFloat answer, and either alone keeps it docked.
  struct {
    int Dy;
    bool AllowFloating, CanFloat, Floats;
  } const cases[] = {
      {-20, true, true, false},
      {-27, true, true, true},
      {-27, false, true, false},
      {-27, true, false, false},
  };
  for (const auto& theCase : cases) {
    TDragScene s;
    s.ToolBar->SetAllowFloating(theCase.AllowFloating);
    s.ToolBar->OnCanFloat = [&](TPersistent*, bool& allow) { allow = theCase.CanFloat; };
    const TPoint grab = s.ToolBar->ClientToScreen(kGrip);
    const int panelTop = s.Top.ClientToScreen(TPoint(0, 0)).Y;
    // The first move stops 10 pixels above the panel, still inside the margin, so the second point
    // decides the outcome.
    DragThrough(*s.ToolBar, kGrip, {TPoint(grab.X, panelTop - 10), TPoint(grab.X, panelTop + theCase.Dy)});
    SCOPED_TRACE(testing::Message() << theCase.Dy << " " << theCase.AllowFloating << theCase.CanFloat);
    EXPECT_EQ(s.ToolBar->ToolBarState(), theCase.Floats ? tsFloating : tsDocked);
    EXPECT_EQ(s.ToolBar->FloatingWindow() != nullptr, theCase.Floats);
    EXPECT_EQ(s.ToolBar->Parent() == &s.Top, !theCase.Floats);
    // Whether or not the toolbar floated, the release must end the drag and give up the mouse
    // capture.
    EXPECT_FALSE(s.ToolBar->Dragging());
    EXPECT_EQ(GetCapture(), nullptr);
  }
}

TEST_F(ToolBarDragTest, FloatsAtThePointerAndFollowsIt) {
  const TPoint out = AbovePanel(0, -40);
  // The first point makes the toolbar float, and the second moves the window that this created.
  DragGrip({out, TPoint(out.X + 30, out.Y - 20)});
  ASSERT_EQ(ToolBar->ToolBarState(), tsFloating);
  TFloatingWindow* window = ToolBar->FloatingWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->Visible());
  // The grab point stays under the pointer once the window moves with it.
  EXPECT_EQ(ToolBar->ClientToScreen(kGrip), TPoint(out.X + 30, out.Y - 20));
  RenderToPicture(*window, "toolbar-dragged-floating.png");
}

TEST_F(ToolBarDragTest, DraggedAlongTheRowAndIntoAnotherRow) {
  const int left = ToolBar->Left();
  const TPoint grab = ToolBar->ClientToScreen(kGrip);
  // Both points count from the same grab, so the toolbar ends at left + 100. Adding up the moves
  // would give 160.
  DragGrip({TPoint(grab.X + 60, grab.Y), TPoint(grab.X + 100, grab.Y)});
  EXPECT_EQ(ToolBar->Left(), left + 100);
  EXPECT_EQ(ToolBar->Parent(), &Top);
  // A second toolbar has a row of its own below; dragged down into it, the first joins it.
  TVadToolBar* second = AddToolBar(Top, u"ToolBar2", 2, 23);
  // The next line looks up the second toolbar's row, so the test stops here if that toolbar didn't
  // get a row of its own.
  ASSERT_EQ(Top.RowCount(), 2);
  const int secondRowTop = Top.Rows().Items(second->Row())->RowRect().Top;
  const TPoint now = ToolBar->ClientToScreen(kGrip);
  // The 12 matches kGrip.Y: with the pointer 12 pixels below the row's top, the dragged toolbar's
  // own top lines up with the row.
  DragGrip({TPoint(now.X, Top.ClientToScreen(TPoint(0, secondRowTop + 12)).Y)});
  EXPECT_EQ(ToolBar->ToolBarState(), tsDocked);
  // The row the first toolbar left is empty and goes away, taking the count from 2 to 1. Row
  // indexes may shift with it, so the next check compares the two toolbars rather than a fixed
  // number.
  EXPECT_EQ(Top.RowCount(), 1);
  EXPECT_EQ(ToolBar->Row(), second->Row());
  RenderToPicture(Form, "toolbar-dragged-rows.png");
}

// Moves and the release given while the drag runs wait for the drag's own loop, as a person's do.
TEST_F(ToolBarDragTest, InputGivenDuringTheDragReachesItsLoop) {
  const int left = ToolBar->Left();
  const TPoint along(kGrip.X + 60, kGrip.Y);
  // This must be set up before the press below, because the drag's loop runs inside that press and
  // nothing else would feed it a move or a release.
  WhileModal([this] { return ToolBar->Dragging(); },
             [this, along] {
               InputMouseMove(*ToolBar, along);
               InputMouseUp(*ToolBar, mbLeft, along);
               // Input that went past the loop leaves it a way out.
               PostMessage(ToolBar->Handle(), WM_CANCELMODE, 0, 0);
             });
  InputMouseMove(*ToolBar, kGrip);
  // By the time this returns the drag is over, so the checks below see its result: 60 pixels
  // along, the distance between kGrip and the release point.
  InputMouseDown(*ToolBar, mbLeft, kGrip);
  EXPECT_EQ(ToolBar->Left(), left + 60);
  EXPECT_FALSE(ToolBar->Dragging());
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ToolBarDragTest, DraggedIntoTheOtherPanelDocksThere) {
  const TPoint into = Bottom.ClientToScreen(TPoint(40, 1));
  // The toolbar first leaves the top panel and floats, then lands in the bottom one. The counts
  // below show that it changed panels and isn't listed in both.
  DragGrip({AbovePanel(0, -40), into});
  EXPECT_EQ(ToolBar->Parent(), &Bottom);
  EXPECT_EQ(ToolBar->ToolBarState(), tsDocked);
  EXPECT_EQ(ToolBar->VadDockPanel(), &Bottom);
  EXPECT_EQ(ToolBar->FloatingWindow(), nullptr);
  EXPECT_EQ(Top.VadToolBarCount(), 0);
  EXPECT_EQ(Bottom.VadToolBarCount(), 1);
}

TEST_F(ToolBarDragTest, DockModeAndDockableToLimitTheTargets) {
  // The third row refuses the bottom panel through the dock mode. The fourth allows all panels by
  // mode but leaves daBottom out of the DockableTo set, which is enough to refuse it.
  struct {
    TDockMode Mode;
    bool BottomAllowed;
    bool DocksBelow;
  } const cases[] = {
      {dmAll, true, true},
      {dmAllParentDockPanels, true, true},
      {dmParentDockPanelOnly, true, false},
      {dmAll, false, false},
  };
  for (const auto& theCase : cases) {
    TDragScene s;
    s.ToolBar->SetDockMode(theCase.Mode);
    if (!theCase.BottomAllowed) s.ToolBar->SetDockableTo(TDockableTo{daLeft, daTop, daRight});
    const TPoint grab = s.ToolBar->ClientToScreen(kGrip);
    // The 60 counts from the grip, not from the panel's top. This first move floats the toolbar,
    // so where docking below is refused it ends up floating rather than back in the top panel.
    DragThrough(*s.ToolBar, kGrip, {TPoint(grab.X, grab.Y - 60), s.Bottom.ClientToScreen(TPoint(40, 1))});
    SCOPED_TRACE(testing::Message() << theCase.Mode << theCase.BottomAllowed);
    EXPECT_EQ(s.ToolBar->Parent() == &s.Bottom, theCase.DocksBelow);
    EXPECT_EQ(s.ToolBar->ToolBarState(), theCase.DocksBelow ? tsDocked : tsFloating);
  }
}

TEST_F(ToolBarDragTest, FloatingCaptionDragsTheWindowAndDocksAgain) {
  DragGrip({AbovePanel(0, -60)});
  ASSERT_EQ(ToolBar->ToolBarState(), tsFloating);
  TFloatingWindow* window = ToolBar->FloatingWindow();
  const TPoint caption(10, 5);
  const TPoint from = ToolBar->ClientToScreen(caption);
  // The caption point is given in the toolbar's own coordinates, like the grip. It must move by
  // exactly (15, -10) with the pointer, and the window must be the same one, not a replacement.
  DragThrough(*ToolBar, caption, {TPoint(from.X + 15, from.Y - 10)});
  EXPECT_EQ(ToolBar->ClientToScreen(caption), TPoint(from.X + 15, from.Y - 10));
  EXPECT_EQ(ToolBar->FloatingWindow(), window);
  EXPECT_EQ(Screen->Cursor(), crDefault);
  // Onto the top panel: docked there again and the window goes.
  DragThrough(*ToolBar, caption, {Top.ClientToScreen(TPoint(80, 5))});
  EXPECT_EQ(ToolBar->Parent(), &Top);
  EXPECT_EQ(ToolBar->ToolBarState(), tsDocked);
  EXPECT_EQ(ToolBar->FloatingWindow(), nullptr);
  EXPECT_EQ(ToolBar->Height(), 26);
}

TEST_F(ToolBarDragTest, LockedGripNeitherDragsNorChangesTheCursor) {
  ToolBar->SetLocked(true);
  const int left = ToolBar->Left();
  InputMouseMove(*ToolBar, kGrip);
  Application->ProcessMessages();
  EXPECT_NE(ToolBar->Cursor(), crSizeAll);
  // Unlocked, this drag would float the toolbar, as it ends 60 pixels above the panel. The 100
  // pixels sideways would also show up in Left if the lock stopped only the floating.
  DragGrip({AbovePanel(100, -60)});
  EXPECT_EQ(ToolBar->Left(), left);
  EXPECT_EQ(ToolBar->ToolBarState(), tsDocked);
  // Unlocking the same toolbar and repeating the move shows that the lock alone held the cursor
  // back.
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
  // Without this the check after the leave could pass on a cursor that had never changed.
  ASSERT_EQ(ToolBar->Cursor(), crSizeAll);
  InputMouseLeave(*ToolBar);
  Application->ProcessMessages();
  EXPECT_EQ(ToolBar->Cursor(), crDefault);
}

TEST_F(ToolBarDragTest, ReleaseOnTheGripIsNoClick) {
  int clicks = 0;
  ToolBar->OnClick = [&](TPersistent*) { ++clicks; };
  // Locking keeps the press on the grip from starting a drag, so the click count depends only on
  // where the click falls. The second click, between the grip and the first control, shows that
  // OnClick does work while locked.
  ToolBar->SetLocked(true);
  InputClick(*ToolBar, kGrip);
  EXPECT_EQ(clicks, 0);
  InputClick(*ToolBar, TPoint(8, 12));
  EXPECT_EQ(clicks, 1);
}

// The floating caption's buttons light up under the mouse and go dark when it leaves.
TEST_F(ToolBarDragTest, FloatingCaptionButtonsTrackTheMouse) {
  ToolBar->SetToolBarFloating(TPoint(200, 200));
  Application->ProcessMessages();
  for (const TRect button : {ToolBar->GetCustomizeButtonRect(), ToolBar->GetCloseButtonRect()}) {
    const TPoint inside(button.Left + 2, button.Top + 2);
    // The colour is read before the mouse arrives and serves as the reference for both later
    // pictures, so the test needs no fixed colour values.
    const TColor plain = PixelAt(*RenderToPicture(*ToolBar, "floating-caption-plain.png"), inside.X, inside.Y);
    InputMouseMove(*ToolBar, inside);
    Application->ProcessMessages();
    EXPECT_NE(PixelAt(*RenderToPicture(*ToolBar, "floating-caption-hot.png"), inside.X, inside.Y), plain);
    InputMouseLeave(*ToolBar);
    Application->ProcessMessages();
    EXPECT_EQ(PixelAt(*RenderToPicture(*ToolBar, "floating-caption-left.png"), inside.X, inside.Y), plain);
  }
}

TEST_F(ToolBarDragTest, CloseButtonDocksAgainOrHides) {
  // With auto-dock the close button returns the toolbar to its panel, still visible, and OnClose
  // stays silent. Without it the toolbar keeps its floating state but is hidden, and OnClose fires
  // once.
  for (const bool autoDock : {true, false}) {
    TDragScene s;
    s.ToolBar->SetAutoDockOnClose(autoDock);
    int closed = 0;
    s.ToolBar->OnClose = [&](TPersistent*) { ++closed; };
    s.ToolBar->SetToolBarFloating(TPoint(200, 200));
    Application->ProcessMessages();
    const TRect close = s.ToolBar->GetCloseButtonRect();
    // An empty rectangle would send the click below to a spot that isn't the button.
    ASSERT_FALSE(close.IsEmpty());
    InputClick(*s.ToolBar, TPoint(close.Left + 3, close.Top + 3));
    SCOPED_TRACE(autoDock);
    EXPECT_EQ(s.ToolBar->Parent() == &s.Top, autoDock);
    EXPECT_EQ(s.ToolBar->ToolBarState(), autoDock ? tsDocked : tsFloating);
    EXPECT_EQ(s.ToolBar->Visible(), autoDock);
    EXPECT_EQ(closed, autoDock ? 0 : 1);
  }
}

// The button under a point, its edges included; hidden and disabled ones are passed over.
TEST_F(ToolBarDragTest, ButtonAtPosFindsVisibleEnabledButtons) {
  TDragScene s(0);
  std::vector<TVadToolBarButton*> buttons;
  for (int i = 0; i < 3; ++i) {
    auto* b = new TVadToolBarButton(&s.Form);
    // With autosize off, the 23 by 22 bounds set next are kept.
    b->SetAutoSize(false);
    b->SetBounds(0, 0, 23, 22);
    s.ToolBar->AddToolBarControl(b);
    buttons.push_back(b);
  }
  // The third point, 5 pixels past the first button, is aimed at this one, which is passed over
  // because it is disabled.
  buttons[1]->SetEnabled(false);
  const TRect first = buttons[0]->BoundsRect(), third = buttons[2]->BoundsRect();
  struct {
    TPoint At;
    TVadCustomToolBarButton* Found;
  } const cases[] = {
      {TPoint(first.Left, first.Top), buttons[0]},
      {TPoint(first.Right, first.Bottom), buttons[0]},
      {TPoint(first.Right + 5, 10), nullptr},
      {TPoint(third.Left + 5, 10), buttons[2]},
      {TPoint(3, 10), nullptr},
  };
  for (const auto& theCase : cases)
    EXPECT_EQ(s.ToolBar->ButtonAtPos(theCase.At.X, theCase.At.Y), theCase.Found) << theCase.At.X;
  // The same point found this button a moment ago, so only its visibility can explain the change.
  buttons[2]->SetVisible(false);
  EXPECT_EQ(s.ToolBar->ButtonAtPos(third.Left + 5, 10), nullptr);
}

// A toolbar docked down the form's left edge leaves its panel sideways.
TEST_F(ToolBarDragTest, VerticalToolbarFloatsPastThePanelsSide) {
  // The two distances lie either side of the sideways margin: 20 pixels past the panel's right
  // edge stays docked, 27 floats.
  for (const int dx : {20, 27}) {
    TDragScene s(0);
    auto& side = *new TVadDockPanel(&s.Form);
    side.SetAlign(daLeft);
    side.SetParent(&s.Form);
    TVadToolBar* t = s.AddToolBar(side, u"Upright", 3, 23);
    Application->ProcessMessages();
    ASSERT_FALSE(t->IsHorizontalToolBar());
    // Upright, the toolbar has its grip at the top, so the grab point is kGrip with X and Y
    // swapped.
    const TPoint grab = t->ClientToScreen(TPoint(12, 3));
    const int panelRight = side.ClientToScreen(TPoint(side.Width(), 0)).X;
    DragThrough(*t, TPoint(12, 3), {TPoint(panelRight + dx, grab.Y)});
    EXPECT_EQ(t->ToolBarState(), dx > 26 ? tsFloating : tsDocked) << dx;
    EXPECT_EQ(t->IsHorizontalToolBar(), dx > 26) << "a floating toolbar lies flat";
  }
}

TEST_F(ToolBarDragTest, OptionButtonsTellWhereTheOptionsOpen) {
  for (const bool floating : {false, true}) {
    TDragScene s;
    TVadToolBar& t = *s.ToolBar;
    if (floating) t.SetToolBarFloating(TPoint(200, 200));
    Application->ProcessMessages();
    TPoint client, screenPoint;
    int calls = 0;
    t.OnOptionClick = [&](TPersistent*, TPoint c, TPoint p) {
      client = c;
      screenPoint = p;
      ++calls;
    };
    const TRect option = t.GetCustomizeButtonRect();
    // Docked, the option button is at the toolbar's right end, so a click 5 pixels in from that
    // edge hits it. Floating, it is in the caption and its rectangle gives the place.
    InputClick(t, floating ? TPoint(option.Left + 3, option.Top + 3) : TPoint(t.Width() - 5, 12));
    SCOPED_TRACE(floating);
    ASSERT_EQ(calls, 1);
    // Docked, a toolbar at (0, 0) that is 100 wide and 26 high reports (88, 27): 12 pixels in from
    // its right end and one below its bottom. That point is in the panel's coordinates, so the
    // panel converts it to the screen below.
    const TPoint expected = floating ? TPoint(t.Left() + t.Width() - 40, t.Top() + t.CaptionHeight() - 2)
                                     : TPoint(t.Left() + t.Width() - 12, t.Top() + t.Height() + 1);
    EXPECT_EQ(client, expected);
    EXPECT_EQ(screenPoint, floating ? t.ClientToScreen(expected) : s.Top.ClientToScreen(expected));
  }
}

}  // namespace
