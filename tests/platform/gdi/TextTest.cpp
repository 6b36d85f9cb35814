// Fonts, text extents and DrawText's flags against measured rectangles.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <thread>
#include <vector>

#include "platform/gdi/DcInternal.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/TextInternal.h"
#include "tests/platform/gdi/Canvas.h"

namespace {

// The caller owns the font and has to select it out of any DC before deleting it. The face name
// must fit lfFaceName.
HFONT MakeFont(const char16_t* face, LONG height) {
  LOGFONT log;
  log.lfHeight = height;
  std::char_traits<char16_t>::copy(log.lfFaceName, face, std::char_traits<char16_t>::length(face));
  return CreateFontIndirect(&log);
}

// A canvas with a 14-pixel sans font selected and transparent text.
class TextCanvas : public Canvas {
 public:
  // Canvas is built first, so its DC exists when the font is selected.
  TextCanvas(int width, int height) : Canvas(width, height), font_(MakeFont(u"Arial", -14)) {
    old_ = SelectObject(Dc(), AsObject(font_));
    SetBkMode(Dc(), TRANSPARENT);
  }
  // Runs before Canvas's own destructor, while the DC is still alive, and deselects the font so
  // that it can be deleted.
  ~TextCanvas() {
    SelectObject(Dc(), old_);
    DeleteObject(AsObject(font_));
  }
  // Measures the characters as they stand, in one row: an ampersand counts as a glyph here, unlike
  // in DrawText. The tests use this to work out the expected widths.
  SIZE Extent(const std::u16string& text) const {
    SIZE size;
    GetTextExtentPoint32(Dc(), text.data(), static_cast<int>(text.size()), &size);
    return size;
  }
  // Takes the rectangle by value and returns the measured copy, so the caller's stays unchanged.
  // DT_CALCRECT means nothing is drawn; -1 means the text ends at its terminator.
  RECT Calc(const std::u16string& text, RECT rect, UINT format) const {
    DrawText(Dc(), text.c_str(), -1, &rect, format | DT_CALCRECT);
    return rect;
  }

 private:
  HFONT font_;
  HGDIOBJ old_;
};

// Depends on the machine's fonts: the Liberation and DejaVu families must be installed. The
// lower-case "tahoma" shows that case does not matter.
TEST(Fonts, AliasesMapToInstalledFamilies) {
  EXPECT_TRUE(FontFamilyAvailable(u"Segoe UI"));
  EXPECT_TRUE(FontFamilyAvailable(u"tahoma"));
  EXPECT_TRUE(FontFamilyAvailable(u"Courier New"));
  EXPECT_TRUE(FontFamilyAvailable(u"DejaVu Sans"));
  EXPECT_FALSE(FontFamilyAvailable(u"No Such Face"));
  EXPECT_FALSE(FontFamilyAvailable(u""));
  EXPECT_EQ(ResolveFontFamily(QStringLiteral("Arial")), QStringLiteral("Liberation Sans"));
}

// Faces are resolved once and kept: fonts made again, or on another thread, get the same family
// and a cell of the height asked for.
TEST(Fonts, AFaceResolvesAlikeEachTimeAndOnEveryThread) {
  struct TCase {
    const char16_t* face;
    LONG height;  // positive: the cell
    const char* family;
  };
  // Segoe UI appears in two spellings and sizes, so a kept family must not bring the earlier
  // height along. An unknown face and an empty one both fall back to DejaVu Sans.
  const std::vector<TCase> cases = {{u"Segoe UI", 13, "DejaVu Sans"},
                                    {u"segoe ui", 20, "DejaVu Sans"},
                                    {u"Liberation Serif", 17, "Liberation Serif"},
                                    {u"Arial", 0, "Liberation Sans"},
                                    {u"No Such Face", 12, "DejaVu Sans"},
                                    {u"", 24, "DejaVu Sans"}};
  const auto makeAll = [&cases] {
    std::vector<std::pair<std::string, int>> made;
    for (const TCase& each : cases) {
      const HFONT handle = MakeFont(each.face, each.height);
      // The font is read while the handle is still valid. Each is deleted within the loop, so
      // later rounds create their fonts anew.
      const QFont font = FontOfHandle(handle);
      made.emplace_back(font.family().toStdString(), QFontMetrics(font).height());
      DeleteObject(AsObject(handle));
    }
    return made;
  };
  const auto first = makeAll();
  std::vector<std::pair<std::string, int>> elsewhere;
  // Joined at once, so elsewhere is complete before it is read. The rounds run one after another;
  // this tests another thread, not simultaneous use.
  std::thread([&] { elsewhere = makeAll(); }).join();
  EXPECT_EQ(makeAll(), first);
  EXPECT_EQ(elsewhere, first);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(first[i].first);
    EXPECT_EQ(first[i].first, cases[i].family);
    // Height 0 asks for the default size, expected to be about 16 pixels. One pixel of tolerance
    // covers the rounding when a cell height is turned into a font size.
    EXPECT_NEAR(first[i].second, cases[i].height == 0 ? 16 : cases[i].height, 1);
  }
}

