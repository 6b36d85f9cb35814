/*
 * Implements events, mutexes and the waits on them behind HANDLE values. A handle maps to a shared
 * object and a name to a weak one, so an object lives while a handle or a running wait holds it.
 * Setting an event or releasing a mutex changes the state under KernelLock() and notifies
 * KernelSignal(); a wait sleeps on that signal, tests its objects again after waking and takes
 * them in the same locked step. Functions ending in Locked expect the caller to hold the lock,
 * which is not recursive.
 */
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "platform/win/Kernel.h"
#include "platform/win/KernelObjects.h"
#include "platform/win/SyncObjs.h"
#include "platform/win/Threads.h"

namespace {

// With automatic reset, Acquire clears the signal, so one SetEvent lets one wait through; a
// manual-reset event stays signaled until ResetEvent. Acquire answers false because an event has
// no owner that could abandon it.
class EventObject : public KernelObject {
 public:
  EventObject(bool manualReset, bool signaled) : FManualReset(manualReset), FSignaled(signaled) {}
  bool SignaledFor(DWORD) const override { return FSignaled; }
  bool Acquire(DWORD) override {
    if (!FManualReset) FSignaled = false;
    return false;
  }
  void SetSignaled(bool value) { FSignaled = value; }

 private:
  bool FManualReset;
  bool FSignaled;
};

class MutexObject;

// The mutexes a thread holds; when the thread ends, those it still owns
// become abandoned, so their next waiter is not blocked for ever.
struct OwnedMutexes {
  // Weak pointers, so this list does not keep a mutex alive once its handles are closed.
  std::vector<std::weak_ptr<MutexObject>> mutexes;
  ~OwnedMutexes();
};

thread_local OwnedMutexes tOwnedMutexes;
// Set once the list above is gone: the main thread's thread-local objects end
// before the program's static objects, which may still wait on mutexes.
thread_local bool tOwnedMutexesGone = false;

// A mutex that its owner may take repeatedly. Each take needs its own release: after two waits
// FRecursion is 2, the first ReleaseMutex leaves 1 and the mutex still owned, the second sets
// FOwner to 0.
class MutexObject : public KernelObject, public std::enable_shared_from_this<MutexObject> {
 public:
  bool SignaledFor(DWORD threadId) const override { return FOwner == 0 || FOwner == threadId; }
  bool Acquire(DWORD threadId) override {
    if (++FRecursion == 1) {
      FOwner = threadId;
      // Late in the thread's life the list is already destroyed and must not be touched; the mutex
      // still works, but is no longer recorded for abandonment.
      if (!tOwnedMutexesGone) {
        std::erase_if(tOwnedMutexes.mutexes, [](const auto& held) { return held.expired(); });
        // weak_from_this gives a usable pointer only if a shared_ptr already owns the mutex, so it
        // has to be made with make_shared before the first Acquire.
        tOwnedMutexes.mutexes.push_back(weak_from_this());
      }
    }
    // The abandoned mark is reported once, to the first taker, and cleared by the same step.
    return std::exchange(FAbandoned, false);
  }
  DWORD Owner() const { return FOwner; }
  // One release by the owner; the last one frees the mutex.
  void Release() {
    // The caller must have checked ownership, as ReleaseMutex does; releasing a free mutex would
    // take the count below zero.
    if (--FRecursion == 0) FOwner = 0;
  }
  // Its owner ended without releasing it: free, and the next taker is told.
  void Abandon() {
    FOwner = 0;
    FRecursion = 0;
    FAbandoned = true;
  }

