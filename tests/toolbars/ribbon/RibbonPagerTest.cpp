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
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/pager/VadToolBarPager.h"
#include "toolbars/styling/OfficeStyler.h"

using namespace vad_toolbar;

namespace {

// The form is not shown here, so most tests work on the page list alone. A test that needs a
// window shows the form itself.
class RibbonPagerTest : public testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(0, 0, 600, 300);
    Pager.SetParent(&Form);
  }
  // Pages named A, B, C... added in order.
  std::vector<TVadPage*> AddPages(int count) {
    std::vector<TVadPage*> pages;
    for (int i = 0; i < count; ++i) {
      // The pages belong to the form and not to the pager. A page taken out of the pager therefore
      // stays alive until the form goes, and a test may still look at it.
      auto* page = new TVadPage(&Form);
      page->SetCaption(String(1, char16_t(u'A' + i)));
      Pager.AddVadPage(page);
      pages.push_back(page);
    }
    return pages;
  }
  // Records the pager's page events as text.
  void RecordEvents() {
    Pager.OnChanging = [this](TPersistent*, int from, int to, bool& allow) {
      Events.push_back("changing " + std::to_string(from) + ">" + std::to_string(to));
      // AllowChange is read when the event fires, so a test can switch between allowing and
      // refusing without setting the handlers again.
      allow = AllowChange;
    };
    // The index is read inside the handler, which shows that the new page is already the active
    // one when OnChange fires.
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
  auto* office = dynamic_cast<TVadToolBarOfficeStyler*>(Pager.CurrentStyler());
  ASSERT_NE(office, nullptr);
  EXPECT_EQ(office->Style(), bsOffice2007Luna);

  // This styler lives on the stack and the pager outlives it, so it has to be taken off again
  // before the test ends.
  TCustomVadToolBarStyler styler(nullptr);
  Pager.SetToolBarStyler(&styler);
  EXPECT_EQ(Pager.CurrentStyler(), &styler);
  Pager.SetToolBarStyler(nullptr);
  // Clearing the styler does not leave the pager without one: it falls back to its internal
  // styler.
  EXPECT_EQ(Pager.CurrentStyler(), Pager.InternalToolBarStyler());
  EXPECT_EQ(Pager.CurrentStyler()->Name(), u"InternalStyler");
}

TEST_F(RibbonPagerTest, AddingListsPagesHiddenWithoutActivatingOne) {
  auto pages = AddPages(3);
  EXPECT_EQ(Pager.VadPageCount(), 3);
  EXPECT_EQ(Pager.ActivePageIndex(), -1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Pager.VadPages(i), pages[i]);
    EXPECT_EQ(pages[i]->VadToolBarPager(), &Pager);
    EXPECT_EQ(pages[i]->Parent(), &Pager);
    EXPECT_FALSE(pages[i]->Visible()) << i;
  }
  // Adding a page the pager already holds is no error. It returns the page's present index and
  // leaves the list as it was.
  EXPECT_EQ(Pager.AddVadPage(pages[1]), 1);
  EXPECT_EQ(Pager.VadPageCount(), 3);
  // One below and one past the valid range of 0 to 2: both give null instead of throwing.
  for (int index : {-1, 3}) EXPECT_EQ(Pager.VadPages(index), nullptr);

  const int added = Pager.AddVadPage(u"Made");
  ASSERT_EQ(added, 3);
  EXPECT_EQ(Pager.VadPages(3)->Caption(), u"Made");
  // A page made from a caption belongs to the pager, unlike the pages made by AddPages, which
  // belong to the form.
  EXPECT_EQ(Pager.VadPages(3)->Owner(), &Pager);
}

TEST_F(RibbonPagerTest, SelectingTheFirstPageShowsItAndFiresTheEventsInOrder) {
  auto pages = AddPages(3);
  RecordEvents();
  Pager.SetActivePageIndex(0);
  EXPECT_EQ(Events, (std::vector<std::string>{"changing -1>0", "change 0", "tab changed"}));
  EXPECT_TRUE(pages[0]->Visible());
  EXPECT_FALSE(pages[1]->Visible());

  Events.clear();
  Pager.SetActivePage(pages[2]);
  EXPECT_EQ(Events, (std::vector<std::string>{"changing 0>2", "change 2", "tab changed"}));
  EXPECT_FALSE(pages[0]->Visible());
  EXPECT_TRUE(pages[2]->Visible());
  EXPECT_EQ(Pager.ActivePage(), pages[2]);
}

