// The ribbon-style window under colour tones, read from its text form: the
// borderless window with its border and size grip in the tones' colour, its
// client inset, the grip's sizing code, tones set while
// loading, leaving the tones again, the system shadow window's place behind
// the form; and the form's automatic scaling to the screen's density.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/win/FrameMessages.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Window.h"
#include "tests/toolbars/ribbon/RibbonWindowReader.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbarbase/VadToolBarRecords.h"
#include "toolbars/ribbon/VadRibbonForm.h"

using namespace vad_toolbar;
using toolbar_tests::PixelAt;
using toolbar_tests::Pump;
using toolbar_tests::ReadRibbonWindow;
using toolbar_tests::RenderToPicture;

namespace ribbon_form_tones_test {

constexpr TColor kWindowColour = TColor(0xF7F7F7);
constexpr TColor kBodyColour = TColor(0xE0FFE0);
constexpr TColor kSelected = TColor(0x2E8B57);

const char16_t* const kToneWindow = uR"(object ToneWindow: TVadToolBarForm
  Left = 80
  Top = 60
  Width = 480
  Height = 320
  Color = 16250871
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

TColorTones ToneSet() {
  TColorTones T;
  T.Background = {TColor(0xFAFAFA), TColor(0xD0D0D0), TColor(0x202020)};
  T.Foreground = {TColor(0xFFFFFF), TColor(0xB0B0B0), TColor(0x000000)};
  T.Selected = {kSelected, TColor(0x1E6B47), TColor(0xFFFFFF)};
  T.Hover = {TColor(0xC0E0C0), TColor(0x90C090), TColor(0x101010)};
  T.Disabled = {TColor(0xF0F0F0), TColor(0xE0E0E0), TColor(0x909090)};
  return T;
}

class RibbonFormTonesTest : public testing::Test {
 protected:
  void SetUp() override {
    SavedGlass = GetGlassFlag();
    Form = ReadRibbonWindow(kToneWindow);
    Pager = static_cast<TVadToolBarPager*>(Form->FindComponent(u"Ribbon"));
    Pager->SetActivePageIndex(0);
    Body = new TPanel(Form.get());
    Body->SetParent(Form.get());
    Body->SetAlign(alClient);
    Body->SetColor(kBodyColour);
    Pump();
  }
  // The tones are process-wide once a ribbon form has taken them.
  void TearDown() override {
    Form.reset();
    ClearColorTones(MetroTones());
    SetGlassFlag(SavedGlass);
  }
  void TakeTones() {
    Form->SetColorTones(ToneSet());
    Pump();
  }
  LRESULT HitAt(TPoint Client) const {
    const TPoint S = Form->ClientToScreen(Client);
    return SendMessage(Form->Handle(), WM_NCHITTEST, 0, MAKELPARAM(S.X, S.Y));
  }

