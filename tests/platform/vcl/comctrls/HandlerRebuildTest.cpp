// Lists and trees whose handlers rebuild or free their rows: what the handler left stands,
// and nothing freed is touched afterwards (run under ASan).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/rtl/Unicode.h"
#include "platform/vcl/comctrls/ComCtrlsListView.h"
#include "platform/vcl/comctrls/ComCtrlsTreeView.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "tests/platform/vcl/support/StdControlsFixture.h"

namespace {

class HandlerRebuild : public StdControls {
 protected:
  // Types name into the open label editor and ends the edit with Enter.
  static void TypeAndEnter(const char* name) {
    // The virtual key code of a letter is its upper-case ASCII code: 'a' is 97 and becomes 65.
    // Names must therefore be lower-case a to z. No Shift is pressed, so the editor receives
    // lower-case text.
    for (const char* c = name; *c; ++c) InputKey(static_cast<WORD>(*c - 'a' + 'A'));
    InputKey(VK_RETURN);
    // The editor hands its text over in two queued steps.
    Pump();
    Pump();
  }

  // Keeps the names sorted, as a program that shows a sorted folder does.
  static std::vector<String> Sorted(std::vector<String> names) {
    std::sort(names.begin(), names.end());
    return names;
  }

  // A point on the row with this index.
  static TPoint RowPoint(TListView& view, int index) {
    // Goes down the view until the row is hit, which skips the column header, and returns a point
    // 2 px below the row's first line.
    for (int y = 0; y < view.Height(); ++y)
      if (TListItem* item = view.GetItemAt(20, y); item && item->Index() == index) return Point(20, y + 2);
    ADD_FAILURE() << "no row " << index;
    return Point(0, 0);
  }

  std::vector<String> Names{u"alpha", u"beta", u"gamma"};
};

TEST_F(HandlerRebuild, AListWhoseOnEditedRelistsItsRowsShowsTheRelisting) {
  struct TCase {
    const char* Name;
    bool Rebuild;  // new rows, or the old rows with new captions
  };
  for (const TCase& c : {TCase{"new rows", true}, TCase{"rows reused", false}}) {
    SetUp();
    // The previous case's handler has changed the names, so they are set back.
    Names = {u"alpha", u"beta", u"gamma"};
    auto* view = Place<TListView>(10, 10, 300, 200);
    view->SetViewStyle(vsReport);
    view->Columns()->Add()->SetCaption(u"Name");
    // With Rebuild the item being edited is freed while its OnEdited is still running; without it
    // the items stay and only their captions move.
    auto relist = [&] {
      if (c.Rebuild) view->Items()->Clear();
      for (size_t i = 0; i < Names.size(); ++i) {
        TListItem* item = c.Rebuild ? view->Items()->Add() : view->Items()->Item(static_cast<int>(i));
        item->SetCaption(Names[i]);
      }
    };
    for (const String& name : Names) view->Items()->Add()->SetCaption(name);
    view->OnEdited = [&](TPersistent*, TListItem* item, String& text) {
      // The index is read before relist, which may free item. Renaming beta in row 1 gives alpha,
      // aardvark, gamma, and sorting turns that into aardvark, alpha, gamma.
      Names[static_cast<size_t>(item->Index())] = text;
      Names = Sorted(Names);
      relist();
    };
    Focus(*view);
    ASSERT_TRUE(view->Items()->Item(1)->EditCaption());
    TypeAndEnter("aardvark");
    std::vector<String> shown;
    for (int i = 0; i < view->Items()->Count(); ++i) shown.push_back(view->Items()->Item(i)->Caption());
    // If the list wrote the typed text into row 1 after the handler returned, the reused rows
    // would read aardvark, aardvark, gamma.
    EXPECT_EQ(shown, (std::vector<String>{u"aardvark", u"alpha", u"gamma"})) << c.Name;
  }
}

TEST_F(HandlerRebuild, ATreeWhoseOnEditedRelistsItsNodesShowsTheRelisting) {
  struct TCase {
    const char* Name;
    bool Rebuild;
  };
  for (const TCase& c : {TCase{"new nodes", true}, TCase{"nodes reused", false}}) {
    SetUp();
    Names = {u"alpha", u"beta", u"gamma"};
    auto* tree = Place<TTreeView>(10, 10, 300, 200);
    auto relist = [&] {
      if (c.Rebuild) tree->Items()->Clear();
      for (size_t i = 0; i < Names.size(); ++i) {
        TTreeNode* node = c.Rebuild ? tree->Items()->Add(nullptr, Names[i]) : tree->Items()->Item(static_cast<int>(i));
        node->SetText(Names[i]);
      }
    };
    for (const String& name : Names) tree->Items()->Add(nullptr, name);
    tree->OnEdited = [&](TPersistent*, TTreeNode* node, String& text) {
      // Index counts among siblings. It matches the position in Names because all nodes are roots.
      Names[static_cast<size_t>(node->Index())] = text;
      Names = Sorted(Names);
      relist();
    };
    Focus(*tree);
    ASSERT_TRUE(tree->Items()->Item(1)->EditText());
    TypeAndEnter("aardvark");
    std::vector<String> shown;
    for (TTreeNode* node = tree->Items()->GetFirstNode(); node; node = node->GetNext()) shown.push_back(node->Text());
    EXPECT_EQ(shown, (std::vector<String>{u"aardvark", u"alpha", u"gamma"})) << c.Name;
  }
}

TEST_F(HandlerRebuild, AListWhoseOnSelectItemShowsANewListingTellsOnChangeNothingFreed) {
  auto* view = Place<TListView>(10, 10, 300, 200);
  view->SetViewStyle(vsReport);
  view->Columns()->Add()->SetCaption(u"Name");
  for (const String& name : Names) view->Items()->Add()->SetCaption(name);
  std::vector<String> changed;
  view->OnSelectItem = [&](TPersistent*, TListItem*, bool selected) {
    // Only a row being chosen brings the new listing; events about a row losing the selection are
    // ignored.
    if (!selected) return;
    view->Items()->Clear();
    for (const char16_t* name : {u"one", u"two"}) view->Items()->Add()->SetCaption(name);
  };
  // Reading the caption is the check itself: an item freed by the relisting would be reported by
  // ASan here.
  view->OnChange = [&](TPersistent*, TListItem* item) { changed.push_back(item->Caption()); };
  InputClick(*view, RowPoint(*view, 1));
  Pump();
  // Holds also when OnChange did not fire at all. The count below, two rows where there were
  // three, shows that the relisting took place.
  for (const String& caption : changed) EXPECT_TRUE(caption == u"one" || caption == u"two") << StringToUtf8(caption);
  EXPECT_EQ(view->Items()->Count(), 2);
}

}  // namespace
