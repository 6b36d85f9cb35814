#include "platform/vcl/forms/Forms.h"

#include <algorithm>
#include <utility>

#include "platform/classes/Published.h"
#include "platform/rtl/Fire.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/FormsMDI.h"
#include "platform/vcl/forms/MenuBarControl.h"
#include "platform/vcl/controls/ControlsInternal.h"
#include "platform/vcl/controls/NonClient.h"
#include "platform/vcl/controls/OwnerRaise.h"
#include "platform/vcl/controls/LayeredWindows.h"
#include "platform/vcl/menus/MenuHandles.h"
#include "platform/vcl/menus/MenusInternal.h"
#include "platform/win/Hooks.h"
#include "platform/win/InputQueue.h"
#include "platform/win/MessageLoop.h"

namespace {

constexpr const char16_t* kCannotFocus = u"Cannot focus a disabled or invisible window";

}  // namespace

TCustomForm* GetParentForm(const TControl* control) {
  if (!control) return nullptr;
  while (control->Parent()) control = control->Parent();
  return dynamic_cast<TCustomForm*>(const_cast<TControl*>(control));
}

TCustomForm* ValidParentForm(const TControl* control) {
  TCustomForm* form = GetParentForm(control);
  if (!form) RaiseNoParentWindow(*control);
  return form;
}

TScrollingWinControl::TScrollingWinControl(TComponent* owner) : TWinControl(owner) {}

TFrame::TFrame(TComponent* owner) : TScrollingWinControl(owner) {
  FControlStyle = FControlStyle + TControlStyle{csAcceptsControls, csSetCaption};
  SetBounds(0, 0, 320, 240);
}

TCustomForm::TCustomForm(TComponent* owner) : TScrollingWinControl(owner), FCanvas(std::make_unique<TCanvas>()) {
  FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  FVisible = false;
  FLeft = 0;
  FTop = 0;
  FWidth = 320;
  FHeight = 240;
  SetParentColor(false);
  SetColor(clBtnFace);
  if (Screen) Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
  if (FModalOutcome) *FModalOutcome = FModalResult;
  BeforeDestruction();
  MDIDestroying();
  if (FWindowMenu) FWindowMenu->RemoveFreeNotification(this);
  if (FMenu) FMenu->RemoveFreeNotification(this);
  FMenuBar.reset();
  if (Screen) Screen->RemoveForm(this);
  if (Application && Application->MainForm() == this) Application->ForgetMainForm();
}

void TCustomForm::AfterConstruction() { Fire(OnCreate, this); }

void TCustomForm::BeforeDestruction() {
  if (FDestroyed) return;
  FDestroyed = true;
  Fire(OnDestroy, this);
}

void TCustomForm::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.Style &= ~WS_CHILD;
  if (FBorderStyle == bsNone) params.Style |= WS_POPUP;
  if (FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin) params.ExStyle |= WS_EX_TOOLWINDOW;
  if (FFormStyle == fsStayOnTop) params.ExStyle |= WS_EX_TOPMOST;
  params.WndParent = nullptr;
  if (FFormStyle == fsMDIChild) MDICreateParams(params);
}

void TCustomForm::CreateWnd() {
  TScrollingWinControl::CreateWnd();
  UpdateLayeredAttributes();
}

// The window is layered while the form blends or leaves a colour out, as the class library makes it.
void TCustomForm::UpdateLayeredAttributes() {
  if (!HandleAllocated()) return;
  const bool layered = FAlphaBlend || FTransparentColor;
  const LONG_PTR exStyle = GetWindowLongPtr(Handle(), GWL_EXSTYLE);
  if (!layered) {
    if (!(exStyle & WS_EX_LAYERED)) return;
    SetWindowLongPtr(Handle(), GWL_EXSTYLE, exStyle & ~LONG_PTR{WS_EX_LAYERED});
    SetLayeredWindowOpacityOff(Handle());
    return;
  }
  SetWindowLongPtr(Handle(), GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
  SetLayeredWindowAttributes(Handle(), ColorToRGB(FTransparentColorValue), FAlphaBlendValue,
                             (FAlphaBlend ? LWA_ALPHA : 0) | (FTransparentColor ? LWA_COLORKEY : 0));
}

#define KES_FORM_LAYERED_SETTER(Name, Type, Field) \
  void TCustomForm::Set##Name(Type value) {        \
    if (Field == value) return;                    \
    Field = value;                                 \
    UpdateLayeredAttributes();                     \
  }
