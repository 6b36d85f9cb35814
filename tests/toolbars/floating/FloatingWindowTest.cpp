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
  explicit TFloatingScene(int Blocks = 3, int BlockWidth = 23) : TDragScene(Blocks, BlockWidth) {
    ToolBar->SetToolBarFloating(TPoint(150, 150));
    Application->ProcessMessages();
    Window = ToolBar->FloatingWindow();
  }
  TFloatingWindow* Window = nullptr;
};

// Waits (serving messages) until the condition holds or the time has passed.
template <class F>
bool WaitFor(F Condition, DWORD Milliseconds = 1000) {
  for (DWORD Start = GetTickCount(); GetTickCount() - Start < Milliseconds;) {
    if (Condition()) return true;
    Application->ProcessMessages();
  }
  return Condition();
}

TEST(FloatingWindowTest, WindowFitsTheToolbarWithItsBorder) {
  struct {
    int Border, Width, Height, Inset;
  } const Cases[] = {{2, 206, 32, 3}, {1, 204, 30, 2}, {0, 202, 28, 1}, {5, 212, 38, 6}};
  for (const auto& Case : Cases) {
    // One 196-wide block and no caption: a 200 x 26 toolbar.
    TFloatingScene S(1, 196);
    S.ToolBar->SetCaptionHeight(0);
    S.ToolBar->PositionControls(true);
    ASSERT_NE(S.Window, nullptr);
    S.Window->SetBorderWidth(Case.Border);
    SCOPED_TRACE(Case.Border);
    EXPECT_EQ(S.ToolBar->BoundsRect(), Bounds(Case.Inset, Case.Inset, 200, 26));
    EXPECT_EQ(S.Window->Width(), Case.Width);
    EXPECT_EQ(S.Window->Height(), Case.Height);
  }
}

TEST(FloatingWindowTest, FloatingSetsUpTheWindow) {
  TFloatingScene S;
  ASSERT_NE(S.Window, nullptr);
  EXPECT_EQ(S.ToolBar->ToolBarState(), tsFloating);
  EXPECT_EQ(S.ToolBar->Parent(), S.Window);
  EXPECT_EQ(S.Window->VadCustomToolBar(), S.ToolBar);
  EXPECT_EQ(S.Window->BorderStyle(), bsNone);
  EXPECT_EQ(S.Window->FormStyle(), fsStayOnTop);
  EXPECT_EQ(S.Window->BorderColor(), TColor(0x6D6D6D));
  EXPECT_EQ(S.Window->Left(), 150);
  EXPECT_EQ(S.Window->Top(), 150);
  EXPECT_TRUE(S.Window->Visible());
  EXPECT_EQ(S.ToolBar->ParentForm(), &S.Form);
  EXPECT_EQ(S.ToolBar->GetPosition(), TPoint(150, 150));
  // A second call only moves the window.
  S.ToolBar->SetToolBarFloating(TPoint(170, 160));
  EXPECT_EQ(S.ToolBar->FloatingWindow(), S.Window);
  EXPECT_EQ(S.ToolBar->GetPosition(), TPoint(170, 160));
}

TEST(FloatingWindowTest, FramePaintedInTheBorderColour) {
  TFloatingScene S;
  S.Window->SetBorderColor(clRed);
  S.Window->Invalidate();
  auto Picture = RenderToPicture(*S.Window, "floating-window.png");
  const int W = S.Window->Width(), H = S.Window->Height();
  for (const TPoint P : {TPoint(1, 1), TPoint(W / 2, 1), TPoint(1, H / 2), TPoint(W - 2, H / 2), TPoint(W / 2, H - 2),
                         TPoint(2, 2), TPoint(W - 3, 2), TPoint(2, H - 3), TPoint(W - 3, H - 3)})
    EXPECT_EQ(PixelAt(*Picture, P.X, P.Y), clRed) << P.X << "," << P.Y;
  S.Window->SetBorderColor(clNone);
  S.Window->Invalidate();
  auto Plain = RenderToPicture(*S.Window, "floating-window-no-frame.png");
  for (const TPoint P : {TPoint(1, 1), TPoint(W / 2, 1), TPoint(2, 2)}) EXPECT_NE(PixelAt(*Plain, P.X, P.Y), clRed);
}

