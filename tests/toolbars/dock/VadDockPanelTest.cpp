// The dock panel hosting toolbars in rows: its thickness, a full-size toolbar,
// rows opening and closing as toolbars come, go, hide and show, elastic
// arranging, refused parents, its styler, and rows built after streaming.
#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/dock/VadDockPanel.h"
#include "toolbars/menus/VadMenus.h"

using namespace vad_toolbar;

namespace {

// Form owns the panel and the toolbars and frees whatever a test leaves. Form is declared before
// Panel because the panel's constructor needs it. A test may delete the panel itself, after which
// the Panel reference must not be used.
class DockPanelTest : public testing::Test {
 protected:
  void SetUp() override {
    Form.SetClientWidth(300);
    Form.SetClientHeight(200);
    Panel.SetName(u"Panel");
    Panel.SetParent(&Form);
    Form.Show();
  }
  // FullSize is set before the parent, so the panel already knows it when it picks a row. While
  // the panel is not locked, each toolbar docked this way opens a row of its own; tests that need
  // a shared row call MoveToolBarToRow afterwards.
  TVadToolBar& Docked(const char16_t* name, bool fullSize = false) {
    auto& toolBar = *new TVadToolBar(&Form);
    toolBar.SetName(name);
    toolBar.SetFullSize(fullSize);
    toolBar.SetParent(&Panel);
    return toolBar;
  }
  // Puts a toolbar at exact bounds without the row logic answering it as a move. AutoSize is off
  // so the width stays as given, and the limits come before SetBounds because the constraints
  // clamp the width: B's 220 below needs its old maximum of 182 raised to 300 first.
  void SetRun(TVadCustomToolBar& t, int left, int width, int min, int max) {
    t.SetAutoSize(false);
    t.SetAllowBoundChange(true);
    t.Constraints()->SetMinWidth(min);
    t.Constraints()->SetMaxWidth(max);
    t.SetBounds(left, t.Top(), width, t.Height());
    t.SetAllowBoundChange(false);
  }

