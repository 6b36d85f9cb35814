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
#include "toolbars/ribbon/form/VadToolBarFormFrame.h"

using namespace vad_toolbar;
using toolbar_tests::PixelAt;
using toolbar_tests::Pump;
using toolbar_tests::ReadRibbonWindow;
using toolbar_tests::RenderToPicture;

namespace ribbon_form_tones_test {

// Puts colour tones on a ribbon window and reads the effect back from its properties, its layout,
// single pixels of a rendered picture and the window order. A form takes the tones through
// SetColorTones and hands them to its ribbon. They then stay in process-wide state, so the tests
// clear that state to keep one test's colours out of the next. The last fixture needs no tones and
// checks how a form rescales itself when its density differs from the screen's.
constexpr TColor kWindowColour = TColor(0xF7F7F7);
constexpr TColor kBodyColour = TColor(0xE0FFE0);
constexpr TColor kSelected = TColor(0x2E8B57);

// Color 16250871 is 0xF7F7F7, the value of kWindowColour. The two must stay equal, because the
// pixel checks compare against the constant.
const char16_t* const kToneWindow =
    uR"(object ToneWindow: TVadToolBarForm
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

// kSelected occurs once in the set and differs from the window and body colours, so a pixel of
// that colour can be told apart as border or grip.
TColorTones ToneSet() {
  TColorTones t;
  t.Background = {TColor(0xFAFAFA), TColor(0xD0D0D0), TColor(0x202020)};
  t.Foreground = {TColor(0xFFFFFF), TColor(0xB0B0B0), TColor(0x000000)};
  t.Selected = {kSelected, TColor(0x1E6B47), TColor(0xFFFFFF)};
  t.Hover = {TColor(0xC0E0C0), TColor(0x90C090), TColor(0x101010)};
  t.Disabled = {TColor(0xF0F0F0), TColor(0xE0E0E0), TColor(0x909090)};
  return t;
}

class RibbonFormTonesTest : public testing::Test {
 protected:
  void SetUp() override {
    SavedGlass = GetGlassFlag();
    Form = ReadRibbonWindow(kToneWindow);
    Pager = static_cast<TVadToolBarPager*>(Form->FindComponent(u"Ribbon"));
    Pager->SetActivePageIndex(0);
    // The panel fills what the ribbon and the form's inset leave free, so its bounds measure the
    // inset. Its own colour tells it apart from the bare window in a picture.
    Body = new TPanel(Form.get());
    Body->SetParent(Form.get());
    Body->SetAlign(alClient);
    Body->SetColor(kBodyColour);
    Pump();
  }
  // The tones are process-wide once a ribbon form has taken them.
  void TearDown() override {
    // The form is destroyed before the tones are cleared, so it does not have to react to their
    // loss while a test is ending.
    Form.reset();
    ClearColorTones(MetroTones());
    SetGlassFlag(SavedGlass);
  }
  void TakeTones() {
    Form->SetColorTones(ToneSet());
    Pump();
  }
  LRESULT HitAt(TPoint client) const {
    const TPoint s = Form->ClientToScreen(client);
    return SendMessage(Form->Handle(), WM_NCHITTEST, 0, MAKELPARAM(s.X, s.Y));
  }

