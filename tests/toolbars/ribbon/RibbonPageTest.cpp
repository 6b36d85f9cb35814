// A ribbon page's toolbars: listed as they become its children, placed side
// by side 3 px apart and from the edges, and left alone while placing is off.
#include <gtest/gtest.h>

#include <vector>

#include "platform/vcl/forms/Forms.h"
#include "toolbars/ribbon/VadPage.h"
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
  std::vector<TVadToolBar*> AddToolBars(std::initializer_list<int> Widths) {
    std::vector<TVadToolBar*> Bars;
    for (int W : Widths) {
      auto* Bar = new TVadToolBar(&Form);
      Bar->SetAutoSize(false);
      Bar->SetWidth(W);
      Bar->SetParent(&Page);
      Bars.push_back(Bar);
    }
    return Bars;
  }
  // The lefts the toolbars take when placed in the given order (toolbars size themselves).
  static std::vector<int> Placed(const std::vector<TVadToolBar*>& Order) {
    std::vector<int> Result;
    int X = 3;
    for (TVadToolBar* Bar : Order) {
      Result.push_back(X);
      X += Bar->Width() + 3;
    }
    return Result;
  }
  static std::vector<int> Lefts(const std::vector<TVadToolBar*>& Bars) {
    std::vector<int> Result;
    for (TVadToolBar* Bar : Bars) Result.push_back(Bar->Left());
    return Result;
  }

  TForm Form{nullptr};
  TVadToolBarPager& Pager = *new TVadToolBarPager(&Form);
  TVadPage& Page = *new TVadPage(&Form);
};

TEST_F(RibbonPageTest, ChildToolBarsAreListedAndPlacedSideBySide) {
  auto Bars = AddToolBars({100, 60, 80});
  ASSERT_EQ(Page.VadToolBarCount(), 3);
  for (int I = 0; I < 3; ++I) {
    EXPECT_EQ(Page.VadToolBars(I), Bars[I]);
    EXPECT_EQ(Bars[I]->Top(), 3);
    EXPECT_EQ(Bars[I]->Height(), Page.Height() - 6);
    EXPECT_FALSE(Bars[I]->ShowRightHandle());
    EXPECT_EQ(Bars[I]->CaptionPosition(), cpBottom);
  }
  EXPECT_EQ(Lefts(Bars), Placed(Bars));
  EXPECT_EQ(Page.VadToolBars(3), nullptr);
  // A toolbar on a page takes its styler from the pager.
  EXPECT_TRUE(Page.InPager());
  EXPECT_EQ(Page.HostToolBarStyler(), Pager.CurrentStyler());
}

TEST_F(RibbonPageTest, AHiddenToolBarTakesNoRoom) {
  auto Bars = AddToolBars({100, 60, 80});
  Bars[1]->SetVisible(false);
  Page.UpdateToolBarPositions();
  EXPECT_EQ(Bars[2]->Left(), Placed({Bars[0], Bars[2]})[1]);
}

TEST_F(RibbonPageTest, ListOperationsIgnoreDuplicatesAndBadIndexes) {
  auto Bars = AddToolBars({100, 60});
  EXPECT_EQ(Page.AddVadToolBar(nullptr), -1);
  EXPECT_EQ(Page.AddVadToolBar(Bars[0]), -1);
  Page.MoveVadToolBar(0, 5);
  EXPECT_EQ(Page.VadToolBars(0), Bars[0]);
  Page.MoveVadToolBar(1, 0);
  EXPECT_EQ(Lefts({Bars[1], Bars[0]}), Placed({Bars[1], Bars[0]}));
  TVadToolBar* Made = Page.CreateVadToolBar();
  EXPECT_EQ(Page.IndexOfVadToolBar(Made), 2);
  EXPECT_EQ(Made->Text(), u"Untitled");
  EXPECT_EQ(Made->Left(), Placed({Bars[1], Bars[0], Made})[2]);
  Page.RemoveVadToolBar(Bars[0]);
  EXPECT_EQ(Bars[0]->Parent(), nullptr);
  EXPECT_EQ(Page.VadToolBarCount(), 2);
  delete Bars[1];
  EXPECT_EQ(Page.VadToolBarCount(), 1);
  delete Bars[0];
}

