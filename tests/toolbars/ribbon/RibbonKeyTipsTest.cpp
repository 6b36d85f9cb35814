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
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/pager/VadToolBarPager.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadToolBarRibbonKeys.h"

using namespace vad_toolbar;
using toolbar_tests::PixelAt;
using toolbar_tests::RenderToPicture;

namespace {

// The Windows key code of the keypad's 1. It differs from the code of the digit row's 1, which is
// the character '1' itself (0x31).
constexpr WORD VK_NUMPAD1 = 0x61;

// The ribbon of the tests: three tabs with key tips H, N and P, the first
// with a toolbar, and an edit box before the ribbon in the tab order.
String KeyTipsRibbonForm(const char16_t* home, const char16_t* insert, const char16_t* view) {
  // The first literal is made a String so that + can join the rest. The captions go in unescaped
  // between single quotes, so one with an apostrophe would end the quoted text early. An & in a
  // caption marks the tab's Alt letter, which is separate from its ShortCutHint.
  return String(
             u"object Form1: TForm\n"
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
             u"      Caption = '") +
         home +
         u"'\n"
         u"      ShortCutHint = 'H'\n"
         u"      object Clipboard: TVadToolBar\n"
         u"        object Paste: TVadGlowButton\n"
         u"          Caption = 'Paste'\n"
         u"          ShortCutHint = 'V'\n"
         u"        end\n"
         u"      end\n"
         u"    end\n"
         u"    object Insert: TVadPage\n"
         u"      Caption = '" +
         insert +
         u"'\n"
         u"      ShortCutHint = 'N'\n"
         u"    end\n"
         u"    object View: TVadPage\n"
         u"      Caption = '" +
         view +
         u"'\n"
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
  // WParam and LParam of the 0xB030 messages in order of arrival, so a test can check their
  // sequence as well as their number.
  std::vector<std::pair<WPARAM, LPARAM>> KeyTipMessages;
  // Goes up by one for a WM_TBSHOWSHORTCUTHINT whatever its parameters.
  int ToolBarTipsHidden = 0;

 protected:
  // Notes the message first, then passes it to the base class, so recording does not change how
  // the control handles it.
  void WndProc(TMessage& message) override {
    if (message.Msg == 0xB030) KeyTipMessages.emplace_back(message.WParam, message.LParam);
    if (message.Msg == WM_TBSHOWSHORTCUTHINT) ++ToolBarTipsHidden;
    TCustomControl::WndProc(message);
  }
};

// Sends one half of a key press. A test can thus keep a key held, or send a second down with no up
// between as auto-repeat does; whoever sends a down must also send the up.
void SendKeyTipKey(WORD key, bool up) {
  INPUT input;
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof(INPUT));
}

