// The ribbon pager's data model and life cycle: defaults, the page list and
// the active page with its events, removal, stepping between pages, the
// parent rules, the styler in force and loading from a text form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "tests/toolbars/support/ToolBarHosts.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/ribbon/VadPage.h"
#include "toolbars/styling/OfficeStyler.h"

using namespace vad_toolbar;

namespace {

class RibbonPagerTest : public testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(0, 0, 600, 300);
    Pager.SetParent(&Form);
  }
  // Pages named A, B, C... added in order.
  std::vector<TVadPage*> AddPages(int Count) {
    std::vector<TVadPage*> Pages;
    for (int I = 0; I < Count; ++I) {
      auto* Page = new TVadPage(&Form);
      Page->SetCaption(String(1, char16_t(u'A' + I)));
      Pager.AddVadPage(Page);
      Pages.push_back(Page);
    }
    return Pages;
  }
  // Records the pager's page events as text.
  void RecordEvents() {
    Pager.OnChanging = [this](TPersistent*, int From, int To, bool& Allow) {
      Events.push_back("changing " + std::to_string(From) + ">" + std::to_string(To));
      Allow = AllowChange;
    };
    Pager.OnChange = [this](TPersistent*) { Events.push_back("change " + std::to_string(Pager.ActivePageIndex())); };
    Pager.OnTabChanged = [this](TPersistent*) { Events.push_back("tab changed"); };
  }

  TForm Form{nullptr};
  TVadToolBarPager& Pager = *new TVadToolBarPager(&Form);
  std::vector<std::string> Events;
  bool AllowChange = true;
};

TEST_F(RibbonPagerTest, ANewPagerHasItsDefaultsAndTheOfficeStylerInForce) {
  EXPECT_EQ(Pager.Align(), alTop);
  EXPECT_EQ(Pager.Height(), 149);
  EXPECT_TRUE(Pager.TabStop());
  EXPECT_EQ(Pager.Version(), u"6.3.3.2");
  EXPECT_EQ(Pager.DefTabHeight(), 26);
  EXPECT_EQ(Pager.DefTabMargin(), 60);
  EXPECT_EQ(Pager.ActivePageIndex(), -1);
  EXPECT_EQ(Pager.ActivePage(), nullptr);
  auto* Office = dynamic_cast<TVadToolBarOfficeStyler*>(Pager.CurrentStyler());
  ASSERT_NE(Office, nullptr);
  EXPECT_EQ(Office->Style(), bsOffice2007Luna);

  TCustomVadToolBarStyler Styler(nullptr);
  Pager.SetToolBarStyler(&Styler);
  EXPECT_EQ(Pager.CurrentStyler(), &Styler);
  Pager.SetToolBarStyler(nullptr);
  EXPECT_EQ(Pager.CurrentStyler(), Pager.InternalToolBarStyler());
  EXPECT_EQ(Pager.CurrentStyler()->Name(), u"InternalStyler");
}

TEST_F(RibbonPagerTest, AddingListsPagesHiddenWithoutActivatingOne) {
  auto Pages = AddPages(3);
  EXPECT_EQ(Pager.VadPageCount(), 3);
  EXPECT_EQ(Pager.ActivePageIndex(), -1);
  for (int I = 0; I < 3; ++I) {
    EXPECT_EQ(Pager.VadPages(I), Pages[I]);
    EXPECT_EQ(Pages[I]->VadToolBarPager(), &Pager);
    EXPECT_EQ(Pages[I]->Parent(), &Pager);
    EXPECT_FALSE(Pages[I]->Visible()) << I;
  }
  EXPECT_EQ(Pager.AddVadPage(Pages[1]), 1);
  EXPECT_EQ(Pager.VadPageCount(), 3);
  for (int Index : {-1, 3}) EXPECT_EQ(Pager.VadPages(Index), nullptr);

  const int Added = Pager.AddVadPage(u"Made");
  ASSERT_EQ(Added, 3);
  EXPECT_EQ(Pager.VadPages(3)->Caption(), u"Made");
  EXPECT_EQ(Pager.VadPages(3)->Owner(), &Pager);
}

