// The ribbon's colour tones: the flat look from one tone set and the Office
// looks, what they put in the pager's own records and the family's tone
// records, the styler change that leaves the flat look, and the ribbon and
// its toolbars painted in the tones (PNGs looked at, pixels probed).
#include <gtest/gtest.h>

#include <vector>

#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbarbase/VadToolBarStylers.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/ribbon/VadPage.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;
using toolbar_tests::PixelAt;
using toolbar_tests::RenderToPicture;

namespace {

constexpr TColor Rgb(uint32_t c) { return TColor(c); }

// Every colour its own, so a probe tells which one was taken.
TColorTones FlatToneSet() {
  TColorTones T;
  T.Background = {Rgb(0xF0E0D0), Rgb(0x102030), Rgb(0x203040)};
  T.Foreground = {Rgb(0xA0B0C0), Rgb(0x0000C0), Rgb(0x304050)};
  T.Selected = {Rgb(0x80C080), Rgb(0x408040), Rgb(0x105010)};
  T.Hover = {Rgb(0xC0C0F0), Rgb(0x6060C0), Rgb(0x500050)};
  T.Disabled = {Rgb(0xD0D0D0), Rgb(0x909090), Rgb(0x707070)};
  return T;
}

TOfficeTones OfficeToneSet(TAppColor& App) {
  TOfficeTones O;
  O.Buttons = FlatToneSet();
  O.Tab = FlatToneSet();
  O.Tab.Background = {Rgb(0xFAFAFA), Rgb(0xC8C8C8), Rgb(0x444444)};
  O.Tab.Selected = {Rgb(0xC0C0C0), Rgb(0x909000), Rgb(0x0000FF)};
  O.Tab.Hover = {Rgb(0xEEEEEE), Rgb(0xDDDDDD), Rgb(0x00AA00)};
  O.Pager = FlatToneSet();
  O.Pager.Background = {Rgb(0x7A3B2B), Rgb(0xFFFFFF), Rgb(0xFEFEFE)};
  App.SetAppButtonColor(Rgb(0x9A572B));
  App.SetAppButtonHoverColor(Rgb(0xB06A3A));
  O.App = &App;
  return O;
}

// The application button a form may add to a ribbon, found by its class name;
// it records the registered messages it is sent.
class TTonesAppButton : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  String ClassName() const override { return u"DOROREVUZODUDAV"; }
  std::vector<std::pair<UINT, WPARAM>> Received;

 protected:
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_TBSETMETRO || Message.Msg == WM_TBSETOFFICE2013)
      Received.emplace_back(Message.Msg, Message.WParam);
    TCustomControl::WndProc(Message);
  }
};

class RibbonTonesTest : public testing::Test {
 protected:
  void SetUp() override {
    ClearColorTones(MetroTones());
    ClearColorTones(Office2013Tones());
    Form.SetBounds(0, 0, 520, 200);
    Pager.SetName(u"Ribbon");  // the styler tells named controls only
    Pager.SetParent(&Form);
    Pager.SetTabStop(false);
    for (const char16_t* Caption : {u"Home", u"Insert", u"View"}) Pager.AddVadPage(Caption);
    Pager.SetActivePageIndex(0);
    for (const char16_t* Caption : {u"Clipboard", u"Font"}) {
      TVadToolBar* Bar = Pager.VadPages(0)->CreateVadToolBar();
      Bar->SetText(Caption);
      auto* Button = new TVadGlowButton(&Form);
      Button->SetCaption(u"Paste");
      Bar->AddToolBarControl(Button);
    }
    Form.Show();
    Pager.Update();
    Application->ProcessMessages();
  }
  void TearDown() override {
    SetScenicRibbonFlag(false);
    ClearColorTones(MetroTones());
    ClearColorTones(Office2013Tones());
  }
  TVadToolBar& Bar(int Index) const { return *Pager.VadPages(0)->VadToolBars(Index); }
  TVadGlowButton& Button(int Index) const { return *dynamic_cast<TVadGlowButton*>(Bar(Index).Controls(0)); }

  TForm Form{nullptr};
  TVadToolBarPager& Pager = *new TVadToolBarPager(&Form);
  TAppColor App;
};

struct TToneColourCase {
  TColor Actual, Expected;
  const char* What;
};

void ExpectToneColours(std::initializer_list<TToneColourCase> Cases) {
  for (const TToneColourCase& C : Cases) EXPECT_EQ(C.Actual, C.Expected) << C.What;
}

