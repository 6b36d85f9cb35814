// A toolbar's option window: the controls hidden for lack of room listed in
// toolbar order with their separators, the window placed below the popup
// indicator on the screen, the controls given back when it closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/MenusWindow.h"
#include "platform/vcl/menus/Menus.h"
#include "tests/platform/vcl/support/WhileModal.h"
#include "tests/toolbars/support/PopupTestSupport.h"
#include "tests/toolbars/support/ToolBarHosts.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/popup/VadOptionSelector.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;
using namespace popup_tests;
using toolbar_tests::RenderToPicture;

namespace {

// Opens and closes a toolbar's option window and follows the controls that move between the two.
// HideForRoom marks controls as hidden, ShowOptionWindow makes the panel their parent, and
// HideOptionWindow returns them, while the form owns them throughout. PumpPopups runs after most
// steps, so that showing, hiding and clicks have taken effect before they are checked. The form
// text fixes the order the expectations rely on: Bold, Italic, separator, Left, Centre, separator,
// Right.
const char16_t* const kOptionForm =
    uR"(object OptionForm: TForm
  Left = 40
  Top = 40
  ClientWidth = 160
  ClientHeight = 60
  object ToolBar: TVadToolBar
    Left = 0
    Top = 0
    Width = 160
    Height = 26
    Caption = 'Formatting'
    AutoSize = False
    object btnBold: TVadToolBarButton
      Left = 2
      Top = 2
      Caption = 'Bold'
      ShowCaption = True
    end
    object btnItalic: TVadToolBarButton
      Left = 40
      Top = 2
      Caption = 'Italic'
      ShowCaption = True
    end
    object sepA: TVadToolBarSeparator
      Left = 80
      Top = 2
    end
    object btnLeft: TVadToolBarButton
      Left = 90
      Top = 2
      Caption = 'Left'
      ShowCaption = True
    end
    object btnCentre: TVadToolBarButton
      Left = 120
      Top = 2
      Caption = 'Centre'
      ShowCaption = True
    end
    object sepB: TVadToolBarSeparator
      Left = 150
      Top = 2
    end
    object btnRight: TVadToolBarButton
      Left = 160
      Top = 2
      Caption = 'Right'
      ShowCaption = True
    end
  end
end
)";

class ToolBarOptionMenuTest : public testing::Test {
 protected:
  // Two tests call this again for each round, so it must be repeatable: assigning Form frees the
  // form before it, and Bar is pointed at the new one.
  void SetUp() override {
    RegisterToolBarClasses();
    RegisterToolBarButtonClasses();
    RegisterToolBarControlClasses();
    Form = toolbar_tests::ShowTextForm(kOptionForm);
    Bar = static_cast<TVadCustomToolBar*>(Form->FindComponent(u"ToolBar"));
  }
  // The search goes by owner and not by parent, so a control is found even while the option panel
  // holds it.
  TControl* Control(const std::string& name) { return static_cast<TControl*>(Form->FindComponent(Utf8ToString(name))); }
  // The seam the least-recently-used hiding fills: the controls taken off for room.
  void HideForRoom(const std::vector<std::string>& names) {
    // Each call replaces the earlier selection; laying out the toolbar then applies it.
    Bar->LUHidedControls()->Clear();
    for (const std::string& name : names) Bar->LUHidedControls()->Add(Control(name));
    Bar->PositionControls(true);
  }
  // Usable only after ShowOptionWindow, which creates the window.
  TControlSelectorPanel& Panel() { return *static_cast<TControlSelectorPanel*>(Bar->OptionWindow()->OptionsPanel()); }
  // The listed controls by name; "copy" for a separator the panel made.
  std::vector<std::string> Listed() {
    std::vector<std::string> names;
    for (int i = 0; i < Panel().ControlListCount(); ++i) {
      TControl* c = Panel().ListedControl(i);
      // The panel owns the separators it makes, while the toolbar's own controls belong to the
      // form; the owner tells them apart.
      names.push_back(c->Owner() == &Panel() ? "copy" : StringToUtf8(c->Name()));
    }
    return names;
  }

  std::unique_ptr<TForm> Form;
  // Owned by the form, so it dangles once the form is reset or a test deletes the toolbar.
  TVadCustomToolBar* Bar = nullptr;
};

