// The keyboard of the toolbars on a ribbon page, driven with synthetic keys
// on a form read from its text form: key tips typed into (partly typed tips
// stay, a complete one presses its button), the arrow keys walking and
// wrapping across the page's toolbars, Escape back to the pager, key-tip
// places from the rows the buttons lie in, and the hover glow.
#include <gtest/gtest.h>

#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/glow/GlowButtonKeyTips.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/pager/VadToolBarPager.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadToolBarRibbonKeys.h"

using namespace vad_toolbar;
using toolbar_tests::PressKeys;

namespace {

// Builds a ribbon page from form text, finds its parts by name and records clicks and beeps. The
// tests move the focus, press keys and let the messages run before they look at focus, tips and
// clicks.
class RibbonToolBarKeysTest : public testing::Test {
 protected:
  void SetUp() override {
    // The classes have to be registered before the form is read, since the reader looks them up by
    // the names in the text.
    RegisterRibbonClasses();
    RegisterToolBarClasses();
    RegisterGlowButtonClasses();
    // Counts beeps instead of sounding them. The hook refers to this fixture, so TearDown takes it
    // off before the fixture goes.
    SetKeyTipBeep([this] { ++Beeps; });
    // The tips are chosen for the tests: FP and FT share their first letter and lie in one
    // toolbar, while H is a single letter in the other.
    Form = toolbar_tests::ShowTextForm(
        u"object Form1: TForm\n"
        u"  Width = 600\n"
        u"  Height = 260\n"
        u"  object Ribbon: TVadToolBarPager\n"
        u"    object Home: TVadPage\n"
        u"      Caption = 'Home'\n"
        u"      object Clipboard: TVadToolBar\n"
        u"        Caption = 'Clipboard'\n"
        u"        object Paste: TVadGlowButton\n"
        u"          Caption = 'Paste'\n"
        u"          ShortCutHint = 'FP'\n"
        u"        end\n"
        u"        object Cut: TVadGlowButton\n"
        u"          Caption = 'Cut'\n"
        u"          ShortCutHint = 'FT'\n"
        u"        end\n"
        u"      end\n"
        u"      object Font: TVadToolBar\n"
        u"        Caption = 'Font'\n"
        u"        object Bold: TVadGlowButton\n"
        u"          Caption = 'Bold'\n"
        u"          ShortCutHint = 'H'\n"
        u"        end\n"
        u"      end\n"
        u"    end\n"
        u"  end\n"
        u"end\n");
    Ribbon = Find<TVadToolBarPager>(u"Ribbon");
    Page = Find<TVadPage>(u"Home");
    for (const char16_t* name : {u"Paste", u"Cut", u"Bold"}) {
      TVadGlowButton* b = Find<TVadGlowButton>(name);
      // Stores the button's name, so Clicked shows which buttons were pressed and in what order.
      b->OnClick = [this, name](TPersistent*) { Clicked.push_back(name); };
    }
    Ribbon->SetActivePageIndex(0);
    Ribbon->Update();
    Application->ProcessMessages();
  }
  void TearDown() override { SetKeyTipBeep(nullptr); }

  // A wrong name or type fails the test but still returns null, which most callers dereference at
  // once; ask only for names the form has.
  template <class T>
  T* Find(const char16_t* name) const {
    auto* c = dynamic_cast<T*>(Form->FindComponent(name));
    EXPECT_NE(c, nullptr) << StringToUtf8(name);
    return c;
  }
  // HandleAllocated is asked before Handle, because reading Handle would create the window and so
  // change what is being checked.
  static bool TipShows(const TVadGlowButton& b) {
    TShortCutHintWindow* w = b.ShortCutHintWindow();
    return w && w->HandleAllocated() && IsWindowVisible(w->Handle());
  }
  void Focus(const char16_t* name) {
    Find<TVadGlowButton>(name)->SetFocus();
    Application->ProcessMessages();
  }
  // The messages are run after the keys, so their effect is in place when the caller checks it.
  void Press(std::initializer_list<WORD> keys) {
    PressKeys(keys);
    Application->ProcessMessages();
  }
  TWinControl* Focused() const { return FindControl(GetFocus()); }

