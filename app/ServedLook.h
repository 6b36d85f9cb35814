#pragma once
// Looks at files the window makes itself, which may lie on a share that stopped answering: each
// runs on a thread of its own while the window serves its messages, and is waited for only while
// the caller's condition holds. A look left waiting ends on its own once the share answers.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "platform/win/MessageLoop.h"
#include "platform/win/Messages.h"

// Serves the window's messages until answered() holds or goesOn() no longer does; goesOn is
// looked at again at least every tenth of a second.
bool ServeUntil(const std::function<bool()>& answered, const std::function<bool()>& goesOn);
// The window a look's thread wakes the loop through when it has answered.
HWND ServingWindow();

// The look's answer; none when goesOn stopped holding first.
template <typename T>
std::optional<T> LookServing(std::function<T()> look, const std::function<bool()>& goesOn) {
  struct TState {
    std::atomic<bool> Answered{false};
    T Answer{};
  };
  const auto state = std::make_shared<TState>();
  std::thread([state, look = std::move(look), window = ServingWindow()] {
    state->Answer = look();
    state->Answered = true;
    PostMessage(window, WM_NULL, 0, 0);
  }).detach();
  if (!ServeUntil([&state] { return state->Answered.load(); }, goesOn)) return std::nullopt;
  return state->Answer;
}
