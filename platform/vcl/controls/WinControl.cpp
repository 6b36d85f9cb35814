// TWinControl: the window, the children and the showing state.
#include <algorithm>
#include <map>
#include <vector>

#include "platform/vcl/controls/Controls.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/ChildWalk.h"
#include "platform/vcl/controls/ControlsInternal.h"
#include "platform/vcl/controls/WidgetBacking.h"
#include "platform/vcl/controls/ParentForm.h"
#include "platform/win/InputQueue.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Threads.h"
#include "platform/rtl/ScopeExit.h"

namespace {

std::map<HWND, TWinControl*> gControlWindows;
thread_local TWinControl* tCreationControl = nullptr;
// The top-level control of each message being handled, innermost last.
std::vector<const TWinControl*> gMessageRoots;
// Top-level controls whose release waits for their messages to be done.
std::vector<TWinControl*> gDeferredReleases;
// Controls released by a handler, with the handler's frame (each thread sees its own).
struct TReleasedControl {
  TGuard<TControl> Control;
  uint64_t Frame;
};
thread_local std::vector<TReleasedControl> tReleasedControls;
thread_local bool tFreeingReleased = false;
// Forms whose release is posted (CM_RELEASE) and not served yet.
std::vector<TGuard<TControl>> gPostedReleases;

bool IsLeftPress(UINT msg) { return msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK; }

// A box the press's steps showed (OnExit's, OnMouseDown's, OnDblClick's) took its release: none
// comes to let go of the mouse the press took before or after the box, and the control keeping
// it would swallow the next click.
void LetGoIfReleasedMeanwhile(HWND window) {
  if (window && !MouseButtonHeld() && GetCapture() == window) SetCaptureControl(nullptr);
}

TWinControl* RootOf(TWinControl* control) {
  while (control->Parent()) control = control->Parent();
  return control;
}

// Posts the deferred release of root once none of its messages is in progress.
void ResumeDeferredRelease(TWinControl* root) {
  auto deferred = std::find(gDeferredReleases.begin(), gDeferredReleases.end(), root);
  if (deferred == gDeferredReleases.end() || MessagesInProgress(root) > 0) return;
  gDeferredReleases.erase(deferred);
  if (root->HandleAllocated()) PostMessage(root->Handle(), CM_RELEASE, 0, 0);
}

// Any pass frees what a handler released once that handler has returned, whatever loop
// the handler ran itself meanwhile; a control whose form is still handling a message
// waits until it is done.
bool MayFree(const TReleasedControl& released) {
  TControl* control = released.Control.Get();
  if (!control || HandlerFrameRunning(released.Frame)) return false;
  TWinControl* root = control->Parent() ? RootOf(control->Parent()) : dynamic_cast<TWinControl*>(control);
  return !root || MessagesInProgress(root) == 0;
}

// One at a time: freeing a parent frees its released children, which then leave the list.
void FreeReleasedControls() {
  if (tFreeingReleased) return;
  tFreeingReleased = true;
  TScopeExit done([] { tFreeingReleased = false; });
  for (;;) {
    std::erase_if(tReleasedControls, [](const TReleasedControl& released) { return !released.Control; });
    auto next = std::find_if(tReleasedControls.begin(), tReleasedControls.end(), MayFree);
    if (next == tReleasedControls.end()) return;
    TControl* control = next->Control.Get();
    tReleasedControls.erase(next);
    delete control;
  }
}

void EnsureWindowClass(const String& className) {
  WNDCLASS existing;
  if (GetClassInfo(nullptr, className, existing)) return;
  WNDCLASS windowClass;
  windowClass.lpfnWndProc = &InitWndProc;
  windowClass.lpszClassName = className;
  RegisterClass(windowClass);
}

}  // namespace

// The first message of a new window subclasses it with its control's procedure.
LRESULT InitWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  TWinControl* control = tCreationControl;
  if (!control) return DefWindowProc(window, msg, wParam, lParam);
  tCreationControl = nullptr;
  control->FHandle = window;
  RegisterControlWindow(window, control);
  SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(control->FObjectInstance));
  return CallWindowProc(control->FObjectInstance, window, msg, wParam, lParam);
}