// Buttons with captions, docked and then floating, in English and Czech.
TEST(FloatingWindowTest, ToolbarWithButtonsDockedAndFloating) {
  for (const bool Czech : {false, true}) {
    TDragScene S(0);
    S.ToolBar->SetText(Czech ? u"Úpravy" : u"Edit");
    for (const char16_t* Caption : {Czech ? u"Vyjmout" : u"Cut", Czech ? u"Vložit" : u"Paste"}) {
      auto* B = new TVadToolBarButton(&S.Form);
      B->SetCaption(Caption);
      B->SetShowCaption(true);
      S.ToolBar->AddToolBarControl(B);
    }
    Application->ProcessMessages();
    RenderToPicture(S.Form, Czech ? "toolbar-docked-cs.png" : "toolbar-docked-en.png");
    S.ToolBar->SetToolBarFloating(TPoint(150, 150));
    Application->ProcessMessages();
    TFloatingWindow& W = *S.ToolBar->FloatingWindow();
    auto Picture = RenderToPicture(W, Czech ? "toolbar-floating-cs.png" : "toolbar-floating-en.png");
    EXPECT_EQ(PixelAt(*Picture, W.Width() / 2, 0), TColor(0x6D6D6D));
    EXPECT_EQ(W.Width(), S.ToolBar->Width() + 6);
  }
}

TEST(FloatingWindowTest, PressOnAnEdgeStartsItsDrag) {
  TFloatingScene S;
  const int W = S.Window->Width(), H = S.Window->Height();
  struct {
    TPoint At;
    bool Resizing;
    TResizingClip Clip;
  } const Cases[] = {
      {TPoint(W - 3, 20), true, rcRight}, {TPoint(20, H - 2), true, rcBottom}, {TPoint(1, 20), true, rcLeft},
      {TPoint(20, 1), true, rcTop},       {TPoint(2, 2), true, rcLeft},
  };
  for (const auto& Case : Cases) {
    InputMouseMove(*S.Window, Case.At);
    InputMouseDown(*S.Window, mbLeft, Case.At);
    Application->ProcessMessages();
    EXPECT_EQ(S.Window->Resizing(), Case.Resizing) << Case.At.X << "," << Case.At.Y;
    EXPECT_EQ(S.Window->ResizingClip(), Case.Clip) << Case.At.X << "," << Case.At.Y;
    EXPECT_EQ(S.Window->Cursor(), Case.Clip == rcTop || Case.Clip == rcBottom ? crSizeNS : crSizeWE);
    InputMouseUp(*S.Window, mbLeft, Case.At);
    Application->ProcessMessages();
    EXPECT_FALSE(S.Window->Resizing());
  }
}

// Five 50-px controls: up to five rows; the bottom edge adds rows, the right
// edge takes them away, and moving back undoes a step only inside the size
// the undone layout needs.
TEST(FloatingWindowTest, EdgesStepTheRows) {
  TFloatingScene S(5, 50);
  EXPECT_EQ(S.ToolBar->GetMaxFloatingRows(), 5);
  EXPECT_EQ(S.ToolBar->FloatingRows(), 1);
  TFloatingWindow& W = *S.Window;
  // Bottom edge: 6 px down adds a row, 3 more below the new edge another.
  InputMouseDown(W, mbLeft, TPoint(30, W.Height() - 1));
  InputMouseMove(W, TPoint(30, W.Height() + 6), {ssLeft});
  Application->ProcessMessages();
  EXPECT_EQ(S.ToolBar->FloatingRows(), 2);
  EXPECT_EQ(W.Height(), S.ToolBar->Height() + 6);
  InputMouseMove(W, TPoint(30, W.Height() + 3), {ssLeft});
  Application->ProcessMessages();
  EXPECT_EQ(S.ToolBar->FloatingRows(), 3);
  InputMouseUp(W, mbLeft, TPoint(30, W.Height() + 3));
  Application->ProcessMessages();
  // Right edge: 6 px out takes a row away.
  const int Right = W.Width();
  InputMouseDown(W, mbLeft, TPoint(Right - 1, 30));
  InputMouseMove(W, TPoint(Right + 5, 30), {ssLeft});
  Application->ProcessMessages();
  EXPECT_EQ(S.ToolBar->FloatingRows(), 3) << "5 px is not past the threshold";
  InputMouseMove(W, TPoint(Right + 6, 30), {ssLeft});
  Application->ProcessMessages();
  EXPECT_EQ(S.ToolBar->FloatingRows(), 2);
  int W3 = 0, H3 = 0;
  ASSERT_TRUE(S.ToolBar->GetFloatingSizeForRows(3, W3, H3));
  // Back inward: not yet inside the three-row width, then inside it.
  InputMouseMove(W, TPoint(2 * 2 + W3 + 1, 30), {ssLeft});
  Application->ProcessMessages();
  EXPECT_EQ(S.ToolBar->FloatingRows(), 2);
  InputMouseMove(W, TPoint(2 * 2 + W3, 30), {ssLeft});
  Application->ProcessMessages();
  EXPECT_EQ(S.ToolBar->FloatingRows(), 3);
  InputMouseUp(W, mbLeft, TPoint(2 * 2 + W3, 30));
  Application->ProcessMessages();
  EXPECT_EQ(W.Width(), S.ToolBar->Width() + 6);
  RenderToPicture(W, "floating-window-three-rows.png");
}

