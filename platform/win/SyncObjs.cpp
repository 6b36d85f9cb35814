/*
 * Wraps the handle functions in owning objects that turn failure into exceptions. Each constructor
 * stores its handle only after Checked has passed it, so when creation fails the base destructor
 * finds null and closes nothing.
 */
#include "platform/win/SyncObjs.h"

namespace {

HANDLE Checked(HANDLE handle, const char16_t* what) {
  if (!handle) throw ESyncObjectException(String(u"Cannot create the ") + what);
  return handle;
}

}  // namespace

THandleObject::~THandleObject() {
  if (FHandle) CloseHandle(FHandle);
}

TWaitResult THandleObject::WaitFor(DWORD timeoutMs) {
  switch (WaitForSingleObject(FHandle, timeoutMs)) {
    case WAIT_OBJECT_0: return wrSignaled;
    case WAIT_TIMEOUT: return wrTimeout;
    case WAIT_ABANDONED_0: return wrAbandoned;
    // The error is fetched at once and kept in the object, where later calls cannot replace it.
    default: FLastError = GetLastError(); return wrError;
  }
}

TEvent::TEvent(bool manualReset, bool initialState, const String& name) {
  FHandle = Checked(::CreateEvent(nullptr, manualReset, initialState, name), u"event");
}

// The leading :: reaches the free function, which the member of the same name hides.
void TEvent::SetEvent() { ::SetEvent(FHandle); }

void TEvent::ResetEvent() { ::ResetEvent(FHandle); }

TMutex::TMutex(bool initialOwner, const String& name) {
  FHandle = Checked(::CreateMutex(nullptr, initialOwner, name), u"mutex");
}

void TMutex::Acquire() {
  // An abandoned mutex is still taken.
  if (WaitFor(INFINITE) == wrError) throw ESyncObjectException(u"Cannot acquire the mutex");
}

void TMutex::Release() {
  if (!ReleaseMutex(FHandle)) throw ESyncObjectException(u"Cannot release a mutex this thread does not own");
}
