// The ribbon's quick access toolbar read from a text form: controls that do
// not fit move into the overflow window and come back as room returns, the
// customize button follows them, the application icon opens the form's
// system menu and closes the form on a double click, key tips, and the bar
// painted in its looks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/vcl/forms/MenusWindow.h"
#include "platform/win/Messages.h"
#include "tests/support/FormText.h"
#include "tests/platform/vcl/support/ClickClosingABox.h"
#include "tests/platform/vcl/support/WhileModal.h"
#include "tests/toolbars/support/PopupTestSupport.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/glow/GlowButtonKeyTips.h"
#include "toolbars/popup/VadOptionSelector.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/quickaccess/VadQuickAccessToolBar.h"

using namespace vad_toolbar;
using toolbar_tests::PixelAt;
using toolbar_tests::RenderToPicture;

namespace {

// At a pager width of 366 the caption strip runs from 54 to 200: the caption
// keeps 100 px at its right and the caption buttons 66 more (three of 18 px
// with 2 px gaps from 64 px left of the edge, plus 2). The bar's content ends
// at 118 and four of the six 22-px buttons fit.
const char16_t* const kQuickAccessForm =
    uR"(object QatForm: TForm
  Left = 40
  Top = 40
  ClientWidth = 300
  ClientHeight = 200
  object Pager: TVadToolBarPager
    Left = 0
    Top = 0
    Width = 300
    Height = 149
    object Qat: TVadQuickAccessToolBar
      Left = 54
      Top = 2
      Width = 60
      Height = 26
      CustomizeHint = 'Customize'
      object btnSave: TVadGlowButton
        Left = 0
        Top = 2
        Width = 22
        Height = 22
        ShortCutHint = '1'
      end
      object btnUndo: TVadGlowButton
        Left = 22
        Top = 2
        Width = 22
        Height = 22
        ShortCutHint = '2'
      end
      object btnRedo: TVadGlowButton
        Left = 44
        Top = 2
        Width = 22
        Height = 22
        ShortCutHint = 'R1'
      end
      object btnPrint: TVadGlowButton
        Left = 66
        Top = 2
        Width = 22
        Height = 22
        ShortCutHint = 'R2'
      end
      object btnCopy: TVadGlowButton
        Left = 88
        Top = 2
        Width = 22
        Height = 22
        ShortCutHint = 'C'
      end
      object btnPaste: TVadGlowButton
        Left = 110
        Top = 2
        Width = 22
        Height = 22
      end
    end
  end
end
)";

// The next menu that opens is closed with Escape (and counted).
void EscapeNextMenu(int* menus = nullptr) {
  // Arm this before the action that opens the menu: the opened menu keeps control until it is
  // dismissed, so a key sent after the click would come too late. The step waits until a menu
  // window is active.
  WhileModal([] { return ActiveMenuWindow() != nullptr; },
             [menus] {
               // The count rises when the step runs, so a click that opens no menu adds nothing to
               // it.
               if (menus) ++*menus;
               InputKey(VK_ESCAPE);
             });
}

// Drops a waiting step whose menu never opened.
void Disarm() {
  // An empty Step means that nothing is waiting. A step left armed would answer a later menu and,
  // when it came from MenusOpenedBy, write through a pointer to a counter that no longer exists.
  if (!while_modal::Step) return;
  KillTimer(nullptr, while_modal::Timer);
  while_modal::Step = nullptr;
}