TEST_F(ToolBarOptionMenuTest, NothingHiddenAndNoEntriesShowsNoWindow) {
  Bar->ShowOptionWindow(0, 0, false);
  PumpPopups();
  // The window object is created all the same; it is just never shown, having nothing to offer.
  ASSERT_NE(Bar->OptionWindow(), nullptr);
  EXPECT_FALSE(Bar->OptionWindow()->Visible());
}

// A separator is listed only between two listed controls. From Italic to Right the walk passes
// both sepA and sepB, yet a single copy stands for them.
TEST_F(ToolBarOptionMenuTest, HiddenControlsAreListedInOrderWithTheirSeparatorsOnce) {
  const struct {
    const char* Name;
    std::vector<std::string> Hidden;
    std::vector<std::string> Listed;
  } cases[] = {
      {"a hidden separator between hidden controls",
       {"btnCentre", "sepB", "btnRight"},
       {"btnCentre", "sepB", "btnRight"}},
      {"a hidden separator first is left out", {"sepB", "btnRight"}, {"btnRight"}},
      {"a shown separator passed between them is copied", {"btnItalic", "btnRight"}, {"btnItalic", "copy", "btnRight"}},
      {"a hidden separator last is left out", {"btnItalic", "sepA"}, {"btnItalic"}},
      {"hidden at the front", {"btnBold", "btnItalic", "sepA", "btnLeft"}, {"btnBold", "btnItalic", "sepA", "btnLeft"}},
  };
  Bar->SetAutoOptionMenu(true);
  // The rounds share one toolbar, so each has to return every control before the next begins.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    HideForRoom(c.Hidden);
    Bar->ShowOptionWindow(0, 0, false);
    PumpPopups();
    EXPECT_TRUE(Bar->OptionWindow()->Visible());
    EXPECT_EQ(Listed(), c.Listed);
    // Copied separators have the panel as parent too, just like the borrowed controls.
    for (int i = 0; i < Panel().ControlListCount(); ++i) EXPECT_EQ(Panel().ListedControl(i)->Parent(), &Panel());
    Bar->HideOptionWindow();
    PumpPopups();
    // Closing gives every control back.
    EXPECT_EQ(Panel().ControlListCount(), 0);
    for (int i = 0; i < Bar->ToolBarControlCount(); ++i) EXPECT_EQ(Bar->GetToolBarControls(i)->Parent(), Bar);
    // Borrowed controls never leave the toolbar's list and copies never enter it, so the count is
    // still 7.
    EXPECT_EQ(Bar->ToolBarControlCount(), 7);
  }
}

TEST_F(ToolBarOptionMenuTest, TheEntriesTakeTheToolBarsTextsAndButtonColours) {
  auto* menu = new TPopupMenu(Form.get());
  Bar->SetOptionMenu(menu);
  Bar->SetAutoOptionMenu(true);
  Bar->SetTextAutoOptionMenu(u"Přidat nebo odebrat tlačítka");
  Bar->SetTextOptionMenu(u"Možnosti");
  // Changed on the styler in use before the window opens, because the panel takes its colours from
  // there.
  Bar->CurrentToolBarStyler()->ButtonAppearance()->SetColorHot(TColor(0x00FFFF));
  Bar->ShowOptionWindow(0, 0, false);
  PumpPopups();
  EXPECT_EQ(Panel().TextAutoOptionMenu(), u"Přidat nebo odebrat tlačítka");
  EXPECT_EQ(Panel().TextOptionMenu(), u"Možnosti");
  EXPECT_EQ(Panel().OptionsMenu(), menu);
  EXPECT_TRUE(Panel().ShowAddAndRemoveBtn());
  EXPECT_EQ(Panel().ItemColorHot(), TColor(0x00FFFF));
  EXPECT_EQ(Panel().VadToolBar(), Bar);
  // The window has to be closed and shown again for the switch to count, as the panel is built on
  // showing.
  Bar->SetAutoOptionMenu(false);
  Bar->HideOptionWindow();
  Bar->ShowOptionWindow(0, 0, false);
  EXPECT_FALSE(Panel().ShowAddAndRemoveBtn());
  // The entry's rectangle is emptied as well, so the mouse cannot hit a button that is no longer
  // drawn.
  EXPECT_EQ(Panel().AddAndRemoveBtn().FBRect, TRect{});
}