TEST(Fonts, HeightsAndMetrics) {
  TextCanvas canvas(10, 10);
  TEXTMETRIC em;
  GetTextMetrics(canvas.Dc(), &em);
  EXPECT_EQ(em.tmHeight, em.tmAscent + em.tmDescent);
  // Internal leading is the part of the cell beyond the em, so taking it off gives back the 14 of
  // the requested -14.
  EXPECT_EQ(em.tmHeight - em.tmInternalLeading, 14);  // a negative height is the em size
  EXPECT_TRUE(em.tmPitchAndFamily & TMPF_TRUETYPE);

  HFONT cell = MakeFont(u"Arial", 20);  // a positive height is the cell
  HGDIOBJ old = SelectObject(canvas.Dc(), AsObject(cell));
  TEXTMETRIC metrics;
  GetTextMetrics(canvas.Dc(), &metrics);
  EXPECT_NEAR(metrics.tmHeight, 20, 1);
  char16_t face[LF_FACESIZE];
  GetTextFace(canvas.Dc(), LF_FACESIZE, face);
  // The DC reports the face that was asked for, although Arial is drawn with Liberation Sans.
  EXPECT_EQ(std::u16string(face), u"Arial");
  SelectObject(canvas.Dc(), old);
  DeleteObject(AsObject(cell));
}

TEST(Fonts, ExtentsGrowWithTheText) {
  TextCanvas canvas(10, 10);
  const std::u16string text = u"Disc image";
  int fit = 0;
  int extents[10];
  SIZE size;
  const SIZE half = canvas.Extent(u"Disc ");
  // The limit is exactly the width of "Disc ", so its 5 characters fit and the sixth does not.
  ASSERT_TRUE(GetTextExtentExPoint(canvas.Dc(), text.data(), 10, half.cx, &fit, extents, &size));
  EXPECT_EQ(fit, 5);
  EXPECT_EQ(extents[4], half.cx);
  // The extents are filled for all ten characters, past the fit as well; each is the running width
  // up to and including that character, so the last equals the whole width.
  EXPECT_EQ(extents[9], size.cx);
  EXPECT_EQ(size.cx, canvas.Extent(text).cx);
}

TEST(DrawText, CalcRectTable) {
  TextCanvas canvas(10, 10);
  const SIZE file = canvas.Extent(u"File");
  const SIZE ampFile = canvas.Extent(u"&File");
  const SIZE word = canvas.Extent(u"burning");
  const SIZE twoWords = canvas.Extent(u"burning burning");
  const SIZE dots = canvas.Extent(u"...");
  const int line = file.cy;
  struct Case {
    const char* name;
    std::u16string text;
    int width;
    UINT format;
    // -1 stands for a width that is not known exactly; it is then only checked to lie between the
    // three dots and the room given.
    int expectedWidth;
    int expectedHeight;
  };
  // "&&" yields one visible ampersand, hence the width of the literal "&File". With 4 pixels
  // beyond one word no second word fits, so three words take 3 lines; with room for two they take
  // 2. A word wider than the rectangle is not split but widens the result.
  const Case cases[] = {
      {"prefix stripped", u"&File", 100, DT_SINGLELINE, file.cx, line},
      {"no prefix", u"&File", 100, DT_SINGLELINE | DT_NOPREFIX, ampFile.cx, line},
      {"double ampersand", u"&&File", 100, DT_SINGLELINE, ampFile.cx, line},
      {"line breaks", u"File\r\nFile\nFile", 100, 0, file.cx, 3 * line},
      {"single line ignores breaks", u"File\r\nFile", 500, DT_SINGLELINE, canvas.Extent(u"FileFile").cx, line},
      {"word break", u"burning burning burning", word.cx + 4, DT_WORDBREAK, word.cx, 3 * line},
      {"word break two per line", u"burning burning burning", twoWords.cx, DT_WORDBREAK, twoWords.cx, 2 * line},
      {"long word widens", u"burning", 5, DT_WORDBREAK, word.cx, line},
      {"no word break", u"burning burning", 5, 0, twoWords.cx, line},
      {"end ellipsis fits", u"burning burning burning", word.cx, DT_SINGLELINE | DT_END_ELLIPSIS, -1, line},
      {"ellipsis unused when it fits", u"File", 100, DT_SINGLELINE | DT_END_ELLIPSIS, file.cx, line},
  };
  for (const Case& c : cases) {
    // The bottom of 30 is only a starting value that the calculation replaces. Left and top must
    // come back unchanged.
    const RECT rect = canvas.Calc(c.text, RECT{10, 20, 10 + c.width, 30}, c.format);
    EXPECT_EQ(rect.left, 10) << c.name;
    EXPECT_EQ(rect.top, 20) << c.name;
    if (c.expectedWidth >= 0) EXPECT_EQ(rect.right - rect.left, c.expectedWidth) << c.name;
    else EXPECT_TRUE(rect.right - rect.left <= c.width && rect.right - rect.left >= dots.cx) << c.name;
    EXPECT_EQ(rect.bottom - rect.top, c.expectedHeight) << c.name;
  }
}