void RegisterControlWindow(HWND window, TWinControl* control) { gControlWindows[window] = control; }

void UnregisterControlWindow(HWND window) { gControlWindows.erase(window); }

TWinControl* FindControl(HWND window) {
  if (!window) return nullptr;
  auto found = gControlWindows.find(window);
  return found == gControlWindows.end() ? nullptr : found->second;
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {
  FObjectInstance = MakeObjectInstance([this](TMessage& message) { MainWndProc(message); });
}

TWinControl::~TWinControl() {
  SetState(csDestroying, true);
  std::erase(gDeferredReleases, this);
  if (FParent) FParent->RemoveControl(this);
  if (FHandle) DestroyWindowHandle();
  while (ControlCount() > 0) {
    TControl* child = Controls(ControlCount() - 1);
    RemoveControl(child);
    // A child whose destruction fired the handler freeing this control finishes by itself.
    if (!child->ComponentState().Contains(csDestroying)) delete child;
  }
  FreeObjectInstance(FObjectInstance);
}

void TWinControl::MainWndProc(TMessage& message) {
  // A released control is as good as gone for the user.
  if ((IsInputMessage(message.Msg) || message.Msg == WM_CONTEXTMENU) && ReleasePending(this)) return;
  THandlerFrame frame;
  // A handler may free this control or its root: both are touched afterwards only when alive.
  TGuard<TWinControl> self(this);
  TWinControl* root = RootOf(this);
  gMessageRoots.push_back(root);
  ++FMessageDepth;
  const bool heldPress = IsLeftPress(message.Msg) && MouseButtonHeld();
  try {
    WindowProc()(message);
    if (self && heldPress) LetGoIfReleasedMeanwhile(FHandle);
  } catch (...) {
    HandleLoopException(std::current_exception());
  }
  gMessageRoots.pop_back();
  bool freeNow = self && --FMessageDepth == 0 && FFreePending;
  ResumeDeferredRelease(root);
  if (freeNow) {
    // The messages the window gets while it is destroyed must not free it again.
    FFreePending = false;
    delete this;
  }
}

// Freed by the first loop pass after the handler that released it (see FreeReleasedControls).
// The released list belongs to the thread that frees: another thread hands the release to the
// interface thread, whose next pass frees the control.
void TControl::Release() {
  if (GetCurrentThreadId() != InterfaceThreadId()) {
    TThread::Queue(nullptr, [control = TGuard<TControl>(this)] {
      if (control) control->Release();
    });
    return;
  }
  ReleaseAfterFrame(this, CurrentHandlerFrame());
}

void ReleaseAfterFrame(TControl* control, uint64_t frame) {
  if (control->ComponentState().Contains(csDestroying)) return;
  for (TReleasedControl& released : tReleasedControls)
    if (released.Control.Get() == control) {
      released.Frame = OutermostLiveFrame(released.Frame, frame);
      return;
    }
  tReleasedControls.push_back({TGuard<TControl>(control), frame});
  SetLoopPassHook(&FreeReleasedControls);
}

uint64_t OutermostLiveFrame(uint64_t kept, uint64_t added) {
  if (!HandlerFrameRunning(kept)) return added;
  if (!HandlerFrameRunning(added)) return kept;
  return std::min(kept, added);
}

void FreeAllReleasedControls() {
  tFreeingReleased = true;
  TScopeExit done([] { tFreeingReleased = false; });
  for (;;) {
    std::erase_if(tReleasedControls, [](const TReleasedControl& released) { return !released.Control; });
    if (tReleasedControls.empty()) return;
    TControl* control = tReleasedControls.front().Control.Get();
    tReleasedControls.erase(tReleasedControls.begin());
    delete control;
  }
}

void NoteReleasePosted(TControl* form) {
  std::erase_if(gPostedReleases, [form](const TGuard<TControl>& posted) { return !posted || posted.Get() == form; });
  gPostedReleases.emplace_back(form);
}

bool ReleasePending(const TControl* control) {
  auto is = [&control](const TGuard<TControl>& released) { return released.Get() == control; };
  for (; control; control = control->Parent()) {
    if (std::any_of(gPostedReleases.begin(), gPostedReleases.end(), is)) return true;
    for (const TReleasedControl& released : tReleasedControls)
      if (released.Control.Get() == control) return true;
  }
  return false;
}

int MessagesInProgress(const TWinControl* root) {
  return static_cast<int>(std::count(gMessageRoots.begin(), gMessageRoots.end(), root));
}

void DeferRelease(TWinControl* root) {
  if (std::find(gDeferredReleases.begin(), gDeferredReleases.end(), root) == gDeferredReleases.end())
    gDeferredReleases.push_back(root);
}

void TWinControl::FreeAfterMessage() {
  if (FMessageDepth == 0) delete this;
  else FFreePending = true;
}

HWND TWinControl::Handle() {
  HandleNeeded();
  return FHandle;
}

void TWinControl::HandleNeeded() {
  if (FHandle) return;
  if (FParent) FParent->HandleNeeded();
  CreateHandle();
}

void TWinControl::SetParentWindow(HWND value) {
  if (FParent || value == FParentWindow) return;
  FParentWindow = value;
  if (FHandle) DestroyHandle();
  UpdateControlState();
}

void TWinControl::CreateParams(TCreateParams& params) {
  params.Caption = GetText();
  params.Style = WS_CHILD;
  if (!FEnabled) params.Style |= WS_DISABLED;
  params.X = FLeft;
  params.Y = FTop;
  params.Width = FWidth;
  params.Height = FHeight;
  params.WndParent = FParent ? FParent->Handle() : FParentWindow;
  params.WinClassName = ClassName();
}

void TWinControl::CreateWindowHandle(const TCreateParams& params) {
  EnsureWindowClass(params.WinClassName);
  tCreationControl = this;
  CreateWindowEx(params.ExStyle, params.WinClassName, params.Caption, params.Style, params.X, params.Y, params.Width,
                 params.Height, params.WndParent, 0, nullptr, 0);
  tCreationControl = nullptr;
}

void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  if ((params.Style & WS_CHILD) && !params.WndParent)
    throw EInvalidOperation(u"Control '" + Name() + u"' has no parent window");
  CreateWindowHandle(params);
  if (!FHandle) throw Exception(u"Error creating window for " + ClassName());
  BindWidget(FHandle, params.WndParent, params.Style, params.ExStyle, params.WindowClass.style);
  TBackingWidget* widget = WidgetOf(FHandle);
  widget->setGeometry(params.X, params.Y, params.Width, params.Height);
  widget->SetReportedGeometry(widget->geometry());
  if (!params.Caption.empty()) SetWindowText(FHandle, params.Caption);
  if (!FEnabled) EnableWindow(FHandle, FALSE);
}

