#pragma once
// Private: waitable objects behind HANDLE values. Guarded by KernelLock().
#include <memory>

#include "platform/rtl/RtlTypes.h"
#include "platform/win/WinTypes.h"

class KernelObject {
 public:
  virtual ~KernelObject() = default;
  virtual bool SignaledFor(DWORD threadId) const = 0;
  // Called on the thread whose wait was satisfied: resets or takes the
  // object. True when it takes over a mutex whose owner ended without
  // releasing it.
  virtual bool Acquire(DWORD threadId) = 0;
  const String& Name() const { return FName; }
  void SetName(const String& value) { FName = value; }

 private:
  String FName;
};

// A handle for an object of the library's own (a thread); lock held.
HANDLE AddHandleLocked(std::shared_ptr<KernelObject> object);

// A thread's handle: signalled once the thread has finished.
class ThreadObject : public KernelObject {
 public:
  bool SignaledFor(DWORD) const override { return FFinished; }
  bool Acquire(DWORD) override { return false; }
  bool Finished() const { return FFinished; }
  void SetFinished(bool value) { FFinished = value; }

 private:
  bool FFinished = false;
};

// Named objects of any kind share one namespace; lock held. The live object of
// that name, or null.
std::shared_ptr<KernelObject> FindNamedObjectLocked(const String& name);
void NameObjectLocked(const String& name, const std::shared_ptr<KernelObject>& object);
std::shared_ptr<KernelObject> ObjectOfHandleLocked(HANDLE handle);
