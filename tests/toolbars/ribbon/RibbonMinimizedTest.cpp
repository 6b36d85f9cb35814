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
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/quickaccess/VadQuickAccessToolBar.h"
#include "toolbars/ribbon/pager/VadRibbonPopup.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;
using toolbar_tests::PixelAt;
using toolbar_tests::RenderToPicture;

namespace ribbon_minimized_test {

// The form's text up to the ribbon's last page; the ribbon's further objects
// and the ends of the ribbon and the form follow.
const char16_t* const kRibbonPages =
    uR"(object RibbonForm: TForm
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
)";

// Indented as a child of the ribbon, to stand between the last page and the ribbon's end in the
// text RibbonForm puts together.
const char16_t* const kQuickAccess =
    uR"(    object Qat: TVadQuickAccessToolBar
      Left = 54
      Top = 2
      Width = 60
      Height = 26
      object QuickSave: TVadGlowButton
        Left = 0
        Top = 2
        Width = 22
        Height = 22
      end
    end
)";

// The first "end" closes the ribbon and the second the form, so the text passed in must consist of
// whole objects. An empty text gives a ribbon with its pages only.
String RibbonForm(const char16_t* moreRibbonObjects) {
  return String(kRibbonPages) + moreRibbonObjects + u"  end\nend\n";
}

void Pump() { Application->ProcessMessages(); }

