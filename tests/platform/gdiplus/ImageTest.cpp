/*
 * Checks saving and loading pictures through streams, and the adjustments applied when an image is
 * drawn. Saved paints a known canvas and encodes it, and Load decodes a byte vector; some tests
 * change bytes between the two to see which status comes back. The attribute tests draw a tiny
 * source picture through colour keys, matrices, tables or gamma and read the canvas. Saved makes a
 * canvas of its own, so DropCanvas must come before calling it again or before asking for a new
 * canvas.
 */
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/rtl/Streams.h"
#include "tests/platform/gdiplus/GdiplusFixture.h"

namespace {

// A 1 x 1 GIF whose only pixel is palette entry 0, red.
const std::vector<Byte> kRedGif = {'G', 'I',  'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0,    0, 0,   0,
                                   0,   0x2C, 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 0x44, 0x01, 0, 0x3B};

// A picture file as ordinary tools wrote it (resources/test/pictures).
std::vector<Byte> PictureFile(const char* name) {
  // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty vector
  // and no error here, so the failure shows up when the caller loads it.
  std::ifstream file(std::string(KES_PICTURE_FIXTURES) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

CLSID EncoderFor(const std::u16string& mime) {
  UINT count = 0;
  UINT size = 0;
  EXPECT_EQ(GdipGetImageEncodersSize(&count, &size), Ok);
  // The size is in bytes and can exceed count * sizeof(ImageCodecInfo), because the strings that
  // the entries point to share this buffer. It must therefore outlive the search below.
  std::vector<Byte> buffer(size);
  auto* codecs = reinterpret_cast<ImageCodecInfo*>(buffer.data());
  EXPECT_EQ(GdipGetImageEncoders(count, size, codecs), Ok);
  for (UINT i = 0; i < count; ++i) {
    if (mime == codecs[i].MimeType) return codecs[i].Clsid;
  }
  // An empty CLSID stands for "no such encoder", which the encoder list test compares against.
  return CLSID{};
}

}  // namespace

class ImageTest : public GdiplusTest {
 protected:
  // Saves the 4 x 2 canvas (left half red, right half blue) with an encoder.
  TMemoryStream Saved(const std::u16string& mime, const EncoderParameters* params = nullptr) {
    GpGraphics* g = Canvas(4, 2);
    GpSolidFill* blue = nullptr;
    EXPECT_EQ(GdipCreateSolidFill(0xFF0000FF, &blue), Ok);
    EXPECT_EQ(GdipGraphicsClear(g, 0xFFFF0000), Ok);
    EXPECT_EQ(GdipFillRectangle(g, blue, 2, 0, 2, 2), Ok);
    GdipDeleteBrush(blue);
    TMemoryStream stream;
    const CLSID clsid = EncoderFor(mime);
    EXPECT_EQ(GdipSaveImageToStream(bitmap_, &stream, &clsid, params), Ok);
    // Saving leaves the position behind the written bytes, so rewind for callers that load from
    // the stream directly.
    stream.SetPosition(0);
    return stream;
  }

  static Status Load(const std::vector<Byte>& bytes, GpImage** image) {
    // The stream ends with this call while callers go on using the image, so a loaded image must
    // not need its stream any more.
    TMemoryStream stream{TBytes(bytes)};
    return GdipLoadImageFromStream(&stream, image);
  }
};

TEST_F(ImageTest, EncodersAreListedByMimeTypeWithoutGif) {
  const std::u16string present[] = {u"image/png", u"image/bmp", u"image/jpeg", u"image/tiff"};
  for (const auto& mime : present) EXPECT_NE(EncoderFor(mime), CLSID{}) << "missing encoder";
  // GIF pictures can be loaded, as a later test shows, but there is no encoder to save them.
  EXPECT_EQ(EncoderFor(u"image/gif"), CLSID{});
}

TEST_F(ImageTest, SavedImagesLoadBackWithTheirFormatAndPixels) {
  struct Case {
    std::u16string mime;
    GUID format;
    PixelFormat pixelFormat;
    // How far red and blue may be from 255. JPEG is lossy, and this 4 x 2 picture fits in one 8 x
    // 8 block where the two colours affect each other; the other formats must be exact.
    int tolerance;
  };
  const Case cases[] = {
      {u"image/png", ImageFormatPNG, PixelFormat32bppARGB, 0},
      {u"image/bmp", ImageFormatBMP, PixelFormat24bppRGB, 0},
      {u"image/jpeg", ImageFormatJPEG, PixelFormat24bppRGB, 60},
      {u"image/tiff", ImageFormatTIFF, PixelFormat32bppARGB, 0},
  };
  for (const Case& c : cases) {
    DropCanvas();
    TMemoryStream stream = Saved(c.mime);
    GpImage* image = nullptr;
    ASSERT_EQ(GdipLoadImageFromStream(&stream, &image), Ok);
    UINT width = 0;
    GUID format{};
    PixelFormat pixelFormat = 0;
    ASSERT_EQ(GdipGetImageWidth(image, &width), Ok);
    ASSERT_EQ(GdipGetImageRawFormat(image, &format), Ok);
    ASSERT_EQ(GdipGetImagePixelFormat(image, &pixelFormat), Ok);
    EXPECT_EQ(width, 4u);
    EXPECT_EQ(format, c.format);
    // The canvas has 32 bits per pixel, but BMP and JPEG come back with 24 and so without alpha.
    EXPECT_EQ(pixelFormat, c.pixelFormat);
    ARGB left = 0;
    ARGB right = 0;
    ASSERT_EQ(GdipBitmapGetPixel(image, 0, 0, &left), Ok);
    ASSERT_EQ(GdipBitmapGetPixel(image, 3, 1, &right), Ok);
    EXPECT_NEAR(Red(left), 255, c.tolerance);
    EXPECT_NEAR(Blue(right), 255, c.tolerance);
    GdipDisposeImage(image);
  }
}

TEST_F(ImageTest, JpegQualityParameterChangesTheSize) {
  UINT quality = 5;
  // One parameter with one value, passed by address.
  EncoderParameters params{1, {{EncoderQuality, 1, EncoderParameterValueTypeLong, &quality}}};
  const int64_t low = Saved(u"image/jpeg", &params).Size();
  DropCanvas();
  // The parameter block points at this variable, so changing it here is enough to change the next
  // save.
  quality = 100;
  const int64_t high = Saved(u"image/jpeg", &params).Size();
  EXPECT_LT(low, high);
}

TEST_F(ImageTest, DamagedTiffDirectoryIsRefused) {
  TMemoryStream stream = Saved(u"image/tiff");
  std::vector<Byte> bytes = stream.Bytes();
  // Byte 18 lies past the 8-byte TIFF header, among the pixels. A changed pixel is still a valid
  // picture, so the load must succeed.
  bytes[8 + 10] ^= 0xFF;  // pixel data may be anything
  GpImage* image = nullptr;
  ASSERT_EQ(Load(bytes, &image), Ok);
  GdipDisposeImage(image);
  // The header survives in the first 20 bytes, but the directory offset it holds now points past
  // the end of the data.
  bytes.resize(20);  // the directory is gone
  EXPECT_EQ(Load(bytes, &image), InvalidParameter);
}

// Each file holds red, green, blue over white, black and (128, 64, 32).
TEST_F(ImageTest, PicturesOrdinaryToolsWriteLoadWithTheirSizeAndPixels) {
  const struct {
    const char* name;
    GUID format;
  } cases[] = {
      {"topdown24.bmp", ImageFormatBMP}, {"topdown32.bmp", ImageFormatBMP}, {"lzw.tif", ImageFormatTIFF},
      {"deflate.tif", ImageFormatTIFF},  {"rgb16.tif", ImageFormatTIFF},
  };
  // Indexed as [y][x] with the top row first. The two rows differ in every column, so a picture
  // loaded upside down fails.
  const ARGB expected[2][3] = {{0xFFFF0000, 0xFF00FF00, 0xFF0000FF}, {0xFFFFFFFF, 0xFF000000, 0xFF804020}};
  for (const auto& c : cases) {
    GpImage* image = nullptr;
    ASSERT_EQ(Load(PictureFile(c.name), &image), Ok) << c.name;
    UINT width = 0;
    UINT height = 0;
    GUID format{};
    EXPECT_EQ(GdipGetImageWidth(image, &width), Ok);
    EXPECT_EQ(GdipGetImageHeight(image, &height), Ok);
    EXPECT_EQ(GdipGetImageRawFormat(image, &format), Ok);
    EXPECT_EQ(width, 3u) << c.name;
    EXPECT_EQ(height, 2u) << c.name;
    EXPECT_EQ(format, c.format) << c.name;
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) {
        ARGB color = 0;
        EXPECT_EQ(GdipBitmapGetPixel(image, x, y, &color), Ok);
        EXPECT_EQ(color, expected[y][x]) << c.name << " at " << x << "," << y;
      }
    }
    GdipDisposeImage(image);
  }
}

