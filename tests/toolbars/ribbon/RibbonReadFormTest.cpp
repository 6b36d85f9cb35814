// The demonstration ribbon read from its text form as a program ships it:
// what a person sees of its pages, tabs and quick access toolbar right after
// it comes up and as its pages change.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "graphics/VadGDIP.h"
#include "platform/shell/AppBar.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/controls/WindowLayer.h"
#include "platform/win/Environment.h"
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
  TRibbonDemo demo(ribbon_demo::kEnglish);
  for (int p = 1; p <= 3; ++p) {
    SCOPED_TRACE(p);
    auto* bar = demo.Find<TVadToolBar>("Page" + std::to_string(p) + "Bar");
    EXPECT_TRUE(bar->ParentStyler());
    EXPECT_EQ(bar->CurrentToolBarStyler(), demo.Ribbon->CurrentStyler());
  }
}

// Removing a page closes the tab row up and leaves no scroll arrow with nothing to
// scroll: the row is laid out as a resize to the same width lays it out.
TEST(RibbonReadForm, RemovingAPageClosesTheTabRowUp) {
  for (int width : {620, 200, 150}) {
    SCOPED_TRACE(width);
    TRibbonDemo demo(ribbon_demo::kCzech);
    demo.SetWidth(width);
    delete demo.Find<TVadPage>("Page2");
    Application->ProcessMessages();
    TVadToolBarPager& ribbon = *demo.Ribbon;
    ASSERT_EQ(ribbon.VadPageCount(), 2);
    const TRect first = ribbon.TabRect(0), second = ribbon.TabRect(1);
    EXPECT_EQ(second.Left, first.Right + ribbon.CurrentTabSpacing());
    const bool arrow = ribbon.RightScrollButton() && ribbon.RightScrollButton()->Visible();
    EXPECT_FALSE(arrow);
    demo.SetWidth(width + 40);
    demo.SetWidth(width);
    EXPECT_EQ(ribbon.TabRect(0), first);
    EXPECT_EQ(ribbon.TabRect(1), second);
  }
}

// The rows of a tab's rectangle that hold caption text (dark pixels).
std::set<int> TextRows(TBitmap& picture, const TRect& tab) {
  std::set<int> rows;
  for (int y = tab.Top; y < tab.Bottom; ++y)
    for (int x = tab.Left; x < tab.Right; ++x) {
      const uint32_t c = static_cast<uint32_t>(toolbar_tests::PixelAt(picture, x, y));
      if ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) < 300) rows.insert(y);
    }
  return rows;
}

// A squeezed tab cuts its caption at its edge; the caption stays on the one
// line it takes in a wide window. The form keeps room at the tab row's end.
TEST(RibbonReadForm, ASqueezedTabKeepsItsCaptionOnOneLine) {
  TRibbonDemo demo(ribbon_demo::kCzech, "    TabSettings.EndMargin = 190\n");
  const TVadPage& view = *demo.Find<TVadPage>("Page3");
  auto wide = toolbar_tests::RenderToPicture(*demo.Ribbon, "ribbon-tab-caption-wide.png");
  const std::set<int> oneLine = TextRows(*wide, demo.Ribbon->TabRect(2));
  ASSERT_FALSE(oneLine.empty());
  demo.SetWidth(400);
  ASSERT_LT(view.TabClientWidth(), view.TabRealClientWidth());
  auto narrow = toolbar_tests::RenderToPicture(*demo.Ribbon, "ribbon-tab-caption-squeezed.png");
  EXPECT_EQ(TextRows(*narrow, demo.Ribbon->TabRect(2)), oneLine);
}

