#pragma once
// Looks at files the window makes itself, which may lie on a share that stopped answering: each
// runs on a thread of its own while the window serves its messages, and is waited for only while
// the caller's condition holds. A look left waiting ends on its own once the share answers.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/rtl/RtlTypes.h"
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

// Whether source files exist, known without waiting on any: the files of one folder are looked at
// in turn on a thread of that folder's own, so a folder on a share that stopped answering holds
// only its own looks. An answer stands until the next look at the file answers; each answer that
// comes once Ask has returned is told through `answered`, on the thread that made this.
class TSourceLooks {
 public:
  explicit TSourceLooks(std::function<void()> answered);
  ~TSourceLooks();
  TSourceLooks(const TSourceLooks&) = delete;
  TSourceLooks& operator=(const TSourceLooks&) = delete;

  // Looks at each file again, waiting at most `bound` for the folders not being looked at
  // already; answers about other files are forgotten.
  void Ask(const std::vector<String>& files, std::chrono::milliseconds bound);
  // The last answer about the file; none before the first.
  std::optional<bool> Exists(const String& file) const;

 private:
  struct TState;
  // Runs on the folder's own thread until nothing of the folder is left to look at.
  static void LookInFolder(const std::shared_ptr<TState>& state, const String& folder);

  std::shared_ptr<TState> FState;
  HWND FWindow = nullptr;
  std::function<void()> FAnswered;
};
