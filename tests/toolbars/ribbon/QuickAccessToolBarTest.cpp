// The ribbon's quick access toolbar read from a text form: controls that do
// not fit move into the overflow window and come back as room returns, the
// customize button follows them, the application icon opens the form's
// system menu and closes the form on a double click, key tips, and the bar
// painted in its looks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/win/Messages.h"
#include "tests/platform/vclsvc/WhileModal.h"
#include "tests/toolbars/support/PopupTestSupport.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/glow/GlowButtonKeyTips.h"
#include "toolbars/popup/VadOptionSelector.h"
#include "toolbars/ribbon/VadPage.h"
#include "toolbars/ribbon/VadQuickAccessToolBar.h"

using namespace vad_toolbar;
using toolbar_tests::PixelAt;
using toolbar_tests::RenderToPicture;

namespace {

// At a pager width of 366 the caption strip runs from 54 to 200: the caption
// keeps 100 px at its right and the caption buttons 66 more (three of 18 px
// with 2 px gaps from 64 px left of the edge, plus 2). The bar's content ends
// at 118 and four of the six 22-px buttons fit.
const char16_t* const kQuickAccessForm = uR"(object QatForm: TForm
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
void EscapeNextMenu(int* Menus = nullptr) {
  WhileModal([] { return ActiveMenuWindow() != nullptr; },
             [Menus] {
               if (Menus) ++*Menus;
               InputKey(VK_ESCAPE);
             });
}

// Drops a waiting step whose menu never opened.
void Disarm() {
  if (!while_modal::Step) return;
  KillTimer(nullptr, while_modal::Timer);
  while_modal::Step = nullptr;
}

class QuickAccessToolBarTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterRibbonClasses();
    RegisterGlowButtonClasses();
    RegisterQuickAccessClasses();
    Form = toolbar_tests::ShowTextForm(kQuickAccessForm);
    Pager = static_cast<TVadToolBarPager*>(Form->FindComponent(u"Pager"));
    Qat = static_cast<TVadQuickAccessToolBar*>(Form->FindComponent(u"Qat"));
    Pager->Update();
    Qat->Update();
    Application->ProcessMessages();
  }
  TVadGlowButton* Button(const char* Name) {
    return static_cast<TVadGlowButton*>(Form->FindComponent(Utf8ToString(Name)));
  }
  std::vector<std::string> Names(const std::vector<TControl*>& Controls) {
    std::vector<std::string> Result;
    for (TControl* C : Controls) Result.push_back(C->Name().empty() ? "customize" : StringToUtf8(C->Name()));
    return Result;
  }
  std::vector<std::string> ShownNames() {
    std::vector<TControl*> Shown;
    for (int I = 0; I < Qat->ShownCount(); ++I) Shown.push_back(Qat->Shown(I));
    return Names(Shown);
  }
  std::vector<std::string> Listed() {
    std::vector<TControl*> Listed;
    for (int I = 0; I < Qat->OverflowPanel()->ControlListCount(); ++I)
      Listed.push_back(Qat->OverflowPanel()->ListedControl(I));
    return Names(Listed);
  }
  // The pager is aligned to the form's top: the form's width sets its width.
  void SetPagerWidth(int Width) {
    Form->SetClientWidth(Width);
    Application->ProcessMessages();
  }

  std::unique_ptr<TForm> Form;
  TVadToolBarPager* Pager = nullptr;
  TVadQuickAccessToolBar* Qat = nullptr;
};

TEST_F(QuickAccessToolBarTest, ThePagerKnowsItsBarAndOnlyAPagerMayHoldIt) {
  EXPECT_EQ(Pager->QuickAccessToolBar(), Qat);
  try {
    Qat->SetParent(Form.get());
    FAIL() << "a form took the bar";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), u"Invalid Parent");
  }
  EXPECT_EQ(Qat->Parent(), Pager);
  delete Qat;
  EXPECT_EQ(Pager->QuickAccessToolBar(), nullptr);
}

