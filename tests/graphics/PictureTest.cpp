// The raw-bytes pictures: format detection, header readers, "Data" streaming,
// loading and drawing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "PictureFixtures.h"
#include "graphics/GDIPicture.h"
#include "graphics/HTMLPicture.h"
#include "graphics/PictureBytes.h"
#include "graphics/PictureHeaders.h"
#include "graphics/VadGDIPPicture.h"
#include "platform/classes/Component.h"
#include "platform/classes/Filer.h"
#include "platform/classes/Published.h"
#include "platform/classes/Resources.h"
#include "platform/vcl/graphics/Graphics.h"

namespace {

// Tests in this fixture may inject allocation failures; clearing the count in TearDown keeps a
// leftover failure from reaching the next test, even when a fatal assertion ends one early.
class PictureTest : public ::testing::Test {
 protected:
  void SetUp() override { StartGdiplusLayer(); }
  void TearDown() override { SetGlobalAllocFailures(0); }
  TScratchFolder folder_;
};

// Pads the head with 0x11 up to size. The std::max keeps a head longer than size whole instead of
// cutting it.
TBytes Block(std::initializer_list<int> head, size_t size = 44) {
  TBytes bytes;
  Append(bytes, head);
  bytes.resize(std::max(size, bytes.size()), 0x11);
  return bytes;
}

// The metafile case without the placeable header is told by the four bytes at offsets 40 to 43.
// That is why 44 bytes is the shortest block accepted: the same BM head gives pfNone at 43 bytes
// and pfBMP at 44.
TEST(DetectPictureFormat, SignatureTable) {
  TBytes emf = Block({1, 0, 0, 0});
  Append(emf, {});
  emf[40] = 0x20;
  emf[41] = 0x45;
  emf[42] = 0x4D;
  emf[43] = 0x46;
  const struct {
    TBytes bytes;
    TPictureFormat expected;
  } cases[] = {
      {Block({0x42, 0x4D}, 43), pfNone},  // too short for anything
      {Block({0x42, 0x4D}), pfBMP},
      {Block({0x49, 0x49, 0x2A, 0x00}), pfTiff},
      {Block({0x49, 0x49, 0x43, 0x00}), pfNone},
      {Block({0x4D, 0x4D, 0x00, 0x2A}), pfTiff},
      {Block({0x4D, 0x4D, 0x2A, 0x00}), pfNone},
      {Block({0xFF, 0xD8, 0xFF, 0xE0}), pfJPG},
      {Block({0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}), pfPNG},
      {Block({0xD7, 0xCD, 0xC6, 0x9A}), pfMetaFile},
      {emf, pfMetaFile},
      {Block({'G', 'I', 'F', '8', '9', 'a'}), pfGIF},
      {Block({0, 0, 1, 0}), pfICO},
      {Block({0, 0, 2, 0}), pfNone},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DetectPictureFormat(c.bytes.data(), static_cast<int64_t>(c.bytes.size())), c.expected)
        << int(c.bytes[0]) << " " << int(c.bytes[1]) << " size " << c.bytes.size();
  }
  // A null pointer has to be caught before any byte is read, even though the size claims 100.
  EXPECT_EQ(DetectPictureFormat(nullptr, 100), pfNone);
}

// A progressive JPEG header: APP0 and APP1 segments before SOF2.
TBytes ProgressiveJpegHeader(int width, int height) {
  // Segment lengths are big-endian and include their own two bytes: 0x0010 leaves 14 bytes to
  // fill, and 0x0008 leaves the six bytes 1 to 6. A reader must hop over both segments to reach
  // the frame header, where height comes before width: 480 is 01 E0 and 640 is 02 80.
  TBytes bytes;
  Append(bytes, {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10});
  bytes.resize(bytes.size() + 14, 0);
  Append(bytes, {0xFF, 0xE1, 0x00, 0x08, 1, 2, 3, 4, 5, 6});
  Append(bytes, {0xFF, 0xC2, 0x00, 0x11, 0x08, height >> 8, height & 0xFF, width >> 8, width & 0xFF, 3});
  return bytes;
}

