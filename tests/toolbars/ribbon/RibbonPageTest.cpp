// A ribbon page's toolbars: listed as they become its children, placed side
// by side 3 px apart and from the edges, and left alone while placing is off.
#include <gtest/gtest.h>

#include <vector>

#include "platform/vcl/forms/Forms.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/pager/VadToolBarPager.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;

namespace {

class RibbonPageTest : public testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(0, 0, 700, 300);
    Pager.SetParent(&Form);
    Pager.SetAlign(alNone);
    Pager.SetBounds(0, 0, 600, 149);
    Pager.AddVadPage(&Page);
    Pager.SetActivePageIndex(0);
  }
  // Toolbars of the given widths, made children of the page.
  std::vector<TVadToolBar*> AddToolBars(std::initializer_list<int> widths) {
    std::vector<TVadToolBar*> bars;
    for (int w : widths) {
      auto* bar = new TVadToolBar(&Form);
      bar->SetAutoSize(false);
      bar->SetWidth(w);
      bar->SetParent(&Page);
      bars.push_back(bar);
    }
    return bars;
  }
  // The lefts the toolbars take when placed in the given order (toolbars size themselves).
  static std::vector<int> Placed(const std::vector<TVadToolBar*>& order) {
    std::vector<int> result;
    int x = 3;
    for (TVadToolBar* bar : order) {
      result.push_back(x);
      x += bar->Width() + 3;
    }
    return result;
  }
  static std::vector<int> Lefts(const std::vector<TVadToolBar*>& bars) {
    std::vector<int> result;
    for (TVadToolBar* bar : bars) result.push_back(bar->Left());
    return result;
  }

  TForm Form{nullptr};
  TVadToolBarPager& Pager = *new TVadToolBarPager(&Form);
  TVadPage& Page = *new TVadPage(&Form);
};

TEST_F(RibbonPageTest, ChildToolBarsAreListedAndPlacedSideBySide) {
  auto bars = AddToolBars({100, 60, 80});
  ASSERT_EQ(Page.VadToolBarCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Page.VadToolBars(i), bars[i]);
    EXPECT_EQ(bars[i]->Top(), 3);
    EXPECT_EQ(bars[i]->Height(), Page.Height() - 6);
    EXPECT_FALSE(bars[i]->ShowRightHandle());
    EXPECT_EQ(bars[i]->CaptionPosition(), cpBottom);
  }
  EXPECT_EQ(Lefts(bars), Placed(bars));
  EXPECT_EQ(Page.VadToolBars(3), nullptr);
  // A toolbar on a page takes its styler from the pager.
  EXPECT_TRUE(Page.InPager());
  EXPECT_EQ(Page.HostToolBarStyler(), Pager.CurrentStyler());
}

TEST_F(RibbonPageTest, AHiddenToolBarTakesNoRoom) {
  auto bars = AddToolBars({100, 60, 80});
  bars[1]->SetVisible(false);
  Page.UpdateToolBarPositions();
  EXPECT_EQ(bars[2]->Left(), Placed({bars[0], bars[2]})[1]);
}

TEST_F(RibbonPageTest, ListOperationsIgnoreDuplicatesAndBadIndexes) {
  auto bars = AddToolBars({100, 60});
  EXPECT_EQ(Page.AddVadToolBar(nullptr), -1);
  EXPECT_EQ(Page.AddVadToolBar(bars[0]), -1);
  Page.MoveVadToolBar(0, 5);
  EXPECT_EQ(Page.VadToolBars(0), bars[0]);
  Page.MoveVadToolBar(1, 0);
  EXPECT_EQ(Lefts({bars[1], bars[0]}), Placed({bars[1], bars[0]}));
  TVadToolBar* made = Page.CreateVadToolBar();
  EXPECT_EQ(Page.IndexOfVadToolBar(made), 2);
  EXPECT_EQ(made->Text(), u"Untitled");
  EXPECT_EQ(made->Left(), Placed({bars[1], bars[0], made})[2]);
  Page.RemoveVadToolBar(bars[0]);
  EXPECT_EQ(bars[0]->Parent(), nullptr);
  EXPECT_EQ(Page.VadToolBarCount(), 2);
  delete bars[1];
  EXPECT_EQ(Page.VadToolBarCount(), 1);
  delete bars[0];
}