TEST_F(RibbonPagerTest, SelectingTheFirstPageShowsItAndFiresTheEventsInOrder) {
  auto Pages = AddPages(3);
  RecordEvents();
  Pager.SetActivePageIndex(0);
  EXPECT_EQ(Events, (std::vector<std::string>{"changing -1>0", "change 0", "tab changed"}));
  EXPECT_TRUE(Pages[0]->Visible());
  EXPECT_FALSE(Pages[1]->Visible());

  Events.clear();
  Pager.SetActivePage(Pages[2]);
  EXPECT_EQ(Events, (std::vector<std::string>{"changing 0>2", "change 2", "tab changed"}));
  EXPECT_FALSE(Pages[0]->Visible());
  EXPECT_TRUE(Pages[2]->Visible());
  EXPECT_EQ(Pager.ActivePage(), Pages[2]);
}

TEST_F(RibbonPagerTest, ARefusedOrInvalidChangeKeepsThePageButStillReportsTheTabChange) {
  auto Pages = AddPages(3);
  Pager.SetActivePageIndex(0);
  RecordEvents();
  struct Case {
    int Requested;
    bool Allow;
    std::vector<std::string> Expected;
  };
  for (const Case& C : {Case{2, false, {"changing 0>2", "tab changed"}}, Case{5, true, {"tab changed"}},
                        Case{-1, true, {"tab changed"}}, Case{0, true, {}}}) {
    Events.clear();
    AllowChange = C.Allow;
    Pager.SetActivePageIndex(C.Requested);
    EXPECT_EQ(Events, C.Expected) << C.Requested;
    EXPECT_EQ(Pager.ActivePageIndex(), 0) << C.Requested;
    EXPECT_TRUE(Pages[0]->Visible()) << C.Requested;
    EXPECT_FALSE(Pages[2]->Visible()) << C.Requested;
  }
}

TEST_F(RibbonPagerTest, RemovingAPageKeepsTheRightPageActive) {
  struct Case {
    int Active, Removed;
    const char16_t* ActiveAfter;
  };
  // The page after a removed active one takes over; removing the last one wraps to the first.
  for (const Case& C : {Case{1, 1, u"C"}, Case{2, 2, u"A"}, Case{2, 0, u"C"}, Case{0, 2, u"A"}, Case{1, 0, u"B"}}) {
    TForm Owner(nullptr);
    auto* P = new TVadToolBarPager(&Owner);
    P->SetParent(&Owner);
    std::vector<TVadPage*> Pages;
    for (const char16_t* Caption : {u"A", u"B", u"C"}) {
      Pages.push_back(new TVadPage(&Owner));
      Pages.back()->SetCaption(Caption);
      P->AddVadPage(Pages.back());
    }
    P->SetActivePageIndex(C.Active);
    P->RemoveVadPage(Pages[C.Removed]);
    ASSERT_NE(P->ActivePage(), nullptr) << C.Active << "/" << C.Removed;
    EXPECT_EQ(P->ActivePage()->Caption(), C.ActiveAfter) << C.Active << "/" << C.Removed;
    EXPECT_EQ(P->ActivePageIndex(), P->IndexOfPage(P->ActivePage()));
    EXPECT_TRUE(P->ActivePage()->Visible());
    EXPECT_EQ(Pages[C.Removed]->VadToolBarPager(), nullptr);
    EXPECT_EQ(P->VadPageCount(), 2);
  }
}

TEST_F(RibbonPagerTest, RemovingTheOnlyPageLeavesNoActivePage) {
  auto Pages = AddPages(1);
  Pager.SetActivePageIndex(0);
  Pager.RemoveVadPage(Pages[0]);
  EXPECT_EQ(Pager.ActivePageIndex(), -1);
  // A page added afterwards is not taken for the active one.
  auto* Next = new TVadPage(&Form);
  Pager.AddVadPage(Next);
  EXPECT_EQ(Pager.ActivePageIndex(), -1);
  EXPECT_FALSE(Next->Visible());
}

