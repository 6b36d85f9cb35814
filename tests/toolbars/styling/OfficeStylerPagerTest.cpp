// The office styler with a ribbon on its form: finding the ribbon, handing it
// the tone presets' colour tones and taking them back, the Windows 7 variant
// a ribbon selects, and the Office 2010 contextual group colours.
#include <gtest/gtest.h>

#include "graphics/VadGDIP.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/vcl/forms/Forms.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/styling/OfficeStyler.h"

using namespace vad_toolbar;

namespace {

// Keeps the colour tables short. TColor holds blue in the high byte and red in the low one, so
// X(0xFF0000) is pure blue.
constexpr TColor X(uint32_t c) { return TColor(c); }

// Each test starts with a form holding one styler, set to Luna, and one ribbon linked to it. Tests
// that need a styler without a ribbon create their own with no owner.
class OfficeStylerPager : public ::testing::Test {
 protected:
  void SetUp() override {
    // The styler sets process-wide look flags; the tests after these must find them as they were.
    WasGlass = GetGlassFlag();
    WasScenic = GetScenicRibbonFlag();
    RegisterRibbonClasses();
    RegisterClasses<TVadToolBarOfficeStyler>();
    Form = toolbar_tests::ShowTextForm(
        u"object Form1: TForm\n"
        u"  Width = 500\n"
        u"  Height = 300\n"
        u"  object Styler: TVadToolBarOfficeStyler\n"
        u"    Style = bsOffice2007Luna\n"
        u"  end\n"
        u"  object Ribbon: TVadToolBarPager\n"
        u"    ToolBarStyler = Styler\n"
        u"    object Home: TVadPage\n"
        u"      Caption = 'Home'\n"
        u"    end\n"
        u"  end\n"
        u"end\n");
    // The dynamic casts give null for a missing component and for one of another class alike. The
    // assertions then end the set-up, and the test body is not run.
    Styler = dynamic_cast<TVadToolBarOfficeStyler*>(Form->FindComponent(u"Styler"));
    Ribbon = dynamic_cast<TVadToolBarPager*>(Form->FindComponent(u"Ribbon"));
    ASSERT_NE(Styler, nullptr);
    ASSERT_NE(Ribbon, nullptr);
  }
  // The window goes first and the flags are put back last, so nothing done while the styler and
  // ribbon are destroyed can alter the restored values.
  void TearDown() override {
    Form.reset();
    SetGlassFlag(WasGlass);
    SetScenicRibbonFlag(WasScenic);
  }

  std::unique_ptr<TForm> Form;
  // Both pointers refer to components owned by Form and are not to be deleted here; they dangle
  // once Form is reset.
  TVadToolBarOfficeStyler* Styler = nullptr;
  TVadToolBarPager* Ribbon = nullptr;
  bool WasGlass = false, WasScenic = false;
};

// Compares the three parts separately and names the tone in each message, so a failure in a
// table-driven test tells which part of which tone is wrong.
void ExpectTone(const TColorTone& actual, const TColorTone& expected, const char* what) {
  EXPECT_EQ(actual.BrushColor, expected.BrushColor) << what << " brush";
  EXPECT_EQ(actual.BorderColor, expected.BorderColor) << what << " border";
  EXPECT_EQ(actual.TextColor, expected.TextColor) << what << " text";
}

}  // namespace

TEST_F(OfficeStylerPager, TheStylerFindsTheRibbonOfItsFormOnly) {
  EXPECT_EQ(Styler->FindPager(), Ribbon);
  EXPECT_EQ(Ribbon->CurrentStyler(), Styler);
  TVadToolBarOfficeStyler alone(nullptr);
  EXPECT_EQ(alone.FindPager(), nullptr);
  // The ribbon is still on the form after this, but no longer uses this styler. FindPager then
  // gives null, so sharing a form is not enough to be found.
  Ribbon->SetToolBarStyler(nullptr);
  EXPECT_EQ(Styler->FindPager(), nullptr);
}

