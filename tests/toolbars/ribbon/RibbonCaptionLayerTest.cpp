// The caption layer over the ribbon's caption band: sizing the form from its
// top edge, the sizing cursor, a press on a maximised form handed to the
// system's move, its paint and double-click events, and the ribbon taking the
// layer's clicks on glass.
#include <gtest/gtest.h>

#include <vector>

#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/win/FrameMessages.h"
#include "tests/platform/vcl/support/QueuedInput.h"
#include "toolbars/ribbon/pager/VadToolBarPager.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/ribbon/parts/VadCaptionLayer.h"
#include "toolbars/ribbon/pager/VadPage.h"

using namespace vad_toolbar;

namespace {

// Synthetic mouse input goes to a caption layer on a shown form, and the tests then read the
// layer's state, the form's bounds and window state, and the events reported back. Messages are
// pumped after the input so that queued ones are handled before anything is checked. The second
// fixture puts the layer on a ribbon instead and calls the ribbon's layer handlers directly, with
// glass switched on last in its set-up.
class RibbonCaptionLayerTest : public testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(100, 200, 500, 300);
    Layer.SetParent(&Form);
    Layer.SetBounds(40, 0, 300, 26);
    Layer.OnMouseDown = [this](TPersistent*, TMouseButton, TShiftState, int, int y) { Presses.push_back(y); };
    Form.Show();
    Application->ProcessMessages();
  }
  void Press(int y) {
    InputMouseDown(Layer, mbLeft, TPoint(50, y));
    Application->ProcessMessages();
  }
  void Release(int y) {
    InputMouseUp(Layer, mbLeft, TPoint(50, y));
    Application->ProcessMessages();
  }

  TForm Form{nullptr};
  TCaptionLayer& Layer = *new TCaptionLayer(&Form);
  std::vector<int> Presses;
};

TEST_F(RibbonCaptionLayerTest, APressWithinFivePixelsOfTheTopStartsSizing) {
  // The limit is inclusive: a press at y 5 still sizes, one at 6 is an ordinary press.
  for (const auto& [y, sizing] : std::vector<std::pair<int, bool>>{{0, true}, {5, true}, {6, false}, {20, false}}) {
    // The list gathers over the rounds, so a press reported in one would hide a missing report in
    // the next.
    Presses.clear();
    Press(y);
    EXPECT_EQ(Layer.Resizing(), sizing) << y;
    // A press that starts sizing is not passed on.
    EXPECT_EQ(Presses.empty(), sizing) << y;
    Release(y);
    EXPECT_FALSE(Layer.Resizing());
  }
}

TEST_F(RibbonCaptionLayerTest, DraggingTheTopEdgeSizesTheFormFromTheTop) {
  const int top = Form.Top(), height = Form.Height(), left = Form.Left();
  // Both points are turned into screen coordinates before the drag, because the layer moves with
  // the form once sizing begins.
  const TPoint from = Layer.ClientToScreen(TPoint(50, 2)), to = Layer.ClientToScreen(TPoint(50, -18));
  std::vector<INPUT> inputs{MouseInputAt(from, MOUSEEVENTF_MOVE), MouseInputAt(from, MOUSEEVENTF_LEFTDOWN),
                            MouseInputAt(to, MOUSEEVENTF_MOVE), MouseInputAt(to, MOUSEEVENTF_LEFTUP)};
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  Application->ProcessMessages();
  // The top edge follows the cursor's distance from the layer's top, not from the press.
  EXPECT_EQ(Form.Top(), top - 18);
  // The bottom edge stays put. From a top of 200 and a height of 300, the release at -18 gives 182
  // and 318; following the 20 pixels dragged from y 2 would give 180 and 320.
  EXPECT_EQ(Form.Height(), height + 18);
  EXPECT_EQ(Form.Left(), left);
}

TEST_F(RibbonCaptionLayerTest, TheSizingCursorShowsOnlyOnSizeableForms) {
  struct Case {
    TFormBorderStyle Border;
    int Y;
    TCursor Cursor;
  };
  const std::vector<Case> cases{{bsSizeable, 3, crSizeNS},
                                {bsSizeable, 12, crDefault},
                                {bsSingle, 3, crDefault},
                                {bsDialog, 3, crDefault},
                                {bsSizeToolWin, 3, crSizeNS}};
  for (const Case& c : cases) {
    Form.SetBorderStyle(c.Border);
    Application->ProcessMessages();
    // A move to y 15, below the sizing strip, comes first, so a sizing cursor left by the case
    // before cannot pass for this case's result.
    InputMouseMove(Layer, TPoint(60, 15));
    InputMouseMove(Layer, TPoint(50, c.Y));
    Application->ProcessMessages();
    EXPECT_EQ(Layer.Cursor(), c.Cursor) << static_cast<int>(c.Border) << " at " << c.Y;
  }
}

