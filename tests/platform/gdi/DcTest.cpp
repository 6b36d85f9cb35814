// Device contexts: saved states, origins, clip regions and stale handles.
#include <gtest/gtest.h>

#include "tests/platform/gdi/Canvas.h"

namespace {

// Frees the brush when the scope ends, also when a failed ASSERT leaves the test early.
struct Brush {
  explicit Brush(COLORREF colour) : handle(CreateSolidBrush(colour)) {}
  ~Brush() { DeleteObject(AsObject(handle)); }
  HBRUSH handle;
};

// Takes over a region made by the caller. It may be freed while a context still clips to it,
// because selecting a clip region copies it.
struct Region {
  explicit Region(HRGN region) : handle(region) {}
  ~Region() { DeleteObject(AsObject(handle)); }
  HRGN handle;
};

TEST(DeviceContext, RestoreBringsBackColoursOriginsClipAndObjects) {
  Canvas canvas(20, 20);
  HDC dc = canvas.Dc();
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  // The first level holds the untouched defaults; the second, saved below, holds blue text, the
  // pen, the moved origin and the small clip.
  const int first = SaveDC(dc);
  SelectObject(dc, AsObject(pen));
  SetTextColor(dc, kBlue);
  SetWindowOrgEx(dc, 5, 5, nullptr);
  IntersectClipRect(dc, 0, 0, 2, 2);
  EXPECT_EQ(SaveDC(dc), first + 1);
  SetTextColor(dc, kRed);

  // A negative level counts back from the latest save, so -1 brings back blue. A positive one
  // names a level, and restoring it also drops the levels above.
  ASSERT_TRUE(RestoreDC(dc, -1));
  EXPECT_EQ(GetTextColor(dc), kBlue);
  ASSERT_TRUE(RestoreDC(dc, first));
  EXPECT_EQ(GetTextColor(dc), kBlack);
  // Starts away from zero so that reading 0 proves the call filled it in.
  POINT origin{9, 9};
  GetWindowOrgEx(dc, &origin);
  EXPECT_EQ(origin.x, 0);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  Fill(dc, RECT{0, 0, 20, 20}, kRed);
  EXPECT_EQ(canvas.Count(kRed), 400);  // the clip went with the restore
  EXPECT_FALSE(RestoreDC(dc, 1));      // nothing left to restore
  // Works only because the restore took the pen out of the context.
  EXPECT_TRUE(DeleteObject(AsObject(pen)));
}

TEST(DeviceContext, RestoreRejectsLevelsOutOfRange) {
  Canvas canvas(4, 4);
  SaveDC(canvas.Dc());
  SaveDC(canvas.Dc());
  // With two saves the valid levels are 1, 2, -1 and -2. The refused calls must leave the stack
  // alone, or the restore by -2 would fail.
  for (int level : {0, 3, -3}) EXPECT_FALSE(RestoreDC(canvas.Dc(), level)) << level;
  EXPECT_TRUE(RestoreDC(canvas.Dc(), -2));
}

TEST(DeviceContext, OriginsMoveLogicalToDevice) {
  // Device = logical - window origin + viewport origin. In the last row 10 - 5 + 1 = 6. The size
  // stays 4 x 3, since right and bottom are exclusive.
  struct Case {
    POINT window;
    POINT viewport;
    QRect expected;  // device pixels of logical (10, 10, 14, 13)
  };
  const Case cases[] = {
      {{0, 0}, {0, 0}, QRect(10, 10, 4, 3)},
      {{5, 2}, {0, 0}, QRect(5, 8, 4, 3)},
      {{0, 0}, {3, 4}, QRect(13, 14, 4, 3)},
      {{5, 5}, {1, 1}, QRect(6, 6, 4, 3)},
  };
  for (const Case& c : cases) {
    Canvas canvas(30, 30);
    SetWindowOrgEx(canvas.Dc(), c.window.x, c.window.y, nullptr);
    SetViewportOrgEx(canvas.Dc(), c.viewport.x, c.viewport.y, nullptr);
    Fill(canvas.Dc(), RECT{10, 10, 14, 13}, kRed);
    EXPECT_EQ(canvas.Ink(), c.expected);
    POINT point{10, 10};
    LPtoDP(canvas.Dc(), &point, 1);
    EXPECT_EQ(QPoint(point.x, point.y), c.expected.topLeft());
  }
}

TEST(DeviceContext, ClipRegionsLimitDrawing) {
  Canvas canvas(20, 20);
  HDC dc = canvas.Dc();
  Region region(CreateRectRgn(2, 2, 12, 12));
  EXPECT_EQ(SelectClipRgn(dc, region.handle), SIMPLEREGION);
  // Cutting a 2 x 2 hole leaves more than one rectangle, hence the complex result and 96 painted
  // pixels inside an unchanged bounding box.
  EXPECT_EQ(ExcludeClipRect(dc, 4, 4, 6, 6), COMPLEXREGION);
  Fill(dc, RECT{0, 0, 20, 20}, kRed);
  EXPECT_EQ(canvas.Ink(), QRect(2, 2, 10, 10));
  EXPECT_EQ(canvas.Count(kRed), 100 - 4);
  EXPECT_EQ(canvas.At(4, 4), kWhite);
  EXPECT_FALSE(PtVisible(dc, 5, 5));
  EXPECT_TRUE(PtVisible(dc, 7, 7));
}

TEST(DeviceContext, ClipIsInDeviceUnitsAndClipBoxInLogical) {
  Canvas canvas(20, 20);
  HDC dc = canvas.Dc();
  SetWindowOrgEx(dc, 5, 5, nullptr);
  Region region(CreateRectRgn(0, 0, 10, 10));
  SelectClipRgn(dc, region.handle);
  RECT box;
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  // Device (0, 0) to (10, 10) is reported with the window origin of 5 added.
  EXPECT_EQ(box, (RECT{5, 5, 15, 15}));
  IntersectClipRect(dc, 10, 10, 30, 30);  // logical: device (5, 5) onwards
  Fill(dc, RECT{0, 0, 40, 40}, kRed);
  // The new clip begins at device 5 and the old one ends at 10, which leaves 5 x 5 pixels.
  EXPECT_EQ(canvas.Ink(), QRect(5, 5, 5, 5));
  // The selected region was copied: changing it later changes nothing.
  OffsetRgn(region.handle, 50, 50);
  GetClipBox(dc, &box);
  EXPECT_EQ(box, (RECT{10, 10, 15, 15}));
  // A null region removes the clip, so the box is the whole 20 x 20 image in logical units.
  SelectClipRgn(dc, nullptr);
  GetClipBox(dc, &box);
  EXPECT_EQ(box, (RECT{5, 5, 25, 25}));
}

TEST(Regions, CombineModes) {
  // The two squares of 100 pixels overlap in 25: OR gives 100 + 100 - 25 = 175, XOR 150 and DIFF
  // 75. OR and XOR share a bounding box, so the painted area is what separates them.
  struct Case {
    int mode;
    int complexity;
    RECT box;
    int area;
  };
  const Case cases[] = {
      {RGN_AND, SIMPLEREGION, {5, 5, 10, 10}, 25},   {RGN_OR, COMPLEXREGION, {0, 0, 15, 15}, 175},
      {RGN_XOR, COMPLEXREGION, {0, 0, 15, 15}, 150}, {RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}, 75},
      {RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}, 100},
  };
  for (const Case& c : cases) {
    Region a(CreateRectRgn(0, 0, 10, 10));
    Region b(CreateRectRgn(5, 5, 15, 15));
    // CombineRgn writes into an existing region, so the result has to be created first, even if
    // empty.
    Region result(CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(CombineRgn(result.handle, a.handle, b.handle, c.mode), c.complexity) << c.mode;
    RECT box;
    GetRgnBox(result.handle, &box);
    EXPECT_EQ(box, c.box) << c.mode;
    Canvas canvas(16, 16);
    Brush red(kRed);
    FillRgn(canvas.Dc(), result.handle, red.handle);
    EXPECT_EQ(canvas.Count(kRed), c.area) << c.mode;
  }
  Region empty(CreateRectRgn(0, 0, 0, 0));
  Region a(CreateRectRgn(0, 0, 4, 4));
  EXPECT_EQ(CombineRgn(empty.handle, a.handle, a.handle, RGN_DIFF), NULLREGION);
  EXPECT_EQ(CombineRgn(empty.handle, a.handle, a.handle, 99), ERROR);
}

