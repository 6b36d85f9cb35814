// The compact popup's life, shape, painting, activation and hiding.
#include "toolbars/compact/VadCompactWindow.h"

#include "platform/classes/Published.h"
#include "platform/gdi/Gdi.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/Environment.h"
#include "platform/win/FrameMessages.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "toolbarbase/VadToolBarStylers.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

namespace {

// The drop shadow came with NT 5.1.
bool HasDropShadow() {
  const EnvironmentProfile E = Environment();
  return E.PlatformId == VER_PLATFORM_WIN32_NT && (E.MajorVersion > 5 || (E.MajorVersion == 5 && E.MinorVersion > 0));
}

bool GlowMenuDroppedDown(const TWinControl& Parent) {
  for (int I = 0; I < Parent.ControlCount(); ++I) {
    auto* Child = dynamic_cast<TWinControl*>(Parent.Controls(I));
    if (!Child) continue;
    auto* Glow = dynamic_cast<TVadCustomGlowButton*>(Child);
    if ((Glow && Glow->DroppedDown()) || GlowMenuDroppedDown(*Child)) return true;
  }
  return false;
}

// The top-level window above the control's own.
HWND TopLevelAbove(TWinControl* Control) {
  HWND Window = Control->Handle();
  while (HWND Parent = GetParent(Window)) Window = Parent;
  return Window;
}

}  // namespace

TCompactWindow::TCompactWindow(TComponent* AOwner)
    : TCustomForm(AOwner), FOwner(AOwner), FHideTimer(std::make_unique<TTimer>(nullptr)) {
  FHideTimer->SetInterval(1);
  FHideTimer->SetEnabled(false);
  FHideTimer->OnTimer = [this](TPersistent*) { HideTimerTick(); };
}

TCompactWindow::~TCompactWindow() { FHideTimer.reset(); }

void TCompactWindow::SetVadToolBar(TVadCustomToolBar* Value) {
  if (FVadToolBar) FVadToolBar->RemoveFreeNotification(this);
  FVadToolBar = Value;
  if (Value) Value->FreeNotification(this);
}

void TCompactWindow::SetDropDownButton(TVadGlowButton* Value) {
  if (FDropDownButton) FDropDownButton->RemoveFreeNotification(this);
  FDropDownButton = Value;
  if (Value) Value->FreeNotification(this);
}

void TCompactWindow::Notification(TComponent* AComponent, TOperation Operation) {
  Inherited::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FVadToolBar) FVadToolBar = nullptr;
  if (AComponent == FDropDownButton) FDropDownButton = nullptr;
}

void TCompactWindow::CreateParams(TCreateParams& Params) {
  Inherited::CreateParams(Params);
  Params.Style = (Params.Style | WS_POPUP) & ~WS_CHILD;
  if (HasDropShadow()) Params.WindowClass.style |= CS_DROPSHADOW;
}

void TCompactWindow::SetWindowSize() {
  if (!FVadToolBar) return;
  SetBounds(Left(), Top(), FVadToolBar->Width() + 2, FVadToolBar->Height() + 2);
  FVadToolBar->SetBounds(1, 1, FVadToolBar->Width(), FVadToolBar->Height());
  SetColor(FVadToolBar->CurrentToolBarStyler()->Color()->Color());
}

void TCompactWindow::SetRoundRegion() {
  HRGN Region = CreateRoundRectRgn(0, 0, ClientWidth(), ClientHeight(), 4, 4);
  SetWindowRgn(Handle(), Region, TRUE);
}

void TCompactWindow::Paint() {
  Inherited::Paint();
  const TRect Client = ClientRect();
  const TRect R(Client.Left - 4, Client.Top - 4, Client.Right + 4, Client.Bottom + 4);
  TCanvas& C = *Canvas();
  C.Brush()->SetColor(Color());
  C.FillRect(R);
  C.FrameRect(R);
}

void TCompactWindow::DoHide() {
  Inherited::DoHide();
  if (FDropDownButton) FDropDownButton->SetDown(false);
  if (FVadToolBar) FVadToolBar->PostCompactWinHide();
}

bool TCompactWindow::CanHideOnDeactivate() { return CloseQuery() && FHideOnDeActivate; }

bool TCompactWindow::CloneMenuDroppedDown() const {
  return FVadToolBar && FVadToolBar->SelfClone() && FVadToolBar->SelfClone()->Visible() &&
         GlowMenuDroppedDown(*FVadToolBar);
}

void TCompactWindow::Activated() {
  // Activation back before the tick (a menu of the platform's that took it) keeps the popup.
  FHideTimer->SetEnabled(false);
  if (FVadToolBar && FVadToolBar->Visible() && FVadToolBar->CanFocus()) FVadToolBar->SetFocus();
  // The main window's caption stays drawn as active while the popup has the focus.
  if (auto* Owner = dynamic_cast<TWinControl*>(FOwner)) SendMessage(TopLevelAbove(Owner), WM_NCACTIVATE, 1, 0);
}

void TCompactWindow::Deactivated() {
  if (CanHideOnDeactivate() && !CloneMenuDroppedDown()) FHideTimer->SetEnabled(true);
}

void TCompactWindow::WMActivate(TMessage& Message) {
  if (!Visible()) {
    TVadCustomToolBar* Origin = FVadToolBar ? FVadToolBar->SelfClone() : nullptr;
    if (Origin && Origin->Visible() && Origin->Showing() && Origin->CanFocus()) Origin->SetFocus();
    return;
  }
  if (LOWORD(Message.WParam) != WA_INACTIVE) Activated();
  else Deactivated();
}

void TCompactWindow::Dispatch(TMessage& Message) {
  if (Message.Msg != WM_NCHITTEST) {
    Inherited::Dispatch(Message);
    return;
  }
  const TPoint P = ScreenToClient(TPoint(static_cast<int16_t>(LOWORD(Message.LParam)),
                                         static_cast<int16_t>(HIWORD(Message.LParam))));
  Message.Result = P.X >= Width() - 10 && P.Y >= Height() - 10 ? HTBOTTOMRIGHT : HTNOWHERE;
}

void TCompactWindow::HideTimerTick() {
  Hide();
  FHideTimer->SetEnabled(false);
  if (FVadToolBar) FVadToolBar->CompactWindowClosed();
}

}  // namespace vad_toolbar

using vad_toolbar::TCompactWindow;

KES_PUBLISHED_CPP(TCompactWindow) {}
