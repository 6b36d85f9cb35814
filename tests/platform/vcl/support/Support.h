#pragma once
// What the control tests share: a temporary folder and reading back pixels.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/gdi/Gdi.h"
#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/graphics/GraphicsPictures.h"

namespace test {

// A folder that is removed with the object.
class TTempDir {
 public:
  TTempDir();
  ~TTempDir();
  String File(const std::string& name) const;

 private:
  std::filesystem::path FPath;
};

// A picture file's pixels, read through the class library's own PNG support.
class TPixels {
 public:
  explicit TPixels(const String& fileName);
  int Width() const { return FBitmap.Width(); }
  int Height() const { return FBitmap.Height(); }
  TColor At(int x, int y) { return FBitmap.Canvas()->Pixels(x, y); }

 private:
  TBitmap FBitmap;
};

// The colour at a point of a window's back buffer (client coordinates).
TColor WindowPixel(TWinControl& control, int x, int y);

}  // namespace test
