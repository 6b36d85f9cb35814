// The served wait of a look at files: the window's loop runs until the look has answered; and
// looks at sources whose answers come when they come.
#include "app/ServedLook.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "app/Unit1.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/Fire.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/win/HiddenWindow.h"
#include "platform/win/MessageLoop.h"

namespace {

constexpr UINT kSourcesAnswered = WM_APP + 1;

}  // namespace

bool ServeUntil(const std::function<bool()>& answered, const std::function<bool()>& goesOn) {
  // The loop looks at goesOn after each message: the timer's bring one now and then.
  TTimer looking(nullptr);
  looking.SetInterval(100);
  looking.OnTimer = [](TPersistent*) {};
  looking.SetEnabled(true);
  // Only the caller's conditions are looked at after the loop: the caller watches the rest.
  Serve([&] { RunNestedLoop([&] { return answered() || !goesOn(); }); });
  return answered();
}

HWND ServingWindow() { return FrmMain->Handle(); }

struct TSourceLooks::TState {
  std::mutex Lock;
  std::condition_variable FolderDone;
  std::map<String, bool> Answers;
  // The files still to look at, by folder: a folder is here while its thread runs.
  std::map<String, std::set<String>> Waiting;
  // None once the owner is gone.
  HWND Window = nullptr;
  bool WakePosted = false;
};

TSourceLooks::TSourceLooks(std::function<void()> answered)
    : FState(std::make_shared<TState>()), FAnswered(std::move(answered)) {
  FWindow = AllocateHWnd([this](TMessage& message) {
    if (message.Msg != kSourcesAnswered) return;
    {
      const std::lock_guard lock(FState->Lock);
      FState->WakePosted = false;
    }
    FAnswered();
  });
  FState->Window = FWindow;
}

TSourceLooks::~TSourceLooks() {
  {
    const std::lock_guard lock(FState->Lock);
    FState->Window = nullptr;
  }
  DeallocateHWnd(FWindow);
}

void TSourceLooks::Ask(const std::vector<String>& files, std::chrono::milliseconds bound) {
  std::unique_lock lock(FState->Lock);
  std::map<String, bool> kept;
  std::vector<String> started;
  for (const String& file : files) {
    if (const auto known = FState->Answers.find(file); known != FState->Answers.end()) kept.insert(*known);
    const auto [waiting, fresh] = FState->Waiting.try_emplace(ExtractFilePath(file));
    if (fresh) started.push_back(waiting->first);
    waiting->second.insert(file);
  }
  FState->Answers = std::move(kept);
  for (const String& folder : started) std::thread(LookInFolder, FState, folder).detach();
  // A folder looked at since an earlier Ask is likely one that stopped answering: not waited for again.
  FState->FolderDone.wait_for(lock, bound, [&] {
    return std::ranges::none_of(started, [&](const String& folder) { return FState->Waiting.contains(folder); });
  });
}

std::optional<bool> TSourceLooks::Exists(const String& file) const {
  const std::lock_guard lock(FState->Lock);
  const auto known = FState->Answers.find(file);
  if (known == FState->Answers.end()) return std::nullopt;
  return known->second;
}

void TSourceLooks::LookInFolder(const std::shared_ptr<TState>& state, const String& folder) {
  std::unique_lock lock(state->Lock);
  for (;;) {
    std::set<String>& waiting = state->Waiting[folder];
    if (waiting.empty()) break;
    const String file = std::move(waiting.extract(waiting.begin()).value());
    lock.unlock();
    const bool exists = FileExists(file);
    lock.lock();
    state->Answers[file] = exists;
    if (state->Window && !std::exchange(state->WakePosted, true)) PostMessage(state->Window, kSourcesAnswered, 0, 0);
  }
  state->Waiting.erase(folder);
  state->FolderDone.notify_all();
}
