/*
 * Turns mouse, keyboard, focus and action messages into the button state that painting reads.
 * MouseDown starts a press, MouseMove tracks it, and Dispatch ends it through ButtonUp before the
 * inherited handling of the release, so Down already has its new value when the click is reported.
 * Hover runs beside this on its own flag, with a polling timer as a second way out of it. Group
 * peers react to each other in CMButtonPressed. Painting goes through an off-screen bitmap on
 * which the parent is drawn first. Several methods hold a TGuard, because event handlers may free
 * the button while they run.
 */
#include "controls/VadMetroButtonBase.h"

#include <algorithm>

#include "controls/ButtonDownState.h"
#include "controls/VadButtonGroup.h"
#include "controls/VadVersion.h"
#include "graphics/PictureBytes.h"
#include "platform/classes/Published.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/ActnList.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/win/MessageLoop.h"

namespace {

constexpr UINT_PTR kLeaveTimerId = 1;

// The painting button whose parent is being painted under it; its own paint
// request from that parent is skipped.
TVadMetroButtonBase* gPaintingUnder = nullptr;

}  // namespace

// The outline is built clockwise from the top left corner. With a radius of 0 the arcs are left
// out and the four lines meet in square corners. For a left of 2, a width of 95 and a radius of 4
// the top line runs from 6 to 93, and the right edge lies at 97.
void DrawFocusRoundRect(TGPGraphics* graphics, const TRect& rect, int radius, TColor color) {
  if (!graphics) return;
  const float x = float(rect.Left), y = float(rect.Top), w = float(rect.Right), h = float(rect.Bottom);
  const float r = float(radius), d = 2.0f * r;
  TGPPen pen(ColorToOpaqueARGB(color), 1.0f);
  pen.SetDashStyle(DashStyleDot);
  TGPGraphicsPath path;
  if (radius > 0) path.AddArc(x, y, d, d, 180, 90);
  path.AddLine(x + r, y, x + w - r, y);
  if (radius > 0) path.AddArc(x + w - d, y, d, d, 270, 90);
  path.AddLine(x + w, y + r, x + w, y + h - r);
  if (radius > 0) path.AddArc(x + w - d, y + h - d, d, d, 0, 90);
  path.AddLine(x + w - r, y + h, x + r, y + h);
  if (radius > 0) path.AddArc(x, y + h - d, d, d, 90, 90);
  path.AddLine(x, y + h - r, x, y + r);
  path.CloseFigure();
  graphics->DrawPath(&pen, &path);
}

// The rows for red, green and blue stay zero, so the source colours drop out; the last row then
// adds the wanted colour as fractions of 255. A channel of 128 becomes about 0.502 for each pixel,
// whatever it was before.
ColorMatrix FlatColourMatrix(TColor color) {
  const ARGB argb = ColorToOpaqueARGB(color);
  ColorMatrix matrix{};
  matrix.m[3][3] = 1.0f;
  matrix.m[4][0] = ARGBRed(argb) / 255.0f;
  matrix.m[4][1] = ARGBGreen(argb) / 255.0f;
  matrix.m[4][2] = ARGBBlue(argb) / 255.0f;
  return matrix;
}

void DrawPictureThrough(TGPGraphics* graphics, const TGDIPPicture& picture, const TGPRectF& target,
                        const ColorMatrix* matrix) {
  if (picture.Empty()) return;
  TMemoryStream bytes;
  picture.SaveToStream(bytes);
  // The image is borrowed from `opened`, which therefore has to live until DrawImage has returned.
  // Bytes that give no image draw nothing.
  TOpenedImage opened = OpenPictureImage(bytes);
  if (!opened.Image) return;
  TGPImageAttributes attributes;
  if (matrix) attributes.SetColorMatrix(*matrix);
  TGPImage* image = opened.Image.get();
  graphics->DrawImage(image, target, 0, 0, float(image->GetWidth()), float(image->GetHeight()), UnitPixel,
                      matrix ? &attributes : nullptr);
}