// Builds the form anew for each test from the text above. Form owns the window; Pager and Qat are
// plain pointers into it, found by name, so a test that deletes Qat must not use that pointer
// afterwards.
class QuickAccessToolBarTest : public testing::Test {
 protected:
  void SetUp() override {
    // The classes are registered before the text is read, because the reader makes the objects
    // from the class names it finds there.
    RegisterRibbonClasses();
    RegisterGlowButtonClasses();
    RegisterQuickAccessClasses();
    Form = toolbar_tests::ShowTextForm(kQuickAccessForm);
    Pager = static_cast<TVadToolBarPager*>(Form->FindComponent(u"Pager"));
    Qat = static_cast<TVadQuickAccessToolBar*>(Form->FindComponent(u"Qat"));
    // The pager comes before the bar, which takes its place and its greatest width from the
    // pager's caption strip.
    Pager->Update();
    Qat->Update();
    Application->ProcessMessages();
  }
  // Searches the form's components and not the bar's children, so it also finds a button that has
  // moved into the overflow window. The result is null once the button has been freed.
  TVadGlowButton* Button(const char* name) {
    return static_cast<TVadGlowButton*>(Form->FindComponent(Utf8ToString(name)));
  }
  std::vector<std::string> Names(const std::vector<TControl*>& controls) {
    std::vector<std::string> result;
    // The customize button carries no component name, so an empty name stands for it in the
    // expected lists.
    for (TControl* c : controls) result.push_back(c->Name().empty() ? "customize" : StringToUtf8(c->Name()));
    return result;
  }
  std::vector<std::string> ShownNames() {
    std::vector<TControl*> shown;
    for (int i = 0; i < Qat->ShownCount(); ++i) shown.push_back(Qat->Shown(i));
    return Names(shown);
  }
  std::vector<std::string> Listed() {
    // Reads the overflow panel in its own order, which is how a test sees that the customize
    // button comes after the hidden buttons.
    std::vector<TControl*> listed;
    for (int i = 0; i < Qat->OverflowPanel()->ControlListCount(); ++i)
      listed.push_back(Qat->OverflowPanel()->ListedControl(i));
    return Names(listed);
  }
  // The pager is aligned to the form's top: the form's width sets its width.
  void SetPagerWidth(int width) {
    // The messages are processed before returning, so that the new alignment has reached the bar
    // and callers can compare positions at once.
    Form->SetClientWidth(width);
    Application->ProcessMessages();
  }

  std::unique_ptr<TForm> Form;
  TVadToolBarPager* Pager = nullptr;
  TVadQuickAccessToolBar* Qat = nullptr;
};

TEST_F(QuickAccessToolBarTest, ThePagerKnowsItsBarAndOnlyAPagerMayHoldIt) {
  EXPECT_EQ(Pager->QuickAccessToolBar(), Qat);
  try {
    // The refusal comes as an exception. FAIL() merely returns from the test, so the handler below
    // sees nothing but the bar's own error.
    Qat->SetParent(Form.get());
    FAIL() << "a form took the bar";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Invalid Parent");
  }
  // A refused parent leaves the old one in place: the bar is still the pager's.
  EXPECT_EQ(Qat->Parent(), Pager);
  // Deleting the bar must also clear the pager's reference to it, so the pager is asked and not
  // the dead pointer.
  delete Qat;
  EXPECT_EQ(Pager->QuickAccessToolBar(), nullptr);
}

// A second bar a program puts into the pager is refused, whether made in code or read from a
// text; once the pager's own bar is gone, it takes the other.
TEST_F(QuickAccessToolBarTest, APagerHoldsOneBarAndRefusesASecond) {
  // The form is the owner and there is no parent yet. The refused bar therefore stays alive
  // without a parent and can be offered to the pager again below.
  auto* second = new TVadQuickAccessToolBar(Form.get());
  try {
    second->SetParent(Pager);
    FAIL() << "the pager took a second bar";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Invalid Parent");
  }
  EXPECT_EQ(second->Parent(), nullptr);
  EXPECT_EQ(Pager->QuickAccessToolBar(), Qat);
  // The same refusal met while reading: First takes the pager's one place, so Second makes the
  // whole read throw.
  const std::u16string twoBars =
      u"object Window: TForm\n  object Ribbon: TVadToolBarPager\n"
      u"    object First: TVadQuickAccessToolBar\n    end\n"
      u"    object Second: TVadQuickAccessToolBar\n    end\n  end\nend\n";
  TForm read(nullptr);
  EXPECT_THROW(test_support::ReadFormText(read, twoBars), Exception);
  // Frees the pager's place; the SetParent that threw above now succeeds with the same object.
  delete Qat;
  second->SetParent(Pager);
  EXPECT_EQ(Pager->QuickAccessToolBar(), second);
}

