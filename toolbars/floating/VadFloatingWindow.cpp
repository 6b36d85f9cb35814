// The floating window's life, size, frame and closing.
#include "toolbars/floating/VadFloatingWindow.h"

#include "platform/classes/Published.h"
#include "toolbars/hosts/VadAbstractToolBar.h"

namespace vad_toolbar {

// The cursor is remembered so that UpdateEdgeCursor can put it back when the pointer leaves an
// edge.
TFloatingWindow::TFloatingWindow(TComponent* owner) : TCustomForm(owner), FOwner(owner) { FOldCursor = Cursor(); }

TFloatingWindow::~TFloatingWindow() {
  // Freed with its window as the class library frees children, but before the
  // window is half gone, so the toolbar can still read where it stood.
  TVadAbstractToolBar* toolBar = FVadCustomToolBar;
  // Cleared before the delete, so Notification finds no link to the dying toolbar. A toolbar that
  // has since moved to another parent is left alive.
  FVadCustomToolBar = nullptr;
  if (toolBar && toolBar->Parent() == this) delete toolBar;
}

// The former toolbar is only unlinked, neither freed nor moved. The free notification lets
// Notification clear the pointer if the toolbar goes first.
void TFloatingWindow::SetVadCustomToolBar(TVadAbstractToolBar* value) {
  if (FVadCustomToolBar) FVadCustomToolBar->RemoveFreeNotification(this);
  FVadCustomToolBar = value;
  if (value) value->FreeNotification(this);
}

void TFloatingWindow::Notification(TComponent* component, TOperation operation) {
  Inherited::Notification(component, operation);
  if (operation == opRemove && component == FVadCustomToolBar) FVadCustomToolBar = nullptr;
}

void TFloatingWindow::SetBorderWidth(int value) {
  if (value == FBorderWidth) return;
  FBorderWidth = value;
  SetWindowSize();
}

void TFloatingWindow::SetWindowSize() {
  if (!FVadCustomToolBar) return;
  // With a border of 2 the frame adds 6: a toolbar of 100 by 30 gets a window of 106 by 36 and
  // sits at 3, 3.
  const int frame = 2 * FBorderWidth + 2;
  SetBounds(Left(), Top(), FVadCustomToolBar->Width() + frame, FVadCustomToolBar->Height() + frame);
  FVadCustomToolBar->SetBounds(FBorderWidth + 1, FBorderWidth + 1, FVadCustomToolBar->Width(),
                               FVadCustomToolBar->Height());
  Invalidate();
}

void TFloatingWindow::Paint() {
  Inherited::Paint();
  if (FBorderColor == clNone) return;
  TCanvas& c = *Canvas();
  c.Pen()->SetColor(FBorderColor);
  c.Pen()->SetWidth(FBorderWidth);
  c.Brush()->SetColor(Color());
  c.Rectangle(1, 1, Width(), Height());
  // These four pixels touch the toolbar's corners diagonally: in that 106 by 36 window they lie at
  // x 2 and 103, y 2 and 33.
  const int b = FBorderWidth;
  for (const TPoint p : {TPoint(b, b), TPoint(Width() - b - 1, b), TPoint(b, Height() - b - 1),
                         TPoint(Width() - b - 1, Height() - b - 1)})
    c.SetPixels(p.X, p.Y, FBorderColor);
}

// Closing the window also turns off the toolbar's own Visible, so the two agree.
void TFloatingWindow::WMClose(TMessage& message) {
  Inherited::WMClose(message);
  if (FVadCustomToolBar) FVadCustomToolBar->SetVisible(false);
}

}  // namespace vad_toolbar

using vad_toolbar::TFloatingWindow;

KES_PUBLISHED_CPP(TFloatingWindow) {}
