// A handler may free what its event is about (docs/platform-behaviours.md), or rebuild the items
// it is about: the tree's widget, the combo box's drop-down and the drag that fired the handler
// must leave alone what the handler freed. Run under ASan.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>
#include <thread>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/Guard.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/comctrls/ComCtrlsListView.h"
#include "platform/vcl/comctrls/ComCtrlsTreeView.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"

namespace {

// Five rounds with a 5 ms sleep after each, about 25 ms in all: work that one round queues, or
// that falls due during a sleep, gets its turn in a later round.
void PumpAll() {
  for (int i = 0; i < 5; ++i) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

class HandlerFreesMore : public testing::Test {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(0, 0, 500, 400);
    // The guard empties when the form is destroyed. A handler may therefore delete the form
    // itself, and TearDown can still tell whether there is one left to delete.
    Guard = TGuard<TForm>(Form);
  }
  void TearDown() override {
    if (Guard) delete Guard.Get();
    // Pumping goes on after the delete so that anything still queued for the freed controls runs
    // inside this test, under ASan, and not in the next one.
    PumpAll();
  }
  template <class C>
  C* Place(int l, int t, int w, int h) {
    // The form is both owner and parent, so a control that no handler deletes goes with the form
    // in TearDown.
    auto* c = new C(Form);
    c->SetParent(Form);
    c->SetBounds(l, t, w, h);
    return c;
  }
  void Show() {
    Form->Show();
    PumpAll();
  }
  // Builds three roots, alpha with a1 and a2, beta with b1, and gamma without children. The walks
  // below count on this shape: the first root can expand, and so can its next sibling.
  TTreeView* Tree() {
    auto* tree = Place<TTreeView>(5, 5, 200, 200);
    TTreeNode* a = tree->Items()->Add(nullptr, u"alpha");
    tree->Items()->AddChild(a, u"a1");
    tree->Items()->AddChild(a, u"a2");
    TTreeNode* b = tree->Items()->Add(nullptr, u"beta");
    tree->Items()->AddChild(b, u"b1");
    tree->Items()->Add(nullptr, u"gamma");
    return tree;
  }
  TListView* List(bool check = false) {
    auto* view = Place<TListView>(5, 5, 200, 150);
    view->SetViewStyle(vsReport);
    view->SetCheckboxes(check);
    view->Columns()->Add()->SetCaption(u"Name");
    for (const char16_t* n : {u"alpha", u"beta", u"gamma"}) view->Items()->Add()->SetCaption(n);
    return view;
  }
  TPoint NodePoint(TTreeView& tree, const String& text) {
    // Hit-tests the tree pixel by pixel downwards and every 5 px across, so the first hit is the
    // topmost line of the node's row. The returned point lies 20 px further right and 3 px further
    // down, well inside the row. When the node is not found the test is marked as failed but still
    // gets a point, and runs on.
    for (int y = 0; y < tree.Height(); ++y)
      for (int x = 5; x < 120; x += 5)
        if (TTreeNode* n = tree.GetNodeAt(x, y); n && n->Text() == text) return Point(x + 20, y + 3);
    ADD_FAILURE() << "no node " << StringToUtf8(text);
    return Point(30, 8);
  }
  TPoint RowPoint(TListView& view, int index) {
    for (int y = 0; y < view.Height(); ++y)
      if (TListItem* item = view.GetItemAt(20, y); item && item->Index() == index) return Point(20, y + 3);
    ADD_FAILURE() << "no row " << index;
    return Point(20, 30);
  }
  int TopLevels() { return static_cast<int>(QApplication::topLevelWidgets().size()); }

  TForm* Form = nullptr;
  TGuard<TForm> Guard;
};

TEST_F(HandlerFreesMore, TreeExpandedClearsItemsOnRight) {
  auto* t = Tree();
  // The handler empties the tree while the Right key that expanded alpha is still being handled,
  // so the key's code comes back to a tree without the node it started from.
  t->OnExpanded = [&](TPersistent*, TTreeNode*) { t->Items()->Clear(); };
  Show();
  t->SetFocus();
  t->SetSelected(t->Items()->GetFirstNode());
  PumpAll();
  InputKey(VK_RIGHT);
  PumpAll();
  EXPECT_EQ(t->Items()->Count(), 0);
}

TEST_F(HandlerFreesMore, TreeExpandedAddsChildRebuilds) {
  // A lazy tree: expanding adds children (and rebuilds the list of roots).
  auto* t = Tree();
  // Runs inside the expansion of node and changes its children before the key handling is over.
  t->OnExpanded = [&](TPersistent*, TTreeNode* node) {
    t->Items()->BeginUpdate();
    t->Items()->AddChild(node, u"lazy");
    t->Items()->EndUpdate();
  };
  Show();
  t->SetFocus();
  t->SetSelected(t->Items()->GetFirstNode());
  PumpAll();
  InputKey(VK_RIGHT);
  PumpAll();
  // Down has to step on from the selected node through the rebuilt rows. There is no expectation
  // here: the test fails only by a crash or an ASan report.
  InputKey(VK_DOWN);
  PumpAll();
}

TEST_F(HandlerFreesMore, TreeFullExpandHandlerClears) {
  auto* t = Tree();
  t->OnExpanded = [&](TPersistent*, TTreeNode*) { t->Items()->Clear(); };
  Show();
  // FullExpand goes through the nodes itself, and the first one it expands takes all the others
  // away in the middle of that walk.
  t->FullExpand();
  PumpAll();
}

TEST_F(HandlerFreesMore, ComboDropDownFromCodeFreesCombo) {
  auto* c = Place<TComboBox>(5, 5, 120, 24);
  for (const char16_t* n : {u"one", u"two"}) c->Items()->Add(n);
  TGuard<TComboBox> g(c);
  auto* b = Place<TButton>(5, 50, 80, 30);
  // The combo box is destroyed while its own SetDroppedDown call is still on the stack, itself
  // inside the button's click. After that only the guard may be asked about it.
  c->OnDropDown = [&](TPersistent*) { delete g.Get(); };
  b->OnClick = [&](TPersistent*) {
    if (g) g->SetDroppedDown(true);
  };
  Show();
  InputClick(*b, Point(5, 5));
  PumpAll();
  EXPECT_FALSE(g);
}

TEST_F(HandlerFreesMore, ComboDropDownFromCodeFreesForm) {
  auto* c = Place<TComboBox>(5, 5, 120, 24);
  for (const char16_t* n : {u"one", u"two"}) c->Items()->Add(n);
  // Here the whole form goes, and the combo box with it. The fixture's guard records that, and
  // TearDown then finds nothing to delete.
  c->OnDropDown = [&](TPersistent*) { delete Guard.Get(); };
  Show();
  c->SetDroppedDown(true);
  PumpAll();
  EXPECT_FALSE(Guard);
}

TEST_F(HandlerFreesMore, StartDragFreesSourceTree) {
  auto* t = Tree();
  t->SetDragMode(dmAutomatic);
  TGuard<TTreeView> g(t);
  // Fires in the middle of a mouse move sent to the tree, once that move has turned the press into
  // a drag.
  t->OnStartDrag = [&](TPersistent*, TDragObject*&) { delete g.Get(); };
  Show();
  TPoint p = NodePoint(*t, u"beta");
  InputMouseMove(*t, p);
  InputMouseDown(*t, mbLeft, p);
  // The mouse goes on over the form once the tree is gone.
  auto spot = [&](int d) { return g ? Point(p.X + d, p.Y + d) : Point(p.X + d + 5, p.Y + d + 5); };
  // Both lambdas ask the guard anew at each step, because the tree may vanish between two moves.
  // The tree sits at (5, 5) on the form, hence the extra 5: an offset of 15 is p.X + 15 in the
  // tree and p.X + 20 on the form, the same spot on the screen.
  auto under = [&]() -> TControl& { return g ? static_cast<TControl&>(*t) : *Form; };
  // The moves lead away from the press point in steps, since an automatic drag starts only after
  // the mouse has gone some distance.
  for (int d : {5, 15, 25}) InputMouseMove(under(), spot(d));
  InputMouseUp(under(), mbLeft, spot(25));
  PumpAll();
  EXPECT_FALSE(g);
}

TEST_F(HandlerFreesMore, DragOverFreesSourceTree) {
  auto* t = Tree();
  t->SetDragMode(dmAutomatic);
  auto* d = Place<TListBox>(250, 5, 150, 200);
  TGuard<TTreeView> g(t);
  // Called for moves over the list box while the tree is the drag's source. The first call deletes
  // the tree, and the guard keeps later calls from deleting it again.
  d->OnDragOver = [&](TPersistent*, TPersistent*, int, int, TDragState, bool& a) {
    a = true;
    if (g) delete g.Get();
  };
  Show();
  TPoint p = NodePoint(*t, u"beta");
  InputMouseMove(*t, p);
  InputMouseDown(*t, mbLeft, p);
  // The two moves inside the tree start the drag. The next two and the release go to the list box,
  // so the drag has to carry on and drop after its source is gone.
  InputMouseMove(*t, Point(p.X + 5, p.Y + 5));
  InputMouseMove(*t, Point(p.X + 15, p.Y + 15));
  InputMouseMove(*d, Point(20, 20));
  InputMouseMove(*d, Point(25, 25));
  InputMouseUp(*d, mbLeft, Point(25, 25));
  PumpAll();
  EXPECT_FALSE(g);
}

TEST_F(HandlerFreesMore, ListSortedAddCompareFreesList) {
  auto* v = List();
  TGuard<TListView> g(v);
  v->SetSortType(stText);
  // The answer is written before the delete, as r belongs to the sort that is still waiting for
  // it. The guard makes the delete happen once, however many comparisons follow.
  v->OnCompare = [&](TPersistent*, TListItem*, TListItem*, int, int& r) {
    r = 0;
    if (g) delete g.Get();
  };
  Show();
  // With a sort type set, a new caption has to be compared with the other rows, which fires
  // OnCompare inside this statement. The guard is asked first in case a comparison has already run
  // while the form was shown.
  if (g) v->Items()->Add()->SetCaption(u"delta");
  PumpAll();
}

// What a program's handler does to the control whose walk over its rows fired it: lists the
// rows anew, or frees the control.
enum TRowsGo { rgRelist, rgFree };

// One way to make a control go over its rows. Ready brings the control into the needed state while
// no handler is set, and Walk then fires the handlers. Goes names the actions to try and defaults
// to both; an entry with a fourth member narrows it.
struct TWalk {
  const char* Name;
  std::function<void(TWinControl&)> Ready;  // before the handlers are set
  std::function<void(TWinControl&)> Walk;   // fires them; never touches the control afterwards
  std::vector<TRowsGo> Goes{rgRelist, rgFree};
};

// The casts are unchecked: they hold because the tree table is used only with a tree and the list
// table only with a list.
TTreeView& AsTree(TWinControl& c) { return static_cast<TTreeView&>(c); }
TListView& AsList(TWinControl& c) { return static_cast<TListView&>(c); }
// Looks the node up at each call and keeps no pointer, since handlers replace nodes. It gives null
// for an empty tree.
TTreeNode* Root(TWinControl& c) { return AsTree(c).Items()->GetFirstNode(); }

// The focus has to settle before the key is sent, or the key may go elsewhere. The key comes last
// because its handlers may free c.
void PressOn(TWinControl& c, WORD key) {
  c.SetFocus();
  PumpAll();
  InputKey(key);
}

// Entries without a fourth member run with both actions. MakeVisible and SetTopItem aim at a child
// of a collapsed root, which makes the tree expand that root and fire OnExpanded. NodeAlphaSort
// adds a0 because the handler acts on the second comparison: two children can be sorted with one,
// three need at least two.
const TWalk kTreeWalks[] = {
    {"LeftCollapses",
     [](TWinControl& c) {
       // Collapsing needs an expanded node. Doing this in Ready keeps the expansion and the
       // selection from using up the one action the handlers have.
       Root(c)->Expand(false);
       AsTree(c).SetSelected(Root(c));
     },
     [](TWinControl& c) { PressOn(c, VK_LEFT); },
     {rgRelist}},
    {"FullCollapse",
     [](TWinControl& c) { AsTree(c).FullExpand(); },
     [](TWinControl& c) { AsTree(c).FullCollapse(); },
     {rgFree}},
    {"AlphaSort", [](TWinControl&) {}, [](TWinControl& c) { AsTree(c).AlphaSort(); }},
    {"NodeAlphaSort", [](TWinControl& c) { AsTree(c).Items()->AddChild(Root(c), u"a0"); },
     [](TWinControl& c) { Root(c)->AlphaSort(); }},
    {"MakeVisible", [](TWinControl&) {}, [](TWinControl& c) { Root(c)->GetFirstChild()->MakeVisible(); }},
    {"SetTopItem", [](TWinControl&) {},
     [](TWinControl& c) { AsTree(c).SetTopItem(Root(c)->GetNextSibling()->GetFirstChild()); }},
    {"EditText", [](TWinControl&) {}, [](TWinControl& c) { Root(c)->EditText(); }},
};

// The three sorts reach OnCompare by different calls: CustomSort gets no compare function of its
// own, and SetSortType sorts the rows already there. Three rows take at least two comparisons,
// enough for the handler to act.
const TWalk kListWalks[] = {
    {"AlphaSort", [](TWinControl&) {}, [](TWinControl& c) { AsList(c).AlphaSort(); }},
    {"CustomSort", [](TWinControl&) {}, [](TWinControl& c) { AsList(c).CustomSort(nullptr, 0); }},
    {"SortTypeText", [](TWinControl&) {}, [](TWinControl& c) { AsList(c).SetSortType(stText); }},
    {"EditCaption", [](TWinControl&) {}, [](TWinControl& c) { AsList(c).Items()->Item(1)->EditCaption(); }},
    // Typing in an owner-data list asks OnDataFind for the row.
    {"OwnerDataTyped",
     [](TWinControl& c) {
       AsList(c).SetOwnerData(true);
       AsList(c).Items()->SetCount(3);
       // Because OnData is set here, Hook leaves it alone, and the acting handler that fires is
       // OnDataFind.
       AsList(c).OnData = [](TPersistent*, TListItem* item) { item->SetCaption(u"row " + IntToStr(item->Index())); };
     },
     [](TWinControl& c) {
       c.SetFocus();
       PumpAll();
       InputText(u"r");
     },
     {rgFree}},
    // An owner-data list asks OnData again for the rows it shows once the program invalidates it.
    {"OwnerDataShown",
     [](TWinControl& c) {
       // OnData stays unset on purpose: Hook then installs the acting one, and Invalidate makes
       // the list ask it for rows.
       AsList(c).SetOwnerData(true);
       AsList(c).Items()->SetCount(3);
     },
     [](TWinControl& c) { c.Invalidate(); },
     {rgFree}},
};

// Every handler the walks fire lists the rows anew or frees the control, once.
class WalkFreesRows : public HandlerFreesMore, public testing::WithParamInterface<std::tuple<int, int>> {
 protected:
  // Wraps the chosen action so that any number of events may call it and it still happens once.
  // The closure reads Target and Done through the fixture, which outlives the control, so it can
  // be called safely after the control is gone.
  std::function<void()> Act(TWinControl& c, TRowsGo go, const std::function<void()>& relist) {
    Target = TGuard<TWinControl>(&c);
    return [this, go, relist] {
      if (!Target || Done) return;
      // Set before the action, because clearing rows or deleting the control can fire the same
      // handlers again; those nested calls must return at once.
      Done = true;
      if (go == rgFree) delete Target.Get();
      else relist();
    };
  }
  // The order matters. The pump after Ready drains events that belong to the preparation, and only
  // then does Hook set the handlers. After Walk the control may no longer exist, so only Done is
  // read; it shows that the walk really fired a handler.
  void Run(const TWalk& walk, TWinControl& c) {
    Show();
    walk.Ready(c);
    PumpAll();
    Hook();
    walk.Walk(c);
    PumpAll();
    EXPECT_TRUE(Done);
  }

