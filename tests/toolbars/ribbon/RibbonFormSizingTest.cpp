// The ribbon-style window sized as a person sizes it: a queued drag on its own
// border, or on its size grip under colour tones, runs the frame's move/size
// loop, which asks the window's size limits and leaves the window drawn at its
// new size (a narrow one keeps only the caption band).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/VadStyleIF.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/WindowLayer.h"
#include "platform/vcl/forms/Application.h"
#include "platform/win/FrameMessages.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "tests/platform/vcl/support/QueuedInput.h"
#include "tests/toolbars/ribbon/RibbonWindowReader.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbarbase/VadToolBarRecords.h"
#include "toolbars/ribbon/pager/VadPage.h"

using namespace vad_toolbar;
using toolbar_tests::PixelAt;
using toolbar_tests::Pump;
using toolbar_tests::ReadRibbonWindow;
using toolbar_tests::RenderToPicture;

namespace ribbon_form_sizing_test {

const char16_t* const kSizingWindow =
    uR"(object RibbonWindow: TVadToolBarForm
  Left = 60
  Top = 50
  Width = 520
  Height = 320
  Color = 16250871
  SingleBorder = True
  SizeGrip = True
  object Ribbon: TVadToolBarPager
    object Home: TVadPage
      Caption = 'Home'
    end
    object Insert: TVadPage
      Caption = 'Insert'
    end
  end
end
)";

// Writes down the loop's messages and the limits the window gave it.
class TSizingWindow : public TVadToolBarForm {
 public:
  using TVadToolBarForm::TVadToolBarForm;
  std::vector<std::string> Log;
  MINMAXINFO Limits{};

  void WndProc(TMessage& m) override {
    TVadToolBarForm::WndProc(m);
    switch (m.Msg) {
      case WM_ENTERSIZEMOVE: Log.push_back("enter"); break;
      case WM_EXITSIZEMOVE: Log.push_back("exit"); break;
      case WM_SIZING: Log.push_back("sizing " + std::to_string(m.WParam)); break;
      case WM_GETMINMAXINFO: Limits = *reinterpret_cast<MINMAXINFO*>(m.LParam); break;
      default: break;
    }
  }
};

MONITORINFO MonitorOf(HWND window) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  GetMonitorInfo(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
  return info;
}

// Each test runs on the plain window and under colour tones.
class RibbonFormSizingTest : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    SavedGlass = GetGlassFlag();
    Form = ReadRibbonWindow<TSizingWindow>(kSizingWindow);
    Pager = static_cast<TVadToolBarPager*>(Form->FindComponent(u"Ribbon"));
    Pager->SetActivePageIndex(0);
    if (Tones()) Form->SetColorTones(FillColorTonesFromAccent(true, TColor(0x2E8B57)));
    Pump();
  }
  // The tones are process-wide once a ribbon form has taken them.
  void TearDown() override {
    Form.reset();
    ClearColorTones(MetroTones());
    SetGlassFlag(SavedGlass);
  }
  bool Tones() const { return GetParam(); }
  const char* Look() const { return Tones() ? "tones" : "plain"; }

  bool SavedGlass = false;
  std::unique_ptr<TSizingWindow> Form;
  TVadToolBarPager* Pager = nullptr;
};

