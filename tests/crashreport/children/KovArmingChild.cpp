// A program that switches the crash library on as its author would (unit header, settings from
// KovLateSettings.form: saves report.txt, no restart), with threads, signals and processes of its
// own that were there before the library armed or that it makes after: threads blocked in a call
// as the library arms, real-time signals of its own (also on the numbers the library would take
// for itself, before a fault), real-time signals held back while it ends,
// a child process forked after the library armed that faults, a worker joined by an exit routine,
// a worker allocating as the library arms.
// argv[1] names the scenario. What the program saw is written to its standard error.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/crashreport/children/KovChildFaults.h"

namespace kov_arming_child {

void SleepFor(std::chrono::milliseconds span) {
  const auto end = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < end) std::this_thread::sleep_until(end);
}

std::string ScenarioAtStart() {
  std::ifstream commandLine("/proc/self/cmdline");
  std::string program, scenario;
  std::getline(commandLine, program, '\0');
  std::getline(commandLine, scenario, '\0');
  return scenario;
}

// Blocking calls a program makes on its threads, each made before the library arms and ending
// well after: each is told whether it came back cut short by a signal.
int gWakePipe[2] = {-1, -1};
sem_t gWakeSemaphore;
struct TBlockedCall {
  const char* name;
  bool (*cutShort)();  // true when the call came back early with EINTR
};
const TBlockedCall kBlockedCalls[] = {
    {"usleep", [] { return usleep(1'500'000) != 0; }},
    {"nanosleep",
     [] {
       const timespec span{1, 500'000'000};
       return nanosleep(&span, nullptr) != 0;
     }},
    {"sleep", [] { return sleep(2) != 0; }},
    {"sem_wait", [] { return sem_wait(&gWakeSemaphore) != 0; }},
    {"poll",
     [] {
       pollfd entry{gWakePipe[0], POLLIN, 0};
       return poll(&entry, 1, 5000) < 0;
     }},
    {"select",
     [] {
       fd_set readable;
       FD_ZERO(&readable);
       FD_SET(gWakePipe[0], &readable);
       timeval limit{5, 0};
       return select(gWakePipe[0] + 1, &readable, nullptr, nullptr, &limit) < 0;
     }},
    {"read",
     [] {
       char byte = 0;
       return read(gWakePipe[0], &byte, 1) < 0;
     }},
};
std::atomic<int> gCallsEntered{0};
std::vector<std::thread> gBlockedThreads;
std::atomic<bool> gCutShort[std::size(kBlockedCalls)];

void StartBlockedCalls() {
  if (pipe(gWakePipe) != 0 || sem_init(&gWakeSemaphore, 0, 0) != 0) std::_Exit(70);
  for (size_t i = 0; i < std::size(kBlockedCalls); ++i)
    gBlockedThreads.emplace_back([i] {
      ++gCallsEntered;
      gCutShort[i] = kBlockedCalls[i].cutShort();
    });
  while (gCallsEntered < int(std::size(kBlockedCalls))) std::this_thread::yield();
  SleepFor(std::chrono::milliseconds(200));  // each is inside its call now
}

// Wakes the calls that wait for the program (the pipe and the semaphore), joins them and names
// those cut short.
int ReportBlockedCalls() {
  SleepFor(std::chrono::milliseconds(2500));
  sem_post(&gWakeSemaphore);
  if (write(gWakePipe[1], "xyz", 3) != 3) return 70;
  for (std::thread& thread : gBlockedThreads) thread.join();
  int cut = 0;
  for (size_t i = 0; i < std::size(kBlockedCalls); ++i)
    if (gCutShort[i]) {
      std::fprintf(stderr, "cut short: %s\n", kBlockedCalls[i].name);
      ++cut;
    }
  return cut;
}

// The program's own handlers of two real-time signals, installed before the library arms.
std::atomic<int> gOwnSignalsSeen{0};
void CountOwnSignal(int) { ++gOwnSignalsSeen; }
void HandleOwnRealTimeSignals(int first) {
  struct sigaction action {};
  action.sa_handler = CountOwnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGRTMIN + first, &action, nullptr);
  sigaction(SIGRTMIN + first + 1, &action, nullptr);
}

// A finalisation of a lower priority than the library's: it runs after the library's last
// routine of the end, and does what the scenario asks.
void (*gFinalWork)() = nullptr;
__attribute__((destructor(101))) void RunFinalWork() {
  if (gFinalWork) gFinalWork();
}

// Many thread-specific keys of the program's own, and a worker allocating without pause while
// the library arms: the thread-specific value the library sets for it is then stored in memory
// allocated on its first use.
std::atomic<bool> gAllocatorStop{false};
std::atomic<long> gAllocations{0};
std::thread gAllocatingWorker;
void StartAllocatingWorker() {
  for (int key = 0; key < 40; ++key) {
    pthread_key_t made{};
    pthread_key_create(&made, nullptr);
  }
  gAllocatingWorker = std::thread([] {
    while (!gAllocatorStop) {
      void* volatile block = std::calloc(1, 48 + size_t(gAllocations++ % 64) * 16);
      std::free(block);
    }
  });
  while (gAllocations < 1000) std::this_thread::yield();
}

const bool kBeforeTheLibrary = [] {
  const std::string scenario = ScenarioAtStart();
  if (scenario == "blockedcalls") StartBlockedCalls();
  if (scenario == "ownsignals" || scenario == "ownsignalsatend") HandleOwnRealTimeSignals(8);
  if (scenario == "ownsignalsfault") HandleOwnRealTimeSignals(6);
  if (scenario == "allocating") StartAllocatingWorker();
  return true;
}();

}  // namespace kov_arming_child

