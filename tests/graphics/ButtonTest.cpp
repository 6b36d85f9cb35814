/*
 * Draws buttons and status badges onto an in-memory bitmap and judges them by single pixels,
 * measured sizes and change notifications. Surface supplies the white bitmap and reads pixels
 * back, and DrawFace fixes all drawing arguments except the colour, the pressed state and the
 * caption. Colours go in as TColor, with red in the lowest byte, and come back as ARGB, with red
 * above green and blue, so 0x0000C8 is read as 0xFFC80000. The remaining tests call the colour and
 * path helpers directly.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "graphics/GDIPButton.h"
#include "platform/rtl/Unicode.h"

namespace {

class Surface {
 public:
  // Filled with opaque white, so a pixel that reads 0xFFFFFFFF was left untouched by the drawing.
  Surface(int width, int height) : bitmap_(width, height), graphics_(&bitmap_) { graphics_.Clear(0xFFFFFFFF); }
  TGPGraphics* Graphics() { return &graphics_; }
  ARGB Pixel(int x, int y) {
    ARGB color = 0;
    bitmap_.GetPixel(x, y, color);
    return color;
  }
  // For a person to look at.
  void SavePng(const std::string& name) {
    const auto folder = std::filesystem::temp_directory_path() / "kes-captions";
    std::filesystem::create_directories(folder);
    CLSID png{};
    FindImageEncoderCLSID(itPNG, png);
    bitmap_.Save(Utf8ToString((folder / name).string()), png);
  }

 private:
  // The bitmap must be declared before the graphics object, which is built on it and has to be
  // destroyed first.
  TGPBitmap bitmap_;
  TGPGraphics graphics_;
};

// The face covers the whole 80 x 40 surface, so (40, 20) is its centre and (0, 0) its rounded-off
// corner.
void DrawFace(TGDIPButton& button, Surface& surface, TColor colour, bool down, const String& caption = u"") {
  button.Draw(surface.Graphics(), caption, 0, 0, 80, 40, 0, 0, colour, clNone, clBlack, clWhite, false, down, true,
              false, false, rtBoth, nullptr, 0, 0, true, -1, u"");
}

}  // namespace

TEST(ButtonFace, APressedSimpleFaceIsDarkenedToSeventyPercent) {
  TGDIPButton button;
  button.SetSimpleLayout(true);
  Surface up(80, 40), down(80, 40);
  DrawFace(button, up, 0x0000C8, false);
  DrawFace(button, down, 0x0000C8, true);
  EXPECT_EQ(up.Pixel(40, 20), 0xFFC80000);
  EXPECT_EQ(down.Pixel(40, 20), 0xFF8C0000);  // value 200 x 0.7 = 140
  EXPECT_EQ(down.Pixel(0, 0), 0xFFFFFFFF);    // the rounded corner stays clear
}

TEST(ButtonFace, NoGlowLeavesTheLightPartsInTheFaceColour) {
  TGDIPButton button;
  Surface plain(80, 40), glowing(80, 40);
  button.SetGlowPercentage(0);
  DrawFace(button, plain, 0x806040, false);
  button.SetGlowPercentage(100);
  DrawFace(button, glowing, 0x806040, false, u"Glossy");
  glowing.SavePng("glossy-button.png");
  // Four pixels below the top edge, in the part that the gloss lightens.
  EXPECT_EQ(plain.Pixel(40, 4), ColorToOpaqueARGB(0x806040));
  EXPECT_NE(glowing.Pixel(40, 4), ColorToOpaqueARGB(0x806040));
  EXPECT_GT(ARGBRed(glowing.Pixel(40, 4)), ARGBRed(plain.Pixel(40, 4)));
}

TEST(ButtonFace, CaptionIsDrawnInTheTextColour) {
  TGDIPButton button;
  button.SetSimpleLayout(true);
  button.Font()->SetName(u"Arial");
  button.Font()->SetSize(14);
  Surface surface(80, 40);
  button.Draw(surface.Graphics(), u"MMM", 0, 0, 80, 40, 0, 0, clWhite, clNone, clBlack, clRed, false, false, false,
              false, false, rtBoth, nullptr, 0, 0, true, -1, u"");
  int red = 0;
  // Counts strongly red pixels along the middle row. The white face has full green as well and is
  // not counted.
  for (int x = 0; x < 80; ++x) red += ARGBRed(surface.Pixel(x, 20)) > 200 && ARGBGreen(surface.Pixel(x, 20)) < 60;
  EXPECT_GT(red, 5);
}

TEST(ButtonFace, PropertiesAssignAndNotify) {
  TGDIPButton source;
  source.SetSpacing(9);
  source.SetGlowPercentage(40);
  source.SetRounding(3);  // not copied
  TGDIPButton target;
  int changes = 0, fontChanges = 0;
  target.OnChange = [&](TPersistent*) { ++changes; };
  target.OnFontChange = [&](TPersistent*) { ++fontChanges; };
  target.Assign(source);
  EXPECT_EQ(target.Spacing(), 9);
  EXPECT_EQ(target.GlowPercentage(), 40);
  // 8 is the target's own starting value; the 3 of the source stays behind.
  EXPECT_EQ(target.Rounding(), 8);
  EXPECT_EQ(changes, 1);  // one change for the whole copy
  EXPECT_EQ(fontChanges, 1);
  // A change inside the font reaches both events, so each count goes from 1 to 2.
  target.Font()->SetSize(20);
  EXPECT_EQ(fontChanges, 2);
  EXPECT_EQ(changes, 2);
}

TEST(ButtonColours, LightenAndHsv) {
  // The amount is added to each channel and held within 0 to 255: 0x10 becomes 0x38, 0xF0 stops at
  // 0xFF and 0x80 becomes 0xA8. With -40 the first channel stops at 0.
  EXPECT_EQ(LightenColor(0x10F080, 40), 0x38FFA8);
  EXPECT_EQ(LightenColor(0x10F080, -40), 0x00C858);
  EXPECT_EQ(HSVToColor(0, 1, 140), 0x00008C);
  // A hue of 20 has no meaning without saturation and is refused.
  EXPECT_THROW(HSVToColor(20, 0, 100), EColorError);
}

TEST(StatusBadge, SizeFromTheCaption) {
  TGDIPStatus badge;
  badge.Font()->SetName(u"Arial");
  Surface surface(100, 40);
  badge.CalculateSize(surface.Graphics(), u"8");
  EXPECT_GE(badge.GetWidth(), badge.GetHeight());
  EXPECT_GT(badge.GetHeight(), 4);
  const int width = badge.GetWidth();
  // An empty caption measures as wide as the single digit, so the badge does not collapse.
  badge.CalculateSize(surface.Graphics(), u"");
  EXPECT_EQ(badge.GetWidth(), width);
  badge.SetSpacing(5);
  badge.CalculateSize(surface.Graphics(), u"8");
  // Spacing 5 adds 2 x 5 = 10 to the width.
  EXPECT_EQ(badge.GetWidth(), width + 10);
}

TEST(StatusBadge, DrawRoundsTheFillToHalfItsHeight) {
  TGDIPStatus badge;
  badge.Fill()->SetColor(clRed);
  badge.Fill()->SetColorTo(clNone);
  badge.SetGlow(false);
  Surface surface(100, 40);
  badge.Draw(surface.Graphics(), 0, 0, 60, 20, false, u"3");
  // Drawing sets the rounding on the fill itself: a height of 20 gives 10.
  EXPECT_EQ(badge.Fill()->Rounding(), 10);
  EXPECT_EQ(surface.Pixel(30, 2), 0xFFFF0000);
  EXPECT_EQ(surface.Pixel(0, 0), 0xFFFFFFFF);
}

TEST(ButtonFace, GlossPathsMeetOnTheirCircle) {
  TGPRectF upper{}, lower{};
  // The width is 80, the edge lies at 20 and the arc is 6 deep, so the arc ends at 20 - 6 = 14 and
  // the mirrored edge at 2 x 20 = 40.
  CreateGlossUpperPath(0, 0, 80, 20, 8, 6)->GetBounds(upper);
  CreateGlossLowerPath(0, 0, 80, 20, 8, 6)->GetBounds(lower);
  EXPECT_NEAR(upper.X, 0, 0.5);
  EXPECT_NEAR(upper.Y, 0, 0.5);
  EXPECT_NEAR(upper.X + upper.Width, 80, 0.5);
  EXPECT_NEAR(upper.Y + upper.Height, 20, 0.5);  // the arc's lowest point
  EXPECT_NEAR(lower.Y, 14, 0.5);                 // the arc's ends, depth 6 above the bottom
  EXPECT_NEAR(lower.Y + lower.Height, 40, 0.5);  // the top edge mirrored at the bottom
  // Without depth there is no circle, and the path stays empty.
  EXPECT_EQ(CreateGlossUpperPath(0, 0, 80, 20, 8, 0)->GetPointCount(), 0);
}