  // The rows a relisting handler left stand, as it left them.
  void ExpectRelisted(std::vector<String> rows) {
    // The second parameter is the action. Where the control was freed there are no rows to
    // compare.
    if (std::get<1>(GetParam()) != rgRelist) return;
    // Order is left out of the comparison, since the interrupted walk may be a sort. In sorted
    // order "three" comes before "two".
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<String>{u"one", u"three", u"two"}));
  }

  std::function<void()> Hook;
  TGuard<TWinControl> Target;
  bool Done = false;
};

// Parameters belong to a test suite, so trees and lists need a class each to run through their own
// table.
class TreeWalkFreesRows : public WalkFreesRows {};
class ListWalkFreesRows : public WalkFreesRows {};

TEST_P(TreeWalkFreesRows, NothingFreedIsTouched) {
  const TWalk& walk = kTreeWalks[std::get<0>(GetParam())];
  auto* t = Tree();
  const auto act = Act(*t, static_cast<TRowsGo>(std::get<1>(GetParam())), [t] {
    t->Items()->Clear();
    for (const char16_t* n : {u"one", u"two", u"three"}) t->Items()->Add(nullptr, n);
  });
  // Only stored here; Run calls it after Ready.
  Hook = [t, act] {
    t->OnExpanded = t->OnCollapsed = t->OnChange = [act](TPersistent*, TTreeNode*) { act(); };
    // The count lives outside the handler, which each comparison runs from a copy.
    t->OnCompare = [act, calls = std::make_shared<int>(0)](TPersistent*, TTreeNode*, TTreeNode*, int, int& r) {
      r = 0;
      if (++*calls == 2) act();  // once the sort has rows in hand
    };
    t->OnEditing = [act](TPersistent*, TTreeNode*, bool&) { act(); };
  };
  Run(walk, *t);
  std::vector<String> rows;
  // If the tree was freed the loop starts from null and t is never dereferenced.
  for (TTreeNode* n = Target ? t->Items()->GetFirstNode() : nullptr; n; n = n->GetNext()) rows.push_back(n->Text());
  ExpectRelisted(rows);
}

