#include "controls/VadMetroButtonBase.h"

#include <algorithm>

#include "controls/VadVersion.h"
#include "graphics/PictureBytes.h"
#include "platform/classes/Published.h"
#include "platform/gdi/Gdi.h"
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

void DrawFocusRoundRect(TGPGraphics* Graphics, const TRect& Rect, int Radius, TColor Color) {
  if (!Graphics) return;
  const float x = float(Rect.Left), y = float(Rect.Top), w = float(Rect.Right), h = float(Rect.Bottom);
  const float r = float(Radius), d = 2.0f * r;
  TGPPen pen(ColorToOpaqueARGB(Color), 1.0f);
  pen.SetDashStyle(DashStyleDot);
  TGPGraphicsPath path;
  if (Radius > 0) path.AddArc(x, y, d, d, 180, 90);
  path.AddLine(x + r, y, x + w - r, y);
  if (Radius > 0) path.AddArc(x + w - d, y, d, d, 270, 90);
  path.AddLine(x + w, y + r, x + w, y + h - r);
  if (Radius > 0) path.AddArc(x + w - d, y + h - d, d, d, 0, 90);
  path.AddLine(x + w - r, y + h, x + r, y + h);
  if (Radius > 0) path.AddArc(x, y + h - d, d, d, 90, 90);
  path.AddLine(x, y + h - r, x, y + r);
  path.CloseFigure();
  Graphics->DrawPath(&pen, &path);
}

ColorMatrix FlatColourMatrix(TColor Color) {
  const ARGB argb = ColorToOpaqueARGB(Color);
  ColorMatrix matrix{};
  matrix.m[3][3] = 1.0f;
  matrix.m[4][0] = ARGBRed(argb) / 255.0f;
  matrix.m[4][1] = ARGBGreen(argb) / 255.0f;
  matrix.m[4][2] = ARGBBlue(argb) / 255.0f;
  return matrix;
}

void DrawPictureThrough(TGPGraphics* Graphics, const TGDIPPicture& Picture, const TGPRectF& Target,
                        const ColorMatrix* Matrix) {
  if (Picture.Empty()) return;
  TMemoryStream bytes;
  Picture.SaveToStream(bytes);
  TOpenedImage opened = OpenPictureImage(bytes);
  if (!opened.Image) return;
  TGPImageAttributes attributes;
  if (Matrix) attributes.SetColorMatrix(*Matrix);
  TGPImage* image = opened.Image.get();
  Graphics->DrawImage(image, Target, 0, 0, float(image->GetWidth()), float(image->GetHeight()), UnitPixel,
                      Matrix ? &attributes : nullptr);
}

TVadMetroButtonBase::TVadMetroButtonBase(TComponent* AOwner)
    : TCustomControl(AOwner), FIPicture(std::make_unique<TGDIPPicture>()) {
  SetDoubleBuffered(true);
  FControlStyle.Include(csCaptureMouse);
  FControlStyle.Include(csClickEvents);
  SetParentFont(true);
  SetShowHint(false);
  SetTabStop(false);
  FIPicture->OnChange = [this](TPersistent*) { Invalidate(); };
}

TVadMetroButtonBase::~TVadMetroButtonBase() { StopLeaveTimer(); }

void TVadMetroButtonBase::SetPicture(TGDIPPicture* Value) {
  FIPicture->Assign(Value);
  Invalidate();
}

void TVadMetroButtonBase::Loaded() {
  TCustomControl::Loaded();
  if (FHasInitialDown && FInitialDown != FDown) SetDown(FInitialDown);
  FHasInitialDown = false;
  // Two quick clicks are two clicks unless someone listens for double clicks.
  if (!OnDblClick) FControlStyle.Exclude(csDoubleClicks);
}

void TVadMetroButtonBase::CreateWnd() {
  TCustomControl::CreateWnd();
  FActive = FDefault;
}

void TVadMetroButtonBase::ActionChange(TBasicAction* Sender, bool CheckDefaults) {
  TCustomControl::ActionChange(Sender, CheckDefaults);
  auto* action = dynamic_cast<TCustomAction*>(Sender);
  if (!action) return;
  if (CheckDefaults || FGroupIndex == 0) SetGroupIndex(action->GroupIndex());
  if (action->Checked() != FDown) SetDown(action->Checked());
}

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
  if ((FMouseDownInControl && FMouseInControl) || FDown) return ccDown;
  return FMouseInControl ? ccHover : ccNormal;
}