TVadMetroButtonBase::TVadMetroButtonBase(TComponent* owner)
    : TCustomControl(owner), FIPicture(std::make_unique<TGDIPPicture>()) {
  SetDoubleBuffered(true);
  // With the mouse captured, moves and the release still arrive after the cursor has left the
  // button, which the drag tracking in MouseMove and ButtonUp relies on.
  FControlStyle.Include(csCaptureMouse);
  FControlStyle.Include(csClickEvents);
  SetParentFont(true);
  SetShowHint(false);
  SetTabStop(false);
  FIPicture->OnChange = [this](TPersistent*) { Invalidate(); };
}

// The timer has to go while the window handle still exists, so it is stopped here and not left to
// the base destructor.
TVadMetroButtonBase::~TVadMetroButtonBase() { StopLeaveTimer(); }

void TVadMetroButtonBase::SetPicture(TGDIPPicture* value) {
  FIPicture->Assign(value);
  Invalidate();
}

void TVadMetroButtonBase::Loaded() {
  TCustomControl::Loaded();
  // Down may be read before GroupIndex. Down = true then meets FGroupIndex 0, and SetDown turns it
  // into false for a tasButton. The remembered value is applied again here, when the group is
  // known, and after the inherited Loaded has ended the loading state.
  if (FHasInitialDown && FInitialDown != FDown) SetDown(FInitialDown);
  FHasInitialDown = false;
  // Two quick clicks are two clicks unless someone listens for double clicks.
  if (!OnDblClick) FControlStyle.Exclude(csDoubleClicks);
}

void TVadMetroButtonBase::CreateWnd() {
  TCustomControl::CreateWnd();
  // Enter follows FActive, not FDefault, so each new window starts with the role that Default
  // gives it.
  FActive = FDefault;
}

void TVadMetroButtonBase::ActionChange(TBasicAction* sender, bool checkDefaults) {
  TCustomControl::ActionChange(sender, checkDefaults);
  auto* action = dynamic_cast<TCustomAction*>(sender);
  if (!action) return;
  // The group comes before the down state: in group 0 a tasButton cannot be down, and SetDown
  // would turn a checked action into false.
  if (checkDefaults || FGroupIndex == 0) SetGroupIndex(action->GroupIndex());
  if (action->Checked() != FDown) SetDown(action->Checked());
}

// Disabling also ends a running drag, so a later release toggles nothing. On enabling, the state
// is rebuilt from FDown: a down button in a group returns to absExclusive, others to absUp. A down
// check button ends as absDown even when disabled; its colours still come out disabled, because
// ColourChoice asks Enabled itself.
void TVadMetroButtonBase::UpdatePaintState() {
  if (!Enabled()) {
    FState = absDisabled;
    FDragging = false;
  } else if (FState == absDisabled) {
    FState = FDown && FGroupIndex != 0 ? absExclusive : absUp;
  }
  if (FStyle == tasCheck && FDown) FState = absDown;
}

TVadMetroButtonBase::TColourChoice TVadMetroButtonBase::ColourChoice() const {
  if (!Enabled()) return ccDisabled;
  if (ComponentState().Contains(csDesigning)) return ccNormal;
  // A press alone is not enough: once the cursor is known to have left, a held button that is not
  // down falls back to ccNormal.
  if ((FMouseDownInControl && FMouseInControl) || FDown) return ccDown;
  return FMouseInControl ? ccHover : ccNormal;
}

String TVadMetroButtonBase::Version() const { return VersionString(GetVersionNr()); }

void TVadMetroButtonBase::Click() {
  // The modal result is set before the inherited Click, so an OnClick handler has the last word
  // and can put it back to mrNone to keep the dialog open.
  if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
  TCustomControl::Click();
}

// ---- down state and groups ----

void TVadMetroButtonBase::SetDown(bool value) {
  if (ComponentState().Contains(csLoading)) {
    FInitialDown = value;
    FHasInitialDown = true;
  }
  if (FGroupIndex == 0 && FStyle == tasButton) value = false;
  const TDownRule rule{FStyle == tasCheck, FAllowAllUp, FGroupIndex, drInvalidate};
  UpdateButtonDown(*this, value, rule, FDown, FState, TDownStates<TVadButtonState>{absUp, absDown, absExclusive});
}

void TVadMetroButtonBase::SetGroupIndex(int value) {
  if (FGroupIndex == value) return;
  FGroupIndex = value;
  ButtonPressed();
}