// Lets the hide timer and the release run: waits up to half a second for the popup to go.
bool GoneSoon(TVadToolBarPager& pager) {
  for (int i = 0; i < 50 && pager.MinimizedRibbonWindow(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Pump();
  }
  // Judged by the window's pointer, not by its visibility: a popup that is hidden but not yet
  // released still counts as there.
  return !pager.MinimizedRibbonWindow();
}

// Reads a ribbon with three pages from text, shows it and records the collapse and expand events
// in order. Pager, Home and Paste point at components the form owns, so they are valid only as
// long as the form and the component itself live.
class RibbonMinimizedTest : public testing::Test {
 protected:
  void SetUp() override {
    // The classes are registered before the text is read, because the reader creates each object
    // from the class name written there.
    RegisterRibbonClasses();
    RegisterToolBarClasses();
    RegisterGlowButtonClasses();
    RegisterQuickAccessClasses();
    // MoreRibbonObjects is virtual and called from SetUp rather than a constructor, so a derived
    // fixture's override already takes effect.
    Form = toolbar_tests::ShowTextForm(RibbonForm(MoreRibbonObjects()).c_str());
    Pager = static_cast<TVadToolBarPager*>(Form->FindComponent(u"Ribbon"));
    Home = static_cast<TVadPage*>(Form->FindComponent(u"Home"));
    Paste = static_cast<TVadGlowButton*>(Form->FindComponent(u"Paste"));
    Pager->SetActivePageIndex(0);
    // The handlers are set once the form stands, so Events holds only what the test itself causes.
    Pager->OnCollaps = [this](TPersistent*) { Events.push_back("collapse"); };
    Pager->OnExpand = [this](TPersistent*) { Events.push_back("expand"); };
    Pump();
  }
  // A click on the main form, which takes the activation from the popup. This
  // platform's clicks activate no window themselves, so the form is activated
  // as the window system does on a click.
  void ClickOutside() {
    // The point lies on the bare form: 300 is below the ribbon's 149 px and within the client
    // height of 320.
    InputClick(*Form, TPoint(300, 300));
    SetActiveWindow(Form->Handle());
  }
  // Home goes on listing its toolbars while they are lent, so their parents tell where they are:
  // the clone while the page floats, Home otherwise.
  std::vector<TControl*> HomeToolBarParents() const {
    std::vector<TControl*> parents;
    for (int i = 0; i < Home->VadToolBarCount(); ++i) parents.push_back(Home->VadToolBars(i)->Parent());
    return parents;
  }
  // Objects of the ribbon after its pages, in its text form.
  virtual const char16_t* MoreRibbonObjects() const { return u""; }

  std::unique_ptr<TForm> Form;
  TVadToolBarPager* Pager = nullptr;
  TVadPage* Home = nullptr;
  TVadGlowButton* Paste = nullptr;
  std::vector<std::string> Events;
};

TEST_F(RibbonMinimizedTest, CollapsingLeavesTheTabRowAndExpandingGivesTheHeightBack) {
  const int full = Pager->Height();
  // Where the pages begin is where the tab row ends, so this is the height the collapsed ribbon
  // should have.
  const int tabRowBottom = Pager->GetPageRect().Top;
  Pager->Collaps();
  EXPECT_FALSE(Pager->Expanded());
  EXPECT_EQ(Pager->Height(), tabRowBottom);
  EXPECT_EQ(Pager->ExpandedHeight(), full);
  RenderToPicture(*Form, "ribbon-collapsed.png");
  // A second collapse changes nothing and must raise no event.
  Pager->Collaps();
  Pager->Expand();
  EXPECT_TRUE(Pager->Expanded());
  EXPECT_EQ(Pager->Height(), full);
  EXPECT_EQ(Home->BoundsRect(), Pager->GetPageRect());
  // Expanding an expanded ribbon only lays its pages out again.
  Pager->Expand();
  EXPECT_EQ(Pager->Height(), full);
  // Four calls were made, two of them without effect, so two events remain.
  EXPECT_EQ(Events, (std::vector<std::string>{"collapse", "expand"}));
}

// The band the pages leave shows the form's own colour, as does the band of
// the caption-only state.
TEST_F(RibbonMinimizedTest, TheBandThePagesLeaveShowsTheFormsColour) {
  // The same number as the form's Color in kRibbonPages; the two have to be changed together.
  const TColor formColour = TColor(16250871);
  const int full = Pager->Height();
  const struct {
    const char* Png;
    std::function<void(bool shrink)> Switch;
  } cases[] = {{"ribbon-collapsed-band.png", [this](bool shrink) { Pager->SetExpanded(!shrink); }},
               {"ribbon-caption-only-band.png", [this](bool shrink) { Pager->SetHideState(shrink); }}};
  // Both cases shrink and restore the same pager, and the full height is measured only once, so
  // each case must end with the ribbon at that height again.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Png);
    c.Switch(true);
    Pump();
    auto picture = RenderToPicture(*Form, c.Png);
    // Samples the freed band just below the shrunken ribbon, halfway down and 2 px above the old
    // bottom edge, so a band painted only in part is noticed too.
    for (const int y : {Pager->Height() + 2, (Pager->Height() + full) / 2, full - 2})
      EXPECT_EQ(PixelAt(*picture, Form->ClientWidth() / 2, y), formColour) << y;
    c.Switch(false);
    Pump();
    EXPECT_EQ(Pager->Height(), full);
  }
}

