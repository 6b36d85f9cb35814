// A program that switches the crash library on as its author would (unit header, settings from
// KovLateSettings.form: saves report.txt, no restart, so a worker's fault lets the program go on),
// whose faults come late: a worker faulting while the program ends, a thread started during the
// end overflowing its stack, a thread given the id of one that ended without its end running; and
// faults met while the loader's lock is held (a library's initialisation or end, two faults at
// once); faults in the program's own signal handler and exit routine; two exits at once, quick_exit
// and threads started while the library stops; many threads started and ended one after another;
// faults after the library's last routine of the end, a worker's fault during stdio's last flush;
// stack overflows on threads started before it; a worker's fault while the program ends by return,
// quick_exit or std::terminate; exceptions out of the end; end routines that abort or overflow; a
// forked child's fault; author handlers that call exit or quick_exit; a limit on the size of the
// files the program writes; heap damage met inside the heap's lock.
// argv[1] names the scenario, argv[2] a span in milliseconds where the scenario has one.
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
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

// Work of the program's end that runs after the library's last routine of it: an exit routine and
// a quick_exit routine registered before the library started, a finalisation of a lower priority
// than the library's. A plain pointer: the program's statics are gone by then.
void (*gFinalWork)() = nullptr;
void RunFinalWork() {
  if (gFinalWork) gFinalWork();
}
const bool kEarlyEndRoutines = (std::atexit(RunFinalWork), std::at_quick_exit(RunFinalWork), true);
void (*gFinalisationWork)() = nullptr;
__attribute__((destructor(101))) void RunFinalisationWork() {
  if (gFinalisationWork) gFinalisationWork();
}

// The scenario the program was started for, known before main.
std::string ScenarioAtStart() {
  std::ifstream commandLine("/proc/self/cmdline");
  std::string program, scenario;
  std::getline(commandLine, program, '\0');
  std::getline(commandLine, scenario, '\0');
  return scenario;
}

// Threads started before the library, waiting to overflow their stacks when told: one started
// the usual way and one made by a bare clone that shares its creator's thread-locals.
std::atomic<bool> gEarlyThreadGo{false};
std::atomic<pid_t> gEarlyThreadTid{0};

#include "tests/crashreport/children/KovChildFaults.h"

int OverflowWhenTold(void*) {
  gEarlyThreadTid = pid_t(syscall(SYS_gettid));
  while (!gEarlyThreadGo) {
    const timespec pause{0, 5'000'000};
    syscall(SYS_nanosleep, &pause, nullptr);
  }
  return RecurseWithoutEnd(0, -1);
}

// Its stack has a guard page below it, as a thread library's stacks have.
void StartBareCloneThread() {
  constexpr size_t kGuard = 4096, kStack = 512 * 1024;
  auto* memory = static_cast<char*>(
      mmap(nullptr, kGuard + kStack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0));
  if (memory == MAP_FAILED) return;
  mprotect(memory, kGuard, PROT_NONE);
  clone(OverflowWhenTold, memory + kGuard + kStack,
        CLONE_VM | CLONE_FS | CLONE_FILES | CLONE_SIGHAND | CLONE_THREAD | CLONE_SYSVSEM, nullptr);
}

const bool kEarlyThreadStarted = [] {
  const std::string scenario = ScenarioAtStart();
  if (scenario == "earlythreadoverflow") std::thread([] { OverflowWhenTold(nullptr); }).detach();
  if (scenario == "earlycloneoverflow") StartBareCloneThread();
  return true;
}();

#include "crashreport/catching/kovExceptUnit.h"
#include "crashreport/catching/kovHandlers.h"
#include "tests/crashreport/children/KovChildRestart.h"
#include "platform/win/Threads.h"

