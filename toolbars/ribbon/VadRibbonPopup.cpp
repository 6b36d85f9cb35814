// The minimised ribbon's popup: shape, painting, activation and hiding.
#include "toolbars/ribbon/VadRibbonPopup.h"

#include "platform/classes/Published.h"
#include "platform/win/Environment.h"
#include "platform/win/FrameMessages.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "toolbarbase/VadToolBarPager.h"
#include "toolbars/ribbon/VadPage.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

namespace {

// The drop shadow came with NT 5.1.
bool HasDropShadow() {
  // The minor version counts only for major version 5: 5.0 fails, 5.1 passes, and 6.0 passes
  // although its minor version is 0.
  const EnvironmentProfile E = Environment();
  return E.PlatformId == VER_PLATFORM_WIN32_NT && (E.MajorVersion > 5 || (E.MajorVersion == 5 && E.MinorVersion > 0));
}

}  // namespace

TMinimizedRibbonWindow::TMinimizedRibbonWindow(TComponent* AOwner)
    : TCustomForm(AOwner), FOwner(AOwner), FHideTimer(std::make_unique<TTimer>(nullptr)) {
  // The timer starts disabled and serves only to put off hiding: Deactivated arms it, and
  // WMActivate or a completed hide stops it.
  FHideTimer->SetInterval(1);
  FHideTimer->SetEnabled(false);
  FHideTimer->OnTimer = [this](TPersistent*) { HideTimerTick(); };
  SetBounds(Left(), Top(), 0, 0);
}

// The timer goes before the rest of the window, because its handler captures this and must not run
// on a partly destroyed object.
TMinimizedRibbonWindow::~TMinimizedRibbonWindow() { FHideTimer.reset(); }

// The free notification moves along with the pointer, so Notification can clear FVadPage when the
// page is destroyed first; the other methods test it for null.
void TMinimizedRibbonWindow::SetVadPage(TVadPage* Value) {
  if (FVadPage) FVadPage->RemoveFreeNotification(this);
  FVadPage = Value;
  if (Value) Value->FreeNotification(this);
}

void TMinimizedRibbonWindow::Notification(TComponent* AComponent, TOperation Operation) {
  Inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FVadPage) FVadPage = nullptr;
}

void TMinimizedRibbonWindow::CreateParams(TCreateParams& Params) {
  Inherited::CreateParams(Params);
  // A top-level popup although its parent control is the pager.
  Params.Style = (Params.Style | WS_POPUP) & ~WS_CHILD;
  if (HasDropShadow()) Params.WindowClass.style |= CS_DROPSHADOW;
}

// The page sits 2 px from the left, so the extra 3 px leave 1 px on the right and 3 px below: a
// page of 600 x 92 gives a window of 603 x 95.
void TMinimizedRibbonWindow::SetWindowSize() {
  if (!FVadToolBarPager || !FVadPage) return;
  SetBounds(Left(), Top(), FVadPage->Width() + 3, FVadPage->Height() + 3);
  FVadPage->SetBounds(2, 0, FVadPage->Width(), FVadPage->Height());
}

void TMinimizedRibbonWindow::Paint() {
  Inherited::Paint();
  const TRect Client = ClientRect();
  // Drawn 4 px beyond each side, the rectangle keeps its outline out of view and fills the client
  // area evenly.
  const TRect R(Client.Left - 4, Client.Top - 4, Client.Right + 4, Client.Bottom + 4);
  TCanvas& C = *Canvas();
  C.Brush()->SetColor(Color());
  C.Pen()->SetColor(Color());
  C.Rectangle(R);
}

void TMinimizedRibbonWindow::WMActivate(TMessage& Message) {
  if (!Visible()) return;
  // The activation state is in the low word only; the high word tells whether the window is
  // minimised.
  if (LOWORD(Message.WParam) == WA_INACTIVE) {
    Deactivated();
    return;
  }
  // Coming back before the timer fires cancels the pending hide.
  FHideTimer->SetEnabled(false);
  TVadToolBar* First = FVadPage ? FVadPage->FirstToolBar(true) : nullptr;
  if (First && First->CanFocus()) First->SetFocus();
}

bool TMinimizedRibbonWindow::CanHideOnDeactivate() {
  // CloseQuery runs first, so a close handler is asked even when FHideOnDeActivate is off.
  return CloseQuery() && FHideOnDeActivate && FVadToolBarPager && !FVadToolBarPager->BlockHide();
}

void TMinimizedRibbonWindow::Deactivated() {
  if (!CanHideOnDeactivate()) return;
  // A click on the pager itself (its tabs) decides about the popup there.
  if (FVadToolBarPager->HandleAllocated() && GetFocus() == FVadToolBarPager->Handle()) return;
  // The hide waits for a timer message, so the window is not taken down in the middle of its own
  // activation message.
  FHideTimer->SetEnabled(true);
}

void TMinimizedRibbonWindow::HideTimerTick() {
  bool CanHide = true;
  if (FVadToolBarPager && FVadToolBarPager->OnFloatingRibbonHide) FVadToolBarPager->OnFloatingRibbonHide(this, CanHide);
  // A refusing handler is asked again at the next tick.
  if (!CanHide) return;
  Hide();
  // Stopping the timer after Hide also cancels a tick that a deactivation during Hide may have
  // armed.
  FHideTimer->SetEnabled(false);
  // This stays last: the pager may release the window here, so no field should be used after it.
  if (FVadToolBarPager) FVadToolBarPager->FreeMinimizedRibbonWindow(true);
}

}  // namespace vad_toolbar

using vad_toolbar::TMinimizedRibbonWindow;

KES_PUBLISHED_CPP(TMinimizedRibbonWindow) {}