TEST_F(ImageTest, GifLoadsItsFirstFrameAsIndexed) {
  GpImage* image = nullptr;
  ASSERT_EQ(Load(kRedGif, &image), Ok);
  PixelFormat pixelFormat = 0;
  ASSERT_EQ(GdipGetImagePixelFormat(image, &pixelFormat), Ok);
  EXPECT_EQ(pixelFormat, PixelFormat8bppIndexed);
  // The format stays indexed, yet reading a pixel gives the palette's colour and not the index.
  ARGB color = 0;
  ASSERT_EQ(GdipBitmapGetPixel(image, 0, 0, &color), Ok);
  EXPECT_EQ(color, 0xFFFF0000u);
  GdipDisposeImage(image);
}

TEST_F(ImageTest, MalformedBytesGiveAStatus) {
  TMemoryStream png = Saved(u"image/png");
  // A PNG has an 8-byte signature and a 25-byte header chunk, so 30 bytes end inside that first
  // chunk, before any pixel data.
  std::vector<Byte> truncatedPng(png.Bytes().begin(), png.Bytes().begin() + 30);
  std::vector<Byte> badJpeg = {0xFF, 0xD8, 0xFF, 0x01, 0x00, 0x04, 0x00, 0x00, 0xFF, 0xD9};
  std::vector<Byte> hugeGif = kRedGif;
  // These bytes are the GIF's width and height, so it now claims 65535 x 65535 pixels. The loader
  // has to refuse the size, not try to provide for it.
  hugeGif[6] = hugeGif[7] = hugeGif[8] = hugeGif[9] = 0xFF;
  const std::vector<Byte> metafile = {0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0};
  const std::vector<Byte> empty;
  // Bytes that match no supported format give UnknownImageFormat. A recognised format with broken
  // content gives InvalidParameter, and so does empty input.
  struct Case {
    const char* name;
    std::vector<Byte> bytes;
    Status expected;
  };
  const Case cases[] = {
      {"truncated png", truncatedPng, InvalidParameter},
      {"jpeg with bad marker", badJpeg, InvalidParameter},
      {"metafile", metafile, UnknownImageFormat},
      {"noise", {1, 2, 3, 4, 5, 6}, UnknownImageFormat},
      {"empty", empty, InvalidParameter},
      {"gif with absurd sizes", hugeGif, InvalidParameter},
  };
  for (const Case& c : cases) {
    GpImage* image = nullptr;
    EXPECT_EQ(Load(c.bytes, &image), c.expected) << c.name;
    // A failed load must leave the caller's pointer null, so there is nothing to dispose of.
    EXPECT_EQ(image, nullptr) << c.name;
  }
}

