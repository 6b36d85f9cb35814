#pragma once
// The window a torn-off toolbar floats in: a borderless stay-on-top form the
// toolbar fills, framed by a painted border. Dragging one of its edges steps
// the toolbar's number of rows instead of resizing freely.
#include "platform/vcl/forms/Forms.h"
#include "toolbarbase/VadResizingClip.h"
#include "toolbars/hosts/VadToolBarHost.h"

namespace vad_toolbar {

class TVadAbstractToolBar;

class TFloatingWindow : public TCustomForm, public IVadToolBarHost {
  KES_CLASS(TFloatingWindow, TCustomForm)

 public:
  explicit TFloatingWindow(TComponent* owner);
  // The toolbar goes with its window, while the window is still whole.
  ~TFloatingWindow() override;

  TToolBarHostKind ToolBarHostKind() const override { return hkFloatingWindow; }
  TVadAbstractToolBar* VadCustomToolBar() const { return FVadCustomToolBar; }
  void SetVadCustomToolBar(TVadAbstractToolBar* value);
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int value);
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor value) { FBorderColor = value; }
  TComponent* FloatingOwner() const { return FOwner; }
  // The toolbar's size plus the border on each side and one pixel of gap.
  void SetWindowSize();
  bool Resizing() const { return FResizing; }
  TResizingClip ResizingClip() const { return FResizingClip; }

 protected:
  void Paint() override;
  void WMClose(TMessage& message) override;
  void Notification(TComponent* component, TOperation operation) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  // Edge drags (VadFloatingWindowResize.cpp).
  void UpdateEdgeCursor(int x, int y);
  bool StepRows(int x, int y);
  void UndoStep(int x, int y);
  void ApplyRows(int rows);

  TVadAbstractToolBar* FVadCustomToolBar = nullptr;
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
