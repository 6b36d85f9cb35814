// The toolbar button's painting routines: the colour table by case, the face
// with its drop-down part, border, menu frame and arrow probed pixel by pixel,
// the image and caption places, and the disabled glyph's greys.
#include <gtest/gtest.h>

#include "platform/gdi/GdiConsts.h"
#include "platform/vcl/graphics/GraphicsColors.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/buttons/VadToolBarButtonPaint.h"

using namespace vad_toolbar;
using toolbar_tests::PixelAt;
using toolbar_tests::SavePng;
using toolbar_tests::WhiteBitmap;

namespace {

// Own and followed records with colours that tell every slot apart.
struct ButtonRecords {
  // Each record keeps its colours in a byte of its own: Own in the lowest (red) byte, Followed in
  // the middle (green) one. A wrong result therefore shows at once which record and which slot it
  // was read from.
  TButtonAppearance Own, Followed;
  ButtonRecords() {
    // Own gets just the four slots of the idle look. Its hot, down and checked slots keep their
    // defaults, which the menu button test relies on for its exclusive case.
    Own.SetColor(TColor(0x000011));
    Own.SetColorTo(TColor(0x000012));
    Own.SetBorderColor(TColor(0x000013));
    Own.SetCaptionTextColor(TColor(0x000014));
    Followed.SetColorDown(TColor(0x002100));
    Followed.SetColorDownTo(TColor(0x002200));
    Followed.SetColorHot(TColor(0x002300));
    Followed.SetColorHotTo(TColor(0x002400));
    Followed.SetBorderDownColor(TColor(0x002500));
    Followed.SetBorderHotColor(TColor(0x002600));
    Followed.SetColorChecked(TColor(0x002700));
    Followed.SetBorderCheckedColor(TColor(0x002800));
    Followed.SetCaptionTextColor(TColor(0x002900));
    Followed.SetCaptionTextColorDown(TColor(0x002A00));
    Followed.SetCaptionTextColorHot(TColor(0x002B00));
    Followed.SetCaptionTextColorChecked(TColor(0x002C00));
    // The hot direction alone is set to horizontal, so Horizontal comes out true in the hot case
    // and false in the others of the colour test.
    Followed.SetGradientDirectionHot(gdHorizontal);
  }
};

// A 35 x 22 drop-down button with its 12-pixel part: yellow main part, aqua
// drop-down part, navy borders.
TToolBarButtonGeometry SplitGeometry() {
  // The drop-down part is split off unless a test clears DropDownSplit; Glass and Vertical also
  // stay at their defaults. The main part is then 35 - 12 = 23 wide.
  TToolBarButtonGeometry g;
  g.Client = TRect(0, 0, 35, 22);
  g.DropDownButton = true;
  return g;
}

TToolBarButtonColors SplitColours() {
  // FillTo and DropFillTo are left alone here, and the split face test then finds the plain
  // colours. The glass test adds both to get gradients.
  TToolBarButtonColors c;
  c.Fill = clYellow;
  c.DropFill = clAqua;
  c.Border = clNavy;
  return c;
}

}  // namespace

