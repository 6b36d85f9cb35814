#pragma once
// The host along a form's edge in which toolbars dock: it keeps them in rows,
// paints its background from a toolbar styler (kept as a bitmap the toolbars
// copy their corners from) and saves and restores their layout.
#include <memory>
#include <utility>
#include <vector>

#include "platform/classes/IniFiles.h"
#include "platform/vcl/controls/Controls.h"
#include "toolbarbase/VadToolBarRecords.h"
#include "toolbarbase/VadToolBarStylers.h"
#include "toolbars/dock/VadDockRows.h"
#include "toolbars/toolbar/VadToolBarHost.h"

namespace vad_toolbar {

class TVadDockPanel : public TCustomControl, public TToolBarStylerClient, public IVadToolBarDockSite {
  KES_CLASS(TVadDockPanel, TCustomControl)

 public:
  explicit TVadDockPanel(TComponent* AOwner);
  ~TVadDockPanel() override;

  // ---- docking (VadDockPanel.cpp) ----
  int AddToolBar(TVadCustomToolBar* ToolBar) override;
  void RemoveToolBar(TVadCustomToolBar* ToolBar) override;
  void UpdateToolBarVisibility(TVadCustomToolBar* ToolBar) override;
  TCustomVadToolBarStyler* CurrentToolBarStyler() const override { return FCurrentToolBarStyler; }
  void AdjustToolBarBounds(TVadCustomToolBar* ToolBar, int& Left, int& Top, int& Width, int& Height) override;
  void UpdateRowRects() override { FRows->UpdateRowRects(); }
  void ArrangeRowsIfNeeded() override;
  void ArrangeRow(int Row) override {
    if (Row >= 0 && Row < FRows->Count()) FRows->Items(Row)->ArrangeToolBars();
  }
  void InsertRowForToolBar(TVadCustomToolBar* ToolBar) override { FRows->InsertRowForToolBar(ToolBar); }
  TBitmap* GetBackgroundImage() override { return FMyImage.get(); }
  void ToolBarLoaded() override;
  int FindAllowedRow(TVadCustomToolBar* ToolBar) const;
  void ArrangeToolBars() { FRows->PackToolBars(); }

  int VadToolBarCount() const { return FToolBars.Count(); }
  TVadCustomToolBar* VadToolBars(int Index) const {
    return static_cast<TVadCustomToolBar*>(FToolBars.GetItemsEx(Index));
  }
  const TDbgList& HiddenToolBars() const { return FHiddenToolBars; }
  int RowCount() const { return FRows->Count(); }
  TRowCollection& Rows() const { return *FRows; }

  // ---- properties ----
  TDockAlign Align() const { return FDockAlign; }
  void SetAlign(TDockAlign Value);
  bool LockHeight() const { return FLockHeight; }
  void SetLockHeight(bool Value) { FLockHeight = Value; }
  int MinimumSize() const { return FMinimumSize; }
  void SetMinimumSize(int Value);
  bool UseRunTimeHeight() const { return FUseRunTimeHeight; }
  void SetUseRunTimeHeight(bool Value);
  TPersistence* Persistence() const { return FPersistence.get(); }
  void SetPersistence(TPersistence* Value) { FPersistence->Assign(*Value); }
  TCustomVadToolBarStyler* ToolBarStyler() const { return FToolBarStyler; }
  void SetToolBarStyler(TCustomVadToolBarStyler* Value);
  // The class library's setter; a popup menu of the family takes the styler's menu styler.
  void SetPopupMenu(TComponent* Value);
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
  void SaveToolBarsPosition(TCustomIniFile& Store);
  void LoadToolBarsPosition(TCustomIniFile& Store);
  struct TStoredPlace {
    int Row, Left, Top, Width, Height;
    bool Visible;
  };
  struct TStoredToolBar {
    TVadCustomToolBar* ToolBar;
    TStoredPlace Place;
  };
  using TNamedToolBars = std::vector<std::pair<String, TVadCustomToolBar*>>;

  void SetParent(TWinControl* Value) override;
  void ToolBarStylerChanged(int Kind) override;
  bool ReleaseToolBarStyler(TCustomVadToolBarStyler* Styler) override;

 protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void WndProc(TMessage& Message) override;
  void Paint() override;

 private:
  void PaintBackground(TCanvas& C);
  void StylePopupMenu();
  void PersistenceChanged();
  void TakePersistence(TVadCustomToolBar* ToolBar) const;
  void ForgetToolBar(TVadCustomToolBar* ToolBar);
  bool LayoutStoreUsable() const;
  void ReadToolBarSettings();
  std::vector<TStoredToolBar> ReadStoredToolBars(TCustomIniFile& Store, int Count, TNamedToolBars& Names);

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
  // Loaded waits for its toolbars' sizes before the stored layout is applied.
  bool FLayoutPending = false;
  bool FUseRunTimeHeight = false;
};

void RegisterDockPanelClasses();

}  // namespace vad_toolbar