String TVadMetroButtonBase::Version() const { return VersionString(GetVersionNr()); }

void TVadMetroButtonBase::Click() {
  if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
  TCustomControl::Click();
}

// ---- down state and groups ----

void TVadMetroButtonBase::SetDown(bool Value) {
  if (ComponentState().Contains(csLoading)) {
    FInitialDown = Value;
    FHasInitialDown = true;
  }
  if (FGroupIndex == 0 && FStyle == tasButton) Value = false;
  if (FStyle == tasCheck) {
    FDown = Value;
    FState = Value ? absDown : absUp;
    Invalidate();
    return;
  }
  if (Value == FDown || (FDown && !FAllowAllUp)) return;
  FDown = Value;
  if (Value) {
    if (FState == absUp) Invalidate();
    FState = absExclusive;
    ButtonPressed();
  } else {
    FState = absUp;
    Invalidate();
  }
}

void TVadMetroButtonBase::SetGroupIndex(int Value) {
  if (FGroupIndex == Value) return;
  FGroupIndex = Value;
  ButtonPressed();
}

void TVadMetroButtonBase::SetAllowAllUp(bool Value) {
  if (FAllowAllUp == Value) return;
  FAllowAllUp = Value;
  ButtonPressed();
}

void TVadMetroButtonBase::ButtonPressed() {
  if (FGroupIndex == 0 || !Parent()) return;
  TMessage message{CM_BUTTONPRESSED, WPARAM(FGroupIndex), reinterpret_cast<LPARAM>(this), 0};
  Parent()->Broadcast(message);
}

void TVadMetroButtonBase::CMButtonPressed(TMessage& Message) {
  auto* sender = reinterpret_cast<TControl*>(Message.LParam);
  auto* tile = dynamic_cast<TVadMetroButtonBase*>(sender);
  if (int(Message.WParam) != FGroupIndex || !tile || tile == this || !IsSameKind(tile)) return;
  if (tile->Down() && FDown) {
    FDown = false;
    FState = absUp;
    if (auto* action = dynamic_cast<TCustomAction*>(Action())) action->SetChecked(false);
    Invalidate();
  }
  FAllowAllUp = tile->AllowAllUp();
}

// ---- mouse ----

bool TVadMetroButtonBase::InsideForDrag(int X, int Y) const {
  // The bottom row counts as inside, the right column does not.
  return X >= 0 && X < ClientWidth() && Y >= 0 && Y <= ClientHeight();
}

void TVadMetroButtonBase::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !Enabled() || ComponentState().Contains(csDesigning)) return;
  FMouseDownInControl = true;
  if (!FDown || FStyle == tasCheck) FState = absDown;
  if (TabStop() && CanFocus()) SetFocus();
  FDragging = true;
  Invalidate();
}

void TVadMetroButtonBase::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (ComponentState().Contains(csDesigning)) return;
  if (FDragging) {
    TVadButtonState next = InsideForDrag(X, Y) ? (FDown ? absExclusive : absDown)
                                               : (FDown ? absExclusive : absUp);
    if (FStyle == tasCheck && FDown) next = absDown;
    if (next != FState) {
      FState = next;
      Invalidate();
    }
  } else if (!FMouseInControl) {
    HoverCheck();
  }
}

void TVadMetroButtonBase::ButtonUp(int X, int Y) {
  FMouseDownInControl = false;
  if (!FDragging) return;
  FDragging = false;
  const bool inside = InsideForDrag(X, Y);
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
      FState = absUp;
    }
    Invalidate();
  }
  HoverCheck();
}

