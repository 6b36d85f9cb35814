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

class ToolBarModelTest : public testing::Test {
 protected:
  TForm Form{nullptr};
  TVadToolBar& NewToolBar() { return *new TVadToolBar(&Form); }
  TTestDockPanel& NewDock() {
    auto& Dock = *new TTestDockPanel(&Form);
    Dock.SetParent(&Form);
    Dock.SetBounds(0, 0, 300, 60);
    return Dock;
  }
  std::vector<TControl*> AddBlocks(TVadToolBar& ToolBar, int Count) {
    std::vector<TControl*> Blocks;
    for (int I = 0; I < Count; ++I) {
      Blocks.push_back(new TTestBlock(&Form, 23, 22));
      ToolBar.AddToolBarControl(Blocks.back());
    }
    return Blocks;
  }
};

TEST_F(ToolBarModelTest, NewToolBarDefaults) {
  TVadToolBar& ToolBar = NewToolBar();
  EXPECT_EQ(ToolBar.Height(), 26);
  EXPECT_EQ(ToolBar.ToolBarState(), tsDocked);
  EXPECT_EQ(ToolBar.VadDockPanel(), nullptr);
  EXPECT_EQ(ToolBar.Position(), daTop);
  EXPECT_EQ(ToolBar.Constraints()->MinWidth(), 60);
  EXPECT_EQ(ToolBar.Constraints()->MaxWidth(), 60);
  EXPECT_EQ(ToolBar.MinLength(), 60);
  EXPECT_EQ(ToolBar.MaxLength(), 60);
  EXPECT_EQ(ToolBar.SizeAtDock(), 26);
  EXPECT_EQ(ToolBar.PopupIndicatorWidth(), 14);
  EXPECT_EQ(ToolBar.DragGripWidth(), 7);
  EXPECT_EQ(ToolBar.Row(), -1);
  EXPECT_EQ(ToolBar.CaptionHeight(), 16);
  EXPECT_EQ(ToolBar.ToolBarIndex(), -1);
  EXPECT_EQ(ToolBar.Version(), u"6.3.3.2");
  EXPECT_EQ(ToolBar.TextAutoOptionMenu(), u"Add or Remove Buttons");
  EXPECT_EQ(ToolBar.TextOptionMenu(), u"Options");
  EXPECT_EQ(ToolBar.Persistence()->Section(), u"UnDockedVadToolBars");
  EXPECT_EQ(ToolBar.CurrentToolBarStyler(), ToolBar.InternalToolBarStyler());
  EXPECT_EQ(ToolBar.InternalToolBarStyler()->Name(), u"InternalStyler");
  EXPECT_TRUE(ToolBar.ShowHint());
  EXPECT_TRUE(ToolBar.DoubleBuffered());
}

TEST_F(ToolBarModelTest, ControlListOperationsGuardAndOrder) {
  TVadToolBar& ToolBar = NewToolBar();
  ToolBar.SetParent(&Form);
  auto Blocks = AddBlocks(ToolBar, 3);
  EXPECT_EQ(ToolBar.AddToolBarControl(nullptr), -1);
  EXPECT_EQ(ToolBar.AddToolBarControl(Blocks[0]), -1);
  EXPECT_EQ(ToolBar.ToolBarControlCount(), 3);
  EXPECT_EQ(ToolBar.GetToolBarControls(3), nullptr);
  EXPECT_EQ(ToolBar.GetToolBarControls(-1), nullptr);
  auto* Fourth = new TTestBlock(&Form, 23, 22);
  EXPECT_EQ(ToolBar.AddToolBarControl(Fourth), 3);
  auto* First = new TTestBlock(&Form, 23, 22);
  EXPECT_EQ(ToolBar.InsertToolBarControl(0, First), 0);
  EXPECT_EQ(First->Left(), 9);

  ToolBar.LUHidedControls()->Add(Blocks[1]);
  ToolBar.MoveToolBarControl(2, 2);
  EXPECT_EQ(ToolBar.IndexOfToolBarControl(Blocks[1]), 2);
  EXPECT_EQ(ToolBar.RUControls()->IndexOf(Blocks[1]), 1);
  ToolBar.MoveToolBarControl(2, 0);
  EXPECT_EQ(ToolBar.IndexOfToolBarControl(Blocks[1]), 0);
  EXPECT_EQ(ToolBar.RUControls()->IndexOf(Blocks[1]), -1);
  EXPECT_EQ(ToolBar.LUHidedControls()->IndexOf(Blocks[1]), -1);
  EXPECT_EQ(Blocks[1]->Left(), 9);
}

