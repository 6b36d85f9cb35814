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
#include "platform/vcl/forms/Application.h"
#include "platform/win/FrameMessages.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "tests/platform/vcl/QueuedInput.h"
#include "tests/toolbars/ribbon/RibbonWindowReader.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbarbase/VadToolBarRecords.h"
#include "toolbars/ribbon/VadPage.h"

using namespace vad_toolbar;
using toolbar_tests::PixelAt;
using toolbar_tests::Pump;
using toolbar_tests::ReadRibbonWindow;
using toolbar_tests::RenderToPicture;

namespace ribbon_form_sizing_test {

const char16_t* const kSizingWindow = uR"(object RibbonWindow: TVadToolBarForm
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

  void WndProc(TMessage& M) override {
    TVadToolBarForm::WndProc(M);
    switch (M.Msg) {
      case WM_ENTERSIZEMOVE: Log.push_back("enter"); break;
      case WM_EXITSIZEMOVE: Log.push_back("exit"); break;
      case WM_SIZING: Log.push_back("sizing " + std::to_string(M.WParam)); break;
      case WM_GETMINMAXINFO: Limits = *reinterpret_cast<MINMAXINFO*>(M.LParam); break;
      default: break;
    }
  }
};

// Press, two moves and the release, all queued before any is read.
void QueuedDrag(TPoint From, TPoint By) {
  const TPoint Half(From.X + By.X / 2, From.Y + By.Y / 2), To(From.X + By.X, From.Y + By.Y);
  std::vector<INPUT> Inputs{MouseInputAt(From, MOUSEEVENTF_MOVE), MouseInputAt(From, MOUSEEVENTF_LEFTDOWN),
                            MouseInputAt(Half, MOUSEEVENTF_MOVE), MouseInputAt(To, MOUSEEVENTF_MOVE),
                            MouseInputAt(To, MOUSEEVENTF_LEFTUP)};
  SendInput(static_cast<UINT>(Inputs.size()), Inputs.data(), sizeof(INPUT));
  Pump();
}

MONITORINFO MonitorOf(HWND Window) {
  MONITORINFO Info{};
  Info.cbSize = sizeof(Info);
  GetMonitorInfo(MonitorFromWindow(Window, MONITOR_DEFAULTTONEAREST), &Info);
  return Info;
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
  const Case Cases[] = {
      {"grip outwards", {-5, -5}, {60, 40}, 0, 0, Rect(60, 50, 640, 410), "sizing 8"},
      {"grip inwards", {-8, -8}, {-70, -30}, 0, 0, Rect(60, 50, 510, 340), "sizing 8"},
      {"right border", {-3, -40}, {30, 25}, 0, 0, Rect(60, 50, 610, 370), "sizing 2"},
      {"bottom border", {-200, -3}, {-20, -40}, 0, 0, Rect(60, 50, 580, 330), "sizing 6"},
      {"grip past the constraints", {-5, -5}, {-300, -200}, 400, 250, Rect(60, 50, 460, 300), "sizing 8"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << Look() << ", " << C.Name);
    Form->Constraints()->SetMinWidth(C.MinWidth);
    Form->Constraints()->SetMinHeight(C.MinHeight);
    Form->SetBounds(60, 50, 520, 320);
    Pump();
    Form->Log.clear();
    const TPoint At = Form->ClientToScreen(Point(Form->Width() + C.At.X, Form->Height() + C.At.Y));
    QueuedDrag(At, C.By);
    EXPECT_EQ(Form->BoundsRect(), C.Expected);
    ASSERT_GE(Form->Log.size(), 3u);
    EXPECT_EQ(Form->Log.front(), "enter");
    EXPECT_EQ(Form->Log[1], C.Sizing);
    EXPECT_EQ(Form->Log.back(), "exit");
    EXPECT_EQ(GetCapture(), nullptr);
  }
}

// The loop asked the window's limits: maximised it fills the work area of its monitor.
TEST_P(RibbonFormSizingTest, TheLoopAsksTheWindowsLimits) {
  const TPoint Grip = Form->ClientToScreen(Point(Form->Width() - 5, Form->Height() - 5));
  QueuedDrag(Grip, Point(20, 10));
  const MONITORINFO Monitor = MonitorOf(Form->Handle());
  const RECT& Work = Monitor.rcWork;
  EXPECT_EQ(Form->Limits.ptMaxSize.x, Work.right - Work.left);
  EXPECT_EQ(Form->Limits.ptMaxSize.y, Work.bottom - Work.top);
  EXPECT_EQ(Form->Limits.ptMaxPosition.x, Work.left - Monitor.rcMonitor.left);
  EXPECT_EQ(Form->Limits.ptMaxPosition.y, Work.top - Monitor.rcMonitor.top);
}

// Drawn at the new size: the border line (plain) or the grip (tones) at the new
// edge, the ribbon as wide as the window; narrower than 300 px only the caption band.
TEST_P(RibbonFormSizingTest, TheSizedWindowDrawsAtItsNewSize) {
  const int FullHeight = Pager->Height();
  struct Case {
    const char* Name;
    TPoint By;
    bool CaptionOnly;
  };
  for (const Case& C : {Case{"wider", {90, 50}, false}, Case{"narrow", {-350, 0}, true}}) {
    SCOPED_TRACE(testing::Message() << Look() << ", " << C.Name);
    const TPoint Grip = Form->ClientToScreen(Point(Form->Width() - 5, Form->Height() - 5));
    QueuedDrag(Grip, C.By);
    const int W = Form->Width(), H = Form->Height();
    const std::string File = std::string("ribbon-window-sized-") + Look() + "-" + C.Name + ".png";
    auto Picture = RenderToPicture(*Form, File.c_str());
    EXPECT_EQ(Pager->HideState(), C.CaptionOnly);
    EXPECT_EQ(Pager->Height(), C.CaptionOnly ? Pager->Caption()->Height() : FullHeight);
    EXPECT_EQ(Pager->Width(), W - (Tones() ? 4 : 2));
    if (Tones()) {
      EXPECT_EQ(PixelAt(*Picture, W - 4, H - 4), Form->SizeGripColor()) << "the grip at the new corner";
    } else {
      const TColor Border = Pager->CurrentStyler()->FormBorderColor();
      EXPECT_EQ(PixelAt(*Picture, W - 1, H - 30), Border);
      EXPECT_EQ(PixelAt(*Picture, W / 2, H - 1), Border);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Looks, RibbonFormSizingTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& Info) { return Info.param ? "Tones" : "Plain"; });

}  // namespace ribbon_form_sizing_test