TEST_F(ToolBarOptionMenuTest, TheWindowOpensBelowThePopupIndicatorInsideTheMonitor) {
  // No control is hidden in this test; the add and remove entry is what gives the window something
  // to show.
  Bar->SetAutoOptionMenu(true);
  // Taken from the real monitor, so that the edge cases hold on any screen size.
  const int screenRight = NearestMonitorBounds(TPoint(0, 0)).Right;
  const struct {
    const char* Name;
    int FormLeft;
    TDockAlign Position;
  } cases[] = {{"room to the right", 40, daTop},
               {"at the right edge", screenRight - 160, daTop},
               {"a right-hand toolbar opens to its left", screenRight - 160, daRight}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Form->SetBounds(c.FormLeft, 40, Form->Width(), Form->Height());
    Bar->SetPosition(c.Position);
    PumpPopups();
    Bar->ShowOptionWindow(0, 0, false);
    PumpPopups();
    TOptionSelectorWindow& w = *Bar->OptionWindow();
    ASSERT_TRUE(w.Visible());
    // The window's anchor: 12 in from the toolbar's right end and one pixel below it, in screen
    // coordinates.
    const TPoint below = Form->ClientToScreen(TPoint(Bar->Left() + Bar->Width() - 12, Bar->Top() + Bar->Height() + 1));
    EXPECT_EQ(w.Top(), below.Y);
    // With room, the window starts at the anchor. A right-hand toolbar has the window end where
    // the toolbar begins, and otherwise the window is pushed back until its right side meets the
    // monitor's.
    if (c.FormLeft == 40) EXPECT_EQ(w.Left(), below.X);
    else if (c.Position == daRight) EXPECT_EQ(w.Left(), Form->ClientToScreen(TPoint(Bar->Left(), 0)).X - w.Width());
    else EXPECT_EQ(w.Left() + w.Width(), screenRight);
    Bar->HideOptionWindow();
    PumpPopups();
  }
}

TEST_F(ToolBarOptionMenuTest, AtAPointTheWindowOpensThere) {
  Bar->SetAutoOptionMenu(true);
  // Both are read before the window exists, to show that it adds neither a child nor thickness to
  // the toolbar.
  const int children = Bar->ControlCount(), thickness = Bar->GetSizeAtDock(false);
  // The last argument makes the coordinates count; the calls with false leave the place to the
  // toolbar.
  Bar->ShowOptionWindow(120, 130, true);
  PumpPopups();
  // The window is not one of the toolbar's controls.
  EXPECT_EQ(Bar->ControlCount(), children);
  EXPECT_EQ(Bar->GetSizeAtDock(false), thickness);
  EXPECT_EQ(TPoint(Bar->OptionWindow()->Left(), Bar->OptionWindow()->Top()), TPoint(120, 130));
  // The window has no border of its own: it is exactly as large as its panel.
  EXPECT_EQ(Bar->OptionWindow()->Width(), Panel().Width());
  EXPECT_EQ(Bar->OptionWindow()->Height(), Panel().Height());
}

TEST_F(ToolBarOptionMenuTest, AToolBarTooShortListsItsHiddenControls) {
  Bar->SetAutoOptionMenu(true);
  Bar->SetOptionMenu(new TPopupMenu(Form.get()));
  // The fixed toolbar is 60 long: only the first button fits.
  HideForRoom({"btnItalic", "sepA", "btnLeft", "btnCentre", "sepB", "btnRight"});
  Bar->ShowOptionWindow(0, 0, false);
  PumpPopups();
  EXPECT_EQ(Listed(), (std::vector<std::string>{"btnItalic", "sepA", "btnLeft", "btnCentre", "sepB", "btnRight"}));
  // The one button that was not hidden stays on the toolbar while the window is open.
  EXPECT_EQ(Control("btnBold")->Parent(), Bar);
  RenderToPicture(*Bar->OptionWindow(), "option-menu-window.png");
  RenderToPicture(*Form, "option-menu-toolbar.png");
}