  TForm Form{nullptr};
  TVadDockPanel& Panel = *new TVadDockPanel(&Form);
};

TEST_F(DockPanelTest, EmptyPanelThicknessFollowsMinimumSize) {
  EXPECT_EQ(Panel.Width(), 300);
  EXPECT_EQ(Panel.Height(), 3);
  EXPECT_EQ(Panel.RowCount(), 0);
  // Zero and negative sizes are ignored without an exception, and the default of 3 stays.
  for (int refused : {0, -4}) Panel.SetMinimumSize(refused);
  EXPECT_EQ(Panel.MinimumSize(), 3);
  Panel.SetMinimumSize(9);
  EXPECT_EQ(Panel.Height(), 9);
  Panel.SetAlign(daLeft);
  EXPECT_EQ(Panel.Align(), daLeft);
  // The panel's own Align hides the one in TControl and uses another enumeration, so the cast is
  // needed to see that the base alignment followed.
  EXPECT_EQ(static_cast<TControl&>(Panel).Align(), alLeft);
  EXPECT_EQ(Panel.Version(), u"6.3.3.2");
}

TEST_F(DockPanelTest, FullSizeToolBarSpansItsOwnRow) {
  TVadToolBar& full = Docked(u"Full", true);
  EXPECT_EQ(full.Left(), 3);
  // The 300-pixel panel less a margin of 3 at both ends. Equal minimum and maximum constraints
  // then pin the toolbar to that width.
  EXPECT_EQ(full.Width(), 294);
  EXPECT_EQ(full.Top(), 1);
  EXPECT_EQ(full.Constraints()->MinWidth(), 294);
  EXPECT_EQ(full.Constraints()->MaxWidth(), 294);
  TVadToolBar& other = Docked(u"Other");
  // A row holding a full-size toolbar takes no other, which is why Other lands in row 1 at 1 + 27
  // = 28.
  EXPECT_FALSE(Panel.Rows().Items(0)->IsAllowed(&other));
  EXPECT_EQ(Panel.RowCount(), 2);
  EXPECT_EQ(other.Row(), 1);
  // Rows touch: the second starts at the first one's bottom.
  EXPECT_EQ(Panel.Rows().Items(1)->RowRect().Top, Panel.Rows().Items(0)->RowRect().Bottom);
  EXPECT_EQ(other.Top(), 28);
  EXPECT_EQ(Panel.Height(), 1 + 27 + 27);
  EXPECT_EQ(Panel.VadToolBarCount(), 2);
}

TEST_F(DockPanelTest, RowsComeAndGoWithTheirToolBars) {
  TVadToolBar& a = Docked(u"A");
  TVadToolBar& b = Docked(u"B");
  TVadToolBar& c = Docked(u"C");
  ASSERT_EQ(Panel.RowCount(), 3);
  // B was alone in row 1, so that row closes and C moves up from row 2 to row 1. B follows A after
  // a 2-pixel space: 3 + 60 + 2 = 65.
  Panel.Rows().MoveToolBarToRow(&b, 0);
  EXPECT_EQ(Panel.RowCount(), 2);
  EXPECT_EQ(b.Row(), 0);
  EXPECT_EQ(c.Row(), 1);
  EXPECT_EQ(b.Left(), a.Left() + a.Width() + 2);
  // Two rows are left, so index 2 is one past the end. MoveToolBarToRow raises for it instead of
  // opening a row.
  EXPECT_THROW(Panel.Rows().MoveToolBarToRow(&b, 2), Exception);
  EXPECT_THROW(Panel.Rows().MoveToolBarToRow(&b, -1), Exception);
  // Hiding takes C out of the rows; showing brings it back in a row.
  c.SetVisible(false);
  EXPECT_EQ(Panel.RowCount(), 1);
  ASSERT_EQ(Panel.HiddenToolBars().Count(), 1);
  c.SetVisible(true);
  EXPECT_EQ(Panel.HiddenToolBars().Count(), 0);
  EXPECT_EQ(Panel.RowCount(), 2);
  // The result is the index of the row that holds the toolbar, not a yes or no.
  EXPECT_EQ(Panel.Rows().IsToolBarAlreadyAdded(&c), 1);
  // A thicker toolbar makes its row thicker.
  c.SetAllowBoundChange(true);
  c.SetHeight(30);
  c.SetAllowBoundChange(false);
  // The height was changed with AllowBoundChange on, so the rows are measured again explicitly.
  // The row reports 30 but takes 31 of the panel, because one pixel separates rows: 28 + 31 = 59.
  Panel.UpdateRowRects();
  EXPECT_EQ(Panel.Rows().Items(1)->Height(), 30);
  EXPECT_EQ(Panel.Height(), 28 + 31);
  delete &c;
  EXPECT_EQ(Panel.RowCount(), 1);
  EXPECT_EQ(Panel.VadToolBarCount(), 2);
  // Undocking to the form leaves the panel's lists and rows.
  a.SetParent(&Form);
  EXPECT_EQ(Panel.VadToolBarCount(), 1);
  EXPECT_EQ(Panel.Rows().Items(0)->Count(), 1);
  EXPECT_EQ(Panel.Height(), 28);
}

TEST_F(DockPanelTest, ArrangingHandsFreeSpaceToToolBarsThatCanGrow) {
  TVadToolBar& a = Docked(u"A");
  TVadToolBar& b = Docked(u"B");
  Panel.Rows().MoveToolBarToRow(&b, 0);
  // A 10 below its maximum, B at its maximum with 10 free pixels after it.
  SetRun(a, 3, 100, 50, 110);
  SetRun(b, 105, 182, 50, 182);
  TRowCollectionItem& row = *Panel.Rows().Items(0);
  // With no next toolbar the gap runs to the row's usable end, 299 - 2 = 297. B ends at 105 + 182
  // = 287, which leaves 10.
  EXPECT_EQ(row.GetGap(&b, nullptr), 10);
  EXPECT_TRUE(row.IsArrangeNeeded());
  // B cannot grow, so A takes the 10 pixels and reaches its maximum of 110. B then starts at 3 +
  // 110 + 2 = 115 and ends exactly at 297, leaving nothing to arrange.
  row.ArrangeToolBars();
  EXPECT_EQ(a.Width(), 110);
  EXPECT_EQ(b.Left(), 115);
  EXPECT_FALSE(row.IsArrangeNeeded());
  // Overlapping the row's end: B shrinks towards its minimum.
  SetRun(b, 115, 220, 50, 300);
  row.ArrangeToolBars();
  EXPECT_EQ(b.Left() + b.Width(), 299 - 2);
  EXPECT_EQ(a.Left(), 3);
}

TEST_F(DockPanelTest, PanelsAreNotNested) {
  auto& inner = *new TVadDockPanel(&Form);
  TVadToolBar& toolBar = Docked(u"Host");
  // The second parent is a toolbar docked in a panel, so nesting is refused at one remove as well.
  // The parent must still be null after the exception, so the refusal comes before anything is
  // attached.
  for (TWinControl* parent : {static_cast<TWinControl*>(&Panel), static_cast<TWinControl*>(&toolBar)}) {
    try {
      inner.SetParent(parent);
      ADD_FAILURE() << "accepted";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), u"Invalid Parent");
    }
    EXPECT_EQ(inner.Parent(), nullptr);
  }
}

