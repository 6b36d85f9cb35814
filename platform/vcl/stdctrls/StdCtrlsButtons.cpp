// Labels, push buttons, check boxes, radio buttons and group boxes.
#include <algorithm>

#include "platform/classes/Published.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/ControlsInternal.h"
#include "platform/vcl/controls/ParentForm.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/vcl/stdctrls/StdCtrlsInternal.h"

namespace {

// Implements the caption-bearing standard controls: they paint themselves on a canvas and turn
// mouse, keyboard and dialog messages into clicks. The button kinds share one base that tracks the
// press and the mouse capture and ends in a virtual Click, which push buttons, check boxes and
// radio buttons each give their own meaning. Radio buttons with the same parent act on each other
// through that parent's tab order list, and a radio group builds such buttons from its string list
// and keeps the chosen index in step with them. Event handlers may free a control, so a guard is
// tested before the control is used again after calls that can reach one. Property values that
// arrive during loading are settled in Loaded.
constexpr int kMarkSize = 13;

// Skips a control that already has the focus, so a second press on it does not run the focus
// change again.
void FocusOnClick(TWinControl& control) {
  if (control.CanFocus() && !control.Focused()) control.SetFocus();
}

}  // namespace

// ---- TLabel ----

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
  // csOpaque is set here because a new label is not transparent; SetTransparent keeps the two in
  // step.
  FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csReplicatable, csDoubleClicks};
  SetBounds(0, 0, 65, 17);
}

// Painting and measuring both take their flags from here, so the size AdjustBounds computes fits
// what Paint draws. The vertical layout is left out because DrawText's own vertical flags work for
// single lines only, and a label may wrap.
UINT TLabel::TextFlags() const {
  UINT flags = DT_EXPANDTABS;
  if (FWordWrap) flags |= DT_WORDBREAK;
  else flags |= DT_SINGLELINE;
  if (!FShowAccelChar) flags |= DT_NOPREFIX;
  if (FAlignment == taRightJustify) flags |= DT_RIGHT;
  else if (FAlignment == taCenter) flags |= DT_CENTER;
  return flags;
}

void TLabel::Paint() {
  TCanvas& canvas = *Canvas();
  TRect rect = ClientRect();
  if (!FTransparent) FillWith(canvas, rect, Color());
  String text = Caption();
  if (FLayout != tlTop) {
    // Measures the text without drawing it and moves the top down by the space left over. In a
    // label 40 high with text 16 high, tlCenter gives an offset of 12 and the bottom layout one of
    // 24.
    RECT measured = rect;
    HDC dc = canvas.Handle();
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &measured, TextFlags() | DT_CALCRECT);
    int textHeight = measured.bottom - measured.top;
    int offset = FLayout == tlCenter ? (rect.Height() - textHeight) / 2 : rect.Height() - textHeight;
    rect.Top += offset;
  }
  DrawTextIn(canvas, text, rect, TextFlags(), Enabled() ? Font()->Color() : clGrayText);
}

// Sizes the label to its caption by measuring on a memory DC, so no window DC is needed. It does
// nothing while loading, when caption, font and width may still change; Loaded calls it again.
// SetBounds comes last because it can reach OnResize.
void TLabel::AdjustBounds() {
  if (!FAutoSize || ComponentState().Contains(csLoading)) return;
  TCanvas& canvas = *Canvas();
  HDC dc = CreateCompatibleDC(nullptr);
  canvas.SetHandle(dc);
  canvas.Font()->Assign(*Font());
  // An empty caption is measured as one space, so the label keeps the height of a line instead of
  // collapsing to nothing.
  String text = Caption().empty() ? String(u" ") : Caption();
  // A wrapping label keeps its present width as the limit for the line breaks and grows in height;
  // a single line is measured from zero width.
  RECT measured{0, 0, FWordWrap ? Width() : 0, 0};
  DrawText(canvas.Handle(), text.c_str(), static_cast<int>(text.size()), &measured, TextFlags() | DT_CALCRECT);
  // The canvas lets go of the DC before it is deleted; otherwise it would hold a dead handle.
  canvas.SetHandle(nullptr);
  DeleteDC(dc);
  int width = measured.right - measured.left;
  int left = Left();
  // Keeps the right edge in place: a label at 100 that is 65 wide and shrinks to 40 moves to 125,
  // so it still ends at 165.
  if (FAlignment == taRightJustify) left = Left() + Width() - width;
  SetBounds(left, Top(), width, measured.bottom - measured.top);
}

