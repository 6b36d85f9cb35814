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
#include "tests/platform/vcl/QueuedInput.h"
#include "toolbarbase/VadToolBarPager.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/ribbon/VadCaptionLayer.h"
#include "toolbars/ribbon/VadPage.h"

using namespace vad_toolbar;

namespace {

class RibbonCaptionLayerTest : public testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(100, 200, 500, 300);
    Layer.SetParent(&Form);
    Layer.SetBounds(40, 0, 300, 26);
    Layer.OnMouseDown = [this](TPersistent*, TMouseButton, TShiftState, int, int Y) { Presses.push_back(Y); };
    Form.Show();
    Application->ProcessMessages();
  }
  void Press(int Y) {
    InputMouseDown(Layer, mbLeft, TPoint(50, Y));
    Application->ProcessMessages();
  }
  void Release(int Y) {
    InputMouseUp(Layer, mbLeft, TPoint(50, Y));
    Application->ProcessMessages();
  }

  TForm Form{nullptr};
  TCaptionLayer& Layer = *new TCaptionLayer(&Form);
  std::vector<int> Presses;
};

TEST_F(RibbonCaptionLayerTest, APressWithinFivePixelsOfTheTopStartsSizing) {
  for (const auto& [Y, Sizing] : std::vector<std::pair<int, bool>>{{0, true}, {5, true}, {6, false}, {20, false}}) {
    Presses.clear();
    Press(Y);
    EXPECT_EQ(Layer.Resizing(), Sizing) << Y;
    // A press that starts sizing is not passed on.
    EXPECT_EQ(Presses.empty(), Sizing) << Y;
    Release(Y);
    EXPECT_FALSE(Layer.Resizing());
  }
}

TEST_F(RibbonCaptionLayerTest, DraggingTheTopEdgeSizesTheFormFromTheTop) {
  const int Top = Form.Top(), Height = Form.Height(), Left = Form.Left();
  const TPoint From = Layer.ClientToScreen(TPoint(50, 2)), To = Layer.ClientToScreen(TPoint(50, -18));
  std::vector<INPUT> Inputs{MouseInputAt(From, MOUSEEVENTF_MOVE), MouseInputAt(From, MOUSEEVENTF_LEFTDOWN),
                            MouseInputAt(To, MOUSEEVENTF_MOVE), MouseInputAt(To, MOUSEEVENTF_LEFTUP)};
  SendInput(static_cast<UINT>(Inputs.size()), Inputs.data(), sizeof(INPUT));
  Application->ProcessMessages();
  // The top edge follows the cursor's distance from the layer's top, not from the press.
  EXPECT_EQ(Form.Top(), Top - 18);
  EXPECT_EQ(Form.Height(), Height + 18);
  EXPECT_EQ(Form.Left(), Left);
}

TEST_F(RibbonCaptionLayerTest, TheSizingCursorShowsOnlyOnSizeableForms) {
  struct Case {
    TFormBorderStyle Border;
    int Y;
    TCursor Cursor;
  };
  const std::vector<Case> Cases{{bsSizeable, 3, crSizeNS}, {bsSizeable, 12, crDefault}, {bsSingle, 3, crDefault},
                                {bsDialog, 3, crDefault}, {bsSizeToolWin, 3, crSizeNS}};
  for (const Case& C : Cases) {
    Form.SetBorderStyle(C.Border);
    Application->ProcessMessages();
    InputMouseMove(Layer, TPoint(60, 15));
    InputMouseMove(Layer, TPoint(50, C.Y));
    Application->ProcessMessages();
    EXPECT_EQ(Layer.Cursor(), C.Cursor) << static_cast<int>(C.Border) << " at " << C.Y;
  }
}

TEST_F(RibbonCaptionLayerTest, OnAMaximisedFormAPressIsHandedToTheSystemsMoveAndStillReported) {
  std::vector<WPARAM> CaptionPresses;
  const TWndMethod FormProc = Form.WindowProc;
  Form.WindowProc = [&](TMessage& M) {
    if (M.Msg == WM_NCLBUTTONDOWN) CaptionPresses.push_back(M.WParam);
    else FormProc(M);
  };
  Form.SetWindowState(wsMaximized);
  Application->ProcessMessages();
  Press(15);
  Release(15);
  EXPECT_EQ(CaptionPresses, std::vector<WPARAM>{static_cast<WPARAM>(HTCAPTION)});
  EXPECT_EQ(Presses, std::vector<int>{15});
  Form.WindowProc = FormProc;
}

TEST_F(RibbonCaptionLayerTest, PaintingAsksForTheTextAndADoubleClickTellsItsPoint) {
  Layer.SetText(u"Kestrune");
  String Painted;
  TRect PaintedRect;
  Layer.OnTextPaint = [&](TPersistent*, String& Text, TRect& R, TAlignment& Alignment) {
    Painted = Text;
    PaintedRect = R;
    EXPECT_EQ(Alignment, taLeftJustify);
  };
  Layer.Repaint();
  Application->ProcessMessages();
  EXPECT_EQ(Painted, u"Kestrune");
  EXPECT_EQ(PaintedRect, Layer.ClientRect());
  TPoint Clicked(-1, -1);
  Layer.OnDoubleClick = [&](TPersistent*, int X, int Y) { Clicked = TPoint(X, Y); };
  InputDoubleClick(Layer, TPoint(70, 12));
  Application->ProcessMessages();
  EXPECT_EQ(Clicked, TPoint(70, 12));
}

// The ribbon on glass takes the layer's events with the layer's offset added.
class RibbonOnGlassLayerTest : public testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(0, 0, 640, 240);
    Pager.SetParent(&Form);
    for (const char16_t* Caption : {u"Home", u"Insert", u"Layout", u"View"}) Pager.AddVadPage(Caption);
    Pager.SetActivePageIndex(0);
    TTabGroupItem* Item = Pager.TabGroups()->Add();
    Item->SetTabIndexStart(2);
    Item->SetTabIndexEnd(3);
    Form.Show();
    Pager.Update();
    Layer.SetParent(&Pager);
    Layer.SetBounds(10, 0, 500, 20);
    Pager.TabSettings()->SetGlass(true);
    Pager.SetAeroGlass(true);
    Application->ProcessMessages();
  }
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
  Pager.CaptionLayerDblClick(&Layer, 100, 10);
  EXPECT_EQ(Form.WindowState(), wsNormal);
}

TEST_F(RibbonOnGlassLayerTest, AReleaseOverATabGroupSelectsItsFirstPage) {
  const TRect G = Pager.GetTabGroupRect(0);
  ASSERT_GT(G.Right, 0);
  int Clicked = -1;
  Pager.OnTabGroupClick = [&](TPersistent*, int Group) { Clicked = Group; };
  Pager.CaptionLayerMouseUp(&Layer, mbLeft, {}, G.Left + 4 - Layer.Left(), 10);
  EXPECT_EQ(Pager.ActivePageIndex(), 2);
  EXPECT_EQ(Clicked, 0);
}

}  // namespace
