// Dragging an edge of the floating window: each step past a threshold takes
// a toolbar row away (wider) or adds one (taller); moving back undoes a step
// once the pointer is inside the size the undone layout needs.
#include "toolbars/floating/VadFloatingWindow.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

namespace {

constexpr int kBand = 5;

bool InBand(int Pos, int Extent) { return (Pos >= 0 && Pos <= kBand) || (Pos >= Extent - kBand && Pos <= Extent); }

}  // namespace

void TFloatingWindow::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  Inherited::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  if (X >= Width() - kBand && X <= Width()) {
    FResizingClip = rcRight;
    FMouseX = Width();
    FMouseY = Y;
  } else if (Y >= Height() - kBand && Y <= Height()) {
    FResizingClip = rcBottom;
    FMouseX = X;
    FMouseY = Height();
  } else if (X >= 0 && X <= kBand) {
    FResizingClip = rcLeft;
    FMouseX = 0;
    FMouseY = Y;
  } else if (Y >= 0 && Y <= kBand) {
    FResizingClip = rcTop;
    FMouseX = X;
    FMouseY = 0;
  } else {
    return;
  }
  FResizing = true;
  FResizingDir = 0;
}

void TFloatingWindow::MouseMove(TShiftState Shift, int X, int Y) {
  Inherited::MouseMove(Shift, X, Y);
  UpdateEdgeCursor(X, Y);
  if (!Shift.Contains(ssLeft) || !FResizing || !FVadCustomToolBar) return;
  if (!StepRows(X, Y) && FResizingDir != 0) UndoStep(X, Y);
}

void TFloatingWindow::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  Inherited::MouseUp(Button, Shift, X, Y);
  if (!FResizing) return;
  FResizing = false;
  FResizingDir = 0;
  FMouseX = 0;
  FMouseY = 0;
}

void TFloatingWindow::UpdateEdgeCursor(int X, int Y) {
  TCursor Wanted = FOldCursor;
  if (InBand(X, Width())) Wanted = crSizeWE;
  else if (InBand(Y, Height())) Wanted = crSizeNS;
  if (Cursor() != Wanted) SetCursor(Wanted);
}

// Direction 1 moves the edge outwards: fewer rows across the width, more
// rows down the height.
bool TFloatingWindow::StepRows(int X, int Y) {
  const bool Across = FResizingClip == rcLeft || FResizingClip == rcRight;
  const int D = Across ? X - FMouseX : Y - FMouseY;
  const int Outwards = FResizingClip == rcLeft || FResizingClip == rcTop ? -D : D;
  const auto Passes = [this](int Along) { return FResizingDir == 0 ? Along > kBand : Along >= 3; };
  int Dir = 0;
  if (FResizingDir != 2 && Passes(Outwards)) Dir = 1;
  else if (FResizingDir != 1 && Passes(-Outwards)) Dir = 2;
  if (Dir == 0) return false;
  FResizingDir = Dir;
  const int Change = (Dir == 1) == Across ? -1 : 1;
  ApplyRows(FVadCustomToolBar->FloatingRows() + Change);
  return true;
}

void TFloatingWindow::UndoStep(int X, int Y) {
  const bool Across = FResizingClip == rcLeft || FResizingClip == rcRight;
  // Undoing direction 1 adds a row across the width and takes one down the height.
  const int Target = FVadCustomToolBar->FloatingRows() + ((FResizingDir == 1) == Across ? 1 : -1);
  int W = 0, H = 0;
  if (!FVadCustomToolBar->GetFloatingSizeForRows(Target, W, H)) return;
  const bool Shrinks = Across ? Target > FVadCustomToolBar->FloatingRows() : Target < FVadCustomToolBar->FloatingRows();
  const int Pos = Across ? X : Y;
  const int Needed = 2 * FBorderWidth + (Across ? W : H) + (!Across && Shrinks ? 2 : 0);
  bool Inside;
  if (FResizingClip == rcRight || FResizingClip == rcBottom) Inside = Shrinks ? Pos <= Needed : Pos >= Needed;
  else {
    const int Limit = (Across ? Width() : Height()) - Needed;
    Inside = Shrinks ? Pos >= Limit : Pos <= Limit;
  }
  if (Inside) ApplyRows(Target);
}

void TFloatingWindow::ApplyRows(int Rows) {
  const int OldWidth = Width(), OldHeight = Height();
  const int OldRows = FVadCustomToolBar->FloatingRows();
  FVadCustomToolBar->SetFloatingRows(Rows);
  switch (FResizingClip) {
    case rcLeft:
      SetLeft(Left() + OldWidth - Width());
      FMouseX = 0;
      break;
    case rcRight:
      FMouseX = Width();
      break;
    case rcTop:
      SetTop(Top() + OldHeight - Height());
      FMouseY = 0;
      break;
    case rcBottom:
      FMouseY = Height();
      break;
  }
  if (FVadCustomToolBar->FloatingRows() != OldRows) Invalidate();
}

}  // namespace vad_toolbar
