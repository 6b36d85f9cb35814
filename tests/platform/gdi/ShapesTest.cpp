// Pens, brushes and shapes, checked pixel by pixel.
#include <gtest/gtest.h>

#include "tests/platform/gdi/Canvas.h"

namespace {

// Selects a pen and a brush for one test and puts the old ones back.
class Tools {
 public:
  // Takes over the pen and brush, so callers can pass CreatePen(...) and CreateSolidBrush(...)
  // inline; the destructor deletes both.
  Tools(HDC dc, HPEN pen, HBRUSH brush) : dc_(dc), pen_(pen), brush_(brush) {
    oldPen_ = SelectObject(dc, AsObject(pen));
    oldBrush_ = SelectObject(dc, AsObject(brush));
  }
  ~Tools() {
    // The old objects go back first because GDI does not delete a pen or brush that is still
    // selected. The DC must still exist here, so declare a Tools after its Canvas: locals are
    // destroyed in reverse order.
    SelectObject(dc_, oldPen_);
    SelectObject(dc_, oldBrush_);
    DeleteObject(AsObject(pen_));
    DeleteObject(AsObject(brush_));
  }

 private:
  HDC dc_;
  HPEN pen_;
  HBRUSH brush_;
  HGDIOBJ oldPen_;
  HGDIOBJ oldBrush_;
};

// One character per pixel for x in [from, to): '.' for pure white and '#' for any other colour, so
// a row shows where ink lies but not which colour it has.
std::string Row(const Canvas& canvas, int y, int from, int to) {
  std::string row;
  for (int x = from; x < to; ++x) row += canvas.At(x, y) == kWhite ? '.' : '#';
  return row;
}

TEST(Lines, LineToLeavesOutTheEndPoint) {
  Canvas canvas(10, 10);
  MoveToEx(canvas.Dc(), 1, 1, nullptr);
  LineTo(canvas.Dc(), 6, 1);
  // The line from x = 1 to x = 6 paints 1 to 5. Columns 0, 6 and 7 stay white, which gives
  // ".#####..".
  EXPECT_EQ(Row(canvas, 1, 0, 8), ".#####..");
  LineTo(canvas.Dc(), 6, 4);  // continues from the current position
  // The first line left (6, 1) unpainted; it is black now because the second line starts there.
  EXPECT_EQ(canvas.At(6, 1), kBlack);
  EXPECT_EQ(canvas.At(6, 3), kBlack);
  EXPECT_EQ(canvas.At(6, 4), kWhite);
  POINT position;
  GetCurrentPositionEx(canvas.Dc(), &position);
  // The current position moves to the end point given, although that pixel is not painted.
  EXPECT_EQ(position.x, 6);
  EXPECT_EQ(position.y, 4);
}

TEST(Lines, PenStylesOnOneRow) {
  struct Case {
    int style;
    int bkMode;
    const char* row;
  };
  // A dotted pen repeats three pixels on and three off, so ten pixels end with one gap pixel:
  // "###...###.". An alternate pen switches at each pixel. The solid pen has no gaps, so its
  // OPAQUE mode changes nothing.
  const Case cases[] = {
      {PS_SOLID, OPAQUE, "##########"},
      {PS_ALTERNATE, TRANSPARENT, "#.#.#.#.#."},
      {PS_DOT, TRANSPARENT, "###...###."},
      {PS_NULL, TRANSPARENT, ".........."},
  };
  for (const Case& c : cases) {
    Canvas canvas(12, 3);
    // Lines use no brush; the white one is there only because Tools takes a pair. In transparent
    // mode the gaps keep the canvas's white, which Row shows as '.'.
    Tools tools(canvas.Dc(), CreatePen(c.style, 1, kBlack), CreateSolidBrush(kWhite));
    SetBkMode(canvas.Dc(), c.bkMode);
    MoveToEx(canvas.Dc(), 0, 1, nullptr);
    LineTo(canvas.Dc(), 10, 1);
    EXPECT_EQ(Row(canvas, 1, 0, 10), c.row) << c.style;
  }
}

TEST(Lines, OpaqueGapsTakeTheBackgroundColour) {
  Canvas canvas(8, 3);
  Tools tools(canvas.Dc(), CreatePen(PS_ALTERNATE, 1, kBlack), CreateSolidBrush(kWhite));
  SetBkMode(canvas.Dc(), OPAQUE);
  SetBkColor(canvas.Dc(), kRed);
  MoveToEx(canvas.Dc(), 0, 1, nullptr);
  LineTo(canvas.Dc(), 4, 1);
  EXPECT_EQ(canvas.At(0, 1), kBlack);
  // Pixel 1 is the first gap of the alternate pen. In opaque mode it takes the background colour
  // instead of keeping the white canvas.
  EXPECT_EQ(canvas.At(1, 1), kRed);
}

TEST(Shapes, RectangleOutlineAndFill) {
  Canvas canvas(10, 10);
  Tools tools(canvas.Dc(), CreatePen(PS_SOLID, 1, kBlack), CreateSolidBrush(kRed));
  Rectangle(canvas.Dc(), 1, 1, 6, 5);
  // Rectangle's right and bottom are exclusive: 1, 1, 6, 5 paints x 1 to 5 and y 1 to 4. QRect
  // takes a width and height, hence 5 and 4.
  EXPECT_EQ(canvas.Ink(), QRect(1, 1, 5, 4));
  EXPECT_EQ(Row(canvas, 1, 0, 8), ".#####..");
  EXPECT_EQ(canvas.At(1, 2), kBlack);
  EXPECT_EQ(canvas.At(5, 2), kBlack);
  EXPECT_EQ(canvas.At(2, 2), kRed);
  // Row 4 is the bottom edge, one above the exclusive bottom of 5.
  EXPECT_EQ(canvas.At(3, 4), kBlack);
}

TEST(Shapes, RectangleWithoutPenStopsOnePixelShort) {
  Canvas canvas(10, 10);
  Tools tools(canvas.Dc(), CreatePen(PS_NULL, 1, 0), CreateSolidBrush(kRed));
  Rectangle(canvas.Dc(), 1, 1, 6, 5);
  // With a null pen the fill also gives up the last column and row: x 1 to 4 and y 1 to 3, a 4 x 3
  // area where the outlined rectangle had 5 x 4.
  EXPECT_EQ(canvas.Ink(), QRect(1, 1, 4, 3));
}

TEST(Shapes, FilledShapesStayInsideTheirBox) {
  struct Case {
    const char* name;
    // A plain function pointer suffices since the lambdas in the table capture nothing.
    BOOL (*draw)(HDC);
  };
  const Case cases[] = {
      {"ellipse", [](HDC dc) { return Ellipse(dc, 2, 3, 12, 11); }},
      {"round rect", [](HDC dc) { return RoundRect(dc, 2, 3, 12, 11, 4, 4); }},
      {"polygon",
       [](HDC dc) {
         // Polygon draws its vertices' own pixels, so the far corner is (11, 10), where the box
         // shapes are given the exclusive 12 and 11.
         const POINT points[] = {{2, 3}, {11, 3}, {11, 10}, {2, 10}};
         return Polygon(dc, points, 4);
       }},
  };
  for (const Case& c : cases) {
    Canvas canvas(16, 16);
    Tools tools(canvas.Dc(), CreatePen(PS_SOLID, 1, kBlack), CreateSolidBrush(kRed));
    ASSERT_TRUE(c.draw(canvas.Dc())) << c.name;
    // The box covers x 2 to 11 and y 3 to 10. Containment is tested, not equality, so a curve need
    // not touch each side.
    EXPECT_TRUE(QRect(2, 3, 10, 8).contains(canvas.Ink())) << c.name;
    EXPECT_EQ(canvas.At(7, 7), kRed) << c.name;
  }
}

TEST(Shapes, FrameRectAndFocusRect) {
  Canvas canvas(10, 10);
  HBRUSH red = CreateSolidBrush(kRed);
  RECT rect{1, 1, 6, 6};
  FrameRect(canvas.Dc(), &rect, red);
  // The rectangle is 5 x 5 pixels and the frame is one pixel thick: 25 less the inner 3 x 3 leaves
  // 16.
  EXPECT_EQ(canvas.Count(kRed), 16);
  EXPECT_EQ(canvas.At(3, 3), kWhite);
  DeleteObject(AsObject(red));

  Canvas focus(10, 10);
  DrawFocusRect(focus.Dc(), &rect);
  EXPECT_EQ(focus.Count(kBlack), 8);  // every other pixel of the 16
  // The focus rectangle is drawn by XOR, so drawing it again at the same place erases it and all
  // 10 x 10 pixels are white again.
  DrawFocusRect(focus.Dc(), &rect);
  EXPECT_EQ(focus.Count(kWhite), 100);
}

TEST(Brushes, HatchAndBackgroundMode) {
  Canvas canvas(8, 8);
  HBRUSH hatch = CreateHatchBrush(HS_HORIZONTAL, kBlack);
  SetBkColor(canvas.Dc(), kRed);
  RECT rect{0, 0, 8, 8};
  SetBkMode(canvas.Dc(), TRANSPARENT);
  FillRect(canvas.Dc(), &rect, hatch);
  // The hatch puts one line in each eight rows, so the 8 x 8 canvas gets 8 black pixels and the
  // other 56 keep their white.
  EXPECT_EQ(canvas.Count(kBlack), 8);
  EXPECT_EQ(canvas.Count(kWhite), 56);
  SetBkMode(canvas.Dc(), OPAQUE);
  // The second fill covers the first: the same lines, but the 56 gap pixels now take the red
  // background colour.
  FillRect(canvas.Dc(), &rect, hatch);
  EXPECT_EQ(canvas.Count(kRed), 56);
  DeleteObject(AsObject(hatch));
}

TEST(Brushes, NullBrushLeavesTheInside) {
  Canvas canvas(8, 8);
  SelectObject(canvas.Dc(), GetStockObject(NULL_BRUSH));
  Rectangle(canvas.Dc(), 0, 0, 8, 8);
  // Only the outline is drawn, with the pen the canvas starts with: 4 sides of 8 pixels less the 4
  // corners counted twice is 28.
  EXPECT_EQ(canvas.Count(kBlack), 28);
}

TEST(Pixels, SetAndGetHonourOriginAndClip) {
  Canvas canvas(8, 8);
  SetViewportOrgEx(canvas.Dc(), 2, 2, nullptr);
  SetPixel(canvas.Dc(), 1, 1, kBlue);
  // The viewport origin is added to the logical point: 1 + 2 = 3 on both axes. At reads the
  // surface itself and ignores the origin.
  EXPECT_EQ(canvas.At(3, 3), kBlue);
  EXPECT_EQ(GetPixel(canvas.Dc(), 1, 1), kBlue);
  // Logical x 40 is device x 42, outside the 8-pixel surface, and gives CLR_INVALID instead of a
  // colour.
  EXPECT_EQ(GetPixel(canvas.Dc(), 40, 1), CLR_INVALID);
  // The clip is logical too and keeps the single pixel (0, 0), so the blue pixel at (1, 1) can no
  // longer be read although it is still there.
  IntersectClipRect(canvas.Dc(), 0, 0, 1, 1);
  EXPECT_EQ(GetPixel(canvas.Dc(), 1, 1), CLR_INVALID);
}

TEST(Edges, RaisedAndSunkenRings) {
  // An edge is two one-pixel rings: topLeft is the outer ring's colour at x = 0, innerTopLeft the
  // inner ring's at x = 1 and bottomRight the outer ring's at x = 9.
  struct Case {
    UINT edge;
    COLORREF topLeft;
    COLORREF innerTopLeft;
    COLORREF bottomRight;
  };
  const Case cases[] = {
      {EDGE_RAISED, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW)},
      {EDGE_SUNKEN, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT)},
  };
  for (const Case& c : cases) {
    Canvas canvas(10, 10);
    RECT rect{0, 0, 10, 10};
    DrawEdge(canvas.Dc(), &rect, c.edge, BF_RECT | BF_MIDDLE | BF_ADJUST);
    EXPECT_EQ(canvas.At(0, 5), c.topLeft);
    EXPECT_EQ(canvas.At(1, 5), c.innerTopLeft);
    EXPECT_EQ(canvas.At(9, 5), c.bottomRight);
    EXPECT_EQ(canvas.At(5, 5), GetSysColor(COLOR_BTNFACE));
    // BF_ADJUST shrinks the caller's rectangle by both rings, two pixels a side, leaving the area
    // free for content.
    EXPECT_EQ(rect, (RECT{2, 2, 8, 8}));
  }
}

