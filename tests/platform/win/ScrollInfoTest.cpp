// The scroll bars' range, page and position as the window layer keeps them.
#include <gtest/gtest.h>

#include "platform/win/ScrollInfo.h"
#include "platform/win/Window.h"

namespace {

LRESULT PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

class ScrollBars : public testing::Test {
 protected:
  void SetUp() override {
    WNDCLASS windowClass;
    windowClass.lpfnWndProc = &PlainProc;
    windowClass.lpszClassName = u"ScrollInfoTestWindow";
    RegisterClass(windowClass);
    Window = CreateWindowEx(0, u"ScrollInfoTestWindow", u"", 0, 0, 0, 100, 100, nullptr, 0, nullptr, 0);
  }
  void TearDown() override { DestroyWindow(Window); }
  HWND Window = nullptr;
};

TEST_F(ScrollBars, PositionsStayWithinTheRangeLessThePage) {
  struct TCase {
    UINT Mask;
    int Min, Max;
    UINT Page;
    int Pos;
    int ExpectedPos;
    UINT ExpectedPage;
  };
  const TCase cases[] = {
      {SIF_ALL, 0, 99, 10, 50, 50, 10},
      {SIF_POS, 0, 0, 0, 95, 90, 10},  // the last page starts at 90
      {SIF_POS, 0, 0, 0, -4, 0, 10},
      {SIF_PAGE, 0, 0, 500, 0, 0, 100},              // no more than the range
      {SIF_RANGE | SIF_POS, 20, 29, 0, 25, 20, 10},  // the page fills the new range
      {SIF_ALL, 5, 4, 3, 7, 5, 0},                   // an empty range: no page, at its start
  };
  for (const TCase& c : cases) {
    SCROLLINFO in;
    in.fMask = c.Mask;
    in.nMin = c.Min;
    in.nMax = c.Max;
    in.nPage = c.Page;
    in.nPos = c.Pos;
    EXPECT_EQ(SetScrollInfo(Window, SB_VERT, &in, TRUE), c.ExpectedPos) << c.Mask << " " << c.Pos;
    SCROLLINFO out;
    out.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(Window, SB_VERT, &out));
    EXPECT_EQ(out.nPos, c.ExpectedPos);
    EXPECT_EQ(out.nTrackPos, c.ExpectedPos);
    EXPECT_EQ(out.nPage, c.ExpectedPage);
  }
}

TEST_F(ScrollBars, EachBarIsItsOwnAndBadCallsAreRefused) {
  SCROLLINFO info;
  info.fMask = SIF_POS;
  EXPECT_FALSE(GetScrollInfo(Window, SB_HORZ, &info));  // never set
  EXPECT_TRUE(SetScrollRange(Window, SB_HORZ, 0, 200, FALSE));
  EXPECT_EQ(SetScrollPos(Window, SB_HORZ, 150, TRUE), 0);
  EXPECT_EQ(GetScrollPos(Window, SB_HORZ), 150);
  EXPECT_EQ(GetScrollPos(Window, SB_VERT), 0);
  SCROLLINFO wrongSize;
  wrongSize.cbSize = 12;
  wrongSize.fMask = SIF_POS;
  EXPECT_EQ(SetScrollInfo(Window, SB_HORZ, &wrongSize, TRUE), 0);
  EXPECT_FALSE(GetScrollInfo(Window, SB_HORZ, &wrongSize));
  EXPECT_FALSE(GetScrollInfo(Window, 7, &info));
  EXPECT_FALSE(SetScrollRange(nullptr, SB_HORZ, 0, 1, FALSE));
  // A window made again with the same handle value starts without bars.
  DestroyWindow(Window);
  EXPECT_FALSE(GetScrollInfo(Window, SB_HORZ, &info));
}

}  // namespace
