#pragma once
// One page of the ribbon: its tab's caption, image and measures, which the
// pager lays out and paints, and the area under the tab row.
#include <memory>

#include "platform/vcl/controls/Controls.h"
#include "toolbars/base/VadToolBar.h"
#include "toolbars/toolbar/VadToolBarHost.h"

namespace vad_toolbar {

class TVadToolBar;
class TGroupAppearance;
class TVistaPageBackground;

class TVadPage : public TCustomControl, public IVadToolBarHost {
  KES_CLASS(TVadPage, TCustomControl)

 public:
  explicit TVadPage(TComponent* AOwner);
  ~TVadPage() override;

  // ---- toolbars, in placing order (VadPageToolBars.cpp) ----
  int VadToolBarCount() const { return FVadToolBars->Count(); }
  // nil outside 0..count-1.
  TVadToolBar* VadToolBars(int Index) const;
  int IndexOfVadToolBar(TVadToolBar* ToolBar) const { return FVadToolBars->IndexOf(ToolBar); }
  TVadToolBar* CreateVadToolBar();
  // -1 for nil or a toolbar already listed.
  int AddVadToolBar(TVadToolBar* ToolBar);
  void RemoveVadToolBar(TVadToolBar* ToolBar);
  void InsertVadToolBar(int Index, TVadToolBar* ToolBar);
  void MoveVadToolBar(int CurIndex, int NewIndex);
  // Places the toolbars left to right, 3 px from the edges and apart.
  void UpdateToolBarPositions();
  bool AutoPosition() const { return FAutoPosition; }
  void SetAutoPosition(bool Value);
  void BeginUpdate();
  void EndUpdate();
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  TToolBarHostKind ToolBarHostKind() const override { return hkRibbonPage; }
  bool InPager() const override { return FVadToolBarPager != nullptr; }
  TCustomVadToolBarStyler* HostToolBarStyler() const override;

  TVadToolBarPager* VadToolBarPager() const { return FVadToolBarPager; }
  // Leaves the old pager and joins the new one as its page.
  void SetVadToolBarPager(TVadToolBarPager* Value);
  // What the pager's page list sets and clears.
  void SetPagerReference(TVadToolBarPager* Value) { FVadToolBarPager = Value; }

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  const String& WideCaption() const { return FWideCaption; }
  void SetWideCaption(const String& Value);
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool Value);
  bool TabEnabled() const { return FTabEnabled; }
  void SetTabEnabled(bool Value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  const String& TabHint() const { return FTabHint; }
  void SetTabHint(const String& Value) { FTabHint = Value; }
  int PageIndex() const;
  void SetPageIndex(int Value);

  // The tab's measures, written by the pager's tab layout.
  int TabLeft() const { return FTabLeft; }
  void SetTabLeft(int Value) { FTabLeft = Value; }
  int TabClientWidth() const { return FTabClientWidth; }
  void SetTabClientWidth(int Value) { FTabClientWidth = Value; }
  int TabRealClientWidth() const { return FTabRealClientWidth; }
  void SetTabRealClientWidth(int Value) { FTabRealClientWidth = Value; }
  int GetTabWidth() const;
  bool IsInTabGroup() const;
  // Closes the compact popups of the page's toolbars.
  void HideCompactWindows() {}
  // Hands the page to the pager it is dropped on (or the pager of the page it is dropped on).
  void SetParent(TWinControl* Value) override;

  // ---- the clone a minimised ribbon's popup shows (VadRibbonPopupClone.cpp) ----
  // Lends the toolbars to a new page in Window; nil without a window or a pager.
  TVadPage* CreateClone(TWinControl* Window);
  void FreeClone();
  // On a page its clone, on a clone the page it clones.
  TVadPage* SelfClone() const { return FSelfClone; }
  TVadToolBar* FirstToolBar(bool VisibleOnly) const;
  // Unlinks the clone and moves the toolbars back from it.
  void TakeBackToolBars();

 protected:
  void ReadState(TReader& Reader) override;
  void Loaded() override;
  void AlignControls(TControl* Control, TRect& Rect) override;
  void WndProc(TMessage& Message) override;
  // The page background under the tab row (VadPagePaint.cpp).
  void Paint() override;

 private:
  bool IsActivePage() const;
  TGroupAppearance* GroupAppearanceInForce() const;
  void PaintPageLines(const TRect& R, const TVistaPageBackground& A, TColor Shadow);
  void OpenUnderActiveTab(TColor PageColor);
  void TabChanged(bool Remeasure);

  std::unique_ptr<TDbgList> FVadToolBars;
  TVadToolBarPager* FVadToolBarPager = nullptr;
  bool FAutoPosition = true;
  bool FUpdatingVTBPosition = false;
  int FUpdateCount = 0;
  int FOldWidth = 0;
  String FCaption;
  String FWideCaption;
  String FTabHint;
  bool FTabVisible = true;
  bool FTabEnabled = true;
  bool FUpdatingParent = false;
  int FImageIndex = -1;
  int FTabLeft = 0;
  int FTabClientWidth = 0;
  int FTabRealClientWidth = 0;

  // ---- the clone a minimised ribbon's popup shows ----
  TVadPage* FSelfClone = nullptr;
  bool FCloning = false;
  bool FOldAutoPosition = true;
  bool FIsClone = false;
};

// Registers the page, pager and toolbar container classes with the component stream.
void RegisterRibbonClasses();

}  // namespace vad_toolbar