// The scenic look, read from the form or switched on later, is the process-wide
// one every painter reads: pages lose their inset and their rounded corners.
TEST(RibbonReadForm, TheScenicLookReachesEveryPainter) {
  const struct {
    const char* Lines;
    bool SetLater;
  } cases[] = {{"    Win7ScenicRibbon = True\n", false}, {"", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.SetLater);
    TRibbonDemo demo(ribbon_demo::kEnglish, c.Lines);
    TVadToolBarPager& ribbon = *demo.Ribbon;
    if (c.SetLater) ribbon.SetWin7ScenicRibbon(true);
    Application->ProcessMessages();
    EXPECT_TRUE(GetScenicRibbonFlag());
    EXPECT_TRUE(ribbon.Win7ScenicRibbon());
    EXPECT_EQ(GetCornerRadius(), 0);
    const TRect page = ribbon.ActivePage()->BoundsRect();
    EXPECT_EQ(page.Left, 0);
    EXPECT_EQ(page.Right, ribbon.Width());
    EXPECT_EQ(page.Bottom, ribbon.Height() - 1);
    ribbon.SetWin7ScenicRibbon(false);
    EXPECT_FALSE(GetScenicRibbonFlag());
    EXPECT_EQ(GetCornerRadius(), 3);
    EXPECT_EQ(ribbon.ActivePage()->Left(), 4);
  }
}

const char16_t* const kRibbonWindow =
    uR"(object RibbonWindow: TVadToolBarForm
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

// Keeps the window class style it asks for and the size limits it last gave
// the desktop while maximised.
class TLimitsWindow : public TVadToolBarForm {
 public:
  using TVadToolBarForm::TVadToolBarForm;
  UINT ClassStyle = 0;
  MINMAXINFO Limits{};
  void CreateParams(TCreateParams& params) override {
    TVadToolBarForm::CreateParams(params);
    ClassStyle = params.WindowClass.style;
  }
  void WndProc(TMessage& m) override {
    TVadToolBarForm::WndProc(m);
    if (m.Msg == WM_GETMINMAXINFO && WindowState() == wsMaximized) Limits = *reinterpret_cast<MINMAXINFO*>(m.LParam);
  }
};

// The task bar is the edge of the screen the work area leaves out; with none left
// out it counts as hidden automatically. A ribbon-style window then has no drop
// shadow and, maximised, leaves 4 px of the work area free to reach the hidden bar.
TEST(RibbonReadForm, TheRibbonWindowFollowsTheTaskBarsAutoHide) {
  const EnvironmentProfile saved = Environment();
  MONITORINFO screen{};
  screen.cbSize = sizeof(screen);
  ASSERT_TRUE(GetMonitorInfo(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &screen));
  const RECT whole = screen.rcMonitor;
  const struct {
    const char* Name;
    std::array<int, 4> Work;
    bool AutoHide;
  } cases[] = {{"no panel", {whole.left, whole.top, whole.right, whole.bottom}, true},
               {"a panel at the bottom", {whole.left, whole.top, whole.right, whole.bottom - 40}, false},
               {"a panel at the left", {whole.left + 60, whole.top, whole.right, whole.bottom}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EnvironmentProfile profile = saved;
    profile.WorkArea = c.Work;
    SetEnvironment(profile);
    APPBARDATA bar;
    EXPECT_EQ((SHAppBarMessage(ABM_GETSTATE, &bar) & ABS_AUTOHIDE) != 0, c.AutoHide);
    auto window = toolbar_tests::ReadRibbonWindow<TLimitsWindow>(kRibbonWindow);
    EXPECT_EQ((window->ClassStyle & CS_DROPSHADOW) != 0, !c.AutoHide);
    auto* ribbon = static_cast<TVadToolBarPager*>(window->FindComponent(u"Ribbon"));
    ASSERT_NE(ribbon->CaptionMaxButton(), nullptr);
    InputClick(*ribbon->CaptionMaxButton(), TPoint(5, 5));
    toolbar_tests::Pump();
    ASSERT_EQ(window->WindowState(), wsMaximized);
    const int workHeight = c.Work[3] - c.Work[1];
    EXPECT_EQ(window->Limits.ptMaxSize.y, workHeight - (c.AutoHide ? 4 : 0));
  }
  SetEnvironment(saved);
}

// Alt tapped on the focused ribbon brings its key tips.
void ShowKeyTips(TRibbonDemo& demo) {
  demo.Ribbon->SetFocus();
  Application->ProcessMessages();
  InputKey(VK_MENU);
  for (int i = 0; i < 400 && !demo.Ribbon->TabShortCutHintShowing(); ++i) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(demo.Ribbon->TabShortCutHintShowing());
}

// The screen rectangle of the text drawn in a tab: its dark pixels in the rendered window.
TRect TabTextRect(TRibbonDemo& demo, TBitmap& picture, int page) {
  const TRect tab = demo.Ribbon->TabRect(page);
  TRect text(tab.Right, tab.Bottom, tab.Left, tab.Top);
  for (int y = tab.Top; y < tab.Bottom; ++y)
    for (int x = tab.Left; x < tab.Right; ++x) {
      const uint32_t c = static_cast<uint32_t>(toolbar_tests::PixelAt(picture, x, y));
      if ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) >= 450) continue;
      text = TRect(std::min<int>(text.Left, x), std::min<int>(text.Top, y), std::max<int>(text.Right, x + 1),
                   std::max<int>(text.Bottom, y + 1));
    }
  const TPoint origin = demo.Ribbon->ClientToScreen(TPoint(0, 0));
  return TRect(text.Left + origin.X, text.Top + origin.Y, text.Right + origin.X, text.Bottom + origin.Y);
}