// Growing to the caption fires OnResize, which may free the label.
void TLabel::Changed() {
  const TGuard<TLabel> self(this);
  AdjustBounds();
  if (self) Invalidate();
}

void TLabel::SetAlignment(TAlignment value) {
  if (value == FAlignment) return;
  FAlignment = value;
  Invalidate();
}

void TLabel::SetAutoSize(bool value) {
  if (value == FAutoSize) return;
  FAutoSize = value;
  Changed();
}

void TLabel::SetLayout(TTextLayout value) {
  if (value == FLayout) return;
  FLayout = value;
  Invalidate();
}

void TLabel::SetWordWrap(bool value) {
  if (value == FWordWrap) return;
  FWordWrap = value;
  Changed();
}

void TLabel::SetTransparent(bool value) {
  if (value == FTransparent) return;
  FTransparent = value;
  // An opaque control promises to paint its whole area. A transparent label skips the fill in
  // Paint, so it must drop that promise.
  if (value) FControlStyle.Exclude(csOpaque);
  else FControlStyle.Include(csOpaque);
  Invalidate();
}

void TLabel::SetShowAccelChar(bool value) {
  if (value == FShowAccelChar) return;
  FShowAccelChar = value;
  Changed();
}

// Registers for the target's destruction, which Notification answers by clearing the pointer. The
// old registration goes first, so setting the same control again still leaves it registered.
void TLabel::SetFocusControl(TWinControl* value) {
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = value;
  if (value) value->FreeNotification(this);
}

void TLabel::Loaded() {
  TGraphicControl::Loaded();
  AdjustBounds();
}

void TLabel::Notification(TComponent* component, TOperation operation) {
  TGraphicControl::Notification(component, operation);
  if (operation == opRemove && component == FFocusControl) FFocusControl = nullptr;
}

void TLabel::CMTextChanged(TMessage& message) {
  TGraphicControl::CMTextChanged(message);
  Changed();
}

void TLabel::CMFontChanged(TMessage& message) {
  TGraphicControl::CMFontChanged(message);
  AdjustBounds();
}

// A released FocusControl is passed over as a disabled one is: the key goes on to the others.
void TLabel::Dispatch(TMessage& message) {
  // A label takes no focus itself, so its accelerator hands the focus to FFocusControl. Without a
  // prefix character shown, the caption has no accelerator and the message goes on to the base
  // class.
  if (message.Msg == CM_DIALOGCHAR && FFocusControl && Enabled() && FShowAccelChar &&
      IsAccel(static_cast<WORD>(message.WParam), Caption()) && FFocusControl->CanFocus() &&
      !ReleasePending(FFocusControl)) {
    FFocusControl->SetFocus();
    message.Result = 1;
    return;
  }
  TGraphicControl::Dispatch(message);
}

// ---- TButtonControl ----

TButtonControl::TButtonControl(TComponent* owner) : TCustomControl(owner) {
  // csCaptureMouse and csClickEvents, which TLabel sets, are absent here: MouseDown takes the
  // capture and MouseUp makes the click.
  FControlStyle = TControlStyle{csSetCaption, csDoubleClicks, csOpaque};
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clBtnFace);
}

void TButtonControl::SetWordWrap(bool value) {
  if (value == FWordWrap) return;
  FWordWrap = value;
  Invalidate();
}

void TButtonControl::SetPressed(bool value) {
  if (value == FPressed) return;
  FPressed = value;
  Invalidate();
}

// BM_CLICK from outside, and BN_CLICKED sent to the parent and reflected back
// as CN_COMMAND, click the button as the mouse does. The press lets go as the mouse is taken
// from it (a box its OnMouseDown showed), as the system's button does.
void TButtonControl::Dispatch(TMessage& message) {
  // Both messages end here even for a disabled button, which swallows them without a click. The
  // return right after Click matters too, since the button may be gone by then.
  bool clicked = message.Msg == CN_COMMAND && HIWORD(message.WParam) == BN_CLICKED;
  if (message.Msg == BM_CLICK || clicked) {
    if (Enabled()) Click();
    return;
  }
  if (message.Msg == WM_CAPTURECHANGED && FTracking) {
    FTracking = false;
    SetPressed(false);
  }
  TCustomControl::Dispatch(message);
}

