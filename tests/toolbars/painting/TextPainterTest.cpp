// Captions cut with an ellipsis: what is measured, where it is drawn, and the
// GDI path that never cuts.
#include <gtest/gtest.h>

#include "platform/gdi/GdiConsts.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/painting/VadToolBarPaintText.h"

using namespace vad_toolbar;
using toolbar_tests::PixelAt;
using toolbar_tests::SavePng;
using toolbar_tests::WhiteBitmap;

namespace {

// The rightmost column with a non-white pixel in the given rows, or -1.
int RightmostInk(TBitmap& bitmap, int top, int bottom) {
  for (int x = bitmap.Width() - 1; x >= 0; --x)
    for (int y = top; y < bottom; ++y)
      if (PixelAt(bitmap, x, y) != clWhite) return x;
  return -1;
}

}  // namespace

TEST(EllipsisText, WithoutAntiAliasingTheWholeTextIsDrawn) {
  auto bitmap = WhiteBitmap(300, 20);
  TFont font;
  font.SetName(u"Arial");
  font.SetColor(clBlack);
  const String text = u"A caption much longer than the room given";
  TRect measured;
  DrawTextWithEllipsis(bitmap->Canvas(), 0, DT_SINGLELINE | DT_NOCLIP, TRect(0, 0, 50, 20), text, &font, true, true,
                       aaNone, true, false, measured);
  SavePng(*bitmap, "toolbars-ellipsis-gdi.png");
  EXPECT_EQ(measured.Left, 0);
  EXPECT_EQ(measured.Right, bitmap->Canvas()->TextWidth(text));
  EXPECT_GT(RightmostInk(*bitmap, 0, 20), 100);
}
