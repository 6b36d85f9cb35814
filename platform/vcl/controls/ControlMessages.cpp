// TControl's message handling: WndProc, Dispatch and the handlers.
#include "platform/rtl/Fire.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/controls/ControlsInternal.h"

namespace {

// Null until SetHintMouseHook installs a hook, and CallHintMouseHook then does nothing.
THintMouseHook gHintMouseHook = nullptr;

// Covers just the three buttons that Dispatch has cases for.
bool IsDoubleClick(UINT msg) { return msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK; }

}  // namespace

void SetHintMouseHook(THintMouseHook hook) { gHintMouseHook = hook; }

void CallHintMouseHook(TControl* control, TMessage& message) {
  if (gHintMouseHook) gHintMouseHook(control, message);
}

// The constructor puts this behind FWindowProc, so Perform and SetBounds arrive here first. Mouse
// messages may be rewritten or swallowed before Dispatch sees them; other messages go straight
// through.
void TControl::WndProc(TMessage& message) {
  if (message.Msg >= WM_MOUSEMOVE && message.Msg <= WM_MOUSEHWHEEL) {
    // The second press of a pair becomes a plain press when the style has no csDoubleClicks. One
    // subtraction serves all three buttons because Windows spaces them alike: 0x203 - 2 is
    // WM_LBUTTONDOWN (0x201), 0x206 - 2 is WM_RBUTTONDOWN (0x204) and 0x209 - 2 is WM_MBUTTONDOWN
    // (0x207).
    if (!FControlStyle.Contains(csDoubleClicks) && IsDoubleClick(message.Msg))
      message.Msg -= WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
    switch (message.Msg) {
      case WM_MOUSEMOVE: {
        // The hint's tracking runs the program's OnHint, which may free this control.
        const TGuard<TControl> self(this);
        CallHintMouseHook(this, message);
        // Falling through would call Dispatch on a freed object.
        if (!self) return;
        break;
      }
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        // An automatic drag swallows the press: Dispatch is not reached, so there is no capture,
        // no csClicked and no OnMouseDown. At design time the press is handled as an ordinary one.
        if (FDragMode == dmAutomatic && !ComponentState().Contains(csDesigning)) {
          BeginDrag(true);
          return;
        }
        FControlState.Include(csLButtonDown);
        break;
      case WM_LBUTTONUP: FControlState.Exclude(csLButtonDown); break;
      default: break;
    }
  }
  // Switches on the number as it is now, so a demoted double click reaches WMLButtonDown and its
  // like.
  Dispatch(message);
}

// Each handler gets the caller's message by reference, so a Result it sets is what Perform
// returns. A number without a case ends in DefaultHandler.
void TControl::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_LBUTTONDOWN: WMLButtonDown(message); break;
    case WM_LBUTTONUP: WMLButtonUp(message); break;
    case WM_LBUTTONDBLCLK: WMLButtonDblClk(message); break;
    case WM_RBUTTONDOWN: WMRButtonDown(message); break;
    case WM_RBUTTONUP: WMRButtonUp(message); break;
    case WM_RBUTTONDBLCLK: WMRButtonDblClk(message); break;
    case WM_MBUTTONDOWN: WMMButtonDown(message); break;
    case WM_MBUTTONUP: WMMButtonUp(message); break;
    case WM_MBUTTONDBLCLK: WMMButtonDblClk(message); break;
    case WM_MOUSEMOVE: WMMouseMove(message); break;
    case WM_MOUSEWHEEL: WMMouseWheel(message); break;
    case WM_CONTEXTMENU: WMContextMenu(message); break;
    case WM_WINDOWPOSCHANGED: WMWindowPosChanged(message); break;
    case WM_SETTEXT: WMSetText(message); break;
    case CM_MOUSEENTER: CMMouseEnter(message); break;
    case CM_MOUSELEAVE: CMMouseLeave(message); break;
    case CM_ENABLEDCHANGED: CMEnabledChanged(message); break;
    case CM_FONTCHANGED: CMFontChanged(message); break;
    case CM_COLORCHANGED: CMColorChanged(message); break;
    case CM_TEXTCHANGED: CMTextChanged(message); break;
    case CM_VISIBLECHANGED: CMVisibleChanged(message); break;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(message); break;
    case CM_PARENTCOLORCHANGED: CMParentColorChanged(message); break;
    case CM_PARENTSHOWHINTCHANGED: CMParentShowHintChanged(message); break;
    case CM_PARENTBIDIMODECHANGED: CMParentBiDiModeChanged(message); break;
    case CM_BIDIMODECHANGED: CMBiDiModeChanged(message); break;
    case CM_SYSCOLORCHANGE: CMSysColorChange(message); break;
    case CM_SYSFONTCHANGED: CMSysFontChanged(message); break;
    case CM_HITTEST: CMHitTest(message); break;
    case CM_HINTSHOW: CMHintShow(message); break;
    case CM_CURSORCHANGED: CMCursorChanged(message); break;
    case CM_CHANGED: CMChanged(message); break;
    case CM_BUTTONPRESSED: CMButtonPressed(message); break;
    case CM_DRAG: CMDrag(message); break;
    default: DefaultHandler(message); break;
  }
}

