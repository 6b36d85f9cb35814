// The shown page of a smooth tab pager moved to another pager by the program, whose OnHide takes
// it out of every pager (no pager for it, or a panel for its parent): the handler's choice
// stands, the page joins no pager and no pager lists it.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "controls/VadSmoothTabPager.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/controls/PageHideForm.h"
#include "tests/support/FormText.h"

namespace pager_page_taken_out {

using page_hide_form::PageHideFormText;
using page_hide_form::TPageHideForm;

// tpOther starts with one page, so a count of 1 at the end shows that nothing joined it. The text
// is indented as children of the form, because PageHideFormText puts it before the form's closing
// end.
const char16_t* const kOtherPagerAndPanel =
    uR"(  object tpOther: TVadSmoothTabPager
    Align = alBottom
    Height = 80
    object tpFour: TVadSmoothTabPage
      Caption = '&Four'
    end
  end
  object pnlSpare: TPanel
    Align = alTop
    Height = 60
  end
)";

// Three ways to send the page to tpOther: set its pager, make that pager its parent, or make a
// page of that pager its parent.
enum TMove { byPager, byParentPager, byParentPage };
enum TTakeOut { noPager, panelParent };

struct TCase {
  const char* Name;
  TMove Moved;
  TTakeOut Handler;
};

void PrintTo(const TCase& c, std::ostream* out) { *out << c.Name; }

class AMovedPageTakenOutByItsOnHide : public testing::TestWithParam<TCase> {};

TEST_P(AMovedPageTakenOutByItsOnHide, JoinsNoPager) {
  // The reader makes components by class name, so the classes must be registered before the text
  // is read.
  RegisterClasses<TPanel, TVadSmoothTabPager, TVadSmoothTabPage, TPageHideForm>();
  const TCase& c = GetParam();
  TGuard<TPageHideForm> form(new TPageHideForm(nullptr));
  test_support::ReadFormText(*form.Get(), PageHideFormText(kOtherPagerAndPanel));
  form->Show();
  Pump();
  auto* pages = dynamic_cast<TVadSmoothTabPager*>(form->FindComponent(u"tpPages"));
  auto* other = dynamic_cast<TVadSmoothTabPager*>(form->FindComponent(u"tpOther"));
  auto* page = dynamic_cast<TVadSmoothTabPage*>(form->FindComponent(u"tpOne"));
  auto* four = dynamic_cast<TVadSmoothTabPage*>(form->FindComponent(u"tpFour"));
  auto* spare = dynamic_cast<TPanel*>(form->FindComponent(u"pnlSpare"));
  ASSERT_TRUE(pages && other && page && four && spare);
  // tpOne has to be the shown page, or moving it would hide nothing and Step would not run.
  pages->SetActivePageIndex(0);
  Pump();
  bool hidden = false;
  // PageHide empties Step before calling it, so a second hide caused by the handler's own move
  // does not run it again. The handler changes the page's place while the outer move is still
  // under way.
  form->Step = [&] {
    hidden = true;
    if (c.Handler == noPager) page->SetVadSmoothTabPager(nullptr);
    else page->SetParent(spare);
  };
  if (c.Moved == byPager) page->SetVadSmoothTabPager(other);
  else if (c.Moved == byParentPager) page->SetParent(other);
  else page->SetParent(four);
  Pump();
  EXPECT_TRUE(hidden) << "the page was hidden";
  EXPECT_EQ(page->VadSmoothTabPager(), nullptr);
  EXPECT_EQ(page->Parent(), c.Handler == noPager ? nullptr : spare);
  EXPECT_EQ(pages->IndexOfPage(page), -1);
  EXPECT_EQ(other->IndexOfPage(page), -1) << "not moved into the other pager after all";
  EXPECT_EQ(other->VadSmoothTabPageCount(), 1);
  // The page is deleted before the pagers are drawn again, so a pager that still listed it would
  // reach freed memory here.
  delete page;
  other->Repaint();
  pages->Repaint();
  Pump();
  delete form.Get();
}

INSTANTIATE_TEST_SUITE_P(PagerPageTakenOut, AMovedPageTakenOutByItsOnHide,
                         testing::Values(TCase{"pager set, hide sets no pager", byPager, noPager},
                                         TCase{"pager set, hide sets a panel", byPager, panelParent},
                                         TCase{"parent set, hide sets no pager", byParentPager, noPager},
                                         TCase{"parent set, hide sets a panel", byParentPager, panelParent},
                                         TCase{"page beside set, hide sets no pager", byParentPage, noPager},
                                         TCase{"page beside set, hide sets a panel", byParentPage, panelParent}),
                         [](const testing::TestParamInfo<TCase>& info) {
                           // Test names may not hold spaces or commas, so only letters and digits
                           // are kept: the first case becomes pagersethidesetsnopager. The
                           // shortened names must stay distinct. The cast keeps isalnum from being
                           // given a negative value.
                           std::string name;
                           for (const char* at = info.param.Name; *at; ++at)
                             if (std::isalnum(static_cast<unsigned char>(*at))) name += *at;
                           return name;
                         });

}  // namespace pager_page_taken_out