// Starts a press: focus first, then tracking and capture, then the pressed look. Taking the focus
// can run handlers that free the button, so nothing of it is touched after that until the guard is
// tested.
void TButtonControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TGuard<TControl> self(this);
  if (button == mbLeft && Enabled()) {
    // Tells DoEnter that the focus comes from the mouse. A radio button would otherwise be checked
    // as the mouse goes down rather than when it is released over it.
    FFocusingByMouse = true;
    FocusOnClick(*this);
    if (!self) return;
    FFocusingByMouse = false;
    FTracking = true;
    SetMouseCapture(true);
    SetPressed(true);
  }
  TCustomControl::MouseDown(button, shift, x, y);
}

void TButtonControl::MouseMove(TShiftState shift, int x, int y) {
  // While the press is tracked, dragging off the button lifts it and dragging back presses it
  // again; only the place of release decides the click.
  if (FTracking) SetPressed(ClientRect().Contains(Point(x, y)));
  TCustomControl::MouseMove(shift, x, y);
}

void TButtonControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // Read before the tracking ends, as the block below clears FTracking.
  bool clicked = button == mbLeft && FTracking && ClientRect().Contains(Point(x, y));
  if (button == mbLeft && FTracking) {
    // Cleared before the capture is released, so the WM_CAPTURECHANGED that follows finds no press
    // to cancel.
    FTracking = false;
    SetMouseCapture(false);
    SetPressed(false);
  }
  TGuard<TControl> self(this);
  if (clicked) Click();
  if (self) TCustomControl::MouseUp(button, shift, x, y);
}

void TButtonControl::KeyDown(WORD& key, TShiftState shift) {
  TGuard<TControl> self(this);
  TCustomControl::KeyDown(key, shift);
  // The inherited call runs first and gets the key by reference, so a handler that changes it
  // keeps the space bar from pressing the button.
  if (self && key == VK_SPACE) SetPressed(true);
}

void TButtonControl::KeyUp(WORD& key, TShiftState shift) {
  TGuard<TControl> self(this);
  TCustomControl::KeyUp(key, shift);
  // Requires FPressed, so a space that went down in another control, or whose press was dropped by
  // DoExit, does not click when it comes up here.
  if (self && key == VK_SPACE && FPressed) {
    SetPressed(false);
    Click();
  }
}

void TButtonControl::CMEnabledChanged(TMessage& message) {
  TCustomControl::CMEnabledChanged(message);
  Invalidate();
}

void TButtonControl::CMTextChanged(TMessage& message) {
  TCustomControl::CMTextChanged(message);
  Invalidate();
}

void TButtonControl::DoEnter() {
  TGuard<TControl> self(this);
  TCustomControl::DoEnter();
  if (self) Invalidate();
}

void TButtonControl::DoExit() {
  TGuard<TControl> self(this);
  TCustomControl::DoExit();
  if (!self) return;
  // A press held with the space bar ends with the focus, since the key's release will go to
  // another control.
  SetPressed(false);
  Invalidate();
}

// A disabled caption is drawn twice for an engraved look: a highlight one pixel down and to the
// right, then the shadow colour over it. The reverse order would cover the text with its
// highlight.
void TButtonControl::PaintCaption(const TRect& rect, UINT flags) {
  flags |= FWordWrap ? DT_WORDBREAK : DT_SINGLELINE;
  if (Enabled()) {
    DrawTextIn(*Canvas(), Caption(), rect, flags, Font()->Color());
    return;
  }
  TRect shadow = Rect(rect.Left + 1, rect.Top + 1, rect.Right + 1, rect.Bottom + 1);
  DrawTextIn(*Canvas(), Caption(), shadow, flags, clBtnHighlight);
  DrawTextIn(*Canvas(), Caption(), rect, flags, clBtnShadow);
}

// ---- TButton ----

TButton::TButton(TComponent* owner) : TButtonControl(owner) { SetBounds(0, 0, 75, 25); }

void TButton::SetDefault(bool value) {
  if (value == FDefault) return;
  FDefault = value;
  IParentForm* form = ParentFormOf(this);
  // The frame depends on where the focus is, so a new default button shows it at once only if no
  // other button is focused.
  FollowFocus(form ? form->ActiveControl() : nullptr);
}

