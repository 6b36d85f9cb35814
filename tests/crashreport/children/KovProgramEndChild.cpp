// A program that switches the crash library on as its author would (unit header, settings from
// KovProgramLocalSettings.form: saves report.txt, restarts once), whose fault meets the library's
// own limits: a handler that overflows its stack, the program's end racing the fault, threads
// that block every signal, a call into a buffer on the stack.
// argv[1] names the scenario, argv[2] the failing thread ("main" or "worker").
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

void SleepFor(std::chrono::milliseconds span) {
  const auto end = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < end) std::this_thread::sleep_until(end);
}

// A global whose destructor takes a while, as a program's document closing on exit does.
struct TSlowToEnd {
  bool slow = false;
  ~TSlowToEnd() {
    if (slow) SleepFor(std::chrono::milliseconds(800));
  }
};

// Defined before the library's unit header: made before the library's static objects, so
// destroyed after them, as a program's global in another file may be.
TSlowToEnd gMadeBeforeTheLibrary;

#include "tests/crashreport/children/KovChildFaults.h"
#include "crashreport/catching/kovExceptUnit.h"
#include "crashreport/catching/kovHandlers.h"

// Destroyed before the library's static objects.
TSlowToEnd gMadeAfterTheLibrary;

#include "tests/crashreport/children/KovChildRestart.h"

namespace {

using TCall = int (*)();
__attribute__((noinline)) int CallNowhere(TCall call) { return call() + 1; }

void RecurseInHandler(const IKEException&, bool&) { RecurseWithoutEnd(0, -1); }

__attribute__((noinline)) int Fail(const std::string& scenario) {
  // A call through a pointer to a buffer on the stack (no code there).
  if (scenario == "stackcall") {
    volatile unsigned char local[256] = {0xc3};
    return CallNowhere(reinterpret_cast<TCall>(const_cast<unsigned char*>(local) + 64));
  }
  return ReadNullPointer(nullptr);
}

// Threads that block every signal, as a program that takes its signals with signalfd has.
void StartBlockedThreads(int count) {
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  for (int i = 0; i < count; ++i)
    std::thread([] {
      for (;;) pause();
    }).detach();
  pthread_sigmask(SIG_SETMASK, &none, nullptr);
}

// A worker faults 300 ms into exit(0), while one of the globals' slow destructors runs.
[[noreturn]] void ExitWhileAWorkerFaults(TSlowToEnd& slowGlobal) {
  slowGlobal.slow = true;
  std::thread([] {
    SleepFor(std::chrono::milliseconds(300));
    ReadNullPointer(nullptr);
  }).detach();
  std::exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 64;
  if (RecordRestart(argc, argv)) return 0;
  const std::string scenario = argv[1];
  if (scenario == "handlerrecurse") RegisterExceptHandler(RecurseInHandler, stDontSync, epQuickFiltering);
  if (scenario == "lateending") ExitWhileAWorkerFaults(gMadeBeforeTheLibrary);
  if (scenario == "blockedending") {
    StartBlockedThreads(75);
    ExitWhileAWorkerFaults(gMadeAfterTheLibrary);
  }
  // The main thread faults; 2 ms later, before its report is made, a worker ends the program.
  if (scenario == "exitduringreport") {
    static std::atomic<bool> failing{false};
    std::thread([] {
      while (!failing) std::this_thread::yield();
      SleepFor(std::chrono::milliseconds(2));
      std::exit(0);
    }).detach();
    failing = true;
    return ReadNullPointer(nullptr);
  }
  if (scenario == "blockedthreads") StartBlockedThreads(40);
  if (std::string(argv[2]) == "worker") {
    std::thread([scenario] { Fail(scenario); }).join();
    for (;;) sleep(1);
  }
  return Fail(scenario);
}