TEST(Regions, ShapedRegions) {
  Region round(CreateRoundRectRgn(0, 0, 20, 20, 10, 10));
  EXPECT_FALSE(PtInRegion(round.handle, 0, 0));
  EXPECT_TRUE(PtInRegion(round.handle, 10, 0));
  EXPECT_TRUE(PtInRegion(round.handle, 10, 10));
  // The slanted side runs along x + y = 20: (2, 2) lies inside, (18, 18) far outside.
  const POINT triangle[] = {{0, 0}, {20, 0}, {0, 20}};
  Region polygon(CreatePolygonRgn(triangle, 3, ALTERNATE));
  EXPECT_TRUE(PtInRegion(polygon.handle, 2, 2));
  EXPECT_FALSE(PtInRegion(polygon.handle, 18, 18));
  Region ellipse(CreateEllipticRgn(0, 0, 10, 10));
  EXPECT_FALSE(PtInRegion(ellipse.handle, 0, 0));
  EXPECT_TRUE(PtInRegion(ellipse.handle, 5, 5));
}

TEST(Regions, FrameRgnDrawsTheBorderOnly) {
  Canvas canvas(12, 12);
  Region region(CreateRectRgn(1, 1, 11, 11));
  Brush red(kRed);
  // The upright edges are 2 pixels wide and the level ones 1 pixel high, so columns 1 and 2 are
  // red but only row 1 is.
  ASSERT_TRUE(FrameRgn(canvas.Dc(), region.handle, red.handle, 2, 1));
  EXPECT_EQ(canvas.At(1, 5), kRed);
  EXPECT_EQ(canvas.At(2, 5), kRed);
  EXPECT_EQ(canvas.At(3, 5), kWhite);
  EXPECT_EQ(canvas.At(5, 1), kRed);
  EXPECT_EQ(canvas.At(5, 2), kWhite);
}

