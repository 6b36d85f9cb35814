#include "crashreport/core/kovPlugins.h"

#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "crashreport/core/kovFaultGuard.h"
#include "crashreport/core/kovLibraryWork.h"
#include "crashreport/core/kovOwnSignals.h"
#include "crashreport/foundation/kovStrings.h"
#include "platform/rtl/ScopeExit.h"

namespace {

std::mutex gPluginsLock;
// Never destroyed: the handling may run from static destructors after main, when
// the library's objects would otherwise be gone.
std::vector<TPluginEntry>& Plugins() {
  static auto* entries = new std::vector<TPluginEntry>;
  return *entries;
}

}  // namespace

void AddReportPlugin(const String& name, const String& description, std::function<String()> proc, bool ownSection) {
  std::lock_guard lock(gPluginsLock);
  Plugins().push_back(TPluginEntry{name, description, std::move(proc), nullptr, ownSection});
}

void AddReportPluginEx(const String& name, const String& description,
                       std::function<String(const std::shared_ptr<TIKEException>&)> proc, bool ownSection) {
  std::lock_guard lock(gPluginsLock);
  Plugins().push_back(TPluginEntry{name, description, nullptr, std::move(proc), ownSection});
}

void RemoveReportPlugin(const String& name) {
  std::lock_guard lock(gPluginsLock);
  auto found = std::find_if(Plugins().begin(), Plugins().end(), [&](const TPluginEntry& p) { return p.name == name; });
  if (found != Plugins().end()) Plugins().erase(found);
}

std::optional<TPluginEntry> FindReportPlugin(const String& name) {
  std::lock_guard lock(gPluginsLock);
  for (const TPluginEntry& plugin : Plugins())
    if (EqualsNoCaseW(plugin.name, name)) return plugin;
  return std::nullopt;
}

String CallReportPlugin(const TPluginEntry& plugin, const std::shared_ptr<TIKEException>& exception) {
  if (plugin.proc) return plugin.proc();
  return plugin.procEx ? plugin.procEx(exception) : String();
}

namespace {

// What a plug-in's thread and its caller share: the thread keeps it when it is given up.
struct TPluginCall {
  std::mutex lock;
  std::condition_variable ended;
  TPluginOutcome outcome = poNoAnswer;
  String text;

