// TWinControl's message handling: routing, window notifications and the
// changes it passes on to its children.
#include <algorithm>

#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/controls/ControlsInternal.h"
#include "platform/vcl/controls/NonClient.h"
#include "platform/vcl/controls/ScreenCursor.h"
#include "platform/vcl/controls/WidgetBacking.h"

namespace {

// WM_GETTEXT's answer: at most size - 1 characters and the closing zero; the characters copied.
LRESULT CopyText(const String& text, WPARAM size, LPARAM buffer) {
  // A size of 0 is turned away before size - 1 is formed: WPARAM is unsigned, so the subtraction
  // would wrap to a huge count.
  if (size == 0 || !buffer) return 0;
  // With the text "Hello" and size 4, count is min(5, 3) = 3: three characters are copied and the
  // zero goes to target[3].
  const size_t count = std::min(text.size(), static_cast<size_t>(size) - 1);
  auto* target = reinterpret_cast<char16_t*>(buffer);
  std::copy_n(text.begin(), count, target);
  target[count] = 0;
  return static_cast<LRESULT>(count);
}

}  // namespace

void TWinControl::WndProc(TMessage& message) {
  if (DragInterceptsMessage(*this, message)) return;
  switch (message.Msg) {
    case WM_MOUSEMOVE: {
      // The controls the mouse left and entered hear it first: their handlers may free this.
      const TGuard<TWinControl> self(this);
      TrackMouseControl(*this);
      // self is tested first because IsControlMouseMsg reads members of this control. A move that
      // a child takes ends here and does not reach TControl::WndProc.
      if (!self || IsControlMouseMsg(message)) return;
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
      // Once IsControlMouseMsg answers true, nothing of this control may be touched: the child's
      // handler may have freed it.
      if (IsControlMouseMsg(message)) return;
      break;
    default: break;
  }
  TControl::WndProc(message);
}

// A mouse message over (or captured by) a non-windowed child goes to that child.
bool TWinControl::IsControlMouseMsg(TMessage& message) {
  TControl* target = nullptr;
  // While this window holds the capture, the mouse position is not consulted. Either the capturing
  // control is a direct child and gets the message, or target stays null and this control handles
  // it itself.
  if (FHandle && GetCapture() == FHandle) {
    TControl* captured = GetCaptureControl();
    if (captured && captured != this && captured->FParent == this) target = captured;
  } else {
    target = ControlAtPos(PointFromLParam(message.LParam), false);
  }
  if (!target) return false;
  // A child waiting to be released gets no more mouse messages, but true is still returned, so the
  // message is swallowed rather than handled by this control.
  if (ReleasePending(target)) return true;
  TPoint pos = PointFromLParam(message.LParam);
  // The child gets the point relative to its own corner: for a child at Left 30, Top 10, a click
  // at (35, 14) arrives as (5, 4). The message keeps its own LParam; only the child's result is
  // written back.
  message.Result =
      target->Perform(message.Msg, message.WParam, MAKELPARAM(pos.X - target->FLeft, pos.Y - target->FTop));
  return true;
}

// Second stage after WndProc: each listed message goes to its own method, and the rest fall to
// TControl::Dispatch. A listed method that wants the default answer has to call DefaultHandler or
// its TControl counterpart itself.
void TWinControl::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_PAINT: WMPaint(message); break;
    case WM_ERASEBKGND: WMEraseBkgnd(message); break;
    case WM_SETFOCUS: WMSetFocus(message); break;
    case WM_KILLFOCUS: WMKillFocus(message); break;
    case WM_SIZE: WMSize(message); break;
    case WM_MOVE: WMMove(message); break;
    case WM_KEYDOWN: WMKeyDown(message); break;
    case WM_KEYUP: WMKeyUp(message); break;
    case WM_CHAR: WMChar(message); break;
    case WM_SYSKEYDOWN: WMSysKeyDown(message); break;
    case WM_SYSCHAR: WMSysChar(message); break;
    case WM_SYSCOMMAND:
      if (!HandKeyMenuToControl(*this, message)) TControl::Dispatch(message);
      break;
    case WM_GETDLGCODE: WMGetDlgCode(message); break;
    case WM_SETCURSOR: WMSetCursor(message); break;
    case WM_NCHITTEST: WMNCHitTest(message); break;
    case WM_COMMAND: WMCommand(message); break;
    case WM_NOTIFY: WMNotify(message); break;
    case WM_SHOWWINDOW: WMShowWindow(message); break;
    case WM_GETTEXTLENGTH: WMGetTextLength(message); break;
    case WM_SETTINGCHANGE: WMSettingChange(message); break;
    case WM_MOUSELEAVE: WMMouseLeave(message); break;
    case WM_DESTROY: WMDestroy(message); break;
    case WM_NCDESTROY: WMNCDestroy(message); break;
    case CN_KEYDOWN: CNKeyDown(message); break;
    case CN_KEYUP: CNKeyUp(message); break;
    case CN_CHAR: CNChar(message); break;
    case CN_SYSKEYDOWN: CNSysKeyDown(message); break;
    case CN_SYSCHAR: CNSysChar(message); break;
    case CM_ENTER: CMEnter(message); break;
    case CM_EXIT: CMExit(message); break;
    case CM_FOCUSCHANGED: CMFocusChanged(message); break;
    case CM_DIALOGKEY: CMDialogKey(message); break;
    case CM_DIALOGCHAR: CMDialogChar(message); break;
    case CM_CHILDKEY: CMChildKey(message); break;
    case CM_WANTSPECIALKEY: CMWantSpecialKey(message); break;
    case CM_SHOWINGCHANGED: CMShowingChanged(message); break;
    case CM_RECREATEWND: CMRecreateWnd(message); break;
    case CM_SHOWHINTCHANGED: NotifyControls(CM_PARENTSHOWHINTCHANGED); break;
    case WM_MOUSEWHEEL: {
      // The wheel distance is a signed high word: 0xFF88 must become -120, and without the int16_t
      // cast it would read as 65416.
      int delta = static_cast<int16_t>(HIWORD(message.WParam));
      TGuard<TWinControl> self(this);
      // The wheel handlers may free this control, so the handled branch writes only to message,
      // and the other one asks self before going on to the base class.
      if (DoMouseWheel(KeysToShiftState(LOWORD(message.WParam)), delta, PointFromLParam(message.LParam)))
        message.Result = 1;
      else if (self) TControl::Dispatch(message);
      break;
    }
    default: TControl::Dispatch(message); break;
  }
}

