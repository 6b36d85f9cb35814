// The ribbon page's background under the tab row, rendered to PNG: its
// gradient in the page colours, the shadow and highlight lines, the border
// opened under the active tab, a tab group's own page colours, and the
// pager's branding picture at the page's right end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbarbase/VadToolBarStylers.h"
#include "toolbarbase/VadToolBarTabSettings.h"
#include "toolbars/ribbon/VadPage.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;
using toolbar_tests::PixelAt;
using toolbar_tests::RenderToPicture;

namespace {

constexpr TColor kPageColour = TColor(0xF8E8D8);
constexpr TColor kGroupPageColour = TColor(0xD0F0D0);
constexpr TColor kPageShadow = TColor(0x806040);
constexpr TColor kPageHighLight = TColor(0x40E0E0);
constexpr TColor kBrandingColour = TColor(0x2020C0);

// All four fill colours of a page background set to one colour, so it is flat.
void FlatPage(TVistaPageBackground& A, TColor Color) {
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
    Pager.SetActivePageIndex(1);
    Form.Show();
    Pager.Update();
    Application->ProcessMessages();
  }
  // A pixel of the active page, in the page's own coordinates.
  TColor PagePixel(TBitmap& Picture, int X, int Y) const {
    const TRect P = Pager.ActivePage()->BoundsRect();
    return PixelAt(Picture, P.Left + X, P.Top + Y);
  }
  TVadPage& Page() const { return *Pager.ActivePage(); }

  TForm Form{nullptr};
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
  const int Shift = Page().Left();
  EXPECT_EQ(PagePixel(*Picture, (T.Left + T.Right) / 2 - Shift, 0), kPageColour);
  EXPECT_NE(PagePixel(*Picture, T.Right - Shift + 30, 0), kPageColour);
}

TEST_F(RibbonPagePaintTest, NothingIsPaintedWhileThePageIsUpdating) {
  Page().BeginUpdate();
  auto Picture = RenderToPicture(Pager, "ribbon-page-updating.png");
  EXPECT_NE(PagePixel(*Picture, Page().Width() / 2, Page().Height() - 1), kPageShadow);
  Page().EndUpdate();
}

TEST_F(RibbonPagePaintTest, TheActivePageOfAClassicTabGroupTakesTheGroupsPageColours) {
  TTabGroupItem* Group = Pager.TabGroups()->Add();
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

// A picture of W x H: a field in the branding colour inside a magenta frame.
void LoadBrandingPicture(TGDIPPicture& Picture, int W, int H) {
  TBitmap Bitmap;
  Bitmap.SetSize(W, H);
  TCanvas& C = *Bitmap.Canvas();
  C.Brush()->SetColor(TColor(0xFF00FF));
  C.FillRect(TRect(0, 0, W, H));
  C.Brush()->SetColor(kBrandingColour);
  C.FillRect(TRect(1, 1, W - 1, H - 1));
  TMemoryStream Stream;
  Bitmap.SaveToStream(Stream);
  Stream.SetPosition(0);
  Picture.LoadFromStream(Stream);
}

TEST_F(RibbonPagePaintTest, TheBrandingPictureSitsAtTheRightEndUntilTheLastToolBarReachesThere) {
  constexpr int kW = 40, kH = 30;
  const int Y = (Page().Height() - kH) / 2;
  const int X = Page().Width() - kW - Y;
  // Where a toolbar's right edge lies (its width is its own).
  struct Bar {
    int Right;
  };
  struct Case {
    std::vector<Bar> Bars;
    bool Picture;
    bool Drawn;
    const char* What;
  };
  const Case Cases[] = {
      {{}, true, true, "no toolbars"},
      {{{X - 1}}, true, true, "the toolbar ends a pixel before its place"},
      {{{X}}, true, false, "the toolbar ends where it begins"},
      {{{X - 100}, {X + 20}}, true, false, "the last toolbar reaches over it"},
      {{{X + kW}, {X - 100}}, true, true, "only the last listed toolbar counts"},
      {{}, false, false, "no picture"},
  };
  Page().SetAutoPosition(false);
  Pager.SetAutoCompactToolBars(false);
  int Index = 0;
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.What);
    const std::string Png = "ribbon-page-branding-" + std::to_string(Index++) + ".png";
    std::vector<std::unique_ptr<TVadToolBar>> Made;
    for (const Bar& B : C.Bars) {
      Made.push_back(std::make_unique<TVadToolBar>(nullptr));
      Made.back()->SetAutoSize(false);
      Made.back()->SetParent(&Page());
      Made.back()->SetBounds(B.Right - Made.back()->Width(), 2, Made.back()->Width(), 20);
    }
    TGDIPPicture Picture;
    if (C.Picture) LoadBrandingPicture(Picture, kW, kH);
    Pager.SetBrandingPicture(&Picture);
    auto Rendered = RenderToPicture(Pager, Png.c_str());
    // Inside the picture, below the toolbars.
    EXPECT_EQ(PagePixel(*Rendered, X + kW / 2, Y + kH - 4) == kBrandingColour, C.Drawn);
  }
}

}  // namespace
