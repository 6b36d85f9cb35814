// The dock panel hosting toolbars in rows: its thickness, a full-size toolbar,
// rows opening and closing as toolbars come, go, hide and show, elastic
// arranging, refused parents, its styler, and rows built after streaming.
#include <gtest/gtest.h>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/dock/VadDockPanel.h"
#include "toolbars/menus/VadMenus.h"

using namespace vad_toolbar;

namespace {

class DockPanelTest : public testing::Test {
 protected:
  void SetUp() override {
    Form.SetClientWidth(300);
    Form.SetClientHeight(200);
    Panel.SetName(u"Panel");
    Panel.SetParent(&Form);
    Form.Show();
  }
  TVadToolBar& Docked(const char16_t* Name, bool FullSize = false) {
    auto& ToolBar = *new TVadToolBar(&Form);
    ToolBar.SetName(Name);
    ToolBar.SetFullSize(FullSize);
    ToolBar.SetParent(&Panel);
    return ToolBar;
  }
  void SetRun(TVadCustomToolBar& T, int Left, int Width, int Min, int Max) {
    T.SetAutoSize(false);
    T.SetAllowBoundChange(true);
    T.Constraints()->SetMinWidth(Min);
    T.Constraints()->SetMaxWidth(Max);
    T.SetBounds(Left, T.Top(), Width, T.Height());
    T.SetAllowBoundChange(false);
  }

  TForm Form{nullptr};
  TVadDockPanel& Panel = *new TVadDockPanel(&Form);
};

TEST_F(DockPanelTest, EmptyPanelThicknessFollowsMinimumSize) {
  EXPECT_EQ(Panel.Width(), 300);
  EXPECT_EQ(Panel.Height(), 3);
  EXPECT_EQ(Panel.RowCount(), 0);
  for (int Refused : {0, -4}) Panel.SetMinimumSize(Refused);
  EXPECT_EQ(Panel.MinimumSize(), 3);
  Panel.SetMinimumSize(9);
  EXPECT_EQ(Panel.Height(), 9);
  Panel.SetAlign(daLeft);
  EXPECT_EQ(Panel.Align(), daLeft);
  EXPECT_EQ(static_cast<TControl&>(Panel).Align(), alLeft);
  EXPECT_EQ(Panel.Version(), u"6.3.3.2");
}

TEST_F(DockPanelTest, FullSizeToolBarSpansItsOwnRow) {
  TVadToolBar& Full = Docked(u"Full", true);
  EXPECT_EQ(Full.Left(), 3);
  EXPECT_EQ(Full.Width(), 294);
  EXPECT_EQ(Full.Top(), 1);
  EXPECT_EQ(Full.Constraints()->MinWidth(), 294);
  EXPECT_EQ(Full.Constraints()->MaxWidth(), 294);
  TVadToolBar& Other = Docked(u"Other");
  EXPECT_FALSE(Panel.Rows().Items(0)->IsAllowed(&Other));
  EXPECT_EQ(Panel.RowCount(), 2);
  EXPECT_EQ(Other.Row(), 1);
  // Rows touch: the second starts at the first one's bottom.
  EXPECT_EQ(Panel.Rows().Items(1)->RowRect().Top, Panel.Rows().Items(0)->RowRect().Bottom);
  EXPECT_EQ(Other.Top(), 28);
  EXPECT_EQ(Panel.Height(), 1 + 27 + 27);
  EXPECT_EQ(Panel.VadToolBarCount(), 2);
}

TEST_F(DockPanelTest, RowsComeAndGoWithTheirToolBars) {
  TVadToolBar& A = Docked(u"A");
  TVadToolBar& B = Docked(u"B");
  TVadToolBar& C = Docked(u"C");
  ASSERT_EQ(Panel.RowCount(), 3);
  Panel.Rows().MoveToolBarToRow(&B, 0);
  EXPECT_EQ(Panel.RowCount(), 2);
  EXPECT_EQ(B.Row(), 0);
  EXPECT_EQ(C.Row(), 1);
  EXPECT_EQ(B.Left(), A.Left() + A.Width() + 2);
  EXPECT_THROW(Panel.Rows().MoveToolBarToRow(&B, 2), Exception);
  EXPECT_THROW(Panel.Rows().MoveToolBarToRow(&B, -1), Exception);
  // Hiding takes C out of the rows; showing brings it back in a row.
  C.SetVisible(false);
  EXPECT_EQ(Panel.RowCount(), 1);
  ASSERT_EQ(Panel.HiddenToolBars().Count(), 1);
  C.SetVisible(true);
  EXPECT_EQ(Panel.HiddenToolBars().Count(), 0);
  EXPECT_EQ(Panel.RowCount(), 2);
  EXPECT_EQ(Panel.Rows().IsToolBarAlreadyAdded(&C), 1);
  // A thicker toolbar makes its row thicker.
  C.SetAllowBoundChange(true);
  C.SetHeight(30);
  C.SetAllowBoundChange(false);
  Panel.UpdateRowRects();
  EXPECT_EQ(Panel.Rows().Items(1)->Height(), 30);
  EXPECT_EQ(Panel.Height(), 28 + 31);
  delete &C;
  EXPECT_EQ(Panel.RowCount(), 1);
  EXPECT_EQ(Panel.VadToolBarCount(), 2);
  // Undocking to the form leaves the panel's lists and rows.
  A.SetParent(&Form);
  EXPECT_EQ(Panel.VadToolBarCount(), 1);
  EXPECT_EQ(Panel.Rows().Items(0)->Count(), 1);
  EXPECT_EQ(Panel.Height(), 28);
}

TEST_F(DockPanelTest, ArrangingHandsFreeSpaceToToolBarsThatCanGrow) {
  TVadToolBar& A = Docked(u"A");
  TVadToolBar& B = Docked(u"B");
  Panel.Rows().MoveToolBarToRow(&B, 0);
  // A 10 below its maximum, B at its maximum with 10 free pixels after it.
  SetRun(A, 3, 100, 50, 110);
  SetRun(B, 105, 182, 50, 182);
  TRowCollectionItem& Row = *Panel.Rows().Items(0);
  EXPECT_EQ(Row.GetGap(&B, nullptr), 10);
  EXPECT_TRUE(Row.IsArrangeNeeded());
  Row.ArrangeToolBars();
  EXPECT_EQ(A.Width(), 110);
  EXPECT_EQ(B.Left(), 115);
  EXPECT_FALSE(Row.IsArrangeNeeded());
  // Overlapping the row's end: B shrinks towards its minimum.
  SetRun(B, 115, 220, 50, 300);
  Row.ArrangeToolBars();
  EXPECT_EQ(B.Left() + B.Width(), 299 - 2);
  EXPECT_EQ(A.Left(), 3);
}

TEST_F(DockPanelTest, PanelsAreNotNested) {
  auto& Inner = *new TVadDockPanel(&Form);
  TVadToolBar& ToolBar = Docked(u"Host");
  for (TWinControl* Parent : {static_cast<TWinControl*>(&Panel), static_cast<TWinControl*>(&ToolBar)}) {
    try {
      Inner.SetParent(Parent);
      ADD_FAILURE() << "accepted";
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(), u"Invalid Parent");
    }
    EXPECT_EQ(Inner.Parent(), nullptr);
  }
}

