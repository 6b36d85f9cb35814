// The option selector window and its control selector panel: the rows of
// controls and the two entries laid out, the check list of the toolbar's
// controls and the options menu opened by hovering, the window closing with
// its popups, driven by synthetic mouse input and rendered to PNG in English
// and Czech.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/MenusWindow.h"
#include "tests/platform/vcl/support/WhileModal.h"
#include "tests/toolbars/support/PopupTestSupport.h"
#include "tests/toolbars/support/ToolBarHosts.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/popup/VadOptionSelector.h"
#include "toolbars/popup/VadPopupPanel.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;
using namespace popup_tests;
using toolbar_tests::RenderToPicture;
using toolbar_tests::TTestBlock;

namespace {

// Drives an option selector window and its control selector panel with synthetic mouse input and
// checks layout, hover states and popups. SetUp links form, toolbar, window and panel. The layout
// tests call ArrangeControls themselves and read the resulting rectangles, while the hover tests
// go through ShowAt, send a mouse move and pump messages before looking at the state. Two modes of
// opening matter: the check list is a window of its own that stays open while the test goes on,
// but the options menu runs a modal loop inside the mouse move, so what has to happen during it is
// registered beforehand with WhileModal.
class OptionSelectorTest : public testing::Test {
 protected:
  void SetUp() override {
    Form = ShowStandardToolBarForm();
    Bar = static_cast<TVadCustomToolBar*>(Form->FindComponent(u"ToolBar"));
    // The form is the owner here and the window owns the panel, so under VCL ownership resetting
    // the form in TearDown frees both and the raw pointers need no delete.
    Window = new TOptionSelectorWindow(Form.get());
    Window->SetUpAsPopup();
    Window->SetVadToolBar(Bar);
    Panel = new TControlSelectorPanel(Window);
    Panel->SetParent(Window);
    Panel->SetVadToolBar(Bar);
    Window->SetOptionsPanel(Panel);
  }
  void TearDown() override { Form.reset(); }
  // Order counts: the panel is laid out first, the window then takes its size, and SetBounds
  // reuses that size while moving it. Captions, controls and menus must be set before the call to
  // show in the layout.
  void ShowAt(int x, int y) {
    Panel->ArrangeControls();
    Window->SetWindowSize();
    Window->SetBounds(x, y, Window->Width(), Window->Height());
    Window->Show();
    PumpPopups();
  }
  // The form owns the menu and the menu owns its items. Setting the menu does not lay the panel
  // out here, so a test still has to call ArrangeControls or ShowAt before reading the rectangle
  // of the options entry.
  TPopupMenu& OptionsMenu(std::initializer_list<const char16_t*> captions) {
    auto* menu = new TPopupMenu(Form.get());
    for (const char16_t* caption : captions) {
      auto* item = new TMenuItem(menu);
      item->SetCaption(caption);
      menu->Items()->Add(item);
    }
    Panel->SetOptionsMenu(menu);
    return *menu;
  }

