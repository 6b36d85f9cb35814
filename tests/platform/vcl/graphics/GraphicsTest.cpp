// The class library's graphics: colours, tools, the canvas and its coupling
// of brush and background, bitmaps, pictures and their stored forms.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/rtl/Streams.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/graphics/Graphics.h"
#include "tests/platform/gdi/Canvas.h"

namespace {

// A canvas drawing on a test image.
struct CanvasOn {
  // The canvas only borrows the image's device context, so the Canvas must outlive this object.
  // The tests declare the image first, which means it is destroyed last.
  explicit CanvasOn(Canvas& target) { canvas.SetHandle(target.Dc()); }
  TCanvas canvas;
};

// Runs a persistent's defined binary properties through a byte buffer.
class BinaryFiler : public TFiler {
 public:
  void DefineProperty(const String&, TReaderProc, TWriterProc, bool) override {}
  // One filer serves both directions. Writing happens only if the object says it has data, so an
  // object with nothing to store leaves the stream empty. Reading ignores that flag and rewinds
  // first, because the write pass left the position at the end.
  void DefineBinaryProperty(const String& name, TStreamProc read, TStreamProc write, bool hasData) override {
    // The name is recorded in both directions, so a list that is to hold one pass only must be
    // checked before the next.
    names.push_back(name);
    if (reading) {
      stream.SetPosition(0);
      read(stream);
    } else if (hasData) {
      write(stream);
    }
  }
  std::vector<String> names;
  TMemoryStream stream;
  bool reading = false;
};

// The using declaration makes DefineProperties callable from the tests, which pass their own filer
// instead of saving a whole form.
class StoredPicture : public TPicture {
 public:
  using TPicture::DefineProperties;
};

// 16 x 8: the left half opaque red, the right half fully transparent.
void FillRedAndClear(TBitmap& bitmap) {
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetAlphaFormat(afDefined);
  bitmap.SetSize(16, 8);
  // Pixels are 32 bits with alpha in the top byte and blue in the lowest: x = 7 gets 0xFFFF0000,
  // opaque red, and x = 8 gets 0, which has neither colour nor alpha.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) static_cast<uint32_t*>(bitmap.ScanLine(y))[x] = x < 8 ? 0xFFFF0000 : 0;
}

TEST(Colours, ConversionsAndNames) {
  struct Case {
    TColor color;
    COLORREF rgb;
  };
  // A TColor keeps red in its lowest byte, so 0xB0A374 has red 0x74, green 0xA3 and blue 0xB0. The
  // system colours are compared with GetSysColor at run time, so no particular colour scheme is
  // assumed.
  const Case cases[] = {{clRed, RGB(255, 0, 0)},
                        {clBtnFace, GetSysColor(COLOR_BTNFACE)},
                        {clHighlight, GetSysColor(COLOR_HIGHLIGHT)},
                        {TColor(0xB0A374), RGB(0x74, 0xA3, 0xB0)},
                        {clNone, RGB(0, 0, 0)},
                        {clDefault, RGB(255, 255, 255)}};
  for (const Case& c : cases) EXPECT_EQ(ColorToRGB(c.color), c.rgb) << c.color;
  // Names are matched without regard to case, and numbers may be hexadecimal after a $ or plain
  // decimal. 255 is 0x0000FF, which is red because red is the low byte.
  EXPECT_EQ(StringToColor(u"clbtnface"), clBtnFace);
  EXPECT_EQ(StringToColor(u"$00FF8000"), 0x00FF8000);
  EXPECT_EQ(StringToColor(u"255"), clRed);
  EXPECT_EQ(ColorToString(clInfoBk), u"clInfoBk");
  // A colour without a name becomes $ and eight hexadecimal digits, a form that StringToColor
  // reads back.
  EXPECT_EQ(ColorToString(0x123456), u"$00123456");
  EXPECT_THROW(StringToColor(u"clNoSuchColour"), EConvertError);
}

TEST(Tools, FontSizeFollowsPixelsPerInch) {
  struct Case {
    int dpi;
    int size;
    int height;
  };
  // The height is size * dpi / 72, rounded and negated: 8 * 96 / 72 = 10.67 gives -11, and 10 *
  // 120 / 72 = 16.67 gives -17. Going back must round as well: 13 * 72 / 120 = 7.8 has to read as
  // 8.
  for (const Case c : {Case{96, 8, -11}, Case{96, 9, -12}, Case{120, 8, -13}, Case{120, 10, -17}}) {
    TFont font;
    // The resolution goes in before the size, so that the size is converted at the resolution
    // under test.
    font.SetPixelsPerInch(c.dpi);
    font.SetSize(c.size);
    EXPECT_EQ(font.Height(), c.height) << c.dpi << " " << c.size;
    EXPECT_EQ(font.Size(), c.size) << c.dpi << " " << c.size;
  }
}

TEST(Tools, ChangesAreAnnouncedAndTheHandleFollows) {
  TFont font;
  int changes = 0;
  font.OnChange = [&](TPersistent*) { ++changes; };
  font.SetName(u"Arial");
  // Setting a value the font already has announces nothing. The count of 3 is therefore one name,
  // one style and one colour.
  font.SetName(u"Arial");
  font.SetStyle({fsBold});
  font.SetColor(clRed);
  EXPECT_EQ(changes, 3);
  LOGFONT log;
  GetObject(AsObject(font.Handle()), sizeof(log), &log);
  EXPECT_EQ(log.lfWeight, FW_BOLD);
  font.SetHeight(-20);
  // The handle is asked for again after the change, because the font object described by the
  // earlier one still had the old height.
  GetObject(AsObject(font.Handle()), sizeof(log), &log);
  EXPECT_EQ(log.lfHeight, -20);

  TFont copy;
  copy.Assign(font);
  EXPECT_EQ(copy.Name(), u"Arial");
  EXPECT_EQ(copy.Color(), clRed);
  EXPECT_EQ(copy.Height(), -20);
  TPen pen;
  // Assign between unrelated kinds of tool throws instead of copying the parts they share, such as
  // the colour.
  EXPECT_THROW(pen.Assign(font), EConvertError);
}

TEST(CanvasTest, BrushStyleDecidesTheTextBackground) {
  struct Case {
    TBrushStyle style;
    bool opaque;
  };
  // Blue can only come from the box behind the letters, as the brush is not used for the glyphs.
  // The test asks for more than 20 pixels, not an exact number, because the font decides how much
  // of the box stays uncovered.
  for (const Case c : {Case{bsSolid, true}, Case{bsClear, false}, Case{bsCross, false}}) {
    Canvas image(80, 30);
    CanvasOn on(image);
    on.canvas.Brush()->SetColor(clBlue);
    on.canvas.Brush()->SetStyle(c.style);
    on.canvas.TextOut(2, 2, u"Disc");
    EXPECT_EQ(image.Count(kBlue) > 20, c.opaque) << c.style;
  }
}

TEST(CanvasTest, BackgroundModeSetThroughTheHandleHoldsUntilTheBrushChanges) {
  Canvas image(80, 60);
  CanvasOn on(image);
  on.canvas.Brush()->SetColor(clBlue);
  // The handle is fetched after the brush colour is set, so the mode set here is the later of the
  // two. TextOut leaves it alone as long as the brush does not change.
  SetBkMode(on.canvas.Handle(), TRANSPARENT);
  on.canvas.TextOut(2, 2, u"Disc");
  EXPECT_EQ(image.Count(kBlue), 0);
  on.canvas.Brush()->SetColor(clRed);  // reselected: opaque again
  on.canvas.TextOut(2, 30, u"Disc");
  EXPECT_GT(image.Count(kRed), 20);
}

TEST(CanvasTest, ToolsChangedBetweenCallsAreReselected) {
  Canvas image(20, 10);
  CanvasOn on(image);
  on.canvas.Pen()->SetColor(clRed);
  on.canvas.MoveTo(0, 1);
  on.canvas.LineTo(10, 1);
  on.canvas.Pen()->SetColor(clBlue);
  // This line starts where the last one ended, at (10, 1), and must use the new pen although the
  // red one has already drawn.
  on.canvas.LineTo(10, 8);
  EXPECT_EQ(image.At(5, 1), kRed);
  EXPECT_EQ(image.At(10, 5), kBlue);
  EXPECT_EQ(on.canvas.PenPos(), TPoint(10, 8));
  on.canvas.Brush()->SetColor(clLime);
  // The right and bottom edges are excluded: columns 12 to 19 and rows 0 to 3 are filled, so (15,
  // 2) lies inside.
  on.canvas.FillRect(Rect(12, 0, 20, 4));
  EXPECT_EQ(image.At(15, 2), RGB(0, 255, 0));
  EXPECT_EQ(on.canvas.Pixels(15, 2), clLime);
}

TEST(CanvasTest, NoContextMeansNoDrawing) {
  TCanvas canvas;
  EXPECT_THROW(canvas.FillRect(Rect(0, 0, 1, 1)), EInvalidOperation);
}

TEST(BitmapTest, CanvasDrawingAndResizingKeepPixels) {
  TBitmap bitmap(4, 3);
  bitmap.Canvas()->Brush()->SetColor(clRed);
  bitmap.Canvas()->FillRect(Rect(0, 0, 2, 2));
  // Growing keeps the old pixels in the top-left corner and makes the added area white, not black
  // or undefined.
  bitmap.SetSize(6, 5);
  EXPECT_EQ(bitmap.Canvas()->Pixels(1, 1), clRed);
  EXPECT_EQ(bitmap.Canvas()->Pixels(5, 4), clWhite);
  Canvas image(10, 10);
  CanvasOn on(image);
  // With the offset of 3, bitmap pixel (1, 1) lands on (4, 4), and the white (2, 2) on (5, 5).
  on.canvas.Draw(3, 3, &bitmap);
  EXPECT_EQ(image.At(4, 4), kRed);
  EXPECT_EQ(image.At(5, 5), kWhite);
  EXPECT_THROW(bitmap.ScanLine(5), EInvalidGraphicOperation);
}

TEST(BitmapTest, ScanLineWritesShowInDrawing) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(3, 2);
  // Scan lines hold blue in the low byte, the reverse of TColor, so 0xFF0000FF must read back as
  // clBlue through the canvas.
  static_cast<uint32_t*>(bitmap.ScanLine(1))[2] = 0xFF0000FF;  // blue, opaque
  EXPECT_EQ(bitmap.Canvas()->Pixels(2, 1), clBlue);
  bitmap.Canvas()->SetPixels(0, 0, clRed);
  // The alpha byte is masked off, as only the colour written by the canvas is under test.
  EXPECT_EQ(static_cast<uint32_t*>(bitmap.ScanLine(0))[0] & 0xFFFFFF, 0xFF0000u);
}

