// The ribbon pager's geometry: the band, tab row and page rectangles, the
// staged fitting of the tab row (spacing, margins, then tab widths in 5 px
// steps down to 24 px, and back when wider), the extra margins under a wide
// tab-group caption and the tab scroller's screens.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "tests/platform/vcl/support/QueuedInput.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/painting/VadToolBarPaintText.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/pager/VadToolBarPager.h"

using namespace vad_toolbar;

namespace {

// The tabs rect starts 64 px in (inset 4 + start margin 60) and ends 4 px before the right edge.
constexpr int kTabsLeft = 64;
int PagerWidthForTabs(int tabsWidth) { return tabsWidth + kTabsLeft + 4; }

class RibbonPagerLayoutTest : public testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(0, 0, 800, 300);
    Pager.SetParent(&Form);
    // Free of the form's alignment, so that each test sets the width it needs.
    Pager.SetAlign(alNone);
    // The row measured here ends at the inset; the small buttons' room has its own test.
    Pager.SetShowHelpButton(false);
    Pager.Update();
  }
  std::vector<TVadPage*> AddPages(int count) {
    std::vector<TVadPage*> pages;
    for (int i = 0; i < count; ++i) {
      pages.push_back(new TVadPage(&Form));
      pages.back()->SetCaption(String(1, char16_t(u'A' + i)));
      Pager.AddVadPage(pages.back());
    }
    return pages;
  }
  // Gives every tab the same measured content width and lays the row out in a tabs rect of TabsWidth.
  void FitTabs(int content, int tabsWidth) {
    for (int i = 0; i < Pager.VadPageCount(); ++i) {
      Pager.VadPages(i)->SetTabClientWidth(content);
      Pager.VadPages(i)->SetTabRealClientWidth(content);
    }
    Pager.PlaceTabs();
    Pager.SetWidth(PagerWidthForTabs(tabsWidth));
  }
  std::vector<int> TabWidths() const {
    std::vector<int> widths;
    for (int i = 0; i < Pager.VadPageCount(); ++i) widths.push_back(Pager.VadPages(i)->GetTabWidth());
    return widths;
  }
  // Each visible tab starts where the one before ended plus the spacing in force.
  void ExpectTabsInARow() const {
    const TRect tabs = Pager.GetTabsRect();
    int x = Pager.VadPages(0)->TabLeft();
    for (int i = 0; i < Pager.VadPageCount(); ++i) {
      const TRect t = Pager.TabRect(i);
      EXPECT_EQ(t.Left, x) << i;
      EXPECT_EQ(t.Top, tabs.Top);
      EXPECT_EQ(t.Bottom, tabs.Bottom);
      x = t.Right + Pager.CurrentTabSpacing();
    }
  }

  TForm Form{nullptr};
  TVadToolBarPager& Pager = *new TVadToolBarPager(&Form);
};

TEST_F(RibbonPagerLayoutTest, BandTabRowAndPageRectangles) {
  Pager.SetWidth(500);
  struct Case {
    bool CaptionVisible;
    TRect Caption, TabsArea, TabsRect, Page;
  };
  for (const Case& c : {Case{true, {0, 0, 500, 27}, {0, 26, 500, 52}, {64, 30, 496, 56}, {4, 52, 496, 144}},
                        Case{false, {-1, -1, -1, -1}, {0, 0, 500, 26}, {64, 4, 496, 30}, {4, 26, 496, 144}}}) {
    Pager.Caption()->SetVisible(c.CaptionVisible);
    EXPECT_EQ(Pager.CaptionRect(), c.Caption) << c.CaptionVisible;
    EXPECT_EQ(Pager.GetTabsArea(), c.TabsArea) << c.CaptionVisible;
    EXPECT_EQ(Pager.GetTabsRect(), c.TabsRect) << c.CaptionVisible;
    EXPECT_EQ(Pager.GetPageRect(), c.Page) << c.CaptionVisible;
  }
  Pager.SetPageLeftMargin(10);
  Pager.SetPageRightMargin(6);
  EXPECT_EQ(Pager.GetTabsRect(), TRect(74, 4, 490, 30));
  EXPECT_EQ(Pager.GetPageRect(), TRect(14, 26, 490, 144));
  Pager.TabScroller()->SetVisible(true);
  EXPECT_EQ(Pager.GetTabsRect().Right, 458);
  EXPECT_EQ(Pager.ScrollerRect(), TRect(460, 4, 492, 30));
}