#include "crashreport/catching/kovExceptUnit.h"

namespace kov_arming_child {

// Raises each of its own two signals once the library is armed: 3 when its handler missed one.
int RaiseOwnSignals(int first) {
  raise(SIGRTMIN + first);
  raise(SIGRTMIN + first + 1);
  if (gOwnSignalsSeen != 2) std::fprintf(stderr, "own signals seen: %d of 2\n", gOwnSignalsSeen.load());
  return gOwnSignalsSeen == 2 ? 0 : 3;
}

// Raises its own two signals, then reads null while a worker named in its code waits in a sleep:
// the report shows that worker's stack, taken with a signal the library chose for itself.
__attribute__((noinline)) void WaitAsTheOwnSignalsWorker() {
  for (;;) SleepFor(std::chrono::seconds(1));
}
int RaiseOwnSignalsThenFault() {
  std::thread(WaitAsTheOwnSignalsWorker).detach();
  if (RaiseOwnSignals(6) != 0) std::fprintf(stderr, "the program's own handlers missed a signal\n");
  return ReadNullPointer(nullptr);
}

// Raises its own signal in its last finalisation, and ends 0 if its handler saw it, 3 if not.
int RaiseOwnSignalAtTheEnd() {
  gFinalWork = [] {
    raise(SIGRTMIN + 9);
    if (gOwnSignalsSeen != 1) _exit(3);
  };
  return 0;
}

// Holds every real-time signal back on the main thread (as a program that takes them through a
// descriptor does); a worker reads null in the last finalisation, which ends 1 ms later.
int FaultWhileTheEndingThreadHoldsRealTimeSignals() {
  static std::atomic<bool> workBegun{false}, failing{false};
  gFinalWork = [] {
    workBegun = true;
    while (!failing) std::this_thread::yield();
    SleepFor(std::chrono::milliseconds(1));
  };
  std::thread([] {
    while (!workBegun) std::this_thread::yield();
    failing = true;
    ReadNullPointer(nullptr);
  }).detach();
  sigset_t realTime;
  sigemptyset(&realTime);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaddset(&realTime, signal);
  pthread_sigmask(SIG_BLOCK, &realTime, nullptr);
  return 0;
}

// Forks once the library is armed; the child reads null, the parent waits for it and goes on 3 s
// more. Exit 4 when the child ended 0, 6 when it never ended.
int ForkAFaultingChild() {
  const pid_t child = fork();
  if (child == 0) ReadNullPointer(nullptr);
  int status = 0;
  for (int wait = 0; wait < 200 && waitpid(child, &status, WNOHANG) == 0; ++wait)
    SleepFor(std::chrono::milliseconds(50));
  if (waitpid(child, &status, WNOHANG) == 0) {
    kill(child, SIGKILL);
    return 6;
  }
  SleepFor(std::chrono::seconds(3));
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 4 : 0;
}

// An exit routine of the program's own, registered in main, joins a worker that reads null once
// the routine runs.
std::atomic<bool> gJoinBegun{false};
std::thread gJoinedWorker;
int ExitJoiningAFaultingWorker() {
  gJoinedWorker = std::thread([] {
    while (!gJoinBegun) std::this_thread::yield();
    SleepFor(std::chrono::milliseconds(100));
    ReadNullPointer(nullptr);
  });
  std::atexit([] {
    gJoinBegun = true;
    gJoinedWorker.join();
  });
  return 0;
}

// Two workers read null at once 100 ms into the last finalisation, which runs 900 ms.
int TwoFaultsAtOnceAtTheEnd() {
  static std::atomic<bool> workBegun{false};
  gFinalWork = [] {
    workBegun = true;
    SleepFor(std::chrono::milliseconds(900));
  };
  for (int worker = 0; worker < 2; ++worker)
    std::thread([] {
      while (!workBegun) std::this_thread::yield();
      SleepFor(std::chrono::milliseconds(100));
      ReadNullPointer(nullptr);
    }).detach();
  return 0;
}

// Stops the allocating worker once the library has armed: 6 when it no longer allocates (stuck
// inside the allocator), after which the program ends without waiting for it.
int StopAllocatingWorker() {
  const long before = gAllocations;
  SleepFor(std::chrono::milliseconds(500));
  if (gAllocations == before) {
    std::fprintf(stderr, "the allocating worker is stuck\n");
    _exit(6);
  }
  gAllocatorStop = true;
  gAllocatingWorker.join();
  return 0;
}

}  // namespace kov_arming_child

int main(int argc, char** argv) {
  using namespace kov_arming_child;
  if (argc < 2) return 64;
  const std::string scenario = argv[1];
  if (scenario == "blockedcalls") return ReportBlockedCalls();
  if (scenario == "ownsignals") return RaiseOwnSignals(8);
  if (scenario == "ownsignalsfault") return RaiseOwnSignalsThenFault();
  if (scenario == "ownsignalsatend") return RaiseOwnSignalAtTheEnd();
  if (scenario == "heldrealtime") return FaultWhileTheEndingThreadHoldsRealTimeSignals();
  if (scenario == "forkfault") return ForkAFaultingChild();
  if (scenario == "joinexit") return ExitJoiningAFaultingWorker();
  if (scenario == "twofaultsatend") return TwoFaultsAtOnceAtTheEnd();
  if (scenario == "allocating") return StopAllocatingWorker();
  return 64;
}