TEST(ToolBarButtonColours, TheFirstCaseThatAppliesPicksTheSlots) {
  const ButtonRecords r;
  struct Case {
    const char* Name;
    // As the cases show, the facts are in order the state, enabled, transparent, hot, mouse down
    // and the style.
    TToolBarButtonFacts Facts;
    // Own and Followed are mixed within one result: an idle opaque button takes fill and border
    // from Own but its text from Followed, while a disabled one takes its text from Own as well.
    TColor Fill, FillTo, DropFill, Border, Text;
    TToolBarButtonGlyph Glyph;
    bool Horizontal;
  };
  const TColor none = clNone;
  // The order of the cases matters where several facts hold. Disabled wins even with hot and mouse
  // down set, and dropped down comes next with no colours at all. A down check button keeps the
  // checked colours though hot and pressed, but an exclusive plain button that is hot turns to the
  // down colours. Down faces give the drop-down part the hot colour 0x002300, so the two parts
  // differ.
  const Case cases[] = {
      {"disabled transparent",
       {absDisabled, true, true, true, true, tasButton},
       none,
       none,
       none,
       none,
       TColor(0x000014),
       tbgDisabled,
       false},
      {"not enabled, opaque",
       {absUp, false, false, false, false, tasButton},
       TColor(0x000011),
       TColor(0x000012),
       TColor(0x000011),
       TColor(0x000013),
       TColor(0x000014),
       tbgDisabled,
       false},
      {"dropped down", {absDropDown, true, false, true, true, tasButton}, none, none, none, none, none, tbgNone, false},
      {"pressed",
       {absDown, true, true, false, false, tasButton},
       TColor(0x002100),
       TColor(0x002200),
       TColor(0x002300),
       TColor(0x002500),
       TColor(0x002A00),
       tbgDown,
       false},
      {"hot and exclusive",
       {absExclusive, true, true, true, false, tasButton},
       TColor(0x002100),
       TColor(0x002200),
       TColor(0x002300),
       TColor(0x002500),
       TColor(0x002A00),
       tbgDown,
       false},
      {"mouse down, up state",
       {absUp, true, true, false, true, tasButton},
       TColor(0x002100),
       TColor(0x002200),
       TColor(0x002300),
       TColor(0x002500),
       TColor(0x002A00),
       tbgDown,
       false},
      {"down check button",
       {absDown, true, true, true, true, tasCheck},
       TColor(0x002700),
       none,
       TColor(0x002700),
       TColor(0x002800),
       TColor(0x002C00),
       tbgChecked,
       false},
      {"exclusive",
       {absExclusive, true, true, false, false, tasButton},
       TColor(0x002700),
       none,
       TColor(0x002700),
       TColor(0x002800),
       TColor(0x002C00),
       tbgChecked,
       false},
      {"hot",
       {absUp, true, true, true, false, tasButton},
       TColor(0x002300),
       TColor(0x002400),
       TColor(0x002300),
       TColor(0x002600),
       TColor(0x002B00),
       tbgHot,
       true},
      {"normal transparent",
       {absUp, true, true, false, false, tasButton},
       none,
       none,
       none,
       none,
       TColor(0x002900),
       tbgNormal,
       false},
      {"normal opaque",
       {absUp, true, false, false, false, tasButton},
       TColor(0x000011),
       TColor(0x000012),
       TColor(0x000011),
       TColor(0x000013),
       TColor(0x002900),
       tbgNormal,
       false},
  };
  for (const Case& c : cases) {
    // Both records go in on every call; the function picks per slot which of them to read.
    const TToolBarButtonColors got = ToolBarButtonColors(c.Facts, r.Own, r.Followed);
    EXPECT_EQ(got.Fill, c.Fill) << c.Name;
    EXPECT_EQ(got.FillTo, c.FillTo) << c.Name;
    EXPECT_EQ(got.DropFill, c.DropFill) << c.Name;
    EXPECT_EQ(got.Border, c.Border) << c.Name;
    EXPECT_EQ(got.Text, c.Text) << c.Name;
    EXPECT_EQ(got.Glyph, c.Glyph) << c.Name;
    EXPECT_EQ(got.Horizontal, c.Horizontal) << c.Name;
  }
}

