// A program that switches the crash library on as its author would (unit header, settings from
// KovProgramLocalSettings.form: saves report.txt, restarts once, lists the plug-in "nullreader"),
// whose own code misbehaves while the library handles a fault, or whose end races a fault.
// argv[1] names the scenario, argv[2] the failing thread ("main" or "worker").
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

void SleepFor(std::chrono::milliseconds span) {
  const auto end = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < end) std::this_thread::sleep_until(end);
}

// Defined before the library's unit header: made before the library's static objects, so
// destroyed after them, as a program's global in another file may be.
struct TMadeBeforeTheLibrary {
  bool slow = false;
  ~TMadeBeforeTheLibrary() {
    if (slow) SleepFor(std::chrono::milliseconds(800));
  }
};
TMadeBeforeTheLibrary gMadeBeforeTheLibrary;

#include "tests/crashreport/children/KovChildFaults.h"
#include "crashreport/catching/kovExceptUnit.h"
#include "crashreport/catching/kovHandlers.h"
#include "crashreport/core/kovPlugins.h"

#include "tests/crashreport/children/KovChildRestart.h"

namespace {

using TCall = int (*)();
__attribute__((noinline)) int CallNowhere(TCall call) { return call() + 1; }

std::mutex gDocumentLock;  // the program's own lock, held by the code that faults

void AbortInHandler(const IKEException&, bool&) { std::abort(); }
void RecurseInHandler(const IKEException&, bool&) { RecurseWithoutEnd(0, -1); }

void RegisterMisbehavingCode(const std::string& scenario) {
  const auto plugIn = [](std::function<String()> proc) {
    AddReportPlugin(u"nullreader", u"misbehaves", std::move(proc), true);
  };
  // An assert() failing in the plug-in.
  if (scenario == "pluginabort") plugIn([]() -> String { std::abort(); });
  // The plug-in ends the program.
  if (scenario == "pluginexit") plugIn([]() -> String { std::exit(3); });
  // The plug-in reads the document under its lock, which the faulting code holds.
  if (scenario == "pluginlock")
    plugIn([] {
      std::lock_guard lock(gDocumentLock);
      return String(u"document");
    });
  // The plug-in spins for ever.
  if (scenario == "pluginspin")
    plugIn([]() -> String {
      static std::atomic<unsigned> turns{0};
      for (;;) turns.fetch_add(1, std::memory_order_relaxed);
    });
  if (scenario == "handlerabort") RegisterExceptHandler(AbortInHandler, stDontSync, epQuickFiltering);
  if (scenario == "handlerrecurse") RegisterExceptHandler(RecurseInHandler, stDontSync, epQuickFiltering);
}

__attribute__((noinline)) int Fail(const std::string& scenario) {
  if (scenario == "pluginlock") gDocumentLock.lock();
  // A call through a pointer to a buffer on the stack (no code there).
  if (scenario == "stackcall") {
    volatile unsigned char local[256] = {0xc3};
    return CallNowhere(reinterpret_cast<TCall>(const_cast<unsigned char*>(local) + 64));
  }
  return ReadNullPointer(nullptr);
}

__attribute__((noinline)) void FailOnWorker(const std::string& scenario) {
  std::thread worker([scenario] { Fail(scenario); });
  worker.join();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 64;
  if (RecordRestart(argc, argv)) return 0;
  const std::string scenario = argv[1];
  RegisterMisbehavingCode(scenario);
  // A worker faults while a destructor that runs after the library's own still runs.
  if (scenario == "lateending") {
    gMadeBeforeTheLibrary.slow = true;
    std::thread([] {
      SleepFor(std::chrono::milliseconds(300));
      ReadNullPointer(nullptr);
    }).detach();
    std::exit(0);
  }
  // The main thread faults; 2 ms later, before its report is made, a worker ends the program.
  if (scenario == "exitduringreport") {
    std::thread([] {
      SleepFor(std::chrono::milliseconds(52));
      std::exit(0);
    }).detach();
    SleepFor(std::chrono::milliseconds(50));
    return ReadNullPointer(nullptr);
  }
  // Twelve threads that block every signal, as a program that takes its signals with signalfd has.
  if (scenario == "blockedthreads") {
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    for (int i = 0; i < 12; ++i)
      std::thread([] {
        for (;;) pause();
      }).detach();
    pthread_sigmask(SIG_SETMASK, &none, nullptr);
  }
  if (std::string(argv[2]) == "worker") {
    FailOnWorker(scenario);
    for (;;) sleep(1);
  }
  return Fail(scenario);
}
