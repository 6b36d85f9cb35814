// The report bitmap drawn onto and read from the platform's device
// contexts, and loaded from BMP files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "crashreport/vcl/kovNVBitmapDc.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/graphics/GraphicsPictures.h"

namespace {

namespace fs = std::filesystem;

// Three pixels across two rows: red, green, blue over white, gray, black.
INVBitmap Sample() {
  // Row 0 is the bottom row, so the upper pixels go into row 1. Pixels are blue, green, red and a
  // fourth byte left at zero.
  INVBitmap bitmap = TINVBitmap::Create(3, 2);
  const uint8_t top[] = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};
  const uint8_t bottom[] = {255, 255, 255, 0, 128, 128, 128, 0, 0, 0, 0, 0};
  std::memcpy(bitmap->Row(1), top, sizeof top);
  std::memcpy(bitmap->Row(0), bottom, sizeof bottom);
  return bitmap;
}

fs::path TempFile(const std::string& name) {
  // The process id keeps test programs running at the same time from sharing a file.
  return fs::temp_directory_path() / ("kovbmp" + std::to_string(getpid()) + name);
}

}  // namespace

TEST(BitmapDcTest, DrawingAndReadingBackKeepEveryPixel) {
  TBitmap canvas(6, 5);
  HDC dc = canvas.Canvas()->Handle();
  const INVBitmap sample = Sample();
  // The sample covers x 2 to 4 and y 1 to 2 of the canvas, so its gray middle pixel in the lower
  // row lands on 3, 2.
  ASSERT_TRUE(DrawBitmap(*sample, dc, 2, 1));
  EXPECT_EQ(GetPixel(dc, 2, 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 4, 1), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 3, 2), RGB(128, 128, 128));
  // One pixel left of the sample, still the white of a new canvas.
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 255, 255));  // around it nothing changed
  const INVBitmap back = CaptureDcArea(dc, 2, 1, 3, 2);
  ASSERT_TRUE(back);
  // Compares whole pixels, so the unused fourth byte must come back as zero too.
  EXPECT_EQ(back->Bits(), sample->Bits());
}

TEST(BitmapDcTest, ABmpFileIsLoadedAtItsFullSize) {
  const fs::path saved = TempFile("saved.bmp");
  ASSERT_TRUE(Sample()->SaveBmp(Utf8ToString(saved.string())));
  const INVBitmap loaded = LoadBitmapFile(Utf8ToString(saved.string()));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Bits(), Sample()->Bits());

  // A 24-bit file stored top-down, its one row padded to four bytes.
  const fs::path topDown = TempFile("topdown.bmp");
  // The size field 0x3E is 62 bytes: 14 for this header, 40 for the next and 8 of pixels. Pixel
  // data starts at 0x36, which is 54. The explicit length is needed because the literal contains
  // zeros.
  std::string file("BM\x3e\0\0\0\0\0\0\0\x36\0\0\0", 14);
  std::string header(40, '\0');
  // Header size, width and height; the negative height is what marks the rows as stored top-down.
  const int32_t fields[] = {40, 2, -1};
  std::memcpy(header.data(), fields, sizeof fields);
  header[12] = 1;   // planes
  header[14] = 24;  // bits per pixel
  // Two pixels of three bytes make six, and two zeros pad the row to a multiple of four.
  file += header + std::string("\x10\x20\x30\x40\x50\x60\0\0", 8);
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // loaded.
  std::ofstream(topDown, std::ios::binary) << file;
  const INVBitmap narrow = LoadBitmapFile(Utf8ToString(topDown.string()));
  ASSERT_TRUE(narrow);
  EXPECT_EQ(narrow->GetWidth(), 2);
  EXPECT_EQ(narrow->GetHeight(), 1);
  // The row padding is gone, and each pixel has been widened from three bytes to four.
  EXPECT_EQ(std::vector<uint8_t>(narrow->Bits().begin(), narrow->Bits().end()),
            (std::vector<uint8_t>{0x10, 0x20, 0x30, 0, 0x40, 0x50, 0x60, 0}));

  const fs::path broken = TempFile("broken.bmp");
  // The right signature with no usable header behind it, which shows that the first two bytes
  // alone don't make a file acceptable.
  std::ofstream(broken, std::ios::binary) << "BM not a picture";
  EXPECT_FALSE(LoadBitmapFile(Utf8ToString(broken.string())));
  // A missing file gives an empty result like a broken one, not an exception.
  EXPECT_FALSE(LoadBitmapFile(Utf8ToString(TempFile("missing.bmp").string())));
  for (const fs::path& path : {saved, topDown, broken}) fs::remove(path);
}