KES_FORM_LAYERED_SETTER(AlphaBlend, bool, FAlphaBlend)
KES_FORM_LAYERED_SETTER(AlphaBlendValue, uint8_t, FAlphaBlendValue)
KES_FORM_LAYERED_SETTER(TransparentColor, bool, FTransparentColor)
KES_FORM_LAYERED_SETTER(TransparentColorValue, TColor, FTransparentColorValue)
#undef KES_FORM_LAYERED_SETTER

void TCustomForm::Loaded() {
  TScrollingWinControl::Loaded();
  int screenDpi = Screen ? Screen->PixelsPerInch() : 96;
  if (FScaled && FPixelsPerInch != screenDpi && FPixelsPerInch > 0) {
    ChangeScale(screenDpi, FPixelsPerInch);
    FPixelsPerInch = screenDpi;
  }
}

// The first focus the form gives as it shows may run a handler that frees the form.
void TCustomForm::Show() {
  TGuard<TCustomForm> self(this);
  SetVisible(true);
  if (self) BringToFront();
}

void TCustomForm::CMVisibleChanged(TMessage& message) {
  if (FVisible) FFormState.Include(fsVisible);
  else FFormState.Exclude(fsVisible);
  TWinControl::CMVisibleChanged(message);
}

void TCustomForm::CMShowingChanged(TMessage&) {
  if (!FHandle) return;
  if (IsMDIChild()) {
    MDIShow();
    return;
  }
  if (FShowing) {
    TGuard<TCustomForm> self(this);
    FFormState.Include(fsShowing);
    DoShow();
    if (!self) return;
    FFormState.Exclude(fsShowing);
    ApplyPosition();
    if (!FActiveControl) {
      TWinControl* first = FindNextControl(nullptr, true, true, false);
      if (first) FActiveControl = first;
    }
    int command = FWindowState == wsMaximized   ? SW_SHOWMAXIMIZED
                  : FWindowState == wsMinimized ? SW_SHOWMINIMIZED
                                                : SW_SHOWNORMAL;
    // Showing lays the window out, and a handler that runs (a list measuring its rows) may free it.
    ShowWindow(FHandle, command);
    if (self) SetActiveWindow(FHandle);
  } else {
    HideWindow();
  }
}

// OnHide and the OnDeactivate the lost activation fires may free the form; another form
// takes the activation all the same.
void TCustomForm::HideWindow() {
  TGuard<TCustomForm> self(this);
  bool wasActive = GetActiveWindow() == FHandle;
  DoHide();
  if (!self) return;
  ShowWindow(FHandle, SW_HIDE);
  if (!wasActive) return;
  SetActiveWindow(nullptr);
  if (Screen) Screen->ActivateNextForm(self.Get());
}

void TCustomForm::ApplyPosition() {
  TRect area = Screen ? Screen->WorkAreaRect() : Rect(0, 0, 800, 600);
  TCustomForm* center = nullptr;
  switch (FPosition) {
    case poMainFormCenter:
      if (Application && Application->MainForm() != this) center = Application->MainForm();
      break;
    case poOwnerFormCenter: center = dynamic_cast<TCustomForm*>(Owner()); break;
    case poScreenCenter:
    case poDesktopCenter: break;
    default: return;
  }
  if (center && center->Visible()) area = center->BoundsRect();
  SetBounds(area.Left + (area.Width() - FWidth) / 2, area.Top + (area.Height() - FHeight) / 2, FWidth, FHeight);
}

