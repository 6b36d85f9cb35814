// The ribbon's colour tones: the flat look from one tone set and the Office
// looks, what they put in the pager's own records and the family's tone
// records, the styler change that leaves the flat look, and the ribbon and
// its toolbars painted in the tones (PNGs looked at, pixels probed).
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbarbase/VadToolBarStylers.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;
using toolbar_tests::PixelAt;
using toolbar_tests::RenderToPicture;

namespace {

// The number is cast, not converted, so its bytes already stand in TColor's own order.
constexpr TColor Rgb(uint32_t c) { return TColor(c); }

// Every colour its own, so a probe tells which one was taken.
TColorTones FlatToneSet() {
  // In these triples the third value is the text colour, as the office test shows: it expects
  // 0x00AA00, the third value of Tab.Hover, as hot tab text.
  TColorTones t;
  t.Background = {Rgb(0xF0E0D0), Rgb(0x102030), Rgb(0x203040)};
  t.Foreground = {Rgb(0xA0B0C0), Rgb(0x0000C0), Rgb(0x304050)};
  t.Selected = {Rgb(0x80C080), Rgb(0x408040), Rgb(0x105010)};
  t.Hover = {Rgb(0xC0C0F0), Rgb(0x6060C0), Rgb(0x500050)};
  t.Disabled = {Rgb(0xD0D0D0), Rgb(0x909090), Rgb(0x707070)};
  return t;
}

TOfficeTones OfficeToneSet(TAppColor& app) {
  TOfficeTones o;
  // The three sets start out equal and then differ only where they are overwritten.
  // Background.BrushColor tells them apart: 0xF0E0D0 for Buttons, 0xFAFAFA for Tab, 0x7A3B2B for
  // Pager. Foreground and Disabled stay the same in all three, so a check on those cannot tell
  // which set was read.
  o.Buttons = FlatToneSet();
  o.Tab = FlatToneSet();
  o.Tab.Background = {Rgb(0xFAFAFA), Rgb(0xC8C8C8), Rgb(0x444444)};
  o.Tab.Selected = {Rgb(0xC0C0C0), Rgb(0x909000), Rgb(0x0000FF)};
  o.Tab.Hover = {Rgb(0xEEEEEE), Rgb(0xDDDDDD), Rgb(0x00AA00)};
  o.Pager = FlatToneSet();
  o.Pager.Background = {Rgb(0x7A3B2B), Rgb(0xFFFFFF), Rgb(0xFEFEFE)};
  app.SetAppButtonColor(Rgb(0x9A572B));
  app.SetAppButtonHoverColor(Rgb(0xB06A3A));
  // The set points at the caller's object and does not copy it, so app has to outlive the use of
  // the set. The tests pass the fixture's App for this reason.
  o.App = &app;
  return o;
}

// The application button a form may add to a ribbon, found by its class name;
// it records the registered messages it is sent and may answer them.
class TTonesAppButton : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  String ClassName() const override { return u"DOROREVUZODUDAV"; }
  std::vector<std::pair<UINT, WPARAM>> Received;
  std::function<void()> OnLookChange;

 protected:
  // The message is recorded before the callback runs, so anything the callback sets off is
  // recorded after it. The callback runs while the sender is still inside its own call, which lets
  // a test call a tone setter from within another. The message then goes on to the base class like
  // any other.
  void WndProc(TMessage& message) override {
    if (message.Msg == WM_TBSETMETRO || message.Msg == WM_TBSETOFFICE2013) {
      Received.emplace_back(message.Msg, message.WParam);
      if (OnLookChange) OnLookChange();
    }
    TCustomControl::WndProc(message);
  }
};

