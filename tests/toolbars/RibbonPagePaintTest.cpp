// The ribbon page's background under the tab row, rendered to PNG: its
// gradient in the page colours, the shadow and highlight lines, the border
// opened under the active tab, and a tab group's own page colours.
#include <gtest/gtest.h>

#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "tests/toolbars/ToolBarsFixture.h"
#include "toolbars/base/VadToolBarStylers.h"
#include "toolbars/base/VadToolBarTabSettings.h"
#include "toolbars/ribbon/VadPage.h"

using namespace vad_toolbar;
using toolbar_tests::PixelAt;
using toolbar_tests::RenderToPicture;

namespace {

// The fills and lines differ clearly from one another, so a probed pixel can match only the one
// that is meant.
constexpr TColor kPageColour = TColor(0xF8E8D8);
constexpr TColor kGroupPageColour = TColor(0xD0F0D0);
constexpr TColor kPageShadow = TColor(0x806040);
constexpr TColor kPageHighLight = TColor(0x40E0E0);

// All four fill colours of a page background set to one colour, so it is flat.
void FlatPage(TVistaPageBackground& A, TColor Color) {
  // With every end of the gradients equal, a pixel inside the page has the same value at any
  // height and can be compared exactly.
  for (auto Setter : {&TVistaBackground::SetColor, &TVistaBackground::SetColorTo, &TVistaBackground::SetColorMirror,
                      &TVistaBackground::SetColorMirrorTo})
    (A.*Setter)(Color);
}

class RibbonPagePaintTest : public testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(0, 0, 520, 220);
    Pager.SetParent(&Form);
    Pager.SetTabStop(false);
    Pager.SetToolBarStyler(&Styler);
    TVistaPageBackground& A = *Styler.PageAppearance();
    FlatPage(A, kPageColour);
    A.SetShadowColor(kPageShadow);
    A.SetHighLightColor(kPageHighLight);
    Styler.SetShowShadow(false);
    for (const char16_t* Caption : {u"Home", u"Insert", u"Layout"}) Pager.AddVadPage(Caption);
    // The middle of three pages is active, so there is an inactive tab on either side of it, and
    // the tab group test can cover it while leaving page 0 out.
    Pager.SetActivePageIndex(1);
    Form.Show();
    Pager.Update();
    Application->ProcessMessages();
  }
  // A pixel of the active page, in the page's own coordinates.
  TColor PagePixel(TBitmap& Picture, int X, int Y) const {
    // The picture shows the whole pager, so the page's position in it is added to the page's own
    // coordinates.
    const TRect P = Pager.ActivePage()->BoundsRect();
    return PixelAt(Picture, P.Left + X, P.Top + Y);
  }
  TVadPage& Page() const { return *Pager.ActivePage(); }

  TForm Form{nullptr};
  // The form owns the pager and the styler and frees them, hence plain references with no delete.
  // Form has to be declared before both, as their initialisers use it.
  TVadToolBarPager& Pager = *new TVadToolBarPager(&Form);
  TCustomVadToolBarStyler& Styler = *new TCustomVadToolBarStyler(&Form);
};

TEST_F(RibbonPagePaintTest, ThePageShowsItsColourWithShadowAndHighlightLines) {
  auto Picture = RenderToPicture(Pager, "ribbon-page.png");
  const int W = Page().Width(), H = Page().Height();
  struct Probe {
    int X, Y;
    TColor Expected;
    const char* What;
  };
  // The lines are nested: the shadow takes the last row, H - 1, and the highlight runs one pixel
  // further in, at H - 2 and at columns 1 and W - 2. Row 5 lies above the point where the side
  // highlight starts, so column 1 still shows the fill there.
  const Probe Probes[] = {
      {W / 2, H / 2, kPageColour, "inside"},
      {W / 2, H - 1, kPageShadow, "shadow along the bottom"},
      {1, H / 2, kPageHighLight, "left highlight"},
      {W - 2, H / 2, kPageHighLight, "right highlight"},
      {W / 2, H - 2, kPageHighLight, "bottom highlight"},
      {1, 5, kPageColour, "no highlight in the top 10 px"},
  };
  for (const Probe& P : Probes) EXPECT_EQ(PagePixel(*Picture, P.X, P.Y), P.Expected) << P.What;
  EXPECT_EQ(Page().Color(), kPageColour);
}

TEST_F(RibbonPagePaintTest, TheBorderIsOpenUnderTheActiveTabOnly) {
  auto Picture = RenderToPicture(Pager, "ribbon-page-joint.png");
  const TRect T = Pager.TabRect(1);
  // TabRect counts from the pager's left edge and PagePixel from the page's, so the page's left is
  // taken off here and added back there.
  const int Shift = Page().Left();
  EXPECT_EQ(PagePixel(*Picture, (T.Left + T.Right) / 2 - Shift, 0), kPageColour);
  // Thirty pixels past the active tab's right edge the page's top row must show something other
  // than the fill, as the border is closed there.
  EXPECT_NE(PagePixel(*Picture, T.Right - Shift + 30, 0), kPageColour);
}

TEST_F(RibbonPagePaintTest, NothingIsPaintedWhileThePageIsUpdating) {
  Page().BeginUpdate();
  auto Picture = RenderToPicture(Pager, "ribbon-page-updating.png");
  // The first test finds the shadow colour in this same bottom row, so its absence shows that the
  // page was not painted.
  EXPECT_NE(PagePixel(*Picture, Page().Width() / 2, Page().Height() - 1), kPageShadow);
  Page().EndUpdate();
}

TEST_F(RibbonPagePaintTest, TheActivePageOfAClassicTabGroupTakesTheGroupsPageColours) {
  TTabGroupItem* Group = Pager.TabGroups()->Add();
  // The group spans tabs 1 to 2, which takes in the active page 1. Switching to page 0 below
  // leaves the group, and the styler's ordinary page colour has to return.
  Group->SetTabIndexStart(1);
  Group->SetTabIndexEnd(2);
  FlatPage(*Styler.GroupAppearance()->PageAppearance(), kGroupPageColour);
  Styler.GroupAppearance()->PageAppearance()->SetShadowColor(kPageShadow);
  auto Picture = RenderToPicture(Pager, "ribbon-page-group.png");
  EXPECT_EQ(PagePixel(*Picture, Page().Width() / 2, Page().Height() / 2), kGroupPageColour);
  Pager.SetActivePageIndex(0);
  Picture = RenderToPicture(Pager, "ribbon-page-outside-group.png");
  EXPECT_EQ(PagePixel(*Picture, Page().Width() / 2, Page().Height() / 2), kPageColour);
}

}  // namespace
