// Layered windows: the attributes a form's AlphaBlend and TransparentColor
// give, kept where the desktop cannot show them, and per-pixel alpha from a
// 32-bit bitmap standing for the window's contents.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>

#include "platform/gdi/Gdi.h"
#include "platform/vcl/controls/LayeredWindows.h"
#include "platform/vcl/controls/WidgetBacking.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/graphics/GraphicsColors.h"

namespace {

TEST(LayeredWindows, AFormsBlendAndKeyColourMakeItLayered) {
  TForm form(nullptr);
  form.SetBounds(20, 20, 120, 80);
  form.Show();
  COLORREF key;
  BYTE alpha;
  DWORD flags;
  // A window without WS_EX_LAYERED has no attributes to read, and the direct attempt to set some
  // must fail too.
  EXPECT_FALSE(GetLayeredWindowAttributes(form.Handle(), &key, &alpha, &flags));
  EXPECT_FALSE(SetLayeredWindowAttributes(form.Handle(), 0, 128, LWA_ALPHA));
  struct TCase {
    bool blend;
    uint8_t value;
    bool transparent;
    DWORD expectedFlags;
  };
  // The cases run on one form, so each also checks the change from the one before: the second
  // turns the blending off while it turns the key colour on.
  const TCase cases[] = {
      {true, 128, false, LWA_ALPHA},
      {false, 128, true, LWA_COLORKEY},
      {true, 40, true, LWA_ALPHA | LWA_COLORKEY},
  };
  for (const TCase& c : cases) {
    form.SetAlphaBlend(c.blend);
    form.SetAlphaBlendValue(c.value);
    form.SetTransparentColor(c.transparent);
    form.SetTransparentColorValue(clFuchsia);
    ASSERT_TRUE(GetLayeredWindowAttributes(form.Handle(), &key, &alpha, &flags));
    EXPECT_EQ(flags, c.expectedFlags);
    // The value is expected back even where LWA_ALPHA is not among the flags, as in the second
    // case; the same goes for the key colour in the first.
    EXPECT_EQ(alpha, c.value);
    EXPECT_EQ(key, RGB(255, 0, 255));
    EXPECT_TRUE(GetWindowLongPtr(form.Handle(), GWL_EXSTYLE) & WS_EX_LAYERED);
  }
  // A window made again keeps being layered.
  form.SetBorderStyle(bsSingle);
  // The handle is asked for again, since the window behind the form may be a new one. The 40
  // expected below is the last case's value.
  ASSERT_TRUE(GetLayeredWindowAttributes(form.Handle(), &key, &alpha, &flags));
  EXPECT_EQ(alpha, 40);
  // Either property alone keeps the window layered, as the first two cases show, so both must be
  // off before the style goes.
  form.SetAlphaBlend(false);
  form.SetTransparentColor(false);
  EXPECT_FALSE(GetWindowLongPtr(form.Handle(), GWL_EXSTYLE) & WS_EX_LAYERED);
  EXPECT_FALSE(GetLayeredWindowAttributes(form.Handle(), &key, &alpha, &flags));
}

TEST(LayeredWindows, PerPixelAlphaComesFromTheBitmap) {
  TForm form(nullptr);
  form.SetBounds(30, 30, 50, 50);
  form.Show();
  // The style is set directly, without AlphaBlend, because UpdateLayeredWindow needs a layered
  // window.
  SetWindowLongPtr(form.Handle(), GWL_EXSTYLE, GetWindowLongPtr(form.Handle(), GWL_EXSTYLE) | WS_EX_LAYERED);
  // Premultiplied BGRA: opaque red, half-transparent blue, the key colour (green), clear.
  const uint32_t pixels[4] = {0xFFFF0000u, 0x80000080u, 0xFF00FF00u, 0x00000000u};
  BITMAPINFO info{};
  info.bmiHeader.biWidth = 2;
  info.bmiHeader.biHeight = -2;  // top-down
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_TRUE(bitmap && bits);
  // A row of two 32-bit pixels takes 8 bytes and needs no padding, so the four values can be
  // copied in one run.
  std::copy(std::begin(pixels), std::end(pixels), static_cast<uint32_t*>(bits));
  HDC source = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(source, AsObject(bitmap));
  const POINT at{70, 80};
  const SIZE size{2, 2};
  const POINT origin{0, 0};
  BLENDFUNCTION blend;
  blend.AlphaFormat = AC_SRC_ALPHA;
  // Also moves and resizes the window: position 70,80 and size 2 by 2 give Rect(70, 80, 72, 82),
  // whatever the form's bounds were.
  ASSERT_TRUE(UpdateLayeredWindow(form.Handle(), nullptr, &at, &size, source, &origin, RGB(0, 255, 0), &blend,
                                  ULW_ALPHA | ULW_COLORKEY));
  EXPECT_EQ(form.BoundsRect(), Rect(70, 80, 72, 82));
  const QImage& shown = WidgetOf(form.Handle())->Buffer();
  ASSERT_EQ(shown.size(), QSize(2, 2));
  EXPECT_EQ(shown.pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(qAlpha(shown.pixel(1, 0)), 0x80);
  // The third value in the array, first in the second row: opaque in the bitmap, but equal to the
  // key colour.
  EXPECT_EQ(qAlpha(shown.pixel(0, 1)), 0);  // the key colour is left out
  EXPECT_EQ(qAlpha(shown.pixel(1, 1)), 0);
  // A repaint request leaves the contents as they were given.
  InvalidateRect(form.Handle(), nullptr, TRUE);
  UpdateWindow(form.Handle());
  EXPECT_EQ(WidgetOf(form.Handle())->Buffer().pixel(0, 0), 0xFFFF0000u);
  // The bitmap must be out of the device context before it can be deleted.
  SelectObject(source, old);
  DeleteDC(source);
  DeleteObject(AsObject(bitmap));
}

}  // namespace