namespace {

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

// Loads the misbehaving library, asking it for the fault named; unloads it at once when asked.
void LoadMisbehavingModule(const char* fault, bool unload) {
  setenv("KOV_MODULE_FAULT", fault, 1);
  void* module = dlopen(KOV_LOADER_FAULT_MODULE, RTLD_NOW);
  if (module && unload) dlclose(module);
}

// Faults met while the loader runs a library's initialisation or end with its lock held: a fault
// in an unloaded library's end (dlclose, or the program's own end), a stack overflow as a library
// is loaded; on the main thread or on a worker the main thread waits for.
int FaultWhileTheLoaderRunsAModule(const std::string& scenario) {
  if (scenario == "dlclosefault") LoadMisbehavingModule("finifault", true);
  if (scenario == "workerdlclosefault") std::thread([] { LoadMisbehavingModule("finifault", true); }).join();
  if (scenario == "moduleendfault") LoadMisbehavingModule("finifault", false);
  if (scenario == "loadoverflow") LoadMisbehavingModule("initoverflow", false);
  if (scenario == "workerloadoverflow") std::thread([] { LoadMisbehavingModule("initoverflow", false); }).join();
  return 0;
}

// Two faults at once while one of them holds the loader's lock: a worker faults in a library's
// initialisation, and another worker (or the main thread) reads null 50 ms later.
int TwoFaultsOneUnderTheLoaderLock(bool secondOnMain) {
  StartWorker([] { dlopen(KOV_FAULTING_INIT_MODULE, RTLD_NOW); });
  SleepFor(std::chrono::milliseconds(50));
  if (secondOnMain) ReadNullPointer(nullptr);
  std::thread([] { ReadNullPointer(nullptr); }).join();
  SleepFor(std::chrono::seconds(3));
  return 0;
}

// A worker holds the loader's lock for a while (a slow callback of the module walk, faulting not
// at all) while the main thread reads null: the probe gets no answer in time.
int FaultWhileTheLoaderIsSlow() {
  StartWorker([] {
    dl_iterate_phdr(
        [](dl_phdr_info*, size_t, void*) {
          SleepFor(std::chrono::milliseconds(800));
          return 1;
        },
        nullptr);
  });
  SleepFor(std::chrono::milliseconds(50));
  return ReadNullPointer(nullptr);
}

void ReadNullOnSignal(int) { ReadNullPointer(nullptr); }

// A signal handler of the program's own reads null; an exit routine of its own does.
int FaultInTheProgramsOwnHandler(const std::string& scenario) {
  if (scenario == "atexitfault") {
    std::atexit([] { ReadNullPointer(nullptr); });
    return 0;
  }
  struct sigaction action {};
  action.sa_handler = ReadNullOnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGUSR1, &action, nullptr);
  raise(SIGUSR1);
  return 0;
}

// Two threads call exit(0) at once; 300 ms later, while an exit routine of the program's own and
// the late global's destructor each run for 900 ms, a worker reads null.
[[noreturn]] void TwoExitsWhileAWorkerFaults() {
  std::atexit([] { SleepFor(std::chrono::milliseconds(900)); });
  gLateEnd.work = [] { SleepFor(std::chrono::milliseconds(900)); };
  StartWorker([] {
    SleepFor(std::chrono::milliseconds(300));
    ReadNullPointer(nullptr);
  });
  std::thread([] { std::exit(0); }).detach();
  std::exit(0);
}

// The program ends by quick_exit while a worker's fault is being reported: it begins its end once
// the library runs its handler for that fault, which holds the report until the end has begun.
[[noreturn]] void QuickExitWhileAWorkerFaults() {
  static std::atomic<bool> reporting{false}, ending{false};
  RegisterExceptHandler(
      [](const IKEException&, bool&) {
        reporting = true;
        while (!ending) std::this_thread::yield();
      },
      stDontSync, epQuickFiltering);
  std::at_quick_exit([] { ending = true; });  // runs before the library's, registered earlier
  StartWorker([] { ReadNullPointer(nullptr); });
  while (!reporting) std::this_thread::yield();
  std::quick_exit(0);
}

