/*
 * Takes pictures of the program's own windows and compares single pixels with the colours of the
 * forms placed beneath them. Picture coordinates start at the top left of the area the windows
 * span, so each expectation is a screen position minus that corner. The cursor position is shared
 * by the tests and is moved to the screen corner when it must not show.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "crashreport/vcl/kovNVBitmapCapture.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/graphics/GraphicsColors.h"

namespace {

// The pixel at x, y counted from the top left, as blue, green, red.
std::array<uint8_t, 3> Pixel(const TINVBitmap& shot, int32_t x, int32_t y) {
  // Rows are stored bottom up with four bytes per pixel: in a picture 110 high, y 5 is row 104.
  const uint8_t* p = shot.Row(shot.GetHeight() - 1 - y) + x * 4;
  return {p[0], p[1], p[2]};
}

std::unique_ptr<TForm> ColouredForm(int left, int top, int width, int height, TColor colour) {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(left, top, width, height);
  form->SetColor(colour);
  return form;
}

}  // namespace

TEST(ScreenShotTest, TheOwnWindowsAreDrawnInTheirStackingOrderOverWhite) {
  SetCursorPos(0, 0);  // away from the windows
  auto back = ColouredForm(100, 50, 120, 80, clRed);
  auto* panel = new TWinControl(back.get());
  panel->SetParent(back.get());
  panel->SetBounds(10, 10, 30, 20);
  panel->SetColor(clBlue);
  auto front = ColouredForm(200, 100, 60, 60, clLime);
  back->Show();
  front->Show();
  INVBitmap shot = TakeScreenShot(true);
  ASSERT_TRUE(shot);
  // The forms span 100 to 260 across and 50 to 160 down, which gives 160 by 110.
  EXPECT_EQ(shot->GetWidth(), 160);
  EXPECT_EQ(shot->GetHeight(), 110);
  using P = std::array<uint8_t, 3>;
  EXPECT_EQ(Pixel(*shot, 5, 5), (P{0, 0, 255}));        // the red form
  EXPECT_EQ(Pixel(*shot, 15, 15), (P{255, 0, 0}));      // its blue panel
  // This is screen position 210, 110, which both forms cover; the green one was shown last.
  EXPECT_EQ(Pixel(*shot, 110, 60), (P{0, 255, 0}));     // the green form above it
  // Inside the spanned area, but right of the red form and above the green one.
  EXPECT_EQ(Pixel(*shot, 150, 5), (P{255, 255, 255}));  // no window there
  const std::filesystem::path png =
      std::filesystem::temp_directory_path() / ("kovscreenshot-" + std::to_string(getpid()) + ".png");
  EXPECT_TRUE(shot->SavePng(Utf8ToString(png.string()), pf256Colors));
  std::filesystem::remove(png);

  // The window passed in is left out, so just the red form's width of 120 remains.
  EXPECT_EQ(CaptureOwnWindows({front->Handle()})->GetWidth(), 120);
  back->SetWindowState(wsMinimized);
  front->SetWindowState(wsMinimized);
  // With both forms minimized there is nothing to draw, and the result is empty.
  EXPECT_FALSE(TakeScreenShot(true));
}

TEST(ScreenShotTest, TheMouseCursorIsDrawnWithItsHotspotOnItsPosition) {
  auto form = ColouredForm(100, 50, 80, 60, clRed);
  form->Show();
  SetCursorPos(130, 70);
  INVBitmap shot = TakeScreenShot(true);
  ASSERT_TRUE(shot);
  using P = std::array<uint8_t, 3>;
  // The cursor at 130, 70 minus the form's corner at 100, 50 gives 30, 20.
  EXPECT_EQ(Pixel(*shot, 30, 20), (P{0, 0, 0}));        // the arrow's tip
  EXPECT_EQ(Pixel(*shot, 32, 28), (P{255, 255, 255}));  // inside the arrow
  EXPECT_EQ(Pixel(*shot, 28, 20), (P{0, 0, 255}));      // beside it the form
  // CaptureOwnWindows draws no cursor, so the pixel that was white inside the arrow is the form's
  // red here.
  EXPECT_EQ(Pixel(*CaptureOwnWindows({}), 32, 28), (P{0, 0, 255}));
  SetCursorPos(0, 0);
}
