/*
 * Drags rows from a report list view to a list box with synthetic mouse input and checks which
 * rows are selected when the drop arrives. A bool parameter runs each test with items the view
 * stores itself and with captions supplied through OnData. The list box has to accept in
 * OnDragOver before OnDragDrop can fire, and the drop handler reads the selection from the view at
 * that moment. Rows are found by probing downwards with RowIs, not from a fixed row height.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/vcl/comctrls/ComCtrlsListView.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/platform/vcl/support/StdControlsFixture.h"

namespace {

// A point with no row gives false, so a downward scan passes over whatever lies above the first
// row.
bool RowIs(TListView& view, TPoint point, int index) {
  TListItem* row = view.GetItemAt(point.X, point.Y);
  return row && row->Index() == index;
}

// Rows of their own or filled on demand: both drag alike.
class DragFromListView : public StdControls, public testing::WithParamInterface<bool> {};

TEST_P(DragFromListView, CarriesSourceAndSelection) {
  auto* files = Place<TListView>(10, 10, 180, 200);
  files->SetViewStyle(vsReport);
  files->SetMultiSelect(true);
  files->Columns()->Add()->SetCaption(u"Name");
  const std::vector<String> names{u"a.txt", u"b.iso", u"c.bin"};
  if (GetParam()) {
    // Here the view stores no captions: SetCount gives it three rows, and OnData fills in each
    // caption by index when asked.
    files->SetOwnerData(true);
    files->OnData = [&](TPersistent*, TListItem* item) { item->SetCaption(names[item->Index()]); };
    files->Items()->SetCount(3);
  } else {
    for (const String& name : names) files->Items()->Add()->SetCaption(name);
  }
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
  // Rows 0 and 2 leave a gap, so a drag that carried a range, or just the pressed row, would fail
  // the comparison.
  files->Items()->Item(0)->SetSelected(true);
  files->Items()->Item(2)->SetSelected(true);
  // A press on a selected row keeps the selection for the drag, as the native view does.
  TPoint onRow = Point(20, 0);
  while (onRow.Y < 200 && !RowIs(*files, onRow, 0)) ++onRow.Y;
  // Moves off the row's top edge; the check below confirms the point is still in row 0.
  onRow.Y += 3;
  ASSERT_TRUE(RowIs(*files, onRow, 0));
  InputMouseMove(*files, onRow);
  InputMouseDown(*files, mbLeft, onRow);
  // Moves away from the press while still over the view, so the drag starts there before the
  // pointer goes to the list box.
  InputMouseMove(*files, Point(onRow.X + 20, onRow.Y + 5));
  InputMouseMove(*disc, Point(20, 20));
  InputMouseMove(*disc, Point(30, 25));
  InputMouseUp(*disc, mbLeft, Point(30, 25));
  EXPECT_EQ(droppedFrom, files);
  EXPECT_EQ(carried, (std::vector<String>{u"a.txt", u"c.bin"}));

  // A press on a row that is not selected selects it alone, drag after drag.
  for (int row : {1, 2}) {
    TPoint onOther = onRow;
    while (onOther.Y < 200 && !RowIs(*files, onOther, row)) ++onOther.Y;
    onOther.Y += 3;
    // The drop handler appends, so the previous drag's captions must go first.
    carried.clear();
    InputMouseMove(*files, onOther);
    InputMouseDown(*files, mbLeft, onOther);
    InputMouseMove(*files, Point(onOther.X + 20, onOther.Y + 5));
    InputMouseMove(*disc, Point(20, 20));
    InputMouseUp(*disc, mbLeft, Point(20, 20));
    EXPECT_EQ(carried, (std::vector<String>{names[row]}));
  }
}

// A drag pressed near a row's edge that slips over it before it starts carries the pressed row.
TEST_P(DragFromListView, APressNearARowsEdgeCarriesThatRowOnly) {
  auto* files = Place<TListView>(10, 10, 180, 200);
  files->SetViewStyle(vsReport);
  files->SetMultiSelect(true);
  files->Columns()->Add()->SetCaption(u"Name");
  const std::vector<String> names{u"a.txt", u"b.iso", u"c.bin"};
  if (GetParam()) {
    files->SetOwnerData(true);
    files->OnData = [&](TPersistent*, TListItem* item) { item->SetCaption(names[item->Index()]); };
    files->Items()->SetCount(3);
  } else {
    for (const String& name : names) files->Items()->Add()->SetCaption(name);
  }
  files->SetDragMode(dmAutomatic);
  auto* disc = Place<TListBox>(210, 10, 150, 200);
  disc->OnDragOver = [&](TPersistent*, TPersistent*, int, int, TDragState, bool& accept) { accept = true; };
  std::vector<String> carried;
  disc->OnDragDrop = [&](TPersistent*, TPersistent*, int, int) {
    for (int i = 0; i < files->Items()->Count(); ++i)
      if (files->Items()->Item(i)->Selected()) carried.push_back(files->Items()->Item(i)->Caption());
  };
  TPoint nextRow = Point(20, 0);
  while (nextRow.Y < 200 && !RowIs(*files, nextRow, 1)) ++nextRow.Y;
  ASSERT_TRUE(RowIs(*files, nextRow, 1));
  // Two pixels above row 1 is still row 0. If row 1 starts at y = 40, the press is at 38, the next
  // move at 42 is already in row 1, and the one after it goes to 46 and 20 pixels right.
  const TPoint nearEdge = Point(nextRow.X, nextRow.Y - 2);
  ASSERT_TRUE(RowIs(*files, nearEdge, 0));
  InputMouseMove(*files, nearEdge);
  InputMouseDown(*files, mbLeft, nearEdge);
  InputMouseMove(*files, Point(nearEdge.X, nearEdge.Y + 4));
  InputMouseMove(*files, Point(nearEdge.X + 20, nearEdge.Y + 8));
  InputMouseMove(*disc, Point(20, 20));
  InputMouseUp(*disc, mbLeft, Point(20, 20));
  // Row 0 was pressed, so a.txt is expected although the pointer was over row 1 when the drag
  // began.
  EXPECT_EQ(carried, (std::vector<String>{u"a.txt"}));
}

// False runs the tests with the view's own rows, true with owner data.
INSTANTIATE_TEST_SUITE_P(OwnRowsAndOwnerData, DragFromListView, testing::Bool());

}  // namespace
