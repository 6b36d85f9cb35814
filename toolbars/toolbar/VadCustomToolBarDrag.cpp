// The drag of a toolbar under the mouse capture: along its row, into another
// row, out of its dock panel into a floating window, into another dock panel,
// and the floating window moved about.
#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/win/InputQueue.h"
#include "platform/win/MessageLoop.h"
#include "toolbars/floating/VadFloatingWindow.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar {

namespace {

using TDockTarget = TVadCustomToolBar::TDockTarget;

// How far beyond its dock panel the pointer must go before the toolbar floats.
constexpr int kLeaveMargin = 26;
// A dock panel catches a dragged toolbar this far inside the form.
constexpr int kCatchMargin = 15;

// The dock site a dragged toolbar may drop into, when control is one.
IVadToolBarDockSite* DragDockSite(TControl* control) {
  auto* site = dynamic_cast<IVadToolBarDockSite*>(control);
  return site && site->CatchesDraggedToolBars() ? site : nullptr;
}

// The rounded corners take the background of their new place.
void InvalidateSquare(HWND window, int left, int top, int size) {
  const RECT r{left, top, left + size, top + size};
  InvalidateRect(window, &r, FALSE);
}

void ExamineDockTarget(TVadCustomToolBar& toolBar, TToolBarFields& f, TControl* control) {
  if (!control || control == &toolBar || toolBar.ContainsControl(control) || !control->Showing()) return;
  auto* windowed = dynamic_cast<TWinControl*>(control);
  if (IVadToolBarDockSite* site = DragDockSite(control)) {
    if (windowed && toolBar.CanDockTo(site)) f.FDockList.push_back({TGuard<TWinControl>(windowed), site, TRect()});
    return;
  }
  if (!windowed) return;
  for (int i = 0; i < windowed->ControlCount(); ++i) {
    TControl* child = windowed->Controls(i);
    if (!dynamic_cast<TWinControl*>(child)) continue;
    if (f.FDockMode == dmAll || DragDockSite(child)) ExamineDockTarget(toolBar, f, child);
  }
}

// Each panel's screen rectangle, widened on its inner side.
void ReadDockTargetRects(TToolBarFields& f) {
  for (TDockTarget& t : f.FDockList) {
    if (!t.Panel) continue;
    RECT r{};
    GetWindowRect(t.Panel->Handle(), &r);
    t.Rect = TRect(r.left, r.top, r.right, r.bottom);
    switch (t.Site->DockAlign()) {
      case daLeft: t.Rect.Right += kCatchMargin; break;
      case daTop: t.Rect.Bottom += kCatchMargin; break;
      case daRight: t.Rect.Left -= kCatchMargin; break;
      case daBottom: t.Rect.Top -= kCatchMargin; break;
    }
  }
}

void CollectDockTargets(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  f.FDockList.clear();
  TWinControl* last = DragDockSite(f.FLastDockControl) ? f.FLastDockControl : nullptr;
  if (f.FDockMode == dmParentDockPanelOnly && last) {
    ExamineDockTarget(toolBar, f, last);
  } else if (f.FDockMode == dmAllParentDockPanels && last) {
    ExamineDockTarget(toolBar, f, last->Parent() ? static_cast<TControl*>(last->Parent()) : GetParentForm(last));
  } else if (last) {
    ExamineDockTarget(toolBar, f, GetParentForm(last));
  } else {
    // Never docked: the form the toolbar floated from, or the one it sits on.
    ExamineDockTarget(toolBar, f, f.FParentForm ? f.FParentForm : toolBar.GetToolBarForm());
  }
  ReadDockTargetRects(f);
}

// Moves a docked toolbar with the pointer; true once it has gone far enough
// beyond its dock panel to leave it. A move into another row resizes the panel,
// whose handlers may free the toolbar or the panel: false then, nothing touched.
bool DragAlongDock(TVadCustomToolBar& toolBar, TToolBarFields& f, int x, int y) {
  const TWinControl& panel = *f.FCurrentDockControl;
  const TLives lives(&toolBar);
  const int oldRow = f.FRow;
  bool leave = false;
  if (toolBar.IsHorizontalToolBar()) {
    const int oldLeft = toolBar.Left();
    const int newLeft = toolBar.Left() + x - f.FOldMouseX;
    toolBar.SetLeft(newLeft);
    if (!lives) return false;
    if (y > toolBar.Height()) toolBar.SetTop(toolBar.Top() + y - toolBar.Height());
    else if (y < 0) toolBar.SetTop(toolBar.Top() + y);
    if (!lives) return false;
    if (y != toolBar.Top() && f.FRow == oldRow)
      leave = (y > toolBar.Height() && toolBar.Top() + y > panel.Height() + kLeaveMargin) ||
              (y < 0 && toolBar.Top() + y < -kLeaveMargin);
    if (toolBar.Left() != newLeft && !leave)
      leave = (newLeft > toolBar.Width() && newLeft > panel.Width() + kLeaveMargin) ||
              (x < 0 && oldLeft + x < -kLeaveMargin);
    InvalidateSquare(toolBar.Handle(), toolBar.Width() - 2, 0, 2);
    InvalidateSquare(toolBar.Handle(), toolBar.Width() - 2, toolBar.Height() - 2, 2);
  } else {
    const int newTop = toolBar.Top() + y - f.FOldMouseY;
    toolBar.SetTop(newTop);
    if (!lives) return false;
    if (x > toolBar.Width()) toolBar.SetLeft(toolBar.Left() + x - toolBar.Width());
    else if (x < 0) toolBar.SetLeft(toolBar.Left() + x);
    if (!lives) return false;
    if (x != toolBar.Left() && f.FRow == oldRow)
      leave = (x > toolBar.Width() && toolBar.Left() + x > panel.Width() + kLeaveMargin) ||
              (x < 0 && toolBar.Left() + x < -kLeaveMargin);
    if (toolBar.Top() != newTop && !leave)
      leave = (newTop > toolBar.Height() && newTop > panel.Height() + kLeaveMargin) || newTop < -kLeaveMargin;
    InvalidateSquare(toolBar.Handle(), 0, toolBar.Height() - 3, 3);
    InvalidateSquare(toolBar.Handle(), toolBar.Width() - 3, toolBar.Height() - 3, 3);
  }
  return leave;
}

bool DockAtPoint(TVadCustomToolBar& toolBar, TToolBarFields& f, TPoint at) {
  for (const TDockTarget& t : f.FDockList) {
    TWinControl* panel = t.Panel.Get();
    if (!panel || !PtInRect(t.Rect, at) || panel == toolBar.Parent()) continue;
    const TGuard<TVadCustomToolBar> self(&toolBar);
    toolBar.SetParent(panel);
    if (!self) return true;
    f.FOldMouseX = 1;
    if (toolBar.Parent() == panel) FreeFloatingWindow(toolBar, f);
    return true;
  }
  return false;
}

// A toolbar freed while it was dragged leaves no capture behind.
void EndDragOfFreed(HWND window) {
  if (GetCapture() == window) ReleaseCapture();
}

}  // namespace