TEST_F(ToolBarModelTest, InsertIndexFollowsThePosition) {
  TVadToolBar& ToolBar = NewToolBar();
  ToolBar.SetParent(&Form);
  auto Blocks = AddBlocks(ToolBar, 4);
  // Controls stay where they are put.
  ToolBar.SetAutoPositionControls(false);
  Blocks[1]->SetBounds(40, 2, 23, 22);
  Blocks[2]->SetBounds(60, 2, 23, 22);
  struct Case {
    int Index, X, Y, Expected;
  } const Cases[] = {
      {-1, 0, 2, 4},   // at Left 0: the end
      {-1, 50, 2, 2},  // between 40 and 60: before the one at 60
      {-1, 500, 2, 4},
  };
  for (const Case& C : Cases) EXPECT_EQ(ToolBar.GetInsertIndex(C.Index, C.X, C.Y), C.Expected);
  // Control 1 to the place of control 3 lands at index 2 after its removal.
  Blocks[3]->SetBounds(90, 2, 23, 22);
  Blocks[0]->SetBounds(5, 2, 23, 22);
  void* Moved = ToolBar.GetToolBarControls(1);
  ToolBar.MoveControlToPosition(1, 90, 2);
  EXPECT_EQ(ToolBar.GetToolBarControls(2), Moved);
}

TEST_F(ToolBarModelTest, RightHandleWidthAndRefusedSwitches) {
  TVadToolBar& ToolBar = NewToolBar();
  TTestDockPanel& Dock = NewDock();
  ToolBar.SetParent(&Dock);
  ToolBar.SetShowRightHandle(false);
  EXPECT_EQ(ToolBar.PopupIndicatorWidth(), 4);
  ToolBar.SetShowRightHandle(true);
  EXPECT_EQ(ToolBar.PopupIndicatorWidth(), 14);

  ToolBar.SetAutoSize(false);
  ToolBar.SetAutoPositionControls(false);
  EXPECT_TRUE(ToolBar.AutoSize());
  EXPECT_TRUE(ToolBar.AutoPositionControls());
  ToolBar.SetParent(&Form);
  ToolBar.SetAutoPositionControls(false);
  EXPECT_FALSE(ToolBar.AutoSize());
  EXPECT_EQ(ToolBar.Constraints()->MinWidth(), 0);
  EXPECT_EQ(ToolBar.Constraints()->MaxWidth(), 0);
}

TEST_F(ToolBarModelTest, ImageListsChangeTheThicknessAndFreedLinksAreCleared) {
  TVadToolBar& ToolBar = NewToolBar();
  ToolBar.SetParent(&Form);
  ToolBar.SetAutoSize(false);
  ToolBar.SetHeight(30);
  auto* Small = new TImageList(&Form);
  Small->SetSize(16, 16);
  auto* Large = new TImageList(&Form);
  Large->SetSize(24, 24);
  ToolBar.SetImages(Small);
  EXPECT_EQ(ToolBar.Height(), 30);
  ToolBar.SetImages(Large);
  EXPECT_EQ(ToolBar.Height(), 38);
  ToolBar.SetImages(Small);
  EXPECT_EQ(ToolBar.Height(), 30);
  delete Small;
  EXPECT_EQ(ToolBar.Images(), nullptr);
  auto* Menu = new TPopupMenu(&Form);
  ToolBar.SetOptionMenu(Menu);
  delete Menu;
  EXPECT_EQ(ToolBar.OptionMenu(), nullptr);
  ToolBar.SetImages(Large);
  EXPECT_EQ(ToolBar.Height(), 30);
  ToolBar.SetImages(nullptr);
  EXPECT_EQ(ToolBar.Height(), 6);
}

TEST_F(ToolBarModelTest, UpdateBracketsHoldThePlacing) {
  TVadToolBar& ToolBar = NewToolBar();
  ToolBar.SetParent(&Form);
  ToolBar.BeginUpdate();
  auto* Block = new TTestBlock(&Form, 23, 22);
  ToolBar.AddToolBarControl(Block);
  EXPECT_EQ(Block->Left(), 0);
  ToolBar.EndUpdate();
  EXPECT_EQ(Block->Left(), 9);
  // An unbalanced EndUpdate leaves the count at 0: one BeginUpdate holds again.
  ToolBar.EndUpdate();
  ToolBar.BeginUpdate();
  auto* Second = new TTestBlock(&Form, 23, 22);
  ToolBar.AddToolBarControl(Second);
  EXPECT_EQ(Second->Left(), 0);
  ToolBar.EndUpdate();
  EXPECT_EQ(Second->Left(), 32);
}

TEST_F(ToolBarModelTest, DockPanelHearsOfVisibility) {
  TTestDockPanel& Dock = NewDock();
  TVadToolBar& ToolBar = NewToolBar();
  ToolBar.SetParent(&Dock);
  ToolBar.Hide();
  ToolBar.Show();
  EXPECT_EQ(Dock.VisibilitySeen, (std::vector<bool>{false, true}));
}

