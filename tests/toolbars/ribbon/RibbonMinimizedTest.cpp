// The ribbon collapsed to its tab row: the floating ribbon that shows the
// active page in a popup under the tabs (its toolbars lent to a clone of the
// page), the popup hiding when it loses the activation, the expand/collapse
// button, the quick access toolbar's band below the ribbon, the caption-only
// state and the saved "Minimized" and "ShowQATBelow" keys.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/classes/IniFiles.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/win/Window.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/ribbon/VadPage.h"
#include "toolbars/ribbon/VadRibbonPopup.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;
using toolbar_tests::PixelAt;
using toolbar_tests::RenderToPicture;

namespace ribbon_minimized_test {

const char16_t* const kRibbonForm = uR"(object RibbonForm: TForm
  Left = 40
  Top = 40
  ClientWidth = 640
  ClientHeight = 320
  Color = 16250871
  object Ribbon: TVadToolBarPager
    Height = 149
    object Home: TVadPage
      Caption = 'Home'
      object Clipboard: TVadToolBar
        Left = 3
        Width = 150
        Caption = 'Clipboard'
        object Paste: TVadGlowButton
          Left = 2
          Top = 2
          Width = 60
          Height = 22
          Caption = 'Paste'
        end
        object Copy: TVadGlowButton
          Left = 64
          Top = 2
          Width = 60
          Height = 22
          Caption = 'Copy'
        end
      end
      object Font: TVadToolBar
        Left = 160
        Width = 120
        Caption = 'Font'
        object Bold: TVadGlowButton
          Left = 2
          Top = 2
          Width = 50
          Height = 22
          Caption = 'Bold'
        end
      end
    end
    object Insert: TVadPage
      Caption = 'Insert'
    end
    object View: TVadPage
      Caption = 'View'
    end
  end
end
)";

void Pump() { Application->ProcessMessages(); }

// Lets the hide timer and the release run: waits up to half a second for the popup to go.
bool GoneSoon(TVadToolBarPager& Pager) {
  for (int I = 0; I < 50 && Pager.MinimizedRibbonWindow(); ++I) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Pump();
  }
  return !Pager.MinimizedRibbonWindow();
}

class RibbonMinimizedTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterRibbonClasses();
    RegisterToolBarClasses();
    RegisterGlowButtonClasses();
    Form = toolbar_tests::ShowTextForm(kRibbonForm);
    Pager = static_cast<TVadToolBarPager*>(Form->FindComponent(u"Ribbon"));
    Home = static_cast<TVadPage*>(Form->FindComponent(u"Home"));
    Paste = static_cast<TVadGlowButton*>(Form->FindComponent(u"Paste"));
    Pager->SetActivePageIndex(0);
    Pager->OnCollaps = [this](TPersistent*) { Events.push_back("collapse"); };
    Pager->OnExpand = [this](TPersistent*) { Events.push_back("expand"); };
    Pump();
  }
  // A click on the main form, which takes the activation from the popup. This
  // platform's clicks activate no window themselves, so the form is activated
  // as the window system does on a click.
  void ClickOutside() {
    InputClick(*Form, TPoint(300, 300));
    SetActiveWindow(Form->Handle());
  }
  std::vector<TControl*> HomeToolBarParents() const {
    std::vector<TControl*> Parents;
    for (int I = 0; I < Home->VadToolBarCount(); ++I) Parents.push_back(Home->VadToolBars(I)->Parent());
    return Parents;
  }

  std::unique_ptr<TForm> Form;
  TVadToolBarPager* Pager = nullptr;
  TVadPage* Home = nullptr;
  TVadGlowButton* Paste = nullptr;
  std::vector<std::string> Events;
};

