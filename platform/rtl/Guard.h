#pragma once
// TGuard: a weak pointer that reads nullptr once its object is being destroyed.
// Code that fires an event (or serves messages) takes one before the call and
// touches the object afterwards only through it, since a handler may free it:
//   TGuard<TControl> self(this);
//   if (FOnClick) FOnClick(this);
//   if (!self) return;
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

  // Every guard taken so far, and every one taken from now on, reads nullptr.
  void Clear() {
    FCleared = true;
    if (FMade.load(std::memory_order_acquire)) *FAlive = false;
  }
  bool Cleared() const { return FCleared; }

  // Made on first asking, which may come from two threads at once (an event fired on the
  // engine's thread while the interface guards the same object): the making is serialised,
  // a marker already made costs one load.
  std::shared_ptr<const bool> Share() const {
    if (!FMade.load(std::memory_order_acquire)) Make();
    return FAlive;
  }

 private:
  void Make() const {
    const std::lock_guard<std::mutex> making(MakingLock());
    if (FMade.load(std::memory_order_relaxed)) return;
    FAlive = std::make_shared<bool>(!FCleared);
    FMade.store(true, std::memory_order_release);
  }
  // One for all tokens: it is taken once in each token's life.
  static std::mutex& MakingLock() {
    static std::mutex lock;
    return lock;
  }

  mutable std::shared_ptr<bool> FAlive;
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

  T* Get() const { return FAlive && *FAlive ? FObject : nullptr; }
  bool Alive() const { return Get() != nullptr; }
  explicit operator bool() const { return Alive(); }
  T* operator->() const { return Get(); }

 private:
  T* FObject = nullptr;
  std::shared_ptr<const bool> FAlive;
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