// A fault after the library's last routine of the end has run, in that end's work (on the main
// thread) or on a worker 100 ms into it while the work goes on for 900 ms. The work is an exit
// routine or a quick_exit routine registered before the library, or a late finalisation.
[[noreturn]] void FaultAfterTheLibrarysLastRoutine(const std::string& routine, const std::string& thread) {
  static std::atomic<bool> workBegun{false};
  void (*work)() = [] {
    workBegun = true;
    SleepFor(std::chrono::milliseconds(900));
  };
  if (thread == "main") work = [] { ReadNullPointer(nullptr); };
  if (thread == "worker")
    StartWorker([] {
      while (!workBegun) std::this_thread::yield();
      SleepFor(std::chrono::milliseconds(100));
      ReadNullPointer(nullptr);
    });
  if (routine == "lastfinalisation") gFinalisationWork = work;
  else gFinalWork = work;
  if (routine == "lastquickexit") std::quick_exit(0);
  std::exit(0);
}

// The program writes a megabyte through a buffered stream into a pipe a worker drains slowly, as
// a log piped to another program; stdio's last flush of the program's end sends it. Another
// worker reads null once the first bytes come through, while that flush goes on.
[[noreturn]] void FaultWhileStdioFlushesAtTheEnd() {
  static int drain[2] = {-1, -1};
  if (pipe(drain) != 0) _exit(70);
  FILE* log = fdopen(drain[1], "w");
  // Larger than all that is written: nothing reaches the pipe before the end flushes it.
  static char buffered[2 << 20];
  if (!log || std::setvbuf(log, buffered, _IOFBF, sizeof buffered) != 0) _exit(70);
  static std::atomic<bool> flowing{false};
  StartWorker([] {
    char chunk[4096];
    while (read(drain[0], chunk, sizeof chunk) > 0) {
      flowing = true;
      SleepFor(std::chrono::milliseconds(1));
    }
  });
  StartWorker([] {
    while (!flowing) std::this_thread::yield();
    ReadNullPointer(nullptr);
  });
  const std::string line(1023, 'x');
  for (int written = 0; written < 1024; ++written) std::fprintf(log, "%s\n", line.c_str());
  std::exit(0);
}

// A thread started before the library overflows its stack; the program waits for its end.
int OverflowOnAThreadStartedBeforeTheLibrary() {
  while (gEarlyThreadTid == 0) SleepFor(std::chrono::milliseconds(5));
  const std::string task = "/proc/self/task/" + std::to_string(gEarlyThreadTid);
  gEarlyThreadGo = true;
  for (int wait = 0; wait < 2000 && std::filesystem::exists(task); ++wait) SleepFor(std::chrono::milliseconds(5));
  return 0;
}

// Workers start threads without pause while the program ends and the library stops.
[[noreturn]] void StartThreadsWhileTheLibraryStops() {
  for (int spinner = 0; spinner < 6; ++spinner)
    std::thread([] {
      for (;;) std::thread([] {}).join();
    }).detach();
  SleepFor(std::chrono::milliseconds(200));
  std::exit(0);
}

// The address space the program has mapped, in KiB.
long MappedKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmSize:", 0) == 0) return std::atol(line.c_str() + 7);
  return 0;
}

// Threads started and ended one after another, as many as asked: exit 3 when they left half a
// megabyte each (or more) mapped behind them.
int StartAndEndManyThreads(int count) {
  const long before = MappedKiB();
  for (int started = 0; started < count; ++started) std::thread([] {}).join();
  return MappedKiB() - before < count * 512L ? 0 : 3;
}

// A worker faults 300 ms into the program's end while the late global's destructor runs 900 ms;
// the end is begun by returning from main, by quick_exit with a slow routine of the program's
// own or by std::terminate (2 ms after the fault).
int EndWhileAWorkerFaults(const std::string& end) {
  static std::atomic<bool> failing{false};
  gLateEnd.work = [] { SleepFor(std::chrono::milliseconds(900)); };
  std::at_quick_exit([] { SleepFor(std::chrono::milliseconds(900)); });
  const bool atOnce = end == "terminate";
  StartWorker([atOnce] {
    if (!atOnce) SleepFor(std::chrono::milliseconds(300));
    failing = true;
    ReadNullPointer(nullptr);
  });
  if (atOnce) {
    while (!failing) std::this_thread::yield();
    SleepFor(std::chrono::milliseconds(2));
  }
  if (end == "quick_exit") std::quick_exit(0);
  if (end == "terminate") std::terminate();
  return 0;
}