TEST_F(DockPanelTest, StylerGivesTheDockColourAndIsForgottenWhenFreed) {
  auto* styler = new TCustomVadToolBarStyler(&Form);
  styler->DockColor()->SetColor(TColor(0x123456));
  TVadToolBar& toolBar = Docked(u"Styled");
  // The toolbar was docked before the styler was set, so the panel has to hand it on to toolbars
  // it already holds.
  Panel.SetToolBarStyler(styler);
  EXPECT_EQ(Panel.CurrentToolBarStyler(), styler);
  EXPECT_EQ(toolBar.ToolBarStyler(), styler);
  styler->NotifyChange(1);
  EXPECT_EQ(Panel.Color(), TColor(0x123456));
  // The panel's popup menu paints with the styler's menu styler, also when it is set later.
  auto* menu = new TVadPopupMenu(&Form);
  Panel.SetPopupMenu(menu);
  EXPECT_EQ(menu->GetMenuStyler(), styler->CurrentVadMenuStyler());
  auto* other = new TCustomVadToolBarStyler(&Form);
  other->SetName(u"Other");
  Panel.SetToolBarStyler(other);
  EXPECT_EQ(menu->GetMenuStyler(), other->CurrentVadMenuStyler());
  Panel.SetToolBarStyler(styler);
  // ToolBarStyler is the assigned one and becomes null, while CurrentToolBarStyler falls back to
  // another and is never null here. The menu and the docked toolbar must move to a remaining
  // styler too.
  delete styler;
  EXPECT_EQ(Panel.ToolBarStyler(), nullptr);
  EXPECT_NE(Panel.CurrentToolBarStyler(), nullptr);
  EXPECT_EQ(menu->GetMenuStyler(), Panel.CurrentToolBarStyler()->CurrentVadMenuStyler());
  EXPECT_NE(toolBar.ToolBarStyler(), nullptr);
  // Lets pending messages, painting among them, run after the styler is gone.
  Application->ProcessMessages();
}

TEST_F(DockPanelTest, FreedPanelIsForgottenByItsToolBars) {
  TVadToolBar& toolBar = Docked(u"Left");
  ASSERT_NE(toolBar.LastDock(), nullptr);
  // The toolbar has left the panel's list but still remembers it as LastDock, so freeing the panel
  // must also clear the memory of toolbars it no longer holds.
  toolBar.SetParent(&Form);
  delete &Panel;
  EXPECT_EQ(toolBar.LastDock(), nullptr);
  EXPECT_EQ(toolBar.VadDockPanel(), nullptr);
}

// The toolbars are listed as Right, Lower, Left, so taking them in stream order would give the
// wrong rows. Sorted by Top and then Left they come as Left (1, 3), Right (1, 120) and Lower (20,
// 3). A row from 1 to 27 has its middle at 14, and Lower's 20 lies below it.
const char16_t* const kDesignedPanel =
    uR"(object DockForm: TForm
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

