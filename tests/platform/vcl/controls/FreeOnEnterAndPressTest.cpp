// A focus change, a press or a wheel turn whose handler frees its control, the panel holding it
// or the form ends quietly (run under ASan; one case a test, as ASan stops at the first error).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <tuple>

#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"

namespace {

// Gives one synthetic input to a control whose handler deletes that control, a panel three levels
// above it, or the whole form, then checks that the handler ran once and the control is gone. A
// table row has two halves: one builds the target and hooks the free callback, the other drives
// the input. The test body builds the windows, pumps messages around the input and watches the
// target and form through guards, because the raw pointers in the scene dangle after a delete.
enum TGoing { gnControl, gnOuterPanel, gnForm };

// Nothing resets these raw pointers when the handler deletes something, so after the input only
// guards can tell what still exists.
struct TPressScene {
  TForm* Form = nullptr;
  TPanel* Outer = nullptr;
  TPanel* Inner = nullptr;
  TWinControl* Target = nullptr;
  TEdit* Other = nullptr;
};

using TFreeHook = std::function<void()>;

struct TPressCase {
  const char* Name;
  std::function<TWinControl*(TPanel* inner, TFreeHook free)> Make;
  std::function<void(TPressScene&)> Input;
};

// Five passes with a pause after each, so messages posted by earlier ones are handled too.
void PumpAWhile() {
  for (int i = 0; i < 5; ++i) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// The owner is the parent's own owner if it has one, so everything below the form belongs to the
// form, and deleting a panel takes its children through parentage alone.
template <class C>
C* PutIn(TWinControl* parent, int height) {
  auto* control = new C(parent->Owner() ? parent->Owner() : parent);
  control->SetParent(parent);
  control->SetBounds(5, 5, 120, height);
  return control;
}

TListBox* ListIn(TPanel* inner) {
  auto* list = PutIn<TListBox>(inner, 80);
  for (const char16_t* line : {u"one", u"two"}) list->Items()->Add(line);
  return list;
}

const TPressCase kPressCases[] = {
    {"EditOnEnterByTab",
     [](TPanel* inner, TFreeHook free) {
       auto* edit = PutIn<TEdit>(inner, 24);
       edit->OnEnter = [free](TPersistent*) { free(); };
       return edit;
     },
     [](TPressScene& scene) {
       // Focus starts outside the target, so the Tab has to move it in for OnEnter to fire.
       scene.Other->SetFocus();
       PumpAWhile();
       InputKey(VK_TAB);
     }},
    {"EditOnExitByTab",
     [](TPanel* inner, TFreeHook free) {
       auto* edit = PutIn<TEdit>(inner, 24);
       edit->OnExit = [free](TPersistent*) { free(); };
       return edit;
     },
     [](TPressScene& scene) {
       scene.Target->SetFocus();
       PumpAWhile();
       InputKey(VK_TAB);
     }},
    {"EditOnMouseDown",
     [](TPanel* inner, TFreeHook free) {
       auto* edit = PutIn<TEdit>(inner, 24);
       edit->OnMouseDown = [free](TPersistent*, TMouseButton, TShiftState, int, int) { free(); };
       return edit;
     },
     [](TPressScene& scene) { InputClick(*scene.Target, Point(5, 5)); }},
    {"ListBoxOnClickByMouse",
     [](TPanel* inner, TFreeHook free) {
       auto* list = ListIn(inner);
       list->OnClick = [free](TPersistent*) { free(); };
       return list;
     },
     [](TPressScene& scene) { InputClick(*scene.Target, Point(10, 5)); }},
    {"ListBoxOnMouseDown",
     [](TPanel* inner, TFreeHook free) {
       auto* list = ListIn(inner);
       list->OnMouseDown = [free](TPersistent*, TMouseButton, TShiftState, int, int) { free(); };
       return list;
     },
     [](TPressScene& scene) { InputClick(*scene.Target, Point(10, 5)); }},
    {"EditOnMouseWheel",
     [](TPanel* inner, TFreeHook free) {
       auto* edit = PutIn<TEdit>(inner, 24);
       edit->OnMouseWheel = [free](TPersistent*, TShiftState, int, TPoint, bool&) { free(); };
       return edit;
     },
     [](TPressScene& scene) {
       scene.Target->SetFocus();
       PumpAWhile();
       InputMouseWheel(*scene.Target, Point(5, 5), -120);
     }},
};

class FreeOnEnterAndPress : public testing::TestWithParam<std::tuple<int, TGoing>> {};

TEST_P(FreeOnEnterAndPress, WhatTheHandlerFreesIsGoneAndNothingElseIsTouched) {
  const TPressCase& probe = kPressCases[std::get<0>(GetParam())];
  const TGoing going = std::get<1>(GetParam());
  TPressScene scene;
  scene.Form = new TForm(nullptr);
  scene.Form->SetBounds(0, 0, 400, 300);
  scene.Other = new TEdit(scene.Form);
  scene.Other->SetParent(scene.Form);
  scene.Other->SetBounds(310, 10, 80, 24);
  scene.Outer = PutIn<TPanel>(scene.Form, 250);
  scene.Inner = PutIn<TPanel>(PutIn<TPanel>(scene.Outer, 240), 200);
  TGuard<TForm> form(scene.Form);
  int fired = 0;
  // The scene is captured by reference because Target is still null here; it is assigned when Make
  // returns, so Make must not fire the handler.
  scene.Target = probe.Make(scene.Inner, [&scene, going, &fired] {
    // A second call frees nothing but is still counted, so the check for exactly 1 fails.
    if (fired++) return;
    if (going == gnControl) delete scene.Target;
    else if (going == gnOuterPanel) delete scene.Outer;
    else delete scene.Form;
  });
  TGuard<TWinControl> target(scene.Target);
  scene.Form->Show();
  scene.Other->SetFocus();
  PumpAWhile();
  probe.Input(scene);
  PumpAWhile();
  EXPECT_EQ(fired, 1) << probe.Name;
  EXPECT_FALSE(target) << probe.Name;
  EXPECT_EQ(static_cast<bool>(form), going != gnForm) << probe.Name;
  // The form has no owner, so the test deletes it unless the handler already has.
  if (form) delete form.Get();
  PumpAWhile();
}

// Gives names such as EditOnEnterByTab_Control; the array must keep the order of TGoing.
std::string PressCaseName(const testing::TestParamInfo<std::tuple<int, TGoing>>& info) {
  const char* const goings[] = {"Control", "OuterPanel", "Form"};
  return std::string(kPressCases[std::get<0>(info.param)].Name) + "_" + goings[std::get<1>(info.param)];
}

// Six rows by three victims make 18 tests.
INSTANTIATE_TEST_SUITE_P(Deleted, FreeOnEnterAndPress,
                         testing::Combine(testing::Range(0, static_cast<int>(std::size(kPressCases))),
                                          testing::Values(gnControl, gnOuterPanel, gnForm)),
                         PressCaseName);

}  // namespace