// Two workers fault at the same moment 300 ms into exit(0), while the late global's destructor runs.
[[noreturn]] void TwoWorkersFaultWhileEnding() {
  static std::atomic<int> ready{0};
  gLateEnd.work = [] { SleepFor(std::chrono::milliseconds(900)); };
  for (int worker = 0; worker < 2; ++worker)
    StartWorker([] {
      SleepFor(std::chrono::milliseconds(300));
      ++ready;
      while (ready < 2) std::this_thread::yield();
      ReadNullPointer(nullptr);
    });
  std::exit(0);
}

// A global's destructor lets an exception out while the program ends; or a worker's does, 300 ms in.
struct TThrowingEnd {
  bool throws = false;
  ~TThrowingEnd() noexcept(false) {
    if (throws) throw std::runtime_error("document could not be closed");
  }
};
TThrowingEnd gThrowingEnd;

[[noreturn]] void ThrowOutOfTheEnd(const std::string& thread) {
  if (thread == "main") gThrowingEnd.throws = true;
  if (thread == "worker") {
    gLateEnd.work = [] { SleepFor(std::chrono::milliseconds(900)); };
    StartWorker([] {
      SleepFor(std::chrono::milliseconds(300));
      throw std::runtime_error("worker could not finish");
    });
  }
  std::exit(0);
}

// The program forks after the library armed; the child reads null. The parent passes on the
// child's end: its exit status, 128 + its signal, or 9 when it had not ended within 20 s.
int FaultInAForkedChild(const std::string& thread) {
  const pid_t child = fork();
  if (child == 0) {
    if (thread == "worker") std::thread([] { ReadNullPointer(nullptr); }).join();
    return ReadNullPointer(nullptr);
  }
  for (int wait = 0; wait < 2000; ++wait) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child)
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    SleepFor(std::chrono::milliseconds(10));
  }
  kill(child, SIGKILL);
  return 9;
}

void ExitInHandler(const IKEException&, bool&) { std::exit(0); }
void QuickExitInHandler(const IKEException&, bool&) { std::quick_exit(0); }
void ExitInActionHandler(TExceptAction, const IKEException&, bool&) { std::exit(0); }
void RecurseInActionHandler(TExceptAction, const IKEException&, bool&) { RecurseWithoutEnd(0, -1); }

// An author's handler calls exit(0) or quick_exit(0), or overflows its stack; the main thread or a
// worker reads null.
int HandlerMisbehaves(const std::string& handler, const std::string& thread) {
  if (handler == "handlerexit") RegisterExceptHandler(ExitInHandler, stDontSync, epQuickFiltering);
  if (handler == "handlerquickexit") RegisterExceptHandler(QuickExitInHandler, stDontSync, epQuickFiltering);
  if (handler == "actionexit") RegisterActionHandler(ExitInActionHandler, stDontSync);
  if (handler == "actionrecurse") RegisterActionHandler(RecurseInActionHandler, stDontSync);
  if (thread == "worker") {
    std::thread([] { ReadNullPointer(nullptr); }).join();
    SleepFor(std::chrono::seconds(3));
    return 0;
  }
  return ReadNullPointer(nullptr);
}

// The program runs with a limit on the size of the files it writes (a shell's ulimit -f of
// 16 KiB), as a full disk would stop the report; the main thread reads null.
int FaultWithFilesLimited() {
  const rlimit limit{16 * 1024, 16 * 1024};
  setrlimit(RLIMIT_FSIZE, &limit);
  return ReadNullPointer(nullptr);
}

