// Memory contexts, compatible bitmaps, 32-bit sections and block transfers.
#include <gtest/gtest.h>

#include "tests/platform/gdi/Canvas.h"

namespace {

// A memory context with a bitmap selected, both freed at the end.
struct Memory {
  // Takes over the bitmap: the caller passes a fresh one and must not delete it.
  explicit Memory(HBITMAP created) : dc(CreateCompatibleDC(nullptr)), bitmap(created) {
    old = SelectObject(dc, AsObject(bitmap));
  }
  ~Memory() {
    // The former bitmap goes back first, because a bitmap that is still selected cannot be
    // deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(AsObject(bitmap));
  }
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
};

// A positive height asks for bottom-up rows and a negative one for top-down rows. Header fields
// not set here stay zero.
BITMAPINFO SectionInfo(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biBitCount = 32;
  return info;
}

TEST(MemoryDc, CompatibleBitmapBlitsToTheScreen) {
  Canvas screen(20, 20);
  Memory memory(CreateCompatibleBitmap(screen.Dc(), 8, 8));
  Fill(memory.dc, RECT{0, 0, 8, 8}, kRed);
  // The blue corner marks the origin, so a flipped or shifted copy would show.
  Fill(memory.dc, RECT{0, 0, 2, 2}, kBlue);
  ASSERT_TRUE(BitBlt(screen.Dc(), 5, 6, 8, 8, memory.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(screen.Ink(), QRect(5, 6, 8, 8));
  EXPECT_EQ(screen.At(5, 6), kBlue);
  // Eight pixels from (5, 6) end at (12, 13), so this is the last pixel copied.
  EXPECT_EQ(screen.At(12, 13), kRed);
  BITMAP info;
  ASSERT_EQ(GetObject(AsObject(memory.bitmap), sizeof(info), &info), static_cast<int>(sizeof(BITMAP)));
  EXPECT_EQ(info.bmWidth, 8);
  EXPECT_EQ(info.bmBitsPixel, 32);
}

TEST(MemoryDc, ABitmapIsSelectedIntoOneContextOnly) {
  HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 4, 4);
  HDC first = CreateCompatibleDC(nullptr);
  HDC second = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(first, AsObject(bitmap));
  ASSERT_NE(old, nullptr);
  // While the first context holds the bitmap, a second selection gives null and deletion fails.
  // Both work again once it is let go.
  EXPECT_EQ(SelectObject(second, AsObject(bitmap)), nullptr);
  EXPECT_FALSE(DeleteObject(AsObject(bitmap)));
  SelectObject(first, old);
  EXPECT_NE(SelectObject(second, AsObject(bitmap)), nullptr);
  DeleteDC(second);  // deleting the context lets go of its bitmap
  EXPECT_TRUE(DeleteObject(AsObject(bitmap)));
  DeleteDC(first);
}

TEST(Sections, PixelPointerSeesDrawingAndDrawingSeesThePointer) {
  // With height -4 the drawn top row is the first row in memory. With height 4 the rows are stored
  // from the bottom up, so the drawn top row is memory row 3 and starts at index 12.
  struct Case {
    int height;  // positive: bottom-up rows
    int firstRowOfDrawing;
  };
  for (const Case c : {Case{-4, 0}, Case{4, 3}}) {
    BITMAPINFO info = SectionInfo(4, c.height);
    void* bits = nullptr;
    Memory memory(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    ASSERT_NE(bits, nullptr);
    auto* pixels = static_cast<uint32_t*>(bits);
    Fill(memory.dc, RECT{0, 0, 4, 1}, kRed);  // top row as drawn
    // The mask drops the unused top byte. Red is 0xFF0000 in memory, the reverse of the byte order
    // in a COLORREF.
    EXPECT_EQ(pixels[c.firstRowOfDrawing * 4] & 0xFFFFFF, 0xFF0000u) << c.height;
    // Gives memory row 3 or 0, which is drawn row 3 in both cases; with column 1 the pixel is
    // expected at (1, 3).
    const int otherRow = 3 - c.firstRowOfDrawing;
    pixels[otherRow * 4 + 1] = 0xFF0000FF;  // blue, in the bottom row as drawn
    Canvas screen(4, 4);
    BitBlt(screen.Dc(), 0, 0, 4, 4, memory.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(screen.At(0, 0), kRed) << c.height;
    EXPECT_EQ(screen.At(1, 3), kBlue) << c.height;
    EXPECT_EQ(GetPixel(memory.dc, 1, 3), kBlue) << c.height;
    DIBSECTION section;
    ASSERT_EQ(GetObject(AsObject(memory.bitmap), sizeof(section), &section), static_cast<int>(sizeof(DIBSECTION)));
    // The section reports the same pointer that its creation returned, and the height keeps its
    // sign.
    EXPECT_EQ(section.dsBm.bmBits, bits);
    EXPECT_EQ(section.dsBmih.biHeight, c.height);
  }
}

TEST(Sections, UnsupportedRequestsAreRefused) {
  BITMAPINFO info = SectionInfo(4, 4);
  // Starts non-null so that the check shows a refused request clearing the pointer.
  void* bits = &info;
  info.bmiHeader.biBitCount = 24;
  EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(bits, nullptr);
  info = SectionInfo(0, 4);
  EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  // 2^20 by 2^20 pixels of 4 bytes make 2^42 bytes, which would wrap to 0 in 32 bits; the size has
  // to be refused, not truncated.
  info = SectionInfo(1 << 20, 1 << 20);
  EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(nullptr, -5, 3), nullptr);
}

TEST(Blits, RasterOperations) {
  // The operations work bit by bit on each channel. In the SRCAND row red is 0xF0 & 0x3C = 0x30,
  // and in the SRCINVERT row 0xFF ^ 0x0F = 0xF0. NOTSRCCOPY ignores the destination, DSTINVERT the
  // source and BLACKNESS both, so those rows carry values that must not show through.
  struct Case {
    DWORD rop;
    COLORREF destination;
    COLORREF source;
    COLORREF expected;
  };
  const Case cases[] = {
      {SRCCOPY, RGB(10, 20, 30), RGB(200, 100, 50), RGB(200, 100, 50)},
      {SRCAND, RGB(0xF0, 0x0F, 0xFF), RGB(0x3C, 0xFF, 0x00), RGB(0x30, 0x0F, 0x00)},
      {SRCPAINT, RGB(0xF0, 0x0F, 0x00), RGB(0x0C, 0x00, 0x11), RGB(0xFC, 0x0F, 0x11)},
      {SRCINVERT, RGB(0xFF, 0x00, 0x0F), RGB(0x0F, 0x0F, 0x0F), RGB(0xF0, 0x0F, 0x00)},
      {NOTSRCCOPY, RGB(1, 2, 3), RGB(0xFF, 0x00, 0x0F), RGB(0x00, 0xFF, 0xF0)},
      {BLACKNESS, RGB(1, 2, 3), RGB(9, 9, 9), RGB(0, 0, 0)},
      {DSTINVERT, RGB(0xFF, 0x00, 0x0F), RGB(9, 9, 9), RGB(0x00, 0xFF, 0xF0)},
  };
  for (const Case& c : cases) {
    Canvas screen(4, 4);
    Fill(screen.Dc(), RECT{0, 0, 4, 4}, c.destination);
    Memory memory(CreateCompatibleBitmap(nullptr, 4, 4));
    Fill(memory.dc, RECT{0, 0, 4, 4}, c.source);
    ASSERT_TRUE(BitBlt(screen.Dc(), 0, 0, 4, 4, memory.dc, 0, 0, c.rop)) << std::hex << c.rop;
    EXPECT_EQ(screen.At(2, 2), c.expected) << std::hex << c.rop;
  }
}

TEST(Blits, StretchAndMirror) {
  Memory memory(CreateCompatibleBitmap(nullptr, 2, 1));
  SetPixel(memory.dc, 0, 0, kRed);
  SetPixel(memory.dc, 1, 0, kBlue);
  Canvas screen(8, 4);
  // Doubling both sides turns each source pixel into a 2 x 2 block: red in columns 0 and 1, blue
  // in 2 and 3.
  ASSERT_TRUE(StretchBlt(screen.Dc(), 0, 0, 4, 2, memory.dc, 0, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(screen.At(0, 0), kRed);
  EXPECT_EQ(screen.At(1, 1), kRed);
  EXPECT_EQ(screen.At(3, 1), kBlue);
  // A negative destination width mirrors.
  ASSERT_TRUE(StretchBlt(screen.Dc(), 8, 2, -2, 1, memory.dc, 0, 0, 2, 1, SRCCOPY));
  // Width -2 from x = 8 covers columns 7 and 6, so the left source pixel, red, lands in column 7.
  EXPECT_EQ(screen.At(6, 2), kBlue);
  EXPECT_EQ(screen.At(7, 2), kRed);
}

TEST(Blits, MonochromeSourceTakesTextAndBackgroundColours) {
  // The leftmost pixel is the highest bit: 0x40 starts with the bits 0 and 1. The second byte pads
  // the row to 16 bits.
  const uint8_t rows[] = {0x40, 0x00};  // one row, 2 pixels: black, white
  Memory mask(CreateBitmap(2, 1, 1, 1, rows));
  Canvas screen(2, 1);
  // The colours come from the destination context: 0 bits take its text colour and 1 bits its
  // background colour.
  SetTextColor(screen.Dc(), kRed);
  SetBkColor(screen.Dc(), kBlue);
  BitBlt(screen.Dc(), 0, 0, 2, 1, mask.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(screen.At(0, 0), kRed);
  EXPECT_EQ(screen.At(1, 0), kBlue);
}

TEST(Blits, AlphaBlendWithConstantAndPerPixelAlpha) {
  BITMAPINFO info = SectionInfo(2, -1);
  void* bits = nullptr;
  Memory memory(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  auto* pixels = static_cast<uint32_t*>(bits);
  // Both pixels have zero colour channels, so only the alpha byte can make the results differ.
  pixels[0] = 0xFF000000;  // opaque black
  pixels[1] = 0x00000000;  // fully transparent
  Canvas screen(2, 2);
  BLENDFUNCTION perPixel{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ASSERT_TRUE(AlphaBlend(screen.Dc(), 0, 0, 2, 1, memory.dc, 0, 0, 2, 1, perPixel));
  EXPECT_EQ(screen.At(0, 0), kBlack);
  EXPECT_EQ(screen.At(1, 0), kWhite);
  // Without AC_SRC_ALPHA only the constant counts: black at 128 of 255 over white leaves about
  // 127, with 2 allowed for rounding. Row 1 is used because it is still white.
  BLENDFUNCTION half{AC_SRC_OVER, 0, 128, 0};
  ASSERT_TRUE(AlphaBlend(screen.Dc(), 0, 1, 1, 1, memory.dc, 0, 0, 1, 1, half));
  EXPECT_NEAR(GetRValue(screen.At(0, 1)), 127, 2);
  // Two columns from x = 1 would end at 3 in a bitmap 2 wide; the call fails instead of clipping.
  EXPECT_FALSE(AlphaBlend(screen.Dc(), 0, 0, 2, 1, memory.dc, 1, 0, 2, 1, half));  // outside the source
}

TEST(Bitmaps, DibitsRoundTripInBothRowOrders) {
  Memory memory(CreateCompatibleBitmap(nullptr, 2, 2));
  SetPixel(memory.dc, 0, 0, kRed);
  SetPixel(memory.dc, 1, 1, kBlue);
  Canvas screen(1, 1);
  BITMAPINFO info = SectionInfo(2, 2);
  uint32_t bottomUp[4] = {};
  ASSERT_EQ(GetDIBits(screen.Dc(), memory.bitmap, 0, 2, bottomUp, &info, DIB_RGB_COLORS), 2);
  // Index 1 is column 1 of the bottom row, the blue pixel; index 2 is column 0 of the top row, the
  // red one.
  EXPECT_EQ(bottomUp[1] & 0xFFFFFF, 0x0000FFu);  // the bottom row comes first
  EXPECT_EQ(bottomUp[2] & 0xFFFFFF, 0xFF0000u);
  // Green goes to the top left and zeros elsewhere, so the blue pixel at (1, 1) must turn black.
  // The bitmap is still selected, so GetPixel also shows that the context sees the new bits.
  const uint32_t topDown[4] = {0x00FF00, 0, 0, 0};
  BITMAPINFO downInfo = SectionInfo(2, -2);
  ASSERT_EQ(SetDIBits(screen.Dc(), memory.bitmap, 0, 2, topDown, &downInfo, DIB_RGB_COLORS), 2);
  EXPECT_EQ(GetPixel(memory.dc, 0, 0), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(memory.dc, 1, 1), kBlack);
}

}  // namespace