class RibbonKeyTipsTest : public testing::Test {
 protected:
  // The classes are registered before Load because the form's text names them and its objects are
  // created from those names.
  void SetUp() override {
    RegisterRibbonClasses();
    RegisterToolBarClasses();
    RegisterGlowButtonClasses();
    RegisterClasses<TEdit>();
    SetKeyTipBeep([this] { ++Beeps; });
    Load(u"&Home", u"&Insert", u"&View");
  }
  // The beep handler set in SetUp holds this fixture's address, so it must be taken out before the
  // fixture is destroyed.
  void TearDown() override { SetKeyTipBeep(nullptr); }
  // May be called again within a test: the new form replaces the old one, and Ribbon is looked up
  // afresh because the old pointer belonged to the old form. The ASSERT leaves Load alone on
  // failure, not the test that called it.
  void Load(const char16_t* home, const char16_t* insert, const char16_t* view) {
    Form = toolbar_tests::ShowTextForm(KeyTipsRibbonForm(home, insert, view).c_str());
    Ribbon = dynamic_cast<TVadToolBarPager*>(Form->FindComponent(u"Ribbon"));
    ASSERT_NE(Ribbon, nullptr);
    Ribbon->SetActivePageIndex(0);
    Ribbon->Update();
    Application->ProcessMessages();
    // Typed keys go to the focused window, so the tests start with the focus on the ribbon and the
    // messages of that change already handled.
    Ribbon->SetFocus();
    Application->ProcessMessages();
  }
  TVadPage& Page(int index) const { return *Ribbon->VadPages(index); }
  // Judges by the tip's real window, not by the ribbon's own flag. HandleAllocated is asked before
  // Handle, since in the VCL reading Handle creates a missing window.
  static bool TipShows(const TVadPage& p) {
    TShortCutHintWindow* w = p.ShortCutHintWindow();
    return w && w->HandleAllocated() && IsWindowVisible(w->Handle());
  }
  int TipsShowing() const {
    int n = 0;
    for (int i = 0; i < Ribbon->VadPageCount(); ++i) n += TipShows(Page(i));
    return n;
  }
  // Runs the message loop before returning, so a test can check the key's effect on its next line.
  void Key(WORD k, TShiftState shift = {}) {
    InputKey(k, shift);
    Application->ProcessMessages();
  }
  // Runs the message loop until the tab key tips show (the key-tip timer is
  // message-driven); a generous bound keeps a fault from hanging the run.
  bool WaitForTabTips() const {
    // At most 400 rounds of 10 ms, so a missing tip fails after about four seconds or a little
    // more.
    for (int i = 0; i < 400 && !Ribbon->TabShortCutHintShowing(); ++i) {
      Application->ProcessMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return Ribbon->TabShortCutHintShowing();
  }

  // Owns the ribbon and the other controls; Ribbon below is a plain pointer, good for as long as
  // this form lives.
  std::unique_ptr<TForm> Form;
  TVadToolBarPager* Ribbon = nullptr;
  int Beeps = 0;
};

// X begins none of H, N and P, so the count of beeps goes to 1 and stays there when N then selects
// the second tab.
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
  // Enabled1 applies to the second tab alone; Showing and Active are the tips left and the page
  // selected after the keys. With FA, FB and P, typing F leaves two tips, and B after it selects
  // page 1 and leaves none.
  struct Case {
    const char16_t* Tips[3];
    bool Enabled1;
    std::vector<WORD> Keys;
    int Showing, Active;
  };
  const Case cases[] = {
      {{u"FA", u"FB", u"P"}, true, {'F'}, 2, 0},
      {{u"FA", u"FB", u"P"}, true, {'F', 'B'}, 0, 1},
      {{u"H", u"1", u"P"}, true, {VK_NUMPAD1}, 0, 1},  // the keypad's 1 types a 1
      {{u"H", u"N", u"P"}, false, {'N'}, 0, 0},        // a disabled tab is not selected
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(String(c.Tips[0]) + u" " + c.Tips[1] + u" " + c.Tips[2]));
    // An earlier case may have left page 1 active, which would hide whether this case's keys
    // selected it.
    Ribbon->SetActivePageIndex(0);
    for (int i = 0; i < 3; ++i) Page(i).SetShortCutHint(c.Tips[i]);
    Page(1).SetTabEnabled(c.Enabled1);
    Ribbon->SetFocus();
    Ribbon->ShowShortCutHint();
    // The keypad's keys come as their own key codes, which the synthetic keyboard does not type.
    for (WORD k : c.Keys) k == VK_NUMPAD1 ? void(Ribbon->Perform(WM_KEYDOWN, k, 0)) : Key(k);
    EXPECT_EQ(TipsShowing(), c.Showing);
    EXPECT_EQ(Ribbon->ActivePageIndex(), c.Active);
    // The first case ends with F typed and two tips up; hiding them keeps that half-typed state
    // out of the next case.
    Ribbon->HideShortCutHint();
  }
  // The keys in the table all begin some tip, and the disabled tab's N counts as one too: it takes
  // the tips away without a beep.
  EXPECT_EQ(Beeps, 0);
}

TEST_F(RibbonKeyTipsTest, ATabsTipShowsItsToolBarsTipsAndTheirKeysPressButtons) {
  int pasted = 0;
  dynamic_cast<TVadGlowButton*>(Form->FindComponent(u"Paste"))->OnClick = [&](TPersistent*) { ++pasted; };
  // Starts away from Home, so that H has to change the page as well as bring up the toolbar's
  // tips.
  Ribbon->SetActivePageIndex(1);
  Ribbon->SetFocus();
  Ribbon->ShowShortCutHint();
  Key('H');
  EXPECT_EQ(Ribbon->ActivePageIndex(), 0);
  EXPECT_TRUE(Page(0).ToolBarShortCutShowing());
  Key('V');
  EXPECT_EQ(pasted, 1);
  EXPECT_FALSE(Page(0).ToolBarShortCutShowing());
}