TEST_P(ListWalkFreesRows, NothingFreedIsTouched) {
  const TWalk& walk = kListWalks[std::get<0>(GetParam())];
  auto* v = List();
  const auto act = Act(*v, static_cast<TRowsGo>(std::get<1>(GetParam())), [v] {
    v->Items()->Clear();
    for (const char16_t* n : {u"one", u"two", u"three"}) v->Items()->Add()->SetCaption(n);
  });
  Hook = [v, act] {
    v->OnCompare = [act, calls = std::make_shared<int>(0)](TPersistent*, TListItem*, TListItem*, int, int& r) {
      r = 0;
      if (++*calls == 2) act();  // once the sort has rows in hand
    };
    v->OnEditing = [act](TPersistent*, TListItem*, bool&) { act(); };
    v->OnSelectItem = [act](TPersistent*, TListItem*, bool) { act(); };
    v->OnDataFind = [act](TPersistent*, TItemFind, const String&, TPoint, void*, int, int, bool, int& found) {
      // Answered before act, which may free the list whose search is waiting for the result. Row 1
      // exists, as the list has three.
      found = 1;
      act();
    };
    // A list whose rows no handler fills yet has them filled by this one.
    if (!v->OnData) v->OnData = [act](TPersistent*, TListItem*) { act(); };
  };
  Run(walk, *v);
  std::vector<String> rows;
  for (int i = 0; Target && i < v->Items()->Count(); ++i) rows.push_back(v->Items()->Item(i)->Caption());
  ExpectRelisted(rows);
}

