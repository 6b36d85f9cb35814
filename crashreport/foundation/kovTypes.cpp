/*
 * Keeps the library's process-wide hooks and system family switch in atomics, so threads can read
 * and change them without a lock.
 */
#include "crashreport/foundation/kovTypes.h"

#include <atomic>

namespace {
std::atomic<TKovDestroyHook> gDestroyHook{nullptr};
std::atomic<bool> gWin9x{false};
std::atomic<TExceptObjProc> gExceptObjProc{nullptr};
}  // namespace

KovException::~KovException() {
  // Inner exceptions go first, so the hook runs for them before this object and finds
  // InnerException already empty here.
  InnerException.reset();
  if (TKovDestroyHook hook = gDestroyHook.load()) hook(*this);
}

std::unique_ptr<KovException> KovException::Create(const String& message) {
  return std::make_unique<KovException>(message);
}

void SetKovDestroyHook(TKovDestroyHook hook) { gDestroyHook = hook; }

TExceptObjProc ExceptObjProc() { return gExceptObjProc.load(); }
void SetExceptObjProc(TExceptObjProc proc) { gExceptObjProc = proc; }

bool IsWin9xFamily() { return gWin9x.load(); }
void SetWin9xFamily(bool win9x) { gWin9x = win9x; }