// The loop ends when a handler it runs frees the toolbar or puts it somewhere
// itself: the drag does not undo the handler's move.
void TVadCustomToolBar::TrackDrag(TShiftState /*shift*/, int x, int y) {
  const TGuard<TVadCustomToolBar> self(this);
  CollectDockTargets(*this, *FData);
  FData->FOldMouseX = x;
  FData->FOldMouseY = y;
  FData->FMovedByHandler = false;
  const HWND window = Handle();
  SetCapture(window);
  FData->FDragging = true;
  MSG msg;
  while (GetCapture() == window) {
    BOOL got = 0;
    // Waiting serves calls from other threads and frees what handlers released: the toolbar may go.
    const bool left = Serve([&] { got = GetMessage(msg, nullptr, 0, 0); }, this);
    if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
    if (!left) {
      EndDragOfFreed(window);
      // The message taken goes where it would have gone without the drag.
      if (got > 0) Serve([&] { DispatchMessage(msg); });
      return;
    }
    if (got <= 0 || msg.message == WM_LBUTTONUP) break;
    if (msg.message == WM_MOUSEMOVE) {
      // Where the pointer was for this move: moves queued together each keep their own place.
      const TPoint p = ScreenToClient(TPoint(msg.pt.x, msg.pt.y));
      DragMove(p.X, p.Y);
    } else if (!Serve(
                   [&] {
                     TranslateMessage(msg);
                     DispatchMessage(msg);
                   },
                   this)) {
      return EndDragOfFreed(window);
    }
    // A move may float the toolbar, whose OnCanFloat may free it.
    if (!self) return EndDragOfFreed(window);
    if (FData->FMovedByHandler) break;
  }
  StopDrag();
}

void TVadCustomToolBar::StopDrag() {
  if (Screen && Screen->Cursor() == crSizeAll) Screen->SetCursor(crDefault);
  FData->FDragging = false;
  if (HandleAllocated() && GetCapture() == Handle()) ReleaseCapture();
  FData->FDockList.clear();
}

bool TVadCustomToolBar::CanDockTo(IVadToolBarDockSite* site) const {
  if (!site || !FData->FDockableTo.Contains(site->DockAlign())) return false;
  return site->HasRoomFor(const_cast<TVadCustomToolBar*>(this));
}

void TVadCustomToolBar::DragMove(int x, int y) {
  if (!FData->FDragging) return;
  const TGuard<TVadCustomToolBar> self(this);
  const TPoint cursor = ClientToScreen(TPoint(x, y));
  bool leave = false;
  if (FData->FToolBarState == tsFloating && FData->FFloatingWindow) {
    // The grab point stays under the pointer.
    FData->FFloatingWindow->SetBounds(FData->FFloatingWindow->Left() + x - FData->FOldMouseX,
                                      FData->FFloatingWindow->Top() + y - FData->FOldMouseY,
                                      FData->FFloatingWindow->Width(), FData->FFloatingWindow->Height());
  } else if (FData->FToolBarState == tsDocked && FData->FCurrentDockControl) {
    leave = DragAlongDock(*this, *FData, x, y);
  }
  if (!self) return;
  if (!FData->FAllowFloating) leave = false;
  if (!leave && FData->FToolBarState != tsFloating) return;
  if (DockAtPoint(*this, *FData, cursor) || FData->FToolBarState == tsFloating) return;
  bool allow = true;
  Fire(OnCanFloat, this, allow);
  if (!self || !allow) return;
  CreateFloatingWindow(cursor.X, cursor.Y, true);
  if (self && FData->FDragging) ReadDockTargetRects(*FData);
}

}  // namespace vad_toolbar
