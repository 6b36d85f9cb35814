#include "controls/VadMetroTile.h"

#include <algorithm>
#include <cmath>

#include "controls/VadVersion.h"
#include "graphics/HTMLText.h"
#include "graphics/PictureBytes.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/gdi/Gdi.h"
#include "platform/vcl/controls/ActnList.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/win/MessageLoop.h"

namespace {

constexpr UINT_PTR kLeaveTimerId = 1;
constexpr UINT kSingleLineEllipsis = DT_SINGLELINE | DT_END_ELLIPSIS;
constexpr float kBrightenStep = 0.075f;

TRect Shrunk(const TRect& R, int dx, int dy) {
  return Rect(R.Left + dx, R.Top + dy, R.Right - dx, R.Bottom - dy);
}

// The painting tile whose parent is being painted under it; its own paint
// request from that parent is skipped.
TVadCustomMetroTile* gPaintingUnder = nullptr;

}  // namespace

// ---- appearance ----

void TMetroTileAppearance::Notify(TColor& Field, TColor Value) {
  if (Field == Value) return;
  Field = Value;
  if (OnChange) OnChange(this);
}

void TMetroTileAppearance::Assign(const TPersistent& Source) {
  const auto* source = dynamic_cast<const TMetroTileAppearance*>(&Source);
  if (!source) {
    TPersistent::Assign(Source);
    return;
  }
  TNotifyEvent keep = OnChange;
  *this = *source;
  OnChange = keep;
}

// ---- geometry ----

TTileGeometry ComputeTileGeometry(const TTileLayoutParams& P) {
  const TRect& inner = P.Inner;
  const int innerW = inner.Right - inner.Left;
  const int innerH = inner.Bottom - inner.Top;
  int w = P.PictureWidth;
  int h = P.PictureHeight;
  if (P.AutoSize && w > 0 && h > 0) {
    const double fx = double(innerW - 2 * P.MarginHorz) / w;
    const double fy = double(innerH - 2 * P.MarginVert) / h;
    const double f = fx >= fy ? fy : fx;
    w = int(std::nearbyint(f * w));
    h = int(std::nearbyint(f * h));
  }
  // The centring terms count from the client origin, not from the inner rectangle.
  const int centredTop = P.MarginVert + (innerH - 2 * P.MarginVert - h) / 2;
  const int centredLeft = P.MarginHorz + (innerW - 2 * P.MarginHorz - w) / 2;
  TTileGeometry g;
  g.Text = inner;
  switch (P.Layout) {
    case tlPicLeft:
      g.Picture = Rect(inner.Left + P.MarginHorz, centredTop, inner.Left + P.MarginHorz + w, centredTop + h);
      g.Text.Left = g.Picture.Right;
      g.TextFlags = DT_LEFT | DT_VCENTER;
      break;
    case tlPicRight:
      g.Picture = Rect(inner.Right - P.MarginHorz - w, centredTop, inner.Right - P.MarginHorz, centredTop + h);
      g.Text.Right = g.Picture.Left;
      g.TextFlags = DT_RIGHT | DT_VCENTER;
      break;
    case tlPicTop:
      g.Picture = Rect(centredLeft, inner.Top + P.MarginVert, centredLeft + w, inner.Top + P.MarginVert + h);
      g.Text.Top = g.Picture.Bottom;
      g.TextFlags = DT_CENTER | DT_TOP;
      break;
    case tlPicBottom:
      g.Picture = Rect(centredLeft, inner.Bottom - P.MarginVert - h, centredLeft + w, inner.Bottom - P.MarginVert);
      g.Text.Bottom = g.Picture.Top;
      g.TextFlags = DT_CENTER | DT_BOTTOM;
      break;
    case tlPicBackground:
      g.Picture = inner;
      g.TextFlags = DT_CENTER | DT_VCENTER;
      break;
  }
  g.TextFlags |= kSingleLineEllipsis;
  return g;
}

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

// ---- tile ----