TEST_F(RibbonMinimizedTest, TheFloatingRibbonShowsThePageUnderTheTabsUntilAClickOutside) {
  Pager->Collaps();
  Pager->ShowFloatingRibbon();
  Pump();
  TMinimizedRibbonWindow* window = Pager->MinimizedRibbonWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(Pager->IsFloatingRibbonShowing());
  TVadPage* clone = window->VadPage();
  ASSERT_NE(clone, nullptr);
  // Page and clone point at each other while the page floats; both links are checked, since taking
  // the popup down has to clear Home's.
  EXPECT_EQ(clone->SelfClone(), Home);
  EXPECT_EQ(Home->SelfClone(), clone);
  EXPECT_EQ(HomeToolBarParents(), (std::vector<TControl*>{clone, clone}));
  EXPECT_EQ(clone->VadToolBarCount(), 2);
  // The clone sits 2 px inside the window, so the window starts 2 px left of the page area and the
  // clone's left edge falls where the page's would be.
  const TPoint at = Pager->ClientToScreen(TPoint(Pager->GetPageRect().Left - 2, Pager->GetTabsArea().Bottom));
  EXPECT_EQ(TPoint(window->Left(), window->Top()), at);
  EXPECT_EQ(clone->Width(), Home->Width());
  // Three pixels more than the clone: 2 on the left, as the clone's Left shows, which leaves 1 on
  // the right. A clone 600 px wide makes a window of 603.
  EXPECT_EQ(window->Width(), clone->Width() + 3);
  EXPECT_EQ(window->Height(), clone->Height() + 3);
  EXPECT_EQ(TPoint(clone->Left(), clone->Top()), TPoint(2, 0));
  // The clone is as high as the expanded page area.
  EXPECT_EQ(clone->Height(), Pager->ExpandedHeight() - Pager->Caption()->Height() - Pager->TabSettings()->Height() -
                                 Pager->PageInset() - 1);
  auto picture = RenderToPicture(*window, "ribbon-floating.png");
  // A 2 px band on the left and a 1 px band at the bottom in the window's colour.
  EXPECT_EQ(PixelAt(*picture, 0, 10), window->Color());
  EXPECT_EQ(PixelAt(*picture, 1, window->Height() - 1), window->Color());

  int pasted = 0;
  // The handler is set on Home's own button, not on a copy: the toolbars move into the popup with
  // their buttons, so the program's handlers keep working there.
  Paste->OnClick = [&pasted](TPersistent*) { ++pasted; };
  InputClick(*Paste, TPoint(10, 10));
  Pump();
  EXPECT_EQ(pasted, 1);

  ClickOutside();
  EXPECT_TRUE(GoneSoon(*Pager));
  EXPECT_FALSE(Pager->IsFloatingRibbonShowing());
  // Once the popup is gone the link is cleared and both toolbars are children of Home again.
  EXPECT_EQ(Home->SelfClone(), nullptr);
  EXPECT_EQ(HomeToolBarParents(), (std::vector<TControl*>{Home, Home}));
  EXPECT_EQ(Home->VadToolBarCount(), 2);
  EXPECT_FALSE(Pager->Expanded());
}

TEST_F(RibbonMinimizedTest, AHideHandlerThatRefusesIsAskedAgainUntilItAgrees) {
  int asked = 0;
  bool agree = false;
  Pager->OnFloatingRibbonHide = [&](TPersistent*, bool& canHide) {
    ++asked;
    canHide = agree;
  };
  Pager->Collaps();
  Pager->ShowFloatingRibbon();
  Pump();
  ClickOutside();
  // The refused hide makes this wait run its full half second, which gives the popup time to ask
  // more than once.
  EXPECT_FALSE(GoneSoon(*Pager));
  EXPECT_GT(asked, 1);
  EXPECT_TRUE(Pager->MinimizedRibbonWindow()->Visible());
  // HideFloatingRibbon asks the same handler.
  Pager->HideFloatingRibbon();
  EXPECT_NE(Pager->MinimizedRibbonWindow(), nullptr);
  agree = true;
  // No second click is needed: the popup is still asking, and the first agreement takes it down.
  EXPECT_TRUE(GoneSoon(*Pager));
  EXPECT_EQ(HomeToolBarParents(), (std::vector<TControl*>{Home, Home}));
}

TEST_F(RibbonMinimizedTest, ThePopupStaysWhileThePagerBlocksItsHiding) {
  Pager->SetBlockHide(true);
  Pager->Collaps();
  Pager->ShowFloatingRibbon();
  Pump();
  TMinimizedRibbonWindow& window = *Pager->MinimizedRibbonWindow();
  ClickOutside();
  Pump();
  // While hiding is blocked, losing the activation does not even start the timer, so no hide is
  // left pending for when the block ends.
  EXPECT_FALSE(window.HideTimer()->Enabled());
  EXPECT_TRUE(window.Visible());
  Pager->SetBlockHide(false);
  // With the block lifted a direct call takes the popup down at once, without the timer and
  // without pumping messages.
  Pager->HideFloatingRibbon();
  EXPECT_EQ(Pager->MinimizedRibbonWindow(), nullptr);
}

