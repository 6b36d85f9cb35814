// The ribbon's caption band: the form's caption in the styler's caption
// colours, centred on the band, beside the tab groups, in two colours for a
// "document - program" caption, and the caption-only state; glass switching.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbarbase/VadToolBarPager.h"
#include "toolbars/ribbon/VadPage.h"

using namespace vad_toolbar;
using toolbar_tests::PixelAt;
using toolbar_tests::RenderToPicture;

namespace {

constexpr TColor kBand = TColor(0xF0E0D0);
constexpr TColor kText = TColor(0xC00000);
constexpr TColor kExtended = TColor(0x0000C0);

// The leftmost and rightmost columns of the band holding a pixel of the colour; (-1, -1) without one.
std::pair<int, int> ColumnsOf(TBitmap& Picture, const TRect& Band, TColor Color) {
  int First = -1, Last = -1;
  for (int X = Band.Left; X < Band.Right; ++X)
    for (int Y = Band.Top; Y < Band.Bottom; ++Y)
      if (PixelAt(Picture, X, Y) == Color) {
        if (First < 0) First = X;
        Last = X;
        break;
      }
  return {First, Last};
}

class RibbonCaptionBandTest : public testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(0, 0, 640, 200);
    Pager.SetParent(&Form);
    Pager.SetToolBarStyler(&Styler);
    Pager.SetAntiAlias(aaNone);
    TVistaTextBackground* P = Styler.PagerCaption();
    for (auto Set : {&TVistaTextBackground::SetColor, &TVistaTextBackground::SetColorTo,
                     &TVistaTextBackground::SetColorMirror, &TVistaTextBackground::SetColorMirrorTo,
                     &TVistaTextBackground::SetBorderColor})
      (P->*Set)(kBand);
    P->SetTextColor(kText);
    P->SetTextColorExtended(kExtended);
    P->Font()->SetSize(12);
    P->Font()->SetStyle(TFontStyles{fsBold});
    for (const char16_t* Caption : {u"Home", u"Insert", u"Layout", u"View"}) Pager.AddVadPage(Caption);
    Pager.SetActivePageIndex(0);
    Pager.SetCaptionButtons({});
    Form.Show();
    Pager.Update();
    Application->ProcessMessages();
  }
  void GroupTabs(int Start, int End) {
    auto* Item = static_cast<TTabGroupItem*>(Pager.TabGroups()->Add());
    Item->SetTabIndexStart(Start);
    Item->SetTabIndexEnd(End);
    Item->SetCaption(u"Tools");
  }
  TRect Band() const { return Pager.CaptionRect(); }

  TForm Form{nullptr};
  TVadToolBarPager& Pager = *new TVadToolBarPager(&Form);
  TCustomVadToolBarStyler& Styler = *new TCustomVadToolBarStyler(&Form);
};

TEST_F(RibbonCaptionBandTest, WithoutGroupsTheCaptionIsCentredOnTheWholeBand) {
  Pager.Caption()->SetCaption(u"Kestrune");
  auto Picture = RenderToPicture(Pager, "ribbon-caption-centred.png");
  EXPECT_EQ(PixelAt(*Picture, 10, Band().Top + 6), kBand);
  const auto [First, Last] = ColumnsOf(*Picture, Band(), kText);
  ASSERT_GE(First, 0);
  // The middle of the text lies within a few pixels of the band's middle.
  EXPECT_NEAR((First + Last) / 2, Band().Width() / 2, 4);
  TRect R;
  TAlignment Alignment;
  Pager.GetCaptionTextRect(R, Alignment);
  EXPECT_EQ(Alignment, taLeftJustify);
}