void TControl::DoMouseDown(TMessage& message, TMouseButton button, TShiftState shift) {
  // With csNoStdEvents the press has still had its default handling, capture and click state in
  // ButtonDown; just the mouse event is held back.
  if (FControlStyle.Contains(csNoStdEvents)) return;
  TPoint pos = PointFromLParam(message.LParam);
  // The shift state joins the keys in WParam with what the caller adds. A left double click with
  // Shift held gives ssShift, ssLeft and ssDouble.
  MouseDown(button, KeysToShiftState(message.WParam) + shift, pos.X, pos.Y);
}

void TControl::DoMouseUp(TMessage& message, TMouseButton button) {
  if (FControlStyle.Contains(csNoStdEvents)) return;
  TPoint pos = PointFromLParam(message.LParam);
  MouseUp(button, KeysToShiftState(message.WParam), pos.X, pos.Y);
}

// A widget's own press (a list box's) may already run a handler that frees the control.
void TControl::ButtonDown(TMessage& message, TMouseButton button, bool doubleClick) {
  // Watches the control through both the default handling and DblClick below, either of which can
  // run program code.
  TGuard<TControl> self(this);
  DefaultHandler(message);
  if (!self) return;
  // With the mouse captured, a release outside the control still comes back to WMLButtonUp, which
  // ends the press.
  if (button == mbLeft && FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
  // A double click does not arm csClicked. The sequence down, up, double click, up therefore gives
  // one Click and one DblClick, and the last release gives no second Click.
  if (button == mbLeft && !doubleClick && FControlStyle.Contains(csClickEvents)) FControlState.Include(csClicked);
  if (doubleClick && button == mbLeft && FControlStyle.Contains(csClickEvents)) DblClick();
  // OnDblClick comes before the OnMouseDown that carries ssDouble, and its handler may have freed
  // the control.
  if (self) DoMouseDown(message, button, doubleClick ? TShiftState{ssDouble} : TShiftState{});
}

void TControl::WMLButtonDown(TMessage& message) { ButtonDown(message, mbLeft, false); }

// Arrives here from WndProc only with csDoubleClicks in the style; otherwise the message was
// already turned into a plain press.
void TControl::WMLButtonDblClk(TMessage& message) { ButtonDown(message, mbLeft, true); }

// Finishes what ButtonDown began, in this order: default handling, capture, Click, then OnMouseUp.
void TControl::WMLButtonUp(TMessage& message) {
  TGuard<TControl> self(this);
  DefaultHandler(message);
  if (!self) return;
  // The capture goes before Click, so an OnClick that opens another window does not run with the
  // mouse still held here.
  if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
  if (FControlState.Contains(csClicked)) {
    // Cleared whether or not the release counts as a click, so a press dragged off the control
    // leaves nothing armed for a later release.
    FControlState.Exclude(csClicked);
    // The point is relative to the control and may lie outside it because of the capture. On a
    // control 75 wide, a release at X = 80 gives no Click but still gives OnMouseUp.
    if (ClientRect().Contains(PointFromLParam(message.LParam))) Click();
    if (!self) return;
  }
  DoMouseUp(message, mbLeft);
}

void TControl::WMRButtonDown(TMessage& message) { ButtonDown(message, mbRight, false); }

void TControl::WMRButtonDblClk(TMessage& message) { ButtonDown(message, mbRight, true); }

// Right and middle releases have no click or capture to finish, as ButtonDown sets those up for
// the left button alone.
void TControl::WMRButtonUp(TMessage& message) {
  TGuard<TControl> self(this);
  DefaultHandler(message);
  if (self) DoMouseUp(message, mbRight);
}

void TControl::WMMButtonDown(TMessage& message) { ButtonDown(message, mbMiddle, false); }

void TControl::WMMButtonDblClk(TMessage& message) { ButtonDown(message, mbMiddle, true); }

void TControl::WMMButtonUp(TMessage& message) {
  TGuard<TControl> self(this);
  DefaultHandler(message);
  if (self) DoMouseUp(message, mbMiddle);
}

void TControl::WMMouseMove(TMessage& message) {
  TGuard<TControl> self(this);
  DefaultHandler(message);
  // The guard is tested first because FControlStyle belongs to the object that may be gone.
  if (!self || FControlStyle.Contains(csNoStdEvents)) return;
  TPoint pos = PointFromLParam(message.LParam);
  MouseMove(KeysToShiftState(message.WParam), pos.X, pos.Y);
}

// The wheel is offered to the parent, whose answer becomes this message's Result. Without a
// parent, Result stays as it came.
void TControl::WMMouseWheel(TMessage& message) {
  if (FParent) message.Result = FParent->Perform(message.Msg, message.WParam, message.LParam);
}

void TControl::WMContextMenu(TMessage& message) {
  // Windows sends this position in screen coordinates. OnContextPopup gets it converted to the
  // control's own, while the popup menu and the parent take it as it is.
  TPoint pos = PointFromLParam(message.LParam);
  bool handled = false;
  // The order matters: the event comes first, then its handled flag, and only then the control's
  // own menu. When Fire returns false the rest is skipped, so the control is not touched again.
  if (!Fire(OnContextPopup, this, ScreenToClient(pos), handled) || handled || ShowControlPopupMenu(*this, pos)) {
    // The message belongs to the caller, so it can be written even after the control has been
    // freed.
    message.Result = 1;
    return;
  }
  // Unserved requests climb the tree, so the nearest ancestor with a menu or a handler can answer.
  if (FParent) message.Result = FParent->Perform(message.Msg, message.WParam, message.LParam);
}

void TControl::WMWindowPosChanged(TMessage& message) { DefaultHandler(message); }

// The parent hears first, and its handling may free this control.
void TControl::CMMouseEnter(TMessage& message) {
  const TGuard<TControl> self(this);
  // The parent is told with this control in LParam, which marks the message as a child's.
  if (FParent) FParent->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(this));
  // SetMouseControl sends zero, meaning the mouse entered this very control. For a button on a
  // panel, the button gets 0 and fires, while the panel gets the button's address, passes the news
  // up and stays silent.
  if (self && message.LParam == 0) Fire(OnMouseEnter, this);
}

