// Painting through the window messages: double buffering and a parent that
// shows through a control which paints only part of itself.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "tests/platform/vcl/support/Support.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/win/MessageLoop.h"

namespace {

// A square of colour painted on its parent, with no window of its own.
class TSquare : public TGraphicControl {
 public:
  TSquare(TComponent* owner, TColor color) : TGraphicControl(owner), FColor(color) {}

 protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(FColor);
    Canvas()->FillRect(ClientRect());
  }

 private:
  TColor FColor;
};

// Paints a red spot at (30, 30, 40, 40); records the contexts it was handed.
class TSpot : public TCustomControl {
 public:
  explicit TSpot(TComponent* owner) : TCustomControl(owner) {}
  HDC EraseDc = nullptr;
  HDC PaintDc = nullptr;
  int PaintBitmapWidth = 0;  // of the bitmap behind the context painted in, 0 for a window
  bool ShowParent = false;

 protected:
  void Dispatch(TMessage& message) override {
    if (message.Msg == WM_ERASEBKGND) {
      EraseDc = reinterpret_cast<HDC>(message.WParam);
      // A control that shows its parent erases nothing itself.
      if (ShowParent) {
        message.Result = 1;
        return;
      }
    }
    TCustomControl::Dispatch(message);
  }
  void Paint() override {
    PaintDc = Canvas()->Handle();
    BITMAP info;
    HGDIOBJ bitmap = GetCurrentObject(PaintDc, OBJ_BITMAP);
    PaintBitmapWidth = bitmap && GetObject(bitmap, sizeof info, &info) ? info.bmWidth : 0;
    if (ShowParent) PaintParentBackground();
    Canvas()->Brush()->SetColor(clRed);
    Canvas()->FillRect(Rect(30, 30, 40, 40));
  }

 private:
  // The parent, with its windowless children, paints itself into this
  // control's context as it lies under the control.
  void PaintParentBackground() {
    HDC dc = Canvas()->Handle();
    int saved = SaveDC(dc);
    POINT origin;
    GetWindowOrgEx(dc, &origin);
    SetWindowOrgEx(dc, origin.x + Left(), origin.y + Top(), nullptr);
    Parent()->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    Parent()->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    RestoreDC(dc, saved);
  }
};

class Painting : public testing::Test {
 protected:
  void SetUp() override {
    Form->SetBounds(0, 0, 200, 150);
    Form->SetColor(clWhite);
    Spot->SetParent(Form.get());
    Spot->SetBounds(50, 40, 80, 60);
    Spot->SetColor(clAqua);
  }

  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TSpot* Spot = new TSpot(Form.get());
};

TEST_F(Painting, DoubleBufferedControlErasesAndPaintsIntoOneMemoryContext) {
  Spot->SetDoubleBuffered(true);
  Form->Show();
  Spot->Repaint();
  ASSERT_NE(Spot->PaintDc, nullptr);
  EXPECT_EQ(Spot->EraseDc, Spot->PaintDc);
  EXPECT_EQ(Spot->PaintBitmapWidth, 80) << "a memory context of the control's size";
  EXPECT_EQ(test::WindowPixel(*Spot, 5, 5), clAqua);
  EXPECT_EQ(test::WindowPixel(*Spot, 35, 35), clRed);
}

TEST_F(Painting, ParentAndItsWindowlessChildrenShowThroughAtTheRightOffset) {
  auto* square = new TSquare(Form.get(), clBlue);
  square->SetParent(Form.get());
  square->SetBounds(40, 30, 30, 30);  // overlaps the spot's corner: (50, 40) to (70, 60)
  Spot->ShowParent = true;
  for (bool buffered : {false, true}) {
    Spot->SetDoubleBuffered(buffered);
    Form->Show();
    Spot->Repaint();
    EXPECT_EQ(test::WindowPixel(*Spot, 5, 5), clBlue) << "buffered " << buffered;
    EXPECT_EQ(test::WindowPixel(*Spot, 25, 25), clWhite) << "buffered " << buffered;
    EXPECT_EQ(test::WindowPixel(*Spot, 35, 35), clRed) << "buffered " << buffered;
  }
}

