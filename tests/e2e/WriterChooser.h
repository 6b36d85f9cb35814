#pragma once
// The writer chooser answered as a person does, once it shows: rows clicked on their check
// boxes until each row's check is as wanted, the window rendered to a picture, then OK or
// Cancel clicked.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/UnitWriters.h"
#include "controls/VadMetroTile.h"
#include "platform/vcl/comctrls/ComCtrlsListView.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/platform/vcl/support/WhileModal.h"

namespace e2e {

struct TWriterChoice {
  std::vector<bool> Checks;        // per row, what a person leaves checked
  bool Ok = true;                  // OK, else Cancel
  String Picture;                  // where the window is rendered before the click
  std::vector<std::string> Shown;  // filled: each row's caption and check as shown ("[x] E: ...")
};

inline TFrmWriters* ShownWriterChooser() {
  auto* form = dynamic_cast<TFrmWriters*>(Screen->ActiveForm());
  return form && form->Showing() ? form : nullptr;
}

// The rows' pixel lines: from the row's top to its bottom in the list's client area.
inline std::pair<int, int> RowLines(const TListView& list, int index) {
  int top = -1, bottom = -1;
  for (int y = 0; y < list.ClientHeight(); ++y)
    if (const TListItem* row = list.GetItemAt(40, y); row && row->Index() == index) {
      if (top < 0) top = y;
      bottom = y;
    }
  return {top, bottom};
}

// Clicks a row where a person ticks it: on the square check box at the row's left, or, with
// onText, on its caption, which only selects the row.
inline void ClickRow(TListView& list, int index, bool onText = false) {
  const auto [top, bottom] = RowLines(list, index);
  if (top < 0) {
    ADD_FAILURE() << "row " << index << " not shown";
    return;
  }
  const int middle = (top + bottom) / 2;
  InputClick(list, TPoint(onText ? 150 : 4 + (bottom - top) / 2, middle));
}

// Drops the box's list with a click on its arrow and chooses the item there: the box changes
// once, to that item, where arrow keys on the closed box would change it at every step.
inline void PickInDroppedList(TComboBox& box, int index) {
  InputClick(box, TPoint(box.Width() - 8, box.Height() / 2));
  ASSERT_TRUE(box.DroppedDown());
  for (int i = box.ItemIndex(); i < index; ++i) InputKey(VK_DOWN);
  for (int i = box.ItemIndex(); i > index; --i) InputKey(VK_UP);
  InputKey(VK_RETURN);
}

// The rows the choice names, up to the rows shown.
inline size_t ChosenRows(const TWriterChoice& choice, const TListView& list) {
  return std::min(choice.Checks.size(), static_cast<size_t>(list.Items()->Count()));
}

// The chooser's loop takes the clicks on the rows before the next step looks at them.
inline void AnswerWriterChooser(TWriterChoice& choice) {
  WhileModalSteps([] { return ShownWriterChooser() != nullptr; },
                  {[&choice] {
                     Application->ProcessMessages();  // the window laid out and painted, as a person first sees it
                     TListView& list = *ShownWriterChooser()->lstWriters;
                     for (int i = 0; i < list.Items()->Count(); ++i) {
                       const TListItem& row = *list.Items()->Item(i);
                       choice.Shown.push_back((row.Checked() ? "[x] " : "[ ] ") + StringToUtf8(row.Caption()));
                     }
                     for (size_t i = 0; i < ChosenRows(choice, list); ++i)
                       if (list.Items()->Item(static_cast<int>(i))->Checked() != choice.Checks[i])
                         ClickRow(list, static_cast<int>(i));
                   },
                   [&choice] {
                     TFrmWriters& chooser = *ShownWriterChooser();
                     TListView& list = *chooser.lstWriters;
                     for (size_t i = 0; i < ChosenRows(choice, list); ++i)
                       EXPECT_EQ(list.Items()->Item(static_cast<int>(i))->Checked(), choice.Checks[i]) << "row " << i;
                     if (!choice.Picture.empty()) {
                       EXPECT_TRUE(chooser.RenderToPng(choice.Picture));
                     }
                     InputClick(choice.Ok ? *chooser.btnOK : *chooser.btnCancel, TPoint(20, 20));
                   }});
}

}  // namespace e2e