// A handler may free the form while it is modal (OnShow, OnActivate, a button's OnClick, a
// served CM_RELEASE): the form is touched only while its guard reads it, and its destructor
// leaves the result it had set where ShowModal reads it.
TModalResult TCustomForm::ShowModal() {
  if (FVisible || !FEnabled || FFormState.Contains(fsModal) || FFormStyle == fsMDIChild)
    throw EInvalidOperation(u"Cannot make a visible window modal");
  if (GetCapture()) ReleaseCapture();
  HWND previousActive = GetActiveWindow();
  TModalResult result = RunModal();
  if (previousActive && IsWindow(previousActive)) SetActiveWindow(previousActive);
  return result;
}

TModalResult TCustomForm::RunModal() {
  TGuard<TCustomForm> self(this);
  TModalResult result = mrNone;
  FModalOutcome = &result;
  FFormState.Include(fsModal);
  TScopeExit endModal([this, &self] {
    if (!self) return;
    FFormState.Exclude(fsModal);
    FModalOutcome = nullptr;
  });
  bool running = ServeModal(self);
  if (!self) return result == mrNone ? mrCancel : result;
  if (!running) FModalResult = mrCancel;
  result = FModalResult;
  Hide();
  return result;
}

// Shows the form and serves messages until it has a result, the other forms disabled meanwhile;
// false when the application quits.
bool TCustomForm::ServeModal(const TGuard<TCustomForm>& self) {
  std::vector<TCustomForm*> disabled = Screen ? Screen->DisableOtherForms(this) : std::vector<TCustomForm*>{};
  TScopeExit enableOthers([&disabled] {
    if (Screen) Screen->EnableForms(disabled);
  });
  FModalResult = mrNone;
  const HWND owner = GetActiveWindow();
  Show();
  if (self && FModalResult != mrNone) CloseModal();
  if (!self || FModalResult != mrNone) return true;
  // The window that was active is its owner, which moves along beneath it.
  if (owner) TellOwnerOfRaise(owner, FHandle);
  return RunFilteredNestedLoop([this, &self] { return !self || ModalLoopDone(); }, MSGF_DIALOGBOX);
}

// The modal loop's check: a result set ends it once the form agrees to close.
bool TCustomForm::ModalLoopDone() {
  if (Application && Application->Terminated()) FModalResult = mrCancel;
  else if (FModalResult != mrNone) {
    TGuard<TCustomForm> self(this);
    CloseModal();
    if (!self) return true;
  }
  return FModalResult != mrNone;
}

void TCustomForm::CloseModal() {
  TGuard<TCustomForm> self(this);
  TCloseAction action = caNone;
  if (CloseQuery() && self) {
    action = caHide;
    DoClose(action);
  }
  if (!self) return;
  if (action == caNone) FModalResult = mrNone;
  else if (action == caFree) Release();
}

void TCustomForm::SetModalResult(TModalResult value) {
  FModalResult = value;
  // Wakes the modal loop so that it sees the result.
  if (FFormState.Contains(fsModal) && FHandle) PostMessage(FHandle, WM_NULL, 0, 0);
}

void TCustomForm::Close() {
  if (FFormState.Contains(fsModal)) {
    SetModalResult(mrCancel);
    return;
  }
  // OnCloseQuery and OnClose may free the form.
  TGuard<TCustomForm> self(this);
  if (!CloseQuery() || !self) return;
  TCloseAction action = FFormStyle == fsMDIChild ? caMinimize : caHide;
  DoClose(action);
  if (!self || action == caNone) return;
  if (Application && Application->MainForm() == this) {
    Application->Terminate();
  } else if (action == caHide) {
    Hide();
  } else if (action == caMinimize) {
    SetWindowState(wsMinimized);
  } else {
    Release();
  }
}