TVadCustomMetroTile::TVadCustomMetroTile(TComponent* AOwner)
    : TCustomControl(AOwner),
      FIPicture(std::make_unique<TGDIPPicture>()),
      FAppearance(std::make_unique<TMetroTileAppearance>()) {
  SetDoubleBuffered(true);
  FControlStyle.Include(csAcceptsControls);
  FControlStyle.Include(csCaptureMouse);
  FControlStyle.Include(csClickEvents);
  SetBounds(0, 0, 128, 90);
  SetParentFont(true);
  SetShowHint(false);
  SetTabStop(false);
  FIPicture->OnChange = [this](TPersistent*) { Invalidate(); };
  FAppearance->OnChange = [this](TPersistent*) { Invalidate(); };
}

TVadCustomMetroTile::~TVadCustomMetroTile() { StopLeaveTimer(); }

String TVadCustomMetroTile::Version() const { return VersionString(GetVersionNr()); }

void TVadCustomMetroTile::SetPicture(TGDIPPicture* Value) {
  FIPicture->Assign(Value);
  Invalidate();
}

void TVadCustomMetroTile::SetZoomOnHover(int Value) {
  if (Value >= 0) FZoomOnHover = Value;
}

void TVadCustomMetroTile::SetPictureContainer(TPictureContainer* Value) {
  if (FPictureContainer) FPictureContainer->RemoveFreeNotification(this);
  FPictureContainer = Value;
  if (Value) Value->FreeNotification(this);
  Invalidate();
}

void TVadCustomMetroTile::SetImages(TCustomImageList* Value) {
  if (FImageList) FImageList->RemoveFreeNotification(this);
  FImageList = Value;
  if (Value) Value->FreeNotification(this);
  Invalidate();
}

void TVadCustomMetroTile::SetPictureContainerComponent(TComponent* Value) {
  SetPictureContainer(dynamic_cast<TPictureContainer*>(Value));
}

void TVadCustomMetroTile::SetImagesComponent(TComponent* Value) {
  SetImages(dynamic_cast<TCustomImageList*>(Value));
}

void TVadCustomMetroTile::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FPictureContainer) FPictureContainer = nullptr;
  if (AComponent == FImageList) FImageList = nullptr;
}

void TVadCustomMetroTile::Loaded() {
  TCustomControl::Loaded();
  if (FHasInitialDown && FInitialDown != FDown) SetDown(FInitialDown);
  FHasInitialDown = false;
  // Two quick clicks are two clicks unless someone listens for double clicks.
  if (!OnDblClick) FControlStyle.Exclude(csDoubleClicks);
}

void TVadCustomMetroTile::CreateWnd() {
  TCustomControl::CreateWnd();
  FActive = FDefault;
  SetDoubleBuffered(ControlCount() == 0);
}

void TVadCustomMetroTile::Click() {
  if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
  TCustomControl::Click();
}

void TVadCustomMetroTile::SetColorTones(const TColorTones& ATones) {
  TMetroTileAppearance& a = *FAppearance;
  a.SetColor(ATones.Background.BrushColor);
  a.SetBorderColor(ATones.Background.BorderColor);
  a.SetTextColor(ATones.Background.TextColor);
  a.SetDownColor(ATones.Selected.BrushColor);
  a.SetDownBorderColor(ATones.Selected.BorderColor);
  a.SetDownTextColor(ATones.Selected.TextColor);
  a.SetHoverColor(ATones.Hover.BrushColor);
  a.SetHoverBorderColor(ATones.Hover.BorderColor);
  a.SetHoverTextColor(ATones.Hover.TextColor);
  a.SetDisabledColor(ATones.Disabled.BrushColor);
  a.SetDisabledBorderColor(ATones.Disabled.BorderColor);
  a.SetDisabledTextColor(ATones.Disabled.TextColor);
  Invalidate();
}

void TVadCustomMetroTile::ActionChange(TBasicAction* Sender, bool CheckDefaults) {
  TCustomControl::ActionChange(Sender, CheckDefaults);
  auto* action = dynamic_cast<TCustomAction*>(Sender);
  if (!action) return;
  if (CheckDefaults || FGroupIndex == 0) SetGroupIndex(action->GroupIndex());
  if (action->Checked() != FDown) SetDown(action->Checked());
}

// ---- down state and groups ----

