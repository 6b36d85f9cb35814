// Glowing, outlined and glass captions: empty texts, the GDI measurement of
// words one per line, the outline one pixel below, and glass painting that
// needs the visual-styles library.
#include <gtest/gtest.h>

#include "graphics/VadGDIP.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Forms.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbarbase/GlowButtonAppearance.h"
#include "toolbars/painting/VadToolBarPaintGlass.h"
#include "toolbars/painting/VadToolBarPaintText.h"

using namespace vad_toolbar;
using toolbar_tests::PixelAt;
using toolbar_tests::SavePng;
using toolbar_tests::WhiteBitmap;

namespace {

// Topmost row with a pixel that is not white, or -1.
int TopInk(TBitmap& bitmap) {
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
      if (PixelAt(bitmap, x, y) != clWhite) return y;
  return -1;
}

void MakeBlackArial(TFont& font) {
  font.SetName(u"Arial");
  font.SetColor(clBlack);
}

}  // namespace

TEST(CaptionPainters, EmptyTextsLeaveTheRectangleEmpty) {
  auto bitmap = WhiteBitmap(60, 20);
  TFont font;
  MakeBlackArial(font);
  TRect box(1, 2, 3, 4);
  DrawGlowText(bitmap->Canvas(), 0, TRect(0, 0, 60, 20), u"", u"", &font, true, true, aaAntiAlias, false, clNone, true,
               box);
  EXPECT_EQ(box, TRect(0, 0, 0, 0));
  box = TRect(1, 2, 3, 4);
  DrawOutlinedText(bitmap->Canvas()->Handle(), 0, TRect(0, 0, 60, 20), u"", u"", &font, true, true, aaAntiAlias,
                   clBlack, true, box);
  EXPECT_EQ(box, TRect(0, 0, 0, 0));
  EXPECT_EQ(MeasureOutlinedText(bitmap->Canvas(), u"", u"", &font, aaAntiAlias), 0);
  EXPECT_EQ(TopInk(*bitmap), -1);
}

TEST(CaptionPainters, WithoutAntiAliasingWordsAreMeasuredOnePerLine) {
  auto bitmap = WhiteBitmap(200, 60);
  TFont font;
  MakeBlackArial(font);
  bitmap->Canvas()->Font()->Assign(font);
  TRect box;
  DrawGlowText(bitmap->Canvas(), 0, TRect(10, 5, 200, 60), u"Wide Words", u"", &font, true, false, aaNone, false,
               clNone, false, box);
  const int lineHeight = bitmap->Canvas()->TextHeight(u"W");
  EXPECT_EQ(box.Left, 10);
  EXPECT_EQ(box.Top, 5);
  EXPECT_EQ(box.Right - box.Left, bitmap->Canvas()->TextWidth(u"Words"));
  // The height DrawText returns becomes the bottom, so the box's height is that less the top.
  EXPECT_EQ(box.Bottom, 2 * lineHeight);
  // The wide text stands in for an empty caption.
  DrawGlowText(bitmap->Canvas(), 0, TRect(10, 5, 200, 60), u"", u"Alone", &font, true, false, aaNone, false, clNone,
               false, box);
  EXPECT_EQ(box.Right - box.Left, bitmap->Canvas()->TextWidth(u"Alone"));
}

TEST(CaptionPainters, TheOutlineLiesOnePixelBelowTheText) {
  auto outlined = WhiteBitmap(120, 40);
  auto plain = WhiteBitmap(120, 40);
  TFont font;
  MakeBlackArial(font);
  font.SetColor(clWhite);
  TRect box;
  DrawOutlinedText(outlined->Canvas()->Handle(), 0, TRect(0, 5, 120, 35), u"Tab", u"", &font, true, true, aaAntiAlias,
                   clBlue, true, box);
  font.SetColor(clBlack);
  DrawOutlinedText(plain->Canvas()->Handle(), 0, TRect(0, 4, 120, 34), u"Tab", u"", &font, true, true, aaAntiAlias,
                   clBlue, true, box);
  SavePng(*outlined, "toolbars-outlined-text.png");
  // White text shows only its darker copy below it; the same text in black one pixel higher starts a row earlier.
  ASSERT_GE(TopInk(*outlined), 0);
  EXPECT_EQ(TopInk(*outlined), TopInk(*plain) + 2);
}

