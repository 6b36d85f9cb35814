#pragma once
// The base of every windowless control a toolbar owns and lays out itself
// (buttons, separators): its link to the toolbar and the orientation it is
// laid out in. And the separator, the engraved gap between button groups.
#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/graphics/Graphics.h"
#include "toolbars/hosts/VadToolBarTypes.h"

namespace vad_toolbar {

class TVadQuickAccessToolBar;
class TVadAbstractToolBar;

class TVadCustomToolBarControl : public TGraphicControl {
  KES_CLASS(TVadCustomToolBarControl, TGraphicControl)

 public:
  explicit TVadCustomToolBarControl(TComponent* owner);
  ~TVadCustomToolBarControl() override;

  TVadAbstractToolBar* VadToolBar() const { return FVadToolBar; }
  // The old toolbar lets the control go, the new one becomes its parent and
  // registers it; raises Exception "VadToolBar not set" when it does not.
  virtual void SetVadToolBar(TVadAbstractToolBar* value);
  TVadQuickAccessToolBar* VadQuickAccessToolBar() const { return FVadQuickAccessToolBar; }
  void SetVadQuickAccessToolBar(TVadQuickAccessToolBar* value);
  TDockAlign Position() const { return FPosition; }
  void SetPosition(TDockAlign value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);
  // Fits the size to the toolbar and position (the class library's
  // AdjustSize, which the platform's control lacks); the separator's runs
  // only while AutoSize is on. It waits while the control is read: what the
  // size depends on may stand anywhere in its text, so Loaded sizes it once.
  void AdjustSize();

  // What the toolbar's registration calls: the link, and its clearing when
  // the control leaves the toolbar or the toolbar goes away.
  void RegisteredWith(TVadAbstractToolBar* toolBar) { FVadToolBar = toolBar; }
  void UnregisteredFrom(TVadAbstractToolBar* toolBar);

  void ReadState(TReader& reader) override;

 protected:
  void Loaded() override;
  // The sizing itself, once the control is read.
  virtual void DoAdjustSize() {}
  bool IsHorizontalPosition() const { return IsHorizontal(FPosition); }

 private:
  TVadAbstractToolBar* FVadToolBar = nullptr;
  TDockAlign FPosition = daTop;
  TVadQuickAccessToolBar* FVadQuickAccessToolBar = nullptr;
  bool FAutoSize = false;
};

class TVadToolBarSeparator : public TVadCustomToolBarControl {
  KES_CLASS(TVadToolBarSeparator, TVadCustomToolBarControl)

 public:
  explicit TVadToolBarSeparator(TComponent* owner);

  TVadSeparatorStyle SeparatorStyle() const { return FSeparatorStyle; }
  void SetSeparatorStyle(TVadSeparatorStyle value);
  TColor LineColor() const { return FLineColor; }
  void SetLineColor(TColor value);
  void Assign(const TPersistent& source) override;

 protected:
  // Horizontal: 10 wide and 4 short of the toolbar's thickness (less its
  // caption band on a ribbon page); vertical: 10 high, 4 narrower.
  void DoAdjustSize() override;
  void Paint() override;

 private:
  TVadSeparatorStyle FSeparatorStyle = ssOffice2003;
  TColor FLineColor = clBtnShadow;
};

void RegisterToolBarControlClasses();

}  // namespace vad_toolbar
