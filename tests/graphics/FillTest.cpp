/*
 * Checks a fill object from outside: by the ini text it writes, the values and picture bytes it
 * reads back, and the pixels and rectangles it paints. The ini tests pass a fill through a
 * temporary file that a helper removes at scope end, while the stream and clipboard tests need no
 * file. The paint tests draw on a white bitmap and read single pixels, so untouched ground reads
 * 0xFFFFFFFF. Many expectations lean on the defaults of a new fill, which the first test pins as
 * text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "graphics/GDIPFill.h"
#include "platform/classes/IniFiles.h"
#include "platform/rtl/Unicode.h"
#include "tests/graphics/PictureFixtures.h"
#include "tests/support/FullDisk.h"

namespace fs = std::filesystem;

namespace {

class Canvas {
 public:
  Canvas(int width, int height) : bitmap_(width, height), graphics_(&bitmap_) { graphics_.Clear(0xFFFFFFFF); }
  TGPGraphics* Graphics() { return &graphics_; }
  ARGB Pixel(int x, int y) {
    ARGB color = 0;
    bitmap_.GetPixel(x, y, color);
    return color;
  }

 private:
  // Must stay declared before graphics_, whose constructor takes this bitmap's address; the
  // reverse order of destruction then ends the graphics while the bitmap still exists.
  TGPBitmap bitmap_;
  TGPGraphics graphics_;
};

// The path depends on the process id alone, so two objects alive at once in one process would
// share and delete the same file. A leftover file is removed first, so a save starts from nothing.
class TempIni {
 public:
  TempIni() : path_(fs::temp_directory_path() / ("kes-fill-" + std::to_string(::getpid()) + ".ini")) {
    fs::remove(path_);
  }
  ~TempIni() { fs::remove(path_); }
  String Name() const { return Utf8ToString(path_.string()); }
  std::string Text() const {
    std::ifstream in(path_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The temporary stream closes at the end of the statement, so the text is flushed before a fill
  // opens the file.
  void Write(const std::string& text) const { std::ofstream(path_) << text; }

 private:
  fs::path path_;
};

void LoadPicture(TVadGDIPPicture& picture, int width, int height, ARGB color) {
  TMemoryStream stream(EncodedImage(itPNG, width, height, color));
  picture.LoadFromStream(stream);
}

int Red(ARGB c) { return ARGBRed(c); }
int Blue(ARGB c) { return ARGBBlue(c); }

}  // namespace

TEST(FillIni, KeysInOrderWithTheDefaults) {
  TGDIPFill fill;
  TempIni ini;
  fill.SaveToFile(ini.Name(), u"Fill");
  std::string text = ini.Text();
  // Line ends may be CRLF or LF; dropping the CR lets one expected text serve both.
  std::erase(text, '\r');
  EXPECT_EQ(text,
            "[Fill]\nColor=12632256\nColorTo=8421504\nColorMirror=536870911\nColorMirrorTo=536870911\n"
            "GradientType=2\nGradientMirrorType=0\nHatchStyle=0\nHatchStyleMirror=0\nBackGroundPictureMode=1\n"
            "BackGroundPicturePosition=0\nBackGroundPictureLeft=0\nBackGroundPictureTop=0\nPicturePosition=0\n"
            "PictureLeft=0\nPictureTop=0\nPictureSize=0\nPictureWidth=50\nPictureHeight=50\nOpacity=255\n"
            "OpacityTo=255\nOpacityMirror=255\nOpacityMirrorTo=255\nBorderColor=536870911\nBorderOpacity=255\n"
            "BorderWidth=1\nRounding=0\nRoundingType=3\nShadowOffset=0\nShadowColor=8421504\nAngle=0\nGlow=0\n"
            "GlowGradientColor=16777215\nGlowRadialColor=16777215\nPicture=\nPictureHexSize=0\n"
            "BackgroundPicture=\nBackgroundPictureSize=0\n");
}

// A fill saved onto a full disk raises instead of answering as if it were saved.
TEST(FillIni, SavingOntoAFullDiskRaises) {
  const fs::path folder = fs::temp_directory_path() / ("kes-fill-full-" + std::to_string(::getpid()));
  fs::create_directory(folder);
  const String name = Utf8ToString((folder / "look.ini").string());
  // The callback answers 0 for the expected message, 2 for another message and 1 when nothing was
  // raised, so the final check tells these apart.
  const int code = test_support::RunOnFullDisk(folder.string(), [&] {
    try {
      TGDIPFill().SaveToFile(name, u"Fill");
    } catch (const EIniFileException& e) {
      return e.Message() == u"Unable to write to " + name ? 0 : 2;
    }
    return 1;
  });
  // Removed before the skip, because GTEST_SKIP returns from the test at once.
  fs::remove_all(folder);
  if (code == test_support::kNoFullDisk) GTEST_SKIP() << "no mount namespace for a small disk";
  EXPECT_EQ(code, 0);
}

// The picture's hex length has its own key, so psCustom survives beside the picture's bytes.
TEST(FillIni, SaveAndLoadRestoreNumbersPicturesAndPictureSize) {
  TGDIPFill saved;
  // The values set here differ from the defaults, so a key lost in saving or loading shows up as a
  // default. For example, PictureWidth would come back as 50 instead of 17.
  saved.SetColor(0x00102030);
  saved.SetColorMirror(clRed);
  saved.SetGradientType(gtHatch);
  saved.SetHatchStyle(HatchStyleWeave);
  saved.SetPictureSize(psCustom);
  saved.SetPictureWidth(17);
  saved.SetOpacityTo(40);
  saved.SetRoundingType(rtLeft);
  saved.SetGlow(gmRadial);
  // The two pictures differ in size and colour, so mixing up their keys would fail the byte
  // comparison below.
  LoadPicture(*saved.Picture(), 5, 4, 0xFF00FF00);
  LoadPicture(*saved.BackGroundPicture(), 3, 2, 0xFFFF0000);
  TempIni ini;
  saved.SaveToFile(ini.Name(), u"Look");

  TGDIPFill loaded;
  int changes = 0;
  loaded.OnChange = [&](TPersistent*) { ++changes; };
  loaded.LoadFromFile(ini.Name(), u"Look");
  // The load must notify, but how many times is left open.
  EXPECT_GT(changes, 0);
  EXPECT_EQ(loaded.Color(), 0x00102030);
  EXPECT_EQ(loaded.ColorMirror(), clRed);
  EXPECT_EQ(loaded.GradientType(), gtHatch);
  EXPECT_EQ(loaded.HatchStyle(), HatchStyleWeave);
  EXPECT_EQ(loaded.PictureSize(), psCustom);
  EXPECT_EQ(loaded.PictureWidth(), 17);
  EXPECT_EQ(loaded.OpacityTo(), 40);
  EXPECT_EQ(loaded.RoundingType(), rtLeft);
  EXPECT_EQ(loaded.Glow(), gmRadial);
  EXPECT_EQ(loaded.Picture()->Bytes(), saved.Picture()->Bytes());
  EXPECT_EQ(loaded.BackGroundPicture()->Bytes(), saved.BackGroundPicture()->Bytes());
}

TEST(FillIni, OldLayoutAndHostileNumbersAreReadSafely) {
  TMemoryStream png(EncodedImage(itPNG, 2, 2));
  const std::string hex = StringToUtf8(StreamToHex(png));
  // One ini section body, and whether its picture must have loaded.
  struct Case {
    std::string section;
    bool picture;
  };
  // The first case puts a hex length where the size mode is now stored: the number must be ignored
  // as a mode, leaving psOriginal, while the picture still loads. 99999999999 does not even fit in
  // 32 bits.
  const Case cases[] = {
      // A file that holds the hex length under "PictureSize".
      {"PictureSize=" + std::to_string(hex.size()) + "\nPicture=" + hex + "\n", true},
      // Lengths far beyond the text never size a buffer.
      {"PictureSize=2147483647\nPictureHexSize=2147483647\nPicture=" + hex + "\n", true},
      {"BackgroundPictureSize=99999999999\nBackgroundPicture=\n", false},
      // Enumerations out of range keep the current value.
      {"GradientType=99\nRoundingType=-1\nGlow=4\nHatchStyle=53\nOpacity=300\nPictureSize=2\n", false},
  };
  for (const Case& c : cases) {
    TempIni ini;
    ini.Write("[F]\n" + c.section);
    // A new fill for each case, so the expected values below are the defaults and nothing carries
    // over from the case before.
    TGDIPFill fill;
    fill.LoadFromFile(ini.Name(), u"F");
    EXPECT_EQ(fill.PictureSize(), psOriginal) << c.section;
    EXPECT_EQ(fill.GradientType(), gtVertical);
    EXPECT_EQ(fill.RoundingType(), rtBoth);
    EXPECT_EQ(fill.Glow(), gmNone);
    EXPECT_EQ(fill.HatchStyle(), HatchStyleHorizontal);
    EXPECT_EQ(fill.Opacity(), 255);
    EXPECT_EQ(fill.Picture()->Empty(), !c.picture) << c.section;
  }
}

TEST(FillIni, APictureDeclaringRowsItsBytesCannotFillIsRefused) {
  TMemoryStream tall(BitmapFile(3, 4194306, 94));
  TempIni ini;
  ini.Write("[F]\nPicture=" + StringToUtf8(StreamToHex(tall)) + "\n");
  TGDIPFill fill;
  // The refusal is quiet: an exception here would fail the test, and the picture is left 0 by 0.
  fill.LoadFromFile(ini.Name(), u"F");
  EXPECT_EQ(fill.Picture()->Width(), 0);
  EXPECT_EQ(fill.Picture()->Height(), 0);
}

TEST(FillIni, BadHexStopsWithTheConversionErrorKeepingTheNumbers) {
  TempIni ini;
  // The pair "89" is valid and "PN" is the first that is not, so the error comes after decoding
  // could have begun; the picture must still end up empty.
  ini.Write("[F]\nColor=255\nPicture=89PNGZZ\n");
  TGDIPFill fill;
  try {
    fill.LoadFromFile(ini.Name(), u"F");
    FAIL() << "bad hex is refused";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"No Hex-Number");
  }
  // 255 is not the default colour, so this shows that the number was applied before the picture's
  // error ended the load.
  EXPECT_EQ(fill.Color(), 255);
  EXPECT_TRUE(fill.Picture()->Empty());
}

TEST(FillHex, StreamsAsUpperCasePairs) {
  TMemoryStream stream(TBytes{0x00, 0xAB, 0x7F, 0xFF});
  // The position is moved off the start to show that StreamToHex encodes the whole stream, not
  // just the rest of it.
  stream.SetPosition(3);
  EXPECT_EQ(StreamToHex(stream), u"00AB7FFF");
  TMemoryStream back;
  HexToStream(u"00ab7fF", back);  // the odd last character is ignored
  EXPECT_EQ(back.Bytes(), (TBytes{0x00, 0xAB, 0x7F}));
  EXPECT_EQ(HexPairToByte(u"fe"), 0xFE);
  // Pairs that a lenient number parser might accept in part, through a prefix, a leading space or
  // a sign; both characters must be hex digits.
  for (const char16_t* bad : {u"G0", u"0x", u" 1", u"-1"}) {
    EXPECT_THROW(HexPairToByte(bad), EConvertError) << StringToUtf8(bad);
  }
}

TEST(FillStreaming, AComponentStreamAndTheClipboardCarryTheFill) {
  TGDIPFill source;
  source.SetColor(clRed);
  // The shadow type has no key in the ini text pinned above, so this stream check covers a
  // property that the file tests do not.
  source.SetShadowType(stSurround);
  source.SetRounding(7);
  TMemoryStream stream;
  SaveFillToStream(stream, &source);
  // Writing leaves the position at the end, so without this the load would find nothing to read.
  stream.SetPosition(0);
  TGDIPFill streamed;
  LoadFillFromStream(stream, &streamed);
  EXPECT_EQ(streamed.Color(), clRed);
  EXPECT_EQ(streamed.ShadowType(), stSurround);
  EXPECT_EQ(streamed.Rounding(), 7);
  EXPECT_THROW(SaveFillToStream(stream, nullptr), Exception);

  // Set after the stream was written, so 33 can reach the pasted fill through the clipboard alone.
  source.SetAngle(33);
  source.SaveToClipBoard();
  TGDIPFill pasted;
  pasted.LoadFromClipBoard();
  EXPECT_EQ(pasted.Angle(), 33);
  EXPECT_EQ(pasted.Rounding(), 7);
}

TEST(FillAssign, CopiesFromAFillOnly) {
  TGDIPFill source;
  source.SetColorTo(clBlue);
  source.SetBorderWidth(3);
  TGDIPFill target;
  int changes = 0;
  target.OnChange = [&](TPersistent*) { ++changes; };
  target.Assign(source);
  EXPECT_EQ(target.ColorTo(), clBlue);
  EXPECT_EQ(target.BorderWidth(), 3);
  // The whole copy gives one notification, not one for each property.
  EXPECT_EQ(changes, 1);
  TVadGDIPPicture other;
  // A source that is not a fill is ignored: no exception, no notification and no changed value.
  target.Assign(other);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(target.ColorTo(), clBlue);
  // No update is open here. If these calls drove the counter negative, the next setter might stay
  // silent; instead it takes the count from 1 to 2.
  target.EndUpdate();
  target.EndUpdate();  // never below zero
  target.SetColor(clLime);
  EXPECT_EQ(changes, 2);
}

TEST(FillPaint, ShadowGeometries) {
  struct Case {
    TShadowType type;
    TGPRectF result;
    int shadowX, shadowY;  // a point only the shadow covers
  };
  // With an area of 10, 10, 40, 30 and an offset of 4, right-bottom takes 4 from width and height
  // (36 by 26), surround takes 4 from each side (32 by 22 at 14, 14), and bottom takes 4 from the
  // height. The first body ends at y 36, so the point at y 37 lies in its shadow.
  const Case cases[] = {
      {stRightBottom, {10, 10, 36, 26}, 44, 37},
      {stSurround, {14, 14, 32, 22}, 12, 30},
      {stBottom, {10, 10, 40, 26}, 30, 38},
  };
  for (const Case& c : cases) {
    Canvas canvas(60, 50);
    TGDIPFill fill;
    fill.SetColor(clBlue);
    fill.SetColorTo(clNone);
    fill.SetShadowColor(clBlack);
    fill.SetShadowOffset(4);
    fill.SetShadowType(c.type);
    // Fill returns the rectangle left for the body once the shadow has its share.
    TGPRectF r = fill.Fill(canvas.Graphics(), BuildRectF(10, 10, 40, 30));
    EXPECT_EQ(r.X, c.result.X) << int(c.type);
    EXPECT_EQ(r.Y, c.result.Y);
    EXPECT_EQ(r.Width, c.result.Width);
    EXPECT_EQ(r.Height, c.result.Height);
    ARGB shadow = canvas.Pixel(c.shadowX, c.shadowY);
    EXPECT_LT(Red(shadow), 250) << int(c.type);
    EXPECT_EQ(Red(shadow), Blue(shadow)) << int(c.type);  // grey, not the blue body
    EXPECT_EQ(canvas.Pixel(30, 20), 0xFF0000FF);
  }
}

TEST(FillPaint, BodyColoursHalvesAndOpacity) {
  Canvas canvas(40, 100);
  TGDIPFill fill;
  fill.SetColor(clRed);
  fill.SetColorTo(clBlue);
  fill.Fill(canvas.Graphics(), BuildRectF(0, 0, 40, 100));
  EXPECT_GT(Red(canvas.Pixel(20, 1)), 240);
  EXPECT_GT(Blue(canvas.Pixel(20, 98)), 240);

  // A mirror colour splits the area: the first two colours now blend within the upper half, and
  // the mirror colours take the lower one.
  fill.SetColorMirror(clLime);
  fill.SetColorMirrorTo(clNone);  // a solid lower half
  fill.Fill(canvas.Graphics(), BuildRectF(0, 0, 40, 100));
  EXPECT_EQ(canvas.Pixel(20, 80), 0xFF00FF00);
  EXPECT_GT(Red(canvas.Pixel(20, 2)), 200);

  Canvas faded(10, 10);
  TGDIPFill solid;
  solid.SetColor(clBlack);
  solid.SetColorTo(clNone);
  solid.Fill(faded.Graphics(), BuildRectF(0, 0, 10, 10), 255, 128);
  // Black at 128 of 255 over white leaves 255 - 128 = 127, with 2 allowed for rounding.
  EXPECT_NEAR(Red(faded.Pixel(5, 5)), 127, 2);

  Canvas none(10, 10);
  solid.SetColor(clNone);
  solid.Fill(none.Graphics(), BuildRectF(0, 0, 10, 10));
  EXPECT_EQ(none.Pixel(5, 5), 0xFFFFFFFF);
}

TEST(FillPaint, AOneWideAreaIsABorderLine) {
  Canvas canvas(20, 20);
  TGDIPFill fill;
  fill.SetColor(clRed);
  fill.SetBorderColor(clBlack);
  // An area one pixel wide is drawn in the border colour instead of the body's red.
  fill.Fill(canvas.Graphics(), BuildRectF(5, 2, 1, 15));
  EXPECT_EQ(canvas.Pixel(5, 10), 0xFF000000);
  EXPECT_EQ(canvas.Pixel(8, 10), 0xFFFFFFFF);
}

// A border wider than the rounding once gave the focus outline a negative
// radius, which drew its edges outside the focus rectangle.
TEST(FillPaint, FocusOutlineStaysInsideTheBorder) {
  Canvas canvas(60, 40);
  TGDIPFill fill;
  fill.SetColor(clWhite);
  fill.SetColorTo(clNone);
  fill.SetRounding(2);
  fill.SetBorderWidth(6);
  fill.SetFocus(true);
  fill.SetFocusColor(clRed);
  fill.Fill(canvas.Graphics(), BuildRectF(0, 0, 60, 40));
  const TGPRectF focus = fill.FocusRect();
  // The outline is inset by the border: x is 6 and the width 60 - 2 * 6 = 48. Rounding less border
  // is 2 - 6 = -4, the case that needs care.
  EXPECT_EQ(focus.X, 6);
  EXPECT_EQ(focus.Width, 48);
  int redOutside = 0;
  int redOnEdge = 0;
  for (int x = 0; x < 60; ++x) {
    // Row 6 is the top edge of the focus rectangle, where columns 0 to 5 lie to its left.
    bool red = canvas.Pixel(x, 6) == 0xFFFF0000;
    (x < 6 ? redOutside : redOnEdge) += red ? 1 : 0;
  }
  EXPECT_EQ(redOutside, 0);
  // Guards against passing merely because no outline was drawn.
  EXPECT_GT(redOnEdge, 10);
}

TEST(FillPaint, PictureFitsItsAspect) {
  double w = 0, h = 0;
  // A 20 by 20 picture in a 50 by 100 area grows by the smaller ratio, 50 / 20 = 2.5, to 50 by 50.
  // The normal mode keeps 20, and an area of no width gives 0.
  FitAspectRect(w, h, pmStretch, 50, 100, 20, 20);
  EXPECT_EQ(w, 50);
  EXPECT_EQ(h, 50);
  FitAspectRect(w, h, pmNormal, 50, 100, 20, 20);
  EXPECT_EQ(w, 20);
  FitAspectRect(w, h, pmStretch, 0, 100, 20, 20);
  EXPECT_EQ(w, 0);

  Canvas canvas(40, 40);
  TGDIPFill fill;
  fill.SetColor(clNone);
  LoadPicture(*fill.Picture(), 4, 4, 0xFF00FF00);
  // The 4 by 4 picture covers pixels 36 to 39 both ways, so 38, 38 is inside it and 2, 2 stays
  // white.
  fill.SetPicturePosition(ppBottomRight);
  fill.Fill(canvas.Graphics(), BuildRectF(0, 0, 40, 40));
  EXPECT_EQ(canvas.Pixel(38, 38), 0xFF00FF00);
  EXPECT_EQ(canvas.Pixel(2, 2), 0xFFFFFFFF);
}