TEST(CaptionPainters, AGlowingCaptionThroughABitmapIsKeyedAndShifted) {
  auto bitmap = WhiteBitmap(120, 30);
  TFont font;
  MakeBlackArial(font);
  TRect box;
  DrawGlowText(bitmap->Canvas(), 0, TRect(0, 0, 100, 20), u"Glow", u"", &font, true, true, aaNone, true, clYellow, true,
               box);
  SavePng(*bitmap, "toolbars-glow-text-bitmap.png");
  // The bitmap is keyed on its yellow top-left pixel and drawn at (2, 1): no yellow anywhere.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 120; ++x) ASSERT_NE(PixelAt(*bitmap, x, y), clYellow) << x << "," << y;
  EXPECT_EQ(TopInk(*bitmap) >= 1, true);
}

TEST(GlassPainters, HighlightAndFramesOnAPlainBitmap) {
  auto bitmap = WhiteBitmap(120, 40);
  auto black = WhiteBitmap(40, 40);
  black->Canvas()->Brush()->SetColor(clBlack);
  black->Canvas()->FillRect(TRect(0, 0, 40, 40));
  FillGlassHighlight(black->Canvas()->Handle(), TRect(0, 0, 40, 40));
  // Alpha 8 at the top to 128 at the bottom of yellow-white (255, 255, 100) over black.
  EXPECT_LT(GetRValue(PixelAt(*black, 20, 0)), 20);
  EXPECT_GT(GetRValue(PixelAt(*black, 20, 39)), 100);
  SetScenicRibbonFlag(true);
  DrawQATGlassFrame(bitmap->Canvas()->Handle(), TRect(0, 0, 60, 30));
  SetScenicRibbonFlag(false);
  DrawQATGlassFrame(bitmap->Canvas()->Handle(), TRect(65, 5, 115, 30));
  SavePng(*bitmap, "toolbars-qat-glass-frames.png");
  // Scenic: the dark line at x = 22 from T + 7 to B - 6; the white halo keeps the line's neighbours light.
  EXPECT_LT(GetRValue(PixelAt(*bitmap, 22, 15)), 0xF0);
  EXPECT_EQ(PixelAt(*bitmap, 22, 3), clWhite);
  EXPECT_LT(GetRValue(PixelAt(*bitmap, 57, 15)), 0xF0);
  // The curved outline: its top line from L to Rt - 10.
  EXPECT_LT(GetRValue(PixelAt(*bitmap, 80, 5)), 0xF0);
}

TEST(GlassPainters, WithoutTheStylesLibraryAGlassCaptionDrawsNothing) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 80);
  TRect textRect(0, 0, 100, 20);
  HDC dc = GetDC(form.Handle());
  EXPECT_EQ(DrawGlassThemeText(dc, u"Title", 5, textRect, nullptr, 0), E_NOTIMPL);
  ReleaseDC(form.Handle(), dc);
  EXPECT_NO_THROW(DrawGlassCaption(&form, u"Title", TRect(0, 0, 200, 30), true, TRect(0, 0, 40, 30), clYellow, true));
}

TEST(GlowAppearance, ClearingColoursSwitchesSeventeenOff) {
  TGlowButtonAppearance appearance;
  toolbar_tests::TChangeCounter changes;
  appearance.OnChange = changes.Event();
  ClearGlowButtonColors(&appearance);
  EXPECT_EQ(changes.Count, 17);
  for (TColor c :
       {appearance.BorderColor(), appearance.ColorHot(), appearance.ColorMirrorDownTo(), appearance.ColorDisabledTo()})
    EXPECT_EQ(c, clNone);
  EXPECT_EQ(appearance.ColorChecked(), TColor(0xF5D8CA));
  EXPECT_EQ(appearance.BorderColorChecked(), TColor(0xFF0000));
  EXPECT_EQ(appearance.ColorMirrorDisabled(), TColor(0xB6B6B6));
  ClearGlowButtonColors(&appearance);
  EXPECT_EQ(changes.Count, 17);
  ClearGlowButtonColors(nullptr);
}
