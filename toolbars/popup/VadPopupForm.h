#pragma once
// What the family's small popup windows share: a panel with a gradient face
// and a grey frame, and a borderless stay-on-top form around it that hides
// (through a 1 ms timer) once it loses activation, keeps the owning form's
// caption active meanwhile, and sizes itself from its panel.
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "toolbarbase/VadToolBarAppearance.h"

namespace vad_toolbar {

class TVadCustomToolBar;

class TPopupPanelBase : public TCustomPanel {
  KES_CLASS(TPopupPanelBase, TCustomPanel)

 public:
  TPopupPanelBase(TComponent* AOwner, int Margin);

  TColor ColorTo() const { return FColorTo; }
  void SetColorTo(TColor Value) { FColorTo = Value; }
  TGradientDirection GradientDirection() const { return FGradientDirection; }
  void SetGradientDirection(TGradientDirection Value) { FGradientDirection = Value; }
  TColor WindowBorderColor() const { return FWindowBorderColor; }
  void SetWindowBorderColor(TColor Value) { FWindowBorderColor = Value; }
  int MarginX() const { return FMarginX; }
  int MarginY() const { return FMarginY; }
  // The height its window is given.
  virtual int GetPanelHeight() const { return Height(); }
  // Called when its window hides.
  virtual void WindowHidden() {}

 protected:
  void Paint() override;

  TComponent* FOwner;
  int FMarginX, FMarginY;

 private:
  TColor FColorTo = clNone;
  TGradientDirection FGradientDirection = gdHorizontal;
  TColor FWindowBorderColor = TColor(0x808080);
};

class TPopupPanelForm : public TCustomForm {
  KES_CLASS(TPopupPanelForm, TCustomForm)

 public:
  explicit TPopupPanelForm(TComponent* AOwner);

  // Borderless, stay-on-top, hidden, 10 x 10, no scrolling: as every user sets it up.
  void SetUpAsPopup(int AWidth = 10, int AHeight = 10);
  bool HideOnDeActivate() const { return FHideOnDeActivate; }
  void SetHideOnDeActivate(bool Value) { FHideOnDeActivate = Value; }
  TTimer* HideTimer() const { return FHideTimer; }
  TVadCustomToolBar* VadToolBar() const { return FVadToolBar; }
  void SetVadToolBar(TVadCustomToolBar* Value) { FVadToolBar = Value; }
  TPopupPanelBase* Panel() const { return FPanel; }
  // Height from the panel's GetPanelHeight, width the panel's.
  void SetWindowSize();
  // Hides (through Hide), stops the timer, then OnDeActivateHide.
  void HideTimerTick();

  TNotifyEvent OnDeActivateHide;

 protected:
  void WndProc(TMessage& Message) override;
  void SetPanel(TPopupPanelBase* Value) { FPanel = Value; }
  virtual void HideWindow() { Hide(); }

  TComponent* FOwner;

 private:
  void WMActivate(bool Active);
  HWND CaptionWindow() const;

  bool FHideOnDeActivate = true;
  TTimer* FHideTimer;
  TVadCustomToolBar* FVadToolBar = nullptr;
  TPopupPanelBase* FPanel = nullptr;
};

// DrawText of a caption on the canvas, and the width it measures on one line in the font.
void DrawCaption(TCanvas& Canvas, const String& Text, TRect R, UINT Flags);
int CaptionWidth(TFont* Font, const String& Text);

// The screen's work area, and the bounds of the monitor nearest a point (the screen without monitors).
TRect PopupWorkArea();
TRect NearestMonitorBounds(TPoint P);
// A popup of the given size opened at At (screen coordinates): lifted to end
// 2 pixels above the work area's bottom, and moved to end at AnchorLeft when
// it would pass the work area's right.
TPoint PlacePopupBeside(TPoint At, int AnchorLeft, int Width, int Height);

}  // namespace vad_toolbar
