// A smooth tab pager whose shown page goes when the person leaves it (a page for one task, freed
// or handed to another pager by its OnHide): the tab the person clicked is the one shown, and
// the change is told. Run under ASan: a read of what the handler freed is the failure too.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>

#include "controls/VadSmoothTabPager.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/support/FormText.h"

namespace smooth_pager_left_page_goes {

class TTaskForm : public TForm {
  KES_CLASS(TTaskForm, TForm)

 public:
  using TForm::TForm;
  void PageHidden(TPersistent* sender) {
    if (Hidden) Hidden(sender);
  }
  void PagesChanged(TPersistent*) { ++Changes; }
  std::function<void(TPersistent*)> Hidden;
  int Changes = 0;
};

KES_PUBLISHED(TTaskForm) {
  b.Method(u"PageHidden", &TTaskForm::PageHidden);
  b.Method(u"PagesChanged", &TTaskForm::PagesChanged);
}

// Three pages, each telling its hiding, and a second pager a page may be handed to.
const char16_t* const kTaskForm =
    uR"(object TaskForm: TTaskForm
  Left = 40
  Top = 40
  ClientWidth = 480
  ClientHeight = 260
  Caption = 'Job'
  object tpPages: TVadSmoothTabPager
    Align = alClient
    OnChange = PagesChanged
    object tpOne: TVadSmoothTabPage
      Caption = 'One'
      OnHide = PageHidden
    end
    object tpTwo: TVadSmoothTabPage
      Caption = 'Two'
      OnHide = PageHidden
    end
    object tpThree: TVadSmoothTabPage
      Caption = 'Three'
      OnHide = PageHidden
    end
  end
  object tpOther: TVadSmoothTabPager
    Align = alBottom
    Height = 80
  end
end
)";

struct TGoesCase {
  const char* Name;
  int Shown;             // the page shown before the click
  int Clicked;           // the tab the person clicks
  bool HandedOver;       // the page left goes to the other pager, else it is freed
  const char16_t* Then;  // the page that must show afterwards
};

void PrintTo(const TGoesCase& c, std::ostream* out) { *out << c.Name; }

std::string CaseName(const testing::TestParamInfo<TGoesCase>& info) {
  std::string name;
  for (const char* at = info.param.Name; *at; ++at)
    if (std::isalnum(static_cast<unsigned char>(*at))) name += *at;
  return name;
}

class AShownPageThatGoesWhenLeft : public testing::TestWithParam<TGoesCase> {};