TEST_F(RibbonKeyTipsTest, AltTappedOrHeldBringsTheTabTips) {
  Key(VK_MENU);
  ASSERT_TRUE(WaitForTabTips()) << "tapped";
  EXPECT_EQ(TipsShowing(), 3);
  Key(VK_MENU);
  EXPECT_FALSE(Ribbon->TabShortCutHintShowing()) << "Alt again takes them away";
  // Down with no up: Alt stays held while WaitForTabTips runs the loop, which tells the hold from
  // the tap above.
  SendKeyTipKey(VK_MENU, false);
  Application->ProcessMessages();
  EXPECT_TRUE(WaitForTabTips()) << "held past the hold time";
  // Without this release Alt would still count as held for the keys typed next.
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
  // The first row shows Alt taken, with result 1; the other two each change one condition from it,
  // so either alone is shown to refuse the key.
  for (const Case& c : {Case{true, 0, 1}, Case{false, 0, 0}, Case{true, 1, 0}}) {
    Ribbon->SetTabStop(c.TabStop);
    Ribbon->Perform(WM_TBPSETIGNOREALT, c.Ignore, 0);
    EXPECT_EQ(Ribbon->Perform(CM_DIALOGKEY, VK_MENU, 0), c.Taken) << c.TabStop << c.Ignore;
  }
}

TEST_F(RibbonKeyTipsTest, EscapeHidesTheTipsAndFocusesTheControlBeforeTheRibbon) {
  Ribbon->ShowShortCutHint();
  Key(VK_ESCAPE);
  EXPECT_EQ(TipsShowing(), 0);
  EXPECT_FALSE(Ribbon->TabShortCutHintShowing());
  // Before has TabOrder 0 and the ribbon 1, which makes the edit box the control just before it.
  EXPECT_EQ(FindControl(GetFocus()), Form->FindComponent(u"Before"));
}

TEST_F(RibbonKeyTipsTest, ArrowsWalkTheTabsAndDownEntersThePage) {
  Key(VK_RIGHT);
  EXPECT_EQ(Ribbon->ActivePageIndex(), 1);
  Key(VK_RIGHT);
  Key(VK_RIGHT);
  // Three tabs: the steps right go 0, 1, 2 and back to 0, and one step left from 0 then gives 2.
  EXPECT_EQ(Ribbon->ActivePageIndex(), 0) << "wraps";
  Key(VK_LEFT);
  EXPECT_EQ(Ribbon->ActivePageIndex(), 2);
  // Home is the page that has a toolbar for Down to enter.
  Ribbon->SetActivePageIndex(0);
  Ribbon->SetFocus();
  Application->ProcessMessages();
  Key(VK_DOWN);
  const TWinControl* focused = FindControl(GetFocus());
  // Either is accepted: the toolbar itself or its button holding the focus.
  EXPECT_TRUE(focused == Form->FindComponent(u"Paste") || focused == Form->FindComponent(u"Clipboard"));
}

TEST_F(RibbonKeyTipsTest, CtrlF1FoldsTheRibbonOncePerPress) {
  std::vector<bool> folds;  // false: collapsed, true: expanded
  Ribbon->OnCollaps = [&folds](TPersistent*) { folds.push_back(false); };
  Ribbon->OnExpand = [&folds](TPersistent*) { folds.push_back(true); };
  struct Case {
    TShiftState Shift;
    std::vector<bool> Folds;
  };
  // The order matters. Ctrl+F1 comes first and collapses the ribbon; the other three must leave it
  // so, which is why Expanded is false after every row.
  for (const Case& c :
       {Case{{ssCtrl}, {false}}, Case{{ssCtrl, ssShift}, {}}, Case{{ssCtrl, ssAlt}, {}}, Case{{}, {}}}) {
    folds.clear();
    Key(VK_F1, c.Shift);
    EXPECT_EQ(folds, c.Folds);
    EXPECT_FALSE(Ribbon->Expanded());
  }
  folds.clear();
  // Two F1 downs under one Ctrl: had the repeat counted, the ribbon would expand and collapse
  // again, giving true, false instead of a single true.
  SendKeyTipKey(VK_CONTROL, false);
  SendKeyTipKey(VK_F1, false);
  SendKeyTipKey(VK_F1, false);  // auto-repeat
  SendKeyTipKey(VK_F1, true);
  SendKeyTipKey(VK_CONTROL, true);
  Application->ProcessMessages();
  EXPECT_EQ(folds, std::vector<bool>{true});
  EXPECT_TRUE(Ribbon->Expanded());
}

