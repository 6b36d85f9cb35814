// The popup of a compact toolbar: dropped by a click on the compact button,
// placed under the toolbar within the work area, shaped and shadowed, and
// hidden one timer tick after a click elsewhere.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/gdi/Gdi.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeyCodes.h"
#include "platform/vcl/controls/WindowLayer.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/win/Environment.h"
#include "platform/win/FrameMessages.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "tests/platform/vclsvc/WhileModal.h"
#include "tests/toolbars/compact/CompactHosts.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/compact/VadCompactWindow.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;
using toolbar_tests::RenderToPicture;
using toolbar_tests::TTestPager;
using toolbar_tests::TTestRibbonPage;

namespace {

const char16_t* const kHomeForm = uR"(object HomeForm: TForm
  Left = 40
  Top = 40
  ClientWidth = 420
  ClientHeight = 240
  Color = 16250871
  object Page: TTestRibbonPage
    Left = 0
    Top = 0
    Width = 420
    Height = 100
    object Editing: TVadToolBar
      Left = 6
      Top = 4
      Width = 200
      Height = 92
      ShowCaption = True
      Caption = 'Editing'
      CompactCaption = 'Editing'
      object Find: TVadGlowButton
        Left = 2
        Top = 2
        Width = 70
        Height = 22
        Caption = 'Find'
        DropDownButton = True
      end
      object Replace: TVadGlowButton
        Left = 72
        Top = 2
        Width = 70
        Height = 22
        Caption = 'Replace'
      end
      object SelectAll: TVadGlowButton
        Left = 142
        Top = 2
        Width = 70
        Height = 22
        Caption = 'Select all'
      end
    end
  end
end
)";

void PumpPopup() { Application->ProcessMessages(); }

// Lets the hide timer run: waits up to half a second for the window to hide.
bool HiddenSoon(TCompactWindow& Window) {
  for (int I = 0; I < 50 && Window.Visible(); ++I) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    PumpPopup();
  }
  return !Window.Visible();
}

class CompactPopupTest : public testing::Test {
 protected:
  void SetUp() override {
    toolbar_tests::RegisterCompactTestClasses();
    Form = toolbar_tests::ShowTextForm(kHomeForm);
    auto* Page = static_cast<TTestRibbonPage*>(Form->FindComponent(u"Page"));
    Page->Pager = &Pager;
    ToolBar = static_cast<TVadToolBar*>(Form->FindComponent(u"Editing"));
    ToolBar->OnCompactShow = [this](TPersistent* Sender) { Shown.push_back(Sender); };
    ToolBar->SetCompact(true);
    ASSERT_TRUE(ToolBar->IsCompact());
    Window = ToolBar->CompactWindow();
  }
  void ClickCompactButton() {
    TVadGlowButton& Button = *ToolBar->CompactButton();
    InputClick(Button, TPoint(Button.Width() / 2, 20));
    PumpPopup();
  }
  // A click on the main form, which takes the activation from the popup. This
  // platform's clicks activate no window themselves, so the form is activated
  // as the window system does on a click.
  void ClickOutside() {
    InputClick(*Form, TPoint(300, 200));
    SetActiveWindow(Form->Handle());
  }
  TPoint BelowToolBar() const {
    return ToolBar->Parent()->ClientToScreen(TPoint(ToolBar->Left(), ToolBar->Top() + ToolBar->Height() + 1));
  }

  TTestPager Pager;
  std::unique_ptr<TForm> Form;
  TVadToolBar* ToolBar = nullptr;
  TCompactWindow* Window = nullptr;
  std::vector<TPersistent*> Shown;
};

