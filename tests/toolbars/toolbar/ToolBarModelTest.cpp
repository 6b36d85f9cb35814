// The toolbar's data model and life cycle: defaults, the control list
// operations, the state that follows the parent, styler resolution, loading
// from a text form, a reparent that keeps the window, and the form hook.
#include <gtest/gtest.h>

#include "controls/QvWndProcHook.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Messages.h"
#include "tests/toolbars/support/ToolBarHosts.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;
using toolbar_tests::TTestBlock;
using toolbar_tests::TTestDockPanel;
using toolbar_tests::TTestHost;

namespace {

// Each test builds its own toolbar, puts it on the form, on a TTestDockPanel or on a TTestHost,
// and reads back what the setters and parent changes left behind. The form owns nearly all that is
// created, so a test deletes an object itself only when the freeing is what it checks. Parenting
// comes first in most tests, because docked, floating and fixed toolbars accept different
// settings. Horizontal positions recur: a first control sits at 9, which is 2 plus the drag grip
// of 7, and each 23-wide block moves the next one on, to 32 and 55.
class ToolBarModelTest : public testing::Test {
 protected:
  TForm Form{nullptr};
  // The toolbar starts without a parent; each test chooses the parent, and with it the state,
  // itself.
  TVadToolBar& NewToolBar() { return *new TVadToolBar(&Form); }
  TTestDockPanel& NewDock() {
    auto& dock = *new TTestDockPanel(&Form);
    dock.SetParent(&Form);
    dock.SetBounds(0, 0, 300, 60);
    return dock;
  }
  // Returns the blocks in the order they were added, so a test can still name a block after the
  // toolbar's own list has been reordered.
  std::vector<TControl*> AddBlocks(TVadToolBar& toolBar, int count) {
    std::vector<TControl*> blocks;
    for (int i = 0; i < count; ++i) {
      blocks.push_back(new TTestBlock(&Form, 23, 22));
      toolBar.AddToolBarControl(blocks.back());
    }
    return blocks;
  }
};

// All values are read before any parent is set, so tsDocked here goes together with a null dock
// panel.
TEST_F(ToolBarModelTest, NewToolBarDefaults) {
  TVadToolBar& toolBar = NewToolBar();
  EXPECT_EQ(toolBar.Height(), 26);
  EXPECT_EQ(toolBar.ToolBarState(), tsDocked);
  EXPECT_EQ(toolBar.VadDockPanel(), nullptr);
  EXPECT_EQ(toolBar.Position(), daTop);
  // Equal minimum and maximum pin the width at 60 as long as the toolbar sizes itself.
  EXPECT_EQ(toolBar.Constraints()->MinWidth(), 60);
  EXPECT_EQ(toolBar.Constraints()->MaxWidth(), 60);
  EXPECT_EQ(toolBar.MinLength(), 60);
  EXPECT_EQ(toolBar.MaxLength(), 60);
  EXPECT_EQ(toolBar.SizeAtDock(), 26);
  EXPECT_EQ(toolBar.PopupIndicatorWidth(), 14);
  EXPECT_EQ(toolBar.DragGripWidth(), 7);
  EXPECT_EQ(toolBar.Row(), -1);
  EXPECT_EQ(toolBar.CaptionHeight(), 16);
  EXPECT_EQ(toolBar.ToolBarIndex(), -1);
  EXPECT_EQ(toolBar.Version(), u"6.3.3.2");
  EXPECT_EQ(toolBar.TextAutoOptionMenu(), u"Add or Remove Buttons");
  EXPECT_EQ(toolBar.TextOptionMenu(), u"Options");
  EXPECT_EQ(toolBar.Persistence()->Section(), u"UnDockedVadToolBars");
  // With neither a styler of its own nor a dock panel to take one from, the toolbar falls back on
  // its internal styler.
  EXPECT_EQ(toolBar.CurrentToolBarStyler(), toolBar.InternalToolBarStyler());
  EXPECT_EQ(toolBar.InternalToolBarStyler()->Name(), u"InternalStyler");
  EXPECT_TRUE(toolBar.ShowHint());
  EXPECT_TRUE(toolBar.DoubleBuffered());
}

TEST_F(ToolBarModelTest, ControlListOperationsGuardAndOrder) {
  TVadToolBar& toolBar = NewToolBar();
  toolBar.SetParent(&Form);
  auto blocks = AddBlocks(toolBar, 3);
  // A null control and one already on the list are both turned away with -1, and the count stays
  // at 3.
  EXPECT_EQ(toolBar.AddToolBarControl(nullptr), -1);
  EXPECT_EQ(toolBar.AddToolBarControl(blocks[0]), -1);
  EXPECT_EQ(toolBar.ToolBarControlCount(), 3);
  // An index outside the list, on either side, gives null instead of failing.
  EXPECT_EQ(toolBar.GetToolBarControls(3), nullptr);
  EXPECT_EQ(toolBar.GetToolBarControls(-1), nullptr);
  auto* fourth = new TTestBlock(&Form, 23, 22);
  EXPECT_EQ(toolBar.AddToolBarControl(fourth), 3);
  auto* first = new TTestBlock(&Form, 23, 22);
  EXPECT_EQ(toolBar.InsertToolBarControl(0, first), 0);
  // The insertion places the control at once: 2 plus the grip of 7.
  EXPECT_EQ(first->Left(), 9);

  // The list is now first, blocks 0, 1 and 2, fourth, so blocks[1] has index 2. It is marked as
  // hidden by hand to see what a move does with the mark.
  toolBar.LUHidedControls()->Add(blocks[1]);
  // Moving a control to its own index leaves both lists alone. RUControls has the block at 1 while
  // the toolbar has it at 2, so the two orders must not be mixed up.
  toolBar.MoveToolBarControl(2, 2);
  EXPECT_EQ(toolBar.IndexOfToolBarControl(blocks[1]), 2);
  EXPECT_EQ(toolBar.RUControls()->IndexOf(blocks[1]), 1);
  // A real move takes the control off RUControls and off the hidden list as well, and places it in
  // front of the others.
  toolBar.MoveToolBarControl(2, 0);
  EXPECT_EQ(toolBar.IndexOfToolBarControl(blocks[1]), 0);
  EXPECT_EQ(toolBar.RUControls()->IndexOf(blocks[1]), -1);
  EXPECT_EQ(toolBar.LUHidedControls()->IndexOf(blocks[1]), -1);
  EXPECT_EQ(blocks[1]->Left(), 9);
}

// Covers both ways from a position to an index: asking where a control would go, and moving one
// that is already on the list.
TEST_F(ToolBarModelTest, InsertIndexFollowsThePosition) {
  TVadToolBar& toolBar = NewToolBar();
  toolBar.SetParent(&Form);
  auto blocks = AddBlocks(toolBar, 4);
  // Controls stay where they are put.
  toolBar.SetAutoPositionControls(false);
  blocks[1]->SetBounds(40, 2, 23, 22);
  blocks[2]->SetBounds(60, 2, 23, 22);
  struct Case {
    int Index, X, Y, Expected;
  } const cases[] = {
      {-1, 0, 2, 4},   // at Left 0: the end
      {-1, 50, 2, 2},  // between 40 and 60: before the one at 60
      {-1, 500, 2, 4},
  };
  // The answer 4 equals the control count and means appending. At x 50 the control at 40 is passed
  // and the one at 60 is not, which gives index 2.
  for (const Case& c : cases) EXPECT_EQ(toolBar.GetInsertIndex(c.Index, c.X, c.Y), c.Expected);
  // Control 1 to the place of control 3 lands at index 2 after its removal.
  blocks[3]->SetBounds(90, 2, 23, 22);
  // The left edges are now 5, 40, 60 and 90 in list order, so x 90 points at index 3.
  blocks[0]->SetBounds(5, 2, 23, 22);
  // The pointer is kept because index 1 belongs to another control once the move is done.
  void* moved = toolBar.GetToolBarControls(1);
  toolBar.MoveControlToPosition(1, 90, 2);
  EXPECT_EQ(toolBar.GetToolBarControls(2), moved);
}

TEST_F(ToolBarModelTest, RightHandleWidthAndRefusedSwitches) {
  TVadToolBar& toolBar = NewToolBar();
  TTestDockPanel& dock = NewDock();
  toolBar.SetParent(&dock);
  // Without the right handle the indicator shrinks from 14 to 4, and switching the handle on again
  // restores it.
  toolBar.SetShowRightHandle(false);
  EXPECT_EQ(toolBar.PopupIndicatorWidth(), 4);
  toolBar.SetShowRightHandle(true);
  EXPECT_EQ(toolBar.PopupIndicatorWidth(), 14);

  // A docked toolbar ignores both switches: the setters return normally and the values stay true.
  toolBar.SetAutoSize(false);
  toolBar.SetAutoPositionControls(false);
  EXPECT_TRUE(toolBar.AutoSize());
  EXPECT_TRUE(toolBar.AutoPositionControls());
  toolBar.SetParent(&Form);
  // On the form the switch is accepted. AutoSize reads false along with it, and the 60 limits give
  // way to 0, which means no constraint.
  toolBar.SetAutoPositionControls(false);
  EXPECT_FALSE(toolBar.AutoSize());
  EXPECT_EQ(toolBar.Constraints()->MinWidth(), 0);
  EXPECT_EQ(toolBar.Constraints()->MaxWidth(), 0);
}

TEST_F(ToolBarModelTest, ImageListsChangeTheThicknessAndFreedLinksAreCleared) {
  TVadToolBar& toolBar = NewToolBar();
  toolBar.SetParent(&Form);
  // Sizing itself has to be off, so that the 30 set next holds and later changes come from the
  // image lists alone.
  toolBar.SetAutoSize(false);
  toolBar.SetHeight(30);
  auto* small = new TImageList(&Form);
  small->SetSize(16, 16);
  auto* large = new TImageList(&Form);
  large->SetSize(24, 24);
  toolBar.SetImages(small);
  // The first list leaves the height as it is; only a change from one list to another is applied
  // as a difference.
  EXPECT_EQ(toolBar.Height(), 30);
  toolBar.SetImages(large);
  // The images grow from 16 to 24, so the height grows by 8, from 30 to 38; going back takes the
  // same 8 off.
  EXPECT_EQ(toolBar.Height(), 38);
  toolBar.SetImages(small);
  EXPECT_EQ(toolBar.Height(), 30);
  // Freeing the list clears the toolbar's link to it, which would otherwise dangle. The same holds
  // for the option menu below.
  delete small;
  EXPECT_EQ(toolBar.Images(), nullptr);
  auto* menu = new TPopupMenu(&Form);
  toolBar.SetOptionMenu(menu);
  delete menu;
  EXPECT_EQ(toolBar.OptionMenu(), nullptr);
  toolBar.SetImages(large);
  // After the freed list the toolbar counts as having none, so the large list changes nothing,
  // just as the small one did at first.
  EXPECT_EQ(toolBar.Height(), 30);
  toolBar.SetImages(nullptr);
  // Removing a list takes off its whole image height: 30 - 24 = 6.
  EXPECT_EQ(toolBar.Height(), 6);
}

TEST_F(ToolBarModelTest, UpdateBracketsHoldThePlacing) {
  TVadToolBar& toolBar = NewToolBar();
  toolBar.SetParent(&Form);
  toolBar.BeginUpdate();
  auto* block = new TTestBlock(&Form, 23, 22);
  toolBar.AddToolBarControl(block);
  // The block is on the list already but still stands where it was created, since placing waits
  // for EndUpdate.
  EXPECT_EQ(block->Left(), 0);
  toolBar.EndUpdate();
  EXPECT_EQ(block->Left(), 9);
  // An unbalanced EndUpdate leaves the count at 0: one BeginUpdate holds again.
  toolBar.EndUpdate();
  // Had the count dropped to -1, this call would only bring it to 0 and the second block would be
  // placed at once.
  toolBar.BeginUpdate();
  auto* second = new TTestBlock(&Form, 23, 22);
  toolBar.AddToolBarControl(second);
  EXPECT_EQ(second->Left(), 0);
  toolBar.EndUpdate();
  // The second block follows the first: 9 + 23 = 32.
  EXPECT_EQ(second->Left(), 32);
}

TEST_F(ToolBarModelTest, DockPanelHearsOfVisibility) {
  TTestDockPanel& dock = NewDock();
  TVadToolBar& toolBar = NewToolBar();
  toolBar.SetParent(&dock);
  toolBar.Hide();
  toolBar.Show();
  // One entry for each call, in order; docking itself reports no visibility.
  EXPECT_EQ(dock.VisibilitySeen, (std::vector<bool>{false, true}));
}

TEST_F(ToolBarModelTest, StateFollowsTheParent) {
  TVadToolBar& toolBar = NewToolBar();
  TTestDockPanel& dock = NewDock();
  auto& floating = *new TTestHost(&Form, hkFloatingWindow);
  floating.SetParent(&Form);
  std::vector<String> events;
  // The panel handed to the event is compared with the dock, so a wrong one would show up as "?"
  // in the final list.
  toolBar.OnDocked = [&](TPersistent*, TComponent* panel) { events.push_back(panel == &dock ? u"docked" : u"?"); };
  toolBar.OnUnDocked = [&](TPersistent*) { events.push_back(u"undocked"); };

  // Setting the dock panel alone docks the toolbar: the panel records one addition and the row
  // goes from -1 to 0.
  toolBar.SetVadDockPanel(&dock);
  EXPECT_EQ(toolBar.ToolBarState(), tsDocked);
  EXPECT_EQ(toolBar.VadDockPanel(), &dock);
  EXPECT_EQ(toolBar.Row(), 0);
  ASSERT_EQ(dock.Added.size(), 1u);

  // A side position is set first, so that the return to daTop on floating can be seen.
  toolBar.SetPosition(daLeft);
  toolBar.SetParent(&floating);
  EXPECT_EQ(toolBar.ToolBarState(), tsFloating);
  EXPECT_EQ(toolBar.Position(), daTop);
  EXPECT_EQ(toolBar.VadDockPanel(), nullptr);
  // Once floating, the toolbar has no current panel but remembers the one it left.
  EXPECT_EQ(toolBar.LastDock(), &dock);
  EXPECT_EQ(dock.Removed.size(), 1u);
  // A floating toolbar refuses both settings: it can neither be forbidden to float nor be locked.
  toolBar.SetAllowFloating(false);
  toolBar.SetLocked(true);
  EXPECT_TRUE(toolBar.AllowFloating());
  EXPECT_FALSE(toolBar.Locked());

  toolBar.SetParent(&dock);
  EXPECT_EQ(toolBar.ToolBarState(), tsDocked);
  EXPECT_EQ(toolBar.Height(), 26);

  // Going from the panel straight to the form makes the toolbar fixed and stops it from following
  // a parent's styler.
  toolBar.SetParent(&Form);
  EXPECT_EQ(toolBar.ToolBarState(), tsFixed);
  EXPECT_FALSE(toolBar.ParentStyler());
  EXPECT_EQ(toolBar.VadDockPanel(), nullptr);
  // Three events for four parent changes: moving from the panel to the form raises no OnUnDocked.
  EXPECT_EQ(events, (std::vector<String>{u"docked", u"undocked", u"docked"}));
}

// A freed dock panel is forgotten as the last one; a freed docked toolbar
// leaves its panel.
TEST_F(ToolBarModelTest, FreedPanelsAndToolBarsAreForgotten) {
  // Held as a pointer because the test frees the panel halfway through.
  auto* dock = &NewDock();
  auto& floating = *new TTestHost(&Form, hkFloatingWindow);
  floating.SetParent(&Form);
  TVadToolBar& toolBar = NewToolBar();
  toolBar.SetParent(dock);
  toolBar.SetParent(&floating);
  ASSERT_EQ(toolBar.LastDock(), dock);
  delete dock;
  EXPECT_EQ(toolBar.LastDock(), nullptr);
  // The form is still found through the floating host, with no dock panel left to lead to it.
  EXPECT_EQ(toolBar.GetToolBarForm(), &Form);

  TTestDockPanel& other = NewDock();
  auto* docked = new TVadToolBar(&Form);
  docked->SetParent(&other);
  delete docked;
  // The freed toolbar's pointer is only compared as an address here and must not be dereferenced.
  EXPECT_EQ(other.Removed, (std::vector<TVadCustomToolBar*>{docked}));
  // A panel freed with a toolbar docked in it frees the toolbar without calling back.
  (new TVadToolBar(&Form))->SetParent(&other);
  // The form owns this toolbar too, so it must leave the form's component list when its panel
  // frees it, or it would be freed twice.
  delete &other;
}

TEST_F(ToolBarModelTest, RefusingDockPanelLeavesTheStateWithoutEvent) {
  TVadToolBar& toolBar = NewToolBar();
  toolBar.SetParent(&Form);
  TTestDockPanel& dock = NewDock();
  // The refusal has to be set before the parent, because the panel is asked during SetParent.
  dock.Refuse = true;
  int docked = 0;
  toolBar.OnDocked = [&](TPersistent*, TComponent*) { ++docked; };
  toolBar.SetParent(&dock);
  // The state is still the one the form gave; only a panel that accepts the toolbar makes it
  // docked.
  EXPECT_EQ(toolBar.ToolBarState(), tsFixed);
  EXPECT_EQ(toolBar.VadDockPanel(), nullptr);
  EXPECT_EQ(docked, 0);
}

TEST_F(ToolBarModelTest, StylerResolution) {
  TTestDockPanel& dock = NewDock();
  auto* panelStyler = new TCustomVadToolBarStyler(&Form);
  panelStyler->SetName(u"PanelStyler");
  dock.Styler = panelStyler;
  TVadToolBar& toolBar = NewToolBar();
  toolBar.SetName(u"ToolBar1");
  toolBar.SetParent(&dock);
  EXPECT_EQ(toolBar.CurrentToolBarStyler(), panelStyler);
  EXPECT_EQ(panelStyler->ControlCount(), 1);

  auto* own = new TCustomVadToolBarStyler(&Form);
  // Following the parent is switched off first, so that the toolbar's own styler counts.
  toolBar.SetParentStyler(false);
  toolBar.SetToolBarStyler(own);
  EXPECT_EQ(toolBar.CurrentToolBarStyler(), own);
  // Setting the same styler again must not register the toolbar twice, so the count stays at 1.
  toolBar.SetToolBarStyler(own);
  EXPECT_EQ(own->ControlCount(), 1);
  delete own;
  // The fallback is the internal styler and not the panel's, because ParentStyler is still off.
  EXPECT_EQ(toolBar.CurrentToolBarStyler(), toolBar.InternalToolBarStyler());

  toolBar.SetParentStyler(true);
  toolBar.SetToolBarStyler(nullptr);
  EXPECT_EQ(toolBar.CurrentToolBarStyler(), panelStyler);
}

TEST_F(ToolBarModelTest, StylerChangesReachTheToolBar) {
  TTestDockPanel& dock = NewDock();
  auto* styler = new TCustomVadToolBarStyler(&Form);
  // The colour is set before docking, to show that a button added later takes over what the styler
  // already holds.
  styler->GlowButtonAppearance()->SetColor(clYellow);
  dock.Styler = styler;
  TVadToolBar& toolBar = NewToolBar();
  toolBar.SetName(u"ToolBar1");
  toolBar.SetParent(&dock);
  auto* glow = new TVadGlowButton(&Form);
  glow->SetBounds(0, 0, 23, 22);
  toolBar.AddToolBarControl(glow);
  EXPECT_EQ(glow->Appearance()->Color(), clYellow);
  EXPECT_EQ(glow->Left(), 9);

  styler->SetDragGripStyle(dsNone);
  // Without the grip its 7 pixels go: 9 - 7 = 2. The change of style alone is enough to place the
  // controls anew.
  EXPECT_EQ(glow->Left(), 2);
  styler->Color()->SetColor(clTeal);
  EXPECT_EQ(toolBar.Color(), clTeal);
  // A later change also reaches the button that is already on the toolbar.
  styler->GlowButtonAppearance()->SetColor(clLime);
  EXPECT_EQ(glow->Appearance()->Color(), clLime);
}

// The children are deliberately out of order by Left, and the invisible one lies between Second
// and Third, so sorting and layout can be told apart.
const char16_t* const kLoadForm =
    uR"(object LoadForm: TForm
  Left = 0
  Top = 0
  ClientWidth = 300
  ClientHeight = 80
  object ToolBar1: TVadToolBar
    Left = 0
    Top = 0
    Width = 200
    Height = 26
    AutoMDIButtons = True
    object Third: TVadGlowButton
      Left = 70
      Top = 2
      Width = 23
      Height = 22
    end
    object First: TVadGlowButton
      Left = 9
      Top = 2
      Width = 23
      Height = 22
    end
    object Hidden: TVadGlowButton
      Left = 50
      Top = 2
      Width = 23
      Height = 22
      Visible = False
    end
    object Second: TVadGlowButton
      Left = 40
      Top = 2
      Width = 23
      Height = 22
    end
  end
end
)";