// Left and Right designed side by side share the first row; Lower, whose Top
// lies below the middle of that row, opens the second.
TEST(DockPanelLoading, StreamedToolBarsKeepTheirDesignedRowsByTopThenLeft) {
  RegisterToolBarClasses();
  RegisterDockPanelClasses();
  auto form = toolbar_tests::ShowTextForm(kDesignedPanel);
  auto& panel = *static_cast<TVadDockPanel*>(form->FindComponent(u"Panel"));
  ASSERT_EQ(panel.RowCount(), 2);
  const std::vector<std::vector<String>> rows = {{u"Left", u"Right"}, {u"Lower"}};
  for (int r = 0; r < 2; ++r) {
    // The count is asserted first, because the inner loop uses the same index on the expected
    // names.
    ASSERT_EQ(panel.Rows().Items(r)->Count(), static_cast<int>(rows[r].size()));
    for (int i = 0; i < panel.Rows().Items(r)->Count(); ++i) {
      EXPECT_EQ(panel.Rows().Items(r)->ToolBar(i)->Name(), rows[r][i]) << r;
      EXPECT_EQ(panel.Rows().Items(r)->ToolBar(i)->Row(), r);
    }
  }
  EXPECT_TRUE(panel.PropertiesLoaded());
  // The height follows the rows built after loading, 55, and not the designed 40.
  EXPECT_EQ(panel.Height(), 1 + 2 * 27);
}

// The height of 28 is exactly one row (1 + 27), and Full already fills that row.
const char16_t* const kLockedPanel =
    uR"(object LockedForm: TForm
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
  auto form = toolbar_tests::ShowTextForm(kLockedPanel);
  auto& panel = *static_cast<TVadDockPanel*>(form->FindComponent(u"Panel"));
  ASSERT_EQ(panel.RowCount(), 1);
  auto& refused = *new TVadToolBar(form.get());
  // The single row refuses company and the locked height rules out a second one, so FindAllowedRow
  // gives -1. SetParent does not raise; the toolbar is simply left without a dock panel, and the
  // panel's rows and list stay as they were.
  refused.SetParent(&panel);
  EXPECT_EQ(refused.VadDockPanel(), nullptr);
  EXPECT_EQ(panel.FindAllowedRow(&refused), -1);
  EXPECT_EQ(panel.RowCount(), 1);
  EXPECT_EQ(panel.VadToolBarCount(), 1);
}

}  // namespace

namespace {

// A left panel has columns: thickness is the width, toolbars turn vertical.
TEST(DockPanelColumns, LeftPanelStacksColumnsAndTurnsItsToolBars) {
  TForm form(nullptr);
  form.SetClientWidth(300);
  form.SetClientHeight(200);
  auto& panel = *new TVadDockPanel(&form);
  panel.SetName(u"Column");
  panel.SetAlign(daLeft);
  panel.SetParent(&form);
  form.Show();
  EXPECT_EQ(panel.Width(), 3);
  auto& lone = *new TVadToolBar(&form);
  lone.SetParent(&panel);
  EXPECT_EQ(lone.Position(), daLeft);
  EXPECT_EQ(lone.Width(), 26);
  EXPECT_EQ(lone.Left(), 1);
  // A lone toolbar of a column starts at the column's far end.
  const TRect column = panel.Rows().Items(0)->RowRect();
  EXPECT_EQ(column.Bottom, panel.Height() - 1);
  // The panel is 200 high, so the column ends at 199 and the toolbar at 197, the same 2-pixel end
  // margin as in a horizontal row.
  EXPECT_EQ(lone.Top() + lone.Height(), column.Bottom - 2);
  auto& full = *new TVadToolBar(&form);
  full.SetFullSize(true);
  full.SetParent(&panel);
  EXPECT_EQ(full.Left(), 28);
  EXPECT_EQ(full.Top(), 3);
  // The full-size rule turned upright: a margin of 3 at both ends, here 200 - 6 = 194.
  EXPECT_EQ(full.Height(), panel.Height() - 6);
  // Columns keep the panel's side margin after the last one.
  EXPECT_EQ(panel.Width(), 1 + 27 + 27 + 1);
}

}  // namespace
