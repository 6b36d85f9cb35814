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
#include "tests/platform/vcl/QueuedInput.h"
#include "tests/toolbars/ribbon/RibbonWindowReader.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/ribbon/VadPage.h"
#include "toolbars/ribbon/VadPagerInternal.h"
#include "toolbars/ribbon/VadRibbonForm.h"

using namespace vad_toolbar;
using toolbar_tests::PixelAt;
using toolbar_tests::Pump;
using toolbar_tests::ReadRibbonWindow;
using toolbar_tests::RenderToPicture;

namespace ribbon_form_test {

const char16_t* const kRibbonWindow = uR"(object RibbonWindow: TVadToolBarForm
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
void QueuedDoubleClick(TWinControl& Control, TPoint Client) {
  const TPoint At = Control.ClientToScreen(Client);
  std::vector<INPUT> Inputs{MouseInputAt(At, MOUSEEVENTF_MOVE), MouseInputAt(At, MOUSEEVENTF_LEFTDOWN),
                            MouseInputAt(At, MOUSEEVENTF_LEFTUP)};
  SendInput(static_cast<UINT>(Inputs.size()), Inputs.data(), sizeof(INPUT));
  const LPARAM Where = MAKELPARAM(Client.X, Client.Y);
  PostMessage(Control.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, Where);
  PostMessage(Control.Handle(), WM_LBUTTONUP, 0, Where);
  Pump();
}

RECT WorkArea(HWND Window) {
  MONITORINFO Info{};
  Info.cbSize = sizeof(Info);
  GetMonitorInfo(MonitorFromWindow(Window, MONITOR_DEFAULTTONEAREST), &Info);
  return Info.rcWork;
}

TEST(RibbonHitCodes, TheBorderAnswersTheSizingCodesCornersFirst) {
  struct Case {
    TPoint At;
    bool Vista;
    LRESULT Code;
  };
  // A 400 x 300 window with no class-library border width.
  for (const Case& C : {Case{{2, 2}, true, HTTOPLEFT}, Case{{150, 2}, true, HTTOP}, Case{{2, 150}, true, HTLEFT},
                        Case{{389, 150}, true, HTRIGHT}, Case{{388, 150}, true, 0}, Case{{388, 150}, false, HTRIGHT},
                        Case{{150, 289}, true, HTBOTTOM}, Case{{385, 285}, true, HTBOTTOMRIGHT},
                        Case{{385, 5}, true, HTTOPRIGHT}, Case{{5, 285}, true, HTBOTTOMLEFT},
                        Case{{19, 5}, true, HTTOPLEFT}, Case{{20, 2}, true, HTTOP}, Case{{200, 150}, true, 0}}) {
    SCOPED_TRACE(testing::Message() << C.At.X << "," << C.At.Y << (C.Vista ? " vista" : " xp"));
    EXPECT_EQ(RibbonHitCode(C.At, 400, 300, 0, C.Vista), C.Code);
  }
}

class RibbonFormTest : public testing::Test {
 protected:
  void SetUp() override {
    SavedGlass = GetGlassFlag();
    Form = ReadRibbonWindow(kRibbonWindow);
    Pager = static_cast<TVadToolBarPager*>(Form->FindComponent(u"Ribbon"));
    Pager->SetActivePageIndex(0);
    Pump();
  }
  TPoint Screen(TPoint P) const { return Form->ClientToScreen(P); }
  LRESULT HitAt(TPoint Client) const {
    const TPoint S = Screen(Client);
    return SendMessage(Form->Handle(), WM_NCHITTEST, 0, MAKELPARAM(S.X, S.Y));
  }

