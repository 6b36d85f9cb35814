// A released control waiting to be freed takes no input by any route: Enter to a default
// button, Escape to a cancel button, Alt with its access key or a label's, a short cut of its
// popup menu, Tab onto it, a drag dropped on it. The person gives the input while the handler that released
// the control still serves messages (here: F5 in an edit). Run under ASan.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>

#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/ShortCuts.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/platform/vcl/support/StdControlsFixture.h"

namespace {

// An edit inside a panel, with the focus; the control under test goes elsewhere on the form.
struct World {
  TForm* Form = nullptr;
  TPanel* Holder = nullptr;
  TEdit* Edit = nullptr;
  TControl* DragSource = nullptr;
  TControl* Released = nullptr;
  int Reached = 0;  // how often the input reached the released control
};

struct TInputCase {
  const char* Name;
  // Makes the control under test, counting in w.Reached; returns the control to release.
  std::function<TControl*(World& w)> Make;
  std::function<void(World& w)> Input;
};

template <class C>
C* OnForm(World& w, int left, int top) {
  auto* control = new C(w.Form);
  control->SetParent(w.Form);
  control->SetBounds(left, top, 100, 40);
  return control;
}

TButton* CountingButton(World& w) {
  auto* button = OnForm<TButton>(w, 10, 150);
  button->OnClick = [&w](TPersistent*) { ++w.Reached; };
  return button;
}

void Drag(TControl& from, TControl& to) {
  InputMouseMove(from, TPoint(10, 10));
  InputMouseDown(from, mbLeft, TPoint(10, 10));
  InputMouseMove(from, TPoint(30, 20));
  InputMouseMove(to, TPoint(20, 20));
  InputMouseMove(to, TPoint(25, 22));
  InputMouseUp(to, mbLeft, TPoint(25, 22));
}

const TInputCase kInputCases[] = {
    {"EnterToADefaultButton",
     [](World& w) -> TControl* {
       auto* button = CountingButton(w);
       button->SetDefault(true);
       return button;
     },
     [](World&) { InputKey(VK_RETURN); }},
    {"EscapeToACancelButton",
     [](World& w) -> TControl* {
       auto* button = CountingButton(w);
       button->SetCancel(true);
       return button;
     },
     [](World&) { InputKey(VK_ESCAPE); }},
    {"AltWithTheAccessKeyOfItsCaption",
     [](World& w) -> TControl* {
       auto* button = CountingButton(w);
       button->SetCaption(u"&Go");
       return button;
     },
     [](World&) { InputKey('G', {ssAlt}); }},
    {"AltWithTheAccessKeyOfALabelFocusingIt",
     [](World& w) -> TControl* {
       auto* label = OnForm<TLabel>(w, 10, 150);
       label->SetCaption(u"&Name");
       auto* target = OnForm<TEdit>(w, 120, 150);
       target->OnEnter = [&w](TPersistent*) { ++w.Reached; };
       label->SetFocusControl(target);
       return target;
     },
     [](World&) { InputKey('N', {ssAlt}); }},
    {"AShortCutOfItsPopupMenu",
     [](World& w) -> TControl* {
       auto* menu = new TPopupMenu(w.Form);
       auto* item = new TMenuItem(menu);
       item->SetCaption(u"Erase");
       item->SetShortCut(ShortCut('K', {ssCtrl}));
       item->OnClick = [&w](TPersistent*) { ++w.Reached; };
       menu->Items()->Add(item);
       w.Holder->SetPopupMenu(menu);
       return w.Holder;
     },
     [](World&) { InputKey('K', {ssCtrl}); }},
    {"TabOntoIt",
     [](World& w) -> TControl* {
       auto* next = OnForm<TEdit>(w, 10, 200);
       next->OnEnter = [&w](TPersistent*) { ++w.Reached; };
       return next;
     },
     [](World&) { InputKey(VK_TAB); }},
    {"ADragDroppedOnIt",
     [](World& w) -> TControl* {
       auto* source = OnForm<TPanel>(w, 10, 150);
       source->SetDragMode(dmAutomatic);
       w.DragSource = source;
       auto* target = OnForm<TPanel>(w, 200, 150);
       target->OnDragOver = [&w](TPersistent*, TPersistent*, int, int, TDragState, bool& accept) {
         ++w.Reached;
         accept = true;
       };
       target->OnDragDrop = [&w](TPersistent*, TPersistent*, int, int) { ++w.Reached; };
       return target;
     },
     [](World& w) { Drag(*w.DragSource, *w.Released); }},
};

class ReleasedTakesNoInput : public StdControls, public testing::WithParamInterface<int> {};

TEST_P(ReleasedTakesNoInput, TheInputDoesNotReachIt) {
  const TInputCase& input = kInputCases[GetParam()];
  World w;
  w.Form = Form.get();
  w.Holder = Place<TPanel>(0, 0, 200, 100);
  w.Edit = new TEdit(Form.get());
  w.Edit->SetParent(w.Holder);
  w.Edit->SetBounds(5, 5, 100, 24);
  TControl* released = input.Make(w);
  w.Released = released;
  TGuard<TControl> guard(released);
  Focus(*w.Edit);
  int served = 0;
  w.Edit->OnKeyDown = [&](TPersistent*, WORD& key, TShiftState) {
    if (key != VK_F5 || served++) return;
    key = 0;
    released->Release();
    input.Input(w);
    for (int i = 0; i < 5; ++i) Application->ProcessMessages();
  };
  InputKey(VK_F5);
  Pump();
  EXPECT_EQ(served, 1) << input.Name;
  EXPECT_EQ(w.Reached, 0) << input.Name << ": the input reached a released control";
  EXPECT_FALSE(guard) << input.Name;
}

INSTANTIATE_TEST_SUITE_P(Routes, ReleasedTakesNoInput, testing::Range(0, static_cast<int>(std::size(kInputCases))),
                         [](const testing::TestParamInfo<int>& info) { return kInputCases[info.param].Name; });

}  // namespace