TEST(ToolBarButtonFace, SplitDropDownDrawsTwoPartsAndTwoBorders) {
  auto bitmap = WhiteBitmap(40, 22);
  TToolBarButtonGeometry g = SplitGeometry();
  const TToolBarButtonColors c = SplitColours();
  // The arrow goes on after the face, as the fill of the drop-down part would paint over it.
  DrawToolBarButtonFace(bitmap->Canvas(), g, c);
  DrawToolBarButtonArrow(bitmap->Canvas(), g, clBlack);
  SavePng(*bitmap, "tbbutton-split-face.png");
  // The right edge of a TRect lies outside it, so the main part covers columns 0 to 22 and the
  // drop-down part 23 to 34.
  EXPECT_EQ(g.MainPart(), TRect(0, 0, 23, 22));
  EXPECT_EQ(PixelAt(*bitmap, 10, 5), clYellow);
  EXPECT_EQ(PixelAt(*bitmap, 25, 5), clAqua);
  // The probes are the left and right borders of the main part (0 and 22), the right border of the
  // drop-down part (34) and its top and bottom rows (0 and 21).
  for (TPoint border : {TPoint(0, 10), TPoint(22, 10), TPoint(34, 10), TPoint(28, 0), TPoint(28, 21)})
    EXPECT_EQ(PixelAt(*bitmap, border.X, border.Y), clNavy) << border.X << "," << border.Y;
  // Column 36 lies past the client width of 35, so the drawing must have left the bitmap white
  // there.
  EXPECT_EQ(PixelAt(*bitmap, 36, 10), clWhite);

  // Without the split one border runs from the main part's top-left to the right edge.
  auto single = WhiteBitmap(40, 22);
  g.DropDownSplit = false;
  DrawToolBarButtonFace(single->Canvas(), g, c);
  // Column 22 held the dividing border in the split face; now the main fill runs through it.
  EXPECT_EQ(PixelAt(*single, 22, 10), clYellow);
  EXPECT_EQ(PixelAt(*single, 34, 10), clNavy);
  EXPECT_EQ(PixelAt(*single, 0, 10), clNavy);
}

TEST(ToolBarButtonFace, ArrowsPointByOrientation) {
  // Rows (horizontal) or columns (vertical) of 5, 3 and 1 pixels from the anchor.
  struct Case {
    bool Vertical;
    TDockAlign Position;
    TPoint Anchor;
    // The sign gives the way the tip points: the widest line comes first and the tip last, so -1
    // on the right-hand toolbar points left and +1 on the left-hand one points right.
    int Step;  // +1: the lines run towards larger coordinates, -1: towards smaller
  };
  // For the horizontal case the drop-down part starts at 23 - 12 = 11, and the anchor lies 3
  // pixels into it, at 14.
  const Case cases[] = {
      {false, daTop, TPoint(14, 10), 1}, {true, daRight, TPoint(19, 27), -1}, {true, daLeft, TPoint(20, 27), 1}};
  for (const Case& c : cases) {
    auto bitmap = WhiteBitmap(40, 40);
    TToolBarButtonGeometry g;
    // The vertical client is 40 wide and 36 high inside a 40 x 40 bitmap, which leaves room for
    // the lines counted below in both layouts.
    g.Client = c.Vertical ? TRect(0, 0, 40, 36) : TRect(0, 0, 23, 22);
    g.DropDownButton = true;
    g.Vertical = c.Vertical;
    g.Position = c.Position;
    DrawToolBarButtonArrow(bitmap->Canvas(), g, clBlack);
    EXPECT_EQ(ToolBarButtonArrowAnchor(g), c.Anchor) << int(c.Position);
    // Counts the black pixels along one whole row or column of the 40 x 40 bitmap, so a stray
    // pixel anywhere on that line also breaks the count.
    auto ink = [&](int line) {
      int n = 0;
      for (int i = 0; i < 40; ++i) {
        const TPoint p = c.Vertical ? TPoint(line, i) : TPoint(i, line);
        n += PixelAt(*bitmap, p.X, p.Y) == clBlack;
      }
      return n;
    };
    // On a left-hand toolbar the anchor is where the tip lies, so the widest column is two before
    // it: 20 - 2 = 18, then 19 and 20. On a right-hand one the columns run 19, 18, 17, and in the
    // horizontal case the rows run 10, 11, 12.
    const int first = c.Vertical ? (c.Position == daLeft ? c.Anchor.X - 2 : c.Anchor.X) : c.Anchor.Y;
    const int counts[3] = {5, 3, 1};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ink(first + i * c.Step), counts[i]) << int(c.Position) << " " << i;
    // The line after the tip must be empty, for example row 13 in the horizontal case, which
    // proves that the arrow stops after three lines.
    EXPECT_EQ(ink(first + 3 * c.Step), 0);
  }
}