TEST_F(RibbonPagerTest, ARefusedOrInvalidChangeKeepsThePageButStillReportsTheTabChange) {
  auto pages = AddPages(3);
  Pager.SetActivePageIndex(0);
  // The handlers are set after page 0 was selected, so that first change does not appear in the
  // log.
  RecordEvents();
  struct Case {
    int Requested;
    bool Allow;
    std::vector<std::string> Expected;
  };
  // A refused change has announced itself, so "changing" is logged. The indexes 5 and -1 are
  // turned down before that event but still end with "tab changed". Asking for the page that is
  // already active fires nothing.
  for (const Case& c : {Case{2, false, {"changing 0>2", "tab changed"}}, Case{5, true, {"tab changed"}},
                        Case{-1, true, {"tab changed"}}, Case{0, true, {}}}) {
    Events.clear();
    AllowChange = c.Allow;
    Pager.SetActivePageIndex(c.Requested);
    EXPECT_EQ(Events, c.Expected) << c.Requested;
    EXPECT_EQ(Pager.ActivePageIndex(), 0) << c.Requested;
    EXPECT_TRUE(pages[0]->Visible()) << c.Requested;
    EXPECT_FALSE(pages[2]->Visible()) << c.Requested;
  }
}

TEST_F(RibbonPagerTest, RemovingAPageKeepsTheRightPageActive) {
  struct Case {
    int Active, Removed;
    const char16_t* ActiveAfter;
  };
  // The page after a removed active one takes over; removing the last one wraps to the first.
  for (const Case& c : {Case{1, 1, u"C"}, Case{2, 2, u"A"}, Case{2, 0, u"C"}, Case{0, 2, u"A"}, Case{1, 0, u"B"}}) {
    // Every case builds its own form and pager, as the removal has used up the last one.
    TForm owner(nullptr);
    auto* p = new TVadToolBarPager(&owner);
    p->SetParent(&owner);
    std::vector<TVadPage*> pages;
    for (const char16_t* caption : {u"A", u"B", u"C"}) {
      pages.push_back(new TVadPage(&owner));
      pages.back()->SetCaption(caption);
      p->AddVadPage(pages.back());
    }
    p->SetActivePageIndex(c.Active);
    p->RemoveVadPage(pages[c.Removed]);
    ASSERT_NE(p->ActivePage(), nullptr) << c.Active << "/" << c.Removed;
    EXPECT_EQ(p->ActivePage()->Caption(), c.ActiveAfter) << c.Active << "/" << c.Removed;
    EXPECT_EQ(p->ActivePageIndex(), p->IndexOfPage(p->ActivePage()));
    EXPECT_TRUE(p->ActivePage()->Visible());
    // Removing a page cuts its link to the pager but does not free it; the form still owns it.
    EXPECT_EQ(pages[c.Removed]->VadToolBarPager(), nullptr);
    EXPECT_EQ(p->VadPageCount(), 2);
  }
}

TEST_F(RibbonPagerTest, RemovingTheOnlyPageLeavesNoActivePage) {
  auto pages = AddPages(1);
  Pager.SetActivePageIndex(0);
  Pager.RemoveVadPage(pages[0]);
  EXPECT_EQ(Pager.ActivePageIndex(), -1);
  // A page added afterwards is not taken for the active one.
  auto* next = new TVadPage(&Form);
  // The new page gets index 0, the very index that was active before. A pager that had kept the
  // old number would now show this page.
  Pager.AddVadPage(next);
  EXPECT_EQ(Pager.ActivePageIndex(), -1);
  EXPECT_FALSE(next->Visible());
}

TEST_F(RibbonPagerTest, FreeingAPageTakesItOutOfThePager) {
  auto pages = AddPages(3);
  Pager.SetActivePageIndex(1);
  // The page takes itself out of the pager as it is destroyed, and the next page becomes active
  // just as after RemoveVadPage. The pointer in pages[1] is dead from here on.
  delete pages[1];
  EXPECT_EQ(Pager.VadPageCount(), 2);
  EXPECT_EQ(Pager.ActivePage(), pages[2]);
}