void TWinControl::CreateHandle() {
  if (FHandle) return;
  CreateWnd();
  TGuard<TWinControl> self(this);
  if (!ForEachChildLeft(this, FWinControls, [](TWinControl* child) { child->CreateHandle(); })) return;
  Realign();
  if (!self) return;
  ForEachChildLeft(this, FWinControls, [](TWinControl* child) {
    if (child->FVisible && child->FHandle) ShowWindow(child->FHandle, SW_SHOWNOACTIVATE);
  });
}

void TWinControl::DestroyHandle() {
  if (!FHandle) return;
  for (TWinControl* child : FWinControls) child->DestroyHandle();
  DestroyWnd();
}

void TWinControl::DestroyWnd() { DestroyWindowHandle(); }

void TWinControl::DestroyWindowHandle() {
  FControlState.Include(csDestroyingHandle);
  HWND handle = FHandle;
  DestroyWindow(handle);
  if (FHandle == handle) {
    UnregisterControlWindow(handle);
    ReleaseWidget(handle);
    FHandle = nullptr;
  }
  FShowing = false;
  FControlState.Exclude(csDestroyingHandle);
}

void TWinControl::RecreateWnd() {
  if (FHandle) Perform(CM_RECREATEWND, 0, 0);
}

// A handler the showing fires (a child form's OnShow or OnHide, an OnResize) may free this
// control, its children or its parent, or show or hide it again: what it changed stays.
void TWinControl::UpdateShowing() {
  TGuard<TWinControl> self(this);
  const bool showing = FVisible && (FParent ? FParent->FShowing : true);
  if (showing && !FHandle) CreateHandle();
  if (!self) return;
  if (showing == FShowing) {
    UpdateChildrenShowing();
    return;
  }
  FShowing = showing;
  if (showing && (!UpdateChildrenShowing() || FShowing != showing)) return;
  try {
    Perform(CM_SHOWINGCHANGED, 0, 0);
  } catch (...) {
    if (self) FShowing = !showing;
    throw;
  }
  if (self && !showing && FShowing == showing) UpdateChildrenShowing();
}