  // The styler switches the process-wide glass flag for a pager on a ribbon-style window.
  void TearDown() override {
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
  EXPECT_EQ(Pager->Width(), Form->Width() - 2);
  auto Picture = RenderToPicture(*Form, "ribbon-window.png");
  const TColor Border = Pager->CurrentStyler()->FormBorderColor();
  for (TPoint P : {Point(0, 200), Point(Form->Width() - 1, 200), Point(200, Form->Height() - 1)})
    EXPECT_EQ(PixelAt(*Picture, P.X, P.Y), Border) << P.X << "," << P.Y;
}

TEST_F(RibbonFormTest, ACaptionDoubleClickMaximisesToTheWorkAreaWithoutSizingCodes) {
  const TRect Band = Pager->CaptionRect();
  QueuedDoubleClick(*Pager, Point(Band.Left + 200, Band.Top + 5));
  ASSERT_EQ(Form->WindowState(), wsMaximized);
  const RECT Work = WorkArea(Form->Handle());
  // A maximised ribbon window without a border asks for one pixel less than the work area's
  // height, and four less again while the task bar hides itself.
  const int Shorter = 1 + (IsTaskBarAutoHide() ? 4 : 0);
  EXPECT_EQ(Form->BoundsRect(), Rect(Work.left, Work.top, Work.right, Work.bottom - Shorter));
  EXPECT_EQ(HitAt(Point(2, 2)), HTCLIENT) << "a maximised window gets no sizing codes";
  RenderToPicture(*Form, "ribbon-window-maximized.png");
  QueuedDoubleClick(*Pager, Point(Band.Left + 200, Band.Top + 5));
  EXPECT_EQ(Form->WindowState(), wsNormal);
  EXPECT_EQ(Form->BoundsRect(), Rect(60, 50, 580, 350));
  EXPECT_EQ(HitAt(Point(2, 2)), HTTOPLEFT);
}

TEST_F(RibbonFormTest, BelowThreeHundredPixelsOnlyTheCaptionBandIsLeft) {
  const int Full = Pager->Height();
  struct Case {
    int Width;
    bool CaptionOnly;
  };
  for (const Case& C : {Case{280, true}, Case{300, true}, Case{320, false}, Case{300, false}, Case{299, true}}) {
    SCOPED_TRACE(C.Width);
    Form->SetWidth(C.Width);
    Pump();
    EXPECT_EQ(Pager->HideState(), C.CaptionOnly);
    EXPECT_EQ(Pager->Height(), C.CaptionOnly ? Pager->Caption()->Height() : Full);
  }
  RenderToPicture(*Form, "ribbon-window-narrow.png");
}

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
  EnvironmentProfile XP = Environment();
  XP.MajorVersion = 5;
  XP.MinorVersion = 1;
  XP.HasGetLocaleInfoEx = false;
  SetEnvironment(XP);
  auto Form = ReadRibbonWindow(uR"(object RibbonWindow: TVadToolBarForm
  Left = 100
  Top = 80
  Width = 400
  Height = 260
  object Ribbon: TVadToolBarPager
  end
end
)");
  auto* Pager = static_cast<TVadToolBarPager*>(Form->FindComponent(u"Ribbon"));
  EXPECT_EQ(Form->BorderStyle(), bsSingle);
  EXPECT_EQ(Pager->Left(), 5);
  EXPECT_EQ(Pager->Top(), 5);
  Form->SetWidth(420);
  Pump();
  EXPECT_NE(WindowFromPoint(POINT{103, 83}), Form->Handle()) << "the corner is cut";
  EXPECT_EQ(WindowFromPoint(POINT{300, 320}), Form->Handle());
  RenderToPicture(*Form, "ribbon-window-xp.png");
}

TEST_F(RibbonFormTest, SwitchingToADockPanelAndBackKeepsOneOfThemOnTheWindow) {
  // The panel and the ribbon not shown belong to a hidden holder.
  auto* Holder = new TPanel(Form.get());
  Holder->SetVisible(false);
  Holder->SetParent(Form.get());
  auto* Dock = new TPanel(Holder);
  Dock->SetAlign(alTop);
  Form->RemoveComponent(Pager);
  Holder->InsertComponent(Pager);
  Form->InitDockPanelAndRibbon(Dock, Pager);
  EXPECT_EQ(Dock->Parent(), Form.get());
  EXPECT_EQ(Pager->Parent(), Holder);
  EXPECT_FALSE(Form->SubclassAsRibbon());
  EXPECT_EQ(Form->Pager(), nullptr);
  // Without composition the switch re-creates the window with a sizeable frame.
  EXPECT_EQ(Form->BorderStyle(), bsSizeable);
  RenderToPicture(*Form, "ribbon-window-dock.png");
  Form->InitRibbonAndDockPanel(Pager, Dock);
  EXPECT_EQ(Dock->Parent(), Holder);
  EXPECT_EQ(Form->Pager(), Pager);
  EXPECT_TRUE(Form->SubclassAsRibbon());
  EXPECT_TRUE(Pager->Showing());
  RenderToPicture(*Form, "ribbon-window-switched.png");
}

TEST(RibbonGlassCut, TheCornerCutFollowsTheSystemAndTheDpi) {
  struct Case {
    const char* Name;
    TGlassCutInput In;
    TSize Cut;
  };
  const auto In = [](bool Glass, bool Win10, bool Form, int Dpi, float Factor, bool Shaded = false) {
    TGlassCutInput I;
    I.Glass = Glass;
    I.Win7 = true;
    I.Win10 = Win10;
    I.InRibbonForm = Form;
    I.Dpi = Dpi;
    I.Factor = Factor;
    I.ShadedMaximized = Shaded;
    return I;
  };
  for (const Case& C : {Case{"10, ribbon window, 144 dpi", In(true, true, true, 144, 1.5f), TSize{195, 33}},
                        Case{"10, other window, 144 dpi", In(true, true, false, 144, 1.5f), TSize{130, 22}},
                        Case{"7, other window", In(true, false, false, 96, 1.5f), TSize{110, 22}},
                        Case{"no glass", In(false, true, true, 144, 1.5f), TSize{100, 22}},
                        Case{"shaded maximised, 144 dpi", In(true, true, true, 144, 1.5f, true), TSize{195, 34}},
                        Case{"caption limit at 96 dpi", In(true, true, true, 96, 1.0f), TSize{130, 21}}}) {
    SCOPED_TRACE(C.Name);
    EXPECT_EQ(GlassCut(C.In), C.Cut);
  }
}

TEST_F(RibbonFormTest, WithoutCompositionThePagerHasNoGlassRegion) {
  EXPECT_FALSE(Pager->IsAeroVista());
  Pager->SetGlassRegion();
  // Left of the caption buttons, the band is the pager's own.
  EXPECT_EQ(WindowFromPoint(POINT{Form->Left() + Form->Width() / 2, Form->Top() + 5}), Pager->Handle());
}

TEST_F(RibbonFormTest, TheHelpButtonSitsAtTheTabRowsEndAndReportsItsClick) {
  Pager->SetShowHelpButton(false);
  Pager->SetShowHelpButton(true);
  TVadGlowButton* Help = Pager->HelpButton();
  ASSERT_NE(Help, nullptr);
  const TRect Tabs = Pager->GetTabsArea();
  EXPECT_EQ(Help->BoundsRect().Right, Tabs.Right - (Pager->PageInset() + 2));
  EXPECT_EQ(Help->Width(), 20);
  EXPECT_EQ(Help->Hint(), u"Help");
  EXPECT_TRUE(Help->ShowHint());
  int Clicks = 0;
  Pager->OnHelpClick = [&Clicks](TPersistent*) { ++Clicks; };
  InputClick(*Help, Point(10, 10));
  Pump();
  EXPECT_EQ(Clicks, 1);
  RenderToPicture(*Pager, "ribbon-help-button.png");
  Pager->Hints()->SetHelpBtnHint(u"");
  EXPECT_FALSE(Help->ShowHint());
  Pager->SetShowHelpButton(false);
  EXPECT_EQ(Pager->HelpButton(), nullptr);
  EXPECT_EQ(Pager->GetHelpButtonRect(), Rect(-1, -1, -1, -1));
}

const char16_t* const kMDIRibbon = uR"(object RibbonFrame: TForm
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

class RibbonMDITest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterRibbonClasses();
    TForm* Made = nullptr;
    Application->CreateForm(Made);
    Frame.reset(Made);
    TMemoryStream Stream(ObjectTextToBinary(kMDIRibbon));
    TReader(Stream).ReadRootComponent(Frame.get());
    Frame->Show();
    Pump();
    Pager = static_cast<TVadToolBarPager*>(Frame->FindComponent(u"Ribbon"));
    Pager->SetActivePageIndex(0);
    Pager->SetAutoMDIButtons(true);
  }
  void TearDown() override {
    Children.clear();
    Frame.reset();
  }
  TForm& NewChild(TBorderIcons Icons) {
    auto* C = new TForm(nullptr);
    Children.emplace_back(C);
    TMemoryStream Stream(
        ObjectTextToBinary(u"object Child: TForm\n  Width = 240\n  Height = 160\n  FormStyle = fsMDIChild\nend\n"));
    TReader(Stream).ReadRootComponent(C);
    C->SetBorderIcons(Icons);
    C->Show();
    Pump();
    return *C;
  }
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
  for (const Case& C : {Case{"all icons", {biSystemMenu, biMinimize, biMaximize}, true, true},
                        Case{"no maximize", {biSystemMenu, biMinimize}, false, true}}) {
    SCOPED_TRACE(C.Name);
    TForm& Child = NewChild(C.Icons);
    Child.SetWindowState(wsMaximized);
    Repaint();
    ASSERT_TRUE(Pager->MDIButtonsShown());
    const TRect R = Pager->GetMDIButtonsRect();
    // The buttons fill the room the tab row sets aside at its right end; the help button and then the tabs
    // come left of them.
    EXPECT_EQ(R.Right, Pager->ClientWidth() - Pager->PageInset() - 3);
    EXPECT_EQ(R.Width(), 3 * (16 + 2));
    EXPECT_EQ(Pager->GetHelpButtonRect().Right, R.Left - 2);
    EXPECT_EQ(Pager->HelpButton()->BoundsRect(), Pager->GetHelpButtonRect());
    EXPECT_EQ(Pager->GetTabsRect().Right, Pager->GetHelpButtonRect().Left - 2);
    EXPECT_EQ(Pager->MDIMinimizeButton()->Left(), R.Left);
    EXPECT_EQ(Pager->MDIRestoreButton()->Left(), R.Left + 18);
    EXPECT_EQ(Pager->MDICloseButton()->Left(), R.Left + 36);
    EXPECT_EQ(Pager->MDIRestoreButton()->Enabled(), C.RestoreEnabled);
    EXPECT_EQ(Pager->MDIMinimizeButton()->Enabled(), C.MinimizeEnabled);
    EXPECT_TRUE(Pager->MDICloseButton()->Enabled());
    RenderToPicture(*Pager, "ribbon-mdi-buttons.png");
    Child.SetWindowState(wsNormal);
    Repaint();
    EXPECT_FALSE(Pager->MDICloseButton()->Visible());
  }
}