// Each walk with each thing its handlers may do to the rows.
template <size_t N>
std::vector<std::tuple<int, int>> WalkCases(const TWalk (&walks)[N]) {
  // Flattens the table into pairs of entry index and action, with rgRelist as 0 and rgFree as 1.
  // The tree table starts (0, 0), (1, 1), (2, 0), (2, 1) and gives 12 cases; the list table gives
  // 10.
  std::vector<std::tuple<int, int>> cases;
  for (size_t i = 0; i < N; ++i)
    for (TRowsGo go : walks[i].Goes) cases.emplace_back(static_cast<int>(i), go);
  return cases;
}

// Entry 1 of the tree table with rgFree becomes "FullCollapse_Free". Google Test accepts only
// letters, digits and underscores here and wants each name once per suite, which binds the Name
// fields of the tables.
template <size_t N>
std::string WalkName(const TWalk (&walks)[N], const testing::TestParamInfo<std::tuple<int, int>>& info) {
  return std::string(walks[std::get<0>(info.param)].Name) + (std::get<1>(info.param) == rgFree ? "_Free" : "_Relist");
}

INSTANTIATE_TEST_SUITE_P(Walks, TreeWalkFreesRows, testing::ValuesIn(WalkCases(kTreeWalks)),
                         [](const auto& info) { return WalkName(kTreeWalks, info); });