 private:
  DWORD FOwner = 0;
  int FRecursion = 0;
  bool FAbandoned = false;
};

OwnedMutexes::~OwnedMutexes() {
  // Set before the vector goes, so that a later Acquire on this thread leaves the list alone.
  tOwnedMutexesGone = true;
  const DWORD threadId = GetCurrentThreadId();
  std::lock_guard lock(KernelLock());
  for (const auto& held : mutexes) {
    auto mutex = held.lock();
    // The list can name a mutex that was released since, or name one twice. The owner test skips
    // both: after the first Abandon the owner is 0.
    if (mutex && mutex->Owner() == threadId) mutex->Abandon();
  }
  // Waiters without a deadline would otherwise sleep on and not notice the freed mutexes.
  KernelSignal().notify_all();
}

std::map<HANDLE, std::shared_ptr<KernelObject>>& HandlesLocked() {
  static TProcessWide<std::map<HANDLE, std::shared_ptr<KernelObject>>> handles;
  return handles.Get();
}

std::map<String, std::weak_ptr<KernelObject>>& NamesLocked() {
  static TProcessWide<std::map<String, std::weak_ptr<KernelObject>>> names;
  return names.Get();
}

template <class T>
std::shared_ptr<T> FindLocked(HANDLE handle) {
  auto found = HandlesLocked().find(handle);
  if (found == HandlesLocked().end()) return nullptr;
  // The cast gives null for an object of another kind, so callers treat a wrong kind of handle
  // like an unknown one.
  return std::dynamic_pointer_cast<T>(found->second);
}

// The live object of that name, or null; a stale entry is dropped.
std::shared_ptr<KernelObject> FindNamedLocked(const String& name) {
  auto found = NamesLocked().find(name);
  if (found == NamesLocked().end()) return nullptr;
  auto object = found->second.lock();
  if (!object) NamesLocked().erase(found);
  return object;
}

// Opens an existing object of that name, or makes one with make().
template <class T, class Make>
HANDLE CreateNamedLocked(const String& name, Make make) {
  if (!name.empty()) {
    if (auto existing = FindNamedLocked(name)) {
      // All kinds share the names: creating an event under the name of a live mutex fails here.
      if (!std::dynamic_pointer_cast<T>(existing)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
      }
      SetLastError(ERROR_ALREADY_EXISTS);
      // The caller gets a further handle to the existing object. make() does not run, so the
      // requested initial state or ownership has no effect.
      return AddHandleLocked(existing);
    }
  }
  std::shared_ptr<T> object = make();
  object->SetName(name);
  if (!name.empty()) NamesLocked()[name] = object;
  // Clears an earlier code, so that the caller can tell a new object from ERROR_ALREADY_EXISTS.
  SetLastError(ERROR_SUCCESS);
  return AddHandleLocked(object);
}

template <class T>
HANDLE OpenNamed(const String& name) {
  std::lock_guard lock(KernelLock());
  auto object = std::dynamic_pointer_cast<T>(FindNamedLocked(name));
  if (!object) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  return AddHandleLocked(object);
}

BOOL SetEventState(HANDLE handle, bool signaled) {
  std::lock_guard lock(KernelLock());
  auto event = FindLocked<EventObject>(handle);
  if (!event) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  event->SetSignaled(signaled);
  KernelSignal().notify_all();
  return TRUE;
}

// WAIT_OBJECT_0 + index when the wait is satisfied now (and takes the
// objects), else WAIT_TIMEOUT. Lock held.
DWORD TrySatisfyLocked(const std::vector<std::shared_ptr<KernelObject>>& objects, bool waitAll, DWORD threadId) {
  if (waitAll) {
    // All objects are tested before one is taken, so a wait that cannot be satisfied yet leaves
    // every object as it was.
    bool all = std::all_of(objects.begin(), objects.end(),
                           [threadId](const auto& object) { return object->SignaledFor(threadId); });
    if (!all) return WAIT_TIMEOUT;
    DWORD result = WAIT_OBJECT_0;
    // Going backwards makes the lowest abandoned index win: if objects 1 and 3 were abandoned,
    // result is first set for 3 and then overwritten for 1.
    for (size_t i = objects.size(); i-- > 0;)
      if (objects[i]->Acquire(threadId)) result = WAIT_ABANDONED_0 + static_cast<DWORD>(i);
    return result;
  }
  // The lowest signaled index wins, and the objects after it are not taken.
  for (size_t i = 0; i < objects.size(); ++i) {
    if (!objects[i]->SignaledFor(threadId)) continue;
    bool abandoned = objects[i]->Acquire(threadId);
    return (abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + static_cast<DWORD>(i);
  }
  return WAIT_TIMEOUT;
}

}  // namespace

std::shared_ptr<KernelObject> FindNamedObjectLocked(const String& name) { return FindNamedLocked(name); }

void NameObjectLocked(const String& name, const std::shared_ptr<KernelObject>& object) {
  object->SetName(name);
  NamesLocked()[name] = object;
}

std::shared_ptr<KernelObject> ObjectOfHandleLocked(HANDLE handle) { return FindLocked<KernelObject>(handle); }

HANDLE AddHandleLocked(std::shared_ptr<KernelObject> object) {
  // Guarded by the kernel lock. Values count up in fours (0x100, 0x104, 0x108), so a closed
  // handle's value is not handed to the next object.
  static uintptr_t nextHandle = 0x100;
  HANDLE handle = reinterpret_cast<HANDLE>(nextHandle);
  nextHandle += 4;
  HandlesLocked()[handle] = std::move(object);
  return handle;
}

HANDLE CreateEvent(void*, BOOL manualReset, BOOL initialState, const String& name) {
  std::lock_guard lock(KernelLock());
  return CreateNamedLocked<EventObject>(
      name, [&] { return std::make_shared<EventObject>(manualReset != FALSE, initialState != FALSE); });
}

HANDLE OpenEvent(DWORD, BOOL, const String& name) { return OpenNamed<EventObject>(name); }

BOOL SetEvent(HANDLE event) { return SetEventState(event, true); }

BOOL ResetEvent(HANDLE event) { return SetEventState(event, false); }

HANDLE CreateMutex(void*, BOOL initialOwner, const String& name) {
  std::lock_guard lock(KernelLock());
  return CreateNamedLocked<MutexObject>(name, [&] {
    auto mutex = std::make_shared<MutexObject>();
    // Taken before the mutex gets a name or handle, so no other thread can take it first.
    if (initialOwner) mutex->Acquire(GetCurrentThreadId());
    return mutex;
  });
}

HANDLE OpenMutex(DWORD, BOOL, const String& name) { return OpenNamed<MutexObject>(name); }

BOOL ReleaseMutex(HANDLE handle) {
  std::lock_guard lock(KernelLock());
  auto mutex = FindLocked<MutexObject>(handle);
  if (!mutex) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (mutex->Owner() != GetCurrentThreadId()) {
    SetLastError(ERROR_NOT_OWNER);
    return FALSE;
  }
  mutex->Release();
  KernelSignal().notify_all();
  return TRUE;
}

BOOL CloseHandle(HANDLE object) {
  std::lock_guard lock(KernelLock());
  // Removes just this handle. The object stays while another handle or a wait in progress shares
  // it.
  if (HandlesLocked().erase(object) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE object, DWORD timeoutMs) {
  return WaitForMultipleObjects(1, &object, FALSE, timeoutMs);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD timeoutMs) {
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  const DWORD threadId = GetCurrentThreadId();
  const KernelClock::time_point deadline = DeadlineAfter(timeoutMs);
  std::unique_lock lock(KernelLock());
  // Shared copies keep the objects alive if another thread closes their handles during the wait.
  std::vector<std::shared_ptr<KernelObject>> objects;
  for (DWORD i = 0; i < count; ++i) {
    auto found = HandlesLocked().find(handles[i]);
    if (found == HandlesLocked().end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    objects.push_back(found->second);
  }
  for (;;) {
    // Tested before sleeping, so a timeout of 0 works as a poll, and tested again after each
    // wake-up, since the signal serves all objects and may concern a different one.
    DWORD result = TrySatisfyLocked(objects, waitAll != FALSE, threadId);
    if (result != WAIT_TIMEOUT) return result;
    if (deadline == KernelClock::time_point::max()) KernelSignal().wait(lock);
    else if (KernelSignal().wait_until(lock, deadline) == std::cv_status::timeout)
      return TrySatisfyLocked(objects, waitAll != FALSE, threadId);
  }
}