TEST_F(ImageTest, ColourKeyMakesMatchingPixelsTransparent) {
  GpGraphics* g = Canvas(4, 1);
  GpBitmap* source = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromScan0(2, 1, 0, PixelFormat32bppARGB, nullptr, &source), Ok);
  ASSERT_EQ(GdipBitmapSetPixel(source, 0, 0, 0xFFFF0000), Ok);
  ASSERT_EQ(GdipBitmapSetPixel(source, 1, 0, 0xFF0000FF), Ok);
  GpImageAttributes* attributes = nullptr;
  ASSERT_EQ(GdipCreateImageAttributes(&attributes), Ok);
  // Alpha is not compared: a key with alpha 0 still matches opaque red.
  ASSERT_EQ(GdipSetImageAttributesColorKeys(attributes, ColorAdjustTypeDefault, 1, 0x00F00000, 0x00FF0000), Ok);
  ASSERT_EQ(GdipDrawImageRectRect(g, source, 0, 0, 2, 1, 0, 0, 2, 1, UnitPixel, attributes, nullptr, nullptr), Ok);
  // A pixel matches when each colour channel is within the key's range: red F0 to FF, green and
  // blue exactly 0. The red pixel is therefore skipped and the white canvas shows.
  EXPECT_EQ(Pixel(0, 0), 0xFFFFFFFFu);
  // Blue's red channel is 0, below the F0 limit, so this pixel is drawn unchanged.
  EXPECT_EQ(Pixel(1, 0), 0xFF0000FFu);
  EXPECT_EQ(GdipSetImageAttributesOutputChannel(attributes, ColorAdjustTypeDefault, 1, ColorChannelFlagsC),
            NotImplemented);
  GdipDisposeImageAttributes(attributes);
  GdipDisposeImage(source);
}

