#pragma once
// The one way to fire an author's handler (Fire) and to serve messages from inside an
// operation (Serve): each tells whether what the handler may have freed still lives, and the
// caller goes on only then (scripts/check-firing.py finds any other way):
//   if (!Fire(OnClick, this)) return;
//   if (!Serve([&] { FMenu->Popup(x, y); }, this)) return;
//   if (ServeFor([&] { return MessageBox(...); }, this) != IDYES) return;
#include <atomic>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/rtl/Guard.h"

template <class T>
concept Guardable = requires(const T& object) {
  object.GuardToken();
};
template <class T>
concept AnyPointer = std::is_pointer_v<T>;

// The objects a call may free, taken before it: each one given and, for a component or a
// control, the owners and parents above it, whose freeing frees it too.
class TLives {
 public:
  template <class... T>
  explicit TLives(T*... objects) {
    (Watch(objects), ...);
  }
  bool Alive() const {
    for (const std::shared_ptr<const std::atomic<bool>>& alive : FAlive)
      if (!alive->load(std::memory_order_acquire)) return false;
    return true;
  }
  explicit operator bool() const { return Alive(); }

 private:
  template <class T>
  void Watch(T* object) {
    if constexpr (!std::is_class_v<T>) {
      return;
    } else {
      if (!object) return;
      if constexpr (Guardable<T>) FAlive.push_back(object->GuardToken().Share());
      if constexpr (requires {
                      { object->Owner() } -> AnyPointer;
                    })
        Watch(object->Owner());
      if constexpr (requires {
                      { object->Parent() } -> AnyPointer;
                    })
        Watch(object->Parent());
    }
  }
  std::vector<std::shared_ptr<const std::atomic<bool>>> FAlive;
};

// The object an argument of a handler names, if it names one that can be watched.
template <class TArg>
auto WatchedBy(TArg& arg) {
  using TBare = std::remove_cvref_t<TArg>;
  if constexpr (std::is_pointer_v<TBare> && Guardable<std::remove_cv_t<std::remove_pointer_t<TBare>>>) return arg;
  else if constexpr (Guardable<TBare>) return &arg;
  else return static_cast<const TBare*>(nullptr);
}

// Fires an author's handler, when one is set, with args (the sender first) and tells whether
// the sender, the other objects passed and their owners still live: the handler may free any
// of them, even the object holding the handler, so it runs from a copy.
template <class THandler, class... TArgs>
bool Fire(const THandler& handler, TArgs&&... args) {
  if (!handler) return true;
  const TLives lives(WatchedBy(args)...);
  const THandler call = handler;
  call(std::forward<TArgs>(args)...);
  return lives.Alive();
}

// Serves messages from inside an operation (a modal loop, a menu's tracking, a message sent
// that reaches handlers) and tells whether objects and their owners still live after it.
template <class TCall, class... T>
bool Serve(TCall&& call, T*... objects) {
  const TLives lives(objects...);
  std::forward<TCall>(call)();
  return lives.Alive();
}

// Serves as Serve does for a call that answers (a box, a modal form): its answer, or none when
// the objects were freed meanwhile.
template <class TCall, class... T>
std::optional<std::invoke_result_t<TCall>> ServeFor(TCall&& call, T*... objects) {
  const TLives lives(objects...);
  auto answer = std::forward<TCall>(call)();
  if (!lives.Alive()) return std::nullopt;
  return answer;
}
