// The demonstration ribbon used as a person would, with no wiring of the test's
// own: its pieces (tab clicks, the minimised and floating ribbon, Ctrl+F1, key
// tips, tones, the quick access toolbar) reach each other by themselves.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/Messages.h"
#include "tests/toolbars/ribbon/RibbonDemoForm.h"
#include "toolbars/glow/GlowButtonKeyTips.h"
#include "toolbars/ribbon/pager/VadRibbonPopup.h"

using namespace vad_toolbar;
using ribbon_demo::TRibbonDemo;

namespace {

class RibbonWiringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The double click's window stays open; a test lets it lapse by its tick.
    Demo.Ribbon->DblClickTimer()->SetInterval(60000);
  }
  void TearDown() override {
    if (Demo.Ribbon->IsFloatingRibbonShowing()) Demo.Ribbon->HideFloatingRibbon();
    Demo.Ribbon->FreeMinimizedRibbonWindow();
    SetGlowSpeed(20);  // a test slows the glow down to fire it by hand
  }
  TPoint TabPoint(int pageIndex) const {
    const TRect t = Demo.Ribbon->TabRect(pageIndex);
    return TPoint(t.Left + t.Width() / 2, t.Top + t.Height() / 2);
  }
  void ClickTab(int pageIndex) {
    InputClick(*Demo.Ribbon, TabPoint(pageIndex));
    Application->ProcessMessages();
  }
  void LetTheDoubleClickLapse() const { Demo.Ribbon->DblClickTimer()->OnTimer(Demo.Ribbon->DblClickTimer()); }
  void Key(WORD k, TShiftState shift = {}) {
    InputKey(k, shift);
    Application->ProcessMessages();
  }
  // The key-tip timer is message-driven; a generous bound keeps a fault from hanging the run.
  bool WaitForTabTips() const {
    for (int i = 0; i < 400 && !Demo.Ribbon->TabShortCutHintShowing(); ++i) {
      Application->ProcessMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return Demo.Ribbon->TabShortCutHintShowing();
  }
  bool TipShows(const char* button) const {
    TShortCutHintWindow* w = Demo.Find<TVadGlowButton>(button)->ShortCutHintWindow();
    return w && w->HandleAllocated() && IsWindowVisible(w->Handle());
  }

  TRibbonDemo Demo{ribbon_demo::kEnglish};
};

TEST_F(RibbonWiringTest, TwoClicksOnTheActiveTabCollapseAndAnotherTabThenFloatsAbove) {
  ClickTab(0);
  ClickTab(0);
  EXPECT_FALSE(Demo.Ribbon->Expanded());
  EXPECT_FALSE(Demo.Ribbon->IsFloatingRibbonShowing());
  toolbar_tests::RenderToPicture(*Demo.Form, "ribbon-wiring-collapsed.png");
  LetTheDoubleClickLapse();

  ClickTab(1);
  EXPECT_EQ(Demo.Ribbon->ActivePageIndex(), 1);
  ASSERT_TRUE(Demo.Ribbon->IsFloatingRibbonShowing());
  ASSERT_NE(Demo.Ribbon->MinimizedRibbonWindow(), nullptr);
  EXPECT_TRUE(Demo.Ribbon->MinimizedRibbonWindow()->Visible());
  EXPECT_FALSE(Demo.Ribbon->Expanded()) << "floating shows the page without expanding";
}

TEST_F(RibbonWiringTest, ADoubleClickOnTheActiveTabCollapsesOnceAndReportsItOnce) {
  int tabDblClicks = 0;
  Demo.Ribbon->OnTabDblClick = [&tabDblClicks](TPersistent*, int page) { tabDblClicks += page == 0; };
  InputDoubleClick(*Demo.Ribbon, TabPoint(0));
  Application->ProcessMessages();
  EXPECT_FALSE(Demo.Ribbon->Expanded());
  EXPECT_EQ(tabDblClicks, 1);
  EXPECT_EQ(Demo.Form->WindowState(), wsNormal) << "a tab is not the caption";
}

