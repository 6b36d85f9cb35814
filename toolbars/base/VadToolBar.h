#pragma once
// The toolbar family's form and ribbon pager, with what the office status bar
// and the base styler use of them: the pager's styler in force, its tab
// settings and the switches the styler's named styles set.
#include <memory>

#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/forms/Forms.h"
#include "toolbars/base/VadToolBarStylers.h"
#include "toolbars/base/VadToolBarTabSettings.h"

namespace vad_toolbar {

class TVadToolBarPager : public TCustomControl, public TToolBarStylerClient, public TToolBarStylerPager {
  KES_CLASS(TVadToolBarPager, TCustomControl)

 public:
  explicit TVadToolBarPager(TComponent* AOwner);
  ~TVadToolBarPager() override;

  TCustomVadToolBarStyler* ToolBarStyler() const { return FToolBarStyler; }
  // Unregisters from the old styler and registers with the new one.
  void SetToolBarStyler(TCustomVadToolBarStyler* Value);
  // The assigned styler, else the pager's own default one.
  TCustomVadToolBarStyler* CurrentStyler() const;
  TVTBTabSettings* TabSettings() const { return FTabSettings.get(); }
  bool Win7ScenicRibbon() const { return FWin7ScenicRibbon; }
  bool ShadeTabBackground() const { return FShadeTabBackground; }
  bool ReloadHelpPictures() const { return FReloadHelpPictures; }

  void ToolBarStylerChanged(int Kind) override;
  bool IsPager() const override { return true; }
  bool ReleaseToolBarStyler(TCustomVadToolBarStyler* Styler) override;
  void SetGlass(bool Value) override { FTabSettings->SetGlass(Value); }
  void SetWin7ScenicRibbon(bool Value) override { FWin7ScenicRibbon = Value; }
  void SetShadeTabBackground(bool Value) override { FShadeTabBackground = Value; }
  void SetReloadHelpPictures(bool Value) override { FReloadHelpPictures = Value; }
  void UpdateHelpButton() override {}

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TCustomVadToolBarStyler* FToolBarStyler = nullptr;
  std::unique_ptr<TCustomVadToolBarStyler> FDefaultStyler;
  std::unique_ptr<TVTBTabSettings> FTabSettings;
  bool FWin7ScenicRibbon = false;
  bool FShadeTabBackground = false;
  bool FReloadHelpPictures = false;
};

class TVadToolBarForm : public TForm {
  KES_CLASS(TVadToolBarForm, TForm)

 public:
  using TForm::TForm;
};

}  // namespace vad_toolbar

// The status bar tests for these two by class.
using vad_toolbar::TVadToolBarForm;
using vad_toolbar::TVadToolBarPager;
