// Solid one-pixel lines along rows and columns are filled as rectangles; they must cover
// exactly the pixels the pixel walk gives. The walk's own result comes from a dotted pen
// whose gaps are filled, in opaque mode, with the pen's colour.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/platform/gdi/Canvas.h"

namespace {

using Drawing = std::function<void(HDC)>;

void Line(HDC dc, int x1, int y1, int x2, int y2) {
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
}

void Lines(HDC dc, std::vector<POINT> points) { Polyline(dc, points.data(), static_cast<int>(points.size())); }

// The drawing on a white 24 x 16 surface; a positive section height makes a bottom-up section.
QImage Draw(const Drawing& drawing, int style, int sectionHeight) {
  // The drawing goes to a section of the wanted orientation and is then copied here. Both
  // orientations thus end as images with the same row order and can be compared directly.
  Canvas screen(24, 16);
  BITMAPINFO info{};
  info.bmiHeader.biWidth = 24;
  // The sign sets the memory layout: -16 stores the top row first, 16 the bottom row first. Either
  // way the section has 16 rows.
  info.bmiHeader.biHeight = sectionHeight;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldBitmap = SelectObject(dc, AsObject(section));
  Fill(dc, RECT{0, 0, 24, 16}, kWhite);
  HGDIOBJ oldPen = SelectObject(dc, AsObject(CreatePen(style, 1, kRed)));
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, kRed);
  drawing(dc);
  BitBlt(screen.Dc(), 0, 0, 24, 16, dc, 0, 0, SRCCOPY);
  // Selecting the old pen hands back the red one, whose handle was not kept, so it can be deleted.
  // The null brush is a stock object and needs no deletion.
  DeleteObject(SelectObject(dc, oldPen));
  SelectObject(dc, oldBrush);
  // The section has to leave the DC before it can be deleted.
  SelectObject(dc, oldBitmap);
  DeleteDC(dc);
  DeleteObject(AsObject(section));
  return screen.Image().copy();
}

TEST(StraightLines, FillTheSamePixelsAsThePixelWalk) {
  struct Case {
    const char* name;
    Drawing drawing;
  };
  const Case cases[] = {
      {"rightwards", [](HDC dc) { Line(dc, 2, 3, 12, 3); }},
      {"leftwards", [](HDC dc) { Line(dc, 12, 5, 2, 5); }},
      {"downwards", [](HDC dc) { Line(dc, 4, 1, 4, 14); }},
      {"upwards", [](HDC dc) { Line(dc, 6, 14, 6, 1); }},
      {"one pixel", [](HDC dc) { Line(dc, 7, 7, 8, 7); }},
      {"no length", [](HDC dc) { Line(dc, 9, 9, 9, 9); }},
      {"slanted, walked", [](HDC dc) { Line(dc, 1, 1, 20, 9); }},
      {"beyond the surface", [](HDC dc) { Line(dc, -5, 2, 40, 2); }},
      {"polyline with turns",
       [](HDC dc) {
         // The first four segments follow rows and columns and the last one slants, so a single
         // polyline needs both ways of drawing and they have to join without a gap.
         Lines(dc, {{1, 1}, {10, 1}, {10, 8}, {3, 8}, {3, 12}, {15, 4}});
       }},
      {"rectangle", [](HDC dc) { Rectangle(dc, 2, 2, 20, 13); }},
      {"two-pixel rectangle", [](HDC dc) { Rectangle(dc, 5, 5, 7, 7); }},
      {"polygon",
       [](HDC dc) {
         const POINT points[] = {{2, 2}, {18, 2}, {18, 10}, {9, 14}};
         Polygon(dc, points, 4);
       }},
      {"gradient bands",
       [](HDC dc) {
         for (int y = 0; y < 16; ++y) Line(dc, 0, y, 24 - y, y);
       }},
      {"moved origins",
       [](HDC dc) {
         // Device x is logical x - 3 + 1 and device y is logical y + 2 + 1, so the rectangle's
         // corner (4, 0) lands on (2, 3).
         SetWindowOrgEx(dc, 3, -2, nullptr);
         SetViewportOrgEx(dc, 1, 1, nullptr);
         Rectangle(dc, 4, 0, 15, 9);
         Line(dc, 20, 4, 0, 4);
       }},
      {"clipped",
       [](HDC dc) {
         // The DC keeps its own copy of the region, so it can be deleted at once. The outline lies
         // wholly outside the clip; only the vertical line shows, on rows 3 to 10.
         HRGN clip = CreateRectRgn(5, 3, 14, 11);
         SelectClipRgn(dc, clip);
         DeleteObject(AsObject(clip));
         Rectangle(dc, 1, 1, 20, 14);
         Line(dc, 8, 0, 8, 16);
       }},
  };
  for (const Case& c : cases) {
    for (int sectionHeight : {-16, 16}) {
      SCOPED_TRACE(testing::Message() << c.name << (sectionHeight > 0 ? ", bottom-up" : ", top-down"));
      const QImage filled = Draw(c.drawing, PS_SOLID, sectionHeight);
      const QImage walked = Draw(c.drawing, PS_DOT, sectionHeight);
      EXPECT_EQ(filled, walked);
      // Guards against two blank images passing as equal: a drawing must differ from an empty one,
      // except for the case with this exact name, whose start and end coincide.
      EXPECT_EQ(filled == Draw([](HDC) {}, PS_SOLID, sectionHeight), std::string(c.name) == "no length");
    }
  }
}

// The walk drew one row too high on bottom-up sections (its points were flipped with the rows).
TEST(StraightLines, BottomUpSectionsGetTheRowAsDrawn) {
  for (int style : {PS_SOLID, PS_DOT}) {
    // The slant keeps the solid pen off the rectangle shortcut, so both styles test the walk.
    const QImage image = Draw([](HDC dc) { Line(dc, 2, 3, 12, 6); }, style, 16);
    EXPECT_EQ(image.pixelColor(2, 3), QColor(Qt::red)) << style;
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white)) << style;
    // The end point x = 12 is left out. At x = 11 the line has dropped 9 * 3 / 10 = 2.7 rows from
    // 3, which rounds to row 6.
    EXPECT_EQ(image.pixelColor(11, 6), QColor(Qt::red)) << style;
  }
}

}  // namespace