TEST_F(RibbonTonesTest, AFlatToneSetFillsThePagersOwnRecords) {
  const TColorTones T = FlatToneSet();
  dynamic_cast<IVadTones&>(Pager).SetColorTones(T);
  EXPECT_TRUE(Pager.UsesTones());
  EXPECT_TRUE(Pager.Metro());
  EXPECT_FALSE(Pager.Office2013());
  EXPECT_FALSE(Pager.TabRoundEdges());
  EXPECT_FALSE(Pager.Show3D());
  EXPECT_FALSE(Pager.ShowShadow());
  EXPECT_FALSE(Pager.UseCaptionLayer());
  EXPECT_EQ(Pager.TabAppearanceInForce(), Pager.ToneTabAppearance());
  const TVistaBackground& Page = *Pager.TonePageAppearance();
  const TTabAppearance& Tab = *Pager.ToneTabAppearance();
  const TToolBarAppearance& Bars = *Pager.ToneToolBarAppearance();
  const TGlowButtonAppearance& Glow = *Pager.ToneGlowButtonAppearance();
  const TGroupAppearance& Group = *Pager.ToneGroupAppearance();
  ExpectToneColours({
      {Pager.Color(), T.Background.BrushColor, "pager colour"},
      {Page.Color(), T.Background.BrushColor, "page"},
      {Page.BorderColor(), T.Foreground.BorderColor, "page border"},
      {Page.ColorMirror(), clNone, "page mirror"},
      {Pager.ToneCaptionAppearance()->CaptionColor(), T.Background.BrushColor, "caption"},
      {Pager.ToneCaptionAppearance()->CaptionTextColor(), T.Background.TextColor, "caption text"},
      {Tab.BackGround()->Color(), T.Selected.BrushColor, "tab row"},
      {Tab.Color(), T.Selected.BrushColor, "tab"},
      {Tab.ColorSelected(), T.Background.BrushColor, "selected tab"},
      {Tab.BorderColorSelected(), T.Background.BrushColor, "selected tab border"},
      {Tab.TextColorSelected(), T.Background.TextColor, "selected tab text"},
      {Tab.ColorHot(), T.Hover.BrushColor, "hot tab"},
      {Tab.TextColorHot(), T.Hover.TextColor, "hot tab text"},
      {Tab.TextColorDisabled(), T.Disabled.TextColor, "disabled tab text"},
      {Tab.BorderColorSelectedHot(), T.Background.BrushColor, "selected hot border"},
      {Tab.ColorMirror(), clNone, "tab mirror cleared"},
      {Bars.Color()->Color(), T.Background.BrushColor, "toolbar"},
      {Bars.Color()->ColorTo(), clNone, "toolbar to"},
      {Bars.ColorHot()->Color(), clNone, "hot toolbar"},
      {Bars.BorderColor(), T.Foreground.BorderColor, "toolbar border"},
      {Pager.ToolBarCaptionTextColor(), T.Background.TextColor, "toolbar caption text"},
      {Glow.Color(), T.Background.BrushColor, "button"},
      {Glow.BorderColor(), clNone, "button border"},
      {Glow.ColorHot(), T.Hover.BrushColor, "hot button"},
      {Glow.ColorMirrorDown(), T.Selected.BrushColor, "down button mirror"},
      {Glow.TextColorDown(), T.Selected.TextColor, "down button text"},
      {Pager.TonePageGlowButtonAppearance()->ColorHot(), T.Hover.BrushColor, "page button copy"},
      {Group.Color(), T.Selected.BrushColor, "group"},
      {Group.ColorMirror(), clNone, "group mirror"},
      {Group.TextColor(), T.Selected.TextColor, "group text"},
  });
}

