// The crashed program's side of the dialog helper: starts it the platform's way (no shell, no
// arguments, none of the program's files but its two pipes), hands it the box over a pipe, runs
// the actions the user asks for, and after the helper has ended carries out continue, restart or
// close. It also has the helper show the library's messages while the program's interface thread
// cannot.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>

#include "crashreport/catching/kovWatchdog.h"
#include "crashreport/core/kovExceptCore.h"
#include "crashreport/core/kovFieldPairs.h"
#include "crashreport/dialogs/helper/kovExceptAssistantWire.h"
#include "crashreport/dialogs/helper/kovExceptDialogShow.h"
#include "crashreport/dialogs/helper/kovExceptDialogWire.h"
#include "platform/rtl/ProgramStart.h"
#include "platform/rtl/Unicode.h"
#include "platform/win/HiddenWindow.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Threads.h"

namespace {

std::mutex gHostPathLock;
String gHostPath;

struct TFeed {
  IKEException exception;
  int toHost = -1, fromHost = -1;
  pid_t pid = -1;
  std::mutex writeLock;
  TExceptAction finalAction = eaHelp;    // eaHelp: nothing after the dialog
  TAssistantOutcome* outcome = nullptr;  // set while an assistant shows
};

TTextPairs PairsOf(const IKEFields& fields) { return fields ? FieldPairs(*fields) : TTextPairs(); }

AnsiString ReportPayload(const IKEException& exception, const String& report) {
  TWireWriter out;
  out.Text(report);
  out.Pairs(PairsOf(exception->GetBugReportHeader()));
  out.Pairs(PairsOf(exception->GetBugReportSections()));
  return out.Data();
}

bool Send(TFeed& feed, TWireTag tag, const AnsiString& payload) {
  std::lock_guard lock(feed.writeLock);
  return feed.toHost >= 0 && WriteFrame(feed.toHost, tag, payload);
}

// The feeds still open: a report change already under way when a feed ends must not reach it.
std::recursive_mutex gFeedsLock;
std::set<TFeed*> gFeeds;

// Reading the report's fields can flush a change another thread left pending, which calls
// ReportChanged again on this thread: that newer report goes out after the one being composed.
thread_local TFeed* tComposingFor = nullptr;
thread_local std::optional<String> tNewerReport;

void ReportChanged(bool, const String& report, const IKEException& exception, void* data) {
  auto* feed = static_cast<TFeed*>(data);
  if (tComposingFor == feed) {
    tNewerReport = report;
    return;
  }
  std::lock_guard lock(gFeedsLock);
  if (!gFeeds.count(feed)) return;
  TFeed* const outerFeed = std::exchange(tComposingFor, feed);
  std::optional<String> outerNewer = std::exchange(tNewerReport, std::nullopt);
  for (std::optional<String> next = report; next; next = std::exchange(tNewerReport, std::nullopt))
    Send(*feed, wtReport, ReportPayload(exception, *next));
  tComposingFor = outerFeed;
  tNewerReport = std::move(outerNewer);
}

bool Spawn(TFeed& feed) {
  int toHost[2], fromHost[2];
  if (pipe2(toHost, O_CLOEXEC) != 0) return false;
  if (pipe2(fromHost, O_CLOEXEC) != 0) {
    close(toHost[0]);
    close(toHost[1]);
    return false;
  }
  feed.pid = StartProgram(StringToUtf8(DialogHostPath()), {}, {.input = toHost[0], .output = fromHost[1]});
  close(toHost[0]);
  close(fromHost[1]);
  feed.toHost = toHost[1];
  feed.fromHost = fromHost[0];
  return feed.pid > 0;
}

AnsiString Facts(const IKEException& exception) {
  TWireWriter out;
  out.Text(exception->GetExceptClass());
  out.Text(exception->GetExceptMessage());
  out.Int(exception->GetExceptType());
  out.Bool(exception->GetCanContinue());
  return out.Data();
}

bool Introduce(TFeed& feed, TBoxKind kind, bool beep) {
  const IKEException& exception = feed.exception;
  const TBoxRecord box = BoxRecordOf(exception, kind, beep);
  return Send(feed, wtBox, EncodeRecord(box)) &&
         (!CanReshow(box) || Send(feed, wtDetailsBox, EncodeRecord(PreviewDetailsRecord(exception)))) &&
         Send(feed, wtFacts, Facts(exception)) &&
         Send(feed, wtReport, ReportPayload(exception, exception->GetBugReport(false, -1))) && Send(feed, wtStart, {});
}

bool RunHandlers(const IKEException& exception, TExceptAction action) {
  auto run = ExceptActionHooks().runActionHandlers;
  return run && run(action, exception);
}

// What the helper's dialog asked for; true when nothing more is to happen there.
bool Perform(TFeed& feed, TExceptAction action) {
  const IKEException& exception = feed.exception;
  switch (action) {
    case eaSendBugReport: exception->SendBugReport(); return true;
    case eaSaveBugReport: exception->SaveBugReport(); return true;
    case eaPrintBugReport: exception->PrintBugReport(); return true;
    case eaShowBugReport: {
      const bool handled = RunHandlers(exception, action);
      DetailsRecordOf(exception);  // the settings change as for a box shown here
      return handled;
    }
    case eaContinueApplication:
    case eaRestartApplication:
    case eaCloseApplication: {
      const bool handled = RunHandlers(exception, action);
      if (!handled || action == eaContinueApplication) feed.finalAction = action;
      return handled;
    }
    default: return RunHandlers(exception, action);
  }
}

void Serve(TFeed& feed) {
  TWireTag tag{};
  AnsiString payload;
  while (ReadFrame(feed.fromHost, tag, payload)) {
    if (tag == wtAssistantDone && feed.outcome) DecodeAssistantOutcome(payload, *feed.outcome);
    if (tag != wtAction) continue;
    const int32_t action = TWireReader(payload).Int();
    const bool handled = action >= 0 && action <= eaCloseApplication && Perform(feed, TExceptAction(action));
    TWireWriter reply;
    reply.Bool(handled);
    Send(feed, wtReply, reply.Data());
  }
}

// For a freeze: a window on a thread of its own that the watchdog's handler tells when the
// main thread answers again; the helper then closes its box, as the box shown here would.
class TWakeWatch {
 public:
  explicit TWakeWatch(TFeed& feed) : FFeed(feed) {
    std::promise<HWND> made;
    std::future<HWND> window = made.get_future();
    FThread = std::thread([this, &made] { Run(made); });
    TellWatchdogOfWindow(window.get());
  }
  ~TWakeWatch() {
    PostThreadMessage(FTid, WM_QUIT, 0, 0);
    FThread.join();
  }
  TWakeWatch(const TWakeWatch&) = delete;
  TWakeWatch& operator=(const TWakeWatch&) = delete;