void TVadCustomMetroTile::SetDown(bool Value) {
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

void TVadCustomMetroTile::SetGroupIndex(int Value) {
  if (FGroupIndex == Value) return;
  FGroupIndex = Value;
  ButtonPressed();
}

void TVadCustomMetroTile::SetAllowAllUp(bool Value) {
  if (FAllowAllUp == Value) return;
  FAllowAllUp = Value;
  ButtonPressed();
}

void TVadCustomMetroTile::ButtonPressed() {
  if (FGroupIndex == 0 || !Parent()) return;
  TMessage message{CM_BUTTONPRESSED, WPARAM(FGroupIndex), reinterpret_cast<LPARAM>(this), 0};
  Parent()->Broadcast(message);
}

void TVadCustomMetroTile::CMButtonPressed(TMessage& Message) {
  auto* sender = reinterpret_cast<TControl*>(Message.LParam);
  auto* tile = dynamic_cast<TVadCustomMetroTile*>(sender);
  if (int(Message.WParam) != FGroupIndex || !tile || tile == this) return;
  if (tile->Down() && FDown) {
    FDown = false;
    FState = absUp;
    if (auto* action = dynamic_cast<TCustomAction*>(Action())) action->SetChecked(false);
    Invalidate();
  }
  FAllowAllUp = tile->AllowAllUp();
}

// ---- mouse ----

bool TVadCustomMetroTile::InsideForDrag(int X, int Y) const {
  // The bottom row counts as inside, the right column does not.
  return X >= 0 && X < ClientWidth() && Y >= 0 && Y <= ClientHeight();
}

void TVadCustomMetroTile::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !Enabled() || ComponentState().Contains(csDesigning)) return;
  FMouseDownInControl = true;
  if (!FDown || FStyle == tasCheck) FState = absDown;
  if (TabStop() && CanFocus()) SetFocus();
  FDragging = true;
  Invalidate();
}

void TVadCustomMetroTile::MouseMove(TShiftState Shift, int X, int Y) {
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

void TVadCustomMetroTile::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_LBUTTONUP && !ComponentState().Contains(csDesigning)) {
    const TPoint pos{short(LOWORD(Message.LParam)), short(HIWORD(Message.LParam))};
    FMouseDownInControl = false;
    if (FDragging) {
      FDragging = false;
      const bool inside = InsideForDrag(pos.X, pos.Y);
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
  }
  if (Message.Msg == WM_TIMER && Message.WParam == kLeaveTimerId) {
    LeaveTimerTick();
    return;
  }
  TCustomControl::Dispatch(Message);
}

void TVadCustomMetroTile::EnterHover() {
  if (FMouseInControl) return;
  FMouseInControl = true;
  StartLeaveTimer();
  Invalidate();
}

void TVadCustomMetroTile::LeaveHover() {
  StopLeaveTimer();
  if (!FMouseInControl) return;
  FMouseInControl = false;
  Invalidate();
}

void TVadCustomMetroTile::HoverCheck() {
  if (!Enabled()) return;
  POINT cursor;
  GetCursorPos(cursor);
  const TPoint local = ScreenToClient(TPoint{cursor.x, cursor.y});
  if (ClientRect().Contains(local)) EnterHover();
  else LeaveHover();
}

void TVadCustomMetroTile::CMMouseEnter(TMessage& Message) {
  TCustomControl::CMMouseEnter(Message);
  if (Message.LParam == 0 && !ComponentState().Contains(csDesigning)) EnterHover();
}

void TVadCustomMetroTile::CMMouseLeave(TMessage& Message) {
  TCustomControl::CMMouseLeave(Message);
  if (Message.LParam == 0 && !ComponentState().Contains(csDesigning)) LeaveHover();
}

void TVadCustomMetroTile::StartLeaveTimer() {
  if (!HandleAllocated()) return;
  SetTimer(Handle(), kLeaveTimerId, 1, nullptr);
  FLeaveTimerRunning = true;
}

void TVadCustomMetroTile::StopLeaveTimer() {
  if (!FLeaveTimerRunning) return;
  FLeaveTimerRunning = false;
  if (HandleAllocated()) KillTimer(Handle(), kLeaveTimerId);
}

void TVadCustomMetroTile::LeaveTimerTick() {
  POINT cursor;
  GetCursorPos(cursor);
  if (ClientRect().Contains(ScreenToClient(TPoint{cursor.x, cursor.y}))) return;
  StopLeaveTimer();
  FMouseInControl = false;
  if (Enabled()) Invalidate();
}