TEST(DrawText, AlignmentPlacesTheInk) {
  struct Case {
    const char* name;
    UINT format;
    bool right;
    bool centred;
    bool bottom;
    bool vcentred;
  };
  const Case cases[] = {
      {"left top", DT_SINGLELINE, false, false, false, false},
      {"right bottom", DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, true, false, true, false},
      {"centre", DT_SINGLELINE | DT_CENTER | DT_VCENTER, false, true, false, true},
      {"vertical ignored without single line", DT_VCENTER | DT_BOTTOM, false, false, false, false},
  };
  for (const Case& c : cases) {
    TextCanvas canvas(200, 60);
    const SIZE size = canvas.Extent(u"Write");
    RECT rect{10, 10, 190, 50};
    const int result = DrawText(canvas.Dc(), u"Write", -1, &rect, c.format);
    const QRect ink = canvas.Ink();
    ASSERT_FALSE(ink.isEmpty()) << c.name;
    int left = 10;
    // The rectangle is 180 wide and 40 high from (10, 10), so these lines compute where the text
    // cell should start for each alignment.
    if (c.right) left = 190 - size.cx;
    if (c.centred) left = 10 + (180 - size.cx) / 2;
    int top = 10;
    if (c.bottom) top = 50 - size.cy;
    if (c.vcentred) top = 10 + (40 - size.cy) / 2;
    // Glyphs may reach slightly past their advance, hence one spare pixel on each side.
    EXPECT_TRUE(QRect(left - 1, top, size.cx + 2, size.cy).contains(ink)) << c.name;
    EXPECT_LE(ink.left() - left, 2) << c.name;
    // DrawText returns the distance from the rectangle's top to the bottom of the text.
    // Bottom-aligned text gives (50 - cy) - 10 + cy = 40, the full height; top-aligned text gives
    // just cy.
    EXPECT_EQ(result, top - 10 + size.cy) << c.name;
  }
}

// DT_TABSTOP takes the characters per tab from the format's second byte, whose bits then are no
// flags (4 there would otherwise be DT_CALCRECT and draw nothing).
TEST(DrawText, TabStopsComeFromTheFormat) {
  struct Case {
    UINT format;
    int tabChars;
  };
  const Case cases[] = {
      {DT_EXPANDTABS, 8}, {DT_EXPANDTABS | DT_TABSTOP | (2u << 8), 2}, {DT_EXPANDTABS | DT_TABSTOP | (4u << 8), 4}};
  for (const Case& c : cases) {
    TextCanvas canvas(300, 40);
    RECT rect{10, 10, 290, 30};
    DrawText(canvas.Dc(), u"\tX", -1, &rect, c.format | DT_SINGLELINE);
    const QRect ink = canvas.Ink();
    ASSERT_FALSE(ink.isEmpty()) << c.tabChars;
    // The width of "x" stands in for the average character width. It only approximates it, and "X"
    // has its own side bearing, so the check allows one such width either way.
    const int average = canvas.Extent(u"x").cx;
    EXPECT_NEAR(ink.left() - 10, c.tabChars * average, average) << c.tabChars;
  }
}

TEST(DrawText, ClipsToTheRectangleUnlessNoClip) {
  for (const UINT extra : {0u, DT_NOCLIP}) {
    TextCanvas canvas(200, 40);
    RECT rect{10, 5, 30, 35};
    DrawText(canvas.Dc(), u"Burning a disc", -1, &rect, DT_SINGLELINE | extra);
    const QRect ink = canvas.Ink();
    // The text is wider than the 20-pixel rectangle. Its right side of 30 is exclusive, so clipped
    // ink ends at column 29 at the latest.
    if (extra == DT_NOCLIP) EXPECT_GT(ink.right(), 30);
    else EXPECT_LE(ink.right(), 29);
  }
}

