// The shown page of a smooth tab pager taken out of it, by the program's call to the pager or by
// giving the page no pager: the page is hidden as a page change hides it, and the page's OnHide
// may free the page, the pager or the form. Run under ASan: a read of what the handler freed is
// the failure.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>

#include "controls/VadSmoothTabPager.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/support/FormText.h"

namespace tab_pager_removal {

// The window whose text binds the handlers; each runs the test's step.
class TRemovalForm : public TForm {
  KES_CLASS(TRemovalForm, TForm)

 public:
  using TForm::TForm;
  void PageEvent(TPersistent*) {
    if (Step) Step();
  }
  std::function<void()> Step;
};

KES_PUBLISHED(TRemovalForm) { b.Method(u"PageEvent", &TRemovalForm::PageEvent); }

// Three pages, the first shown with the focused edit on it, and a second pager a page may be
// moved to; the case binds a handler.
const char16_t* const kRemovalForm =
    uR"(object RemovalForm: TRemovalForm
  Left = 40
  Top = 40
  ClientWidth = 480
  ClientHeight = 260
  Caption = 'Job'
  object tpPages: TVadSmoothTabPager
    Align = alClient
    object tpOne: TVadSmoothTabPage
      Caption = '&One'
      object edName: TEdit
        Left = 8
        Top = 8
        Width = 120
        Height = 21
      end
    end
    object tpTwo: TVadSmoothTabPage
      Caption = '&Two'
    end
    object tpThree: TVadSmoothTabPage
      Caption = 'T&hree'
    end
  end
  object tpOther: TVadSmoothTabPager
    Align = alBottom
    Height = 80
    object tpFour: TVadSmoothTabPage
      Caption = '&Four'
    end
  end
end
)";

enum TRoute { byPager, byPage, byParent };

struct TRemovalCase {
  const char* Name;
  TRoute Route;           // the pager's RemoveVadSmoothTabPage, the page given no pager or moved
  const char16_t* Bound;  // the line binding the handler, inserted after the object's line
  const char16_t* Owner;  // the object whose handler it is
  const char16_t* Freed;  // what the handler frees; RemovalForm for the form
};

void PrintTo(const TRemovalCase& c, std::ostream* out) { *out << c.Name; }

std::string CaseName(const testing::TestParamInfo<TRemovalCase>& info) {
  std::string name;
  for (const char* at = info.param.Name; *at; ++at)
    if (std::isalnum(static_cast<unsigned char>(*at))) name += *at;
  return name;
}

std::u16string TextBinding(const TRemovalCase& c) {
  std::u16string text = kRemovalForm;
  const std::u16string line = std::u16string(u"object ") + c.Owner + u": ";
  const size_t at = text.find(u'\n', text.find(line)) + 1;
  text.insert(at, c.Bound);
  return text;
}

TComponent* NamedIn(TRemovalForm& form, const char16_t* name) {
  return std::u16string(name) == u"RemovalForm" ? &form : form.FindComponent(name);
}

// The page moved by its parent goes to the form's other pager.
void Remove(TRoute route, TVadSmoothTabPager& pager, TVadSmoothTabPage& page) {
  if (route == byPager) pager.RemoveVadSmoothTabPage(&page);
  else if (route == byPage) page.SetVadSmoothTabPager(nullptr);
  else page.SetParent(dynamic_cast<TVadSmoothTabPager*>(pager.Owner()->FindComponent(u"tpOther")));
}

class ARemovedShownPage : public testing::TestWithParam<TRemovalCase> {};

TEST_P(ARemovedShownPage, MayHaveItsHandlersFreeThePageThePagerOrTheForm) {
  RegisterClasses<TEdit, TVadSmoothTabPager, TVadSmoothTabPage, TRemovalForm>();
  const TRemovalCase& c = GetParam();
  auto* form = new TRemovalForm(nullptr);
  test_support::ReadFormText(*form, TextBinding(c));
  form->Show();
  Pump();
  const TGuard<TRemovalForm> formLeft(form);
  auto* pager = dynamic_cast<TVadSmoothTabPager*>(form->FindComponent(u"tpPages"));
  auto* page = dynamic_cast<TVadSmoothTabPage*>(form->FindComponent(u"tpOne"));
  auto* next = dynamic_cast<TVadSmoothTabPage*>(form->FindComponent(u"tpTwo"));
  auto* edit = dynamic_cast<TEdit*>(form->FindComponent(u"edName"));
  ASSERT_TRUE(pager && page && next && edit);
  pager->SetActivePageIndex(0);
  edit->SetFocus();
  Pump();
  ASSERT_TRUE(edit->Focused());
  const TGuard<TComponent> freed(NamedIn(*form, c.Freed));
  const TGuard<TVadSmoothTabPager> pagerLeft(pager);
  const TGuard<TVadSmoothTabPage> pageLeft(page);
  const TGuard<TComponent> otherLeft(form->FindComponent(u"tpOther"));
  int runs = 0;
  form->Step = [&freed, &runs] {
    if (runs++ == 0 && freed) delete freed.Get();
  };
  EXPECT_NO_THROW(Remove(c.Route, *pager, *page));
  Pump();
  EXPECT_EQ(runs, 1) << "the handler ran once";
  EXPECT_FALSE(freed);
  if (pagerLeft) {
    EXPECT_EQ(pagerLeft->ActivePage(), next) << "the next page takes over";
    EXPECT_TRUE(next->Visible());
  }
  if (c.Route == byParent && pageLeft && otherLeft) {
    EXPECT_EQ(pageLeft->VadSmoothTabPager(), otherLeft.Get()) << "the moved page joins the other pager";
    EXPECT_EQ(pageLeft->Parent(), otherLeft.Get());
  }
  if (formLeft) delete form;
}