// The default frame moves to a focused button and back to the default
// button when the focus goes to another kind of control.
void TButton::FollowFocus(const TWinControl* focused) {
  // At most one of the two rules applies. With OK as the default and Cancel focused, Cancel is
  // active and OK is not; once an edit takes the focus, OK is active again through FDefault.
  bool active = dynamic_cast<const TButton*>(focused) ? focused == this : FDefault;
  if (active == FActive) return;
  FActive = active;
  Invalidate();
}

void TButton::CMFocusChanged(TMessage& message) {
  // LParam carries the newly focused control as a pointer, which may be null; the dynamic_cast in
  // FollowFocus then yields null and FDefault decides.
  FollowFocus(reinterpret_cast<const TWinControl*>(message.LParam));
  TButtonControl::CMFocusChanged(message);
}

// Hands the modal result to the form before the inherited click, so code run by that click finds
// it set and can still change it. The inherited call is last because it may free the button.
void TButton::Click() {
  if (FModalResult != mrNone)
    if (IParentForm* form = ParentFormOf(this)) form->SetModalResult(FModalResult);
  TButtonControl::Click();
}

void TButton::Paint() {
  TCanvas& canvas = *Canvas();
  TRect rect = ClientRect();
  FillWith(canvas, rect, Color());
  if (FActive) {
    canvas.Brush()->SetColor(clWindowFrame);
    canvas.FrameRect(rect);
    // The active frame takes one pixel on each side, and the edge is drawn inside it.
    rect = Rect(rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1);
  }
  DrawEdgeAround(canvas, rect, Pressed() ? EDGE_SUNKEN : EDGE_RAISED);
  // Shifts the caption and the focus rectangle one pixel down and right, so they move with the
  // sunken edge.
  if (Pressed()) rect = Rect(rect.Left + 1, rect.Top + 1, rect.Right + 1, rect.Bottom + 1);
  PaintCaption(rect, DT_CENTER | DT_VCENTER);
  if (Focused()) {
    canvas.Brush()->SetColor(Color());
    canvas.DrawFocusRect(Rect(rect.Left + 2, rect.Top + 2, rect.Right - 2, rect.Bottom - 2));
  }
}

void TButton::CMDialogKey(TMessage& message) {
  // Enter goes by FActive, not FDefault, so it clicks the focused button in preference to the
  // default one. Escape goes by FCancel wherever the focus is.
  bool enter = message.WParam == VK_RETURN && FActive;
  bool escape = message.WParam == VK_ESCAPE && FCancel;
  if ((enter || escape) && Enabled() && Showing()) {
    Click();
    message.Result = 1;
    return;
  }
  TButtonControl::CMDialogKey(message);
}

void TButton::WMGetDlgCode(TMessage& message) {
  message.Result = FActive ? DLGC_BUTTON | DLGC_DEFPUSHBUTTON : DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
}

void TButton::CMDialogChar(TMessage& message) {
  if (IsAccel(static_cast<WORD>(message.WParam), Caption()) && CanFocus()) {
    Click();
    message.Result = 1;
    return;
  }
  TButtonControl::CMDialogChar(message);
}

// ---- TCheckBox ----

TCheckBox::TCheckBox(TComponent* owner) : TButtonControl(owner) {
  SetBounds(0, 0, 97, 17);
  // Without double clicks, the second of two quick presses counts as a press of its own, so each
  // one toggles the box.
  FControlStyle.Exclude(csDoubleClicks);
}

void TCheckBox::SetState(TCheckBoxState value) {
  if (value == FState) return;
  FState = value;
  Invalidate();
  // Setting the state from code also clicks, except while loading. FClicking holds this back when
  // Click itself is changing the state, so one user click gives one click event.
  if (!FClicking && !ComponentState().Contains(csLoading)) TButtonControl::Click();
}

void TCheckBox::SetAlignment(TLeftRight value) {
  if (value == FAlignment) return;
  FAlignment = value;
  Invalidate();
}

// Cycles unchecked, checked, unchecked, with grayed after checked only if FAllowGrayed is set. A
// box already grayed goes to unchecked either way.
void TCheckBox::Toggle() {
  switch (FState) {
    case cbUnchecked: SetState(cbChecked); break;
    case cbChecked: SetState(FAllowGrayed ? cbGrayed : cbUnchecked); break;
    case cbGrayed: SetState(cbUnchecked); break;
  }
}

