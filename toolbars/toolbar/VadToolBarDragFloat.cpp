// Floating a toolbar in a window of its own, closing it, and the timer that
// hides the window while the form it came from is hidden.
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Messages.h"
#include "toolbars/floating/VadFloatingWindow.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"

namespace vad_toolbar {

namespace {

constexpr UINT_PTR kFloatingTimer = 500;
constexpr UINT kFloatingTimerInterval = 40;

}  // namespace

void TVadCustomToolBar::CreateFloatingWindow(int X, int Y, bool UsePoint) {
  if (OnRibbonPage() || InCompactWindow() || FData->FFloatingWindow || FData->FToolBarState == tsFloating) return;
  // Taken before the toolbar leaves: a toolbar never docked floats from its own form.
  FData->FParentForm = GetToolBarForm();
  auto* Window = new TFloatingWindow(FData->FOwner);
  Window->SetBorderStyle(bsNone);
  Window->SetFormStyle(fsStayOnTop);
  Window->SetPosition(poDesigned);
  Window->SetBorderWidth(FData->FCurrentToolBarStyler->FloatingWindowBorderWidth());
  Window->SetBorderColor(FData->FCurrentToolBarStyler->FloatingWindowBorderColor());
  const TColor To = FData->FCurrentToolBarStyler->Color()->ColorTo();
  Window->SetColor(To == clNone ? FData->FCurrentToolBarStyler->Color()->Color() : To);
  POINT At{X, Y};
  if (!UsePoint) GetCursorPos(At);
  FData->FFloatingWindow = Window;
  Window->FreeNotification(this);
  if (FData->FParentForm) FData->FParentForm->FreeNotification(this);
  FData->FSizeAtDock = GetSizeAtDock(true);
  RestoreHiddenControls();
  SetParent(Window);
  Window->SetVadCustomToolBar(this);
  Window->SetWindowSize();
  Window->SetBounds(At.x, At.y, Window->Width(), Window->Height());
  if ((FData->FParentForm && !FData->FParentForm->Visible()) || Window->Visible()) {
    Window->Hide();
    FData->FAutoHiding = true;
  } else {
    Window->Show();
  }
  FData->FTimerID = SetTimer(Handle(), kFloatingTimer, kFloatingTimerInterval, nullptr);
}

void TVadCustomToolBar::SetToolBarFloating(TPoint Point) {
  if (FData->FToolBarState == tsFloating || FData->FFloatingWindow) {
    if (FData->FFloatingWindow)
      FData->FFloatingWindow->SetBounds(Point.X, Point.Y, FData->FFloatingWindow->Width(),
                                        FData->FFloatingWindow->Height());
    return;
  }
  CreateFloatingWindow(Point.X, Point.Y, true);
}

void TVadCustomToolBar::CloseFloating() {
  if (FData->FToolBarState != tsFloating) return;
  if (FData->FAutoDockOnClose && FData->FLastDockControl) {
    SetParent(FData->FLastDockControl);
    FreeFloatingWindow();
    return;
  }
  if (FData->FFloatingWindow) FData->FFloatingWindow->Hide();
  SetVisible(false);
  if (OnClose) OnClose(this);
}

// The window goes once the message being handled is done: it may be the
// window whose message is running.
void TVadCustomToolBar::FreeFloatingWindow() {
  if (FData->FTimerID && HandleAllocated()) KillTimer(Handle(), FData->FTimerID);
  FData->FTimerID = 0;
  FData->FAutoHiding = false;
  if (!FData->FFloatingWindow) return;
  TFloatingWindow* Window = FData->FFloatingWindow;
  FData->FFloatingWindow = nullptr;
  Window->RemoveFreeNotification(this);
  Window->SetVadCustomToolBar(nullptr);
  Window->Hide();
  Window->Release();
}

// The window shows and hides with its toolbar; a shown one follows its form again.
void TVadCustomToolBar::FloatingVisibilityChanged() {
  if (FData->FToolBarState != tsFloating || !FData->FFloatingWindow) return;
  FData->FAutoHiding = Visible();
  FData->FFloatingWindow->SetVisible(Visible());
}

void TVadCustomToolBar::FloatingTimer(const TMessage& Message) {
  if (Message.Msg == WM_DESTROY) {
    if (FData->FTimerID) KillTimer(Handle(), FData->FTimerID);
    FData->FTimerID = 0;
    return;
  }
  if (Message.Msg != WM_TIMER || Message.WParam != kFloatingTimer || !FData->FParentForm || !FData->FFloatingWindow)
    return;
  if (!FData->FParentForm->Visible() && FData->FFloatingWindow->Visible()) {
    FData->FFloatingWindow->Hide();
    FData->FAutoHiding = true;
  } else if (FData->FParentForm->Visible() && !FData->FFloatingWindow->Visible() && FData->FAutoHiding) {
    FData->FAutoHiding = false;
    FData->FFloatingWindow->Show();
  }
}

}  // namespace vad_toolbar
