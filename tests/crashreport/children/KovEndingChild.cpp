// A program that switches the crash library on as its author would (unit header, settings from
// KovLateSettings.form: saves report.txt, no restart, so a worker's fault lets the program go on;
// linked with the dialogs, and with no application object, so each report goes to its output too),
// and whose fault meets the program's end or the program's own use of signals and files: the
// reader of the output the end's last flush sends faults, or a stream's own writer does in a flush;
// the program's own handlers on real-time signals (installed before the library arms, or in main
// as most programs do); output redirected to a file under a limit on file sizes; quick_exit or exit
// after a fault the program went on from; author handlers that end the program in other ways; a
// thread-local's destructor faulting as the main thread ends; a pool's worker faulting as the
// pool's destructor joins it; a worker's exit during the main thread's report; an end, with or
// without a fault, while a worker reads its input; calls into data or through a smashed frame.
// argv[1] names the scenario, argv[2] its detail. The program writes what its own signal handlers
// saw to standard error as "own handler calls: N".
#include <err.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/crashreport/children/KovChildFaults.h"

namespace ending_child {

std::atomic<int> gOwnHandlerCalls{0};

void CountOwnSignal(int) { ++gOwnHandlerCalls; }

void InstallOwnHandler(int signal) {
  struct sigaction action {};
  action.sa_handler = CountOwnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, nullptr);
}

// The scenario the program was started for, known before main.
std::string ScenarioAtStart() {
  std::ifstream commandLine("/proc/self/cmdline");
  std::string program, scenario;
  std::getline(commandLine, program, '\0');
  std::getline(commandLine, scenario, '\0');
  return scenario;
}

// Handlers a program's own early start-up installs, before the library arms: on the real-time
// signals a library would usually take, or on every real-time signal.
const bool kEarlyHandlers = [] {
  const std::string scenario = ScenarioAtStart();
  if (scenario == "ownrtearly")
    for (int signal = SIGRTMIN; signal <= SIGRTMIN + 9; ++signal) InstallOwnHandler(signal);
  if (scenario == "ownrtall")
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) InstallOwnHandler(signal);
  return true;
}();

}  // namespace ending_child

#include "crashreport/catching/kovExceptUnit.h"
#include "crashreport/catching/kovHandlers.h"

namespace ending_child {

void SleepFor(std::chrono::milliseconds span) {
  const auto end = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < end) std::this_thread::sleep_until(end);
}

void StartWorker(void (*work)()) {
  static std::atomic<bool> running{false};
  running = false;
  std::thread([work] {
    running = true;
    work();
  }).detach();
  while (!running) std::this_thread::yield();
}

void TellOwnHandlerCalls() { std::fprintf(stderr, "own handler calls: %d\n", gOwnHandlerCalls.load()); }

// The program writes a megabyte through a buffered stream into a pipe its own worker drains, as a
// log piped to a thread of the program; stdio's last flush of the end sends it. The worker that
// drains the pipe reads null once the first bytes come through, while that flush goes on.
[[noreturn]] void ReaderFaultsWhileStdioFlushesAtTheEnd() {
  static int drain[2] = {-1, -1};
  if (pipe(drain) != 0) _exit(70);
  FILE* log = fdopen(drain[1], "w");
  static char buffered[2 << 20];
  if (!log || std::setvbuf(log, buffered, _IOFBF, sizeof buffered) != 0) _exit(70);
  StartWorker([] {
    char chunk[4096];
    if (read(drain[0], chunk, sizeof chunk) > 0) ReadNullPointer(nullptr);
  });
  const std::string line(1023, 'x');
  for (int written = 0; written < 1024; ++written) std::fprintf(log, "%s\n", line.c_str());
  std::exit(0);
}

// Workers that sleep while another faults, as a program's pool does.
void StartSleepingWorkers(int count) {
  for (int worker = 0; worker < count; ++worker)
    std::thread([] {
      for (;;) SleepFor(std::chrono::seconds(1));
    }).detach();
}

// The program's handlers on real-time signals; a worker faults while others sleep, and the program
// goes on and says what its handlers saw. "late": installed in main, on the signals a library
// would usually take (the first ten).
int FaultBesideOwnSignalHandlers(const std::string& when) {
  if (when == "late")
    for (int signal = SIGRTMIN; signal <= SIGRTMIN + 9; ++signal) InstallOwnHandler(signal);
  StartSleepingWorkers(4);
  std::thread([] { ReadNullPointer(nullptr); }).join();
  TellOwnHandlerCalls();
  return 0;
}

