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
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/pager/VadToolBarPager.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;
using toolbar_tests::PixelAt;
using toolbar_tests::RenderToPicture;

namespace {

// TColor holds its bytes as blue, green, red, so 0xF8E8D8 is red D8, green E8, blue F8. The five
// values differ from one another, so an exact pixel match tells which part was painted there.
constexpr TColor kPageColour = TColor(0xF8E8D8);
constexpr TColor kGroupPageColour = TColor(0xD0F0D0);
constexpr TColor kPageShadow = TColor(0x806040);
constexpr TColor kPageHighLight = TColor(0x40E0E0);
constexpr TColor kBrandingColour = TColor(0x2020C0);

// All four fill colours of a page background set to one colour, so it is flat.
void FlatPage(TVistaPageBackground& a, TColor color) {
  // The setters are called through member pointers. With all four stops equal, the gradient gives
  // the same value at every height, which lets the tests compare pixels exactly.
  for (auto setter : {&TVistaBackground::SetColor, &TVistaBackground::SetColorTo, &TVistaBackground::SetColorMirror,
                      &TVistaBackground::SetColorMirrorTo})
    (a.*setter)(color);
}

// Shows a pager with three pages, the middle one active, its colours set through a styler. Each
// test changes some state, renders the whole pager to a picture and reads single pixels back in
// page coordinates.
class RibbonPagePaintTest : public testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(0, 0, 520, 220);
    Pager.SetParent(&Form);
    Pager.SetTabStop(false);
    Pager.SetToolBarStyler(&Styler);
    TVistaPageBackground& a = *Styler.PageAppearance();
    FlatPage(a, kPageColour);
    a.SetShadowColor(kPageShadow);
    a.SetHighLightColor(kPageHighLight);
    Styler.SetShowShadow(false);
    for (const char16_t* caption : {u"Home", u"Insert", u"Layout"}) Pager.AddVadPage(caption);
    Pager.SetActivePageIndex(1);
    // The form is shown and pending messages are handled before a test reads page or tab bounds.
    Form.Show();
    Pager.Update();
    Application->ProcessMessages();
  }
  // A pixel of the active page, in the page's own coordinates.
  TColor PagePixel(TBitmap& picture, int x, int y) const {
    // The picture covers the whole pager, so the page's offset is added: with the page at (2, 50),
    // its pixel (1, 5) is read at (3, 55).
    const TRect p = Pager.ActivePage()->BoundsRect();
    return PixelAt(picture, p.Left + x, p.Top + y);
  }
  TVadPage& Page() const { return *Pager.ActivePage(); }

  // Declared first because the pager and styler below are constructed with it as their owner. The
  // form frees them, so the references need no delete.
  TForm Form{nullptr};
  TVadToolBarPager& Pager = *new TVadToolBarPager(&Form);
  TCustomVadToolBarStyler& Styler = *new TCustomVadToolBarStyler(&Form);
};

TEST_F(RibbonPagePaintTest, ThePageShowsItsColourWithShadowAndHighlightLines) {
  auto picture = RenderToPicture(Pager, "ribbon-page.png");
  const int w = Page().Width(), h = Page().Height();
  struct Probe {
    int X, Y;
    TColor Expected;
    const char* What;
  };
  // The shadow takes the outermost bottom row, h - 1, and the highlight runs one pixel inside the
  // edges. The last probe shares x = 1 with the left highlight but lies above its start.
  const Probe probes[] = {
      {w / 2, h / 2, kPageColour, "inside"},
      {w / 2, h - 1, kPageShadow, "shadow along the bottom"},
      {1, h / 2, kPageHighLight, "left highlight"},
      {w - 2, h / 2, kPageHighLight, "right highlight"},
      {w / 2, h - 2, kPageHighLight, "bottom highlight"},
      {1, 5, kPageColour, "no highlight in the top 10 px"},
  };
  for (const Probe& p : probes) EXPECT_EQ(PagePixel(*picture, p.X, p.Y), p.Expected) << p.What;
  EXPECT_EQ(Page().Color(), kPageColour);
}

TEST_F(RibbonPagePaintTest, TheBorderIsOpenUnderTheActiveTabOnly) {
  auto picture = RenderToPicture(Pager, "ribbon-page-joint.png");
  // The tab's rectangle is in pager coordinates, so the page's left is taken off: a tab from 60 to
  // 110 over a page at 2 is probed at 85 - 2 = 83.
  const TRect t = Pager.TabRect(1);
  const int shift = Page().Left();
  EXPECT_EQ(PagePixel(*picture, (t.Left + t.Right) / 2 - shift, 0), kPageColour);
  EXPECT_NE(PagePixel(*picture, t.Right - shift + 30, 0), kPageColour);
}