TEST(Objects, SelectedObjectsAreNotDeletedAndStaleHandlesAreRefused) {
  Canvas canvas(4, 4);
  HBRUSH brush = CreateSolidBrush(kRed);
  HGDIOBJ previous = SelectObject(canvas.Dc(), AsObject(brush));
  // Refused while the brush is selected. After the real deletion below, each further use of the
  // handle has to fail with the error value of its function.
  EXPECT_FALSE(DeleteObject(AsObject(brush)));
  SelectObject(canvas.Dc(), previous);
  EXPECT_TRUE(DeleteObject(AsObject(brush)));
  EXPECT_FALSE(DeleteObject(AsObject(brush)));
  EXPECT_EQ(SelectObject(canvas.Dc(), AsObject(brush)), nullptr);
  RECT rect{0, 0, 4, 4};
  EXPECT_EQ(FillRect(canvas.Dc(), &rect, brush), 0);
  EXPECT_EQ(GetObjectType(AsObject(brush)), 0u);
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));  // stock objects stay
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_BRUSH)), OBJ_BRUSH);
}

TEST(Objects, DeletedObjectsInSavedStatesFallBackToStock) {
  Canvas canvas(4, 4);
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  HGDIOBJ old = SelectObject(canvas.Dc(), AsObject(pen));
  // The saved state remembers the pen but does not count as selecting it, so the deletion succeeds
  // and the restore must find a substitute.
  SaveDC(canvas.Dc());
  SelectObject(canvas.Dc(), old);
  ASSERT_TRUE(DeleteObject(AsObject(pen)));
  ASSERT_TRUE(RestoreDC(canvas.Dc(), -1));
  EXPECT_EQ(GetCurrentObject(canvas.Dc(), OBJ_PEN), GetStockObject(BLACK_PEN));
}

TEST(Objects, SystemColourIndexesServeAsBrushes) {
  Canvas canvas(4, 4);
  RECT rect{0, 0, 4, 4};
  // A colour index plus 1 stands in for a brush handle; the 1 keeps index 0 from looking like a
  // null handle.
  FillRect(canvas.Dc(), &rect, reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1));
  EXPECT_EQ(canvas.At(2, 2), GetSysColor(COLOR_HIGHLIGHT));
}

TEST(DeviceContext, DeviceCapsFollowTheScreenResolution) {
  Canvas canvas(4, 4);
  EXPECT_EQ(GetDeviceCaps(canvas.Dc(), LOGPIXELSX), 96);
  SetScreenPixelsPerInch(120);
  EXPECT_EQ(GetDeviceCaps(canvas.Dc(), LOGPIXELSY), 120);
  // The resolution is shared by all contexts, so it is set back for the tests that follow.
  SetScreenPixelsPerInch(96);
}

}  // namespace

namespace {

TEST(DeviceContext, TwoContextsOnOneImageKeepTheirOwnFrames) {
  Canvas canvas(20, 10);
  // The cast only removes the const added by the accessor; the image itself is not const. Both
  // contexts now draw on the same pixels.
  HDC second = CreateDcOnImage(const_cast<QImage*>(&canvas.Image()));
  ASSERT_NE(second, nullptr);
  IntersectClipRect(canvas.Dc(), 0, 0, 5, 10);
  // Logical columns 0 to 4 of the second context fall on device columns 10 to 14, outside the clip
  // of the first.
  SetViewportOrgEx(second, 10, 0, nullptr);
  Fill(canvas.Dc(), RECT{0, 0, 20, 10}, kRed);
  Fill(second, RECT{0, 0, 5, 10}, kBlue);
  // Drawn after the second context was used, to show that its origin and missing clip did not leak
  // into the first.
  Fill(canvas.Dc(), RECT{0, 0, 20, 1}, kBlue);
  EXPECT_EQ(canvas.At(4, 5), kRed);
  EXPECT_EQ(canvas.At(6, 5), kWhite);
  EXPECT_EQ(canvas.At(12, 5), kBlue);
  EXPECT_EQ(canvas.At(7, 0), kWhite);  // the first context is still clipped
  // Deleting one context must leave the image and the other context usable.
  DeleteDC(second);
  Fill(canvas.Dc(), RECT{0, 2, 2, 3}, kBlue);
  EXPECT_EQ(canvas.At(1, 2), kBlue);
}

}  // namespace