bool TCustomForm::CloseQuery() {
  bool canClose = true;
  Fire(OnCloseQuery, this, canClose);
  return canClose;
}

void TCustomForm::DoClose(TCloseAction& action) { Fire(OnClose, this, action); }

void TCustomForm::Release() {
  FReleaseFrame = OutermostLiveFrame(FReleaseFrame, CurrentHandlerFrame());
  NoteReleasePosted(this);
  PostMessage(Handle(), CM_RELEASE, 0, 0);
}

void TCustomForm::DoShow() { Fire(OnShow, this); }

void TCustomForm::DoHide() { Fire(OnHide, this); }

void TCustomForm::Activate() { Fire(OnActivate, this); }

void TCustomForm::Deactivate() { Fire(OnDeactivate, this); }

void TCustomForm::Paint() { Fire(OnPaint, this); }

void TCustomForm::PaintWindow(HDC dc) {
  PaintThroughCanvas(*this, *FCanvas, dc, *Font(), [this] {
    if (IsMDIChild()) PaintMDIFrame();
    Paint();
  });
}

void TCustomForm::SetBorderStyle(TFormBorderStyle value) {
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle value) {
  if (value == FFormStyle) return;
  bool topChanged = value == fsStayOnTop || FFormStyle == fsStayOnTop;
  FFormStyle = value;
  if (value == fsMDIForm && !FMDI) FMDI = std::make_unique<TMDIFrame>(*this);
  if (topChanged) RecreateWnd();
}

void TCustomForm::SetWindowState(TWindowState value) {
  if (value == FWindowState) return;
  if (IsMDIChild()) {
    FMDIFrameForm->FMDI->SetState(*this, value);
    return;
  }
  FWindowState = value;
  if (!FShowing || !FHandle) return;
  ShowWindow(FHandle, value == wsMaximized ? SW_SHOWMAXIMIZED : value == wsMinimized ? SW_MINIMIZE : SW_RESTORE);
}

namespace {

TMenuBar* MenuBarOf(TWinControl& form) {
  for (int i = 0; i < form.ControlCount(); ++i)
    if (auto* bar = dynamic_cast<TMenuBar*>(form.Controls(i))) return bar;
  return nullptr;
}

// The keyboard menu and the system menu's commands. SC_KEYMENU with key 0
// (Alt or F10 alone) selects the menu strip, with a character it opens the
// item of that access key; a child with csMenuEvents takes it first.
bool FormSysCommand(TCustomForm& form, TMessage& message) {
  switch (message.WParam & 0xFFF0) {
    case SC_KEYMENU: {
      if (HandKeyMenuToControl(form, message)) return true;
      // Alt+Space opens the window menu at the window's top-left corner.
      if (message.LParam == u' ') {
        Serve(
            [&] {
              TrackPopupMenu(GetSystemMenu(form.Handle(), FALSE), TPM_LEFTALIGN, form.Left(), form.Top(), 0,
                             form.Handle(), nullptr);
            },
            &form);
        return true;
      }
      TMenuBar* bar = MenuBarOf(form);
      if (!bar) return false;
      if (message.LParam == 0) bar->TrackKeyboard();
      else bar->OpenByHotkey(static_cast<char16_t>(message.LParam));
      return true;
    }
    case SC_MINIMIZE: form.SetWindowState(wsMinimized); return true;
    case SC_MAXIMIZE: form.SetWindowState(wsMaximized); return true;
    case SC_RESTORE: form.SetWindowState(wsNormal); return true;
    case SC_CLOSE: form.Close(); return true;
    default: return false;
  }
}

// Sizing by the frame stays within the form's constraints: they are its tracking limits.
void TrackWithinConstraints(const TSizeConstraints& constraints, MINMAXINFO& info) {
  if (constraints.MinWidth() > 0) info.ptMinTrackSize.x = constraints.MinWidth();
  if (constraints.MinHeight() > 0) info.ptMinTrackSize.y = constraints.MinHeight();
  if (constraints.MaxWidth() > 0) info.ptMaxTrackSize.x = constraints.MaxWidth();
  if (constraints.MaxHeight() > 0) info.ptMaxTrackSize.y = constraints.MaxHeight();
}

// A menu's choice, from the menu the form shows or from one it took off while the choice was
// being made (a handler of the open sub-menu swapped the menus): served while its item lives.
bool ServeMenuCommand(TMainMenu* menu, HWND window, WORD command) {
  if (menu && menu->DispatchCommand(command)) return true;
  TMenuItem* item = FindMainMenuItemOfCommand(window, command);
  if (!item) return false;
  item->Click();
  return true;
}

}  // namespace