// The indicator is 14 wide, so a point 14 from the right end is still on it and one 15 away is
// not. It also needs its right handle and a text of its own to replace the toolbar's hint.
TEST_F(ToolBarOptionMenuTest, ThePopupIndicatorShowsTheOptionButtonsHint) {
  Bar->SetHint(u"Formatting toolbar");
  const struct {
    const char* Name;
    bool ShowHint, RightHandle;
    const char16_t* OptionHint;
    int FromRight;
    const char16_t* Shown;
  } cases[] = {
      {"over the indicator", true, true, u"Možnosti panelu", 5, u"Možnosti panelu"},
      {"its left edge counts", true, true, u"Možnosti panelu", 14, u"Možnosti panelu"},
      {"beside the indicator", true, true, u"Možnosti panelu", 15, u"Formatting toolbar"},
      {"no option hint", true, true, u"", 5, u"Formatting toolbar"},
      {"no right handle", true, false, u"Možnosti panelu", 5, u"Formatting toolbar"},
      {"hints off", false, true, u"Možnosti panelu", 5, u"Formatting toolbar"},
  };
  for (const auto& c : cases) {
    Bar->SetShowHint(c.ShowHint);
    Bar->SetShowRightHandle(c.RightHandle);
    Bar->SetHintOptionButton(c.OptionHint);
    THintInfo info;
    // Starts with the toolbar's own hint, so an unchanged text means the handler left it alone.
    info.HintStr = Bar->Hint();
    info.CursorPos = TPoint(Bar->Width() - c.FromRight, 10);
    // Perform calls the handler directly and returns when it is done, so a local THintInfo can be
    // passed by address.
    Bar->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.HintStr, c.Shown) << c.Name;
  }
}

TEST_F(ToolBarOptionMenuTest, ClickingAListedButtonClosesTheWindowAndRunsTheButton) {
  Bar->SetAutoOptionMenu(true);
  HideForRoom({"btnCentre", "sepB", "btnRight"});
  int clicks = 0;
  static_cast<TVadToolBarButton*>(Control("btnRight"))->OnClick = [&clicks](TPersistent*) { ++clicks; };
  Bar->ShowOptionWindow(0, 0, false);
  PumpPopups();
  // Makes sure the button really is on the panel, since the click below is aimed in the panel's
  // coordinates.
  ASSERT_EQ(Control("btnRight")->Parent(), &Panel());
  TControl& right = *Control("btnRight");
  InputClick(Panel(), TPoint(right.Left() + right.Width() / 2, right.Top() + right.Height() / 2));
  PumpPopups();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(Bar->OptionWindow()->Visible());
  // The click returns the button to the toolbar as well as running it.
  EXPECT_EQ(right.Parent(), Bar);
}

TEST_F(ToolBarOptionMenuTest, FreeingTheToolBarOrItsFormWhileTheWindowIsOpenFreesEverythingOnce) {
  for (const bool wholeForm : {false, true}) {
    SCOPED_TRACE(wholeForm ? "the form" : "the toolbar");
    SetUp();
    Bar->SetAutoOptionMenu(true);
    HideForRoom({"btnItalic", "btnRight"});
    Bar->ShowOptionWindow(0, 0, false);
    PumpPopups();
    ASSERT_TRUE(Bar->OptionWindow()->Visible());
    // The toolbar goes while two of its buttons are on the panel; the form then frees what is
    // left. In the other round the form frees them all.
    if (!wholeForm) delete Bar;
    Form.reset();
    // Messages still waiting for the freed windows are handled here, where a leftover use of them
    // would show.
    PumpPopups();
  }
}

// Resting on "Options" opens the program's menu; its item, chosen by keys, frees the toolbar or
// the whole form while the menu's loop runs inside the panel.
TEST_F(ToolBarOptionMenuTest, AnOptionsItemThatFreesTheToolBarOrItsFormLeavesNothingTouched) {
  for (const bool wholeForm : {false, true}) {
    SCOPED_TRACE(wholeForm ? "the form" : "the toolbar");
    SetUp();
    auto* menu = new TPopupMenu(Form.get());
    // The menu owns the item and the form owns the menu, so freeing the form also frees the item
    // whose handler is running.
    auto* item = new TMenuItem(menu);
    item->SetCaption(u"Close");
    menu->Items()->Add(item);
    // The handler must touch nothing of its own after the free; wholeForm is captured by value
    // because the loop variable belongs to the round.
    item->OnClick = [this, wholeForm](TPersistent*) {
      if (wholeForm) Form.reset();
      else delete Bar;
    };
    Bar->SetOptionMenu(menu);
    Bar->SetAutoOptionMenu(true);
    Bar->ShowOptionWindow(0, 0, false);
    PumpPopups();
    ASSERT_TRUE(Panel().ShowOptionsBtn());
    // Has to be prepared before the mouse moves: the menu runs its own loop, and the keys must be
    // sent from inside it.
    WhileModal([] { return ActiveMenuWindow() != nullptr; }, [] { toolbar_tests::PressKeys({VK_DOWN, VK_RETURN}); });
    InputMouseMove(Panel(), MiddleOf(Panel().OptionsBtn().FBRect));
    PumpPopups();
    // Tells whether the handler ran in the whole-form round, and that the form outlives the
    // toolbar in the other.
    EXPECT_EQ(Form == nullptr, wholeForm);
    Form.reset();
    PumpPopups();
  }
}

