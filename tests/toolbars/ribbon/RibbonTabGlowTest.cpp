// A ribbon tab's glow: the hover glow fades in while the mouse is on the tab,
// holds there, and fades out once the mouse has gone; the push glow of a
// click runs from the hot colours to the selected ones. The timers are fired
// by hand and the tab's pixels probed on each step.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/pager/VadPagerInternal.h"

using namespace vad_toolbar;
using toolbar_tests::PixelAt;
using toolbar_tests::RenderToPicture;

namespace {

constexpr TColor kRowBack = TColor(0xF0D8C0);
constexpr TColor kSelected = TColor(0xFFFFFF);
constexpr TColor kHot = TColor(0x2090FF);

class RibbonTabGlowTest : public testing::Test {
 protected:
  void SetUp() override {
    // A glow button given tones earlier in the run switches every glow of the program off.
    SetGlowSpeed(20);
    Form.SetBounds(0, 0, 520, 220);
    Pager.SetParent(&Form);
    Pager.SetTabStop(false);
    Pager.SetToolBarStyler(&Styler);
    TTabAppearance* a = Styler.TabAppearance();
    a->BackGround()->SetColor(kRowBack);
    a->BackGround()->SetColorTo(clNone);
    using T = TCustomTabAppearance;
    for (auto set : {&T::SetColorHot, &T::SetColorHotTo, &T::SetColorMirrorHot, &T::SetColorMirrorHotTo})
      (a->*set)(kHot);
    for (auto set :
         {&T::SetColorSelected, &T::SetColorSelectedTo, &T::SetColorMirrorSelected, &T::SetColorMirrorSelectedTo})
      (a->*set)(kSelected);
    for (const char16_t* caption : {u"Home", u"Insert", u"Layout"}) Pager.AddVadPage(caption);
    Pager.SetActivePageIndex(0);
    Form.Show();
    Pager.Update();
    Application->ProcessMessages();
  }
  void TearDown() override { SetGlowSpeed(20); }
  TPoint TabCentre(int pageIndex) const {
    const TRect t = Pager.TabRect(pageIndex);
    return TPoint{(t.Left + t.Right) / 2, (t.Top + t.Bottom) / 2};
  }
  // A pixel of the tab body left of its caption, inside its border.
  TColor TabBody(int pageIndex, const char* png) const {
    auto picture = RenderToPicture(Pager, png);
    const TRect t = Pager.TabRect(pageIndex);
    return PixelAt(*picture, t.Left + 2, t.Top + 6);
  }
  void Tick(TVadPage& page) const {
    ASSERT_NE(page.GlowTimer(), nullptr);
    page.GlowTimer()->OnTimer(page.GlowTimer());
  }