TEST_F(RibbonPagerTest, FindNextPageWrapsAndSkipsHiddenTabsWhenAsked) {
  auto pages = AddPages(4);
  pages[0]->SetTabVisible(false);
  // A page that belongs to no pager. Looking for its neighbour gives null, the same as for a null
  // page.
  TVadPage stranger(nullptr);
  struct Case {
    TVadPage* From;
    bool Forward, CheckVisible;
    TVadPage* Expected;
  };
  // Page 0 is hidden, so the cases around it come in pairs. Forward from page 3 the search wraps
  // to 0, or on to 1 when hidden tabs are skipped; backward from 1 it gives 0, or wraps to 3.
  for (const Case& c : {Case{nullptr, true, false, nullptr}, Case{&stranger, true, false, nullptr},
                        Case{pages[3], true, false, pages[0]}, Case{pages[3], true, true, pages[1]},
                        Case{pages[1], false, false, pages[0]}, Case{pages[1], false, true, pages[3]},
                        Case{pages[2], true, true, pages[3]}})
    EXPECT_EQ(Pager.FindNextPage(c.From, c.Forward, c.CheckVisible), c.Expected)
        << Pager.IndexOfPage(c.From) << " " << c.Forward << c.CheckVisible;
}

TEST_F(RibbonPagerTest, SelectNextPageSkipsHiddenAndDisabledTabs) {
  auto pages = AddPages(4);
  // Without an active page there is nothing to step from, so the call leaves the index at -1 and
  // does not pick the first page.
  Pager.SelectNextPage(true);
  EXPECT_EQ(Pager.ActivePageIndex(), -1);
  Pager.SetActivePageIndex(0);
  pages[1]->SetTabVisible(false);
  pages[2]->SetTabEnabled(false);
  // From page 0 the step passes the hidden page 1 and the disabled page 2 and lands on 3. The next
  // step wraps round to 0, and a step back from there returns to 3.
  Pager.SelectNextPage(true);
  EXPECT_EQ(Pager.ActivePageIndex(), 3);
  Pager.SelectNextPage(true);
  EXPECT_EQ(Pager.ActivePageIndex(), 0);
  Pager.SelectNextPage(false);
  EXPECT_EQ(Pager.ActivePageIndex(), 3);
  pages[0]->SetTabEnabled(false);
  // Page 3 is now the only one that can be selected. The search comes round to its start and ends
  // without a change.
  Pager.SelectNextPage(true);
  EXPECT_EQ(Pager.ActivePageIndex(), 3);
}

TEST_F(RibbonPagerTest, MovingAPageKeepsTheActivePage) {
  auto pages = AddPages(3);
  Pager.SetActivePageIndex(0);
  // A, B, C becomes B, C, A. The active page is kept as a page and not as a number, so its index
  // follows from 0 to 2.
  pages[0]->SetPageIndex(2);
  EXPECT_EQ(Pager.VadPages(2), pages[0]);
  EXPECT_EQ(Pager.ActivePageIndex(), 2);
  // With three pages the last valid index is 2. An index of 3 is ignored, not cut down to the last
  // place, and page B stays first.
  pages[1]->SetPageIndex(3);
  EXPECT_EQ(pages[1]->PageIndex(), 0);
}

TEST_F(RibbonPagerTest, TabGroupsTellWhichPagesTheyHold) {
  auto pages = AddPages(4);
  TTabGroupItem* group = Pager.TabGroups()->Add();
  group->SetTabIndexStart(1);
  group->SetTabIndexEnd(2);
  for (int i = 0; i < 4; ++i) {
    // Start and end both belong to the group, so 1 to 2 holds two pages. A page outside it reports
    // the group index -1.
    const bool inside = i == 1 || i == 2;
    EXPECT_EQ(Pager.PageInTabGroup(pages[i]), inside) << i;
    EXPECT_EQ(Pager.PageTabGroupIndex(pages[i]), inside ? 0 : -1) << i;
  }
  EXPECT_EQ(Pager.GroupTabCount(0), 2);
  // There is no group 1; the count for an unknown group is 0.
  EXPECT_EQ(Pager.GroupTabCount(1), 0);
}

