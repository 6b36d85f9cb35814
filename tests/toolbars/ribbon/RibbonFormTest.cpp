// The ribbon-style window without composition, read from its text form and
// driven by synthetic mouse on its own border: the sizing hit codes, its
// maximised size, the caption double click, the caption-only ribbon below
// 300 px, the rounded region and inset before Vista, the painted border and
// the switch between a dock panel and the ribbon. Also the pager's glass cut
// (dormant here) and its help and MDI child buttons.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/WindowLayer.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/win/FrameMessages.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Messages.h"
#include "tests/platform/vcl/support/QueuedInput.h"
#include "tests/toolbars/ribbon/RibbonWindowReader.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/pager/VadPagerInternal.h"
#include "toolbars/ribbon/form/VadToolBarFormFrame.h"

using namespace vad_toolbar;
using toolbar_tests::PixelAt;
using toolbar_tests::Pump;
using toolbar_tests::ReadRibbonWindow;
using toolbar_tests::RenderToPicture;

namespace ribbon_form_test {

// Builds ribbon windows from their text form, sends them hit-test messages and queued mouse input,
// and compares the resulting bounds, hit codes, pixels and button rectangles. Two pure functions,
// the border's hit codes and the glass cut, are checked from tables without a window. The fixtures
// read a form, look up the ribbon inside it by name and keep a bare pointer that lives as long as
// the form. The glass flag is process-wide state, so the form fixtures that touch it save it first
// and put it back at the end. Changes to a window are followed by Pump before the results are
// read, so posted messages have been handled.
const char16_t* const kRibbonWindow =
    uR"(object RibbonWindow: TVadToolBarForm
  Left = 60
  Top = 50
  Width = 520
  Height = 300
  Color = 16250871
  SingleBorder = True
  object Ribbon: TVadToolBarPager
    object Home: TVadPage
      Caption = 'Home'
    end
    object Insert: TVadPage
      Caption = 'Insert'
    end
    object View: TVadPage
      Caption = 'View'
    end
  end
end
)";

// A person's double click: the first click waits in the input queue, so the
// move loop its press starts reads the release from there; the window system
// then hands the second press over as the double click.
void QueuedDoubleClick(TWinControl& control, TPoint client) {
  // SendInput works in screen coordinates, while the posted messages further down carry client
  // coordinates, so both forms of the same point are needed.
  const TPoint at = control.ClientToScreen(client);
  std::vector<INPUT> inputs{MouseInputAt(at, MOUSEEVENTF_MOVE), MouseInputAt(at, MOUSEEVENTF_LEFTDOWN),
                            MouseInputAt(at, MOUSEEVENTF_LEFTUP)};
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  const LPARAM where = MAKELPARAM(client.X, client.Y);
  // Posting returns at once, so the whole sequence is queued before Pump starts to handle it.
  // MK_LBUTTON says the button is down during the second press; the release carries 0.
  PostMessage(control.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, where);
  PostMessage(control.Handle(), WM_LBUTTONUP, 0, where);
  Pump();
}

