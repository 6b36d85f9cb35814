// The window a toolbar floats in: its size around the toolbar, its painted
// frame, its edges stepping the toolbar's rows, closing it, and hiding it
// while the form the toolbar came from is hidden.
#include <gtest/gtest.h>

#include "platform/win/MessageLoop.h"
#include "platform/win/SystemClock.h"
#include "tests/toolbars/support/ToolBarDragScene.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/floating/VadFloatingWindow.h"

using namespace vad_toolbar;
using namespace toolbar_tests;

namespace {

// A toolbar of Blocks controls floated from the scene's top panel at (150, 150).
struct TFloatingScene : TDragScene {
  explicit TFloatingScene(int blocks = 3, int blockWidth = 23) : TDragScene(blocks, blockWidth) {
    ToolBar->SetToolBarFloating(TPoint(150, 150));
    Application->ProcessMessages();
    Window = ToolBar->FloatingWindow();
  }
  TFloatingWindow* Window = nullptr;
};

// Waits (serving messages) until the condition holds or the time has passed.
template <class F>
bool WaitFor(F condition, DWORD milliseconds = 1000) {
  for (DWORD start = GetTickCount(); GetTickCount() - start < milliseconds;) {
    if (condition()) return true;
    Application->ProcessMessages();
  }
  return condition();
}

TEST(FloatingWindowTest, WindowFitsTheToolbarWithItsBorder) {
  struct {
    int Border, Width, Height, Inset;
  } const cases[] = {{2, 206, 32, 3}, {1, 204, 30, 2}, {0, 202, 28, 1}, {5, 212, 38, 6}};
  for (const auto& theCase : cases) {
    // One 196-wide block and no caption: a 200 x 26 toolbar.
    TFloatingScene s(1, 196);
    s.ToolBar->SetCaptionHeight(0);
    s.ToolBar->PositionControls(true);
    ASSERT_NE(s.Window, nullptr);
    s.Window->SetBorderWidth(theCase.Border);
    SCOPED_TRACE(theCase.Border);
    EXPECT_EQ(s.ToolBar->BoundsRect(), Bounds(theCase.Inset, theCase.Inset, 200, 26));
    EXPECT_EQ(s.Window->Width(), theCase.Width);
    EXPECT_EQ(s.Window->Height(), theCase.Height);
  }
}

TEST(FloatingWindowTest, FloatingSetsUpTheWindow) {
  TFloatingScene s;
  ASSERT_NE(s.Window, nullptr);
  EXPECT_EQ(s.ToolBar->ToolBarState(), tsFloating);
  EXPECT_EQ(s.ToolBar->Parent(), s.Window);
  EXPECT_EQ(s.Window->VadCustomToolBar(), s.ToolBar);
  EXPECT_EQ(s.Window->BorderStyle(), bsNone);
  EXPECT_EQ(s.Window->FormStyle(), fsStayOnTop);
  EXPECT_EQ(s.Window->BorderColor(), TColor(0x6D6D6D));
  EXPECT_EQ(s.Window->Left(), 150);
  EXPECT_EQ(s.Window->Top(), 150);
  EXPECT_TRUE(s.Window->Visible());
  EXPECT_EQ(s.ToolBar->ParentForm(), &s.Form);
  EXPECT_EQ(s.ToolBar->GetPosition(), TPoint(150, 150));
  // A second call only moves the window.
  s.ToolBar->SetToolBarFloating(TPoint(170, 160));
  EXPECT_EQ(s.ToolBar->FloatingWindow(), s.Window);
  EXPECT_EQ(s.ToolBar->GetPosition(), TPoint(170, 160));
}

TEST(FloatingWindowTest, FramePaintedInTheBorderColour) {
  TFloatingScene s;
  s.Window->SetBorderColor(clRed);
  s.Window->Invalidate();
  auto picture = RenderToPicture(*s.Window, "floating-window.png");
  const int w = s.Window->Width(), h = s.Window->Height();
  for (const TPoint p : {TPoint(1, 1), TPoint(w / 2, 1), TPoint(1, h / 2), TPoint(w - 2, h / 2), TPoint(w / 2, h - 2),
                         TPoint(2, 2), TPoint(w - 3, 2), TPoint(2, h - 3), TPoint(w - 3, h - 3)})
    EXPECT_EQ(PixelAt(*picture, p.X, p.Y), clRed) << p.X << "," << p.Y;
  s.Window->SetBorderColor(clNone);
  s.Window->Invalidate();
  auto plain = RenderToPicture(*s.Window, "floating-window-no-frame.png");
  for (const TPoint p : {TPoint(1, 1), TPoint(w / 2, 1), TPoint(2, 2)}) EXPECT_NE(PixelAt(*plain, p.X, p.Y), clRed);
}

// Buttons with captions, docked and then floating, in English and Czech.
TEST(FloatingWindowTest, ToolbarWithButtonsDockedAndFloating) {
  for (const bool czech : {false, true}) {
    TDragScene s(0);
    s.ToolBar->SetText(czech ? u"Úpravy" : u"Edit");
    for (const char16_t* caption : {czech ? u"Vyjmout" : u"Cut", czech ? u"Vložit" : u"Paste"}) {
      auto* b = new TVadToolBarButton(&s.Form);
      b->SetCaption(caption);
      b->SetShowCaption(true);
      s.ToolBar->AddToolBarControl(b);
    }
    Application->ProcessMessages();
    RenderToPicture(s.Form, czech ? "toolbar-docked-cs.png" : "toolbar-docked-en.png");
    s.ToolBar->SetToolBarFloating(TPoint(150, 150));
    Application->ProcessMessages();
    TFloatingWindow& w = *s.ToolBar->FloatingWindow();
    auto picture = RenderToPicture(w, czech ? "toolbar-floating-cs.png" : "toolbar-floating-en.png");
    EXPECT_EQ(PixelAt(*picture, w.Width() / 2, 0), TColor(0x6D6D6D));
    EXPECT_EQ(w.Width(), s.ToolBar->Width() + 6);
  }
}

TEST(FloatingWindowTest, PressOnAnEdgeStartsItsDrag) {
  TFloatingScene s;
  const int w = s.Window->Width(), h = s.Window->Height();
  struct {
    TPoint At;
    bool Resizing;
    TResizingClip Clip;
  } const cases[] = {
      {TPoint(w - 3, 20), true, rcRight}, {TPoint(20, h - 2), true, rcBottom}, {TPoint(1, 20), true, rcLeft},
      {TPoint(20, 1), true, rcTop},       {TPoint(2, 2), true, rcLeft},
  };
  for (const auto& theCase : cases) {
    InputMouseMove(*s.Window, theCase.At);
    InputMouseDown(*s.Window, mbLeft, theCase.At);
    Application->ProcessMessages();
    EXPECT_EQ(s.Window->Resizing(), theCase.Resizing) << theCase.At.X << "," << theCase.At.Y;
    EXPECT_EQ(s.Window->ResizingClip(), theCase.Clip) << theCase.At.X << "," << theCase.At.Y;
    EXPECT_EQ(s.Window->Cursor(), theCase.Clip == rcTop || theCase.Clip == rcBottom ? crSizeNS : crSizeWE);
    InputMouseUp(*s.Window, mbLeft, theCase.At);
    Application->ProcessMessages();
    EXPECT_FALSE(s.Window->Resizing());
  }
}

// Five 50-px controls: up to five rows; the bottom edge adds rows, the right
// edge takes them away, and moving back undoes a step only inside the size
// the undone layout needs.
TEST(FloatingWindowTest, EdgesStepTheRows) {
  TFloatingScene s(5, 50);
  EXPECT_EQ(s.ToolBar->GetMaxFloatingRows(), 5);
  EXPECT_EQ(s.ToolBar->FloatingRows(), 1);
  TFloatingWindow& w = *s.Window;
  // Bottom edge: 6 px down adds a row, 3 more below the new edge another.
  InputMouseDown(w, mbLeft, TPoint(30, w.Height() - 1));
  InputMouseMove(w, TPoint(30, w.Height() + 6), {ssLeft});
  Application->ProcessMessages();
  EXPECT_EQ(s.ToolBar->FloatingRows(), 2);
  EXPECT_EQ(w.Height(), s.ToolBar->Height() + 6);
  InputMouseMove(w, TPoint(30, w.Height() + 3), {ssLeft});
  Application->ProcessMessages();
  EXPECT_EQ(s.ToolBar->FloatingRows(), 3);
  InputMouseUp(w, mbLeft, TPoint(30, w.Height() + 3));
  Application->ProcessMessages();
  // Right edge: 6 px out takes a row away.
  const int right = w.Width();
  InputMouseDown(w, mbLeft, TPoint(right - 1, 30));
  InputMouseMove(w, TPoint(right + 5, 30), {ssLeft});
  Application->ProcessMessages();
  EXPECT_EQ(s.ToolBar->FloatingRows(), 3) << "5 px is not past the threshold";
  InputMouseMove(w, TPoint(right + 6, 30), {ssLeft});
  Application->ProcessMessages();
  EXPECT_EQ(s.ToolBar->FloatingRows(), 2);
  int w3 = 0, h3 = 0;
  ASSERT_TRUE(s.ToolBar->GetFloatingSizeForRows(3, w3, h3));
  // Back inward: not yet inside the three-row width, then inside it.
  InputMouseMove(w, TPoint(2 * 2 + w3 + 1, 30), {ssLeft});
  Application->ProcessMessages();
  EXPECT_EQ(s.ToolBar->FloatingRows(), 2);
  InputMouseMove(w, TPoint(2 * 2 + w3, 30), {ssLeft});
  Application->ProcessMessages();
  EXPECT_EQ(s.ToolBar->FloatingRows(), 3);
  InputMouseUp(w, mbLeft, TPoint(2 * 2 + w3, 30));
  Application->ProcessMessages();
  EXPECT_EQ(w.Width(), s.ToolBar->Width() + 6);
  RenderToPicture(w, "floating-window-three-rows.png");
}

TEST(FloatingWindowTest, ClosingHidesTheToolbar) {
  TFloatingScene s;
  SendMessage(s.Window->Handle(), WM_CLOSE, 0, 0);
  Application->ProcessMessages();
  EXPECT_FALSE(s.Window->Visible());
  EXPECT_FALSE(s.ToolBar->Visible());
}

TEST(FloatingWindowTest, ShownAgainWithItsToolbar) {
  TFloatingScene s;
  s.ToolBar->CloseFloating();
  EXPECT_FALSE(s.Window->Visible());
  s.ToolBar->SetVisible(true);
  EXPECT_TRUE(s.Window->Visible());
  s.ToolBar->SetVisible(false);
  EXPECT_FALSE(s.Window->Visible());
}

// Five 50-px controls at each count of rows: the narrowest width that holds
// them in that many rows, 26 px a row below the 16-px caption.
TEST(FloatingWindowTest, FloatingSizeForEachRowCount) {
  TFloatingScene s(5, 50);
  struct {
    int Rows;
    bool Possible;
    int Width, Height;
  } const cases[] = {{1, true, 260, 42}, {2, true, 154, 68}, {3, true, 104, 94},
                     {5, true, 54, 146}, {0, false, 0, 0},   {6, false, 0, 0}};
  for (const auto& theCase : cases) {
    int w = 0, h = 0;
    EXPECT_EQ(s.ToolBar->GetFloatingSizeForRows(theCase.Rows, w, h), theCase.Possible) << theCase.Rows;
    if (!theCase.Possible) continue;
    EXPECT_EQ(w, theCase.Width) << theCase.Rows;
    EXPECT_EQ(h, theCase.Height) << theCase.Rows;
  }
  // Three rows laid out: two controls a row, the window around them.
  s.ToolBar->SetFloatingRows(3);
  EXPECT_EQ(s.ToolBar->Width(), 104);
  EXPECT_EQ(s.ToolBar->Height(), 94);
  EXPECT_EQ(s.ToolBar->GetToolBarControls(2)->BoundsRect(), Bounds(2, 18 + 26, 50, 22));
  EXPECT_EQ(s.ToolBar->GetToolBarControls(4)->BoundsRect(), Bounds(2, 18 + 52, 50, 22));
  EXPECT_EQ(s.Window->Width(), 110);
  EXPECT_EQ(s.Window->Height(), 100);
  // Counts no layout has change nothing.
  for (const int rows : {0, 6}) {
    s.ToolBar->SetFloatingRows(rows);
    EXPECT_EQ(s.ToolBar->FloatingRows(), 3);
  }
}

TEST(FloatingWindowTest, HiddenWithTheFormItCameFrom) {
  TFloatingScene s;
  s.Form.Hide();
  EXPECT_TRUE(WaitFor([&] { return !s.Window->Visible(); }));
  EXPECT_TRUE(s.ToolBar->AutoHiding());
  s.Form.Show();
  EXPECT_TRUE(WaitFor([&] { return s.Window->Visible(); }));
  EXPECT_FALSE(s.ToolBar->AutoHiding());
  // A window hidden otherwise stays hidden when the form shows again.
  s.Window->Hide();
  s.Form.Hide();
  s.Form.Show();
  WaitFor([] { return false; }, 200);
  EXPECT_FALSE(s.Window->Visible());
}

TEST(FloatingWindowTest, FloatingToolbarKeepsFloatingAndUnlocked) {
  TFloatingScene s;
  s.ToolBar->SetAllowFloating(false);
  s.ToolBar->SetLocked(true);
  EXPECT_TRUE(s.ToolBar->AllowFloating());
  EXPECT_FALSE(s.ToolBar->Locked());
}

TEST(FloatingWindowTest, MaxFloatingRowsFromTheControlLengths) {
  struct {
    std::vector<int> Widths;
    int Rows;
  } const cases[] = {{{}, 1}, {{50}, 1}, {{50, 50, 50, 50, 50}, 5}, {{23, 23, 23, 23}, 2}, {{100, 20, 20, 20}, 2}};
  for (const auto& theCase : cases) {
    TDragScene s(0);
    for (int w : theCase.Widths) s.ToolBar->AddToolBarControl(new TTestBlock(&s.Form, w, 22));
    EXPECT_EQ(s.ToolBar->GetMaxFloatingRows(), theCase.Rows) << theCase.Widths.size();
  }
}

}  // namespace
