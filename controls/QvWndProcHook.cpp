/*
 * Routes the messages of a window through lists of hooks placed around its own procedure. The
 * controller keeps one TQvHookInfos per control or bare handle; adding a hook puts Dispatch in
 * place of the procedure, and removing the last one puts the old procedure back. Dispatch runs the
 * before hooks, the old procedure and the after hooks, with cursors that Add and Delete correct
 * while it runs. Once the window is destroyed, the object moves from the controller to
 * TQvReleaser, which frees it later.
 */
#include "controls/QvWndProcHook.h"

#include <algorithm>

#include "platform/vcl/forms/Application.h"
#include "platform/win/HiddenWindow.h"
#include "platform/win/MessageLoop.h"

TQvHookInfos::TQvHookInfos(TControl* control) : FControl(control) {}

TQvHookInfos::TQvHookInfos(HWND handle) : FHandle(handle) {}

TQvHookInfos::~TQvHookInfos() {
  // The window must stop using FProcInstance before that is freed.
  RemoveProcedure();
  if (FProcInstance) FreeObjectInstance(FProcInstance);
}

// Appends at the tail. Duplicates aren't looked for, so a hook added twice is called twice.
void TQvHookInfos::Add(TQvHookOrder order, const TQvControlHook& hook) {
  auto entry = std::make_unique<THookEntry>();
  entry->Hook = hook;
  THookEntry* added = entry.get();
  if (FLast[order]) FLast[order]->Next = std::move(entry);
  else FFirst[order] = std::move(entry);
  FLast[order] = added;
  // A dispatch that has run past the end of this list still calls the new hook.
  for (size_t level = 0; level < FStackCount; ++level)
    if (!FStack[level][order]) FStack[level][order] = added;
  InstallProcedure();
}

// Removes the first match only, so a hook added twice needs two calls.
void TQvHookInfos::Delete(TQvHookOrder order, const TQvControlHook& hook) {
  THookEntry* previous = nullptr;
  THookEntry* entry = FFirst[order].get();
  while (entry && !entry->Hook.SameMethod(hook)) {
    previous = entry;
    entry = entry->Next.get();
  }
  if (!entry) return;
  // Any dispatch about to call this entry is moved on to the one after it, or it would follow a
  // freed pointer.
  for (size_t level = 0; level < FStackCount; ++level)
    if (FStack[level][order] == entry) FStack[level][order] = entry->Next.get();
  if (FLast[order] == entry) FLast[order] = previous;
  std::unique_ptr<THookEntry>& link = previous ? previous->Next : FFirst[order];
  // Holds the entry until the method ends, while the link before it takes over the rest of the
  // list.
  std::unique_ptr<THookEntry> unlinked = std::move(link);
  link = std::move(unlinked->Next);
  if (!FFirst[hoBeforeMsg] && !FFirst[hoAfterMsg]) RemoveProcedure();
}

// Clearing the old procedures makes CallOldProcedure do nothing from here on. Ownership passes
// from the controller to the releaser, because a Dispatch of this very object may still be
// running. Without a controller nothing is handed over.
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
    FOldWndProc = FControl->WindowProc();
    FControl->SetWindowProc([this](TMessage& msg) { Dispatch(msg); });
  } else {
    FOldWndProc = nullptr;
    // Made once and kept when the hooks are removed, so a later installation uses it again.
    if (!FProcInstance) FProcInstance = MakeObjectInstance([this](TMessage& msg) { Dispatch(msg); });
    FOldWndProcHandle =
        reinterpret_cast<WNDPROC>(SetWindowLongPtr(FHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FProcInstance)));
  }
  FHooked = true;
}

// After destruction there is no window left to restore, so this does nothing.
void TQvHookInfos::RemoveProcedure() {
  if (!FHooked || FControlDestroyed) return;
  if (FControl) {
    FControl->SetWindowProc(FOldWndProc);
  } else {
    SetWindowLongPtr(FHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FOldWndProcHandle));
  }
  FHooked = false;
}