TEST_F(ImageTest, ColourMatrixAndThresholdAdjustDrawnPixels) {
  GpGraphics* g = Canvas(2, 1);
  GpBitmap* source = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromScan0(2, 1, 0, PixelFormat32bppARGB, nullptr, &source), Ok);
  ASSERT_EQ(GdipBitmapSetPixel(source, 0, 0, 0xFF808080), Ok);
  ASSERT_EQ(GdipBitmapSetPixel(source, 1, 0, 0xFF404040), Ok);
  GpImageAttributes* attributes = nullptr;
  ASSERT_EQ(GdipCreateImageAttributes(&attributes), Ok);
  ColorMatrix swap{};  // red takes blue's value, blue takes red's
  // The row is the input channel and the column the output, in the order red, green, blue, alpha.
  // So m[2][0] feeds blue into red, m[1][1] keeps green and m[3][3] keeps alpha, while row 4 holds
  // amounts added to the result.
  swap.m[2][0] = swap.m[1][1] = swap.m[0][2] = swap.m[3][3] = swap.m[4][4] = 1;
  swap.m[4][0] = 0.5f;  // and red is raised by half
  ASSERT_EQ(
      GdipSetImageAttributesColorMatrix(attributes, ColorAdjustTypeDefault, 1, &swap, nullptr, ColorMatrixFlagsDefault),
      Ok);
  // The threshold has to work on the matrix's result. If it came first, the second pixel's 0.25
  // would drop to 0 and the added 0.5 would leave a half red, not the full red expected below.
  ASSERT_EQ(GdipSetImageAttributesThreshold(attributes, ColorAdjustTypeDefault, 1, 0.4f), Ok);
  ASSERT_EQ(GdipDrawImageRectRect(g, source, 0, 0, 2, 1, 0, 0, 2, 1, UnitPixel, attributes, nullptr, nullptr), Ok);
  EXPECT_EQ(Pixel(0, 0), 0xFFFFFFFFu);  // 0.5 + 0.5 -> 1; 0.5 > 0.4 on each channel
  EXPECT_EQ(Pixel(1, 0), 0xFFFF0000u);  // red 0.25 + 0.5 passes; 0.25 does not
  GdipDisposeImageAttributes(attributes);
  GdipDisposeImage(source);
}

TEST_F(ImageTest, RemapTableAndGammaAdjustDrawnPixels) {
  GpGraphics* g = Canvas(2, 1);
  GpBitmap* source = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromScan0(2, 1, 0, PixelFormat32bppARGB, nullptr, &source), Ok);
  ASSERT_EQ(GdipBitmapSetPixel(source, 0, 0, 0xFFFF0000), Ok);
  ASSERT_EQ(GdipBitmapSetPixel(source, 1, 0, 0xFF808080), Ok);
  GpImageAttributes* attributes = nullptr;
  ASSERT_EQ(GdipCreateImageAttributes(&attributes), Ok);
  // The pair is the old colour, then the new one.
  const ColorMap redToGreen{0xFFFF0000, 0xFF00FF00};
  ASSERT_EQ(GdipSetImageAttributesRemapTable(attributes, ColorAdjustTypeDefault, 1, 1, &redToGreen), Ok);
  ASSERT_EQ(GdipSetImageAttributesGamma(attributes, ColorAdjustTypeDefault, 1, 2.0f), Ok);
  ASSERT_EQ(GdipDrawImageRectRect(g, source, 0, 0, 2, 1, 0, 0, 2, 1, UnitPixel, attributes, nullptr, nullptr), Ok);
  // Gamma leaves 0 and full scale unchanged, so the remapped green is exact even though both
  // adjustments are active.
  EXPECT_EQ(Pixel(0, 0), 0xFF00FF00u);
  EXPECT_NEAR(Red(Pixel(1, 0)), 64, 2);  // (128 / 255)^2 of full scale
  // The same curve applies to the channels, so grey stays grey.
  EXPECT_EQ(Red(Pixel(1, 0)), Blue(Pixel(1, 0)));
  GdipDisposeImageAttributes(attributes);
  GdipDisposeImage(source);
}