TEST_F(QuickAccessToolBarTest, RightmostButtonsOverflowInOrderAndComeBackOneByOneAsTheyFit) {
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
    ASSERT_EQ(Qat->OverflowButton() != nullptr, true);
    EXPECT_EQ(Qat->OverflowButton()->Visible(), !c.Hidden.empty());
    const TRect Content = Qat->GetContentRect();
    for (int I = 0; I < Qat->ShownCount(); ++I) {
      EXPECT_LE(Qat->Shown(I)->Left() + Qat->Shown(I)->Width(), Content.Right);
      EXPECT_GE(Qat->Shown(I)->Top(), 0);
    }
    for (TControl* C : Qat->HiddenControls()) EXPECT_LT(C->Top() + C->Height(), 0);
  }
}

TEST_F(QuickAccessToolBarTest, InTheCaptionTheWidthStaysBetweenSixtyAndThePagersStrip) {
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
  SetPagerWidth(500);
  TVadVistaButton* Customize = Qat->CustomizeButton();
  ASSERT_NE(Customize, nullptr);
  EXPECT_TRUE(Customize->Visible());
  EXPECT_EQ(Customize->Parent(), Qat);
  EXPECT_EQ(Customize->Hint(), u"Customize");

  SetPagerWidth(366);
  EXPECT_FALSE(Customize->Visible());
  TVadVistaButton& Overflow = *Qat->OverflowButton();
  InputClick(Overflow, TPoint(5, 10));
  popup_tests::PumpPopups();
  ASSERT_NE(Qat->OverflowWindow(), nullptr);
  EXPECT_TRUE(Qat->OverflowWindow()->Visible());
  EXPECT_EQ(Listed(), (std::vector<std::string>{"btnCopy", "btnPaste", "customize"}));
  EXPECT_EQ(Customize->Parent(), Qat->OverflowPanel());
  EXPECT_TRUE(Overflow.Down());
  RenderToPicture(*Qat->OverflowWindow(), "quick-access-overflow.png");

  // A click on a button in the window closes it and releases the overflow button.
  InputClick(*Button("btnCopy"), TPoint(5, 5));
  popup_tests::PumpPopups();
  EXPECT_FALSE(Qat->OverflowWindow()->Visible());
  EXPECT_FALSE(Overflow.Down());

  SetPagerWidth(500);
  EXPECT_TRUE(Qat->HiddenControls().empty());
  EXPECT_EQ(Customize->Parent(), Qat);
  EXPECT_TRUE(Customize->Visible());
  EXPECT_EQ(Button("btnPaste")->Parent(), Qat);
}

TEST_F(QuickAccessToolBarTest, TheCustomizeButtonFiresItsEventAndOpensTheDropDownMenu) {
  Qat->SetShowCustomizeOption(true);
  SetPagerWidth(500);
  auto* Menu = new TPopupMenu(Form.get());
  std::vector<std::string> Log;
  for (const char16_t* Caption : {u"&Uložit", u"&Zpět"}) {
    auto* Item = new TMenuItem(Menu);
    Item->SetCaption(Caption);
    Item->OnClick = [&Log, Caption](TPersistent*) { Log.push_back("item " + StringToUtf8(Caption)); };
    Menu->Items()->Add(Item);
  }
  Qat->SetDropDownPopupMenu(Menu);
  Qat->OnCustomizeClick = [&Log](TPersistent*) { Log.push_back("customize"); };
  TVadVistaButton& Customize = *Qat->CustomizeButton();
  bool DownWhileOpen = false;
  WhileModal([] { return ActiveMenuWindow() != nullptr; },
             [&] {
               DownWhileOpen = Customize.Down();
               InputKey('Z');
             });
  InputClick(Customize, TPoint(5, 10));
  Application->ProcessMessages();
  EXPECT_EQ(Log, (std::vector<std::string>{"customize", "item &Zpět"}));
  EXPECT_TRUE(DownWhileOpen);
  EXPECT_FALSE(Customize.Down());
}