// ---- keyboard and focus ----

void TVadCustomMetroTile::CMDialogKey(TMessage& Message) {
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

void TVadCustomMetroTile::CMDialogChar(TMessage& Message) {
  if (IsAccel(WORD(Message.WParam), Caption()) && CanFocus()) {
    Click();
    Message.Result = 1;
    return;
  }
  TCustomControl::CMDialogChar(Message);
}

void TVadCustomMetroTile::KeyPress(char16_t& Key) {
  TCustomControl::KeyPress(Key);
  // An Enter that was a dialog key is done; the platform still delivers its character.
  const bool skip = FSkipEnterChar && Key == u'\r';
  FSkipEnterChar = false;
  if (skip || (Key != u' ' && Key != u'\r')) return;
  if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
  Click();
}

void TVadCustomMetroTile::CMFocusChanged(TMessage& Message) {
  auto* focused = reinterpret_cast<TControl*>(Message.LParam);
  if (dynamic_cast<TVadCustomMetroTile*>(focused)) FActive = focused == this;
  else FActive = FDefault;
  TCustomControl::CMFocusChanged(Message);
}

void TVadCustomMetroTile::CMEnter(TMessage& Message) {
  TCustomControl::CMEnter(Message);
  Invalidate();
}

void TVadCustomMetroTile::CMExit(TMessage& Message) {
  TCustomControl::CMExit(Message);
  Invalidate();
}

void TVadCustomMetroTile::CMEnabledChanged(TMessage& Message) {
  TCustomControl::CMEnabledChanged(Message);
  Invalidate();
}

void TVadCustomMetroTile::CMFontChanged(TMessage& Message) {
  TCustomControl::CMFontChanged(Message);
  Invalidate();
}

// ---- painting ----

void TVadCustomMetroTile::StateColours(TColor& Fill, TColor& Border, TColor& Text) const {
  const TMetroTileAppearance& a = *FAppearance;
  Fill = a.Color();
  Border = a.BorderColor();
  Text = a.TextColor();
  if (!Enabled()) {
    Fill = a.DisabledColor();
    Border = a.DisabledBorderColor();
    Text = a.DisabledTextColor();
  } else if (!ComponentState().Contains(csDesigning)) {
    if ((FMouseDownInControl && FMouseInControl) || FDown) {
      Fill = a.DownColor();
      Border = a.DownBorderColor();
      Text = a.DownTextColor();
    } else if (FMouseInControl) {
      Fill = a.HoverColor();
      Border = a.HoverBorderColor();
      Text = a.HoverTextColor();
    }
  }
}

void TVadCustomMetroTile::WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }

void TVadCustomMetroTile::PaintParentBackground(HDC DC) {
  TWinControl* parent = Parent();
  if (!parent) return;
  const int saved = SaveDC(DC);
  OffsetWindowOrgEx(DC, Left(), Top(), nullptr);
  TVadCustomMetroTile* outer = gPaintingUnder;
  gPaintingUnder = this;
  parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), reinterpret_cast<LPARAM>(DC));
  parent->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
  gPaintingUnder = outer;
  RestoreDC(DC, saved);
}