void TCustomForm::Dispatch(TMessage& message) {
  if (IsMDIChild() && MDIChildDispatch(message)) return;
  switch (message.Msg) {
    case WM_SYSCOMMAND:
      if (!FormSysCommand(*this, message)) TScrollingWinControl::Dispatch(message);
      break;
    case WM_COMMAND:
      // A menu's choice arrives as a command without a control.
      if (message.LParam != 0 || !ServeMenuCommand(FMenu, Handle(), LOWORD(message.WParam)))
        TScrollingWinControl::Dispatch(message);
      break;
    case WM_CLOSE: WMClose(message); break;
    case WM_GETMINMAXINFO:
      TScrollingWinControl::Dispatch(message);
      TrackWithinConstraints(*Constraints(), *reinterpret_cast<MINMAXINFO*>(message.LParam));
      break;
    case WM_ACTIVATE: WMActivate(message); break;
    case CM_RELEASE: CMRelease(message); break;
    case WM_SYSCOLORCHANGE: Perform(CM_SYSCOLORCHANGE, 0, 0); break;
    default: TScrollingWinControl::Dispatch(message); break;
  }
}

void TCustomForm::WMClose(TMessage&) { Close(); }

void TCustomForm::WMActivate(TMessage& message) {
  bool active = LOWORD(message.WParam) != WA_INACTIVE;
  if (active == FActive) return;
  FActive = active;
  if (active) {
    TGuard<TCustomForm> self(this);  // the screen's OnActiveFormChange may free it
    if (Screen) Screen->SetActiveForm(this);
    if (!self) return;
    Activate();
    if (self) SetWindowFocus();
  } else {
    Deactivate();
  }
}

void TCustomForm::CMRelease(TMessage&) {
  // A handler of one of its controls still running (in a nested loop) would find it gone.
  if (MessagesInProgress(this) > 1) {
    DeferRelease(this);
    return;
  }
  // Served by a loop the releasing handler runs itself: the form waits for that handler.
  if (HandlerFrameRunning(FReleaseFrame)) {
    ReleaseAfterFrame(this, FReleaseFrame);
    return;
  }
  BeforeDestruction();
  FreeAfterMessage();
}

void TCustomForm::WMSize(TMessage& message) {
  TGuard<TCustomForm> self(this);
  TScrollingWinControl::WMSize(message);
  if (!self) return;  // its OnResize freed it
  if (FMenuBar) FMenuBar->SetWidth(FWidth);
  if (IsMDIChild()) return;
  if (message.WParam == SIZE_MAXIMIZED) FWindowState = wsMaximized;
  else if (message.WParam == SIZE_MINIMIZED) FWindowState = wsMinimized;
  else if (FShowing) FWindowState = wsNormal;
}

void TCustomForm::CMDialogKey(TMessage& message) {
  if (GetKeyState(VK_MENU) >= 0) {
    switch (message.WParam) {
      case VK_TAB:
        if (GetKeyState(VK_CONTROL) >= 0) {
          SelectNext(FActiveControl, GetKeyState(VK_SHIFT) >= 0, true);
          message.Result = 1;
          return;
        }
        break;
      case VK_LEFT:
      case VK_UP:
      case VK_RIGHT:
      case VK_DOWN:
        if (FActiveControl && FActiveControl->Parent()) {
          bool goForward = message.WParam == VK_RIGHT || message.WParam == VK_DOWN;
          FActiveControl->Parent()->SelectNext(FActiveControl, goForward, false);
          message.Result = 1;
          return;
        }
        break;
      default: break;
    }
  }
  TScrollingWinControl::CMDialogKey(message);
}