TEST_P(AShownPageThatGoesWhenLeft, LeavesTheClickedPageShown) {
  RegisterClasses<TVadSmoothTabPager, TVadSmoothTabPage, TTaskForm>();
  const TGoesCase& c = GetParam();
  auto* form = new TTaskForm(nullptr);
  test_support::ReadFormText(*form, kTaskForm);
  form->Show();
  Pump();
  const TGuard<TTaskForm> formLeft(form);
  auto* pager = dynamic_cast<TVadSmoothTabPager*>(form->FindComponent(u"tpPages"));
  auto* other = dynamic_cast<TVadSmoothTabPager*>(form->FindComponent(u"tpOther"));
  ASSERT_NE(pager, nullptr);
  pager->SetActivePageIndex(c.Shown);
  Pump();
  const TGuard<TVadSmoothTabPage> left(pager->VadSmoothTabPages(c.Shown));
  auto* then = dynamic_cast<TVadSmoothTabPage*>(form->FindComponent(c.Then));
  form->Changes = 0;
  int hidings = 0;
  form->Hidden = [&](TPersistent* sender) {
    if (sender != left.Get() || hidings++ > 0) return;
    if (c.HandedOver) left->SetVadSmoothTabPager(other);
    else delete left.Get();
  };
  const TRect tab = pager->GetTabRect(c.Clicked);
  InputClick(*pager, TPoint((tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2));
  Pump();
  ASSERT_TRUE(formLeft);
  EXPECT_EQ(hidings, 1);
  EXPECT_EQ(static_cast<bool>(left), c.HandedOver);
  EXPECT_EQ(pager->VadSmoothTabPageCount(), 2);
  EXPECT_EQ(pager->ActivePage(), then) << "the clicked page is the one shown";
  for (int i = 0; i < pager->VadSmoothTabPageCount(); ++i)
    EXPECT_EQ(pager->VadSmoothTabPages(i)->Visible(), pager->VadSmoothTabPages(i) == then) << i;
  EXPECT_EQ(form->Changes, 1) << "the change is told once";
  form->Hidden = nullptr;
  delete form;
}

INSTANTIATE_TEST_SUITE_P(
    SmoothPagerLeftPageGoes, AShownPageThatGoesWhenLeft,
    testing::Values(TGoesCase{"first frees itself, third clicked", 0, 2, false, u"tpThree"},
                    TGoesCase{"second frees itself, first clicked", 1, 0, false, u"tpOne"},
                    TGoesCase{"first goes to the other pager, third clicked", 0, 2, true, u"tpThree"},
                    TGoesCase{"second goes to the other pager, first clicked", 1, 0, true, u"tpOne"}),
    CaseName);

struct TMovedCase {
  const char* Name;
  bool ByParent;          // the page given the first page as parent, else its PageIndex set
  const char16_t* Freed;  // what OnTabMoved frees; TaskForm for the form
};

void PrintTo(const TMovedCase& c, std::ostream* out) { *out << c.Name; }

class APageTheProgramMoves : public testing::TestWithParam<TMovedCase> {};

// The program moves the third page to the front, by its place or by putting it on the first page;
// the pager's OnTabMoved (a program keeping its
// own list of pages) frees the page, the pager or the form, and the move goes no further.
TEST_P(APageTheProgramMoves, StopsWhenOnTabMovedFreesThePageThePagerOrTheForm) {
  RegisterClasses<TVadSmoothTabPager, TVadSmoothTabPage, TTaskForm>();
  auto* form = new TTaskForm(nullptr);
  test_support::ReadFormText(*form, kTaskForm);
  form->Show();
  Pump();
  const TGuard<TTaskForm> formLeft(form);
  auto* pager = dynamic_cast<TVadSmoothTabPager*>(form->FindComponent(u"tpPages"));
  auto* third = dynamic_cast<TVadSmoothTabPage*>(form->FindComponent(u"tpThree"));
  ASSERT_NE(third, nullptr);
  const std::u16string freed = GetParam().Freed;
  const TGuard<TComponent> victim(freed == u"TaskForm" ? form : form->FindComponent(GetParam().Freed));
  int moves = 0;
  pager->OnTabMoved = [&](TPersistent*, int, int) {
    if (moves++ == 0 && victim) delete victim.Get();
  };
  if (GetParam().ByParent) third->SetParent(dynamic_cast<TVadSmoothTabPage*>(form->FindComponent(u"tpOne")));
  else third->SetPageIndex(0);
  Pump();
  EXPECT_EQ(moves, 1);
  EXPECT_FALSE(victim);
  if (formLeft) delete form;
}

INSTANTIATE_TEST_SUITE_P(SmoothPagerLeftPageGoes, APageTheProgramMoves,
                         testing::Values(TMovedCase{"frees the page moved", false, u"tpThree"},
                                         TMovedCase{"frees the pager", false, u"tpPages"},
                                         TMovedCase{"frees the form", false, u"TaskForm"},
                                         TMovedCase{"put on a page, frees the page moved", true, u"tpThree"},
                                         TMovedCase{"put on a page, frees the pager", true, u"tpPages"},
                                         TMovedCase{"put on a page, frees the form", true, u"TaskForm"}),
                         [](const testing::TestParamInfo<TMovedCase>& info) {
                           std::string name;
                           for (const char* at = info.param.Name; *at; ++at)
                             if (std::isalnum(static_cast<unsigned char>(*at))) name += *at;
                           return name;
                         });

}  // namespace smooth_pager_left_page_goes
