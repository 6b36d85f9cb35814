// Balloon hints as the job window shows them: anchored at a control, laid out
// with their stem, placed against the work area, closed by time, by the close
// button, by the anchor form and by their component, and rendered.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "controls/VadBalloonHint.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/gdi/GdiConsts.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/win/Environment.h"
#include "platform/win/SystemParameters.h"
#include "platform/win/Registry.h"
#include "platform/win/Threads.h"
#include "tests/controls/ControlsFixture.h"

namespace {

// The slide style matters to the animation test, the close button to the click and rendering
// tests, and bpRightDown is the position wherever a test sets no other.
const char16_t* const kJobForm =
    uR"(object JobWindow: TForm
  Left = 300
  Top = 200
  ClientWidth = 400
  ClientHeight = 300
  object DataType: TPanel
    Left = 40
    Top = 60
    Width = 120
    Height = 21
  end
  object BalloonHint: TQvBalloonHint
    Options = [boShowCloseBtn, boCustomAnimation]
    CustomAnimationStyle = atSlide
    DefaultBalloonPosition = bpRightDown
    ApplicationHintOptions = [ahShowIconInHint]
  end
end
)";

// Each carriage return starts a new line of the message.
const char16_t* const kThreeLines = u"Data disc: files and folders.\rAudio disc: music tracks.\rVideo disc: a DVD.";

// Gives each test a fresh shown form with a balloon component and a panel to anchor it at. Balloon
// and Anchor belong to the form, so they are valid only while it lives, and Balloon only until a
// test deletes it.
class BalloonHintTest : public testing::Test {
 protected:
  void SetUp() override {
    // The environment profile is shared by the whole process, and some tests change its version,
    // metrics or work area.
    ResetEnvironment();
    // The reader makes components by class name, so the classes must be registered before the form
    // text is read.
    RegisterBalloonHintClasses();
    RegisterClasses<TPanel>();
    Form = ShowTextForm(kJobForm);
    Balloon = static_cast<TQvBalloonHint*>(Form->FindComponent(u"BalloonHint"));
    Anchor = static_cast<TControl*>(Form->FindComponent(u"DataType"));
    // A test that binds its own OnClose replaces this handler, and Closes then stops counting.
    Balloon->OnClose = [this](TPersistent*) { ++Closes; };
  }
  void TearDown() override { ResetEnvironment(); }

  TQvBalloonWindowEx& Window() { return *Balloon->BalloonWindow(); }
  // The middle of the anchor's bottom edge, on the screen. For the 120x21 panel at 40,60 that is
  // the point 100,81 of the form's client area.
  TPoint AnchorPoint() { return Anchor->ClientToScreen(TPoint{Anchor->Width() / 2, Anchor->Height()}); }
  // Runs the message loop until the balloon closes or the time is up.
  bool PumpUntilClosed(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (Balloon->Active() && std::chrono::steady_clock::now() < end) {
      Pump();
      // The short sleep keeps the loop from spinning while it waits for the balloon's timer.
      Sleep(5);
    }
    // Also true when the balloon was closed before the call.
    return !Balloon->Active();
  }

  std::unique_ptr<TForm> Form;
  TQvBalloonHint* Balloon = nullptr;
  TControl* Anchor = nullptr;
  int Closes = 0;
};

TEST_F(BalloonHintTest, OneLineAtRightDownHangsFromItsStem) {
  Balloon->SetOptions({});
  Balloon->ActivateHint(Anchor, u"One line");
  ASSERT_TRUE(Balloon->Active());
  TQvBalloonWindowEx& window = Window();
  EXPECT_EQ(window.CurrentPosition(), bpRightDown);
  // The stem is 12 pixels wide and high with its point at the top left corner, so the point lies
  // 16 pixels from the window's left edge and on its top row. The body starts at row 11, which it
  // shares with the stem's last row.
  EXPECT_EQ(window.StemRect(), (TRect{16, 0, 28, 12}));
  EXPECT_EQ(window.RoundRect().Top, 11);
  EXPECT_EQ(window.StemPointPosition(), AnchorPoint());
  EXPECT_EQ(window.StemPointPosition().X - window.Left(), 16);
  EXPECT_EQ(window.StemPointPosition().Y, window.Top());
  // The component keeps the stem point in the form's client coordinates, not the screen's, so the
  // value stays the same when the form moves.
  EXPECT_EQ(Balloon->Data().RStemPointPosition, Form->ScreenToClient(AnchorPoint()));
  EXPECT_TRUE(IsWindowVisible(window.Handle()));
}