TEST_F(RibbonWiringTest, CtrlF1CollapsesAndExpandsTheRibbon) {
  Demo.Ribbon->SetFocus();
  Application->ProcessMessages();
  const int expanded = Demo.Ribbon->Height();
  Key(VK_F1, {ssCtrl});
  EXPECT_FALSE(Demo.Ribbon->Expanded());
  EXPECT_LT(Demo.Ribbon->Height(), expanded);
  Key(VK_F1, {ssCtrl});
  EXPECT_TRUE(Demo.Ribbon->Expanded());
  EXPECT_EQ(Demo.Ribbon->Height(), expanded);
}

// The typed key tip's button takes the focus for its click; the focus then
// goes back to where it was when Alt was pressed.
TEST_F(RibbonWiringTest, AltShowsTheQuickAccessKeyTipsAndTypingOneClicksItsButton) {
  int saved = 0;
  Demo.Find<TVadGlowButton>("Quick1")->OnClick = [&saved](TPersistent*) { ++saved; };
  Demo.Ribbon->SetFocus();
  Application->ProcessMessages();
  Key(VK_MENU);
  ASSERT_TRUE(WaitForTabTips());
  for (const char* button : {"Quick1", "Quick2", "Quick3", "Quick4"}) EXPECT_TRUE(TipShows(button)) << button;
  toolbar_tests::RenderToPicture(*Demo.Form, "ribbon-wiring-key-tips.png");

  Key('1');
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(GetFocus(), Demo.Ribbon->Handle());
  for (const char* button : {"Quick1", "Quick2"}) EXPECT_FALSE(TipShows(button)) << button;
}

TEST_F(RibbonWiringTest, TheRibbonsToneSetReachesTheQuickAccessButtons) {
  TColorTones tones;
  tones.Background = {TColor(0x101010), TColor(0x202020), TColor(0x303030)};
  tones.Hover = {TColor(0x404040), TColor(0x505050), TColor(0x606060)};
  tones.Selected = {TColor(0x707070), TColor(0x808080), TColor(0x909090)};
  Demo.Ribbon->SetColorTones(tones);
  Application->ProcessMessages();
  const TGlowButtonAppearance& a = *Demo.Find<TVadGlowButton>("Quick1")->Appearance();
  EXPECT_EQ(a.Color(), TColor(0x101010));
  EXPECT_EQ(a.BorderColorHot(), TColor(0x505050));
  toolbar_tests::RenderToPicture(*Demo.Form, "ribbon-wiring-tones.png");
}

TEST_F(RibbonWiringTest, TheQuickAccessBarMovesBelowThePagesAndItsHidingGivesTheRoomBack) {
  const TRect inCaption = Demo.Ribbon->GetPageRect();
  Demo.Ribbon->SetShowQATBelow(true);
  Application->ProcessMessages();
  EXPECT_TRUE(Demo.Qat->FullSize());
  EXPECT_TRUE(Demo.Ribbon->ShowQATBelow());
  EXPECT_GE(Demo.Qat->Top(), Demo.Ribbon->GetPageRect().Bottom);
  toolbar_tests::RenderToPicture(*Demo.Form, "ribbon-wiring-qat-below.png");

  Demo.Qat->SetVisible(false);
  Application->ProcessMessages();
  EXPECT_FALSE(Demo.Ribbon->QATShowsBelow());
  EXPECT_EQ(Demo.Ribbon->GetPageRect(), inCaption);

  Demo.Qat->SetVisible(true);
  Demo.Ribbon->SetShowQATBelow(false);
  Application->ProcessMessages();
  EXPECT_FALSE(Demo.Qat->FullSize());
  EXPECT_LT(Demo.Qat->Top(), Demo.Ribbon->GetPageRect().Top);
}

