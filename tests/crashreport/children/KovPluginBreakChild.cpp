// A program that switches the crash library on as its author would (unit header, settings from
// KovPluginBreakSettings.form: saves report.txt, restarts once, lists the plug-ins "nullreader",
// "second", "third" and the header plug-in "headline"), whose report plug-ins misbehave while the
// library handles a fault: several wait for a lock the faulting code holds, one ends its thread or
// the program by other means than exit() or through the C library's errx, one forks, one sends the
// process SIGABRT; or the program can make no more threads when it faults.
// argv[1] names the scenario, argv[2] the failing thread ("main" or "worker"), an optional
// argv[3] "nothread" takes the program's thread allowance away before the fault.
#include <err.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "tests/crashreport/children/KovChildFaults.h"
#include "crashreport/catching/kovExceptUnit.h"
#include "crashreport/catching/kovHandlers.h"
#include "crashreport/core/kovPlugins.h"

#include "tests/crashreport/children/KovChildRestart.h"

namespace {

std::mutex gDocumentLock;  // the program's own lock, held by the code that faults

String ReadDocument() {
  std::lock_guard lock(gDocumentLock);
  return u"document";
}

void Plug(const char16_t* name, std::function<String()> proc, bool ownSection = true) {
  AddReportPlugin(name, u"misbehaves", std::move(proc), ownSection);
}

bool HoldsTheLock(const std::string& s) { return s == "hang1" || s == "hang3" || s == "headsection"; }

void RegisterMisbehavingPlugIns(const std::string& s) {
  if (s == "answer") Plug(u"nullreader", [] { return String(u"plugin answered"); });
  if (s == "hang1") Plug(u"nullreader", ReadDocument);
  // Three plug-ins read the document under the lock the faulting code holds.
  if (s == "hang3") {
    Plug(u"nullreader", ReadDocument);
    Plug(u"second", ReadDocument);
    Plug(u"third", ReadDocument);
  }
  // A header plug-in and a section plug-in both read it.
  if (s == "headsection") {
    Plug(u"headline", ReadDocument, false);
    Plug(u"nullreader", ReadDocument);
  }
  // The plug-in ends its own thread, or the program without exit().
  if (s == "pthreadexit") Plug(u"nullreader", []() -> String { pthread_exit(nullptr); });
  if (s == "quickexit") Plug(u"nullreader", []() -> String { std::quick_exit(3); });
  // The plug-in gives up through the C library's errx, which ends the program from inside it.
  if (s == "errx") Plug(u"nullreader", []() -> String { errx(0, "the document cannot be read"); });
  // The plug-in forks (to run a tool, say) and the child, its exec failed, returns.
  if (s == "forkreturns")
    Plug(u"nullreader", [] {
      if (const pid_t child = fork(); child > 0) std::ofstream(OutputFolder() + "/forked") << child << "\n";
      return String(u"forked");
    });
  // The plug-in aborts the process by kill() rather than by abort().
  if (s == "killabort")
    Plug(u"nullreader", [] {
      kill(getpid(), SIGABRT);
      return String(u"after kill");
    });
  // The plug-in faults by raise() rather than by the processor.
  if (s == "raisesegv")
    Plug(u"nullreader", [] {
      raise(SIGSEGV);
      return String(u"after raise");
    });
  // The plug-in waits; the test sends the program SIGABRT from outside (a supervisor's watchdog).
  if (s == "waitforsignal")
    Plug(u"nullreader", []() -> String {
      std::ofstream(OutputFolder() + "/pluginrunning") << getpid() << "\n";
      for (;;) pause();
    });
}

// The program runs as an ordinary user whose thread allowance is used up.
void UseUpThreads() {
  if (getuid() == 0) {
    [[maybe_unused]] const int group = setresgid(65534, 65534, 65534);
    [[maybe_unused]] const int user = setresuid(65534, 65534, 65534);
  }
  const rlimit none{0, 0};
  setrlimit(RLIMIT_NPROC, &none);
  try {
    std::thread([] {}).join();
    std::fputs("a thread could still be made\n", stderr);
  } catch (const std::system_error&) {
  }
}

__attribute__((noinline)) int Fail(const std::string& s) {
  if (HoldsTheLock(s)) gDocumentLock.lock();
  return ReadNullPointer(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 64;
  if (RecordRestart(argc, argv)) return 0;
  const std::string scenario = argv[1];
  RegisterMisbehavingPlugIns(scenario);
  const bool noThread = argc > 3 && std::string(argv[3]) == "nothread";
  if (std::string(argv[2]) == "worker") {
    // The worker is made while threads still can be; it fails once they no longer can.
    std::atomic<bool> allowanceGone{false};
    std::thread worker([&allowanceGone, scenario] {
      while (!allowanceGone) std::this_thread::yield();
      Fail(scenario);
    });
    if (noThread) UseUpThreads();
    allowanceGone = true;
    worker.join();
    for (;;) sleep(1);
  }
  if (noThread) UseUpThreads();
  return Fail(scenario);
}
