// The caption option indicator's face fading in and out: synthetic mouse
// input over a docked toolbar with a caption starts the glow, the test fires
// the glow timer tick by tick and reads the face from the rendered PNG.
#include <gtest/gtest.h>

#include <vector>

#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "tests/toolbars/support/ToolBarDragScene.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;
using toolbar_tests::PixelAt;
using toolbar_tests::RenderToPicture;
using toolbar_tests::TDragScene;

namespace {

// Plays a fade step by step without waiting for real time: mouse input starts it, Tick calls the
// timer's handler, and ExpectSteps compares the step and one rendered pixel with the expected
// blend. Input must be followed by ProcessMessages before the state is read. The three flat
// colours, for the band, the hot face and the pressed face, are far enough apart for a single
// pixel to tell which fade is running and how far it has come.
constexpr TColor kBand = TColor(0x402000);
// A TColor keeps red in its lowest byte, so this is red FF, green C0, blue 40.
constexpr TColor kGlowHot = TColor(0x40C0FF);
constexpr TColor kGlowDown = TColor(0x2060C0);

class ToolBarOptionGlowTest : public testing::Test {
 protected:
  void SetUp() override {
    // Long enough that the timer never fires by itself: the test steps it.
    SetGlowSpeed(60000);
    TGlowButtonAppearance& g = *Styler.GlowButtonAppearance();
    // Gradient, mirror and border colours all get one value, so the pixel read does not depend on
    // where in the face it lies.
    for (auto set : {&TGlowButtonAppearance::SetColorHot, &TGlowButtonAppearance::SetColorHotTo,
                     &TGlowButtonAppearance::SetColorMirrorHot, &TGlowButtonAppearance::SetColorMirrorHotTo,
                     &TGlowButtonAppearance::SetBorderColorHot})
      (g.*set)(kGlowHot);
    for (auto set : {&TGlowButtonAppearance::SetColorDown, &TGlowButtonAppearance::SetColorDownTo,
                     &TGlowButtonAppearance::SetColorMirrorDown, &TGlowButtonAppearance::SetColorMirrorDownTo,
                     &TGlowButtonAppearance::SetBorderColorDown})
      (g.*set)(kGlowDown);
    Styler.CaptionAppearance()->SetCaptionColor(kBand);
    // Without an end colour the band stays one flat kBand.
    Styler.CaptionAppearance()->SetCaptionColorTo(clNone);
    Bar.SetParentStyler(false);
    Bar.SetToolBarStyler(&Styler);
    Bar.SetShowCaption(true);
    Bar.SetShowRightHandle(false);
    Application->ProcessMessages();
    // The rectangle is read only after the caption is on and the messages are processed, as both
    // points are derived from it.
    const TRect r = Bar.GetCapOptIndicatorRect();
    Inside = TPoint(r.Left + 3, r.Top + 3);
    Outside = TPoint(r.Left - 20, r.Top + 3);
  }
  // The glow speed outlives the fixture, so it is put back to 20 for the tests that follow.
  void TearDown() override { SetGlowSpeed(20); }
  // Renders the toolbar afresh on each call. The default picture is overwritten every time; end
  // states get file names of their own to be kept.
  TColor Face(const char* file = "toolbar-option-glow.png") {
    return PixelAt(*RenderToPicture(Bar, file), Inside.X, Inside.Y);
  }
  // The timer can be gone after this call, because the last tick ends the fade. Callers make sure
  // beforehand that there is one.
  void Tick() { Bar.OptionTimer()->OnTimer(Bar.OptionTimer()); }
  // Ticks the running fade through Steps, the face read after each.
  void ExpectSteps(const std::vector<int>& steps, TColor (*expected)(int)) {
    for (int step : steps) {
      // A failed ASSERT leaves this helper only; the calling test goes on.
      ASSERT_NE(Bar.OptionTimer(), nullptr) << step;
      Tick();
      // Hover and push fades count in separate steps, and the state tells which one is running.
      const int reached = Bar.OptionGlowState() == gsPush ? Bar.OptionStepPush() : Bar.OptionStepHover();
      EXPECT_EQ(reached, step);
      if (step >= 0 && step <= 100) {
        EXPECT_EQ(Face(), expected(step)) << step;
      }
    }
  }

