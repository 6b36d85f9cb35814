// The compact popup's life, shape, painting, activation and hiding.
#include "toolbars/compact/VadCompactWindow.h"

#include "platform/classes/Published.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/Environment.h"
#include "platform/win/FrameMessages.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "toolbarbase/VadToolBarStylers.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/hosts/VadAbstractToolBar.h"

namespace vad_toolbar {

namespace {

// The drop shadow came with NT 5.1.
bool HasDropShadow() {
  const EnvironmentProfile e = Environment();
  // The minor version counts only for major 5: 5.0 fails, while 5.1 and 6.0 pass.
  return e.PlatformId == VER_PLATFORM_WIN32_NT && (e.MajorVersion > 5 || (e.MajorVersion == 5 && e.MinorVersion > 0));
}

bool GlowMenuDroppedDown(const TWinControl& parent) {
  // Searches depth first through nested windowed controls and stops at the first glow button with
  // its menu open. Windowless children are skipped, as they hold no controls.
  for (int i = 0; i < parent.ControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(parent.Controls(i));
    if (!child) continue;
    auto* glow = dynamic_cast<TVadCustomGlowButton*>(child);
    if ((glow && glow->DroppedDown()) || GlowMenuDroppedDown(*child)) return true;
  }
  return false;
}

// The top-level window above the control's own.
HWND TopLevelAbove(TWinControl* control) {
  // For a popup window GetParent returns the owner, so the climb continues past owned popups to
  // the main window.
  HWND window = control->Handle();
  while (HWND parent = GetParent(window)) window = parent;
  return window;
}

}  // namespace

TCompactWindow::TCompactWindow(TComponent* owner)
    : TCustomForm(owner), FOwner(owner), FHideTimer(std::make_unique<TTimer>(nullptr)) {
  // The timer has no owner component, so FHideTimer alone frees it. It stays off until Deactivated
  // starts it.
  FHideTimer->SetInterval(1);
  FHideTimer->SetEnabled(false);
  FHideTimer->OnTimer = [this](TPersistent*) { HideTimerTick(); };
}

// The timer's handler captures this, so the timer goes before the other members.
TCompactWindow::~TCompactWindow() { FHideTimer.reset(); }

void TCompactWindow::SetVadToolBar(TVadAbstractToolBar* value) {
  // The window does not own the toolbar. The free notification moves along with the pointer, so
  // that Notification can clear it when the toolbar is freed first.
  if (FVadToolBar) FVadToolBar->RemoveFreeNotification(this);
  FVadToolBar = value;
  if (value) value->FreeNotification(this);
}

void TCompactWindow::SetDropDownButton(TVadGlowButton* value) {
  if (FDropDownButton) FDropDownButton->RemoveFreeNotification(this);
  FDropDownButton = value;
  if (value) value->FreeNotification(this);
}

void TCompactWindow::Notification(TComponent* component, TOperation operation) {
  Inherited::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FVadToolBar) FVadToolBar = nullptr;
  if (component == FDropDownButton) FDropDownButton = nullptr;
}

void TCompactWindow::CreateParams(TCreateParams& params) {
  Inherited::CreateParams(params);
  params.Style = (params.Style | WS_POPUP) & ~WS_CHILD;
  // The shadow is a window class style, so it has to be set here, before the class is registered.
  if (HasDropShadow()) params.WindowClass.style |= CS_DROPSHADOW;
}

void TCompactWindow::SetWindowSize() {
  if (!FVadToolBar) return;
  // A toolbar of 100 x 30 gives a window of 102 x 32 with the toolbar at 1, 1.
  SetBounds(Left(), Top(), FVadToolBar->Width() + 2, FVadToolBar->Height() + 2);
  FVadToolBar->SetBounds(1, 1, FVadToolBar->Width(), FVadToolBar->Height());
  SetColor(FVadToolBar->CurrentToolBarStyler()->Color()->Color());
}

void TCompactWindow::SetRoundRegion() {
  HRGN region = CreateRoundRectRgn(0, 0, ClientWidth(), ClientHeight(), 4, 4);
  // After a successful call the system owns the region, so it must not be deleted here. The region
  // fits the present client size and has to be set again after resizing.
  SetWindowRgn(Handle(), region, TRUE);
}

void TCompactWindow::Paint() {
  Inherited::Paint();
  const TRect client = ClientRect();
  // Four pixels larger on each side, so the frame line falls outside the client area and only the
  // fill shows.
  const TRect r(client.Left - 4, client.Top - 4, client.Right + 4, client.Bottom + 4);
  TCanvas& c = *Canvas();
  c.Brush()->SetColor(Color());
  c.FillRect(r);
  c.FrameRect(r);
}

// OnHide may free this window, its toolbar or the form.
void TCompactWindow::DoHide() {
  const TGuard<TCompactWindow> self(this);
  Inherited::DoHide();
  if (!self) return;
  if (FDropDownButton) FDropDownButton->SetDown(false);
  if (FVadToolBar) FVadToolBar->PostCompactWinHide();
}

// CloseQuery stands first, so it runs even when FHideOnDeActivate is off; swapping the operands
// would change that.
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
  if (auto* owner = dynamic_cast<TWinControl*>(FOwner)) SendMessage(TopLevelAbove(owner), WM_NCACTIVATE, 1, 0);
}

void TCompactWindow::Deactivated() {
  // Only starts the timer, so the popup is not hidden inside the activation message and Activated
  // can still cancel. An open menu of a glow button in the clone also keeps it up.
  if (CanHideOnDeactivate() && !CloneMenuDroppedDown()) FHideTimer->SetEnabled(true);
}

void TCompactWindow::WMActivate(TMessage& message) {
  if (!Visible()) {
    // A hidden popup must not hold the focus; it goes back to the toolbar the clone was made from,
    // if that can take it.
    TVadAbstractToolBar* origin = FVadToolBar ? FVadToolBar->SelfClone() : nullptr;
    if (origin && origin->Visible() && origin->Showing() && origin->CanFocus()) origin->SetFocus();
    return;
  }
  if (LOWORD(message.WParam) != WA_INACTIVE) Activated();
  else Deactivated();
}

void TCompactWindow::Dispatch(TMessage& message) {
  if (message.Msg != WM_NCHITTEST) {
    Inherited::Dispatch(message);
    return;
  }
  // Screen coordinates are signed 16-bit halves: left of the primary monitor 0xFFF6 means -10,
  // which LOWORD alone would turn into 65526.
  const TPoint p = ScreenToClient(
      TPoint(static_cast<int16_t>(LOWORD(message.LParam)), static_cast<int16_t>(HIWORD(message.LParam))));
  // Only the lower right 10 x 10 pixels answer, as a sizing corner: in a 200 x 100 window, from
  // 190, 90 on.
  message.Result = p.X >= Width() - 10 && p.Y >= Height() - 10 ? HTBOTTOMRIGHT : HTNOWHERE;
}

void TCompactWindow::HideTimerTick() {
  const TGuard<TCompactWindow> self(this);
  Hide();
  // Hiding can free the window through its handlers, so the timer and the toolbar are touched only
  // if it survived.
  if (!self) return;
  FHideTimer->SetEnabled(false);
  if (FVadToolBar) FVadToolBar->CompactWindowClosed();
}

}  // namespace vad_toolbar

using vad_toolbar::TCompactWindow;

KES_PUBLISHED_CPP(TCompactWindow) {}