TEST(DrawText, PrefixIsUnderlined) {
  TextCanvas canvas(100, 40);
  const SIZE size = canvas.Extent(u"File");
  RECT rect{0, 0, 100, 40};
  DrawText(canvas.Dc(), u"&File", -1, &rect, DT_SINGLELINE);
  TEXTMETRIC metrics;
  GetTextMetrics(canvas.Dc(), &metrics);
  const SIZE f = canvas.Extent(u"F");
  // Below the baseline only the underline of "F" is drawn.
  int below = 0;
  // "File" has no descenders, so ink in these rows can only be the underline; a text with a "g" or
  // "p" would break this check.
  for (int y = metrics.tmAscent + 1; y < size.cy; ++y)
    for (int x = 0; x < 100; ++x)
      if (canvas.At(x, y) != kWhite) {
        EXPECT_LT(x, f.cx + 1);
        ++below;
      }
  // Without this the loop would also pass if no underline were drawn at all.
  EXPECT_GT(below, 0);
}

TEST(DrawText, OpaqueBackgroundAndMargins) {
  TextCanvas canvas(120, 30);
  SetBkMode(canvas.Dc(), OPAQUE);
  SetBkColor(canvas.Dc(), kBlue);
  const SIZE size = canvas.Extent(u"Disc");
  RECT rect{0, 0, 120, 30};
  DRAWTEXTPARAMS params;
  params.iLeftMargin = 7;
  // The parameter is not const because DT_MODIFYSTRING lets the call write to the text; that flag
  // is not set here, so the literal is not written to.
  DrawTextEx(canvas.Dc(), const_cast<char16_t*>(u"Disc"), -1, &rect, DT_SINGLELINE, &params);
  // The background covers the text cell only, not the rectangle: it begins after the 7-pixel
  // margin and ends at 7 + cx, with white on both sides.
  EXPECT_EQ(canvas.At(7, 0), kBlue);
  EXPECT_EQ(canvas.At(6, 0), kWhite);
  EXPECT_EQ(canvas.At(7 + size.cx, 0), kWhite);
  EXPECT_EQ(params.uiLengthDrawn, 4u);
  RECT calc{0, 0, 120, 30};
  DrawTextEx(canvas.Dc(), const_cast<char16_t*>(u"Disc"), -1, &calc, DT_SINGLELINE | DT_CALCRECT, &params);
  // The measured width includes the left margin.
  EXPECT_EQ(calc.right, 7 + size.cx);
}

TEST(TextLayout, EllipsesAndTabs) {
  FontObject font;
  font.font = QFont(QStringLiteral("DejaVu Sans"));
  font.font.setPixelSize(12);
  const FontMeasure measure(font);
  const QFontMetrics& metrics = measure.Metrics();
  const QString path = QStringLiteral("C:\\Projects\\Backups\\Music\\playlist.txt");
  // The room is exactly the width of the expected result, so the layout has to keep as many
  // characters as fit and still accept a line that fills the width completely.
  const int narrow = measure.Advance(QStringLiteral("C:\\Pro...\\playlist.txt"));
  struct Case {
    const char* name;
    QString text;
    UINT format;
    int width;
    QString expected;
  };
  const Case cases[] = {
      {"end ellipsis", QStringLiteral("abcdefghij"), DT_SINGLELINE | DT_END_ELLIPSIS,
       measure.Advance(QStringLiteral("abcd...")), QStringLiteral("abcd...")},
      {"path keeps the name", path, DT_SINGLELINE | DT_PATH_ELLIPSIS, narrow,
       QStringLiteral("C:\\Pro...\\playlist.txt")},
      {"path shorter than room", path, DT_SINGLELINE | DT_PATH_ELLIPSIS, 1000, path},
      {"prefix then ellipsis", QStringLiteral("&abcdefghij"), DT_SINGLELINE | DT_END_ELLIPSIS,
       measure.Advance(QStringLiteral("abcd...")), QStringLiteral("abcd...")},
  };
  for (const Case& c : cases) {
    // The 8 is the number of average characters per tab stop.
    const std::vector<TextLine> lines = LayoutText(TextLayoutRequest{c.text, c.format, c.width, 8}, measure);
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_EQ(lines[0].text, c.expected) << c.name;
    EXPECT_LE(lines[0].width, c.width) << c.name;
  }
  const std::vector<TextLine> tabbed =
      LayoutText(TextLayoutRequest{QStringLiteral("a\tb"), DT_EXPANDTABS, 1000, 8}, measure);
  // "b" starts at the first tab stop, 8 average widths in, so the line is at least that wide.
  EXPECT_GE(tabbed[0].width, 8 * metrics.averageCharWidth());
  const std::vector<TextLine> prefixed = LayoutText(
      TextLayoutRequest{QStringLiteral("one &two"), DT_WORDBREAK, measure.Advance(QStringLiteral("one")), 8}, measure);
  ASSERT_EQ(prefixed.size(), 2u);
  EXPECT_EQ(prefixed[1].text, QStringLiteral("two"));
  // The underline index counts within its own line after the ampersand is removed: "two" has
  // wrapped to the second line and its first letter is 0.
  EXPECT_EQ(prefixed[1].prefix, 0);
}

