// ScrollWindowEx: pixels moved in the window, only the uncovered part painted again.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiConsts.h"
#include "platform/vcl/controls/WindowLayer.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/win/MessageLoop.h"

namespace {

// Checks ScrollWindowEx by its effect on real pixels. The form under test paints a striped sheet
// and records the area of each paint, so a test can tell pixels that were moved from pixels that
// were painted anew. Each test gets a form that has already been painted, scrolls it, then
// compares the reported rectangles, the pixels on the window and, where painting matters, the
// recorded areas.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Paints 10-pixel bands, red and blue, of a sheet scrolled down by Origin; keeps each paint's area.
class TBands : public TForm {
 public:
  using TForm::TForm;
  // Sheet row shown at the window's top. Row y shows band (y + Origin) / 10, odd bands blue: with
  // Origin 0, y 15 is in band 1 and blue.
  int Origin = 0;
  std::vector<RECT> Painted;

 protected:
  void WndProc(TMessage& message) override {
    // WM_PAINT is not passed on, so the BeginPaint and EndPaint pair below is the only one for
    // that message; it also marks the area as painted.
    if (message.Msg != WM_PAINT) return TForm::WndProc(message);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(Handle(), &paint);
    Painted.push_back(paint.rcPaint);
    for (int y = 0; y < ClientHeight(); ++y) {
      RECT line{0, y, ClientWidth(), y + 1};
      HBRUSH brush = CreateSolidBrush(((y + Origin) / 10) % 2 ? kBlue : kRed);
      FillRect(dc, &line, brush);
      DeleteObject(AsObject(brush));
    }
    EndPaint(Handle(), &paint);
  }
};

COLORREF PixelAt(HWND window, int x, int y) {
  HDC dc = GetDC(window);
  COLORREF colour = GetPixel(dc, x, y);
  ReleaseDC(window, dc);
  return colour;
}

// A vector lets one EXPECT_EQ compare whole rectangles and print the four numbers on failure.
std::vector<LONG> Edges(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

class ScrollWindow : public testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(50, 50, 100, 100);
    Form.Show();
    ProcessMessages();
    // Drops the paints of the first showing, so that Painted holds only what the test causes.
    Form.Painted.clear();
  }
  TBands Form{nullptr};
};

TEST_F(ScrollWindow, PixelsMoveAndOnlyTheUncoveredStripIsPainted) {
  HWND window = Form.Handle();
  EXPECT_EQ(PixelAt(window, 5, 15), kBlue);
  HRGN update = CreateRectRgn(0, 0, 0, 0);
  RECT uncovered;
  // Set before scrolling, so that the later paint of the strip matches the pixels moved up by 10.
  Form.Origin = 10;
  EXPECT_EQ(ScrollWindowEx(window, 0, -10, nullptr, nullptr, update, &uncovered, SW_INVALIDATE), SIMPLEREGION);
  EXPECT_EQ(Edges(uncovered), (std::vector<LONG>{0, 90, 100, 100}));
  RECT box;
  EXPECT_EQ(GetRgnBox(update, &box), SIMPLEREGION);
  EXPECT_EQ(Edges(box), Edges(uncovered));
  EXPECT_EQ(PixelAt(window, 5, 5), kBlue);  // moved up from y 15, before any paint
  UpdateWindow(window);
  // Fatal on failure, because the next line indexes the first paint.
  ASSERT_EQ(Form.Painted.size(), 1u);
  EXPECT_EQ(Edges(Form.Painted[0]), Edges(uncovered));
  EXPECT_EQ(PixelAt(window, 5, 95), kRed);  // the sheet's row 105
  DeleteObject(AsObject(update));
}

TEST_F(ScrollWindow, AScrollRectangleAndAClipKeepTheRestInPlace) {
  HWND window = Form.Handle();
  const RECT left{0, 0, 50, 100};
  const RECT clip{0, 0, 100, 60};
  RECT uncovered;
  EXPECT_EQ(ScrollWindowEx(window, 0, 20, &left, &clip, nullptr, &uncovered, 0), SIMPLEREGION);
  // The strip is 20 high from the scroll distance and 50 wide from the scroll rectangle; the clip,
  // reaching down to 60, does not cut it.
  EXPECT_EQ(Edges(uncovered), (std::vector<LONG>{0, 0, 50, 20}));
  EXPECT_EQ(PixelAt(window, 25, 25), kRed);   // from y 5
  EXPECT_EQ(PixelAt(window, 25, 75), kBlue);  // outside the clip: as it was
  EXPECT_EQ(PixelAt(window, 75, 25), kRed);   // outside the scrolled part: as it was (row 25)
  UpdateWindow(window);
  EXPECT_TRUE(Form.Painted.empty());  // no SW_INVALIDATE: nothing asked to be painted
  EXPECT_EQ(ScrollWindowEx(window, 0, 0, nullptr, nullptr, nullptr, nullptr, 0), NULLREGION);
  // Moving both ways uncovers a strip at the top and one at the left: an L shape, which is no
  // single rectangle.
  EXPECT_EQ(ScrollWindowEx(window, 20, 20, nullptr, nullptr, nullptr, nullptr, 0), COMPLEXREGION);
  EXPECT_EQ(ScrollWindowEx(reinterpret_cast<HWND>(intptr_t{12345}), 0, 5, nullptr, nullptr, nullptr, nullptr, 0),
            ERROR);
}

TEST_F(ScrollWindow, ChildrenMoveAlongWhenAsked) {
  TPanel panel(&Form);
  panel.SetParent(&Form);
  panel.SetBounds(10, 10, 20, 20);
  ProcessMessages();
  ScrollWindowEx(Form.Handle(), 5, 7, nullptr, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN);
  RECT place;
  GetWindowRect(panel.Handle(), &place);
  POINT topLeft{place.left, place.top};
  // GetWindowRect answers in screen coordinates; in the form's own, the panel must have gone from
  // 10, 10 to 15, 17.
  ScreenToClient(Form.Handle(), topLeft);
  EXPECT_EQ(topLeft.x, 15);
  EXPECT_EQ(topLeft.y, 17);
  ScrollWindowEx(Form.Handle(), 5, 0, nullptr, nullptr, nullptr, nullptr, 0);  // without: it stays
  RECT after;
  GetWindowRect(panel.Handle(), &after);
  EXPECT_EQ(Edges(after), Edges(place));
}

}  // namespace
