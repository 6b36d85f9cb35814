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
#include "tests/platform/vcl/support/WhileModal.h"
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

// The toolbar lies in a page 100 high on a form with a client height of 240, so the point (300,
// 200) that ClickOutside uses is bare form, below the page. The class names in the text have to be
// registered before it is loaded, which SetUp does first.
const char16_t* const kHomeForm =
    uR"(object HomeForm: TForm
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
bool HiddenSoon(TCompactWindow& window) {
  // The timer's tick arrives as a message, so sleeping alone would not hide the window; each round
  // has to pump as well. A test that expects the window to stay shown spends all 50 rounds here.
  for (int i = 0; i < 50 && window.Visible(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    PumpPopup();
  }
  return !window.Visible();
}

class CompactPopupTest : public testing::Test {
 protected:
  void SetUp() override {
    toolbar_tests::RegisterCompactTestClasses();
    Form = toolbar_tests::ShowTextForm(kHomeForm);
    auto* page = static_cast<TTestRibbonPage*>(Form->FindComponent(u"Page"));
    page->Pager = &Pager;
    ToolBar = static_cast<TVadToolBar*>(Form->FindComponent(u"Editing"));
    // Set before anything is dropped, so Shown gets one entry for each time the popup is dropped.
    ToolBar->OnCompactShow = [this](TPersistent* sender) { Shown.push_back(sender); };
    ToolBar->SetCompact(true);
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs with Window still
    // null.
    ASSERT_TRUE(ToolBar->IsCompact());
    Window = ToolBar->CompactWindow();
  }
  void ClickCompactButton() {
    TVadGlowButton& button = *ToolBar->CompactButton();
    // Aims at the middle of the button's width, 20 pixels down. The pump afterwards lets queued
    // messages run before the caller looks at the popup.
    InputClick(button, TPoint(button.Width() / 2, 20));
    PumpPopup();
  }
  // A click on the main form, which takes the activation from the popup. This
  // platform's clicks activate no window themselves, so the form is activated
  // as the window system does on a click.
  void ClickOutside() {
    InputClick(*Form, TPoint(300, 200));
    // The popup is still visible when this returns. Its hiding waits for the timer, so callers go
    // on with HiddenSoon.
    SetActiveWindow(Form->Handle());
  }
  TPoint BelowToolBar() const {
    // Left and Top are relative to the parent, so the parent does the conversion to the screen.
    // The extra pixel puts the popup just under the toolbar's last row.
    return ToolBar->Parent()->ClientToScreen(TPoint(ToolBar->Left(), ToolBar->Top() + ToolBar->Height() + 1));
  }

  // Declared before Form and so destroyed after it, since the page on that form keeps a raw
  // pointer to this pager.
  TTestPager Pager;
  std::unique_ptr<TForm> Form;
  // ToolBar and Window are plain pointers into what the form holds; the fixture frees neither.
  TVadToolBar* ToolBar = nullptr;
  TCompactWindow* Window = nullptr;
  std::vector<TPersistent*> Shown;
};

// Follows one whole cycle: the drop presses the button and places the popup, the click outside
// releases the button and tells the pager, and a second click must find everything ready to drop
// again.
TEST_F(CompactPopupTest, AClickDropsThePopupAndAClickOutsideHidesIt) {
  RenderToPicture(*Form, "compact-toolbar.png");
  ClickCompactButton();
  ASSERT_TRUE(Window->Visible());
  EXPECT_EQ(Shown, std::vector<TPersistent*>{ToolBar});
  EXPECT_TRUE(ToolBar->CompactButton()->Down());
  EXPECT_EQ(Window->DropDownButton(), ToolBar->CompactButton());
  const TPoint at = BelowToolBar();
  EXPECT_EQ(Window->Left(), at.X);
  EXPECT_EQ(Window->Top(), at.Y);
  TVadCustomToolBar& clone = *ToolBar->SelfClone();
  // The clone sits at (1, 1) with a border of one pixel on each side, so the window is 2 larger
  // both ways.
  EXPECT_EQ(Window->Width(), clone.Width() + 2);
  EXPECT_EQ(Window->Height(), clone.Height() + 2);
  EXPECT_EQ(clone.Left(), 1);
  EXPECT_EQ(clone.Top(), 1);
  // The control is still found through the form by its name while it shows in the popup.
  EXPECT_TRUE(static_cast<TControl*>(Form->FindComponent(u"Replace"))->Showing());
  RenderToPicture(*Window, "compact-popup.png");

  ClickOutside();
  EXPECT_TRUE(HiddenSoon(*Window));
  EXPECT_FALSE(Window->HideTimer()->Enabled());
  EXPECT_FALSE(ToolBar->CompactButton()->Down());
  // Fatal on purpose: the next line reads element 0, which must exist.
  ASSERT_EQ(Pager.Dropped.size(), 1u);
  EXPECT_EQ(Pager.Dropped[0], ToolBar->CompactButton());
  EXPECT_EQ(Pager.Focused, 1);

  // It drops again on the next click.
  ClickCompactButton();
  EXPECT_TRUE(Window->Visible());
  EXPECT_EQ(Shown.size(), 2u);
}

TEST_F(CompactPopupTest, TheMainCaptionStaysActiveWhileThePopupHasTheFocus) {
  std::vector<WPARAM> ncActivate;
  TWndMethod saved = Form->WindowProc();
  // Records the message and then passes it on to the saved procedure; without that call the form
  // would not handle its messages while it is being watched.
  Form->SetWindowProc([&](TMessage& m) {
    if (m.Msg == WM_NCACTIVATE) ncActivate.push_back(m.WParam);
    saved(m);
  });
  // Dropped without pumping: the desktop's own late report of the activation is not the window system's.
  ToolBar->ShowCompactWindow(ToolBar->CompactButton());
  // Put back at once, because the replacement refers to locals of this test while the form lives
  // on until the fixture is destroyed.
  Form->SetWindowProc(saved);
  EXPECT_EQ(GetActiveWindow(), Window->Handle());
  // The form is first told that it is inactive (0), as the popup takes the activation, and then
  // active again (1), which keeps its caption drawn as active.
  EXPECT_EQ(ncActivate, (std::vector<WPARAM>{0, 1}));
}

TEST_F(CompactPopupTest, AnOpenMenuInsideThePopupKeepsItShown) {
  auto& find = *static_cast<TVadGlowButton*>(Form->FindComponent(u"Find"));
  TPopupMenu menu(Form.get());
  auto* item = new TMenuItem(&menu);
  item->SetCaption(u"Go to");
  menu.Items()->Add(item);
  find.SetDropDownMenu(&menu);
  ClickCompactButton();
  ASSERT_TRUE(Window->Visible());
  // Starts as true so that the test fails if the step inside the menu never runs.
  bool timerWhileOpen = true;
  // Registered before the click, since the open menu keeps control until Escape closes it. The
  // step therefore has to be waiting already when the button drops down.
  WhileModal([&] { return find.DroppedDown(); },
             [&] {
               // Plays the loss of activation by hand while the menu is dropped; the hide timer
               // must not be started by it.
               Window->Perform(WM_ACTIVATE, WA_INACTIVE, 0);
               timerWhileOpen = Window->HideTimer()->Enabled();
               toolbar_tests::PressKeys({VK_ESCAPE});
             });
  // Four pixels from the right end, on the drop-down part of the button rather than its face.
  InputClick(find, TPoint(find.Width() - 4, 10));
  PumpPopup();
  EXPECT_FALSE(timerWhileOpen);
  EXPECT_TRUE(Window->Visible());
}

TEST_F(CompactPopupTest, ACloseQueryThatRefusesKeepsThePopupShown) {
  bool allow = false;
  // The handler holds a reference to allow, so changing the variable later changes the answer
  // without setting a new handler.
  ToolBar->SetOnCompactCloseQuery([&allow](TPersistent*, bool& canClose) { canClose = allow; });
  ClickCompactButton();
  ClickOutside();
  EXPECT_FALSE(HiddenSoon(*Window));
  allow = true;
  // The popup has to be active again, or the second click outside would take no activation from it
  // and start no hiding.
  SetActiveWindow(Window->Handle());
  PumpPopup();
  EXPECT_TRUE(Window->CanHideOnDeactivate());
  ClickOutside();
  EXPECT_TRUE(HiddenSoon(*Window));
}

TEST_F(CompactPopupTest, DroppingGrowsTheButtonsBackAndLaysOutChangedVisibility) {
  std::vector<TVadGlowButton*> buttons;
  for (const char16_t* name : {u"Find", u"Replace", u"SelectAll"}) {
    buttons.push_back(static_cast<TVadGlowButton*>(Form->FindComponent(name)));
    buttons.back()->SetAutoSize(true);
  }
  // Compact mode is left and entered again after AutoSize was switched on, and the window is
  // fetched anew instead of relying on the pointer from SetUp.
  ToolBar->SetCompact(false);
  ToolBar->SetCompact(true);
  Window = ToolBar->CompactWindow();
  TVadCustomToolBar& clone = *ToolBar->SelfClone();
  // The result is dropped. What counts is the state afterwards: the buttons are expected at glyph
  // size, the smallest start from which the drop has to grow them.
  ToolBar->GetExpandedWidth();
  for (TVadGlowButton* b : buttons) ASSERT_EQ(b->ButtonSizeState(), bsGlyph);
  // Hidden after the measuring and before the drop, so the drop itself has to notice the change
  // and lay out again.
  buttons[2]->SetVisible(false);
  ClickCompactButton();
  // The hidden one takes no step.
  EXPECT_EQ(buttons[0]->ButtonSizeState(), bsLarge);
  EXPECT_EQ(buttons[1]->ButtonSizeState(), bsLarge);
  EXPECT_EQ(buttons[2]->ButtonSizeState(), bsGlyph);
  // One entry for each control in order, 1 for shown and 0 for hidden.
  EXPECT_EQ(clone.CtrlVisList(), (std::vector<int>{1, 1, 0}));
  EXPECT_GT(buttons[2]->Top(), clone.Height()) << "hidden controls are placed out of sight";
  RenderToPicture(*Window, "compact-popup-large.png");
}

TEST_F(CompactPopupTest, ThePopupKeepsInsideTheWorkAreasRightEdge) {
  MONITORINFO info;
  ASSERT_TRUE(GetMonitorInfo(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTONEAREST), &info));
  const int right = info.rcWork.right;
  ClickCompactButton();
  // The width is known only once the popup has been dropped, so it is shown and hidden once before
  // the cases are built from it.
  const int width = Window->Width();
  ClickOutside();
  ASSERT_TRUE(HiddenSoon(*Window));
  // With a right edge of 1920 and a width of 200, the first popup spans 1700 to 1900 and stays.
  // The second would start at 1820 and is pulled back to 1720. The third starts at 1950, wholly
  // outside, and is left where it is.
  struct {
    const char* Name;
    int ToolBarScreenX;  // where the popup would start
    bool Moved;
  } const cases[] = {
      {"inside", right - width - 20, false},
      {"crossing the edge", right - width / 2, true},
      {"entirely beyond the edge", right + 30, false},
  };
  for (const auto& theCase : cases) {
    SCOPED_TRACE(theCase.Name);
    // Worked out anew each round, because the form was already moved by the round before.
    const int shift = theCase.ToolBarScreenX - BelowToolBar().X;
    Form->SetBounds(Form->Left() + shift, Form->Top(), Form->Width(), Form->Height());
    ToolBar->ShowCompactWindow(ToolBar->CompactButton());
    EXPECT_EQ(Window->Left(), theCase.Moved ? right - width : theCase.ToolBarScreenX);
    EXPECT_EQ(Window->Top(), BelowToolBar().Y);
    // Hides directly, without the timer, so that the next case starts from a hidden window.
    Window->Hide();
  }
}