TEST(BitmapTest, FileFormRoundTripsPerPixelFormat) {
  struct Case {
    TPixelFormat format;
    uint32_t pixel;
    uint32_t expected;
    int bitsInFile;
  };
  // A 24-bit file has no room for alpha, so its pixel must come back opaque.
  const Case cases[] = {
      {pf24bit, 0xFF123456, 0xFF123456, 24},
      {pf32bit, 0x80123456, 0x80123456, 32},  // alpha kept as stored
      {pf1bit, 0xFFFFFFFF, 0xFFFFFFFF, 1},
  };
  for (const Case& c : cases) {
    TBitmap bitmap;
    bitmap.SetPixelFormat(c.format);
    bitmap.SetSize(5, 3);
    // ScanLine gives 32-bit pixels whatever the format; only the file differs. The last pixel of
    // the last line is used because BMP rows are padded to four bytes: at 24 bits, 5 pixels take
    // 15 bytes and one of padding, and a wrong row length would misplace this pixel.
    static_cast<uint32_t*>(bitmap.ScanLine(2))[4] = c.pixel;
    TMemoryStream stream;
    bitmap.SaveToStream(stream);
    // Byte 28 is the low byte of the bit count: 14 bytes of file header, then offset 14 in the
    // info header.
    EXPECT_EQ(stream.Memory()[28], c.bitsInFile);
    stream.SetPosition(0);
    TBitmap loaded;
    loaded.LoadFromStream(stream);
    EXPECT_EQ(loaded.Width(), 5);
    EXPECT_EQ(loaded.Height(), 3);
    EXPECT_EQ(loaded.PixelFormat(), c.format);
    EXPECT_EQ(static_cast<uint32_t*>(loaded.ScanLine(2))[4], c.expected) << c.format;
  }
  // A BMP begins with the letters BM, so this stream fails on its second byte.
  TMemoryStream junk(TBytes{'B', 'X', 1, 2});
  TBitmap bitmap;
  EXPECT_THROW(bitmap.LoadFromStream(junk), EInvalidGraphic);
}

