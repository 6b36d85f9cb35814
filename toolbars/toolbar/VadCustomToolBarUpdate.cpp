// Update brackets, the class library's Update and visibility changes, which
// the dock panel follows.
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Messages.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"

namespace vad_toolbar {

void TVadCustomToolBar::BeginUpdate() {
  if (!Visible()) return;
  ++FData->FUpdateCount;
  if (HandleAllocated()) SendMessage(Handle(), WM_SETREDRAW, 0, 0);
}

void TVadCustomToolBar::EndUpdate() {
  if (!Visible()) return;
  if (FData->FUpdateCount > 0) --FData->FUpdateCount;
  if (FData->FUpdateCount > 0) return;
  if (HandleAllocated()) {
    SendMessage(Handle(), WM_SETREDRAW, 1, 0);
    InvalidateRect(Handle(), nullptr, false);
  }
  PositionControls(true);
  FitControls();
}

void TVadCustomToolBar::Update() {
  Inherited::Update();
  if (FData->FToolBarState == tsDocked && FData->FCurrentDock && !ComponentState().Contains(csDesigning)) {
    FData->FCurrentDock->ArrangeRowsIfNeeded();
    FitControls();
  }
  PositionControls(true);
}

// The dock panel hears of a toolbar coming into view before it shows, and of
// one leaving after it is hidden.
void TVadCustomToolBar::CMVisibleChanged(TMessage& message) {
  const bool tell = FData->FToolBarState == tsDocked && FData->FCurrentDock && !ComponentState().Contains(csDesigning);
  if (tell && Visible()) FData->FCurrentDock->UpdateToolBarVisibility(this);
  Inherited::CMVisibleChanged(message);
  if (tell && !Visible()) FData->FCurrentDock->UpdateToolBarVisibility(this);
  FloatingVisibilityChanged(*this, *FData);
}

}  // namespace vad_toolbar
