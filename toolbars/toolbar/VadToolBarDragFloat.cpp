// Floating a toolbar in a window of its own, closing it, and the timer that
// hides the window while the form it came from is hidden.
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Messages.h"
#include "toolbars/floating/VadFloatingWindow.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

namespace {

constexpr UINT_PTR kFloatingTimer = 500;
constexpr UINT kFloatingTimerInterval = 40;

}  // namespace

void TVadCustomToolBar::CreateFloatingWindow(int X, int Y, bool UsePoint) {
  if (OnRibbonPage() || InCompactWindow() || FFloatingWindow || FToolBarState == tsFloating) return;
  // Taken before the toolbar leaves: a toolbar never docked floats from its own form.
  FParentForm = GetToolBarForm();
  auto* Window = new TFloatingWindow(FOwner);
  Window->SetBorderStyle(bsNone);
  Window->SetFormStyle(fsStayOnTop);
  Window->SetPosition(poDesigned);
  Window->SetBorderWidth(FCurrentToolBarStyler->FloatingWindowBorderWidth());
  Window->SetBorderColor(FCurrentToolBarStyler->FloatingWindowBorderColor());
  const TColor To = FCurrentToolBarStyler->Color()->ColorTo();
  Window->SetColor(To == clNone ? FCurrentToolBarStyler->Color()->Color() : To);
  POINT At{X, Y};
  if (!UsePoint) GetCursorPos(At);
  FFloatingWindow = Window;
  Window->FreeNotification(this);
  if (FParentForm) FParentForm->FreeNotification(this);
  FSizeAtDock = GetSizeAtDock(true);
  RestoreHiddenControls();
  SetParent(Window);
  Window->SetVadCustomToolBar(this);
  Window->SetWindowSize();
  Window->SetBounds(At.x, At.y, Window->Width(), Window->Height());
  if ((FParentForm && !FParentForm->Visible()) || Window->Visible()) {
    Window->Hide();
    FAutoHiding = true;
  } else {
    Window->Show();
  }
  FTimerID = SetTimer(Handle(), kFloatingTimer, kFloatingTimerInterval, nullptr);
}

void TVadCustomToolBar::SetToolBarFloating(TPoint Point) {
  if (FToolBarState == tsFloating || FFloatingWindow) {
    if (FFloatingWindow)
      FFloatingWindow->SetBounds(Point.X, Point.Y, FFloatingWindow->Width(), FFloatingWindow->Height());
    return;
  }
  CreateFloatingWindow(Point.X, Point.Y, true);
}

void TVadCustomToolBar::CloseFloating() {
  if (FToolBarState != tsFloating) return;
  if (FAutoDockOnClose && FLastDockControl) {
    SetParent(FLastDockControl);
    FreeFloatingWindow();
    return;
  }
  if (FFloatingWindow) FFloatingWindow->Hide();
  SetVisible(false);
  if (OnClose) OnClose(this);
}

// The window goes once the message being handled is done: it may be the
// window whose message is running.
void TVadCustomToolBar::FreeFloatingWindow() {
  if (FTimerID && HandleAllocated()) KillTimer(Handle(), FTimerID);
  FTimerID = 0;
  FAutoHiding = false;
  if (!FFloatingWindow) return;
  TFloatingWindow* Window = FFloatingWindow;
  FFloatingWindow = nullptr;
  Window->RemoveFreeNotification(this);
  Window->SetVadCustomToolBar(nullptr);
  Window->Hide();
  Window->Release();
}

// The window shows and hides with its toolbar; a shown one follows its form again.
void TVadCustomToolBar::FloatingVisibilityChanged() {
  if (FToolBarState != tsFloating || !FFloatingWindow) return;
  FAutoHiding = Visible();
  FFloatingWindow->SetVisible(Visible());
}

void TVadCustomToolBar::FloatingTimer(const TMessage& Message) {
  if (Message.Msg == WM_DESTROY) {
    if (FTimerID) KillTimer(Handle(), FTimerID);
    FTimerID = 0;
    return;
  }
  if (Message.Msg != WM_TIMER || Message.WParam != kFloatingTimer || !FParentForm || !FFloatingWindow) return;
  if (!FParentForm->Visible() && FFloatingWindow->Visible()) {
    FFloatingWindow->Hide();
    FAutoHiding = true;
  } else if (FParentForm->Visible() && !FFloatingWindow->Visible() && FAutoHiding) {
    FAutoHiding = false;
    FFloatingWindow->Show();
  }
}

}  // namespace vad_toolbar