bool Overlap(const TRect& a, const TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// The ribbon rendered with the key tips showing over it, for a person to look at.
void RenderWithKeyTips(TRibbonDemo& demo, const char* fileName) {
  auto picture = toolbar_tests::RenderToPicture(*demo.Ribbon, fileName);
  const TPoint origin = demo.Ribbon->ClientToScreen(TPoint(0, 0));
  for (int q = 1; q <= 4; ++q) {
    TShortCutHintWindow* tip = demo.Find<TVadGlowButton>("Quick" + std::to_string(q))->ShortCutHintWindow();
    if (!tip || !tip->HandleAllocated() || !IsWindowVisible(tip->Handle())) continue;
    auto face = toolbar_tests::RenderToPicture(*tip, "ribbon-demo-quick-key-tip.png");
    picture->Canvas()->Draw(tip->Left() - origin.X, tip->Top() - origin.Y, face.get());
  }
  TPngImage png;
  png.Assign(*picture);
  const char* dir = std::getenv("TMPDIR");
  png.SaveToFile(Utf8ToString(std::string(dir ? dir : "/tmp") + "/" + fileName));
}

// Alt tapped brings the key tips; those of the quick access toolbar stand by
// their buttons, inside the window, and cover no tab's caption.
TEST(RibbonReadForm, QuickAccessKeyTipsStandByTheirButtonsCoveringNoCaption) {
  for (const auto* texts : {&ribbon_demo::kEnglish, &ribbon_demo::kCzech}) {
    SCOPED_TRACE(texts->Pages[0]);
    TRibbonDemo demo(*texts);
    auto picture = toolbar_tests::RenderToPicture(*demo.Ribbon, "ribbon-demo-before-key-tips.png");
    std::vector<TRect> captions;
    for (int p = 0; p < demo.Ribbon->VadPageCount(); ++p) captions.push_back(TabTextRect(demo, *picture, p));
    ASSERT_NO_FATAL_FAILURE(ShowKeyTips(demo));
    const int windowTop = demo.Form->ClientToScreen(TPoint(0, 0)).Y;
    for (int q = 1; q <= 4; ++q) {
      SCOPED_TRACE(q);
      auto* button = demo.Find<TVadGlowButton>("Quick" + std::to_string(q));
      TShortCutHintWindow* tip = button->ShortCutHintWindow();
      ASSERT_TRUE(tip && tip->HandleAllocated() && IsWindowVisible(tip->Handle()));
      const TRect at(tip->Left(), tip->Top(), tip->Left() + tip->Width(), tip->Top() + tip->Height());
      const TPoint origin = button->ClientToScreen(TPoint(0, 0));
      const TRect by(origin.X, origin.Y, origin.X + button->Width(), origin.Y + button->Height() + 1);
      EXPECT_GE(at.Top, windowTop);
      EXPECT_TRUE(Overlap(at, by)) << "the tip stands by its button";
      for (size_t p = 0; p < captions.size(); ++p) EXPECT_FALSE(Overlap(at, captions[p])) << "caption " << p;
    }
    RenderWithKeyTips(demo, "ribbon-demo-quick-key-tips.png");
    demo.Ribbon->HideShortCutHint();
  }
}

// Alt tapped: each page's tab shows its key tip; typing one selects its page.
TEST(RibbonReadForm, TheDemonstrationPagesKeyTipsSelectThem) {
  TRibbonDemo demo(ribbon_demo::kEnglish);
  ASSERT_NO_FATAL_FAILURE(ShowKeyTips(demo));
  toolbar_tests::RenderToPicture(*demo.Form, "ribbon-demo-key-tips.png");
  for (int p = 0; p < 3; ++p) {
    SCOPED_TRACE(p);
    TVadPage* page = demo.Ribbon->VadPages(p);
    EXPECT_EQ(StringToUtf8(page->ShortCutHint()), ribbon_demo::kEnglish.PageTips[p]);
    TShortCutHintWindow* tip = page->ShortCutHintWindow();
    ASSERT_TRUE(tip && tip->HandleAllocated() && IsWindowVisible(tip->Handle()));
    EXPECT_EQ(StringToUtf8(tip->Caption()), ribbon_demo::kEnglish.PageTips[p]);
  }
  InputKey('N');
  Application->ProcessMessages();
  EXPECT_EQ(demo.Ribbon->ActivePageIndex(), 1);
  demo.Ribbon->HideShortCutHint();
}

// Where a page's toolbars stand: each one's left, width and compact state.
std::vector<std::string> ToolBarLayout(const TRibbonDemo& demo, int page) {
  std::vector<std::string> layout;
  for (const char* bar : {"Bar", "Bar2"}) {
    auto* toolBar = demo.Find<TVadToolBar>("Page" + std::to_string(page) + bar);
    if (!toolBar) continue;
    layout.push_back(std::to_string(toolBar->Left()) + "+" + std::to_string(toolBar->Width()) +
                     (toolBar->Compact() ? " compact" : ""));
  }
  return layout;
}

// The layout a page settles to: what a resize there and back leaves.
std::vector<std::string> SettledLayout(TRibbonDemo& demo, int page) {
  const int width = demo.Form->Width();
  demo.SetWidth(width + 1);
  demo.SetWidth(width);
  return ToolBarLayout(demo, page);
}

// A page shown for the first time is already fitted to its auto-sized buttons'
// real sizes, before it paints; a button that changes size later refits it.
TEST(RibbonReadForm, PagesAreFittedToTheirButtonsRealSizes) {
  for (const auto* texts : {&ribbon_demo::kEnglish, &ribbon_demo::kCzech}) {
    for (int width : {1000, 450}) {
      SCOPED_TRACE(std::string(texts->Pages[0]) + " " + std::to_string(width));
      TRibbonDemo demo(*texts);
      demo.SetWidth(width);
      for (int page : {2, 3}) {
        demo.Ribbon->SetActivePageIndex(page - 1);
        const std::vector<std::string> firstSeen = ToolBarLayout(demo, page);
        Application->ProcessMessages();
        EXPECT_EQ(firstSeen, SettledLayout(demo, page)) << page;
      }
      demo.Ribbon->SetActivePageIndex(0);
      Application->ProcessMessages();
      // The program widens two buttons' margins; they take their new size.
      for (const char* button : {"Page1Btn1", "Page1Btn2"}) demo.Find<TVadGlowButton>(button)->SetMarginHorz(60);
      Application->ProcessMessages();
      const std::vector<std::string> changed = ToolBarLayout(demo, 1);
      EXPECT_EQ(changed, SettledLayout(demo, 1));
    }
  }
}

}  // namespace
