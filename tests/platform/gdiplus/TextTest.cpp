/*
 * Tests how strings are measured, drawn and turned into paths, mostly by comparing one result with
 * another, so that few checks rest on exact glyph shapes. The fixture supplies a 200 x 60 canvas,
 * a 16 pixel Arial font and a string format, and tests change that format or the graphics state
 * freely because both are set up again for each test. Measurement tests go through one helper that
 * returns box, fitted characters and lines together. Drawing tests read the canvas back pixel by
 * pixel and compare colours, positions or whole pictures.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/platform/gdiplus/GdiplusFixture.h"

class TextTest : public GdiplusTest {
 protected:
  void SetUp() override {
    GdiplusTest::SetUp();
    Canvas(200, 60);
    GpFontFamily* family = nullptr;
    ASSERT_EQ(GdipCreateFontFamilyFromName(u"Arial", nullptr, &family), Ok);
    // 12 points * 96 / 72 = 16 pixels at 96 dpi; the measuring tests below rely on this em size.
    ASSERT_EQ(GdipCreateFont(family, 12, FontStyleRegular, UnitPoint, &font_), Ok);  // 16 px em
    // The font stays usable after the family it was made from is released.
    GdipDeleteFontFamily(family);
    ASSERT_EQ(GdipCreateStringFormat(0, 0, &format_), Ok);
  }
  void TearDown() override {
    GdipDeleteStringFormat(format_);
    GdipDeleteFont(font_);
    GdiplusTest::TearDown();
  }

  struct Measured {
    GpRectF box;
    INT fitted;
    INT lines;
  };
  // A layout of zero width or height sets no limit in that direction, so the default measures the
  // text unbounded. The status is checked with EXPECT because ASSERT cannot be used in a function
  // that returns a value.
  Measured Measure(const std::u16string& text, GpRectF layout = {0, 0, 0, 0}) {
    Measured m{};
    EXPECT_EQ(GdipMeasureString(graphics_, text.c_str(), static_cast<INT>(text.size()), font_, &layout, format_, &m.box,
                                &m.fitted, &m.lines),
              Ok);
    return m;
  }
  // Line spacing in the units of graphics_, the step by which the height of a measured box grows
  // with each line.
  REAL LineHeight() {
    REAL height = 0;
    EXPECT_EQ(GdipGetFontHeight(font_, graphics_, &height), Ok);
    return height;
  }

  GpFont* font_ = nullptr;
  GpStringFormat* format_ = nullptr;
};

TEST_F(TextTest, FamiliesResolveByNameOrAlias) {
  const std::u16string known[] = {u"Arial",         u"arial",       u"Segoe UI", u"Tahoma",
                                  u"MS Sans Serif", u"Courier New", u"Symbol",   u"DejaVu Sans"};
  for (const auto& name : known) {
    GpFontFamily* family = nullptr;
    EXPECT_EQ(GdipCreateFontFamilyFromName(name.c_str(), nullptr, &family), Ok);
    // EXPECT lets the loop go on after a failed name, so the handle may still be null here.
    if (family != nullptr) GdipDeleteFontFamily(family);
  }
  GpFontFamily* missing = nullptr;
  EXPECT_EQ(GdipCreateFontFamilyFromName(u"No Such Family", nullptr, &missing), FontFamilyNotFound);
  EXPECT_EQ(missing, nullptr);
  GpFontFamily* generic = nullptr;
  ASSERT_EQ(GdipGetGenericFontFamilySansSerif(&generic), Ok);
  GdipDeleteFontFamily(generic);
}

TEST_F(TextTest, MeasureAddsASixthOfTheEmAtEachEnd) {
  const Measured two = Measure(u"ll");
  const Measured four = Measure(u"llll");
  // With letter width w and padding p at each end, 2 * (2w + 2p) - (4w + 2p) = 2p. The letters
  // cancel out, leaving two sixths of 16 pixels, about 5.33.
  EXPECT_NEAR(2 * two.box.Width - four.box.Width, 16.0 / 3.0, 0.05);
  EXPECT_NEAR(two.box.Height, LineHeight(), 1e-3);
  EXPECT_EQ(two.fitted, 2);
  EXPECT_EQ(two.lines, 1);
  // Empty text gets no padding either: its width is exactly 0 and it counts no line.
  const Measured empty = Measure(u"");
  EXPECT_EQ(empty.box.Width, 0);
  EXPECT_EQ(empty.lines, 0);
}

TEST_F(TextTest, WrapsWithinTheLayoutWidthUnlessNoWrap) {
  const std::u16string text = u"one two three four five";
  // Only the width is limited; the height of 0 lets the text take as many lines as it needs.
  const Measured wrapped = Measure(text, {0, 0, 60, 0});
  EXPECT_GT(wrapped.lines, 1);
  EXPECT_LE(wrapped.box.Width, 60.01);
  // Characters at the line breaks count as fitted too, so wrapping loses none of the 23.
  EXPECT_EQ(wrapped.fitted, static_cast<INT>(text.size()));
  EXPECT_NEAR(wrapped.box.Height, wrapped.lines * LineHeight(), 1e-2);
  ASSERT_EQ(GdipSetStringFormatFlags(format_, StringFormatFlagsNoWrap), Ok);
  EXPECT_EQ(Measure(text, {0, 0, 60, 0}).lines, 1);
}

TEST_F(TextTest, HeightLimitCountsFittedCodepointsAndLines) {
  // With this flag only whole lines are laid out. A height of one and a half lines therefore holds
  // one line, where the second would otherwise be shown cut off.
  ASSERT_EQ(GdipSetStringFormatFlags(format_, StringFormatFlagsLineLimit), Ok);
  const std::u16string text = u"first\nsecond\nthird";
  const Measured m = Measure(text, {0, 0, 200, LineHeight() * 1.5f});
  EXPECT_EQ(m.lines, 1);
  EXPECT_EQ(m.fitted, 6);  // "first" and its line break
}

TEST_F(TextTest, AlignmentPlacesTheBox) {
  ASSERT_EQ(GdipSetStringFormatAlign(format_, StringAlignmentCenter), Ok);
  ASSERT_EQ(GdipSetStringFormatLineAlign(format_, StringAlignmentFar), Ok);
  const Measured m = Measure(u"abc", {10, 0, 100, 50});
  // Centred, the free width is split evenly on both sides of the box, starting from the layout's
  // left edge at 10. Far line alignment puts the bottom of the box on the layout's bottom edge, 0
  // + 50.
  EXPECT_NEAR(m.box.X, 10 + (100 - m.box.Width) / 2, 1e-3);
  EXPECT_NEAR(m.box.Y + m.box.Height, 50, 1e-3);
}

TEST_F(TextTest, HotkeyPrefixModes) {
  const REAL plain = Measure(u"File").box.Width;
  // The format's initial mode treats the ampersand as an ordinary character, so it adds its own
  // width.
  const REAL literal = Measure(u"&File").box.Width;
  EXPECT_GT(literal, plain);
  // Both modes take the ampersand out of the text. Showing the prefix underlines the F, which does
  // not make the string wider.
  for (INT mode : {HotkeyPrefixHide, HotkeyPrefixShow}) {
    ASSERT_EQ(GdipSetStringFormatHotkeyPrefix(format_, mode), Ok);
    EXPECT_NEAR(Measure(u"&File").box.Width, plain, 1e-3) << "mode " << mode;
  }
  // The valid modes are 0 to 2.
  EXPECT_EQ(GdipSetStringFormatHotkeyPrefix(format_, 3), InvalidParameter);
}

TEST_F(TextTest, EllipsisTrimmingKeepsTheLineInsideTheWidth) {
  ASSERT_EQ(GdipSetStringFormatFlags(format_, StringFormatFlagsNoWrap), Ok);
  const std::u16string text = u"a rather long caption that cannot fit";
  // The last mode cuts without an ellipsis; the limit on the width holds for it as well. The extra
  // 0.01 below allows for float rounding.
  for (StringTrimming trimming : {StringTrimmingEllipsisCharacter, StringTrimmingEllipsisWord,
                                  StringTrimmingEllipsisPath, StringTrimmingCharacter}) {
    ASSERT_EQ(GdipSetStringFormatTrimming(format_, trimming), Ok);
    EXPECT_LE(Measure(text, {0, 0, 80, 40}).box.Width, 80.01) << "trimming " << trimming;
  }
}

TEST_F(TextTest, AliasedTextUsesOnlyTheBrushColourInsideTheLayout) {
  ASSERT_EQ(GdipSetTextRenderingHint(graphics_, TextRenderingHintSingleBitPerPixelGridFit), Ok);
  GpSolidFill* brush = nullptr;
  ASSERT_EQ(GdipCreateSolidFill(0xFF000000, &brush), Ok);
  const GpRectF layout = {10, 10, 100, 30};
  const std::u16string text = u"Hamburg";
  // A length of -1 means that the text runs to its terminating null.
  ASSERT_EQ(GdipDrawString(graphics_, text.c_str(), -1, font_, &layout, format_, brush), Ok);
  int inked = 0;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 200; ++x) {
      const ARGB color = Pixel(x, y);
      // With one bit per pixel there are no blended edges, so just the brush colour and white may
      // occur. ASSERT stops at the first wrong pixel instead of reporting up to 12000.
      ASSERT_TRUE(color == 0xFF000000u || color == 0xFFFFFFFFu) << x << "," << y;
      // The layout as half-open ranges: x from 10 up to 110, y from 10 up to 40.
      const bool inside = x >= 10 && x < 110 && y >= 10 && y < 40;
      if (color == 0xFF000000u) {
        EXPECT_TRUE(inside) << x << "," << y;
        ++inked;
      }
    }
  }
  // A blank canvas would pass the loop above, so some ink is required.
  EXPECT_GT(inked, 20);
  GdipDeleteBrush(brush);
}

TEST_F(TextTest, StringsBecomePathFigures) {
  GpPath* path = nullptr;
  ASSERT_EQ(GdipCreatePath(FillModeAlternate, &path), Ok);
  GpFontFamily* family = nullptr;
  ASSERT_EQ(GdipCreateFontFamilyFromName(u"Arial", nullptr, &family), Ok);
  const GpRectF layout = {0, 0, 0, 0};
  // The size 20 is the em height, and a null format stands for the default one.
  ASSERT_EQ(GdipAddPathString(path, u"O", -1, family, FontStyleRegular, 20, &layout, nullptr), Ok);
  GpRectF bounds{};
  ASSERT_EQ(GdipGetPathWorldBounds(path, &bounds, nullptr, nullptr), Ok);
  // Loose limits that hold for a capital O in a font of this size: wider than a quarter of the em
  // and lower than the whole em.
  EXPECT_GT(bounds.Width, 5);
  EXPECT_LT(bounds.Height, 20);
  INT count = 0;
  ASSERT_EQ(GdipGetPointCount(path, &count), Ok);
  std::vector<BYTE> types(count);
  ASSERT_EQ(GdipGetPathTypes(path, types.data(), count), Ok);
  EXPECT_EQ(types.front(), PathPointTypeStart);
  // The last type carries the close flag next to its point type, hence the mask instead of a
  // comparison.
  EXPECT_NE(types.back() & PathPointTypeCloseSubpath, 0);
  GdipDeleteFontFamily(family);
  GdipDeletePath(path);
}

// A gradient brush lies in world space: across the word once, on every line alike.
TEST_F(TextTest, GradientBrushRunsOnceAcrossTheWordOnEveryLine) {
  // The same rectangle serves as layout and as gradient span: red at x = 10, blue at x = 130, an
  // even mix at x = 70.
  const GpRectF layout = {10, 0, 120, 60};
  GpLineGradient* brush = nullptr;
  ASSERT_EQ(
      GdipCreateLineBrushFromRect(&layout, 0xFFFF0000, 0xFF0000FF, LinearGradientModeHorizontal, WrapModeTile, &brush),
      Ok);
  const std::u16string text = u"MMMMMMM\nMMMMMMM";
  ASSERT_EQ(GdipDrawString(graphics_, text.c_str(), -1, font_, &layout, format_, brush), Ok);
  // Cut down to whole pixels to split the picture into one band of rows per line.
  const int lineHeight = static_cast<int>(LineHeight());
  for (int line = 0; line < 2; ++line) {
    // Counted anew for each line, so the second line has to show the full run from red to blue by
    // itself.
    int redLeft = 0, blueRight = 0, wrongSide = 0;
    for (int y = line * lineHeight; y < (line + 1) * lineHeight; ++y) {
      for (int x = 0; x < 200; ++x) {
        const ARGB color = Pixel(x, y);
        // The gradient has no green and white has 255, so green falls as coverage rises. Up to 100
        // means that the glyph covers roughly 60 percent of the pixel or more.
        if (Green(color) > 100) continue;  // background or a faint edge
        // White from a partly covered edge adds equally to red and blue, so the comparison still
        // tells which end of the gradient the pixel belongs to.
        const bool reddish = Red(color) > Blue(color);
        if (x < 40) redLeft += reddish;
        if (x >= 90) blueRight += !reddish;
        // Pixels from 35 to 94 are not judged, as the colour changes over around x = 70. Left of
        // them the brush is at most about a fifth blue, right of them at least 70 percent.
        if ((x < 35 && !reddish) || (x >= 95 && reddish)) ++wrongSide;
      }
    }
    EXPECT_GT(redLeft, 20) << "line " << line;
    EXPECT_GT(blueRight, 20) << "line " << line;
    EXPECT_EQ(wrongSide, 0) << "line " << line;
  }
  GdipDeleteBrush(brush);
}

// A path too long for its line keeps its last segment behind the ellipsis.
TEST_F(TextTest, PathEllipsisKeepsTheLastSegment) {
  ASSERT_EQ(GdipSetStringFormatFlags(format_, StringFormatFlagsNoWrap), Ok);
  const std::u16string tail = u"\u2026\\program.exe";
  // Two pixels of slack let the tail fit, while the check below makes sure that one more letter
  // would not. The trimmed path can then only come out as exactly this tail.
  const REAL width = Measure(tail).box.Width + 2;
  ASSERT_LT(width, Measure(u"C\u2026\\program.exe").box.Width) << "no room for more";
  GpSolidFill* brush = nullptr;
  ASSERT_EQ(GdipCreateSolidFill(0xFF000000, &brush), Ok);
  std::vector<ARGB> drawn[2];
  // Pass 0 draws the full path with path trimming; pass 1 draws the expected tail without
  // trimming, into the same layout, as the reference.
  for (int shown = 0; shown < 2; ++shown) {
    // A new canvas for each pass, so that the second picture is not drawn over the first.
    DropCanvas();
    Canvas(200, 60);
    ASSERT_EQ(GdipSetStringFormatTrimming(format_, shown == 0 ? StringTrimmingEllipsisPath : StringTrimmingNone), Ok);
    const std::u16string text = shown == 0 ? u"C:\\Program Files\\Vendor\\program.exe" : tail;
    const GpRectF layout = {0, 0, width, 30};
    ASSERT_EQ(GdipDrawString(graphics_, text.c_str(), -1, font_, &layout, format_, brush), Ok);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 200; ++x) drawn[shown].push_back(Pixel(x, y));
  }
  // Compared as a bool, so a difference does not print two vectors of 6000 pixels.
  EXPECT_TRUE(drawn[0] == drawn[1]);
  GdipDeleteBrush(brush);
}

// What MeasureString returns is the room the string needs: drawn into that very rectangle
// (at any origin) it shows every letter, as drawn without a limit (up to invisible fuzz).
TEST_F(TextTest, DrawnIntoItsMeasuredRectangleTheStringShowsWhole) {
  GpSolidFill* brush = nullptr;
  ASSERT_EQ(GdipCreateSolidFill(0xFF000000, &brush), Ok);
  GpFontFamily* family = nullptr;
  ASSERT_EQ(GdipCreateFontFamilyFromName(u"Tahoma", nullptr, &family), Ok);
  const std::u16string texts[] = {u"gW", u"Tresilo Kestrune", u"Nov\u00e1 slo\u017eka",
                                  u"P\u0159ejmenovat vybran\u00e9"};
  DropCanvas();
  Canvas(320, 60);
  // Clears the canvas first, so each result holds one string only. Ink is 255 minus red: 0 for
  // white paper, 255 for full black.
  const auto draw = [&](GpFont* font, const std::u16string& text, GpRectF layout) {
    EXPECT_EQ(GdipGraphicsClear(graphics_, 0xFFFFFFFF), Ok);
    EXPECT_EQ(GdipDrawString(graphics_, text.c_str(), -1, font, &layout, format_, brush), Ok);
    std::vector<int> ink;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 320; ++x) ink.push_back(255 - Red(Pixel(x, y)));
    return ink;
  };
  // Allows a difference of up to 8 out of 255 per pixel. Both vectors come from draw and have the
  // same length, so one index serves both.
  const auto sameInk = [](const std::vector<int>& a, const std::vector<int>& b) {
    for (size_t i = 0; i < a.size(); ++i)
      if (std::abs(a[i] - b[i]) > 8) return false;
    return true;
  };
  int cut = 0;
  // Steps of 0.25 are exact in binary, so the loop does reach 20: 57 sizes, each with four texts
  // at three left edges, 684 combinations.
  for (REAL points = 6; points <= 20; points += 0.25f) {
    GpFont* font = nullptr;
    ASSERT_EQ(GdipCreateFont(family, points, FontStyleRegular, UnitPoint, &font), Ok);
    for (const std::u16string& text : texts) {
      for (REAL left : {0.0f, 3.3f, 17.7f}) {
        // No size, only a position: this is the layout without a limit, used both to measure the
        // box and to draw the reference.
        const GpRectF origin = {left, 1.6f, 0, 0};
        GpRectF box{};
        ASSERT_EQ(GdipMeasureString(graphics_, text.c_str(), -1, font, &origin, format_, &box, nullptr, nullptr), Ok);
        INT fitted = 0, lines = 0;
        GpRectF again{};
        // Measures again with the box as the limit. The format allows wrapping, so a box that is
        // slightly too narrow shows up as a second line or as fewer fitted characters.
        ASSERT_EQ(GdipMeasureString(graphics_, text.c_str(), -1, font, &box, format_, &again, &fitted, &lines), Ok);
        const bool measured = fitted == static_cast<INT>(text.size()) && lines == 1;
        const bool drawn = sameInk(draw(font, text, box), draw(font, text, origin));
        // The counter moves only on a failure. The first five are reported in detail, and the
        // total is checked after the loops.
        if ((!measured || !drawn) && ++cut <= 5)
          ADD_FAILURE() << (measured ? "drawn" : "measured") << " cut at " << points << " pt, left " << left
                        << ", text #" << (&text - texts);
      }
    }
    GdipDeleteFont(font);
  }
  EXPECT_EQ(cut, 0);
  GdipDeleteFontFamily(family);
  GdipDeleteBrush(brush);
}

// A clip that takes nothing away changes nothing: strings drawn under a clip of the whole
// picture look as they do without one, at any size, style, colour, position and smoothing.
TEST_F(TextTest, AClipOfTheWholePictureLeavesStringsAsTheyAre) {
  struct Case {
    // The font size is given in pixels and drawn under the world scale, so 10 at a scale of 1.75
    // comes out at 17.5 pixels.
    REAL pixels;
    INT style;
    ARGB color;
    SmoothingMode smoothing;
    TextRenderingHint hint;
    REAL scale;
    GpRectF layout;
  };
  // The origins are mostly fractional, to catch a clip that shifts the text by part of a pixel.
  // The three large sizes start left of and above the picture, so their glyphs cross its edges.
  const Case cases[] = {
      {12, FontStyleRegular, 0xFF000000, SmoothingModeNone, TextRenderingHintSystemDefault, 1, {3, 2.4f, 0, 0}},
      {11.3f, FontStyleRegular, 0xFF000000, SmoothingModeNone, TextRenderingHintSystemDefault, 1, {0.3f, 5.7f, 0, 0}},
      {12,
       FontStyleBold | FontStyleItalic,
       0xFFCC2211,
       SmoothingModeAntiAlias,
       TextRenderingHintAntiAlias,
       1,
       {-4.6f, 0, 0, 0}},
      {14,
       FontStyleUnderline | FontStyleStrikeout,
       0x80204080,
       SmoothingModeNone,
       TextRenderingHintClearTypeGridFit,
       1,
       {10.5f, 3, 0, 0}},
      {9, FontStyleRegular, 0xFF000000, SmoothingModeNone, TextRenderingHintSingleBitPerPixelGridFit, 1, {2, 1, 0, 0}},
      {13.4f,
       FontStyleUnderline | FontStyleStrikeout,
       0xFF000000,
       SmoothingModeNone,
       TextRenderingHintSystemDefault,
       1,
       {4.2f, 3.1f, 0, 0}},
      {10, FontStyleRegular, 0xFF000000, SmoothingModeNone, TextRenderingHintSystemDefault, 1.75f, {1.2f, 0.5f, 0, 0}},
      {80, FontStyleRegular, 0xFF000000, SmoothingModeAntiAlias, TextRenderingHintSystemDefault, 1, {-2, -20, 0, 0}},
      {72, FontStyleRegular, 0xFF000000, SmoothingModeAntiAlias, TextRenderingHintSystemDefault, 1, {-2, -20, 0, 0}},
      {60, FontStyleItalic, 0xFF000000, SmoothingModeAntiAlias, TextRenderingHintSystemDefault, 1, {-4.7f, -15, 0, 0}},
  };
  GpFontFamily* family = nullptr;
  ASSERT_EQ(GdipCreateFontFamilyFromName(u"Arial", nullptr, &family), Ok);
  const auto draw = [&](const Case& c, GpFont* font, GpSolidFill* brush, bool clipped) {
    EXPECT_EQ(GdipGraphicsClear(graphics_, 0xFFFFFFFF), Ok);
    if (clipped) {
      // Spans -1000 to 2000 in both directions, which covers the 200 x 60 canvas under each scale
      // used here.
      EXPECT_EQ(GdipSetClipRect(graphics_, -1000, -1000, 3000, 3000, CombineModeReplace), Ok);
    }
    EXPECT_EQ(GdipDrawString(graphics_, u"Hej, W\u00fcrzburg!\nZw\u00e9", -1, font, &c.layout, format_, brush), Ok);
    // Done after unclipped runs too, so the next call clears and draws without a clip left over.
    EXPECT_EQ(GdipResetClip(graphics_), Ok);
    std::vector<ARGB> pixels;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 200; ++x) pixels.push_back(Pixel(x, y));
    return pixels;
  };
  for (const Case& c : cases) {
    GpFont* font = nullptr;
    ASSERT_EQ(GdipCreateFont(family, c.pixels, c.style, UnitPixel, &font), Ok);
    GpSolidFill* brush = nullptr;
    ASSERT_EQ(GdipCreateSolidFill(c.color, &brush), Ok);
    ASSERT_EQ(GdipSetSmoothingMode(graphics_, c.smoothing), Ok);
    ASSERT_EQ(GdipSetTextRenderingHint(graphics_, c.hint), Ok);
    // Scaling is appended to the current transform; without the reset, the 1.75 of one case would
    // carry over into the following ones.
    ASSERT_EQ(GdipResetWorldTransform(graphics_), Ok);
    ASSERT_EQ(GdipScaleWorldTransform(graphics_, c.scale, c.scale, MatrixOrderAppend), Ok);
    const std::vector<ARGB> unclipped = draw(c, font, brush, false);
    // Exact equality with no tolerance, unlike the measured rectangle test: a clip may not change
    // a single pixel.
    EXPECT_EQ(draw(c, font, brush, true), unclipped) << "case " << (&c - cases);
    // Two blank pictures would be equal as well, so at least one pixel must differ from white.
    // std::ssize is signed, like the result of std::count.
    EXPECT_NE(std::count(unclipped.begin(), unclipped.end(), 0xFFFFFFFFu), std::ssize(unclipped));
    GdipDeleteBrush(brush);
    GdipDeleteFont(font);
  }
  GdipDeleteFontFamily(family);
}

// Drawing a string leaves the graphics as it was: a rectangle filled afterwards lands on the
// pixels it covers on a fresh picture, aliased and unmoved.
TEST_F(TextTest, ShapesDrawnAfterAStringLandAsWithoutIt) {
  GpSolidFill* text = nullptr;
  GpSolidFill* fill = nullptr;
  ASSERT_EQ(GdipCreateSolidFill(0xFFFF0000, &text), Ok);
  ASSERT_EQ(GdipCreateSolidFill(0xFF0000FF, &fill), Ok);
  const auto fillAfter = [&](bool withString) {
    EXPECT_EQ(GdipGraphicsClear(graphics_, 0xFFFFFFFF), Ok);
    if (withString) {
      // With the translation below, the string starts at x = 103.9. Only columns 0 to 89 are read
      // back, so its own pixels stay out of the comparison.
      const GpRectF origin = {100.4f, 1.3f, 0, 0};
      EXPECT_EQ(GdipSetSmoothingMode(graphics_, SmoothingModeAntiAlias), Ok);
      EXPECT_EQ(GdipTranslateWorldTransform(graphics_, 3.5f, 2.25f, MatrixOrderAppend), Ok);
      EXPECT_EQ(GdipDrawString(graphics_, u"Kestrune", -1, font_, &origin, format_, text), Ok);
      // The test itself undoes the transform and the smoothing it set, so a difference that
      // remains comes from drawing the string.
      EXPECT_EQ(GdipResetWorldTransform(graphics_), Ok);
      EXPECT_EQ(GdipSetSmoothingMode(graphics_, SmoothingModeNone), Ok);
    }
    EXPECT_EQ(GdipFillRectangle(graphics_, fill, 10.3f, 20.6f, 30.5f, 12.4f), Ok);
    std::vector<ARGB> pixels;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 90; ++x) pixels.push_back(Pixel(x, y));
    return pixels;
  };
  // The run without a string goes first, on a graphics in which no text has been drawn yet.
  const std::vector<ARGB> fresh = fillAfter(false);
  EXPECT_EQ(fillAfter(true), fresh);
  // The edges 10.3 and 40.8 round to 10 and 41, giving 31 columns; 20.6 and 33.0 round to 21 and
  // 33, giving 12 rows. Counting only the pure brush colour also shows that no edge is blended.
  EXPECT_EQ(std::count(fresh.begin(), fresh.end(), 0xFF0000FFu), 31 * 12);
  GdipDeleteBrush(fill);
  GdipDeleteBrush(text);
}