// Last stop for a message. Text questions are answered from the control's own text, with or
// without a window; what remains is offered to DefaultFrameMessage and then to DefWindowProc.
// Without a handle neither is called and Result stays as it was.
void TWinControl::DefaultHandler(TMessage& message) {
  switch (message.Msg) {
    case WM_GETTEXTLENGTH: message.Result = static_cast<LRESULT>(GetText().size()); return;
    case WM_GETTEXT: message.Result = CopyText(GetText(), message.WParam, message.LParam); return;
    // Neither message may reach DefWindowProc, whose answer to WM_CLOSE is to destroy the window.
    // TWinControl::PaintWindow also ends here with its WM_PAINT, so a plain windowed control draws
    // nothing beyond its background.
    case WM_CLOSE:
    case WM_PAINT: return;
    default: break;
  }
  if (FHandle && DefaultFrameMessage(FHandle, message.Msg, message.WParam, message.LParam, message.Result)) return;
  if (FHandle) message.Result = DefWindowProc(FHandle, message.Msg, message.WParam, message.LParam);
}

void TWinControl::WMSize(TMessage& message) {
  // The bounds are brought up to date first, because Realign and Resize work from them.
  UpdateBounds();
  DefaultHandler(message);
  // A child's OnResize may free this control.
  TGuard<TWinControl> self(this);
  Realign();
  if (self && !ComponentState().Contains(csLoading)) Resize();
}

void TWinControl::WMMove(TMessage& message) {
  UpdateBounds();
  DefaultHandler(message);
}