TEST_F(RibbonPagePaintTest, NothingIsPaintedWhileThePageIsUpdating) {
  // The bottom row is the telltale, since ordinary painting gives it the shadow colour.
  Page().BeginUpdate();
  auto picture = RenderToPicture(Pager, "ribbon-page-updating.png");
  EXPECT_NE(PagePixel(*picture, Page().Width() / 2, Page().Height() - 1), kPageShadow);
  Page().EndUpdate();
}

TEST_F(RibbonPagePaintTest, TheActivePageOfAClassicTabGroupTakesTheGroupsPageColours) {
  TTabGroupItem* group = Pager.TabGroups()->Add();
  // The range starts at the active page, index 1, and leaves out page 0, which the second half of
  // the test uses.
  group->SetTabIndexStart(1);
  group->SetTabIndexEnd(2);
  FlatPage(*Styler.GroupAppearance()->PageAppearance(), kGroupPageColour);
  Styler.GroupAppearance()->PageAppearance()->SetShadowColor(kPageShadow);
  auto picture = RenderToPicture(Pager, "ribbon-page-group.png");
  EXPECT_EQ(PagePixel(*picture, Page().Width() / 2, Page().Height() / 2), kGroupPageColour);
  // The group's colours must not linger once a page outside it is active.
  Pager.SetActivePageIndex(0);
  picture = RenderToPicture(Pager, "ribbon-page-outside-group.png");
  EXPECT_EQ(PagePixel(*picture, Page().Width() / 2, Page().Height() / 2), kPageColour);
}

// A picture of W x H: a field in the branding colour inside a magenta frame.
void LoadBrandingPicture(TGDIPPicture& picture, int w, int h) {
  TBitmap bitmap;
  bitmap.SetSize(w, h);
  TCanvas& c = *bitmap.Canvas();
  c.Brush()->SetColor(TColor(0xFF00FF));
  c.FillRect(TRect(0, 0, w, h));
  c.Brush()->SetColor(kBrandingColour);
  // FillRect leaves out the right and bottom edges, so a 40 x 30 picture is filled over x 1 to 38
  // and y 1 to 28, leaving a one-pixel frame.
  c.FillRect(TRect(1, 1, w - 1, h - 1));
  TMemoryStream stream;
  bitmap.SaveToStream(stream);
  // Saving leaves the position at the end of the stream, so loading must start from a rewound one.
  stream.SetPosition(0);
  picture.LoadFromStream(stream);
}

TEST_F(RibbonPagePaintTest, TheBrandingPictureSitsAtTheRightEndUntilTheLastToolBarReachesThere) {
  constexpr int kW = 40, kH = 30;
  // The margin that centres the picture vertically is also its distance from the right edge: a
  // page 500 x 100 gives y = 35 and x = 500 - 40 - 35 = 425.
  const int y = (Page().Height() - kH) / 2;
  const int x = Page().Width() - kW - y;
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
  // The limit is strict: a right edge at x already hides the picture, though the toolbar's last
  // pixel is x - 1. In the fifth case the first toolbar spans the picture's place, but the last
  // one listed ends well before it.
  const Case cases[] = {
      {{}, true, true, "no toolbars"},
      {{{x - 1}}, true, true, "the toolbar ends a pixel before its place"},
      {{{x}}, true, false, "the toolbar ends where it begins"},
      {{{x - 100}, {x + 20}}, true, false, "the last toolbar reaches over it"},
      {{{x + kW}, {x - 100}}, true, true, "only the last listed toolbar counts"},
      {{}, false, false, "no picture"},
  };
  // With placing and compacting off, the toolbars keep the bounds given below.
  Page().SetAutoPosition(false);
  Pager.SetAutoCompactToolBars(false);
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string png = "ribbon-page-branding-" + std::to_string(index++) + ".png";
    // The toolbars have no owner, so this vector frees them at the end of each case and the next
    // starts with none on the page.
    std::vector<std::unique_ptr<TVadToolBar>> made;
    for (const Bar& b : c.Bars) {
      made.push_back(std::make_unique<TVadToolBar>(nullptr));
      made.back()->SetAutoSize(false);
      made.back()->SetParent(&Page());
      made.back()->SetBounds(b.Right - made.back()->Width(), 2, made.back()->Width(), 20);
    }
    TGDIPPicture picture;
    // Left empty, the picture is still handed to the pager, so the last case does not keep the
    // previous one's.
    if (c.Picture) LoadBrandingPicture(picture, kW, kH);
    Pager.SetBrandingPicture(&picture);
    auto rendered = RenderToPicture(Pager, png.c_str());
    // Inside the picture, below the toolbars.
    EXPECT_EQ(PagePixel(*rendered, x + kW / 2, y + kH - 4) == kBrandingColour, c.Drawn);
  }
}

}  // namespace