void TVadMetroButtonBase::Dispatch(TMessage& Message) {
  const bool designing = ComponentState().Contains(csDesigning);
  if (Message.Msg == WM_LBUTTONUP && !designing)
    ButtonUp(short(LOWORD(Message.LParam)), short(HIWORD(Message.LParam)));
  if (Message.Msg == WM_TIMER && Message.WParam == kLeaveTimerId) {
    LeaveTimerTick();
    return;
  }
  // A reflected command notification "clicked" clicks the button.
  if (Message.Msg == CN_COMMAND && HIWORD(Message.WParam) == 0) {
    Click();
    return;
  }
  TCustomControl::Dispatch(Message);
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

void TVadMetroButtonBase::HoverCheck() {
  if (!Enabled()) return;
  POINT cursor;
  GetCursorPos(cursor);
  const TPoint local = ScreenToClient(TPoint{cursor.x, cursor.y});
  if (ClientRect().Contains(local)) EnterHover();
  else LeaveHover();
}

void TVadMetroButtonBase::CMMouseEnter(TMessage& Message) {
  TCustomControl::CMMouseEnter(Message);
  if (Message.LParam == 0 && !ComponentState().Contains(csDesigning)) EnterHover();
}

void TVadMetroButtonBase::CMMouseLeave(TMessage& Message) {
  TCustomControl::CMMouseLeave(Message);
  if (Message.LParam == 0 && !ComponentState().Contains(csDesigning)) LeaveHover();
}

void TVadMetroButtonBase::StartLeaveTimer() {
  if (!HandleAllocated()) return;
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
  if (ClientRect().Contains(ScreenToClient(TPoint{cursor.x, cursor.y}))) return;
  StopLeaveTimer();
  FMouseInControl = false;
  if (Enabled()) Invalidate();
}

// ---- keyboard and focus ----

void TVadMetroButtonBase::CMDialogKey(TMessage& Message) {
  const TShiftState shift = KeyDataToShiftState(Message.LParam);
  const bool plain = !shift.Contains(ssShift) && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt);
  const bool enter = Message.WParam == VK_RETURN && FActive;
  const bool escape = Message.WParam == VK_ESCAPE && FCancel;
  if ((enter || escape) && plain && CanFocus()) {
    FSkipEnterChar = enter && Focused();
    Click();
    Message.Result = 1;
    return;
  }
  TCustomControl::CMDialogKey(Message);
}

void TVadMetroButtonBase::CMDialogChar(TMessage& Message) {
  if (IsAccel(WORD(Message.WParam), Caption()) && CanFocus()) {
    Click();
    Message.Result = 1;
    return;
  }
  TCustomControl::CMDialogChar(Message);
}

void TVadMetroButtonBase::KeyPress(char16_t& Key) {
  TCustomControl::KeyPress(Key);
  // An Enter that was a dialog key is done; the platform still delivers its character.
  const bool skip = FSkipEnterChar && Key == u'\r';
  FSkipEnterChar = false;
  if (skip || (Key != u' ' && Key != u'\r')) return;
  if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
  Click();
}

void TVadMetroButtonBase::CMFocusChanged(TMessage& Message) {
  auto* focused = reinterpret_cast<TControl*>(Message.LParam);
  if (focused && IsSameKind(focused)) FActive = focused == this;
  else FActive = FDefault;
  TCustomControl::CMFocusChanged(Message);
}

void TVadMetroButtonBase::CMEnter(TMessage& Message) {
  TCustomControl::CMEnter(Message);
  Invalidate();
}

void TVadMetroButtonBase::CMExit(TMessage& Message) {
  TCustomControl::CMExit(Message);
  Invalidate();
}

void TVadMetroButtonBase::CMEnabledChanged(TMessage& Message) {
  TCustomControl::CMEnabledChanged(Message);
  Invalidate();
}

void TVadMetroButtonBase::CMFontChanged(TMessage& Message) {
  TCustomControl::CMFontChanged(Message);
  Invalidate();
}

void TVadMetroButtonBase::WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }

void TVadMetroButtonBase::PaintParentBackground(HDC DC) {
  TWinControl* parent = Parent();
  if (!parent) return;
  const int saved = SaveDC(DC);
  OffsetWindowOrgEx(DC, Left(), Top(), nullptr);
  TVadMetroButtonBase* outer = gPaintingUnder;
  gPaintingUnder = this;
  parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), reinterpret_cast<LPARAM>(DC));
  parent->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
  gPaintingUnder = outer;
  RestoreDC(DC, saved);
}

void TVadMetroButtonBase::WMPaint(TMessage& Message) {
  if (gPaintingUnder) return;  // a parent painting under a tile: the tiles paint themselves
  if (Message.WParam != 0 || !DoubleBuffered()) {
    if (Message.WParam != 0) PaintParentBackground(reinterpret_cast<HDC>(Message.WParam));
    TCustomControl::WMPaint(Message);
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
  SelectObject(memory, old);
  DeleteObject(AsObject(bitmap));
  DeleteDC(memory);
  EndPaint(Handle(), &paint);
}

KES_PUBLISHED_CPP(TVadMetroButtonBase) {}