// A shown top-level window's context reads what the window shows, its children included.
TEST_F(Painting, APartOfAWindowPaintedAgainLeavesItsChildrenAsTheyAre) {
  Form->Show();
  ProcessMessages();
  // Two strips either side of the child: their common box covers the child.
  for (const RECT& strip : {RECT{0, 0, 40, 150}, RECT{140, 0, 200, 150}}) InvalidateRect(Form->Handle(), &strip, TRUE);
  UpdateWindow(Form->Handle());
  ProcessMessages();
  EXPECT_EQ(test::WindowPixel(*Form, 10, 10), clWhite);
  EXPECT_EQ(test::WindowPixel(*Form, 55, 45), clAqua);
  EXPECT_EQ(test::WindowPixel(*Form, 85, 75), clRed);
}

// Hidden by the control (which asks its parent to paint the place again) or by its window alone.
TEST_F(Painting, WhatAHiddenChildUncoversShowsItsParentAgain) {
  Form->Show();
  const std::pair<const char*, std::function<void()>> hides[] = {
      {"control", [this] { Spot->Hide(); }},
      {"window", [this] { ShowWindow(Spot->Handle(), SW_HIDE); }},
  };
  for (const auto& [how, hide] : hides) {
    Spot->Show();
    ProcessMessages();
    ASSERT_EQ(test::WindowPixel(*Form, 85, 75), clRed) << how;
    hide();
    ProcessMessages();
    EXPECT_EQ(test::WindowPixel(*Form, 55, 45), clWhite) << how;
    EXPECT_EQ(test::WindowPixel(*Form, 85, 75), clWhite) << how;
  }
}

// What a child window shrunk or moved uncovers is painted (and erased) again by its parent, a
// form or a control, as the picture of the form shows: at once, before the window system shows
// the change, and after.
TEST_F(Painting, WhatAChildShrunkOrMovedUncoversShowsItsParentAgain) {
  Form->SetColor(clLime);
  auto* panel = new TSpot(Form.get());
  panel->SetParent(Form.get());
  panel->SetBounds(0, 0, 200, 150);
  panel->SetColor(clYellow);
  const struct {
    const char* How;
    TWinControl* Parent;
    TColor ParentColour;
    std::function<void(HWND)> Change;
    POINT Uncovered, Covered;  // in the form
  } cases[] = {
      {"shrunk",
       Form.get(),
       clLime,
       [](HWND w) { SetWindowPos(w, nullptr, 0, 0, 40, 30, SWP_NOMOVE | SWP_NOZORDER); },
       {110, 90},
       {60, 50}},
      {"moved", Form.get(), clLime, [](HWND w) { MoveWindow(w, 100, 80, 80, 60, TRUE); }, {55, 45}, {170, 130}},
      {"shrunk in a control",
       panel,
       clYellow,
       [](HWND w) { SetWindowPos(w, nullptr, 0, 0, 80, 20, SWP_NOMOVE | SWP_NOZORDER); },
       {90, 80},
       {90, 50}},
      {"moved by the control",
       panel,
       clYellow,
       [this](HWND) { Spot->SetBounds(10, 100, 80, 40); },
       {120, 70},
       {20, 110}},
  };
  test::TTempDir folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.How);
    panel->SetVisible(c.Parent == panel);
    Spot->SetParent(c.Parent);
    Spot->SetBounds(50, 40, 80, 60);
    Form->Show();
    ProcessMessages();
    c.Change(Spot->Handle());
    for (const char* when : {"at once", "shown"}) {
      SCOPED_TRACE(when);
      if (std::string(when) == "shown") ProcessMessages();
      const String file = folder.File(std::string(c.How) + " " + when + ".png");
      ASSERT_TRUE(Form->RenderToPng(file));
      test::TPixels pixels(file);
      EXPECT_EQ(pixels.At(c.Uncovered.x, c.Uncovered.y), c.ParentColour);
      EXPECT_EQ(pixels.At(c.Covered.x, c.Covered.y), clAqua);
    }
  }
}

// Painted at once after a resize, before the window system has the new size: shown whole.
TEST_F(Painting, AWindowPaintedRightAfterItGrowsShowsItsNewPart) {
  Form->Show();
  ProcessMessages();
  Form->SetBounds(0, 0, 260, 190);
  UpdateWindow(Form->Handle());
  ProcessMessages();
  EXPECT_EQ(test::WindowPixel(*Form, Form->ClientWidth() - 2, Form->ClientHeight() - 2), clWhite);
  EXPECT_EQ(test::WindowPixel(*Form, 85, 75), clRed);
}

}  // namespace
