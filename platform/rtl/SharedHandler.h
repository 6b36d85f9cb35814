#pragma once
// TSharedHandler: a handler one thread sets while another looks at it or calls it; each read
// and write holds a lock, and a call runs from a copy taken under it.
#include <mutex>
#include <type_traits>
#include <utility>

template <class THandler>
class TSharedHandler {
 public:
  TSharedHandler() = default;
  TSharedHandler(const TSharedHandler& other) : FHandler(other.Get()) {}
  TSharedHandler& operator=(const TSharedHandler& other) { return *this = other.Get(); }
  template <class T>
  requires(!std::is_same_v<std::remove_cvref_t<T>, TSharedHandler>) TSharedHandler& operator=(T&& handler) {
    std::lock_guard lock(FLock);
    FHandler = std::forward<T>(handler);
    return *this;
  }
  explicit operator bool() const { return static_cast<bool>(Get()); }
  template <class... TArgs>
  void operator()(TArgs&&... args) const {
    Get()(std::forward<TArgs>(args)...);
  }

 private:
  THandler Get() const {
    std::lock_guard lock(FLock);
    return FHandler;
  }
  mutable std::mutex FLock;
  THandler FHandler;
};