// Returns the monitor rectangle without the task bar. The nearest monitor is taken, so a window
// lying partly or wholly off the screen still gets an answer.
RECT WorkArea(HWND window) {
  MONITORINFO info{};
  // GetMonitorInfo fails unless the size is filled in first, and the rectangle would then stay all
  // zero.
  info.cbSize = sizeof(info);
  GetMonitorInfo(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
  return info.rcWork;
}

// The sizing band is 11 px wide at the right and bottom on Vista: 400 - 11 = 389 answers and 388
// does not, while before Vista 388 answers as well. Corners reach further along the edges than the
// band is deep: x = 19 is still top left and x = 20 is plain top, and (385, 285) is a corner
// although neither coordinate lies in the 11 px band.
TEST(RibbonHitCodes, TheBorderAnswersTheSizingCodesCornersFirst) {
  struct Case {
    TPoint At;
    bool Vista;
    // Zero means that the point gets no sizing code.
    LRESULT Code;
  };
  // A 400 x 300 window with no class-library border width.
  for (const Case& c : {Case{{2, 2}, true, HTTOPLEFT}, Case{{150, 2}, true, HTTOP}, Case{{2, 150}, true, HTLEFT},
                        Case{{389, 150}, true, HTRIGHT}, Case{{388, 150}, true, 0}, Case{{388, 150}, false, HTRIGHT},
                        Case{{150, 289}, true, HTBOTTOM}, Case{{385, 285}, true, HTBOTTOMRIGHT},
                        Case{{385, 5}, true, HTTOPRIGHT}, Case{{5, 285}, true, HTBOTTOMLEFT},
                        Case{{19, 5}, true, HTTOPLEFT}, Case{{20, 2}, true, HTTOP}, Case{{200, 150}, true, 0}}) {
    SCOPED_TRACE(testing::Message() << c.At.X << "," << c.At.Y << (c.Vista ? " vista" : " xp"));
    EXPECT_EQ(RibbonHitCode(c.At, 400, 300, 0, c.Vista), c.Code);
  }
}

class RibbonFormTest : public testing::Test {
 protected:
  void SetUp() override {
    // Saved before the form is read, because the ribbon's styler may already switch the flag while
    // the form is being built.
    SavedGlass = GetGlassFlag();
    Form = ReadRibbonWindow(kRibbonWindow);
    // The cast is unchecked: the name and class here must match the text form, or the next line
    // works on a null or wrongly typed pointer.
    Pager = static_cast<TVadToolBarPager*>(Form->FindComponent(u"Ribbon"));
    Pager->SetActivePageIndex(0);
    Pump();
  }
  TPoint Screen(TPoint p) const { return Form->ClientToScreen(p); }
  // WM_NCHITTEST takes screen coordinates, hence the conversion. The message is sent, not posted,
  // so the window's answer comes back as the result.
  LRESULT HitAt(TPoint client) const {
    const TPoint s = Screen(client);
    return SendMessage(Form->Handle(), WM_NCHITTEST, 0, MAKELPARAM(s.X, s.Y));
  }

  // The styler switches the process-wide glass flag for a pager on a ribbon-style window.
  void TearDown() override {
    // The form goes before the flag is restored, so nothing its destruction does can change the
    // restored value. Pager is dangling from here on.
    Form.reset();
    SetGlassFlag(SavedGlass);
  }

  bool SavedGlass = false;
  std::unique_ptr<TVadToolBarForm> Form;
  TVadToolBarPager* Pager = nullptr;
};

TEST_F(RibbonFormTest, ASingleBorderWindowHasNoFrameButItsOwnBorderLine) {
  EXPECT_EQ(Form->BorderStyle(), bsNone);
  EXPECT_TRUE(Form->IsSingleBorderMode());
  // The client area is inset by the 1 px border line.
  EXPECT_EQ(Pager->Left(), 1);
  EXPECT_EQ(Pager->Top(), 1);
  // One pixel is lost on each side: a 520 px window leaves 518 px for the ribbon.
  EXPECT_EQ(Pager->Width(), Form->Width() - 2);
  auto picture = RenderToPicture(*Form, "ribbon-window.png");
  // The expected colour is asked of the current styler, so the test holds for whichever style is
  // active.
  const TColor border = Pager->CurrentStyler()->FormBorderColor();
  for (TPoint p : {Point(0, 200), Point(Form->Width() - 1, 200), Point(200, Form->Height() - 1)})
    EXPECT_EQ(PixelAt(*picture, p.X, p.Y), border) << p.X << "," << p.Y;
}

TEST_F(RibbonFormTest, ACaptionDoubleClickMaximisesToTheWorkAreaWithoutSizingCodes) {
  // Measured once in the ribbon's own coordinates and used for both double clicks, since the
  // caption starts at the same corner when the window is maximised.
  const TRect band = Pager->CaptionRect();
  QueuedDoubleClick(*Pager, Point(band.Left + 200, band.Top + 5));
  // Stops the test here on failure, as the bounds below mean nothing for a window that was not
  // maximised.
  ASSERT_EQ(Form->WindowState(), wsMaximized);
  const RECT work = WorkArea(Form->Handle());
  // A maximised ribbon window without a border asks for one pixel less than the work area's
  // height, and four less again while the task bar hides itself.
  const int shorter = 1 + (IsTaskBarAutoHide() ? 4 : 0);
  // With a work area of 1920 x 1040 at the origin the bottom is 1039, or 1035 while the task bar
  // hides itself.
  EXPECT_EQ(Form->BoundsRect(), Rect(work.left, work.top, work.right, work.bottom - shorter));
  EXPECT_EQ(HitAt(Point(2, 2)), HTCLIENT) << "a maximised window gets no sizing codes";
  RenderToPicture(*Form, "ribbon-window-maximized.png");
  QueuedDoubleClick(*Pager, Point(band.Left + 200, band.Top + 5));
  EXPECT_EQ(Form->WindowState(), wsNormal);
  // The bounds from the text form come back: 60 + 520 = 580 and 50 + 300 = 350.
  EXPECT_EQ(Form->BoundsRect(), Rect(60, 50, 580, 350));
  EXPECT_EQ(HitAt(Point(2, 2)), HTTOPLEFT);
}

TEST_F(RibbonFormTest, BelowThreeHundredPixelsOnlyTheCaptionBandIsLeft) {
  // The reference height is taken at the initial 520 px, before the first case narrows the window.
  const int full = Pager->Height();
  struct Case {
    int Width;
    bool CaptionOnly;
  };
  // The order of the cases matters, because all of them resize the same window. At exactly 300 px
  // the ribbon keeps the state it had: still caption only when coming from 280, still full when
  // coming from 320. Going down to 299 collapses it again.
  for (const Case& c : {Case{280, true}, Case{300, true}, Case{320, false}, Case{300, false}, Case{299, true}}) {
    SCOPED_TRACE(c.Width);
    Form->SetWidth(c.Width);
    Pump();
    EXPECT_EQ(Pager->HideState(), c.CaptionOnly);
    EXPECT_EQ(Pager->Height(), c.CaptionOnly ? Pager->Caption()->Height() : full);
  }
  RenderToPicture(*Form, "ribbon-window-narrow.png");
}

// Keeps the glass flag around tests that change the environment profile. The flag is restored
// before the base class tears down, the reverse of the order in SetUp; the form is a local of the
// test and is already gone by then.
class RibbonFormXPTest : public toolbar_tests::EnvironmentTest {
 protected:
  void SetUp() override {
    EnvironmentTest::SetUp();
    SavedGlass = GetGlassFlag();
  }
  void TearDown() override {
    SetGlassFlag(SavedGlass);
    EnvironmentTest::TearDown();
  }
  bool SavedGlass = false;
};

TEST_F(RibbonFormXPTest, BeforeVistaTheCornersAreRoundedAndTheClientInsetFive) {
  // Works on a copy of the current profile, so the fields not named here keep their values. The
  // profile is set before the form is read, so the window is built under version 5.1.
  EnvironmentProfile xp = Environment();
  xp.MajorVersion = 5;
  xp.MinorVersion = 1;
  xp.HasGetLocaleInfoEx = false;
  SetEnvironment(xp);
  auto form = ReadRibbonWindow(
      uR"(object RibbonWindow: TVadToolBarForm
  Left = 100
  Top = 80
  Width = 400
  Height = 260
  object Ribbon: TVadToolBarPager
  end
end
)");
  auto* pager = static_cast<TVadToolBarPager*>(form->FindComponent(u"Ribbon"));
  EXPECT_EQ(form->BorderStyle(), bsSingle);
  EXPECT_EQ(pager->Left(), 5);
  EXPECT_EQ(pager->Top(), 5);
  // The window now covers x from 100 to 520 and y from 80 to 340.
  form->SetWidth(420);
  Pump();
  // This point is 3 px inside the window's rectangle in both directions, yet the rounded region
  // leaves it to whatever lies behind. The second point, 20 px above the bottom edge, belongs to
  // the form itself.
  EXPECT_NE(WindowFromPoint(POINT{103, 83}), form->Handle()) << "the corner is cut";
  EXPECT_EQ(WindowFromPoint(POINT{300, 320}), form->Handle());
  RenderToPicture(*form, "ribbon-window-xp.png");
}

TEST_F(RibbonFormTest, SwitchingToADockPanelAndBackKeepsOneOfThemOnTheWindow) {
  // The panel and the ribbon not shown belong to a hidden holder.
  auto* holder = new TPanel(Form.get());
  holder->SetVisible(false);
  holder->SetParent(Form.get());
  // The holder owns the dock panel and the form owns the holder, so the form's destruction frees
  // them both.
  auto* dock = new TPanel(holder);
  dock->SetAlign(alTop);
  // Ownership moves from the form to the holder, but the ribbon's parent stays the form until the
  // switch below. Owner and parent are separate links.
  Form->RemoveComponent(Pager);
  holder->InsertComponent(Pager);
  // The first argument goes onto the window and the second into its owner, the holder. The call
  // that switches back takes them the other way round.
  Form->InitDockPanelAndRibbon(dock, Pager);
  EXPECT_EQ(dock->Parent(), Form.get());
  EXPECT_EQ(Pager->Parent(), holder);
  EXPECT_FALSE(Form->SubclassAsRibbon());
  EXPECT_EQ(Form->Pager(), nullptr);
  // Without composition the switch re-creates the window with a sizeable frame.
  EXPECT_EQ(Form->BorderStyle(), bsSizeable);
  RenderToPicture(*Form, "ribbon-window-dock.png");
  Form->InitRibbonAndDockPanel(Pager, dock);
  EXPECT_EQ(dock->Parent(), holder);
  EXPECT_EQ(Form->Pager(), Pager);
  EXPECT_TRUE(Form->SubclassAsRibbon());
  // Showing also depends on the parents being visible, so this proves the ribbon has really left
  // the hidden holder.
  EXPECT_TRUE(Pager->Showing());
  RenderToPicture(*Form, "ribbon-window-switched.png");
}

TEST(RibbonGlassCut, TheCornerCutFollowsTheSystemAndTheDpi) {
  struct Case {
    const char* Name;
    TGlassCutInput In;
    TSize Cut;
  };
  // Fills the input with Win7 always set, so the cases differ in the named arguments alone.
  const auto in = [](bool glass, bool win10, bool form, int dpi, float factor, bool shaded = false) {
    TGlassCutInput i;
    i.Glass = glass;
    i.Win7 = true;
    i.Win10 = win10;
    i.InRibbonForm = form;
    i.Dpi = dpi;
    i.Factor = factor;
    i.ShadedMaximized = shaded;
    return i;
  };
  // In the ribbon window at 144 dpi the cut is scaled by the factor: 130 x 1.5 = 195 and 22 x 1.5
  // = 33, with one more pixel of height when shaded and maximised. In another window, and without
  // glass, the same factor of 1.5 changes nothing.
  for (const Case& c : {Case{"10, ribbon window, 144 dpi", in(true, true, true, 144, 1.5f), TSize{195, 33}},
                        Case{"10, other window, 144 dpi", in(true, true, false, 144, 1.5f), TSize{130, 22}},
                        Case{"7, other window", in(true, false, false, 96, 1.5f), TSize{110, 22}},
                        Case{"no glass", in(false, true, true, 144, 1.5f), TSize{100, 22}},
                        Case{"shaded maximised, 144 dpi", in(true, true, true, 144, 1.5f, true), TSize{195, 34}},
                        Case{"caption limit at 96 dpi", in(true, true, true, 96, 1.0f), TSize{130, 21}}}) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(GlassCut(c.In), c.Cut);
  }
}

