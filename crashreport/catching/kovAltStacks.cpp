#include "crashreport/catching/kovAltStacks.h"

#include <dirent.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

// Large enough for a whole handling, made on the faulting thread while the loader's lock is held.
constexpr size_t kAltStackSize = 1024 * 1024;
// How long one thread is given to take its stack: one stopped by a debugger is passed over.
constexpr auto kStackTakeWait = std::chrono::milliseconds(200);

// The stack and the thread it was made for: a thread made by a bare clone shares its creator's
// thread-locals, and must not take the creator's stack for its own.
thread_local void* tAltStack = nullptr;
thread_local pid_t tAltStackOwner = 0;

// A call, not a constant: SIGRTMIN is asked of the C library at run time.
int StackGiftSignal() { return SIGRTMIN + 8; }

pid_t OwnTid() { return pid_t(syscall(SYS_gettid)); }

// Run as a thread ends: its signal stack is switched off and given back. A thread ending on that
// stack (from inside a signal handler) keeps it, as it is still in use; one whose stack was
// replaced or already switched off (by the sanitizer's own end of a thread, say) leaves it, as
// whoever did that may have given it back already.
void ReleaseAltStack(void* memory) {
  stack_t current{};
  if (sigaltstack(nullptr, &current) != 0 || current.ss_sp != memory || (current.ss_flags & SS_ONSTACK)) return;
  stack_t off{};
  off.ss_flags = SS_DISABLE;
  if (sigaltstack(&off, nullptr) == 0) munmap(memory, kAltStackSize);
}

pthread_key_t AltStackKey() {
  static const pthread_key_t key = [] {
    pthread_key_t made{};
    pthread_key_create(&made, ReleaseAltStack);
    return made;
  }();
  return key;
}

// Maps a stack and switches it on for the calling thread; only system calls, so that a signal
// handler may call it.
void* SwitchOnNewStack() {
  void* memory = mmap(nullptr, kAltStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return nullptr;
  stack_t stack{};
  stack.ss_sp = memory;
  stack.ss_size = kAltStackSize;
  if (sigaltstack(&stack, nullptr) == 0) return memory;
  munmap(memory, kAltStackSize);
  return nullptr;
}

// Set by a thread once it has handled the signal asking it to take a stack.
std::atomic<pid_t> gStackTaken{0};

// A thread that has an alternate stack (its own, the program's or the sanitizer's) keeps it. One
// sharing another thread's thread-locals keeps its stack to its end: nothing sees that end. The
// return from the handler sets the stack saved in its context: the new one is written there.
void TakeStackOnRequest(int, siginfo_t*, void* raw) {
  const int savedErrno = errno;
  const pid_t self = OwnTid();
  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
    void* memory = SwitchOnNewStack();
    if (memory) sigaltstack(nullptr, &static_cast<ucontext_t*>(raw)->uc_stack);
    const bool ownLocals = memory && (tAltStackOwner == 0 || tAltStackOwner == self);
    if (ownLocals) {
      tAltStack = memory;
      tAltStackOwner = self;
      if (self != getpid()) pthread_setspecific(AltStackKey(), memory);
    }
  }
  gStackTaken = self;
  errno = savedErrno;
}

// The signal held back by the thread (the loader probe holds all), read from its status.
bool HoldsSignalBack(const std::string& tid, int signal) {
  std::ifstream status("/proc/self/task/" + tid + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("SigBlk:", 0) == 0) return (std::strtoull(line.c_str() + 7, nullptr, 16) >> (signal - 1)) & 1;
  return true;
}

void AskThreadToTakeStack(pid_t tid, int signal) {
  gStackTaken = 0;
  if (syscall(SYS_tgkill, getpid(), tid, signal) != 0) return;
  const auto deadline = std::chrono::steady_clock::now() + kStackTakeWait;
  while (gStackTaken != tid && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
}

}  // namespace

void EnsureAltStack() {
  const pid_t self = OwnTid();
  if (tAltStack && tAltStackOwner == self) return;
  const pthread_key_t key = AltStackKey();
  void* memory = SwitchOnNewStack();
  if (!memory) return;
  tAltStack = memory;
  tAltStackOwner = self;
  // The main thread's stack lasts as long as the process: only other threads give theirs back.
  if (getpid() != self) pthread_setspecific(key, memory);
}

void GiveAltStacksToOtherThreads() {
  AltStackKey();
  const int signal = StackGiftSignal();
  struct sigaction action {};
  action.sa_sigaction = TakeStackOnRequest;
  // Restarted: a thread's blocking call goes on after it has taken its stack.
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&action.sa_mask);
  // Left in place afterwards: a request still on its way finds it.
  if (sigaction(signal, &action, nullptr) != 0) return;
  const pid_t self = OwnTid();
  if (DIR* tasks = opendir("/proc/self/task")) {
    while (const dirent* entry = readdir(tasks)) {
      const pid_t tid = pid_t(std::atoi(entry->d_name));
      if (tid <= 0 || tid == self || HoldsSignalBack(entry->d_name, signal)) continue;
      AskThreadToTakeStack(tid, signal);
    }
    closedir(tasks);
  }
}
