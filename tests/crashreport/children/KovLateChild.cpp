// A program that switches the crash library on as its author would (unit header, settings from
// KovLateSettings.form: saves report.txt, no restart, so a worker's fault lets the program go on),
// whose faults come late: a worker faulting while the program ends, a thread started during the
// end overflowing its stack, a thread given the id of one that ended without its end running; and
// faults met while the loader's lock is held.
// argv[1] names the scenario, argv[2] a span in milliseconds where the scenario has one.
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace {

void SleepFor(std::chrono::milliseconds span) {
  const auto end = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < end) std::this_thread::sleep_until(end);
}

}  // namespace

// A global whose destructor runs some of the program's end, as a document closing on exit does.
struct TLateEnd {
  std::function<void()> work;
  ~TLateEnd() {
    if (work) work();
  }
};

// Made before the library's static objects, so destroyed after them: its work runs once the
// library has stopped all but its fault catching.
TLateEnd gLateEnd;

#include "crashreport/catching/kovExceptUnit.h"
#include "platform/win/Threads.h"

namespace {

__attribute__((noinline, no_sanitize("address", "undefined"))) int ReadNullPointer(int* pointer) {
  return *static_cast<volatile int*>(pointer);
}

__attribute__((noinline, no_sanitize("address"))) int RecurseWithoutEnd(int depth, int limit) {
  volatile char frame[512];
  frame[0] = char(depth);
  return depth == limit ? 0 : RecurseWithoutEnd(depth + 1, limit) + frame[0];
}

// Starts a worker running work and returns once it runs, so that its start is not part of the end.
void StartWorker(std::function<void()> work) {
  static std::atomic<bool> running{false};
  std::thread([work] {
    running = true;
    work();
  }).detach();
  while (!running) std::this_thread::yield();
}

// A worker faults 300 ms into exit(0), while the late global's destructor runs for the given span.
[[noreturn]] void ExitWhileAWorkerFaults(int destructorMs) {
  gLateEnd.work = [destructorMs] { SleepFor(std::chrono::milliseconds(destructorMs)); };
  StartWorker([] {
    SleepFor(std::chrono::milliseconds(300));
    ReadNullPointer(nullptr);
  });
  std::exit(0);
}

// A worker faults 1 ms before the late global's destructor ends, with little of the end left.
[[noreturn]] void FaultAsTheEndGoesOn() {
  static std::atomic<bool> failing{false};
  gLateEnd.work = [] {
    while (!failing) std::this_thread::yield();
    SleepFor(std::chrono::milliseconds(1));
  };
  StartWorker([] {
    SleepFor(std::chrono::milliseconds(100));
    failing = true;
    ReadNullPointer(nullptr);
  });
  std::exit(0);
}

// A thread started during the end, after the library's thread hooks are gone, overflows its stack.
[[noreturn]] void OverflowOnAThreadStartedWhileEnding() {
  gLateEnd.work = [] { std::thread([] { RecurseWithoutEnd(0, -1); }).join(); };
  std::exit(0);
}

// A worker thread of a class of the program's own that ends without its end running, as one the
// library ended after its fault does.
class TLateNamedWorker : public TThread {
 public:
  TLateNamedWorker() : TThread(false) {}
  std::atomic<uint32_t> tid{0};

 protected:
  void Execute() override {
    tid = uint32_t(gettid());
    syscall(SYS_exit, 0);
  }
};

// Asks the system to give the next new thread the id wanted (the id before it is set as the last given).
bool OfferThreadId(uint32_t wanted) {
  const int file = open("/proc/sys/kernel/ns_last_pid", O_WRONLY);
  if (file < 0) return false;
  const std::string last = std::to_string(wanted - 1);
  const bool written = write(file, last.data(), last.size()) == ssize_t(last.size());
  close(file);
  return written;
}

// A new thread is given the ended worker's id and faults; 77 when no thread could be given that id.
[[noreturn]] void FaultOnAThreadWithAReusedId() {
  auto* worker = new TLateNamedWorker;  // never deleted: its thread ended without telling it
  worker->AfterConstruction();
  while (worker->tid == 0) SleepFor(std::chrono::milliseconds(5));
  const uint32_t ended = worker->tid;
  const std::string task = "/proc/self/task/" + std::to_string(ended);
  while (std::filesystem::exists(task)) SleepFor(std::chrono::milliseconds(5));
  SleepFor(std::chrono::milliseconds(50));  // the new thread begins on a later clock tick
  for (int attempt = 0; attempt < 100 && OfferThreadId(ended); ++attempt) {
    std::thread([ended] {
      if (uint32_t(gettid()) == ended) ReadNullPointer(nullptr);
    }).join();
    if (std::filesystem::exists(std::string(std::getenv("XDG_DATA_HOME")) + "/kovprogram/report.txt")) _exit(3);
  }
  _exit(77);
}

__attribute__((no_sanitize("address", "undefined"))) int ReadNullInModuleWalk(dl_phdr_info*, size_t, void*) {
  return ReadNullPointer(nullptr);
}

// A fault met while the loader's lock is held: in a library's initialisation run by dlopen, or in
// a callback of the loader's module walk.
int FaultWhileTheLoaderIsBusy(const std::string& scenario) {
  if (scenario == "loadfault") return dlopen(KOV_FAULTING_INIT_MODULE, RTLD_NOW) ? 0 : 1;
  if (scenario == "walkfault") return dl_iterate_phdr(ReadNullInModuleWalk, nullptr);
  // On a worker, after which the program would go on to its end.
  std::thread([] { dlopen(KOV_FAULTING_INIT_MODULE, RTLD_NOW); }).join();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 64;
  const std::string scenario = argv[1];
  if (scenario == "lateending" && argc > 2) ExitWhileAWorkerFaults(std::atoi(argv[2]));
  if (scenario == "endrace") FaultAsTheEndGoesOn();
  if (scenario == "lateoverflow") OverflowOnAThreadStartedWhileEnding();
  if (scenario == "reusedid") FaultOnAThreadWithAReusedId();
  if (scenario == "loadfault" || scenario == "walkfault" || scenario == "workerloadfault")
    return FaultWhileTheLoaderIsBusy(scenario);
  return 64;
}