class QuickAccessAppIconTest : public QuickAccessToolBarTest {
 protected:
  void SetUp() override {
    QuickAccessToolBarTest::SetUp();
    TOfficeTones Tones;
    Tones.Tab.Background.BrushColor = TColor(0xF0F0F0);
    Pager->SetOfficeTones(Tones, gsOffice2013);
    Qat->Update();
    Application->ProcessMessages();
  }
  // Clicks at the given ticks; each menu that opens is closed with Escape.
  int MenusOpenedBy(std::initializer_list<DWORD> Ticks) {
    int Menus = 0;
    for (DWORD Tick : Ticks) {
      EscapeNextMenu(&Menus);
      Qat->AppIconClickAt(Tick);
      Application->ProcessMessages();
      Disarm();
    }
    return Menus;
  }
};

TEST_F(QuickAccessAppIconTest, TheIconShowsInTheOffice2013LookAndItsClickOpensTheSystemMenu) {
  ASSERT_NE(Qat->App(), nullptr);
  EXPECT_TRUE(Qat->App()->Visible());
  EXPECT_EQ(Qat->App()->Width(), 16);
  // The controls start right of the icon.
  EXPECT_EQ(Qat->Shown(0)->Left(), Qat->GetContentRect().Left + 16);
  WhileModal([] { return ActiveMenuWindow() != nullptr; }, [] { InputKey('X'); });
  InputClick(*Qat->App(), TPoint(8, 8));
  Application->ProcessMessages();
  EXPECT_EQ(Form->WindowState(), wsMaximized);
  Form->SetWindowState(wsNormal);
}

TEST_F(QuickAccessAppIconTest, ASecondClickWithinThreeHundredMillisecondsClosesTheForm) {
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
    Form->Show();
    MenusOpenedBy({100000});  // a lone click forgets the earlier ones
  }
}

TEST(QuickAccessMainForm, ARefusedCloseOfTheMainFormKeepsTheProgramRunning) {
  RegisterQuickAccessClasses();
  Application->ForgetMainForm();
  TForm* Main = nullptr;
  Application->CreateForm(Main);
  ASSERT_EQ(Application->MainForm(), Main);
  auto* Pager = new TVadToolBarPager(Main);
  Pager->SetParent(Main);
  auto* Qat = new TVadQuickAccessToolBar(Main);
  Qat->SetParent(Pager);
  Main->Show();
  std::vector<std::string> Asked;
  const struct {
    const char* Name;
    bool CanClose;
    TCloseAction Action;
  } cases[] = {{"OnClose answers caNone", true, caNone}, {"OnCloseQuery refuses", false, caFree}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Main->OnCloseQuery = [&](TPersistent*, bool& CanClose) {
      Asked.push_back("query");
      CanClose = c.CanClose;
    };
    Main->OnClose = [&](TPersistent*, TCloseAction& Action) {
      Asked.push_back("close");
      Action = c.Action;
    };
    for (DWORD Tick : {5000u, 5100u, 900000u}) {
      EscapeNextMenu();
      Qat->AppIconClickAt(Tick);
      Application->ProcessMessages();
      Disarm();
    }
    EXPECT_FALSE(Application->Terminated());
    EXPECT_TRUE(Main->Visible());
  }
  EXPECT_EQ(Asked, (std::vector<std::string>{"query", "close", "query"}));
  Application->ForgetMainForm();
  delete Main;
}

TEST_F(QuickAccessToolBarTest, AKeyTipMatchClicksItsButtonAndABeginningCountsTheOthers) {
  SetPagerWidth(500);
  int Clicks = 0;
  Button("btnRedo")->OnClick = [&Clicks](TPersistent*) { ++Clicks; };
  Qat->ShowKeyTips();
  int Count = 0;
  EXPECT_FALSE(Qat->ProcessKeyTip(u"R", Count));
  EXPECT_EQ(Count, 2);
  EXPECT_EQ(Clicks, 0);
  for (const char* Other : {"btnSave", "btnUndo", "btnCopy"}) {
    SCOPED_TRACE(Other);
    TShortCutHintWindow* Tip = Button(Other)->ShortCutHintWindow();
    EXPECT_TRUE(!Tip || !Tip->Visible());
  }
  int Restored = 0;
  Pager->OnQATKeyTipClicked = [&Restored] { ++Restored; };
  Count = 0;
  EXPECT_TRUE(Qat->ProcessKeyTip(u"r1", Count));
  EXPECT_EQ(Clicks, 1);
  EXPECT_EQ(Restored, 1);
  Qat->HideKeyTips();
}

