// The ribbon's key tips and keys, driven as a person would on a form read
// from its text form: Alt tapped or held brings the tab key tips, typed tips
// select tabs (a character no tip begins beeps and changes nothing), Escape
// leaves, the arrows walk the tabs, Ctrl+F1 folds the ribbon, Alt with a
// letter picks a tab, the wheel over the ribbon walks the pages. The key tips
// are rendered to PNG over the ribbon in English and Czech.
#include <gtest/gtest.h>

#include <thread>

#include "platform/classes/ClassRegistry.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/glow/GlowButtonKeyTips.h"
#include "toolbars/ribbon/VadPage.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadToolBarRibbonKeys.h"

using namespace vad_toolbar;
using toolbar_tests::PixelAt;
using toolbar_tests::RenderToPicture;

namespace {

constexpr WORD VK_NUMPAD1 = 0x61;

// The ribbon of the tests: three tabs with key tips H, N and P, the first
// with a toolbar, and an edit box before the ribbon in the tab order.
String KeyTipsRibbonForm(const char16_t* Home, const char16_t* Insert, const char16_t* View) {
  return String(u"object Form1: TForm\n"
                u"  Width = 560\n"
                u"  Height = 260\n"
                u"  object Before: TEdit\n"
                u"    Left = 8\n"
                u"    Top = 200\n"
                u"    Width = 120\n"
                u"    Height = 21\n"
                u"    TabOrder = 0\n"
                u"  end\n"
                u"  object Ribbon: TVadToolBarPager\n"
                u"    TabOrder = 1\n"
                u"    object Home: TVadPage\n"
                u"      Caption = '") + Home + u"'\n"
         u"      ShortCutHint = 'H'\n"
         u"      object Clipboard: TVadToolBar\n"
         u"        object Paste: TVadGlowButton\n"
         u"          Caption = 'Paste'\n"
         u"          ShortCutHint = 'V'\n"
         u"        end\n"
         u"      end\n"
         u"    end\n"
         u"    object Insert: TVadPage\n"
         u"      Caption = '" + Insert + u"'\n"
         u"      ShortCutHint = 'N'\n"
         u"    end\n"
         u"    object View: TVadPage\n"
         u"      Caption = '" + View + u"'\n"
         u"      ShortCutHint = 'P'\n"
         u"    end\n"
         u"  end\n"
         u"end\n";
}

// The application button a form may add to a ribbon (found by its class
// name); it records the key-tip messages it is sent.
class TKeyTipsAppButton : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  String ClassName() const override { return u"DOROREVUZODUDAV"; }
  std::vector<std::pair<WPARAM, LPARAM>> KeyTipMessages;
  int ToolBarTipsHidden = 0;

 protected:
  void WndProc(TMessage& Message) override {
    if (Message.Msg == 0xB030) KeyTipMessages.emplace_back(Message.WParam, Message.LParam);
    if (Message.Msg == WM_TBSHOWSHORTCUTHINT) ++ToolBarTipsHidden;
    TCustomControl::WndProc(Message);
  }
};

void SendKeyTipKey(WORD Key, bool Up) {
  INPUT Input;
  Input.type = INPUT_KEYBOARD;
  Input.ki.wVk = Key;
  Input.ki.dwFlags = Up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &Input, sizeof(INPUT));
}

class RibbonKeyTipsTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterRibbonClasses();
    RegisterToolBarClasses();
    RegisterGlowButtonClasses();
    RegisterClasses<TEdit>();
    SetKeyTipBeep([this] { ++Beeps; });
    Load(u"&Home", u"&Insert", u"&View");
  }
  void TearDown() override { SetKeyTipBeep(nullptr); }
  void Load(const char16_t* Home, const char16_t* Insert, const char16_t* View) {
    Form = toolbar_tests::ShowTextForm(KeyTipsRibbonForm(Home, Insert, View).c_str());
    Ribbon = dynamic_cast<TVadToolBarPager*>(Form->FindComponent(u"Ribbon"));
    ASSERT_NE(Ribbon, nullptr);
    Ribbon->SetActivePageIndex(0);
    Ribbon->Update();
    Application->ProcessMessages();
    Ribbon->SetFocus();
    Application->ProcessMessages();
  }
  TVadPage& Page(int Index) const { return *Ribbon->VadPages(Index); }
  static bool TipShows(const TVadPage& P) {
    TShortCutHintWindow* W = P.ShortCutHintWindow();
    return W && W->HandleAllocated() && IsWindowVisible(W->Handle());
  }
  int TipsShowing() const {
    int N = 0;
    for (int I = 0; I < Ribbon->VadPageCount(); ++I) N += TipShows(Page(I));
    return N;
  }
  void Key(WORD K, TShiftState Shift = {}) {
    InputKey(K, Shift);
    Application->ProcessMessages();
  }
  // Runs the message loop until the tab key tips show (the key-tip timer is
  // message-driven); a generous bound keeps a fault from hanging the run.
  bool WaitForTabTips() const {
    for (int I = 0; I < 400 && !Ribbon->TabShortCutHintShowing(); ++I) {
      Application->ProcessMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return Ribbon->TabShortCutHintShowing();
  }

  std::unique_ptr<TForm> Form;
  TVadToolBarPager* Ribbon = nullptr;
  int Beeps = 0;
};

TEST_F(RibbonKeyTipsTest, TypingATabsTipSelectsItAndACharacterNoTipBeginsOnlyBeeps) {
  Ribbon->ShowShortCutHint();
  EXPECT_EQ(TipsShowing(), 3);
  Key('X');
  EXPECT_EQ(Beeps, 1);
  EXPECT_EQ(TipsShowing(), 3) << "nothing is hidden";
  EXPECT_EQ(Ribbon->ActivePageIndex(), 0);
  Key('N');
  EXPECT_EQ(Ribbon->ActivePageIndex(), 1);
  EXPECT_FALSE(Ribbon->TabShortCutHintShowing());
  EXPECT_EQ(TipsShowing(), 0);
  EXPECT_EQ(Beeps, 1);
}

TEST_F(RibbonKeyTipsTest, PartlyTypedTabTipsStayAndTheRestGo) {
  struct Case {
    const char16_t* Tips[3];
    bool Enabled1;
    std::vector<WORD> Keys;
    int Showing, Active;
  };
  const Case Cases[] = {
      {{u"FA", u"FB", u"P"}, true, {'F'}, 2, 0},
      {{u"FA", u"FB", u"P"}, true, {'F', 'B'}, 0, 1},
      {{u"H", u"1", u"P"}, true, {VK_NUMPAD1}, 0, 1},  // the keypad's 1 types a 1
      {{u"H", u"N", u"P"}, false, {'N'}, 0, 0},  // a disabled tab is not selected
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(StringToUtf8(String(C.Tips[0]) + u" " + C.Tips[1] + u" " + C.Tips[2]));
    Ribbon->SetActivePageIndex(0);
    for (int I = 0; I < 3; ++I) Page(I).SetShortCutHint(C.Tips[I]);
    Page(1).SetTabEnabled(C.Enabled1);
    Ribbon->SetFocus();
    Ribbon->ShowShortCutHint();
    // The keypad's keys come as their own key codes, which the synthetic keyboard does not type.
    for (WORD K : C.Keys) K == VK_NUMPAD1 ? void(Ribbon->Perform(WM_KEYDOWN, K, 0)) : Key(K);
    EXPECT_EQ(TipsShowing(), C.Showing);
    EXPECT_EQ(Ribbon->ActivePageIndex(), C.Active);
    Ribbon->HideShortCutHint();
  }
  EXPECT_EQ(Beeps, 0);
}