void TWinControl::WMWindowPosChanged(TMessage& message) {
  // LParam points to the WINDOWPOS record; without one the bounds are left alone, but the base
  // class still hears the message.
  if (message.LParam) UpdateBounds();
  TControl::WMWindowPosChanged(message);
}

void TWinControl::WMCommand(TMessage& message) { ReflectToChild(message, reinterpret_cast<HWND>(message.LParam)); }

void TWinControl::WMNotify(TMessage& message) {
  // The notification record starts with the sending window.
  HWND sender = message.LParam ? *reinterpret_cast<HWND*>(message.LParam) : nullptr;
  ReflectToChild(message, sender);
}

// Notifications a child window sends its parent go back to that child as CN_*.
void TWinControl::ReflectToChild(TMessage& message, HWND child) {
  TWinControl* control = FindControl(child);
  // A window that names itself as the sender is not reflected to, which would hand the control its
  // own message back. Such messages, and those from windows without a control, take the default
  // path.
  if (control && control != this) {
    // WM_COMMAND thus reaches the child as CN_BASE + WM_COMMAND with both parameters unchanged,
    // and the child's result becomes the answer to the window that sent it.
    message.Result = control->Perform(CN_BASE + message.Msg, message.WParam, message.LParam);
    return;
  }
  DefaultHandler(message);
}

void TWinControl::WMShowWindow(TMessage& message) { DefaultHandler(message); }

void TWinControl::WMGetTextLength(TMessage& message) { DefaultHandler(message); }

void TWinControl::WMSettingChange(TMessage& message) {
  DefaultHandler(message);
  // Any setting change counts as a possible font change. The message comes back to
  // CMSysFontChanged, which broadcasts it to the children.
  Perform(CM_SYSFONTCHANGED, 0, 0);
}

// The control the mouse left hears it first; its OnMouseLeave may free this window.
void TWinControl::WMMouseLeave(TMessage& message) {
  const TGuard<TWinControl> self(this);
  SetMouseControl(nullptr);
  if (self) DefaultHandler(message);
}

void TWinControl::WMDestroy(TMessage& message) { DefaultHandler(message); }

void TWinControl::WMNCDestroy(TMessage& message) {
  // This must run while FHandle is still set, since DefaultHandler passes nothing to DefWindowProc
  // without it.
  DefaultHandler(message);
  HWND handle = FHandle;
  if (!handle) return;
  UnregisterControlWindow(handle);
  ReleaseWidget(handle);
  // From here on the methods that test FHandle treat the control as having no window, until
  // CreateHandle makes a new one.
  FHandle = nullptr;
  FShowing = false;
}

void TWinControl::WMNCHitTest(TMessage& message) { message.Result = HTCLIENT; }

void TWinControl::WMSetCursor(TMessage& message) {
  // Only the client area of this very window is handled here; a child window's request passed up
  // to its parent, or a point on a frame, gets the default answer.
  if (reinterpret_cast<HWND>(message.WParam) != FHandle || LOWORD(static_cast<uintptr_t>(message.LParam)) != HTCLIENT) {
    DefaultHandler(message);
    return;
  }
  POINT cursor;
  GetCursorPos(cursor);
  TControl* control = ControlAtPos(ScreenToClient(cursor), false);
  // A non-windowed child has no window to receive WM_SETCURSOR, so its cursor is looked up here on
  // its behalf.
  TCursor shape = control ? control->Cursor() : Cursor();
  // The screen's cursor (an hourglass, a drag) shows over every control while it is set.
  if (ScreenCursor() && ScreenCursor()->Cursor() != crDefault) shape = ScreenCursor()->Cursor();
  SetWindowCursor(FHandle, shape);
  // A nonzero answer to WM_SETCURSOR stops further processing, so the shape just set is not
  // replaced.
  message.Result = 1;
}