TEST_F(OfficeStylerPager, EveryTonePresetHandsItsTonesToTheRibbon) {
  // Read before any tone preset is applied. Office 2016 White uses the application button colour
  // as the pager's brush and as the selected tab's text, so its expected values come from the
  // styler and not from a constant.
  const TColor appButton = Styler->AppColor()->AppButtonColor();
  struct Case {
    TToolBarStyle Style;
    TGroupStyle Group;
    TColor PagerBrush;
    // Each tone is listed as brush, border, text. For bsOffice2016Gray the tab background is
    // therefore a 0xB2B2B2 brush with a 0x444444 border and 0xF0F0F0 text.
    TColorTone Background, Selected, Hover;
  };
  const Case cases[] = {
      {bsWindows8,
       gsWindows8,
       X(0xFFFFFF),
       {X(0xF7F6F5), X(0xDCDBDA), X(0)},
       {X(0xC0C0C0), X(0xC0C0C0), X(0)},
       {X(0xFFFDFD), X(0xECECEB), X(0)}},
      {bsWindows10,
       gsWindows8,
       X(0xFFFFFF),
       {X(0xF7F6F5), X(0xDCDBDA), X(0)},
       {X(0xC0C0C0), X(0xC0C0C0), X(0)},
       {X(0xFFFDFD), X(0xECECEB), X(0)}},
      {bsOffice2013White,
       gsOffice2013,
       X(0xFFFFFF),
       {X(0xFFFFFF), X(0xC0C0C0), X(0x666666)},
       {X(0xC0C0C0), X(0xC0C0C0), X(0xFF0000)},
       {X(0xFFFFFF), X(0xFFFFFF), X(0)}},
      {bsOffice2013LightGray,
       gsOffice2013,
       X(0xF1F1F1),
       {X(0xFAFAFA), X(0xC0C0C0), X(0)},
       {X(0xC0C0C0), X(0xC0C0C0), X(0xFF0000)},
       {X(0xFAFAFA), X(0xFAFAFA), X(0xFF0000)}},
      {bsOffice2013Gray,
       gsOffice2013,
       X(0xDEDEDE),
       {X(0xF3F3F3), X(0xC0C0C0), X(0)},
       {X(0xC0C0C0), X(0xC0C0C0), X(0xFF0000)},
       {X(0xF3F3F3), X(0xF3F3F3), X(0xFF0000)}},
      {bsOffice2016White,
       gsOffice2013,
       appButton,
       {X(0xFFFFFF), X(0xD4D4D4), X(0xFFFFFF)},
       {X(0xFFFFFF), X(0xD4D4D4), appButton},
       {X(0xFFFFFF), clNone, X(0)}},
      {bsOffice2016Gray,
       gsOffice2013,
       X(0x444444),
       {X(0xB2B2B2), X(0x444444), X(0xF0F0F0)},
       {X(0xB2B2B2), X(0xB2B2B2), X(0x262626)},
       {X(0x454545), X(0x454545), X(0xFFFFFF)}},
      {bsOffice2016Black,
       gsOffice2013,
       X(0x252525),
       {X(0x363636), X(0x4E4E4E), X(0xDADADA)},
       {X(0x363636), X(0x4D4D4D), X(0xFFFFFF)},
       {X(0x262626), X(0x262626), X(0xFFFFFF)}},
  };
  // The presets follow one another on the same styler and ribbon with no reset between them, so a
  // tone left over from the preceding preset would show up as a mismatch.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Style));
    Styler->SetStyle(c.Style);
    // Has to hold before the tones are read; without it the comparisons below would run on a
    // ribbon that was given none.
    ASSERT_TRUE(Ribbon->HasOfficeTones());
    const TOfficeTones& t = Ribbon->OfficeTones();
    EXPECT_EQ(Ribbon->GroupStyle(), c.Group);
    // Compares pointers: the ribbon's tones refer to the styler's own colour object, so they share
    // its later changes.
    EXPECT_EQ(t.App, Styler->AppColor());
    // The white-accent base set: buttons keep it whole, the pager all but its brush.
    ExpectTone(t.Buttons.Background, {X(0xFFFFFF), X(0xFFFFFF), X(0)}, "buttons background");
    ExpectTone(t.Buttons.Hover, {X(0xCCCCCC), X(0xCCCCCC), X(0xFFFFFF)}, "buttons hover");
    ExpectTone(t.Pager.Background, {c.PagerBrush, X(0xFFFFFF), X(0)}, "pager background");
    ExpectTone(t.Tab.Background, c.Background, "tab background");
    ExpectTone(t.Tab.Selected, c.Selected, "tab selected");
    ExpectTone(t.Tab.Hover, c.Hover, "tab hover");
    // The disabled tab, like the button tones above, is the same for all the presets in the table,
    // so it is written here instead of in each case.
    ExpectTone(t.Tab.Disabled, {X(0xC0C0C0), X(0x808080), X(0)}, "tab disabled");
  }
}