TEST(ToolBarButtonFace, MenuFrameIsOpenAtTheBottom) {
  auto bitmap = WhiteBitmap(40, 22);
  DrawToolBarButtonMenuFrame(bitmap->Canvas(), SplitGeometry(), clNavy);
  EXPECT_EQ(PixelAt(*bitmap, 0, 10), clNavy);
  EXPECT_EQ(PixelAt(*bitmap, 34, 10), clNavy);
  EXPECT_EQ(PixelAt(*bitmap, 17, 0), clNavy);
  // Row 21 is the last row of the 22-pixel client. The left, right and top sides are drawn and
  // this one stays the background colour.
  EXPECT_EQ(PixelAt(*bitmap, 17, 21), clWhite);
}

TEST(ToolBarButtonLayout, ImageAndCaptionPlacesByGlyphPosition) {
  struct Case {
    const char* Name;
    TRect Rect;
    // Both sizes are given unturned. For vertical buttons the 30-pixel text width is laid out
    // along the button's height: in the vertical right case the text runs from 4 to 34.
    TSize Image, Text;
    TGlyphPosition Pos;
    bool Vertical, AutoSize;
    TPoint ImageAt;
    TRect TextRect;
    // The starting point for drawing the text is separate from the text rectangle and may lie
    // outside it: in the narrow case the rectangle starts at x 21 and the origin is x 10.
    TPoint Origin;
    // The whole flag word is compared, so an extra flag fails as surely as a missing one.
    UINT Flags;
  };
  const UINT single = DT_SINGLELINE;
  // The numbers follow from a margin of 4, a gap of 4 and centring across. Left: 4 + 16 + 4 = 24
  // for the text, 24 + 30 + 4 = 58 for the button, and (22 - 16) / 2 = 3 for the image's top.
  // Right: the image starts at 58 - 4 - 16 = 38 and the text ends 4 before it, at 34. Without auto
  // size, 50 pixels of image, gap and text do not fit into 30, so the image moves up to x 1 and
  // the text gets the ellipsis flag.
  const Case cases[] = {
      {"left",
       TRect(0, 0, 58, 22),
       {16, 16},
       {30, 13},
       gpLeft,
       false,
       true,
       TPoint(4, 3),
       TRect(24, 0, 58, 22),
       TPoint(24, 0),
       DT_LEFT | DT_VCENTER | single},
      {"top, no caption",
       TRect(0, 0, 30, 22),
       {16, 16},
       {0, 0},
       gpTop,
       false,
       true,
       TPoint(7, 3),
       TRect(0, 19, 30, 22),
       TPoint(0, 19),
       DT_CENTER | single},
      {"right",
       TRect(0, 0, 58, 22),
       {16, 16},
       {30, 13},
       gpRight,
       false,
       true,
       TPoint(38, 3),
       TRect(4, 0, 34, 22),
       TPoint(4, 0),
       DT_RIGHT | DT_VCENTER | single},
      {"bottom",
       TRect(0, 0, 40, 41),
       {16, 16},
       {30, 13},
       gpBottom,
       false,
       true,
       TPoint(12, 21),
       TRect(0, 4, 40, 21),
       TPoint(0, 4),
       DT_CENTER | DT_VCENTER | single},
      {"narrow, no auto size",
       TRect(0, 0, 30, 22),
       {16, 16},
       {30, 13},
       gpLeft,
       false,
       false,
       TPoint(1, 3),
       TRect(21, 0, 30, 22),
       TPoint(10, 0),
       DT_LEFT | DT_VCENTER | single | DT_END_ELLIPSIS},
      {"vertical left",
       TRect(0, 0, 22, 58),
       {16, 16},
       {30, 13},
       gpLeft,
       true,
       true,
       TPoint(3, 4),
       TRect(18, 24, 22, 58),
       TPoint(18, 24),
       DT_CENTER | single},
      {"vertical top",
       TRect(0, 0, 41, 40),
       {16, 16},
       {30, 13},
       gpTop,
       true,
       true,
       TPoint(21, 12),
       TRect(15, 5, 17, 40),
       TPoint(15, 5),
       DT_CENTER | DT_VCENTER | single},
      {"vertical right",
       TRect(0, 0, 22, 58),
       {16, 16},
       {30, 13},
       gpRight,
       true,
       true,
       TPoint(3, 38),
       TRect(18, 4, 22, 34),
       TPoint(18, 4),
       DT_CENTER | DT_BOTTOM | single},
      {"vertical bottom",
       TRect(0, 0, 41, 40),
       {16, 16},
       {30, 13},
       gpBottom,
       true,
       true,
       TPoint(4, 12),
       TRect(39, 0, 41, 40),
       TPoint(39, 5),
       DT_CENTER | DT_VCENTER | single},
  };
  for (const Case& c : cases) {
    TGlyphCaptionInput in;
    in.Rect = c.Rect;
    // The rectangles all start at 0, so Bottom is the button's height.
    in.ButtonHeight = c.Rect.Bottom;
    in.Image = c.Image;
    in.Text = c.Text;
    in.GlyphPosition = c.Pos;
    in.Vertical = c.Vertical;
    in.AutoSize = c.AutoSize;
    const TGlyphCaptionLayout l = LayoutGlyphAndCaption(in);
    EXPECT_EQ(l.Image, c.ImageAt) << c.Name;
    EXPECT_EQ(l.Text, c.TextRect) << c.Name;
    EXPECT_EQ(l.Origin, c.Origin) << c.Name;
    EXPECT_EQ(l.Flags, c.Flags) << c.Name;
  }
}

