#pragma once
// The toolbar: a window holding toolbar controls in a line, docked in a dock
// panel, floating, or fixed on any other parent. This header holds its data
// model and life cycle; each topic has its own VadCustomToolBar*.cpp.
#include <memory>

#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/graphics/Graphics.h"
#include "toolbars/base/VadToolBarRecords.h"
#include "toolbars/base/VadToolBarStylers.h"
#include "toolbars/toolbar/VadToolBarHost.h"

namespace vad_toolbar {

class TVadCustomToolBarControl;

class TVadCustomToolBar : public TCustomControl, public TToolBarStylerClient {
  KES_CLASS(TVadCustomToolBar, TCustomControl)

 public:
  explicit TVadCustomToolBar(TComponent* AOwner);
  ~TVadCustomToolBar() override;

  // Control list, in layout order.
  int ToolBarControlCount() const { return FVTBControls->Count(); }
  // nil outside 0..count-1.
  TControl* GetToolBarControls(int Index) const;
  int IndexOfToolBarControl(TControl* Control) const { return FVTBControls->IndexOf(Control); }
  int AddToolBarControl(TControl* Control);
  int InsertToolBarControl(int Index, TControl* Control);
  void MoveToolBarControl(int FromIndex, int ToIndex);
  void EnableAllControls(bool Value);
  // The control list's upkeep as children come and go.
  virtual void ControlInserted(TControl* Control);
  void ControlRemoved(TControl* Control);
  int GetInsertIndex(int Index, int X, int Y) const;
  int MoveControlToPosition(int Index, int X, int Y);
  void BuildControlList();
  // Child controls sorted by position (visible ones only when asked).
  void GetSortedControls(TList& List, bool VisibleOnly) const;
  TList* RUControls() const { return FRUControls.get(); }
  TList* LUHidedControls() const { return FLUHidedControls.get(); }
  TList* SeqControlList() const { return FSeqControlList.get(); }

  TToolBarState ToolBarState() const { return FToolBarState; }
  TDockAlign Position() const { return FPosition; }
  bool IsHorizontalToolBar() const { return IsHorizontal(FPosition); }
  int Row() const { return FRow; }
  void SetRow(int Value) { FRow = Value; }
  IVadToolBarDockSite* VadDockPanel() const { return FCurrentDock; }
  IVadToolBarDockSite* LastDock() const { return FLastDock; }
  // The kind of host the parent is, or nullptr for a plain parent.
  const IVadToolBarHost* Host() const;
  bool OnRibbonPage() const;
  bool InCompactWindow() const;

  int CaptionHeight() const { return FCaptionHeight; }
  void SetCaptionHeight(int Value);
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool Value);
  TCaptionPosition CaptionPosition() const { return FCaptionPosition; }
  void SetCaptionPosition(TCaptionPosition Value);

  void ToolBarStylerChanged(int /*Kind*/) override {}
  // Places the controls (and fits the toolbar's size to them when asked).
  void PositionControls(bool DoUpdateSize);

 protected:
  void WndProc(TMessage& Message) override;

 private:
  void CMControlChange(TMessage& Message);

  std::unique_ptr<TDbgList> FVTBControls;
  std::unique_ptr<TDbgList> FRUControls;
  std::unique_ptr<TDbgList> FLUHidedControls;
  std::unique_ptr<TDbgList> FSeqControlList;
  bool FAutoRUL = true;
  bool FInternalControlUpdation = false;
  bool FInternalControlPositioning = false;

  IVadToolBarDockSite* FCurrentDock = nullptr;
  IVadToolBarDockSite* FLastDock = nullptr;
  int FRow = -1;
  TToolBarState FToolBarState = tsDocked;
  TDockAlign FPosition = daTop;

  int FCaptionHeight = 16;
  bool FShowCaption = false;
  TCaptionPosition FCaptionPosition = cpTop;
};

class TVadToolBar : public TVadCustomToolBar {
  KES_CLASS(TVadToolBar, TVadCustomToolBar)

 public:
  explicit TVadToolBar(TComponent* AOwner) : TVadCustomToolBar(AOwner) {}
};

void RegisterToolBarClasses();

}  // namespace vad_toolbar