// ---- focus ----

bool TCustomForm::CanFocus() const { return FVisible && FEnabled && !ReleasePending(this); }

void TCustomForm::SetFocus() {
  if (FActive) return;
  if (!FVisible || !FEnabled) throw EInvalidOperation(kCannotFocus);
  if (IsMDIChild()) {
    SendMessage(FMDIFrameForm->ClientHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(Handle()), 0);
    return;
  }
  SetActiveWindow(Handle());
  SetWindowFocus();
}

void TCustomForm::SetWindowFocus() {
  HWND target = FActiveControl ? FActiveControl->Handle() : Handle();
  if (target) ::SetFocus(target);
}

void TCustomForm::SetActiveControl(TWinControl* control) {
  if (control == FActiveControl) return;
  bool loading = ComponentState().Contains(csLoading);
  if (control && (control == this || GetParentForm(control) != this || (!loading && !control->CanFocus())))
    throw EInvalidOperation(kCannotFocus);
  FActiveControl = control;
  if (!loading && FActive) SetWindowFocus();
}

void TCustomForm::FocusControl(TWinControl* control) {
  bool wasActive = FActive;
  SetActiveControl(control);
  if (!wasActive) SetFocus();
}

void TCustomForm::DefocusControl(TWinControl* control, bool removing) {
  if (removing && control->ContainsControl(FFocusedControl)) FFocusedControl = control->Parent();
  // A form that is not active takes no focus back below, which would have told the screen.
  if (removing && Screen) Screen->DefocusControl(control);
  if (control->ContainsControl(FActiveControl)) SetActiveControl(nullptr);
}

bool TCustomForm::SetFocusedControl(TWinControl* control) {
  FActiveControl = control != this ? control : nullptr;
  const TLives controlLives(control);  // the screen's OnActiveFormChange may free the form
  if (Screen) Screen->SetActiveControl(control, this);
  if (!controlLives) return false;
  if (control->ControlState().Contains(csFocusing)) return false;
  control->SetControlState(control->ControlState() + TControlState{csFocusing});
  TGuard<TWinControl> focusing(control);
  TScopeExit focused([&focusing] {
    if (focusing) focusing->SetControlState(focusing->ControlState() - TControlState{csFocusing});
  });
  SendFocusChange(FFocusedControl ? FFocusedControl : this, control);
  return true;
}

namespace {
// Each focus change counts one: a change made by a handler of another overtakes it.
unsigned gFocusChanges = 0;
}  // namespace

// CM_EXIT up from the old control to the common parent, CM_ENTER down to the new one. An
// OnExit or OnEnter may free the form or the control gaining the focus, or move the focus
// elsewhere (a focus change of its own): the change ends there, the handler's focus wins.
void TCustomForm::SendFocusChange(TWinControl* from, TWinControl* to) {
  FFocusedControl = from;
  if (from == to) return;
  TGuard<TCustomForm> self(this);
  TGuard<TWinControl> target(to);
  const unsigned change = ++gFocusChanges;
  auto overtaken = [&] { return !self || !target || gFocusChanges != change; };
  while (FFocusedControl && !FFocusedControl->ContainsControl(to)) {
    TWinControl* leaving = FFocusedControl;
    FFocusedControl = FFocusedControl->Parent();
    leaving->Perform(CM_EXIT, 0, 0);
    if (overtaken()) return;
  }
  while (FFocusedControl != to) {
    TWinControl* entering = to;
    while (entering->Parent() != FFocusedControl) entering = entering->Parent();
    FFocusedControl = entering;
    entering->Perform(CM_ENTER, 0, 0);
    if (overtaken()) return;
  }
  Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(to));
}

