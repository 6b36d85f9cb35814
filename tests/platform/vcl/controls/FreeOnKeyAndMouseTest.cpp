// A handler may free its sender, its target or their owner (docs/platform-behaviours.md): on the
// key, focus and mouse paths the code that fired the event must leave them alone afterwards.
// Each case: a control inside Inner (Inner in Mid in Outer in the form); its handler deletes the
// control itself ("self"), its grand-grandparent panel ("outer") or the form ("form"). Run under ASan;
// each case is its own test, as ASan stops at the first error.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <chrono>
#include <thread>
#include <tuple>
#include <vector>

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

// Checks that controls survive handlers which free the control, a panel further up or the form, by
// direct delete or by Release, over a large table of key, mouse, focus and change events. A table
// row makes its target in a ready-built tree of panels, hooks a free callback to one event and
// knows the input that fires it. The test body builds the tree, lets the row hook itself up, shows
// the form, gives the input and pumps messages, then asks guards what is left. Lists of row names
// pick which rows run, and suites cross them with the ways of freeing.
struct World {
  TForm* Form = nullptr;
  TPanel* Outer = nullptr;
  TPanel* Inner = nullptr;
  TControl* Target = nullptr;    // the control under test
  TWinControl* Other = nullptr;  // a second focusable control (an edit)
};

// The values are used as plain numbers: they index kFreeNames, arrive as the second test
// parameter, and are covered as a block by Range(0, 6). A new way of freeing needs a name at the
// same position, a case in the switch of the test body, and wider ranges in the suites.
enum TFree { frDelete, frRelease, frDeleteOuter, frReleaseOuter, frDeleteForm, frReleaseForm };
const char* const kFreeNames[] = {"delete", "Release", "deleteOuter", "ReleaseOuter", "deleteForm", "ReleaseForm"};

// Name is both the key by which the lists further down pick a row and the first half of the test's
// name. It must therefore be unique and hold letters and digits without spaces.
struct TProbe {
  const char* Name;
  // Makes the target inside w.Inner and hooks its handler, which calls free().
  std::function<void(World&, std::function<void()> free)> Make;
  // Gives the input.
  std::function<void(World&)> Input;
};

// The first number is a row's index in the vector Probes() returns, the second a TFree value.
class FreeOnKeyAndMouse : public testing::TestWithParam<std::tuple<int, int>> {};