TEST(ToolBarButtonDisabledGlyph, EveryPixelTurnsGreyBetween96And223) {
  TBitmap source(4, 1);
  // The last colour adds up to 61, which three does not divide: 61 / 3 gives 20, so the rounding
  // down shows in the result.
  const TColor colours[4] = {clRed, clWhite, clBlack, TColor(RGB(10, 20, 31))};
  for (int x = 0; x < 4; ++x) source.Canvas()->SetPixels(x, 0, colours[x]);
  // The target starts out empty; the function has to give it the source's size. That is why the
  // width is asserted before the pixels are read.
  TBitmap grey;
  MakeDisabledGlyph(source, grey);
  // A grey is the mean of the three channels, halved, plus 96, in whole numbers. Red: 255 / 3 =
  // 85, 85 / 2 = 42, 42 + 96 = 138. White gives 127 + 96 = 223, the upper end, and black gives 96,
  // the lower.
  const int expected[4] = {85 / 2 + 96, 255 / 2 + 96, 96, 20 / 2 + 96};
  ASSERT_EQ(grey.Width(), 4);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelAt(grey, x, 0), TColor(RGB(expected[x], expected[x], expected[x]))) << x;
}

TEST(ToolBarButtonColours, MenuButtonsTakeTheRootItemOfTheMenuStyler) {
  const ButtonRecords r;
  TRootItem root;
  // The styler's root item uses the third (blue) byte, so its colours cannot be mistaken for those
  // of Own or Followed.
  root.SetSelectedColor(0, TColor(0x310000));
  root.SetSelectedColor(1, TColor(0x320000));
  root.SetHoverColor(0, TColor(0x330000));
  root.SetHoverColor(1, TColor(0x340000));
  root.SetSelectedBorderColor(TColor(0x350000));
  root.SetHoverBorderColor(TColor(0x360000));
  root.SetSelectedTextColor(TColor(0x370000));
  root.SetHoverTextColor(TColor(0x380000));
  root.Font()->SetColor(TColor(0x390000));
  root.SetColor(0, TColor(0x3A0000));
  root.SetColor(1, clNone);
  struct Case {
    const char* Name;
    TToolBarButtonFacts Facts;
    // False passes a null root item, and the button then falls back on the two ordinary records.
    bool Menu;
    TColor Fill, DropFill, Border, Text;
  };
  // A button dropping its menu takes the selected colours, with the hover colour for its drop-down
  // part. The exclusive case matches neither the root item nor Followed: it shows the checked
  // slots of Own, which ButtonRecords leaves at their defaults. An idle opaque button mixes two
  // sources: fill and text from the root item, border from Own. Without a root item its text comes
  // from Own (0x000014), unlike the ordinary button, which reads Followed.
  const Case cases[] = {
      {"dropping its menu",
       {absDropDown, true, true, false, false, tasButton},
       true,
       TColor(0x310000),
       TColor(0x330000),
       TColor(0x350000),
       TColor(0x370000)},
      {"pressed, no menu",
       {absDown, true, true, false, false, tasButton},
       false,
       TColor(0x002100),
       TColor(0x002300),
       TColor(0x002500),
       TColor(0x002A00)},
      {"exclusive: own checked record",
       {absExclusive, true, true, false, false, tasButton},
       true,
       TColor(0xD8D5D4),
       TColor(0xD8D5D4),
       TColor(0x6A240A),
       clBlack},
      {"hot",
       {absUp, true, true, true, false, tasButton},
       true,
       TColor(0x330000),
       TColor(0x330000),
       TColor(0x360000),
       TColor(0x380000)},
      {"hot, no menu",
       {absUp, true, true, true, false, tasButton},
       false,
       TColor(0x002300),
       TColor(0x002300),
       TColor(0x002600),
       TColor(0x002B00)},
      {"normal transparent",
       {absUp, true, true, false, false, tasButton},
       true,
       clNone,
       clNone,
       clNone,
       TColor(0x390000)},
      {"normal opaque: bar colours",
       {absUp, true, false, false, false, tasButton},
       true,
       TColor(0x3A0000),
       TColor(0x3A0000),
       TColor(0x000013),
       TColor(0x390000)},
      {"normal opaque, no menu",
       {absUp, true, false, false, false, tasButton},
       false,
       TColor(0x000011),
       TColor(0x000011),
       TColor(0x000013),
       TColor(0x000014)},
  };
  for (const Case& c : cases) {
    const TToolBarButtonColors got = ToolBarMenuButtonColors(c.Facts, r.Own, r.Followed, c.Menu ? &root : nullptr);
    EXPECT_EQ(got.Fill, c.Fill) << c.Name;
    EXPECT_EQ(got.DropFill, c.DropFill) << c.Name;
    EXPECT_EQ(got.Border, c.Border) << c.Name;
    EXPECT_EQ(got.Text, c.Text) << c.Name;
  }
}

