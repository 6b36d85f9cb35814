// The drag of a toolbar under the mouse capture: along its row, into another
// row, out of its dock panel into a floating window, into another dock panel,
// and the floating window moved about.
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/win/InputQueue.h"
#include "platform/win/MessageLoop.h"
#include "toolbars/dock/VadDockPanel.h"
#include "toolbars/floating/VadFloatingWindow.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"

namespace vad_toolbar {

namespace {

// How far beyond its dock panel the pointer must go before the toolbar floats.
constexpr int kLeaveMargin = 26;
// A dock panel catches a dragged toolbar this far inside the form.
constexpr int kCatchMargin = 15;

// The rounded corners take the background of their new place.
void InvalidateSquare(HWND Window, int Left, int Top, int Size) {
  const RECT R{Left, Top, Left + Size, Top + Size};
  InvalidateRect(Window, &R, FALSE);
}

}  // namespace

void TVadCustomToolBar::TrackDrag(TShiftState /*Shift*/, int X, int Y) {
  CollectDockTargets();
  FData->FOldMouseX = X;
  FData->FOldMouseY = Y;
  const HWND Window = Handle();
  SetCapture(Window);
  FData->FDragging = true;
  MSG Msg;
  while (GetCapture() == Window) {
    const BOOL Got = GetMessage(Msg, nullptr, 0, 0);
    if (Got == 0) {
      PostQuitMessage(static_cast<int>(Msg.wParam));
      break;
    }
    if (Got < 0) break;
    if (Msg.message == WM_MOUSEMOVE) {
      // Where the pointer was for this move: moves queued together each keep their own place.
      const TPoint P = ScreenToClient(TPoint(Msg.pt.x, Msg.pt.y));
      DragMove(P.X, P.Y);
    } else if (Msg.message == WM_LBUTTONUP) {
      break;
    } else {
      TranslateMessage(Msg);
      DispatchMessage(Msg);
    }
  }
  StopDrag();
}

void TVadCustomToolBar::StopDrag() {
  if (Screen && Screen->Cursor() == crSizeAll) Screen->SetCursor(crDefault);
  FData->FDragging = false;
  if (HandleAllocated() && GetCapture() == Handle()) ReleaseCapture();
  FData->FDockList.clear();
}

bool TVadCustomToolBar::CanDockTo(TVadDockPanel* Panel) const {
  if (!Panel || !FData->FDockableTo.Contains(Panel->Align())) return false;
  const bool Locked =
      Panel->LockHeight() && !Panel->ComponentState().Contains(csDesigning) && Panel->PropertiesLoaded();
  return !Locked || Panel->FindAllowedRow(const_cast<TVadCustomToolBar*>(this)) >= 0;
}

void TVadCustomToolBar::CollectDockTargets() {
  FData->FDockList.clear();
  auto* Last = dynamic_cast<TVadDockPanel*>(FData->FLastDockControl);
  if (FData->FDockMode == dmParentDockPanelOnly && Last) {
    ExamineDockTarget(Last);
  } else if (FData->FDockMode == dmAllParentDockPanels && Last) {
    ExamineDockTarget(Last->Parent() ? static_cast<TControl*>(Last->Parent()) : GetParentForm(Last));
  } else if (Last) {
    ExamineDockTarget(GetParentForm(Last));
  } else {
    // Never docked: the form the toolbar floated from, or the one it sits on.
    ExamineDockTarget(FData->FParentForm ? FData->FParentForm : GetToolBarForm());
  }
  ReadDockTargetRects();
}

void TVadCustomToolBar::ExamineDockTarget(TControl* Control) {
  if (!Control || Control == this || ContainsControl(Control) || !Control->Showing()) return;
  if (auto* Panel = dynamic_cast<TVadDockPanel*>(Control)) {
    if (CanDockTo(Panel)) FData->FDockList.push_back({Panel, TRect()});
    return;
  }
  auto* Windowed = dynamic_cast<TWinControl*>(Control);
  if (!Windowed) return;
  for (int I = 0; I < Windowed->ControlCount(); ++I) {
    TControl* Child = Windowed->Controls(I);
    if (!dynamic_cast<TWinControl*>(Child)) continue;
    if (FData->FDockMode == dmAll || dynamic_cast<TVadDockPanel*>(Child)) ExamineDockTarget(Child);
  }
}

// Each panel's screen rectangle, widened on its inner side.
void TVadCustomToolBar::ReadDockTargetRects() {
  for (TDockTarget& T : FData->FDockList) {
    RECT R{};
    GetWindowRect(T.Panel->Handle(), &R);
    T.Rect = TRect(R.left, R.top, R.right, R.bottom);
    switch (T.Panel->Align()) {
      case daLeft: T.Rect.Right += kCatchMargin; break;
      case daTop: T.Rect.Bottom += kCatchMargin; break;
      case daRight: T.Rect.Left -= kCatchMargin; break;
      case daBottom: T.Rect.Top -= kCatchMargin; break;
    }
  }
}

void TVadCustomToolBar::DragMove(int X, int Y) {
  if (!FData->FDragging) return;
  const TPoint Cursor = ClientToScreen(TPoint(X, Y));
  bool Leave = false;
  if (FData->FToolBarState == tsFloating && FData->FFloatingWindow) {
    // The grab point stays under the pointer.
    FData->FFloatingWindow->SetBounds(FData->FFloatingWindow->Left() + X - FData->FOldMouseX,
                                      FData->FFloatingWindow->Top() + Y - FData->FOldMouseY,
                                      FData->FFloatingWindow->Width(), FData->FFloatingWindow->Height());
  } else if (FData->FToolBarState == tsDocked && FData->FCurrentDockControl) {
    Leave = DragAlongDock(X, Y);
  }
  if (!FData->FAllowFloating) Leave = false;
  if (!Leave && FData->FToolBarState != tsFloating) return;
  if (DockAtPoint(Cursor) || FData->FToolBarState == tsFloating) return;
  bool Allow = true;
  if (OnCanFloat) OnCanFloat(this, Allow);
  if (!Allow) return;
  CreateFloatingWindow(Cursor.X, Cursor.Y, true);
  ReadDockTargetRects();
}

// Moves a docked toolbar with the pointer; true once it has gone far enough
// beyond its dock panel to leave it.
bool TVadCustomToolBar::DragAlongDock(int X, int Y) {
  const TWinControl& Panel = *FData->FCurrentDockControl;
  const int OldRow = FData->FRow;
  bool Leave = false;
  if (IsHorizontalToolBar()) {
    const int OldLeft = Left();
    const int NewLeft = Left() + X - FData->FOldMouseX;
    SetLeft(NewLeft);
    if (Y > Height()) SetTop(Top() + Y - Height());
    else if (Y < 0) SetTop(Top() + Y);
    if (Y != Top() && FData->FRow == OldRow)
      Leave = (Y > Height() && Top() + Y > Panel.Height() + kLeaveMargin) || (Y < 0 && Top() + Y < -kLeaveMargin);
    if (Left() != NewLeft && !Leave)
      Leave = (NewLeft > Width() && NewLeft > Panel.Width() + kLeaveMargin) || (X < 0 && OldLeft + X < -kLeaveMargin);
    InvalidateSquare(Handle(), Width() - 2, 0, 2);
    InvalidateSquare(Handle(), Width() - 2, Height() - 2, 2);
  } else {
    const int NewTop = Top() + Y - FData->FOldMouseY;
    SetTop(NewTop);
    if (X > Width()) SetLeft(Left() + X - Width());
    else if (X < 0) SetLeft(Left() + X);
    if (X != Left() && FData->FRow == OldRow)
      Leave = (X > Width() && Left() + X > Panel.Width() + kLeaveMargin) || (X < 0 && Left() + X < -kLeaveMargin);
    if (Top() != NewTop && !Leave)
      Leave = (NewTop > Height() && NewTop > Panel.Height() + kLeaveMargin) || NewTop < -kLeaveMargin;
    InvalidateSquare(Handle(), 0, Height() - 3, 3);
    InvalidateSquare(Handle(), Width() - 3, Height() - 3, 3);
  }
  return Leave;
}

bool TVadCustomToolBar::DockAtPoint(TPoint At) {
  for (const TDockTarget& T : FData->FDockList) {
    if (!PtInRect(T.Rect, At) || T.Panel == Parent()) continue;
    SetParent(T.Panel);
    FData->FOldMouseX = 1;
    FreeFloatingWindow();
    return true;
  }
  return false;
}

}  // namespace vad_toolbar