TEST(TextOut, AlignmentAndCurrentPosition) {
  TextCanvas canvas(200, 40);
  const SIZE size = canvas.Extent(u"Go");
  SetTextAlign(canvas.Dc(), TA_RIGHT | TA_TOP);
  TextOut(canvas.Dc(), 100, 5, u"Go", 2);
  QRect ink = canvas.Ink();
  // With TA_RIGHT the x given is the text's right end, so the ink lies to the left of 100.
  EXPECT_LE(ink.right(), 100);
  EXPECT_GE(ink.left(), 100 - size.cx - 1);

  TextCanvas moving(200, 40);
  SetTextAlign(moving.Dc(), TA_UPDATECP);
  MoveToEx(moving.Dc(), 10, 5, nullptr);
  // TA_UPDATECP makes the call start at the current position (10, 5) and ignore the 0, 0 passed;
  // afterwards x has moved on by the text's width.
  TextOut(moving.Dc(), 0, 0, u"Go", 2);
  POINT position;
  GetCurrentPositionEx(moving.Dc(), &position);
  EXPECT_EQ(position.x, 10 + size.cx);
  EXPECT_GE(moving.Ink().left(), 10);
}

TEST(TextOut, EscapementTurnsTheText) {
  LOGFONT log;
  log.lfHeight = -14;
  // Escapement is in tenths of a degree, counter-clockwise, so 900 is a quarter turn. The text
  // climbs from y = 110, which makes the ink taller than wide and keeps it above that row.
  log.lfEscapement = 900;  // upwards
  std::char_traits<char16_t>::copy(log.lfFaceName, u"Arial", 5);
  HFONT turned = CreateFontIndirect(&log);
  Canvas canvas(60, 120);
  HGDIOBJ old = SelectObject(canvas.Dc(), AsObject(turned));
  SetBkMode(canvas.Dc(), TRANSPARENT);
  TextOut(canvas.Dc(), 10, 110, u"Vertical", 8);
  const QRect ink = canvas.Ink();
  EXPECT_GT(ink.height(), ink.width());
  EXPECT_LE(ink.bottom(), 110);
  SelectObject(canvas.Dc(), old);
  DeleteObject(AsObject(turned));
}

}  // namespace

// Advances are kept by font description: fonts made and freed per caption must still measure
// by their own size and weight, and one remade later must measure as before.
TEST(TextLayout, KeptAdvancesFollowTheFontTheyWereMeasuredWith) {
  const std::u16string text = u"Vypálit datový disk";
  // Each call makes its own font and DC and frees both, so a later font may be given a handle
  // value used before.
  auto extent = [&](LONG height, LONG weight) {
    LOGFONT log;
    log.lfHeight = height;
    log.lfWeight = weight;
    std::char_traits<char16_t>::copy(log.lfFaceName, u"Segoe UI", 8);
    const HFONT font = CreateFontIndirect(&log);
    const HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, AsObject(font));
    SIZE size{};
    GetTextExtentPoint32(dc, text.data(), static_cast<int>(text.size()), &size);
    // The DC goes first because the font is still selected in it.
    DeleteDC(dc);
    DeleteObject(AsObject(font));
    return size.cx;
  };
  const int small = extent(-11, FW_NORMAL);
  const int large = extent(-22, FW_NORMAL);
  const int bold = extent(-11, FW_BOLD);
  EXPECT_GT(large, small);
  EXPECT_GT(bold, small);
  // Measured again only after the other two fonts, so a width kept from them under the wrong key
  // would show up here.
  EXPECT_EQ(extent(-11, FW_NORMAL), small);
  EXPECT_EQ(extent(-22, FW_NORMAL), large);
}
