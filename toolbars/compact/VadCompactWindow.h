#pragma once
// The popup a compact toolbar drops under its compact button: a borderless,
// stay-on-top window with a shadow and cut corners holding the toolbar's
// clone. It hides one timer tick after it loses the activation.
#include <memory>

#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "toolbars/toolbar/VadToolBarHost.h"

namespace vad_toolbar {

class TVadCustomToolBar;
class TVadGlowButton;

class TCompactWindow : public TCustomForm, public IVadToolBarHost {
  KES_CLASS(TCompactWindow, TCustomForm)

 public:
  explicit TCompactWindow(TComponent* AOwner);
  ~TCompactWindow() override;

  TToolBarHostKind ToolBarHostKind() const override { return hkCompactWindow; }
  // The clone shown in the window.
  TVadCustomToolBar* VadToolBar() const { return FVadToolBar; }
  void SetVadToolBar(TVadCustomToolBar* Value);
  TVadGlowButton* DropDownButton() const { return FDropDownButton; }
  void SetDropDownButton(TVadGlowButton* Value);
  bool HideOnDeActivate() const { return FHideOnDeActivate; }
  void SetHideOnDeActivate(bool Value) { FHideOnDeActivate = Value; }
  TTimer* HideTimer() const { return FHideTimer.get(); }
  TComponent* CompactOwner() const { return FOwner; }
  // The toolbar's size and one pixel around it, in the styler's colour.
  void SetWindowSize();
  // Corners cut by a 4 x 4 ellipse.
  void SetRoundRegion();
  bool CanHideOnDeactivate();
  void HideTimerTick();

 protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void DoHide() override;
  void Dispatch(TMessage& Message) override;
  void WMActivate(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void Activated();
  void Deactivated();
  bool CloneMenuDroppedDown() const;

  TVadCustomToolBar* FVadToolBar = nullptr;
  bool FHideOnDeActivate = true;
  TComponent* FOwner = nullptr;
  std::unique_ptr<TTimer> FHideTimer;
  TVadGlowButton* FDropDownButton = nullptr;
};

}  // namespace vad_toolbar