TEST_F(RibbonPagerTest, FreeingAPageTakesItOutOfThePager) {
  auto Pages = AddPages(3);
  Pager.SetActivePageIndex(1);
  delete Pages[1];
  EXPECT_EQ(Pager.VadPageCount(), 2);
  EXPECT_EQ(Pager.ActivePage(), Pages[2]);
}

TEST_F(RibbonPagerTest, FindNextPageWrapsAndSkipsHiddenTabsWhenAsked) {
  auto Pages = AddPages(4);
  Pages[0]->SetTabVisible(false);
  TVadPage Stranger(nullptr);
  struct Case {
    TVadPage* From;
    bool Forward, CheckVisible;
    TVadPage* Expected;
  };
  for (const Case& C : {Case{nullptr, true, false, nullptr}, Case{&Stranger, true, false, nullptr},
                        Case{Pages[3], true, false, Pages[0]}, Case{Pages[3], true, true, Pages[1]},
                        Case{Pages[1], false, false, Pages[0]}, Case{Pages[1], false, true, Pages[3]},
                        Case{Pages[2], true, true, Pages[3]}})
    EXPECT_EQ(Pager.FindNextPage(C.From, C.Forward, C.CheckVisible), C.Expected)
        << Pager.IndexOfPage(C.From) << " " << C.Forward << C.CheckVisible;
}

TEST_F(RibbonPagerTest, SelectNextPageSkipsHiddenAndDisabledTabs) {
  auto Pages = AddPages(4);
  Pager.SelectNextPage(true);
  EXPECT_EQ(Pager.ActivePageIndex(), -1);
  Pager.SetActivePageIndex(0);
  Pages[1]->SetTabVisible(false);
  Pages[2]->SetTabEnabled(false);
  Pager.SelectNextPage(true);
  EXPECT_EQ(Pager.ActivePageIndex(), 3);
  Pager.SelectNextPage(true);
  EXPECT_EQ(Pager.ActivePageIndex(), 0);
  Pager.SelectNextPage(false);
  EXPECT_EQ(Pager.ActivePageIndex(), 3);
  Pages[0]->SetTabEnabled(false);
  Pager.SelectNextPage(true);
  EXPECT_EQ(Pager.ActivePageIndex(), 3);
}

TEST_F(RibbonPagerTest, MovingAPageKeepsTheActivePage) {
  auto Pages = AddPages(3);
  Pager.SetActivePageIndex(0);
  Pages[0]->SetPageIndex(2);
  EXPECT_EQ(Pager.VadPages(2), Pages[0]);
  EXPECT_EQ(Pager.ActivePageIndex(), 2);
  Pages[1]->SetPageIndex(3);
  EXPECT_EQ(Pages[1]->PageIndex(), 0);
}

TEST_F(RibbonPagerTest, TabGroupsTellWhichPagesTheyHold) {
  auto Pages = AddPages(4);
  TTabGroupItem* Group = Pager.TabGroups()->Add();
  Group->SetTabIndexStart(1);
  Group->SetTabIndexEnd(2);
  for (int I = 0; I < 4; ++I) {
    const bool Inside = I == 1 || I == 2;
    EXPECT_EQ(Pager.PageInTabGroup(Pages[I]), Inside) << I;
    EXPECT_EQ(Pager.PageTabGroupIndex(Pages[I]), Inside ? 0 : -1) << I;
  }
  EXPECT_EQ(Pager.GroupTabCount(0), 2);
  EXPECT_EQ(Pager.GroupTabCount(1), 0);
}

TEST_F(RibbonPagerTest, AFamilyWindowOrAPageCannotHoldAPager) {
  TVadToolBar ToolBar(nullptr);
  TVadToolBarPager Other(nullptr);
  TVadPage Page(nullptr);
  for (TWinControl* Parent : std::vector<TWinControl*>{&ToolBar, &Other, &Page}) {
    EXPECT_THROW(Pager.SetParent(Parent), Exception);
    EXPECT_EQ(Pager.Parent(), &Form);
  }
  try {
    auto* Loose = new TVadToolBarPager(&Form);
    Loose->SetParent(new TVadPage(&Form));
    FAIL();
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), u"Invalid Parent");
  }
}