  std::unique_ptr<TForm> Form;
  TVadToolBarPager* Ribbon = nullptr;
  TVadPage* Page = nullptr;
  std::vector<String> Clicked;
  int Beeps = 0;
};

TEST_F(RibbonToolBarKeysTest, PartlyTypedTipsStayAndACompleteTipPressesItsButton) {
  Page->ShowToolBarShortCutHints();
  for (const char16_t* name : {u"Paste", u"Cut", u"Bold"})
    EXPECT_TRUE(TipShows(*Find<TVadGlowButton>(name))) << StringToUtf8(name);
  int partial = 0;
  EXPECT_FALSE(Find<TVadToolBar>(u"Clipboard")->MatchShortCutHint(u"f", partial));
  // Lower-case f matches both FP and FT, which gives two partial matches and no complete one,
  // hence the false result.
  EXPECT_EQ(partial, 2);
  // The focus is on Cut, yet typing F and P presses Paste: the tips decide, not the focused
  // button.
  Focus(u"Cut");
  Press({'F'});
  EXPECT_TRUE(TipShows(*Find<TVadGlowButton>(u"Paste")));
  EXPECT_TRUE(TipShows(*Find<TVadGlowButton>(u"Cut")));
  EXPECT_FALSE(TipShows(*Find<TVadGlowButton>(u"Bold")));
  EXPECT_TRUE(Clicked.empty());
  Press({'P'});
  EXPECT_EQ(Clicked, std::vector<String>{u"Paste"});
  EXPECT_FALSE(Page->ToolBarShortCutShowing());
  EXPECT_FALSE(TipShows(*Find<TVadGlowButton>(u"Cut")));
  EXPECT_EQ(Beeps, 0);
}

TEST_F(RibbonToolBarKeysTest, ACharacterNoTipBeginsBeepsOnceAndEndsTheToolBarsKeyTips) {
  Page->ShowToolBarShortCutHints();
  Focus(u"Paste");
  Press({'Q'});
  // Q begins none of FP, FT and H. Two toolbars have no match, but one beep is expected for the
  // key, not one for each toolbar.
  EXPECT_EQ(Beeps, 1);
  EXPECT_FALSE(Page->ToolBarShortCutShowing());
  EXPECT_TRUE(Clicked.empty());
}

TEST_F(RibbonToolBarKeysTest, ArrowKeysWalkAndWrapAcrossThePagesToolBars) {
  struct Case {
    const char16_t* From;
    WORD Key;
    const char16_t* To;
  };
  // The walk is Paste, Cut, Bold. Cut to Bold crosses from one toolbar to the next, and Bold to
  // Paste wraps from the last to the first; the second row is the same walk backwards.
  const Case cases[] = {
      {u"Paste", VK_RIGHT, u"Cut"}, {u"Cut", VK_RIGHT, u"Bold"}, {u"Bold", VK_RIGHT, u"Paste"},
      {u"Paste", VK_LEFT, u"Bold"}, {u"Bold", VK_LEFT, u"Cut"},  {u"Cut", VK_LEFT, u"Paste"},
  };
  for (const Case& c : cases) {
    Focus(c.From);
    Press({c.Key});
    EXPECT_EQ(Focused(), Find<TVadGlowButton>(c.To)) << StringToUtf8(c.From) << " " << c.Key;
  }
}

TEST_F(RibbonToolBarKeysTest, EscapeAndUpGiveTheFocusBackToThePager) {
  for (WORD key : {VK_ESCAPE, VK_UP}) {
    // The focus is set again in each round, because the key before has moved it to the pager.
    Focus(u"Bold");
    Press({key});
    EXPECT_EQ(Focused(), Ribbon) << key;
    EXPECT_TRUE(Ribbon->ChangeByKeyPress());
  }
}

TEST_F(RibbonToolBarKeysTest, EscapeWhileTheToolBarsTipsShowBringsBackTheTabTips) {
  // The form text gives the page no tip of its own; the window checked below is for this one.
  Page->SetShortCutHint(u"H");
  Page->ShowToolBarShortCutHints();
  Focus(u"Paste");
  Press({VK_ESCAPE});
  EXPECT_FALSE(Page->ToolBarShortCutShowing());
  EXPECT_TRUE(Ribbon->TabShortCutHintShowing());
  EXPECT_NE(Page->ShortCutHintWindow(), nullptr);
  Ribbon->HideShortCutHint();
  EXPECT_EQ(Page->ShortCutHintWindow(), nullptr);
}

TEST_F(RibbonToolBarKeysTest, KeyTipsTakeTheirPlaceFromTheRowsTheButtonsLieIn) {
  TVadToolBar& bar = *Find<TVadToolBar>(u"Clipboard");
  // With automatic positioning on, the toolbar could move the buttons away from the bounds set
  // below.
  bar.SetAutoPositionControls(false);
  auto* third = new TVadGlowButton(Form.get());
  bar.AddToolBarControl(third);
  TVadGlowButton* buttons[] = {Find<TVadGlowButton>(u"Paste"), Find<TVadGlowButton>(u"Cut"), third};
  struct Case {
    int Tops[3];
    TShortCutHintPos Expected[3];
  };
  // Buttons are 20 high. Tops 2, 24 and 46 make three separate rows: top, middle, bottom. The
  // second case shuffles the tops, so the place must follow the row and not the button's order.
  // With 2, 24 and 26 the last two overlap (24 to 44 and 26 to 46) and count as one row, which
  // leaves two rows: above and below.
  const Case cases[] = {
      {{2, 24, 46}, {shpTopLeft, shpLeft, shpBottomLeft}},
      {{46, 2, 24}, {shpBottomLeft, shpTopLeft, shpLeft}},
      {{2, 24, 26}, {shpAboveTopLeft, shpBelowBottomLeft, shpBelowBottomLeft}},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 3; ++i) buttons[i]->SetBounds(4 + 50 * i, c.Tops[i], 40, 20);
    // The places are read from the rows, so these are worked out again after the buttons move.
    bar.UpdateButtonRows();
    for (int i = 0; i < 3; ++i) {
      TShortCutHintPos pos = shpAuto;
      bar.GetShortCutHintPos(buttons[i], bsGlyph, pos);
      EXPECT_EQ(pos, c.Expected[i]) << c.Tops[0] << "," << c.Tops[1] << "," << c.Tops[2] << " button " << i;
    }
  }
  TShortCutHintPos fixed = shpTop;
  bar.GetShortCutHintPos(buttons[0], bsGlyph, fixed);
  EXPECT_EQ(fixed, shpTop) << "only an automatic place is chosen";
  // A button as high as the toolbar takes up every row, so top, middle or bottom does not apply;
  // its tip goes to shpBottom.
  buttons[0]->SetBounds(4, 2, 40, bar.Height());
  TShortCutHintPos tall = shpAuto;
  bar.GetShortCutHintPos(buttons[0], bsLarge, tall);
  EXPECT_EQ(tall, shpBottom);
}