TEST_F(RibbonMDITest, TheButtonsRestoreAndCloseTheChild) {
  TForm& Child = NewChild({biSystemMenu, biMinimize, biMaximize});
  Child.SetWindowState(wsMaximized);
  Repaint();
  InputClick(*Pager->MDIRestoreButton(), Point(8, 8));
  Pump();
  EXPECT_EQ(Child.WindowState(), wsNormal);
  Child.SetWindowState(wsMaximized);
  Repaint();
  bool Closed = false;
  Child.OnClose = [&Closed](TPersistent*, TCloseAction& Action) {
    Closed = true;
    Action = caHide;
  };
  InputClick(*Pager->MDICloseButton(), Point(8, 8));
  Pump();
  EXPECT_TRUE(Closed);
}

TEST_F(RibbonMDITest, TurningTheButtonsOffUnhooksTheFrameAndHidesThem) {
  TForm& Child = NewChild({biSystemMenu, biMinimize, biMaximize});
  Child.SetWindowState(wsMaximized);
  Repaint();
  Pager->SetAutoMDIButtons(false);
  Repaint();
  EXPECT_FALSE(Pager->MDIButtonsShown());
  EXPECT_FALSE(Pager->MDICloseButton()->Visible());
  // Another pager may now become the MDI pager; freeing it leaves the frame's procedure clean.
  auto* Other = new TVadToolBarPager(Frame.get());
  Other->SetParent(Frame.get());
  Other->SetAutoMDIButtons(true);
  delete Other;
  Frame->SetBounds(50, 50, 500, 320);
  Pump();
}

}  // namespace ribbon_form_test
