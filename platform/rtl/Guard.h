#pragma once
// TGuard: a weak pointer that reads nullptr once its object is being destroyed.
// Fire (Fire.h) tells whether the objects it passed still live; code that fires an event
// takes a guard of each other object it touches after the call, since a handler may free it:
//   TGuard<TControl> target(FTarget);
//   if (!Fire(FOnClick, this)) return;
//   if (target) target->Invalidate();
// An object can be guarded when it carries a TGuardToken, published by
// `const TGuardToken& GuardToken() const`, and clears it when destruction starts.
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class TGuardToken {
 public:
  TGuardToken() = default;
  // A copy of an object is another object: it gets its own token.
  TGuardToken(const TGuardToken&) {}
  TGuardToken& operator=(const TGuardToken&) { return *this; }
  ~TGuardToken() { Clear(); }

  // Every guard taken so far, and every one taken from now on, reads nullptr. The object may go
  // on one thread while another makes its marker: both hold the lock.
  void Clear() {
    const std::lock_guard<std::mutex> making(MakingLock());
    FCleared = true;
    if (FMade.load(std::memory_order_relaxed)) FAlive->store(false, std::memory_order_release);
  }

  // Made on first asking, which may come from two threads at once (an event fired on the
  // engine's thread while the interface guards the same object): the making is serialised,
  // a marker already made costs one load. The marker is read on any thread.
  std::shared_ptr<const std::atomic<bool>> Share() const {
    if (!FMade.load(std::memory_order_acquire)) Make();
    return FAlive;
  }

 private:
  void Make() const {
    const std::lock_guard<std::mutex> making(MakingLock());
    if (FMade.load(std::memory_order_relaxed)) return;
    FAlive = std::make_shared<std::atomic<bool>>(!FCleared);
    FMade.store(true, std::memory_order_release);
  }
  // One for all tokens: taken when a token's marker is made and when the token is cleared.
  static std::mutex& MakingLock() {
    static std::mutex lock;
    return lock;
  }

  mutable std::shared_ptr<std::atomic<bool>> FAlive;
  mutable std::atomic<bool> FMade{false};
  bool FCleared = false;
};

template <class T>
class TGuard {
 public:
  TGuard() = default;
  explicit TGuard(T* object) : FObject(object) {
    if (object) FAlive = object->GuardToken().Share();
  }

  T* Get() const { return FAlive && FAlive->load(std::memory_order_acquire) ? FObject : nullptr; }
  bool Alive() const { return Get() != nullptr; }
  explicit operator bool() const { return Alive(); }
  T* operator->() const { return Get(); }

 private:
  T* FObject = nullptr;
  std::shared_ptr<const std::atomic<bool>> FAlive;
};

// Calls each of objects (listed before the first call) that is still there when its turn comes,
// while owner is: a handler a call fires may free an object, the owner or both. False once the
// owner is gone.
template <class TOwner, class T, class TCall>
bool ForEachLeft(TOwner* owner, const std::vector<T*>& objects, TCall call) {
  const TGuard<TOwner> self(owner);
  const std::vector<TGuard<T>> guarded(objects.begin(), objects.end());
  for (const TGuard<T>& object : guarded) {
    if (!self) return false;
    if (object) call(object.Get());
  }
  return static_cast<bool>(self);
}