TEST_F(QuickAccessToolBarTest, ClearFreesShownAndHiddenControlsAndKeepsTheSmallButtons) {
  Qat->SetShowCustomizeOption(true);
  ASSERT_FALSE(Qat->HiddenControls().empty());
  Qat->Clear();
  EXPECT_EQ(Qat->ShownCount(), 0);
  EXPECT_TRUE(Qat->HiddenControls().empty());
  EXPECT_EQ(Form->FindComponent(u"btnPaste"), nullptr);
  ASSERT_NE(Qat->CustomizeButton(), nullptr);
  EXPECT_TRUE(Qat->CustomizeButton()->Visible());
  EXPECT_FALSE(Qat->OverflowButton()->Visible());
}

TEST_F(QuickAccessToolBarTest, ToneSetsReachTheButtonsAndTheShownOverflowButtonOnlyWhileInForce) {
  TColorTones Tones;
  Tones.Background = {TColor(0x101010), TColor(0x202020), TColor(0x303030)};
  Tones.Hover = {TColor(0x404040), TColor(0x505050), TColor(0x606060)};
  Tones.Selected = {TColor(0x707070), TColor(0x808080), TColor(0x909090)};
  TGlowButtonAppearance& A = *Qat->OverflowButton()->Appearance();
  const TColor Before = A.Color();
  Qat->SetColorTones(Tones);
  EXPECT_EQ(A.Color(), Before);  // no tones in force on the pager
  Pager->SetOfficeTones(TOfficeTones{}, gsOffice2013);
  SetPagerWidth(220);
  ASSERT_FALSE(Qat->HiddenControls().empty());
  Qat->SetColorTones(TColorTones{});
  EXPECT_EQ(A.Color(), Before);  // empty tones are ignored
  Qat->SetColorTones(Tones);
  EXPECT_EQ(A.Color(), TColor(0x101010));
  EXPECT_EQ(A.BorderColorHot(), TColor(0x505050));
  EXPECT_EQ(A.TextColorDown(), TColor(0x909090));
  EXPECT_EQ(A.ColorMirrorDownTo(), clNone);
}

TEST_F(QuickAccessToolBarTest, ALargerImageListMakesTheBarTallerByTheDifference) {
  auto* Small = new TImageList(Form.get());
  Small->SetSize(16, 16);
  auto* Large = new TImageList(Form.get());
  Large->SetSize(32, 32);
  Qat->SetImages(Small);
  const int Before = Qat->Height();
  Qat->SetImages(Large);
  EXPECT_EQ(Qat->Height(), Before + 16);
  delete Large;
  EXPECT_EQ(Qat->Images(), nullptr);
}

}  // namespace

