/*
 * Gives the toolbar tests white bitmaps to draw on, a way to save or probe the result, and a
 * temporary folder that SetUp creates and TearDown deletes with its contents.
 */
#include "tests/toolbars/ToolBarsFixture.h"

#include <cstdlib>
#include <filesystem>

#include "platform/rtl/Unicode.h"
#include "platform/vcl/graphics/GraphicsColors.h"
#include "platform/vcl/graphics/GraphicsPictures.h"

namespace toolbar_tests {

std::unique_ptr<TBitmap> WhiteBitmap(int width, int height) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(width, height);
  bitmap->Canvas()->Brush()->SetColor(clWhite);
  bitmap->Canvas()->FillRect(TRect(0, 0, width, height));
  return bitmap;
}

String SavePng(TBitmap& bitmap, const char* fileName) {
  const char* dir = std::getenv("TMPDIR");
  // Without TMPDIR in the environment the picture goes to /tmp.
  const String path = Utf8ToString(std::string(dir ? dir : "/tmp") + "/" + fileName);
  TPngImage png;
  png.Assign(bitmap);
  png.SaveToFile(path);
  return path;
}

TColor PixelAt(TBitmap& bitmap, int x, int y) { return static_cast<TColor>(ColorToRGB(bitmap.Canvas()->Pixels(x, y))); }

void TempFolderTest::SetUp() {
  char pattern[] = "/tmp/kes-toolbars-XXXXXX";
  // mkdtemp replaces the X characters in place, so the pattern must be a writable array and not a
  // string literal.
  FFolder = mkdtemp(pattern);
}

void TempFolderTest::TearDown() { std::filesystem::remove_all(FFolder); }

String TempFolderTest::PathOf(const char* name) const { return Utf8ToString(FFolder + "/" + name); }

}  // namespace toolbar_tests