// The window's creation parameters, as the window system is asked for them.
class TProbedWindow : public TCompactWindow {
 public:
  using TCompactWindow::TCompactWindow;
  // Calls CreateParams directly, so the styles can be read without showing the window.
  TCreateParams Params() {
    TCreateParams p;
    CreateParams(p);
    return p;
  }
};

TEST(CompactWindowShape, PopupStyleAndShadowFromWindowsXPOn) {
  // The environment profile is shared by the whole program, so it is kept here and put back at the
  // end. The checks in the loop are EXPECT and not ASSERT, as a fatal one would leave before the
  // restoring line.
  const EnvironmentProfile saved = Environment();
  struct {
    DWORD Major, Minor;
    bool Shadow;
  } const cases[] = {{5, 0, false}, {5, 1, true}, {6, 0, true}, {10, 0, true}};
  for (const auto& theCase : cases) {
    EnvironmentProfile e = saved;
    e.MajorVersion = theCase.Major;
    e.MinorVersion = theCase.Minor;
    SetEnvironment(e);
    // Made after the version is set, so that both its construction and CreateParams see the
    // version under test.
    TProbedWindow window(nullptr);
    const TCreateParams p = window.Params();
    EXPECT_TRUE(p.Style & WS_POPUP);
    EXPECT_FALSE(p.Style & WS_CHILD);
    EXPECT_EQ((p.WindowClass.style & CS_DROPSHADOW) != 0, theCase.Shadow) << theCase.Major << "." << theCase.Minor;
  }
  SetEnvironment(saved);
}