// Puts a pager with three pages on a shown form; the first page holds two toolbars with one button
// each, which Bar() and Button() reach by index. The tests set tones on the pager and read back
// its records, its messages or its painted pixels.
class RibbonTonesTest : public testing::Test {
 protected:
  void SetUp() override {
    // These two records are shared by the whole program, not held by the pager. They are cleared
    // here and again in TearDown, so that no test starts with colours another has left behind.
    ClearColorTones(MetroTones());
    ClearColorTones(Office2013Tones());
    Form.SetBounds(0, 0, 520, 200);
    Pager.SetName(u"Ribbon");  // the styler tells named controls only
    Pager.SetParent(&Form);
    Pager.SetTabStop(false);
    for (const char16_t* caption : {u"Home", u"Insert", u"View"}) Pager.AddVadPage(caption);
    Pager.SetActivePageIndex(0);
    for (const char16_t* caption : {u"Clipboard", u"Font"}) {
      TVadToolBar* bar = Pager.VadPages(0)->CreateVadToolBar();
      bar->SetText(caption);
      auto* button = new TVadGlowButton(&Form);
      button->SetCaption(u"Paste");
      bar->AddToolBarControl(button);
    }
    Form.Show();
    Pager.Update();
    // Runs the messages still waiting after the form is shown, so the tests begin with a settled
    // layout.
    Application->ProcessMessages();
  }
  void TearDown() override {
    // The scenic flag is global as well, and a failed assertion does not skip TearDown, so the
    // next test finds it off.
    SetScenicRibbonFlag(false);
    ClearColorTones(MetroTones());
    ClearColorTones(Office2013Tones());
  }
  TVadToolBar& Bar(int index) const { return *Pager.VadPages(0)->VadToolBars(index); }
  // Takes the first control of the toolbar, which is the button SetUp added to it; index is
  // therefore 0 or 1.
  TVadGlowButton& Button(int index) const { return *dynamic_cast<TVadGlowButton*>(Bar(index).Controls(0)); }

  // Form has to be declared before Pager: members are initialised in order, and the pager's
  // constructor takes the form as its owner. The form also frees the pager, so nothing here
  // deletes it.
  TForm Form{nullptr};
  TVadToolBarPager& Pager = *new TVadToolBarPager(&Form);
  TAppColor App;
};

struct TToneColourCase {
  TColor Actual, Expected;
  const char* What;
};

// Uses EXPECT, so one wrong colour does not hide the rows after it; What names the failing row,
// since the line number is the same for every row.
void ExpectToneColours(std::initializer_list<TToneColourCase> cases) {
  for (const TToneColourCase& c : cases) EXPECT_EQ(c.Actual, c.Expected) << c.What;
}