 private:
  void Run(std::promise<HWND>& made) {
    FTid = GetCurrentThreadId();
    HWND window = AllocateHWnd([this](TMessage& message) {
      if (message.Msg == WM_NULL && message.WParam == kWatchdogAnswer && message.LParam == LPARAM(kWatchdogAnswer))
        Send(FFeed, wtAwake, {});
    });
    made.set_value(window);
    MSG msg;
    while (GetMessage(msg, nullptr, 0, 0)) DispatchMessage(msg);
    DeallocateHWnd(window);
  }

  TFeed& FFeed;
  std::atomic<DWORD> FTid{0};
  std::thread FThread;
};

void Finish(TFeed& feed) {
  const TExceptActionHooks hooks = ExceptActionHooks();
  if (feed.finalAction != eaRestartApplication && feed.finalAction != eaCloseApplication) return;
  if (hooks.pendingAutoActions) hooks.pendingAutoActions(feed.exception);
  if (feed.finalAction == eaRestartApplication && hooks.restart) hooks.restart(feed.exception);
  if (feed.finalAction == eaCloseApplication && hooks.close) hooks.close(feed.exception);
}

// Waits for the helper to end; true when it ended well, not killed or failed.
bool ReapHost(pid_t pid) { return pid > 0 && WaitForProgram(pid) == 0; }

// True when the helper ended as it does after its box closed, not killed or failed.
bool CloseFeed(TFeed& feed) {
  {
    std::lock_guard lock(feed.writeLock);
    if (feed.toHost >= 0) close(feed.toHost);
    feed.toHost = -1;
  }
  if (feed.fromHost >= 0) close(feed.fromHost);
  feed.fromHost = -1;
  return ReapHost(feed.pid);
}

}  // namespace