INSTANTIATE_TEST_SUITE_P(Walks, ListWalkFreesRows, testing::ValuesIn(WalkCases(kListWalks)),
                         [](const auto& info) { return WalkName(kListWalks, info); });

// A handler that deletes the node or item its event is about, from a key or a label edit: the tree or list goes on with the rows left and touches nothing deleted.
struct TRowFree {
  const char* Name;
  const char* Row;  // the row the handler deletes
  // Sets the event under test and passes its node or item to free. The void pointer lets trees and
  // lists share this struct; the test casts it back to the type it came from.
  std::function<void(TWinControl&, std::function<void(void*)> free)> Wire;
  std::function<void(TWinControl&)> Input;
};

// The editor must be open before the keys are sent, hence the pump after start. The letter gives
// the edit a new text, and Enter ends it and leads to OnEdited. The caller pumps afterwards.
void EditByKeys(TWinControl& c, const std::function<void()>& start) {
  c.SetFocus();
  PumpAll();
  start();
  PumpAll();
  InputKey('Z');
  InputKey(VK_RETURN);
}

// Row names the node the event is about, not always the selected one: Down from the collapsed
// alpha reports beta, the row being moved to.
const TRowFree kNodeFrees[] = {
    {"ExpandingByRight", "alpha",
     [](TWinControl& c, auto free) { AsTree(c).OnExpanding = [free](TPersistent*, TTreeNode* n, bool&) { free(n); }; },
     [](TWinControl& c) {
       AsTree(c).SetSelected(Root(c));
       PressOn(c, VK_RIGHT);
     }},
    {"CollapsingByLeft", "alpha",
     [](TWinControl& c, auto free) {
       // Expanded before the handler is set, as only an expanded node can collapse.
       Root(c)->Expand(false);
       AsTree(c).OnCollapsing = [free](TPersistent*, TTreeNode* n, bool&) { free(n); };
     },
     [](TWinControl& c) {
       AsTree(c).SetSelected(Root(c));
       PressOn(c, VK_LEFT);
     }},
    {"ChangingByDown", "beta",
     [](TWinControl& c, auto free) { AsTree(c).OnChanging = [free](TPersistent*, TTreeNode* n, bool&) { free(n); }; },
     [](TWinControl& c) {
       // OnChanging is already wired, so this selection may report alpha. The test's row check
       // lets that pass and waits for beta.
       AsTree(c).SetSelected(Root(c));
       PressOn(c, VK_DOWN);
     }},
    {"ChangeByDown", "beta",
     [](TWinControl& c, auto free) { AsTree(c).OnChange = [free](TPersistent*, TTreeNode* n) { free(n); }; },
     [](TWinControl& c) {
       AsTree(c).SetSelected(Root(c));
       PressOn(c, VK_DOWN);
     }},
    {"EditedByEnter", "alpha",
     [](TWinControl& c, auto free) { AsTree(c).OnEdited = [free](TPersistent*, TTreeNode* n, String&) { free(n); }; },
     [](TWinControl& c) { EditByKeys(c, [&c] { Root(c)->EditText(); }); }},
};