// The tab's hover glow from the mouse, its timer fired by hand: it rises to
// the top, holds, fades once the mouse leaves the tab, and starts again on the
// same tab both while it fades and after it has ended.
TEST_F(RibbonWiringTest, AHoverOverATabGlowsAndFadesOnceTheMouseLeavesIt) {
  SetGlowSpeed(60000);  // no tick of its own while the test runs
  TVadPage& page = *Demo.Ribbon->VadPages(1);
  const auto tabBody = [this](const char* png) {
    auto picture = toolbar_tests::RenderToPicture(*Demo.Ribbon, png);
    const TRect t = Demo.Ribbon->TabRect(1);
    return toolbar_tests::PixelAt(*picture, t.Left + 3, t.Top + 6);
  };
  const auto levels = [&page](int ticks) {
    std::vector<int> seen;
    for (int i = 0; i < ticks && page.GlowTimer(); ++i) {
      page.GlowTimer()->OnTimer(page.GlowTimer());
      seen.push_back(page.StepHover());
    }
    return seen;
  };
  const TRect lastTab = Demo.Ribbon->TabRect(2);
  const TPoint offTheTabs(lastTab.Right + 40, lastTab.Top + lastTab.Height() / 2);
  const TColor plain = tabBody("ribbon-wiring-glow-before.png");

  InputMouseMove(*Demo.Ribbon, TabPoint(1));
  Application->ProcessMessages();
  EXPECT_EQ(Demo.Ribbon->HotPageIndex(), 1);
  ASSERT_NE(page.GlowTimer(), nullptr);
  EXPECT_EQ(page.GlowState(), gsHover);
  EXPECT_EQ(levels(5), (std::vector<int>{20, 40, 60, 80, 100}));
  EXPECT_NE(tabBody("ribbon-wiring-glow-100.png"), plain);
  EXPECT_EQ(levels(3), (std::vector<int>{120, 120, 120})) << "held while the mouse stays";

  InputMouseMove(*Demo.Ribbon, offTheTabs);
  Application->ProcessMessages();
  EXPECT_EQ(Demo.Ribbon->HotPageIndex(), -1);
  EXPECT_EQ(levels(2), (std::vector<int>{100, 80}));
  // Back on the tab while it fades: the same glow rises again.
  InputMouseMove(*Demo.Ribbon, TabPoint(1));
  Application->ProcessMessages();
  EXPECT_EQ(levels(2), (std::vector<int>{100, 120}));

  InputMouseMove(*Demo.Ribbon, offTheTabs);
  Application->ProcessMessages();
  EXPECT_EQ(levels(10), (std::vector<int>{100, 80, 60, 40, 20, 0, -20}));
  EXPECT_EQ(page.GlowTimer(), nullptr);
  EXPECT_EQ(page.GlowState(), gsNone);
  EXPECT_EQ(tabBody("ribbon-wiring-glow-gone.png"), plain);
  // Back on the tab once the glow has ended: a new glow with a timer of its own.
  InputMouseMove(*Demo.Ribbon, TabPoint(1));
  Application->ProcessMessages();
  ASSERT_NE(page.GlowTimer(), nullptr);
  EXPECT_EQ(levels(2), (std::vector<int>{0, 20}));
}

// The application button a form may add to a ribbon (found by its class
// name); it paints in its ribbon's tab-row colour.
class TWiringAppButton : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  String ClassName() const override { return u"DOROREVUZODUDAV"; }

 protected:
  void Paint() override {
    auto* ribbon = static_cast<TVadToolBarPager*>(Parent());
    Canvas()->Brush()->SetColor(ribbon->CurrentStyler()->TabAppearance()->BackGround()->Color());
    Canvas()->FillRect(ClientRect());
  }
};

// What the window shows, without painting it again.
TColor ShownPixel(TWinControl& control, int x, int y) {
  HDC dc = GetDC(control.Handle());
  const COLORREF color = GetPixel(dc, x, y);
  ReleaseDC(control.Handle(), dc);
  return static_cast<TColor>(color);
}

TEST_F(RibbonWiringTest, TheApplicationButtonTakesTheStylersNewColours) {
  auto* styler = new TCustomVadToolBarStyler(Demo.Form.get());
  Demo.Ribbon->SetToolBarStyler(styler);
  auto* app = new TWiringAppButton(Demo.Form.get());
  app->SetBounds(4, 4, 40, 20);
  app->SetParent(Demo.Ribbon);
  Application->ProcessMessages();
  for (const TColor color : {TColor(0x3080C0), TColor(0x20A040)}) {
    styler->TabAppearance()->BackGround()->SetColor(color);
    Application->ProcessMessages();
    EXPECT_EQ(ShownPixel(*app, 20, 10), color);
  }
}

}  // namespace