TEST(BitmapTest, TransparentColourModes) {
  TBitmap bitmap(4, 4);
  bitmap.Canvas()->Brush()->SetColor(clLime);
  bitmap.Canvas()->FillRect(Rect(0, 0, 4, 4));
  bitmap.Canvas()->SetPixels(1, 1, clRed);
  bitmap.Canvas()->SetPixels(2, 2, clBlue);
  EXPECT_EQ(bitmap.TransparentColor(), clLime);  // the bottom-left pixel
  bitmap.SetTransparent(true);
  Canvas image(4, 4);
  CanvasOn on(image);
  on.canvas.Draw(0, 0, &bitmap);
  EXPECT_EQ(image.At(0, 0), kWhite);
  EXPECT_EQ(image.At(1, 1), kRed);
  // Naming a colour switches from the corner pixel to the fixed colour, so lime is drawn again and
  // red drops out. A fresh image is used below so that nothing from the first drawing remains.
  bitmap.SetTransparentColor(clRed);
  EXPECT_EQ(bitmap.TransparentMode(), tmFixed);
  Canvas fixed(4, 4);
  CanvasOn fixedOn(fixed);
  fixedOn.canvas.Draw(0, 0, &bitmap);
  EXPECT_EQ(fixed.At(1, 1), kWhite);
  EXPECT_EQ(fixed.At(0, 0), RGB(0, 255, 0));
}