TEST_F(RibbonTonesTest, TheOfficeLooksDifferByGroupStyle) {
  struct Case {
    TGroupStyle Style;
    bool Flat, Scenic, FirstRecordSet;
    TColor HotText, SelectedText;
  };
  const TColor AppButton = Rgb(0x9A572B), TabHoverText = Rgb(0x00AA00), TabSelectedText = Rgb(0x0000FF);
  const Case Cases[] = {
      {gsClassic, false, true, false, TabHoverText, TabHoverText},
      {gsWindows8, false, true, false, TabHoverText, TabHoverText},
      {gsOffice2013, true, false, true, AppButton, AppButton},
      {gsOffice2016, false, true, true, TabHoverText, TabSelectedText},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(static_cast<int>(C.Style));
    SetScenicRibbonFlag(false);
    ClearColorTones(MetroTones());
    Pager.SetWin7ScenicRibbon(false);
    const TOfficeTones O = OfficeToneSet(App);
    Pager.SetOfficeTones(O, C.Style);
    EXPECT_TRUE(Pager.UsesTones());
    EXPECT_TRUE(Pager.Office2013());
    EXPECT_EQ(Pager.GroupStyle(), C.Style);
    EXPECT_EQ(Pager.Metro(), C.Flat);
    EXPECT_EQ(Pager.Win7ScenicRibbon(), C.Scenic);
    EXPECT_FALSE(Pager.TabRoundEdges());
    const TTabAppearance& Tab = *Pager.ToneTabAppearance();
    const TGlowButtonAppearance& Glow = *Pager.ToneGlowButtonAppearance();
    ExpectToneColours({
        {Tab.TextColorHot(), C.HotText, "hot tab text"},
        {Tab.TextColorSelected(), C.SelectedText, "selected tab text"},
        {Tab.BackGround()->Color(), O.Pager.Background.BrushColor, "tab row"},
        {Tab.ColorSelected(), O.Tab.Background.BrushColor, "selected tab"},
        {Tab.BorderColorSelected(), O.Tab.Selected.BorderColor, "selected tab border"},
        {Pager.Color(), O.Buttons.Background.BrushColor, "pager colour"},
        {Pager.TonePageAppearance()->Color(), O.Tab.Background.BrushColor, "page"},
        {Pager.ToneCaptionAppearance()->CaptionColor(), O.Pager.Background.BrushColor, "caption"},
        {Pager.ToolBarCaptionTextColor(), clGray, "toolbar caption text"},
        {Glow.Color(), O.Tab.Background.BrushColor, "button"},
        {Glow.ColorMirror(), O.Buttons.Background.BrushColor, "button mirror"},
        {Glow.ColorHot(), App.HoverColor(), "hot button takes the application hover colour"},
        {Glow.ColorChecked(), App.SelectedColor(), "checked button"},
        {Glow.BorderColorChecked(), App.SelectedBorderColor(), "checked button border"},
        {Office2013Tones().Background.BrushColor, AppButton, "second record"},
        {Office2013Tones().Hover.BrushColor, Rgb(0xB06A3A), "second record hover"},
        {MetroTones().Background.BrushColor, C.FirstRecordSet ? O.Tab.Background.BrushColor : clNone, "first record"},
    });
  }
}

TEST_F(RibbonTonesTest, DefaultTabGroupsPaintWithTheToneRecordOutsideTheOffice2013Styles) {
  Pager.SetColorTones(FlatToneSet());
  EXPECT_EQ(Pager.DefaultGroupAppearance(), Pager.ToneGroupAppearance());
  TOfficeTones O = OfficeToneSet(App);
  for (TGroupStyle Style : {gsClassic, gsWindows8, gsOffice2013, gsOffice2016}) {
    Pager.SetOfficeTones(O, Style);
    const bool Own = Style == gsClassic || Style == gsWindows8;
    EXPECT_EQ(Pager.DefaultGroupAppearance(),
              Own ? Pager.ToneGroupAppearance() : Pager.CurrentStyler()->GroupAppearance())
        << static_cast<int>(Style);
  }
}

TEST_F(RibbonTonesTest, ClearingChangesNoColourAndTheNextStylerChangeLeavesTheFlatLook) {
  std::vector<String> Calls;
  Pager.TonesLinks.ShowCaptionLayer = [&](bool Show) { Calls.push_back(Show ? u"layer on" : u"layer off"); };
  Pager.TonesLinks.RebuildSystemButtons = [&](bool Glyphs) { Calls.push_back(Glyphs ? u"glyphs" : u"plain"); };
  TOfficeTones O = OfficeToneSet(App);
  Pager.SetOfficeTones(O, gsOffice2013);
  EXPECT_EQ(Calls, (std::vector<String>{u"layer off", u"glyphs"}));
  const TColor Selected = Pager.ToneTabAppearance()->ColorSelected();
  Calls.clear();
  Pager.ClearOfficeTones();
  EXPECT_FALSE(Pager.UsesTones());
  EXPECT_FALSE(Pager.Office2013());
  EXPECT_EQ(Pager.GroupStyle(), gsClassic);
  EXPECT_TRUE(Pager.Metro());
  EXPECT_EQ(Pager.ToneTabAppearance()->ColorSelected(), Selected);
  EXPECT_NE(Pager.TabAppearanceInForce(), Pager.ToneTabAppearance());
  EXPECT_TRUE(Calls.empty());
  Pager.CurrentStyler()->NotifyChange(2);
  EXPECT_FALSE(Pager.Metro());
  EXPECT_TRUE(Pager.TabRoundEdges());
  EXPECT_TRUE(Pager.UseCaptionLayer());
  EXPECT_EQ(Calls, (std::vector<String>{u"layer on", u"plain"}));
  Calls.clear();
  Pager.CurrentStyler()->NotifyChange(2);
  EXPECT_TRUE(Calls.empty()) << "the flat look is left once";
  Pager.TonesLinks = {};
}