TEST_F(RibbonTonesTest, AFlatToneSetFillsThePagersOwnRecords) {
  const TColorTones t = FlatToneSet();
  // The cast is to a reference, so a pager without this interface would throw here and fail the
  // test.
  dynamic_cast<IVadTones&>(Pager).SetColorTones(t);
  EXPECT_TRUE(Pager.UsesTones());
  EXPECT_TRUE(Pager.Metro());
  EXPECT_FALSE(Pager.Office2013());
  EXPECT_FALSE(Pager.TabRoundEdges());
  EXPECT_FALSE(Pager.Show3D());
  EXPECT_FALSE(Pager.ShowShadow());
  EXPECT_FALSE(Pager.UseCaptionLayer());
  // Compares addresses: the tab appearance in force is the tone record itself, not another record
  // with equal colours.
  EXPECT_EQ(Pager.TabAppearanceInForce(), Pager.ToneTabAppearance());
  const TVistaBackground& page = *Pager.TonePageAppearance();
  const TTabAppearance& tab = *Pager.ToneTabAppearance();
  const TToolBarAppearance& bars = *Pager.ToneToolBarAppearance();
  const TGlowButtonAppearance& glow = *Pager.ToneGlowButtonAppearance();
  const TGroupAppearance& group = *Pager.ToneGroupAppearance();
  // Selected and Background look swapped for the tabs, but that is the rule: the row and the
  // unselected tabs take Selected.BrushColor (0x80C080), while the selected tab takes
  // Background.BrushColor (0xF0E0D0), the colour of the page, so the two run together. Mirror
  // colours are expected as clNone, which leaves a single plain colour.
  ExpectToneColours({
      {Pager.Color(), t.Background.BrushColor, "pager colour"},
      {page.Color(), t.Background.BrushColor, "page"},
      {page.BorderColor(), t.Foreground.BorderColor, "page border"},
      {page.ColorMirror(), clNone, "page mirror"},
      {Pager.ToneCaptionAppearance()->CaptionColor(), t.Background.BrushColor, "caption"},
      {Pager.ToneCaptionAppearance()->CaptionTextColor(), t.Background.TextColor, "caption text"},
      {tab.BackGround()->Color(), t.Selected.BrushColor, "tab row"},
      {tab.Color(), t.Selected.BrushColor, "tab"},
      {tab.ColorSelected(), t.Background.BrushColor, "selected tab"},
      {tab.BorderColorSelected(), t.Background.BrushColor, "selected tab border"},
      {tab.TextColorSelected(), t.Background.TextColor, "selected tab text"},
      {tab.ColorHot(), t.Hover.BrushColor, "hot tab"},
      {tab.TextColorHot(), t.Hover.TextColor, "hot tab text"},
      {tab.TextColorDisabled(), t.Disabled.TextColor, "disabled tab text"},
      {tab.BorderColorSelectedHot(), t.Background.BrushColor, "selected hot border"},
      {tab.ColorMirror(), clNone, "tab mirror cleared"},
      {bars.Color()->Color(), t.Background.BrushColor, "toolbar"},
      {bars.Color()->ColorTo(), clNone, "toolbar to"},
      {bars.ColorHot()->Color(), clNone, "hot toolbar"},
      {bars.BorderColor(), t.Foreground.BorderColor, "toolbar border"},
      {Pager.ToolBarCaptionTextColor(), t.Background.TextColor, "toolbar caption text"},
      {glow.Color(), t.Background.BrushColor, "button"},
      {glow.BorderColor(), clNone, "button border"},
      {glow.ColorHot(), t.Hover.BrushColor, "hot button"},
      {glow.ColorMirrorDown(), t.Selected.BrushColor, "down button mirror"},
      {glow.TextColorDown(), t.Selected.TextColor, "down button text"},
      {Pager.TonePageGlowButtonAppearance()->ColorHot(), t.Hover.BrushColor, "page button copy"},
      {group.Color(), t.Selected.BrushColor, "group"},
      {group.ColorMirror(), clNone, "group mirror"},
      {group.TextColor(), t.Selected.TextColor, "group text"},
  });
}

