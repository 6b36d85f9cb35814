/*
 * Fetches a short text over HTTP and reads a build number from it, either directly or on a thread
 * through TVersionFetch. There the thread stores the body and posts a message to a hidden window,
 * whose handler calls done on the thread that created the fetch. The thread works on its own copy
 * of UpdateSource, so later changes to the settings don't reach a running request.
 */
#include "app/UpdateCheck.h"

#include "platform/net/HttpClient.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/HiddenWindow.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Threads.h"

TUpdateSource UpdateSource;

String FetchHttpText(const String& url, const TUpdateSource& source, std::function<bool()> cancelled) {
  try {
    THttpClient client;
    // The TLS library, once loaded, would stay in the program for the rest of its run.
    client.SetInHelper(true);
    client.SetTimeout(source.TimeoutMs);
    client.SetCaFile(source.CaFile);
    if (!source.Address.empty()) client.SetAddress(source.Host, source.Port, source.Address);
    client.SetCancelCheck(std::move(cancelled));
    return client.Get(url);
  } catch (const Exception&) {
    return String();
  }
}

int ParseBuildNumber(const String& body) {
  try {
    return StrToInt(body);
  } catch (const Exception&) {
    return -1;
  }
}

namespace {

constexpr UINT kAnswered = WM_USER + 1;

// Fetches, then tells window; its destruction cancels the request and waits for it.
class TFetchThread : public TThread {
 public:
  TFetchThread(const TUpdateSource& source, HWND window) : TThread(false), FSource(source), FWindow(window) {}
  ~TFetchThread() override {
    // Terminate makes the cancel check answer true; WaitFor then keeps the members alive until
    // Execute has finished with them.
    Terminate();
    WaitFor();
  }
  // Written before the message is posted, read after it arrived.
  const String& Body() const { return FBody; }

 protected:
  void Execute() override {
    FBody = FetchHttpText(FSource.Url, FSource, [this] { return Terminated(); });
    PostMessage(FWindow, kAnswered, 0, 0);
  }

 private:
  const TUpdateSource FSource;
  const HWND FWindow;
  String FBody;
};

}  // namespace

struct TVersionFetch::TState {
  std::function<void(const String&)> done;
  HWND window = nullptr;
  std::unique_ptr<TFetchThread> thread;
  bool running = true;
};

TVersionFetch::TVersionFetch(std::function<void(const String& body)> done) : FState(std::make_unique<TState>()) {
  TState& state = *FState;
  state.done = std::move(done);
  state.window = AllocateHWnd([&state](TMessage& message) {
    if (message.Msg != kAnswered || !state.running) return;
    // Cleared before the call, so Running is already false inside done.
    state.running = false;
    state.done(state.thread->Body());
  });
  state.thread = std::make_unique<TFetchThread>(UpdateSource, state.window);
  // The thread begins to run here rather than in its constructor, so state.thread is set before
  // any answer can arrive.
  state.thread->AfterConstruction();
}

TVersionFetch::~TVersionFetch() {
  // The thread goes first, because it may post to the window until it ends.
  FState->thread.reset();
  DeallocateHWnd(FState->window);
}

bool TVersionFetch::Running() const { return FState->running; }
