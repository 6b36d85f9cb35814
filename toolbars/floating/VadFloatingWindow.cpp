// The floating window's life, size, frame and closing.
#include "toolbars/floating/VadFloatingWindow.h"

#include "platform/classes/Published.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

TFloatingWindow::TFloatingWindow(TComponent* AOwner) : TCustomForm(AOwner), FOwner(AOwner) {
  FOldCursor = Cursor();
}

TFloatingWindow::~TFloatingWindow() {
  // Freed with its window as the class library frees children, but before the
  // window is half gone, so the toolbar can still read where it stood.
  TVadCustomToolBar* ToolBar = FVadCustomToolBar;
  FVadCustomToolBar = nullptr;
  if (ToolBar && ToolBar->Parent() == this) delete ToolBar;
}

void TFloatingWindow::SetVadCustomToolBar(TVadCustomToolBar* Value) {
  if (FVadCustomToolBar) FVadCustomToolBar->RemoveFreeNotification(this);
  FVadCustomToolBar = Value;
  if (Value) Value->FreeNotification(this);
}

void TFloatingWindow::Notification(TComponent* AComponent, TOperation Operation) {
  Inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FVadCustomToolBar) FVadCustomToolBar = nullptr;
}

void TFloatingWindow::SetBorderWidth(int Value) {
  if (Value == FBorderWidth) return;
  FBorderWidth = Value;
  SetWindowSize();
}

void TFloatingWindow::SetWindowSize() {
  if (!FVadCustomToolBar) return;
  const int Frame = 2 * FBorderWidth + 2;
  SetBounds(Left(), Top(), FVadCustomToolBar->Width() + Frame, FVadCustomToolBar->Height() + Frame);
  FVadCustomToolBar->SetBounds(FBorderWidth + 1, FBorderWidth + 1, FVadCustomToolBar->Width(),
                               FVadCustomToolBar->Height());
  Invalidate();
}

void TFloatingWindow::Paint() {
  Inherited::Paint();
  if (FBorderColor == clNone) return;
  TCanvas& C = *Canvas();
  C.Pen()->SetColor(FBorderColor);
  C.Pen()->SetWidth(FBorderWidth);
  C.Brush()->SetColor(Color());
  C.Rectangle(1, 1, Width(), Height());
  const int B = FBorderWidth;
  for (const TPoint P : {TPoint(B, B), TPoint(Width() - B - 1, B), TPoint(B, Height() - B - 1),
                         TPoint(Width() - B - 1, Height() - B - 1)})
    C.SetPixels(P.X, P.Y, FBorderColor);
}

void TFloatingWindow::WMClose(TMessage& Message) {
  Inherited::WMClose(Message);
  if (FVadCustomToolBar) FVadCustomToolBar->SetVisible(false);
}

}  // namespace vad_toolbar

using vad_toolbar::TFloatingWindow;

KES_PUBLISHED_CPP(TFloatingWindow) {}