TEST_F(RibbonTonesTest, TheOfficeLooksDifferByGroupStyle) {
  struct Case {
    TGroupStyle Style;
    // Flat is compared with Metro() and Scenic with Win7ScenicRibbon(). FirstRecordSet says
    // whether the look also fills MetroTones(); where it does not, that record must still be
    // clNone from the clearing at the start of the round.
    bool Flat, Scenic, FirstRecordSet;
    TColor HotText, SelectedText;
  };
  // These repeat numbers from OfficeToneSet: the application button's colour, and the text colours
  // of Tab.Hover and Tab.Selected. A change there has to be made here too.
  const TColor appButton = Rgb(0x9A572B), tabHoverText = Rgb(0x00AA00), tabSelectedText = Rgb(0x0000FF);
  // The two older styles use the hover text for the selected tab as well. gsOffice2013 is the one
  // flat look and takes both texts from the application button; gsOffice2016 is the one that uses
  // the selected tab's own text, yet it fills the first record as gsOffice2013 does.
  const Case cases[] = {
      {gsClassic, false, true, false, tabHoverText, tabHoverText},
      {gsWindows8, false, true, false, tabHoverText, tabHoverText},
      {gsOffice2013, true, false, true, appButton, appButton},
      {gsOffice2016, false, true, true, tabHoverText, tabSelectedText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Style));
    // Each round wipes what the one before may have left. Without it gsOffice2013 would start from
    // the scenic state gsWindows8 ends in, and gsOffice2016 could pass on the first record that
    // gsOffice2013 had filled.
    SetScenicRibbonFlag(false);
    ClearColorTones(MetroTones());
    Pager.SetWin7ScenicRibbon(false);
    const TOfficeTones o = OfficeToneSet(App);
    Pager.SetOfficeTones(o, c.Style);
    EXPECT_TRUE(Pager.UsesTones());
    EXPECT_TRUE(Pager.Office2013());
    EXPECT_EQ(Pager.GroupStyle(), c.Style);
    EXPECT_EQ(Pager.Metro(), c.Flat);
    EXPECT_EQ(Pager.Win7ScenicRibbon(), c.Scenic);
    EXPECT_FALSE(Pager.TabRoundEdges());
    const TTabAppearance& tab = *Pager.ToneTabAppearance();
    const TGlowButtonAppearance& glow = *Pager.ToneGlowButtonAppearance();
    // Shows which set goes where: the tab row and caption take the Pager set (0x7A3B2B), the page,
    // selected tab and buttons the Tab set (0xFAFAFA), and the pager's own colour and the button
    // mirror the Buttons set (0xF0E0D0).
    ExpectToneColours({
        {tab.TextColorHot(), c.HotText, "hot tab text"},
        {tab.TextColorSelected(), c.SelectedText, "selected tab text"},
        {tab.BackGround()->Color(), o.Pager.Background.BrushColor, "tab row"},
        {tab.ColorSelected(), o.Tab.Background.BrushColor, "selected tab"},
        {tab.BorderColorSelected(), o.Tab.Selected.BorderColor, "selected tab border"},
        {Pager.Color(), o.Buttons.Background.BrushColor, "pager colour"},
        {Pager.TonePageAppearance()->Color(), o.Tab.Background.BrushColor, "page"},
        {Pager.ToneCaptionAppearance()->CaptionColor(), o.Pager.Background.BrushColor, "caption"},
        {Pager.ToolBarCaptionTextColor(), clGray, "toolbar caption text"},
        {glow.Color(), o.Tab.Background.BrushColor, "button"},
        {glow.ColorMirror(), o.Buttons.Background.BrushColor, "button mirror"},
        {glow.ColorHot(), App.HoverColor(), "hot button takes the application hover colour"},
        {glow.ColorChecked(), App.SelectedColor(), "checked button"},
        {glow.BorderColorChecked(), App.SelectedBorderColor(), "checked button border"},
        {Office2013Tones().Background.BrushColor, appButton, "second record"},
        {Office2013Tones().Hover.BrushColor, Rgb(0xB06A3A), "second record hover"},
        {MetroTones().Background.BrushColor, c.FirstRecordSet ? o.Tab.Background.BrushColor : clNone, "first record"},
    });
  }
}

TEST_F(RibbonTonesTest, DefaultTabGroupsPaintWithTheToneRecordOutsideTheOffice2013Styles) {
  Pager.SetColorTones(FlatToneSet());
  EXPECT_EQ(Pager.DefaultGroupAppearance(), Pager.ToneGroupAppearance());
  TOfficeTones o = OfficeToneSet(App);
  for (TGroupStyle style : {gsClassic, gsWindows8, gsOffice2013, gsOffice2016}) {
    Pager.SetOfficeTones(o, style);
    // For gsOffice2013 and gsOffice2016 the styler's group appearance is expected although tones
    // are in force. The check compares addresses, so equal colours in the wrong record would not
    // pass.
    const bool own = style == gsClassic || style == gsWindows8;
    EXPECT_EQ(Pager.DefaultGroupAppearance(),
              own ? Pager.ToneGroupAppearance() : Pager.CurrentStyler()->GroupAppearance())
        << static_cast<int>(style);
  }
}

