// The demonstration ribbon read from its text form as a program ships it:
// what a person sees of its pages, tabs and quick access toolbar right after
// it comes up and as its pages change.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "graphics/VadGDIP.h"
#include "platform/shell/AppBar.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/controls/WindowLayer.h"
#include "platform/win/FrameMessages.h"
#include "platform/win/Window.h"
#include "tests/toolbars/ribbon/RibbonDemoForm.h"
#include "tests/toolbars/ribbon/RibbonWindowReader.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/glow/GlowButtonKeyTips.h"

using namespace vad_toolbar;
using ribbon_demo::TRibbonDemo;

namespace {

TEST(RibbonReadForm, PageToolBarsPaintWithTheRibbonsStyler) {
  TRibbonDemo Demo(ribbon_demo::kEnglish);
  for (int P = 1; P <= 3; ++P) {
    SCOPED_TRACE(P);
    auto* Bar = Demo.Find<TVadToolBar>("Page" + std::to_string(P) + "Bar");
    EXPECT_TRUE(Bar->ParentStyler());
    EXPECT_EQ(Bar->CurrentToolBarStyler(), Demo.Ribbon->CurrentStyler());
  }
}

// Removing a page closes the tab row up and leaves no scroll arrow with nothing to
// scroll: the row is laid out as a resize to the same width lays it out.
TEST(RibbonReadForm, RemovingAPageClosesTheTabRowUp) {
  for (int Width : {620, 200, 150}) {
    SCOPED_TRACE(Width);
    TRibbonDemo Demo(ribbon_demo::kCzech);
    Demo.SetWidth(Width);
    delete Demo.Find<TVadPage>("Page2");
    Application->ProcessMessages();
    TVadToolBarPager& Ribbon = *Demo.Ribbon;
    ASSERT_EQ(Ribbon.VadPageCount(), 2);
    const TRect First = Ribbon.TabRect(0), Second = Ribbon.TabRect(1);
    EXPECT_EQ(Second.Left, First.Right + Ribbon.CurrentTabSpacing());
    const bool Arrow = Ribbon.RightScrollButton() && Ribbon.RightScrollButton()->Visible();
    EXPECT_FALSE(Arrow);
    Demo.SetWidth(Width + 40);
    Demo.SetWidth(Width);
    EXPECT_EQ(Ribbon.TabRect(0), First);
    EXPECT_EQ(Ribbon.TabRect(1), Second);
  }
}

// The rows of a tab's rectangle that hold caption text (dark pixels).
std::set<int> TextRows(TBitmap& Picture, const TRect& Tab) {
  std::set<int> Rows;
  for (int Y = Tab.Top; Y < Tab.Bottom; ++Y)
    for (int X = Tab.Left; X < Tab.Right; ++X) {
      const uint32_t C = static_cast<uint32_t>(toolbar_tests::PixelAt(Picture, X, Y));
      if ((C & 0xFF) + ((C >> 8) & 0xFF) + ((C >> 16) & 0xFF) < 300) Rows.insert(Y);
    }
  return Rows;
}

// A squeezed tab cuts its caption at its edge; the caption stays on the one
// line it takes in a wide window. The form keeps room at the tab row's end.
TEST(RibbonReadForm, ASqueezedTabKeepsItsCaptionOnOneLine) {
  TRibbonDemo Demo(ribbon_demo::kCzech, "    TabSettings.EndMargin = 190\n");
  const TVadPage& View = *Demo.Find<TVadPage>("Page3");
  auto Wide = toolbar_tests::RenderToPicture(*Demo.Ribbon, "ribbon-tab-caption-wide.png");
  const std::set<int> OneLine = TextRows(*Wide, Demo.Ribbon->TabRect(2));
  ASSERT_FALSE(OneLine.empty());
  Demo.SetWidth(400);
  ASSERT_LT(View.TabClientWidth(), View.TabRealClientWidth());
  auto Narrow = toolbar_tests::RenderToPicture(*Demo.Ribbon, "ribbon-tab-caption-squeezed.png");
  EXPECT_EQ(TextRows(*Narrow, Demo.Ribbon->TabRect(2)), OneLine);
}

// The scenic look, read from the form or switched on later, is the process-wide
// one every painter reads: pages lose their inset and their rounded corners.
TEST(RibbonReadForm, TheScenicLookReachesEveryPainter) {
  const struct {
    const char* Lines;
    bool SetLater;
  } Cases[] = {{"    Win7ScenicRibbon = True\n", false}, {"", true}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.SetLater);
    TRibbonDemo Demo(ribbon_demo::kEnglish, C.Lines);
    TVadToolBarPager& Ribbon = *Demo.Ribbon;
    if (C.SetLater) Ribbon.SetWin7ScenicRibbon(true);
    Application->ProcessMessages();
    EXPECT_TRUE(GetScenicRibbonFlag());
    EXPECT_TRUE(Ribbon.Win7ScenicRibbon());
    EXPECT_EQ(GetCornerRadius(), 0);
    const TRect Page = Ribbon.ActivePage()->BoundsRect();
    EXPECT_EQ(Page.Left, 0);
    EXPECT_EQ(Page.Right, Ribbon.Width());
    EXPECT_EQ(Page.Bottom, Ribbon.Height() - 1);
    Ribbon.SetWin7ScenicRibbon(false);
    EXPECT_FALSE(GetScenicRibbonFlag());
    EXPECT_EQ(GetCornerRadius(), 3);
    EXPECT_EQ(Ribbon.ActivePage()->Left(), 4);
  }
}

const char16_t* const kRibbonWindow = uR"(object RibbonWindow: TVadToolBarForm
  Left = 40
  Top = 40
  Width = 520
  Height = 320
  object Ribbon: TVadToolBarPager
    object Home: TVadPage
      Caption = 'Home'
    end
  end