// A GIF whose image descriptor follows the header directly.
TBytes BareGif(int width, int height) {
  // The flags byte at offset 10 is 0, so there is no global colour table and the 0x2C descriptor
  // sits at offset 13. The screen is declared 1 x 1, which shows that the size is taken from the
  // descriptor.
  TBytes bytes = {'G', 'I', 'F', '8', '7', 'a', 1, 0, 1, 0, 0x00, 0, 0, 0x2C, 0, 0, 0, 0};
  AppendWord(bytes, width);
  AppendWord(bytes, height);
  Append(bytes, {0, 2, 2, 0x44, 0x01, 0, 0x3B});
  return bytes;
}

TEST_F(PictureTest, HeaderReadersFindTheSize) {
  using TReader = void (*)(const String&, uint32_t&, uint32_t&);
  // PNG keeps the width big-endian at offsets 16 to 19. 70,000 is 0x00011170, so byte 16 stays 0
  // and the next three become 01, 11 and 70.
  TBytes widePng = EncodedImage(itPNG, 2, 2);
  widePng[17] = 0x01;  // 70,000 x 2 in the header
  widePng[18] = 0x11;
  widePng[19] = 0x70;
  // The failing rows each break one step of a reader. In badlen.jpg the segment length 1 is less
  // than the two bytes it occupies, so hopping by it would go astray. In farifd.tif the directory
  // offset lies far past the 44 bytes. In cut.gif the flags 0x87 announce 256 colours, 768 bytes
  // that are not there.
  const struct {
    const char* name;
    TBytes bytes;
    TReader reader;
    uint32_t width;
    uint32_t height;
  } cases[] = {
      {"base.jpg", EncodedImage(itJPEG, 300, 17), GetJPEGSizeFromFile, 300, 17},
      {"prog.jpg", ProgressiveJpegHeader(640, 480), GetJPEGSizeFromFile, 640, 480},
      {"a.png", EncodedImage(itPNG, 301, 18), GetPNGSizeFromFile, 301, 18},
      {"a.bmp", EncodedImage(itBMP, 302, 19), GetBMPSizeFromFile, 302, 19},
      {"a.tif", EncodedImage(itTIFF, 303, 20), GetTIFFSizeFromFile, 303, 20},
      {"anim.gif", AnimatedGif({{10, 3, 4}}), GetGIFSizeFromFile, 1, 1},
      {"bare.gif", BareGif(5, 6), GetGIFSizeFromFile, 5, 6},
      {"short.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0x00}, GetJPEGSizeFromFile, 0, 0},
      {"badlen.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x01, 0xFF, 0xC0}, GetJPEGSizeFromFile, 0, 0},
      {"short.png", {0x89, 0x50, 0x4E, 0x47}, GetPNGSizeFromFile, 0, 0},
      {"notbm.bmp", Block({'X', 'M'}), GetBMPSizeFromFile, 0, 0},
      {"farifd.tif", Block({'I', 'I', 42, 0, 0xFF, 0xFF, 0xFF, 0x7F}), GetTIFFSizeFromFile, 0, 0},
      {"cut.gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x87, 0, 0}, GetGIFSizeFromFile, 0, 0},
      // Sides beyond 65,535 are reported whole; a top-down bitmap's height is negative.
      {"tall.bmp", BitmapFile(3, 70000, 12), GetBMPSizeFromFile, 3, 70000},
      {"down.bmp", BitmapFile(3, static_cast<uint32_t>(-2), 24), GetBMPSizeFromFile, 3, 2},
      {"wide.png", widePng, GetPNGSizeFromFile, 70000, 2},
  };
  for (const auto& c : cases) {
    // The outputs start at 7 so that an expected 0 proves the reader wrote them on failure rather
    // than leaving them alone.
    uint32_t width = 7;
    uint32_t height = 7;
    c.reader(folder_.Write(c.name, c.bytes), width, height);
    EXPECT_EQ(width, c.width) << c.name;
    EXPECT_EQ(height, c.height) << c.name;
  }
  uint32_t width = 7;
  uint32_t height = 7;
  // A file that cannot be opened also sets both outputs to 0 and does not throw.
  GetPNGSizeFromFile(u"/no/such/file.png", width, height);
  EXPECT_EQ(width + height, 0);
}

TEST_F(PictureTest, LoadFromFileTakesTheSizeFromTheUpperCasedExtension) {
  const TBytes jpeg = ProgressiveJpegHeader(640, 480);  // GDI+ could not decode these bytes
  TVadGDIPPicture picture;
  // The size comes from the header reader chosen by the extension, so it is known even though the
  // image could not be decoded.
  picture.LoadFromFile(folder_.Write("photo.jpeg", jpeg));
  EXPECT_FALSE(picture.Empty());
  EXPECT_EQ(picture.Width(), 640);
  EXPECT_EQ(picture.Height(), 480);

  // The bytes are a valid PNG, but no reader belongs to this extension. They are kept and the size
  // becomes 0 x 0, which also shows that the earlier 640 x 480 does not linger.
  picture.LoadFromFile(folder_.Write("photo.dat", EncodedImage(itPNG, 4, 4)));
  EXPECT_FALSE(picture.Empty());
  EXPECT_EQ(picture.Width(), 0);
  EXPECT_EQ(picture.Height(), 0);

  // A failed load does not keep the previous picture; the object ends up empty.
  picture.LoadFromFile(u"/no/such/photo.png");
  EXPECT_TRUE(picture.Empty());
}

// A component with a picture property, streamed as a window is.
template <class TPic>
class TPictureHolder : public TComponent {
  KES_CLASS(TPictureHolder, TComponent)

 public:
  explicit TPictureHolder(TComponent* owner = nullptr) : TComponent(owner) {}
  // Callers load into the returned picture in place, so this const getter has to hand out a
  // mutable pointer to the member.
  TPic* Picture() const { return const_cast<TPic*>(&FPicture); }
  // Copies the contents and keeps the holder's own picture object. The value is dereferenced, so
  // it must not be null.
  void SetPicture(TPic* value) { FPicture.Assign(*value); }

 private:
  TPic FPicture;
};

template <class TPic>
inline const TClassInfo& TPictureHolder<TPic>::StaticClassInfo() {
  // The static is built on first use, once for each picture class, because every instantiation has
  // its own function. All of them register under the same name, TPictureHolder.
  static const TClassInfo info = [] {
    TClassBuilder<TPictureHolder> builder("TPictureHolder", &Inherited::StaticClassInfo());
    Publish(builder);
    return builder.Build();
  }();
  return info;
}

template <class TPic>
inline void TPictureHolder<TPic>::Publish(TClassBuilder<TPictureHolder>& b) {
  // Publishing the property is what makes the writer and the reader visit the picture at all; its
  // bytes then travel as part of it.
  b.Property(u"Picture", &TPictureHolder::Picture, &TPictureHolder::SetPicture);
}

// Where the bytes sit in the written window: right after a 32-bit length.
bool HoldsBlock(const TBytes& written, const TBytes& block) {
  // The length goes in low word first, low byte first: a block of 300 bytes is looked for as 2C 01
  // 00 00 and then the bytes. Including the length proves that the block is stored raw and in one
  // piece.
  TBytes withLength;
  AppendWord(withLength, static_cast<int>(block.size() & 0xFFFF));
  AppendWord(withLength, static_cast<int>(block.size() >> 16));
  withLength.insert(withLength.end(), block.begin(), block.end());
  return std::search(written.begin(), written.end(), withLength.begin(), withLength.end()) != written.end();
}

template <class TPic>
void ExpectDataRoundTrip(const TBytes& png) {
  // Writes a holder, reads it into a second one and compares the file bytes, not just the decoded
  // image, so any re-encoding on the way would fail the test.
  TPictureHolder<TPic> holder;
  TMemoryStream source(png);
  holder.Picture()->LoadFromStream(source);
  TMemoryStream window;
  TWriter(window).WriteRootComponent(holder);
  EXPECT_TRUE(HoldsBlock(window.Bytes(), png));

  TPictureHolder<TPic> loaded;
  // The writer leaves the position at the end, so the reader needs the stream rewound.
  window.SetPosition(0);
  TReader(window).ReadRootComponent(&loaded);
  EXPECT_EQ(loaded.Picture()->Bytes(), png);
  EXPECT_FALSE(loaded.Picture()->Empty());
  loaded.Picture()->GetImageSizes();
  EXPECT_EQ(loaded.Picture()->Width(), 5);
  EXPECT_EQ(loaded.Picture()->Height(), 3);

  TPictureHolder<TPic> empty;
  TMemoryStream emptyWindow;
  TWriter(emptyWindow).WriteRootComponent(empty);
  // The window is searched as plain text for the property name. An empty picture must leave out
  // the entry altogether rather than write one of zero length.
  const std::string text(emptyWindow.Bytes().begin(), emptyWindow.Bytes().end());
  EXPECT_EQ(text.find("Data"), std::string::npos);
}

TEST_F(PictureTest, DataCarriesTheFileBytesUnchanged) {
  const TBytes png = EncodedImage(itPNG, 5, 3);
  // The two classes are separate instantiations and must both keep the bytes.
  ExpectDataRoundTrip<TGDIPPicture>(png);
  ExpectDataRoundTrip<TVadGDIPPicture>(png);
}

TEST_F(PictureTest, UndecodableBytesMeasureNothing) {
  TBytes truncated = EncodedImage(itPNG, 5, 3);
  // Thirty bytes still include the PNG's width and height at offsets 16 to 23, yet the picture
  // measures 0 x 0. For TGDIPPicture those header fields are therefore not enough.
  truncated.resize(30);
  const TBytes badMarker = {0xFF, 0xD8, 0xFF, 0x01, 0x00, 0x04, 0x00, 0x00, 0xFF, 0xD9};
  for (const TBytes& bytes : {truncated, badMarker, TBytes(60, 0xAB)}) {
    TGDIPPicture picture;
    TMemoryStream stream(bytes);
    picture.LoadFromStream(stream);
    EXPECT_FALSE(picture.Empty());
    // The result is true even here, so it must not be taken to mean that the bytes could be
    // decoded; the zero size tells that.
    EXPECT_TRUE(picture.GetImageSizes());
    EXPECT_EQ(picture.Width(), 0);
    EXPECT_EQ(picture.Height(), 0);
    TBitmap target(10, 10);
    // Drawing such a picture has to return without an exception.
    picture.Draw(target.Canvas(), TRect(0, 0, 10, 10));
  }
}

// Runs one class through load and measure. The label names the case in a failure message but not
// the class, which shows only in the template argument.
template <class TPictureClass>
void ExpectLoadedSize(const TBytes& bytes, int width, int height, const char* what) {
  TPictureClass picture;
  TMemoryStream stream(bytes);
  picture.LoadFromStream(stream);
  picture.GetImageSizes();
  EXPECT_EQ(picture.Width(), width) << what;
  EXPECT_EQ(picture.Height(), height) << what;
}

// A JPEG of 8 x 8 whose frame header declares width x height.
TBytes JpegDeclaring(int width, int height) {
  TBytes bytes = EncodedImage(itJPEG, 8, 8);
  // Starts past the two opening bytes and looks for the baseline frame header. After the marker
  // come two length bytes and one precision byte, so the height is at i + 5 and the width at i +
  // 7, high byte first: 4000 is 0F A0. The bound keeps i + 8 inside the buffer.
  for (size_t i = 2; i + 8 < bytes.size(); ++i) {
    if (bytes[i] != 0xFF || bytes[i + 1] != 0xC0) continue;
    bytes[i + 5] = static_cast<uint8_t>(height >> 8);
    bytes[i + 6] = static_cast<uint8_t>(height);
    bytes[i + 7] = static_cast<uint8_t>(width >> 8);
    bytes[i + 8] = static_cast<uint8_t>(width);
    // Stopping at the first match leaves the compressed data behind it untouched.
    break;
  }
  return bytes;
}

// A header may declare rows the file's bytes cannot hold: such a picture is refused before
// anything of the declared size is made, while a whole bitmap of that size still loads.
TEST_F(PictureTest, DeclaredRowsTheBytesCannotFillAreRefused) {
  // A row of three 24-bit pixels takes 9 bytes, padded to 12. So 7000 rows need 84,000 bytes and
  // the second case has 83,988, while 70,000 rows need exactly the 840,000 supplied. The first
  // declares over 50 million bytes and brings 94.
  const struct {
    const char* what;
    TBytes bytes;
    int width;
    int height;
  } cases[] = {
      {"millions of rows in 148 bytes", BitmapFile(3, 4194306, 94), 0, 0},
      {"one row short", BitmapFile(3, 7000, 12 * 6999), 0, 0},
      {"every row present", BitmapFile(3, 70000, 12 * 70000), 3, 70000},
      {"a JPEG of 4000 x 4000 in a few hundred bytes", JpegDeclaring(4000, 4000), 0, 0},
  };
  // All three picture classes must agree on which files are refused, so each case goes through
  // each class.
  for (const auto& c : cases) {
    ExpectLoadedSize<TVadGDIPPicture>(c.bytes, c.width, c.height, c.what);
    ExpectLoadedSize<TGDIPPicture>(c.bytes, c.width, c.height, c.what);
    ExpectLoadedSize<THTMLPicture>(c.bytes, c.width, c.height, c.what);
  }
}

// Each file holds red, green, blue over white, black and (128, 64, 32), as ordinary tools write it.
TEST_F(PictureTest, PicturesOrdinaryToolsWriteShowTheirSizeAndPixels) {
  // Indexed as [y][x] with the top row first, so a top-down bitmap read upside down would show
  // white, black and brown in row 0.
  const ARGB expected[2][3] = {{0xFFFF0000, 0xFF00FF00, 0xFF0000FF}, {0xFFFFFFFF, 0xFF000000, 0xFF804020}};
  for (const char* name : {"topdown24.bmp", "topdown32.bmp", "lzw.tif", "deflate.tif", "rgb16.tif"}) {
    TVadGDIPPicture picture;
    // PictureFile gives no bytes when the file cannot be read, and the size checks below then
    // fail.
    TMemoryStream stream(PictureFile(name));
    picture.LoadFromStream(stream);
    EXPECT_EQ(picture.Width(), 3) << name;
    EXPECT_EQ(picture.Height(), 2) << name;
    // The canvas has the picture's own size, so nothing is scaled and the colours can be compared
    // exactly.
    TGPBitmap canvas(3, 2);
    TGPGraphics graphics(&canvas);
    picture.GDIPDraw(&graphics, TRect(0, 0, 3, 2));
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) {
        ARGB color = 0;
        canvas.GetPixel(x, y, color);
        EXPECT_EQ(color, expected[y][x]) << name << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(PictureTest, MissingGlobalMemoryRaisesTheImageError) {
  TGDIPPicture picture;
  TMemoryStream stream(EncodedImage(itPNG, 2, 2));
  picture.LoadFromStream(stream);
  // Armed after the load, so that the failure strikes the allocation made while measuring.
  SetGlobalAllocFailures(1);
  try {
    picture.GetImageSizes();
    // FAIL leaves the test at once, without reaching the handler; TearDown then clears the failure
    // count.
    FAIL() << "no exception";
  } catch (const EImageMemoryError& e) {
    EXPECT_EQ(e.Message(), u"Could not allocate memory for image");
  }
  EXPECT_TRUE(picture.GetImageSizes());  // the next allocation works again

  TBitmap bitmap(3, 2);
  std::unique_ptr<TStream> saved;
  SetGlobalAllocFailures(1);
  // The failed call must leave saved fit for use, as the next line passes the same pointer again.
  EXPECT_THROW(CreateStreamFromBitmap(bitmap, saved), EImageMemoryError);
  CreateStreamFromBitmap(bitmap, saved);
  ASSERT_NE(saved, nullptr);
  // The image reads from a stream that saved owns. Being declared later, it is destroyed first,
  // and that order has to stay.
  TGPImage image(saved.get(), 0);
  EXPECT_EQ(image.GetFormat(), ifBMP);
  EXPECT_EQ(image.GetWidth(), 3u);
}

TEST_F(PictureTest, AssignCopiesBytesAndClears) {
  TGDIPPicture source;
  TMemoryStream stream(EncodedImage(itPNG, 6, 2));
  source.LoadFromStream(stream);
  TGDIPPicture copy;
  int cleared = 0;
  // The handler is set before the first Assign and still fires at the end, so assigning does not
  // carry over or drop the target's handler. One call in total means that replacing a picture does
  // not count as clearing.
  copy.OnClear = [&](TPersistent*) { ++cleared; };
  copy.Assign(source);
  EXPECT_EQ(copy.Bytes(), source.Bytes());
  EXPECT_EQ(copy.Width(), 6);
  EXPECT_EQ(copy.PictureFormat(), pfPNG);

  TBitmap bitmap(4, 3);
  // A plain bitmap is turned into BMP file bytes, so the format changes from pfPNG and the width
  // is known at once.
  copy.Assign(bitmap);
  EXPECT_EQ(copy.PictureFormat(), pfBMP);
  EXPECT_EQ(copy.Width(), 4);

  copy.Assign(nullptr);
  EXPECT_TRUE(copy.Empty());
  EXPECT_TRUE(copy.Bytes().empty());
  EXPECT_EQ(cleared, 1);

  TVadGDIPPicture vad;
  vad.Assign(bitmap);
  EXPECT_FALSE(vad.Empty());
  EXPECT_EQ(vad.Height(), 3);
}

TEST_F(PictureTest, UrlsLoadFilesAndResources) {
  // The resource entry holds a bare pointer into these bytes. Static storage keeps both valid
  // after the test ends, while the entry may still be registered.
  static const TBytes png = EncodedImage(itPNG, 7, 2);
  static const TResourceEntry entries[] = {{RT_RCDATA, u"GFXLOGO", -1, png.data(), static_cast<uint32_t>(png.size())}};
  RegisterResources(entries, 1);

  TGDIPPicture fromResource;
  // The registered name is upper case and the URL lower case, so resource names match without
  // regard to case.
  fromResource.LoadFromURL(u"res://gfxlogo");
  EXPECT_EQ(fromResource.Width(), 7);

  const String file = folder_.Write("url.png", png);
  TVadGDIPPicture fromFile;
  // The scheme is matched in any case as well, while the path behind it is passed on as it stands.
  fromFile.LoadFromURL(u"File://" + file);
  EXPECT_EQ(fromFile.Width(), 7);

  // Bare schemes, a web address and an unknown resource all leave the picture empty without an
  // exception.
  for (const char16_t* ignored : {u"FILE://", u"RES://", u"http://example.invalid/a.png", u"res://nothere"}) {
    TGDIPPicture picture;
    picture.LoadFromURL(ignored);
    EXPECT_TRUE(picture.Empty()) << StringToUtf8(ignored);
  }
}

// Bitmap bytes: blue with a white bottom-left pixel, the automatic key colour.
TBytes KeyedBitmap() {
  TGPBitmap bitmap(4, 4, PixelFormat24bppRGB);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) bitmap.SetPixel(x, y, 0xFF0000FF);
  }
  bitmap.SetPixel(0, 3, 0xFFFFFFFF);
  // The second white pixel is away from the corner that supplies the key, so tests can see that
  // the colour becomes transparent wherever it occurs.
  bitmap.SetPixel(3, 0, 0xFFFFFFFF);
  CLSID encoder{};
  FindImageEncoderCLSID(itBMP, encoder);
  TMemoryStream stream;
  bitmap.Save(&stream, encoder);
  return stream.Bytes();
}

// Every test starts on a 20 x 20 red target. Red occurs in none of the drawn images, so a red
// pixel means that nothing was painted there.
class PictureDrawTest : public PictureTest {
 protected:
  void SetUp() override {
    // The base SetUp has to run here explicitly, since overriding it would otherwise leave GDI+
    // unstarted.
    PictureTest::SetUp();
    target_.SetPixelFormat(pf32bit);
    target_.Canvas()->Brush()->SetColor(clRed);
    target_.Canvas()->FillRect(TRect(0, 0, 20, 20));
  }
  TColor At(int x, int y) { return target_.Canvas()->Pixels(x, y); }
  TBitmap target_{20, 20};
};

TEST_F(PictureDrawTest, BitmapsStretchOrKeepTheirSize) {
  TMemoryStream stream(KeyedBitmap());
  TGDIPPicture stretched;
  stretched.LoadFromStream(stream);
  // Each source pixel becomes a 5 x 5 block: (10, 10) comes from source (2, 2), (17, 2) from the
  // white (3, 0) and (2, 17) from the white (0, 3).
  stretched.Draw(target_.Canvas(), TRect(0, 0, 20, 20));
  EXPECT_EQ(At(10, 10), clBlue);
  EXPECT_EQ(At(17, 2), clRed);  // the white corner is transparent
  EXPECT_EQ(At(2, 17), clRed);

  target_.Canvas()->FillRect(TRect(0, 0, 20, 20));
  TVadGDIPPicture ownSize;
  ownSize.LoadFromStream(stream);
  // The same rectangle is passed, but this class paints the bitmap at 4 x 4. (10, 10) therefore
  // lies outside it and keeps the backdrop.
  ownSize.Draw(target_.Canvas(), TRect(0, 0, 20, 20));
  EXPECT_EQ(At(1, 1), clBlue);
  EXPECT_EQ(At(3, 0), clRed);
  EXPECT_EQ(At(10, 10), clRed);
}

TEST_F(PictureDrawTest, ColourKeyOfGdipDraw) {
  TMemoryStream stream(KeyedBitmap());
  TVadGDIPPicture picture;
  picture.LoadFromStream(stream);
  TGPBitmap canvas(8, 8);
  TGPGraphics graphics(&canvas);
  // The canvas is cleared to green, so green in a column means the pixel was keyed out. In the
  // last case the fixed key is blue: the body vanishes and the white corner now stays.
  const struct {
    bool transparent;
    TTransparentMode mode;
    TColor fixed;
    ARGB corner;  // what lands on (3, 0)
    ARGB body;    // and on (1, 1)
  } cases[] = {
      {false, tmAuto, clWhite, 0xFFFFFFFF, 0xFF0000FF},
      {true, tmAuto, clWhite, 0xFF00FF00, 0xFF0000FF},
      {true, tmFixed, clBlue, 0xFFFFFFFF, 0xFF00FF00},
  };
  for (const auto& c : cases) {
    // Clearing before each draw is needed, because a transparent pixel would otherwise show the
    // previous case.
    graphics.Clear(0xFF00FF00);
    picture.SetTransparent(c.transparent);
    picture.SetTransparentMode(c.mode);
    picture.SetTransparentColor(c.fixed);
    picture.GDIPDraw(&graphics, TRect(0, 0, 4, 4));
    ARGB corner = 0;
    ARGB body = 0;
    canvas.GetPixel(3, 0, corner);
    canvas.GetPixel(1, 1, body);
    EXPECT_EQ(corner, c.corner) << c.transparent << c.mode;
    EXPECT_EQ(body, c.body) << c.transparent << c.mode;
  }
  EXPECT_EQ(picture.PixelDepth(), 24);
  EXPECT_FALSE(picture.HasAlpha());
}

TEST_F(PictureDrawTest, AngleTurnsAboutTheImageCentreAtTheCorner) {
  TMemoryStream stream(EncodedImage(itPNG, 10, 4, 0xFF0000FF));
  TGDIPPicture picture;
  picture.LoadFromStream(stream);
  // At angle 0 the image covers y 0 to 3, which leaves (5, 6) red. That is the pixel the turned
  // image must reach.
  picture.Draw(target_.Canvas(), TRect(0, 0, 10, 4));
  EXPECT_EQ(At(1, 1), clBlue);
  EXPECT_EQ(At(5, 6), clRed);

  target_.Canvas()->FillRect(TRect(0, 0, 20, 20));
  // A quarter turn swaps the half sides 5 and 2: x runs over 5 - 2 to 5 + 2 and y over 2 - 5 to 2
  // + 5.
  picture.SetAngle(90);  // about (5, 2): the image now spans x 3..7, y -3..7
  picture.Draw(target_.Canvas(), TRect(0, 0, 10, 4));
  EXPECT_EQ(At(5, 6), clBlue);
  EXPECT_EQ(At(1, 1), clRed);
  EXPECT_EQ(At(9, 2), clRed);
}

TEST_F(PictureDrawTest, TextureFillTilesTheImage) {
  TMemoryStream stream(EncodedImage(itPNG, 2, 2, 0xFF0000FF));
  TVadGDIPPicture picture;
  picture.LoadFromStream(stream);
  TGPBitmap canvas(8, 8);
  TGPGraphics graphics(&canvas);
  graphics.Clear(0xFFFFFFFF);
  // The 2 x 2 image has to repeat three times each way to fill 6 x 6. (5, 5) is the last pixel
  // inside, and (7, 7) must keep the white.
  picture.FillRect(&graphics, BuildRectF(0, 0, 6, 6));
  ARGB inside = 0;
  ARGB outside = 0;
  canvas.GetPixel(5, 5, inside);
  canvas.GetPixel(7, 7, outside);
  EXPECT_EQ(inside, 0xFF0000FFu);
  EXPECT_EQ(outside, 0xFFFFFFFFu);
}

TEST(PictureStreams, FixedAdapterHidesTheName) {
  TMemoryStream inner(TBytes(12, 1));
  TFixedStreamAdapter adapter(inner);
  TStreamStat stat;
  // The name starts out non-null so that the null afterwards proves the adapter reset it, while
  // the size of 12 passes through from the inner stream.
  stat.pwcsName = u"name";
  EXPECT_EQ(adapter.Stat(stat, 0), 0);
  EXPECT_EQ(stat.pwcsName, nullptr);
  EXPECT_EQ(stat.cbSize, 12u);
}

}  // namespace
