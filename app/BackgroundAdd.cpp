#include "app/BackgroundAdd.h"

#include <chrono>
#include <exception>
#include <thread>

#include "platform/win/HiddenWindow.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/SystemClock.h"
#include "platform/win/Threads.h"

namespace {

constexpr UINT kEnded = WM_USER + 1;
constexpr uint32_t kShownEveryMs = 100;
// Short enough that a key or a paint waits no longer than this for the loop.
constexpr auto kIdleWait = std::chrono::milliseconds(5);

class TAddThread : public TThread {
 public:
  TAddThread(TBackgroundAdd& add, TBackgroundAdd::TWork work, HWND window)
      : TThread(false), FAdd(add), FWork(std::move(work)), FWindow(window) {}
  ~TAddThread() override {
    Terminate();
    WaitFor();
  }
  // Written before the message is posted, read after it arrived.
  std::exception_ptr Failure;

 protected:
  void Execute() override {
    try {
      FWork(FAdd);
    } catch (...) {
      Failure = std::current_exception();
    }
    PostMessage(FWindow, kEnded, 0, 0);
  }

 private:
  TBackgroundAdd& FAdd;
  const TBackgroundAdd::TWork FWork;
  const HWND FWindow;
};

}  // namespace

struct TBackgroundAdd::TState {
  HWND window = nullptr;
  std::unique_ptr<TAddThread> thread;
  bool running = true;
};

TBackgroundAdd::TBackgroundAdd(TWork work) : FState(std::make_unique<TState>()) {
  TState& state = *FState;
  state.window = AllocateHWnd([&state](TMessage& message) {
    if (message.Msg == kEnded) state.running = false;
  });
  state.thread = std::make_unique<TAddThread>(*this, std::move(work), state.window);
  state.thread->AfterConstruction();
}

TBackgroundAdd::~TBackgroundAdd() {
  Cancel();
  FState->thread.reset();
  DeallocateHWnd(FState->window);
}

void TBackgroundAdd::Wait(const std::function<void()>& shown) {
  shown();
  uint32_t shownAt = GetTickCount();
  while (FState->running) {
    ProcessMessages();
    if (!FState->running) break;
    if (GetTickCount() - shownAt >= kShownEveryMs) {
      shown();
      shownAt = GetTickCount();
    }
    std::this_thread::sleep_for(kIdleWait);
  }
  if (FState->thread->Failure) std::rethrow_exception(FState->thread->Failure);
}
