#pragma once
// Events, mutexes, critical sections and waiting on handles.
//
// Named events and mutexes share one in-process namespace (names compare
// exactly, as the platform's object names do). Creating an existing name
// opens the object and sets ERROR_ALREADY_EXISTS; a name held by an object of
// the other kind fails with ERROR_INVALID_HANDLE.
#include <mutex>

#include "platform/rtl/RtlTypes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/WinTypes.h"

constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
constexpr DWORD WAIT_ABANDONED_0 = 0x00000080;
constexpr DWORD WAIT_TIMEOUT = 0x00000102;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

constexpr DWORD SYNCHRONIZE = 0x00100000;
constexpr DWORD EVENT_MODIFY_STATE = 0x0002;
constexpr DWORD EVENT_ALL_ACCESS = 0x001F0003;
constexpr DWORD MUTEX_ALL_ACCESS = 0x001F0001;

HANDLE CreateEvent(void* securityAttributes, BOOL manualReset, BOOL initialState, const String& name);
HANDLE OpenEvent(DWORD access, BOOL inheritHandle, const String& name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

HANDLE CreateMutex(void* securityAttributes, BOOL initialOwner, const String& name);
HANDLE OpenMutex(DWORD access, BOOL inheritHandle, const String& name);
// Only the owning thread releases; a mutex is taken again by its owner
// without blocking and must be released as often. A mutex whose owner ends
// without releasing it goes to the next waiter with WAIT_ABANDONED_0.
BOOL ReleaseMutex(HANDLE mutex);

BOOL CloseHandle(HANDLE object);

// A signalled auto-reset event is reset and a free mutex taken by the
// waiter. With waitAll, every object is taken at once or none is.
DWORD WaitForSingleObject(HANDLE object, DWORD timeoutMs);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll, DWORD timeoutMs);

enum TWaitResult : uint8_t { wrSignaled, wrTimeout, wrAbandoned, wrError, wrIOCompletion };

KES_DECLARE_EXCEPTION(ESyncObjectException, Exception)

class THandleObject {
 public:
  THandleObject(const THandleObject&) = delete;
  THandleObject& operator=(const THandleObject&) = delete;
  virtual ~THandleObject();
  HANDLE Handle() const { return FHandle; }
  DWORD LastError() const { return FLastError; }
  TWaitResult WaitFor(DWORD timeoutMs = INFINITE);

 protected:
  THandleObject() = default;
  HANDLE FHandle = nullptr;
  DWORD FLastError = 0;
};

class TEvent : public THandleObject {
 public:
  // The class library's default: manual reset, not signalled, unnamed.
  explicit TEvent(bool manualReset = true, bool initialState = false, const String& name = u"");
  void SetEvent();
  void ResetEvent();
};

class TMutex : public THandleObject {
 public:
  explicit TMutex(bool initialOwner = false, const String& name = u"");
  void Acquire();
  void Release();
};

// Re-entrant for its owning thread.
class TCriticalSection {
 public:
  void Acquire() { FLock.lock(); }
  void Release() { FLock.unlock(); }
  void Enter() { Acquire(); }
  void Leave() { Release(); }
  bool TryEnter() { return FLock.try_lock(); }

 private:
  std::recursive_mutex FLock;
};