TEST_F(RibbonMinimizedTest, ExpandingTakesTheFloatingRibbonDown) {
  Pager->Collaps();
  Pager->ShowFloatingRibbon();
  // Expanding takes the popup down within the call, before the toolbars are needed on the page
  // itself; no messages are pumped before the checks.
  Pager->Expand();
  EXPECT_EQ(Pager->MinimizedRibbonWindow(), nullptr);
  EXPECT_EQ(HomeToolBarParents(), (std::vector<TControl*>{Home, Home}));
  EXPECT_TRUE(Home->Visible());
  EXPECT_EQ(Home->BoundsRect(), Pager->GetPageRect());
  RenderToPicture(*Form, "ribbon-expanded-again.png");
}

TEST_F(RibbonMinimizedTest, WithoutAnActivePageNoFloatingRibbonShows) {
  // This pager has no owner, so the local pointer frees it, and it does so before the fixture's
  // form, its parent, goes. It has no pages and therefore no active one.
  auto other = std::make_unique<TVadToolBarPager>(nullptr);
  other->SetParent(Form.get());
  other->Collaps();
  other->ShowFloatingRibbon();
  EXPECT_EQ(other->MinimizedRibbonWindow(), nullptr);
  EXPECT_FALSE(other->IsFloatingRibbonShowing());
}

TEST_F(RibbonMinimizedTest, FreeingTheShownPageOrThePagerWhileFloatingLeavesNothingDangling) {
  Pager->Collaps();
  Pager->ShowFloatingRibbon();
  TMinimizedRibbonWindow* window = Pager->MinimizedRibbonWindow();
  // Deletes the page while its toolbars are lent to the clone. The popup window outlives it and
  // must drop its reference to the page shown.
  delete Home;
  Home = nullptr;
  EXPECT_EQ(window->VadPage(), nullptr);
  Pager->HideFloatingRibbon();
  EXPECT_EQ(Pager->MinimizedRibbonWindow(), nullptr);
  // With Home gone, index 0 stands for the next page of the text, Insert, which has no toolbars.
  Pager->SetActivePageIndex(0);
  Pager->ShowFloatingRibbon();
  ASSERT_NE(Pager->MinimizedRibbonWindow(), nullptr);
  // The pager takes its popup and the clone down before its pages go.
  Form.reset();
  // Handles whatever messages are still queued, so that one aimed at a window already freed would
  // show up here.
  Pump();
}

TEST_F(RibbonMinimizedTest, TheExpandCollapseButtonTogglesAndIgnoresAReleaseWhileFloating) {
  Pager->SetShowExpandCollapsButton(true);
  TVadGlowButton* button = Pager->ExpandCollapseButton();
  ASSERT_NE(button, nullptr);
  const TRect tabs = Pager->GetTabsArea();
  const TRect help = Pager->GetHelpButtonRect();
  EXPECT_EQ(button->BoundsRect(), Pager->GetExpandCollapseButtonRect());
  EXPECT_EQ(button->Width(), 20);
  // Centres the 20 px button in the tab row and moves it 1 px down. A row 24 px high puts it at 2
  // + 1 = 3 px from the row's top; 25 px gives 3 as well, since the division drops the half.
  EXPECT_EQ(button->Top(), tabs.Top + (tabs.Height() - 20) / 2 + 1);
  // The help button shown puts it to the help button's left, 1 px apart; without it the tab row's end.
  EXPECT_EQ(button->BoundsRect().Right, help.Left - 1);
  Pager->SetShowHelpButton(false);
  EXPECT_EQ(Pager->HelpButton(), nullptr);
  // With a page inset of 2 the button would end 4 px before the right end of the tab row.
  EXPECT_EQ(button->BoundsRect().Right, tabs.Right - (Pager->PageInset() + 2));
  RenderToPicture(*Pager, "ribbon-expand-button.png");

  InputClick(*button, TPoint(10, 10));
  EXPECT_FALSE(Pager->Expanded());
  Pager->ShowFloatingRibbon();
  InputClick(*button, TPoint(10, 10));
  EXPECT_FALSE(Pager->Expanded()) << "a release while floating leaves the ribbon collapsed";
  Pager->HideFloatingRibbon();
  InputClick(*button, TPoint(10, 10));
  EXPECT_TRUE(Pager->Expanded());
  // Three clicks but two events: the one made while the page floated raised none.
  EXPECT_EQ(Events, (std::vector<std::string>{"collapse", "expand"}));
  Pager->SetShowExpandCollapsButton(false);
  EXPECT_EQ(Pager->ExpandCollapseButton(), nullptr);
}