void TVadMetroButtonBase::SetAllowAllUp(bool value) {
  if (FAllowAllUp == value) return;
  FAllowAllUp = value;
  ButtonPressed();
}

void TVadMetroButtonBase::ButtonPressed() { AnnounceGroupDown(*this, FGroupIndex); }

// The sender is accepted when it belongs to the same kind as well as the same group, so tiles and
// other buttons may use equal group numbers. AllowAllUp is written straight to the field; going
// through SetAllowAllUp would announce the change to the group again.
void TVadMetroButtonBase::CMButtonPressed(TMessage& message) {
  auto* tile = dynamic_cast<TVadMetroButtonBase*>(GroupPeerOf(message, *this, FGroupIndex));
  if (!tile || !IsSameKind(tile)) return;
  ComeUpForGroupPeer(*this, tile->Down(), FDown, FState, absUp);
  FAllowAllUp = tile->AllowAllUp();
}

// ---- mouse ----

bool TVadMetroButtonBase::InsideForDrag(int x, int y) const {
  // The bottom row counts as inside, the right column does not.
  return x >= 0 && x < ClientWidth() && y >= 0 && y <= ClientHeight();
}

void TVadMetroButtonBase::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // OnMouseDown, the focused control's OnExit and the button's OnEnter may free the button, its
  // parent or the form.
  const TGuard<TVadMetroButtonBase> self(this);
  TCustomControl::MouseDown(button, shift, x, y);
  if (!self || button != mbLeft || !Enabled() || ComponentState().Contains(csDesigning)) return;
  FMouseDownInControl = true;
  // A grouped button that is already down keeps its present state while pressed; others show
  // absDown at once.
  if (!FDown || FStyle == tasCheck) FState = absDown;
  if (TabStop() && CanFocus()) SetFocus();
  if (!self) return;
  // This marks a left press that ButtonUp may complete. It is set after SetFocus, whose handlers
  // may have freed the button.
  FDragging = true;
  Invalidate();
}

void TVadMetroButtonBase::MouseMove(TShiftState shift, int x, int y) {
  const TGuard<TVadMetroButtonBase> self(this);
  TCustomControl::MouseMove(shift, x, y);
  if (!self || ComponentState().Contains(csDesigning)) return;
  if (FDragging) {
    // A button that is up follows the cursor: pressed and dragged to x = -1 it changes from
    // absDown to absUp, and back again on return. A button that is down stays absExclusive on both
    // sides, or absDown in the check style.
    TVadButtonState next = InsideForDrag(x, y) ? (FDown ? absExclusive : absDown) : (FDown ? absExclusive : absUp);
    if (FStyle == tasCheck && FDown) next = absDown;
    if (next != FState) {
      FState = next;
      Invalidate();
    }
  } else if (!FMouseInControl) {
    // A move over a button without hover makes up for an enter message that was missed or came
    // while it was disabled.
    HoverCheck();
  }
}

void TVadMetroButtonBase::ButtonUp(int x, int y) {
  FMouseDownInControl = false;
  // A release without a press begun here, such as one after the button was disabled and repainted,
  // toggles nothing.
  if (!FDragging) return;
  FDragging = false;
  const bool inside = InsideForDrag(x, y);
  if (FGroupIndex != 0) {
    if (inside) {
      FState = absUp;
      SetDown(!FDown);
      if (FDown) Invalidate();
    } else {
      if (FDown) FState = absExclusive;
      Invalidate();
    }
  } else {
    FState = absUp;
    if (FStyle == tasCheck) {
      SetDown(!FDown);
      // FState goes back to absUp even when the check is now on; UpdatePaintState raises it to
      // absDown from FDown at the next paint.
      FState = absUp;
    }
    Invalidate();
  }
  HoverCheck();
}

void TVadMetroButtonBase::Dispatch(TMessage& message) {
  const bool designing = ComponentState().Contains(csDesigning);
  const TGuard<TVadMetroButtonBase> self(this);
  // The coordinates are signed 16-bit values. A release 3 pixels left of the button arrives as
  // 0xFFFD, and the cast makes it -3 and not 65533, so InsideForDrag can reject it.
  if (message.Msg == WM_LBUTTONUP && !designing) ButtonUp(short(LOWORD(message.LParam)), short(HIWORD(message.LParam)));
  if (!self) return;  // a group peer's or the action's handlers freed it
  if (message.Msg == WM_TIMER && message.WParam == kLeaveTimerId) {
    LeaveTimerTick();
    return;
  }
  // A reflected command notification "clicked" clicks the button.
  if (message.Msg == CN_COMMAND && HIWORD(message.WParam) == 0) {
    Click();
    return;
  }
  TCustomControl::Dispatch(message);
}