TEST_F(RibbonKeyTipsTest, ATabsTipShowsItsToolBarsTipsAndTheirKeysPressButtons) {
  int Pasted = 0;
  dynamic_cast<TVadGlowButton*>(Form->FindComponent(u"Paste"))->OnClick = [&](TPersistent*) { ++Pasted; };
  Ribbon->SetActivePageIndex(1);
  Ribbon->SetFocus();
  Ribbon->ShowShortCutHint();
  Key('H');
  EXPECT_EQ(Ribbon->ActivePageIndex(), 0);
  EXPECT_TRUE(Page(0).ToolBarShortCutShowing());
  Key('V');
  EXPECT_EQ(Pasted, 1);
  EXPECT_FALSE(Page(0).ToolBarShortCutShowing());
}

TEST_F(RibbonKeyTipsTest, AltTappedOrHeldBringsTheTabTips) {
  Key(VK_MENU);
  ASSERT_TRUE(WaitForTabTips()) << "tapped";
  EXPECT_EQ(TipsShowing(), 3);
  Key(VK_MENU);
  EXPECT_FALSE(Ribbon->TabShortCutHintShowing()) << "Alt again takes them away";
  SendKeyTipKey(VK_MENU, false);
  Application->ProcessMessages();
  EXPECT_TRUE(WaitForTabTips()) << "held past the hold time";
  SendKeyTipKey(VK_MENU, true);
  Application->ProcessMessages();
  Ribbon->HideShortCutHint();
}

TEST_F(RibbonKeyTipsTest, AltIsRefusedWithoutTabStopOrWhileIgnored) {
  struct Case {
    bool TabStop;
    WPARAM Ignore;
    LRESULT Taken;
  };
  for (const Case& C : {Case{true, 0, 1}, Case{false, 0, 0}, Case{true, 1, 0}}) {
    Ribbon->SetTabStop(C.TabStop);
    Ribbon->Perform(WM_TBPSETIGNOREALT, C.Ignore, 0);
    EXPECT_EQ(Ribbon->Perform(CM_DIALOGKEY, VK_MENU, 0), C.Taken) << C.TabStop << C.Ignore;
  }
}

TEST_F(RibbonKeyTipsTest, EscapeHidesTheTipsAndFocusesTheControlBeforeTheRibbon) {
  Ribbon->ShowShortCutHint();
  Key(VK_ESCAPE);
  EXPECT_EQ(TipsShowing(), 0);
  EXPECT_FALSE(Ribbon->TabShortCutHintShowing());
  EXPECT_EQ(FindControl(GetFocus()), Form->FindComponent(u"Before"));
}

TEST_F(RibbonKeyTipsTest, ArrowsWalkTheTabsAndDownEntersThePage) {
  Key(VK_RIGHT);
  EXPECT_EQ(Ribbon->ActivePageIndex(), 1);
  Key(VK_RIGHT);
  Key(VK_RIGHT);
  EXPECT_EQ(Ribbon->ActivePageIndex(), 0) << "wraps";
  Key(VK_LEFT);
  EXPECT_EQ(Ribbon->ActivePageIndex(), 2);
  Ribbon->SetActivePageIndex(0);
  Ribbon->SetFocus();
  Application->ProcessMessages();
  Key(VK_DOWN);
  const TWinControl* Focused = FindControl(GetFocus());
  EXPECT_TRUE(Focused == Form->FindComponent(u"Paste") || Focused == Form->FindComponent(u"Clipboard"));
}

TEST_F(RibbonKeyTipsTest, CtrlF1FoldsTheRibbonOncePerPress) {
  std::vector<bool> Calls;
  Ribbon->KeysLinks.SetExpanded = [&](bool Expand) { Calls.push_back(Expand); };
  struct Case {
    TShiftState Shift;
    size_t Calls;
  };
  for (const Case& C : {Case{{ssCtrl}, 1}, Case{{ssCtrl, ssShift}, 0}, Case{{ssCtrl, ssAlt}, 0}, Case{{}, 0}}) {
    Calls.clear();
    Key(VK_F1, C.Shift);
    EXPECT_EQ(Calls.size(), C.Calls);
  }
  Calls.clear();
  SendKeyTipKey(VK_CONTROL, false);
  SendKeyTipKey(VK_F1, false);
  SendKeyTipKey(VK_F1, false);  // auto-repeat
  SendKeyTipKey(VK_F1, true);
  SendKeyTipKey(VK_CONTROL, true);
  Application->ProcessMessages();
  EXPECT_EQ(Calls, std::vector<bool>{false});
}

