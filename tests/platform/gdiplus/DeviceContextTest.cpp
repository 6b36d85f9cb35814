/*
 * Checks how GDI+ and GDI share a drawing surface: a graphics made on a device context, a context
 * lent by an image's graphics, and bitmaps converted both ways. The fixture selects a white 8 x 1
 * bitmap into a memory context, and Row turns its pixels into a string that can be compared at a
 * glance. The lending test draws on the base fixture's canvas instead.
 */
#include "platform/gdi/Gdi.h"
#include "tests/platform/gdiplus/GdiplusFixture.h"

// From the library's private GdiplusInternal.h, which needs Qt's headers.
void EnsureGuiApplication();

class DeviceContextTest : public GdiplusTest {
 protected:
  void SetUp() override {
    GdiplusTest::SetUp();
    EnsureGuiApplication();  // a context's stock font needs it, whichever test runs first
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateBitmap(8, 1, 1, 32, nullptr);
    previous_ = SelectObject(dc_, AsObject(bitmap_));
    const RECT all = {0, 0, 8, 1};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc_, &all, white);
    DeleteObject(AsObject(white));
  }
  void TearDown() override {
    // The bitmap has to leave the context before it can be deleted, so the one selected at first
    // goes back in.
    SelectObject(dc_, previous_);
    DeleteObject(AsObject(bitmap_));
    DeleteDC(dc_);
    GdiplusTest::TearDown();
  }
  std::string Row() {
    std::string out;
    for (int x = 0; x < 8; ++x) {
      const COLORREF c = GetPixel(dc_, x, 0);
      // A colour other than these three becomes '?', so a blended or wrong pixel fails the string
      // comparison.
      out += c == RGB(255, 255, 255) ? '.' : c == RGB(0, 0, 0) ? '#' : c == RGB(255, 0, 0) ? 'r' : '?';
    }
    return out;
  }

  HDC dc_ = nullptr;
  // Hides the base class's bitmap_. Canvas and Pixel still use the base one.
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

TEST_F(DeviceContextTest, GraphicsOnAContextDrawsInCallOrderWithItsOrigin) {
  SetViewportOrgEx(dc_, 2, 0, nullptr);
  GpGraphics* g = nullptr;
  ASSERT_EQ(GdipCreateFromHDC(dc_, &g), Ok);
  GpSolidFill* black = nullptr;
  ASSERT_EQ(GdipCreateSolidFill(0xFF000000, &black), Ok);
  ASSERT_EQ(GdipFillRectangle(g, black, 0, 0, 3, 1), Ok);  // device 2..4
  const RECT later = {1, 0, 2, 1};                         // device 3, after GDI+
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc_, &later, red);
  // GetPixel also goes through the viewport origin, so it must be 0 again before Row reads columns
  // 0 to 7.
  SetViewportOrgEx(dc_, 0, 0, nullptr);
  EXPECT_EQ(Row(), "..#r#...");
  HDC lent = nullptr;
  ASSERT_EQ(GdipGetDC(g, &lent), Ok);
  // A graphics made on a context lends that very context back.
  EXPECT_EQ(lent, dc_);
  EXPECT_EQ(GdipReleaseDC(g, lent), Ok);
  DeleteObject(AsObject(red));
  GdipDeleteBrush(black);
  GdipDeleteGraphics(g);
}

TEST_F(DeviceContextTest, ImageGraphicsLendsAContext) {
  GpGraphics* g = Canvas(4, 1);
  HDC lent = nullptr;
  ASSERT_EQ(GdipGetDC(g, &lent), Ok);
  HDC again = nullptr;
  // While the context is lent, a second request is refused.
  EXPECT_EQ(GdipGetDC(g, &again), ObjectBusy);
  SetPixel(lent, 1, 0, RGB(255, 0, 0));
  ASSERT_EQ(GdipReleaseDC(g, lent), Ok);
  // GDI colours carry no alpha, yet the pixel must read back as opaque.
  EXPECT_EQ(Pixel(1, 0), 0xFFFF0000u);
  EXPECT_EQ(GdipGraphicsClear(g, 0xFF00FF00), Ok);  // drawing goes on afterwards
  EXPECT_EQ(Pixel(1, 0), 0xFF00FF00u);
}

TEST_F(DeviceContextTest, BitmapHandlesRoundTrip) {
  GpBitmap* source = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromScan0(2, 1, 0, PixelFormat32bppARGB, nullptr, &source), Ok);
  ASSERT_EQ(GdipBitmapSetPixel(source, 0, 0, 0xFF0000FF), Ok);  // pixel 1 stays transparent
  HBITMAP handle = nullptr;
  ASSERT_EQ(GdipCreateHBITMAPFromBitmap(source, &handle, 0xFFFF0000), Ok);
  GpBitmap* back = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromHBITMAP(handle, nullptr, &back), Ok);
  ARGB color = 0;
  ASSERT_EQ(GdipBitmapGetPixel(back, 0, 0, &color), Ok);
  EXPECT_EQ(color, 0xFF0000FFu);
  ASSERT_EQ(GdipBitmapGetPixel(back, 1, 0, &color), Ok);
  EXPECT_EQ(color, 0xFFFF0000u);  // the background shows through
  GdipDisposeImage(back);
  DeleteObject(AsObject(handle));
  GdipDisposeImage(source);
}
