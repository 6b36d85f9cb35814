// A smooth tab pager's shown page is moved to stand beside a page of another pager (its parent
// set to that page), and its OnHide moves that other page away first: the move neither fails nor
// places the page by where the other page went; the page joins the pager it was sent to.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "controls/VadSmoothTabPager.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/forms/Application.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/controls/PageHideForm.h"
#include "tests/support/FormText.h"

namespace pager_page_beside_moved {

using page_hide_form::PageHideFormText;
using page_hide_form::TPageHideForm;

const char16_t* const kOtherPager =
    uR"(  object tpOther: TVadSmoothTabPager
    Align = alBottom
    Height = 80
    object tpThree: TVadSmoothTabPage
      Caption = 'T&hree'
    end
    object tpFour: TVadSmoothTabPage
      Caption = '&Four'
    end
  end
)";

enum TAway { intoTheFirstPager, outOfEveryPager };

struct TCase {
  const char* Name;
  TAway Away;
};

void PrintTo(const TCase& c, std::ostream* out) { *out << c.Name; }

class APageSentBesideAPageItsOnHideMoves : public testing::TestWithParam<TCase> {};

TEST_P(APageSentBesideAPageItsOnHideMoves, JoinsThePagerItWasSentTo) {
  RegisterClasses<TVadSmoothTabPager, TVadSmoothTabPage, TPageHideForm>();
  TGuard<TPageHideForm> form(new TPageHideForm(nullptr));
  test_support::ReadFormText(*form.Get(), PageHideFormText(kOtherPager));
  form->Show();
  Pump();
  auto* pages = dynamic_cast<TVadSmoothTabPager*>(form->FindComponent(u"tpPages"));
  auto* other = dynamic_cast<TVadSmoothTabPager*>(form->FindComponent(u"tpOther"));
  auto* page = dynamic_cast<TVadSmoothTabPage*>(form->FindComponent(u"tpOne"));
  auto* three = dynamic_cast<TVadSmoothTabPage*>(form->FindComponent(u"tpThree"));
  ASSERT_TRUE(pages && other && page && three);
  pages->SetActivePageIndex(0);
  Pump();
  form->Step = [&] { three->SetVadSmoothTabPager(GetParam().Away == intoTheFirstPager ? pages : nullptr); };
  EXPECT_NO_THROW(page->SetParent(three));
  Pump();
  EXPECT_EQ(page->VadSmoothTabPager(), other);
  EXPECT_EQ(page->Parent(), other);
  EXPECT_EQ(other->VadSmoothTabPageCount(), 2) << "Four and the page";
  EXPECT_EQ(pages->IndexOfPage(page), -1);
  other->Repaint();
  pages->Repaint();
  Pump();
  delete form.Get();
}

INSTANTIATE_TEST_SUITE_P(PagerPageBesideMoved, APageSentBesideAPageItsOnHideMoves,
                         testing::Values(TCase{"IntoTheFirstPager", intoTheFirstPager},
                                         TCase{"OutOfEveryPager", outOfEveryPager}),
                         [](const testing::TestParamInfo<TCase>& info) { return std::string(info.param.Name); });

}  // namespace pager_page_beside_moved