void TCheckBox::Click() {
  // The flag spans only the state change and is cleared before the inherited click, so a handler
  // that sets the state again gets its own click.
  FClicking = true;
  Toggle();
  FClicking = false;
  TButtonControl::Click();
}

void TCheckBox::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case BM_GETCHECK: message.Result = static_cast<LRESULT>(FState); return;
    case BM_SETCHECK:
      // Values above BST_INDETERMINATE count as unchecked. The cast relies on TCheckBoxState
      // numbering its states as the BST_ constants do.
      SetState(static_cast<TCheckBoxState>(message.WParam <= BST_INDETERMINATE ? message.WParam : 0));
      return;
    default: TButtonControl::Dispatch(message);
  }
}

void TCheckBox::CMDialogChar(TMessage& message) {
  if (IsAccel(static_cast<WORD>(message.WParam), Caption()) && CanFocus()) {
    TGuard<TControl> self(this);
    SetFocus();
    // Focus handlers may free the box or send the focus elsewhere, and then it does not toggle.
    // Toggle clicks through SetState, so only the message is touched after it.
    if (self && Focused()) Toggle();
    message.Result = 1;
    return;
  }
  TButtonControl::CMDialogChar(message);
}

void TCheckBox::Paint() {
  TCanvas& canvas = *Canvas();
  TRect rect = ClientRect();
  FillWith(canvas, rect, Color());
  int markTop = (rect.Height() - kMarkSize) / 2;
  // The alignment names the side of the text: lrRightJustify puts the mark at the left. In a box
  // 97 wide the text then runs from 17 to 97, otherwise from 0 to 80, a gap of 4 beside the mark
  // of 13.
  bool markLeft = FAlignment == lrRightJustify;
  int markX = markLeft ? 0 : rect.Right - kMarkSize;
  DrawCheckMark(canvas, markX, markTop, false, FState, Enabled());
  TRect text =
      markLeft ? Rect(kMarkSize + 4, 0, rect.Right, rect.Bottom) : Rect(0, 0, rect.Right - kMarkSize - 4, rect.Bottom);
  PaintCaption(text, DT_VCENTER);
  if (Focused()) canvas.DrawFocusRect(text);
}

// ---- TRadioButton ----

namespace {

// The radio buttons of a parent, in tab order.
std::vector<TRadioButton*> RadioGroupOf(const TWinControl& parent) {
  std::vector<TRadioButton*> group;
  for (TWinControl* child : parent.GetTabOrderList())
    if (auto* radio = dynamic_cast<TRadioButton*>(child); radio && radio->Parent() == &parent) group.push_back(radio);
  return group;
}

// Tab reaches a group of radio buttons at its checked button, else at its first.
void UpdateGroupTabStops(const TWinControl* parent) {
  if (!parent) return;
  std::vector<TRadioButton*> group = RadioGroupOf(*parent);
  auto checked = std::find_if(group.begin(), group.end(), [](TRadioButton* radio) { return radio->Checked(); });
  // With no button checked the first one is the stop, so the group stays reachable by Tab; an
  // empty group has none.
  TRadioButton* stop = checked != group.end() ? *checked : group.empty() ? nullptr : group.front();
  for (TRadioButton* radio : group) radio->SetTabStop(radio == stop);
}

}  // namespace

TRadioButton::TRadioButton(TComponent* owner) : TButtonControl(owner) {
  SetBounds(0, 0, 113, 17);
  FControlStyle.Exclude(csDoubleClicks);
  // Undoes the tab stop set by the base constructor; UpdateGroupTabStops gives it to one button of
  // the group once there is a parent.
  SetTabStop(false);
}

// Checks or unchecks the button and keeps at most one checked in its group. Unchecking siblings
// recurses only one level, as a false value neither touches others nor clicks. The tab stops are
// settled before the click, which comes last because it may free the button.
void TRadioButton::SetChecked(bool value) {
  if (value == FChecked) return;
  FChecked = value;
  Invalidate();
  if (value)
    if (TWinControl* parent = Parent())
      for (TRadioButton* sibling : RadioGroupOf(*parent))
        if (sibling != this) sibling->SetChecked(false);
  UpdateGroupTabStops(Parent());
  if (value && !ComponentState().Contains(csLoading)) TButtonControl::Click();
}