String DialogHostPath() {
  std::lock_guard lock(gHostPathLock);
  if (!gHostPath.empty()) return gHostPath;
  String path = ExecutablePath();
  const size_t slash = path.find_last_of(u'/');
  return (slash == String::npos ? String() : path.substr(0, slash + 1)) + u"kovExceptDialog";
}

void SetDialogHostPath(const String& path) {
  std::lock_guard lock(gHostPathLock);
  gHostPath = path;
}

namespace {

// Serves the helper from the introduction until it has ended; false when it could not start
// or died before its box was closed.
bool RunFeed(TFeed& feed, const std::function<bool(TFeed&)>& introduce) {
  if (access(StringToUtf8(DialogHostPath()).c_str(), X_OK) != 0) return false;
  const IKEException& exception = feed.exception;
  const bool started = Spawn(feed);
  const bool shown = started && introduce(feed);
  if (shown) {
    {
      std::lock_guard lock(gFeedsLock);
      gFeeds.insert(&feed);
    }
    exception->RegisterBugReportCallback(ReportChanged, &feed, false);
    std::optional<TWakeWatch> watch;
    if (exception->GetExceptType() == etFrozen && WatchdogRunning()) watch.emplace(feed);
    Serve(feed);
    watch.reset();
    exception->UnregisterBugReportCallback(ReportChanged, &feed);
    std::lock_guard lock(gFeedsLock);
    gFeeds.erase(&feed);
  }
  const bool endedWell = CloseFeed(feed);
  if (shown) Finish(feed);
  return shown && endedWell;
}

// How long a message's helper is waited for.
constexpr auto kMessageWait = std::chrono::seconds(60);

// True when the helper showed the message: it ended well, or its box is still up at the bound,
// left to the person then and reaped when it ends.
bool AwaitMessageHost(TFeed& feed) {
  const auto end = std::chrono::steady_clock::now() + kMessageWait;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    pollfd entry{feed.fromHost, POLLIN, 0};
    const int ready = poll(&entry, 1, int(std::max<int64_t>(left.count(), 0)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) break;
    char byte = 0;
    if (ready < 0 || read(feed.fromHost, &byte, 1) <= 0) return CloseFeed(feed);
  }
  std::thread([pid = std::exchange(feed.pid, -1)] { ReapHost(pid); }).detach();
  CloseFeed(feed);
  return true;
}

}  // namespace

bool HelperShowsABox() {
  std::lock_guard lock(gFeedsLock);
  return !gFeeds.empty();
}

bool ShowMessageThroughHost(const String& text, const String& caption) {
  if (access(StringToUtf8(DialogHostPath()).c_str(), X_OK) != 0) return false;
  TFeed feed;
  TWireWriter message;
  message.Text(text);
  message.Text(caption);
  if (Spawn(feed) && Send(feed, wtMessage, message.Data()) && Send(feed, wtStart, {})) return AwaitMessageHost(feed);
  CloseFeed(feed);
  return false;
}

bool ShowThroughHost(const IKEException& exception, TBoxKind kind, bool beep) {
  TFeed feed;
  feed.exception = exception;
  return RunFeed(feed, [kind, beep](TFeed& f) { return Introduce(f, kind, beep); });
}

bool ShowAssistantThroughHost(const IKEException& exception, const TAssistantRequest& request,
                              TAssistantOutcome& outcome) {
  TFeed feed;
  feed.exception = exception;
  feed.outcome = &outcome;
  return RunFeed(feed, [&request](TFeed& f) {
    return Send(f, wtAssistant, EncodeAssistantRequest(request)) && Send(f, wtFacts, Facts(f.exception)) &&
           Send(f, wtReport, ReportPayload(f.exception, f.exception->GetBugReport(false, -1))) && Send(f, wtStart, {});
  });
}
