#include "crashreport/catching/kovAltStacks.h"

#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Large enough for a whole handling, made on the faulting thread while the loader's lock is held.
constexpr size_t kAltStackSize = 1024 * 1024;

// The stack and the thread it was made for: a thread made by a bare clone shares its creator's
// thread-locals, and must not take the creator's stack for its own.
thread_local void* tAltStack = nullptr;
thread_local pid_t tAltStackOwner = 0;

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

// Maps a stack and switches it on for the calling thread.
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
