#include "controls/QvWndProcHook.h"

#include <algorithm>

#include "platform/vcl/forms/Application.h"
#include "platform/win/HiddenWindow.h"
#include "platform/win/MessageLoop.h"

TQvHookInfos::TQvHookInfos(TControl* AControl) : FControl(AControl) {}

TQvHookInfos::TQvHookInfos(HWND AHandle) : FHandle(AHandle) {}

TQvHookInfos::~TQvHookInfos() {
  RemoveProcedure();
  if (FProcInstance) FreeObjectInstance(FProcInstance);
}

void TQvHookInfos::Add(TQvHookOrder Order, const TQvControlHook& Hook) {
  auto entry = std::make_unique<THookEntry>();
  entry->Hook = Hook;
  THookEntry* added = entry.get();
  if (FLast[Order]) FLast[Order]->Next = std::move(entry);
  else FFirst[Order] = std::move(entry);
  FLast[Order] = added;
  // A dispatch that has run past the end of this list still calls the new hook.
  for (size_t level = 0; level < FStackCount; ++level)
    if (!FStack[level][Order]) FStack[level][Order] = added;
  InstallProcedure();
}

void TQvHookInfos::Delete(TQvHookOrder Order, const TQvControlHook& Hook) {
  THookEntry* previous = nullptr;
  THookEntry* entry = FFirst[Order].get();
  while (entry && !entry->Hook.SameMethod(Hook)) {
    previous = entry;
    entry = entry->Next.get();
  }
  if (!entry) return;
  for (size_t level = 0; level < FStackCount; ++level)
    if (FStack[level][Order] == entry) FStack[level][Order] = entry->Next.get();
  if (FLast[Order] == entry) FLast[Order] = previous;
  std::unique_ptr<THookEntry>& link = previous ? previous->Next : FFirst[Order];
  std::unique_ptr<THookEntry> unlinked = std::move(link);
  link = std::move(unlinked->Next);
  if (!FFirst[hoBeforeMsg] && !FFirst[hoAfterMsg]) RemoveProcedure();
}

void TQvHookInfos::ControlDestroyed() {
  if (FControlDestroyed) return;
  FControlDestroyed = true;
  FOldWndProc = nullptr;
  FOldWndProcHandle = nullptr;
  TQvWndProcHook* controller = FController;
  std::unique_ptr<TQvHookInfos> self = controller ? controller->Extract(this) : nullptr;
  FController = nullptr;
  if (self) ReleaseObjectLater(std::move(self));
}

void TQvHookInfos::InstallProcedure() {
  if (FHooked || FControlDestroyed) return;
  if (FControl) {
    FOldWndProc = FControl->WindowProc;
    FControl->WindowProc = [this](TMessage& Msg) { Dispatch(Msg); };
  } else {
    FOldWndProc = nullptr;
    if (!FProcInstance) FProcInstance = MakeObjectInstance([this](TMessage& Msg) { Dispatch(Msg); });
    FOldWndProcHandle = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(FHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FProcInstance)));
  }
  FHooked = true;
}

void TQvHookInfos::RemoveProcedure() {
  if (!FHooked || FControlDestroyed) return;
  if (FControl) {
    FControl->WindowProc = FOldWndProc;
  } else {
    SetWindowLongPtr(FHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FOldWndProcHandle));
  }
  FHooked = false;
}

void TQvHookInfos::PushLevel() {
  if (FStackCount == FStack.size()) FStack.resize((FStack.size() + 1) * 2);
  FStack[FStackCount++] = TCursors{};
}

void TQvHookInfos::PopLevel() {
  if (FStackCount > 0) --FStackCount;
}

bool TQvHookInfos::RunHooks(TQvHookOrder Order, TMessage& Msg) {
  const size_t level = FStackCount - 1;
  FStack[level][Order] = FFirst[Order].get();
  while (THookEntry* entry = FStack[level][Order]) {
    FStack[level][Order] = entry->Next.get();
    // The entry may be deleted by its own hook: call through a copy.
    std::function<bool(TMessage&)> call = entry->Hook.Call;
    if (call(Msg) || FControlDestroyed) return true;
  }
  return false;
}

void TQvHookInfos::CallOldProcedure(TMessage& Msg) {
  if (FOldWndProc) {
    TWndMethod old = FOldWndProc;
    old(Msg);
  } else if (FOldWndProcHandle) {
    Msg.Result = CallWindowProc(FOldWndProcHandle, FHandle, Msg.Msg, Msg.WParam, Msg.LParam);
  }
}

void TQvHookInfos::Dispatch(TMessage& Msg) {
  Msg.Result = 0;
  PushLevel();
  struct TLevelGuard {
    TQvHookInfos& Infos;
    UINT Message;
    ~TLevelGuard() {
      Infos.PopLevel();
      // The window is gone only at its very last message.
      if (Infos.FHandle && Message == WM_NCDESTROY) Infos.ControlDestroyed();
    }
  } guard{*this, Msg.Msg};
  if (RunHooks(hoBeforeMsg, Msg)) return;
  CallOldProcedure(Msg);
  if (FControlDestroyed) return;
  RunHooks(hoAfterMsg, Msg);
}

TQvWndProcHook::TQvWndProcHook(TComponent* AOwner) : TComponent(AOwner) {}

TQvWndProcHook::~TQvWndProcHook() {
  for (auto& infos : FHookInfos) {
    if (infos->FControl) infos->FControl->RemoveFreeNotification(this);
    infos->FController = nullptr;
  }
  FHookInfos.clear();
}