TEST_F(RibbonFormTest, WithoutCompositionThePagerHasNoGlassRegion) {
  EXPECT_FALSE(Pager->IsAeroVista());
  // Called directly to show that it cuts nothing here: the point below, 5 px under the window's
  // top edge and halfway across, must still hit the ribbon and not a window behind it.
  Pager->SetGlassRegion();
  // Left of the caption buttons, the band is the pager's own.
  EXPECT_EQ(WindowFromPoint(POINT{Form->Left() + Form->Width() / 2, Form->Top() + 5}), Pager->Handle());
}

TEST_F(RibbonFormTest, TheHelpButtonSitsAtTheTabRowsEndAndReportsItsClick) {
  // Switched off first so that the next line creates the button afresh whatever the default is.
  // Switching it off drops the button, so the pointer fetched below is not used after the last
  // switch.
  Pager->SetShowHelpButton(false);
  Pager->SetShowHelpButton(true);
  TVadGlowButton* help = Pager->HelpButton();
  ASSERT_NE(help, nullptr);
  const TRect tabs = Pager->GetTabsArea();
  EXPECT_EQ(help->BoundsRect().Right, tabs.Right - (Pager->PageInset() + 2));
  EXPECT_EQ(help->Width(), 20);
  EXPECT_EQ(help->Hint(), u"Help");
  EXPECT_TRUE(help->ShowHint());
  int clicks = 0;
  Pager->OnHelpClick = [&clicks](TPersistent*) { ++clicks; };
  InputClick(*help, Point(10, 10));
  Pump();
  EXPECT_EQ(clicks, 1);
  RenderToPicture(*Pager, "ribbon-help-button.png");
  Pager->Hints()->SetHelpBtnHint(u"");
  EXPECT_FALSE(help->ShowHint());
  Pager->SetShowHelpButton(false);
  EXPECT_EQ(Pager->HelpButton(), nullptr);
  // A rectangle of four -1 values stands for a button that is not there.
  EXPECT_EQ(Pager->GetHelpButtonRect(), Rect(-1, -1, -1, -1));
}

