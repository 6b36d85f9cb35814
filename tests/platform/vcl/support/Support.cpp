/*
 * Provides a scratch folder that lives as long as its object, and pixel reads from picture files
 * and live windows.
 */
#include "Support.h"

#include <unistd.h>

#include "platform/rtl/Unicode.h"

namespace test {

TTempDir::TTempDir() {
  // mkdtemp writes the unique name over the six X's, so the pattern must be a mutable string.
  std::string pattern = (std::filesystem::temp_directory_path() / "vcl-test-XXXXXX").string();
  FPath = mkdtemp(pattern.data());
}

TTempDir::~TTempDir() {
  std::error_code ignored;
  // The error_code overload reports failure without throwing, which a destructor must not do.
  std::filesystem::remove_all(FPath, ignored);
}

String TTempDir::File(const std::string& name) const { return Utf8ToString((FPath / name).string()); }

TPixels::TPixels(const String& fileName) {
  TPicture picture;
  picture.LoadFromFile(fileName);
  FBitmap.SetSize(picture.Width(), picture.Height());
  FBitmap.Canvas()->Draw(0, 0, picture.Graphic());
}

TColor WindowPixel(TWinControl& control, int x, int y) {
  HDC dc = GetDC(control.Handle());
  COLORREF color = GetPixel(dc, x, y);
  ReleaseDC(control.Handle(), dc);
  return static_cast<TColor>(color);
}

}  // namespace test
