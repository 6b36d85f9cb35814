/*
 * Scope objects set marks when built and undo them when destroyed, and the free functions read
 * those marks. The box's exception and the second-crash depth belong to the calling thread, while
 * the box's thread id and the count of crashes shown are shared by the whole process.
 */
#include "crashreport/catching/kovUnderBox.h"

#include <atomic>

#include "crashreport/core/kovExceptCore.h"

namespace {

std::atomic<uint32_t> gBoxThread{0};
thread_local const IKEException* tBoxException = nullptr;
thread_local int tSecondCrashDepth = 0;
std::atomic<int> gCrashesShown{0};

}  // namespace

// The former values are kept so that nested boxes restore the outer one, which requires
// destruction in reverse order.
TBoxOnThread::TBoxOnThread(const IKEException& exception)
    : FPrevious(tBoxException), FPreviousThread(gBoxThread.exchange(CurrentThreadTid())) {
  tBoxException = &exception;
}

TBoxOnThread::~TBoxOnThread() {
  tBoxException = FPrevious;
  gBoxThread = FPreviousThread;
}

bool ShowsCrashBox(uint32_t tid) { return tid != 0 && gBoxThread == tid; }

const IKEException* BoxShownHere() { return tBoxException; }

TSecondCrash::TSecondCrash() { ++tSecondCrashDepth; }
TSecondCrash::~TSecondCrash() { --tSecondCrashDepth; }
bool HandlingSecondCrash() { return tSecondCrashDepth > 0; }

TCrashShown::TCrashShown() { ++gCrashesShown; }
TCrashShown::~TCrashShown() { --gCrashesShown; }
bool CrashShownToThePerson() { return gCrashesShown > 0; }
