// Image lists: adding with masks, drawing enabled and disabled, change links.
#include <gtest/gtest.h>

#include "platform/vcl/graphics/GraphicsImageList.h"
#include "tests/platform/gdi/Canvas.h"

namespace {

// A strip of square images; image i is filled with colours[i] on a lime background corner.
std::unique_ptr<TBitmap> Strip(int size, const std::vector<TColor>& colours) {
  auto bitmap = std::make_unique<TBitmap>(size * static_cast<int>(colours.size()), size);
  for (size_t i = 0; i < colours.size(); ++i) {
    bitmap->Canvas()->Brush()->SetColor(colours[i]);
    bitmap->Canvas()->FillRect(Bounds(static_cast<int>(i) * size, 0, size, size));
  }
  bitmap->Canvas()->Brush()->SetColor(clLime);
  bitmap->Canvas()->FillRect(Bounds(0, size - 2, 2, 2));  // the bottom-left corner
  return bitmap;
}

TEST(ImageList, AddSplitsAStripAndMasksTransparentPixels) {
  TImageList list(nullptr);
  list.SetSize(4, 4);
  auto strip = Strip(4, {clRed, clBlue, clYellow});
  EXPECT_EQ(list.Add(strip.get(), nullptr), 0);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.AddMasked(strip.get(), clDefault), 3);  // lime, the bottom-left pixel, drops out
  EXPECT_EQ(list.Count(), 6);

  Canvas image(12, 4);
  TCanvas canvas;
  canvas.SetHandle(image.Dc());
  list.Draw(&canvas, 0, 0, 1);
  list.Draw(&canvas, 4, 0, 3);
  list.Draw(&canvas, 8, 0, 99);  // outside the list: nothing
  EXPECT_EQ(image.At(1, 1), kBlue);
  EXPECT_EQ(image.At(4, 3), kWhite);  // masked corner
  EXPECT_EQ(image.At(6, 1), kRed);
  EXPECT_EQ(image.At(9, 1), kWhite);
}

TEST(ImageList, MaskBitmapAndDisabledLook) {
  TImageList list(nullptr);
  list.SetSize(2, 1);
  TBitmap colours(2, 1);
  colours.Canvas()->Brush()->SetColor(clRed);
  colours.Canvas()->FillRect(Rect(0, 0, 2, 1));
  TBitmap mask(2, 1);
  mask.Canvas()->SetPixels(0, 0, clBlack);  // pixel 1 stays white: transparent
  ASSERT_EQ(list.Add(&colours, &mask), 0);
  Canvas image(2, 2);
  TCanvas canvas;
  canvas.SetHandle(image.Dc());
  list.Draw(&canvas, 0, 0, 0, true);
  list.Draw(&canvas, 0, 1, 0, false);
  EXPECT_EQ(image.At(0, 0), kRed);
  EXPECT_EQ(image.At(1, 0), kWhite);
  const COLORREF grey = image.At(0, 1);
  EXPECT_EQ(GetRValue(grey), GetGValue(grey));
  EXPECT_GT(GetRValue(grey), 100);  // faded towards the white below
  EXPECT_EQ(image.At(1, 1), kWhite);
}

TEST(ImageList, GetBitmapAndIcon) {
  TImageList list(nullptr);
  list.SetSize(3, 3);
  auto strip = Strip(3, {clRed, clBlue});
  list.AddMasked(strip.get(), clDefault);
  list.SetBkColor(clYellow);
  TBitmap bitmap;
  ASSERT_TRUE(list.GetBitmap(1, &bitmap));
  EXPECT_EQ(bitmap.Width(), 3);
  EXPECT_EQ(bitmap.Canvas()->Pixels(1, 1), clBlue);
  TIcon icon;
  ASSERT_TRUE(list.GetIcon(0, &icon));
  EXPECT_EQ(icon.Width(), 3);
  EXPECT_FALSE(list.GetBitmap(2, &bitmap));
}

TEST(ImageList, ChangeLinksHearEveryChangeOnce) {
  auto list = std::make_unique<TImageList>(nullptr);
  TChangeLink link;
  int heard = 0;
  TPersistent* sender = nullptr;
  link.OnChange = [&](TPersistent* s) {
    ++heard;
    sender = s;
  };
  list->RegisterChanges(&link);
  EXPECT_EQ(link.Sender(), list.get());
  auto strip = Strip(16, {clRed, clBlue});
  list->Add(strip.get(), nullptr);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(sender, list.get());
  list->BeginUpdate();
  list->Delete(0);
  list->Delete(0);
  EXPECT_EQ(heard, 1);
  list->EndUpdate();
  EXPECT_EQ(heard, 2);
  EXPECT_THROW(list->Delete(0), EInvalidOperation);
  list->SetWidth(20);  // a new size empties the list and tells the links
  EXPECT_EQ(heard, 3);
  list.reset();
  EXPECT_EQ(link.Sender(), nullptr);  // the link outlives its list safely
}

}  // namespace
