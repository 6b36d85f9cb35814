#include "crashreport/core/kovPlugins.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "crashreport/core/kovFaultGuard.h"
#include "crashreport/core/kovLibraryWork.h"
#include "crashreport/foundation/kovStrings.h"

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
  ~TPluginThreadExit() {
    if (!call) return;
    call->End(poEndedProgram);
    call.reset();
    syscall(SYS_exit, 0);
  }
};
thread_local TPluginThreadExit tPluginThreadExit;

void CallGuarded(TPluginCall& call, const TPluginEntry& plugin, const std::shared_ptr<TIKEException>& exception) {
  String text;
  bool answered = false;
  try {
    answered = RunFaultGuarded([&] { text = CallReportPlugin(plugin, exception); });
  } catch (...) {
    answered = false;
  }
  call.End(answered ? poAnswered : poFailed, std::move(text));
}

}  // namespace

TPluginOutcome CallReportPluginBounded(const TPluginEntry& plugin, const std::shared_ptr<TIKEException>& exception,
                                       std::chrono::milliseconds bound, String& text) {
  auto call = std::make_shared<TPluginCall>();
  try {
    std::thread([call, plugin, exception] {
      MarkLibraryThread();
      tPluginThreadExit.call = call;
      CallGuarded(*call, plugin, exception);
      tPluginThreadExit.call.reset();
    }).detach();
  } catch (const std::system_error&) {
    CallGuarded(*call, plugin, exception);  // no thread to be had: called in place, without a bound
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
