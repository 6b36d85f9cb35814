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
#include "toolbars/ribbon/VadRibbonPopup.h"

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
  TPoint TabPoint(int PageIndex) const {
    const TRect T = Demo.Ribbon->TabRect(PageIndex);
    return TPoint(T.Left + T.Width() / 2, T.Top + T.Height() / 2);
  }
  void ClickTab(int PageIndex) {
    InputClick(*Demo.Ribbon, TabPoint(PageIndex));
    Application->ProcessMessages();
  }
  void LetTheDoubleClickLapse() const { Demo.Ribbon->DblClickTimer()->OnTimer(Demo.Ribbon->DblClickTimer()); }
  void Key(WORD K, TShiftState Shift = {}) {
    InputKey(K, Shift);
    Application->ProcessMessages();
  }
  // The key-tip timer is message-driven; a generous bound keeps a fault from hanging the run.
  bool WaitForTabTips() const {
    for (int I = 0; I < 400 && !Demo.Ribbon->TabShortCutHintShowing(); ++I) {
      Application->ProcessMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return Demo.Ribbon->TabShortCutHintShowing();
  }
  bool TipShows(const char* Button) const {
    TShortCutHintWindow* W = Demo.Find<TVadGlowButton>(Button)->ShortCutHintWindow();
    return W && W->HandleAllocated() && IsWindowVisible(W->Handle());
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
  int TabDblClicks = 0;
  Demo.Ribbon->OnTabDblClick = [&TabDblClicks](TPersistent*, int Page) { TabDblClicks += Page == 0; };
  InputDoubleClick(*Demo.Ribbon, TabPoint(0));
  Application->ProcessMessages();
  EXPECT_FALSE(Demo.Ribbon->Expanded());
  EXPECT_EQ(TabDblClicks, 1);
  EXPECT_EQ(Demo.Form->WindowState(), wsNormal) << "a tab is not the caption";
}

TEST_F(RibbonWiringTest, CtrlF1CollapsesAndExpandsTheRibbon) {
  Demo.Ribbon->SetFocus();
  Application->ProcessMessages();
  const int Expanded = Demo.Ribbon->Height();
  Key(VK_F1, {ssCtrl});
  EXPECT_FALSE(Demo.Ribbon->Expanded());
  EXPECT_LT(Demo.Ribbon->Height(), Expanded);
  Key(VK_F1, {ssCtrl});
  EXPECT_TRUE(Demo.Ribbon->Expanded());
  EXPECT_EQ(Demo.Ribbon->Height(), Expanded);
}

TEST_F(RibbonWiringTest, AltShowsTheQuickAccessKeyTipsAndTypingOneClicksItsButton) {
  int Saved = 0;
  Demo.Find<TVadGlowButton>("Quick1")->OnClick = [&Saved](TPersistent*) { ++Saved; };
  Demo.Ribbon->SetFocus();
  Application->ProcessMessages();
  Key(VK_MENU);
  ASSERT_TRUE(WaitForTabTips());
  for (const char* Button : {"Quick1", "Quick2", "Quick3", "Quick4"}) EXPECT_TRUE(TipShows(Button)) << Button;
  toolbar_tests::RenderToPicture(*Demo.Form, "ribbon-wiring-key-tips.png");

  Key('1');
  EXPECT_EQ(Saved, 1);
  for (const char* Button : {"Quick1", "Quick2"}) EXPECT_FALSE(TipShows(Button)) << Button;
}

TEST_F(RibbonWiringTest, TheRibbonsToneSetReachesTheQuickAccessButtons) {
  TColorTones Tones;
  Tones.Background = {TColor(0x101010), TColor(0x202020), TColor(0x303030)};
  Tones.Hover = {TColor(0x404040), TColor(0x505050), TColor(0x606060)};
  Tones.Selected = {TColor(0x707070), TColor(0x808080), TColor(0x909090)};
  Demo.Ribbon->SetColorTones(Tones);
  Application->ProcessMessages();
  const TGlowButtonAppearance& A = *Demo.Find<TVadGlowButton>("Quick1")->Appearance();
  EXPECT_EQ(A.Color(), TColor(0x101010));
  EXPECT_EQ(A.BorderColorHot(), TColor(0x505050));
  toolbar_tests::RenderToPicture(*Demo.Form, "ribbon-wiring-tones.png");
}

TEST_F(RibbonWiringTest, TheQuickAccessBarMovesBelowThePagesAndItsHidingGivesTheRoomBack) {
  const TRect InCaption = Demo.Ribbon->GetPageRect();
  Demo.Ribbon->SetShowQATBelow(true);
  Application->ProcessMessages();
  EXPECT_TRUE(Demo.Qat->FullSize());
  EXPECT_TRUE(Demo.Ribbon->ShowQATBelow());
  EXPECT_GE(Demo.Qat->Top(), Demo.Ribbon->GetPageRect().Bottom);
  toolbar_tests::RenderToPicture(*Demo.Form, "ribbon-wiring-qat-below.png");

  Demo.Qat->SetVisible(false);
  Application->ProcessMessages();
  EXPECT_FALSE(Demo.Ribbon->QATShowsBelow());
  EXPECT_EQ(Demo.Ribbon->GetPageRect(), InCaption);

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
  TVadPage& Page = *Demo.Ribbon->VadPages(1);
  const auto TabBody = [this](const char* Png) {
    auto Picture = toolbar_tests::RenderToPicture(*Demo.Ribbon, Png);
    const TRect T = Demo.Ribbon->TabRect(1);
    return toolbar_tests::PixelAt(*Picture, T.Left + 3, T.Top + 6);
  };
  const auto Levels = [&Page](int Ticks) {
    std::vector<int> Seen;
    for (int I = 0; I < Ticks && Page.GlowTimer(); ++I) {
      Page.GlowTimer()->OnTimer(Page.GlowTimer());
      Seen.push_back(Page.StepHover());
    }
    return Seen;
  };
  const TRect LastTab = Demo.Ribbon->TabRect(2);
  const TPoint OffTheTabs(LastTab.Right + 40, LastTab.Top + LastTab.Height() / 2);
  const TColor Plain = TabBody("ribbon-wiring-glow-before.png");

  InputMouseMove(*Demo.Ribbon, TabPoint(1));
  Application->ProcessMessages();
  EXPECT_EQ(Demo.Ribbon->HotPageIndex(), 1);
  ASSERT_NE(Page.GlowTimer(), nullptr);
  EXPECT_EQ(Page.GlowState(), gsHover);
  EXPECT_EQ(Levels(5), (std::vector<int>{20, 40, 60, 80, 100}));
  EXPECT_NE(TabBody("ribbon-wiring-glow-100.png"), Plain);
  EXPECT_EQ(Levels(3), (std::vector<int>{120, 120, 120})) << "held while the mouse stays";

  InputMouseMove(*Demo.Ribbon, OffTheTabs);
  Application->ProcessMessages();
  EXPECT_EQ(Demo.Ribbon->HotPageIndex(), -1);
  EXPECT_EQ(Levels(2), (std::vector<int>{100, 80}));
  // Back on the tab while it fades: the same glow rises again.
  InputMouseMove(*Demo.Ribbon, TabPoint(1));
  Application->ProcessMessages();
  EXPECT_EQ(Levels(2), (std::vector<int>{100, 120}));

  InputMouseMove(*Demo.Ribbon, OffTheTabs);
  Application->ProcessMessages();
  EXPECT_EQ(Levels(10), (std::vector<int>{100, 80, 60, 40, 20, 0, -20}));
  EXPECT_EQ(Page.GlowTimer(), nullptr);
  EXPECT_EQ(Page.GlowState(), gsNone);
  EXPECT_EQ(TabBody("ribbon-wiring-glow-gone.png"), Plain);
  // Back on the tab once the glow has ended: a new glow with a timer of its own.
  InputMouseMove(*Demo.Ribbon, TabPoint(1));
  Application->ProcessMessages();
  ASSERT_NE(Page.GlowTimer(), nullptr);
  EXPECT_EQ(Levels(2), (std::vector<int>{0, 20}));
}

// The application button a form may add to a ribbon (found by its class
// name); it paints in its ribbon's tab-row colour.
class TWiringAppButton : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  String ClassName() const override { return u"DOROREVUZODUDAV"; }

 protected:
  void Paint() override {
    auto* Ribbon = static_cast<TVadToolBarPager*>(Parent());
    Canvas()->Brush()->SetColor(Ribbon->CurrentStyler()->TabAppearance()->BackGround()->Color());
    Canvas()->FillRect(ClientRect());
  }
};

// What the window shows, without painting it again.
TColor ShownPixel(TWinControl& Control, int X, int Y) {
  HDC DC = GetDC(Control.Handle());
  const COLORREF Color = GetPixel(DC, X, Y);
  ReleaseDC(Control.Handle(), DC);
  return static_cast<TColor>(Color);
}

TEST_F(RibbonWiringTest, TheApplicationButtonTakesTheStylersNewColours) {
  auto* Styler = new TCustomVadToolBarStyler(Demo.Form.get());
  Demo.Ribbon->SetToolBarStyler(Styler);
  auto* App = new TWiringAppButton(Demo.Form.get());
  App->SetBounds(4, 4, 40, 20);
  App->SetParent(Demo.Ribbon);
  Application->ProcessMessages();
  for (const TColor Color : {TColor(0x3080C0), TColor(0x20A040)}) {
    Styler->TabAppearance()->BackGround()->SetColor(Color);
    Application->ProcessMessages();
    EXPECT_EQ(ShownPixel(*App, 20, 10), Color);
  }
}

}  // namespace