TEST_F(RibbonKeyTipsTest, AltWithALetterSelectsTheTabWithThatAccelerator) {
  Key('V', {ssAlt});
  EXPECT_EQ(Ribbon->ActivePageIndex(), 2);
  Key('I', {ssAlt});
  EXPECT_EQ(Ribbon->ActivePageIndex(), 1);
}

TEST_F(RibbonKeyTipsTest, TheWheelOverTheExpandedRibbonWalksThePages) {
  const TPoint Over(Ribbon->Width() / 2, Ribbon->GetPageRect().Top + 20);
  InputMouseWheel(*Ribbon, Over, -120);
  Application->ProcessMessages();
  EXPECT_EQ(Ribbon->ActivePageIndex(), 1);
  InputMouseWheel(*Ribbon, Over, 120);
  Application->ProcessMessages();
  EXPECT_EQ(Ribbon->ActivePageIndex(), 0);
  Ribbon->SetEnableWheel(false);
  InputMouseWheel(*Ribbon, Over, -120);
  Application->ProcessMessages();
  EXPECT_EQ(Ribbon->ActivePageIndex(), 0);
}

TEST_F(RibbonKeyTipsTest, TheApplicationButtonIsToldWhenTheTipsComeAndGo) {
  auto* App = new TKeyTipsAppButton(Form.get());
  App->SetParent(Ribbon);
  Ribbon->ShowShortCutHint();
  Ribbon->HideShortCutHint();
  Ribbon->HideTabShortCutHints(false);
  const std::vector<std::pair<WPARAM, LPARAM>> Expected = {{1, 1}, {1, 0}};
  EXPECT_EQ(App->KeyTipMessages, Expected);
  EXPECT_EQ(App->ToolBarTipsHidden, 1);
}

// The ribbon with its tab key tips laid over it where they show on the screen.
std::unique_ptr<TBitmap> RenderRibbonWithTips(TVadToolBarPager& Ribbon, const char* FileName) {
  auto Picture = RenderToPicture(Ribbon, "ribbon-keytips-base.png");
  const TPoint Origin = Ribbon.ClientToScreen(TPoint(0, 0));
  for (int I = 0; I < Ribbon.VadPageCount(); ++I) {
    TShortCutHintWindow* W = Ribbon.VadPages(I)->ShortCutHintWindow();
    if (!W) continue;
    auto Tip = RenderToPicture(*W, "ribbon-keytip.png");
    Picture->Canvas()->Draw(W->Left() - Origin.X, W->Top() - Origin.Y, Tip.get());
  }
  toolbar_tests::SavePng(*Picture, FileName);
  return Picture;
}

TEST_F(RibbonKeyTipsTest, TheTabTipsSitBelowTheTabCentresInEnglishAndCzech) {
  struct Case {
    const char16_t *Home, *Insert, *View;
    const char* File;
  };
  for (const Case& C : {Case{u"&Home", u"&Insert", u"&View", "ribbon-keytips-en.png"},
                        Case{u"&Domů", u"&Vložení", u"&Zobrazení", "ribbon-keytips-cs.png"}}) {
    Load(C.Home, C.Insert, C.View);
    Ribbon->ShowShortCutHint();
    auto Picture = RenderRibbonWithTips(*Ribbon, C.File);
    const TPoint Origin = Ribbon->ClientToScreen(TPoint(0, 0));
    for (int I = 0; I < 3; ++I) {
      const TRect Tab = Ribbon->TabRect(I);
      const TShortCutHintWindow& W = *Page(I).ShortCutHintWindow();
      EXPECT_EQ(W.Left() - Origin.X, Tab.Left + (Tab.Width() - W.Width()) / 2) << C.File << " " << I;
      EXPECT_EQ(W.Top() - Origin.Y, Tab.Bottom - W.Height() / 2) << C.File << " " << I;
    }
    Ribbon->HideShortCutHint();
  }
}

}  // namespace
