// Dragging an edge of the floating window: each step past a threshold takes
// a toolbar row away (wider) or adds one (taller); moving back undoes a step
// once the pointer is inside the size the undone layout needs.
#include "platform/rtl/Guard.h"
#include "toolbars/floating/VadFloatingWindow.h"
#include "toolbars/hosts/VadAbstractToolBar.h"

namespace vad_toolbar {

namespace {

// Serves both as the width of the edge strip that can be grabbed and as the distance the first
// step of a drag must exceed.
constexpr int kBand = 5;

bool InBand(int pos, int extent) { return (pos >= 0 && pos <= kBand) || (pos >= extent - kBand && pos <= extent); }

}  // namespace

// The reference point is put on the edge itself, not where the pointer went down, so a press at
// 102 in a window 106 wide measures from 106. In a corner the first matching test wins: right,
// bottom, left, then top.
void TFloatingWindow::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  const TGuard<TFloatingWindow> self(this);
  Inherited::MouseDown(button, shift, x, y);
  if (!self) return;
  if (button != mbLeft) return;
  if (x >= Width() - kBand && x <= Width()) {
    FResizingClip = rcRight;
    FMouseX = Width();
    FMouseY = y;
  } else if (y >= Height() - kBand && y <= Height()) {
    FResizingClip = rcBottom;
    FMouseX = x;
    FMouseY = Height();
  } else if (x >= 0 && x <= kBand) {
    FResizingClip = rcLeft;
    FMouseX = 0;
    FMouseY = y;
  } else if (y >= 0 && y <= kBand) {
    FResizingClip = rcTop;
    FMouseX = x;
    FMouseY = 0;
  } else {
    return;
  }
  FResizing = true;
  FResizingDir = 0;
}

void TFloatingWindow::MouseMove(TShiftState shift, int x, int y) {
  // The inherited call runs user handlers that may free the window, so the guard is checked before
  // any field is read.
  const TGuard<TFloatingWindow> self(this);
  Inherited::MouseMove(shift, x, y);
  if (!self) return;
  UpdateEdgeCursor(x, y);
  if (!shift.Contains(ssLeft) || !FResizing || !FVadCustomToolBar) return;
  // Undoing is tried only when no further step was taken and an earlier one has fixed the
  // direction.
  if (!StepRows(x, y) && FResizingDir != 0) UndoStep(x, y);
}

void TFloatingWindow::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  const TGuard<TFloatingWindow> self(this);
  Inherited::MouseUp(button, shift, x, y);
  if (!self) return;
  if (!FResizing) return;
  FResizing = false;
  FResizingDir = 0;
  FMouseX = 0;
  FMouseY = 0;
}

void TFloatingWindow::UpdateEdgeCursor(int x, int y) {
  TCursor wanted = FOldCursor;
  if (InBand(x, Width())) wanted = crSizeWE;
  else if (InBand(y, Height())) wanted = crSizeNS;
  if (Cursor() != wanted) SetCursor(wanted);
}

// Direction 1 moves the edge outwards: fewer rows across the width, more
// rows down the height.
bool TFloatingWindow::StepRows(int x, int y) {
  const bool across = FResizingClip == rcLeft || FResizingClip == rcRight;
  const int d = across ? x - FMouseX : y - FMouseY;
  const int outwards = FResizingClip == rcLeft || FResizingClip == rcTop ? -d : d;
  // The first step has to go more than 5 pixels, later ones in the same direction at least 3. Once
  // a direction is set, StepRows ignores the opposite one until the next press; going back is left
  // to UndoStep.
  const auto passes = [this](int along) { return FResizingDir == 0 ? along > kBand : along >= 3; };
  int dir = 0;
  if (FResizingDir != 2 && passes(outwards)) dir = 1;
  else if (FResizingDir != 1 && passes(-outwards)) dir = 2;
  if (dir == 0) return false;
  FResizingDir = dir;
  const int change = (dir == 1) == across ? -1 : 1;
  ApplyRows(FVadCustomToolBar->FloatingRows() + change);
  return true;
}

void TFloatingWindow::UndoStep(int x, int y) {
  const bool across = FResizingClip == rcLeft || FResizingClip == rcRight;
  // Undoing direction 1 adds a row across the width and takes one down the height.
  const int target = FVadCustomToolBar->FloatingRows() + ((FResizingDir == 1) == across ? 1 : -1);
  int w = 0, h = 0;
  if (!FVadCustomToolBar->GetFloatingSizeForRows(target, w, h)) return;
  const bool shrinks = across ? target > FVadCustomToolBar->FloatingRows() : target < FVadCustomToolBar->FloatingRows();
  const int pos = across ? x : y;
  // For a right edge with a border of 2 and a layout 200 wide, needed is 204, and a shrinking undo
  // waits until the pointer is at 204 or less.
  const int needed = 2 * FBorderWidth + (across ? w : h) + (!across && shrinks ? 2 : 0);
  bool inside;
  if (FResizingClip == rcRight || FResizingClip == rcBottom) inside = shrinks ? pos <= needed : pos >= needed;
  else {
    // The left and top edges move while the opposite one stands still, so the limit counts from
    // there: a window 306 wide with needed 204 gives 102, and a shrinking undo needs a position of
    // 102 or more.
    const int limit = (across ? Width() : Height()) - needed;
    inside = shrinks ? pos >= limit : pos <= limit;
  }
  if (inside) ApplyRows(target);
}

// Changes the row count and then sets the reference point on the edge's new place, so the next
// step is measured from there.
void TFloatingWindow::ApplyRows(int rows) {
  const int oldWidth = Width(), oldHeight = Height();
  const int oldRows = FVadCustomToolBar->FloatingRows();
  FVadCustomToolBar->SetFloatingRows(rows);
  switch (FResizingClip) {
    case rcLeft:
      // Keeps the right edge where it was: shrinking from 306 to 206 moves the window 100 to the
      // right. The top edge is handled likewise.
      SetLeft(Left() + oldWidth - Width());
      FMouseX = 0;
      break;
    case rcRight: FMouseX = Width(); break;
    case rcTop:
      SetTop(Top() + oldHeight - Height());
      FMouseY = 0;
      break;
    case rcBottom: FMouseY = Height(); break;
  }
  if (FVadCustomToolBar->FloatingRows() != oldRows) Invalidate();
}

}  // namespace vad_toolbar