TEST(ToolBarLoading, ControlListSortedByPositionAndLaidOut) {
  // The classes must be registered before the form is read, because the reader creates components
  // by class name.
  RegisterToolBarClasses();
  RegisterGlowButtonClasses();
  auto form = toolbar_tests::ShowTextForm(kLoadForm);
  auto& toolBar = *static_cast<TVadToolBar*>(form->FindComponent(u"ToolBar1"));
  const char16_t* const order[] = {u"First", u"Second", u"Hidden", u"Third"};
  ASSERT_EQ(toolBar.ToolBarControlCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(toolBar.GetToolBarControls(i)->Name(), order[i]);
  // The invisible button is missing from the sequence of 3 but is counted among the 4 controls in
  // use.
  EXPECT_EQ(toolBar.SeqControlList()->Count(), 3);
  EXPECT_EQ(toolBar.RUControls()->Count(), 4);
  // Third follows two visible buttons, 9 + 2 * 23 = 55; the invisible one takes up no room.
  EXPECT_EQ(static_cast<TControl*>(form->FindComponent(u"Third"))->Left(), 55);
  // The toolbar sizes itself to 92, whatever the 200 in the form text says.
  EXPECT_EQ(toolBar.Width(), 9 + 3 * 23 + 14);
  // Looked at once loading is over: without FullSize and Menu it falls back to off, unhooked.
  EXPECT_FALSE(toolBar.AutoMDIButtons());
  EXPECT_EQ(SharedWndProcHook().FindInfos(form.get()), nullptr);
}

TEST_F(ToolBarModelTest, DragReparentKeepsTheWindow) {
  Form.SetBounds(0, 0, 400, 200);
  Form.Show();
  auto& from = *new TTestHost(&Form, hkCompactWindow);
  auto& to = *new TTestHost(&Form, hkCompactWindow);
  from.SetParent(&Form);
  to.SetParent(&Form);
  TVadToolBar& toolBar = NewToolBar();
  toolBar.SetParent(&from);
  // Asking for the handle makes sure the window exists before the move; the value is kept for
  // comparison.
  const HWND window = toolBar.Handle();
  // The flag must be set before the parent changes. A mouse capture ends when its window is
  // destroyed, so a drag needs the same window throughout.
  toolBar.SetDragging(true);
  toolBar.SetParent(&to);
  EXPECT_EQ(toolBar.Parent(), &to);
  EXPECT_TRUE(toolBar.HandleAllocated());
  EXPECT_EQ(toolBar.Handle(), window);
  // The system's own parent is checked too, since Parent could change while the window stayed
  // under the old host.
  EXPECT_EQ(GetParent(window), to.Handle());
  toolBar.SetDragging(false);
}

// Counts its own repaint requests.
class TCountingToolBar : public TVadToolBar {
 public:
  using TVadToolBar::TVadToolBar;
  void Invalidate() override {
    ++Repaints;
    TVadToolBar::Invalidate();
  }
  int Repaints = 0;
};

// Two hooked toolbars on one form each repaint once per move of the form and
// never call each other; the one freed first leaves the other's hook working.
TEST_F(ToolBarModelTest, FormHooksAreOwnedByEachToolBar) {
  Form.SetBounds(0, 0, 400, 200);
  Form.Show();
  auto* a = new TCountingToolBar(&Form);
  auto* b = new TCountingToolBar(&Form);
  auto* menu = new TMainMenu(&Form);
  for (TCountingToolBar* t : {a, b}) {
    t->SetParent(&Form);
    // FullSize and the menu come before AutoMDIButtons, which does not stay on without them.
    t->SetFullSize(true);
    t->SetMenu(menu);
    t->SetAutoMDIButtons(true);
    // The repaints of the set-up are dropped, so that only moves are counted.
    t->Repaints = 0;
  }
  Form.SetBounds(10, 10, 400, 200);
  // The number of repaints a move costs is measured and not assumed; the later checks are
  // multiples of it.
  const int perMove = b->Repaints;
  EXPECT_GT(perMove, 0);
  EXPECT_EQ(a->Repaints, perMove);
  // The toolbar hooked first goes first, while the hook set after it is still in use.
  delete a;
  Form.SetBounds(20, 20, 400, 200);
  EXPECT_EQ(b->Repaints, 2 * perMove);
  // Switching off repaints once (the buttons go); moves repaint no more.
  b->SetAutoMDIButtons(false);
  const int off = b->Repaints;
  Form.SetBounds(30, 30, 400, 200);
  EXPECT_EQ(b->Repaints, off);
}

}  // namespace
