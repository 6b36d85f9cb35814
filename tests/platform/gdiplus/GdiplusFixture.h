/*
 * Starts GDI+ before a test and shuts it down afterwards, once the canvas is released, and lets
 * tests read the canvas back as ARGB pixels. Canvas overwrites the stored handles without freeing
 * them, so call DropCanvas before asking for another one.
 */
#pragma once
// Shared fixture: GDI+ started, a white 32-bit bitmap and a graphics on it.
#include <gtest/gtest.h>

#include "platform/gdiplus/GdiplusFlat.h"

class GdiplusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GdiplusStartupInput input;
    GdiplusStartupOutput output{};
    ASSERT_EQ(GdiplusStartup(&token_, &input, &output), Ok);
  }
  void TearDown() override {
    DropCanvas();
    GdiplusShutdown(token_);
  }

  // Deletes the graphics before the bitmap it draws on. Clearing the handles makes a repeated call
  // harmless, such as the one in TearDown.
  void DropCanvas() {
    if (graphics_ != nullptr) GdipDeleteGraphics(graphics_);
    if (bitmap_ != nullptr) GdipDisposeImage(bitmap_);
    graphics_ = nullptr;
    bitmap_ = nullptr;
  }

  // A canvas of the given size cleared to white.
  GpGraphics* Canvas(int width, int height) {
    EXPECT_EQ(GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &bitmap_), Ok);
    EXPECT_EQ(GdipGetImageGraphicsContext(bitmap_, &graphics_), Ok);
    EXPECT_EQ(GdipGraphicsClear(graphics_, 0xFFFFFFFF), Ok);
    return graphics_;
  }

  ARGB Pixel(int x, int y) const {
    ARGB color = 0;
    EXPECT_EQ(GdipBitmapGetPixel(bitmap_, x, y, &color), Ok);
    return color;
  }

  GpBitmap* bitmap_ = nullptr;
  GpGraphics* graphics_ = nullptr;

 private:
  uintptr_t token_ = 0;
};

// ARGB keeps alpha in the top byte: 0xFF804020 gives red 128, green 64 and blue 32.
inline int Red(ARGB c) { return static_cast<int>((c >> 16) & 0xFF); }
inline int Green(ARGB c) { return static_cast<int>((c >> 8) & 0xFF); }
inline int Blue(ARGB c) { return static_cast<int>(c & 0xFF); }
inline int Alpha(ARGB c) { return static_cast<int>(c >> 24); }