TEST(CompactWindowShape, CornersCutAndBottomRightGripAnswered) {
  TCompactWindow window(nullptr);
  // Without a border the window and client coordinates agree, so (59, 39) is the last pixel of the
  // 60 by 40 window in the region and in the hit test alike.
  window.SetBorderStyle(bsNone);
  window.SetBounds(100, 100, 60, 40);
  window.Show();
  window.SetRoundRegion();
  // GetWindowRgn copies into a region that already exists, hence the empty one made here, which
  // the test has to delete itself.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(window.Handle(), region), 0);
  EXPECT_FALSE(PtInRegion(region, 0, 0));
  EXPECT_FALSE(PtInRegion(region, 59, 39));
  EXPECT_TRUE(PtInRegion(region, 30, 20));
  // Two pixels in from the corner is already inside, so the cut is a small one.
  EXPECT_TRUE(PtInRegion(region, 2, 2));
  DeleteObject(AsObject(region));
  // The grip is the last 10 by 10 pixels: x from 50 to 59 and y from 30 to 39. The points with x
  // 49 and y 29 each miss it by a single pixel.
  struct {
    int X, Y;
    LRESULT Hit;
  } const cases[] = {
      {59, 39, HTBOTTOMRIGHT}, {50, 30, HTBOTTOMRIGHT}, {49, 39, HTNOWHERE}, {59, 29, HTNOWHERE}, {10, 10, HTNOWHERE}};
  for (const auto& theCase : cases) {
    // WM_NCHITTEST carries screen coordinates, so the client point is converted first.
    const TPoint p = window.ClientToScreen(TPoint(theCase.X, theCase.Y));
    EXPECT_EQ(window.Perform(WM_NCHITTEST, 0, MAKELPARAM(p.X, p.Y)), theCase.Hit) << theCase.X << "," << theCase.Y;
  }
}

}  // namespace