TEST(Pictures, EncodedKindsRoundTripThroughStreams) {
  TBitmap source;
  FillRedAndClear(source);
  struct Case {
    const char* name;
    std::unique_ptr<TGraphic> graphic;
    bool keepsAlpha;
  };
  Case cases[] = {{"png", std::make_unique<TPngImage>(), true},
                  {"jpeg", std::make_unique<TJPEGImage>(), false},
                  {"icon", std::make_unique<TIcon>(), true},
                  {"bitmap", std::make_unique<TBitmap>(), false}};  // loaded with its alpha ignored
  // Taken by reference, since a case owns its graphic through a unique_ptr and cannot be copied.
  for (Case& c : cases) {
    c.graphic->Assign(source);
    TMemoryStream stream;
    c.graphic->SaveToStream(stream);
    stream.SetPosition(0);
    TPicture picture;
    picture.LoadFromStream(stream);  // the kind comes from the first bytes
    ASSERT_NE(picture.Graphic(), nullptr) << c.name;
    EXPECT_EQ(picture.Graphic()->ClassName(), c.graphic->ClassName()) << c.name;
    EXPECT_EQ(picture.Width(), 16) << c.name;
    Canvas image(16, 8);
    CanvasOn on(image);
    on.canvas.Draw(0, 0, picture.Graphic());
    // The tolerances are for JPEG, which is lossy. Both sample points also keep away from the edge
    // at x = 8, where compression blurs the halves together.
    EXPECT_NEAR(GetRValue(image.At(2, 4)), 255, 8) << c.name;
    EXPECT_LT(GetGValue(image.At(2, 4)), 24) << c.name;
    if (c.keepsAlpha) {
      EXPECT_EQ(image.At(13, 4), kWhite) << c.name;
    }
  }
}