  bool SavedGlass = false;
  std::unique_ptr<TVadToolBarForm> Form;
  TVadToolBarPager* Pager = nullptr;
  TPanel* Body = nullptr;
};

TEST_F(RibbonFormTonesTest, TonesMakeTheWindowBorderlessWithBorderAndGripInTheSelectedColour) {
  Form->SetBorderWidth(3);
  TakeTones();
  EXPECT_TRUE(Form->UsesTones());
  EXPECT_TRUE(Pager->UsesTones()) << "the ribbon takes the same tones";
  EXPECT_EQ(Form->BorderStyle(), bsNone);
  EXPECT_EQ(Form->BorderWidth(), 0);
  EXPECT_EQ(Form->SizeGripColor(), kSelected);
  EXPECT_EQ(Form->ToneBorderColor(), kSelected);
  EXPECT_TRUE(GetWindowLongPtr(Form->Handle(), GWL_STYLE) & 0x00010000) << "maximize box";
  const int W = Form->Width(), H = Form->Height();
  EXPECT_EQ(Body->BoundsRect(), Rect(2, Pager->Height(), W - 2, H - 16)) << "the grip keeps 16 px";
  auto Picture = RenderToPicture(*Form, "ribbon-window-tones.png");
  struct Probe {
    TPoint At;
    TColor Expected;
    const char* What;
  };
  const Probe Probes[] = {
      {{1, 200}, kSelected, "left border"},
      {{W - 1, 200}, kSelected, "right border"},
      {{200, H - 1}, kSelected, "bottom border"},
      {{W - 4, H - 4}, kSelected, "grip, corner square"},
      {{W - 13, H - 4}, kSelected, "grip, fourth square of the lowest row"},
      {{W - 4, H - 13}, kSelected, "grip, top square"},
      {{W - 6, H - 4}, kWindowColour, "grip, gap between squares"},
      {{W - 13, H - 13}, kWindowColour, "grip, outside the triangle"},
      {{200, H - 10}, kWindowColour, "the band the grip keeps"},
  };
  for (const Probe& P : Probes) EXPECT_EQ(PixelAt(*Picture, P.At.X, P.At.Y), P.Expected) << P.What;
}

TEST_F(RibbonFormTonesTest, TheClientInsetFollowsTheSizeGrip) {
  TakeTones();
  for (bool Grip : {false, true}) {
    SCOPED_TRACE(Grip ? "with grip" : "without grip");
    Form->SetSizeGrip(Grip);
    Pump();
    EXPECT_EQ(Body->BoundsRect(),
              Rect(2, Pager->Height(), Form->Width() - 2, Form->Height() - (Grip ? 16 : 2)));
  }
}

TEST_F(RibbonFormTonesTest, TheSizeGripShowsOnlyUnderTonesWhenNotMaximised) {
  struct Case {
    bool Tones;
    bool Grip;
    TWindowState State;
    bool Shown;
    const char* What;
  };
  const Case Cases[] = {
      {false, true, wsNormal, false, "without tones"},
      {true, false, wsNormal, false, "tones without grip"},
      {true, true, wsMaximized, false, "maximised"},
      {true, true, wsNormal, true, "tones, grip, normal"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.What);
    if (C.Tones && !Form->UsesTones()) TakeTones();
    Form->SetSizeGrip(C.Grip);
    Form->SetWindowState(C.State);
    Pump();
    auto Picture = RenderToPicture(*Form, "ribbon-window-grip.png");
    const TColor Corner = PixelAt(*Picture, Form->Width() - 4, Form->Height() - 4);
    EXPECT_EQ(Corner == Form->SizeGripColor(), C.Shown);
  }
}

// The grip's hit codes are what starts the frame's sizing loop from it (the drag
// itself is in RibbonFormSizingTest).
TEST_F(RibbonFormTonesTest, TheGripAnswersTheBottomRightSizingCode) {
  TakeTones();
  const int W = Form->Width(), H = Form->Height();
  struct Case {
    TPoint At;
    LRESULT Code;
  };
  for (const Case& C : {Case{{W - 5, H - 5}, HTBOTTOMRIGHT}, Case{{W - 13, H - 13}, HTBOTTOMRIGHT},
                        Case{{200, H - 5}, HTBOTTOM}, Case{{W - 5, 200}, HTRIGHT}}) {
    SCOPED_TRACE(testing::Message() << C.At.X << "," << C.At.Y);
    EXPECT_EQ(HitAt(C.At), C.Code);
  }
}

TEST_F(RibbonFormTonesTest, TonesTakenTwiceSaveTheBorderOnceAndLeavingBringsItBack) {
  Form->SetBorderWidth(3);
  const TFormBorderStyle Style = Form->BorderStyle();
  TakeTones();
  TakeTones();
  EXPECT_EQ(Form->BorderWidth(), 0);
  Pager->ClearOfficeTones();
  Pager->StylerChanged(0);
  Pump();
  EXPECT_FALSE(Form->UsesTones());
  EXPECT_FALSE(Pager->UsesTones());
  EXPECT_EQ(Form->BorderStyle(), Style);
  EXPECT_EQ(Form->BorderWidth(), 3);
  auto Picture = RenderToPicture(*Form, "ribbon-window-tones-left.png");
  EXPECT_NE(PixelAt(*Picture, Form->Width() - 4, Form->Height() - 4), kSelected) << "no grip";
}

// A form whose tones are set while it is still being read.
class TLoadingToneForm : public TVadToolBarForm {
 public:
  using TVadToolBarForm::TVadToolBarForm;
  void ReadState(TReader& Reader) override {
    TVadToolBarForm::ReadState(Reader);
    SetColorTones(ToneSet());
  }
};

TEST(RibbonFormLoadingTonesTest, TonesSetWhileLoadingTakeEffectOnceLoaded) {
  RegisterRibbonClasses();
  RegisterClasses<TVadToolBarForm>();
  ClearColorTones(MetroTones());
  TLoadingToneForm Form(nullptr);
  TMemoryStream Stream(ObjectTextToBinary(kToneWindow));
  TReader(Stream).ReadRootComponent(&Form);
  auto& Pager = *static_cast<TVadToolBarPager*>(Form.FindComponent(u"Ribbon"));
  EXPECT_TRUE(Form.ApplyingFlatLook());
  EXPECT_FALSE(Form.UsesTones());
  EXPECT_NE(Form.BorderStyle(), bsNone);
  EXPECT_EQ(Form.SizeGripColor(), kSelected);
  Pump();
  EXPECT_FALSE(Form.ApplyingFlatLook());
  EXPECT_TRUE(Form.UsesTones());
  EXPECT_TRUE(Pager.UsesTones());
  EXPECT_EQ(Form.BorderStyle(), bsNone);
  ClearColorTones(MetroTones());
}

class RibbonShadowOrderTest : public RibbonFormTonesTest {
 protected:
  void SetUp() override {
    RibbonFormTonesTest::SetUp();
    WNDCLASS Class;
    Class.lpfnWndProc = DefWindowProc;
    Class.lpszClassName = u"SysShadow";
    RegisterClass(Class);
  }
  void TearDown() override {
    for (HWND Window : Made) DestroyWindow(Window);
    UnregisterClass(u"SysShadow", nullptr);
    RibbonFormTonesTest::TearDown();
  }
  // A visible shadow window of the thread, on top of the others.
  HWND Shadow(TPoint At) {
    HWND Window = CreateWindowEx(0, u"SysShadow", u"", WS_POPUP | WS_VISIBLE, At.X, At.Y, 30, 30, nullptr, 0,
                                 nullptr, 0);
    Made.push_back(Window);
    return Window;
  }
  HWND Below() const { return GetWindow(Form->Handle(), GW_HWNDNEXT); }
  std::vector<HWND> Made;
};

TEST_F(RibbonShadowOrderTest, TheShadowAtTheFormsCornerGoesDirectlyBehindIt) {
  const TPoint Corner(Form->Left(), Form->Top());
  Shadow(Point(Corner.X + 7, Corner.Y));  // another window of the class, not at the corner
  HWND Own = Shadow(Corner);
  Form->SetWidth(Form->Width() + 10);
  Pump();
  EXPECT_NE(Below(), Own) << "without tones the order is the system's";
  TakeTones();
  Form->SetWidth(Form->Width() - 10);
  Pump();
  EXPECT_EQ(Below(), Own) << "not the shadow elsewhere";
}

class RibbonFormAutoScaleTest : public testing::Test {
 protected:
  void SetUp() override { ClearColorTones(MetroTones()); }
  void TearDown() override { ClearColorTones(MetroTones()); }
};

TEST_F(RibbonFormAutoScaleTest, TurningItOnAtRunTimeScalesTheFormByScreenOverFormDensity) {
  const int Screen96 = Screen->PixelsPerInch();
  struct Case {
    int FormPPI;
    bool Designing;
    bool AlreadyOn;
    int ExpectedWidth;
    bool ExpectedScaled;
    const char* What;
  };
  const Case Cases[] = {
      {Screen96 * 3 / 2, false, false, 200, false, "denser form shrinks"},
      {Screen96 * 3 / 4, false, false, 400, false, "sparser form grows"},
      {Screen96, false, false, 300, false, "same density: only Scaled is cleared"},
      {Screen96 * 3 / 2, true, false, 300, true, "designing"},
      {Screen96 * 3 / 2, false, true, 300, true, "already on"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.What);
    TVadToolBarForm Form(nullptr);
    Form.SetBounds(10, 10, 300, 200);
    if (C.AlreadyOn) Form.SetAutoScale(true);
    Form.SetScaled(true);
    Form.SetPixelsPerInch(C.FormPPI);
    if (C.Designing) Form.SetDesigning(true);
    Form.SetAutoScale(true);
    EXPECT_TRUE(Form.AutoScale());
    EXPECT_EQ(Form.ClientWidth(), C.ExpectedWidth);
    EXPECT_EQ(Form.Scaled(), C.ExpectedScaled);
  }
}

}  // namespace ribbon_form_tones_test