TEST_F(DockPanelTest, StylerGivesTheDockColourAndIsForgottenWhenFreed) {
  auto* Styler = new TCustomVadToolBarStyler(&Form);
  Styler->DockColor()->SetColor(TColor(0x123456));
  TVadToolBar& ToolBar = Docked(u"Styled");
  Panel.SetToolBarStyler(Styler);
  EXPECT_EQ(Panel.CurrentToolBarStyler(), Styler);
  EXPECT_EQ(ToolBar.ToolBarStyler(), Styler);
  Styler->NotifyChange(1);
  EXPECT_EQ(Panel.Color(), TColor(0x123456));
  // The panel's popup menu paints with the styler's menu styler, also when it is set later.
  auto* Menu = new TVadPopupMenu(&Form);
  Panel.SetPopupMenu(Menu);
  EXPECT_EQ(Menu->GetMenuStyler(), Styler->CurrentVadMenuStyler());
  auto* Other = new TCustomVadToolBarStyler(&Form);
  Other->SetName(u"Other");
  Panel.SetToolBarStyler(Other);
  EXPECT_EQ(Menu->GetMenuStyler(), Other->CurrentVadMenuStyler());
  Panel.SetToolBarStyler(Styler);
  delete Styler;
  EXPECT_EQ(Panel.ToolBarStyler(), nullptr);
  EXPECT_NE(Panel.CurrentToolBarStyler(), nullptr);
  EXPECT_EQ(Menu->GetMenuStyler(), Panel.CurrentToolBarStyler()->CurrentVadMenuStyler());
  EXPECT_NE(ToolBar.ToolBarStyler(), nullptr);
  Application->ProcessMessages();
}

TEST_F(DockPanelTest, FreedPanelIsForgottenByItsToolBars) {
  TVadToolBar& ToolBar = Docked(u"Left");
  ASSERT_NE(ToolBar.LastDock(), nullptr);
  ToolBar.SetParent(&Form);
  delete &Panel;
  EXPECT_EQ(ToolBar.LastDock(), nullptr);
  EXPECT_EQ(ToolBar.VadDockPanel(), nullptr);
}