bool TWinControl::UpdateChildrenShowing() {
  return ForEachChildLeft(this, FWinControls, [](TWinControl* child) { child->UpdateShowing(); });
}

void TWinControl::UpdateControlState() {
  if (FParent && !FParent->FShowing && !FShowing) return;
  UpdateShowing();
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
  if (!CanResize(width, height)) return;
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  bool resized = width != FWidth || height != FHeight;
  // Its own OnResize, or a child's, may free this control.
  TGuard<TWinControl> self(this);
  if (FHandle && !FControlState.Contains(csDestroyingHandle)) {
    SetWindowPos(FHandle, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    if (resized && !ComponentState().Contains(csLoading)) {
      Realign();
      if (self) Resize();
    }
  }
  if (!self) return;
  UpdateAnchorRules();
  RequestAlign();
}

void TWinControl::UpdateBounds() {
  TBackingWidget* widget = WidgetOf(FHandle);
  if (!widget) return;
  QRect geometry = widget->geometry();
  FLeft = geometry.x();
  FTop = geometry.y();
  FWidth = geometry.width();
  FHeight = geometry.height();
}

TRect TWinControl::ClientRect() const { return Rect(0, 0, FWidth, FHeight); }

TPoint TWinControl::ClientOrigin() const {
  if (!FHandle) return TControl::ClientOrigin();
  POINT origin{0, 0};
  ::ClientToScreen(FHandle, origin);
  return origin;
}

int TWinControl::ControlCount() const { return static_cast<int>(FControls.size() + FWinControls.size()); }

TControl* TWinControl::Controls(int index) const {
  int graphicCount = static_cast<int>(FControls.size());
  if (index < 0 || index >= ControlCount())
    throw EListError(u"List index out of bounds (" + Utf8ToString(std::to_string(index)) + u")");
  if (index < graphicCount) return FControls[static_cast<size_t>(index)];
  return FWinControls[static_cast<size_t>(index - graphicCount)];
}

void TWinControl::InsertIntoLists(TControl* control) {
  if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
    FWinControls.push_back(windowed);
    FTabList.push_back(windowed);
  } else {
    FControls.push_back(control);
  }
}

void TWinControl::RemoveFromLists(TControl* control) {
  auto erase = [](auto& list, auto* item) { list.erase(std::remove(list.begin(), list.end(), item), list.end()); };
  erase(FControls, control);
  if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
    erase(FWinControls, windowed);
    erase(FTabList, windowed);
  }
}

void TWinControl::InsertControl(TControl* control) {
  control->FParent = this;
  InsertIntoLists(control);
  if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
    if (windowed->FHandle && FHandle) ::SetParentWindow(windowed->FHandle, FHandle);
    else if (windowed->FHandle) windowed->DestroyHandle();
    if (FHandle) {
      windowed->CreateHandle();
      if (windowed->FVisible) ShowWindow(windowed->FHandle, SW_SHOWNOACTIVATE);
    }
    windowed->UpdateControlState();
  } else {
    control->Invalidate();
  }
  AlignControl(control);
  Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(control), 1);
}