TEST_F(RibbonKeyTipsTest, AltWithALetterSelectsTheTabWithThatAccelerator) {
  Key('V', {ssAlt});
  EXPECT_EQ(Ribbon->ActivePageIndex(), 2);
  Key('I', {ssAlt});
  EXPECT_EQ(Ribbon->ActivePageIndex(), 1);
}

TEST_F(RibbonKeyTipsTest, TheWheelOverTheExpandedRibbonWalksThePages) {
  // Halfway across and 20 pixels below the top of the page area, so the pointer is over the page
  // rather than the tabs.
  const TPoint over(Ribbon->Width() / 2, Ribbon->GetPageRect().Top + 20);
  InputMouseWheel(*Ribbon, over, -120);
  Application->ProcessMessages();
  EXPECT_EQ(Ribbon->ActivePageIndex(), 1);
  InputMouseWheel(*Ribbon, over, 120);
  Application->ProcessMessages();
  EXPECT_EQ(Ribbon->ActivePageIndex(), 0);
  // The same turn that moved to page 1 above must now leave page 0 active.
  Ribbon->SetEnableWheel(false);
  InputMouseWheel(*Ribbon, over, -120);
  Application->ProcessMessages();
  EXPECT_EQ(Ribbon->ActivePageIndex(), 0);
}

TEST_F(RibbonKeyTipsTest, TheApplicationButtonIsToldWhenTheTipsComeAndGo) {
  auto* app = new TKeyTipsAppButton(Form.get());
  app->SetParent(Ribbon);
  Ribbon->ShowShortCutHint();
  Ribbon->HideShortCutHint();
  Ribbon->HideTabShortCutHints(false);
  // One message for showing and one for hiding; the last call, with the tips already gone, adds no
  // third.
  const std::vector<std::pair<WPARAM, LPARAM>> expected = {{1, 1}, {1, 0}};
  EXPECT_EQ(app->KeyTipMessages, expected);
  EXPECT_EQ(app->ToolBarTipsHidden, 1);
}

// The ribbon with its tab key tips laid over it where they show on the screen.
std::unique_ptr<TBitmap> RenderRibbonWithTips(TVadToolBarPager& ribbon, const char* fileName) {
  auto picture = RenderToPicture(ribbon, "ribbon-keytips-base.png");
  // The tips are windows of their own, placed in screen coordinates. Taking off the ribbon's
  // origin gives the place in the picture: origin (100, 50) and a tip at (130, 90) draw at (30,
  // 40).
  const TPoint origin = ribbon.ClientToScreen(TPoint(0, 0));
  for (int i = 0; i < ribbon.VadPageCount(); ++i) {
    TShortCutHintWindow* w = ribbon.VadPages(i)->ShortCutHintWindow();
    if (!w) continue;
    auto tip = RenderToPicture(*w, "ribbon-keytip.png");
    picture->Canvas()->Draw(w->Left() - origin.X, w->Top() - origin.Y, tip.get());
  }
  toolbar_tests::SavePng(*picture, fileName);
  return picture;
}

TEST_F(RibbonKeyTipsTest, TheTabTipsSitBelowTheTabCentresInEnglishAndCzech) {
  struct Case {
    const char16_t *Home, *Insert, *View;
    const char* File;
  };
  for (const Case& c : {Case{u"&Home", u"&Insert", u"&View", "ribbon-keytips-en.png"},
                        Case{u"&Domů", u"&Vložení", u"&Zobrazení", "ribbon-keytips-cs.png"}}) {
    Load(c.Home, c.Insert, c.View);
    Ribbon->ShowShortCutHint();
    auto picture = RenderRibbonWithTips(*Ribbon, c.File);
    const TPoint origin = Ribbon->ClientToScreen(TPoint(0, 0));
    for (int i = 0; i < 3; ++i) {
      const TRect tab = Ribbon->TabRect(i);
      const TShortCutHintWindow& w = *Page(i).ShortCutHintWindow();
      // Centred on the tab: with Left 10, width 50 and a tip 16 wide, the tip starts at 10 + 34 /
      // 2 = 27.
      EXPECT_EQ(w.Left() - origin.X, tab.Left + (tab.Width() - w.Width()) / 2) << c.File << " " << i;
      // The tip's middle lies on the tab's bottom edge: with Bottom 50 and a tip 14 high, its top
      // is 43.
      EXPECT_EQ(w.Top() - origin.Y, tab.Bottom - w.Height() / 2) << c.File << " " << i;
    }
    Ribbon->HideShortCutHint();
  }
}

}  // namespace
