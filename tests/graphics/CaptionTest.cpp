/*
 * Renders small HTML captions onto a bitmap and checks the reported sizes, plain text and link
 * hits as well as the pixels drawn. A test builds a Caption, changes the settings it cares about
 * and calls Run, which makes one DrawHTMLText call and leaves its results in the same object.
 * Expected positions are computed from the canvas's own text measurements, so they hold for
 * whatever font the system supplies. The fixture's SetUp doubles as a wipe: tests call it again
 * between drawings to get back a white bitmap and the 10-point font. Colour, text and link helpers
 * are tested without a canvas.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "graphics/HTMLPicture.h"
#include "graphics/HTMLText.h"
#include "platform/gdi/GuiResources.h"
#include "platform/rtl/Unicode.h"
#include "platform/shell/ShellExecute.h"
#include "platform/vcl/graphics/GraphicsPictures.h"

namespace fs = std::filesystem;

namespace {

// One DrawHTMLText call with the tile button's settings unless a test changes them.
struct Caption {
  // Keeps only a pointer to the canvas, which must outlive the caption.
  Caption(TCanvas* canvas, String text, TRect box) : Canvas(canvas), Text(std::move(text)), Box(box) {}
  TCanvas* Canvas;
  String Text;
  TRect Box;
  TCustomImageList* Images = nullptr;
  int MouseX = -1, MouseY = -1;
  int HoverLink = -1;
  bool HitTestOnly = false, MeasureOnly = false, WordWrap = true, UnderlineHoveredOnly = false;
  TColor HoverText = clNone;

  String HitAnchor, PlainText, TitleOrFocus;
  int Width = 0, Height = 0, Links = 0, HitIndex = -1;
  TRect HitRect;
  bool Result = false;

  // The members from HitAnchor to HitRect are handed over as outputs and hold the results after
  // the call. Returning the object allows Make(text).Run() in one expression. The 2 before
  // bdLeftToRight is the line spacing, the reason for the "+ 2" in the tests' line heights.
  Caption& Run() {
    Result = DrawHTMLText(Canvas, Text, Box, Images, MouseX, MouseY, -1, HoverLink, 2, HitTestOnly, MeasureOnly, false,
                          false, true, UnderlineHoveredOnly, WordWrap, 1.0, clBlue, clNone, HoverText, clGray,
                          HitAnchor, PlainText, TitleOrFocus, Width, Height, Links, HitIndex, HitRect, nullptr, nullptr,
                          2, bdLeftToRight);
    return *this;
  }
};

class CaptionTest : public testing::Test {
 protected:
  // Tests also call this in mid-run. It resets the font size to 10 along with the pixels, so a
  // test using another size has to set it again afterwards.
  void SetUp() override {
    bitmap_.SetSize(320, 240);
    Canvas()->Brush()->SetColor(clWhite);
    Canvas()->FillRect(TRect(0, 0, 320, 240));
    Canvas()->Font()->SetName(u"Arial");
    Canvas()->Font()->SetSize(10);
    Canvas()->Font()->SetColor(clBlack);
  }
  TCanvas* Canvas() { return bitmap_.Canvas(); }
  Caption Make(const String& text, TRect box = TRect(0, 0, 320, 240)) { return Caption(Canvas(), text, box); }
  // Returns a TColor, with red in the lowest byte.
  TColor Pixel(int x, int y) { return Canvas()->Pixels(x, y); }
  // Pixels of the colour inside the rectangle.
  int Count(TColor colour, const TRect& r) {
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) n += Pixel(x, y) == colour ? 1 : 0;
    return n;
  }
  // Pixels near the colour (anti-aliased text has few exact ones).
  int CountNear(TColor colour, const TRect& r) {
    int n = 0;
    // Each channel may be off by up to 89. For clRed that means red above 165 with green and blue
    // below 90, so white paper and black text are not counted.
    auto near = [](int a, int b) { return std::abs(a - b) < 90; };
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) {
        TColor p = Pixel(x, y);
        n += near(p & 0xFF, colour & 0xFF) && near((p >> 8) & 0xFF, (colour >> 8) & 0xFF) &&
                     near((p >> 16) & 0xFF, (colour >> 16) & 0xFF)
                 ? 1
                 : 0;
      }
    return n;
  }
  // Any pixel that is not exactly white counts as ink, the faint edges of smoothed text included.
  int CountNonWhite(const TRect& r) { return r.Width() * r.Height() - Count(clWhite, r); }
  void SavePng(const std::string& name) {
    TPngImage png;
    png.Assign(bitmap_);
    const fs::path folder = fs::temp_directory_path() / "kes-captions";  // for a person to look at
    fs::create_directories(folder);
    png.SaveToFile(Utf8ToString((folder / name).string()));
  }

  TBitmap bitmap_;
};

}  // namespace

TEST_F(CaptionTest, PlainTextAndLinkCount) {
  Caption c = Make(u"Burn <b>fast</b><br>see <a href=\"https://example.org\">site</a> and <a>help</a>");
  c.MeasureOnly = true;
  c.Run();
  // Tags vanish, and "<br>" is kept as a single carriage return.
  EXPECT_EQ(c.PlainText, u"Burn fast\rsee site and help");
  // The anchor without an address counts as a link too.
  EXPECT_EQ(c.Links, 2);
  // No mouse position was given, so nothing is hit and the index stays -1.
  EXPECT_FALSE(c.Result);
  EXPECT_EQ(c.HitIndex, -1);
}

// A word that does not fit is placed once, on the next line.
TEST_F(CaptionTest, PlainTextHoldsWrappedWordsOnce) {
  // From widths that force breaks up to one that holds the whole text. Breaks made by wrapping
  // leave no mark in the plain text, so the result is the same for each.
  for (int width : {45, 60, 90, 320}) {
    Caption c = Make(u"alpha beta gamma", TRect(0, 0, width, 240));
    c.Run();
    EXPECT_EQ(c.PlainText, u"alpha beta gamma") << width;
  }
}

// The renderer frees every font it made when the call ends, the rotation closed or not.
TEST_F(CaptionTest, UnclosedRotationLeavesNoFontBehind) {
  // Both captions run once before the count is taken, so objects made on first use are already
  // part of the starting number.
  Make(u"turned <r a=\"900\">up").Run();
  Make(u"<r a=\"450\">closed</r> and <r a=\"900\">open").Run();
  const DWORD before = GetGuiResources(nullptr, GR_GDIOBJECTS);
  // Fifty rounds make even one font left behind per call stand out in the count.
  for (int i = 0; i < 50; ++i) {
    Make(u"turned <r a=\"900\">up").Run();
    Make(u"<r a=\"450\">closed</r> and <r a=\"900\">open").Run();
  }
  EXPECT_EQ(GetGuiResources(nullptr, GR_GDIOBJECTS), before);
  // The canvas draws level text again afterwards.
  SetUp();
  Canvas()->TextOut(10, 100, u"level text after");
  // Starts reversed, with the top below the bottom, so the first inked pixel sets both.
  int top = 240, bottom = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x)
      if (Pixel(x, y) != clWhite) top = std::min(top, y), bottom = std::max(bottom, y);
  // Level text stays within two line heights. Text still turned upright would stretch over
  // several.
  EXPECT_LT(bottom - top, 2 * Canvas()->TextHeight(u"gh"));
}

// The "Symbol" font's bullets become the Unicode characters: a round dot and a ring, not a
// 2-pixel point.
TEST_F(CaptionTest, SymbolBulletsAreDrawnAsBullets) {
  Caption c = Make(u"<ul><li>one<ul><li>two</ul></ul>");
  c.Run();
  SavePng("symbol-bullets.png");
  const int line = Canvas()->TextHeight(u"gh") + 2;
  // The first bullet stands in the first 12 pixels of line one; the nested one is indented by a
  // further 12 and stands on line two.
  for (const TRect& bulletBox : {TRect(0, 0, 12, line), TRect(12, line, 24, 2 * line)}) {
    // The limits start outside any possible pixel. A box without ink gives a negative extent and
    // fails the checks below.
    int left = 320, right = -1, top = 240, bottom = -1;
    for (int y = bulletBox.Top; y < bulletBox.Bottom; ++y)
      for (int x = bulletBox.Left; x < bulletBox.Right; ++x)
        if (Pixel(x, y) != clWhite) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
    EXPECT_GE(right - left + 1, 4) << bulletBox.Top;
    EXPECT_GE(bottom - top + 1, 4) << bulletBox.Top;
  }
}

TEST_F(CaptionTest, EntitiesAreDecoded) {
  struct Case {
    String text;
    String plain;
  };
  // The entity names are matched without regard to case, as "&COPY;" shows.
  const Case cases[] = {
      {u"Tom &amp; Jerry", u"Tom && Jerry"},  // drawn with prefix processing as one "&"
      {u"a &lt;b&gt; c", u"a <b> c"},
      {u"&COPY; 2024 &euro;5 &sect;&para;&trade;&reg;&permil;&quot;",
       u"\u00A9 2024 \u20AC5 \u00A7\u00B6\u2122\u00AE\u2030\""},
      {u"one&nbsp;two", u"one two"},
  };
  for (const Case& k : cases) {
    Caption c = Make(k.text);
    c.MeasureOnly = true;
    EXPECT_EQ(c.Run().PlainText, k.plain) << StringToUtf8(k.text);
  }
}

TEST(CaptionColours, HexAndNames) {
  // HTML writes red first and TColor keeps it in the lowest byte, so #FF8000 turns into 0x0080FF.
  EXPECT_EQ(HexToColor(u"#FF8000"), 0x0080FF);
  EXPECT_EQ(HexToColor(u"#0000FF"), 0xFF0000);
  EXPECT_EQ(HexToColor(u"#FF"), 0x0000FF);  // missing pairs count 0
  // A pair needs two digits; a single one counts as 0.
  EXPECT_EQ(HexPairValue(u"A"), 0);
  EXPECT_EQ(HTMLColorNameToColor(u"clred"), 0x0000FF);
  // System colours are not fixed values: the top byte 0xFF marks them and the low byte holds the
  // system colour's index, here 0x15.
  EXPECT_EQ(HTMLColorNameToColor(u"cl3ddkshadow"), static_cast<TColor>(0xFF000015));
  EXPECT_EQ(HTMLColorNameToColor(u"clinfobk"), static_cast<TColor>(0xFF000018));
  // An unknown name gives 0, which is black.
  EXPECT_EQ(HTMLColorNameToColor(u"mauve"), 0);
}

TEST(CaptionSupport, TextRoutines) {
  // Positions count from 1, so "HREF" after "<A " is found at 4, and 0 means not found.
  EXPECT_EQ(PosNoCase(u"href", u"<A HREF=\"x\">"), 4);
  EXPECT_EQ(PosNoCase(u"zz", u"abc"), 0);
  String s = u"a &AMP; b";
  // Changes the string in place and returns whether anything was replaced.
  EXPECT_TRUE(ReplaceNoCase(u"&amp;", u"&&", s));
  EXPECT_EQ(s, u"a && b");
  EXPECT_FALSE(ReplaceNoCase(u"&lt;", u"<", s));
  // Leading blanks are skipped and reading stops at the first character that is not a digit. Text
  // without a number gives 0, and a value too large stops at the greatest 32-bit integer.
  EXPECT_EQ(StrToIntLoose(u" 14pt"), 14);
  EXPECT_EQ(StrToIntLoose(u"-3x"), -3);
  EXPECT_EQ(StrToIntLoose(u"x"), 0);
  EXPECT_EQ(StrToIntLoose(u"99999999999"), INT32_MAX);
  EXPECT_EQ(UnwrapHashTags(u"a <#name> b"), u"a #name b");
  // The flag chooses between turning a line break into a tag and dropping it.
  EXPECT_EQ(LineBreaksToBR(u"a\r\nb", true), u"a<BR>b");
  EXPECT_EQ(LineBreaksToBR(u"a\r\nb", false), u"ab");
  int index = 0;
  // The position is both returned and stored in the last argument.
  EXPECT_EQ(PosWithIndex(u"b", u"abc", index), 2);
  EXPECT_EQ(index, 2);
}

TEST_F(CaptionTest, FontSizesFromSizeAndStyle) {
  // Measures in another size and puts the canvas font back, so the caption's own font is unchanged
  // by the comparison.
  auto heightAt = [&](int points) {
    TFont saved;
    saved.Assign(*Canvas()->Font());
    Canvas()->Font()->SetSize(points);
    int h = Canvas()->TextHeight(u"gh");
    Canvas()->Font()->Assign(saved);
    return h;
  };
  struct Case {
    String tag;
    int points;
  };
  // Sizes 1 to 5 stand for 8 to 16 points in steps of two, while 20 and the style's "14pt" are
  // taken as points directly.
  const Case cases[] = {
      {u"<font size=\"1\">", 8},
      {u"<font size=\"2\">", 10},
      {u"<font size=\"3\">", 12},
      {u"<font size=\"4\">", 14},
      {u"<font size=\"5\">", 16},
      {u"<font size=\"20\">", 20},
      {u"<font style=\"font-size:14pt\">", 14},
  };
  Canvas()->Font()->SetSize(6);  // a line is never lower than the caption font's
  for (const Case& k : cases) {
    Caption c = Make(k.tag + u"gh</font>");
    c.MeasureOnly = true;
    c.Run();
    EXPECT_EQ(c.Height, heightAt(k.points) + 2) << StringToUtf8(k.tag);  // plus the line spacing
  }
}

TEST_F(CaptionTest, EmptyTextMeasuresOneLineOfNothing) {
  Caption c = Make(u"");
  c.Run();
  EXPECT_EQ(c.Width, 0);
  // Without any text the height is that of the font alone, without the line spacing of 2.
  EXPECT_EQ(c.Height, Canvas()->TextHeight(u"gh"));
  EXPECT_EQ(CountNonWhite(TRect(0, 0, 320, 240)), 0);
}

TEST_F(CaptionTest, GradientRectBandByBand) {
  // Four bands of 10 pixels each. Band i has moved i/4 of the way, so the first is pure red and
  // the last is still a quarter red.
  DrawGradientRect(Canvas(), clRed, clBlue, true, TRect(0, 0, 40, 10), 4, clNone);
  EXPECT_EQ(Pixel(5, 5), 0xFF0000 * 0 + 0x0000FF);
  EXPECT_EQ(Pixel(15, 5), 0x4000BF);  // red 255 - 64, blue 64
  EXPECT_EQ(Pixel(25, 5), 0x80007F);  // halves round to even: red 127, blue 128
  EXPECT_EQ(Pixel(35, 5), 0xBF0040);
  // Two bands of 10 rows each: the first is black, the second halfway to white, where 127.5 is
  // rounded to 128 or 0x80.
  DrawGradientRect(Canvas(), clBlack, clWhite, false, TRect(50, 0, 60, 20), 2, clLime);
  EXPECT_EQ(Pixel(55, 5), 0x000000);
  EXPECT_EQ(Pixel(55, 15), 0x808080);
  EXPECT_EQ(Pixel(50, 10), clLime);  // the frame
}

TEST_F(CaptionTest, RuleColoursIgnoreHexCase) {
  Caption c = Make(u"above<hr color=\"#ff0000\">below");
  c.Run();
  int lineBottom = Canvas()->TextHeight(u"gh") + 2;
  // Looks at a single pixel row under the first line of text. More than 300 of its 320 pixels must
  // be red, so the rule spans nearly the full width.
  EXPECT_GT(Count(clRed, TRect(0, lineBottom + 1, 320, lineBottom + 2)), 300);
}

TEST_F(CaptionTest, LinksAreHitOnTheirTextOnly) {
  const String text = u"Open <a href=\"https://example.org\" title=\"Site\">the site</a> now";
  Caption measure = Make(text);
  measure.MeasureOnly = true;
  measure.Run();
  // The link starts where the text before it ends, so the mouse position is derived from the width
  // of "Open " in the same font.
  const int linkLeft = Canvas()->TextWidth(u"Open ");
  const int y = Canvas()->TextHeight(u"gh") / 2 + 1;

  Caption hit = Make(text);
  hit.HitTestOnly = true;
  hit.MouseX = linkLeft + 5;
  hit.MouseY = y;
  hit.Run();
  EXPECT_TRUE(hit.Result);
  EXPECT_EQ(hit.HitAnchor, u"https://example.org");
  EXPECT_EQ(hit.TitleOrFocus, u"Site");
  // Links count from 1; -1 means that none was hit.
  EXPECT_EQ(hit.HitIndex, 1);
  EXPECT_EQ(hit.HitRect.Left, linkLeft);

  Caption miss = Make(text);
  miss.HitTestOnly = true;
  // Two pixels in lies on the word "Open", on the link's line but outside the link.
  miss.MouseX = 2;
  miss.MouseY = y;
  EXPECT_FALSE(miss.Run().Result);
  EXPECT_EQ(miss.HitIndex, -1);
}

TEST(CaptionLinks, OnlyWebAndMailLinksReachTheShell) {
  std::vector<String> opened;
  // The opener is replaced for the whole process and the old one is returned. It is put back after
  // the loop, so later tests are not left with a function that refers to this test's vector.
  TUrlOpener previous = SetUrlOpener([&](const String& url) {
    opened.push_back(url);
    return true;
  });
  std::vector<String> anchors;
  for (const char16_t* reference : {u"https://example.org", u"HTTP://example.org", u"mailto:me@example.org",
                                    u"file:///etc/passwd", u"javascript:alert(1)", u"#chapter", u"ftp://x"}) {
    // Each reference goes to exactly one side. The web addresses, in either case, and the mail
    // address reach the opener, 3 of the 7; the other 4 are handed to the callback unchanged.
    FollowHTMLLink(reference, [&](const String& anchor) { anchors.push_back(anchor); });
  }
  SetUrlOpener(previous);
  EXPECT_EQ(opened.size(), 3u);
  EXPECT_EQ(anchors, (std::vector<String>{u"file:///etc/passwd", u"javascript:alert(1)", u"#chapter", u"ftp://x"}));
}

TEST_F(CaptionTest, WrapAndEllipsisInANarrowBox) {
  const String text = u"Burn a data disc from files and folders";
  const TRect narrow(10, 10, 90, 200);
  Caption wrapped = Make(text, narrow);
  wrapped.Run();
  const int line = Canvas()->TextHeight(u"gh") + 2;
  // The box is 80 pixels wide, too narrow for the sentence on fewer than three lines.
  EXPECT_GE(wrapped.Height, 3 * line);
  EXPECT_LE(wrapped.Width, narrow.Width() + 2);
  EXPECT_EQ(CountNonWhite(TRect(90, 0, 320, 240)), 0);  // nothing drawn beyond the box

  // Wipes the wrapped text, so the ink counted below belongs to the single line alone.
  SetUp();
  Caption single = Make(text, TRect(10, 10, 90, 200));
  // Without wrapping the text is cut to one line, and an ellipsis marks the cut.
  single.WordWrap = false;
  single.Run();
  EXPECT_EQ(single.Height, line);
  EXPECT_EQ(CountNonWhite(TRect(90, 0, 320, 240)), 0);
  EXPECT_GT(CountNonWhite(TRect(70, 10, 90, 10 + line)), 0);  // the ellipsis at the end
}

// The list kind of a line is put back before it is drawn, so an ordered list
// starting at the end of a bulleted line does not number that line.
TEST_F(CaptionTest, AListStartingOnALineLeavesItsBulletAlone) {
  Caption c = Make(u"<ul><li>dot</ul><ol><li>first");
  c.Run();
  const int line = Canvas()->TextHeight(u"gh") + 2;
  int inkRows = 0;  // a bullet's few rows, not the height of "1."
  // Counts the pixel rows that hold ink in the 12-pixel column where the bullet stands.
  for (int y = 0; y < line; ++y) inkRows += CountNonWhite(TRect(0, y, 12, y + 1)) > 0 ? 1 : 0;
  EXPECT_LE(inkRows, 6);
  // The second line does carry its number, which has more ink than a few stray pixels.
  EXPECT_GT(CountNonWhite(TRect(0, line, 12, 2 * line)), 12);
}

TEST_F(CaptionTest, ListsIndentAndNumber) {
  Caption c = Make(u"<ul><li>one<li>two</ul><ol><li>first<li>second</ol>");
  c.MeasureOnly = true;
  c.Run();
  // Unlike "<br>", list items put no break into the plain text, though each one takes a line of
  // its own.
  EXPECT_EQ(c.PlainText, u"onetwofirstsecond");
  const int line = Canvas()->TextHeight(u"gh") + 2;
  EXPECT_EQ(c.Height, 4 * line);
}

TEST_F(CaptionTest, ImagesFromAnImageListAlignToTheText) {
  TCustomImageList images(nullptr);
  images.SetSize(16, 16);
  TBitmap square;
  square.SetSize(16, 16);
  square.Canvas()->Brush()->SetColor(clLime);
  square.Canvas()->FillRect(TRect(0, 0, 16, 16));
  images.Add(&square, nullptr);
  // The text must be taller than the 16-pixel image, otherwise there would be no room to tell the
  // alignments apart.
  Canvas()->Font()->SetSize(20);
  const int th = Canvas()->TextHeight(u"gh");
  ASSERT_GT(th, 16);
  struct Case {
    String tag;
    int offset;
  };
  for (const Case& k :
       {Case{u"<img src=\"idx:0\">", th - 16}, Case{u"<img src=\"IDX:0\" align=\"middle\">", (th - 16) / 2}}) {
    // The wipe sets the font back to 10 points, so 20 is set again before drawing.
    SetUp();
    Canvas()->Font()->SetSize(20);
    Caption c = Make(k.tag + u"x");
    c.Images = &images;
    c.Run();
    // The pixel at the offset has the image's colour and the one above it does not, which fixes
    // the top edge exactly. By default the image sits on the bottom of the text line; "middle"
    // halves the remaining space.
    EXPECT_EQ(Pixel(8, k.offset), clLime) << StringToUtf8(k.tag);
    EXPECT_NE(Pixel(8, k.offset - 1), clLime) << StringToUtf8(k.tag);
  }
  // The list holds one image, so index 5 finds none. It takes up no width and the text after it is
  // still measured.
  Caption missing = Make(u"<img src=\"idx:5\">x");
  missing.Images = &images;
  missing.MeasureOnly = true;
  EXPECT_EQ(missing.Run().Width, Canvas()->TextWidth(u"x") + 2);
}

TEST_F(CaptionTest, RichCaptionRendersAsSeen) {
  TCustomImageList images(nullptr);
  images.SetSize(16, 16);
  TBitmap square;
  square.SetSize(16, 16);
  square.Canvas()->Brush()->SetColor(clFuchsia);
  square.Canvas()->FillRect(TRect(0, 0, 16, 16));
  images.Add(&square, nullptr);
  const String text =
      u"<b>Bold</b> <i>italic</i> <u>under</u> <font color=\"clRed\">red</font> "
      u"<font color=\"#008000\">green</font><br>"
      u"<ul><li>bullet one</li><li>bullet two</li></ul>"
      u"<ol><li>number one</li><li>number two</li></ol>"
      u"<img src=\"idx:0\"> picture and <a href=\"https://example.org\">a hovered link</a>";
  Caption c = Make(text, TRect(4, 4, 316, 236));
  c.Images = &images;
  // Links count from 1, so this marks the only link as hovered.
  c.HoverLink = 1;
  c.HoverText = clFuchsia;
  c.UnderlineHoveredOnly = true;
  c.Run();
  SavePng("rich.png");
  const int line = Canvas()->TextHeight(u"gh") + 2;
  // Five lines are plain text height: the styled line, two bullets and two numbers. The sixth
  // holds the 16-pixel picture and has the larger of both heights, spacing included.
  EXPECT_EQ(c.Height, 5 * line + std::max(line, 16 + 2));  // the picture makes its line taller
  EXPECT_GT(CountNear(clRed, TRect(0, 4, 320, 4 + line)), 10);
  EXPECT_GT(CountNear(clGreen, TRect(0, 4, 320, 4 + line)), 10);
  EXPECT_GT(CountNonWhite(TRect(4, 4 + line, 4 + 12, 4 + 2 * line)), 0);             // the first bullet
  EXPECT_EQ(CountNonWhite(TRect(4 + 12, 4 + line, 4 + 24, 4 + line + 4)), 0);        // text starts 12 in
  EXPECT_EQ(Pixel(12, 4 + 5 * line + 2), clFuchsia);                                 // the picture
  EXPECT_GT(CountNear(clFuchsia, TRect(100, 4 + 5 * line, 320, 4 + 6 * line)), 20);  // the hovered link
  EXPECT_EQ(CountNear(clBlue, TRect(0, 0, 320, 240)), 0);  // hover colour replaces the link colour

  SetUp();
  Caption narrow = Make(u"A long caption wraps in a <b>narrow</b> box", TRect(4, 4, 70, 236));
  narrow.Run();
  // Drawn lower down on the same bitmap, so the check at the end covers both captions at once.
  Caption clipped = Make(u"A long caption with an ellipsis", TRect(4, 150, 70, 236));
  clipped.WordWrap = false;
  clipped.Run();
  SavePng("narrow.png");
  EXPECT_GT(narrow.Height, 3 * line);
  // Neither wrapping nor the ellipsis may leave ink to the right of the box, which ends at 70.
  EXPECT_EQ(CountNonWhite(TRect(72, 0, 320, 240)), 0);
}

TEST_F(CaptionTest, BodyGradientFillsTheCallRectangleInBands) {
  struct Case {
    String direction;
    TPoint first, last;
  };
  // Without a direction the colours run from left to right; "V" runs them from top to bottom. The
  // sample points lie just inside the first and the last band.
  for (const Case& k : {Case{u"", {1, 30}, {318, 30}}, Case{u" dir=\"V\"", {160, 1}, {160, 238}}}) {
    SetUp();
    Caption c = Make(u"<body bgcolor=\"clRed\" bgcolorto=\"clBlue\"" + k.direction + u">x");
    c.Run();
    EXPECT_EQ(Pixel(k.first.X, k.first.Y), clRed) << StringToUtf8(k.direction);
    TColor last = Pixel(k.last.X, k.last.Y);
    // The last band has gone 63/64 of the way: blue is about 251 and red about 4.
    EXPECT_GT((last >> 16) & 0xFF, 240) << StringToUtf8(k.direction);  // the last of 64 bands is nearly blue
    EXPECT_LT(last & 0xFF, 10) << StringToUtf8(k.direction);
  }
}

TEST_F(CaptionTest, ParagraphAlignmentHoldsUntilTheParagraphEnds) {
  Caption c = Make(u"<p align=\"right\">right</p>left", TRect(0, 0, 300, 240));
  c.Run();
  const int line = Canvas()->TextHeight(u"gh") + 2;
  const int width = Canvas()->TextWidth(u"right");
  // The word takes its own width at the right edge of the 300-pixel box, and the rest of its line
  // must stay blank.
  EXPECT_EQ(CountNonWhite(TRect(0, 0, 300 - width - 2, line)), 0);
  EXPECT_GT(CountNonWhite(TRect(300 - width, 0, 300, line)), 0);
  // After "</p>" the text starts on a new line, at the left again.
  EXPECT_GT(CountNonWhite(TRect(0, line, 20, 2 * line)), 0);
}

// A caption naming a pipe by FILE:// draws without its picture at once: nothing waits for a
// writer. Were the pipe opened to be read, the helper's writer would find it and free it.
TEST_F(CaptionTest, AFilePictureThatIsAPipeIsNotOpened) {
  // The process id in the name keeps test runs going on at the same time from sharing a pipe.
  const fs::path pipe = fs::temp_directory_path() / ("kes-caption-pipe-" + std::to_string(getpid()));
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::atomic<bool> drawn = false, freed = false;
  // Waits until the caption is drawn, or for at most 200 x 10 ms = 2 seconds. Opening a pipe for
  // writing without blocking fails while nobody has it open for reading, so success means that the
  // drawing still holds it. That open also releases a blocked reader, so the test fails rather
  // than hangs.
  std::thread writer([&] {
    for (int i = 0; i < 200 && !drawn; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const int descriptor = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    freed = descriptor >= 0;
    if (descriptor >= 0) close(descriptor);
  });
  THTMLPictureCache cache;
  String anchor, plain, title;
  int width = 0, height = 0, links = 0, hit = -1;
  TRect hitRect;
  DrawHTMLText(Canvas(), u"<img src=\"FILE://" + Utf8ToString(pipe.string()) + u"\">x", TRect(0, 0, 320, 240), nullptr,
               -1, -1, -1, -1, 2, false, false, false, false, true, false, true, 1.0, clBlue, clNone, clNone, clGray,
               anchor, plain, title, width, height, links, hit, hitRect, &cache, nullptr, 0, bdLeftToRight);
  drawn = true;
  // The thread has to end before its result is read and before the pipe's file is removed.
  writer.join();
  fs::remove(pipe);
  EXPECT_FALSE(freed) << "the caption waited on the pipe";
  // The refused picture still gets a cache entry, but one that holds no image.
  ASSERT_NE(cache.FindPicture(u"FILE://" + Utf8ToString(pipe.string())), nullptr);
  EXPECT_TRUE(cache.FindPicture(u"FILE://" + Utf8ToString(pipe.string()))->Empty());
}

TEST_F(CaptionTest, NamedPicturesScaleToTheirGivenWidth) {
  TPictureContainer store(nullptr);
  PictureContainer::TPictureItem* item = store.Items()->Add();
  // Stored as "Disc" and asked for as "disc": names are matched without regard to case.
  item->SetName(u"Disc");
  TBitmap source;
  source.SetSize(64, 48);
  source.Canvas()->Brush()->SetColor(clLime);
  source.Canvas()->FillRect(TRect(0, 0, 64, 48));
  TPngImage png;
  png.Assign(source);
  TMemoryStream bytes;
  png.SaveToStream(bytes);
  // Saving leaves the stream at its end, so it is set back to the start before the picture is
  // loaded from it.
  bytes.SetPosition(0);
  item->Picture()->LoadFromStream(bytes);
  String anchor, plain, title;
  int width = 0, height = 0, links = 0, hit = -1;
  TRect hitRect;
  // The line spacing is 0 in this call, so the height below is that of the picture alone.
  DrawHTMLText(Canvas(), u"<img src=\"disc\" width=\"32\">", TRect(0, 0, 320, 240), nullptr, -1, -1, -1, -1, 2, false,
               false, false, false, true, false, true, 1.0, clBlue, clNone, clNone, clGray, anchor, plain, title, width,
               height, links, hit, hitRect, nullptr, &store, 0, bdLeftToRight);
  // Only the width is given. The height follows the 64 x 48 proportions, 48 x 32 / 64 = 24, and
  // every pixel of that area must have the picture's colour.
  EXPECT_EQ(Count(clLime, TRect(0, 0, 320, 240)), 32 * 24);
  EXPECT_EQ(width, 32 + 2);
  EXPECT_EQ(height, 24);
}

TEST_F(CaptionTest, SystemIconsTakeTheImageListSize) {
  struct Case {
    String source;
    int size;
  };
  // The prefix sets the icon size, 16 for "ssys:" and 32 for "lsys:" in either case, and the rest
  // names a file or a folder.
  for (const Case& k : {Case{u"ssys:notes.txt", 16}, Case{u"LSYS:notes.txt", 32}, Case{u"ssys:/", 16}}) {
    Caption c = Make(u"<img src=\"" + k.source + u"\">x");
    c.Run();
    EXPECT_EQ(c.Width, k.size + Canvas()->TextWidth(u"x") + 2) << StringToUtf8(k.source);
    EXPECT_GT(CountNonWhite(TRect(0, 0, k.size, k.size)), 0) << StringToUtf8(k.source);
    // Wipes the bitmap for the next round, whose ink check would otherwise find this icon.
    SetUp();
  }
}

TEST_F(CaptionTest, OffsetsCarryToFollowingLinesAndIndentsDoNot) {
  Caption c = Make(u"<of x=\"40\">first<br>second</of><br>third<br><in x=\"30\">fourth<br>fifth");
  c.Run();
  const int line = Canvas()->TextHeight(u"gh") + 2;
  // Returns the leftmost inked column of a text row. It goes column by column, so the first hit is
  // the answer.
  auto firstInk = [&](int row) {
    for (int x = 0; x < 320; ++x)
      for (int y = row * line; y < (row + 1) * line; ++y)
        if (Pixel(x, y) != clWhite) return x;
    return -1;
  };
  EXPECT_GE(firstInk(0), 40);
  EXPECT_GE(firstInk(1), 40);  // carried to the next line
  EXPECT_LT(firstInk(2), 10);  // "</of>" cleared it
  // The indent shifts the line it stands on; the line after the next "<br>" starts at the left
  // again.
  EXPECT_GE(firstInk(3), 30);
  EXPECT_LT(firstInk(4), 10);
}