// CM_CONTROLCHANGE tells the parent (with the control) after an insertion and
// before a removal, as the class library does.
void TWinControl::RemoveControl(TControl* control) {
  if (control->FParent != this) return;
  Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(control), 0);
  if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
    // The form forgets it as its active and focused control, so neither is left dangling.
    if (IParentForm* form = ParentFormOf(windowed)) form->DefocusControl(windowed, true);
    if (windowed->Focused() || windowed->ContainsControl(FindControl(GetFocus()))) ::SetFocus(nullptr);
    windowed->DestroyHandle();
  } else {
    control->InvalidateControl(control->FVisible, false);
  }
  RemoveFromLists(control);
  control->FParent = nullptr;
  if (!ComponentState().Contains(csDestroying)) Realign();
}

bool TWinControl::ContainsControl(const TControl* control) const {
  for (; control; control = control->FParent)
    if (control == this) return true;
  return false;
}

TControl* TWinControl::ControlAtPos(TPoint pos, bool allowDisabled, bool allowWinControls) const {
  auto hits = [&](TControl* control) {
    if (!control->FVisible || (!control->FEnabled && !allowDisabled)) return false;
    if (!control->BoundsRect().Contains(pos)) return false;
    return control->Perform(CM_HITTEST, 0, MAKELPARAM(pos.X - control->FLeft, pos.Y - control->FTop)) != 0;
  };
  if (allowWinControls)
    for (auto it = FWinControls.rbegin(); it != FWinControls.rend(); ++it)
      if (hits(*it)) return *it;
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
    if (hits(*it)) return *it;
  return nullptr;
}

std::vector<TControl*> ChildrenOf(const TWinControl& parent) {
  std::vector<TControl*> children;
  for (int i = 0; i < parent.ControlCount(); ++i) children.push_back(parent.Controls(i));
  return children;
}

// A child's handler (a default button's OnClick, an OnResize as the font changes) may free a
// sibling, this control or the child: each child still here hears the message once.
void TWinControl::Broadcast(TMessage& message) {
  const bool input = message.Msg == CM_DIALOGKEY || message.Msg == CM_DIALOGCHAR;
  bool answered = false;
  ForEachChildLeft(this, ChildrenOf(*this), [&](TControl* child) {
    if (answered || (input && ReleasePending(child))) return;  // a released control takes no key
    child->WindowProc()(message);
    answered = message.Result != 0;
  });
}

void TWinControl::NotifyControls(UINT msg) {
  TMessage message{msg, 0, 0, 0};
  Broadcast(message);
}

void TWinControl::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
  for (int i = 0; i < ControlCount(); ++i)
    if (Controls(i)->Owner() == root) proc(Controls(i));
  if (root != this) return;
  for (int i = 0; i < ComponentCount(); ++i) {
    TComponent* owned = Components(i);
    if (owned->GetParentComponent() == nullptr && !owned->ComponentStyle().Contains(csSubComponent)) proc(owned);
  }
}

void TWinControl::SetParent(TWinControl* parent) {
  if (!parent && FParent == nullptr) return;
  TControl::SetParent(parent);
}

void TWinControl::SetParentBackground(bool value) {
  if (value == ParentBackground()) return;
  if (value) FControlStyle.Include(csParentBackground);
  else FControlStyle.Exclude(csParentBackground);
  Invalidate();
}

void TWinControl::SetBorderWidth(int value) {
  if (value == FBorderWidth) return;
  FBorderWidth = value;
  Realign();
  Invalidate();
}

void TWinControl::Loaded() {
  TControl::Loaded();
  FixupTabList();
  if (FHandle) Realign();
}

// A child's OnResize may free a sibling, this control or the child.
void TWinControl::ChangeScale(int multiplier, int divider) {
  if (multiplier == divider || divider == 0) return;
  DisableAlign();
  TGuard<TWinControl> self(this);
  if (!ForEachChildLeft(this, ChildrenOf(*this), [&](TControl* child) { child->ChangeScale(multiplier, divider); }))
    return;
  TControl::ChangeScale(multiplier, divider);
  if (self) EnableAlign();
}