// The caption buttons show the look in force: a tone look rebuilds them with
// their glyphs painted again; leaving the flat look restyles them without.
TEST_F(RibbonTonesTest, ClearingChangesNoColourAndTheNextStylerChangeLeavesTheFlatLook) {
  auto* appButton = new TTonesAppButton(&Form);
  appButton->SetParent(&Pager);
  Pager.SetCaptionButtons({cbClose});
  TVadGlowButton* close = Pager.CaptionCloseButton();
  ASSERT_NE(close, nullptr);
  const TBytes plainGlyph = close->Picture()->Bytes();
  // Reads the appearance anew on each call, so the same check serves for the toned and for the
  // restyled button.
  const auto buttonColour = [close] { return close->Appearance()->Color(); };
  TOfficeTones o = OfficeToneSet(App);
  Pager.SetOfficeTones(o, gsOffice2013);
  const TColor toned = Pager.ToneGlowButtonAppearance()->Color();
  EXPECT_EQ(buttonColour(), toned);
  const TBytes toneGlyph = close->Picture()->Bytes();
  EXPECT_NE(toneGlyph, plainGlyph) << "the glyph is painted in the tone look";
  // Kept from before the clearing, to show that ClearOfficeTones leaves the tone record's colours
  // as they were; what changes is that the record is no longer the one in force.
  const TColor selected = Pager.ToneTabAppearance()->ColorSelected();
  Pager.ClearOfficeTones();
  EXPECT_FALSE(Pager.UsesTones());
  EXPECT_FALSE(Pager.Office2013());
  EXPECT_EQ(Pager.GroupStyle(), gsClassic);
  // Clearing ends the tones but not the flat look: Metro() stays true until the styler next
  // reports a change.
  EXPECT_TRUE(Pager.Metro());
  EXPECT_EQ(Pager.ToneTabAppearance()->ColorSelected(), selected);
  EXPECT_NE(Pager.TabAppearanceInForce(), Pager.ToneTabAppearance());
  EXPECT_EQ(close->Picture()->Bytes(), toneGlyph) << "clearing paints no glyph";
  Pager.CurrentStyler()->NotifyChange(2);
  EXPECT_FALSE(Pager.Metro());
  EXPECT_TRUE(Pager.TabRoundEdges());
  EXPECT_TRUE(Pager.UseCaptionLayer());
  const TColor styled = Pager.CurrentStyler()->GlowButtonAppearance()->Color();
  // If the styler's colour happened to equal the toned one, the next check would pass without any
  // restyling, so the test stops here in that case.
  ASSERT_NE(styled, toned);
  EXPECT_EQ(buttonColour(), styled);
  EXPECT_EQ(close->Picture()->Bytes(), toneGlyph) << "restyled without painting the glyph again";
  const size_t told = appButton->Received.size();
  // Also guards back() below, which must not be called on an empty vector.
  ASSERT_GT(told, 0u);
  EXPECT_EQ(appButton->Received.back(), std::make_pair(static_cast<UINT>(WM_TBSETMETRO), WPARAM{0}));
  // A second notice finds the flat look already left, so the application button gets no further
  // message.
  Pager.CurrentStyler()->NotifyChange(2);
  EXPECT_EQ(appButton->Received.size(), told) << "the flat look is left once";
}

// The application button answers the flat look's message by setting other
// tones, inside the first setter: those setters do nothing.
TEST_F(RibbonTonesTest, AToneSetterReachedFromInsideAnotherDoesNothing) {
  auto* appButton = new TTonesAppButton(&Form);
  appButton->SetParent(&Pager);
  TColorTones other = FlatToneSet();
  other.Background.BrushColor = Rgb(0x00FFFF);
  bool answered = false;
  appButton->OnLookChange = [&] {
    // The flag is set before the nested setters run, so a message sent from inside them would
    // return at once instead of nesting without end.
    if (std::exchange(answered, true)) return;
    // Both kinds of setter are tried from inside the first. Had either got through, the page would
    // not be 0xF0E0D0, Office2013() could be true, or a second message would have been recorded.
    Pager.SetColorTones(other);
    TOfficeTones o = OfficeToneSet(App);
    Pager.SetOfficeTones(o, gsWindows8);
  };
  Pager.SetColorTones(FlatToneSet());
  // The callback refers to locals of this test, while the button belongs to the form and outlives
  // them, so it is taken off before the test returns.
  appButton->OnLookChange = nullptr;
  EXPECT_TRUE(answered);
  EXPECT_EQ(Pager.TonePageAppearance()->Color(), FlatToneSet().Background.BrushColor);
  EXPECT_FALSE(Pager.Office2013());
  EXPECT_EQ(appButton->Received, (std::vector<std::pair<UINT, WPARAM>>{{WM_TBSETMETRO, 1}}));
}