TEST_F(RibbonPagerTest, AFamilyWindowOrAPageCannotHoldAPager) {
  TVadToolBar toolBar(nullptr);
  TVadToolBarPager other(nullptr);
  TVadPage page(nullptr);
  for (TWinControl* parent : std::vector<TWinControl*>{&toolBar, &other, &page}) {
    EXPECT_THROW(Pager.SetParent(parent), Exception);
    // The refusal comes before anything has changed, so the pager still sits on the form.
    EXPECT_EQ(Pager.Parent(), &Form);
  }
  try {
    auto* loose = new TVadToolBarPager(&Form);
    loose->SetParent(new TVadPage(&Form));
    // Reached only if no exception was thrown. The catch below checks the message as well, here
    // for a pager that never had a parent.
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Invalid Parent");
  }
}

TEST_F(RibbonPagerTest, APageDroppedOnAnotherPagerOrPageMovesThere) {
  auto pages = AddPages(3);
  auto& second = *new TVadToolBarPager(&Form);
  second.SetParent(&Form);
  // Giving a page a new parent is enough to move it: it leaves the first pager's list and joins
  // the second's, with no call to remove or add it.
  pages[0]->SetParent(&second);
  EXPECT_EQ(pages[0]->VadToolBarPager(), &second);
  EXPECT_EQ(pages[0]->Parent(), &second);
  EXPECT_EQ(Pager.VadPageCount(), 2);
  // Dropped on a page of its own pager it takes that page's place.
  pages[2]->SetParent(pages[1]);
  EXPECT_EQ(pages[2]->Parent(), &Pager);
  EXPECT_EQ(pages[2]->PageIndex(), 0);
}

TEST_F(RibbonPagerTest, EndUpdateOnlyCountsDownToZero) {
  // A stray call before any bracket. Through the calls of this test the count goes 0, 1, 2, 1, 0,
  // 0, 1 and ends at 0.
  Pager.EndUpdate();
  Pager.BeginUpdate();
  Pager.BeginUpdate();
  Pager.EndUpdate();
  Pager.EndUpdate();
  Pager.EndUpdate();
  Pager.BeginUpdate();
  // One EndUpdate ends the bracket: had the stray calls gone negative, it would not.
  Pager.EndUpdate();
  auto pages = AddPages(1);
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
  const TPoint over(Pager.Width() / 2, Pager.GetPageRect().Top + 20);
  // One wheel notch is 120. A negative turn goes to the next page and a positive one back, so from
  // page 0 the three turns give 1, 2 and 1.
  const struct {
    int Delta;
    int Page;
  } turns[] = {{-120, 1}, {-120, 2}, {120, 1}};
  for (const auto& turn : turns) {
    InputMouseWheel(Pager, over, turn.Delta);
    Application->ProcessMessages();
    EXPECT_EQ(Pager.ActivePageIndex(), turn.Page);
  }
  // The pager is freed before its owner and leaves the form's list, so the form does not free it a
  // second time.
  delete &Pager;
  // Nothing is checked after this turn. The form has to get through the message without calling
  // into the pager that is gone.
  InputMouseWheel(Form, over, -120);
  Application->ProcessMessages();
}

TEST(RibbonPagerLoading, TheTabHeightIsMadeEvenWhenLoaded) {
  // The text names its classes as strings, so they must be registered before the form is read from
  // it.
  RegisterRibbonClasses();
  auto form = toolbar_tests::ShowTextForm(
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
  auto* pager = static_cast<TVadToolBarPager*>(form->FindComponent(u"Ribbon"));
  ASSERT_NE(pager, nullptr);
  // The text asks for 25, an odd height, and loading makes it 26. The margin of 40 is even already
  // and replaces the default of 60.
  EXPECT_EQ(pager->DefTabHeight(), 26);
  EXPECT_EQ(pager->DefTabMargin(), 40);
  // The page objects nested in the text have become pages of the pager, in the order in which they
  // are written.
  ASSERT_EQ(pager->VadPageCount(), 2);
  EXPECT_EQ(pager->VadPages(1)->Caption(), u"Insert");
  // The text names no active page, and loading does not choose one.
  EXPECT_EQ(pager->ActivePageIndex(), -1);
}

}  // namespace
