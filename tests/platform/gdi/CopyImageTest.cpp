// CopyImage: bitmaps and icons copied at their size or stretched.
#include <gtest/gtest.h>

#include "tests/platform/gdi/Canvas.h"

namespace {

// Inside this namespace these hide the constants of the same name and value from Canvas.h.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A 4 x 2 bitmap, red on the left half and blue on the right.
HBITMAP TwoColourBitmap() {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 2);
  HGDIOBJ old = SelectObject(dc, AsObject(bitmap));
  // The right edge is exclusive: left 0 fills columns 0 and 1, left 2 fills columns 2 and 3.
  for (auto [left, colour] : {std::pair{0, kRed}, std::pair{2, kBlue}}) {
    RECT half{left, 0, left + 2, 2};
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &half, brush);
    DeleteObject(AsObject(brush));
  }
  // Selecting the old bitmap back frees the new one for use in other contexts. The caller owns the
  // result and has to delete it.
  SelectObject(dc, old);
  DeleteDC(dc);
  return bitmap;
}

// Selects the bitmap into a context of its own, so it must not be selected anywhere else at the
// time.
COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, AsObject(bitmap));
  COLORREF colour = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return colour;
}

SIZE SizeOf(HBITMAP bitmap) {
  BITMAP info;
  GetObject(AsObject(bitmap), sizeof info, &info);
  return SIZE{info.bmWidth, info.bmHeight};
}

TEST(CopyImage, BitmapsAreCopiedOrStretched) {
  HBITMAP original = TwoColourBitmap();
  auto stretched = static_cast<HBITMAP>(CopyImage(original, IMAGE_BITMAP, 8, 4, 0));
  ASSERT_NE(stretched, nullptr);
  EXPECT_EQ(SizeOf(stretched).cx, 8);
  EXPECT_EQ(SizeOf(stretched).cy, 4);
  // At double size red fills columns 0 to 3 and blue 4 to 7; both samples lie away from the seam.
  EXPECT_EQ(PixelOf(stretched, 1, 1), kRed);
  EXPECT_EQ(PixelOf(stretched, 6, 2), kBlue);
  // The same size asked with LR_COPYRETURNORG gives the original back; 0 means the own size.
  EXPECT_EQ(CopyImage(original, IMAGE_BITMAP, 4, 2, LR_COPYRETURNORG), original);
  auto copy = static_cast<HBITMAP>(CopyImage(original, IMAGE_BITMAP, 0, 0, 0));
  EXPECT_NE(copy, original);
  EXPECT_EQ(SizeOf(copy).cx, 4);
  EXPECT_EQ(PixelOf(copy, 3, 1), kBlue);
  // LR_COPYDELETEORG frees the original.
  auto moved = static_cast<HBITMAP>(CopyImage(original, IMAGE_BITMAP, 2, 2, LR_COPYDELETEORG));
  // Type 0 is the answer for a handle that no longer exists, which is why the original is not in
  // the clean-up list below.
  EXPECT_EQ(GetObjectType(AsObject(original)), 0u);
  EXPECT_EQ(SizeOf(moved).cx, 2);
  for (HBITMAP bitmap : {stretched, copy, moved}) DeleteObject(AsObject(bitmap));
}

TEST(CopyImage, IconsKeepTheirMaskAndRefuseTheWrongType) {
  HBITMAP colour = TwoColourBitmap();
  HBITMAP mask = CreateBitmap(4, 2, 1, 1, nullptr);  // all black: every pixel shown
  ICONINFO info;
  info.hbmColor = colour;
  info.hbmMask = mask;
  // The icon gets its own copies, so both source bitmaps still belong to the test. GetIconInfo
  // likewise hands out new bitmaps, which are deleted at the end with them.
  HICON icon = CreateIconIndirect(&info);
  ASSERT_NE(icon, nullptr);
  auto big = static_cast<HICON>(CopyImage(icon, IMAGE_ICON, 16, 8, 0));
  ASSERT_NE(big, nullptr);
  ICONINFO bigInfo;
  ASSERT_TRUE(GetIconInfo(big, &bigInfo));
  EXPECT_EQ(SizeOf(bigInfo.hbmColor).cx, 16);
  // Four times the size puts blue in columns 8 to 15.
  EXPECT_EQ(PixelOf(bigInfo.hbmColor, 14, 4), kBlue);
  EXPECT_EQ(CopyImage(icon, IMAGE_BITMAP, 0, 0, 0), nullptr);  // an icon is not a bitmap
  // Read straight after the failed call, before another call can change the code.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(CopyImage(colour, IMAGE_ICON, 0, 0, 0), nullptr);
  for (HBITMAP bitmap : {colour, mask, bigInfo.hbmColor, bigInfo.hbmMask}) DeleteObject(AsObject(bitmap));
  DestroyIcon(icon);
  DestroyIcon(big);
}

}  // namespace