TEST(Edges, FrameControlsDrawInsideTheirRectangle) {
  const UINT states[][2] = {{DFC_BUTTON, DFCS_BUTTONPUSH},  {DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED},
                            {DFC_BUTTON, DFCS_BUTTONRADIO}, {DFC_CAPTION, DFCS_CAPTIONCLOSE},
                            {DFC_SCROLL, DFCS_SCROLLDOWN},  {DFC_MENU, DFCS_MENUCHECK}};
  for (const auto& state : states) {
    Canvas canvas(20, 20);
    RECT rect{3, 3, 16, 16};
    ASSERT_TRUE(DrawFrameControl(canvas.Dc(), &rect, state[0], state[1]));
    // Checked first so that a control that draws nothing fails here with a clear message.
    EXPECT_FALSE(canvas.Ink().isEmpty());
    const QRect ink = canvas.Ink();
    EXPECT_TRUE(QRect(3, 3, 13, 13).contains(ink))
        << state[0] << " " << state[1] << " " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
  }
}

// The state flags as a person sees them on a 16-pixel control drawn over red:
// the colour at a point on its left edge, right edge and inside.
TEST(Edges, FrameControlStatesChangeEdgesAndFace) {
  struct Case {
    UINT type;
    UINT state;
    int left, right, inside;  // system colours; -1 for the red background
  };
  // Where a pair of rows differs in one flag, that flag's effect shows: pushed swaps the light and
  // dark edges, transparent leaves the inside red, flat gives both edges one colour, and hot
  // changes a push button only when it is flat as well.
  const Case cases[] = {
      {DFC_BUTTON, DFCS_BUTTONPUSH, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_BTNFACE},
      {DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_HOT, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_BTNFACE},
      {DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNFACE},
      {DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_TRANSPARENT, COLOR_3DLIGHT, COLOR_3DDKSHADOW, -1},
      {DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_FLAT, COLOR_BTNSHADOW, COLOR_BTNSHADOW, COLOR_BTNFACE},
      {DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_FLAT | DFCS_HOT, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_BTNFACE},
      {DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_FLAT | DFCS_PUSHED, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNFACE},
      {DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_FLAT | DFCS_HOT | DFCS_TRANSPARENT, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, -1},
      {DFC_BUTTON, DFCS_BUTTONCHECK, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_WINDOW},
      {DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_PUSHED, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNFACE},
      {DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_TRANSPARENT, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, -1},
      {DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT, COLOR_BTNSHADOW, COLOR_BTNSHADOW, COLOR_WINDOW},
      {DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_PUSHED, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNFACE},
      {DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_FLAT, COLOR_BTNSHADOW, COLOR_BTNSHADOW, COLOR_BTNFACE},
  };
  auto colour = [](int index) { return index < 0 ? kRed : GetSysColor(index); };
  for (const Case& c : cases) {
    Canvas canvas(20, 20);
    // Red lets a face that was left unpainted be told from one painted in a system colour.
    Fill(canvas.Dc(), RECT{0, 0, 20, 20}, kRed);
    RECT rect{2, 2, 18, 18};
    ASSERT_TRUE(DrawFrameControl(canvas.Dc(), &rect, c.type, c.state));
    SCOPED_TRACE(testing::Message() << "type " << c.type << " state 0x" << std::hex << c.state);
    // The rectangle runs from 2 to an exclusive 18, so 2 and 17 are its outermost columns; (5, 5)
    // lies past the two-pixel edge.
    EXPECT_EQ(canvas.At(2, 10), colour(c.left));
    EXPECT_EQ(canvas.At(17, 10), colour(c.right));
    EXPECT_EQ(canvas.At(5, 5), colour(c.inside));
    EXPECT_EQ(canvas.At(0, 0), kRed) << "nothing outside the rectangle";
  }
}

}  // namespace