TEST_F(ToolBarModelTest, StateFollowsTheParent) {
  TVadToolBar& ToolBar = NewToolBar();
  TTestDockPanel& Dock = NewDock();
  auto& Floating = *new TTestHost(&Form, hkFloatingWindow);
  Floating.SetParent(&Form);
  std::vector<String> Events;
  ToolBar.OnDocked = [&](TPersistent*, TComponent* Panel) { Events.push_back(Panel == &Dock ? u"docked" : u"?"); };
  ToolBar.OnUnDocked = [&](TPersistent*) { Events.push_back(u"undocked"); };

  ToolBar.SetVadDockPanel(&Dock);
  EXPECT_EQ(ToolBar.ToolBarState(), tsDocked);
  EXPECT_EQ(ToolBar.VadDockPanel(), &Dock);
  EXPECT_EQ(ToolBar.Row(), 0);
  ASSERT_EQ(Dock.Added.size(), 1u);

  ToolBar.SetPosition(daLeft);
  ToolBar.SetParent(&Floating);
  EXPECT_EQ(ToolBar.ToolBarState(), tsFloating);
  EXPECT_EQ(ToolBar.Position(), daTop);
  EXPECT_EQ(ToolBar.VadDockPanel(), nullptr);
  EXPECT_EQ(ToolBar.LastDock(), &Dock);
  EXPECT_EQ(Dock.Removed.size(), 1u);
  ToolBar.SetAllowFloating(false);
  ToolBar.SetLocked(true);
  EXPECT_TRUE(ToolBar.AllowFloating());
  EXPECT_FALSE(ToolBar.Locked());

  ToolBar.SetParent(&Dock);
  EXPECT_EQ(ToolBar.ToolBarState(), tsDocked);
  EXPECT_EQ(ToolBar.Height(), 26);

  ToolBar.SetParent(&Form);
  EXPECT_EQ(ToolBar.ToolBarState(), tsFixed);
  EXPECT_FALSE(ToolBar.ParentStyler());
  EXPECT_EQ(ToolBar.VadDockPanel(), nullptr);
  EXPECT_EQ(Events, (std::vector<String>{u"docked", u"undocked", u"docked"}));
}

// A freed dock panel is forgotten as the last one; a freed docked toolbar
// leaves its panel.
TEST_F(ToolBarModelTest, FreedPanelsAndToolBarsAreForgotten) {
  auto* Dock = &NewDock();
  auto& Floating = *new TTestHost(&Form, hkFloatingWindow);
  Floating.SetParent(&Form);
  TVadToolBar& ToolBar = NewToolBar();
  ToolBar.SetParent(Dock);
  ToolBar.SetParent(&Floating);
  ASSERT_EQ(ToolBar.LastDock(), Dock);
  delete Dock;
  EXPECT_EQ(ToolBar.LastDock(), nullptr);
  EXPECT_EQ(ToolBar.GetToolBarForm(), &Form);

  TTestDockPanel& Other = NewDock();
  auto* Docked = new TVadToolBar(&Form);
  Docked->SetParent(&Other);
  delete Docked;
  EXPECT_EQ(Other.Removed, (std::vector<TVadCustomToolBar*>{Docked}));
  // A panel freed with a toolbar docked in it frees the toolbar without calling back.
  (new TVadToolBar(&Form))->SetParent(&Other);
  delete &Other;
}

TEST_F(ToolBarModelTest, RefusingDockPanelLeavesTheStateWithoutEvent) {
  TVadToolBar& ToolBar = NewToolBar();
  ToolBar.SetParent(&Form);
  TTestDockPanel& Dock = NewDock();
  Dock.Refuse = true;
  int Docked = 0;
  ToolBar.OnDocked = [&](TPersistent*, TComponent*) { ++Docked; };
  ToolBar.SetParent(&Dock);
  EXPECT_EQ(ToolBar.ToolBarState(), tsFixed);
  EXPECT_EQ(ToolBar.VadDockPanel(), nullptr);
  EXPECT_EQ(Docked, 0);
}

TEST_F(ToolBarModelTest, StylerResolution) {
  TTestDockPanel& Dock = NewDock();
  auto* PanelStyler = new TCustomVadToolBarStyler(&Form);
  PanelStyler->SetName(u"PanelStyler");
  Dock.Styler = PanelStyler;
  TVadToolBar& ToolBar = NewToolBar();
  ToolBar.SetName(u"ToolBar1");
  ToolBar.SetParent(&Dock);
  EXPECT_EQ(ToolBar.CurrentToolBarStyler(), PanelStyler);
  EXPECT_EQ(PanelStyler->ControlCount(), 1);

  auto* Own = new TCustomVadToolBarStyler(&Form);
  ToolBar.SetParentStyler(false);
  ToolBar.SetToolBarStyler(Own);
  EXPECT_EQ(ToolBar.CurrentToolBarStyler(), Own);
  ToolBar.SetToolBarStyler(Own);
  EXPECT_EQ(Own->ControlCount(), 1);
  delete Own;
  EXPECT_EQ(ToolBar.CurrentToolBarStyler(), ToolBar.InternalToolBarStyler());

  ToolBar.SetParentStyler(true);
  ToolBar.SetToolBarStyler(nullptr);
  EXPECT_EQ(ToolBar.CurrentToolBarStyler(), PanelStyler);
}