const char16_t* const kMDIRibbon =
    uR"(object RibbonFrame: TForm
  Left = 40
  Top = 40
  ClientWidth = 520
  ClientHeight = 340
  FormStyle = fsMDIForm
  object Ribbon: TVadToolBarPager
    object Home: TVadPage
      Caption = 'Home'
    end
  end
end
)";

// Holds an MDI frame with a ribbon and the children opened in it. The children have no owner
// component, so the vector is what frees them.
class RibbonMDITest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterRibbonClasses();
    TForm* made = nullptr;
    // In the VCL the first form made through CreateForm becomes the main form, and MDI children
    // need an MDI main form to attach to.
    Application->CreateForm(made);
    Frame.reset(made);
    TMemoryStream stream(ObjectTextToBinary(kMDIRibbon));
    TReader(stream).ReadRootComponent(Frame.get());
    Frame->Show();
    Pump();
    Pager = static_cast<TVadToolBarPager*>(Frame->FindComponent(u"Ribbon"));
    Pager->SetActivePageIndex(0);
    Pager->SetAutoMDIButtons(true);
  }
  void TearDown() override {
    // The children go first, because their windows live inside the frame's window.
    Children.clear();
    Frame.reset();
  }
  // The returned reference stays good until TearDown: when the vector grows it moves the pointers,
  // not the forms.
  TForm& NewChild(TBorderIcons icons) {
    auto* c = new TForm(nullptr);
    Children.emplace_back(c);
    TMemoryStream stream(
        ObjectTextToBinary(u"object Child: TForm\n  Width = 240\n  Height = 160\n  FormStyle = fsMDIChild\nend\n"));
    TReader(stream).ReadRootComponent(c);
    c->SetBorderIcons(icons);
    c->Show();
    Pump();
    return *c;
  }
  // Forces a full paint after a state change, so the tests read the buttons' places and visibility
  // as they are once painted. The picture itself is scratch output.
  void Repaint() {
    Pager->Invalidate();
    Pump();
    RenderToPicture(*Pager, "ribbon-mdi-scratch.png");
  }

  std::unique_ptr<TForm> Frame;
  std::vector<std::unique_ptr<TForm>> Children;
  TVadToolBarPager* Pager = nullptr;
};

