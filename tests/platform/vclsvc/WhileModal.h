#pragma once
// Runs a step once a modal loop has shown its window: a timer polls until
// ready() holds, then runs step. The test's call that runs the loop
// (Popup, Execute, MessageDlg) comes right after.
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
