#pragma once
// The toolbar a button is registered with, answering as its host: what the
// toolbar keeps (styler, image lists, sizes, state) it gives; a single hot button is kept
// among its controls; after a click its controls are placed again.
#include "toolbars/buttons/VadToolBarButtonHost.h"

namespace vad_toolbar {

class TVadCustomToolBar;

class TToolBarAsButtonHost : public IToolBarButtonHost {
 public:
  explicit TToolBarAsButtonHost(TVadCustomToolBar* toolBar) : FToolBar(toolBar) {}
  bool Wraps(const TVadCustomToolBar* toolBar) const { return FToolBar == toolBar; }
  TCustomVadToolBarStyler* CurrentToolBarStyler() const override;
  TCustomImageList* HostImages() const override;
  TCustomImageList* HostDisabledImages() const override;
  int HostHeight() const override;
  int ShownCaptionHeight() const override;
  bool Floating() const override;
  int SizeAtDock() const override;
  bool AutoPositionControls() const override;
  void HotChanged(TControl* button, bool hot) override;
  // A click closes the toolbar's option window first.
  void BeforeButtonClick() override;
  void AfterButtonClick(TControl* button) override;

 private:
  TVadCustomToolBar* FToolBar;
};

}  // namespace vad_toolbar