  // Scene has to be declared first: the toolbar reference and the styler's owner below are taken
  // from it.
  TDragScene Scene{2};
  TVadToolBar& Bar = *Scene.ToolBar;
  TCustomVadToolBarStyler& Styler = *new TCustomVadToolBarStyler(&Scene.Form);
  TPoint Inside, Outside;
};

// Step 0 is the plain band and step 100 the full hot face.
TColor HoverFaceAt(int step) { return BlendColor(kGlowHot, kBand, step); }
// Pressing starts from the hot face and not from the band, since the mouse is already over the
// indicator.
TColor PushFaceAt(int step) { return BlendColor(kGlowDown, kGlowHot, step); }

TEST_F(ToolBarOptionGlowTest, HoverFadesTheFaceInAndOut) {
  EXPECT_EQ(Face(), kBand);
  InputMouseMove(Bar, Inside);
  Application->ProcessMessages();
  ASSERT_NE(Bar.OptionTimer(), nullptr);
  EXPECT_EQ(Bar.OptionTimer()->Interval(), 60000u);
  EXPECT_EQ(Bar.OptionGlowState(), gsHover);
  // The fade has begun but stands at step 0, so nothing can be seen yet.
  EXPECT_EQ(Face(), kBand);
  ExpectSteps({20, 40, 60, 80, 100}, HoverFaceAt);
  // Reaching 100 does not end the fade; the tick after it removes the timer and resets the state.
  Tick();
  EXPECT_EQ(Bar.OptionTimer(), nullptr);
  EXPECT_EQ(Bar.OptionGlowState(), gsNone);
  EXPECT_EQ(Face("toolbar-option-glow-hot.png"), kGlowHot);

  InputMouseMove(Bar, Outside);
  Application->ProcessMessages();
  ASSERT_NE(Bar.OptionTimer(), nullptr);
  // Leaving fades the face out although the indicator is no longer hot.
  ExpectSteps({100, 80, 60, 40, 20, 0}, HoverFaceAt);
  // Fading out takes a tick more than fading in, because its first tick still reads 100.
  Tick();
  EXPECT_EQ(Bar.OptionTimer(), nullptr);
  EXPECT_EQ(Face(), kBand);
}

TEST_F(ToolBarOptionGlowTest, PressFadesToTheDownFaceAndReleaseBack) {
  int clicks = 0;
  Bar.OnOptionClick = [&](TPersistent*, TPoint, TPoint) { ++clicks; };
  InputMouseMove(Bar, Inside);
  // The press follows before any hover tick, so the push fade takes over from one that has only
  // just begun.
  InputMouseDown(Bar, mbLeft, Inside);
  Application->ProcessMessages();
  // The click is reported on the press, before the button is released.
  EXPECT_EQ(clicks, 1);
  ASSERT_NE(Bar.OptionTimer(), nullptr);
  EXPECT_EQ(Bar.OptionGlowState(), gsPush);
  ExpectSteps({20, 40, 60, 80, 100}, PushFaceAt);
  Tick();
  EXPECT_EQ(Bar.OptionTimer(), nullptr);
  EXPECT_EQ(Face("toolbar-option-glow-down.png"), kGlowDown);

  InputMouseUp(Bar, mbLeft, Inside);
  Application->ProcessMessages();
  ASSERT_NE(Bar.OptionTimer(), nullptr);
  EXPECT_EQ(Bar.OptionGlowState(), gsPush);
  ExpectSteps({100, 80, 60, 40, 20, 0}, PushFaceAt);
  Tick();
  EXPECT_EQ(Bar.OptionTimer(), nullptr);
  // The mouse is still inside, so the release leads back to the hot face and not to the band.
  EXPECT_EQ(Face(), kGlowHot);
}

// Without a glow interval, or at design time, the face changes at once.
TEST_F(ToolBarOptionGlowTest, NoFadeWithoutAGlowIntervalOrAtDesignTime) {
  SetGlowSpeed(0);
  InputMouseMove(Bar, Inside);
  Application->ProcessMessages();
  EXPECT_EQ(Bar.OptionTimer(), nullptr);
  EXPECT_EQ(Face(), kGlowHot);
  InputMouseDown(Bar, mbLeft, Inside);
  Application->ProcessMessages();
  EXPECT_EQ(Face(), kGlowDown);
  InputMouseUp(Bar, mbLeft, Inside);
  InputMouseMove(Bar, Outside);
  Application->ProcessMessages();
  EXPECT_EQ(Face(), kBand);

  // With a working interval again, the design state alone keeps the timer from being created.
  SetGlowSpeed(20);
  Bar.SetDesigning(true);
  InputMouseMove(Bar, Inside);
  InputMouseDown(Bar, mbLeft, Inside);
  Application->ProcessMessages();
  EXPECT_EQ(Bar.OptionTimer(), nullptr);
  InputMouseUp(Bar, mbLeft, Inside);
  Application->ProcessMessages();
}

// A ribbon page whose pager paints with colour tones.
class TTonedPage : public TCustomControl, public IVadToolBarHost, public IVadToolBarTonesPager {
 public:
  using TCustomControl::TCustomControl;
  TToolBarHostKind ToolBarHostKind() const override { return hkRibbonPage; }
  // The page is its own pager; the cast is needed because this const method hands out a non-const
  // interface.
  IVadToolBarTonesPager* TonesPager() const override { return const_cast<TTonedPage*>(this); }
  bool UsesTones() const override { return true; }
};

TEST_F(ToolBarOptionGlowTest, NoFadeUnderThePagersColourTones) {
  auto& page = *new TTonedPage(&Scene.Form);
  page.SetParent(&Scene.Form);
  page.SetBounds(0, 100, 300, 90);
  Bar.SetParent(&page);
  Application->ProcessMessages();
  ASSERT_TRUE(Bar.UsesPagerTones());
  // The toolbar has moved to another parent since SetUp, so the indicator is located again and
  // Inside is not used.
  const TRect r = Bar.GetCapOptIndicatorRect();
  // With an empty rectangle the mouse would miss the indicator, and the missing timer would prove
  // nothing.
  ASSERT_GT(r.Width(), 0);
  const TPoint at(r.Left + 3, r.Top + 3);
  InputMouseMove(Bar, at);
  InputMouseDown(Bar, mbLeft, at);
  Application->ProcessMessages();
  EXPECT_EQ(Bar.OptionTimer(), nullptr);
  InputMouseUp(Bar, mbLeft, at);
  Application->ProcessMessages();
  EXPECT_EQ(Bar.OptionTimer(), nullptr);
}

}  // namespace