  std::unique_ptr<TForm> Form;
  TVadCustomToolBar* Bar = nullptr;
  TOptionSelectorWindow* Window = nullptr;
  TControlSelectorPanel* Panel = nullptr;
};

TEST_F(OptionSelectorTest, APanelWithOnlyTheAddOrRemoveEntry) {
  Panel->ArrangeControls();
  // A margin of 3 on both sides of an entry 130 wide and 20 high gives 3 + 130 + 3 = 136 and 3 +
  // 20 + 3 = 26.
  EXPECT_EQ(Panel->Width(), 136);
  EXPECT_EQ(Panel->Height(), 26);
  EXPECT_EQ(Panel->AddAndRemoveBtn().FBRect, Rect(3, 3, 133, 23));
  EXPECT_EQ(Panel->OptionsBtn().FBRect, TRect{});
  EXPECT_EQ(Panel->AddAndRemoveBtn().Caption, u"Add or Remove Buttons");
  EXPECT_EQ(Panel->OptionsBtn().Caption, u"Options");
}

TEST_F(OptionSelectorTest, EmptyOnlyWithoutControlsAndEntries) {
  const struct {
    bool AddAndRemove, Menu, Control, Empty;
  } cases[] = {{true, false, false, false},
               {false, true, false, false},
               {false, false, true, false},
               {false, false, false, true}};
  // The last two cases set the options menu back to nullptr, so the panel no longer points at this
  // local when it is destroyed at the end of the test.
  TPopupMenu menu(nullptr);
  for (const auto& c : cases) {
    Panel->SetShowAddAndRemoveBtn(c.AddAndRemove);
    Panel->SetOptionsMenu(c.Menu ? &menu : nullptr);
    // Without this the block added by the third case would still be listed in the fourth, which
    // expects an empty panel.
    Panel->ClearControls();
    if (c.Control) Panel->AddControl(new TTestBlock(Form.get(), 20, 20));
    EXPECT_EQ(Panel->IsEmpty(), c.Empty) << c.AddAndRemove << c.Menu << c.Control;
  }
}

TEST_F(OptionSelectorTest, ControlsWiderThanTheRestOfTheRowStartANewRow) {
  Panel->SetShowAddAndRemoveBtn(false);
  struct Case {
    const char* Name;
    std::vector<int> Widths;
    std::vector<TPoint> Places;
    int Width;
  };
  // A row is 130 wide unless a control is wider. Two blocks of 60 leave 10, so a third goes down
  // to y 3 + 20 = 23. With a block of 140 the row grows to 140: 20 and 100 share the second row,
  // the 20 left over is too little for 30, and the panel becomes 140 + 6 = 146 wide.
  const Case cases[] = {
      {"two fit, the third wraps", {60, 60, 60}, {{3, 3}, {63, 3}, {3, 23}}, 136},
      {"as wide as the row: a row of its own", {130, 10}, {{3, 3}, {3, 23}}, 136},
      {"the widest control sets the row", {140, 20, 100, 30}, {{3, 3}, {3, 23}, {23, 23}, {3, 43}}, 146},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Panel->ClearControls();
    std::vector<TControl*> blocks;
    for (int w : c.Widths) {
      blocks.push_back(new TTestBlock(Form.get(), w, 20));
      // AddControl returns the index of the control in the list, so the first block gives 0, the
      // next 1.
      EXPECT_EQ(Panel->AddControl(blocks.back()), static_cast<int>(blocks.size()) - 1);
    }
    Panel->ArrangeControls();
    for (size_t i = 0; i < blocks.size(); ++i) EXPECT_EQ(TPoint(blocks[i]->Left(), blocks[i]->Top()), c.Places[i]) << i;
    EXPECT_EQ(Panel->Width(), c.Width);
    // The last block starts the lowest row, so its top plus its height of 20 and the margin of 3
    // is the panel's height: 23 + 20 + 3 = 46 in the first case.
    EXPECT_EQ(Panel->Height(), c.Places.back().Y + 20 + 3);
    // The form would free the blocks only at the end of the test. Deleting them now leaves no
    // stray children in the panel for the next case.
    for (TControl* b : blocks) delete b;
  }
}

TEST_F(OptionSelectorTest, BothEntriesSitBelowTheControlsAfterTheSeparatorGap) {
  OptionsMenu({u"Customize"});
  auto* block = new TTestBlock(Form.get(), 40, 22);
  Panel->AddControl(block);
  // Listed once.
  EXPECT_EQ(Panel->AddControl(block), 0);
  Panel->ArrangeControls();
  // From top to bottom: margin 3, the block's 22, a gap of 8, two entries of 20 and margin 3,
  // together 76. The options entry therefore starts at 3 + 22 + 8 = 33 and the add or remove entry
  // below it at 53.
  EXPECT_EQ(Panel->Height(), 3 + 22 + 20 + 20 + 8 + 3);
  EXPECT_EQ(Panel->AddAndRemoveBtn().FBRect, Rect(3, 53, 133, 73));
  EXPECT_EQ(Panel->OptionsBtn().FBRect, Rect(3, 33, 133, 53));
  // A child that is not listed is moved out of sight.
  auto* stray = new TTestBlock(Form.get(), 10, 12);
  stray->SetParent(Panel);
  Panel->ArrangeControls();
  // The stray block is 12 high, so a top of -14 puts its bottom edge 2 pixels above the panel.
  EXPECT_EQ(stray->Top(), -14);
  // A listed control taken away leaves the list.
  block->SetParent(Form.get());
  EXPECT_EQ(Panel->ControlListCount(), 0);
  // No ArrangeControls call comes before this check: taking the listed control away is enough to
  // lay the panel out again. The gap of 8 goes with the last control, which leaves 46.
  EXPECT_EQ(Panel->Height(), 3 + 20 + 20 + 3);
}

TEST_F(OptionSelectorTest, HoveringAddOrRemoveOpensTheCheckListOfTheToolBarsControls) {
  // Measured, as the toolbar sets it.
  Panel->SetTextAutoOptionMenu(u"Add or Remove Buttons");
  ShowAt(100, 100);
  const TRect item = Panel->AddAndRemoveBtn().FBRect;
  InputMouseMove(*Panel, MiddleOf(item));
  PumpPopups();
  EXPECT_TRUE(Panel->AddAndRemoveBtnHot());
  EXPECT_TRUE(Panel->AddAndRemoveBtnDown());
  TVTBPopupWindow* list = Panel->AddAndRemovePopup();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->Visible());
  // The open list takes the activation away from the window, which must not hide because of that.
  EXPECT_FALSE(Window->HideOnDeActivate());
  // The list's top left corner belongs on the entry's top right corner, compared in screen
  // coordinates because the list is a window of its own.
  const TPoint corner = Panel->ClientToScreen(TPoint(item.Right, item.Top));
  EXPECT_EQ(TPoint(list->Left(), list->Top()), corner);
  TVTBMenuItem& root = *list->RootItems();
  ASSERT_EQ(root.Count(), 1);
  TVTBMenuItem& top = *root.GetItem(0);
  EXPECT_EQ(top.Caption(), u"Standard");
  // The rows stand for btnNew, btnOpen and btnHidden in that order, which the lookup by index
  // below relies on.
  const struct {
    const char16_t* Caption;
    bool Checked;
  } expected[] = {{u"New", true}, {u"Open", true}, {u"Print", false}};
  ASSERT_EQ(top.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(top.GetItem(i)->Caption(), expected[i].Caption);
    EXPECT_EQ(top.GetItem(i)->Checked(), expected[i].Checked);
    EXPECT_TRUE(top.GetItem(i)->AutoCheck());
    EXPECT_EQ(top.GetItem(i)->Objects(), Form->FindComponent(i == 0 ? u"btnNew" : i == 1 ? u"btnOpen" : u"btnHidden"));
  }
  // The row of the toolbar opens the controls; clicking one hides its button.
  TVTBPopupPanel& rows = *list->PopupPanel();
  InputMouseMove(rows, MiddleOf(top.BoundRect()));
  PumpPopups();
  ASSERT_TRUE(rows.ItemPopup() && rows.ItemPopup()->Visible());
  // The pictures are taken before the click, while the three windows are open and the check marks
  // still have their first state.
  RenderToPicture(*Window, "option-selector-hover.png");
  RenderToPicture(*list, "option-selector-list.png");
  RenderToPicture(*rows.ItemPopup(), "option-selector-controls.png");
  TVTBPopupPanel& controls = *rows.ItemPopup()->PopupPanel();
  InputClick(controls, MiddleOf(top.GetItem(1)->BoundRect()));
  PumpPopups();
  EXPECT_FALSE(static_cast<TControl*>(Form->FindComponent(u"btnOpen"))->Visible());
  EXPECT_FALSE(top.GetItem(1)->Checked());
}

