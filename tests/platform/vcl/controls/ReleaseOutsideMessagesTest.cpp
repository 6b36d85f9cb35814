// Handlers the platform runs outside any message (the application's OnIdle, actions' OnUpdate,
// the OnShow of a form the program shows itself) release like any other handler: what they
// release lives until they return, whatever loop they run meanwhile. What is still released and
// not freed when the program ends goes with it. Run under ASan (and its leak check).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iterator>
#include <memory>
#include <thread>

#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/ActnList.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/win/MessageLoop.h"
#include "tests/platform/vcl/support/StdControlsFixture.h"

namespace {

void PumpAll() {
  for (int i = 0; i < 5; ++i) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Runs the application's own loop steps with the queue run dry, so that it idles (OnIdle runs
// onIdle there); a timer keeps a step from waiting for ever once it has idled.
void IdleWith(const std::function<void()>& onIdle) {
  Application->OnIdle = [onIdle](TPersistent*, bool&) {
    if (onIdle) onIdle();
  };
  UINT_PTR wake = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) {});
  Application->ProcessMessages();
  for (int i = 0; i < 3; ++i) Application->HandleMessage();
  KillTimer(nullptr, wake);
  Application->OnIdle = nullptr;
}

struct TOutsideCase {
  const char* Name;
  // Hooks handler on the event and makes it fire.
  std::function<void(TForm& form, std::function<void()> handler)> Fire;
};

const TOutsideCase kOutsideCases[] = {
    {"ApplicationOnIdle", [](TForm&, std::function<void()> handler) { IdleWith(handler); }},
    {"ActionOnUpdate",
     [](TForm& form, std::function<void()> handler) {
       auto* list = new TActionList(&form);
       auto* action = new TAction(&form);
       action->SetActionList(list);
       action->OnUpdate = [handler](TPersistent*) { handler(); };
       auto* button = new TButton(&form);
       button->SetParent(&form);
       button->SetBounds(200, 10, 80, 24);
       button->SetAction(action);
       IdleWith(nullptr);
     }},
    {"OnShowOfAFormTheProgramShows",
     [](TForm& form, std::function<void()> handler) {
       form.Hide();
       form.OnShow = [handler](TPersistent*) { handler(); };
       form.Show();
     }},
};

class ReleaseOutsideMessages : public StdControls, public testing::WithParamInterface<int> {};

// The handler releases a panel, serves messages, then goes on with the panel.
TEST_P(ReleaseOutsideMessages, WhatTheHandlerReleasesLivesUntilItReturns) {
  const TOutsideCase& outside = kOutsideCases[GetParam()];
  auto* panel = Place<TPanel>(0, 0, 100, 60);
  TGuard<TPanel> guard(panel);
  int fired = 0;
  bool aliveAtEnd = false;
  outside.Fire(*Form, [&] {
    if (fired++ || !guard) return;
    panel->Release();
    Application->ProcessMessages();
    aliveAtEnd = static_cast<bool>(guard);
    if (guard) panel->SetCaption(u"done");
  });
  PumpAll();
  EXPECT_GE(fired, 1) << outside.Name;
  EXPECT_TRUE(aliveAtEnd) << outside.Name << ": freed inside the handler that released it";
  EXPECT_FALSE(guard) << outside.Name;
}

INSTANTIATE_TEST_SUITE_P(Handlers, ReleaseOutsideMessages,
                         testing::Range(0, static_cast<int>(std::size(kOutsideCases))),
                         [](const testing::TestParamInfo<int>& info) { return kOutsideCases[info.param].Name; });

// A worker thread releases a control as it releases a form: the control stays until the
// interface thread's next pass, which frees it.
TEST_F(StdControls, AControlOrAFormReleasedOnAWorkerGoesAtTheNextPass) {
  const struct {
    const char* name;
    std::function<TControl*()> make;
  } cases[] = {
      {"panel", [this] { return Place<TPanel>(0, 0, 100, 60); }},
      {"form",
       [] {
         auto* form = new TForm(nullptr);
         form->Show();
         return form;
       }},
  };
  for (const auto& c : cases) {
    TControl* control = c.make();
    TGuard<TControl> guard(control);
    std::thread worker([control] { control->Release(); });
    worker.join();
    EXPECT_TRUE(guard) << c.name << ": freed before the interface thread's pass";
    PumpAll();
    EXPECT_FALSE(guard) << c.name;
  }
}

// A panel and a form released by the program's last handler, the program ending before any loop
// passes again: the leak check at the program's end finds nothing of theirs.
TEST(ReleaseAtTheEnd, WhatIsReleasedAndNotFreedYetGoesWithTheProgram) {
  auto* panel = new TPanel(nullptr);
  panel->Release();
  auto* form = new TForm(nullptr);
  form->Release();
}

}  // namespace
