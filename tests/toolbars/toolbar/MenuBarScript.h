#pragma once
// Drives a window through modal loops: one step per timer tick, each waiting
// until its condition holds, so a test can press keys and look at the menus
// while the menu loops run. A step that waits too long aborts the script.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/vcl/forms/Application.h"
#include "platform/win/MessageLoop.h"

namespace toolbar_tests {

struct TScriptStep {
  std::function<bool()> Ready;
  std::function<void()> Act;
};

namespace script_detail {
inline std::vector<TScriptStep> Steps;
inline size_t Next = 0;
inline int Waited = 0;
inline std::function<void()> Abort;
inline void Tick(HWND, UINT, UINT_PTR, DWORD) {
  if (Next >= Steps.size()) return;
  if (!Steps[Next].Ready()) {
    if (++Waited > 200) {
      ADD_FAILURE() << "script step " << Next << " never became ready";
      Next = Steps.size();
      Abort();
    }
    return;
  }
  Waited = 0;
  auto act = Steps[Next++].Act;
  act();
}
}  // namespace script_detail

inline bool Always() { return true; }

// Runs start (which may enter a modal loop), then the steps in turn.
inline void RunScript(std::vector<TScriptStep> steps, const std::function<void()>& start, std::function<void()> abort) {
  using namespace script_detail;
  Steps = std::move(steps);
  Next = 0;
  Waited = 0;
  Abort = std::move(abort);
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, Tick);
  start();
  while (Next < Steps.size()) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  KillTimer(nullptr, timer);
  Application->ProcessMessages();
}

}  // namespace toolbar_tests