// Hot and down are separate states: hot follows the mouse and ends when it leaves, down follows
// the list and ends when that is hidden. Hiding the list also lets the window hide on deactivation
// again.
TEST_F(OptionSelectorTest, LeavingThePanelKeepsAddOrRemoveDownWhileItsListIsOpen) {
  ShowAt(100, 100);
  InputMouseMove(*Panel, MiddleOf(Panel->AddAndRemoveBtn().FBRect));
  PumpPopups();
  InputMouseLeave(*Panel);
  PumpPopups();
  EXPECT_FALSE(Panel->AddAndRemoveBtnHot());
  EXPECT_TRUE(Panel->AddAndRemoveBtnDown());
  Panel->HideAddAndRemovePopup();
  PumpPopups();
  EXPECT_FALSE(Panel->AddAndRemoveBtnDown());
  EXPECT_TRUE(Window->HideOnDeActivate());
}

TEST_F(OptionSelectorTest, WithoutAnOptionsMenuTheOptionsEntryIsNotShownAndItsPlaceDoesNothing) {
  ShowAt(100, 100);
  EXPECT_EQ(Panel->OptionsBtn().FBRect, TRect{});
  // The entry that is not shown has an empty rectangle at (0, 0), so this is the point where a hit
  // test that counts the edges could still find it.
  InputMouseMove(*Panel, TPoint(0, 0));
  PumpPopups();
  EXPECT_FALSE(Panel->OptionsBtnHot());
  EXPECT_TRUE(Window->Visible());
}

