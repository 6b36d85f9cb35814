// The colour arithmetic of the crash dialog's button painting.
#include <gtest/gtest.h>

#include "crashreport/dialogs/kovExceptButtons.h"

namespace {

TEST(ButtonsPaintTest, StepLightensUnlessTwoChannelsWouldOverflow) {
  struct Case {
    uint32_t colour, step;
    bool lighten;
    uint32_t stepped;
  };
  const Case cases[] = {
      {0xC8D0D4, 0x101010, true, 0xD8E0E4},   // the button face gets lighter
      {0xF0F8FF, 0x101010, false, 0xE0E8EF},  // two channels past 256: darker
      {0x00F8FF, 0x101010, false, 0x00E8EF},  // exactly two, blue stays at 0 when darker
      {0x0000FF, 0x101010, true, 0x1010FF},   // one channel past: still lighter, clamped
      {0xF0F0F0, 0x101010, true, 0xFFFFFF},   // sums of 256 do not count
      {0x102030, 0x080808, true, 0x182838},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StepDirection(c.colour, c.step), c.lighten) << std::hex << c.colour;
    EXPECT_EQ(Stepped(c.colour, c.step), c.stepped) << std::hex << c.colour;
  }
  EXPECT_EQ(StepColor(0x050505, 0x101010, false), 0u) << "darkening stops at 0";
}

TEST(ButtonsPaintTest, FadeFramesMixInEighths) {
  // From black on the face to white on the dark shadow: frame n is n eighths of the first.
  struct Case {
    int32_t n;
    uint32_t mixed;
  };
  const Case cases[] = {{8, 0x000000}, {7, 0x1F1F1F}, {4, 0x7F7F7F}, {1, 0xDFDFDF}, {0, 0xFFFFFF}};
  for (const Case& c : cases) EXPECT_EQ(MixEighths(0x000000, 0xFFFFFF, c.n), c.mixed) << c.n;
  EXPECT_EQ(MixEighths(0x0000FF, 0xFF0000, 4), 0x7F007Fu) << "channels mix apart";
}

TEST(ButtonsPaintTest, BarEdgesFadeOutwards) {
  struct Case {
    int32_t i;
    uint32_t shade;
  };
  // Weights 4, 3, 2, 1 of the bar against the background.
  const Case cases[] = {{0, 0xC8D0D4}, {1, 0x969C9F}, {2, 0x64686A}, {3, 0x323435}};
  for (const Case& c : cases) EXPECT_EQ(BarShade(0xC8D0D4, 0x000000, c.i), c.shade) << c.i;
}

TEST(ButtonsPaintTest, PictureAlphaMix) {
  struct Case {
    const char* what;
    uint32_t background, pixel, mixed;
  };
  const Case cases[] = {
      {"alpha 255 replaces the background", 0x123456, 0xFFABCDEF, 0xABCDEF},
      {"alpha 0 keeps 255/256 of the background", 0xFFFFFF, 0x00000000, 0xFEFEFE},
      {"alpha 0 lets 1/256 of the picture in", 0x000000, 0x00FFFFFF, 0x000000},
      {"half", 0x000000, 0x7FFFFFFF, 0x7F7F7F},
      {"half over white", 0xFFFFFF, 0x7F000000, 0x7F7F7F},
  };
  for (const Case& c : cases) EXPECT_EQ(AlphaMix(c.background, c.pixel), c.mixed) << c.what;
}

}  // namespace