// ---- main menu ----

void TCustomForm::SetMenu(TMainMenu* value) {
  if (value == FMenu) return;
  if (FMenu) FMenu->RemoveFreeNotification(this);
  FMenuBar.reset();
  FMenu = value;
  if (FMenu) {
    FMenu->FreeNotification(this);
    FMenuBar = std::make_unique<TMenuBar>(*this, *FMenu);
    FMenuBar->SetMDIClient([this] { return FMDI ? ClientHandle() : nullptr; });
  }
  Realign();
}

int TCustomForm::MenuBarHeight() const { return FMenuBar ? FMenuBar->Height() : 0; }

// The window has no frame of its own to hold the menu strip, so the client
// area starts below the strip in the window's coordinates.
TRect TCustomForm::ClientRect() const {
  if (IsMDIChild()) return MDIChildClientRect(*this);
  TRect rect = TScrollingWinControl::ClientRect();
  rect.Top = std::min(rect.Bottom, rect.Top + MenuBarHeight());
  return rect;
}

namespace {

// The action lists the owner holds, and those of the components it owns (frames), in order.
bool DispatchShortCut(TComponent& owner, WORD key, TShiftState shift) {
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    TComponent* component = owner.Components(i);
    if (auto* list = dynamic_cast<TCustomActionList*>(component)) {
      if (list->IsShortCut(key, shift)) return true;
    } else if (DispatchShortCut(*component, key, shift)) {
      return true;
    }
  }
  return false;
}

// The menu bars of the owner's window: those it owns and those its frames own. A form it owns is
// a window of its own, whose bars take that window's keys only.
bool MenuBarShortCut(TComponent& owner, WORD key, TShiftState shift) {
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    TComponent* component = owner.Components(i);
    if (auto* bar = dynamic_cast<IMenuBarControl*>(component); bar && bar->IsMenuBarShortCut(key, shift)) return true;
    if (!dynamic_cast<TCustomForm*>(component) && MenuBarShortCut(*component, key, shift)) return true;
  }
  return false;
}

// Read from the class information: this walk runs at every idle over every control, where a
// dynamic_cast per control would cost more than the rest of the walk.
bool IsWindowed(const TControl& control) { return control.ClassInfo()->InheritsFrom(TWinControl::StaticClassInfo()); }

// Only controls linked to an action take part, as in the class library.
// An OnUpdate may free its control, the container or the form: each is touched afterwards
// only while it still exists.
void InitiateActions(TWinControl& container) {
  TGuard<TWinControl> alive(&container);
  for (int i = 0; alive && i < container.ControlCount(); ++i) {
    TControl* control = container.Controls(i);
    if (!control->Visible()) continue;
    TGuard<TControl> each(control);
    if (control->ControlStyle().Contains(csActionClient)) control->InitiateAction();
    if (each && IsWindowed(*control)) InitiateActions(static_cast<TWinControl&>(*control));
  }
}

}  // namespace

bool TCustomForm::IsShortCut(WORD key, TShiftState shift) {
  return (FMenu && FMenu->IsShortCut(key, shift)) || MenuBarShortCut(*this, key, shift) ||
         DispatchShortCut(*this, key, shift);
}

void TCustomForm::UpdateActions() {
  if (!Showing()) return;
  TGuard<TCustomForm> self(this);
  InitiateAction();
  for (int i = 0; self && FMenu && i < FMenu->Items()->Count(); ++i)
    if (FMenu->Items()->Items(i)->Visible()) FMenu->Items()->Items(i)->InitiateAction();
  if (self) InitiateActions(*this);
}

// Alt with a character no control takes goes on to the keyboard menu.
void TCustomForm::CMDialogChar(TMessage& message) {
  TScrollingWinControl::CMDialogChar(message);
  if (message.Result != 0 || !KeyDataToShiftState(message.LParam).Contains(ssAlt)) return;
  message.Result = 1;
  SendMessage(Handle(), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(message.WParam));
}