// Tries a series of anchors, each with the position asked for and the one expected. bpAuto sends
// the balloon towards the anchor's own corner of the work area, and a fixed position is turned
// round only in the direction that lacks room.
TEST_F(BalloonHintTest, PositionsFollowTheWorkArea) {
  RECT area{};
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0));
  const TRect w(area);
  // An anchor of 20x10 pixels at a fraction of the work area's width and height.
  auto at = [&w](double x, double y) {
    // In a work area 1920 wide starting at 0, the fraction 0.45 gives a left edge of 864. The
    // anchor's middle is then 874, still left of the area's middle at 960.
    const int left = w.Left + static_cast<int>(x * w.Width()), top = w.Top + static_cast<int>(y * w.Height());
    return TRect{left, top, left + 20, top + 10};
  };
  struct Case {
    TQvBalloonPosition asked;
    TRect anchor;  // screen rectangle of the anchor
    TQvBalloonPosition placed;
  } cases[] = {
      {bpAuto, at(0.45, 0.4), bpLeftUp},    // upper-left quarter
      {bpAuto, at(0.55, 0.4), bpRightUp},   // upper-right quarter
      {bpAuto, at(0.45, 0.6), bpLeftDown},  // lower-left quarter
      {bpRightDown, TRect{w.Left + w.Width() / 3, w.Bottom - 20, w.Left + w.Width() / 3 + 20, w.Bottom - 10},
       bpRightUp},  // no room below
      {bpRightDown, TRect{w.Right - 40, w.Top + w.Height() / 2, w.Right - 30, w.Top + w.Height() / 2 + 10},
       bpLeftDown},                                                                      // no room on the right
      {bpLeftUp, TRect{w.Left + 30, w.Top + 20, w.Left + 40, w.Top + 30}, bpRightDown},  // neither left nor above
  };
  for (const Case& c : cases) {
    Balloon->SetDefaultBalloonPosition(c.asked);
    // No close is needed between cases, since a new hint replaces the one showing.
    Balloon->ActivateHintRect(c.anchor, u"", u"Placed against the work area", 0);
    TQvBalloonWindowEx& window = Window();
    EXPECT_EQ(window.CurrentPosition(), c.placed) << int(c.asked) << " at " << c.anchor.Left;
    const bool up = c.placed == bpLeftUp || c.placed == bpRightUp;
    // The stem points at the middle of the anchor's edge that faces the balloon: the top edge when
    // the balloon is above, the bottom edge when it is below.
    const TPoint tip{(c.anchor.Left + c.anchor.Right) / 2, up ? c.anchor.Top : c.anchor.Bottom};
    EXPECT_EQ(window.StemPointPosition(), tip) << int(c.asked) << " at " << c.anchor.Left;
  }
}

// A visible time of 0 starts no timer, so the balloon stays until something else closes it; a
// positive time closes it once.
TEST_F(BalloonHintTest, VisibleTimeClosesOnceAndZeroNeverCloses) {
  Balloon->ActivateHint(Anchor, kThreeLines, u"", 0);
  EXPECT_FALSE(Balloon->TimerActive());
  EXPECT_FALSE(PumpUntilClosed(std::chrono::milliseconds(300)));
  Balloon->ActivateHint(Anchor, kThreeLines, u"", 50);  // replaces the first: it closes
  EXPECT_EQ(Closes, 1);
  EXPECT_TRUE(Balloon->TimerActive());
  // The limit is far above the 50 milliseconds asked for, so a slow machine does not fail the
  // test.
  EXPECT_TRUE(PumpUntilClosed(std::chrono::seconds(5)));
  EXPECT_EQ(Closes, 2);
  // The balloon window still exists after the close and is only hidden, so its handle can be
  // asked.
  EXPECT_FALSE(IsWindowVisible(Window().Handle()));
  // A null anchor opens nothing.
  Balloon->ActivateHint(nullptr, u"nothing", u"", 0);
  EXPECT_FALSE(Balloon->Active());
}