void TRadioButton::SetParent(TWinControl* parent) {
  TWinControl* old = Parent();
  TButtonControl::SetParent(parent);
  // The group left behind may have lost its tab stop with this button, so it is worked out anew as
  // well as the group joined.
  if (old != parent) UpdateGroupTabStops(old);
  UpdateGroupTabStops(parent);
}

void TRadioButton::Loaded() {
  TButtonControl::Loaded();
  UpdateGroupTabStops(Parent());
}

// Windows' own radio buttons are clicked when the keyboard gives them the focus.
void TRadioButton::DoEnter() {
  TGuard<TControl> self(this);
  TButtonControl::DoEnter();
  // A button focused by the mouse waits for the release, which reaches Click.
  if (self && !FChecked && !FocusingByMouse()) SetChecked(true);
}

void TRadioButton::CMDialogChar(TMessage& message) {
  if (IsAccel(static_cast<WORD>(message.WParam), Caption()) && CanFocus()) {
    TGuard<TControl> self(this);
    SetFocus();
    // Taking the focus may already have checked the button through DoEnter; this covers the case
    // where it did not.
    if (self && Focused() && !FChecked) SetChecked(true);
    message.Result = 1;
    return;
  }
  TButtonControl::CMDialogChar(message);
}

void TRadioButton::SetAlignment(TLeftRight value) {
  if (value == FAlignment) return;
  FAlignment = value;
  Invalidate();
}

void TRadioButton::Click() {
  // Clicking a checked radio button does nothing, not even a click event; otherwise SetChecked
  // makes the inherited click.
  if (!FChecked) SetChecked(true);
}

void TRadioButton::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case BM_GETCHECK: message.Result = FChecked ? BST_CHECKED : BST_UNCHECKED; return;
    case BM_SETCHECK: SetChecked(message.WParam == BST_CHECKED); return;
    default: TButtonControl::Dispatch(message);
  }
}

void TRadioButton::Paint() {
  TCanvas& canvas = *Canvas();
  TRect rect = ClientRect();
  FillWith(canvas, rect, Color());
  int markTop = (rect.Height() - kMarkSize) / 2;
  bool markLeft = FAlignment == lrRightJustify;
  DrawCheckMark(canvas, markLeft ? 0 : rect.Right - kMarkSize, markTop, true, FChecked ? 1 : 0, Enabled());
  TRect text =
      markLeft ? Rect(kMarkSize + 4, 0, rect.Right, rect.Bottom) : Rect(0, 0, rect.Right - kMarkSize - 4, rect.Bottom);
  PaintCaption(text, DT_VCENTER);
  if (Focused()) canvas.DrawFocusRect(text);
}

// ---- TGroupBox ----

TGroupBox::TGroupBox(TComponent* owner) : TCustomControl(owner) {
  FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents,  csSetCaption,
                                csOpaque,          csDoubleClicks, csReplicatable, csParentBackground};
  SetBounds(0, 0, 185, 105);
}

void TGroupBox::AdjustClientRect(TRect& rect) {
  TCustomControl::AdjustClientRect(rect);
  // Turns the font size from points into pixels at 96 per inch and adds 4: size 9 gives 12 + 4 =
  // 16. Without a caption only the 2 pixels of the frame are kept clear.
  int captionHeight = Caption().empty() ? 2 : Font()->Size() * 96 / 72 + 4;
  rect = Rect(rect.Left + 2, rect.Top + captionHeight, rect.Right - 2, rect.Bottom - 2);
}

void TGroupBox::Paint() {
  TCanvas& canvas = *Canvas();
  TRect rect = ClientRect();
  FillWith(canvas, rect, Color());
  int textHeight = canvas.TextHeight(u"0");
  // The frame's top edge runs through the middle of the caption's line.
  TRect frame = Rect(0, textHeight / 2, rect.Right, rect.Bottom);
  DrawEdgeAround(canvas, frame, EDGE_ETCHED);
  String text = Caption();
  if (text.empty()) return;
  TSize size = canvas.TextExtent(text);
  TRect textRect = Rect(8, 0, 8 + size.cx + 4, textHeight);
  // Clears the frame behind the caption before the text is drawn. A caption 40 wide clears 8 to 52
  // and is drawn from 10 to 50, leaving 2 pixels on each side.
  FillWith(canvas, textRect, Color());
  DrawTextIn(canvas, text, Rect(10, 0, textRect.Right, textHeight), DT_SINGLELINE,
             Enabled() ? Font()->Color() : clGrayText);
}