const TRowFree kItemFrees[] = {
    {"SelectItemByDown", "beta",
     [](TWinControl& c, auto free) {
       AsList(c).OnSelectItem = [free](TPersistent*, TListItem* i, bool selected) {
         // The event also reports rows that lose the selection; those are passed over.
         if (selected) free(i);
       };
     },
     [](TWinControl& c) {
       AsList(c).SetSelected(AsList(c).Items()->Item(0));
       PressOn(c, VK_DOWN);
     }},
    {"ChangeByDown", "beta",
     [](TWinControl& c, auto free) {
       AsList(c).OnChange = [free](TPersistent*, TListItem* i) {
         if (i && i->Caption() == u"beta") free(i);
       };
     },
     [](TWinControl& c) {
       AsList(c).SetSelected(AsList(c).Items()->Item(0));
       PressOn(c, VK_DOWN);
     }},
    {"EditedByEnter", "beta",
     [](TWinControl& c, auto free) { AsList(c).OnEdited = [free](TPersistent*, TListItem* i, String&) { free(i); }; },
     [](TWinControl& c) { EditByKeys(c, [&c] { AsList(c).Items()->Item(1)->EditCaption(); }); }},
};

TEST_F(HandlerFreesMore, TreeHandlerDeletesItsNode) {
  for (const TRowFree& c : kNodeFrees) {
    SCOPED_TRACE(c.Name);
    auto* t = Tree();
    Show();
    bool freed = false;
    // Copies of this closure live in the tree's handlers and refer to freed, so the tree has to be
    // deleted before freed goes out of scope, as the end of the loop does.
    c.Wire(*t, [&freed, row = String(Utf8ToString(c.Row))](void* p) {
      auto* node = static_cast<TTreeNode*>(p);
      // The flag comes first: after the deletion a further event returns before its pointer is
      // read.
      if (freed || !node || node->Text() != row) return;
      freed = true;
      node->Delete();
    });
    c.Input(*t);
    PumpAll();
    EXPECT_TRUE(freed);
    std::vector<String> rows;
    // Visits the roots only, which is enough because the deleted rows are all roots.
    for (TTreeNode* n = t->Items()->GetFirstNode(); n; n = n->GetNextSibling()) rows.push_back(n->Text());
    EXPECT_EQ(std::count(rows.begin(), rows.end(), Utf8ToString(c.Row)), 0);
    delete t;
  }
}

TEST_F(HandlerFreesMore, ListHandlerDeletesItsItem) {
  for (const TRowFree& c : kItemFrees) {
    SCOPED_TRACE(c.Name);
    auto* v = List();
    Show();
    bool freed = false;
    c.Wire(*v, [&freed, row = String(Utf8ToString(c.Row))](void* p) {
      auto* item = static_cast<TListItem*>(p);
      if (freed || !item || item->Caption() != row) return;
      freed = true;
      item->Delete();
    });
    c.Input(*v);
    PumpAll();
    EXPECT_TRUE(freed);
    std::vector<String> rows;
    for (int i = 0; i < v->Items()->Count(); ++i) rows.push_back(v->Items()->Item(i)->Caption());
    // All three cases delete beta, so the rows left can be compared in full.
    EXPECT_EQ(rows, (std::vector<String>{u"alpha", u"gamma"}));
    delete v;
  }
}

}  // namespace