TEST_F(RibbonMinimizedTest, CollapsingLeavesTheTabRowAndExpandingGivesTheHeightBack) {
  const int Full = Pager->Height();
  const int TabRowBottom = Pager->GetPageRect().Top;
  Pager->Collaps();
  EXPECT_FALSE(Pager->Expanded());
  EXPECT_EQ(Pager->Height(), TabRowBottom);
  EXPECT_EQ(Pager->ExpandedHeight(), Full);
  RenderToPicture(*Form, "ribbon-collapsed.png");
  Pager->Collaps();
  Pager->Expand();
  EXPECT_TRUE(Pager->Expanded());
  EXPECT_EQ(Pager->Height(), Full);
  EXPECT_EQ(Home->BoundsRect(), Pager->GetPageRect());
  // Expanding an expanded ribbon only lays its pages out again.
  Pager->Expand();
  EXPECT_EQ(Pager->Height(), Full);
  EXPECT_EQ(Events, (std::vector<std::string>{"collapse", "expand"}));
}

// The band the pages leave shows the form's own colour, as does the band of
// the caption-only state.
TEST_F(RibbonMinimizedTest, TheBandThePagesLeaveShowsTheFormsColour) {
  const TColor FormColour = TColor(16250871);
  const int Full = Pager->Height();
  const struct {
    const char* Png;
    std::function<void(bool Shrink)> Switch;
  } Cases[] = {{"ribbon-collapsed-band.png", [this](bool Shrink) { Pager->SetExpanded(!Shrink); }},
               {"ribbon-caption-only-band.png", [this](bool Shrink) { Pager->SetHideState(Shrink); }}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Png);
    C.Switch(true);
    Pump();
    auto Picture = RenderToPicture(*Form, C.Png);
    for (const int Y : {Pager->Height() + 2, (Pager->Height() + Full) / 2, Full - 2})
      EXPECT_EQ(PixelAt(*Picture, Form->ClientWidth() / 2, Y), FormColour) << Y;
    C.Switch(false);
    Pump();
    EXPECT_EQ(Pager->Height(), Full);
  }
}

TEST_F(RibbonMinimizedTest, TheFloatingRibbonShowsThePageUnderTheTabsUntilAClickOutside) {
  Pager->Collaps();
  Pager->ShowFloatingRibbon();
  Pump();
  TMinimizedRibbonWindow* Window = Pager->MinimizedRibbonWindow();
  ASSERT_NE(Window, nullptr);
  ASSERT_TRUE(Pager->IsFloatingRibbonShowing());
  TVadPage* Clone = Window->VadPage();
  ASSERT_NE(Clone, nullptr);
  EXPECT_EQ(Clone->SelfClone(), Home);
  EXPECT_EQ(Home->SelfClone(), Clone);
  EXPECT_EQ(HomeToolBarParents(), (std::vector<TControl*>{Clone, Clone}));
  EXPECT_EQ(Clone->VadToolBarCount(), 2);
  const TPoint At = Pager->ClientToScreen(TPoint(Pager->GetPageRect().Left - 2, Pager->GetTabsArea().Bottom));
  EXPECT_EQ(TPoint(Window->Left(), Window->Top()), At);
  EXPECT_EQ(Clone->Width(), Home->Width());
  EXPECT_EQ(Window->Width(), Clone->Width() + 3);
  EXPECT_EQ(Window->Height(), Clone->Height() + 3);
  EXPECT_EQ(TPoint(Clone->Left(), Clone->Top()), TPoint(2, 0));
  // The clone is as high as the expanded page area.
  EXPECT_EQ(Clone->Height(), Pager->ExpandedHeight() - Pager->Caption()->Height() - Pager->TabSettings()->Height() -
                                 Pager->PageInset() - 1);
  auto Picture = RenderToPicture(*Window, "ribbon-floating.png");
  // A 2 px band on the left and a 1 px band at the bottom in the window's colour.
  EXPECT_EQ(PixelAt(*Picture, 0, 10), Window->Color());
  EXPECT_EQ(PixelAt(*Picture, 1, Window->Height() - 1), Window->Color());

  int Pasted = 0;
  Paste->OnClick = [&Pasted](TPersistent*) { ++Pasted; };
  InputClick(*Paste, TPoint(10, 10));
  Pump();
  EXPECT_EQ(Pasted, 1);

  ClickOutside();
  EXPECT_TRUE(GoneSoon(*Pager));
  EXPECT_FALSE(Pager->IsFloatingRibbonShowing());
  EXPECT_EQ(Home->SelfClone(), nullptr);
  EXPECT_EQ(HomeToolBarParents(), (std::vector<TControl*>{Home, Home}));
  EXPECT_EQ(Home->VadToolBarCount(), 2);
  EXPECT_FALSE(Pager->Expanded());
}