TEST_F(OfficeStylerPager, AClassicPresetTakesTheTonesBackAndCustomLeavesThem) {
  // Taken while the Luna preset from the set-up is in force. It is the measure for the changed
  // page area under the tones and for the restored one at the end.
  const TRect classicPage = Ribbon->GetPageRect();
  Styler->SetStyle(bsOffice2016Gray);
  EXPECT_NE(Ribbon->GetPageRect(), classicPage);
  // bsCustom does not touch the look, so the tones handed over by the preceding preset stay with
  // the ribbon. Only the classic preset that follows removes them.
  Styler->SetStyle(bsCustom);
  EXPECT_TRUE(Ribbon->HasOfficeTones());
  // A classic preset that leaves the scenic look off, so the page keeps its inset.
  Styler->SetStyle(bsOffice2007Luna);
  EXPECT_FALSE(Ribbon->HasOfficeTones());
  EXPECT_EQ(Ribbon->GroupStyle(), gsClassic);
  // Taking the tones back also drops the pointer to the styler's colour object, so the ribbon does
  // not keep referring to it.
  EXPECT_EQ(Ribbon->OfficeTones().App, nullptr);
  EXPECT_EQ(Ribbon->GetPageRect(), classicPage);
}

TEST_F(OfficeStylerPager, TheRibbonsTonesStandInForTheFallbackColours) {
  // A colour that none of the expected results contain. It is written as the border before each
  // preset, so a border that SetStyle left alone would be recognised.
  constexpr TColor marker = X(0x123456);
  struct Case {
    TToolBarStyle Style;
    TColor Area;
    TColor FallbackArea, FallbackBorder;
  };
  const Case cases[] = {
      {bsOffice2013White, X(0xFFFFFF), X(0xFFFFFF), X(0xC0C0C0)},
      {bsOffice2013Gray, X(0xF3F3F3), X(0xC0C0C0), X(0x808080)},
      {bsOffice2016Black, X(0x363636), X(0x363636), X(0x4E4E4E)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Style));
    // With no owner there is no form to search for a ribbon, so this styler takes the fallback
    // colours. A new one is made for each case.
    TVadToolBarOfficeStyler alone(nullptr);
    Styler->SetBorderColor(marker);
    alone.SetBorderColor(marker);
    Styler->SetStyle(c.Style);
    alone.SetStyle(c.Style);
    // The two paths can differ for one preset: bsOffice2013Gray gives 0xF3F3F3 from the ribbon's
    // tab background here, but 0xC0C0C0 to the styler that stands alone.
    EXPECT_EQ(Styler->Color()->Color(), c.Area);
    // With the ribbon's tones no fallback border is written; the look starts from the defaults.
    EXPECT_EQ(Styler->BorderColor(), TCustomVadToolBarStyler(nullptr).BorderColor());
    EXPECT_EQ(alone.Color()->Color(), c.FallbackArea);
    EXPECT_EQ(alone.BorderColor(), c.FallbackBorder);
  }
}

TEST_F(OfficeStylerPager, TheAppColourIsAdjustedOnlyWithARibbon) {
  TVadToolBarOfficeStyler alone(nullptr);
  // Only compared with itself after the preset is applied, so the test does not depend on what the
  // default border colour is.
  const TColor hoverBorder = alone.AppColor()->HoverBorderColor();
  alone.SetStyle(bsOffice2013White);
  EXPECT_EQ(alone.AppColor()->HoverBorderColor(), hoverBorder);

  // A reference to the styler's live object, so the checks below see each SetStyle without
  // fetching it again.
  TAppColor& app = *Styler->AppColor();
  Styler->SetStyle(bsWindows8);
  EXPECT_EQ(app.HoverColor(), X(0xF7EFE8));
  EXPECT_EQ(app.HoverBorderColor(), X(0xF9CEA4));
  EXPECT_EQ(app.SelectedColor(), X(0xF7E0C9));
  EXPECT_EQ(app.SelectedBorderColor(), X(0xE4A262));
  // Office 2013 reads the glow colours before it adjusts the app colours, so
  // a second application brings the adjusted borders into the glow button.
  Styler->SetStyle(bsOffice2013White);
  EXPECT_EQ(Styler->GlowButtonAppearance()->BorderColorHot(), X(0xF9CEA4));
  // The adjustment gives both borders the values the fills had under Windows 8: the hover border
  // goes from 0xF9CEA4 to 0xF7EFE8 and the selected border from 0xE4A262 to 0xF7E0C9.
  EXPECT_EQ(app.HoverBorderColor(), X(0xF7EFE8));
  EXPECT_EQ(app.SelectedBorderColor(), X(0xF7E0C9));
  Styler->SetStyle(bsOffice2013White);
  // Same preset, different result: the first application copied 0xF9CEA4 into the glow button and
  // then changed the application colour to 0xF7EFE8; this second one copies the changed value.
  // Reordering those two steps in the styler would alter both checks.
  EXPECT_EQ(Styler->GlowButtonAppearance()->BorderColorHot(), X(0xF7EFE8));
  EXPECT_EQ(Styler->GlowButtonAppearance()->BorderColorDown(), X(0xF7E0C9));
}