// Grows from 0 to 2, 6 and 14 levels and never shrinks. Slots are reused, so each is blanked here.
// Growing can move the array, which is why cursors are reached by index.
void TQvHookInfos::PushLevel() {
  if (FStackCount == FStack.size()) FStack.resize((FStack.size() + 1) * 2);
  FStack[FStackCount++] = TCursors{};
}

void TQvHookInfos::PopLevel() {
  if (FStackCount > 0) --FStackCount;
}

// True means the dispatch must end: a hook handled the message or the window was destroyed
// meanwhile. The cursor moves on before the call, so the hook may delete itself or its successor.
// Nested dispatches use higher levels and leave this one's index valid.
bool TQvHookInfos::RunHooks(TQvHookOrder order, TMessage& msg) {
  const size_t level = FStackCount - 1;
  FStack[level][order] = FFirst[order].get();
  while (THookEntry* entry = FStack[level][order]) {
    FStack[level][order] = entry->Next.get();
    // The entry may be deleted by its own hook: call through a copy.
    std::function<bool(TMessage&)> call = entry->Hook.Call;
    if (call(msg) || FControlDestroyed) return true;
  }
  return false;
}

void TQvHookInfos::CallOldProcedure(TMessage& msg) {
  if (FOldWndProc) {
    // Called through a copy, since ControlDestroyed may clear the member during the call.
    TWndMethod old = FOldWndProc;
    old(msg);
  } else if (FOldWndProcHandle) {
    msg.Result = CallWindowProc(FOldWndProcHandle, FHandle, msg.Msg, msg.WParam, msg.LParam);
  }
}

void TQvHookInfos::Dispatch(TMessage& msg) {
  msg.Result = 0;
  PushLevel();
  // Drops the level on every way out, including an exception from a hook.
  struct TLevelGuard {
    TQvHookInfos& Infos;
    UINT Message;
    ~TLevelGuard() {
      Infos.PopLevel();
      // The window is gone only at its very last message.
      if (Infos.FHandle && Message == WM_NCDESTROY) Infos.ControlDestroyed();
    }
  } guard{*this, msg.Msg};
  // A before hook that returns True keeps the message from the old procedure and the after hooks
  // alike.
  if (RunHooks(hoBeforeMsg, msg)) return;
  CallOldProcedure(msg);
  if (FControlDestroyed) return;
  RunHooks(hoAfterMsg, msg);
}

TQvWndProcHook::TQvWndProcHook(TComponent* owner) : TComponent(owner) {}

TQvWndProcHook::~TQvWndProcHook() {
  for (auto& infos : FHookInfos) {
    // Controls that outlive the controller must not notify it any more. With FController cleared,
    // the objects can't call back into the list while it is emptied.
    if (infos->FControl) infos->FControl->RemoveFreeNotification(this);
    infos->FController = nullptr;
  }
  FHookInfos.clear();
}

// Hands ownership to the caller, or returns none if the object isn't listed.
std::unique_ptr<TQvHookInfos> TQvWndProcHook::Extract(TQvHookInfos* infos) {
  auto it =
      std::find_if(FHookInfos.begin(), FHookInfos.end(), [infos](const auto& listed) { return listed.get() == infos; });
  if (it == FHookInfos.end()) return nullptr;
  std::unique_ptr<TQvHookInfos> extracted = std::move(*it);
  FHookInfos.erase(it);
  return extracted;
}

void TQvWndProcHook::Adopt(std::unique_ptr<TQvHookInfos> infos) { FHookInfos.push_back(std::move(infos)); }

TQvHookInfos* TQvWndProcHook::FindInfos(const TControl* control) const {
  for (const auto& infos : FHookInfos)
    if (infos->Control() == control) return infos.get();
  return nullptr;
}

// Skips entries made for a control, so hooking a control and hooking its handle are kept apart.
TQvHookInfos* TQvWndProcHook::FindInfos(HWND handle) const {
  for (const auto& infos : FHookInfos)
    if (!infos->Control() && infos->Handle() == handle) return infos.get();
  return nullptr;
}

namespace {

bool UsableControl(const TControl* control) { return control && !control->ComponentState().Contains(csDestroying); }

}  // namespace