TEST_F(RibbonMinimizedTest, AHideHandlerThatRefusesIsAskedAgainUntilItAgrees) {
  int Asked = 0;
  bool Agree = false;
  Pager->OnFloatingRibbonHide = [&](TPersistent*, bool& CanHide) {
    ++Asked;
    CanHide = Agree;
  };
  Pager->Collaps();
  Pager->ShowFloatingRibbon();
  Pump();
  ClickOutside();
  EXPECT_FALSE(GoneSoon(*Pager));
  EXPECT_GT(Asked, 1);
  EXPECT_TRUE(Pager->MinimizedRibbonWindow()->Visible());
  // HideFloatingRibbon asks the same handler.
  Pager->HideFloatingRibbon();
  EXPECT_NE(Pager->MinimizedRibbonWindow(), nullptr);
  Agree = true;
  EXPECT_TRUE(GoneSoon(*Pager));
  EXPECT_EQ(HomeToolBarParents(), (std::vector<TControl*>{Home, Home}));
}

TEST_F(RibbonMinimizedTest, ThePopupStaysWhileThePagerBlocksItsHiding) {
  Pager->SetBlockHide(true);
  Pager->Collaps();
  Pager->ShowFloatingRibbon();
  Pump();
  TMinimizedRibbonWindow& Window = *Pager->MinimizedRibbonWindow();
  ClickOutside();
  Pump();
  EXPECT_FALSE(Window.HideTimer()->Enabled());
  EXPECT_TRUE(Window.Visible());
  Pager->SetBlockHide(false);
  Pager->HideFloatingRibbon();
  EXPECT_EQ(Pager->MinimizedRibbonWindow(), nullptr);
}

TEST_F(RibbonMinimizedTest, ExpandingTakesTheFloatingRibbonDown) {
  Pager->Collaps();
  Pager->ShowFloatingRibbon();
  Pager->Expand();
  EXPECT_EQ(Pager->MinimizedRibbonWindow(), nullptr);
  EXPECT_EQ(HomeToolBarParents(), (std::vector<TControl*>{Home, Home}));
  EXPECT_TRUE(Home->Visible());
  EXPECT_EQ(Home->BoundsRect(), Pager->GetPageRect());
  RenderToPicture(*Form, "ribbon-expanded-again.png");
}

TEST_F(RibbonMinimizedTest, WithoutAnActivePageNoFloatingRibbonShows) {
  auto Other = std::make_unique<TVadToolBarPager>(nullptr);
  Other->SetParent(Form.get());
  Other->Collaps();
  Other->ShowFloatingRibbon();
  EXPECT_EQ(Other->MinimizedRibbonWindow(), nullptr);
  EXPECT_FALSE(Other->IsFloatingRibbonShowing());
}

TEST_F(RibbonMinimizedTest, FreeingTheShownPageOrThePagerWhileFloatingLeavesNothingDangling) {
  Pager->Collaps();
  Pager->ShowFloatingRibbon();
  TMinimizedRibbonWindow* Window = Pager->MinimizedRibbonWindow();
  delete Home;
  Home = nullptr;
  EXPECT_EQ(Window->VadPage(), nullptr);
  Pager->HideFloatingRibbon();
  EXPECT_EQ(Pager->MinimizedRibbonWindow(), nullptr);
  Pager->SetActivePageIndex(0);
  Pager->ShowFloatingRibbon();
  ASSERT_NE(Pager->MinimizedRibbonWindow(), nullptr);
  // The pager takes its popup and the clone down before its pages go.
  Form.reset();
  Pump();
}