TEST_F(RibbonMinimizedTest, TheButtonShowsUpDownOrPinByTheState) {
  Pager->SetShowExpandCollapsButton(true);
  TVadGlowButton& button = *Pager->ExpandCollapseButton();
  // The size of the picture when streamed, used only to show that the button has a picture at all;
  // the states are told apart by their pixels below.
  const auto bytes = [&button] {
    TMemoryStream stream;
    button.Picture()->SaveToStream(stream);
    return stream.Size();
  };
  const auto up = bytes();
  EXPECT_GT(up, 0);
  Pager->Collaps();
  // The button is drawn in each state in turn: collapsed, floating, then expanded again. The order
  // follows the ribbon's, since a page can float only while the ribbon is collapsed.
  auto down = RenderToPicture(button, "ribbon-button-down.png");
  Pager->ShowFloatingRibbon();
  auto pin = RenderToPicture(button, "ribbon-button-pin.png");
  Pager->HideFloatingRibbon();
  Pager->Expand();
  auto raised = RenderToPicture(button, "ribbon-button-up.png");
  // The three pictures differ somewhere.
  const auto differ = [](TBitmap& a, TBitmap& b) {
    // Walks the first bitmap's size and reads the second at the same points, so both must be
    // equally large; here they are drawings of one button.
    for (int y = 0; y < a.Height(); ++y)
      for (int x = 0; x < a.Width(); ++x)
        if (PixelAt(a, x, y) != PixelAt(b, x, y)) return true;
    return false;
  };
  EXPECT_TRUE(differ(*down, *pin));
  EXPECT_TRUE(differ(*down, *raised));
  EXPECT_TRUE(differ(*pin, *raised));
}

// The application button a form may add to a ribbon, found by its class name.
class TMinimizedAppButton : public TPanel {
 public:
  using TPanel::TPanel;
  String ClassName() const override { return u"DOROREVUZODUDAV"; }
};

// The ribbon with its quick access toolbar.
class RibbonQATBelowTest : public RibbonMinimizedTest {
 protected:
  void SetUp() override {
    // The base builds the form, with the toolbar from kQuickAccess in it, so it has to run before
    // anything is looked up or added. The form owns the new button and frees it.
    RibbonMinimizedTest::SetUp();
    QAT = static_cast<TVadQuickAccessToolBar*>(Form->FindComponent(u"Qat"));
    AppButton = new TMinimizedAppButton(Form.get());
    AppButton->SetParent(Pager);
  }
  const char16_t* MoreRibbonObjects() const override { return kQuickAccess; }
  bool BarBelowThePages() const { return QAT->Top() >= Pager->GetPageRect().Bottom; }
  TVadQuickAccessToolBar* QAT = nullptr;
  TMinimizedAppButton* AppButton = nullptr;
};

TEST_F(RibbonQATBelowTest, TheBandBelowAddsItsHeightWhileCollapsedAndExpanded) {
  ASSERT_EQ(Pager->QuickAccessToolBar(), QAT);
  const int full = Pager->Height();
  const int band = Pager->Caption()->Height() - 2;
  // The height of the band is known before the toolbar is moved, and asking for it moves nothing.
  // A caption of 30 px gives a band of 28.
  EXPECT_EQ(Pager->GetQATBelowHeight(), band);
  EXPECT_FALSE(BarBelowThePages());
  Pager->SetShowQATBelow(true);
  EXPECT_TRUE(Pager->ShowQATBelow());
  EXPECT_TRUE(QAT->FullSize());
  EXPECT_EQ(Pager->Height(), full + band);
  EXPECT_TRUE(BarBelowThePages());
  Pager->Collaps();
  EXPECT_EQ(Pager->Height(), Pager->GetPageRect().Top + band);
  // The expanded height leaves the band out, so collapsing with the toolbar below does not count
  // the band twice when the ribbon expands again.
  EXPECT_EQ(Pager->ExpandedHeight(), full);
  EXPECT_TRUE(QAT->Visible());
  Pager->Expand();
  EXPECT_EQ(Pager->Height(), full + band);
  // Hiding the toolbar takes its band away; showing it gives the band back.
  QAT->SetVisible(false);
  EXPECT_EQ(Pager->Height(), full);
  // ShowQATBelow reports false while the toolbar is hidden, yet the choice is kept: showing the
  // toolbar brings the band back without setting it anew.
  EXPECT_FALSE(Pager->ShowQATBelow());
  QAT->SetVisible(true);
  EXPECT_EQ(Pager->Height(), full + band);
  Pager->SetShowQATBelow(false);
  EXPECT_FALSE(QAT->FullSize());
  EXPECT_EQ(Pager->Height(), full);
  EXPECT_LT(QAT->Top(), Pager->GetPageRect().Top) << "back in the caption band";
}