void TGroupBox::CMTextChanged(TMessage& message) {
  TCustomControl::CMTextChanged(message);
  // Gaining or losing a caption changes the height AdjustClientRect keeps clear, so the children
  // must be laid out again.
  Realign();
  Invalidate();
}

void TGroupBox::CMDialogChar(TMessage& message) {
  if (IsAccel(static_cast<WORD>(message.WParam), Caption()) && CanFocus()) {
    // The group's accelerator goes to its first tab stop, or failing that to its first control
    // that can be found without one. The key counts as handled even if there is none.
    TWinControl* first = FindNextControl(nullptr, true, true, false);
    if (!first) first = FindNextControl(nullptr, true, false, false);
    if (first) first->SetFocus();
    message.Result = 1;
    return;
  }
  TCustomControl::CMDialogChar(message);
}

// ---- TRadioGroup ----

TRadioGroup::TRadioGroup(TComponent* owner) : TGroupBox(owner), FItems(std::make_unique<TStringList>()) {
  FControlStyle.Exclude(csAcceptsControls);
  FItems->OnChange = [this](TPersistent*) { ItemsChanged(); };
}

// Unhooks the list first, so no change notice can reach a group that is being destroyed.
TRadioGroup::~TRadioGroup() { FItems->OnChange = nullptr; }

// Matches the buttons to the items: surplus ones are deleted from the end, missing ones added, and
// the rest reused with new captions. Button i therefore stands for item i, which ButtonClick and
// SetItemIndex rely on.
void TRadioGroup::ItemsChanged() {
  if (ComponentState().Contains(csLoading)) return;
  while (FButtons.size() > static_cast<size_t>(FItems->Count())) {
    delete FButtons.back();
    FButtons.pop_back();
  }
  while (FButtons.size() < static_cast<size_t>(FItems->Count())) {
    auto* button = new TRadioButton(this);
    button->OnClick = [this](TPersistent* sender) { ButtonClick(sender); };
    button->SetParent(this);
    FButtons.push_back(button);
  }
  // Checking a button here clicks it; the flag makes ButtonClick ignore that, so changing the
  // items raises no click of the group.
  FUpdating = true;
  for (size_t i = 0; i < FButtons.size(); ++i) {
    FButtons[i]->SetCaption(FItems->Get(static_cast<int>(i)));
    FButtons[i]->SetChecked(static_cast<int>(i) == FItemIndex);
  }
  FUpdating = false;
  // An index past the end has left every button unchecked in the loop above, and now becomes -1 to
  // agree with that.
  if (FItemIndex >= FItems->Count()) FItemIndex = -1;
  ArrangeButtons();
}

void TRadioGroup::ArrangeButtons() {
  if (FButtons.empty()) return;
  TRect area = ClientRect();
  AdjustClientRect(area);
  int columns = std::max(1, FColumns);
  // Rounds up and fills column by column. Five items in two columns give (5 + 1) / 2 = 3 rows:
  // items 0 to 2 in the first column, 3 and 4 in the second.
  int rows = (static_cast<int>(FButtons.size()) + columns - 1) / columns;
  int columnWidth = area.Width() / columns;
  // At least 1, so a group too small for its rows still gives each button a height; the height is
  // capped at 20 below.
  int rowHeight = std::max(1, area.Height() / rows);
  for (size_t i = 0; i < FButtons.size(); ++i) {
    int column = static_cast<int>(i) / rows;
    int row = static_cast<int>(i) % rows;
    FButtons[i]->SetBounds(area.Left + 6 + column * columnWidth, area.Top + row * rowHeight, columnWidth - 8,
                           std::min(rowHeight, 20));
  }
}

void TRadioGroup::ButtonClick(TPersistent* sender) {
  if (FUpdating) return;
  const auto button = std::find(FButtons.begin(), FButtons.end(), sender);
  // A sender not in the list, or one that is not checked, leaves the index as it is.
  if (button == FButtons.end() || !(*button)->Checked()) return;
  FItemIndex = static_cast<int>(button - FButtons.begin());
  // Last: the group's OnClick may free the group, its parent or the form.
  TGroupBox::Click();
}

