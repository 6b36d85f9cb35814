#pragma once
// The window a torn-off toolbar floats in: a borderless stay-on-top form the
// toolbar fills, framed by a painted border. Dragging one of its edges steps
// the toolbar's number of rows instead of resizing freely.
#include "platform/vcl/forms/Forms.h"
#include "toolbarbase/VadResizingClip.h"
#include "toolbars/toolbar/VadToolBarHost.h"

namespace vad_toolbar {

class TVadCustomToolBar;

class TFloatingWindow : public TCustomForm, public IVadToolBarHost {
  KES_CLASS(TFloatingWindow, TCustomForm)

 public:
  explicit TFloatingWindow(TComponent* AOwner);
  // The toolbar goes with its window, while the window is still whole.
  ~TFloatingWindow() override;

  TToolBarHostKind ToolBarHostKind() const override { return hkFloatingWindow; }
  TVadCustomToolBar* VadCustomToolBar() const { return FVadCustomToolBar; }
  void SetVadCustomToolBar(TVadCustomToolBar* Value);
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int Value);
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor Value) { FBorderColor = Value; }
  TComponent* FloatingOwner() const { return FOwner; }
  // The toolbar's size plus the border on each side and one pixel of gap.
  void SetWindowSize();
  bool Resizing() const { return FResizing; }
  TResizingClip ResizingClip() const { return FResizingClip; }

 protected:
  void Paint() override;
  void WMClose(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  // Edge drags (VadFloatingWindowResize.cpp).
  void UpdateEdgeCursor(int X, int Y);
  bool StepRows(int X, int Y);
  void UndoStep(int X, int Y);
  void ApplyRows(int Rows);

  TVadCustomToolBar* FVadCustomToolBar = nullptr;
  TComponent* FOwner = nullptr;
  int FBorderWidth = 2;
  TColor FBorderColor = TColor(0x6D6D6D);  // RGB 109, 109, 109
  TCursor FOldCursor = crDefault;
  bool FResizing = false;
  TResizingClip FResizingClip = rcLeft;
  int FResizingDir = 0;
  int FMouseX = 0;
  int FMouseY = 0;
};

}  // namespace vad_toolbar