// A control that is none or already being destroyed is refused, as is an empty hook. The free
// notification is asked for once, when the control's entry is created, and is what leads to
// ControlDestroyed.
bool TQvWndProcHook::RegisterWndProc(TControl* control, const TQvControlHook& hook, TQvHookOrder order) {
  if (!UsableControl(control) || !hook.Assigned()) return false;
  TQvHookInfos* infos = FindInfos(control);
  if (!infos) {
    auto created = std::make_unique<TQvHookInfos>(control);
    infos = created.get();
    created->FController = this;
    Adopt(std::move(created));
    control->FreeNotification(this);
  }
  infos->Add(order, hook);
  return true;
}

bool TQvWndProcHook::RegisterWndProc(HWND handle, const TQvControlHook& hook, TQvHookOrder order) {
  if (!handle || !hook.Assigned()) return false;
  TQvHookInfos* infos = FindInfos(handle);
  if (!infos) {
    auto created = std::make_unique<TQvHookInfos>(handle);
    infos = created.get();
    created->FController = this;
    Adopt(std::move(created));
  }
  infos->Add(order, hook);
  return true;
}

// True means the control has an entry, even if this hook wasn't in its list. The entry stays
// listed after its last hook is gone and is reused by the next registration.
bool TQvWndProcHook::UnRegisterWndProc(TControl* control, const TQvControlHook& hook, TQvHookOrder order) {
  if (!UsableControl(control) || !hook.Assigned() || FHookInfos.empty()) return false;
  TQvHookInfos* infos = FindInfos(control);
  if (infos) infos->Delete(order, hook);
  return infos != nullptr;
}

bool TQvWndProcHook::UnRegisterWndProc(HWND handle, const TQvControlHook& hook, TQvHookOrder order) {
  if (!handle || !hook.Assigned() || FHookInfos.empty()) return false;
  TQvHookInfos* infos = FindInfos(handle);
  if (infos) infos->Delete(order, hook);
  return infos != nullptr;
}

void TQvWndProcHook::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  for (const auto& infos : FHookInfos) {
    if (infos->Control() == component) {
      infos->ControlDestroyed();
      // Has to leave the loop at once, as ControlDestroyed has just taken the element out of the
      // vector being walked.
      return;
    }
  }
}

TQvReleaser::~TQvReleaser() {
  // Objects still waiting are freed now, as their messages will no longer be handled.
  FReleasing.clear();
  if (FHandle) DeallocateHWnd(FHandle);
}

HWND TQvReleaser::Handle() {
  if (!FHandle) FHandle = AllocateHWnd([this](TMessage& msg) { WndProc(msg); });
  return FHandle;
}

void TQvReleaser::Release(std::unique_ptr<TPersistent> object) {
  if (!object) return;
  WPARAM key = reinterpret_cast<WPARAM>(object.get());
  // Listed before posting, so that the message finds it. The address travels only as a key.
  FReleasing.push_back(std::move(object));
  PostMessage(Handle(), CM_RELEASE, key, 0);
}

void TQvReleaser::WndProc(TMessage& msg) {
  if (msg.Msg != CM_RELEASE) {
    msg.Result = DefWindowProc(FHandle, msg.Msg, msg.WParam, msg.LParam);
    return;
  }
  // The address is compared with the list and not followed, so a message for an object no longer
  // waiting is ignored.
  auto* object = reinterpret_cast<TPersistent*>(msg.WParam);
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

// Created on first use and kept in UnitObjects, which fixes the order of destruction at exit.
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

bool HookWindowProc(TControl* control, const TQvControlHook& hook, TQvHookOrder order) {
  return SharedWndProcHook().RegisterWndProc(control, hook, order);
}

bool UnhookWindowProc(TControl* control, const TQvControlHook& hook, TQvHookOrder order) {
  return SharedWndProcHook().UnRegisterWndProc(control, hook, order);
}

void ReleaseObjectLater(std::unique_ptr<TPersistent> object) { TQvReleaser::Instance().Release(std::move(object)); }