TEST_F(OptionSelectorTest, HoveringOptionsRunsTheMenuAndTheWindowHidesAfterwards) {
  OptionsMenu({u"Customize...", u"Reset toolbar"});
  ShowAt(100, 100);
  bool hotWhileOpen = false;
  // Registered before the mouse move, because the move itself runs the menu's modal loop. The
  // second function runs once the first one sees a menu window.
  WhileModal([] { return ActiveMenuWindow() != nullptr; },
             [&] {
               // Read while the menu is open, since the entry is no longer hot once the menu has
               // closed.
               hotWhileOpen = Panel->OptionsBtnHot();
               RenderToPicture(*Window, "option-selector-options.png");
               // Escape ends the menu's loop; without it the mouse move below would keep waiting
               // in the open menu.
               toolbar_tests::PressKeys({VK_ESCAPE});
             });
  InputMouseMove(*Panel, MiddleOf(Panel->OptionsBtn().FBRect));
  PumpPopups();
  EXPECT_TRUE(hotWhileOpen);
  EXPECT_FALSE(Panel->OptionsBtnHot());
  EXPECT_FALSE(Panel->OptionsBtnDown());
  EXPECT_FALSE(Window->Visible());
}

TEST_F(OptionSelectorTest, TheOptionsMenuOpensBesideTheEntryOrToItsLeftAtTheMonitorsEdge) {
  OptionsMenu({u"Customize the toolbar...", u"Reset"});
  const int monitorRight = NearestMonitorBounds(TPoint(0, 0)).Right;
  for (const bool atTheEdge : {false, true}) {
    SCOPED_TRACE(atTheEdge ? "at the monitor's right edge" : "room to the right");
    // The panel is 136 wide with these default entry captions, so starting 140 before the edge
    // leaves about 4 pixels on its right, too few for the menu.
    ShowAt(atTheEdge ? monitorRight - 140 : 100, 100);
    const TRect item = Panel->OptionsBtn().FBRect;
    TPoint menuAt;
    WhileModal([] { return ActiveMenuWindow() != nullptr; },
               [&] {
                 menuAt = TPoint(ActiveMenuWindow()->Left(), ActiveMenuWindow()->Top());
                 toolbar_tests::PressKeys({VK_ESCAPE});
               });
    InputMouseMove(*Panel, MiddleOf(item));
    PumpPopups();
    const TPoint right = Panel->ClientToScreen(TPoint(item.Right, item.Top));
    // At the edge the menu's left depends on its own width, so the test asks just that it starts
    // left of the entry. With room to the right the place is exact.
    if (atTheEdge) EXPECT_LT(menuAt.X, Panel->ClientToScreen(TPoint(item.Left, 0)).X);
    else EXPECT_EQ(menuAt.X, right.X);
    EXPECT_EQ(menuAt.Y, right.Y);
  }
}