TEST_P(RibbonFormSizingTest, DraggingTheGripOrTheBorderSizesTheWindow) {
  ASSERT_EQ(Form->UsesTones(), Tones());
  struct Case {
    const char* Name;
    TPoint At;  // from the window's bottom-right corner
    TPoint By;
    int MinWidth, MinHeight;
    TRect Expected;
    std::string Sizing;
  };
  const Case cases[] = {
      {"grip outwards", {-5, -5}, {60, 40}, 0, 0, Rect(60, 50, 640, 410), "sizing 8"},
      {"grip inwards", {-8, -8}, {-70, -30}, 0, 0, Rect(60, 50, 510, 340), "sizing 8"},
      {"right border", {-3, -40}, {30, 25}, 0, 0, Rect(60, 50, 610, 370), "sizing 2"},
      {"bottom border", {-200, -3}, {-20, -40}, 0, 0, Rect(60, 50, 580, 330), "sizing 6"},
      {"grip past the constraints", {-5, -5}, {-300, -200}, 400, 250, Rect(60, 50, 460, 300), "sizing 8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << Look() << ", " << c.Name);
    Form->Constraints()->SetMinWidth(c.MinWidth);
    Form->Constraints()->SetMinHeight(c.MinHeight);
    Form->SetBounds(60, 50, 520, 320);
    Pump();
    Form->Log.clear();
    const TPoint at = Form->ClientToScreen(Point(Form->Width() + c.At.X, Form->Height() + c.At.Y));
    QueuedDrag(at, c.By);
    Pump();
    EXPECT_EQ(Form->BoundsRect(), c.Expected);
    ASSERT_GE(Form->Log.size(), 3u);
    EXPECT_EQ(Form->Log.front(), "enter");
    EXPECT_EQ(Form->Log[1], c.Sizing);
    EXPECT_EQ(Form->Log.back(), "exit");
    EXPECT_EQ(GetCapture(), nullptr);
  }
}

// The loop asked the window's limits: maximised it fills the work area of its monitor.
TEST_P(RibbonFormSizingTest, TheLoopAsksTheWindowsLimits) {
  const TPoint grip = Form->ClientToScreen(Point(Form->Width() - 5, Form->Height() - 5));
  QueuedDrag(grip, Point(20, 10));
  Pump();
  const MONITORINFO monitor = MonitorOf(Form->Handle());
  const RECT& work = monitor.rcWork;
  EXPECT_EQ(Form->Limits.ptMaxSize.x, work.right - work.left);
  EXPECT_EQ(Form->Limits.ptMaxSize.y, work.bottom - work.top);
  EXPECT_EQ(Form->Limits.ptMaxPosition.x, work.left - monitor.rcMonitor.left);
  EXPECT_EQ(Form->Limits.ptMaxPosition.y, work.top - monitor.rcMonitor.top);
}

// Drawn at the new size: the border line (plain) or the grip (tones) at the new
// edge, the ribbon as wide as the window; narrower than 300 px only the caption band.
TEST_P(RibbonFormSizingTest, TheSizedWindowDrawsAtItsNewSize) {
  const int fullHeight = Pager->Height();
  struct Case {
    const char* Name;
    TPoint By;
    bool CaptionOnly;
  };
  for (const Case& c : {Case{"wider", {90, 50}, false}, Case{"narrow", {-350, 0}, true}}) {
    SCOPED_TRACE(testing::Message() << Look() << ", " << c.Name);
    const TPoint grip = Form->ClientToScreen(Point(Form->Width() - 5, Form->Height() - 5));
    QueuedDrag(grip, c.By);
    Pump();
    const int w = Form->Width(), h = Form->Height();
    const std::string file = std::string("ribbon-window-sized-") + Look() + "-" + c.Name + ".png";
    auto picture = RenderToPicture(*Form, file.c_str());
    EXPECT_EQ(Pager->HideState(), c.CaptionOnly);
    EXPECT_EQ(Pager->Height(), c.CaptionOnly ? Pager->Caption()->Height() : fullHeight);
    EXPECT_EQ(Pager->Width(), w - (Tones() ? 4 : 2));
    if (Tones()) {
      EXPECT_EQ(PixelAt(*picture, w - 4, h - 4), Form->SizeGripColor()) << "the grip at the new corner";
    } else {
      const TColor border = Pager->CurrentStyler()->FormBorderColor();
      EXPECT_EQ(PixelAt(*picture, w - 1, h - 30), border);
      EXPECT_EQ(PixelAt(*picture, w / 2, h - 1), border);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Looks, RibbonFormSizingTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Tones" : "Plain"; });

}  // namespace ribbon_form_sizing_test
