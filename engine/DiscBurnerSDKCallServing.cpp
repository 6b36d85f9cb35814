// TDiscBurnerSDK: engine calls on a thread of their own while the interface thread serves its
// messages, and the events held meanwhile.
#include <atomic>
#include <chrono>
#include <exception>
#include <thread>

#include "engine/DiscBurnerSDKExports.h"
#include "engine/DiscBurnerSDKMain.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Window.h"

namespace {

// How long a cut call is given before the engine is asked to abort it again.
constexpr auto kCutRepeat = std::chrono::milliseconds(100);

}  // namespace

bool TDiscBurnerSDK::CallServing(const std::function<bool()>& call) {
  {
    const std::lock_guard lock(FHeldLock);
    ++FCallsOut;
  }
  std::atomic<bool> ended{false};
  bool answer = false;
  std::exception_ptr failure;
  const HWND window = FMessageWindow;
  std::thread caller([&] {
    try {
      answer = call();
    } catch (...) {
      failure = std::current_exception();
    }
    {
      const std::lock_guard lock(FHeldLock);
      ended = true;
    }
    FCutWake.notify_all();
    PostMessage(window, WM_SDK_CALLENDED, 0, 0);
  });
  std::thread cutter([&] { RepeatCutUntil(ended); });
  bool served = false;
  {
    // A quit met meanwhile stays for the outer loop, and an exception out of the loop goes on:
    // either way the call is cut, which ends its wait.
    const TScopeExit settle([&] {
      if (!served) Abort();
      caller.join();
      cutter.join();
      const std::lock_guard lock(FHeldLock);
      if (--FCallsOut == 0) FCallsCut = false;
    });
    served = RunNestedLoop([&ended] { return ended.load(); });
  }
  // Raised from the loop, after whatever the caller does with the answer first.
  PostMessage(FMessageWindow, WM_SDK_HELDEVENTS, 0, 0);
  if (failure) std::rethrow_exception(failure);
  return answer;
}

bool TDiscBurnerSDK::CallOut() {
  const std::lock_guard lock(FHeldLock);
  return FCallsOut > 0;
}

bool TDiscBurnerSDK::CutCallsOut() {
  {
    const std::lock_guard lock(FHeldLock);
    if (FCallsOut == 0) return false;
    FCallsCut = true;
  }
  FCutWake.notify_all();
  return true;
}

// The call's thread may not have reached the engine yet, or be between two of its exports. A call
// that starts a job answers at once: once it has, the job it started is aborted too.
void TDiscBurnerSDK::RepeatCutUntil(const std::atomic<bool>& returned) {
  std::unique_lock lock(FHeldLock);
  FCutWake.wait(lock, [&] { return returned || FCallsCut; });
  if (!FCallsCut) return;
  while (!FCutWake.wait_for(lock, kCutRepeat, [&] { return returned.load(); })) {
    lock.unlock();
    Engine().Abort();
    lock.lock();
  }
  lock.unlock();
  Engine().Abort();
}

// In the order raised; a handler that calls again holds the rest until that call ends. False
// when a handler freed this.
bool TDiscBurnerSDK::RaiseHeldEvents() {
  for (;;) {
    std::function<bool()> event;
    {
      const std::lock_guard lock(FHeldLock);
      if (FCallsOut > 0 || FHeldEvents.empty()) return true;
      event = std::move(FHeldEvents.front());
      FHeldEvents.pop_front();
    }
    if (!event()) return false;
  }
}
