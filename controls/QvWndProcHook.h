#pragma once
// Hooks that run before or after the window procedure of a control or of any
// window handle, several per window in registration order, without replacing
// that procedure for good. Hooks may come and go during a dispatch, also from
// inside a hook and in nested dispatches: every dispatch level keeps its own
// cursors. Bookkeeping of a destroyed window is freed through a posted
// message, never while its own code may still be on the stack.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/vcl/controls/Controls.h"
#include "platform/win/Window.h"

enum TQvHookOrder : uint8_t { hoBeforeMsg, hoAfterMsg };

// A hook method: True means the message is handled and its dispatch ends.
// Two hooks are the same when both the object and the method are.
struct TQvControlHook {
  const void* Object = nullptr;
  std::array<unsigned char, 2 * sizeof(void*)> Code{};
  std::function<bool(TMessage&)> Call;

  bool Assigned() const { return static_cast<bool>(Call); }
  bool SameMethod(const TQvControlHook& other) const { return Object == other.Object && Code == other.Code; }
};

template <class T>
TQvControlHook MakeControlHook(T* object, bool (T::*method)(TMessage&)) {
  static_assert(sizeof(method) <= sizeof(TQvControlHook::Code));
  TQvControlHook hook;
  hook.Object = object;
  std::memcpy(hook.Code.data(), &method, sizeof(method));
  hook.Call = [object, method](TMessage& message) { return (object->*method)(message); };
  return hook;
}

class TQvWndProcHook;

class TQvHookInfos : public TPersistent {
 public:
  explicit TQvHookInfos(TControl* control);
  explicit TQvHookInfos(HWND handle);
  ~TQvHookInfos() override;
  TQvHookInfos(const TQvHookInfos&) = delete;
  TQvHookInfos& operator=(const TQvHookInfos&) = delete;

  void Add(TQvHookOrder order, const TQvControlHook& hook);
  void Delete(TQvHookOrder order, const TQvControlHook& hook);
  // Once: no more calls through this object; it leaves its controller and is freed later.
  void ControlDestroyed();

  HWND Handle() const { return FHandle; }
  TControl* Control() const { return FControl; }
  bool IsDestroyed() const { return FControlDestroyed; }
  bool Hooked() const { return FHooked; }
  // The controller that lists (and owns) this object; none once it is handed to the releaser.
  TQvWndProcHook* Controller() const { return FController; }

 private:
  friend class TQvWndProcHook;
  struct THookEntry {
    TQvControlHook Hook;
    std::unique_ptr<THookEntry> Next;
  };
  using TCursors = std::array<THookEntry*, 2>;

  void Dispatch(TMessage& msg);
  bool RunHooks(TQvHookOrder order, TMessage& msg);
  void CallOldProcedure(TMessage& msg);
  void PushLevel();
  void PopLevel();
  void InstallProcedure();
  void RemoveProcedure();

  std::array<std::unique_ptr<THookEntry>, 2> FFirst;
  std::array<THookEntry*, 2> FLast{};
  std::vector<TCursors> FStack;
  size_t FStackCount = 0;
  HWND FHandle = nullptr;
  TControl* FControl = nullptr;
  bool FControlDestroyed = false;
  TWndMethod FOldWndProc;
  WNDPROC FOldWndProcHandle = nullptr;
  WNDPROC FProcInstance = nullptr;
  bool FHooked = false;
  TQvWndProcHook* FController = nullptr;
};

class TQvWndProcHook : public TComponent {
 public:
  explicit TQvWndProcHook(TComponent* owner);
  ~TQvWndProcHook() override;

  bool RegisterWndProc(TControl* control, const TQvControlHook& hook, TQvHookOrder order);
  bool RegisterWndProc(HWND handle, const TQvControlHook& hook, TQvHookOrder order);
  bool UnRegisterWndProc(TControl* control, const TQvControlHook& hook, TQvHookOrder order);
  bool UnRegisterWndProc(HWND handle, const TQvControlHook& hook, TQvHookOrder order);

  // The listed hook-info object of a control or handle, none when there is none.
  TQvHookInfos* FindInfos(const TControl* control) const;
  TQvHookInfos* FindInfos(HWND handle) const;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  friend class TQvHookInfos;
  std::unique_ptr<TQvHookInfos> Extract(TQvHookInfos* infos);
  void Adopt(std::unique_ptr<TQvHookInfos> infos);

  std::vector<std::unique_ptr<TQvHookInfos>> FHookInfos;
};

// Frees handed-over objects when its posted CM_RELEASE arrives.
class TQvReleaser {
 public:
  static TQvReleaser& Instance();
  TQvReleaser() = default;
  ~TQvReleaser();
  TQvReleaser(const TQvReleaser&) = delete;
  TQvReleaser& operator=(const TQvReleaser&) = delete;

  void Release(std::unique_ptr<TPersistent> object);
  HWND Handle();
  size_t PendingCount() const { return FReleasing.size(); }

 private:
  void WndProc(TMessage& msg);

  HWND FHandle = nullptr;
  std::vector<std::unique_ptr<TPersistent>> FReleasing;
};

// The one controller shared by the program.
TQvWndProcHook& SharedWndProcHook();
bool HookWindowProc(TControl* control, const TQvControlHook& hook, TQvHookOrder order);
bool UnhookWindowProc(TControl* control, const TQvControlHook& hook, TQvHookOrder order);
void ReleaseObjectLater(std::unique_ptr<TPersistent> object);
