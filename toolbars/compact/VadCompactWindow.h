#pragma once
// The popup a compact toolbar drops under its compact button: a borderless,
// stay-on-top window with a shadow and cut corners holding the toolbar's
// clone. It hides one timer tick after it loses the activation.
#include <memory>

#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "toolbars/hosts/VadToolBarHost.h"

namespace vad_toolbar {

class TVadAbstractToolBar;
class TVadGlowButton;

class TCompactWindow : public TCustomForm, public IVadToolBarHost {
  KES_CLASS(TCompactWindow, TCustomForm)

 public:
  explicit TCompactWindow(TComponent* owner);
  ~TCompactWindow() override;

  TToolBarHostKind ToolBarHostKind() const override { return hkCompactWindow; }
  // The clone shown in the window.
  TVadAbstractToolBar* VadToolBar() const { return FVadToolBar; }
  void SetVadToolBar(TVadAbstractToolBar* value);
  TVadGlowButton* DropDownButton() const { return FDropDownButton; }
  void SetDropDownButton(TVadGlowButton* value);
  bool HideOnDeActivate() const { return FHideOnDeActivate; }
  void SetHideOnDeActivate(bool value) { FHideOnDeActivate = value; }
  TTimer* HideTimer() const { return FHideTimer.get(); }
  TComponent* CompactOwner() const { return FOwner; }
  // The toolbar's size and one pixel around it, in the styler's colour.
  void SetWindowSize();
  // Corners cut by a 4 x 4 ellipse.
  void SetRoundRegion();
  bool CanHideOnDeactivate();
  void HideTimerTick();

 protected:
  void CreateParams(TCreateParams& params) override;
  void Paint() override;
  void DoHide() override;
  void Dispatch(TMessage& message) override;
  void WMActivate(TMessage& message) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void Activated();
  void Deactivated();
  bool CloneMenuDroppedDown() const;

  TVadAbstractToolBar* FVadToolBar = nullptr;
  bool FHideOnDeActivate = true;
  TComponent* FOwner = nullptr;
  std::unique_ptr<TTimer> FHideTimer;
  TVadGlowButton* FDropDownButton = nullptr;
};

}  // namespace vad_toolbar
