// A click on the chosen row of a list or tree view asks for an in-place edit once the time of a
// double click has passed; a key that moves the selection meanwhile takes the person elsewhere:
// no row is put in edit, least of all the one the key moved to.
#include <gtest/gtest.h>

#include <QApplication>
#include <chrono>
#include <thread>

#include "platform/vcl/comctrls/ComCtrlsListView.h"
#include "platform/vcl/comctrls/ComCtrlsTreeView.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/forms/Application.h"
#include "tests/platform/vcl/support/StdControlsFixture.h"

namespace edit_by_click_moved {

// Serves messages for longer than a double click lasts, so the next click is a click of its own.
void WaitPastDoubleClick() {
  const auto end =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(QApplication::doubleClickInterval() + 150);
  while (std::chrono::steady_clock::now() < end) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

class EditByClickMoved : public StdControls {};

TEST_F(EditByClickMoved, AListRowMovedAwayFromIsNotEdited) {
  auto* view = Place<TListView>(10, 10, 300, 200);
  view->SetViewStyle(vsReport);
  view->Columns()->Add()->SetCaption(u"Name");
  for (const char16_t* name : {u"alpha", u"beta", u"gamma"}) view->Items()->Add()->SetCaption(name);
  Pump();
  TListItem* first = view->GetItemAt(20, 30);
  ASSERT_NE(first, nullptr);
  const TPoint row(20, 30);
  InputClick(*view, row);
  WaitPastDoubleClick();
  ASSERT_EQ(view->ItemIndex(), first->Index());
  InputClick(*view, row);
  InputKey(VK_DOWN);
  Pump();
  ASSERT_EQ(view->ItemIndex(), first->Index() + 1);
  WaitPastDoubleClick();
  EXPECT_FALSE(view->IsEditing()) << "the row Down moved to was put in edit by the click on the one above";
  InputKey(VK_ESCAPE);
  Pump();
}

TEST_F(EditByClickMoved, ATreeNodeMovedAwayFromIsNotEdited) {
  auto* tree = Place<TTreeView>(10, 10, 300, 200);
  for (const char16_t* name : {u"alpha", u"beta", u"gamma"}) tree->Items()->Add(nullptr, name);
  Pump();
  TPoint at(0, 0);
  for (int y = 0; y < tree->Height() && at.Y == 0; ++y)
    if (TTreeNode* node = tree->GetNodeAt(30, y); node && node->Text() == u"alpha") at = TPoint(30, y + 3);
  ASSERT_GT(at.Y, 0);
  InputClick(*tree, at);
  WaitPastDoubleClick();
  ASSERT_NE(tree->Selected(), nullptr);
  ASSERT_EQ(tree->Selected()->Text(), u"alpha");
  InputClick(*tree, at);
  InputKey(VK_DOWN);
  Pump();
  ASSERT_EQ(tree->Selected()->Text(), u"beta");
  WaitPastDoubleClick();
  EXPECT_FALSE(tree->IsEditing()) << "the node Down moved to was put in edit by the click on the one above";
  InputKey(VK_ESCAPE);
  Pump();
}

}  // namespace edit_by_click_moved