void TVadMetroButtonBase::EnterHover() {
  if (FMouseInControl) return;
  FMouseInControl = true;
  StartLeaveTimer();
  Invalidate();
}

void TVadMetroButtonBase::LeaveHover() {
  StopLeaveTimer();
  if (!FMouseInControl) return;
  FMouseInControl = false;
  Invalidate();
}

// This asks for the real cursor position, since a press or release may leave the hover flag out of
// date. A disabled button keeps the flag it has.
void TVadMetroButtonBase::HoverCheck() {
  if (!Enabled()) return;
  POINT cursor;
  GetCursorPos(cursor);
  const TPoint local = ScreenToClient(TPoint{cursor.x, cursor.y});
  if (ClientRect().Contains(local)) EnterHover();
  else LeaveHover();
}

void TVadMetroButtonBase::CMMouseEnter(TMessage& message) {
  const TGuard<TVadMetroButtonBase> self(this);
  TCustomControl::CMMouseEnter(message);  // its OnMouseEnter may free it
  // A non-zero LParam means that a child control passed the message on to its parent, so it does
  // not count as entering the button itself.
  if (self && message.LParam == 0 && !ComponentState().Contains(csDesigning)) EnterHover();
}

void TVadMetroButtonBase::CMMouseLeave(TMessage& message) {
  const TGuard<TVadMetroButtonBase> self(this);
  TCustomControl::CMMouseLeave(message);  // its OnMouseLeave may free it
  if (self && message.LParam == 0 && !ComponentState().Contains(csDesigning)) LeaveHover();
}

void TVadMetroButtonBase::StartLeaveTimer() {
  if (!HandleAllocated()) return;
  // Setting the same id again replaces the timer, so there is one at most. Windows raises the
  // interval of 1 ms to its own minimum.
  SetTimer(Handle(), kLeaveTimerId, 1, nullptr);
  FLeaveTimerRunning = true;
}

void TVadMetroButtonBase::StopLeaveTimer() {
  if (!FLeaveTimerRunning) return;
  FLeaveTimerRunning = false;
  if (HandleAllocated()) KillTimer(Handle(), kLeaveTimerId);
}

void TVadMetroButtonBase::LeaveTimerTick() {
  POINT cursor;
  GetCursorPos(cursor);
  // Just the rectangle is tested, so a cursor over a child control still counts as inside and the
  // hover goes on.
  if (ClientRect().Contains(ScreenToClient(TPoint{cursor.x, cursor.y}))) return;
  StopLeaveTimer();
  FMouseInControl = false;
  if (Enabled()) Invalidate();
}

// ---- keyboard and focus ----

void TVadMetroButtonBase::CMDialogKey(TMessage& message) {
  const TShiftState shift = KeyDataToShiftState(message.LParam);
  const bool plain = !shift.Contains(ssShift) && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt);
  const bool enter = message.WParam == VK_RETURN && FActive;
  const bool escape = message.WParam == VK_ESCAPE && FCancel;
  if ((enter || escape) && plain && CanFocus()) {
    // The flag is set before Click, whose handlers may free the button; afterwards only the
    // message is touched. It needs the focus, because the character of this Enter goes to the
    // focused control.
    FSkipEnterChar = enter && Focused();
    Click();
    message.Result = 1;
    return;
  }
  TCustomControl::CMDialogKey(message);
}

void TVadMetroButtonBase::CMDialogChar(TMessage& message) {
  if (IsAccel(WORD(message.WParam), Caption()) && CanFocus()) {
    Click();
    message.Result = 1;
    return;
  }
  TCustomControl::CMDialogChar(message);
}

