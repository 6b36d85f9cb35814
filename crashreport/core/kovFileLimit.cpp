/*
 * Blocks SIGXFSZ in the calling thread's signal mask, either until an object's destructor restores
 * the earlier mask or with no restoring.
 */
#include "crashreport/core/kovFileLimit.h"

#include <pthread.h>
#include <time.h>

namespace {

sigset_t FileLimitSignal() {
  sigset_t limit;
  sigemptyset(&limit);
  sigaddset(&limit, SIGXFSZ);
  return limit;
}

}  // namespace

TFileLimitSignalHeld::TFileLimitSignalHeld() : FLimit(FileLimitSignal()) {
  pthread_sigmask(SIG_BLOCK, &FLimit, &FBefore);
  sigset_t pending;
  FWasPending = sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ) == 1;
}

TFileLimitSignalHeld::~TFileLimitSignalHeld() {
  const timespec none{0, 0};
  // A signal already pending at construction is left in place; otherwise pending ones are consumed
  // without waiting, before unblocking could deliver them.
  if (!FWasPending)
    while (sigtimedwait(&FLimit, nullptr, &none) == SIGXFSZ) {
    }
  pthread_sigmask(SIG_SETMASK, &FBefore, nullptr);
}

void HoldFileLimitSignal() {
  const sigset_t limit = FileLimitSignal();
  pthread_sigmask(SIG_BLOCK, &limit, nullptr);
}
