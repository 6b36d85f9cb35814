/*
 * Drags two selected rows from a list view to a list box using synthetic mouse input. The list box
 * accepts only that view as a source, and its drop handler records the source and the captions of
 * the rows still selected, which the test then compares.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "tests/platform/vclstd/StdControlsFixture.h"

namespace {

TEST_F(StdControls, DragFromListViewCarriesSourceAndSelection) {
  auto* files = Place<TListView>(10, 10, 180, 200);
  files->SetViewStyle(vsReport);
  // Set before the rows are selected, so that selecting the third keeps the first.
  files->SetMultiSelect(true);
  files->Columns()->Add()->SetCaption(u"Name");
  for (const char16_t* name : {u"a.txt", u"b.iso", u"c.bin"}) files->Items()->Add()->SetCaption(name);
  files->SetDragMode(dmAutomatic);
  auto* disc = Place<TListBox>(210, 10, 150, 200);
  disc->OnDragOver = [&](TPersistent*, TPersistent* source, int, int, TDragState, bool& accept) {
    accept = source == files;
  };
  TPersistent* droppedFrom = nullptr;
  std::vector<String> carried;
  disc->OnDragDrop = [&](TPersistent*, TPersistent* source, int, int) {
    droppedFrom = source;
    auto* view = dynamic_cast<TListView*>(source);
    for (int i = 0; i < view->Items()->Count(); ++i)
      if (view->Items()->Item(i)->Selected()) carried.push_back(view->Items()->Item(i)->Caption());
  };
  files->Items()->Item(0)->SetSelected(true);
  files->Items()->Item(2)->SetSelected(true);
  // A press on a selected row keeps the selection for the drag, as the native view does.
  TPoint onRow = Point(20, 0);
  while (onRow.Y < 200 && files->GetItemAt(onRow.X, onRow.Y) != files->Items()->Item(0)) ++onRow.Y;
  // The scan stops at the row's top edge; 3 px more puts the press inside it.
  onRow.Y += 3;
  ASSERT_EQ(files->GetItemAt(onRow.X, onRow.Y), files->Items()->Item(0));
  InputMouseMove(*files, onRow);
  InputMouseDown(*files, mbLeft, onRow);
  // Moves 20 px across with the button held, far enough to count as a drag and not a click.
  InputMouseMove(*files, Point(onRow.X + 20, onRow.Y + 5));
  InputMouseMove(*disc, Point(20, 20));
  InputMouseMove(*disc, Point(30, 25));
  InputMouseUp(*disc, mbLeft, Point(30, 25));
  EXPECT_EQ(droppedFrom, files);
  EXPECT_EQ(carried, (std::vector<String>{u"a.txt", u"c.bin"}));
}

}  // namespace
