/*
 * Puts list views and tree views on a test form, drives them by calls and by synthetic mouse and
 * key input, and checks the rows, selection and events that result. A test builds its control,
 * sets the handlers it watches, sends input, and calls Pump where the control finishes its work
 * from the queue. Some tests also look at pixels: hit testing finds the band of a node's row, and
 * the dark marks inside that band of a rendered picture give the width of the visible text. Mouse
 * points are fixed pixels, so they depend on the bounds and column widths chosen here.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/comctrls/ComCtrlsListView.h"
#include "platform/vcl/comctrls/ComCtrlsTreeView.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/graphics/GraphicsCanvas.h"
#include "tests/platform/vcl/support/StdControlsFixture.h"
#include "tests/support/RenderedPicture.h"

namespace {

class ListViews : public StdControls {
 protected:
  // A report with a name and a size column, sorted by the clicked column.
  TListView* MakeReport() {
    auto* view = Place<TListView>(10, 10, 300, 200);
    view->SetViewStyle(vsReport);
    // Keeps clicks on a caption from opening the label editor.
    view->SetReadOnly(true);
    for (const char16_t* caption : {u"Name", u"Size"}) {
      TListColumn* column = view->Columns()->Add();
      column->SetCaption(caption);
      // With 120 px each, the first header covers x from 0 to 120 and the second from 120 to 240;
      // the header clicks at 40 and 180 rely on this.
      column->SetWidth(120);
    }
    struct Row {
      const char16_t* name;
      int size;
    } rows[] = {{u"beta.txt", 30}, {u"alpha.iso", 500}, {u"gamma.bin", 7}};
    for (const Row& row : rows) {
      TListItem* item = view->Items()->Add();
      item->SetCaption(row.name);
      // The second column shows sub-item 0, which is why the comparison reads Get(0) when
      // SortColumn is 1.
      item->SubItems()->Add(IntToStr(row.size));
    }
    view->OnColumnClick = [this, view](TPersistent*, TListColumn* column) {
      // Must be set before the sort, because OnCompare reads it for each pair.
      SortColumn = column->Index();
      view->AlphaSort();
    };
    view->OnCompare = [this](TPersistent*, TListItem* a, TListItem* b, int, int& compare) {
      // Sizes are compared as numbers: 7 comes before 30 and 500, whereas as text "500" would come
      // before "7". The difference cannot overflow with sizes this small.
      if (SortColumn == 1) compare = StrToInt(a->SubItems()->Get(0)) - StrToInt(b->SubItems()->Get(0));
      else compare = a->Caption() < b->Caption() ? -1 : a->Caption() > b->Caption() ? 1 : 0;
    };
    return view;
  }

  static std::vector<String> Captions(const TListView& view) {
    std::vector<String> result;
    for (int i = 0; i < view.Items()->Count(); ++i) result.push_back(view.Items()->Item(i)->Caption());
    return result;
  }

  int SortColumn = 0;
};

TEST_F(ListViews, ReportSortsByTheClickedColumn) {
  TListView* view = MakeReport();
  // The header of the second column, clicked as a person would.
  InputClick(*view, Point(180, 8));
  EXPECT_EQ(SortColumn, 1);
  // The sizes behind these names are 7, 30 and 500.
  EXPECT_EQ(Captions(*view), (std::vector<String>{u"gamma.bin", u"beta.txt", u"alpha.iso"}));
  InputClick(*view, Point(40, 8));
  EXPECT_EQ(Captions(*view), (std::vector<String>{u"alpha.iso", u"beta.txt", u"gamma.bin"}));
  ASSERT_TRUE(Form->RenderToPng(PicturePath("vclstd_listview.png")));
}

TEST_F(ListViews, SortTypeTextKeepsRowsInCaptionOrder) {
  auto* view = Place<TListView>(10, 10, 300, 200);
  view->SetViewStyle(vsReport);
  // Set while the list is still empty, so the order has to be kept as each row gets its caption.
  view->SetSortType(stText);
  for (const char16_t* caption : {u"pear", u"Apple", u"fig"}) view->Items()->Add()->SetCaption(caption);
  EXPECT_EQ(Captions(*view), (std::vector<String>{u"Apple", u"fig", u"pear"}));
}

TEST_F(ListViews, ClickSelectsRowsAndReportsThem) {
  TListView* view = MakeReport();
  view->SetMultiSelect(true);
  std::vector<String> seen;
  view->OnSelectItem = [&](TPersistent*, TListItem* item, bool selected) {
    if (selected) seen.push_back(item->Caption());
  };
  // The row is looked up by its position, so the test does not depend on which index lies at y 35,
  // below the header.
  TListItem* first = view->GetItemAt(20, 35);
  ASSERT_NE(first, nullptr);
  InputClick(*view, Point(20, 35));
  EXPECT_EQ(view->Selected(), first);
  EXPECT_EQ(seen, (std::vector<String>{first->Caption()}));
  // With multiple selection on, this adds to the clicked row and the count becomes 2.
  view->Items()->Item(2)->SetSelected(true);
  EXPECT_EQ(view->SelCount(), 2);
  // Still inside the 200 px high view, but below its three rows.
  EXPECT_EQ(view->GetItemAt(20, 190), nullptr);
}

TEST_F(ListViews, DoubleClickAndKeysReachTheHandlers) {
  TListView* view = MakeReport();
  int doubleClicks = 0;
  std::vector<WORD> keys;
  view->OnDblClick = [&](TPersistent*) { ++doubleClicks; };
  view->OnKeyDown = [&](TPersistent*, WORD& key, TShiftState) { keys.push_back(key); };
  ASSERT_NE(view->GetItemAt(20, 35), nullptr);
  // Taken before the keys, since Down must lead to the row after this one.
  int clicked = view->GetItemAt(20, 35)->Index();
  InputDoubleClick(*view, Point(20, 35));
  EXPECT_EQ(doubleClicks, 1);
  Focus(*view);
  InputKey(VK_DOWN);
  EXPECT_EQ(keys, (std::vector<WORD>{VK_DOWN}));
  EXPECT_EQ(view->ItemIndex(), clicked + 1);
}

TEST_F(ListViews, LabelEditEndsInOnEdited) {
  auto* view = Place<TListView>(10, 10, 300, 200);
  view->SetViewStyle(vsReport);
  view->Columns()->Add()->SetCaption(u"Name");
  TListItem* item = view->Items()->Add();
  item->SetCaption(u"old");
  String offered;
  // The text comes by reference: what the handler leaves in it becomes the caption, not what was
  // typed.
  view->OnEdited = [&](TPersistent*, TListItem*, String& text) {
    offered = text;
    text = u"renamed by the handler";
  };
  Focus(*view);
  ASSERT_TRUE(item->EditCaption());
  EXPECT_TRUE(view->IsEditing());
  // The typed letters replace the old caption altogether, and without Shift they arrive in lower
  // case.
  for (WORD key : {'N', 'E', 'W'}) InputKey(key);
  InputKey(VK_RETURN);
  // The editor hands its text over in two queued steps.
  Pump();
  Pump();
  EXPECT_EQ(offered, u"new");
  EXPECT_EQ(item->Caption(), u"renamed by the handler");
}

TEST_F(ListViews, CheckboxesFollowTheirItems) {
  auto* view = Place<TListView>(10, 10, 300, 200);
  view->SetViewStyle(vsReport);
  view->SetCheckboxes(true);
  TListItem* item = view->Items()->Add();
  item->SetCaption(u"track");
  item->SetChecked(true);
  EXPECT_TRUE(item->Checked());
  ASSERT_TRUE(Form->RenderToPng(PicturePath("vclstd_checkboxes.png")));
}

TEST_F(ListViews, OwnerDataAsksForEachRow) {
  auto* view = Place<TListView>(10, 10, 300, 200);
  view->SetViewStyle(vsReport);
  view->Columns()->Add()->SetCaption(u"Row");
  view->SetOwnerData(true);
  view->OnData = [](TPersistent*, TListItem* item) { item->SetCaption(u"row " + IntToStr(item->Index())); };
  view->Items()->SetCount(1000);
  EXPECT_EQ(view->Items()->Count(), 1000);
  // No row is stored for this: Item asks OnData for row 999 and returns it filled.
  EXPECT_EQ(view->Items()->Item(999)->Caption(), u"row 999");
  view->Items()->Item(5)->SetSelected(true);
  EXPECT_EQ(view->ItemIndex(), 5);
  // Valid rows are 0 to 999, so the count itself is the first index out of range.
  EXPECT_THROW(view->Items()->Item(1000), EListError);
}

// As the platform's owner-data view does, the rows are asked for only as they are shown, and
// again once the view is invalidated; an edit reaches OnEdited as with kept items.
TEST_F(ListViews, OwnerDataAsksOnlyForTheRowsItShows) {
  auto* view = Place<TListView>(10, 10, 300, 200);
  view->SetViewStyle(vsReport);
  for (const char16_t* caption : {u"Name", u"Size"}) view->Columns()->Add()->SetCaption(caption);
  view->Column(1)->SetAlignment(taRightJustify);
  view->SetOwnerData(true);
  constexpr int kRows = 100000;
  std::vector<String> names(kRows);
  for (int i = 0; i < kRows; ++i) names[static_cast<size_t>(i)] = u"row " + IntToStr(i);
  // A set counts a row once however often it is asked for, so its size is the number of different
  // rows requested.
  std::set<int> asked;
  view->OnData = [&](TPersistent*, TListItem* item) {
    asked.insert(item->Index());
    item->SetCaption(names[static_cast<size_t>(item->Index())]);
    item->SubItems()->Add(IntToStr(item->Index() * 2));
  };
  view->Items()->SetCount(kRows);
  ASSERT_TRUE(Form->RenderToPng(PicturePath("vclstd_ownerdata_top.png")));
  EXPECT_TRUE(asked.count(0));
  // A view 200 px high has room for far fewer than 40 rows. The limit leaves slack for fonts and
  // still catches a list that goes through all 100000.
  EXPECT_LT(asked.size(), 40u) << "only the rows in sight";

  names[0] = u"changed";
  // Emptied before the view is invalidated, so that row 0 can only come back through a new
  // request.
  asked.clear();
  view->Invalidate();
  ASSERT_TRUE(Form->RenderToPng(PicturePath("vclstd_ownerdata_invalidated.png")));
  EXPECT_TRUE(asked.count(0)) << "an invalidated view asks again";

  asked.clear();
  // Jumps from the first row to row 99999. Row 50000 lies between them and stands for the rows
  // that were skipped.
  view->Items()->Item(kRows - 1)->MakeVisible(false);
  ASSERT_TRUE(Form->RenderToPng(PicturePath("vclstd_ownerdata_end.png")));
  EXPECT_TRUE(asked.count(kRows - 1));
  EXPECT_FALSE(asked.count(kRows / 2)) << "rows passed over are not asked for";
  EXPECT_LT(asked.size(), 40u);

  String offered;
  view->OnEdited = [&](TPersistent*, TListItem* item, String& text) {
    offered = text;
    // An owner-data list keeps no captions, so the handler has to store the new text itself; the
    // last expectation reads it back through OnData.
    names[static_cast<size_t>(item->Index())] = text;
  };
  Focus(*view);
  ASSERT_TRUE(view->Items()->Item(kRows - 1)->EditCaption());
  for (WORD key : {'N', 'E', 'W'}) InputKey(key);
  InputKey(VK_RETURN);
  Pump();
  Pump();
  EXPECT_EQ(offered, u"new");
  EXPECT_EQ(view->Items()->Item(kRows - 1)->Caption(), u"new");
}

TEST_F(ListViews, FindCaptionSearchesFromTheStartRow) {
  // No header is clicked, so the rows keep the order they were added in: beta.txt 0, alpha.iso 1,
  // gamma.bin 2.
  TListView* view = MakeReport();
  // The two BETA.TXT cases differ only in wrap. Row 0 is excluded as the start, so the search
  // finds nothing until wrapping brings it round to row 0 again; they also show that case is
  // ignored. "gam" matches gamma.bin only as a partial text, and the search from row 2 wraps round
  // to alpha.iso in row 1.
  struct Case {
    int start;
    const char16_t* text;
    bool partial, inclusive, wrap;
    int expected;  // row, -1 for none
  } cases[] = {
      {0, u"beta.txt", false, true, false, 0}, {0, u"BETA.TXT", false, false, false, -1},
      {0, u"BETA.TXT", false, false, true, 0}, {0, u"gam", true, true, false, 2},
      {0, u"gam", false, true, false, -1},     {2, u"alpha", true, false, true, 1},
  };
  for (const Case& c : cases) {
    TListItem* found = view->FindCaption(c.start, c.text, c.partial, c.inclusive, c.wrap);
    EXPECT_EQ(found ? found->Index() : -1, c.expected) << StringToUtf8(c.text);
  }
  // From here the list has no captions to search and passes the question to OnDataFind.
  view->SetOwnerData(true);
  view->Items()->SetCount(10);
  view->OnDataFind = [](TPersistent*, TItemFind find, const String& text, TPoint, void*, int start, int, bool,
                        int& index) { index = find == ifPartialString && text == u"x" ? start + 3 : -1; };
  ASSERT_NE(view->FindCaption(2, u"x", true, true, false), nullptr);
  // The handler answers start + 3, so a search from row 2 gives row 5. An answer of -1 becomes a
  // null item.
  EXPECT_EQ(view->FindCaption(2, u"x", true, true, false)->Index(), 5);
  EXPECT_EQ(view->FindCaption(2, u"y", true, true, false), nullptr);
}

class TreeViews : public StdControls {
 protected:
  // The rows of the tree a node's row takes, top and bottom (excluded).
  static std::pair<int, int> RowBand(const TTreeView& tree, const TTreeNode* node) {
    // Probes the middle of the tree one pixel at a time. A node hit from y 17 to y 33 gives {17,
    // 34}. A node that is not shown gives the tree's height twice, an empty band.
    int top = 0;
    while (top < tree.Height() && tree.GetNodeAt(tree.Width() / 2, top) != node) ++top;
    int bottom = top;
    while (bottom < tree.Height() && tree.GetNodeAt(tree.Width() / 2, bottom) == node) ++bottom;
    return {top, bottom};
  }

  // How wide the text of a node's row shows in the tree as a person sees it.
  static int ShownTextWidth(TTreeView& tree, const TTreeNode* node, const char* picture) {
    // The band is measured just before the picture is taken, as scrolling or expanding would move
    // the row.
    const auto [top, bottom] = RowBand(tree, node);
    std::unique_ptr<TBitmap> shown = test_support::RenderAndReadBack(tree, StringToUtf8(PicturePath(picture)));
    return test_support::DarkMarksWidth(*shown, top, bottom);
  }
};

TEST_F(TreeViews, NodeWithHasChildrenIsFilledWhenItExpands) {
  auto* tree = Place<TTreeView>(10, 10, 200, 200);
  TTreeNode* root = tree->Items()->Add(nullptr, u"Desktop");
  // Lets a node without children be expanded, which gives OnExpanding the chance to add them.
  root->SetHasChildren(true);
  int fills = 0;
  tree->OnExpanding = [&](TPersistent*, TTreeNode* node, bool& allow) {
    // OnExpanding fires at each expansion, so the handler fills the node only while it is empty.
    if (node->Count() == 0) {
      ++fills;
      for (const char16_t* name : {u"Music", u"Documents"}) tree->Items()->AddChild(node, name);
      // Music is added first; the sort puts Documents at index 0, as checked below.
      node->AlphaSort();
    }
    allow = true;
  };
  EXPECT_EQ(root->Count(), 0);
  // Expanding with the key, as a person would, fills the node once.
  tree->SetSelected(root);
  Focus(*tree);
  InputKey(VK_RIGHT);
  EXPECT_TRUE(root->Expanded());
  ASSERT_EQ(root->Count(), 2);
  EXPECT_EQ(root->Item(0)->Text(), u"Documents");
  // The second expansion runs the handler again with two children present, so fills stays at 1.
  root->Collapse(false);
  root->Expand(false);
  EXPECT_EQ(fills, 1);
  EXPECT_EQ(tree->Items()->Count(), 3);
  EXPECT_EQ(tree->GetNodeAt(40, 25), root->Item(0));
  ASSERT_TRUE(Form->RenderToPng(PicturePath("vclstd_treeview.png")));
}

TEST_F(TreeViews, ExpandingCanBeRefused) {
  auto* tree = Place<TTreeView>(10, 10, 200, 200);
  TTreeNode* root = tree->Items()->Add(nullptr, u"locked");
  tree->Items()->AddChild(root, u"inside");
  // Refusing here keeps the node collapsed, and the place where its child would appear stays
  // empty.
  tree->OnExpanding = [](TPersistent*, TTreeNode*, bool& allow) { allow = false; };
  root->Expand(false);
  EXPECT_FALSE(root->Expanded());
  EXPECT_EQ(tree->GetNodeAt(40, 25), nullptr);
}

TEST_F(TreeViews, SelectionByMouseFiresOnChange) {
  auto* tree = Place<TTreeView>(10, 10, 200, 200);
  TTreeNode* first = tree->Items()->Add(nullptr, u"first");
  TTreeNode* second = tree->Items()->Add(nullptr, u"second");
  std::vector<TTreeNode*> changes;
  tree->OnChange = [&](TPersistent*, TTreeNode* node) { changes.push_back(node); };
  TTreeNode* clicked = tree->GetNodeAt(30, 25);
  ASSERT_EQ(clicked, second);
  InputClick(*tree, Point(30, 25));
  EXPECT_EQ(tree->Selected(), second);
  // One click must report one change, for the node that was clicked.
  EXPECT_EQ(changes, (std::vector<TTreeNode*>{second}));
  // Deletes the node that is not selected first, then the selected one, after which the tree must
  // not point at a deleted node.
  first->Delete();
  EXPECT_EQ(tree->Items()->Count(), 1);
  second->Delete();
  EXPECT_EQ(tree->Selected(), nullptr);
}

TEST_F(TreeViews, NodesWalkInTreeOrder) {
  auto* tree = Place<TTreeView>(10, 10, 200, 200);
  TTreeNode* a = tree->Items()->Add(nullptr, u"a");
  TTreeNode* a1 = tree->Items()->AddChild(a, u"a1");
  // Add takes a sibling and appends at the end of its level, so b becomes a root after a. Insert
  // puts the new node before the one it is given, between a and b.
  TTreeNode* b = tree->Items()->Add(a, u"b");
  tree->Items()->Insert(b, u"between");
  std::vector<String> order;
  for (TTreeNode* node = tree->Items()->GetFirstNode(); node; node = node->GetNext()) order.push_back(node->Text());
  EXPECT_EQ(order, (std::vector<String>{u"a", u"a1", u"between", u"b"}));
  // The absolute index counts children too: a is 0, a1 is 1, between is 2 and b is 3.
  EXPECT_EQ(b->AbsoluteIndex(), 3);
  EXPECT_EQ(a1->Level(), 1);
  EXPECT_EQ(tree->Items()->Item(2)->Text(), u"between");
  tree->Items()->Clear();
  EXPECT_EQ(tree->Items()->Count(), 0);
}

// A name wider than the tree is not cut: the tree scrolls sideways, as the platform's tree does.
// A folder four levels down in a 130 px tree shows its whole name once the scroll bar along the
// tree's foot is dragged to its end.
TEST_F(TreeViews, ANameWiderThanTheTreeScrollsSideways) {
  auto* tree = Place<TTreeView>(10, 10, 130, 200);
  tree->SetShowRoot(false);
  tree->SetDragMode(dmAutomatic);  // a press on a row may start a drag, not one on the scroll bar
  TTreeNode* deepest = nullptr;
  // Starts from null, which makes Desktop a root. Each later name goes under the one before it, so
  // the last one is at level 4.
  for (const char16_t* name : {u"Desktop", u"Home", u"Documents", u"Projects", u"Fourth level folder"})
    deepest = tree->Items()->AddChild(deepest, name);
  // More folders than the tree shows: rows go on beneath the scroll bar.
  for (int i = 0; i < 10; ++i) tree->Items()->Add(nullptr, u"Folder " + IntToStr(i));
  tree->FullExpand();
  Pump();
  TBitmap measure;
  measure.Canvas()->Font()->Assign(*tree->Font());
  // The width the whole name takes in the tree's own font, against which the visible part is
  // compared.
  const int nameWidth = measure.Canvas()->TextWidth(deepest->Text());
  ASSERT_LT(ShownTextWidth(*tree, deepest, "vclstd_tree_unscrolled.png"), nameWidth - 8)
      << "the name starts too far right to show whole";
  // A point 7 px above the tree's foot lies on the scroll bar, and x 24 is on its thumb while the
  // tree is not scrolled.
  const TPoint thumb = Point(24, tree->Height() - 7);
  InputMouseDown(*tree, mbLeft, thumb);
  InputMouseMove(*tree, Point(thumb.X + 60, thumb.Y));
  // The move of 200 px goes beyond the tree's 130 px, so the thumb reaches its end whatever its
  // length.
  InputMouseMove(*tree, Point(thumb.X + 200, thumb.Y));
  InputMouseUp(*tree, mbLeft, Point(thumb.X + 200, thumb.Y));
  Pump();
  // A few pixels are allowed for, because the marks of a text can be slightly narrower than its
  // measured width.
  EXPECT_GE(ShownTextWidth(*tree, deepest, "vclstd_tree_scrolled.png"), nameWidth - 3);
  // Choosing the folder leaves the tree where the person scrolled it.
  const auto [top, bottom] = RowBand(*tree, deepest->Parent());
  // Clicks the middle of the parent's row, whose band was found after the scroll.
  InputClick(*tree, Point(tree->Width() / 2, (top + bottom) / 2));
  Pump();
  EXPECT_EQ(tree->Selected(), deepest->Parent());
  EXPECT_GE(ShownTextWidth(*tree, deepest, "vclstd_tree_chosen.png"), nameWidth - 3);
}

}  // namespace

// The scroll bar along the tree's foot comes with a row wider than the tree and goes with it,
// whether the row is renamed or shown and hidden by its parent expanding and collapsing.
TEST_F(TreeViews, TheSidewaysScrollBarFollowsTheWidestShownRow) {
  const String kLong = u"A folder whose name is far wider than the tree";
  struct TCase {
    const char* Name;
    std::function<void(TTreeNode& first, TTreeNode& child)> Change;
    // Whether the bar must be there after this step.
    bool ScrollBar;
  };
  // The steps share one tree and build on each other, so their order matters. The fifth, for
  // example, needs the child long and hidden, as the fourth leaves it.
  const TCase cases[] = {
      {"a node renamed long", [&](TTreeNode& first, TTreeNode&) { first.SetText(kLong); }, true},
      {"renamed short again", [](TTreeNode& first, TTreeNode&) { first.SetText(u"short"); }, false},
      {"a long child shown", [](TTreeNode& first, TTreeNode&) { first.Expand(false); }, true},
      {"the long child hidden", [](TTreeNode& first, TTreeNode&) { first.Collapse(false); }, false},
      {"the hidden child renamed short, shown",
       [](TTreeNode& first, TTreeNode& child) {
         // Renamed while hidden and only then shown: a width remembered from the long name would
         // bring the bar back here.
         child.SetText(u"c");
         first.Expand(false);
       },
       false},
      {"the shown child renamed long", [&](TTreeNode&, TTreeNode& child) { child.SetText(kLong); }, true},
  };
  auto* tree = Place<TTreeView>(10, 10, 130, 200);
  TTreeNode* first = tree->Items()->Add(nullptr, u"short");
  // The child is long from the start but hidden under a collapsed node, so it needs no bar until
  // the third step expands its parent.
  TTreeNode* child = tree->Items()->AddChild(first, kLong);
  for (int i = 0; i < 20; ++i) tree->Items()->Add(nullptr, u"F" + IntToStr(i));
  Pump();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Change(*first, *child);
    Pump();
    // Rows go on beneath the tree's foot: a point there is on a row unless the bar covers it.
    EXPECT_EQ(tree->GetNodeAt(tree->Width() / 2, tree->Height() - 6) == nullptr, c.ScrollBar);
  }
}
