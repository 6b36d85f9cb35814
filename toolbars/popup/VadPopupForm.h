#pragma once
// What the family's small popup windows share: a panel with a gradient face
// and a grey frame, and a borderless stay-on-top form around it that hides
// (through a 1 ms timer) once it loses activation, keeps the owning form's
// caption active meanwhile, and sizes itself from its panel.
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "toolbarbase/VadToolBarAppearance.h"

namespace vad_toolbar {

class TVadAbstractToolBar;

class TPopupPanelBase : public TCustomPanel {
  KES_CLASS(TPopupPanelBase, TCustomPanel)

 public:
  TPopupPanelBase(TComponent* owner, int margin);

  TColor ColorTo() const { return FColorTo; }
  void SetColorTo(TColor value) { FColorTo = value; }
  TGradientDirection GradientDirection() const { return FGradientDirection; }
  void SetGradientDirection(TGradientDirection value) { FGradientDirection = value; }
  TColor WindowBorderColor() const { return FWindowBorderColor; }
  void SetWindowBorderColor(TColor value) { FWindowBorderColor = value; }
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
  explicit TPopupPanelForm(TComponent* owner);

  // Borderless, stay-on-top, hidden, 10 x 10, no scrolling: as every user sets it up.
  void SetUpAsPopup(int width = 10, int height = 10);
  bool HideOnDeActivate() const { return FHideOnDeActivate; }
  void SetHideOnDeActivate(bool value) { FHideOnDeActivate = value; }
  TTimer* HideTimer() const { return FHideTimer; }
  TVadAbstractToolBar* VadToolBar() const { return FVadToolBar; }
  void SetVadToolBar(TVadAbstractToolBar* value) { FVadToolBar = value; }
  TPopupPanelBase* Panel() const { return FPanel; }
  // Height from the panel's GetPanelHeight, width the panel's.
  void SetWindowSize();
  // Hides (through Hide), stops the timer, then OnDeActivateHide.
  void HideTimerTick();

  TNotifyEvent OnDeActivateHide;

 protected:
  void WndProc(TMessage& message) override;
  void SetPanel(TPopupPanelBase* value) { FPanel = value; }
  virtual void HideWindow() { Hide(); }

  TComponent* FOwner;

 private:
  void WMActivate(bool active);
  HWND CaptionWindow() const;

  bool FHideOnDeActivate = true;
  TTimer* FHideTimer;
  TVadAbstractToolBar* FVadToolBar = nullptr;
  TPopupPanelBase* FPanel = nullptr;
};

// DrawText of a caption on the canvas, and the width it measures on one line in the font.
void DrawCaption(TCanvas& canvas, const String& text, TRect r, UINT flags);
int CaptionWidth(TFont* font, const String& text);

// The screen's work area, and the bounds of the monitor nearest a point (the screen without monitors).
TRect PopupWorkArea();
TRect NearestMonitorBounds(TPoint p);
// A popup of the given size opened at `at` (screen coordinates): lifted to end
// 2 pixels above the work area's bottom, and moved to end at `anchorLeft` when
// it would pass the work area's right.
TPoint PlacePopupBeside(TPoint at, int anchorLeft, int width, int height);

}  // namespace vad_toolbar