TEST_F(RibbonQATBelowTest, TheCaptionOnlyStateHidesTheToolBarAndTheButtonUntilLeft) {
  const int full = Pager->Height();
  // The toolbar is hidden when the caption-only state begins, so merely restoring what it had then
  // would leave it hidden at the end.
  QAT->SetVisible(false);
  Pager->SetHideState(true);
  EXPECT_EQ(Pager->Height(), Pager->Caption()->Height());
  EXPECT_FALSE(AppButton->Visible());
  QAT->SetVisible(true);
  // Asks for the state a second time while in it: this must neither reveal the toolbar nor lose
  // the wish to show it.
  Pager->SetHideState(true);
  EXPECT_FALSE(QAT->Visible()) << "shown once the state is left";
  Pager->SetHideState(false);
  EXPECT_EQ(Pager->Height(), full);
  EXPECT_TRUE(AppButton->Visible());
  EXPECT_TRUE(QAT->Visible()) << "the program's showing meanwhile wins over what the toolbar had when the state began";
  RenderToPicture(*Form, "ribbon-caption-only-left.png");
}

// A pager with one page whose state goes to an ini file in the test's temporary folder. The base
// SetUp runs first, and saving is enabled last, once key, section and location are set.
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
  // Opens the file anew on each call, so a check reads through no object that the pager or an
  // earlier check holds.
  std::unique_ptr<TIniFile> Store() { return std::make_unique<TIniFile>(PathOf("ribbon.ini")); }

  TForm Form{nullptr};
  // Owned by the form, which is declared first and so exists before the pager; nothing here
  // deletes it.
  TVadToolBarPager& Pager = *new TVadToolBarPager(&Form);
};

TEST_F(RibbonStateTest, TheKeysSayWhetherTheRibbonIsCollapsed) {
  Pager.SaveState();
  // The default of -1 tells a missing key from a stored 0.
  EXPECT_EQ(Store()->ReadInteger(u"Ribbon", u"Minimized", -1), 0);
  EXPECT_EQ(Store()->ReadInteger(u"Ribbon", u"ShowQATBelow", -1), 0);
  Pager.Collaps();
  Pager.SaveState();
  EXPECT_EQ(Store()->ReadInteger(u"Ribbon", u"Minimized", -1), 1);
}