TEST_F(RibbonPageTest, PlacingWaitsForAutoPositionAndTheUpdateBracket) {
  auto Bars = AddToolBars({100, 60});
  const std::vector<TVadToolBar*> Swapped{Bars[1], Bars[0]};
  Page.SetAutoPosition(false);
  Page.MoveVadToolBar(1, 0);
  EXPECT_EQ(Lefts(Bars), Placed(Bars));
  Page.SetAutoPosition(true);
  EXPECT_EQ(Lefts(Swapped), Placed(Swapped));

  Page.BeginUpdate();
  Page.MoveVadToolBar(1, 0);
  EXPECT_EQ(Lefts(Swapped), Placed(Swapped));
  Page.EndUpdate();
  EXPECT_EQ(Lefts(Bars), Placed(Bars));

  // A hidden page neither counts nor ends a bracket.
  Pager.AddVadPage(u"Other");
  Pager.SetActivePageIndex(1);
  ASSERT_FALSE(Page.Visible());
  Page.BeginUpdate();
  Page.MoveVadToolBar(1, 0);
  EXPECT_EQ(Lefts(Swapped), Placed(Swapped));
}

TEST_F(RibbonPageTest, ACloneBorrowsTheToolBarsAndGivesThemBack) {
  auto Bars = AddToolBars({100, 60});
  Page.SetCaption(u"Home");
  TForm Popup{nullptr};
  EXPECT_EQ(Page.CreateClone(nullptr), nullptr);
  TVadPage* Clone = Page.CreateClone(&Popup);
  ASSERT_NE(Clone, nullptr);
  EXPECT_EQ(Clone->Parent(), &Popup);
  EXPECT_EQ(Clone->SelfClone(), &Page);
  EXPECT_EQ(Page.SelfClone(), Clone);
  EXPECT_EQ(Clone->VadToolBarPager(), &Pager);
  EXPECT_EQ(Pager.VadPageCount(), 1) << "the clone is not one of the pager's pages";
  EXPECT_EQ(Clone->Caption(), u"Home");
  EXPECT_EQ(Clone->Width(), Page.Width());
  const int CaptionHeight = Pager.Caption()->Visible() ? Pager.Caption()->Height() : 0;
  EXPECT_EQ(Clone->Height(),
            Pager.ExpandedHeight() - CaptionHeight - Pager.TabSettings()->Height() - Pager.PageInset() - 1);
  // The toolbars live on the clone, placed there; the page keeps its list and stops placing.
  EXPECT_EQ(Page.VadToolBarCount(), 2);
  EXPECT_EQ(Clone->VadToolBarCount(), 2);
  for (TVadToolBar* Bar : Bars) EXPECT_EQ(Bar->Parent(), Clone);
  EXPECT_EQ(Lefts(Bars), Placed(Bars));
  EXPECT_EQ(Bars[0]->Height(), Clone->Height() - 6);
  EXPECT_FALSE(Page.AutoPosition());

  Page.FreeClone();
  for (TVadToolBar* Bar : Bars) EXPECT_EQ(Bar->Parent(), &Page);
  EXPECT_EQ(Page.VadToolBarCount(), 2);
  EXPECT_EQ(Page.SelfClone(), nullptr);
  EXPECT_TRUE(Page.AutoPosition());
  EXPECT_EQ(Bars[0]->Height(), Page.Height() - 6);

  // A clone freed with its window gives the toolbars back first.
  delete Page.CreateClone(&Popup);
  for (TVadToolBar* Bar : Bars) EXPECT_EQ(Bar->Parent(), &Page);
  EXPECT_EQ(Page.SelfClone(), nullptr);
  EXPECT_EQ(Page.VadToolBarCount(), 2);
}

}  // namespace