void TWinControl::CMShowingChanged(TMessage&) {
  if (FHandle) ShowWindow(FHandle, FShowing ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void TWinControl::CMVisibleChanged(TMessage& message) {
  TControl::CMVisibleChanged(message);
  // The focus leaving fires handlers (OnExit, a form's OnDeactivate) that may free this control.
  TGuard<TWinControl> self(this);
  // The focus is dropped before the window is hidden, so that keys do not go on to a control
  // nobody can see.
  if (!FVisible && FHandle && ContainsControl(FindControl(GetFocus()))) ::SetFocus(nullptr);
  if (!self) return;
  if (FHandle && FParent) ShowWindow(FHandle, FVisible ? SW_SHOWNOACTIVATE : SW_HIDE);
  UpdateControlState();
}

void TWinControl::CMEnabledChanged(TMessage& message) {
  if (!FEnabled && FHandle && ContainsControl(FindControl(GetFocus()))) ::SetFocus(nullptr);
  if (FHandle) EnableWindow(FHandle, FEnabled ? TRUE : FALSE);
  TControl::CMEnabledChanged(message);
}

void TWinControl::CMFontChanged(TMessage& message) {
  TControl::CMFontChanged(message);
  // The control's own change is finished before the children hear of it, so a child that asks its
  // parent finds the new font. The colour, reading direction and hint handlers keep the same
  // order.
  NotifyControls(CM_PARENTFONTCHANGED);
}

void TWinControl::CMColorChanged(TMessage& message) {
  TControl::CMColorChanged(message);
  NotifyControls(CM_PARENTCOLORCHANGED);
}

// Text that only grew by a tail (its LParam) is not copied whole into the window: the window's
// text is read from the control, so adding a line to a long text costs as much as the line.
void TWinControl::CMTextChanged(TMessage& message) {
  TControl::CMTextChanged(message);
  if (FHandle && !message.LParam) SetWindowText(FHandle, GetText());
}

void TWinControl::CMSysColorChange(TMessage& message) {
  TControl::CMSysColorChange(message);
  // Broadcast hands on this same message, whereas NotifyControls sends a separate CM_PARENT...
  // message.
  Broadcast(message);
}

void TWinControl::CMSysFontChanged(TMessage& message) {
  TControl::CMSysFontChanged(message);
  Broadcast(message);
}

void TWinControl::CMBiDiModeChanged(TMessage& message) {
  TControl::CMBiDiModeChanged(message);
  NotifyControls(CM_PARENTBIDIMODECHANGED);
}

void TWinControl::CMParentShowHintChanged(TMessage& message) {
  TControl::CMParentShowHintChanged(message);
  NotifyControls(CM_PARENTSHOWHINTCHANGED);
}

void TWinControl::CMRecreateWnd(TMessage&) {
  // Asked before DestroyHandle, because the focus is lost along with the old window.
  bool wasFocused = Focused();
  DestroyHandle();
  FControlState.Include(csRecreating);
  UpdateControlState();
  // UpdateControlState may already have made the window; this covers the case where it did not,
  // and needs a parent that has a window itself.
  if (!FHandle && FParent && FParent->FHandle) CreateHandle();
  FControlState.Exclude(csRecreating);
  if (wasFocused && FHandle) ::SetFocus(FHandle);
}

void TWinControl::Invalidate() {
  if (FHandle) InvalidateRect(FHandle, nullptr, TRUE);
}

void TWinControl::Update() {
  if (FHandle) UpdateWindow(FHandle);
}

// ---- the control under the mouse ----

void TrackMouseControl(TWinControl& receiver) {
  TWinControl* top = &receiver;
  while (top->Parent()) top = top->Parent();
  POINT cursor;
  GetCursorPos(cursor);
  TPoint pos = top->ScreenToClient(cursor);
  if (!top->ClientRect().Contains(pos)) {
    SetMouseControl(nullptr);
    return;
  }
  TControl* found = top;
  // Walks down one level per round, so found ends as the innermost control: for a label on a panel
  // on a form it goes form, panel, label. The label is no TWinControl, so the cast gives null and
  // the loop ends.
  for (auto* container = top; container;) {
    TPoint local = found->ScreenToClient(cursor);
    TControl* child = container->ControlAtPos(local, true, true);
    if (!child || ReleasePending(child)) break;  // the mouse does not enter a released control
    found = child;
    container = dynamic_cast<TWinControl*>(child);
  }
  SetMouseControl(found);
}
