#include <gtest/gtest.h>

#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/win/Environment.h"
#include "tests/platform/vcl/support/StdControlsFixture.h"

namespace {

WPARAM ScrollRequest(int code, int thumb) { return static_cast<WPARAM>((thumb << 16) | code); }

// A 200 x 150 box (196 x 146 inside its border) on the shown form.
class ScrollBoxes : public StdControls {
 protected:
  void SetUp() override {
    StdControls::SetUp();
    Box = Place<TScrollBox>(10, 10, 200, 150);
  }
  // A child whose far corner lies at (right, bottom) of the unscrolled content.
  TShape* Child(int left, int top, int right, int bottom) {
    auto* shape = new TShape(Form.get());
    shape->SetParent(Box);
    shape->SetBounds(left + 2, top + 2, right - left, bottom - top);
    return shape;
  }
  TControlScrollBar& Horz() { return *Box->HorzScrollBar(); }
  TControlScrollBar& Vert() { return *Box->VertScrollBar(); }

  TScrollBox* Box = nullptr;
};

TEST_F(ScrollBoxes, RangesFollowTheChildrenAndBarsShowOnlyWhenNeeded) {
  int bar = GetSystemMetrics(SM_CXVSCROLL);
  ASSERT_GT(bar, 6);
  struct Case {
    int right, bottom;
    bool horzShown, vertShown;
  } cases[] = {
      {150, 100, false, false},
      {196, 146, false, false},
      {300, 100, true, false},
      {150, 300, false, true},
      // One bar takes room from the other direction, which then needs its own.
      {300, 146 - bar / 2, true, true},
      {196 - bar / 2, 300, true, true},
  };
  TShape* child = Child(0, 0, 10, 10);
  for (const Case& c : cases) {
    child->SetBounds(2, 2, c.right, c.bottom);
    EXPECT_EQ(Horz().Range(), c.right) << c.right << "x" << c.bottom;
    EXPECT_EQ(Vert().Range(), c.bottom) << c.right << "x" << c.bottom;
    EXPECT_EQ(Horz().IsScrollBarVisible(), c.horzShown) << c.right << "x" << c.bottom;
    EXPECT_EQ(Vert().IsScrollBarVisible(), c.vertShown) << c.right << "x" << c.bottom;
  }
  // A child going away shrinks the range again.
  Child(0, 0, 20, 500);
  EXPECT_EQ(Vert().Range(), 500);
  delete child;
  EXPECT_EQ(Horz().Range(), 20);
  EXPECT_FALSE(Horz().IsScrollBarVisible());
  // A hidden bar stays hidden; a range set in code ends the automatic ranges.
  Vert().SetVisible(false);
  EXPECT_FALSE(Vert().IsScrollBarVisible());
  Vert().SetVisible(true);
  Horz().SetRange(1000);
  EXPECT_FALSE(Box->AutoScroll());
  Child(0, 0, 30, 30);
  EXPECT_EQ(Horz().Range(), 1000);
  EXPECT_TRUE(Horz().IsScrollBarVisible());
}

TEST_F(ScrollBoxes, PositionMovesTheChildrenWithinTheRange) {
  TShape* near = Child(10, 20, 60, 70);
  Child(0, 0, 400, 300);
  Vert().SetPosition(50);
  Horz().SetPosition(30);
  EXPECT_EQ(near->Left(), 12 - 30);
  EXPECT_EQ(near->Top(), 22 - 50);
  // Positions stop where the last page of the content shows.
  Vert().SetPosition(10000);
  EXPECT_EQ(Vert().Position(), 300 - Vert().PageSize());
  EXPECT_EQ(near->Top(), 22 - Vert().Position());
  Horz().SetPosition(-5);
  EXPECT_EQ(Horz().Position(), 0);
  EXPECT_EQ(near->Left(), 12);
  // The ranges stay the same while scrolled.
  EXPECT_EQ(Horz().Range(), 400);
  EXPECT_EQ(Vert().Range(), 300);
}

TEST_F(ScrollBoxes, MessagesWheelAndBarClicksScroll) {
  Child(0, 0, 100, 1000);
  int page = Vert().PageSize() * 9 / 10;
  int last = 1000 - Vert().PageSize();
  struct Step {
    int code, thumb, expected;
  } steps[] = {
      {SB_LINEDOWN, 0, 8},
      {SB_PAGEDOWN, 0, 8 + page},
      {SB_LINEUP, 0, page},
      {SB_BOTTOM, 0, last},
      {SB_TOP, 0, 0},
      {SB_THUMBPOSITION, 300, 300},
      {SB_THUMBTRACK, 100, 300},  // not tracking: only the released thumb scrolls
      {SB_PAGEUP, 0, 300 - page},
  };
  for (const Step& step : steps) {
    Box->Perform(WM_VSCROLL, ScrollRequest(step.code, step.thumb), 0);
    EXPECT_EQ(Vert().Position(), step.expected) << "code " << step.code;
  }
  Vert().SetTracking(true);
  Box->Perform(WM_VSCROLL, ScrollRequest(SB_THUMBTRACK, 100), 0);
  EXPECT_EQ(Vert().Position(), 100);

  // The wheel reaches the box from the focused control inside it; a notch
  // down scrolls three lines.
  auto* edit = new TEdit(Form.get());
  edit->SetParent(Box);
  edit->SetBounds(10, 10, 80, 20);
  Focus(*edit);
  InputMouseWheel(*Box, Point(50, 50), -120);
  EXPECT_EQ(Vert().Position(), 124);
  InputMouseWheel(*Box, Point(50, 50), 120);
  EXPECT_EQ(Vert().Position(), 100);

  // The arrows at the ends of the bar step by Increment.
  Vert().SetIncrement(20);
  int arrowX = 200 - 2 - GetSystemMetrics(SM_CXVSCROLL) / 2;
  InputClick(*Box, Point(arrowX, 150 - 2 - 3));
  EXPECT_EQ(Vert().Position(), 120);
  InputClick(*Box, Point(arrowX, 2 + 3));
  EXPECT_EQ(Vert().Position(), 100);
}

TEST_F(ScrollBoxes, ScrollInViewShowsTheWholeChild) {
  TShape* top = Child(0, 0, 40, 40);
  TShape* far = Child(300, 400, 340, 440);
  Box->ScrollInView(far);
  TRect inner = Rect(2, 2, 2 + Horz().PageSize(), 2 + Vert().PageSize());
  EXPECT_EQ(far->Left() + far->Width(), inner.Right);
  EXPECT_EQ(far->Top() + far->Height(), inner.Bottom);
  Box->ScrollInView(top);
  EXPECT_EQ(Horz().Position(), 0);
  EXPECT_EQ(Vert().Position(), 0);
  // A child larger than the view shows its top-left corner.
  TShape* big = Child(100, 100, 500, 600);
  Box->ScrollInView(big);
  EXPECT_EQ(big->Left(), 2);
  EXPECT_EQ(big->Top(), 2);
}

// A stream holds the children where they are while scrolled.
TEST_F(ScrollBoxes, ReadFromItsTextFormScrolledAndRenders) {
  std::unique_ptr<TForm> form = ReadTextForm(
      u"object Form1: TForm\n"
      u"  Left = 0\n  Top = 0\n  Width = 300\n  Height = 240\n"
      u"  object sbTracks: TScrollBox\n"
      u"    Left = 8\n    Top = 8\n    Width = 200\n    Height = 150\n"
      u"    VertScrollBar.Increment = 12\n"
      u"    VertScrollBar.Position = 40\n"
      u"    object shLong: TShape\n"
      u"      Left = 2\n      Top = -38\n      Width = 190\n      Height = 400\n"
      u"      Brush.Color = 255\n"
      u"    end\n"
      u"  end\n"
      u"end\n");
  form->Show();
  Pump();
  auto* box = dynamic_cast<TScrollBox*>(form->FindComponent(u"sbTracks"));
  auto* shape = dynamic_cast<TShape*>(form->FindComponent(u"shLong"));
  ASSERT_TRUE(box && shape);
  EXPECT_EQ(box->VertScrollBar()->Increment(), 12);
  EXPECT_EQ(box->VertScrollBar()->Range(), 400);
  EXPECT_EQ(box->VertScrollBar()->Position(), 40);
  EXPECT_EQ(shape->Top(), -38);
  EXPECT_TRUE(box->VertScrollBar()->IsScrollBarVisible());
  EXPECT_TRUE(box->HorzScrollBar()->IsScrollBarVisible());

  // Written and read again, the box keeps its automatic ranges.
  TMemoryStream written;
  TWriter(written).WriteRootComponent(*form);
  std::unique_ptr<TForm> again = ReadTextForm(ObjectBinaryToText(written.Bytes()));
  auto* boxAgain = dynamic_cast<TScrollBox*>(again->FindComponent(u"sbTracks"));
  ASSERT_TRUE(boxAgain);
  EXPECT_TRUE(boxAgain->AutoScroll());

  String path = PicturePath("vclstd_scrollbox.png");
  ASSERT_TRUE(form->RenderToPng(path));
  TPngImage png;
  png.LoadFromFile(path);
  TBitmap picture;
  picture.SetSize(png.Width(), png.Height());
  picture.Canvas()->Draw(0, 0, &png);
  // The red child shows in the box, and the bar is drawn over the part under it.
  int barLeft = box->Left() + 200 - 2 - GetSystemMetrics(SM_CXVSCROLL);
  EXPECT_EQ(picture.Canvas()->Pixels(box->Left() + 50, box->Top() + 50), clRed);
  EXPECT_NE(picture.Canvas()->Pixels(barLeft + 3, box->Top() + 75), clRed);
}

}  // namespace
