#include "app/BackgroundAdd.h"

#include <exception>

#include "platform/rtl/Fire.h"
#include "platform/win/HiddenWindow.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Threads.h"

namespace {

constexpr UINT kEnded = WM_USER + 1;
constexpr UINT_PTR kShowTimer = 1;
constexpr UINT kShownEveryMs = 100;

class TAddThread : public TThread {
 public:
  TAddThread(TBackgroundAdd& add, TBackgroundAdd::TWork work, HWND window)
      : TThread(false), FAdd(add), FWork(std::move(work)), FWindow(window) {}
  ~TAddThread() override {
    Terminate();
    WaitFor();
  }
  // Written before the end is posted, read after it arrived.
  std::exception_ptr Failure() const { return FFailure; }

 protected:
  void Execute() override {
    try {
      FWork(FAdd);
    } catch (...) {
      FFailure = std::current_exception();
    }
    PostMessage(FWindow, kEnded, 0, 0);
  }

 private:
  TBackgroundAdd& FAdd;
  const TBackgroundAdd::TWork FWork;
  const HWND FWindow;
  std::exception_ptr FFailure;
};

}  // namespace

struct TBackgroundAdd::TState {
  HWND window = nullptr;
  std::unique_ptr<TAddThread> thread;
  std::function<void()> shown;
  bool running = true;
};

TBackgroundAdd::TBackgroundAdd(TWork work) : FState(std::make_unique<TState>()) {
  TState& state = *FState;
  state.window = AllocateHWnd([&state](TMessage& message) {
    if (message.Msg == kEnded) state.running = false;
    else if (message.Msg == WM_TIMER && state.shown) state.shown();
  });
  state.thread = std::make_unique<TAddThread>(*this, std::move(work), state.window);
  state.thread->AfterConstruction();
}

TBackgroundAdd::~TBackgroundAdd() {
  Cancel();
  FState->thread.reset();
  DeallocateHWnd(FState->window);
}

void TBackgroundAdd::Stop() {
  Cancel();
  FState->thread->WaitFor();
}

void TBackgroundAdd::Wait(const std::function<void()>& shown) {
  TState& state = *FState;
  shown();
  state.shown = shown;
  SetTimer(state.window, kShowTimer, kShownEveryMs, nullptr);
  // A quit met meanwhile stays for the outer loop: the work stops where it is. Only this wait's
  // state, held by the caller's frame, is touched after the loop: the caller watches the rest.
  bool quitMet = false;
  Serve([&] { quitMet = !RunNestedLoop([&state] { return !state.running; }); });
  if (quitMet) Stop();
  KillTimer(state.window, kShowTimer);
  state.shown = nullptr;
  if (state.thread->Failure()) std::rethrow_exception(state.thread->Failure());
}
