// The minimised ribbon's popup: shape, painting, activation and hiding.
#include "toolbars/ribbon/pager/VadRibbonPopup.h"

#include "platform/classes/Published.h"
#include "platform/rtl/Guard.h"
#include "platform/win/Environment.h"
#include "platform/win/FrameMessages.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "toolbars/ribbon/pager/VadToolBarPager.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar {

namespace {

// The drop shadow came with NT 5.1.
bool HasDropShadow() {
  const EnvironmentProfile e = Environment();
  return e.PlatformId == VER_PLATFORM_WIN32_NT && (e.MajorVersion > 5 || (e.MajorVersion == 5 && e.MinorVersion > 0));
}

}  // namespace

TMinimizedRibbonWindow::TMinimizedRibbonWindow(TComponent* owner)
    : TCustomForm(owner), FOwner(owner), FHideTimer(std::make_unique<TTimer>(nullptr)) {
  FHideTimer->SetInterval(1);
  FHideTimer->SetEnabled(false);
  FHideTimer->OnTimer = [this](TPersistent*) { HideTimerTick(); };
  SetBounds(Left(), Top(), 0, 0);
}

TMinimizedRibbonWindow::~TMinimizedRibbonWindow() { FHideTimer.reset(); }

void TMinimizedRibbonWindow::SetVadPage(TVadPage* value) {
  if (FVadPage) FVadPage->RemoveFreeNotification(this);
  FVadPage = value;
  if (value) value->FreeNotification(this);
}

void TMinimizedRibbonWindow::Notification(TComponent* component, TOperation operation) {
  Inherited::Notification(component, operation);
  if (operation == opRemove && component == FVadPage) FVadPage = nullptr;
}

void TMinimizedRibbonWindow::CreateParams(TCreateParams& params) {
  Inherited::CreateParams(params);
  // A top-level popup although its parent control is the pager.
  params.Style = (params.Style | WS_POPUP) & ~WS_CHILD;
  if (HasDropShadow()) params.WindowClass.style |= CS_DROPSHADOW;
}

void TMinimizedRibbonWindow::SetWindowSize() {
  if (!FVadToolBarPager || !FVadPage) return;
  SetBounds(Left(), Top(), FVadPage->Width() + 3, FVadPage->Height() + 3);
  FVadPage->SetBounds(2, 0, FVadPage->Width(), FVadPage->Height());
}

void TMinimizedRibbonWindow::Paint() {
  Inherited::Paint();
  const TRect client = ClientRect();
  const TRect r(client.Left - 4, client.Top - 4, client.Right + 4, client.Bottom + 4);
  TCanvas& c = *Canvas();
  c.Brush()->SetColor(Color());
  c.Pen()->SetColor(Color());
  c.Rectangle(r);
}

void TMinimizedRibbonWindow::WMActivate(TMessage& message) {
  if (!Visible()) return;
  if (LOWORD(message.WParam) == WA_INACTIVE) {
    Deactivated();
    return;
  }
  FHideTimer->SetEnabled(false);
  TVadToolBar* first = FVadPage ? FVadPage->FirstToolBar(true) : nullptr;
  if (first && first->CanFocus()) first->SetFocus();
}

bool TMinimizedRibbonWindow::CanHideOnDeactivate() {
  return CloseQuery() && FHideOnDeActivate && FVadToolBarPager && !FVadToolBarPager->BlockHide();
}

void TMinimizedRibbonWindow::Deactivated() {
  if (!CanHideOnDeactivate()) return;
  // A click on the pager itself (its tabs) decides about the popup there.
  if (FVadToolBarPager->HandleAllocated() && GetFocus() == FVadToolBarPager->Handle()) return;
  FHideTimer->SetEnabled(true);
}

// The handler may free the pager, which then only releases this window: the
// tick goes on with no pager.
void TMinimizedRibbonWindow::HideTimerTick() {
  const TGuard<TMinimizedRibbonWindow> self(this);
  bool canHide = true;
  FTicking = true;
  if (FVadToolBarPager) Fire(FVadToolBarPager->OnFloatingRibbonHide, this, canHide);
  if (!self) return;
  FTicking = false;
  // A refusing handler is asked again at the next tick.
  if (!canHide) return;
  Hide();
  FHideTimer->SetEnabled(false);
  if (FVadToolBarPager) FVadToolBarPager->FreeMinimizedRibbonWindow(true);
}

}  // namespace vad_toolbar

using vad_toolbar::TMinimizedRibbonWindow;

KES_PUBLISHED_CPP(TMinimizedRibbonWindow) {}
