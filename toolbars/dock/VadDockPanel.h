#pragma once
// The host along a form's edge in which toolbars dock: it keeps them in rows,
// paints its background from a toolbar styler (kept as a bitmap the toolbars
// copy their corners from) and saves and restores their layout.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/classes/IniFiles.h"
#include "platform/vcl/controls/Controls.h"
#include "toolbarbase/VadToolBarRecords.h"
#include "toolbarbase/VadToolBarStylers.h"
#include "toolbars/dock/VadDockRows.h"
#include "toolbars/hosts/VadToolBarHost.h"

namespace vad_toolbar {

class TVadDockPanel : public TCustomControl, public TToolBarStylerClient, public IVadToolBarDockSite {
  KES_CLASS(TVadDockPanel, TCustomControl)

 public:
  explicit TVadDockPanel(TComponent* owner);
  ~TVadDockPanel() override;

  // ---- docking (VadDockPanel.cpp) ----
  int AddToolBar(TVadCustomToolBar* toolBar) override;
  void RemoveToolBar(TVadCustomToolBar* toolBar) override;
  void UpdateToolBarVisibility(TVadCustomToolBar* toolBar) override;
  TCustomVadToolBarStyler* CurrentToolBarStyler() const override { return FCurrentToolBarStyler; }
  void AdjustToolBarBounds(TVadCustomToolBar* toolBar, int& left, int& top, int& width, int& height) override;
  void UpdateRowRects() override { FRows->UpdateRowRects(); }
  void ArrangeRowsIfNeeded() override;
  void ArrangeRow(int row) override {
    if (row >= 0 && row < FRows->Count()) FRows->Items(row)->ArrangeToolBars();
  }
  void InsertRowForToolBar(TVadCustomToolBar* toolBar) override { FRows->InsertRowForToolBar(toolBar); }
  TBitmap* GetBackgroundImage() override { return FMyImage.get(); }
  void ToolBarLoaded() override;
  int FindAllowedRow(TVadCustomToolBar* toolBar) const;
  bool CatchesDraggedToolBars() const override { return true; }
  TDockAlign DockAlign() const override { return FDockAlign; }
  // A panel that keeps its height takes a toolbar only into a row it has room in.
  bool HasRoomFor(TVadCustomToolBar* toolBar) const override;
  void ArrangeToolBars() { FRows->PackToolBars(); }

  int VadToolBarCount() const { return FToolBars.Count(); }
  TVadCustomToolBar* VadToolBars(int index) const {
    return static_cast<TVadCustomToolBar*>(FToolBars.GetItemsEx(index));
  }
  const TDbgList& HiddenToolBars() const { return FHiddenToolBars; }
  int RowCount() const { return FRows->Count(); }
  TRowCollection& Rows() const { return *FRows; }

  // ---- properties ----
  TDockAlign Align() const { return FDockAlign; }
  void SetAlign(TDockAlign value);
  bool LockHeight() const { return FLockHeight; }
  void SetLockHeight(bool value) { FLockHeight = value; }
  int MinimumSize() const { return FMinimumSize; }
  void SetMinimumSize(int value);
  bool UseRunTimeHeight() const { return FUseRunTimeHeight; }
  void SetUseRunTimeHeight(bool value);
  TPersistence* Persistence() const { return FPersistence.get(); }
  void SetPersistence(TPersistence* value) { FPersistence->Assign(*value); }
  TCustomVadToolBarStyler* ToolBarStyler() const { return FToolBarStyler; }
  void SetToolBarStyler(TCustomVadToolBarStyler* value);
  // The class library's setter; a popup menu of the family takes the styler's menu styler.
  void SetPopupMenu(TComponent* value);
  String Version() const;
  void SetVersion(const String&) {}

  int OffSetX() const { return FOffSetX; }
  int OffSetY() const { return FOffSetY; }
  bool PropertiesLoaded() const { return FPropertiesLoaded; }
  // Unlocked panels gain and lose rows as toolbars move.
  bool Unlocked() const;

  // ---- layout store (VadDockPanelLayout.cpp) ----
  void SaveToolBarsPosition();
  void LoadToolBarsPosition();
  void SaveToolBarsPosition(TCustomIniFile& store);
  void LoadToolBarsPosition(TCustomIniFile& store);
  struct TStoredPlace {
    int Row, Left, Top, Width, Height;
    bool Visible;
  };
  struct TStoredToolBar {
    TVadCustomToolBar* ToolBar;
    TStoredPlace Place;
  };
  using TNamedToolBars = std::vector<std::pair<String, TVadCustomToolBar*>>;
  // The docked toolbars' places in the rows the person made; madeRows their count.
  std::vector<TStoredToolBar> MadePlaces(int& madeRows) const;

  void SetParent(TWinControl* value) override;
  void ToolBarStylerChanged(int kind) override;
  bool ReleaseToolBarStyler(TCustomVadToolBarStyler* styler) override;

 protected:
  void Loaded() override;
  void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;
  void Notification(TComponent* component, TOperation operation) override;
  void WndProc(TMessage& message) override;
  void Paint() override;

 private:
  void PaintBackground(TCanvas& c);
  void StylePopupMenu();
  void PersistenceChanged();
  void TakePersistence(TVadCustomToolBar* toolBar) const;
  void ForgetToolBar(TVadCustomToolBar* toolBar);
  bool LayoutStoreUsable() const;
  void ReadToolBarSettings();
  std::vector<TStoredToolBar> ReadStoredToolBars(TCustomIniFile& store, int count, TNamedToolBars& names);

  TCustomVadToolBarStyler* FInternalToolBarStyler = nullptr;
  TCustomVadToolBarStyler* FToolBarStyler = nullptr;
  TCustomVadToolBarStyler* FCurrentToolBarStyler = nullptr;
  TDockAlign FDockAlign = daTop;
  std::unique_ptr<TRowCollection> FRows;
  int FOffSetY = 0;
  int FOffSetX = 1;
  TDbgList FToolBars;
  TDbgList FHiddenToolBars;
  std::unique_ptr<TBitmap> FMyImage;
  std::unique_ptr<TPersistence> FPersistence;
  int FMinimumSize = 3;
  bool FLockHeight = false;
  bool FPropertiesLoaded = false;
  // Set while a size change fits the rows to the panel.
  bool FFittingRows = false;
  // Loaded waits for its toolbars' sizes before the stored layout is applied.
  bool FLayoutPending = false;
  bool FUseRunTimeHeight = false;
};

void RegisterDockPanelClasses();

}  // namespace vad_toolbar
