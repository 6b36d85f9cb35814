#include "toolbars/popup/VadPopupForm.h"

#include "platform/classes/Published.h"
#include "platform/gdi/Gdi.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/win/FrameMessages.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/SystemParameters.h"
#include "toolbars/painting/VadToolBarPaint.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

TPopupPanelBase::TPopupPanelBase(TComponent* AOwner, int Margin)
    : TCustomPanel(AOwner), FOwner(AOwner), FMarginX(Margin), FMarginY(Margin) {
  SetBevelOuter(bvNone);
  SetBevelWidth(1);
  SetColor(TColor(0xF7F8F9));
  SetShowCaption(false);
}

void TPopupPanelBase::Paint() {
  TCustomPanel::Paint();
  TCanvas* C = Canvas();
  const int W = Width(), H = Height();
  if (FColorTo != clNone) DrawGradient(C, Color(), FColorTo, 40, Rect(0, 0, W, H), FGradientDirection == gdHorizontal);
  C->Brush()->SetStyle(bsClear);
  C->Pen()->SetColor(FWindowBorderColor);
  C->MoveTo(0, 0);
  C->LineTo(0, H);
  C->MoveTo(0, 0);
  C->LineTo(W - 1, 0);
  C->MoveTo(0, H - 1);
  C->LineTo(W - 1, H - 1);
  C->MoveTo(W - 1, H);
  C->LineTo(W - 1, -1);
}

TPopupPanelForm::TPopupPanelForm(TComponent* AOwner)
    : TCustomForm(AOwner), FOwner(AOwner), FHideTimer(new TTimer(this)) {
  FHideTimer->SetEnabled(false);
  FHideTimer->SetInterval(1);
  FHideTimer->OnTimer = [this](TPersistent*) { HideTimerTick(); };
}

void TPopupPanelForm::SetUpAsPopup(int AWidth, int AHeight) {
  SetBorderStyle(bsNone);
  SetFormStyle(fsStayOnTop);
  SetVisible(false);
  SetBounds(Left(), Top(), AWidth, AHeight);
  SetAutoScroll(false);
}

void TPopupPanelForm::SetWindowSize() {
  if (FPanel) SetBounds(Left(), Top(), FPanel->Width(), FPanel->GetPanelHeight());
}

void TPopupPanelForm::HideTimerTick() {
  HideWindow();
  FHideTimer->SetEnabled(false);
  if (OnDeActivateHide) OnDeActivateHide(this);
}

void TPopupPanelForm::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_ACTIVATE: WMActivate(LOWORD(Message.WParam) != WA_INACTIVE); return;
    case WM_NCHITTEST: {
      const TPoint P = ScreenToClient(TPoint(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)));
      Message.Result = P.X > Width() - 10 && P.Y > Height() - 10 ? HTBOTTOMRIGHT : HTNOWHERE;
      return;
    }
    default: TCustomForm::WndProc(Message);
  }
}

// The form whose caption stays active: the toolbar's, else the owner's.
HWND TPopupPanelForm::CaptionWindow() const {
  const TControl* Anchor = FVadToolBar ? FVadToolBar : dynamic_cast<const TControl*>(FOwner);
  TCustomForm* Form = Anchor ? GetParentForm(Anchor) : nullptr;
  return Form && Form != this && Form->HandleAllocated() ? Form->Handle() : nullptr;
}

void TPopupPanelForm::WMActivate(bool Active) {
  if (!Active) {
    if (Visible() && FHideOnDeActivate) FHideTimer->SetEnabled(true);
    return;
  }
  if (!FPanel) return;
  // The window system's focus, not the forms': the owning form must not take the activation back.
  if (!Visible()) {
    if (FVadToolBar && FVadToolBar->HandleAllocated()) ::SetFocus(FVadToolBar->Handle());
    return;
  }
  if (FPanel->HandleAllocated()) ::SetFocus(FPanel->Handle());
  if (HWND Caption = CaptionWindow()) SendMessage(Caption, WM_NCACTIVATE, 1, 0);
}

void DrawCaption(TCanvas& Canvas, const String& Text, TRect R, UINT Flags) {
  RECT Area{R.Left, R.Top, R.Right, R.Bottom};
  DrawText(Canvas.Handle(), Text.c_str(), static_cast<int>(Text.size()), &Area, Flags);
}

int CaptionWidth(TFont* Font, const String& Text) {
  // A window's canvas draws only while painting; a bitmap's measures at any time.
  TBitmap Measure(1, 1);
  Measure.Canvas()->SetFont(Font);
  RECT Area{0, 0, 1000, 100};
  DrawText(Measure.Canvas()->Handle(), Text.c_str(), static_cast<int>(Text.size()), &Area, DT_CALCRECT | DT_SINGLELINE);
  return Area.right - Area.left;
}

TRect PopupWorkArea() {
  RECT R{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &R, 0);
  return Rect(R.left, R.top, R.right, R.bottom);
}

TRect NearestMonitorBounds(TPoint P) {
  TRect Best = Rect(0, 0, Screen->Width(), Screen->Height());
  long BestDistance = -1;
  for (int I = 0; I < Screen->MonitorCount(); ++I) {
    const TRect B = Screen->Monitors(I)->BoundsRect();
    const long DX = P.X < B.Left ? B.Left - P.X : P.X >= B.Right ? P.X - B.Right + 1 : 0;
    const long DY = P.Y < B.Top ? B.Top - P.Y : P.Y >= B.Bottom ? P.Y - B.Bottom + 1 : 0;
    const long Distance = DX * DX + DY * DY;
    if (BestDistance < 0 || Distance < BestDistance) {
      Best = B;
      BestDistance = Distance;
    }
  }
  return Best;
}

TPoint PlacePopupBeside(TPoint At, int AnchorLeft, int Width, int Height) {
  const TRect Area = PopupWorkArea();
  if (At.Y + Height + 2 > Area.Bottom) At.Y = Area.Bottom - Height - 2;
  if (At.X + Width > Area.Right) At.X = AnchorLeft - Width;
  return At;
}

}  // namespace vad_toolbar

using vad_toolbar::TPopupPanelBase;
using vad_toolbar::TPopupPanelForm;

KES_PUBLISHED_CPP(TPopupPanelBase) {}
KES_PUBLISHED_CPP(TPopupPanelForm) {}