TEST_F(ToolBarOptionMenuTest, ARebuildWhileOpenGivesBackAtClosingWhatIsNoLongerListed) {
  Bar->SetAutoOptionMenu(true);
  HideForRoom({"btnCentre", "sepB", "btnRight"});
  Bar->ShowOptionWindow(0, 0, false);
  PumpPopups();
  // Centre is no longer hidden, but the open panel is still its parent.
  Bar->LUHidedControls()->Remove(Control("btnCentre"));
  Bar->BuildOptionWindow();
  // Without Centre the separator sepB would come first, so it is dropped along with it.
  EXPECT_EQ(Listed(), (std::vector<std::string>{"btnRight"}));
  Bar->HideOptionWindow();
  PumpPopups();
  // Closing must also return controls that were borrowed earlier and have since left the listing,
  // here Centre and sepB.
  for (int i = 0; i < Bar->ToolBarControlCount(); ++i) EXPECT_EQ(Bar->GetToolBarControls(i)->Parent(), Bar) << i;
}

// A docked toolbar made too short: its own hiding takes controls off, and a
// press on its popup indicator lists them.
TEST(DockedOptionWindowTest, APressOnThePopupIndicatorListsWhatTheShortenedToolBarHid) {
  RegisterToolBarButtonClasses();
  TForm form(nullptr);
  form.SetBounds(40, 40, 320, 120);
  auto& dock = *new toolbar_tests::TTestDockPanel(&form);
  dock.SetParent(&form);
  dock.SetBounds(0, 0, 300, 60);
  auto& bar = *new TVadToolBar(&form);
  bar.SetParent(&dock);
  bar.SetAutoOptionMenu(true);
  // The caption serves as the component name too, which works because each is a valid identifier.
  for (const char16_t* caption : {u"Bold", u"Italic", u"Left", u"Centre", u"Right"}) {
    auto* button = new TVadToolBarButton(&form);
    button->SetName(caption);
    button->SetCaption(caption);
    button->SetShowCaption(true);
    bar.AddToolBarControl(button);
  }
  form.Show();
  PumpPopups();
  // Taking 70 off the fitted width leaves too little room, so the toolbar itself chooses what to
  // hide.
  bar.SetWidth(bar.Width() - 70);
  PumpPopups();
  // The number depends on how wide the captions are drawn, so it is read and only required to be
  // above 0.
  const int hiddenCount = bar.LUHidedControls()->Count();
  ASSERT_GT(hiddenCount, 0);
  // Five pixels from the right end lies within the popup indicator.
  InputClick(bar, TPoint(bar.Width() - 5, 12));
  PumpPopups();
  TOptionSelectorWindow& window = *bar.OptionWindow();
  ASSERT_TRUE(window.Visible());
  auto& listing = *static_cast<TControlSelectorPanel*>(window.OptionsPanel());
  ASSERT_EQ(listing.ControlListCount(), hiddenCount);
  // In toolbar order: the last ones.
  for (int i = 0; i < hiddenCount; ++i)
    EXPECT_EQ(listing.ListedControl(i), bar.GetToolBarControls(bar.ToolBarControlCount() - hiddenCount + i));
  RenderToPicture(window, "option-menu-docked-window.png");
  RenderToPicture(form, "option-menu-docked-toolbar.png");
  // Going elsewhere closes it; the controls return and stay hidden for room.
  SetActiveWindow(form.Handle());
  PumpPopupsUntil([&] { return !window.Visible(); });
  EXPECT_FALSE(window.Visible());
  // Closing gives back the parent but does not clear the hidden list, as there is still no room
  // for these controls.
  EXPECT_EQ(bar.LUHidedControls()->Count(), hiddenCount);
  for (int i = 0; i < bar.ToolBarControlCount(); ++i) EXPECT_EQ(bar.GetToolBarControls(i)->Parent(), &bar);
}

}  // namespace