TEST_F(RibbonMDITest, NoMaximisedChildLeavesTheHelpButtonAtTheEnd) {
  NewChild({biSystemMenu, biMinimize, biMaximize});
  Repaint();
  EXPECT_FALSE(Pager->MDIButtonsShown());
  EXPECT_EQ(Pager->GetMDIButtonsRect(), Rect(-1, -1, -1, -1));
  EXPECT_EQ(Pager->GetHelpButtonRect().Right, Pager->GetTabsArea().Right - (Pager->PageInset() + 2));
}

TEST_F(RibbonMDITest, AMaximisedChildGetsItsThreeButtonsLeftOfTheHelpButton) {
  struct Case {
    const char* Name;
    TBorderIcons Icons;
    bool RestoreEnabled;
    bool MinimizeEnabled;
  };
  // The program can maximise a child that lacks the maximise icon. Its restore button is then
  // disabled, while minimise and close stay usable.
  for (const Case& c : {Case{"all icons", {biSystemMenu, biMinimize, biMaximize}, true, true},
                        Case{"no maximize", {biSystemMenu, biMinimize}, false, true}}) {
    SCOPED_TRACE(c.Name);
    TForm& child = NewChild(c.Icons);
    child.SetWindowState(wsMaximized);
    Repaint();
    ASSERT_TRUE(Pager->MDIButtonsShown());
    const TRect r = Pager->GetMDIButtonsRect();
    // The buttons fill the room the tab row sets aside at its right end; the help button and then the tabs
    // come left of them.
    EXPECT_EQ(r.Right, Pager->ClientWidth() - Pager->PageInset() - 3);
    // Three buttons of 16 px with 2 px each make 54 px, which puts their left edges at 0, 18 and
    // 36 from the rectangle's left.
    EXPECT_EQ(r.Width(), 3 * (16 + 2));
    EXPECT_EQ(Pager->GetHelpButtonRect().Right, r.Left - 2);
    EXPECT_EQ(Pager->HelpButton()->BoundsRect(), Pager->GetHelpButtonRect());
    EXPECT_EQ(Pager->GetTabsRect().Right, Pager->GetHelpButtonRect().Left - 2);
    EXPECT_EQ(Pager->MDIMinimizeButton()->Left(), r.Left);
    EXPECT_EQ(Pager->MDIRestoreButton()->Left(), r.Left + 18);
    EXPECT_EQ(Pager->MDICloseButton()->Left(), r.Left + 36);
    EXPECT_EQ(Pager->MDIRestoreButton()->Enabled(), c.RestoreEnabled);
    EXPECT_EQ(Pager->MDIMinimizeButton()->Enabled(), c.MinimizeEnabled);
    EXPECT_TRUE(Pager->MDICloseButton()->Enabled());
    RenderToPicture(*Pager, "ribbon-mdi-buttons.png");
    // Back to normal before the next pass, because this child stays open beside the next one and a
    // maximised one would keep the buttons on show.
    child.SetWindowState(wsNormal);
    Repaint();
    EXPECT_FALSE(Pager->MDICloseButton()->Visible());
  }
}