// Applying Windows 7 switches every attached ribbon to the scenic look before the
// colours are chosen, so a ribbon always gets the scenic variant; a styler alone
// leaves the process-wide flag as it was.
TEST_F(OfficeStylerPager, WindowsSevenSwitchesAnAttachedRibbonToTheScenicLook) {
  struct Case {
    bool Scenic, WithRibbon, ScenicAfter;
  };
  const Case cases[] = {{false, true, true}, {false, false, false}, {true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scenic " << c.Scenic << ", ribbon " << c.WithRibbon);
    // Set anew for each case, because the first one leaves the process-wide flag on and the second
    // needs it off.
    SetScenicRibbonFlag(c.Scenic);
    TVadToolBarOfficeStyler alone(nullptr);
    TVadToolBarOfficeStyler& s = c.WithRibbon ? *Styler : alone;
    s.SetStyle(bsWindows7);
    EXPECT_EQ(GetScenicRibbonFlag(), c.ScenicAfter);
    // The same colours are expected in all three cases, with or without a ribbon and whatever the
    // flag was before.
    EXPECT_EQ(s.DockColor()->Color(), X(0xDBC9BA));
    EXPECT_EQ(s.Color()->Color(), X(0xDBC9BA));
    EXPECT_EQ(s.Color()->ColorTo(), X(0xDBC9BA));
    EXPECT_EQ(s.GlowButtonAppearance()->Color(), X(0xFBF8F6));
    EXPECT_EQ(s.TabAppearance()->BackGround()->Color(), X(0xF5E9DF));
    EXPECT_EQ(s.BorderColor(), X(0xDBC9BA));
    EXPECT_FALSE(Ribbon->HasOfficeTones());
  }
}

TEST_F(OfficeStylerPager, OfficeTwentyTenColoursTheContextualGroupOverItsOwnLooks) {
  for (TToolBarStyle style : {bsOffice2010Blue, bsOffice2010Silver, bsOffice2010Black}) {
    SCOPED_TRACE(static_cast<int>(style));
    // Goes back to Luna before each preset. The three 2010 presets share the group colours checked
    // below, so without this step the second and third could pass on values left by the one
    // before.
    Styler->SetStyle(bsOffice2007Luna);
    Styler->SetStyle(style);
    const TGroupAppearance& g = *Styler->GroupAppearance();
    EXPECT_EQ(g.TextColor(), X(0xFFFFFF));
    for (TColor c : {g.Color(), g.ColorTo(), g.ColorMirror(), g.ColorMirrorTo()}) EXPECT_EQ(c, X(0x46C0FF));
    EXPECT_EQ(g.Gradient(), ggVertical);
    EXPECT_EQ(g.GradientMirror(), ggVertical);
    EXPECT_EQ(g.BorderColor(), X(0x1475FF));
    const TCustomTabAppearance& tab = *g.TabAppearance();
    for (TColor c : {tab.BorderColorHot(), tab.BorderColorSelected(), tab.BorderColorSelectedHot()})
      EXPECT_EQ(c, X(0x1475FF));
    // The rest of the group's tab, page and caption looks are the preset's own.
    EXPECT_EQ(tab.ColorSelected(), Styler->TabAppearance()->ColorSelected());
    EXPECT_EQ(tab.TextColor(), Styler->TabAppearance()->TextColor());
    const TVistaPageBackground& page = *Styler->PageAppearance();
    EXPECT_EQ(g.PageAppearance()->Color(), page.Color());
    EXPECT_EQ(g.PageAppearance()->BorderColor(), page.BorderColor());
    EXPECT_EQ(g.CaptionAppearance()->CaptionTextColor(), Styler->CaptionAppearance()->CaptionTextColor());
    const TToolBarAppearance& bar = *g.ToolBarAppearance();
    // The group's toolbar takes its look from the page: the first colour and border are the page's
    // own, and the second colour is the page's ColorMirrorTo. Only the hot state's second colour
    // comes from elsewhere, the mirror of the styler's ColorHot.
    EXPECT_EQ(bar.Color()->Color(), page.Color());
    EXPECT_EQ(bar.Color()->ColorTo(), page.ColorMirrorTo());
    EXPECT_EQ(bar.BorderColor(), page.BorderColor());
    EXPECT_EQ(bar.ColorHot()->Color(), page.Color());
    EXPECT_EQ(bar.ColorHot()->ColorTo(), Styler->ColorHot()->Mirror()->ColorMirrorTo());
  }
}