TEST_F(RibbonPagerLayoutTest, TheTabRowEndsLeftOfTheHelpAndExpandCollapseButtons) {
  Pager.SetWidth(500);
  struct Case {
    bool Help, ExpandCollapse, Scroller;
    int TabsRight;
    const char* What;
  };
  const Case cases[] = {
      {false, false, false, 496, "no buttons: the inset only"},
      {true, false, false, 472, "the help button at 474..494"},
      {false, true, false, 472, "the expand/collapse button alone takes the help button's place"},
      {true, true, false, 451, "the expand/collapse button at 453..473, left of the help button"},
      {true, false, true, 438, "the scroller too ends left of the help button"},
      {false, false, true, 464, "the scroller alone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Pager.SetShowHelpButton(c.Help);
    Pager.SetShowExpandCollapsButton(c.ExpandCollapse);
    Pager.TabScroller()->SetVisible(c.Scroller);
    EXPECT_EQ(Pager.GetTabsRect().Right, c.TabsRight);
    int edge = Pager.Width();
    if (c.Help) edge = Pager.GetHelpButtonRect().Left;
    if (c.ExpandCollapse) edge = Pager.GetExpandCollapseButtonRect().Left;
    const int rowEnd = c.Scroller ? Pager.ScrollerRect().Right : Pager.GetTabsRect().Right;
    if (c.Help || c.ExpandCollapse) {
      EXPECT_EQ(rowEnd, edge - 2);
    }
  }
}

TEST_F(RibbonPagerLayoutTest, ShowingTheHelpButtonRefitsTheTabs) {
  AddPages(10);
  // 250 px hold the ten tabs squeezed to 22 px, 3 px apart (247 px); 24 px less for the help button do not.
  FitTabs(16, 250);
  ASSERT_EQ(Pager.TabScroller()->Max(), 0);
  Pager.SetShowHelpButton(true);
  ASSERT_NE(Pager.HelpButton(), nullptr);
  EXPECT_EQ(Pager.HelpButton()->BoundsRect(), Pager.GetHelpButtonRect());
  EXPECT_GT(Pager.TabScroller()->Max(), 0);
  ASSERT_NE(Pager.RightScrollButton(), nullptr);
  EXPECT_TRUE(Pager.RightScrollButton()->Visible());
  EXPECT_LT(Pager.RightScrollButton()->BoundsRect().Right, Pager.GetHelpButtonRect().Left);
  for (int i = 0; i < Pager.VadPageCount(); ++i)
    EXPECT_LT(Pager.VisibleTabRect(i).Right, Pager.GetHelpButtonRect().Left) << i;
  Pager.SetShowHelpButton(false);
  EXPECT_EQ(Pager.HelpButton(), nullptr);
  EXPECT_EQ(Pager.TabScroller()->Max(), 0);
  EXPECT_FALSE(Pager.RightScrollButton()->Visible());
}

TEST_F(RibbonPagerLayoutTest, PagesTakeThePageRectangle) {
  auto pages = AddPages(2);
  Pager.SetWidth(420);
  const TRect r = Pager.GetPageRect();
  for (TVadPage* page : pages) EXPECT_EQ(page->BoundsRect(), r);
}

TEST_F(RibbonPagerLayoutTest, AnInvisibleTabHasNoRectangleAndIsNeverHit) {
  auto pages = AddPages(3);
  Pager.SetWidth(500);
  const TRect second = Pager.TabRect(1);
  ASSERT_GT(second.Width(), 0);
  EXPECT_EQ(Pager.TabAtPos(second.Left + 1, second.Top + 1), 1);
  pages[1]->SetTabVisible(false);
  EXPECT_EQ(Pager.TabRect(1), TRect(-1, -1, -1, -1));
  for (int x = kTabsLeft; x < 496; ++x) EXPECT_NE(Pager.TabAtPos(x, second.Top + 1), 1) << x;
  EXPECT_EQ(Pager.TabRect(2).Left, Pager.TabRect(0).Right + Pager.CurrentTabSpacing());
  EXPECT_EQ(Pager.TabAtPos(0, 0), -1);
}

TEST_F(RibbonPagerLayoutTest, TabsAreMeasuredFromTheirCaptionsAndImages) {
  auto pages = AddPages(2);
  pages[1]->SetCaption(u"A much longer caption");
  EXPECT_GT(pages[1]->TabClientWidth(), pages[0]->TabClientWidth() + 50);
  const int before = pages[0]->TabRealClientWidth();
  TCustomImageList images(nullptr);
  images.SetSize(16, 16);
  Pager.SetImages(&images);
  pages[0]->SetImageIndex(0);
  EXPECT_EQ(pages[0]->TabRealClientWidth(), before + 18);
  EXPECT_EQ(pages[0]->GetTabWidth(), pages[0]->TabClientWidth() + 8);
  Pager.SetImages(nullptr);
}

TEST_F(RibbonPagerLayoutTest, AnOverlongRowLosesSpacingThenMarginsThenWidthFromTheWidestTabs) {
  AddPages(5);
  // Five 80 px tabs (72 + margins 4 + 4) and 4 px spacing need 416 px; 350 are there.
  FitTabs(72, 350);
  EXPECT_EQ(Pager.CurrentTabSpacing(), 3);
  EXPECT_EQ(Pager.CurrentTabLeftMargin(), 3);
  EXPECT_EQ(Pager.CurrentTabRightMargin(), 3);
  // 402 px at 78 px per tab: 52 px come off in 5 px steps, widest (first of equals) first.
  EXPECT_EQ(TabWidths(), (std::vector<int>{66, 68, 68, 68, 68}));
  ExpectTabsInARow();
  EXPECT_EQ(Pager.TabRect(4).Right, Pager.GetTabsRect().Right);
  EXPECT_EQ(Pager.TotalTabWidth(), 350);
}

TEST_F(RibbonPagerLayoutTest, TabsNeverShrinkBelowTwentyFourPixels) {
  AddPages(5);
  FitTabs(72, 100);
  for (int width : TabWidths()) EXPECT_EQ(width, 24);
  ExpectTabsInARow();
}

TEST_F(RibbonPagerLayoutTest, WideningGivesBackTabWidthBeforeSpacingAndMargins) {
  AddPages(5);
  FitTabs(72, 350);
  Pager.SetWidth(PagerWidthForTabs(370));
  EXPECT_EQ(Pager.TotalTabWidth(), 370);
  EXPECT_EQ(Pager.CurrentTabSpacing(), 3);
  EXPECT_EQ(Pager.CurrentTabLeftMargin(), 3);
  Pager.SetWidth(PagerWidthForTabs(500));
  EXPECT_EQ(TabWidths(), (std::vector<int>{80, 80, 80, 80, 80}));
  EXPECT_EQ(Pager.CurrentTabSpacing(), 4);
  EXPECT_EQ(Pager.CurrentTabLeftMargin(), 4);
  EXPECT_EQ(Pager.CurrentTabRightMargin(), 4);
  ExpectTabsInARow();
}

TEST_F(RibbonPagerLayoutTest, AnExactlyFittingRowWithShrunkGroupedTabsCountsAsRoomier) {
  auto pages = AddPages(3);
  TTabGroupItem* group = Pager.TabGroups()->Add();
  group->SetTabIndexStart(1);
  group->SetTabIndexEnd(2);
  FitTabs(40, 500);
  // The grouped second tab was measured 3 px wider than it is shown, and the row fits exactly.
  pages[1]->SetTabRealClientWidth(43);
  Pager.SetWidth(PagerWidthForTabs(Pager.TotalTabWidth()));
  EXPECT_EQ(pages[1]->TabClientWidth(), 43);
}

TEST_F(RibbonPagerLayoutTest, AGroupCaptionFortyPixelsTooWideWidensEachOfItsThreeTabsBySix) {
  auto pages = AddPages(3);
  Pager.SetWidth(700);
  TTabGroupItem* group = Pager.TabGroups()->Add();
  group->SetTabIndexStart(0);
  group->SetTabIndexEnd(2);
  Pager.ResetTabFitting();
  ASSERT_EQ(group->TabExtraXMargin(), 0);
  const int plain = Pager.GetTabGroupRect(0).Width();
  const int before = pages[1]->GetTabWidth();

  group->SetCaption(u"Picture Tools Format Arrange Size");
  TBitmap bitmap;
  bitmap.SetSize(1, 1);
  const int needed = MeasureOutlinedText(bitmap.Canvas(), group->Caption(), u"",
                                         Pager.CurrentStyler()->GroupAppearance()->Font(), Pager.AntiAlias()) +
                     26;
  // An image on the first tab makes the group exactly 40 px narrower than its caption needs.
  const int imageWidth = needed - 40 - plain - 2;
  ASSERT_GT(imageWidth, 0);
  TCustomImageList images(nullptr);
  images.SetSize(imageWidth, 16);
  Pager.SetImages(&images);
  pages[0]->SetImageIndex(0);
  EXPECT_EQ(group->TabExtraXMargin(), 6);
  EXPECT_EQ(group->TabCurrentExtraXMargin(), 6);
  EXPECT_EQ(pages[1]->GetTabWidth(), before + 12);
  Pager.SetImages(nullptr);
}

TEST_F(RibbonPagerLayoutTest, TenTabsOfWhichFourFitMakeThreeScreens) {
  AddPages(10);
  // 22 px tabs 3 px apart: four fit in 110 px.
  FitTabs(16, 110);
  EXPECT_EQ(Pager.TabScroller()->Max(), 2);
  EXPECT_EQ(Pager.TabScroller()->Position(), 0);
  ASSERT_NE(Pager.RightScrollButton(), nullptr);
  EXPECT_TRUE(Pager.RightScrollButton()->Visible());
  EXPECT_TRUE(Pager.LeftScrollButton() == nullptr || !Pager.LeftScrollButton()->Visible());

  const TRect tabs = Pager.GetTabsRect();
  EXPECT_EQ(Pager.ScrollTabs(1), 1);
  EXPECT_EQ(Pager.StartTabIndex(), 4);
  EXPECT_EQ(Pager.TabRect(4).Left, tabs.Left);
  // Of the scrolled row only what lies in the tabs rect is visible.
  EXPECT_EQ(Pager.VisibleTabRect(3), TRect(-1, -1, -1, -1));
  EXPECT_EQ(Pager.VisibleTabRect(4), Pager.TabRect(4));
  EXPECT_GT(Pager.TabRect(8).Right, tabs.Right);
  EXPECT_EQ(Pager.VisibleTabRect(8).Right, tabs.Right);
  ASSERT_NE(Pager.LeftScrollButton(), nullptr);
  EXPECT_TRUE(Pager.LeftScrollButton()->Visible());

  // The last screen starts where the last tab ends at the row's right edge.
  EXPECT_EQ(Pager.ScrollTabs(5), 1);
  EXPECT_EQ(Pager.TabScroller()->Position(), 2);
  EXPECT_LE(Pager.TabRect(9).Right, tabs.Right);
  EXPECT_GT(Pager.TabRect(9).Right + Pager.CurrentTabSpacing() + 22, tabs.Right);
  EXPECT_FALSE(Pager.RightScrollButton()->Visible());

  EXPECT_EQ(Pager.ScrollTabs(-5), -2);
  EXPECT_EQ(Pager.TabScroller()->Position(), 0);
  EXPECT_EQ(Pager.TabRect(0).Left, tabs.Left);
}

TEST_F(RibbonPagerLayoutTest, AClickOnAnArrowButtonScrollsOneScreen) {
  AddPages(10);
  FitTabs(16, 110);
  Form.Show();
  Application->ProcessMessages();
  auto click = [](TControl* button) {
    const TPoint at = button->ClientToScreen(TPoint(button->Width() / 2, button->Height() / 2));
    std::vector<INPUT> inputs{MouseInputAt(at, MOUSEEVENTF_MOVE), MouseInputAt(at, MOUSEEVENTF_LEFTDOWN),
                              MouseInputAt(at, MOUSEEVENTF_LEFTUP)};
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    Application->ProcessMessages();
  };
  ASSERT_NE(Pager.RightScrollButton(), nullptr);
  click(Pager.RightScrollButton());
  EXPECT_EQ(Pager.StartTabIndex(), 4);
  EXPECT_EQ(Pager.TabScroller()->Position(), 1);
  // The fifth tab now starts the row, right of the left arrow's place.
  auto picture = toolbar_tests::RenderToPicture(Pager, "ribbon-pager-scrolled.png");
  EXPECT_EQ(Pager.TabAtPos(Pager.GetTabsRect().Left + 1, Pager.GetTabsRect().Top + 5), 4);
  ASSERT_NE(Pager.LeftScrollButton(), nullptr);
  click(Pager.LeftScrollButton());
  EXPECT_EQ(Pager.StartTabIndex(), 0);
  EXPECT_EQ(Pager.TabScroller()->Position(), 0);
}

TEST_F(RibbonPagerLayoutTest, ScrollingARowThatFitsDoesNothing) {
  AddPages(3);
  Pager.SetWidth(600);
  const TRect first = Pager.TabRect(0);
  EXPECT_EQ(Pager.TabScroller()->Max(), 0);
  EXPECT_EQ(Pager.ScrollTabs(1), 0);
  EXPECT_EQ(Pager.ScrollTabs(-1), 0);
  EXPECT_EQ(Pager.TabRect(0), first);
  EXPECT_EQ(Pager.StartTabIndex(), 0);
}

}  // namespace
