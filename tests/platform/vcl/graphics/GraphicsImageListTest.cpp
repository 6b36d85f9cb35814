// Image lists: adding with masks, drawing enabled and disabled, change links.
#include <gtest/gtest.h>

#include "platform/rtl/Guard.h"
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

// A handler told of a change may free the list: the telling stops there, and the links after
// it hear nothing from a list that is gone. Run under ASan.
TEST(ImageList, AHandlerThatFreesTheListEndsTheTelling) {
  enum TFreer { fList, fFirstLink };
  const struct {
    const char* Name;
    TFreer Freer;
  } cases[] = {{"the list's OnChange", fList}, {"the first link's OnChange", fFirstLink}};
  for (const auto& c : cases) {
    auto* list = new TImageList(nullptr);
    const TGuard<TImageList> alive(list);
    TChangeLink first, second;
    int heardBySecond = 0;
    const auto freeList = [&](TPersistent*) { delete alive.Get(); };
    if (c.Freer == fList) list->OnChange = freeList;
    else first.OnChange = freeList;
    second.OnChange = [&](TPersistent*) { ++heardBySecond; };
    list->RegisterChanges(&first);
    list->RegisterChanges(&second);
    auto strip = Strip(16, {clRed});
    list->Add(strip.get(), nullptr);
    EXPECT_FALSE(alive) << c.Name;
    EXPECT_EQ(heardBySecond, 0) << c.Name;
    EXPECT_EQ(second.Sender(), nullptr) << c.Name;
  }
}

}  // namespace

namespace {

// Drawing styles and image types through the Draw overload, and the same through
// ImageList_DrawIndirect: each case draws a red image with a transparent corner
// over white, the list's background blue.
TEST(ImageList, DrawingStylesImageTypesAndDrawIndirect) {
  TImageList list(nullptr);
  list.SetSize(4, 4);
  list.SetBkColor(clBlue);
  list.SetBlendColor(clWhite);
  auto strip = Strip(4, {clRed});
  ASSERT_EQ(list.AddMasked(strip.get(), clDefault), 0);  // the lime corner is transparent
  struct Case {
    TDrawingStyle Style;
    img_list::TImageType Type;
    COLORREF Inside;
    COLORREF Corner;
  };
  const Case cases[] = {
      {dsNormal, img_list::itImage, kRed, kBlue},
      {dsTransparent, img_list::itImage, kRed, kWhite},
      {dsSelected, img_list::itImage, RGB(255, 127, 127), kBlue},
      {dsFocus, img_list::itImage, RGB(255, 63, 63), kBlue},
      {dsTransparent, img_list::itMask, kBlack, kWhite},
  };
  for (const Case& c : cases) {
    Canvas image(8, 4);
    TCanvas canvas;
    canvas.SetHandle(image.Dc());
    list.Draw(&canvas, 0, 0, 0, c.Style, c.Type);
    EXPECT_EQ(image.At(1, 1), c.Inside) << int(c.Style) << " " << int(c.Type);
    EXPECT_EQ(image.At(0, 3), c.Corner) << int(c.Style) << " " << int(c.Type);
    // The list's own style is what the short Draw uses.
    list.SetDrawingStyle(c.Style);
    list.SetImageType(c.Type);
    list.Draw(&canvas, 4, 0, 0);
    EXPECT_EQ(image.At(5, 1), c.Inside);
  }

  Canvas image(4, 4);
  IMAGELISTDRAWPARAMS params;
  params.himl = list.Handle();
  params.hdcDst = image.Dc();
  params.xBitmap = 2;
  params.cx = 2;
  params.rgbBk = CLR_NONE;
  params.fStyle = ILD_NORMAL;
  params.fState = ILS_ALPHA;
  params.Frame = 0;  // wholly transparent
  EXPECT_TRUE(ImageList_DrawIndirect(&params));
  EXPECT_EQ(image.At(0, 0), kWhite);
  params.fState = ILS_NORMAL;
  EXPECT_TRUE(ImageList_DrawIndirect(&params));
  EXPECT_EQ(image.At(1, 1), kRed);
  EXPECT_EQ(image.At(2, 1), kWhite) << "only the part cx wide is drawn";
  EXPECT_EQ(ImageList_GetImageCount(list.Handle()), 1);

  // Refused: an index outside the list, a short cbSize, a list that is gone.
  params.i = 5;
  EXPECT_FALSE(ImageList_DrawIndirect(&params));
  params.i = 0;
  params.cbSize = 4;
  EXPECT_FALSE(ImageList_DrawIndirect(&params));
  HIMAGELIST gone;
  {
    TImageList temporary(nullptr);
    gone = temporary.Handle();
  }
  EXPECT_FALSE(ImageList_Draw(gone, 0, image.Dc(), 0, 0, ILD_NORMAL));
  EXPECT_EQ(ImageList_GetImageCount(gone), 0);

  list.SetColorDepth(cd8Bit);
  EXPECT_EQ(list.Count(), 0) << "a new colour depth empties the list";
}

}  // namespace