TEST_F(OptionSelectorTest, MovingOntoAddOrRemoveWhileTheOptionsMenuIsOpenClosesItAndOpensTheCheckList) {
  OptionsMenu({u"Customize..."});
  Panel->SetTextAutoOptionMenu(u"Add or Remove Buttons");
  ShowAt(100, 100);
  bool menuWasOpen = false;
  WhileModal([] { return ActiveMenuWindow() != nullptr; },
             [&] {
               menuWasOpen = true;
               // No Escape is sent here: moving onto the other entry from inside the menu's loop
               // is what has to close the menu.
               InputMouseMove(*Panel, MiddleOf(Panel->AddAndRemoveBtn().FBRect));
             });
  InputMouseMove(*Panel, MiddleOf(Panel->OptionsBtn().FBRect));
  // The menu has closed by itself; the mouse moving on over the entry opens the list.
  EXPECT_TRUE(menuWasOpen);
  EXPECT_EQ(ActiveMenuWindow(), nullptr);
  EXPECT_FALSE(Panel->OptionsBtnHot());
  InputMouseMove(*Panel, MiddleOf(Panel->AddAndRemoveBtn().FBRect));
  PumpPopups();
  ASSERT_NE(Panel->AddAndRemovePopup(), nullptr);
  EXPECT_TRUE(Panel->AddAndRemovePopup()->Visible());
  // Unlike after Escape, the window stays, because the mouse went on to another entry of the same
  // panel.
  EXPECT_TRUE(Window->Visible());
}

TEST_F(OptionSelectorTest, TheWindowStaysWhileItsListIsActiveAndHidesWhenTheUserGoesElsewhere) {
  ShowAt(100, 100);
  InputMouseMove(*Panel, MiddleOf(Panel->AddAndRemoveBtn().FBRect));
  PumpPopups();
  TVTBPopupWindow* list = Panel->AddAndRemovePopup();
  ASSERT_TRUE(list && list->Visible());
  // The list took the activation; the window's hide timer has had time to tick.
  PumpPopupsAWhile();
  EXPECT_TRUE(Window->Visible());
  // Activating the form takes the activation out of the chain altogether, unlike the list opening.
  // The hiding follows on a later timer tick, so the test pumps until it has happened.
  SetActiveWindow(Form->Handle());
  PumpPopupsUntil([&] { return !Window->Visible(); });
  EXPECT_FALSE(list->Visible());
  EXPECT_FALSE(Window->Visible());
  EXPECT_FALSE(Panel->AddAndRemoveBtnDown());
}

TEST_F(OptionSelectorTest, APopupIsKeptInsideTheWorkArea) {
  const TRect area = PopupWorkArea();
  // The popup is 60 wide and 80 high. Placed at 50 above the bottom it would end 30 below it, so
  // it is lifted to bottom - 82. Placed 50 before the right edge it would stick out by 10, so it
  // ends at the anchor instead, at right - 200 - 60.
  const struct {
    const char* Name;
    TPoint At;
    int AnchorLeft;
    TPoint Place;
  } cases[] = {
      {"room enough", {100, 100}, 20, {100, 100}},
      {"lifted to end 2 above the bottom", {100, area.Bottom - 50}, 20, {100, area.Bottom - 80 - 2}},
      {"ending exactly 2 above the bottom stays", {100, area.Bottom - 82}, 20, {100, area.Bottom - 82}},
      {"past the right edge: to the anchor's left",
       {area.Right - 50, 100},
       area.Right - 200,
       {area.Right - 200 - 60, 100}},
  };
  for (const auto& c : cases) EXPECT_EQ(PlacePopupBeside(c.At, c.AnchorLeft, 60, 80), c.Place) << c.Name;
}

TEST_F(OptionSelectorTest, TheEntriesInEnglishAndCzech) {
  OptionsMenu({u"Customize"});
  auto* block = new TTestBlock(Form.get(), 60, 22);
  Panel->AddControl(block);
  const struct {
    const char16_t *AddAndRemove, *Options;
    const char* File;
  } cases[] = {{u"Add or Remove Buttons", u"Options", "option-selector-en.png"},
               {u"Přidat nebo odebrat tlačítka", u"Možnosti", "option-selector-cs.png"}};
  for (const auto& c : cases) {
    Panel->SetTextAutoOptionMenu(c.AddAndRemove);
    Panel->SetTextOptionMenu(c.Options);
    // Lays the panel out anew with the captions just set, also in the second round, when the
    // window is already open.
    ShowAt(100, 100);
    // The entries are at least 130 wide and grow with a longer caption; the exact width depends on
    // the font. Both take the same width, so that their rows line up.
    EXPECT_GE(Panel->AddAndRemoveBtn().Width, 130);
    EXPECT_EQ(Panel->AddAndRemoveBtn().Width, Panel->OptionsBtn().Width);
    RenderToPicture(*Window, c.File);
  }
}

}  // namespace
