#pragma once
// The toolbar family's form and pager, declared with what the office status
// bar reads of them: the pager's styler in force.
#include <memory>

#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/forms/Forms.h"
#include "toolbars/VadToolBarStylers.h"

class TVadToolBarPager : public TCustomControl {
  KES_CLASS(TVadToolBarPager, TCustomControl)

 public:
  explicit TVadToolBarPager(TComponent* AOwner);
  ~TVadToolBarPager() override;

  TCustomVadToolBarStyler* ToolBarStyler() const { return FToolBarStyler; }
  void SetToolBarStyler(TCustomVadToolBarStyler* Value);
  // The assigned styler, else the pager's own default one.
  TCustomVadToolBarStyler* CurrentStyler() const;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TCustomVadToolBarStyler* FToolBarStyler = nullptr;
  std::unique_ptr<TCustomVadToolBarStyler> FDefaultStyler;
};

class TVadToolBarForm : public TForm {
  KES_CLASS(TVadToolBarForm, TForm)

 public:
  using TForm::TForm;
};