TEST_F(RibbonMinimizedTest, TheExpandCollapseButtonTogglesAndIgnoresAReleaseWhileFloating) {
  Pager->SetShowExpandCollapsButton(true);
  TVadGlowButton* Button = Pager->ExpandCollapseButton();
  ASSERT_NE(Button, nullptr);
  const TRect Tabs = Pager->GetTabsArea();
  const TRect Help = Pager->GetHelpButtonRect();
  EXPECT_EQ(Button->BoundsRect(), Pager->GetExpandCollapseButtonRect());
  EXPECT_EQ(Button->Width(), 20);
  EXPECT_EQ(Button->Top(), Tabs.Top + (Tabs.Height() - 20) / 2 + 1);
  // The help button shown puts it to the help button's left, 1 px apart; without it the tab row's end.
  EXPECT_EQ(Button->BoundsRect().Right, Help.Left - 1);
  Pager->SetShowHelpButton(false);
  EXPECT_EQ(Pager->HelpButton(), nullptr);
  EXPECT_EQ(Button->BoundsRect().Right, Tabs.Right - (Pager->PageInset() + 2));
  RenderToPicture(*Pager, "ribbon-expand-button.png");

  InputClick(*Button, TPoint(10, 10));
  EXPECT_FALSE(Pager->Expanded());
  Pager->ShowFloatingRibbon();
  InputClick(*Button, TPoint(10, 10));
  EXPECT_FALSE(Pager->Expanded()) << "a release while floating leaves the ribbon collapsed";
  Pager->HideFloatingRibbon();
  InputClick(*Button, TPoint(10, 10));
  EXPECT_TRUE(Pager->Expanded());
  EXPECT_EQ(Events, (std::vector<std::string>{"collapse", "expand"}));
  Pager->SetShowExpandCollapsButton(false);
  EXPECT_EQ(Pager->ExpandCollapseButton(), nullptr);
}

TEST_F(RibbonMinimizedTest, TheButtonShowsUpDownOrPinByTheState) {
  Pager->SetShowExpandCollapsButton(true);
  TVadGlowButton& Button = *Pager->ExpandCollapseButton();
  const auto Bytes = [&Button] {
    TMemoryStream Stream;
    Button.Picture()->SaveToStream(Stream);
    return Stream.Size();
  };
  const auto Up = Bytes();
  EXPECT_GT(Up, 0);
  Pager->Collaps();
  auto Down = RenderToPicture(Button, "ribbon-button-down.png");
  Pager->ShowFloatingRibbon();
  auto Pin = RenderToPicture(Button, "ribbon-button-pin.png");
  Pager->HideFloatingRibbon();
  Pager->Expand();
  auto Raised = RenderToPicture(Button, "ribbon-button-up.png");
  // The three pictures differ somewhere.
  const auto Differ = [](TBitmap& A, TBitmap& B) {
    for (int Y = 0; Y < A.Height(); ++Y)
      for (int X = 0; X < A.Width(); ++X)
        if (PixelAt(A, X, Y) != PixelAt(B, X, Y)) return true;
    return false;
  };
  EXPECT_TRUE(Differ(*Down, *Pin));
  EXPECT_TRUE(Differ(*Down, *Raised));
  EXPECT_TRUE(Differ(*Pin, *Raised));
}

// The application button a form may add to a ribbon, found by its class name.
class TMinimizedAppButton : public TPanel {
 public:
  using TPanel::TPanel;
  String ClassName() const override { return u"DOROREVUZODUDAV"; }
};

// A panel standing in for the quick access toolbar, full size while Below.
class RibbonQATBelowTest : public RibbonMinimizedTest {
 protected:
  void SetUp() override {
    RibbonMinimizedTest::SetUp();
    QAT = new TPanel(Form.get());
    QAT->SetParent(Pager);
    Pager->SetQuickAccessToolBar(QAT);
    Pager->QATFullSize = [this] { return Below; };
    Pager->SetQATFullSize = [this](bool Value) { Below = Value; };
    AppButton = new TMinimizedAppButton(Form.get());
    AppButton->SetParent(Pager);
  }
  TPanel* QAT = nullptr;
  TMinimizedAppButton* AppButton = nullptr;
  bool Below = false;
};