TEST_F(ToolBarModelTest, StylerChangesReachTheToolBar) {
  TTestDockPanel& Dock = NewDock();
  auto* Styler = new TCustomVadToolBarStyler(&Form);
  Styler->GlowButtonAppearance()->SetColor(clYellow);
  Dock.Styler = Styler;
  TVadToolBar& ToolBar = NewToolBar();
  ToolBar.SetName(u"ToolBar1");
  ToolBar.SetParent(&Dock);
  auto* Glow = new TVadGlowButton(&Form);
  Glow->SetBounds(0, 0, 23, 22);
  ToolBar.AddToolBarControl(Glow);
  EXPECT_EQ(Glow->Appearance()->Color(), clYellow);
  EXPECT_EQ(Glow->Left(), 9);

  Styler->SetDragGripStyle(dsNone);
  EXPECT_EQ(Glow->Left(), 2);
  Styler->Color()->SetColor(clTeal);
  EXPECT_EQ(ToolBar.Color(), clTeal);
  Styler->GlowButtonAppearance()->SetColor(clLime);
  EXPECT_EQ(Glow->Appearance()->Color(), clLime);
}

const char16_t* const kLoadForm = uR"(object LoadForm: TForm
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
  RegisterToolBarClasses();
  RegisterGlowButtonClasses();
  auto Form = toolbar_tests::ShowTextForm(kLoadForm);
  auto& ToolBar = *static_cast<TVadToolBar*>(Form->FindComponent(u"ToolBar1"));
  const char16_t* const Order[] = {u"First", u"Second", u"Hidden", u"Third"};
  ASSERT_EQ(ToolBar.ToolBarControlCount(), 4);
  for (int I = 0; I < 4; ++I) EXPECT_EQ(ToolBar.GetToolBarControls(I)->Name(), Order[I]);
  EXPECT_EQ(ToolBar.SeqControlList()->Count(), 3);
  EXPECT_EQ(ToolBar.RUControls()->Count(), 4);
  EXPECT_EQ(static_cast<TControl*>(Form->FindComponent(u"Third"))->Left(), 55);
  EXPECT_EQ(ToolBar.Width(), 9 + 3 * 23 + 14);
  // Looked at once loading is over: without FullSize and Menu it falls back to off, unhooked.
  EXPECT_FALSE(ToolBar.AutoMDIButtons());
  EXPECT_EQ(SharedWndProcHook().FindInfos(Form.get()), nullptr);
}

TEST_F(ToolBarModelTest, DragReparentKeepsTheWindow) {
  Form.SetBounds(0, 0, 400, 200);
  Form.Show();
  auto& From = *new TTestHost(&Form, hkCompactWindow);
  auto& To = *new TTestHost(&Form, hkCompactWindow);
  From.SetParent(&Form);
  To.SetParent(&Form);
  TVadToolBar& ToolBar = NewToolBar();
  ToolBar.SetParent(&From);
  const HWND Window = ToolBar.Handle();
  ToolBar.SetDragging(true);
  ToolBar.SetParent(&To);
  EXPECT_EQ(ToolBar.Parent(), &To);
  EXPECT_TRUE(ToolBar.HandleAllocated());
  EXPECT_EQ(ToolBar.Handle(), Window);
  EXPECT_EQ(GetParent(Window), To.Handle());
  ToolBar.SetDragging(false);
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
  auto* A = new TCountingToolBar(&Form);
  auto* B = new TCountingToolBar(&Form);
  auto* Menu = new TMainMenu(&Form);
  for (TCountingToolBar* T : {A, B}) {
    T->SetParent(&Form);
    T->SetFullSize(true);
    T->SetMenu(Menu);
    T->SetAutoMDIButtons(true);
    T->Repaints = 0;
  }
  Form.SetBounds(10, 10, 400, 200);
  const int PerMove = B->Repaints;
  EXPECT_GT(PerMove, 0);
  EXPECT_EQ(A->Repaints, PerMove);
  delete A;
  Form.SetBounds(20, 20, 400, 200);
  EXPECT_EQ(B->Repaints, 2 * PerMove);
  // Switching off repaints once (the buttons go); moves repaint no more.
  B->SetAutoMDIButtons(false);
  const int Off = B->Repaints;
  Form.SetBounds(30, 30, 400, 200);
  EXPECT_EQ(B->Repaints, Off);
}

}  // namespace