TEST_F(RibbonStateTest, AFreedPagerSavesItsStateUnlessTheStoreCannotBeWritten) {
  // The writable round has to come first: it puts the 1 into the file that the unwritable round
  // must leave alone.
  for (const bool writable : {true, false}) {
    SCOPED_TRACE(writable);
    auto* other = new TVadToolBarPager(&Form);
    other->Persistence()->Assign(*Pager.Persistence());
    // The folder in this path does not exist, so the file cannot be created there.
    if (!writable) other->Persistence()->SetKey(PathOf("missing/ribbon.ini"));
    other->Collaps();
    // SaveState is not called: the destructor does the saving, and it must also get through when
    // the store refuses.
    delete other;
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
  for (const Case& c : {Case{"stored 1", false, 1, true}, Case{"stored 0, collapsed", true, 0, true},
                        Case{"stored 0, expanded", false, 0, false}, Case{"no key, collapsed", true, -1, true}}) {
    SCOPED_TRACE(c.Name);
    // The pager is shared by the cases, so each starts expanded and collapses only if it asks to.
    Pager.Expand();
    if (c.CollapsedBefore) Pager.Collaps();
    auto ini = Store();
    // Removes the value of the case before, so that -1 really means a section without the key.
    ini->EraseSection(u"Ribbon");
    if (c.Stored >= 0) ini->WriteInteger(u"Ribbon", u"Minimized", c.Stored);
    Pager.LoadState();
    // A stored 1 collapses an expanded ribbon, while a stored 0 leaves a collapsed one collapsed:
    // loading acts on 1 alone.
    EXPECT_EQ(!Pager.Expanded(), c.CollapsedAfter);
  }
}

TEST_F(RibbonStateTest, WithoutKeySectionOrEnablingNothingIsStored) {
  struct Case {
    const char* Name;
    String Key;
    String Section;
    bool Enabled;
  };
  const String path = PathOf("ribbon.ini");
  for (const Case& c : {Case{"no key", u"", u"Ribbon", true}, Case{"no section", path, u"", true},
                        Case{"disabled", path, u"Ribbon", false}}) {
    SCOPED_TRACE(c.Name);
    // All three settings are written in every round, so what one case leaves blank does not carry
    // over into the next.
    Pager.Persistence()->SetKey(c.Key);
    Pager.Persistence()->SetSection(c.Section);
    Pager.Persistence()->SetEnabled(c.Enabled);
    Pager.Collaps();
    Pager.SaveState();
    // Looks at the valid path even when the pager was given an empty key. The section stays absent
    // through all rounds, as no case may create it.
    EXPECT_FALSE(Store()->SectionExists(u"Ribbon"));
    Pager.Expand();
  }
}

TEST_F(RibbonStateTest, AStoredShowQATBelowMovesTheToolBarBelow) {
  RegisterQuickAccessClasses();
  auto* qat = new TVadQuickAccessToolBar(&Form);
  qat->SetParent(&Pager);
  ASSERT_EQ(Pager.QuickAccessToolBar(), qat);
  // The temporary store is destroyed at the end of this statement, before the pager loads from the
  // same file.
  Store()->WriteInteger(u"Ribbon", u"ShowQATBelow", 1);
  Pager.LoadState();
  EXPECT_TRUE(qat->FullSize());
  EXPECT_TRUE(Pager.ShowQATBelow());
  Pager.SaveState();
  EXPECT_EQ(Store()->ReadInteger(u"Ribbon", u"ShowQATBelow", -1), 1);
}

TEST_F(RibbonStateTest, TheDoubleClickReportsTheTabAndMaximisesFromTheCaption) {
  Pager.AddVadPage(u"Insert");
  Pager.Update();
  std::vector<int> tabs;
  Pager.OnTabDblClick = [&tabs](TPersistent*, int page) { tabs.push_back(page); };
  const TRect second = Pager.TabRect(1);
  // Three pixels in from the tab's corner, to hit the tab itself rather than its edge. Pages count
  // from 0, so the second tab reports 1.
  Pager.DblClickAt(second.Left + 3, second.Top + 3);
  EXPECT_EQ(tabs, std::vector<int>{1});
  const TRect band = Pager.CaptionRect();
  Pager.DblClickAt(band.Left + 100, band.Top + 3);
  EXPECT_EQ(Form.WindowState(), wsMaximized);
  // The same double click toggles: maximised goes back to normal.
  Pager.DblClickAt(band.Left + 100, band.Top + 3);
  EXPECT_EQ(Form.WindowState(), wsNormal);
  // With only the close button in the caption, a double click there no longer maximises the form,
  // so it stays normal.
  Pager.SetCaptionButtons({cbClose});
  Pager.DblClickAt(band.Left + 100, band.Top + 3);
  EXPECT_EQ(Form.WindowState(), wsNormal);
}

}  // namespace ribbon_minimized_test