// The program's output goes to a file (as a service's log does) under a limit on the size of the
// files it writes; a thread reads null, or an exit routine does after main.
int FaultWithOutputToALimitedFile(const std::string& where) {
  const std::string output = std::string(std::getenv("XDG_DATA_HOME")) + "/output.txt";
  if (!std::freopen(output.c_str(), "w", stdout)) return 70;
  const rlimit limit{16 * 1024, 16 * 1024};
  setrlimit(RLIMIT_FSIZE, &limit);
  if (where == "atexit") {
    std::atexit([] { ReadNullPointer(nullptr); });
    return 0;
  }
  if (where == "worker") {
    std::thread([] { ReadNullPointer(nullptr); }).join();
    SleepFor(std::chrono::milliseconds(500));
    return 0;
  }
  return ReadNullPointer(nullptr);
}

// A worker faults and the program goes on; later it ends by quick_exit(0) or exit(0), from the
// main thread or from another worker.
[[noreturn]] void EndAfterAnEarlierFault(const std::string& how) {
  std::thread([] { ReadNullPointer(nullptr); }).join();
  SleepFor(std::chrono::milliseconds(300));
  if (how == "quick_exit") std::quick_exit(0);
  if (how == "workerquick_exit") std::thread([] { std::quick_exit(0); }).join();
  if (how == "workerexit") std::thread([] { std::exit(0); }).join();
  std::exit(0);
}

void QuickExitInAction(TExceptAction, const IKEException&, bool&) { std::quick_exit(0); }
void ExitOnAnotherThread(const IKEException&, bool&) {
  std::thread([] { std::exit(0); }).join();
}
void EndHandlersThread(const IKEException&, bool&) { pthread_exit(nullptr); }
void TerminateInHandler(const IKEException&, bool&) { std::terminate(); }
// The C library ends the program from inside itself, as its error reporters do.
void GiveUpInHandler(const IKEException&, bool&) { errx(1, "cannot recover"); }

// An author's handler ends the program or its thread in a way of its own; the main thread or a
// worker reads null.
int HandlerEndsOtherwise(const std::string& handler, const std::string& thread) {
  if (handler == "actionquickexit") RegisterActionHandler(QuickExitInAction, stDontSync);
  if (handler == "handlerthreadexit") RegisterExceptHandler(ExitOnAnotherThread, stDontSync, epQuickFiltering);
  if (handler == "handlerpthreadexit") RegisterExceptHandler(EndHandlersThread, stDontSync, epQuickFiltering);
  if (handler == "handlerterminate") RegisterExceptHandler(TerminateInHandler, stDontSync, epQuickFiltering);
  if (handler == "handlererrx") RegisterExceptHandler(GiveUpInHandler, stDontSync, epQuickFiltering);
  if (thread == "worker") {
    std::thread([] { ReadNullPointer(nullptr); }).join();
    SleepFor(std::chrono::seconds(3));
    return 0;
  }
  return ReadNullPointer(nullptr);
}

// A thread-local of the main thread whose destructor reads null as the program ends by exit.
struct TFaultingThreadLocal {
  bool faults = false;
  ~TFaultingThreadLocal() {
    if (faults) ReadNullPointer(nullptr);
  }
};

[[noreturn]] void FaultInAThreadLocalsEnd() {
  static thread_local TFaultingThreadLocal local;
  local.faults = true;
  std::exit(0);
}

// A global pool whose destructor stops its worker and joins it, as a program's thread pool does;
// the worker faults as it is told to stop.
struct TPool {
  std::atomic<bool> stop{false};
  std::thread worker;
  ~TPool() {
    if (!worker.joinable()) return;
    stop = true;
    worker.join();
  }
};
TPool gPool;

[[noreturn]] void WorkerFaultsAsThePoolJoinsIt() {
  gPool.worker = std::thread([] {
    while (!gPool.stop) SleepFor(std::chrono::milliseconds(5));
    ReadNullPointer(nullptr);
  });
  std::exit(0);
}

