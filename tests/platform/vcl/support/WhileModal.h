#pragma once
// Runs a step once a modal loop has shown its window: a timer polls until
// ready() holds, then runs step. The test's call that runs the loop
// (Popup, Execute, MessageDlg) comes right after.
#include <deque>
#include <functional>
#include <utility>

#include "platform/win/MessageLoop.h"

namespace while_modal {
inline std::function<bool()> Ready;
inline std::function<void()> Step;
inline UINT_PTR Timer = 0;
inline void Tick(HWND, UINT, UINT_PTR, DWORD) {
  if (!Ready()) return;
  KillTimer(nullptr, Timer);
  auto step = std::exchange(Step, nullptr);
  step();
}
}  // namespace while_modal

inline void WhileModal(std::function<bool()> ready, std::function<void()> step) {
  while_modal::Ready = std::move(ready);
  while_modal::Step = std::move(step);
  while_modal::Timer = SetTimer(nullptr, 0, 10, while_modal::Tick);
}

// Runs steps one after another, each on a later turn of the running loop once
// ready() holds: the loop has taken the input one step gave before the next
// one runs, as it takes a person's. The last step ends the loop.
inline void WhileModalSteps(std::function<bool()> ready, std::deque<std::function<void()>> steps) {
  if (steps.empty()) return;
  std::function<void()> first = std::move(steps.front());
  steps.pop_front();
  WhileModal(ready, [ready, first = std::move(first), rest = std::move(steps)]() mutable {
    first();
    WhileModalSteps(std::move(ready), std::move(rest));
  });
}