TEST(FloatingWindowTest, ClosingHidesTheToolbar) {
  TFloatingScene S;
  SendMessage(S.Window->Handle(), WM_CLOSE, 0, 0);
  Application->ProcessMessages();
  EXPECT_FALSE(S.Window->Visible());
  EXPECT_FALSE(S.ToolBar->Visible());
}

TEST(FloatingWindowTest, ShownAgainWithItsToolbar) {
  TFloatingScene S;
  S.ToolBar->CloseFloating();
  EXPECT_FALSE(S.Window->Visible());
  S.ToolBar->SetVisible(true);
  EXPECT_TRUE(S.Window->Visible());
  S.ToolBar->SetVisible(false);
  EXPECT_FALSE(S.Window->Visible());
}

// Five 50-px controls at each count of rows: the narrowest width that holds
// them in that many rows, 26 px a row below the 16-px caption.
TEST(FloatingWindowTest, FloatingSizeForEachRowCount) {
  TFloatingScene S(5, 50);
  struct {
    int Rows;
    bool Possible;
    int Width, Height;
  } const Cases[] = {{1, true, 260, 42}, {2, true, 154, 68},  {3, true, 104, 94},
                     {5, true, 54, 146}, {0, false, 0, 0},    {6, false, 0, 0}};
  for (const auto& Case : Cases) {
    int W = 0, H = 0;
    EXPECT_EQ(S.ToolBar->GetFloatingSizeForRows(Case.Rows, W, H), Case.Possible) << Case.Rows;
    if (!Case.Possible) continue;
    EXPECT_EQ(W, Case.Width) << Case.Rows;
    EXPECT_EQ(H, Case.Height) << Case.Rows;
  }
  // Three rows laid out: two controls a row, the window around them.
  S.ToolBar->SetFloatingRows(3);
  EXPECT_EQ(S.ToolBar->Width(), 104);
  EXPECT_EQ(S.ToolBar->Height(), 94);
  EXPECT_EQ(S.ToolBar->GetToolBarControls(2)->BoundsRect(), Bounds(2, 18 + 26, 50, 22));
  EXPECT_EQ(S.ToolBar->GetToolBarControls(4)->BoundsRect(), Bounds(2, 18 + 52, 50, 22));
  EXPECT_EQ(S.Window->Width(), 110);
  EXPECT_EQ(S.Window->Height(), 100);
  // Counts no layout has change nothing.
  for (const int Rows : {0, 6}) {
    S.ToolBar->SetFloatingRows(Rows);
    EXPECT_EQ(S.ToolBar->FloatingRows(), 3);
  }
}

TEST(FloatingWindowTest, HiddenWithTheFormItCameFrom) {
  TFloatingScene S;
  S.Form.Hide();
  EXPECT_TRUE(WaitFor([&] { return !S.Window->Visible(); }));
  EXPECT_TRUE(S.ToolBar->AutoHiding());
  S.Form.Show();
  EXPECT_TRUE(WaitFor([&] { return S.Window->Visible(); }));
  EXPECT_FALSE(S.ToolBar->AutoHiding());
  // A window hidden otherwise stays hidden when the form shows again.
  S.Window->Hide();
  S.Form.Hide();
  S.Form.Show();
  WaitFor([] { return false; }, 200);
  EXPECT_FALSE(S.Window->Visible());
}

TEST(FloatingWindowTest, FloatingToolbarKeepsFloatingAndUnlocked) {
  TFloatingScene S;
  S.ToolBar->SetAllowFloating(false);
  S.ToolBar->SetLocked(true);
  EXPECT_TRUE(S.ToolBar->AllowFloating());
  EXPECT_FALSE(S.ToolBar->Locked());
}

TEST(FloatingWindowTest, MaxFloatingRowsFromTheControlLengths) {
  struct {
    std::vector<int> Widths;
    int Rows;
  } const Cases[] = {{{}, 1}, {{50}, 1}, {{50, 50, 50, 50, 50}, 5}, {{23, 23, 23, 23}, 2}, {{100, 20, 20, 20}, 2}};
  for (const auto& Case : Cases) {
    TDragScene S(0);
    for (int W : Case.Widths) S.ToolBar->AddToolBarControl(new TTestBlock(&S.Form, W, 22));
    EXPECT_EQ(S.ToolBar->GetMaxFloatingRows(), Case.Rows) << Case.Widths.size();
  }
}

}  // namespace
