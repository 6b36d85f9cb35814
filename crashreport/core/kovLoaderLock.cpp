// Whether the dynamic loader's lock is held: a fault met inside a library's initialisation run by
// dlopen, or inside a dl_iterate_phdr callback, holds it while it is handled, and any other
// thread that looks up a module, makes a thread or first touches a thread-local then waits for
// good. A probe thread made at start-up asks the loader for its modules; when it gets no answer
// within the wait, the handling stays on the faulting thread, which may take the lock again. So
// with stdio's lock over its list of streams.
#include <dlfcn.h>
#include <link.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include "crashreport/core/kovExceptCore.h"
#include "crashreport/core/kovLibraryWork.h"

namespace {

std::atomic<int> gProbeEvent{-1};
std::atomic<uint64_t> gProbeAsked{0}, gProbeAnswered{0};

int NoModuleWork(dl_phdr_info*, size_t, void*) { return 0; }

}  // namespace

extern "C" {
void _IO_list_lock();
void _IO_list_unlock();
}

namespace {

// Takes both of the loader's locks that module look-ups take, once per question.
[[noreturn]] void ProbeLoaderLock(int event) {
  for (;;) {
    uint64_t count = 0;
    if (read(event, &count, sizeof count) < 0 && errno != EINTR) pause();
    const uint64_t asked = gProbeAsked;
    dl_iterate_phdr(NoModuleWork, nullptr);
    Dl_info info{};
    dladdr(reinterpret_cast<const void*>(&NoModuleWork), &info);
    // stdio's list of streams, which every file the C library opens joins (the time zone's, the
    // user database's): a fault in a flush of every stream holds it.
    _IO_list_lock();
    _IO_list_unlock();
    gProbeAnswered = asked;
  }
}

}  // namespace

void StartLoaderProbe() {
  if (gProbeEvent >= 0) return;
  const int event = eventfd(0, EFD_CLOEXEC);
  if (event < 0) return;
  std::atomic<bool> named{false};
  std::thread([event, &named] {
    // Asked nothing else: a signal that stopped it for a stack or a pause would wait with it.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    RecordThreadName(CurrentThreadTid(), u"kovExcept - LoaderProbeThread");
    MarkLibraryThread();
    named = true;
    ProbeLoaderLock(event);
  }).detach();
  while (!named) std::this_thread::yield();
  gProbeEvent = event;
}

// Every caller waits for the answer to its own question: one still unanswered from another thread
// may only be late (a loaded machine, a second fault at the same moment), and taking it as the lock
// held sent a second fault of two at once into the faulting thread's own handling.
bool MustHandleInPlace(uint32_t waitMs) {
  const int event = gProbeEvent;
  if (event < 0 || waitMs == 0) return false;
  const uint64_t question = ++gProbeAsked;
  const uint64_t one = 1;
  if (write(event, &one, sizeof one) != ssize_t(sizeof one)) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  while (gProbeAnswered < question) {
    if (std::chrono::steady_clock::now() >= deadline) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}