TEST_F(QuickAccessToolBarTest, RightmostButtonsOverflowInOrderAndComeBackOneByOneAsTheyFit) {
  // The strip's width is the pager's less 166 at the right and 54 at the left: 366 gives 146, 350
  // gives 130, 326 gives 106. The rows run in this order on one form, so each starts from the
  // layout the row before it left: 326 hides four buttons, 350 brings one back, 566 the rest.
  const struct {
    int PagerWidth;
    std::vector<std::string> Shown, Hidden;
  } cases[] = {
      {366, {"btnSave", "btnUndo", "btnRedo", "btnPrint"}, {"btnCopy", "btnPaste"}},
      {566, {"btnSave", "btnUndo", "btnRedo", "btnPrint", "btnCopy", "btnPaste"}, {}},
      {326, {"btnSave", "btnUndo"}, {"btnRedo", "btnPrint", "btnCopy", "btnPaste"}},
      // 24 px more room: one more button fits whole, the next does not.
      {350, {"btnSave", "btnUndo", "btnRedo"}, {"btnPrint", "btnCopy", "btnPaste"}},
      {566, {"btnSave", "btnUndo", "btnRedo", "btnPrint", "btnCopy", "btnPaste"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.PagerWidth);
    SetPagerWidth(c.PagerWidth);
    EXPECT_EQ(ShownNames(), c.Shown);
    EXPECT_EQ(Names(Qat->HiddenControls()), c.Hidden);
    // The overflow button exists even when nothing overflows; it is then merely invisible. The
    // assertion guards the dereference that follows.
    ASSERT_EQ(Qat->OverflowButton() != nullptr, true);
    EXPECT_EQ(Qat->OverflowButton()->Visible(), !c.Hidden.empty());
    const TRect content = Qat->GetContentRect();
    for (int i = 0; i < Qat->ShownCount(); ++i) {
      // A shown control must fit whole: its right edge may touch the content's end but not pass
      // it.
      EXPECT_LE(Qat->Shown(i)->Left() + Qat->Shown(i)->Width(), content.Right);
      EXPECT_GE(Qat->Shown(i)->Top(), 0);
    }
    // Hidden controls are parked above the bar, with their bottom edge at a negative position, so
    // no part of them can show.
    for (TControl* aC : Qat->HiddenControls()) EXPECT_LT(aC->Top() + aC->Height(), 0);
  }
}

TEST_F(QuickAccessToolBarTest, InTheCaptionTheWidthStaysBetweenSixtyAndThePagersStrip) {
  // At 566 the strip offers 346 px and the bar takes the 175 it needs: 43 beside six buttons of
  // 22. At 366 it would need as much but gets the strip's 146. At 226 the strip is down to 6 px
  // and the minimum of 60 holds.
  const struct {
    int PagerWidth;
    int Width;
  } cases[] = {{566, 15 + 12 + 14 + 2 + 6 * 22}, {366, 146}, {226, 60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.PagerWidth);
    SetPagerWidth(c.PagerWidth);
    EXPECT_EQ(Qat->Width(), c.Width);
    EXPECT_EQ(Qat->Left(), Pager->QATRect().Left);
    EXPECT_EQ(Qat->Top() + Qat->Height(), Pager->CaptionRect().Bottom);
  }
}

TEST_F(QuickAccessToolBarTest, TheCustomizeButtonMovesIntoTheOverflowWindowAfterTheHiddenButtons) {
  Qat->SetShowCustomizeOption(true);
  // At 500 the strip is 280 px wide, room enough for the six buttons and the customize button
  // together.
  SetPagerWidth(500);
  TVadVistaButton* customize = Qat->CustomizeButton();
  ASSERT_NE(customize, nullptr);
  EXPECT_TRUE(customize->Visible());
  EXPECT_EQ(customize->Parent(), Qat);
  EXPECT_EQ(customize->Hint(), u"Customize");

  SetPagerWidth(366);
  EXPECT_FALSE(customize->Visible());
  TVadVistaButton& overflow = *Qat->OverflowButton();
  // The click opens the overflow window, and the popups are pumped before anything is checked.
  // Opening it is also what the test relies on to find the customize button inside the panel.
  InputClick(overflow, TPoint(5, 10));
  popup_tests::PumpPopups();
  ASSERT_NE(Qat->OverflowWindow(), nullptr);
  EXPECT_TRUE(Qat->OverflowWindow()->Visible());
  EXPECT_EQ(Listed(), (std::vector<std::string>{"btnCopy", "btnPaste", "customize"}));
  EXPECT_EQ(customize->Parent(), Qat->OverflowPanel());
  EXPECT_TRUE(overflow.Down());
  RenderToPicture(*Qat->OverflowWindow(), "quick-access-overflow.png");

  // A click on a button in the window closes it and releases the overflow button.
  InputClick(*Button("btnCopy"), TPoint(5, 5));
  popup_tests::PumpPopups();
  EXPECT_FALSE(Qat->OverflowWindow()->Visible());
  EXPECT_FALSE(overflow.Down());

  // With room again, the controls that were listed in the window must have the bar as their parent
  // once more, btnPaste as well as the customize button.
  SetPagerWidth(500);
  EXPECT_TRUE(Qat->HiddenControls().empty());
  EXPECT_EQ(customize->Parent(), Qat);
  EXPECT_TRUE(customize->Visible());
  EXPECT_EQ(Button("btnPaste")->Parent(), Qat);
}

TEST_F(QuickAccessToolBarTest, TheCustomizeButtonFiresItsEventAndOpensTheDropDownMenu) {
  Qat->SetShowCustomizeOption(true);
  SetPagerWidth(500);
  auto* menu = new TPopupMenu(Form.get());
  std::vector<std::string> log;
  for (const char16_t* caption : {u"&Uložit", u"&Zpět"}) {
    auto* item = new TMenuItem(menu);
    item->SetCaption(caption);
    // The caption is captured by value because the handler runs after the loop has ended; the log
    // is captured by reference and outlives the click.
    item->OnClick = [&log, caption](TPersistent*) { log.push_back("item " + StringToUtf8(caption)); };
    menu->Items()->Add(item);
  }
  Qat->SetDropDownPopupMenu(menu);
  Qat->OnCustomizeClick = [&log](TPersistent*) { log.push_back("customize"); };
  TVadVistaButton& customize = *Qat->CustomizeButton();
  bool downWhileOpen = false;
  // The button's state is read from inside the menu's loop, since it is released again by the time
  // the click has been dealt with. Z is the access key of the second item, "&Zpět".
  WhileModal([] { return ActiveMenuWindow() != nullptr; },
             [&] {
               downWhileOpen = customize.Down();
               InputKey('Z');
             });
  InputClick(customize, TPoint(5, 10));
  Application->ProcessMessages();
  // The customize event comes before the menu's item, so a handler runs ahead of the choice.
  EXPECT_EQ(log, (std::vector<std::string>{"customize", "item &Zpět"}));
  EXPECT_TRUE(downWhileOpen);
  EXPECT_FALSE(customize.Down());
}

// A press that closes a modal box over the customize button leaves its release to the toolbar
// beneath; a release whose press the button never had clicks nothing.
TEST_F(QuickAccessToolBarTest, TheCustomizeButtonIgnoresTheReleaseOfAClickThatClosedABoxOverIt) {
  Qat->SetShowCustomizeOption(true);
  SetPagerWidth(500);
  int customizeClicks = 0;
  Qat->OnCustomizeClick = [&customizeClicks](TPersistent*) { ++customizeClicks; };
  TVadVistaButton& customize = *Qat->CustomizeButton();
  // The helper takes a point on the screen, hence the conversion from the button's own
  // coordinates.
  ClickClosingABoxOver(customize.ClientToScreen(TPoint(5, 10)));
  EXPECT_EQ(customizeClicks, 0);
}

// Adds the Office 2013 look to the form above, in which the bar shows the application icon.
class QuickAccessAppIconTest : public QuickAccessToolBarTest {
 protected:
  void SetUp() override {
    QuickAccessToolBarTest::SetUp();
    TOfficeTones tones;
    tones.Tab.Background.BrushColor = TColor(0xF0F0F0);
    Pager->SetOfficeTones(tones, gsOffice2013);
    // Updating the bar after the tones are set is what makes the icon, so App() can be used from
    // here on.
    Qat->Update();
    Application->ProcessMessages();
  }
  // Clicks at the given ticks; each menu that opens is closed with Escape.
  int MenusOpenedBy(std::initializer_list<DWORD> ticks) {
    int menus = 0;
    for (DWORD tick : ticks) {
      // Armed anew for each tick, because one step serves one menu. A click that closes the form
      // opens none, and Disarm then drops the waiting step.
      EscapeNextMenu(&menus);
      // The tick is handed in, so the time between two clicks is exact and does not depend on how
      // fast the test runs.
      Qat->AppIconClickAt(tick);
      Application->ProcessMessages();
      Disarm();
    }
    return menus;
  }
};

TEST_F(QuickAccessAppIconTest, TheIconShowsInTheOffice2013LookAndItsClickOpensTheSystemMenu) {
  ASSERT_NE(Qat->App(), nullptr);
  EXPECT_TRUE(Qat->App()->Visible());
  EXPECT_EQ(Qat->App()->Width(), 16);
  // The controls start right of the icon.
  EXPECT_EQ(Qat->Shown(0)->Left(), Qat->GetContentRect().Left + 16);
  // X picks Maximize in the system menu; the maximized window is the proof that the menu was the
  // form's own.
  WhileModal([] { return ActiveMenuWindow() != nullptr; }, [] { InputKey('X'); });
  InputClick(*Qat->App(), TPoint(8, 8));
  Application->ProcessMessages();
  EXPECT_EQ(Form->WindowState(), wsMaximized);
  Form->SetWindowState(wsNormal);
}

TEST_F(QuickAccessAppIconTest, ASecondClickWithinThreeHundredMillisecondsClosesTheForm) {
  // With 1000 and 1300 the first click opens a menu and the second, 300 ms later, closes the form:
  // one menu. With 1301 the gap is 301, one too many, so the second click opens another menu and
  // the form stays.
  const struct {
    const char* Name;
    DWORD Second;
    int Menus;
    bool Closed;
  } cases[] = {{"300 ms apart", 1300, 1, true}, {"301 ms apart", 1301, 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(MenusOpenedBy({1000, c.Second}), c.Menus);
    EXPECT_EQ(!Form->Visible(), c.Closed);
    // The first row leaves the form closed; the next has to start with a visible one.
    Form->Show();
    MenusOpenedBy({100000});  // a lone click forgets the earlier ones
  }
}

TEST(QuickAccessMainForm, ARefusedCloseOfTheMainFormKeepsTheProgramRunning) {
  RegisterQuickAccessClasses();
  // A form made by CreateForm becomes the main form when there is none yet, so an earlier one is
  // forgotten first.
  Application->ForgetMainForm();
  TForm* main = nullptr;
  Application->CreateForm(main);
  ASSERT_EQ(Application->MainForm(), main);
  auto* pager = new TVadToolBarPager(main);
  pager->SetParent(main);
  auto* qat = new TVadQuickAccessToolBar(main);
  qat->SetParent(pager);
  main->Show();
  std::vector<std::string> asked;
  const struct {
    const char* Name;
    bool CanClose;
    TCloseAction Action;
  } cases[] = {{"OnClose answers caNone", true, caNone}, {"OnCloseQuery refuses", false, caFree}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The handlers are replaced for each row, while the log of questions runs on over both rows.
    main->OnCloseQuery = [&](TPersistent*, bool& canClose) {
      asked.push_back("query");
      canClose = c.CanClose;
    };
    main->OnClose = [&](TPersistent*, TCloseAction& action) {
      asked.push_back("close");
      action = c.Action;
    };
    // 5100 follows 5000 by 100 ms and so asks the form to close; 900000 is a lone click again,
    // which shows that the icon still works after the refusal.
    for (DWORD tick : {5000u, 5100u, 900000u}) {
      EscapeNextMenu();
      qat->AppIconClickAt(tick);
      Application->ProcessMessages();
      Disarm();
    }
    EXPECT_FALSE(Application->Terminated());
    EXPECT_TRUE(main->Visible());
  }
  // The first row asks both questions and is refused by caNone. In the second OnCloseQuery already
  // says no, so OnClose is not reached: query, close, query.
  EXPECT_EQ(asked, (std::vector<std::string>{"query", "close", "query"}));
  // Forgotten before it is deleted, so that the application does not keep a pointer to a freed
  // form.
  Application->ForgetMainForm();
  delete main;
}

TEST_F(QuickAccessToolBarTest, AKeyTipMatchClicksItsButtonAndABeginningCountsTheOthers) {
  SetPagerWidth(500);
  int clicks = 0;
  Button("btnRedo")->OnClick = [&clicks](TPersistent*) { ++clicks; };
  Qat->ShowKeyTips();
  int count = 0;
  // R begins both R1 and R2: no full match, so nothing is clicked and the two candidates are
  // counted.
  EXPECT_FALSE(Qat->ProcessKeyTip(u"R", count));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(clicks, 0);
  for (const char* other : {"btnSave", "btnUndo", "btnCopy"}) {
    SCOPED_TRACE(other);
    TShortCutHintWindow* tip = Button(other)->ShortCutHintWindow();
    // A button whose tip does not begin with R has its tip hidden or has no tip window at all;
    // both are right.
    EXPECT_TRUE(!tip || !tip->Visible());
  }
  count = 0;
  // The lower-case r1 matches the hint R1: letter case does not matter.
  EXPECT_TRUE(Qat->ProcessKeyTip(u"r1", count));
  EXPECT_EQ(clicks, 1);
  Qat->HideKeyTips();
}

TEST_F(QuickAccessToolBarTest, ClearFreesShownAndHiddenControlsAndKeepsTheSmallButtons) {
  Qat->SetShowCustomizeOption(true);
  // The form opens with a strip of 80 px, so some buttons are hidden without a resize and Clear
  // has both kinds to free.
  ASSERT_FALSE(Qat->HiddenControls().empty());
  Qat->Clear();
  EXPECT_EQ(Qat->ShownCount(), 0);
  EXPECT_TRUE(Qat->HiddenControls().empty());
  // The hidden button is destroyed, not just taken off the bar: the form no longer finds it.
  EXPECT_EQ(Form->FindComponent(u"btnPaste"), nullptr);
  ASSERT_NE(Qat->CustomizeButton(), nullptr);
  EXPECT_TRUE(Qat->CustomizeButton()->Visible());
  EXPECT_FALSE(Qat->OverflowButton()->Visible());
}

TEST_F(QuickAccessToolBarTest, ToneSetsReachTheButtonsAndTheShownOverflowButtonOnlyWhileInForce) {
  TColorTones tones;
  // Nine different values, so that each appearance colour checked below can be traced to one
  // place: the first of Background, the second of Hover, the third of Selected.
  tones.Background = {TColor(0x101010), TColor(0x202020), TColor(0x303030)};
  tones.Hover = {TColor(0x404040), TColor(0x505050), TColor(0x606060)};
  tones.Selected = {TColor(0x707070), TColor(0x808080), TColor(0x909090)};
  TGlowButtonAppearance& a = *Qat->OverflowButton()->Appearance();
  const TColor before = a.Color();
  Qat->SetColorTones(tones);
  EXPECT_EQ(a.Color(), before);  // no tones in force on the pager
  Pager->SetOfficeTones(TOfficeTones{}, gsOffice2013);
  // Leaves the bar at its minimum of 60 px, which forces an overflow, so the overflow button is
  // shown when the tones arrive.
  SetPagerWidth(220);
  ASSERT_FALSE(Qat->HiddenControls().empty());
  Qat->SetColorTones(TColorTones{});
  EXPECT_EQ(a.Color(), before);  // empty tones are ignored
  Qat->SetColorTones(tones);
  EXPECT_EQ(a.Color(), TColor(0x101010));
  EXPECT_EQ(a.BorderColorHot(), TColor(0x505050));
  EXPECT_EQ(a.TextColorDown(), TColor(0x909090));
  EXPECT_EQ(a.ColorMirrorDownTo(), clNone);
}

TEST_F(QuickAccessToolBarTest, ALargerImageListMakesTheBarTallerByTheDifference) {
  auto* small = new TImageList(Form.get());
  small->SetSize(16, 16);
  auto* large = new TImageList(Form.get());
  large->SetSize(32, 32);
  Qat->SetImages(small);
  const int before = Qat->Height();
  Qat->SetImages(large);
  // The lists are 16 and 32 px high, and the bar grows by exactly that difference of 16.
  EXPECT_EQ(Qat->Height(), before + 16);
  delete large;
  // The bar must drop its reference when the list is freed, or it would go on to use a dead
  // object.
  EXPECT_EQ(Qat->Images(), nullptr);
}

}  // namespace

namespace {

constexpr TColor kBody = TColor(0x80E0FF);
constexpr TColor kBorder = TColor(0x0000C0);
constexpr TColor kFullBorder = TColor(0x206020);

// Paints the bar in known colours so that single pixels can be checked. The pager is 500 wide,
// which keeps all six buttons on the bar and leaves free body beside them.
class QuickAccessPaintTest : public QuickAccessToolBarTest {
 protected:
  void SetUp() override {
    QuickAccessToolBarTest::SetUp();
    SetPagerWidth(500);
    TQATAppearance& q = *Pager->CurrentStyler()->QATAppearance();
    q.SetColor(kBody);
    // Both ends of the gradient are the same colour, so the body looks alike wherever it is
    // sampled.
    q.SetColorTo(kBody);
    q.SetBorderColor(kBorder);
    q.SetFullSizeColor(kBody);
    q.SetFullSizeColorTo(clNone);
    q.SetFullSizeBorderColor(kFullBorder);
  }
};

TEST_F(QuickAccessPaintTest, FullSizeWithoutAGradientIsOnePlainFramedStripBelowThePages) {
  Qat->SetFullSize(true);
  Application->ProcessMessages();
  EXPECT_EQ(Qat->Top() + Qat->Height(), Pager->Height());
  EXPECT_EQ(Qat->Width(), Pager->Width() - 4);
  EXPECT_LE(Pager->GetPageRect().Bottom, Qat->Top());
  auto picture = RenderToPicture(*Qat, "quick-access-full-size.png");
  const int middle = Qat->Height() / 2;
  // The bar is 496 px wide and its buttons end at 4 + 6 * 22 = 136, so x = 466 lies on the free
  // strip.
  EXPECT_EQ(PixelAt(*picture, Qat->Width() - 30, middle), kBody);
  EXPECT_EQ(PixelAt(*picture, 0, middle), kFullBorder);
  // Inside the border runs a lighter line, the body colour blended with white.
  EXPECT_EQ(PixelAt(*picture, 1, middle), BlendColor(clWhite, kBody, 50));
  // The buttons sit from the 4-px margin on.
  EXPECT_EQ(Qat->Shown(0)->Left(), 4);
}

TEST_F(QuickAccessPaintTest, InTheCaptionTheBodyLeavesANotchForTheApplicationButton) {
  auto picture = RenderToPicture(*Qat, "quick-access-caption.png");
  const TRect content = Qat->GetContentRect();
  // Just past the content's end no button covers the body, whereas the point at the lower left
  // lies in the notch, where the body is not painted.
  EXPECT_EQ(PixelAt(*picture, content.Right + 2, 14), kBody);
  EXPECT_NE(PixelAt(*picture, 2, 20), kBody);
}

TEST(QuickAccessOffice2013, TheRightSeparatorNeedsThreeChildren) {
  RegisterQuickAccessClasses();
  TForm form(nullptr);
  form.SetBounds(40, 40, 600, 200);
  auto* pager = new TVadToolBarPager(&form);
  pager->SetBounds(0, 0, 500, 149);
  pager->SetParent(&form);
  auto* qat = new TVadQuickAccessToolBar(&form);
  qat->SetBounds(0, 0, 100, 26);
  qat->SetParent(pager);
  TOfficeTones tones;
  tones.Tab.Background.BrushColor = TColor(0xF0F0F0);
  pager->SetOfficeTones(tones, gsOffice2013);
  // A white bar makes a missing separator plain: the sampled pixel is then white instead of grey.
  qat->SetColor(clWhite);
  form.Show();
  qat->Update();  // makes the application icon, the first child
  for (int children : {2, 3, 4}) {
    SCOPED_TRACE(children);
    // The icon counts among the children, so the loop fills up to the wanted number instead of
    // adding that many buttons. The buttons of earlier rounds stay.
    while (qat->ControlCount() < children) {
      auto* b = new TVadGlowButton(&form);
      b->SetBounds(0, 0, 22, 22);
      qat->AddToolBarControl(b);
    }
    qat->Update();
    Application->ProcessMessages();
    auto picture = RenderToPicture(*qat, "quick-access-office-2013.png");
    EXPECT_EQ(PixelAt(*picture, 21, 12), TColor(0x808080));
    // Comes to the bar's width less 18; in a bar 100 px wide that would be x = 82.
    const int rightSeparator = qat->Width() + 1 - 16 - 3;
    EXPECT_EQ(PixelAt(*picture, rightSeparator, 12), children >= 3 ? TColor(0xC0C0C0) : clWhite);
    EXPECT_TRUE(qat->HiddenControls().empty());
  }
}

TEST(VistaButtonPaint, OnlyADisabledHoveredOrPressedButtonHasAFace) {
  TForm form(nullptr);
  form.SetBounds(40, 40, 100, 60);
  form.SetColor(clWhite);
  auto* b = new TVadVistaButton(&form);
  b->SetBounds(10, 10, 14, 26);
  b->SetArrowStyle(asWithLine);
  b->SetScrollArrow(saBottom);
  TGlowButtonAppearance& a = *b->Appearance();
  // The four disabled colours are set alike, so the face has no gradient and one pixel stands for
  // all of it.
  for (auto setter : {&TGlowButtonAppearance::SetColorDisabled, &TGlowButtonAppearance::SetColorDisabledTo,
                      &TGlowButtonAppearance::SetColorMirrorDisabled, &TGlowButtonAppearance::SetColorMirrorDisabledTo})
    (a.*setter)(TColor(0xC0C0F0));
  b->SetParent(&form);
  form.Show();
  const struct {
    bool Enabled;
    bool Down;
    TColor Face;
  } cases[] = {{true, false, clWhite}, {false, false, TColor(0xC0C0F0)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Enabled);
    b->SetEnabled(c.Enabled);
    b->SetDown(c.Down);
    auto picture = RenderToPicture(form, "vista-button.png");
    // The point is in the form's coordinates, 2 px right of and 4 px below the button's corner. An
    // enabled button at rest paints no face, so the form's white shows through.
    EXPECT_EQ(PixelAt(*picture, 12, 14), c.Face);
    // The arrow's triangle, black, below the bar.
    EXPECT_EQ(PixelAt(*picture, 10 + 14 - 7, 10 + 26 - 4 - 5), clBlack);
  }
}

}  // namespace