  void End(TPluginOutcome how, String answer = {}) {
    {
      std::lock_guard hold(lock);
      outcome = how;
      text = std::move(answer);
    }
    ended.notify_all();
  }
};

// exit() runs the calling thread's thread-local destructors first: a plug-in that calls it
// ends only its own thread, before exit's handlers could wait for the report that waits for it.
struct TPluginThreadExit {
  std::shared_ptr<TPluginCall> call;
  ~TPluginThreadExit() { EndThread(); }
  void EndThread() {
    if (!call) return;
    call->End(poEndedProgram);
    call.reset();
    EndThreadAtOnce();
  }
};
thread_local TPluginThreadExit tPluginThreadExit;

// quick_exit() runs no thread-local destructor, but its handlers run on the calling thread.
void EndPluginThreadOnQuickExit() { tPluginThreadExit.EndThread(); }

// Set while the plug-in's own code runs, inside its guard: a timeout jumps only from there.
thread_local volatile sig_atomic_t tInPlugin = 0;
thread_local volatile sig_atomic_t tInPlaceTimedOut = 0;

// pthread_exit(): the thread's unwinding must go on, or the C library aborts the program. The
// sanitizer takes the unwinding's empty object for a null reference.
__attribute__((no_sanitize("undefined"))) bool CallUnwindable(const TPluginEntry& plugin,
                                                              const std::shared_ptr<TIKEException>& exception,
                                                              TPluginCall& call, String& text) {
  try {
    return RunFaultGuarded([&] {
      tInPlugin = 1;
      text = CallReportPlugin(plugin, exception);
      tInPlugin = 0;
    });
  } catch (abi::__forced_unwind&) {
    tInPlugin = 0;
    tPluginThreadExit.call.reset();
    call.End(poFailed);
    throw;
  } catch (...) {
    return false;
  }
}

void CallGuarded(TPluginCall& call, const TPluginEntry& plugin, const std::shared_ptr<TIKEException>& exception) {
  String text;
  const bool answered = CallUnwindable(plugin, exception, call, text);
  tInPlugin = 0;
  call.End(answered ? poAnswered : poFailed, std::move(text));
}

void OnInPlaceTimeout(int) {
  if (!tInPlugin) return;
  tInPlugin = 0;
  tInPlaceTimedOut = 1;
  JumpToFaultGuard();
}

// Signals the calling thread once after bound; false when no timer can be had.
bool ArmInPlaceTimer(timer_t& timer, std::chrono::milliseconds bound) {
  sigevent event{};  // the C library names no field for a thread id
  event.sigev_notify = SIGEV_THREAD_ID;
  event.sigev_signo = PluginTimerSignal();
  event._sigev_un._tid = pid_t(syscall(SYS_gettid));
  if (timer_create(CLOCK_MONOTONIC, &event, &timer) != 0) return false;
  itimerspec at{};
  at.it_value.tv_sec = bound.count() / 1000;
  at.it_value.tv_nsec = (bound.count() % 1000) * 1000000 + 1;
  if (timer_settime(timer, 0, &at, nullptr) == 0) return true;
  timer_delete(timer);
  return false;
}

// With no thread to be had the plug-in runs on the caller's, a timer signal ending it at the bound
// as a fault would: the report must not wait for a plug-in that waits for the crashed code.
TPluginOutcome CallInPlaceBounded(TPluginCall& call, const TPluginEntry& plugin,
                                  const std::shared_ptr<TIKEException>& exception, std::chrono::milliseconds bound) {
  if (!PluginTimerSignal()) return poNoAnswer;  // every real-time signal is the program's: left out
  struct sigaction action {
  }, previous{};
  action.sa_handler = OnInPlaceTimeout;
  action.sa_flags = SA_NODEFER | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  sigaction(PluginTimerSignal(), &action, &previous);
  sigset_t timeoutOnly, before;
  sigemptyset(&timeoutOnly);
  sigaddset(&timeoutOnly, PluginTimerSignal());
  pthread_sigmask(SIG_UNBLOCK, &timeoutOnly, &before);
  const TScopeExit restore([&] {
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    sigaction(PluginTimerSignal(), &previous, nullptr);
  });
  timer_t timer{};
  if (!ArmInPlaceTimer(timer, bound)) return poNoAnswer;  // no bound to be had either: left out
  tInPlaceTimedOut = 0;
  CallGuarded(call, plugin, exception);
  timer_delete(timer);
  return tInPlaceTimedOut ? poNoAnswer : call.outcome;
}

}  // namespace

TPluginOutcome CallReportPluginBounded(const TPluginEntry& plugin, const std::shared_ptr<TIKEException>& exception,
                                       std::chrono::milliseconds bound, String& text) {
  static std::once_flag quickExitWatched;
  std::call_once(quickExitWatched, [] { std::at_quick_exit(EndPluginThreadOnQuickExit); });
  auto call = std::make_shared<TPluginCall>();
  try {
    std::thread([call, plugin, exception] {
      MarkLibraryThread();
      tPluginThreadExit.call = call;
      CallGuarded(*call, plugin, exception);
      tPluginThreadExit.call.reset();
    }).detach();
  } catch (const std::system_error&) {
    const TPluginOutcome outcome = CallInPlaceBounded(*call, plugin, exception, bound);
    if (outcome == poAnswered) text = call->text;
    return outcome;
  }
  std::unique_lock hold(call->lock);
  if (!call->ended.wait_for(hold, bound, [&call] { return call->outcome != poNoAnswer; })) return poNoAnswer;
  text = call->text;
  return call->outcome;
}

void RegisterLibraryPlugins() {
  static std::once_flag once;
  std::call_once(once, [] {
    AddReportPlugin(u"modules", u"list of loaded modules", ListModulesText, true);
    AddReportPlugin(u"processes", u"list of running processes", ListProcessesText, true);
    AddReportPlugin(u"hardware", u"list of installed hardware", ListHardwareText, true);
  });
}

std::vector<String> SplitPluginList(const String& list) {
  std::vector<String> names;
  size_t start = 0;
  while (start <= list.size()) {
    const size_t end = std::min(list.find(u'|', start), list.size());
    if (end > start) names.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return names;
}
