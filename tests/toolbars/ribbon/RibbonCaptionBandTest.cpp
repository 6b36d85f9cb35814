// The ribbon's caption band: the form's caption in the styler's caption
// colours, centred on the band, beside the tab groups, in two colours for a
// "document - program" caption, and the caption-only state; glass switching.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/ribbon/pager/VadToolBarPager.h"
#include "toolbars/ribbon/pager/VadPage.h"

using namespace vad_toolbar;
using toolbar_tests::PixelAt;
using toolbar_tests::RenderToPicture;

namespace {

constexpr TColor kBand = TColor(0xF0E0D0);
constexpr TColor kText = TColor(0xC00000);
constexpr TColor kExtended = TColor(0x0000C0);

// The leftmost and rightmost columns of the band holding a pixel of the colour; (-1, -1) without one.
std::pair<int, int> ColumnsOf(TBitmap& picture, const TRect& band, TColor color) {
  int first = -1, last = -1;
  for (int x = band.Left; x < band.Right; ++x)
    for (int y = band.Top; y < band.Bottom; ++y)
      if (PixelAt(picture, x, y) == color) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

class RibbonCaptionBandTest : public testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(0, 0, 640, 200);
    Pager.SetParent(&Form);
    Pager.SetToolBarStyler(&Styler);
    Pager.SetAntiAlias(aaNone);
    TVistaTextBackground* p = Styler.PagerCaption();
    for (auto set :
         {&TVistaTextBackground::SetColor, &TVistaTextBackground::SetColorTo, &TVistaTextBackground::SetColorMirror,
          &TVistaTextBackground::SetColorMirrorTo, &TVistaTextBackground::SetBorderColor})
      (p->*set)(kBand);
    p->SetTextColor(kText);
    p->SetTextColorExtended(kExtended);
    p->Font()->SetSize(12);
    p->Font()->SetStyle(TFontStyles{fsBold});
    for (const char16_t* caption : {u"Home", u"Insert", u"Layout", u"View"}) Pager.AddVadPage(caption);
    Pager.SetActivePageIndex(0);
    Pager.SetCaptionButtons({});
    Form.Show();
    Pager.Update();
    Application->ProcessMessages();
  }
  void GroupTabs(int start, int end) {
    auto* item = static_cast<TTabGroupItem*>(Pager.TabGroups()->Add());
    item->SetTabIndexStart(start);
    item->SetTabIndexEnd(end);
    item->SetCaption(u"Tools");
  }
  TRect Band() const { return Pager.CaptionRect(); }

  TForm Form{nullptr};
  TVadToolBarPager& Pager = *new TVadToolBarPager(&Form);
  TCustomVadToolBarStyler& Styler = *new TCustomVadToolBarStyler(&Form);
};

TEST_F(RibbonCaptionBandTest, WithoutGroupsTheCaptionIsCentredOnTheWholeBand) {
  Pager.Caption()->SetCaption(u"Kestrune");
  auto picture = RenderToPicture(Pager, "ribbon-caption-centred.png");
  EXPECT_EQ(PixelAt(*picture, 10, Band().Top + 6), kBand);
  const auto [first, last] = ColumnsOf(*picture, Band(), kText);
  ASSERT_GE(first, 0);
  // The middle of the text lies within a few pixels of the band's middle.
  EXPECT_NEAR((first + last) / 2, Band().Width() / 2, 4);
  TRect r;
  TAlignment alignment;
  Pager.GetCaptionTextRect(r, alignment);
  EXPECT_EQ(alignment, taLeftJustify);
}

TEST_F(RibbonCaptionBandTest, ADocumentNameStandsOutFromTheProgramsName) {
  for (const auto& [caption, file] : std::vector<std::pair<String, const char*>>{
           {u"Report - Kestrune", "ribbon-caption-two-colours.png"},
           {u"Zpráva o vypálení - Kestrune", "ribbon-caption-two-colours-cs.png"}}) {
    Pager.Caption()->SetCaption(caption);
    auto picture = RenderToPicture(Pager, file);
    const auto [docFirst, docLast] = ColumnsOf(*picture, Band(), kExtended);
    const auto [appFirst, appLast] = ColumnsOf(*picture, Band(), kText);
    ASSERT_GE(docFirst, 0) << file;
    ASSERT_GE(appFirst, 0) << file;
    // The program's part starts a little before the document's measured end.
    EXPECT_LT(docFirst, appFirst) << file;
    EXPECT_LT(docLast, appLast) << file;
  }
}

TEST_F(RibbonCaptionBandTest, WithTabGroupsInViewTheCaptionStartsAtTheirRightEdge) {
  GroupTabs(1, 2);
  Pager.Caption()->SetCaption(u"Kestrune");
  Pager.Update();
  const TRect group = Pager.GetTabGroupRect(0);
  ASSERT_GT(group.Right, 0);
  TRect r;
  TAlignment alignment;
  Pager.GetCaptionTextRect(r, alignment);
  EXPECT_EQ(r.Left, group.Right);
  EXPECT_EQ(alignment, taCenter);
  auto picture = RenderToPicture(Pager, "ribbon-caption-beside-group.png");
  const auto [first, last] = ColumnsOf(*picture, Band(), kText);
  ASSERT_GE(first, 0);
  EXPECT_GE(first, group.Right);
}

TEST_F(RibbonCaptionBandTest, TheCaptionOnlyStateStartsFivePixelsInAndIgnoresGroupsAndIndents) {
  GroupTabs(1, 2);
  Pager.Caption()->SetRightIndent(50);
  Pager.Caption()->SetCaption(u"Kestrune");
  Pager.SetHideState(true);
  TRect r;
  TAlignment alignment;
  Pager.GetCaptionTextRect(r, alignment);
  EXPECT_EQ(r.Left, Band().Left + 5);
  EXPECT_EQ(r.Right, Band().Right);
  EXPECT_EQ(alignment, taLeftJustify);
}

TEST_F(RibbonCaptionBandTest, AnIndentedCaptionTooWideToCentreStartsAtTheIndent) {
  Pager.Caption()->SetIndent(300);
  Pager.Caption()->SetCaption(u"Kestrune");
  TRect r;
  TAlignment alignment;
  Pager.GetCaptionTextRect(r, alignment);
  EXPECT_EQ(r.Left, Band().Left + 300);
}

// Glass on cuts the top-right corner off the pager's window for the system's
// caption buttons; glass off drops the cut, so the whole pager shows again.
TEST_F(RibbonCaptionBandTest, SwitchingGlassCutsTheCornerAndSwitchingItOffDropsTheCut) {
  // The platform has no composition, so a pager starts off glass; a switch to
  // the state in force changes nothing.
  for (const bool glass : {false, true, true, false, false}) {
    SCOPED_TRACE(glass);
    Pager.SetAeroGlass(glass);
    EXPECT_EQ(Pager.IsAeroVista(), glass);
    EXPECT_EQ(Pager.ControlStyle().Contains(csParentBackground), glass);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    const bool hasRegion = GetWindowRgn(Pager.Handle(), region) != ERROR;
    EXPECT_EQ(hasRegion, glass);
    if (hasRegion) {
      EXPECT_FALSE(PtInRegion(region, Pager.Width() - 2, 2)) << "the corner is cut";
      EXPECT_TRUE(PtInRegion(region, 2, 2));
      EXPECT_TRUE(PtInRegion(region, Pager.Width() - 2, Pager.Height() - 2));
    }
    DeleteObject(reinterpret_cast<HGDIOBJ>(region));
  }
}

}  // namespace
