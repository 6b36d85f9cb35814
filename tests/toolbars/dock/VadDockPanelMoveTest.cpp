// Docked toolbars moved through their own SetBounds: along the row they push
// into gaps and pass a predecessor; across the rows they join another row or
// open a new one above or below.
#include <gtest/gtest.h>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/forms/Forms.h"
#include "toolbars/dock/VadDockPanel.h"

using namespace vad_toolbar;

namespace {

// A 300-px panel with rows (A, B | C).
struct TScene {
  TScene() {
    Form.SetClientWidth(300);
    Form.SetClientHeight(200);
    Panel.SetName(u"Panel");
    Panel.SetParent(&Form);
    Form.Show();
    for (TVadToolBar** t : {&A, &B, &C}) {
      *t = new TVadToolBar(&Form);
      (*t)->SetParent(&Panel);
    }
    Panel.Rows().MoveToolBarToRow(B, 0);
  }
  int RowTop(int row) const { return Panel.Rows().Items(row)->RowRect().Top; }

  TForm Form{nullptr};
  TVadDockPanel& Panel = *new TVadDockPanel(&Form);
  TVadToolBar *A = nullptr, *B = nullptr, *C = nullptr;
};

class DockPanelMoveTest : public testing::Test, protected TScene {};

TEST_F(DockPanelMoveTest, RequestedTopOpensJoinsOrKeepsRows) {
  ASSERT_EQ(Panel.RowCount(), 2);
  ASSERT_EQ(B->Left(), 65);
  struct {
    int Offset, Rows, BRow, ARow;
  } const cases[] = {
      {-4, 3, 0, 1},   // just above the row: a new row above
      {+4, 3, 1, 0},   // just below: a new row below
      {-10, 2, 0, 0},  // above the first row: stays in its row
      {+1, 2, 0, 0},   // within the row's own slack
  };
  for (const auto& theCase : cases) {
    TScene s;
    s.B->SetTop(s.RowTop(0) + theCase.Offset);
    EXPECT_EQ(s.Panel.RowCount(), theCase.Rows) << theCase.Offset;
    EXPECT_EQ(s.B->Row(), theCase.BRow) << theCase.Offset;
    EXPECT_EQ(s.A->Row(), theCase.ARow) << theCase.Offset;
    EXPECT_EQ(s.B->Top(), s.RowTop(s.B->Row())) << theCase.Offset;
  }
}

TEST_F(DockPanelMoveTest, DroppedIntoAnotherRowJoinsIt) {
  C->SetTop(RowTop(0) + 10);
  EXPECT_EQ(Panel.RowCount(), 1);
  EXPECT_EQ(C->Row(), 0);
  EXPECT_EQ(Panel.Rows().Items(0)->Count(), 3);
  EXPECT_EQ(C->Top(), 1);
  EXPECT_EQ(Panel.Height(), 28);
}

TEST_F(DockPanelMoveTest, AlongTheRowIntoGapsAndPastThePredecessor) {
  // Towards the end: the free space after B takes the move.
  B->SetLeft(150);
  EXPECT_EQ(B->Left(), 150);
  // Back towards the start: stopped by A and its margin.
  B->SetLeft(80);
  EXPECT_EQ(B->Left(), 80);
  // Within 5 pixels of A's start: B passes A.
  B->SetLeft(A->Left() + 3);
  TRowCollectionItem& row = *Panel.Rows().Items(0);
  EXPECT_EQ(row.ToolBar(0), B);
  EXPECT_EQ(row.ToolBar(1), A);
  EXPECT_EQ(B->Left(), 3);
  EXPECT_EQ(A->Left(), 65);
  // The first toolbar never leaves the row's start margin.
  B->SetLeft(-20);
  EXPECT_EQ(B->Left(), 3);
}

TEST_F(DockPanelMoveTest, RowsRefuseToolBarsTheyDoNotHold) {
  int left = 10, width = 60;
  EXPECT_THROW(Panel.Rows().Items(0)->SetToolBarLeftAndWidth(C, left, width), Exception);
  EXPECT_EQ(left, 10);
  EXPECT_EQ(C->Row(), 1);
}

}  // namespace
