// A drag pressed on a tree node near its edge that slips over it before the drag threshold
// carries the pressed node (the PC folder tree is dmAutomatic, as the PC list is).
#include <gtest/gtest.h>

#include "platform/rtl/Unicode.h"
#include "platform/vcl/comctrls/ComCtrlsTreeView.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/platform/vcl/support/StdControlsFixture.h"

namespace {

class EdgeDrag : public StdControls {};

// The tree: a drag pressed near a node's edge carries that node.
TEST_F(EdgeDrag, TreeNodeEdge) {
  for (int offset : {1, 2, 4}) {
    SetUp();
    auto* tree = Place<TTreeView>(10, 10, 180, 200);
    for (const char16_t* name : {u"alpha", u"beta", u"gamma"}) tree->Items()->Add(nullptr, name);
    tree->SetDragMode(dmAutomatic);
    auto* disc = Place<TListBox>(210, 10, 150, 200);
    disc->OnDragOver = [&](TPersistent*, TPersistent*, int, int, TDragState, bool& accept) { accept = true; };
    String carried;
    disc->OnDragDrop = [&](TPersistent*, TPersistent*, int, int) {
      carried = tree->Selected() ? tree->Selected()->Text() : u"<none>";
    };
    Pump();
    TPoint next = Point(30, 0);
    while (next.Y < 200 && !(tree->GetNodeAt(next.X, next.Y) && tree->GetNodeAt(next.X, next.Y)->Text() == u"beta"))
      ++next.Y;
    const TPoint nearEdge = Point(next.X, next.Y - offset);
    ASSERT_TRUE(tree->GetNodeAt(nearEdge.X, nearEdge.Y) && tree->GetNodeAt(nearEdge.X, nearEdge.Y)->Text() == u"alpha");
    InputMouseMove(*tree, nearEdge);
    InputMouseDown(*tree, mbLeft, nearEdge);
    InputMouseMove(*tree, Point(nearEdge.X, nearEdge.Y + 2));
    InputMouseMove(*tree, Point(nearEdge.X, nearEdge.Y + 4));
    InputMouseMove(*tree, Point(nearEdge.X + 2, nearEdge.Y + 9));
    InputMouseMove(*disc, Point(20, 20));
    InputMouseUp(*disc, mbLeft, Point(20, 20));
    Pump();
    EXPECT_EQ(StringToUtf8(carried), "alpha") << "offset " << offset;
  }
}

}  // namespace
