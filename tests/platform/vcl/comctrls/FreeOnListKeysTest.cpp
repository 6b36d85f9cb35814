// A list's selection moved by the keyboard (Up, Home, End, Page Up, Page Down, Shift+End) fires
// the list's change handler, which frees the list or its form, deleted or released: the key's
// path leaves them alone afterwards and later keys reach what is left. Run under ASan; each case
// is its own test, as ASan stops at the first error.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/comctrls/ComCtrlsListView.h"
#include "platform/vcl/comctrls/ComCtrlsTreeView.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/platform/vcl/support/FreeingFixture.h"

namespace free_on_list_keys {

constexpr int kRows = 40;
constexpr int kStartRow = 10;

String RowName(int row) { return u"row " + IntToStr(row); }

using freeing_fixture::PumpAll;

struct TListCase {
  const char* Name;
  // Makes the list on the form, the start row chosen, and hooks free() to its change handler.
  std::function<TWinControl*(TForm&, std::function<void()> free)> Make;
};

TWinControl* Placed(TWinControl* control, TForm& form) {
  control->SetParent(&form);
  control->SetBounds(8, 8, 220, 180);
  return control;
}

// A list box of the rows, placed on the form, the start row chosen.
TListBox* RowsListBox(TForm& form, bool multiSelect) {
  auto* list = new TListBox(&form);
  Placed(list, form);
  if (multiSelect) list->SetMultiSelect(true);
  for (int i = 0; i < kRows; ++i) list->Items()->Add(RowName(i));
  list->SetItemIndex(kStartRow);
  return list;
}

// A report list view of the rows, placed on the form, the start row chosen and focused.
TListView* RowsListView(TForm& form, bool multiSelect) {
  auto* view = new TListView(&form);
  Placed(view, form);
  view->SetViewStyle(vsReport);
  if (multiSelect) view->SetMultiSelect(true);
  view->Columns()->Add()->SetCaption(u"Name");
  for (int i = 0; i < kRows; ++i) view->Items()->Add()->SetCaption(RowName(i));
  view->SetItemIndex(kStartRow);
  view->SetItemFocused(view->Items()->Item(kStartRow));
  return view;
}

const TListCase kLists[] = {
    {"ListBoxOnClick",
     [](TForm& form, std::function<void()> free) {
       TListBox* list = RowsListBox(form, false);
       list->OnClick = [free](TPersistent*) { free(); };
       return list;
     }},
    {"MultiSelectListBoxOnClick",
     [](TForm& form, std::function<void()> free) {
       TListBox* list = RowsListBox(form, true);
       list->OnClick = [free](TPersistent*) { free(); };
       return list;
     }},
    {"ListViewOnChange",
     [](TForm& form, std::function<void()> free) {
       TListView* view = RowsListView(form, true);
       view->OnChange = [free](TPersistent*, TListItem*) { free(); };
       return view;
     }},
    {"ListViewOnSelectItem",
     [](TForm& form, std::function<void()> free) {
       TListView* view = RowsListView(form, false);
       view->OnSelectItem = [free](TPersistent*, TListItem*, bool) { free(); };
       return view;
     }},
    {"TreeViewOnChange",
     [](TForm& form, std::function<void()> free) {
       auto* tree = new TTreeView(&form);
       Placed(tree, form);
       for (int i = 0; i < kRows; ++i) tree->Items()->Add(nullptr, RowName(i));
       tree->SetSelected(tree->Items()->Item(kStartRow));
       tree->OnChange = [free](TPersistent*, TTreeNode*) { free(); };
       return tree;
     }},
    {"ComboBoxOnChange",
     [](TForm& form, std::function<void()> free) {
       auto* combo = new TComboBox(&form);
       Placed(combo, form);
       combo->SetHeight(23);
       combo->SetStyle(csDropDownList);
       for (int i = 0; i < kRows; ++i) combo->Items()->Add(RowName(i));
       combo->SetItemIndex(kStartRow);
       combo->OnChange = [free](TPersistent*) { free(); };
       return combo;
     }},
};

struct TKeyCase {
  const char* Name;
  WORD Key;
  TShiftState Shift;
};

const TKeyCase kKeys[] = {
    {"Up", VK_UP, {}},
    {"Home", VK_HOME, {}},
    {"End", VK_END, {}},
    {"PageUp", VK_PRIOR, {}},
    {"PageDown", VK_NEXT, {}},
    {"ShiftEnd", VK_END, {ssShift}},
    {"ShiftPageDown", VK_NEXT, {ssShift}},
};

enum TVictim { vcList, vcForm };
const char* const kVictimNames[] = {"List", "Form"};

class FreeOnListKeys : public testing::TestWithParam<std::tuple<int, int, int, bool>> {};

// The key moves the selection; the handler frees once. A second key and an Escape follow, as
// a person keeps typing: they reach the form's other edit or nothing.
TEST_P(FreeOnListKeys, TheKeysPathLeavesTheFreedListAlone) {
  const TListCase& list = kLists[std::get<0>(GetParam())];
  const TKeyCase& key = kKeys[std::get<1>(GetParam())];
  const auto victim = static_cast<TVictim>(std::get<2>(GetParam()));
  const bool release = std::get<3>(GetParam());
  auto* form = new TForm(nullptr);
  form->SetBounds(20, 20, 400, 260);
  auto* other = new TEdit(form);
  other->SetParent(form);
  other->SetBounds(240, 8, 120, 23);
  TGuard<TForm> formAlive(form);
  TGuard<TWinControl> target;
  int fired = 0;
  bool armed = false;  // rows chosen while the list is made tell the handler too
  TWinControl* control = list.Make(*form, [&] {
    if (!armed || fired++) return;
    TWinControl* freed = victim == vcForm ? static_cast<TWinControl*>(formAlive.Get()) : target.Get();
    if (freed) freeing_fixture::DeleteOrRelease(freed, release);
  });
  target = TGuard<TWinControl>(control);
  form->Show();
  PumpAll();
  control->SetFocus();
  PumpAll();
  armed = true;
  InputKey(key.Key, key.Shift);
  PumpAll();
  if (formAlive) InputKey(VK_DOWN);
  PumpAll();
  EXPECT_GE(fired, 1) << list.Name << " " << key.Name << ": the handler never fired";
  EXPECT_FALSE(target) << list.Name << " " << key.Name;
  if (victim == vcForm) {
    EXPECT_FALSE(formAlive) << list.Name << " " << key.Name;
  }
  if (formAlive) delete formAlive.Get();
  PumpAll();
}

INSTANTIATE_TEST_SUITE_P(Keys, FreeOnListKeys,
                         testing::Combine(testing::Range(0, static_cast<int>(std::size(kLists))),
                                          testing::Range(0, static_cast<int>(std::size(kKeys))), testing::Range(0, 2),
                                          testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<int, int, int, bool>>& info) {
                           return std::string(kLists[std::get<0>(info.param)].Name) + "_" +
                                  kKeys[std::get<1>(info.param)].Name + "_" + kVictimNames[std::get<2>(info.param)] +
                                  (std::get<3>(info.param) ? "Release" : "Delete");
                         });

}  // namespace free_on_list_keys