namespace {

constexpr TColor kBody = TColor(0x80E0FF);
constexpr TColor kBorder = TColor(0x0000C0);
constexpr TColor kFullBorder = TColor(0x206020);

class QuickAccessPaintTest : public QuickAccessToolBarTest {
 protected:
  void SetUp() override {
    QuickAccessToolBarTest::SetUp();
    SetPagerWidth(500);
    TQATAppearance& Q = *Pager->CurrentStyler()->QATAppearance();
    Q.SetColor(kBody);
    Q.SetColorTo(kBody);
    Q.SetBorderColor(kBorder);
    Q.SetFullSizeColor(kBody);
    Q.SetFullSizeColorTo(clNone);
    Q.SetFullSizeBorderColor(kFullBorder);
  }
};

TEST_F(QuickAccessPaintTest, FullSizeWithoutAGradientIsOnePlainFramedStripBelowThePages) {
  Qat->SetFullSize(true);
  Application->ProcessMessages();
  EXPECT_EQ(Qat->Top() + Qat->Height(), Pager->Height());
  EXPECT_EQ(Qat->Width(), Pager->Width() - 4);
  EXPECT_LE(Pager->GetPageRect().Bottom, Qat->Top());
  auto Picture = RenderToPicture(*Qat, "quick-access-full-size.png");
  const int Middle = Qat->Height() / 2;
  EXPECT_EQ(PixelAt(*Picture, Qat->Width() - 30, Middle), kBody);
  EXPECT_EQ(PixelAt(*Picture, 0, Middle), kFullBorder);
  EXPECT_EQ(PixelAt(*Picture, 1, Middle), BlendColor(clWhite, kBody, 50));
  // The buttons sit from the 4-px margin on.
  EXPECT_EQ(Qat->Shown(0)->Left(), 4);
}

TEST_F(QuickAccessPaintTest, InTheCaptionTheBodyLeavesANotchForTheApplicationButton) {
  auto Picture = RenderToPicture(*Qat, "quick-access-caption.png");
  const TRect Content = Qat->GetContentRect();
  EXPECT_EQ(PixelAt(*Picture, Content.Right + 2, 14), kBody);
  EXPECT_NE(PixelAt(*Picture, 2, 20), kBody);
}

TEST(QuickAccessOffice2013, TheRightSeparatorNeedsThreeChildren) {
  RegisterQuickAccessClasses();
  TForm Form(nullptr);
  Form.SetBounds(40, 40, 600, 200);
  auto* Pager = new TVadToolBarPager(&Form);
  Pager->SetBounds(0, 0, 500, 149);
  Pager->SetParent(&Form);
  auto* Qat = new TVadQuickAccessToolBar(&Form);
  Qat->SetBounds(0, 0, 100, 26);
  Qat->SetParent(Pager);
  TOfficeTones Tones;
  Tones.Tab.Background.BrushColor = TColor(0xF0F0F0);
  Pager->SetOfficeTones(Tones, gsOffice2013);
  Qat->SetColor(clWhite);
  Form.Show();
  Qat->Update();  // makes the application icon, the first child
  for (int Children : {2, 3, 4}) {
    SCOPED_TRACE(Children);
    while (Qat->ControlCount() < Children) {
      auto* B = new TVadGlowButton(&Form);
      B->SetBounds(0, 0, 22, 22);
      Qat->AddToolBarControl(B);
    }
    Qat->Update();
    Application->ProcessMessages();
    auto Picture = RenderToPicture(*Qat, "quick-access-office-2013.png");
    EXPECT_EQ(PixelAt(*Picture, 21, 12), TColor(0x808080));
    const int RightSeparator = Qat->Width() + 1 - 16 - 3;
    EXPECT_EQ(PixelAt(*Picture, RightSeparator, 12), Children >= 3 ? TColor(0xC0C0C0) : clWhite);
    EXPECT_TRUE(Qat->HiddenControls().empty());
  }
}

TEST(VistaButtonPaint, OnlyADisabledHoveredOrPressedButtonHasAFace) {
  TForm Form(nullptr);
  Form.SetBounds(40, 40, 100, 60);
  Form.SetColor(clWhite);
  auto* B = new TVadVistaButton(&Form);
  B->SetBounds(10, 10, 14, 26);
  B->SetArrowStyle(asWithLine);
  B->SetScrollArrow(saBottom);
  TGlowButtonAppearance& A = *B->Appearance();
  for (auto Setter : {&TGlowButtonAppearance::SetColorDisabled, &TGlowButtonAppearance::SetColorDisabledTo,
                      &TGlowButtonAppearance::SetColorMirrorDisabled,
                      &TGlowButtonAppearance::SetColorMirrorDisabledTo})
    (A.*Setter)(TColor(0xC0C0F0));
  B->SetParent(&Form);
  Form.Show();
  const struct {
    bool Enabled;
    bool Down;
    TColor Face;
  } cases[] = {{true, false, clWhite}, {false, false, TColor(0xC0C0F0)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Enabled);
    B->SetEnabled(c.Enabled);
    B->SetDown(c.Down);
    auto Picture = RenderToPicture(Form, "vista-button.png");
    EXPECT_EQ(PixelAt(*Picture, 12, 14), c.Face);
    // The arrow's triangle, black, below the bar.
    EXPECT_EQ(PixelAt(*Picture, 10 + 14 - 7, 10 + 26 - 4 - 5), clBlack);
  }
}

}  // namespace
