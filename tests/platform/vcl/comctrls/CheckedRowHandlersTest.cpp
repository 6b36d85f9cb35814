// A list view's check box ticked by a click tells OnChange while the widget is still at
// work on the row; the handler may delete the item, add or sort rows, or free the view or the
// form. Run under ASan: a read of a row the handler's rebuild freed is the failure.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Guard.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/comctrls/ComCtrlsListView.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "tests/platform/vcl/comctrls/CheckedTracksForm.h"
#include "tests/support/FormText.h"

namespace checked_row_handlers {

using checked_tracks_form::CheckedTracksFormText;

// The form text names its OnChange handler as a string, so the method has to be published under
// that name for the reader to bind it.
class TTracksForm : public TForm {
  KES_CLASS(TTracksForm, TForm)

 public:
  using TForm::TForm;
  void TrackChange(TPersistent*, TListItem* item) {
    // Ticked rises for a change that finds the item checked, and Step runs on the first of these
    // alone, so a change fired from within Step cannot start it again. The call comes last because
    // Step may delete this form.
    if (item && item->Checked() && Ticked++ == 0 && Step) Step(*item);
  }
  int Ticked = 0;
  std::function<void(TListItem&)> Step;
};

KES_PUBLISHED(TTracksForm) { b.Method(u"TrackChange", &TTracksForm::TrackChange); }

struct TCase {
  const char* Name;
  std::function<void(TTracksForm&, TListView&, TListItem&)> Step;
  std::vector<std::string> Rows;  // the rows left; none when the view or the form went
};

// GoogleTest finds this overload by argument lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const TCase& c, std::ostream* out) { *out << c.Name; }

const auto kDelete = [](TTracksForm&, TListView&, TListItem& item) { item.Delete(); };
const auto kAdd = [](TTracksForm&, TListView& view, TListItem&) { view.Items()->Add()->SetCaption(u"added"); };
// The rows are already in order, so the ticked one is renamed first: beta becomes zulu and the
// sort moves it from index 1 to 2, behind gamma.
const auto kSort = [](TTracksForm&, TListView& view, TListItem& item) {
  item.SetCaption(u"zulu");
  view.AlphaSort();
};
const auto kFreeView = [](TTracksForm&, TListView& view, TListItem&) { delete &view; };
const auto kFreeForm = [](TTracksForm& form, TListView&, TListItem&) { delete &form; };

class ATickedRowsOnChange : public testing::TestWithParam<TCase> {};

TEST_P(ATickedRowsOnChange, MayRebuildOrFreeTheRows) {
  // The classes must be registered before the text is read, as the reader creates the list view
  // from its class name.
  RegisterClasses<TListView, TTracksForm>();
  const TCase& c = GetParam();
  auto* form = new TTracksForm(nullptr);
  test_support::ReadFormText(*form, CheckedTracksFormText(u"TTracksForm"));
  auto* view = dynamic_cast<TListView*>(form->FindComponent(u"lvTracks"));
  ASSERT_TRUE(view);
  for (const char16_t* caption : {u"alpha", u"beta", u"gamma"}) view->Items()->Add()->SetCaption(caption);
  form->Show();
  Application->ProcessMessages();
  // The guards turn false once their object is freed, which is how the code after the click knows
  // what it may still touch.
  const TGuard<TTracksForm> formLeft(form);
  const TGuard<TListView> viewLeft(view);
  // Set after the rows are added and shown, so changes fired during the setup cannot run the
  // case's step.
  form->Step = [&](TListItem& item) { c.Step(*form, *view, item); };
  TListItem* beta = view->Items()->Item(1);
  // Scans down at x = 20 for the first pixel of beta's row. The click then goes 6 pixels lower and
  // at x = 9, onto the check box instead of the caption.
  int y = 0;
  while (y < view->Height() && view->GetItemAt(20, y) != beta) ++y;
  InputClick(*view, Point(9, y + 6));
  Application->ProcessMessages();
  // With the form gone there is nothing left to compare, repaint or delete.
  if (!formLeft) return;
  EXPECT_EQ(form->Ticked, 1) << "beta was ticked";
  std::vector<std::string> rows;
  // When the view was freed the loop does not run, and the empty result matches the empty list in
  // that case.
  for (int i = 0; viewLeft && i < view->Items()->Count(); ++i)
    rows.push_back(StringToUtf8(view->Items()->Item(i)->Caption()));
  EXPECT_EQ(rows, c.Rows);
  // Painting goes over the rows again, so a view still holding a freed row would read it here.
  form->Repaint();
  Application->ProcessMessages();
  delete form;
}

INSTANTIATE_TEST_SUITE_P(CheckedRowHandlers, ATickedRowsOnChange,
                         testing::Values(TCase{"deletes the item", kDelete, {"alpha", "gamma"}},
                                         TCase{"adds a row", kAdd, {"alpha", "beta", "gamma", "added"}},
                                         TCase{"sorts the rows", kSort, {"alpha", "gamma", "zulu"}},
                                         TCase{"frees the view", kFreeView, {}},
                                         TCase{"frees the form", kFreeForm, {}}),
                         [](const testing::TestParamInfo<TCase>& info) {
                           // Test names may not contain spaces, so letters and digits alone are
                           // kept: "deletes the item" becomes "deletestheitem".
                           std::string name;
                           for (const char* at = info.param.Name; *at; ++at)
                             if (std::isalnum(static_cast<unsigned char>(*at))) name += *at;
                           return name;
                         });

}  // namespace checked_row_handlers