TEST_F(RibbonCaptionLayerTest, OnAMaximisedFormAPressIsHandedToTheSystemsMoveAndStillReported) {
  std::vector<WPARAM> captionPresses;
  // The replacement procedure records the caption press and keeps it from the form, since default
  // handling would enter the system's modal move loop. Other messages go on to the saved
  // procedure.
  const TWndMethod formProc = Form.WindowProc();
  Form.SetWindowProc([&](TMessage& m) {
    if (m.Msg == WM_NCLBUTTONDOWN) captionPresses.push_back(m.WParam);
    else formProc(m);
  });
  Form.SetWindowState(wsMaximized);
  Application->ProcessMessages();
  Press(15);
  Release(15);
  EXPECT_EQ(captionPresses, std::vector<WPARAM>{static_cast<WPARAM>(HTCAPTION)});
  EXPECT_EQ(Presses, std::vector<int>{15});
  // The replacement refers to locals of this test, while the form outlives them, so the old
  // procedure goes back before the test returns.
  Form.SetWindowProc(formProc);
}

TEST_F(RibbonCaptionLayerTest, PaintingAsksForTheTextAndADoubleClickTellsItsPoint) {
  Layer.SetText(u"Kestrune");
  String painted;
  TRect paintedRect;
  Layer.OnTextPaint = [&](TPersistent*, String& text, TRect& r, TAlignment& alignment) {
    painted = text;
    paintedRect = r;
    EXPECT_EQ(alignment, taLeftJustify);
  };
  Layer.Repaint();
  Application->ProcessMessages();
  EXPECT_EQ(painted, u"Kestrune");
  EXPECT_EQ(paintedRect, Layer.ClientRect());
  // A point no click can give, so a handler that never runs fails the comparison.
  TPoint clicked(-1, -1);
  Layer.OnDoubleClick = [&](TPersistent*, int x, int y) { clicked = TPoint(x, y); };
  InputDoubleClick(Layer, TPoint(70, 12));
  Application->ProcessMessages();
  EXPECT_EQ(clicked, TPoint(70, 12));
}

// The ribbon on glass takes the layer's events with the layer's offset added.
class RibbonOnGlassLayerTest : public testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(0, 0, 640, 240);
    Pager.SetParent(&Form);
    for (const char16_t* caption : {u"Home", u"Insert", u"Layout", u"View"}) Pager.AddVadPage(caption);
    Pager.SetActivePageIndex(0);
    // The group spans pages 2 and 3, Layout and View, while page 0 is active, so selecting the
    // group's first page shows as a change.
    TTabGroupItem* item = Pager.TabGroups()->Add();
    item->SetTabIndexStart(2);
    item->SetTabIndexEnd(3);
    Form.Show();
    Pager.Update();
    Layer.SetParent(&Pager);
    Layer.SetBounds(10, 0, 500, 20);
    Pager.TabSettings()->SetGlass(true);
    Pager.SetAeroGlass(true);
    Application->ProcessMessages();
  }
  // Glass is switched off while the pager still exists, in the reverse order of the set-up.
  void TearDown() override {
    Pager.SetAeroGlass(false);
    Pager.TabSettings()->SetGlass(false);
  }

  TForm Form{nullptr};
  TVadToolBarPager& Pager = *new TVadToolBarPager(&Form);
  TCaptionLayer& Layer = *new TCaptionLayer(&Form);
};

TEST_F(RibbonOnGlassLayerTest, ADoubleClickOnTheLayerMaximisesAndRestoresTheForm) {
  Pager.CaptionLayerDblClick(&Layer, 100, 10);
  EXPECT_EQ(Form.WindowState(), wsMaximized);
  Pager.CaptionLayerDblClick(&Layer, 100, 10);
  EXPECT_EQ(Form.WindowState(), wsNormal);
  // Without glass the layer's clicks do nothing.
  Pager.SetAeroGlass(false);
  // The form is in its normal state here, so a click that still worked would maximise it.
  Pager.CaptionLayerDblClick(&Layer, 100, 10);
  EXPECT_EQ(Form.WindowState(), wsNormal);
}

TEST_F(RibbonOnGlassLayerTest, AReleaseOverATabGroupSelectsItsFirstPage) {
  const TRect g = Pager.GetTabGroupRect(0);
  ASSERT_GT(g.Right, 0);
  int clicked = -1;
  Pager.OnTabGroupClick = [&](TPersistent*, int group) { clicked = group; };
  // The group's rectangle is in the pager's coordinates and the handler adds the layer's left
  // edge, 10, so that is taken off first. The point then lands 4 pixels inside the group.
  Pager.CaptionLayerMouseUp(&Layer, mbLeft, {}, g.Left + 4 - Layer.Left(), 10);
  EXPECT_EQ(Pager.ActivePageIndex(), 2);
  EXPECT_EQ(clicked, 0);
}

}  // namespace