INSTANTIATE_TEST_SUITE_P(
    TabPagerRemoval, ARemovedShownPage,
    testing::Values(
        TRemovalCase{"hide frees the page", byPager, u"      OnHide = PageEvent\n", u"tpOne", u"tpOne"},
        TRemovalCase{"hide frees the pager", byPager, u"      OnHide = PageEvent\n", u"tpOne", u"tpPages"},
        TRemovalCase{"hide frees the form", byPager, u"      OnHide = PageEvent\n", u"tpOne", u"RemovalForm"},
        TRemovalCase{"page leaving hide frees the page", byPage, u"      OnHide = PageEvent\n", u"tpOne", u"tpOne"},
        TRemovalCase{"page leaving hide frees the form", byPage, u"      OnHide = PageEvent\n", u"tpOne",
                     u"RemovalForm"},
        TRemovalCase{"page moved hide frees the page", byParent, u"      OnHide = PageEvent\n", u"tpOne", u"tpOne"},
        TRemovalCase{"page moved hide frees the pager it leaves", byParent, u"      OnHide = PageEvent\n", u"tpOne",
                     u"tpPages"},
        TRemovalCase{"page moved hide frees the pager it joins", byParent, u"      OnHide = PageEvent\n", u"tpOne",
                     u"tpOther"},
        TRemovalCase{"page moved hide frees the form", byParent, u"      OnHide = PageEvent\n", u"tpOne",
                     u"RemovalForm"}),
    CaseName);

}  // namespace tab_pager_removal

namespace tab_pager_removal {

enum TMove { bySetPager, bySetParent };

struct TThirdCase {
  const char* Name;
  TMove Moved;    // how the program moves the shown page to the other pager
  TMove Handler;  // how the page's OnHide moves it on into a third pager
};

void PrintTo(const TThirdCase& c, std::ostream* out) { *out << c.Name; }

void MoveInto(TMove move, TVadSmoothTabPage& page, TVadSmoothTabPager& pager) {
  if (move == bySetPager) page.SetVadSmoothTabPager(&pager);
  else page.SetParent(&pager);
}

// The removal form with a third, empty pager above the others.
std::u16string WithThirdPager() {
  std::u16string text = TextBinding({"", byPage, u"      OnHide = PageEvent\n", u"tpOne", u""});
  text.insert(text.rfind(u"end"), u"  object tpThird: TVadSmoothTabPager\n    Align = alTop\n    Height = 60\n  end\n");
  return text;
}

class AShownPageMovedOnByItsOnHide : public testing::TestWithParam<TThirdCase> {};

// The program moves the shown page to the other pager, and the page's OnHide moves it on into a
// third: the handler's choice stands, the page is listed in that pager alone, and once freed in
// none.
TEST_P(AShownPageMovedOnByItsOnHide, EndsInTheThirdPagerAlone) {
  RegisterClasses<TEdit, TVadSmoothTabPager, TVadSmoothTabPage, TRemovalForm>();
  const TThirdCase& c = GetParam();
  auto* form = new TRemovalForm(nullptr);
  test_support::ReadFormText(*form, WithThirdPager());
  form->Show();
  Pump();
  const TGuard<TRemovalForm> formLeft(form);
  TVadSmoothTabPager* pagers[3];
  for (int i = 0; const char16_t* name : {u"tpPages", u"tpOther", u"tpThird"})
    pagers[i++] = dynamic_cast<TVadSmoothTabPager*>(form->FindComponent(name));
  auto* page = dynamic_cast<TVadSmoothTabPage*>(form->FindComponent(u"tpOne"));
  ASSERT_TRUE(pagers[0] && pagers[1] && pagers[2] && page);
  pagers[0]->SetActivePageIndex(0);
  int runs = 0;
  form->Step = [&] {
    if (runs++ == 0) MoveInto(c.Handler, *page, *pagers[2]);
  };
  EXPECT_NO_THROW(MoveInto(c.Moved, *page, *pagers[1]));
  Pump();
  EXPECT_EQ(runs, 1) << "the page was hidden once";
  EXPECT_EQ(page->VadSmoothTabPager(), pagers[2]);
  EXPECT_EQ(page->Parent(), pagers[2]);
  const int listed[] = {pagers[0]->IndexOfPage(page), pagers[1]->IndexOfPage(page), pagers[2]->IndexOfPage(page)};
  EXPECT_EQ(listed[0], -1) << "left the first pager";
  EXPECT_EQ(listed[1], -1) << "not in the other pager";
  EXPECT_EQ(listed[2], 0) << "in the third pager";
  delete page;
  EXPECT_EQ(
      pagers[0]->VadSmoothTabPageCount() + pagers[1]->VadSmoothTabPageCount() + pagers[2]->VadSmoothTabPageCount(), 3)
      << "no freed page stays listed";
  for (TVadSmoothTabPager* pager : pagers) pager->Repaint();
  Pump();
  if (formLeft) delete form;
}

INSTANTIATE_TEST_SUITE_P(TabPagerRemoval, AShownPageMovedOnByItsOnHide,
                         testing::Values(TThirdCase{"pager set, hide sets the pager", bySetPager, bySetPager},
                                         TThirdCase{"pager set, hide sets the parent", bySetPager, bySetParent},
                                         TThirdCase{"parent set, hide sets the pager", bySetParent, bySetPager},
                                         TThirdCase{"parent set, hide sets the parent", bySetParent, bySetParent}),
                         [](const testing::TestParamInfo<TThirdCase>& info) {
                           std::string name;
                           for (const char* at = info.param.Name; *at; ++at)
                             if (std::isalnum(static_cast<unsigned char>(*at))) name += *at;
                           return name;
                         });

}  // namespace tab_pager_removal