std::unique_ptr<TQvHookInfos> TQvWndProcHook::Extract(TQvHookInfos* Infos) {
  auto it = std::find_if(FHookInfos.begin(), FHookInfos.end(),
                         [Infos](const auto& listed) { return listed.get() == Infos; });
  if (it == FHookInfos.end()) return nullptr;
  std::unique_ptr<TQvHookInfos> extracted = std::move(*it);
  FHookInfos.erase(it);
  return extracted;
}

void TQvWndProcHook::Adopt(std::unique_ptr<TQvHookInfos> Infos) {
  FHookInfos.push_back(std::move(Infos));
}

TQvHookInfos* TQvWndProcHook::FindInfos(const TControl* AControl) const {
  for (const auto& infos : FHookInfos)
    if (infos->Control() == AControl) return infos.get();
  return nullptr;
}

TQvHookInfos* TQvWndProcHook::FindInfos(HWND AHandle) const {
  for (const auto& infos : FHookInfos)
    if (!infos->Control() && infos->Handle() == AHandle) return infos.get();
  return nullptr;
}

namespace {

bool UsableControl(const TControl* AControl) {
  return AControl && !AControl->ComponentState().Contains(csDestroying);
}

}  // namespace

bool TQvWndProcHook::RegisterWndProc(TControl* AControl, const TQvControlHook& Hook,
                                     TQvHookOrder Order) {
  if (!UsableControl(AControl) || !Hook.Assigned()) return false;
  TQvHookInfos* infos = FindInfos(AControl);
  if (!infos) {
    auto created = std::make_unique<TQvHookInfos>(AControl);
    infos = created.get();
    created->FController = this;
    Adopt(std::move(created));
    AControl->FreeNotification(this);
  }
  infos->Add(Order, Hook);
  return true;
}

bool TQvWndProcHook::RegisterWndProc(HWND AHandle, const TQvControlHook& Hook, TQvHookOrder Order) {
  if (!AHandle || !Hook.Assigned()) return false;
  TQvHookInfos* infos = FindInfos(AHandle);
  if (!infos) {
    auto created = std::make_unique<TQvHookInfos>(AHandle);
    infos = created.get();
    created->FController = this;
    Adopt(std::move(created));
  }
  infos->Add(Order, Hook);
  return true;
}

bool TQvWndProcHook::UnRegisterWndProc(TControl* AControl, const TQvControlHook& Hook,
                                       TQvHookOrder Order) {
  if (!UsableControl(AControl) || !Hook.Assigned() || FHookInfos.empty()) return false;
  TQvHookInfos* infos = FindInfos(AControl);
  if (infos) infos->Delete(Order, Hook);
  return infos != nullptr;
}

bool TQvWndProcHook::UnRegisterWndProc(HWND AHandle, const TQvControlHook& Hook,
                                       TQvHookOrder Order) {
  if (!AHandle || !Hook.Assigned() || FHookInfos.empty()) return false;
  TQvHookInfos* infos = FindInfos(AHandle);
  if (infos) infos->Delete(Order, Hook);
  return infos != nullptr;
}

void TQvWndProcHook::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  for (const auto& infos : FHookInfos) {
    if (infos->Control() == AComponent) {
      infos->ControlDestroyed();
      return;
    }
  }
}

TQvReleaser::~TQvReleaser() {
  FReleasing.clear();
  if (FHandle) DeallocateHWnd(FHandle);
}

HWND TQvReleaser::Handle() {
  if (!FHandle) FHandle = AllocateHWnd([this](TMessage& Msg) { WndProc(Msg); });
  return FHandle;
}

void TQvReleaser::Release(std::unique_ptr<TPersistent> AObject) {
  if (!AObject) return;
  WPARAM key = reinterpret_cast<WPARAM>(AObject.get());
  FReleasing.push_back(std::move(AObject));
  PostMessage(Handle(), CM_RELEASE, key, 0);
}

void TQvReleaser::WndProc(TMessage& Msg) {
  if (Msg.Msg != CM_RELEASE) {
    Msg.Result = DefWindowProc(FHandle, Msg.Msg, Msg.WParam, Msg.LParam);
    return;
  }
  auto* object = reinterpret_cast<TPersistent*>(Msg.WParam);
  auto it = std::find_if(FReleasing.begin(), FReleasing.end(),
                         [object](const auto& waiting) { return waiting.get() == object; });
  if (it == FReleasing.end()) return;
  std::unique_ptr<TPersistent> freed = std::move(*it);
  FReleasing.erase(it);
}

namespace {

// The releaser goes first at exit, then the shared controller.
struct TUnitObjects {
  std::unique_ptr<TQvWndProcHook> Controller;
  std::unique_ptr<TQvReleaser> Releaser;
  ~TUnitObjects() {
    Releaser.reset();
    Controller.reset();
  }
};

TUnitObjects& UnitObjects() {
  static TUnitObjects objects;
  return objects;
}

}  // namespace

TQvReleaser& TQvReleaser::Instance() {
  auto& releaser = UnitObjects().Releaser;
  if (!releaser) releaser = std::make_unique<TQvReleaser>();
  return *releaser;
}

TQvWndProcHook& SharedWndProcHook() {
  auto& controller = UnitObjects().Controller;
  if (!controller) controller = std::make_unique<TQvWndProcHook>(nullptr);
  return *controller;
}

bool HookWindowProc(TControl* AControl, const TQvControlHook& Hook, TQvHookOrder Order) {
  return SharedWndProcHook().RegisterWndProc(AControl, Hook, Order);
}

bool UnhookWindowProc(TControl* AControl, const TQvControlHook& Hook, TQvHookOrder Order) {
  return SharedWndProcHook().UnRegisterWndProc(AControl, Hook, Order);
}

void ReleaseObjectLater(std::unique_ptr<TPersistent> AObject) {
  TQvReleaser::Instance().Release(std::move(AObject));
}