// A toolbar's own handler that takes it off the page while it is being put on
// the page leaves the move to end: the toolbar stays the page's child.
TEST_F(RibbonPageTest, RemovingAToolBarWhileItMovesOntoThePageKeepsItThere) {
  auto* bar = new TVadToolBar(&Form);
  bar->SetAutoSize(false);
  bar->SetWidth(100);
  int removals = 0;
  bar->OnResize = [&](TPersistent*) {
    if (!bar->ChangingParent() || Page.IndexOfVadToolBar(bar) < 0) return;
    ++removals;
    Page.RemoveVadToolBar(bar);
  };
  bar->SetParent(&Page);
  EXPECT_GE(removals, 1);
  EXPECT_EQ(bar->Parent(), &Page);
  EXPECT_FALSE(bar->ChangingParent());
  EXPECT_EQ(Page.IndexOfVadToolBar(bar), -1);
  delete bar;
}

TEST_F(RibbonPageTest, PlacingWaitsForAutoPositionAndTheUpdateBracket) {
  auto bars = AddToolBars({100, 60});
  const std::vector<TVadToolBar*> swapped{bars[1], bars[0]};
  Page.SetAutoPosition(false);
  Page.MoveVadToolBar(1, 0);
  EXPECT_EQ(Lefts(bars), Placed(bars));
  Page.SetAutoPosition(true);
  EXPECT_EQ(Lefts(swapped), Placed(swapped));

  Page.BeginUpdate();
  Page.MoveVadToolBar(1, 0);
  EXPECT_EQ(Lefts(swapped), Placed(swapped));
  Page.EndUpdate();
  EXPECT_EQ(Lefts(bars), Placed(bars));

  // A hidden page neither counts nor ends a bracket.
  Pager.AddVadPage(u"Other");
  Pager.SetActivePageIndex(1);
  ASSERT_FALSE(Page.Visible());
  Page.BeginUpdate();
  Page.MoveVadToolBar(1, 0);
  EXPECT_EQ(Lefts(swapped), Placed(swapped));
}

TEST_F(RibbonPageTest, ACloneBorrowsTheToolBarsAndGivesThemBack) {
  auto bars = AddToolBars({100, 60});
  Page.SetCaption(u"Home");
  TForm popup{nullptr};
  EXPECT_EQ(Page.CreateClone(nullptr), nullptr);
  TVadPage* clone = Page.CreateClone(&popup);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->Parent(), &popup);
  EXPECT_EQ(clone->SelfClone(), &Page);
  EXPECT_EQ(Page.SelfClone(), clone);
  EXPECT_EQ(clone->VadToolBarPager(), &Pager);
  EXPECT_EQ(Pager.VadPageCount(), 1) << "the clone is not one of the pager's pages";
  EXPECT_EQ(clone->Caption(), u"Home");
  EXPECT_EQ(clone->Width(), Page.Width());
  const int captionHeight = Pager.Caption()->Visible() ? Pager.Caption()->Height() : 0;
  EXPECT_EQ(clone->Height(),
            Pager.ExpandedHeight() - captionHeight - Pager.TabSettings()->Height() - Pager.PageInset() - 1);
  // The toolbars live on the clone, placed there; the page keeps its list and stops placing.
  EXPECT_EQ(Page.VadToolBarCount(), 2);
  EXPECT_EQ(clone->VadToolBarCount(), 2);
  for (TVadToolBar* bar : bars) EXPECT_EQ(bar->Parent(), clone);
  EXPECT_EQ(Lefts(bars), Placed(bars));
  EXPECT_EQ(bars[0]->Height(), clone->Height() - 6);
  EXPECT_FALSE(Page.AutoPosition());

  Page.FreeClone();
  for (TVadToolBar* bar : bars) EXPECT_EQ(bar->Parent(), &Page);
  EXPECT_EQ(Page.VadToolBarCount(), 2);
  EXPECT_EQ(Page.SelfClone(), nullptr);
  EXPECT_TRUE(Page.AutoPosition());
  EXPECT_EQ(bars[0]->Height(), Page.Height() - 6);

  // A clone freed with its window gives the toolbars back first.
  delete Page.CreateClone(&popup);
  for (TVadToolBar* bar : bars) EXPECT_EQ(bar->Parent(), &Page);
  EXPECT_EQ(Page.SelfClone(), nullptr);
  EXPECT_EQ(Page.VadToolBarCount(), 2);
}

}  // namespace
