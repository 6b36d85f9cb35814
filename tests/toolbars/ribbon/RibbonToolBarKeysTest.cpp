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
#include "toolbars/ribbon/VadPage.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadToolBarRibbonKeys.h"

using namespace vad_toolbar;
using toolbar_tests::PressKeys;

namespace {

class RibbonToolBarKeysTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterRibbonClasses();
    RegisterToolBarClasses();
    RegisterGlowButtonClasses();
    SetKeyTipBeep([this] { ++Beeps; });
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
    for (const char16_t* Name : {u"Paste", u"Cut", u"Bold"}) {
      TVadGlowButton* B = Find<TVadGlowButton>(Name);
      B->OnClick = [this, Name](TPersistent*) { Clicked.push_back(Name); };
    }
    Ribbon->SetActivePageIndex(0);
    Ribbon->Update();
    Application->ProcessMessages();
  }
  void TearDown() override { SetKeyTipBeep(nullptr); }

  template <class T>
  T* Find(const char16_t* Name) const {
    auto* C = dynamic_cast<T*>(Form->FindComponent(Name));
    EXPECT_NE(C, nullptr) << StringToUtf8(Name);
    return C;
  }
  static bool TipShows(const TVadGlowButton& B) {
    TShortCutHintWindow* W = B.ShortCutHintWindow();
    return W && W->HandleAllocated() && IsWindowVisible(W->Handle());
  }
  void Focus(const char16_t* Name) {
    Find<TVadGlowButton>(Name)->SetFocus();
    Application->ProcessMessages();
  }
  void Press(std::initializer_list<WORD> Keys) {
    PressKeys(Keys);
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
  for (const char16_t* Name : {u"Paste", u"Cut", u"Bold"}) EXPECT_TRUE(TipShows(*Find<TVadGlowButton>(Name))) << StringToUtf8(Name);
  int Partial = 0;
  EXPECT_FALSE(Find<TVadToolBar>(u"Clipboard")->MatchShortCutHint(u"f", Partial));
  EXPECT_EQ(Partial, 2);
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
  const Case Cases[] = {
      {u"Paste", VK_RIGHT, u"Cut"},  {u"Cut", VK_RIGHT, u"Bold"},  {u"Bold", VK_RIGHT, u"Paste"},
      {u"Paste", VK_LEFT, u"Bold"},  {u"Bold", VK_LEFT, u"Cut"},   {u"Cut", VK_LEFT, u"Paste"},
  };
  for (const Case& C : Cases) {
    Focus(C.From);
    Press({C.Key});
    EXPECT_EQ(Focused(), Find<TVadGlowButton>(C.To)) << StringToUtf8(C.From) << " " << C.Key;
  }
}

TEST_F(RibbonToolBarKeysTest, EscapeAndUpGiveTheFocusBackToThePager) {
  for (WORD Key : {VK_ESCAPE, VK_UP}) {
    Focus(u"Bold");
    Press({Key});
    EXPECT_EQ(Focused(), Ribbon) << Key;
    EXPECT_TRUE(Ribbon->ChangeByKeyPress());
  }
}

TEST_F(RibbonToolBarKeysTest, EscapeWhileTheToolBarsTipsShowBringsBackTheTabTips) {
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
  TVadToolBar& Bar = *Find<TVadToolBar>(u"Clipboard");
  Bar.SetAutoPositionControls(false);
  auto* Third = new TVadGlowButton(Form.get());
  Bar.AddToolBarControl(Third);
  TVadGlowButton* Buttons[] = {Find<TVadGlowButton>(u"Paste"), Find<TVadGlowButton>(u"Cut"), Third};
  struct Case {
    int Tops[3];
    TShortCutHintPos Expected[3];
  };
  const Case Cases[] = {
      {{2, 24, 46}, {shpTopLeft, shpLeft, shpBottomLeft}},
      {{46, 2, 24}, {shpBottomLeft, shpTopLeft, shpLeft}},
      {{2, 24, 26}, {shpAboveTopLeft, shpBelowBottomLeft, shpBelowBottomLeft}},
  };
  for (const Case& C : Cases) {
    for (int I = 0; I < 3; ++I) Buttons[I]->SetBounds(4 + 50 * I, C.Tops[I], 40, 20);
    Bar.UpdateButtonRows();
    for (int I = 0; I < 3; ++I) {
      TShortCutHintPos Pos = shpAuto;
      Bar.GetShortCutHintPos(Buttons[I], bsGlyph, Pos);
      EXPECT_EQ(Pos, C.Expected[I]) << C.Tops[0] << "," << C.Tops[1] << "," << C.Tops[2] << " button " << I;
    }
  }
  TShortCutHintPos Fixed = shpTop;
  Bar.GetShortCutHintPos(Buttons[0], bsGlyph, Fixed);
  EXPECT_EQ(Fixed, shpTop) << "only an automatic place is chosen";
  Buttons[0]->SetBounds(4, 2, 40, Bar.Height());
  TShortCutHintPos Tall = shpAuto;
  Bar.GetShortCutHintPos(Buttons[0], bsLarge, Tall);
  EXPECT_EQ(Tall, shpBottom);
}

TEST_F(RibbonToolBarKeysTest, TheHoverGlowRisesOnARibbonPageOnly) {
  TVadToolBar& Bar = *Find<TVadToolBar>(u"Font");
  Bar.CurrentToolBarStyler()->ColorHot()->SetColor(clYellow);
  Bar.Perform(CM_MOUSEENTER, 0, 0);
  ASSERT_NE(Bar.HoverGlowTimer(), nullptr);
  EXPECT_EQ(Bar.HoverGlowState(), gsHover);
  for (int Step = 20; Step <= 100; Step += 20) {
    ASSERT_NE(Bar.HoverGlowTimer(), nullptr) << Step;
    Bar.HoverGlowTimer()->OnTimer(nullptr);
    EXPECT_EQ(Bar.HoverGlowStep(), Step);
  }
  ASSERT_NE(Bar.HoverGlowTimer(), nullptr);
  Bar.HoverGlowTimer()->OnTimer(nullptr);
  EXPECT_EQ(Bar.HoverGlowTimer(), nullptr) << "past 100 the glow rests";
  Bar.Perform(CM_MOUSEENTER, 0, 0);
  Bar.Perform(CM_MOUSELEAVE, 0, 0);
  while (Bar.HoverGlowTimer()) Bar.HoverGlowTimer()->OnTimer(nullptr);
  EXPECT_EQ(Bar.HoverGlowState(), gsNone);
  EXPECT_LT(Bar.HoverGlowStep(), 0);

  TVadToolBar Fixed(Form.get());
  Fixed.SetParent(Form.get());
  Fixed.Perform(CM_MOUSEENTER, 0, 0);
  EXPECT_EQ(Fixed.HoverGlowTimer(), nullptr);
}

}  // namespace