void TVadMetroButtonBase::KeyPress(char16_t& key) {
  const TGuard<TVadMetroButtonBase> self(this);
  TCustomControl::KeyPress(key);
  if (!self) return;  // its OnKeyPress freed it
  // An Enter that was a dialog key is done; the platform still delivers its character.
  const bool skip = FSkipEnterChar && key == u'\r';
  // Any character clears the flag, so it cannot swallow a later Enter.
  FSkipEnterChar = false;
  if (skip || (key != u' ' && key != u'\r')) return;
  if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
  Click();
}

void TVadMetroButtonBase::CMFocusChanged(TMessage& message) {
  auto* focused = reinterpret_cast<TControl*>(message.LParam);
  // While a button of this kind has the focus, it alone answers Enter, even if another one is the
  // default. When the focus moves to another sort of control, the role returns to the default
  // button.
  if (focused && IsSameKind(focused)) FActive = focused == this;
  else FActive = FDefault;
  TCustomControl::CMFocusChanged(message);
}

void TVadMetroButtonBase::CMEnter(TMessage& message) {
  const TGuard<TVadMetroButtonBase> self(this);
  TCustomControl::CMEnter(message);  // its OnEnter may free it
  if (self) Invalidate();
}

void TVadMetroButtonBase::CMExit(TMessage& message) {
  const TGuard<TVadMetroButtonBase> self(this);
  TCustomControl::CMExit(message);  // its OnExit may free it
  if (self) Invalidate();
}

void TVadMetroButtonBase::CMEnabledChanged(TMessage& message) {
  TCustomControl::CMEnabledChanged(message);
  Invalidate();
}

void TVadMetroButtonBase::CMFontChanged(TMessage& message) {
  TCustomControl::CMFontChanged(message);
  Invalidate();
}

// Reporting the background as erased avoids flicker; PaintParentBackground supplies it during
// painting.
void TVadMetroButtonBase::WMEraseBkgnd(TMessage& message) { message.Result = 1; }

void TVadMetroButtonBase::PaintParentBackground(HDC dc) {
  TWinControl* parent = Parent();
  if (!parent) return;
  const int saved = SaveDC(dc);
  // The shifted origin puts the parent's pixel under the button's corner at 0,0: for Left 40 and
  // Top 10, the parent's point (40, 10) lands there.
  OffsetWindowOrgEx(dc, Left(), Top(), nullptr);
  TVadMetroButtonBase* outer = gPaintingUnder;
  gPaintingUnder = this;
  parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(dc));
  parent->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  gPaintingUnder = outer;
  RestoreDC(dc, saved);
}

void TVadMetroButtonBase::WMPaint(TMessage& message) {
  if (gPaintingUnder) return;  // a parent painting under a tile: the tiles paint themselves
  // A buffered paint passes through here twice. The first call, without a device context, builds
  // the bitmap and calls WMPaint again with the bitmap's context; the second call takes this
  // branch and draws parent and button into it.
  if (message.WParam != 0 || !DoubleBuffered()) {
    if (message.WParam != 0) PaintParentBackground(reinterpret_cast<HDC>(message.WParam));
    TCustomControl::WMPaint(message);
    return;
  }
  PAINTSTRUCT paint;
  HDC target = BeginPaint(Handle(), &paint);
  HDC memory = CreateCompatibleDC(target);
  HBITMAP bitmap = CreateCompatibleBitmap(target, std::max(1, Width()), std::max(1, Height()));
  HGDIOBJ old = SelectObject(memory, AsObject(bitmap));
  Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory), reinterpret_cast<LPARAM>(memory));
  TMessage buffered{WM_PAINT, reinterpret_cast<WPARAM>(memory), 0, 0};
  WMPaint(buffered);
  BitBlt(target, 0, 0, Width(), Height(), memory, 0, 0, SRCCOPY);
  // GDI does not delete a bitmap that is still selected into a context, so the old one goes back
  // first.
  SelectObject(memory, old);
  DeleteObject(AsObject(bitmap));
  DeleteDC(memory);
  EndPaint(Handle(), &paint);
}

KES_PUBLISHED_CPP(TVadMetroButtonBase) {
  using C = TVadMetroButtonBase;
  // Published with the value the constructor sets, so a text that sets the other one keeps it.
  b.Property(u"DoubleBuffered", &C::DoubleBuffered, &C::SetDoubleBuffered).Default(true);
}