const char16_t* const kDesignedPanel = uR"(object DockForm: TForm
  Left = 0
  Top = 0
  ClientWidth = 300
  ClientHeight = 120
  object Panel: TVadDockPanel
    Left = 0
    Top = 0
    Width = 300
    Height = 40
    object Right: TVadToolBar
      Left = 120
      Top = 1
      Width = 60
      Height = 26
    end
    object Lower: TVadToolBar
      Left = 3
      Top = 20
      Width = 60
      Height = 26
    end
    object Left: TVadToolBar
      Left = 3
      Top = 1
      Width = 60
      Height = 26
    end
  end
end
)";

TEST(DockPanelLoading, StreamedToolBarsGetARowEachByTopThenLeft) {
  RegisterToolBarClasses();
  RegisterDockPanelClasses();
  auto Form = toolbar_tests::ShowTextForm(kDesignedPanel);
  auto& Panel = *static_cast<TVadDockPanel*>(Form->FindComponent(u"Panel"));
  ASSERT_EQ(Panel.RowCount(), 3);
  const char16_t* const Order[] = {u"Left", u"Right", u"Lower"};
  for (int R = 0; R < 3; ++R) {
    ASSERT_EQ(Panel.Rows().Items(R)->Count(), 1);
    EXPECT_EQ(Panel.Rows().Items(R)->ToolBar(0)->Name(), Order[R]) << R;
    EXPECT_EQ(Panel.Rows().Items(R)->ToolBar(0)->Row(), R);
  }
  EXPECT_TRUE(Panel.PropertiesLoaded());
  EXPECT_EQ(Panel.Height(), 1 + 3 * 27);
}

const char16_t* const kLockedPanel = uR"(object LockedForm: TForm
  Left = 0
  Top = 0
  ClientWidth = 300
  ClientHeight = 120
  object Panel: TVadDockPanel
    Left = 0
    Top = 0
    Width = 300
    Height = 28
    LockHeight = True
    object Full: TVadToolBar
      Left = 3
      Top = 1
      Width = 294
      Height = 26
      FullSize = True
    end
  end
end
)";

TEST(DockPanelLoading, LockedPanelRefusesWhenNoRowAllows) {
  RegisterToolBarClasses();
  RegisterDockPanelClasses();
  auto Form = toolbar_tests::ShowTextForm(kLockedPanel);
  auto& Panel = *static_cast<TVadDockPanel*>(Form->FindComponent(u"Panel"));
  ASSERT_EQ(Panel.RowCount(), 1);
  auto& Refused = *new TVadToolBar(Form.get());
  Refused.SetParent(&Panel);
  EXPECT_EQ(Refused.VadDockPanel(), nullptr);
  EXPECT_EQ(Panel.FindAllowedRow(&Refused), -1);
  EXPECT_EQ(Panel.RowCount(), 1);
  EXPECT_EQ(Panel.VadToolBarCount(), 1);
}

}  // namespace

namespace {

// A left panel has columns: thickness is the width, toolbars turn vertical.
TEST(DockPanelColumns, LeftPanelStacksColumnsAndTurnsItsToolBars) {
  TForm Form(nullptr);
  Form.SetClientWidth(300);
  Form.SetClientHeight(200);
  auto& Panel = *new TVadDockPanel(&Form);
  Panel.SetName(u"Column");
  Panel.SetAlign(daLeft);
  Panel.SetParent(&Form);
  Form.Show();
  EXPECT_EQ(Panel.Width(), 3);
  auto& Lone = *new TVadToolBar(&Form);
  Lone.SetParent(&Panel);
  EXPECT_EQ(Lone.Position(), daLeft);
  EXPECT_EQ(Lone.Width(), 26);
  EXPECT_EQ(Lone.Left(), 1);
  // A lone toolbar of a column starts at the column's far end.
  const TRect Column = Panel.Rows().Items(0)->RowRect();
  EXPECT_EQ(Column.Bottom, Panel.Height() - 1);
  EXPECT_EQ(Lone.Top() + Lone.Height(), Column.Bottom - 2);
  auto& Full = *new TVadToolBar(&Form);
  Full.SetFullSize(true);
  Full.SetParent(&Panel);
  EXPECT_EQ(Full.Left(), 28);
  EXPECT_EQ(Full.Top(), 3);
  EXPECT_EQ(Full.Height(), Panel.Height() - 6);
  // Columns keep the panel's side margin after the last one.
  EXPECT_EQ(Panel.Width(), 1 + 27 + 27 + 1);
}

}  // namespace