// An exit routine or quick_exit routine of the program's own, registered once the library armed,
// aborts, overflows its stack or lets an exception out; the program then ends by exit or quick_exit.
[[noreturn]] void MisbehaveInAnEndRoutine(const std::string& how) {
  void (*routine)() = [] { std::abort(); };
  if (how.ends_with("overflow")) routine = [] { RecurseWithoutEnd(0, -1); };
  if (how.ends_with("throw")) routine = [] { throw std::runtime_error("settings could not be stored"); };
  if (!how.starts_with("quick")) {
    std::atexit(routine);
    std::exit(0);
  }
  std::at_quick_exit(routine);
  std::quick_exit(0);
}

}  // namespace

#ifdef KOV_LATE_RESTARTS
__attribute__((constructor(101))) void RecordTheRestart() { RecordRestartAsItStarts(); }
#endif

int main(int argc, char** argv) {
  if (argc < 2) return 64;
  const std::string scenario = argv[1];
#ifdef KOV_LATE_RESTARTS
  // The program's own file, open as it fails and not marked close-on-exec: not the restart's.
  if (open((OutputFolder() + "/document.txt").c_str(), O_CREAT | O_RDWR, 0600) < 0) return 65;
#endif
  if (scenario == "lateending" && argc > 2) ExitWhileAWorkerFaults(std::atoi(argv[2]));
  if (scenario == "endrace") FaultAsTheEndGoesOn();
  if (scenario == "lateoverflow") OverflowOnAThreadStartedWhileEnding();
  if (scenario == "reusedid") FaultOnAThreadWithAReusedId();
  if (scenario == "loadfault" || scenario == "walkfault" || scenario == "workerloadfault")
    return FaultWhileTheLoaderIsBusy(scenario);
  if (scenario.find("dlclose") != std::string::npos || scenario == "moduleendfault" ||
      scenario.find("loadoverflow") != std::string::npos)
    return FaultWhileTheLoaderRunsAModule(scenario);
  if (scenario == "twofaults" || scenario == "mainandloadfault")
    return TwoFaultsOneUnderTheLoaderLock(scenario != "twofaults");
  if (scenario == "slowloader") return FaultWhileTheLoaderIsSlow();
  if (scenario == "signalhandlerfault" || scenario == "atexitfault") return FaultInTheProgramsOwnHandler(scenario);
  if (scenario == "twoexits") TwoExitsWhileAWorkerFaults();
  if (scenario == "quickexit") QuickExitWhileAWorkerFaults();
  if (scenario == "flushfault") FaultWhileStdioFlushesAtTheEnd();
  if (scenario == "stopstart") StartThreadsWhileTheLibraryStops();
  if (scenario.starts_with("last") && argc > 2) FaultAfterTheLibrarysLastRoutine(scenario, argv[2]);
  if (scenario == "earlythreadoverflow" || scenario == "earlycloneoverflow")
    return OverflowOnAThreadStartedBeforeTheLibrary();
  if (scenario == "manythreads" && argc > 2) return StartAndEndManyThreads(std::atoi(argv[2]));
  if (scenario == "endby" && argc > 2) return EndWhileAWorkerFaults(argv[2]);
  if (scenario == "twoendfaults") TwoWorkersFaultWhileEnding();
  if (scenario == "throwingend" && argc > 2) ThrowOutOfTheEnd(argv[2]);
  if (scenario == "forkfault" && argc > 2) return FaultInAForkedChild(argv[2]);
  if ((scenario.starts_with("handler") || scenario.starts_with("action")) && argc > 2)
    return HandlerMisbehaves(scenario, argv[2]);
  if (scenario == "fileslimited") return FaultWithFilesLimited();
  if (scenario == "heapfreetwice") FreeTwiceInsideTheHeap();
  if (scenario == "heaplink") FollowADamagedFastListLink();
  if (scenario == "endroutine" && argc > 2) MisbehaveInAnEndRoutine(argv[2]);
  return 64;
}
