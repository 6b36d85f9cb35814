// TDiscBurnerSDK: engine calls on a thread of their own while the interface thread serves its
// messages, and the events held meanwhile.
#include <atomic>
#include <chrono>
#include <exception>
#include <thread>
#include <vector>

#include "engine/DiscBurnerSDKExports.h"
#include "engine/DiscBurnerSDKMain.h"
#include "platform/rtl/Fire.h"
#include "platform/rtl/Guard.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Window.h"

namespace {

// How long a cut call is given before the engine is asked to abort it again.
constexpr auto kCutRepeat = std::chrono::milliseconds(100);

}  // namespace

// The threads of one call out and what its call answered.
struct TDiscBurnerSDK::TCallOut {
  std::atomic<bool> ended{false};
  bool answer = false;
  std::exception_ptr failure;
  std::thread caller, cutter;
};

bool TDiscBurnerSDK::CallServing(const std::function<bool()>& call) {
  TCallOut out;
  StartCallOut(out, call);
  // A handler served meanwhile may free this: its destructor then cuts the call and joins it.
  const TGuard<TDiscBurnerSDK> self(this);
  bool served = false;
  {
    // A quit met meanwhile stays for the outer loop, and an exception out of the loop goes on:
    // either way the call is cut, which ends its wait.
    const TScopeExit settle([&] {
      if (self) EndCallOut(out, served);
    });
    Serve([&] { served = RunNestedLoop([&out] { return out.ended.load(); }); }, this);
  }
  if (!self) return false;
  // Raised from the loop, after whatever the caller does with the answer first.
  PostMessage(FMessageWindow, WM_SDK_HELDEVENTS, 0, 0);
  if (out.failure) std::rethrow_exception(out.failure);
  return out.answer;
}

void TDiscBurnerSDK::StartCallOut(TCallOut& out, const std::function<bool()>& call) {
  {
    const std::lock_guard lock(FHeldLock);
    ++FCallsOut;
  }
  FCallsOutNow.push_back(&out);
  const HWND window = FMessageWindow;
  out.caller = std::thread([this, &out, &call, window] {
    try {
      out.answer = call();
    } catch (...) {
      out.failure = std::current_exception();
    }
    {
      const std::lock_guard lock(FHeldLock);
      out.ended = true;
    }
    FCutWake.notify_all();
    PostMessage(window, WM_SDK_CALLENDED, 0, 0);
  });
  out.cutter = std::thread([this, &out] { RepeatCutUntil(out.ended); });
}

void TDiscBurnerSDK::EndCallOut(TCallOut& out, bool served) {
  if (!served) Abort();
  out.caller.join();
  out.cutter.join();
  std::erase(FCallsOutNow, &out);
  const std::lock_guard lock(FHeldLock);
  if (--FCallsOut == 0) FCallsCut = false;
}

// Freed while calls are out: they are cut and waited for, since they run on this and the engine.
void TDiscBurnerSDK::EndCallsOut() {
  if (!CutCallsOut()) return;
  for (TCallOut* out : FCallsOutNow) {
    out->caller.join();
    out->cutter.join();
  }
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
