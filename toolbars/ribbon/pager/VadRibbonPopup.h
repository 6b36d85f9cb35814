#pragma once
// The popup a minimised ribbon shows its active page in: a borderless,
// stay-on-top window holding a clone of the page under the tab row. It hides
// one timer tick after it loses the activation, unless the pager blocks it.
#include <memory>

#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "toolbars/toolbar/VadToolBarCompactHost.h"

namespace vad_toolbar {

class TVadPage;
class TVadToolBarPager;

class TMinimizedRibbonWindow : public TCustomForm, public IVadCompactRibbonPopup {
  KES_CLASS(TMinimizedRibbonWindow, TCustomForm)

 public:
  explicit TMinimizedRibbonWindow(TComponent* owner);
  ~TMinimizedRibbonWindow() override;

  TVadToolBarPager* VadToolBarPager() const { return FVadToolBarPager; }
  void SetVadToolBarPager(TVadToolBarPager* value) { FVadToolBarPager = value; }
  TVadPage* VadPage() const { return FVadPage; }
  void SetVadPage(TVadPage* value);
  bool HideOnDeActivate() const override { return FHideOnDeActivate; }
  void SetHideOnDeActivate(bool value) override { FHideOnDeActivate = value; }
  // Close query, FHideOnDeActivate and the pager's block.
  bool CanHideOnDeactivate() override;
  TTimer* HideTimer() const { return FHideTimer.get(); }
  // The page's size, 3 px more; the page at (2, 0).
  void SetWindowSize();
  void HideTimerTick();
  // While the hide tick runs its handler, which must not free this window.
  bool Ticking() const { return FTicking; }

 protected:
  void CreateParams(TCreateParams& params) override;
  void Paint() override;
  void WMActivate(TMessage& message) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void Deactivated();

  bool FHideOnDeActivate = true;
  bool FTicking = false;
  TComponent* FOwner = nullptr;
  std::unique_ptr<TTimer> FHideTimer;
  TVadToolBarPager* FVadToolBarPager = nullptr;
  TVadPage* FVadPage = nullptr;
};

}  // namespace vad_toolbar
