// The family's colour arithmetic, rectangle centring, DPI factor and control-tree tests.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/gdi/Gdi.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/forms/HintWindow.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbarbase/GlowButtonAppearance.h"
#include "toolbarbase/VadMenuUtil.h"
#include "toolbarbase/VadToolBarRecords.h"
#include "toolbarbase/VadToolBarUtils.h"

using namespace vad_toolbar;

TEST(ColorArithmetic, CasesOfEveryRoutine) {
  struct Case {
    const char* What;
    TColor Result;
    TColor Expected;
  };
  // TColor holds blue in the high byte and red in the low one. Blending red and blue at 25 gives
  // red 63.75, rounded to 64 (0x40), and blue 191.25, rounded to 191 (0xBF), hence 0xBF0040. In
  // AdjustColor a negative percent scales a channel, 200 at -10 becoming 180, while a positive one
  // only lifts a channel that is 0, to the percent itself.
  const Case cases[] = {
      {"BlendColor 100 keeps colour 1 itself", BlendColor(clRed, clBlue, 100), clRed},
      {"BlendColor 0 keeps a system colour unresolved", BlendColor(clRed, clBtnFace, 0), clBtnFace},
      {"BlendColor 50 of black and white rounds 127.5 to 128", BlendColor(clBlack, clWhite, 50), TColor(0x808080)},
      {"BlendColor 25 of red and blue", BlendColor(clRed, clBlue, 25), TColor(0xBF0040)},
      {"DarkenColor 50 halves each channel", DarkenColor(TColor(0xC86432), 50), TColor(0x643219)},
      {"AdjustColor -10 turns 200 into 180, keeps 0", AdjustColor(TColor(0x0000C8), -10), TColor(0x0000B4)},
      {"AdjustColor +20 lifts 0 to 20, keeps 200", AdjustColor(TColor(0x0000C8), 20), TColor(0x1414C8)},
      {"AdjustColor -5 gives 95 %", AdjustColor(TColor(0x646464), -5), TColor(0x5F5F5F)},
      {"AdjustGlowColorChannels per channel", AdjustGlowColorChannels(TColor(0xF9D2B2), -10, -10, 0), TColor(0xF9BDA0)},
      {"AdjustGlowColorChannels lifts a 0 channel by a positive percent",
       AdjustGlowColorChannels(TColor(0x00FF00), 30, 0, 5), TColor(0x05FF1E)},
      {"AdjustGlowColor -5", AdjustGlowColor(TColor(0xFFFFFF), -5), TColor(0xF2F2F2)},
      {"BlendGlowColor with clNone as colour 1 gives colour 2", BlendGlowColor(clNone, clBlue, 50), clBlue},
      {"BlendGlowColor with clNone as colour 2 gives colour 1", BlendGlowColor(clRed, clNone, 50), clRed},
      {"BlendGlowColor 100 gives clNone itself", BlendGlowColor(clNone, clBlue, 100), clNone},
      {"BlendGlowColor blends like BlendColor", BlendGlowColor(clBlack, clWhite, 50), TColor(0x808080)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.Result, c.Expected) << c.What;
}

TEST(ColorArithmetic, GdiPlusColoursArePackedOpaque) {
  EXPECT_EQ(ColorToGPColor(clRed), 0xFFFF0000u);
  // GDI+ wants alpha, red, green, blue from the top byte down, so red and blue change places:
  // 0x563412 becomes 0x123456 under an opaque 0xFF.
  EXPECT_EQ(ColorToGPColor(TColor(0x563412)), 0xFF123456u);
  // A system colour has to be resolved to real channels before they are swapped.
  EXPECT_EQ(ColorToGPColor(clBtnFace), 0xFF000000u | (ColorToRGB(clBtnFace) & 0xFF) << 16 |
                                           (ColorToRGB(clBtnFace) & 0xFF00) | (ColorToRGB(clBtnFace) >> 16 & 0xFF));
  // The first argument lands in the lowest byte and the fourth in the highest. Only the low eight
  // bits of each count, so 0x112 becomes 0x12 below.
  EXPECT_EQ(PackColor(0x12, 0x34, 0x56, 0x78), 0x78563412u);
  EXPECT_EQ(PackColor(0x112, 0, 0, 0x1FF), 0xFF000012u);
}

TEST(CenterRect, CentresAndTruncatesTowardZero) {
  struct Case {
    TRect In;
    int W, H;
    TRect Expected;
  };
  // The left edge is (left + right - width) / 2, halved as one sum. For -10 to 0 and width 3 that
  // is -13 / 2, truncated to -6; halving the spare room first would give -7. The right edge is
  // left plus width, so a size larger than the rectangle sticks out on both sides.
  const Case cases[] = {
      {TRect(0, 0, 10, 10), 4, 4, TRect(3, 3, 7, 7)},
      {TRect(0, 0, 11, 11), 4, 4, TRect(3, 3, 7, 7)},
      {TRect(-10, -10, 0, 0), 3, 3, TRect(-6, -6, -3, -3)},
      {TRect(2, 4, 8, 6), 10, 0, TRect(0, 5, 10, 5)},
  };
  for (const Case& c : cases) {
    TRect r = c.In;
    CenterRect(r, c.W, c.H);
    EXPECT_EQ(r, c.Expected);
  }
}

TEST(DPIScale, NinetySixDotsGiveOneAndTheMetricsStay) {
  ResetDPICache(true);
  EXPECT_EQ(GetDPIScale(nullptr), 1.0f);
  EXPECT_EQ(ToolBarDPI().Metric16, 16);
  EXPECT_EQ(ToolBarDPI().CaptionMetric, 26);
}

class DPIScaleTest : public toolbar_tests::EnvironmentTest {
 protected:
  // The DPI cache outlives a test, so it is cleared and filled again at 96 dots after the screen
  // is put back. Otherwise later tests would measure with the 120 factor.
  void TearDown() override {
    toolbar_tests::EnvironmentTest::TearDown();
    SetScreenPixelsPerInch(96);
    ResetDPICache(true);
    GetDPIScale(nullptr);
  }
};

TEST_F(DPIScaleTest, AScreenAt120FollowsTheFontsHeightsUnlessNotScaled) {
  EnvironmentProfile profile = Environment();
  profile.Dpi = 120;
  SetEnvironment(profile);
  SetScreenPixelsPerInch(120);
  ResetDPICache(true);
  const float factor = GetDPIScale(nullptr);
  // The factor is the ratio of the two text heights of a 9 point font, not 120 / 96, so it follows
  // the rounding of the font.
  EXPECT_EQ(factor, static_cast<float>(GetTextHeightAtDPI(120, 9)) / GetTextHeightAtDPI(96, 9));
  EXPECT_GT(factor, 1.1f);
  EXPECT_EQ(ToolBarDPI().Metric16, static_cast<int>(std::nearbyint(16 * factor)));
  // The cache holds until it is cleared.
  ResetDPICache(false);
  // The screen is still at 120 dots, but after a reset with false the factor is 1 and the metrics
  // keep their unscaled sizes.
  EXPECT_EQ(GetDPIScale(nullptr), 1.0f);
  EXPECT_EQ(ToolBarDPI().CaptionMetric, 26);
}

TEST(DefaultFont, ModernAndClassic) {
  TFont font;
  SetDefaultFont(&font, true);
  EXPECT_EQ(font.Name(), u"Segoe UI");
  EXPECT_EQ(font.Size(), 9);
  SetDefaultFont(&font, false);
  EXPECT_EQ(font.Name(), u"Tahoma");
  EXPECT_EQ(font.Size(), 8);
}

TEST(ControlTree, ShowingNeedsEveryParentVisible) {
  TForm form(nullptr);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  auto* label = new TLabel(&form);
  label->SetParent(panel);
  EXPECT_FALSE(IsControlShowing(nullptr));
  form.SetVisible(true);
  EXPECT_TRUE(IsControlShowing(label));
  // The label's own Visible is untouched; the hidden panel between it and the form is enough to
  // make it not showing.
  panel->SetVisible(false);
  EXPECT_FALSE(IsControlShowing(label));
  EXPECT_TRUE(IsControlShowing(&form));
}

TEST(ControlTree, UnfocusableControlsAreDroppedKeepingOrder) {
  TForm form(nullptr);
  form.Show();
  TDbgList list;
  std::vector<TEdit*> edits;
  for (int i = 0; i < 3; ++i) {
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    edit->SetEnabled(false);
    list.Add(edit);
  }
  auto* label = new TLabel(&form);
  label->SetParent(&form);
  // The list now runs edit, label, edit, edit, with the enabled edit and the hint window added
  // after it. Neighbouring entries to drop catch a loop that skips one after a deletion.
  list.Insert(1, label);
  auto* enabled = new TEdit(&form);
  enabled->SetParent(&form);
  list.Add(enabled);
  auto* hint = new THintWindow(&form);
  list.Add(hint);
  RemoveUnfocusableControls(&list);
  ASSERT_EQ(list.Count(), 2);
  // The label stays although it cannot take the focus itself; the disabled edits and the hint
  // window are gone.
  EXPECT_EQ(list.Get(0), label);
  EXPECT_EQ(list.Get(1), enabled);
  RemoveUnfocusableControls(nullptr);
}

TEST(ControlTree, FocusInsideCountsChildrenNotThePagerItself) {
  TForm form(nullptr);
  auto* pager = new TPanel(&form);
  pager->SetParent(&form);
  auto* inner = new TPanel(&form);
  inner->SetParent(pager);
  auto* edit = new TEdit(&form);
  edit->SetParent(inner);
  auto* outside = new TEdit(&form);
  outside->SetParent(&form);
  form.Show();
  // The edit sits two levels down, so the test has to follow the parents up and not look at direct
  // children alone.
  edit->SetFocus();
  EXPECT_TRUE(IsFocusInside(pager));
  outside->SetFocus();
  EXPECT_FALSE(IsFocusInside(pager));
  // Focus on the pager itself does not count as inside, so a caller that means both has to ask for
  // the pager separately.
  pager->SetFocus();
  EXPECT_FALSE(IsFocusInside(pager));
  pager->SetEnabled(false);
  EXPECT_FALSE(IsFocusInside(pager));
}
