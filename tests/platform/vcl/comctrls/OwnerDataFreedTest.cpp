// An owner-data list view asks the program's OnData for each row it reads, from a click, a key,
// a check box, an in-place edit, a redraw the program asks for: the handler may free the view or
// its form on that call, and the view's path touches neither afterwards. Run under ASan; each
// case is its own test, as ASan stops at the first error.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/comctrls/ComCtrlsListView.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/forms/Application.h"
#include "tests/platform/vcl/support/FreeingFixture.h"
#include "tests/support/FormText.h"

namespace owner_data_freed {

using freeing_fixture::Part;
using freeing_fixture::PumpAll;

constexpr int kRows = 3;

String RowCaption(int index) { return u"row " + IntToStr(index); }

// Fills the rows from its own captions and frees what it is told to at the fetch it is told.
class TOwnerDataForm : public TForm {
  KES_CLASS(TOwnerDataForm, TForm)

 public:
  using TForm::TForm;
  void RowData(TPersistent*, TListItem* item) {
    item->SetCaption(RowCaption(item->Index()));
    if (FetchesToFree > 0 && --FetchesToFree == 0) delete FreedOnFetch;
  }
  void RowFind(TPersistent*, TItemFind, const String& text, TPoint, void*, int start, int, bool, int& index) {
    for (int step = 0; step < kRows; ++step) {
      const int row = (start + step) % kRows;
      if (RowCaption(row).starts_with(text)) {
        index = row;
        return;
      }
    }
  }
  int FetchesToFree = 0;
  TComponent* FreedOnFetch = nullptr;
};

KES_PUBLISHED(TOwnerDataForm) {
  b.Method(u"RowData", &TOwnerDataForm::RowData);
  b.Method(u"RowFind", &TOwnerDataForm::RowFind);
}

// A window holding an owner-data report list, with the further lines given for the list.
std::u16string RowsFormText(const std::vector<std::u16string>& listLines) {
  std::u16string text =
      uR"(object RowsForm: TOwnerDataForm
  Left = 40
  Top = 40
  ClientWidth = 320
  ClientHeight = 220
  Caption = 'Rows'
  object lvRows: TListView
    Left = 8
    Top = 8
    Width = 300
    Height = 200
    OwnerData = True
    ViewStyle = vsReport
    Columns = <
      item
        Caption = 'Name'
        Width = 200
      end>
    OnData = RowData
    OnDataFind = RowFind
)";
  for (const std::u16string& line : listLines) text += u"    " + line + u"\n";
  return text + u"  end\nend\n";
}

struct TPath {
  const char* Name;
  std::vector<std::u16string> ListLines;
  // The fetch, counted from the input on, whose OnData frees.
  int FreeAt;
  std::function<void(TListView&)> Ready;
  // The input, given the top of row 1; it never touches the view afterwards.
  std::function<void(TListView&, int rowTop)> Act;
};

void NoReady(TListView&) {}

void ChooseRow(TListView& view) {
  view.SetFocus();
  view.SetItemIndex(1);
}

void Focus(TListView& view) { view.SetFocus(); }

void EditByKeys(TListView&, int) {
  InputKey(VK_F2);
  PumpAll();
  InputText(u"Z");
  InputKey(VK_RETURN);
}

// A press on a row and a move far enough to drag; the button goes up wherever the mouse is, as the
// view may be gone.
void PressAndMove(TListView& view, int top) {
  InputMouseDown(view, mbLeft, Point(40, top + 6));
  InputMouseMove(view, Point(40, top + 20), TShiftState{ssLeft});
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
}

void ClickRow(TListView& view, int top) { InputClick(view, Point(40, top + 6)); }

void ClickCheckBox(TListView& view, int top) { InputClick(view, Point(9, top + 6)); }

void TypeR(TListView&, int) { InputText(u"r"); }

void AskRedraw(TListView& view, int) { view.Perform(LVM_REDRAWITEMS, 0, kRows - 1); }

void ChooseRowByProgram(TListView& view, int) { view.SetItemIndex(1); }

const TPath kPaths[] = {
    {"ClickOnRow", {}, 1, NoReady, ClickRow},
    {"TypedLetterFinds", {}, 1, Focus, TypeR},
    {"TypedLetterSelects", {}, 2, Focus, TypeR},
    {"CheckBoxClicked", {u"Checkboxes = True"}, 1, ChooseRow, ClickCheckBox},
    {"CheckBoxClickedTells", {u"Checkboxes = True"}, 2, ChooseRow, ClickCheckBox},
    {"EditEnded", {}, 1, ChooseRow, EditByKeys},
    {"EditEndedTells", {}, 2, ChooseRow, EditByKeys},
    {"RedrawAsked", {}, 1, NoReady, AskRedraw},
    {"ItemIndexSet", {}, 1, NoReady, ChooseRowByProgram},
    {"PressOnChosenRowToDrag", {u"DragMode = dmAutomatic", u"MultiSelect = True"}, 1, ChooseRow, ClickRow},
    {"PressAndMoveToDrag", {u"DragMode = dmAutomatic"}, 2, NoReady, PressAndMove},
};

// The top of the row at index, found through the view before anything is set to free.
int RowTop(TListView& view, int index) {
  for (int y = 0; y < view.Height(); ++y)
    if (TListItem* item = view.GetItemAt(40, y); item && item->Index() == index) return y;
  ADD_FAILURE() << "no row " << index;
  return 30;
}

class AnOwnerDataListView : public testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(AnOwnerDataListView, LeavesWhatOnDataFreed) {
  RegisterClasses<TListView, TOwnerDataForm>();
  const TPath& path = kPaths[std::get<0>(GetParam())];
  const bool freesForm = std::get<1>(GetParam());
  auto* form = new TOwnerDataForm(nullptr);
  test_support::ReadFormText(*form, RowsFormText(path.ListLines));
  auto* view = Part<TListView>(*form, u"lvRows");
  ASSERT_TRUE(view);
  view->Items()->SetCount(kRows);
  form->Show();
  PumpAll();
  path.Ready(*view);
  PumpAll();
  const int rowTop = RowTop(*view, 1);
  const TGuard<TOwnerDataForm> formLeft(form);
  const TGuard<TListView> viewLeft(view);
  form->FreedOnFetch = freesForm ? static_cast<TComponent*>(form) : view;
  form->FetchesToFree = path.FreeAt;
  path.Act(*view, rowTop);
  PumpAll();
  const bool left = freesForm ? static_cast<bool>(formLeft) : static_cast<bool>(viewLeft);
  EXPECT_FALSE(left) << "OnData freed it at that fetch";
  if (formLeft) delete form;
}

std::vector<std::tuple<int, bool>> PathCases() {
  std::vector<std::tuple<int, bool>> cases;
  for (int i = 0; i < static_cast<int>(std::size(kPaths)); ++i)
    for (bool freesForm : {false, true}) cases.emplace_back(i, freesForm);
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Paths, AnOwnerDataListView, testing::ValuesIn(PathCases()),
                         [](const testing::TestParamInfo<std::tuple<int, bool>>& info) {
                           return std::string(kPaths[std::get<0>(info.param)].Name) +
                                  (std::get<1>(info.param) ? "_FreesForm" : "_FreesView");
                         });

}  // namespace owner_data_freed