void TCustomForm::Notification(TComponent* component, TOperation operation) {
  TScrollingWinControl::Notification(component, operation);
  if (operation == opRemove && component == FMenu) SetMenu(nullptr);
  if (operation == opRemove && component == FWindowMenu) {
    FWindowMenu = nullptr;
    if (FMDI) FMDI->ForgetListItems();
  }
}

bool TCustomForm::RenderToPng(const String& fileName) { return RenderWindowToPng(Handle(), fileName); }

KES_PUBLISHED_CPP(TScrollingWinControl) {}

KES_PUBLISHED_CPP(TCustomForm) {}

KES_PUBLISHED_CPP(TForm) {
  b.Property(u"ActiveControl", &TForm::ActiveControl, &TForm::SetActiveControl);
  b.Property(u"BorderStyle", &TForm::BorderStyle, &TForm::SetBorderStyle).Default(bsSizeable);
  b.Property(u"ClientHeight", &TForm::ClientHeightProp, &TForm::SetClientHeight);
  b.Property(u"ClientWidth", &TForm::ClientWidthProp, &TForm::SetClientWidth);
  b.Property(u"FormStyle", &TForm::FormStyle, &TForm::SetFormStyle).Default(fsNormal);
  b.Property(u"BorderIcons", &TForm::BorderIcons, &TForm::SetBorderIcons)
      .Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize}.Bits());
  b.Property(u"KeyPreview", &TForm::KeyPreview, &TForm::SetKeyPreview).Default(false);
  b.Property(u"Menu", &TForm::Menu, &TForm::SetMenu);
  b.Property(u"TileMode", &TForm::TileMode, &TForm::SetTileMode).Default(tbHorizontal);
  b.Property(u"WindowMenu", &TForm::WindowMenu, &TForm::SetWindowMenu);
  b.Property(u"AlphaBlend", &TForm::AlphaBlend, &TForm::SetAlphaBlend).Default(false);
  b.Property(u"AlphaBlendValue", &TForm::AlphaBlendValue, &TForm::SetAlphaBlendValue).Default(255);
  b.Property(u"TransparentColor", &TForm::TransparentColor, &TForm::SetTransparentColor).Default(false);
  b.Property(u"TransparentColorValue", &TForm::TransparentColorValue, &TForm::SetTransparentColorValue).Default(0);
  b.Property(u"OldCreateOrder", &TForm::OldCreateOrder, &TForm::SetOldCreateOrder).Default(false);
  b.Property(u"PixelsPerInch", &TForm::PixelsPerInch, &TForm::SetPixelsPerInch);
  b.Property(u"Position", &TForm::Position, &TForm::SetPosition).Default(poDefaultPosOnly);
  b.Property(u"Scaled", &TForm::Scaled, &TForm::SetScaled).Default(true);
  b.Property(u"WindowState", &TForm::WindowState, &TForm::SetWindowState).Default(wsNormal);
  b.Property(u"OnActivate", &TForm::OnActivate, &TForm::OnActivate);
  b.Property(u"OnClose", &TForm::OnClose, &TForm::OnClose);
  b.Property(u"OnCloseQuery", &TForm::OnCloseQuery, &TForm::OnCloseQuery);
  b.Property(u"OnCreate", &TForm::OnCreate, &TForm::OnCreate);
  b.Property(u"OnDeactivate", &TForm::OnDeactivate, &TForm::OnDeactivate);
  b.Property(u"OnDestroy", &TForm::OnDestroy, &TForm::OnDestroy);
  b.Property(u"OnHide", &TForm::OnHide, &TForm::OnHide);
  b.Property(u"OnPaint", &TForm::OnPaint, &TForm::OnPaint);
  b.Property(u"OnShow", &TForm::OnShow, &TForm::OnShow);
}

KES_PUBLISHED_CPP(TFrame) {}