void TRadioGroup::SetItemIndex(int value) {
  if (ComponentState().Contains(csLoading)) {
    // Kept unchecked because the items may not have been read yet; ItemsChanged, called from
    // Loaded, turns an index past the end into -1.
    FItemIndex = value;
    return;
  }
  if (value < -1 || value >= FItems->Count()) value = -1;
  if (value == FItemIndex) return;
  FItemIndex = value;
  // Setting the index from code moves the check mark without a click of the group, unlike a user's
  // choice.
  FUpdating = true;
  for (size_t i = 0; i < FButtons.size(); ++i) FButtons[i]->SetChecked(static_cast<int>(i) == value);
  FUpdating = false;
}

void TRadioGroup::SetColumns(int value) {
  value = std::clamp(value, 1, 16);
  if (value == FColumns) return;
  FColumns = value;
  ArrangeButtons();
}

void TRadioGroup::Loaded() {
  TGroupBox::Loaded();
  ItemsChanged();
}

void TRadioGroup::Resize() {
  TGuard<TRadioGroup> self(this);
  TGroupBox::Resize();
  if (self) ArrangeButtons();  // its OnResize may free the group, its parent or the form
}

KES_PUBLISHED_CPP(TLabel) {
  b.Property(u"Alignment", &TLabel::Alignment, &TLabel::SetAlignment).Default(taLeftJustify);
  b.Property(u"AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize).Default(true);
  b.Property(u"FocusControl", &TLabel::FocusControl, &TLabel::SetFocusControl);
  b.Property(u"Layout", &TLabel::Layout, &TLabel::SetLayout).Default(tlTop);
  b.Property(u"ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar).Default(true);
  b.Property(u"Transparent", &TLabel::Transparent, &TLabel::SetTransparent).Default(false);
  b.Property(u"WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap).Default(false);
}

// Published with the value each constructor sets, so a text that clears it keeps it.
KES_PUBLISHED_CPP(TButtonControl) {
  b.Property(u"TabStop", &TButtonControl::TabStop, &TButtonControl::SetTabStop).Default(true);
}

KES_PUBLISHED_CPP(TButton) {
  b.Property(u"Cancel", &TButton::Cancel, &TButton::SetCancel).Default(false);
  b.Property(u"Default", &TButton::Default, &TButton::SetDefault).Default(false);
  b.Property(u"ModalResult", &TButton::ModalResult, &TButton::SetModalResult).Default(0);
  b.Property(u"WordWrap", &TButton::WordWrap, &TButton::SetWordWrap).Default(false);
}

KES_PUBLISHED_CPP(TCheckBox) {
  b.Property(u"Alignment", &TCheckBox::Alignment, &TCheckBox::SetAlignment).Default(lrRightJustify);
  b.Property(u"AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed).Default(false);
  b.Property(u"Checked", &TCheckBox::Checked, &TCheckBox::SetChecked).Default(false);
  b.Property(u"State", &TCheckBox::State, &TCheckBox::SetState).Default(cbUnchecked);
  b.Property(u"WordWrap", &TCheckBox::WordWrap, &TCheckBox::SetWordWrap).Default(false);
}

KES_PUBLISHED_CPP(TRadioButton) {
  // Only the checked button of a group is a tab stop.
  b.Property(u"TabStop", &TRadioButton::TabStop, &TRadioButton::SetTabStop).Default(false);
  b.Property(u"Alignment", &TRadioButton::Alignment, &TRadioButton::SetAlignment).Default(lrRightJustify);
  b.Property(u"Checked", &TRadioButton::Checked, &TRadioButton::SetChecked).Default(false);
  b.Property(u"WordWrap", &TRadioButton::WordWrap, &TRadioButton::SetWordWrap).Default(false);
}

KES_PUBLISHED_CPP(TGroupBox) {}

KES_PUBLISHED_CPP(TRadioGroup) {
  b.Property(u"Columns", &TRadioGroup::Columns, &TRadioGroup::SetColumns).Default(1);
  // May be read before Items has any entries, which is why SetItemIndex stores it as it comes
  // while loading.
  b.Property(u"ItemIndex", &TRadioGroup::ItemIndex, &TRadioGroup::SetItemIndex).Default(-1);
  b.Property(u"Items", &TRadioGroup::Items, &TRadioGroup::SetItems);
}