TEST_F(RibbonQATBelowTest, TheBandBelowAddsItsHeightWhileCollapsedAndExpanded) {
  const int Full = Pager->Height();
  const int Band = Pager->Caption()->Height() - 2;
  EXPECT_EQ(Pager->GetQATBelowHeight(), Band);
  Pager->SetShowQATBelow(true);
  EXPECT_TRUE(Pager->ShowQATBelow());
  EXPECT_EQ(Pager->Height(), Full + Band);
  Pager->Collaps();
  EXPECT_EQ(Pager->Height(), Pager->GetPageRect().Top + Band);
  EXPECT_EQ(Pager->ExpandedHeight(), Full);
  EXPECT_TRUE(QAT->Visible());
  Pager->Expand();
  EXPECT_EQ(Pager->Height(), Full + Band);
  // Hiding the toolbar takes its band away; showing it gives the band back.
  QAT->SetVisible(false);
  Pager->QATVisibilityChanged();
  EXPECT_EQ(Pager->Height(), Full);
  QAT->SetVisible(true);
  Pager->QATVisibilityChanged();
  EXPECT_EQ(Pager->Height(), Full + Band);
  Pager->SetShowQATBelow(false);
  EXPECT_EQ(Pager->Height(), Full);
}

TEST_F(RibbonQATBelowTest, TheCaptionOnlyStateHidesTheToolBarAndTheButtonUntilLeft) {
  const int Full = Pager->Height();
  QAT->SetVisible(false);
  Pager->SetHideState(true);
  EXPECT_EQ(Pager->Height(), Pager->Caption()->Height());
  EXPECT_FALSE(AppButton->Visible());
  QAT->SetVisible(true);
  Pager->SetHideState(true);
  Pager->SetHideState(false);
  EXPECT_EQ(Pager->Height(), Full);
  EXPECT_TRUE(AppButton->Visible());
  EXPECT_FALSE(QAT->Visible()) << "the toolbar gets the visibility it had when the state began";
  RenderToPicture(*Form, "ribbon-caption-only-left.png");
}

class RibbonStateTest : public toolbar_tests::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    RegisterRibbonClasses();
    Form.SetBounds(0, 0, 500, 300);
    Pager.SetParent(&Form);
    Pager.AddVadPage(u"Home");
    Pager.SetActivePageIndex(0);
    Pager.Persistence()->SetKey(PathOf("ribbon.ini"));
    Pager.Persistence()->SetSection(u"Ribbon");
    Pager.Persistence()->SetLocation(plIniFile);
    Pager.Persistence()->SetEnabled(true);
  }
  std::unique_ptr<TIniFile> Store() { return std::make_unique<TIniFile>(PathOf("ribbon.ini")); }

  TForm Form{nullptr};
  TVadToolBarPager& Pager = *new TVadToolBarPager(&Form);
};

TEST_F(RibbonStateTest, TheKeysSayWhetherTheRibbonIsCollapsed) {
  Pager.SaveState();
  EXPECT_EQ(Store()->ReadInteger(u"Ribbon", u"Minimized", -1), 0);
  EXPECT_EQ(Store()->ReadInteger(u"Ribbon", u"ShowQATBelow", -1), 0);
  Pager.Collaps();
  Pager.SaveState();
  EXPECT_EQ(Store()->ReadInteger(u"Ribbon", u"Minimized", -1), 1);
}