TEST_F(RibbonMDITest, TheButtonsRestoreAndCloseTheChild) {
  TForm& child = NewChild({biSystemMenu, biMinimize, biMaximize});
  child.SetWindowState(wsMaximized);
  Repaint();
  InputClick(*Pager->MDIRestoreButton(), Point(8, 8));
  Pump();
  EXPECT_EQ(child.WindowState(), wsNormal);
  child.SetWindowState(wsMaximized);
  Repaint();
  bool closed = false;
  // caHide keeps the form object alive. With caFree it would free itself while the vector still
  // owns it.
  child.OnClose = [&closed](TPersistent*, TCloseAction& action) {
    closed = true;
    action = caHide;
  };
  InputClick(*Pager->MDICloseButton(), Point(8, 8));
  Pump();
  EXPECT_TRUE(closed);
}

TEST_F(RibbonMDITest, TurningTheButtonsOffUnhooksTheFrameAndHidesThem) {
  TForm& child = NewChild({biSystemMenu, biMinimize, biMaximize});
  child.SetWindowState(wsMaximized);
  Repaint();
  // The child stays maximised, so the buttons disappear because of this switch and not because of
  // the child's state.
  Pager->SetAutoMDIButtons(false);
  Repaint();
  EXPECT_FALSE(Pager->MDIButtonsShown());
  EXPECT_FALSE(Pager->MDICloseButton()->Visible());
  // Another pager may now become the MDI pager; freeing it leaves the frame's procedure clean.
  auto* other = new TVadToolBarPager(Frame.get());
  other->SetParent(Frame.get());
  other->SetAutoMDIButtons(true);
  delete other;
  // Resizing sends messages through the frame's window procedure, which would reach the deleted
  // ribbon if its hook were still in place.
  Frame->SetBounds(50, 50, 500, 320);
  Pump();
}

}  // namespace ribbon_form_test