  bool SavedGlass = false;
  std::unique_ptr<TVadToolBarForm> Form;
  TVadToolBarPager* Pager = nullptr;
  TPanel* Body = nullptr;
};

TEST_F(RibbonFormTonesTest, TonesMakeTheWindowBorderlessWithBorderAndGripInTheSelectedColour) {
  // A width other than zero, so that the reset to 0 checked below is a visible change.
  Form->SetBorderWidth(3);
  TakeTones();
  EXPECT_TRUE(Form->UsesTones());
  EXPECT_TRUE(Pager->UsesTones()) << "the ribbon takes the same tones";
  EXPECT_EQ(Form->BorderStyle(), bsNone);
  EXPECT_EQ(Form->BorderWidth(), 0);
  EXPECT_EQ(Form->SizeGripColor(), kSelected);
  EXPECT_EQ(Form->ToneBorderColor(), kSelected);
  EXPECT_TRUE(GetWindowLongPtr(Form->Handle(), GWL_STYLE) & 0x00010000) << "maximize box";
  const int w = Form->Width(), h = Form->Height();
  // For a 480 x 320 window the body ends at x = 478 and y = 304: 2 px are kept at each side and 16
  // px at the bottom.
  EXPECT_EQ(Body->BoundsRect(), Rect(2, Pager->Height(), w - 2, h - 16)) << "the grip keeps 16 px";
  auto picture = RenderToPicture(*Form, "ribbon-window-tones.png");
  struct Probe {
    TPoint At;
    TColor Expected;
    const char* What;
  };
  // The grip is a triangle of small squares 3 px apart: from w - 4 the lowest row steps to w - 7,
  // w - 10 and w - 13, its fourth square. Two pixels left of the first square is a gap, and the
  // diagonal point (w - 13, h - 13) lies outside the triangle. The left probe at x = 1 reads the
  // second border column.
  const Probe probes[] = {
      {{1, 200}, kSelected, "left border"},
      {{w - 1, 200}, kSelected, "right border"},
      {{200, h - 1}, kSelected, "bottom border"},
      {{w - 4, h - 4}, kSelected, "grip, corner square"},
      {{w - 13, h - 4}, kSelected, "grip, fourth square of the lowest row"},
      {{w - 4, h - 13}, kSelected, "grip, top square"},
      {{w - 6, h - 4}, kWindowColour, "grip, gap between squares"},
      {{w - 13, h - 13}, kWindowColour, "grip, outside the triangle"},
      {{200, h - 10}, kWindowColour, "the band the grip keeps"},
  };
  for (const Probe& p : probes) EXPECT_EQ(PixelAt(*picture, p.At.X, p.At.Y), p.Expected) << p.What;
}

TEST_F(RibbonFormTonesTest, TheClientInsetFollowsTheSizeGrip) {
  TakeTones();
  // The text form starts with the grip on, so going through false first makes both passes a real
  // change.
  for (bool grip : {false, true}) {
    SCOPED_TRACE(grip ? "with grip" : "without grip");
    Form->SetSizeGrip(grip);
    Pump();
    EXPECT_EQ(Body->BoundsRect(), Rect(2, Pager->Height(), Form->Width() - 2, Form->Height() - (grip ? 16 : 2)));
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
  // The case without tones has to come first: the loop takes the tones once and does not give them
  // back. The last case also shows the grip returning after the window was maximised.
  const Case cases[] = {
      {false, true, wsNormal, false, "without tones"},
      {true, false, wsNormal, false, "tones without grip"},
      {true, true, wsMaximized, false, "maximised"},
      {true, true, wsNormal, true, "tones, grip, normal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    if (c.Tones && !Form->UsesTones()) TakeTones();
    Form->SetSizeGrip(c.Grip);
    Form->SetWindowState(c.State);
    Pump();
    auto picture = RenderToPicture(*Form, "ribbon-window-grip.png");
    const TColor corner = PixelAt(*picture, Form->Width() - 4, Form->Height() - 4);
    EXPECT_EQ(corner == Form->SizeGripColor(), c.Shown);
  }
}

// The grip's hit codes are what starts the frame's sizing loop from it (the drag
// itself is in RibbonFormSizingTest).
TEST_F(RibbonFormTonesTest, TheGripAnswersTheBottomRightSizingCode) {
  TakeTones();
  const int w = Form->Width(), h = Form->Height();
  struct Case {
    TPoint At;
    LRESULT Code;
  };
  // The sizing area is larger than the drawing: (w - 13, h - 13) shows the plain window colour but
  // still answers the corner code.
  for (const Case& c : {Case{{w - 5, h - 5}, HTBOTTOMRIGHT}, Case{{w - 13, h - 13}, HTBOTTOMRIGHT},
                        Case{{200, h - 5}, HTBOTTOM}, Case{{w - 5, 200}, HTRIGHT}}) {
    SCOPED_TRACE(testing::Message() << c.At.X << "," << c.At.Y);
    EXPECT_EQ(HitAt(c.At), c.Code);
  }
}

// The second taking finds a border width that is already 0. If it saved that value, the original 3
// would be lost and could not come back at the end.
TEST_F(RibbonFormTonesTest, TonesTakenTwiceSaveTheBorderOnceAndLeavingBringsItBack) {
  Form->SetBorderWidth(3);
  const TFormBorderStyle style = Form->BorderStyle();
  TakeTones();
  TakeTones();
  EXPECT_EQ(Form->BorderWidth(), 0);
  // The tones are cleared on the ribbon, not on the form. The styler change that follows makes the
  // form leave them too.
  Pager->ClearOfficeTones();
  Pager->StylerChanged(0);
  Pump();
  EXPECT_FALSE(Form->UsesTones());
  EXPECT_FALSE(Pager->UsesTones());
  EXPECT_EQ(Form->BorderStyle(), style);
  EXPECT_EQ(Form->BorderWidth(), 3);
  auto picture = RenderToPicture(*Form, "ribbon-window-tones-left.png");
  EXPECT_NE(PixelAt(*picture, Form->Width() - 4, Form->Height() - 4), kSelected) << "no grip";
}

// A form whose tones are set while it is still being read.
class TLoadingToneForm : public TVadToolBarForm {
 public:
  using TVadToolBarForm::TVadToolBarForm;
  // The inherited call runs first because it reads the properties and the child components, so the
  // ribbon exists when the tones arrive. The form still counts as loading at this point.
  void ReadState(TReader& reader) override {
    TVadToolBarForm::ReadState(reader);
    SetColorTones(ToneSet());
  }
};

TEST(RibbonFormLoadingTonesTest, TonesSetWhileLoadingTakeEffectOnceLoaded) {
  RegisterRibbonClasses();
  RegisterClasses<TVadToolBarForm>();
  // Starts without tones, whatever an earlier test in the same process has left set.
  ClearColorTones(MetroTones());
  TLoadingToneForm form(nullptr);
  TMemoryStream stream(ObjectTextToBinary(kToneWindow));
  TReader(stream).ReadRootComponent(&form);
  auto& pager = *static_cast<TVadToolBarPager*>(form.FindComponent(u"Ribbon"));
  // Between reading and the first message loop the form is half way: the grip colour is already
  // stored, but the border style and UsesTones change only when Pump handles the pending work.
  EXPECT_TRUE(form.ApplyingFlatLook());
  EXPECT_FALSE(form.UsesTones());
  EXPECT_NE(form.BorderStyle(), bsNone);
  EXPECT_EQ(form.SizeGripColor(), kSelected);
  Pump();
  EXPECT_FALSE(form.ApplyingFlatLook());
  EXPECT_TRUE(form.UsesTones());
  EXPECT_TRUE(pager.UsesTones());
  EXPECT_EQ(form.BorderStyle(), bsNone);
  ClearColorTones(MetroTones());
}

// Registers a window class under the shadow's name, so the tests can place shadow windows wherever
// they need them.
class RibbonShadowOrderTest : public RibbonFormTonesTest {
 protected:
  void SetUp() override {
    RibbonFormTonesTest::SetUp();
    WNDCLASS theClass;
    theClass.lpfnWndProc = DefWindowProc;
    theClass.lpszClassName = u"SysShadow";
    RegisterClass(theClass);
  }
  void TearDown() override {
    // The windows go before their class, since UnregisterClass fails while a window of the class
    // exists.
    for (HWND window : Made) DestroyWindow(window);
    UnregisterClass(u"SysShadow", nullptr);
    RibbonFormTonesTest::TearDown();
  }
  // A visible shadow window of the thread, on top of the others.
  HWND Shadow(TPoint at) {
    HWND window =
        CreateWindowEx(0, u"SysShadow", u"", WS_POPUP | WS_VISIBLE, at.X, at.Y, 30, 30, nullptr, 0, nullptr, 0);
    Made.push_back(window);
    return window;
  }
  // GW_HWNDNEXT gives the window directly below the form in the stacking order.
  HWND Below() const { return GetWindow(Form->Handle(), GW_HWNDNEXT); }
  std::vector<HWND> Made;
};

TEST_F(RibbonShadowOrderTest, TheShadowAtTheFormsCornerGoesDirectlyBehindIt) {
  const TPoint corner(Form->Left(), Form->Top());
  Shadow(Point(corner.X + 7, corner.Y));  // another window of the class, not at the corner
  HWND own = Shadow(corner);
  // A change of size is what gives the form the occasion to reorder the shadow. It is done once
  // without tones and, after they are taken, once more back to the old width.
  Form->SetWidth(Form->Width() + 10);
  Pump();
  EXPECT_NE(Below(), own) << "without tones the order is the system's";
  TakeTones();
  Form->SetWidth(Form->Width() - 10);
  Pump();
  EXPECT_EQ(Below(), own) << "not the shadow elsewhere";
}

class RibbonFormAutoScaleTest : public testing::Test {
 protected:
  // No shared form here: each case builds its own, so clearing the process-wide tones before and
  // after is enough.
  void SetUp() override { ClearColorTones(MetroTones()); }
  void TearDown() override { ClearColorTones(MetroTones()); }
};

TEST_F(RibbonFormAutoScaleTest, TurningItOnAtRunTimeScalesTheFormByScreenOverFormDensity) {
  const int screen96 = Screen->PixelsPerInch();
  struct Case {
    int FormPPI;
    bool Designing;
    bool AlreadyOn;
    int ExpectedWidth;
    bool ExpectedScaled;
    const char* What;
  };
  // The width is multiplied by screen density over form density. With a 96 dpi screen the form
  // densities are 144 and 72, so 300 x 96 / 144 = 200 and 300 x 96 / 72 = 400. While designing, or
  // with scaling already on, neither the size nor Scaled changes.
  const Case cases[] = {
      {screen96 * 3 / 2, false, false, 200, false, "denser form shrinks"},
      {screen96 * 3 / 4, false, false, 400, false, "sparser form grows"},
      {screen96, false, false, 300, false, "same density: only Scaled is cleared"},
      {screen96 * 3 / 2, true, false, 300, true, "designing"},
      {screen96 * 3 / 2, false, true, 300, true, "already on"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TVadToolBarForm form(nullptr);
    form.SetBounds(10, 10, 300, 200);
    // Switched on before the density is changed, so the later call finds the property already set
    // and must leave the form alone.
    if (c.AlreadyOn) form.SetAutoScale(true);
    form.SetScaled(true);
    form.SetPixelsPerInch(c.FormPPI);
    if (c.Designing) form.SetDesigning(true);
    form.SetAutoScale(true);
    EXPECT_TRUE(form.AutoScale());
    EXPECT_EQ(form.ClientWidth(), c.ExpectedWidth);
    EXPECT_EQ(form.Scaled(), c.ExpectedScaled);
  }
}

}  // namespace ribbon_form_tones_test