TEST_F(CompactPopupTest, AClickDropsThePopupAndAClickOutsideHidesIt) {
  RenderToPicture(*Form, "compact-toolbar.png");
  ClickCompactButton();
  ASSERT_TRUE(Window->Visible());
  EXPECT_EQ(Shown, std::vector<TPersistent*>{ToolBar});
  EXPECT_TRUE(ToolBar->CompactButton()->Down());
  EXPECT_EQ(Window->DropDownButton(), ToolBar->CompactButton());
  const TPoint At = BelowToolBar();
  EXPECT_EQ(Window->Left(), At.X);
  EXPECT_EQ(Window->Top(), At.Y);
  TVadCustomToolBar& Clone = *ToolBar->SelfClone();
  EXPECT_EQ(Window->Width(), Clone.Width() + 2);
  EXPECT_EQ(Window->Height(), Clone.Height() + 2);
  EXPECT_EQ(Clone.Left(), 1);
  EXPECT_EQ(Clone.Top(), 1);
  EXPECT_TRUE(static_cast<TControl*>(Form->FindComponent(u"Replace"))->Showing());
  RenderToPicture(*Window, "compact-popup.png");

  ClickOutside();
  EXPECT_TRUE(HiddenSoon(*Window));
  EXPECT_FALSE(Window->HideTimer()->Enabled());
  EXPECT_FALSE(ToolBar->CompactButton()->Down());
  ASSERT_EQ(Pager.Dropped.size(), 1u);
  EXPECT_EQ(Pager.Dropped[0], ToolBar->CompactButton());
  EXPECT_EQ(Pager.Focused, 1);

  // It drops again on the next click.
  ClickCompactButton();
  EXPECT_TRUE(Window->Visible());
  EXPECT_EQ(Shown.size(), 2u);
}

TEST_F(CompactPopupTest, TheMainCaptionStaysActiveWhileThePopupHasTheFocus) {
  std::vector<WPARAM> NcActivate;
  TWndMethod Saved = Form->WindowProc;
  Form->WindowProc = [&](TMessage& M) {
    if (M.Msg == WM_NCACTIVATE) NcActivate.push_back(M.WParam);
    Saved(M);
  };
  // Dropped without pumping: the desktop's own late report of the activation is not the window system's.
  ToolBar->ShowCompactWindow(ToolBar->CompactButton());
  Form->WindowProc = Saved;
  EXPECT_EQ(GetActiveWindow(), Window->Handle());
  EXPECT_EQ(NcActivate, (std::vector<WPARAM>{0, 1}));
}

TEST_F(CompactPopupTest, AnOpenMenuInsideThePopupKeepsItShown) {
  auto& Find = *static_cast<TVadGlowButton*>(Form->FindComponent(u"Find"));
  TPopupMenu Menu(Form.get());
  auto* Item = new TMenuItem(&Menu);
  Item->SetCaption(u"Go to");
  Menu.Items()->Add(Item);
  Find.SetDropDownMenu(&Menu);
  ClickCompactButton();
  ASSERT_TRUE(Window->Visible());
  bool TimerWhileOpen = true;
  WhileModal([&] { return Find.DroppedDown(); },
             [&] {
               Window->Perform(WM_ACTIVATE, WA_INACTIVE, 0);
               TimerWhileOpen = Window->HideTimer()->Enabled();
               toolbar_tests::PressKeys({VK_ESCAPE});
             });
  InputClick(Find, TPoint(Find.Width() - 4, 10));
  PumpPopup();
  EXPECT_FALSE(TimerWhileOpen);
  EXPECT_TRUE(Window->Visible());
}

TEST_F(CompactPopupTest, ACloseQueryThatRefusesKeepsThePopupShown) {
  bool Allow = false;
  ToolBar->SetOnCompactCloseQuery([&Allow](TPersistent*, bool& CanClose) { CanClose = Allow; });
  ClickCompactButton();
  ClickOutside();
  EXPECT_FALSE(HiddenSoon(*Window));
  Allow = true;
  SetActiveWindow(Window->Handle());
  PumpPopup();
  EXPECT_TRUE(Window->CanHideOnDeactivate());
  ClickOutside();
  EXPECT_TRUE(HiddenSoon(*Window));
}

TEST_F(CompactPopupTest, DroppingGrowsTheButtonsBackAndLaysOutChangedVisibility) {
  std::vector<TVadGlowButton*> Buttons;
  for (const char16_t* Name : {u"Find", u"Replace", u"SelectAll"}) {
    Buttons.push_back(static_cast<TVadGlowButton*>(Form->FindComponent(Name)));
    Buttons.back()->SetAutoSize(true);
  }
  ToolBar->SetCompact(false);
  ToolBar->SetCompact(true);
  Window = ToolBar->CompactWindow();
  TVadCustomToolBar& Clone = *ToolBar->SelfClone();
  ToolBar->GetExpandedWidth();
  for (TVadGlowButton* B : Buttons) ASSERT_EQ(B->ButtonSizeState(), bsGlyph);
  Buttons[2]->SetVisible(false);
  ClickCompactButton();
  // The hidden one takes no step.
  EXPECT_EQ(Buttons[0]->ButtonSizeState(), bsLarge);
  EXPECT_EQ(Buttons[1]->ButtonSizeState(), bsLarge);
  EXPECT_EQ(Buttons[2]->ButtonSizeState(), bsGlyph);
  EXPECT_EQ(Clone.CtrlVisList(), (std::vector<int>{1, 1, 0}));
  EXPECT_GT(Buttons[2]->Top(), Clone.Height()) << "hidden controls are placed out of sight";
  RenderToPicture(*Window, "compact-popup-large.png");
}