TEST_F(RibbonPagerTest, APageDroppedOnAnotherPagerOrPageMovesThere) {
  auto Pages = AddPages(3);
  auto& Second = *new TVadToolBarPager(&Form);
  Second.SetParent(&Form);
  Pages[0]->SetParent(&Second);
  EXPECT_EQ(Pages[0]->VadToolBarPager(), &Second);
  EXPECT_EQ(Pages[0]->Parent(), &Second);
  EXPECT_EQ(Pager.VadPageCount(), 2);
  // Dropped on a page of its own pager it takes that page's place.
  Pages[2]->SetParent(Pages[1]);
  EXPECT_EQ(Pages[2]->Parent(), &Pager);
  EXPECT_EQ(Pages[2]->PageIndex(), 0);
}

TEST_F(RibbonPagerTest, EndUpdateOnlyCountsDownToZero) {
  Pager.EndUpdate();
  Pager.BeginUpdate();
  Pager.BeginUpdate();
  Pager.EndUpdate();
  Pager.EndUpdate();
  Pager.EndUpdate();
  Pager.BeginUpdate();
  // One EndUpdate ends the bracket: had the stray calls gone negative, it would not.
  Pager.EndUpdate();
  auto Pages = AddPages(1);
  Pager.SetActivePageIndex(0);
  EXPECT_EQ(Pager.ActivePageIndex(), 0);
}

// Made in code and never loaded, the pager watches its form from the moment
// its window is made: the wheel over it walks the pages. Freed first, it
// leaves the form's messages to the form.
TEST_F(RibbonPagerTest, APagerMadeInCodeWatchesItsFormOnceItsWindowIsMade) {
  AddPages(3);
  Pager.SetActivePageIndex(0);
  // Unfocused: the platform's form keeps pointing at a focused control that is freed.
  Pager.SetTabStop(false);
  Form.Show();
  Application->ProcessMessages();
  const TPoint Over(Pager.Width() / 2, Pager.GetPageRect().Top + 20);
  const struct {
    int Delta;
    int Page;
  } Turns[] = {{-120, 1}, {-120, 2}, {120, 1}};
  for (const auto& Turn : Turns) {
    InputMouseWheel(Pager, Over, Turn.Delta);
    Application->ProcessMessages();
    EXPECT_EQ(Pager.ActivePageIndex(), Turn.Page);
  }
  delete &Pager;
  InputMouseWheel(Form, Over, -120);
  Application->ProcessMessages();
}

TEST(RibbonPagerLoading, TheTabHeightIsMadeEvenWhenLoaded) {
  RegisterRibbonClasses();
  auto Form = toolbar_tests::ShowTextForm(
      u"object Form1: TForm\n"
      u"  Width = 500\n"
      u"  Height = 300\n"
      u"  object Ribbon: TVadToolBarPager\n"
      u"    TabSettings.Height = 25\n"
      u"    TabSettings.StartMargin = 40\n"
      u"    object First: TVadPage\n"
      u"      Caption = 'Home'\n"
      u"    end\n"
      u"    object Second: TVadPage\n"
      u"      Caption = 'Insert'\n"
      u"    end\n"
      u"  end\n"
      u"end\n");
  auto* Pager = static_cast<TVadToolBarPager*>(Form->FindComponent(u"Ribbon"));
  ASSERT_NE(Pager, nullptr);
  EXPECT_EQ(Pager->DefTabHeight(), 26);
  EXPECT_EQ(Pager->DefTabMargin(), 40);
  ASSERT_EQ(Pager->VadPageCount(), 2);
  EXPECT_EQ(Pager->VadPages(1)->Caption(), u"Insert");
  EXPECT_EQ(Pager->ActivePageIndex(), -1);
}

}  // namespace