  TForm Form{nullptr};
  TVadToolBarPager& Pager = *new TVadToolBarPager(&Form);
  TCustomVadToolBarStyler& Styler = *new TCustomVadToolBarStyler(&Form);
};

TEST_F(RibbonTabGlowTest, TheHoverGlowRisesHoldsAndFadesOnceTheMouseHasGone) {
  TVadPage& page = *Pager.VadPages(2);
  InputMouseMove(Pager, TabCentre(2));
  EXPECT_EQ(Pager.HotPageIndex(), 2);
  ASSERT_NE(page.GlowTimer(), nullptr);
  // Started again on the same tab, the glow keeps its timer.
  TTimer* timer = page.GlowTimer();
  StartTabGlow(Pager, 2, 20, gsHover);
  EXPECT_EQ(page.GlowTimer(), timer);
  EXPECT_EQ(page.GlowTimer()->Interval(), 20u);
  std::vector<int> levels;
  for (int i = 0; i < 5; ++i) {
    Tick(page);
    levels.push_back(page.StepHover());
  }
  EXPECT_EQ(levels, (std::vector<int>{20, 40, 60, 80, 100}));
  EXPECT_EQ(TabBody(2, "ribbon-tab-glow-100.png"), kHot);
  // Past the top the glow holds at 120 while the mouse stays.
  Tick(page);
  Tick(page);
  EXPECT_EQ(page.StepHover(), 120);
  EXPECT_EQ(page.GlowState(), gsHover);
  EXPECT_EQ(Pager.HotPageIndex(), 2);

  // Over the caption band the pager does not follow the tabs; the glow's own tick notices.
  InputMouseMove(Pager, TPoint{TabCentre(0).X, Pager.CaptionRect().Top + 5});
  EXPECT_EQ(Pager.HotPageIndex(), 2);
  Tick(page);
  EXPECT_EQ(Pager.HotPageIndex(), -1) << "the glow noticed the mouse had gone";
  levels.clear();
  for (int i = 0; i < 3; ++i) {
    Tick(page);
    levels.push_back(page.StepHover());
  }
  EXPECT_EQ(levels, (std::vector<int>{100, 80, 60}));
  // The hot colours fade toward the row's background by the level.
  EXPECT_EQ(TabBody(2, "ribbon-tab-glow-60.png"), BlendColor(kHot, kRowBack, 60));
  while (page.GlowTimer()) Tick(page);
  EXPECT_EQ(page.GlowState(), gsNone);
  EXPECT_EQ(page.StepHover(), -20);
  EXPECT_EQ(TabBody(2, "ribbon-tab-glow-gone.png"), kRowBack);
}

TEST_F(RibbonTabGlowTest, APushGlowRunsFromTheHotColoursToTheSelectedOnes) {
  TVadPage& page = *Pager.VadPages(1);
  InputMouseMove(Pager, TabCentre(1));
  // What the pager's mouse handling does on a click that selects the tab.
  Pager.SetActivePageIndex(1);
  StartTabGlow(Pager, 1, 20, gsPush);
  Tick(page);
  EXPECT_EQ(page.StepPush(), 20);
  EXPECT_EQ(TabBody(1, "ribbon-tab-push-20.png"), BlendColor(kSelected, kHot, 20));
  for (int i = 0; i < 4; ++i) Tick(page);
  EXPECT_EQ(page.StepPush(), 100);
  Tick(page);
  EXPECT_EQ(page.GlowTimer(), nullptr) << "the push glow ends past its top";
  EXPECT_EQ(page.GlowState(), gsNone);
  EXPECT_EQ(page.StepPush(), 0);
  EXPECT_EQ(TabBody(1, "ribbon-tab-push-done.png"), kSelected);
}

TEST_F(RibbonTabGlowTest, NoNewTimerWithoutAGlowIntervalOrWithTonesInForce) {
  struct Case {
    const char* Name;
    int Speed;
    bool Tones;
  };
  for (const Case& c : {Case{"no glow interval", 0, false}, Case{"tones in force", 20, true}}) {
    SCOPED_TRACE(c.Name);
    SetGlowSpeed(c.Speed);
    if (c.Tones) Pager.SetOfficeTones(TOfficeTones{}, gsClassic);
    StartTabGlow(Pager, 1, 20, gsHover);
    EXPECT_EQ(Pager.VadPages(1)->GlowTimer(), nullptr);
    EXPECT_EQ(Pager.VadPages(1)->GlowState(), gsHover);
    Pager.ClearOfficeTones();
  }
  StartTabGlow(Pager, 7, 20, gsHover);  // no such page: nothing
}

TEST_F(RibbonTabGlowTest, APageFreedWhileItsTabGlowsTakesItsTimerAlong) {
  StartTabGlow(Pager, 2, 20, gsHover);
  TTimer* timer = Pager.VadPages(2)->GlowTimer();
  ASSERT_NE(timer, nullptr);
  delete Pager.VadPages(2);
  EXPECT_EQ(Pager.VadPageCount(), 2);
  // The freed page's timer is gone with it; the platform's timers still run.
  Application->ProcessMessages();
}

}  // namespace