TEST_F(CompactPopupTest, ThePopupKeepsInsideTheWorkAreasRightEdge) {
  MONITORINFO Info;
  ASSERT_TRUE(GetMonitorInfo(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTONEAREST), &Info));
  const int Right = Info.rcWork.right;
  ClickCompactButton();
  const int Width = Window->Width();
  ClickOutside();
  ASSERT_TRUE(HiddenSoon(*Window));
  struct {
    const char* Name;
    int ToolBarScreenX;  // where the popup would start
    bool Moved;
  } const Cases[] = {
      {"inside", Right - Width - 20, false},
      {"crossing the edge", Right - Width / 2, true},
      {"entirely beyond the edge", Right + 30, false},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const int Shift = Case.ToolBarScreenX - BelowToolBar().X;
    Form->SetBounds(Form->Left() + Shift, Form->Top(), Form->Width(), Form->Height());
    ToolBar->ShowCompactWindow(ToolBar->CompactButton());
    EXPECT_EQ(Window->Left(), Case.Moved ? Right - Width : Case.ToolBarScreenX);
    EXPECT_EQ(Window->Top(), BelowToolBar().Y);
    Window->Hide();
  }
}

// The window's creation parameters, as the window system is asked for them.
class TProbedWindow : public TCompactWindow {
 public:
  using TCompactWindow::TCompactWindow;
  TCreateParams Params() {
    TCreateParams P;
    CreateParams(P);
    return P;
  }
};

TEST(CompactWindowShape, PopupStyleAndShadowFromWindowsXPOn) {
  const EnvironmentProfile Saved = Environment();
  struct {
    DWORD Major, Minor;
    bool Shadow;
  } const Cases[] = {{5, 0, false}, {5, 1, true}, {6, 0, true}, {10, 0, true}};
  for (const auto& Case : Cases) {
    EnvironmentProfile E = Saved;
    E.MajorVersion = Case.Major;
    E.MinorVersion = Case.Minor;
    SetEnvironment(E);
    TProbedWindow Window(nullptr);
    const TCreateParams P = Window.Params();
    EXPECT_TRUE(P.Style & WS_POPUP);
    EXPECT_FALSE(P.Style & WS_CHILD);
    EXPECT_EQ((P.WindowClass.style & CS_DROPSHADOW) != 0, Case.Shadow) << Case.Major << "." << Case.Minor;
  }
  SetEnvironment(Saved);
}

TEST(CompactWindowShape, CornersCutAndBottomRightGripAnswered) {
  TCompactWindow Window(nullptr);
  Window.SetBorderStyle(bsNone);
  Window.SetBounds(100, 100, 60, 40);
  Window.Show();
  Window.SetRoundRegion();
  HRGN Region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(Window.Handle(), Region), 0);
  EXPECT_FALSE(PtInRegion(Region, 0, 0));
  EXPECT_FALSE(PtInRegion(Region, 59, 39));
  EXPECT_TRUE(PtInRegion(Region, 30, 20));
  EXPECT_TRUE(PtInRegion(Region, 2, 2));
  DeleteObject(AsObject(Region));
  struct {
    int X, Y;
    LRESULT Hit;
  } const Cases[] = {{59, 39, HTBOTTOMRIGHT}, {50, 30, HTBOTTOMRIGHT}, {49, 39, HTNOWHERE},
                     {59, 29, HTNOWHERE},     {10, 10, HTNOWHERE}};
  for (const auto& Case : Cases) {
    const TPoint P = Window.ClientToScreen(TPoint(Case.X, Case.Y));
    EXPECT_EQ(Window.Perform(WM_NCHITTEST, 0, MAKELPARAM(P.X, P.Y)), Case.Hit) << Case.X << "," << Case.Y;
  }
}

}  // namespace