TEST_F(RibbonCaptionBandTest, ADocumentNameStandsOutFromTheProgramsName) {
  for (const auto& [Caption, File] : std::vector<std::pair<String, const char*>>{
           {u"Report - Kestrune", "ribbon-caption-two-colours.png"},
           {u"Zpráva o vypálení - Kestrune", "ribbon-caption-two-colours-cs.png"}}) {
    Pager.Caption()->SetCaption(Caption);
    auto Picture = RenderToPicture(Pager, File);
    const auto [DocFirst, DocLast] = ColumnsOf(*Picture, Band(), kExtended);
    const auto [AppFirst, AppLast] = ColumnsOf(*Picture, Band(), kText);
    ASSERT_GE(DocFirst, 0) << File;
    ASSERT_GE(AppFirst, 0) << File;
    // The program's part starts a little before the document's measured end.
    EXPECT_LT(DocFirst, AppFirst) << File;
    EXPECT_LT(DocLast, AppLast) << File;
  }
}

TEST_F(RibbonCaptionBandTest, WithTabGroupsInViewTheCaptionStartsAtTheirRightEdge) {
  GroupTabs(1, 2);
  Pager.Caption()->SetCaption(u"Kestrune");
  Pager.Update();
  const TRect Group = Pager.GetTabGroupRect(0);
  ASSERT_GT(Group.Right, 0);
  TRect R;
  TAlignment Alignment;
  Pager.GetCaptionTextRect(R, Alignment);
  EXPECT_EQ(R.Left, Group.Right);
  EXPECT_EQ(Alignment, taCenter);
  auto Picture = RenderToPicture(Pager, "ribbon-caption-beside-group.png");
  const auto [First, Last] = ColumnsOf(*Picture, Band(), kText);
  ASSERT_GE(First, 0);
  EXPECT_GE(First, Group.Right);
}

TEST_F(RibbonCaptionBandTest, TheCaptionOnlyStateStartsFivePixelsInAndIgnoresGroupsAndIndents) {
  GroupTabs(1, 2);
  Pager.Caption()->SetRightIndent(50);
  Pager.Caption()->SetCaption(u"Kestrune");
  Pager.SetHideState(true);
  TRect R;
  TAlignment Alignment;
  Pager.GetCaptionTextRect(R, Alignment);
  EXPECT_EQ(R.Left, Band().Left + 5);
  EXPECT_EQ(R.Right, Band().Right);
  EXPECT_EQ(Alignment, taLeftJustify);
}

TEST_F(RibbonCaptionBandTest, AnIndentedCaptionTooWideToCentreStartsAtTheIndent) {
  Pager.Caption()->SetIndent(300);
  Pager.Caption()->SetCaption(u"Kestrune");
  TRect R;
  TAlignment Alignment;
  Pager.GetCaptionTextRect(R, Alignment);
  EXPECT_EQ(R.Left, Band().Left + 300);
}

TEST_F(RibbonCaptionBandTest, SwitchingGlassHidesOrShowsTheCaptionLayerOnlyOnChange) {
  int Shown = 0, Hidden = 0, Cleared = 0;
  Pager.Seams.ShowCaptionLayer = [&] { ++Shown; };
  Pager.Seams.HideCaptionLayer = [&] { ++Hidden; };
  Pager.Seams.ClearGlassRegion = [&] { ++Cleared; };
  struct Step {
    bool Glass;
    int Shown, Hidden, Cleared;
    bool ParentBackground;
  };
  // The platform has no composition, so a pager starts off glass.
  const std::vector<Step> Steps{{false, 0, 0, 0, false}, {true, 1, 0, 0, true}, {true, 1, 0, 0, true},
                                {false, 1, 1, 1, false}, {false, 1, 1, 1, false}};
  for (const Step& S : Steps) {
    Pager.SetAeroGlass(S.Glass);
    EXPECT_EQ(Pager.IsAeroVista(), S.Glass);
    EXPECT_EQ(Shown, S.Shown);
    EXPECT_EQ(Hidden, S.Hidden);
    EXPECT_EQ(Cleared, S.Cleared);
    EXPECT_EQ(Pager.ControlStyle().Contains(csParentBackground), S.ParentBackground);
  }
}

}  // namespace