// Mirrors CMMouseEnter: the parent is told first, and OnMouseLeave fires only for a zero LParam.
void TControl::CMMouseLeave(TMessage& message) {
  const TGuard<TControl> self(this);
  if (FParent) FParent->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(this));
  if (self && message.LParam == 0) Fire(OnMouseLeave, this);
}

void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }

void TControl::CMFontChanged(TMessage&) { Invalidate(); }

void TControl::CMColorChanged(TMessage&) { Invalidate(); }

// The text set through SetText comes back here as CM_TEXTCHANGED hands it to the window, the
// same as the control's by then: the window only keeps it.
void TControl::WMSetText(TMessage& message) {
  const auto* sent = reinterpret_cast<const char16_t*>(message.LParam);
  // A null pointer counts as empty text.
  const String text = sent ? sent : u"";
  message.Result = TRUE;
  // The comparison ends the round trip. Text differing from the control's goes through SetText,
  // which stores it and performs CM_TEXTCHANGED; if that sends the same text back, it matches here
  // and goes no further than DefaultHandler.
  if (text == GetText()) DefaultHandler(message);
  else SetText(text);
}

void TControl::CMTextChanged(TMessage&) { Invalidate(); }

// Passes true rather than FVisible, which is already false when hiding. Invalidate would then skip
// the repaint and leave the control's picture on the parent.
void TControl::CMVisibleChanged(TMessage&) { InvalidateControl(true, FControlStyle.Contains(csOpaque)); }