end
)";

// Keeps the size limits the window last gave the desktop while maximised.
class TLimitsWindow : public TVadToolBarForm {
 public:
  using TVadToolBarForm::TVadToolBarForm;
  MINMAXINFO Limits{};
  void WndProc(TMessage& M) override {
    TVadToolBarForm::WndProc(M);
    if (M.Msg == WM_GETMINMAXINFO && WindowState() == wsMaximized) Limits = *reinterpret_cast<MINMAXINFO*>(M.LParam);
  }
};

// This desktop's panels leave the whole screen as work area, so its task bar
// counts as hidden automatically: the ribbon-style window has no drop shadow
// and, maximised, leaves 4 px of the work area free to reach the hidden bar.
TEST(RibbonReadForm, TheRibbonWindowFollowsTheTaskBarsAutoHide) {
  APPBARDATA Bar;
  ASSERT_TRUE(SHAppBarMessage(ABM_GETSTATE, &Bar) & ABS_AUTOHIDE);
  auto Window = toolbar_tests::ReadRibbonWindow<TLimitsWindow>(kRibbonWindow);
  EXPECT_EQ(GetClassLongPtr(Window->Handle(), GCL_STYLE) & CS_DROPSHADOW, 0);
  auto* Ribbon = static_cast<TVadToolBarPager*>(Window->FindComponent(u"Ribbon"));
  ASSERT_NE(Ribbon->CaptionMaxButton(), nullptr);
  InputClick(*Ribbon->CaptionMaxButton(), TPoint(5, 5));
  toolbar_tests::Pump();
  ASSERT_EQ(Window->WindowState(), wsMaximized);
  MONITORINFO Monitor{};
  Monitor.cbSize = sizeof(Monitor);
  GetMonitorInfo(MonitorFromWindow(Window->Handle(), MONITOR_DEFAULTTONEAREST), &Monitor);
  EXPECT_EQ(Window->Limits.ptMaxSize.y, Monitor.rcWork.bottom - Monitor.rcWork.top - 4);
}

// Alt tapped brings the key tips; those of the quick access toolbar stand
// below its buttons, inside the window, leaving the buttons uncovered.
TEST(RibbonReadForm, QuickAccessKeyTipsStandBelowTheirButtonsInsideTheWindow) {
  TRibbonDemo Demo(ribbon_demo::kEnglish);
  Demo.Ribbon->SetFocus();
  Application->ProcessMessages();
  InputKey(VK_MENU);
  for (int I = 0; I < 400 && !Demo.Ribbon->TabShortCutHintShowing(); ++I) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(Demo.Ribbon->TabShortCutHintShowing());
  const int WindowTop = Demo.Form->ClientToScreen(TPoint(0, 0)).Y;
  for (int Q = 1; Q <= 4; ++Q) {
    SCOPED_TRACE(Q);
    auto* Button = Demo.Find<TVadGlowButton>("Quick" + std::to_string(Q));
    TShortCutHintWindow* Tip = Button->ShortCutHintWindow();
    ASSERT_TRUE(Tip && Tip->HandleAllocated() && IsWindowVisible(Tip->Handle()));
    EXPECT_GE(Tip->Top(), WindowTop);
    EXPECT_GE(Tip->Top(), Button->ClientToScreen(TPoint(0, Button->Height())).Y);
  }
  Demo.Ribbon->HideShortCutHint();
}

// Where a page's toolbars stand: each one's left, width and compact state.
std::vector<std::string> ToolBarLayout(const TRibbonDemo& Demo, int Page) {
  std::vector<std::string> Layout;
  for (const char* Bar : {"Bar", "Bar2"}) {
    auto* ToolBar = Demo.Find<TVadToolBar>("Page" + std::to_string(Page) + Bar);
    if (!ToolBar) continue;
    Layout.push_back(std::to_string(ToolBar->Left()) + "+" + std::to_string(ToolBar->Width()) +
                     (ToolBar->Compact() ? " compact" : ""));
  }
  return Layout;
}

// The layout a page settles to: what a resize there and back leaves.
std::vector<std::string> SettledLayout(TRibbonDemo& Demo, int Page) {
  const int Width = Demo.Form->Width();
  Demo.SetWidth(Width + 1);
  Demo.SetWidth(Width);
  return ToolBarLayout(Demo, Page);
}

// A page shown for the first time is already fitted to its auto-sized buttons'
// real sizes, before it paints; a button that changes size later refits it.
TEST(RibbonReadForm, PagesAreFittedToTheirButtonsRealSizes) {
  for (const auto* Texts : {&ribbon_demo::kEnglish, &ribbon_demo::kCzech}) {
    for (int Width : {1000, 450}) {
      SCOPED_TRACE(std::string(Texts->Pages[0]) + " " + std::to_string(Width));
      TRibbonDemo Demo(*Texts);
      Demo.SetWidth(Width);
      for (int Page : {2, 3}) {
        Demo.Ribbon->SetActivePageIndex(Page - 1);
        const std::vector<std::string> FirstSeen = ToolBarLayout(Demo, Page);
        Application->ProcessMessages();
        EXPECT_EQ(FirstSeen, SettledLayout(Demo, Page)) << Page;
      }
      Demo.Ribbon->SetActivePageIndex(0);
      Application->ProcessMessages();
      // The program widens two buttons' margins; they take their new size.
      for (const char* Button : {"Page1Btn1", "Page1Btn2"}) Demo.Find<TVadGlowButton>(Button)->SetMarginHorz(60);
      Application->ProcessMessages();
      const std::vector<std::string> Changed = ToolBarLayout(Demo, 1);
      EXPECT_EQ(Changed, SettledLayout(Demo, 1));
    }
  }
}

}  // namespace
