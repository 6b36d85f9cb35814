/*
 * Checks the bitmap code by taking its output apart independently: BMP headers are read at fixed
 * offsets, PNG files are split into chunks with their CRCs verified, and the pixel rows are
 * inflated by zlib itself. Most tests build a small bitmap, fill it with known colours, convert it
 * with AsBmpStr or AsPngStr and compare bytes. The others cover gray levels, colour reduction,
 * zooming and saving to disk.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "crashreport/delivery/kovNVBitmap.h"
#include "crashreport/foundation/kovZip.h"
#include "platform/rtl/Unicode.h"

namespace {

// PNG stores numbers with the high byte first. The inner cast to uint8_t keeps bytes above 0x7F
// from being sign-extended into the upper bits.
uint32_t Be32(const AnsiString& data, size_t at) {
  return uint32_t(uint8_t(data[at])) << 24 | uint32_t(uint8_t(data[at + 1])) << 16 |
         uint32_t(uint8_t(data[at + 2])) << 8 | uint8_t(data[at + 3]);
}
// BMP headers have the low byte first, the reverse of PNG.
uint32_t Le32(const AnsiString& data, size_t at) {
  return uint32_t(uint8_t(data[at])) | uint32_t(uint8_t(data[at + 1])) << 8 | uint32_t(uint8_t(data[at + 2])) << 16 |
         uint32_t(uint8_t(data[at + 3])) << 24;
}

struct TChunk {
  std::string type;
  AnsiString data;
};

// The chunks of a PNG file, their CRCs checked.
std::vector<TChunk> Chunks(const AnsiString& png) {
  std::vector<TChunk> chunks;
  EXPECT_EQ(png.substr(0, 8), AnsiString("\x89PNG\r\n\x1a\n"));
  // Besides its data a chunk takes 12 bytes: 4 for the length, 4 for the type and 4 for the CRC.
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint32_t length = Be32(png, at);
    // Type and data are cut out together because the CRC covers both, but not the length.
    const AnsiString typed = png.substr(at + 4, 4 + length);
    // CalcCrc32 leaves the final inversion to its caller, hence the XOR on the result.
    EXPECT_EQ(Be32(png, at + 8 + length), CalcCrc32(0xFFFFFFFFu, typed.data(), typed.size()) ^ 0xFFFFFFFFu);
    chunks.push_back({typed.substr(0, 4), typed.substr(4)});
    at += 12 + length;
  }
  return chunks;
}

// The filtered rows inside the IDAT stream, inflated by zlib itself.
std::vector<uint8_t> Rows(const AnsiString& idat, size_t expected) {
  // expected has to count one filter byte per row on top of the pixel bytes.
  std::vector<uint8_t> rows(expected);
  uLongf length = uLongf(expected);
  EXPECT_EQ(uncompress(rows.data(), &length, reinterpret_cast<const Bytef*>(idat.data()), uLong(idat.size())), Z_OK);
  EXPECT_EQ(length, expected);
  return rows;
}

// Pixels take four bytes in the order blue, green, red; the fourth is left as it was.
void Fill(TINVBitmap& bitmap, uint8_t blue, uint8_t green, uint8_t red) {
  for (int32_t y = 0; y < bitmap.GetHeight(); ++y)
    for (int32_t x = 0; x < bitmap.GetWidth(); ++x) {
      uint8_t* p = bitmap.Row(y) + x * 4;
      p[0] = blue, p[1] = green, p[2] = red;
    }
}

}  // namespace

TEST(BitmapTest, ABmpOfTwoByTwoPixelsHasBothHeaders) {
  INVBitmap bitmap = TINVBitmap::Create(2, 2);
  ASSERT_TRUE(bitmap);
  const AnsiString bmp = bitmap->AsBmpStr();
  // 14 bytes of file header, 40 of info header and 2 x 2 x 4 = 16 of pixels; the pixels therefore
  // start at 54.
  ASSERT_EQ(bmp.size(), 70u);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(Le32(bmp, 2), 70u);
  EXPECT_EQ(Le32(bmp, 10), 54u);
  EXPECT_EQ(Le32(bmp, 14), 40u);
  EXPECT_EQ(Le32(bmp, 18), 2u);
  EXPECT_EQ(Le32(bmp, 34), 16u);
  EXPECT_FALSE(TINVBitmap::Create(0, 5));
}

TEST(BitmapTest, AOnePixelPngHas256ColoursAndOneRowOfTwoBytes) {
  INVBitmap bitmap = TINVBitmap::Create(1, 1);
  Fill(*bitmap, 0x30, 0x60, 0x90);
  const AnsiString png = bitmap->AsPngStr(pf256Colors);
  const std::vector<TChunk> chunks = Chunks(png);
  ASSERT_EQ(chunks.size(), 4u);
  EXPECT_EQ(chunks[0].type, "IHDR");
  // The explicit length of 13 is needed because the literal holds zero bytes. It reads: width 1,
  // height 1, 8 bits per pixel, palette colour.
  EXPECT_EQ(chunks[0].data, AnsiString("\0\0\0\1\0\0\0\1\x08\x03\0\0\0", 13));
  EXPECT_EQ(chunks[1].type, "PLTE");
  ASSERT_EQ(chunks[1].data.size(), 768u);
  // The palette is red first, the reverse of the bitmap's own order.
  EXPECT_EQ(chunks[1].data.substr(0, 3), "\x90\x60\x30");
  EXPECT_EQ(chunks[2].type, "IDAT");
  EXPECT_EQ(chunks[2].data.substr(0, 2), "\x78\x01");
  // One filter byte of 0, then palette index 0 for the pixel.
  EXPECT_EQ(Rows(chunks[2].data, 2), (std::vector<uint8_t>{0, 0}));
  EXPECT_EQ(chunks[3].type, "IEND");
  EXPECT_TRUE(chunks[3].data.empty());
}

TEST(BitmapTest, GrayLevelsTakeTheNearestAndTheFirstOnATie) {
  struct Case {
    uint8_t gray, index;
  } cases[] = {{255, 15}, {0, 0}, {40, 1}, {41, 2}, {248, 14}, {249, 15}, {234, 13}};
  for (const Case& c : cases) EXPECT_EQ(GrayLevelIndex(c.gray), c.index) << int(c.gray);
  EXPECT_EQ(GrayOf(255, 255, 255), 255);
  EXPECT_EQ(GrayOf(0, 0, 255), 76);  // 77 x 255 / 256
}

TEST(BitmapTest, AGrayPngPacksTwoPixelsPerByteAndLeavesTheBitmapInColour) {
  INVBitmap bitmap = TINVBitmap::Create(3, 2);
  Fill(*bitmap, 255, 255, 255);
  // Row counts from the bottom, so row 1 of two is the top one. Its red of 200 gives gray 77 x 200
  // / 256 = 60.
  bitmap->Row(1)[0] = 0, bitmap->Row(1)[1] = 0, bitmap->Row(1)[2] = 200;  // top-left pixel red
  const std::vector<uint8_t> before = bitmap->Bits();
  const std::vector<TChunk> chunks = Chunks(bitmap->AsPngStr(pf16Grays));
  ASSERT_EQ(chunks.size(), 4u);
  EXPECT_EQ(uint8_t(chunks[0].data[8]), 4);
  EXPECT_EQ(chunks[1].data.size(), 48u);
  // Top row first: red (gray 60, level 2), white, white; then three whites.
  EXPECT_EQ(Rows(chunks[2].data, 6), (std::vector<uint8_t>{0, 0x2F, 0xF0, 0, 0xFF, 0xF0}));
  EXPECT_EQ(bitmap->Bits(), before);
}

TEST(BitmapTest, ASizeGoalFallsBackToGraysOnlyWhenThatIsShorter) {
  INVBitmap noisy = TINVBitmap::Create(300, 300);
  uint32_t seed = 1;
  // Noise hardly compresses, so 90000 pixels at one byte each stay above the 50 KB goal; at half a
  // byte they take about 45 KB.
  for (uint8_t& byte : const_cast<std::vector<uint8_t>&>(noisy->Bits()))
    byte = uint8_t((seed = seed * 1103515245 + 12345) >> 16);
  const std::vector<uint8_t> before = noisy->Bits();
  const AnsiString colour = noisy->AsPngStr(pf256Colors);
  ASSERT_GT(colour.size(), 51200u);
  const AnsiString limited = noisy->AsPngStr(pf50kb);
  EXPECT_LT(limited.size(), colour.size());
  // A bit depth of 4 shows that the gray version was chosen.
  EXPECT_EQ(uint8_t(Chunks(limited)[0].data[8]), 4);
  EXPECT_EQ(noisy->Bits(), before);
  // The colour version already meets the larger goal, so it comes back unchanged.
  EXPECT_EQ(noisy->AsPngStr(pf300kb), colour);
}

TEST(BitmapTest, TheQuantiserFindsEachOfAFewColours) {
  INVBitmap bitmap = TINVBitmap::Create(4, 1);
  // Given blue first, so the first entry is red; the comparison below swaps the order for the
  // palette.
  const uint8_t colours[4][3] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {255, 255, 255}};
  for (int x = 0; x < 4; ++x)
    for (int c = 0; c < 3; ++c) bitmap->Row(0)[x * 4 + c] = colours[x][c];
  const TPngPalette palette = QuantizeColors(*bitmap);
  for (const auto& colour : colours) {
    bool found = false;
    for (size_t e = 0; e < 256; ++e)
      found |= palette[e * 3] == colour[2] && palette[e * 3 + 1] == colour[1] && palette[e * 3 + 2] == colour[0];
    EXPECT_TRUE(found);
  }
}

TEST(BitmapTest, ZoomKeepsTheAspectRatioAndAFlatColour) {
  INVBitmap bitmap = TINVBitmap::Create(1000, 500);
  Fill(*bitmap, 10, 120, 240);
  // The result is the largest size of the same shape inside the box: 1000 x 500 into 200 x 200
  // scales by 0.2 to 200 x 100. Enlarging works too.
  struct Case {
    int32_t w, h, expectW, expectH;
  } cases[] = {{200, 200, 200, 100}, {100, 400, 100, 50}, {2000, 1000, 2000, 1000}};
  for (const Case& c : cases) {
    INVBitmap zoomed = bitmap->Zoom(c.w, c.h);
    ASSERT_TRUE(zoomed);
    EXPECT_EQ(zoomed->GetWidth(), c.expectW);
    EXPECT_EQ(zoomed->GetHeight(), c.expectH);
    const uint8_t* centre = zoomed->Row(c.expectH / 2) + c.expectW / 2 * 4;
    // A flat colour may shift by one step through rounding when pixels are blended.
    EXPECT_NEAR(centre[0], 10, 1);
    EXPECT_NEAR(centre[1], 120, 1);
    EXPECT_NEAR(centre[2], 240, 1);
    EXPECT_EQ(centre[3], 0);
  }
}

TEST(BitmapTest, SavedFilesHoldTheStringsAndAFailedSaveLeavesNoFile) {
  namespace fs = std::filesystem;
  INVBitmap bitmap = TINVBitmap::Create(2, 3);
  const fs::path folder = fs::temp_directory_path() / ("kovbitmap" + std::to_string(getpid()));
  fs::create_directories(folder);
  const String png = Utf8ToString((folder / "shot.png").string());
  ASSERT_TRUE(bitmap->SavePng(png, pf256Colors));
  std::ifstream in(folder / "shot.png", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  // This also needs the encoder to give the same bytes on a second run.
  EXPECT_EQ(bytes.str(), bitmap->AsPngStr(pf256Colors));
  // The folder "missing" was never created, so the file cannot be opened.
  EXPECT_FALSE(bitmap->SaveBmp(Utf8ToString((folder / "missing" / "shot.bmp").string())));
  fs::remove_all(folder);
}