void TControl::CMParentFontChanged(TMessage&) {
  if (!FParentFont || !FParent) return;
  // The new font may resize the control, and its OnResize may free it.
  TGuard<TControl> self(this);
  // Assigning the font calls FontChanged, which would otherwise take this for the program's own
  // choice and clear FParentFont.
  FSettingFont = true;
  FFont->Assign(*FParent->Font());
  if (self) FSettingFont = false;
}

void TControl::CMParentColorChanged(TMessage&) {
  if (!FParentColor || !FParent) return;
  TGuard<TControl> self(this);
  SetColor(FParent->Color());
  // SetColor clears FParentColor whenever the colour changes, so the flag is put back here.
  // Without this the control would follow its parent once and then stop.
  if (self) FParentColor = true;
}

void TControl::CMParentShowHintChanged(TMessage&) {
  if (!FParentShowHint || !FParent) return;
  TGuard<TControl> self(this);
  SetShowHint(FParent->ShowHint());
  // Restores what SetShowHint cleared, as for the colour.
  if (self) FParentShowHint = true;
}

void TControl::CMParentBiDiModeChanged(TMessage&) {
  if (!FParentBiDiMode || !FParent) return;
  TGuard<TControl> self(this);
  SetBiDiMode(FParent->BiDiMode());
  // Restores what SetBiDiMode cleared, so later changes of the parent still arrive.
  if (self) FParentBiDiMode = true;
}

void TControl::CMBiDiModeChanged(TMessage&) { Invalidate(); }

void TControl::CMSysColorChange(TMessage&) { Invalidate(); }

void TControl::CMSysFontChanged(TMessage&) { Invalidate(); }

// The whole control counts as hit.
void TControl::CMHitTest(TMessage& message) { message.Result = HTCLIENT; }

void TControl::CMHintShow(TMessage&) {}

void TControl::CMCursorChanged(TMessage&) {
  // A new cursor matters at once only while the mouse is over this control, and the request needs
  // the parent's existing window.
  if (MouseControl() != this || !FParent || !FParent->HandleAllocated()) return;
  // Repeats what Windows sends on a mouse move, hit code in the low word and mouse message in the
  // high word, so the new cursor shows without waiting for the mouse to move.
  FParent->Perform(WM_SETCURSOR, reinterpret_cast<WPARAM>(FParent->Handle()),
                   MAKELPARAM(static_cast<int>(HTCLIENT), static_cast<int>(WM_MOUSEMOVE)));
}

// Hands on the same message object, so the sender sees the Result set by the parent; Perform would
// build a new one.
void TControl::CMChanged(TMessage& message) {
  if (FParent) FParent->WindowProc()(message);
}

void TControl::CMButtonPressed(TMessage&) {}