TEST_F(RibbonTonesTest, TheApplicationButtonIsToldOfEveryLookChange) {
  auto* appButton = new TTonesAppButton(&Form);
  appButton->SetParent(&Pager);
  Pager.SetColorTones(FlatToneSet());
  Pager.CurrentStyler()->NotifyChange(2);  // still toned: stays flat
  TOfficeTones o = OfficeToneSet(App);
  Pager.SetOfficeTones(o, gsWindows8);  // leaves the flat look first
  Pager.ClearOfficeTones();
  // SetColorTones sends the first message and the styler's notice none. SetOfficeTones sends two,
  // flat look off and then the office look on, and ClearOfficeTones sends the last.
  const std::vector<std::pair<UINT, WPARAM>> expected = {
      {WM_TBSETMETRO, 1}, {WM_TBSETMETRO, 0}, {WM_TBSETOFFICE2013, 1}, {WM_TBSETOFFICE2013, 0}};
  EXPECT_EQ(appButton->Received, expected);
}

TEST_F(RibbonTonesTest, TheRibbonAndItsToolBarsArePaintedInTheFlatTones) {
  const TColorTones t = FlatToneSet();
  Pager.SetColorTones(t);
  Application->ProcessMessages();
  auto picture = RenderToPicture(Pager, "ribbon-tones-flat.png");
  const TRect pageRect = Pager.GetPageRect();
  const TRect home = Pager.TabRect(0), insert = Pager.TabRect(1);
  const TRect b0 = Bar(0).BoundsRect();
  // A toolbar's bounds are relative to its page, but the picture is of the whole pager, so the
  // page's corner is added to get picture coordinates.
  const int barX = pageRect.Left + b0.Left, barY = pageRect.Top + b0.Top;
  struct Probe {
    int X, Y;
    TColor Expected;
    const char* What;
  };
  const Probe probes[] = {
      {insert.Left + 3, insert.Top + 4, t.Selected.BrushColor, "unselected tab shows the row"},
      {home.Left + 3, home.Top + 4, t.Background.BrushColor, "selected tab"},
      {pageRect.Right - 4, pageRect.Top + 20, t.Background.BrushColor, "page"},
      {pageRect.Right - 4, pageRect.Bottom - 1, t.Foreground.BorderColor, "page bottom line"},
      {barX + 2, barY + 2, t.Background.BrushColor, "toolbar"},
  };
  for (const Probe& p : probes) EXPECT_EQ(PixelAt(*picture, p.X, p.Y), p.Expected) << p.What;
  // The line parting the toolbars runs down their right ends.
  int line = -1;
  // Looks at five columns about the toolbar's right edge, halfway down: for a width of 100,
  // offsets 96 to 100. A match in any of them will do, so the test does not depend on the exact
  // column; -1 is left if none matches.
  for (int x = barX + b0.Width() - 4; x <= barX + b0.Width(); ++x)
    if (PixelAt(*picture, x, barY + b0.Height() / 2) == t.Foreground.BorderColor) line = x;
  EXPECT_GE(line, 0) << "toolbar parting line";
}

TEST_F(RibbonTonesTest, ToolBarButtonsTakeTheFamilysToneRecordInTheOffice2013Look) {
  TOfficeTones o = OfficeToneSet(App);
  Pager.SetOfficeTones(o, gsOffice2013);
  Application->ProcessMessages();
  EXPECT_EQ(Button(0).Appearance()->Color(), o.Tab.Background.BrushColor);
  // This button sits in the second toolbar, so the two checks together show that the tones reach
  // both toolbars.
  EXPECT_EQ(Button(1).Appearance()->ColorHot(), App.HoverColor());
  auto picture = RenderToPicture(Pager, "ribbon-tones-office2013.png");
  const TRect pageRect = Pager.GetPageRect();
  EXPECT_EQ(PixelAt(*picture, pageRect.Right - 4, pageRect.Top + 20), o.Tab.Background.BrushColor);
  EXPECT_EQ(PixelAt(*picture, 4, Pager.TabRect(0).Top + 3), o.Pager.Background.BrushColor) << "tab row";
  // The order matters: a styler notice while tones are in force leaves the flat look on, so the
  // tones are cleared first and the notice then lets the buttons drop them.
  Pager.ClearOfficeTones();
  Pager.CurrentStyler()->NotifyChange(2);
  EXPECT_TRUE(Button(0).Transparent()) << "buttons drop the tones with the flat look";
}

}  // namespace
