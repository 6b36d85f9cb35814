#pragma once
// A control rendered to a PNG file and read back as a bitmap, for tests that
// probe the pixels a person would see.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/graphics/GraphicsPictures.h"

namespace test_support {

// Tests run in processes side by side and may name the same picture: each reads
// back its own file, which then takes the picture's name for a person to look at.
inline std::unique_ptr<TBitmap> RenderAndReadBack(TControl& control, const std::string& path) {
  const std::string own = path + "." + std::to_string(getpid()) + ".png";
  EXPECT_TRUE(RenderControlToPng(control, Utf8ToString(own)));
  TPngImage png;
  png.LoadFromFile(Utf8ToString(own));
  std::rename(own.c_str(), path.c_str());
  auto picture = std::make_unique<TBitmap>();
  picture->SetSize(png.Width(), png.Height());
  picture->Canvas()->Draw(0, 0, &png);
  return picture;
}

// How wide the dark marks (text) in a band of a picture's rows spread, as a person sees them:
// from the first to the last column holding a dark pixel in rows top to bottom (excluded); 0
// when none does.
inline int DarkMarksWidth(TBitmap& picture, int top, int bottom) {
  const auto dark = [](TColor color) {
    const auto rgb = static_cast<uint32_t>(color);
    return (rgb & 0xFF) < 96 && ((rgb >> 8) & 0xFF) < 96 && ((rgb >> 16) & 0xFF) < 96;
  };
  int left = -1, right = -1;
  for (int x = 0; x < picture.Width(); ++x)
    for (int y = top; y < bottom; ++y)
      if (dark(picture.Canvas()->Pixels(x, y))) {
        if (left < 0) left = x;
        right = x;
      }
  return left < 0 ? 0 : right - left + 1;
}

}  // namespace test_support