// The main thread reads null while a worker calls exit(0) 50 ms later, during its report.
int MainFaultsWhileAWorkerExits() {
  StartWorker([] {
    SleepFor(std::chrono::milliseconds(50));
    std::exit(0);
  });
  return ReadNullPointer(nullptr);
}

// A worker waits for a command line on standard input (a pipe nobody writes to yet), holding the
// stream's lock as fgets does.
void StartInputReader() {
  static int input[2] = {-1, -1};
  if (pipe(input) != 0 || dup2(input[0], STDIN_FILENO) < 0) _exit(70);
  StartWorker([] {
    char command[256];
    while (std::fgets(command, sizeof command, stdin)) {
    }
  });
  SleepFor(std::chrono::milliseconds(100));
}

// While the input reader waits, the main thread ends by exit(0) ("none"), or the main thread or a
// worker reads null first (the program going on after a worker's and ending by exit(0)).
[[noreturn]] void EndWhileAWorkerReadsInput(const std::string& fault) {
  StartInputReader();
  if (fault == "main") ReadNullPointer(nullptr);
  if (fault == "worker") std::thread([] { ReadNullPointer(nullptr); }).join();
  std::exit(0);
}

// A log stream of the program's own (fopencookie) whose writer reads freed state, as one whose
// backing object a static destructor took away does: its buffered line is written by the end's
// last flush, on the main thread, with stdio's lock held; or ("all") by the program's own flush of
// every stream before it ends.
[[noreturn]] void FaultInAStreamWrittenByAFlush(const std::string& flush) {
  cookie_io_functions_t functions{};
  functions.write = [](void*, const char*, size_t size) -> ssize_t { return ReadNullPointer(nullptr) + ssize_t(size); };
  FILE* log = fopencookie(nullptr, "w", functions);
  if (!log) _exit(70);
  std::fputs("closing\n", log);
  if (flush == "all") std::fflush(nullptr);
  std::exit(0);
}

using TCall = int (*)();

// Calls into memory that holds data, not code: a freed object's method table pointing into the heap.
__attribute__((noinline)) int CallIntoData() {
  auto* data = new long[64]();
  const int result = reinterpret_cast<TCall>(data + 8)();
  delete[] data;
  return result;
}

// A buffer overrun wrote over this function's return address (and the saved frame below it): the
// return jumps to an address with nothing mapped, from a frame that leads nowhere.
__attribute__((noinline, no_sanitize("address", "undefined"))) int ReturnThroughASmashedFrame() {
  auto* frame = static_cast<volatile uintptr_t*>(__builtin_frame_address(0));
  frame[0] = 0x0000414141414141;
  frame[1] = 0x0000424242424242;
  return 1;
}

int CallWhereNoCodeIs(const std::string& how, const std::string& thread) {
  int (*call)() = how == "data" ? CallIntoData : ReturnThroughASmashedFrame;
  if (thread == "worker") {
    std::thread([call] { call(); }).join();
    SleepFor(std::chrono::seconds(2));
    return 0;
  }
  return call();
}

}  // namespace ending_child

int main(int argc, char** argv) {
  using namespace ending_child;
  if (argc < 3) return 64;
  const std::string scenario = argv[1], detail = argv[2];
  if (scenario == "flushreader") ReaderFaultsWhileStdioFlushesAtTheEnd();
  if (scenario == "ownrtearly" || scenario == "ownrtall" || scenario == "ownrtlate")
    return FaultBesideOwnSignalHandlers(detail);
  if (scenario == "outputlimited") return FaultWithOutputToALimitedFile(detail);
  if (scenario == "endafterfault") EndAfterAnEarlierFault(detail);
  if (scenario.starts_with("handler") || scenario.starts_with("action")) return HandlerEndsOtherwise(scenario, detail);
  if (scenario == "threadlocalend") FaultInAThreadLocalsEnd();
  if (scenario == "pooljoin") WorkerFaultsAsThePoolJoinsIt();
  if (scenario == "data" || scenario == "smashed") return CallWhereNoCodeIs(scenario, detail);
  if (scenario == "cookieflush") FaultInAStreamWrittenByAFlush(detail);
  if (scenario == "inputreader") EndWhileAWorkerReadsInput(detail);
  if (scenario == "mainfaultworkerexit") return MainFaultsWhileAWorkerExits();
  return 64;
}
