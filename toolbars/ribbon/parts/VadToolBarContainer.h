#pragma once
// A small captioned frame that groups controls inside a toolbar: an etched
// line around its area with the caption set into the top line, the parent's
// background showing through, and its children kept inside its margins.
#include <memory>

#include "controls/VadHintInfo.h"
#include "platform/vcl/controls/Controls.h"
#include "toolbarbase/VadToolBarAppearance.h"

namespace vad_toolbar {

class TVadCustomToolBar;

class TVadToolBarContainer : public TCustomControl {
  KES_CLASS(TVadToolBarContainer, TCustomControl)

 public:
  explicit TVadToolBarContainer(TComponent* owner);
  ~TVadToolBarContainer() override;

  TVadCustomToolBar* VadToolBar() const { return FVadToolBar; }
  // Links the toolbar controls among the children (they stay in the
  // container) and, once set, hands the
  // glow buttons' keys to the toolbar.
  void SetVadToolBar(TVadCustomToolBar* value);
  bool ParentStyler() const { return FParentStyler; }
  void SetParentStyler(bool value);
  bool Line3D() const { return FLine3D; }
  void SetLine3D(bool value);
  String Caption() const { return FCaption; }
  void SetCaption(const String& value);
  TColor LineColor() const { return FLineColor; }
  void SetLineColor(TColor value);
  TGradientBackground* Color() const { return FColor.get(); }
  void SetColor(TGradientBackground* value);
  TVadHintInfo* OfficeHint() const { return FOfficeHint.get(); }
  void SetOfficeHint(TVadHintInfo* value) { FOfficeHint->Assign(*value); }
  int Margins() const { return FMargins; }
  // 0..14; anything else is ignored.
  void SetMargins(int value);
  // The container takes the size of its visible children with its margins.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);

  // The styler's glow appearance and named style for the children.
  void ApplyStylerToButtons();
  // The frame's colour and 3D flag: the styler's while ParentStyler holds.
  TColor EffectiveLineColor() const;
  bool EffectiveLine3D() const;

  void ReadState(TReader& reader) override;

 protected:
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  void AdjustClientRect(TRect& rect) override;
  void AlignControls(TControl* control, TRect& rect) override;
  void Paint() override;
  void WndProc(TMessage& message) override;
  void WMEraseBkgnd(TMessage& message) override;
  void CMMouseEnter(TMessage& message) override;

 private:
  void LinkChildren(TVadCustomToolBar* old, TVadCustomToolBar* theNew);
  void BindKeys(TControl* control);
  void ControlInserted(TControl* control);
  // Moves (never resizes) each child back inside the margins.
  void FitChildren();
  void SizeToChildren();
  void PaintParentBackground();
  void PaintFrame();

  TVadCustomToolBar* FVadToolBar = nullptr;
  bool FParentStyler = true;
  bool FLine3D = true;
  String FCaption;
  TColor FLineColor = clBtnShadow;
  std::unique_ptr<TGradientBackground> FColor;
  int FMargin = 2;
  std::unique_ptr<TVadHintInfo> FOfficeHint;
  int FMargins = 0;
  bool FAutoSize = false;
  bool FInternalUpdating = false;
};

}  // namespace vad_toolbar