void TVadCustomMetroTile::WMPaint(TMessage& Message) {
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

void TVadCustomMetroTile::Paint() {
  TRect R = ClientRect();
  if (!Enabled()) {
    FState = absDisabled;
    FDragging = false;
  } else if (FState == absDisabled) {
    FState = FDown && FGroupIndex != 0 ? absExclusive : absUp;
  }
  if (FStyle == tasCheck && FDown) FState = absDown;
  if (!FMouseInControl) R = Shrunk(R, FZoomOnHover, FZoomOnHover);
  TColor fill, border, text;
  StateColours(fill, border, text);
  TCanvas& canvas = *Canvas();
  canvas.Brush()->SetStyle(bsSolid);
  canvas.Brush()->SetColor(fill);
  canvas.Pen()->SetStyle(psSolid);
  canvas.Pen()->SetWidth(1);
  canvas.Pen()->SetColor(FBorderStyle == bsSingle ? border : fill);
  canvas.Rectangle(R);
  DrawContent(&canvas, R);
}

void TVadCustomMetroTile::DrawContent(TCanvas* Canvas, const TRect& R) {
  TColor fill, border, text;
  StateColours(fill, border, text);
  const TRect inner = FBorderStyle == bsSingle ? Shrunk(R, 1, 1) : R;
  TTileLayoutParams params;
  params.Inner = inner;
  if (!FIPicture->Empty()) {
    FIPicture->GetImageSizes();
    params.PictureWidth = FIPicture->Width();
    params.PictureHeight = FIPicture->Height();
  }
  params.AutoSize = FPictureAutoSize;
  params.MarginHorz = FPictureMarginHorz;
  params.MarginVert = FPictureMarginVert;
  params.Layout = FLayout;
  TTileGeometry geometry = ComputeTileGeometry(params);
  {
    TGPGraphics graphics(Canvas->Handle());
    graphics.SetSmoothingMode(SmoothingModeAntiAlias);
    DrawPicture(&graphics, geometry.Picture, text);
    if (Focused() && FShowFocusRect)
      DrawFocusRoundRect(&graphics, Rect(R.Left + 2, R.Top + 2, R.Right - 5, R.Bottom - 5), 0, clGray);
  }
  if (!Caption().empty()) {
    Canvas->SetFont(Font());
    Canvas->Font()->SetColor(text);
    Canvas->Brush()->SetStyle(bsClear);
    TRect T = geometry.Text;
    T = Rect(T.Left + FTextMarginHorz, T.Top + FTextMarginVert, T.Right - FTextMarginHorz, T.Bottom - FTextMarginVert);
    if (Caption().find(u"</") != String::npos) {
      String anchor, plain, focusTitle;
      int width = 0, height = 0, links = 0, hitIndex = 0;
      TRect hitRect;
      DrawHTMLText(Canvas, Caption(), T, FImageList, -1, -1, -1, -1, 2, false, false, false, false, true, false,
                   true, 1.0, clBlue, clNone, clNone, clGray, anchor, plain, focusTitle, width, height, links,
                   hitIndex, hitRect, nullptr, FPictureContainer, 2, BiDiMode());
    } else {
      RECT area = T;
      DrawText(Canvas->Handle(), Caption().c_str(), int(Caption().size()), &area, geometry.TextFlags);
    }
  }
  if (ComponentState().Contains(csDesigning) && FIPicture->Empty()) {
    Canvas->Pen()->SetStyle(psDot);
    Canvas->Pen()->SetColor(FAppearance->HoverBorderColor());
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->Rectangle(R);
  }
}

void TVadCustomMetroTile::DrawPicture(TGPGraphics* Graphics, const TRect& P, TColor Color) {
  if (FIPicture->Empty()) return;
  TMemoryStream bytes;
  FIPicture->SaveToStream(bytes);
  TOpenedImage opened = OpenPictureImage(bytes);
  if (!opened.Image) return;
  ColorMatrix matrix{};
  bool useMatrix = false;
  if (FPictureAutoBrighten && FMouseInControl) {
    for (int i = 0; i < 4; ++i) matrix.m[i][i] = 1.0f;
    matrix.m[4][4] = 1.0f;
    const float step = FMouseDownInControl ? -kBrightenStep : kBrightenStep;
    for (int i = 0; i < 3; ++i) matrix.m[4][i] = step;
    useMatrix = true;
  } else if (FPictureAutoColor || !Enabled()) {
    const ARGB argb = ColorToOpaqueARGB(Color);
    matrix.m[3][3] = 1.0f;
    matrix.m[4][0] = ARGBRed(argb) / 255.0f;
    matrix.m[4][1] = ARGBGreen(argb) / 255.0f;
    matrix.m[4][2] = ARGBBlue(argb) / 255.0f;
    useMatrix = true;
  }
  TGPImageAttributes attributes;
  if (useMatrix) attributes.SetColorMatrix(matrix);
  TGPImage* image = opened.Image.get();
  const TGPRectF target{float(P.Left), float(P.Top), float(P.Right - P.Left), float(P.Bottom - P.Top)};
  Graphics->DrawImage(image, target, 0, 0, float(image->GetWidth()), float(image->GetHeight()), UnitPixel,
                      useMatrix ? &attributes : nullptr);
}

void RegisterMetroTileClasses() { RegisterClasses<TVadMetroTile>(); }
