// A handler fired by Space on a button may free its control, the panel holding it or the form:
// the key ends quietly (run under ASan).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"

namespace {

// Plain pointers that own nothing: once a handler has freed something, those to it and its
// children dangle, so the test asks its guards instead. Target sits in Inner, which lies inside
// Outer through a panel between them.
struct TScene {
  TForm* Form = nullptr;
  TPanel* Outer = nullptr;
  TPanel* Inner = nullptr;
  TWinControl* Target = nullptr;
  TEdit* Other = nullptr;
};

// CaseName uses these values as indexes into its list of names, so the two must keep the same
// order.
enum TWhatGoes { wgControl, wgOuterPanel, wgForm };

using THook = std::function<void()>;

// Make builds the control on the inner panel and ties the hook to one of its events; Input then
// sends what fires that event.
struct TFreeCase {
  const char* Name;
  std::function<TWinControl*(TPanel* inner, THook free)> Make;
  std::function<void(TScene&)> Input;
};

// Several rounds with short pauses let queued messages and brief timers run, not just what is
// waiting at the first call.
void PumpSome() {
  for (int i = 0; i < 5; ++i) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// A form made without an owner becomes the owner itself; deeper down the parent's owner is passed
// on, so the form owns every control made here.
template <class C>
C* Put(TWinControl* parent, int height) {
  auto* control = new C(parent->Owner() ? parent->Owner() : parent);
  control->SetParent(parent);
  control->SetBounds(5, 5, 80, height);
  return control;
}

void SpaceOnTarget(TScene& scene) {
  scene.Target->SetFocus();
  PumpSome();
  InputKey(VK_SPACE);
}

const TFreeCase kCases[] = {
    {"ButtonOnClickBySpace",
     [](TPanel* inner, THook free) {
       auto* b = Put<TButton>(inner, 30);
       b->OnClick = [free](TPersistent*) { free(); };
       return b;
     },
     SpaceOnTarget},
    {"ButtonOnKeyDownBySpace",
     [](TPanel* inner, THook free) {
       auto* b = Put<TButton>(inner, 30);
       b->OnKeyDown = [free](TPersistent*, WORD&, TShiftState) { free(); };
       return b;
     },
     SpaceOnTarget},
    {"ButtonOnKeyUpBySpace",
     [](TPanel* inner, THook free) {
       auto* b = Put<TButton>(inner, 30);
       b->OnKeyUp = [free](TPersistent*, WORD&, TShiftState) { free(); };
       return b;
     },
     SpaceOnTarget},
    {"CheckBoxOnClickBySpace",
     [](TPanel* inner, THook free) {
       auto* b = Put<TCheckBox>(inner, 20);
       b->OnClick = [free](TPersistent*) { free(); };
       return b;
     },
     SpaceOnTarget},
};

// The parameters are an index into kCases and what the handler frees.
class FreeOnFocusAndSpace : public testing::TestWithParam<std::tuple<int, TWhatGoes>> {};

TEST_P(FreeOnFocusAndSpace, WhatTheHandlerFreesIsGoneAndNothingElseIsTouched) {
  const TFreeCase& probe = kCases[std::get<0>(GetParam())];
  const TWhatGoes what = std::get<1>(GetParam());
  TScene scene;
  scene.Form = new TForm(nullptr);
  scene.Form->SetBounds(0, 0, 400, 300);
  scene.Outer = Put<TPanel>(scene.Form, 250);
  auto* mid = Put<TPanel>(scene.Outer, 240);
  scene.Inner = Put<TPanel>(mid, 200);
  scene.Other = new TEdit(scene.Form);
  scene.Other->SetParent(scene.Form);
  scene.Other->SetBounds(310, 10, 80, 24);
  TGuard<TForm> form(scene.Form);
  int fired = 0;
  // Only the first call frees, since a second would delete through a dangling pointer. Later calls
  // are still counted, so the check for exactly one call catches them.
  scene.Target = probe.Make(scene.Inner, [&scene, what, &fired] {
    if (fired++) return;
    if (what == wgControl) delete scene.Target;
    else if (what == wgOuterPanel) delete scene.Outer;
    else delete scene.Form;
  });
  // The guard turns empty when its object is destroyed. Each choice destroys the target, directly
  // or along with a parent, so it must be empty at the end.
  TGuard<TWinControl> target(scene.Target);
  scene.Form->Show();
  PumpSome();
  probe.Input(scene);
  PumpSome();
  EXPECT_EQ(fired, 1) << probe.Name;
  EXPECT_FALSE(target) << probe.Name;
  EXPECT_EQ(static_cast<bool>(form), what != wgForm) << probe.Name;
  // The form is deleted here only if the handler left it alive; otherwise it would be deleted
  // twice.
  if (form) delete form.Get();
  // Messages still queued for the freed controls get their chance to run before the test ends.
  PumpSome();
}

// Builds names such as ButtonOnClickBySpace_OuterPanel; googletest accepts only letters, digits
// and underscores in them.
std::string CaseName(const testing::TestParamInfo<std::tuple<int, TWhatGoes>>& info) {
  const char* const whats[] = {"Control", "OuterPanel", "Form"};
  return std::string(kCases[std::get<0>(info.param)].Name) + "_" + whats[std::get<1>(info.param)];
}

// Four cases times three things to free give twelve tests; a new row in kCases is picked up
// through std::size.
INSTANTIATE_TEST_SUITE_P(Deleted, FreeOnFocusAndSpace,
                         testing::Combine(testing::Range(0, static_cast<int>(std::size(kCases))),
                                          testing::Values(wgControl, wgOuterPanel, wgForm)),
                         CaseName);

}  // namespace