TEST_F(RibbonStateTest, AFreedPagerSavesItsStateUnlessTheStoreCannotBeWritten) {
  for (const bool Writable : {true, false}) {
    SCOPED_TRACE(Writable);
    auto* Other = new TVadToolBarPager(&Form);
    Other->Persistence()->Assign(*Pager.Persistence());
    if (!Writable) Other->Persistence()->SetKey(PathOf("missing/ribbon.ini"));
    Other->Collaps();
    delete Other;
    // The unwritable store leaves the first pager's value.
    EXPECT_EQ(Store()->ReadInteger(u"Ribbon", u"Minimized", -1), 1);
  }
}

TEST_F(RibbonStateTest, LoadingCollapsesButNeverExpands) {
  struct Case {
    const char* Name;
    bool CollapsedBefore;
    int Stored;  // -1: no key
    bool CollapsedAfter;
  };
  for (const Case& C : {Case{"stored 1", false, 1, true}, Case{"stored 0, collapsed", true, 0, true},
                        Case{"stored 0, expanded", false, 0, false}, Case{"no key, collapsed", true, -1, true}}) {
    SCOPED_TRACE(C.Name);
    Pager.Expand();
    if (C.CollapsedBefore) Pager.Collaps();
    auto Ini = Store();
    Ini->EraseSection(u"Ribbon");
    if (C.Stored >= 0) Ini->WriteInteger(u"Ribbon", u"Minimized", C.Stored);
    Pager.LoadState();
    EXPECT_EQ(!Pager.Expanded(), C.CollapsedAfter);
  }
}

TEST_F(RibbonStateTest, WithoutKeySectionOrEnablingNothingIsStored) {
  struct Case {
    const char* Name;
    String Key;
    String Section;
    bool Enabled;
  };
  const String Path = PathOf("ribbon.ini");
  for (const Case& C :
       {Case{"no key", u"", u"Ribbon", true}, Case{"no section", Path, u"", true}, Case{"disabled", Path, u"Ribbon", false}}) {
    SCOPED_TRACE(C.Name);
    Pager.Persistence()->SetKey(C.Key);
    Pager.Persistence()->SetSection(C.Section);
    Pager.Persistence()->SetEnabled(C.Enabled);
    Pager.Collaps();
    Pager.SaveState();
    EXPECT_FALSE(Store()->SectionExists(u"Ribbon"));
    Pager.Expand();
  }
}

TEST_F(RibbonStateTest, AStoredShowQATBelowMovesTheToolBarBelow) {
  TPanel QAT(nullptr);
  bool Below = false;
  Pager.SetQuickAccessToolBar(&QAT);
  Pager.QATFullSize = [&Below] { return Below; };
  Pager.SetQATFullSize = [&Below](bool Value) { Below = Value; };
  Store()->WriteInteger(u"Ribbon", u"ShowQATBelow", 1);
  Pager.LoadState();
  EXPECT_TRUE(Below);
  Pager.SaveState();
  EXPECT_EQ(Store()->ReadInteger(u"Ribbon", u"ShowQATBelow", -1), 1);
  Pager.SetQuickAccessToolBar(nullptr);
}

TEST_F(RibbonStateTest, TheDoubleClickReportsTheTabAndMaximisesFromTheCaption) {
  Pager.AddVadPage(u"Insert");
  Pager.Update();
  std::vector<int> Tabs;
  Pager.OnTabDblClick = [&Tabs](TPersistent*, int Page) { Tabs.push_back(Page); };
  const TRect Second = Pager.TabRect(1);
  Pager.DblClickAt(Second.Left + 3, Second.Top + 3);
  EXPECT_EQ(Tabs, std::vector<int>{1});
  const TRect Band = Pager.CaptionRect();
  Pager.DblClickAt(Band.Left + 100, Band.Top + 3);
  EXPECT_EQ(Form.WindowState(), wsMaximized);
  Pager.DblClickAt(Band.Left + 100, Band.Top + 3);
  EXPECT_EQ(Form.WindowState(), wsNormal);
  Pager.SetCaptionButtons({cbClose});
  Pager.DblClickAt(Band.Left + 100, Band.Top + 3);
  EXPECT_EQ(Form.WindowState(), wsNormal);
}

}  // namespace ribbon_minimized_test