TEST_F(BalloonHintTest, DestroyingTheComponentWhileShowingClosesOnce) {
  Balloon->ActivateHint(Anchor, u"Going", u"", 0);
  int closes = 0;
  Balloon->OnClose = [&](TPersistent*) { ++closes; };
  // The form owns the component, but a component deleted early leaves its owner's list, so the
  // form does not delete it again.
  delete Balloon;
  EXPECT_EQ(closes, 1);
  Form->SetBounds(Form->Left() + 10, Form->Top(), Form->Width(), Form->Height());  // no hook is left behind
  Pump();
}

// Goes through hovering, a press dragged off the button, a vetoed click and an allowed click on
// one balloon. The visible time of 5000 is long enough for the timer not to close it in between.
TEST_F(BalloonHintTest, CloseButtonClosesOnAReleaseInsideUnlessVetoed) {
  Balloon->ActivateHint(Anchor, u"Close me", u"Header", 5000);
  TQvBalloonWindowEx& window = Window();
  const TRect button = window.CloseBtnRect();
  const TPoint inside{(button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2};
  const TPoint outside{button.Left - 40, button.Bottom + 5};
  int clicks = 0;
  Balloon->OnBalloonClick = [&](TPersistent*) { ++clicks; };
  InputMouseMove(window, inside);
  EXPECT_EQ(window.CloseState(), UINT(DFCS_HOT | DFCS_FLAT));
  InputMouseDown(window, mbLeft, inside);
  // The left button is still held as the mouse leaves, so the release comes outside the button
  // that was pressed and must not close the balloon.
  InputMouseMove(window, outside, TShiftState{ssLeft});
  InputMouseUp(window, mbLeft, outside);
  EXPECT_TRUE(Balloon->Active());
  // The handler reads this variable at each click, so changing it later turns the veto off without
  // binding a new handler.
  bool allow = false;
  Balloon->OnCloseBtnClick = [&](TPersistent*, bool& canClose) { canClose = allow; };
  InputClick(window, inside);
  EXPECT_TRUE(Balloon->Active());
  EXPECT_TRUE(Balloon->TimerActive());  // a vetoed close keeps the visible time running
  allow = true;
  InputClick(window, inside);
  EXPECT_FALSE(Balloon->Active());
  EXPECT_EQ(Closes, 1);
  EXPECT_EQ(clicks, 1);  // only the release outside the button counted as a click
}

TEST_F(BalloonHintTest, TheAnchorFormCarriesAndClosesTheBalloon) {
  Balloon->ActivateHint(Anchor, u"Follows", u"", 0);
  const TPoint before = Window().BoundsRect().TopLeft();
  // Only the position changes here; the size stays, so the stem point cannot fall outside the
  // form.
  Form->SetBounds(Form->Left() + 30, Form->Top() + 20, Form->Width(), Form->Height());
  Pump();
  EXPECT_EQ(Window().BoundsRect().TopLeft(), (TPoint{before.X + 30, before.Y + 20}));
  Form->SetClientHeight(Balloon->Data().RStemPointPosition.Y + 5);  // the stem point stays inside
  Pump();
  EXPECT_TRUE(Balloon->Active());
  // With the stem point at y 81, a client height of 86 above still holds it, while 76 leaves it
  // outside and closes the balloon.
  Form->SetClientHeight(Balloon->Data().RStemPointPosition.Y - 5);
  Pump();
  EXPECT_FALSE(Balloon->Active());
  EXPECT_EQ(Closes, 1);
}

TEST_F(BalloonHintTest, MinimizingTheAnchorFormHidesTheBalloonUntilRestored) {
  Balloon->ActivateHint(Form.get(), u"At the form's bottom edge", u"", 0);
  // Anchored at the form itself, the stem point is at the bottom of the client area, and its x is
  // half of the form's full width.
  EXPECT_EQ(Balloon->Data().RStemPointPosition, (TPoint{Form->Width() / 2, Form->ClientHeight()}));
  const TRect placed = Window().BoundsRect();
  // WM_WINDOWPOSCHANGED carries a pointer to this structure, so the messages performed below need
  // a real one, even if zeroed.
  WINDOWPOS position{};
  Form->SetWindowState(wsMinimized);
  Form->Perform(WM_SIZE, SIZE_MINIMIZED, 0);
  Form->Perform(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
  // Being active and being visible are separate: a minimized form hides the window but does not
  // close the hint.
  EXPECT_TRUE(Balloon->Active());
  EXPECT_FALSE(IsWindowVisible(Window().Handle()));
  Form->SetWindowState(wsNormal);
  Form->Perform(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
  EXPECT_TRUE(IsWindowVisible(Window().Handle()));
  EXPECT_EQ(Window().BoundsRect(), placed);
}

// The form asks for a slide. Version 5.1 slides in the direction the balloon opens, downwards for
// bpRightDown and upwards for bpRightUp, while version 10 blends instead.
TEST_F(BalloonHintTest, AnimationFollowsTheSystem) {
  struct Case {
    DWORD major, minor;
    TQvBalloonPosition position;
    DWORD flags;
  } cases[] = {
      {10, 0, bpRightDown, AW_BLEND},  // modern systems blend every animation
      {5, 1, bpRightDown, AW_SLIDE | AW_VER_POSITIVE},
      {5, 1, bpRightUp, AW_SLIDE | AW_VER_NEGATIVE},
  };
  for (const Case& c : cases) {
    // Works on a copy, so everything but the version stays as it was.
    EnvironmentProfile profile = Environment();
    profile.MajorVersion = c.major, profile.MinorVersion = c.minor;
    SetEnvironment(profile);
    Balloon->SetDefaultBalloonPosition(c.position);
    Balloon->ActivateHintRect(TRect{800, 500, 820, 520}, u"", u"Animated", 0);
    EXPECT_EQ(Window().AnimationFlags(), c.flags) << c.major << " " << int(c.position);
    EXPECT_TRUE(IsWindowVisible(Window().Handle()));  // shown plainly where nothing animates
  }
}

TEST_F(BalloonHintTest, SoundsComeFromTheUsersScheme) {
  namespace fs = std::filesystem;
  // mkdtemp writes the folder's name over the X characters, so this must be a writable array and
  // not a pointer to a literal.
  char pattern[] = "/tmp/kes-balloon-XXXXXX";
  const fs::path folder = mkdtemp(pattern);
  SetRegistryFolder(folder.string());
  {
    // The block ends the registry object's life before the sounds are loaded.
    TRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.OpenKey(u"\\AppEvents\\Schemes\\Apps\\.Default\\SystemHand\\.Current", true));
    // An expandable string: with the variable set below, the entry reads as
    // /usr/share/sounds/hand.wav.
    registry.WriteExpandString(String(), u"%KES_BALLOON_SOUNDS%/hand.wav");
  }
  setenv("KES_BALLOON_SOUNDS", "/usr/share/sounds", 1);
  GlobalCtrl().LoadSounds();
  EXPECT_EQ(GlobalCtrl().SoundFile(ikError), u"/usr/share/sounds/hand.wav");
  EXPECT_EQ(GlobalCtrl().SoundFile(ikWarning), u"");
  Balloon->SetOptions({boPlaySound});
  Balloon->ActivateHint(Anchor, u"Silent: the scheme has no entry", ikWarning, u"", 0);
  // A missing sound does not keep the balloon from showing.
  EXPECT_TRUE(Balloon->Active());
  fs::remove_all(folder);
  SetRegistryFolder(folder.string());
  // The global control is shared with later tests, so the sounds are loaded again once the folder
  // with the entry is gone.
  GlobalCtrl().LoadSounds();
}

TEST_F(BalloonHintTest, RendersBodyStemTextAndCloseButton) {
  Balloon->ActivateHint(Anchor, kThreeLines, u"", 5000);
  TQvBalloonWindowEx& window = Window();
  EXPECT_EQ(window.StemRect().Height(), 12);  // no header: the small stem
  auto picture = RenderAndRead(window, "balloon.png");
  TCanvas& canvas = *picture->Canvas();
  // The hint colour may be a system colour, which has to be turned into RGB before it can equal a
  // pixel.
  const TColor face = Resolved(Application->HintColor());
  const TRect body = window.RoundRect(), stem = window.StemRect(), message = window.MsgRect();
  // Six pixels in from the left edge, halfway down, is past the outline and shows the plain face.
  EXPECT_EQ(canvas.Pixels(body.Left + 6, (body.Top + body.Bottom) / 2), face);
  EXPECT_EQ(canvas.Pixels(body.Left, (body.Top + body.Bottom) / 2), clBlack);  // the outline
  EXPECT_EQ(canvas.Pixels(stem.Left + 2, stem.Bottom - 2), face);              // inside the stem
  int dark = 0;
  for (int x = message.Left; x < message.Right; ++x)
    for (int y = message.Top; y < message.Bottom; ++y) dark += canvas.Pixels(x, y) == clBlack;
  // The bound is kept low because the exact count depends on the font and its smoothing.
  EXPECT_GT(dark, 50);  // three lines of text
  const TRect button = window.CloseBtnRect();
  int buttonInk = 0;
  for (int x = button.Left; x < button.Right; ++x)
    for (int y = button.Top; y < button.Bottom; ++y) buttonInk += canvas.Pixels(x, y) != face;
  EXPECT_GT(buttonInk, 5);
}

TEST_F(BalloonHintTest, ApplicationHintsBecomeBalloonsWhileTheModeIsOn) {
  // The application object outlives each test, so its earlier state is kept to compare with at the
  // end.
  const bool hadOwnClass = static_cast<bool>(Application->HintWindowClass());
  Balloon->SetApplicationHintOptions({ahShowHeaderInHint, ahShowIconInHint});
  Balloon->SetDefaultHeader(u"Tip");
  Balloon->SetUseBalloonAsApplicationHint(true);
  ASSERT_TRUE(static_cast<bool>(Application->HintWindowClass()));
  // The application holds something that makes hint windows on request; the one made here has no
  // owner and belongs to the test.
  std::unique_ptr<THintWindow> hint(Application->HintWindowClass()(nullptr));
  auto* balloon = dynamic_cast<TQvBalloonWindow*>(hint.get());
  ASSERT_NE(balloon, nullptr);
  balloon->CalcHintRect(300, u"Hint text", nullptr);
  EXPECT_EQ(balloon->IconPos(), (TPoint{12, 12}));
  // The icon starts at 12 and is 16 wide, and a gap of 5 puts the header at 33.
  EXPECT_EQ(balloon->HeaderRect().Left, 12 + 16 + 5);  // beside the information icon
  EXPECT_EQ(balloon->StemRect().Width(), 19);          // a header makes the stem larger
  // The hint window made above is still alive at this point and goes only at the end of the test.
  delete Balloon;                                      // the main component going ends the mode
  EXPECT_EQ(static_cast<bool>(Application->HintWindowClass()), hadOwnClass);
}

TEST_F(BalloonHintTest, CustomImagesComeFromTheImageListOrFallBackToInformation) {
  TCustomImageList images(Form.get());
  images.SetSize(24, 24);
  TBitmap square;
  square.SetSize(24, 24);
  square.Canvas()->Brush()->SetColor(clRed);
  square.Canvas()->FillRect(TRect{0, 0, 24, 24});
  images.Add(&square, nullptr);
  Balloon->SetImages(&images);
  // The third argument is an image index here, not an icon kind: 0 picks the red square.
  Balloon->ActivateHint(Anchor, u"Custom picture", 0, u"", 0);
  EXPECT_EQ(GlobalCtrl().HintImageSize(ikCustom, 0), (TPoint{24, 24}));
  EXPECT_EQ(GlobalCtrl().HintImageSize(ikCustom, 3), (TPoint{16, 16}));  // no such image: the stock size
  EXPECT_EQ(GlobalCtrl().HintImageSize(ikNone, -1), (TPoint{0, 0}));
  auto picture = RenderAndRead(Window(), "balloon-custom.png");
  const TPoint icon = Window().IconPos();
  // The icon is 24 pixels wide and high, so 12 in each direction is its middle.
  EXPECT_EQ(picture->Canvas()->Pixels(icon.X + 12, icon.Y + 12), TColor(clRed));
}

TEST_F(BalloonHintTest, BalloonsStayOnTheWholeVirtualScreen) {
  EnvironmentProfile profile = Environment();
  profile.SystemMetrics[76] = -1280;  // a monitor left of the primary one
  // From -1280, a width of 3200 ends at 1920, the same right edge as the work area below.
  profile.SystemMetrics[SM_CXVIRTUALSCREEN] = 3200;
  profile.WorkArea = {-1280, 0, 1920, 1040};
  SetEnvironment(profile);
  Balloon->SetDefaultBalloonPosition(bpRightDown);
  Balloon->ActivateHintRect(TRect{-1200, 400, -1180, 410}, u"", u"On the left monitor", 0);
  EXPECT_EQ(Window().CurrentPosition(), bpRightDown);
  // The middle of -1200 and -1180 is -1190, and 410 is the anchor's bottom, so nothing was moved
  // onto the primary monitor.
  EXPECT_EQ(Window().StemPointPosition(), (TPoint{-1190, 410}));
}

}  // namespace