TEST_F(RibbonToolBarKeysTest, TheHoverGlowRisesOnARibbonPageOnly) {
  TVadToolBar& bar = *Find<TVadToolBar>(u"Font");
  bar.CurrentToolBarStyler()->ColorHot()->SetColor(clYellow);
  bar.Perform(CM_MOUSEENTER, 0, 0);
  ASSERT_NE(bar.HoverGlowTimer(), nullptr);
  EXPECT_EQ(bar.HoverGlowState(), gsHover);
  // Five ticks by hand take the step from 20 to 100; the sixth, after the loop, drops the timer.
  for (int step = 20; step <= 100; step += 20) {
    ASSERT_NE(bar.HoverGlowTimer(), nullptr) << step;
    bar.HoverGlowTimer()->OnTimer(nullptr);
    EXPECT_EQ(bar.HoverGlowStep(), step);
  }
  ASSERT_NE(bar.HoverGlowTimer(), nullptr);
  bar.HoverGlowTimer()->OnTimer(nullptr);
  EXPECT_EQ(bar.HoverGlowTimer(), nullptr) << "past 100 the glow rests";
  // Entering and leaving again starts the fade, which ticks until the step falls below 0 and the
  // timer is gone.
  bar.Perform(CM_MOUSEENTER, 0, 0);
  bar.Perform(CM_MOUSELEAVE, 0, 0);
  while (bar.HoverGlowTimer()) bar.HoverGlowTimer()->OnTimer(nullptr);
  EXPECT_EQ(bar.HoverGlowState(), gsNone);
  EXPECT_LT(bar.HoverGlowStep(), 0);

  // This toolbar lies straight on the form, not on a ribbon page, so entering it starts no timer.
  TVadToolBar fixed(Form.get());
  fixed.SetParent(Form.get());
  fixed.Perform(CM_MOUSEENTER, 0, 0);
  EXPECT_EQ(fixed.HoverGlowTimer(), nullptr);
}

}  // namespace