// The image plugins this process has loaded, by file name.
std::set<std::string> LoadedImagePlugins() {
  std::set<std::string> plugins;
  std::ifstream maps("/proc/self/maps");
  // The path ends each line of the map, so cutting from the folder name drops the addresses, which
  // differ between mappings. One library mapped several times then counts once in the set.
  for (std::string line; std::getline(maps, line);)
    if (const auto at = line.find("/imageformats/"); at != std::string::npos) plugins.insert(line.substr(at));
  return plugins;
}

// A picture's kind is known from its first bytes: no image plugin is loaded to ask it. (The
// bytes are written here, as Qt's writers load every plugin.)
TEST(Pictures, APictureOfAKnownKindLoadsNoImagePlugin) {
  static const char kRedPng[] =  // 2 x 1, red
      "\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\0\x02\0\0\0\x01\x08\x02\0\0\0\x7B\x40\xE8\xDD\0\0\0\x0DIDAT"
      "\x78\x9C\x63\xF8\xCF\xC0\0\x44\0\x08\xFE\x01\xFF\xC6\x9E\x79\xF7\0\0\0\0IEND\xAE\x42\x60\x82";
  TMemoryStream stream;
  // The size comes from the array, less its closing zero, because the data contains zero bytes at
  // which a string length would stop.
  stream.WriteBuffer(kRedPng, sizeof kRedPng - 1);
  stream.SetPosition(0);
  // Taken before loading, so that plugins already brought in by other tests do not count.
  const std::set<std::string> before = LoadedImagePlugins();
  TPicture picture;
  picture.LoadFromStream(stream);
  EXPECT_EQ(picture.Width(), 2);
  EXPECT_EQ(LoadedImagePlugins(), before);
}

TEST(Pictures, WindowDataKeepsTheKindAndThePixels) {
  TBitmap source;
  FillRedAndClear(source);
  StoredPicture written;
  written.SetGraphic(&source);
  BinaryFiler filer;
  written.DefineProperties(filer);
  ASSERT_EQ(filer.names, std::vector<String>{u"Data"});
  EXPECT_EQ(filer.stream.Memory()[0], 7);  // length of "TBitmap"
  // The same filer now plays back what it wrote. The check of its names comes before this, as the
  // second pass adds the name again.
  filer.reading = true;
  StoredPicture read;
  int changes = 0;
  read.OnChange = [&](TPersistent*) { ++changes; };
  read.DefineProperties(filer);
  auto* bitmap = dynamic_cast<TBitmap*>(read.Graphic());
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(static_cast<uint32_t*>(bitmap->ScanLine(3))[2], 0xFFFF0000u);
  EXPECT_EQ(static_cast<uint32_t*>(bitmap->ScanLine(3))[12], 0u);
  // Loading creates a new graphic and fills it, yet the picture announces this as a single change.
  EXPECT_EQ(changes, 1);

  BinaryFiler empty;
  StoredPicture nothing;
  // An empty picture reports that it has no data, so the filer never calls its writer.
  nothing.DefineProperties(empty);
  EXPECT_EQ(empty.stream.Size(), 0);
}

TEST(Pictures, FilesByExtension) {
  const auto folder = std::filesystem::temp_directory_path() / "gdi-pictures-test";
  std::filesystem::create_directories(folder);
  TBitmap source;
  FillRedAndClear(source);
  TPicture picture;
  picture.SetGraphic(&source);
  const String png = Utf8ToString((folder / "red.png").string());
  TPngImage pngImage;
  pngImage.Assign(source);
  pngImage.SaveToFile(png);
  picture.LoadFromFile(png);
  EXPECT_EQ(picture.Graphic()->ClassName(), u"TPngImage");
  // No red.xyz is ever written, yet the error expected is the one for an unusable kind of graphic.
  EXPECT_THROW(picture.LoadFromFile(Utf8ToString((folder / "red.xyz").string())), EInvalidGraphic);
  // Asking for Bitmap() changes the picture: the PNG is dropped for a new bitmap. The check for
  // TPngImage therefore has to come first.
  EXPECT_TRUE(picture.Bitmap()->Empty());  // another kind gives way to an empty bitmap
  EXPECT_EQ(picture.Graphic()->ClassName(), u"TBitmap");
  std::filesystem::remove_all(folder);
}

}  // namespace