// Several passes are needed because one handled message may post another, and because a released
// control goes on a later pass of the loop. The pauses add up to at least 25 ms, which gives short
// timers a chance to come due as well.
void PumpAll() {
  for (int i = 0; i < 5; ++i) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Makes a control inside parent but gives it the parent's owner, falling back to the parent when
// that has none. As the test's panels are owned by the form, so is everything made here. Deleting
// a panel thus has to remove these controls as its children, not as components it owns.
template <class C>
C* In(TWinControl* parent, int l, int t, int w, int h) {
  auto* c = new C(parent->Owner() ? parent->Owner() : parent);
  c->SetParent(parent);
  c->SetBounds(l, t, w, h);
  return c;
}

// Takes no control, so a second key may be sent even after the first one made the handler free the
// target. The mouse inputs differ: they dereference the control they are given.
void Key(WORD k, TShiftState s = {}) { InputKey(k, s); }

// Alpha has children, so the expand and collapse rows work on it. Beta is a second top-level node
// to click or move to, and gamma is a leaf, on which a double click has nothing to open. No
// handler is hooked yet, so filling the tree cannot fire the callback.
TTreeView* MakeTree(World& w) {
  auto* tree = In<TTreeView>(w.Inner, 5, 5, 200, 150);
  TTreeNode* a = tree->Items()->Add(nullptr, u"alpha");
  tree->Items()->AddChild(a, u"a1");
  tree->Items()->AddChild(a, u"a2");
  TTreeNode* b = tree->Items()->Add(nullptr, u"beta");
  tree->Items()->AddChild(b, u"b1");
  tree->Items()->Add(nullptr, u"gamma");
  return tree;
}

// Report style with a column gives the view a header, which the column click row presses. The
// three items sit below it, so rows that click an item look its position up with RowPoint.
TListView* MakeList(World& w) {
  auto* view = In<TListView>(w.Inner, 5, 5, 200, 150);
  view->SetViewStyle(vsReport);
  view->Columns()->Add()->SetCaption(u"Name");
  for (const char16_t* n : {u"alpha", u"beta", u"gamma"}) view->Items()->Add()->SetCaption(n);
  return view;
}

// Finds where a node is drawn by probing the tree from the top, at x = 5, 10 and so on up to 115
// on each pixel line. The first hit is the node's top edge, so the result is moved inwards: a hit
// at (5, 18) gives (25, 21). If no probe meets the text, the fixed point (30, 8) is returned,
// which may lie on another node.
TPoint NodePoint(TTreeView& tree, const String& text) {
  for (int y = 0; y < tree.Height(); ++y)
    for (int x = 5; x < 120; x += 5)
      if (TTreeNode* n = tree.GetNodeAt(x, y); n && n->Text() == text) return Point(x + 20, y + 3);
  return Point(30, 8);
}
// Probes downwards at x = 20 for the item with this zero-based index, so 1 means beta. The 3
// pixels added to y move the click off the item's top edge. Without a hit the result is the fixed
// point (20, 30).
TPoint RowPoint(TListView& view, int index) {
  for (int y = 0; y < view.Height(); ++y)
    if (TListItem* item = view.GetItemAt(20, y); item && item->Index() == index) return Point(20, y + 3);
  return Point(20, 30);
}

// Spells out the signature of a Make function around a body in braces. Braces do not protect
// commas from the preprocessor, so a comma in the body must stand inside parentheses, as the ones
// in calls and parameter lists do. The copying capture matters too: the later rows use helper
// lambdas that are locals of Probes, and the table outlives that function.
#define H(body) [=](World & w, std::function<void()> free) body

// Builds the whole table anew on each call, in the same order, so an index found by Chosen means
// the same row in CaseName and in the test body. Rows hook their handler after preparing the
// control, so that the preparation does not fire it while the target is not yet known. A new row
// runs once its name is added to one of the lists below.
std::vector<TProbe> Probes() {
  std::vector<TProbe> p;
  // Buttons
  p.push_back({"ButtonMouseClick", H({
                 auto* b = In<TButton>(w.Inner, 5, 5, 80, 30);
                 b->OnClick = [=](TPersistent*) { free(); };
                 w.Target = b;
               }),
               [](World& w) { InputClick(*w.Target, Point(5, 5)); }});
  // The space bar makes a focused button click itself, so here OnClick runs inside the button's
  // own key handling instead of its mouse handling.
  p.push_back({"ButtonSpace", H({
                 auto* b = In<TButton>(w.Inner, 5, 5, 80, 30);
                 b->OnClick = [=](TPersistent*) { free(); };
                 w.Target = b;
               }),
               [](World& w) {
                 // Target is a plain TControl so that labels and images fit as well; the cast is
                 // unchecked and holds because Make in the same row created a windowed control.
                 // The pump after SetFocus lets the messages of the focus change finish before the
                 // key arrives.
                 static_cast<TWinControl*>(w.Target)->SetFocus();
                 PumpAll();
                 Key(VK_SPACE);
               }});
  p.push_back({"ButtonEnterFocused", H({
                 auto* b = In<TButton>(w.Inner, 5, 5, 80, 30);
                 b->OnClick = [=](TPersistent*) { free(); };
                 w.Target = b;
               }),
               [](World& w) {
                 static_cast<TWinControl*>(w.Target)->SetFocus();
                 PumpAll();
                 Key(VK_RETURN);
               }});
  // The focus stays in the edit outside the panels, so Enter has to reach the button through its
  // role as the form's default button. The button is freed while another control, which may live
  // on, holds the focus.
  p.push_back({"ButtonDefaultEnterFromEdit", H({
                 auto* b = In<TButton>(w.Inner, 5, 5, 80, 30);
                 b->SetDefault(true);
                 b->OnClick = [=](TPersistent*) { free(); };
                 w.Target = b;
               }),
               [](World& w) {
                 w.Other->SetFocus();
                 PumpAll();
                 Key(VK_RETURN);
               }});
  // The counterpart for Escape: the key is pressed in the other edit and has to find the button
  // marked as the cancel button.
  p.push_back({"ButtonCancelEscapeFromEdit", H({
                 auto* b = In<TButton>(w.Inner, 5, 5, 80, 30);
                 b->SetCancel(true);
                 b->OnClick = [=](TPersistent*) { free(); };
                 w.Target = b;
               }),
               [](World& w) {
                 w.Other->SetFocus();
                 PumpAll();
                 Key(VK_ESCAPE);
               }});
  // The handler is on OnClick, not OnDblClick, so the first click of the pair can already free the
  // button while the rest of the double click is still to come.
  p.push_back({"ButtonDblClick", H({
                 auto* b = In<TButton>(w.Inner, 5, 5, 80, 30);
                 b->OnClick = [=](TPersistent*) { free(); };
                 w.Target = b;
               }),
               [](World& w) { InputDoubleClick(*w.Target, Point(5, 5)); }});
  p.push_back({"ButtonMouseDown", H({
                 auto* b = In<TButton>(w.Inner, 5, 5, 80, 30);
                 b->OnMouseDown = [=](TPersistent*, TMouseButton, TShiftState, int, int) { free(); };
                 w.Target = b;
               }),
               [](World& w) { InputClick(*w.Target, Point(5, 5)); }});
  // OnMouseUp runs as the press ends, at the point where the button also has its click and the
  // mouse capture to settle.
  p.push_back({"ButtonMouseUp", H({
                 auto* b = In<TButton>(w.Inner, 5, 5, 80, 30);
                 b->OnMouseUp = [=](TPersistent*, TMouseButton, TShiftState, int, int) { free(); };
                 w.Target = b;
               }),
               [](World& w) { InputClick(*w.Target, Point(5, 5)); }});
  // Space is a key the button itself acts on, so there is default handling left to do after a
  // key-down handler that has just freed the button.
  p.push_back({"ButtonKeyDown", H({
                 auto* b = In<TButton>(w.Inner, 5, 5, 80, 30);
                 b->OnKeyDown = [=](TPersistent*, WORD&, TShiftState) { free(); };
                 w.Target = b;
               }),
               [](World& w) {
                 static_cast<TWinControl*>(w.Target)->SetFocus();
                 PumpAll();
                 Key(VK_SPACE);
               }});
  // The release of the space bar is what completes a keyboard click, so the handler frees the
  // button in the same message the button needs for that.
  p.push_back({"ButtonKeyUpSpace", H({
                 auto* b = In<TButton>(w.Inner, 5, 5, 80, 30);
                 b->OnKeyUp = [=](TPersistent*, WORD&, TShiftState) { free(); };
                 w.Target = b;
               }),
               [](World& w) {
                 static_cast<TWinControl*>(w.Target)->SetFocus();
                 PumpAll();
                 Key(VK_SPACE);
               }});
  // Check boxes, radio buttons
  p.push_back({"CheckBoxClick", H({
                 auto* b = In<TCheckBox>(w.Inner, 5, 5, 80, 20);
                 b->OnClick = [=](TPersistent*) { free(); };
                 w.Target = b;
               }),
               [](World& w) { InputClick(*w.Target, Point(5, 5)); }});
  p.push_back({"CheckBoxSpace", H({
                 auto* b = In<TCheckBox>(w.Inner, 5, 5, 80, 20);
                 b->OnClick = [=](TPersistent*) { free(); };
                 w.Target = b;
               }),
               [](World& w) {
                 static_cast<TWinControl*>(w.Target)->SetFocus();
                 PumpAll();
                 Key(VK_SPACE);
               }});
  p.push_back({"RadioClick", H({
                 auto* b = In<TRadioButton>(w.Inner, 5, 5, 80, 20);
                 b->OnClick = [=](TPersistent*) { free(); };
                 w.Target = b;
               }),
               [](World& w) { InputClick(*w.Target, Point(5, 5)); }});
  // Sender and target differ here. The first radio button is checked, focused and recorded as the
  // target, while the handler is on the second. The down arrow moves the check from one to the
  // other, and the second button's OnClick then frees the first, which the arrow handling started
  // from.
  p.push_back({"RadioArrow", H({
                 auto* a = In<TRadioButton>(w.Inner, 5, 5, 80, 20);
                 auto* b = In<TRadioButton>(w.Inner, 5, 30, 80, 20);
                 a->SetChecked(true);
                 b->OnClick = [=](TPersistent*) { free(); };
                 w.Target = a;
               }),
               [](World& w) {
                 static_cast<TWinControl*>(w.Target)->SetFocus();
                 PumpAll();
                 Key(VK_DOWN);
               }});
  // Edits
  p.push_back({"EditKeyDownEnter", H({
                 auto* e = In<TEdit>(w.Inner, 5, 5, 80, 24);
                 e->OnKeyDown = [=](TPersistent*, WORD& k, TShiftState) {
                   // Reacting to Enter alone keeps any other key-down from counting as the case
                   // under test.
                   if (k == VK_RETURN) free();
                 };
                 w.Target = e;
               }),
               [](World& w) {
                 static_cast<TWinControl*>(w.Target)->SetFocus();
                 PumpAll();
                 Key(VK_RETURN);
               }});
  p.push_back({"EditKeyPress", H({
                 auto* e = In<TEdit>(w.Inner, 5, 5, 80, 24);
                 e->OnKeyPress = [=](TPersistent*, char16_t&) { free(); };
                 w.Target = e;
               }),
               [](World& w) {
                 static_cast<TWinControl*>(w.Target)->SetFocus();
                 PumpAll();
                 Key('A');
               }});
  // Escape also produces a character, so it reaches OnKeyPress. Unlike a letter it is a key that
  // dialogs use, so the path beyond the edit differs from that of EditKeyPress.
  p.push_back({"EditKeyPressEscape", H({
                 auto* e = In<TEdit>(w.Inner, 5, 5, 80, 24);
                 e->OnKeyPress = [=](TPersistent*, char16_t&) { free(); };
                 w.Target = e;
               }),
               [](World& w) {
                 static_cast<TWinControl*>(w.Target)->SetFocus();
                 PumpAll();
                 Key(VK_ESCAPE);
               }});
  // The letter code doubles as the virtual key of that letter. Typing it changes the text, and
  // OnChange fires from inside the edit's handling of the input.
  p.push_back({"EditChange", H({
                 auto* e = In<TEdit>(w.Inner, 5, 5, 80, 24);
                 e->OnChange = [=](TPersistent*) { free(); };
                 w.Target = e;
               }),
               [](World& w) {
                 static_cast<TWinControl*>(w.Target)->SetFocus();
                 PumpAll();
                 Key('A');
               }});
  // Same input as EditChange, with the case conversion added to the edit's work on the typed text
  // around the change event.
  p.push_back({"EditChangeUpperCase", H({
                 auto* e = In<TEdit>(w.Inner, 5, 5, 80, 24);
                 e->SetCharCase(ecUpperCase);
                 e->OnChange = [=](TPersistent*) { free(); };
                 w.Target = e;
               }),
               [](World& w) {
                 static_cast<TWinControl*>(w.Target)->SetFocus();
                 PumpAll();
                 Key('A');
               }});
  p.push_back({"EditKeyUp", H({
                 auto* e = In<TEdit>(w.Inner, 5, 5, 80, 24);
                 e->OnKeyUp = [=](TPersistent*, WORD&, TShiftState) { free(); };
                 w.Target = e;
               }),
               [](World& w) {
                 static_cast<TWinControl*>(w.Target)->SetFocus();
                 PumpAll();
                 Key('A');
               }});
  p.push_back({"EditMouseDown", H({
                 auto* e = In<TEdit>(w.Inner, 5, 5, 80, 24);
                 e->OnMouseDown = [=](TPersistent*, TMouseButton, TShiftState, int, int) { free(); };
                 w.Target = e;
               }),
               [](World& w) { InputClick(*w.Target, Point(5, 5)); }});
  p.push_back({"EditMouseUp", H({
                 auto* e = In<TEdit>(w.Inner, 5, 5, 80, 24);
                 e->OnMouseUp = [=](TPersistent*, TMouseButton, TShiftState, int, int) { free(); };
                 w.Target = e;
               }),
               [](World& w) { InputClick(*w.Target, Point(5, 5)); }});
  // The text gives the double click a word to act on: the point (10, 8) lies over its beginning.
  // It is set before the handler is hooked.
  p.push_back({"EditDblClick", H({
                 auto* e = In<TEdit>(w.Inner, 5, 5, 80, 24);
                 e->SetText(u"hello world");
                 e->OnDblClick = [=](TPersistent*) { free(); };
                 w.Target = e;
               }),
               [](World& w) { InputDoubleClick(*w.Target, Point(10, 8)); }});
  // Enter is text in a memo, not just a dialog key: after the key-down handler the memo would
  // still insert a line break.
  p.push_back({"MemoKeyDownEnter", H({
                 auto* e = In<TMemo>(w.Inner, 5, 5, 80, 60);
                 e->OnKeyDown = [=](TPersistent*, WORD& k, TShiftState) {
                   if (k == VK_RETURN) free();
                 };
                 w.Target = e;
               }),
               [](World& w) {
                 static_cast<TWinControl*>(w.Target)->SetFocus();
                 PumpAll();
                 Key(VK_RETURN);
               }});
  // The line break that Enter inserts is the change that fires the handler.
  p.push_back({"MemoChange", H({
                 auto* e = In<TMemo>(w.Inner, 5, 5, 80, 60);
                 e->OnChange = [=](TPersistent*) { free(); };
                 w.Target = e;
               }),
               [](World& w) {
                 static_cast<TWinControl*>(w.Target)->SetFocus();
                 PumpAll();
                 Key(VK_RETURN);
               }});
  // Combo boxes
  auto combo = [](World& w, TComboBoxStyle style) {
    // Shared by the rows for both combo styles. It records the target itself and returns the combo
    // so that the caller can hook one event. Item 0 is selected before that, so one step down
    // moves to item 1 and is a real change, while the selection made here fires nothing.
    auto* c = In<TComboBox>(w.Inner, 5, 5, 120, 24);
    c->SetStyle(style);
    for (const char16_t* n : {u"one", u"two", u"three"}) c->Items()->Add(n);
    c->SetItemIndex(0);
    w.Target = c;
    return c;
  };
  // Makes seven rows for each style, 14 in all; the list-only style gets names starting with
  // ComboList. The rows capture style and the combo helper by copy, which they must, since both
  // are gone when the rows run.
  for (TComboBoxStyle style : {csDropDown, csDropDownList}) {
    const bool list = style == csDropDownList;
    p.push_back(
        {list ? "ComboListChangeDown" : "ComboChangeDown",
         [=](World& w, std::function<void()> free) { combo(w, style)->OnChange = [=](TPersistent*) { free(); }; },
         [](World& w) {
           static_cast<TWinControl*>(w.Target)->SetFocus();
           PumpAll();
           Key(VK_DOWN);
         }});
    p.push_back(
        {list ? "ComboListSelectDown" : "ComboSelectDown",
         [=](World& w, std::function<void()> free) { combo(w, style)->OnSelect = [=](TPersistent*) { free(); }; },
         [](World& w) {
           static_cast<TWinControl*>(w.Target)->SetFocus();
           PumpAll();
           Key(VK_DOWN);
         }});
    p.push_back({list ? "ComboListKeyDownEnter" : "ComboKeyDownEnter",
                 [=](World& w, std::function<void()> free) {
                   combo(w, style)->OnKeyDown = [=](TPersistent*, WORD&, TShiftState) { free(); };
                 },
                 [](World& w) {
                   static_cast<TWinControl*>(w.Target)->SetFocus();
                   PumpAll();
                   Key(VK_RETURN);
                 }});
    p.push_back({list ? "ComboListKeyPress" : "ComboKeyPress",
                 [=](World& w, std::function<void()> free) {
                   combo(w, style)->OnKeyPress = [=](TPersistent*, char16_t&) { free(); };
                 },
                 [](World& w) {
                   static_cast<TWinControl*>(w.Target)->SetFocus();
                   PumpAll();
                   // T begins both "two" and "three", so a combo that looks items up by typing has
                   // a match to go on to after the handler.
                   Key('T');
                 }});
    p.push_back({list ? "ComboListEscape" : "ComboEscape",
                 [=](World& w, std::function<void()> free) {
                   combo(w, style)->OnKeyDown = [=](TPersistent*, WORD& k, TShiftState) {
                     // The filter makes Escape the key that frees, so a row for closing or
                     // cancelling is not satisfied by some other key.
                     if (k == VK_ESCAPE) free();
                   };
                 },
                 [](World& w) {
                   static_cast<TWinControl*>(w.Target)->SetFocus();
                   PumpAll();
                   Key(VK_ESCAPE);
                 }});
    p.push_back({list ? "ComboListMouseDown" : "ComboMouseDown",
                 [=](World& w, std::function<void()> free) {
                   combo(w, style)->OnMouseDown = [=](TPersistent*, TMouseButton, TShiftState, int, int) { free(); };
                 },
                 [](World& w) { InputClick(*w.Target, Point(10, 10)); }});
    p.push_back(
        {list ? "ComboListChangeWheel" : "ComboChangeWheel",
         [=](World& w, std::function<void()> free) { combo(w, style)->OnChange = [=](TPersistent*) { free(); }; },
         [](World& w) {
           static_cast<TWinControl*>(w.Target)->SetFocus();
           PumpAll();
           // A delta of -120 is one wheel notch towards the user, which steps down the list from
           // item 0 to item 1. A notch the other way would leave the selection at the first item
           // and fire no change.
           InputMouseWheel(*w.Target, Point(10, 10), -120);
         }});
  }
  // List box
  p.push_back({"ListBoxClickDown", H({
                 auto* l = In<TListBox>(w.Inner, 5, 5, 120, 80);
                 for (const char16_t* n : {u"one", u"two"}) l->Items()->Add(n);
                 l->SetItemIndex(0);
                 l->OnClick = [=](TPersistent*) { free(); };
                 w.Target = l;
               }),
               [](World& w) {
                 static_cast<TWinControl*>(w.Target)->SetFocus();
                 PumpAll();
                 // The selection starts at item 0, so Down moves it to item 1. A list box tells a
                 // selection made by key through OnClick as well, so no mouse is involved in this
                 // row.
                 Key(VK_DOWN);
               }});
  p.push_back({"ListBoxClickMouse", H({
                 auto* l = In<TListBox>(w.Inner, 5, 5, 120, 80);
                 for (const char16_t* n : {u"one", u"two"}) l->Items()->Add(n);
                 l->OnClick = [=](TPersistent*) { free(); };
                 w.Target = l;
               }),
               [](World& w) { InputClick(*w.Target, Point(10, 5)); }});
  // Two presses land on the first item. The first selects it and the second brings OnDblClick, so
  // the list is freed during the second press.
  p.push_back({"ListBoxDblClick", H({
                 auto* l = In<TListBox>(w.Inner, 5, 5, 120, 80);
                 for (const char16_t* n : {u"one", u"two"}) l->Items()->Add(n);
                 l->OnDblClick = [=](TPersistent*) { free(); };
                 w.Target = l;
               }),
               [](World& w) { InputDoubleClick(*w.Target, Point(10, 5)); }});
  // List view
  p.push_back({"ListViewKeyDown", H({
                 auto* v = MakeList(w);
                 v->OnKeyDown = [=](TPersistent*, WORD&, TShiftState) { free(); };
                 w.Target = v;
               }),
               [](World& w) {
                 static_cast<TWinControl*>(w.Target)->SetFocus();
                 PumpAll();
                 Key(VK_DOWN);
               }});
  p.push_back({"ListViewKeyEnter", H({
                 auto* v = MakeList(w);
                 v->OnKeyDown = [=](TPersistent*, WORD&, TShiftState) { free(); };
                 w.Target = v;
               }),
               [](World& w) {
                 static_cast<TWinControl*>(w.Target)->SetFocus();
                 PumpAll();
                 Key(VK_RETURN);
               }});
  // Space acts on the focused item in a list view, so the view has work of its own around the
  // key-press event.
  p.push_back({"ListViewKeyPressSpace", H({
                 auto* v = MakeList(w);
                 v->OnKeyPress = [=](TPersistent*, char16_t&) { free(); };
                 w.Target = v;
               }),
               [](World& w) {
                 static_cast<TWinControl*>(w.Target)->SetFocus();
                 PumpAll();
                 Key(VK_SPACE);
               }});
  // Two key presses, because the first may do no more than settle on the first item. Should the
  // first one already free the view, the second still runs, which is fine as it names no control.
  p.push_back({"ListViewChangeArrow", H({
                 auto* v = MakeList(w);
                 v->OnChange = [=](TPersistent*, TListItem*) { free(); };
                 w.Target = v;
               }),
               [](World& w) {
                 static_cast<TWinControl*>(w.Target)->SetFocus();
                 PumpAll();
                 Key(VK_DOWN);
                 Key(VK_DOWN);
               }});
  // Differs from the row before in the event alone: OnSelectItem tells of an item gaining or
  // losing its selection, so one step of the arrow can fire it more than once.
  p.push_back({"ListViewSelectItemArrow", H({
                 auto* v = MakeList(w);
                 v->OnSelectItem = [=](TPersistent*, TListItem*, bool) { free(); };
                 w.Target = v;
               }),
               [](World& w) {
                 static_cast<TWinControl*>(w.Target)->SetFocus();
                 PumpAll();
                 Key(VK_DOWN);
                 Key(VK_DOWN);
               }});
  // The row's position is looked up in Input, when the form is on screen, not in Make, where the
  // view has not been shown yet.
  p.push_back({"ListViewSelectItemClick", H({
                 auto* v = MakeList(w);
                 v->OnSelectItem = [=](TPersistent*, TListItem*, bool) { free(); };
                 w.Target = v;
               }),
               [](World& w) {
                 auto* v = static_cast<TListView*>(w.Target);
                 InputClick(*v, RowPoint(*v, 1));
               }});
  p.push_back({"ListViewClick", H({
                 auto* v = MakeList(w);
                 v->OnClick = [=](TPersistent*) { free(); };
                 w.Target = v;
               }),
               [](World& w) {
                 auto* v = static_cast<TListView*>(w.Target);
                 InputClick(*v, RowPoint(*v, 1));
               }});
  p.push_back({"ListViewDblClick", H({
                 auto* v = MakeList(w);
                 v->OnDblClick = [=](TPersistent*) { free(); };
                 w.Target = v;
               }),
               [](World& w) {
                 auto* v = static_cast<TListView*>(w.Target);
                 InputDoubleClick(*v, RowPoint(*v, 1));
               }});
  p.push_back({"ListViewMouseDown", H({
                 auto* v = MakeList(w);
                 v->OnMouseDown = [=](TPersistent*, TMouseButton, TShiftState, int, int) { free(); };
                 w.Target = v;
               }),
               [](World& w) {
                 auto* v = static_cast<TListView*>(w.Target);
                 InputClick(*v, RowPoint(*v, 1));
               }});
  p.push_back({"ListViewMouseUp", H({
                 auto* v = MakeList(w);
                 v->OnMouseUp = [=](TPersistent*, TMouseButton, TShiftState, int, int) { free(); };
                 w.Target = v;
               }),
               [](World& w) {
                 auto* v = static_cast<TListView*>(w.Target);
                 InputClick(*v, RowPoint(*v, 1));
               }});
  // EditCaption opens an editor over the second item, and the pump lets it appear and take the
  // focus. Z then goes into the editor, and Enter closes it, which fires OnEdited. The handler
  // thus frees the view while the editor that belongs to it is still closing.
  p.push_back({"ListViewEdited", H({
                 auto* v = MakeList(w);
                 v->OnEdited = [=](TPersistent*, TListItem*, String&) { free(); };
                 w.Target = v;
               }),
               [](World& w) {
                 auto* v = static_cast<TListView*>(w.Target);
                 v->SetFocus();
                 PumpAll();
                 v->Items()->Item(1)->EditCaption();
                 PumpAll();
                 Key('Z');
                 Key(VK_RETURN);
               }});
  p.push_back({"ListViewEditing", H({
                 auto* v = MakeList(w);
                 v->OnEditing = [=](TPersistent*, TListItem*, bool&) { free(); };
                 w.Target = v;
               }),
               [](World& w) {
                 auto* v = static_cast<TListView*>(w.Target);
                 v->SetFocus();
                 PumpAll();
                 v->ItemFocused();
                 InputClick(*v, RowPoint(*v, 1));
                 PumpAll();
                 // The virtual key codes of the function keys are consecutive, so this is F2, the
                 // usual key for editing a label.
                 Key(VK_F1 + 1);
               }});
  // The label edit is ended by a click on the other edit, which takes the focus from the editor,
  // and not by a key. OnEdited therefore runs in the middle of a focus change caused by a control
  // outside the view.
  p.push_back({"ListViewEditedEscapeFocusOut", H({
                 auto* v = MakeList(w);
                 v->OnEdited = [=](TPersistent*, TListItem*, String&) { free(); };
                 w.Target = v;
               }),
               [](World& w) {
                 auto* v = static_cast<TListView*>(w.Target);
                 v->SetFocus();
                 PumpAll();
                 v->Items()->Item(1)->EditCaption();
                 PumpAll();
                 Key('Z');
                 // Other is a raw pointer, valid here because the handler does not run before the
                 // edit ends, and it is this click that ends it. That matters in the runs where
                 // the handler frees the form, and Other with it.
                 InputClick(*w.Other, Point(3, 3));
               }});
  // The point (20, 5) lies in the header, on the one column MakeList adds.
  p.push_back({"ListViewColumnClick", H({
                 auto* v = MakeList(w);
                 v->OnColumnClick = [=](TPersistent*, TListColumn*) { free(); };
                 w.Target = v;
               }),
               [](World& w) { InputClick(*w.Target, Point(20, 5)); }});
  // Tree view
  p.push_back({"TreeChangeArrow", H({
                 auto* t = MakeTree(w);
                 t->SetSelected(t->Items()->GetFirstNode());
                 t->OnChange = [=](TPersistent*, TTreeNode*) { free(); };
                 w.Target = t;
               }),
               [](World& w) {
                 static_cast<TWinControl*>(w.Target)->SetFocus();
                 PumpAll();
                 Key(VK_DOWN);
                 Key(VK_DOWN);
               }});
  // The first node is selected before the handler is hooked, so that the selection made in Make
  // does not already ask OnChanging. The arrow then has a place to start from, and the handler
  // frees the tree before the new selection has been made.
  p.push_back({"TreeChangingArrow", H({
                 auto* t = MakeTree(w);
                 t->SetSelected(t->Items()->GetFirstNode());
                 t->OnChanging = [=](TPersistent*, TTreeNode*, bool&) { free(); };
                 w.Target = t;
               }),
               [](World& w) {
                 static_cast<TWinControl*>(w.Target)->SetFocus();
                 PumpAll();
                 Key(VK_DOWN);
                 Key(VK_DOWN);
               }});
  // Beta is not the first node, so the click changes the selection even if the tree had settled on
  // alpha when it was shown or focused.
  p.push_back({"TreeChangeClick", H({
                 auto* t = MakeTree(w);
                 t->OnChange = [=](TPersistent*, TTreeNode*) { free(); };
                 w.Target = t;
               }),
               [](World& w) {
                 auto* t = static_cast<TTreeView*>(w.Target);
                 InputClick(*t, NodePoint(*t, u"beta"));
               }});
  // OnChanging asks whether the selection may move, so the tree still has the move itself ahead of
  // it when the handler frees it.
  p.push_back({"TreeChangingClick", H({
                 auto* t = MakeTree(w);
                 t->OnChanging = [=](TPersistent*, TTreeNode*, bool&) { free(); };
                 w.Target = t;
               }),
               [](World& w) {
                 auto* t = static_cast<TTreeView*>(w.Target);
                 InputClick(*t, NodePoint(*t, u"beta"));
               }});
  // Selecting alpha inside Input is harmless although the handler is hooked, because that handler
  // listens to expansion alone. Right then opens alpha, which has children, and the handler frees
  // the tree before its branch is open.
  p.push_back({"TreeExpandingRight", H({
                 auto* t = MakeTree(w);
                 t->OnExpanding = [=](TPersistent*, TTreeNode*, bool&) { free(); };
                 w.Target = t;
               }),
               [](World& w) {
                 auto* t = static_cast<TTreeView*>(w.Target);
                 t->SetFocus();
                 t->SetSelected(t->Items()->GetFirstNode());
                 PumpAll();
                 Key(VK_RIGHT);
               }});
  // The same key as the row before, but the handler runs after the branch has opened, when the
  // tree has its nodes and scroll range to bring up to date.
  p.push_back({"TreeExpandedRight", H({
                 auto* t = MakeTree(w);
                 t->OnExpanded = [=](TPersistent*, TTreeNode*) { free(); };
                 w.Target = t;
               }),
               [](World& w) {
                 auto* t = static_cast<TTreeView*>(w.Target);
                 t->SetFocus();
                 t->SetSelected(t->Items()->GetFirstNode());
                 PumpAll();
                 Key(VK_RIGHT);
               }});
  // A double click on a node with children toggles it, so here the expansion happens inside mouse
  // handling. Alpha starts out collapsed.
  p.push_back({"TreeExpandedDblClick", H({
                 auto* t = MakeTree(w);
                 t->OnExpanded = [=](TPersistent*, TTreeNode*) { free(); };
                 w.Target = t;
               }),
               [](World& w) {
                 auto* t = static_cast<TTreeView*>(w.Target);
                 InputDoubleClick(*t, NodePoint(*t, u"alpha"));
               }});
  // Alpha is expanded before the handler is hooked, since Left collapses a node that is open.
  p.push_back({"TreeCollapsingLeft", H({
                 auto* t = MakeTree(w);
                 t->Items()->GetFirstNode()->Expand(false);
                 t->OnCollapsing = [=](TPersistent*, TTreeNode*, bool&) { free(); };
                 w.Target = t;
               }),
               [](World& w) {
                 auto* t = static_cast<TTreeView*>(w.Target);
                 t->SetFocus();
                 t->SetSelected(t->Items()->GetFirstNode());
                 PumpAll();
                 Key(VK_LEFT);
               }});
  p.push_back({"TreeCollapsedLeft", H({
                 auto* t = MakeTree(w);
                 t->Items()->GetFirstNode()->Expand(false);
                 t->OnCollapsed = [=](TPersistent*, TTreeNode*) { free(); };
                 w.Target = t;
               }),
               [](World& w) {
                 auto* t = static_cast<TTreeView*>(w.Target);
                 t->SetFocus();
                 t->SetSelected(t->Items()->GetFirstNode());
                 PumpAll();
                 Key(VK_LEFT);
               }});
  // Starts with alpha open, so the toggle of the double click closes it and fires OnCollapsed
  // rather than OnExpanded.
  p.push_back({"TreeCollapsedDblClick", H({
                 auto* t = MakeTree(w);
                 t->Items()->GetFirstNode()->Expand(false);
                 t->OnCollapsed = [=](TPersistent*, TTreeNode*) { free(); };
                 w.Target = t;
               }),
               [](World& w) {
                 auto* t = static_cast<TTreeView*>(w.Target);
                 InputDoubleClick(*t, NodePoint(*t, u"alpha"));
               }});
  // Mirrors ListViewEdited for a tree: open the editor on the first node, let it take the focus,
  // type a letter, and let Enter close it.
  p.push_back({"TreeEdited", H({
                 auto* t = MakeTree(w);
                 t->OnEdited = [=](TPersistent*, TTreeNode*, String&) { free(); };
                 w.Target = t;
               }),
               [](World& w) {
                 auto* t = static_cast<TTreeView*>(w.Target);
                 t->SetFocus();
                 PumpAll();
                 t->Items()->GetFirstNode()->EditText();
                 PumpAll();
                 Key('Z');
                 Key(VK_RETURN);
               }});
  // The editor is closed by the focus moving to the other edit, so OnEdited runs inside the focus
  // change that the click started.
  p.push_back({"TreeEditedFocusOut", H({
                 auto* t = MakeTree(w);
                 t->OnEdited = [=](TPersistent*, TTreeNode*, String&) { free(); };
                 w.Target = t;
               }),
               [](World& w) {
                 auto* t = static_cast<TTreeView*>(w.Target);
                 t->SetFocus();
                 PumpAll();
                 t->Items()->GetFirstNode()->EditText();
                 PumpAll();
                 Key('Z');
                 InputClick(*w.Other, Point(3, 3));
               }});
  // The node must be selected before the key is sent, because the key edits the selected node.
  // OnEditing asks first, so the handler frees the tree before an editor exists.
  p.push_back({"TreeEditingF2", H({
                 auto* t = MakeTree(w);
                 t->OnEditing = [=](TPersistent*, TTreeNode*, bool&) { free(); };
                 w.Target = t;
               }),
               [](World& w) {
                 auto* t = static_cast<TTreeView*>(w.Target);
                 t->SetFocus();
                 t->SetSelected(t->Items()->GetFirstNode());
                 PumpAll();
                 Key(VK_F1 + 1);
               }});
  p.push_back({"TreeKeyDownEnter", H({
                 auto* t = MakeTree(w);
                 t->OnKeyDown = [=](TPersistent*, WORD&, TShiftState) { free(); };
                 w.Target = t;
               }),
               [](World& w) {
                 static_cast<TWinControl*>(w.Target)->SetFocus();
                 PumpAll();
                 Key(VK_RETURN);
               }});
  p.push_back({"TreeMouseDown", H({
                 auto* t = MakeTree(w);
                 t->OnMouseDown = [=](TPersistent*, TMouseButton, TShiftState, int, int) { free(); };
                 w.Target = t;
               }),
               [](World& w) {
                 auto* t = static_cast<TTreeView*>(w.Target);
                 InputClick(*t, NodePoint(*t, u"beta"));
               }});
  p.push_back({"TreeMouseUp", H({
                 auto* t = MakeTree(w);
                 t->OnMouseUp = [=](TPersistent*, TMouseButton, TShiftState, int, int) { free(); };
                 w.Target = t;
               }),
               [](World& w) {
                 auto* t = static_cast<TTreeView*>(w.Target);
                 InputClick(*t, NodePoint(*t, u"beta"));
               }});
  // Gamma has no children, so the double click does not expand or collapse anything and the event
  // is tested by itself.
  p.push_back({"TreeDblClick", H({
                 auto* t = MakeTree(w);
                 t->OnDblClick = [=](TPersistent*) { free(); };
                 w.Target = t;
               }),
               [](World& w) {
                 auto* t = static_cast<TTreeView*>(w.Target);
                 InputDoubleClick(*t, NodePoint(*t, u"gamma"));
               }});
  // Focus changes
  p.push_back({"EditExitTab", H({
                 auto* e = In<TEdit>(w.Inner, 5, 5, 80, 24);
                 e->SetTabOrder(0);
                 e->OnExit = [=](TPersistent*) { free(); };
                 w.Target = e;
               }),
               [](World& w) {
                 static_cast<TWinControl*>(w.Target)->SetFocus();
                 PumpAll();
                 Key(VK_TAB);
               }});
  // The click lands on the other edit, so the target is freed while the focus is on its way to a
  // control that may outlive it. In the runs that free the form, the control receiving the focus
  // goes as well.
  p.push_back({"EditExitClick", H({
                 auto* e = In<TEdit>(w.Inner, 5, 5, 80, 24);
                 e->OnExit = [=](TPersistent*) { free(); };
                 w.Target = e;
               }),
               [](World& w) {
                 static_cast<TWinControl*>(w.Target)->SetFocus();
                 PumpAll();
                 InputClick(*w.Other, Point(3, 3));
               }});
  // Focus is put on the other edit first, so that the click has to bring it into the target. If
  // showing the form has already focused the target, its handler has run by then and the test body
  // skips this input.
  p.push_back({"EditEnterClick", H({
                 auto* e = In<TEdit>(w.Inner, 5, 5, 80, 24);
                 e->OnEnter = [=](TPersistent*) { free(); };
                 w.Target = e;
               }),
               [](World& w) {
                 w.Other->SetFocus();
                 PumpAll();
                 InputClick(*w.Target, Point(3, 3));
               }});
  // Starts from the other edit and presses Tab twice. The second press is sent whatever the first
  // one did, even if it already freed the target.
  p.push_back({"EditEnterTab", H({
                 auto* e = In<TEdit>(w.Inner, 5, 5, 80, 24);
                 e->OnEnter = [=](TPersistent*) { free(); };
                 w.Target = e;
               }),
               [](World& w) {
                 w.Other->SetFocus();
                 PumpAll();
                 Key(VK_TAB);
                 Key(VK_TAB);
               }});
  p.push_back({"ButtonExitClickOther", H({
                 auto* b = In<TButton>(w.Inner, 5, 5, 80, 30);
                 b->OnExit = [=](TPersistent*) { free(); };
                 w.Target = b;
               }),
               [](World& w) {
                 static_cast<TWinControl*>(w.Target)->SetFocus();
                 PumpAll();
                 InputClick(*w.Other, Point(3, 3));
               }});
  p.push_back({"ListViewExitClickOther", H({
                 auto* v = MakeList(w);
                 v->OnExit = [=](TPersistent*) { free(); };
                 w.Target = v;
               }),
               [](World& w) {
                 static_cast<TWinControl*>(w.Target)->SetFocus();
                 PumpAll();
                 InputClick(*w.Other, Point(3, 3));
               }});
  // The press does two things to the tree, taking the focus and choosing a node. OnEnter belongs
  // to the first, so the tree is freed before it can go on with the second.
  p.push_back({"TreeEnterClick", H({
                 auto* t = MakeTree(w);
                 t->OnEnter = [=](TPersistent*) { free(); };
                 w.Target = t;
               }),
               [](World& w) {
                 w.Other->SetFocus();
                 PumpAll();
                 auto* t = static_cast<TTreeView*>(w.Target);
                 InputClick(*t, NodePoint(*t, u"beta"));
               }});
  p.push_back({"ComboExitClickOther", H({
                 auto* c = In<TComboBox>(w.Inner, 5, 5, 120, 24);
                 c->OnExit = [=](TPersistent*) { free(); };
                 w.Target = c;
               }),
               [](World& w) {
                 static_cast<TWinControl*>(w.Target)->SetFocus();
                 PumpAll();
                 InputClick(*w.Other, Point(3, 3));
               }});
  p.push_back({"PanelMouseDown", H({
                 auto* q = In<TPanel>(w.Inner, 5, 5, 80, 30);
                 q->OnMouseDown = [=](TPersistent*, TMouseButton, TShiftState, int, int) { free(); };
                 w.Target = q;
               }),
               [](World& w) { InputClick(*w.Target, Point(5, 5)); }});
  p.push_back({"PanelClick", H({
                 auto* q = In<TPanel>(w.Inner, 5, 5, 80, 30);
                 q->OnClick = [=](TPersistent*) { free(); };
                 w.Target = q;
               }),
               [](World& w) { InputClick(*w.Target, Point(5, 5)); }});
  p.push_back({"PanelRightMouseUp", H({
                 auto* q = In<TPanel>(w.Inner, 5, 5, 80, 30);
                 q->OnMouseUp = [=](TPersistent*, TMouseButton, TShiftState, int, int) { free(); };
                 w.Target = q;
               }),
               [](World& w) { InputClick(*w.Target, Point(5, 5), mbRight); }});
  // A label has no window of its own: its mouse events are passed on by the panel it lies in, so
  // the sender can go while the window that received the message stays.
  p.push_back({"LabelClick", H({
                 auto* q = In<TLabel>(w.Inner, 5, 5, 80, 30);
                 q->SetCaption(u"label");
                 q->OnClick = [=](TPersistent*) { free(); };
                 w.Target = q;
               }),
               [](World& w) { InputClick(*w.Target, Point(5, 5)); }});
  p.push_back({"ImageDblClick", H({
                 auto* q = In<TImage>(w.Inner, 5, 5, 80, 30);
                 q->OnDblClick = [=](TPersistent*) { free(); };
                 w.Target = q;
               }),
               [](World& w) { InputDoubleClick(*w.Target, Point(5, 5)); }});
  p.push_back({"ImageMouseUp", H({
                 auto* q = In<TImage>(w.Inner, 5, 5, 80, 30);
                 q->OnMouseUp = [=](TPersistent*, TMouseButton, TShiftState, int, int) { free(); };
                 w.Target = q;
               }),
               [](World& w) { InputClick(*w.Target, Point(5, 5)); }});
  // The target is an edit, focused because the wheel follows the focus. Its handler leaves the
  // flag that marks the wheel as handled untouched, so default handling would follow.
  p.push_back({"ImageMouseWheel", H({
                 auto* e = In<TEdit>(w.Inner, 5, 5, 80, 24);
                 e->OnMouseWheel = [=](TPersistent*, TShiftState, int, TPoint, bool&) { free(); };
                 w.Target = e;
               }),
               [](World& w) {
                 static_cast<TWinControl*>(w.Target)->SetFocus();
                 PumpAll();
                 InputMouseWheel(*w.Target, Point(5, 5), -120);
               }});
  // A scroll box scrolls by the wheel its handler left unhandled; the focused edit in it hands
  // the wheel on to it.
  p.push_back({"ScrollBoxMouseWheel", H({
                 auto* box = In<TScrollBox>(w.Inner, 5, 5, 150, 100);
                 In<TEdit>(box, 0, 0, 100, 24);
                 In<TPanel>(box, 0, 30, 100, 400);
                 box->OnMouseWheel = [=](TPersistent*, TShiftState, int, TPoint, bool&) { free(); };
                 w.Target = box;
               }),
               [](World& w) {
                 // Controls(0) is the edit because Make put it into the box before the panel;
                 // changing that order would focus the panel instead. The panel reaches down to 30
                 // + 400 = 430 in a box 100 high, so there is something to scroll.
                 auto* edit = static_cast<TWinControl*>(static_cast<TWinControl*>(w.Target)->Controls(0));
                 edit->SetFocus();
                 PumpAll();
                 // The wheel is aimed at the edit and has to travel up to the box, whose handler
                 // may then free the edit it came from too.
                 InputMouseWheel(*edit, Point(5, 5), -120);
               }});
  // Page control, up-down and splitter: the control's own key and mouse handling goes on after
  // the handler it fired.
  auto pages = [](World& w) {
    // Builds three pages and shows the first, before any handler is hooked, so Right moves from
    // page 0 to page 1. The sheets get the page control's owner, which is the form, so they have
    // to go with the page control as its children.
    auto* c = In<TPageControl>(w.Inner, 5, 5, 200, 120);
    for (const char16_t* caption : {u"First", u"Second", u"Third"}) {
      auto* sheet = new TTabSheet(c->Owner());
      sheet->SetPageControl(c);
      sheet->SetCaption(caption);
    }
    c->SetActivePageIndex(0);
    return c;
  };
  // Returns an Input function for rows that need no more than a focused target and one key. The
  // key is captured by copy because the function runs long after this call has returned.
  auto focusAnd = [](WORD key) {
    return [key](World& w) {
      static_cast<TWinControl*>(w.Target)->SetFocus();
      PumpAll();
      Key(key);
    };
  };
  p.push_back({"PageControlKeyDownRight", H({
                 auto* c = pages(w);
                 c->OnKeyDown = [=](TPersistent*, WORD&, TShiftState) { free(); };
                 w.Target = c;
               }),
               focusAnd(VK_RIGHT)});
  // OnChanging runs while the first page is still the active one, so the page control is freed
  // halfway through the switch, with the next page chosen but not yet shown.
  p.push_back({"PageControlChangingRight", H({
                 auto* c = pages(w);
                 c->OnChanging = [=](TPersistent*, bool&) { free(); };
                 w.Target = c;
               }),
               focusAnd(VK_RIGHT)});
  p.push_back({"PageControlChangeRight", H({
                 auto* c = pages(w);
                 c->OnChange = [=](TPersistent*) { free(); };
                 w.Target = c;
               }),
               focusAnd(VK_RIGHT)});
  // Position 50 leaves room to step either way, so a step up is a real change and not one cut off
  // at the end of the range.
  auto upDown = [](World& w) {
    auto* u = In<TUpDown>(w.Inner, 5, 5, 17, 40);
    u->SetPosition(50);
    return u;
  };
  p.push_back({"UpDownMouseDown", H({
                 auto* u = upDown(w);
                 u->OnMouseDown = [=](TPersistent*, TMouseButton, TShiftState, int, int) { free(); };
                 w.Target = u;
               }),
               [](World& w) { InputClick(*w.Target, Point(8, 5)); }});
  // The control is 17 wide and 40 high, so (8, 5) lies in its upper half, on the button that steps
  // up. The handler is asked before the position changes.
  p.push_back({"UpDownChangingClick", H({
                 auto* u = upDown(w);
                 u->OnChanging = [=](TPersistent*, bool&) { free(); };
                 w.Target = u;
               }),
               [](World& w) { InputClick(*w.Target, Point(8, 5)); }});
  p.push_back({"UpDownClickClick", H({
                 auto* u = upDown(w);
                 u->OnClick = [=](TPersistent*, TUDBtnType) { free(); };
                 w.Target = u;
               }),
               [](World& w) { InputClick(*w.Target, Point(8, 5)); }});
  // The up-down steps by keys once it holds the focus, and shows each step in its associate.
  p.push_back({"UpDownKeyDownUp", H({
                 auto* u = upDown(w);
                 u->OnKeyDown = [=](TPersistent*, WORD&, TShiftState) { free(); };
                 w.Target = u;
               }),
               focusAnd(VK_UP)});
  p.push_back({"UpDownChangingUp", H({
                 auto* u = upDown(w);
                 u->OnChanging = [=](TPersistent*, bool&) { free(); };
                 w.Target = u;
               }),
               focusAnd(VK_UP)});
  // The handler is on the edit that shows the number, while the target is the up-down. The
  // association is made before the handler is hooked, so text written on linking the two does not
  // fire it. The click then steps the position, the new number is written to the edit, and its
  // OnChange frees the up-down from inside its own step.
  p.push_back({"UpDownAssociateChangeClick", H({
                 auto* u = upDown(w);
                 auto* shown = In<TEdit>(w.Inner, 30, 5, 60, 24);
                 u->SetAssociate(shown);
                 shown->OnChange = [=](TPersistent*) { free(); };
                 w.Target = u;
               }),
               [](World& w) { InputClick(*w.Target, Point(8, 5)); }});
  // The track bar and the date picker: the widget's own step goes on after the change it told.
  p.push_back({"TrackBarChangeRight", H({
                 auto* t = In<TTrackBar>(w.Inner, 5, 5, 150, 30);
                 t->OnChange = [=](TPersistent*) { free(); };
                 w.Target = t;
               }),
               focusAnd(VK_RIGHT)});
  // The thumb starts at the left end of a bar 150 wide, so a click at x = 120 lies well to its
  // right and moves it.
  p.push_back({"TrackBarChangeClick", H({
                 auto* t = In<TTrackBar>(w.Inner, 5, 5, 150, 30);
                 t->OnChange = [=](TPersistent*) { free(); };
                 w.Target = t;
               }),
               [](World& w) { InputClick(*w.Target, Point(120, 10)); }});
  // The check box sits at the left edge of the picker, and y = 12 is the middle of its height of
  // 24. Ticking it changes the value without opening the calendar.
  p.push_back({"DatePickerCheckClick", H({
                 auto* d = In<TDateTimePicker>(w.Inner, 5, 5, 150, 24);
                 d->SetShowCheckbox(true);
                 d->OnChange = [=](TPersistent*) { free(); };
                 w.Target = d;
               }),
               [](World& w) { InputClick(*w.Target, Point(6, 12)); }});
  // The panel takes the left 80 pixels and the splitter the 5 beside it, both aligned left, so the
  // splitter has a neighbour to resize. The handler is hooked by the caller.
  auto splitter = [](World& w) {
    auto* side = In<TPanel>(w.Inner, 0, 0, 80, 100);
    side->SetAlign(alLeft);
    auto* s = In<TSplitter>(w.Inner, 80, 0, 5, 100);
    s->SetAlign(alLeft);
    return s;
  };
  // A drag of 20 pixels to the right, from x = 2 to x = 22, in three inputs that each dereference
  // the target. The guard is asked again before the move and before the release, because the press
  // or the move may already have fired the handler. The move passes ssLeft to say that the button
  // is held.
  auto drag = [](World& w) {
    TGuard<TControl> target(w.Target);
    InputMouseDown(*w.Target, mbLeft, Point(2, 20));
    if (target) InputMouseMove(*w.Target, Point(22, 20), {ssLeft});
    if (target) InputMouseUp(*w.Target, mbLeft, Point(22, 20));
  };
  p.push_back({"SplitterMouseDown", H({
                 auto* s = splitter(w);
                 s->OnMouseDown = [=](TPersistent*, TMouseButton, TShiftState, int, int) { free(); };
                 w.Target = s;
               }),
               drag});
  p.push_back({"SplitterMouseUp", H({
                 auto* s = splitter(w);
                 s->OnMouseUp = [=](TPersistent*, TMouseButton, TShiftState, int, int) { free(); };
                 w.Target = s;
               }),
               drag});
  // A move can come more than once in a drag, so with Release, which lets the splitter live a
  // little longer, the handler may be called again.
  p.push_back({"SplitterMouseMove", H({
                 auto* s = splitter(w);
                 s->OnMouseMove = [=](TPersistent*, TShiftState, int, int) { free(); };
                 w.Target = s;
               }),
               drag});
  // Needs a drag that really changes the position, since OnMoved tells that the splitter has been
  // moved.
  p.push_back({"SplitterMoved", H({
                 auto* s = splitter(w);
                 s->OnMoved = [=](TPersistent*) { free(); };
                 w.Target = s;
               }),
               drag});
  return p;
}

// Nests Inner in an unnamed middle panel in Outer in the form, with a second edit beside them. The
// order matters: guards on the form and Outer come first, then Make hooks the handler, then the
// target is guarded, and after that the form is shown, as showing it may already fire the handler.
TEST_P(FreeOnKeyAndMouse, TheControlGoesQuietly) {
  // Copies the row, because the vector is a temporary that dies at the end of this statement and a
  // reference into it would dangle.
  const TProbe probe = Probes()[static_cast<size_t>(std::get<0>(GetParam()))];
  const TFree how = static_cast<TFree>(std::get<1>(GetParam()));
  auto* form = new TForm(nullptr);
  form->SetBounds(0, 0, 400, 300);
  World w;
  w.Form = form;
  w.Outer = new TPanel(form);
  w.Outer->SetParent(form);
  w.Outer->SetBounds(0, 0, 300, 250);
  auto* mid = new TPanel(form);
  mid->SetParent(w.Outer);
  mid->SetBounds(5, 5, 290, 240);
  w.Inner = new TPanel(form);
  w.Inner->SetParent(mid);
  w.Inner->SetBounds(5, 5, 280, 200);
  auto* other = new TEdit(form);
  other->SetParent(form);
  // Outer ends at x = 300 and this edit starts at 310, so a click on it hits nothing in the
  // panels, and it survives the freeing of any of them.
  other->SetBounds(310, 10, 80, 24);
  w.Other = other;
  int fired = 0;
  TGuard<TForm> formGuard(form);
  TGuard<TPanel> outer(w.Outer);
  World* pw = &w;
  // Reads the victim through a pointer at the time of the call, since Make has not set the target
  // yet when this callback is created. The first call alone frees; later ones would follow
  // pointers that may dangle. They are still counted: with Release the control lives on for a
  // while and can fire again, which is why the check below asks for at least one call.
  probe.Make(w, [pw, how, &fired, &formGuard] {
    ++fired;
    if (fired > 1) return;
    switch (how) {
      case frDelete: delete pw->Target; break;
      case frRelease: pw->Target->Release(); break;
      case frDeleteOuter: delete pw->Outer; break;
      case frReleaseOuter: pw->Outer->Release(); break;
      case frDeleteForm: delete pw->Form; break;
      case frReleaseForm: pw->Form->Release(); break;
    }
  });
  // Must follow Make, which sets the target, and must precede Show, after which the target may be
  // gone.
  TGuard<TControl> target(w.Target);
  form->Show();
  PumpAll();
  if (target) probe.Input(w);  // a handler the showing fired may have freed it already
  // Released controls are freed by the message loop and not by the call itself, so the checks wait
  // for ten passes in all.
  PumpAll();
  PumpAll();
  EXPECT_GE(fired, 1) << probe.Name << " handler never fired";
  // If the handler did not run, nothing was freed, and the checks below would add failures that
  // hide the real one.
  if (fired >= 1) {
    EXPECT_FALSE(target) << probe.Name;
    // The panel and the form are checked in the cases that free them. The target is checked in
    // every case, as it goes with either.
    if (how == frDeleteOuter || how == frReleaseOuter) {
      EXPECT_FALSE(outer);
    }
    if (how == frDeleteForm || how == frReleaseForm) {
      EXPECT_FALSE(formGuard);
    }
  }
  // The form was made without an owner, so the test deletes it here unless the handler has done
  // so.
  if (formGuard) delete formGuard.Get();
  // Handles what the deleted windows left in the queue inside this test, so that an error there
  // counts against this case and not the next.
  PumpAll();
}

// The cases of the table that go through the lists, trees, combo boxes, edits and buttons.
// Names separated by spaces.
const char* const kCases =
    "ButtonSpace ButtonKeyDown ButtonKeyUpSpace CheckBoxSpace EditKeyDownEnter EditKeyPress EditKeyPressEscape "
    "EditChange EditChangeUpperCase EditKeyUp EditDblClick MemoKeyDownEnter MemoChange ComboChangeDown "
    "ComboKeyDownEnter ComboKeyPress ComboEscape ComboListChangeDown ComboListKeyDownEnter ComboListKeyPress "
    "ComboListEscape ListBoxClickDown ListBoxDblClick ListViewKeyDown ListViewKeyEnter ListViewKeyPressSpace "
    "ListViewChangeArrow ListViewSelectItemArrow ListViewDblClick ListViewColumnClick TreeChangingArrow "
    "TreeExpandingRight TreeExpandedRight TreeCollapsingLeft TreeCollapsedLeft TreeCollapsedDblClick "
    "TreeExpandedDblClick TreeKeyDownEnter TreeDblClick ButtonExitClickOther";
// The cases whose handler already fires as the form is shown (their control is the first the form
// focuses): Show must leave the form its handler freed alone; the input afterwards finds nothing.
const char* const kFocusAndPressCases = "RadioClick EditEnterTab EditEnterClick";

// The list's and tree's cases that go through the mouse, a label edit or the focus.
const char* const kListAndTreeCases =
    "ListViewSelectItemClick ListViewClick ListViewMouseDown ListViewMouseUp ListViewEdited "
    "ListViewEditedEscapeFocusOut ListViewExitClickOther TreeChangeClick TreeChangingClick TreeEdited "
    "TreeEditedFocusOut TreeMouseDown TreeMouseUp TreeEnterClick";

// Turns a list of names into row indexes, in the order of the table and not of the list. Both
// sides are padded with spaces so that whole names match: TreeEdited is the start of
// TreeEditedFocusOut, but " TreeEdited " is not found in " TreeEditedFocusOut ". A listed name
// that matches no row adds nothing and raises no error, so the spelling must agree exactly.
std::vector<int> Chosen(const std::string& names) {
  std::vector<int> out;
  const auto all = Probes();
  for (size_t i = 0; i < all.size(); ++i)
    if ((" " + names + " ").find(" " + std::string(all[i].Name) + " ") != std::string::npos)
      out.push_back(static_cast<int>(i));
  return out;
}

// Joins the row's name and the way of freeing, as in ButtonSpace_deleteOuter. Test names must be
// unique and may hold letters, digits and underscores, which restricts what both parts can
// contain.
std::string CaseName(const testing::TestParamInfo<std::tuple<int, int>>& info) {
  return std::string(Probes()[static_cast<size_t>(std::get<0>(info.param))].Name) + "_" +
         kFreeNames[std::get<1>(info.param)];
}

// The 40 names by three direct deletes make 120 tests, in which the object goes while its handler
// is still running.
INSTANTIATE_TEST_SUITE_P(Delete, FreeOnKeyAndMouse,
                         testing::Combine(testing::ValuesIn(Chosen(kCases)),
                                          testing::Values(frDelete, frDeleteOuter, frDeleteForm)),
                         CaseName);
// The same rows with Release, where the object outlives the handler and goes in the message loop.
// Listing the values is needed because the two kinds alternate in TFree.
INSTANTIATE_TEST_SUITE_P(Release, FreeOnKeyAndMouse,
                         testing::Combine(testing::ValuesIn(Chosen(kCases)),
                                          testing::Values(frRelease, frReleaseOuter, frReleaseForm)),
                         CaseName);
// Range excludes its end, so 0 to 6 gives the six values of TFree from frDelete to frReleaseForm;
// three rows make 18 tests.
INSTANTIATE_TEST_SUITE_P(FocusAndPress, FreeOnKeyAndMouse,
                         testing::Combine(testing::ValuesIn(Chosen(kFocusAndPressCases)), testing::Range(0, 6)),
                         CaseName);

// The page control's, up-down's and splitter's own key and mouse paths.
const char* const kPagesAndStepsCases =
    "PageControlKeyDownRight PageControlChangingRight PageControlChangeRight UpDownMouseDown UpDownChangingClick "
    "UpDownClickClick UpDownKeyDownUp UpDownChangingUp UpDownAssociateChangeClick SplitterMouseDown SplitterMouseUp "
    "SplitterMouseMove SplitterMoved TrackBarChangeRight TrackBarChangeClick DatePickerCheckClick";

// Sixteen rows by six ways of freeing, 96 tests.
INSTANTIATE_TEST_SUITE_P(PagesAndSteps, FreeOnKeyAndMouse,
                         testing::Combine(testing::ValuesIn(Chosen(kPagesAndStepsCases)), testing::Range(0, 6)),
                         CaseName);

// The wheel's cases: the control's own scrolling goes on after the handler it fired.
const char* const kWheelCases = "ImageMouseWheel ScrollBoxMouseWheel";

INSTANTIATE_TEST_SUITE_P(Wheel, FreeOnKeyAndMouse,
                         testing::Combine(testing::ValuesIn(Chosen(kWheelCases)), testing::Range(0, 6)), CaseName);

// Fourteen rows by six ways of freeing, 84 tests.
INSTANTIATE_TEST_SUITE_P(ListAndTree, FreeOnKeyAndMouse,
                         testing::Combine(testing::ValuesIn(Chosen(kListAndTreeCases)), testing::Range(0, 6)),
                         CaseName);

}  // namespace