TEST_F(ImageTest, RotateFlipTurnsClockwise) {
  GpBitmap* image = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromScan0(2, 1, 0, PixelFormat32bppARGB, nullptr, &image), Ok);
  ASSERT_EQ(GdipBitmapSetPixel(image, 0, 0, 0xFFFF0000), Ok);
  ASSERT_EQ(GdipImageRotateFlip(image, Rotate90FlipNone), Ok);
  UINT width = 0;
  ASSERT_EQ(GdipGetImageWidth(image, &width), Ok);
  // The 2 x 1 picture has become 1 x 2. A turn the other way would give the same width, so the
  // pixel check below settles the direction.
  EXPECT_EQ(width, 1u);
  ARGB top = 0;
  ASSERT_EQ(GdipBitmapGetPixel(image, 0, 0, &top), Ok);
  EXPECT_EQ(top, 0xFFFF0000u);  // the left pixel turns to the top
  GdipDisposeImage(image);
}

TEST_F(ImageTest, Scan0PixelsAreCopiedInTheirFormat) {
  // 24-bit pixels are stored as blue, green, red, so the FF in the third byte makes the first
  // pixel red.
  const Byte bgr[6] = {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00};  // red, blue
  GpBitmap* image = nullptr;
  // The stride is the row's 6 bytes rounded up to a multiple of four.
  ASSERT_EQ(GdipCreateBitmapFromScan0(2, 1, 8, PixelFormat24bppRGB, const_cast<Byte*>(bgr), &image), Ok);
  ARGB color = 0;
  ASSERT_EQ(GdipBitmapGetPixel(image, 1, 0, &color), Ok);
  EXPECT_EQ(color, 0xFF0000FFu);
  // Column 2 is one past the last; reading it is an error and does not wrap or clamp.
  EXPECT_EQ(GdipBitmapGetPixel(image, 2, 0, &color), InvalidParameter);
  GdipDisposeImage(image);
}

// A picture drawn at its own size covers one pixel per image pixel, whatever
// resolution its file records (a 4 x 2 bitmap saved at 72 dpi).
TEST_F(ImageTest, PictureAtItsOwnSizeCoversItsPixels) {
  std::vector<Byte> bytes = Saved(u"image/bmp").Bytes();
  for (size_t at : {size_t{38}, size_t{42}}) {  // pixels per metre, x and y
    // 2835 * 0.0254 metres to the inch is 72.01 dpi.
    const uint32_t perMetre = 2835;
    // BMP fields are little-endian, so the lowest byte goes first: 2835 is 0x0B13, stored as 13 0B
    // 00 00.
    for (int i = 0; i < 4; ++i) bytes[at + i] = Byte(perMetre >> (8 * i));
  }
  GpImage* image = nullptr;
  ASSERT_EQ(Load(bytes, &image), Ok);
  REAL dpi = 0;
  ASSERT_EQ(GdipGetImageHorizontalResolution(image, &dpi), Ok);
  // Make sure the changed fields were read; otherwise the drawing below would prove nothing about
  // resolution.
  ASSERT_NEAR(dpi, 72, 0.1);
  // Saved left its 4 x 2 canvas in the fixture, so release it before making the larger one.
  DropCanvas();
  GpGraphics* g = Canvas(10, 10);
  // Drawn at (1, 1), the picture must cover columns 1 to 4 and rows 1 to 2. If its 72 dpi were
  // scaled to a 96 dpi canvas it would be 4 * 96 / 72 = 5.3 columns wide and spill into column 5.
  ASSERT_EQ(GdipDrawImageI(g, image, 1, 1), Ok);
  EXPECT_GE(Blue(Pixel(4, 2)), 250) << "the last column";
  EXPECT_EQ(Pixel(5, 2), 0xFFFFFFFFu) << "nothing beyond it";
  EXPECT_EQ(Pixel(2, 3), 0xFFFFFFFFu) << "nothing below the last row";
  GdipDisposeImage(image);
}