TEST(ToolBarButtonFace, GlassFillsWithAGlowAndDrawsTheSameParts) {
  // Glass and normal faces of one split button: both fill both parts and draw
  // the border and the arrow in the same places; the glass fill is not flat.
  TToolBarButtonGeometry g = SplitGeometry();
  TToolBarButtonColors c = SplitColours();
  // With second colours set, both parts are gradients and exact fill colours cannot be probed. The
  // checks below ask just that the two parts are no longer white.
  c.FillTo = clRed;
  c.DropFillTo = clBlue;
  for (bool glass : {false, true}) {
    // One geometry serves both rounds, so the flag is set afresh each time.
    g.Glass = glass;
    auto bitmap = WhiteBitmap(40, 22);
    DrawToolBarButtonFace(bitmap->Canvas(), g, c);
    DrawToolBarButtonArrow(bitmap->Canvas(), g, clBlack);
    SavePng(*bitmap, glass ? "tbbutton-glass-face.png" : "tbbutton-plain-face.png");
    EXPECT_NE(PixelAt(*bitmap, 10, 10), clWhite) << glass;
    // Row 4 lies above the arrow, whose first line is row 10, so this pixel tests the fill of the
    // drop-down part and not the arrow.
    EXPECT_NE(PixelAt(*bitmap, 26, 4), clWhite) << glass;
    EXPECT_EQ(PixelAt(*bitmap, 36, 10), clWhite) << glass;
    EXPECT_EQ(PixelAt(*bitmap, 0, 10), clNavy) << glass;
    EXPECT_EQ(PixelAt(*bitmap, 22, 10), clNavy) << glass;
    // Middle of the arrow's widest row: the part starts at 23, the five pixels start 3 further on
    // and run from 26 to 30.
    EXPECT_EQ(PixelAt(*bitmap, 28, 10), clBlack) << glass;
  }
}