TEST_F(RibbonTonesTest, AToneSetterReachedFromInsideAnotherDoesNothing) {
  TColorTones Other = FlatToneSet();
  Other.Background.BrushColor = Rgb(0x00FFFF);
  Pager.TonesLinks.RebuildSystemButtons = [&](bool) {
    Pager.SetColorTones(Other);
    TOfficeTones O = OfficeToneSet(App);
    Pager.SetOfficeTones(O, gsWindows8);
  };
  Pager.SetColorTones(FlatToneSet());
  Pager.TonesLinks = {};
  EXPECT_EQ(Pager.TonePageAppearance()->Color(), FlatToneSet().Background.BrushColor);
  EXPECT_FALSE(Pager.Office2013());
}

TEST_F(RibbonTonesTest, TheApplicationButtonIsToldOfEveryLookChange) {
  auto* AppButton = new TTonesAppButton(&Form);
  AppButton->SetParent(&Pager);
  Pager.SetColorTones(FlatToneSet());
  Pager.CurrentStyler()->NotifyChange(2);  // still toned: stays flat
  TOfficeTones O = OfficeToneSet(App);
  Pager.SetOfficeTones(O, gsWindows8);  // leaves the flat look first
  Pager.ClearOfficeTones();
  const std::vector<std::pair<UINT, WPARAM>> Expected = {
      {WM_TBSETMETRO, 1}, {WM_TBSETMETRO, 0}, {WM_TBSETOFFICE2013, 1}, {WM_TBSETOFFICE2013, 0}};
  EXPECT_EQ(AppButton->Received, Expected);
}

TEST_F(RibbonTonesTest, TheRibbonAndItsToolBarsArePaintedInTheFlatTones) {
  const TColorTones T = FlatToneSet();
  Pager.SetColorTones(T);
  Application->ProcessMessages();
  auto Picture = RenderToPicture(Pager, "ribbon-tones-flat.png");
  const TRect PageRect = Pager.GetPageRect();
  const TRect Home = Pager.TabRect(0), Insert = Pager.TabRect(1);
  const TRect B0 = Bar(0).BoundsRect();
  const int BarX = PageRect.Left + B0.Left, BarY = PageRect.Top + B0.Top;
  struct Probe {
    int X, Y;
    TColor Expected;
    const char* What;
  };
  const Probe Probes[] = {
      {Insert.Left + 3, Insert.Top + 4, T.Selected.BrushColor, "unselected tab shows the row"},
      {Home.Left + 3, Home.Top + 4, T.Background.BrushColor, "selected tab"},
      {PageRect.Right - 4, PageRect.Top + 20, T.Background.BrushColor, "page"},
      {PageRect.Right - 4, PageRect.Bottom - 1, T.Foreground.BorderColor, "page bottom line"},
      {BarX + 2, BarY + 2, T.Background.BrushColor, "toolbar"},
  };
  for (const Probe& P : Probes) EXPECT_EQ(PixelAt(*Picture, P.X, P.Y), P.Expected) << P.What;
  // The line parting the toolbars runs down their right ends.
  int Line = -1;
  for (int X = BarX + B0.Width() - 4; X <= BarX + B0.Width(); ++X)
    if (PixelAt(*Picture, X, BarY + B0.Height() / 2) == T.Foreground.BorderColor) Line = X;
  EXPECT_GE(Line, 0) << "toolbar parting line";
}

TEST_F(RibbonTonesTest, ToolBarButtonsTakeTheFamilysToneRecordInTheOffice2013Look) {
  TOfficeTones O = OfficeToneSet(App);
  Pager.SetOfficeTones(O, gsOffice2013);
  Application->ProcessMessages();
  EXPECT_EQ(Button(0).Appearance()->Color(), O.Tab.Background.BrushColor);
  EXPECT_EQ(Button(1).Appearance()->ColorHot(), App.HoverColor());
  auto Picture = RenderToPicture(Pager, "ribbon-tones-office2013.png");
  const TRect PageRect = Pager.GetPageRect();
  EXPECT_EQ(PixelAt(*Picture, PageRect.Right - 4, PageRect.Top + 20), O.Tab.Background.BrushColor);
  EXPECT_EQ(PixelAt(*Picture, 4, Pager.TabRect(0).Top + 3), O.Pager.Background.BrushColor) << "tab row";
  Pager.ClearOfficeTones();
  Pager.CurrentStyler()->NotifyChange(2);
  EXPECT_TRUE(Button(0).Transparent()) << "buttons drop the tones with the flat look";
}

}  // namespace
