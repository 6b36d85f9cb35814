#pragma once
// The rows of a dock panel: each row keeps its docked toolbars in order along
// the panel's edge and a rectangle inside the panel; the toolbars of a row are
// elastic between their minimum and maximum lengths.
#include <memory>
#include <vector>

#include "platform/vcl/graphics/Graphics.h"
#include "toolbarbase/VadToolBarRecords.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

class TVadDockPanel;
class TRowCollection;

class TRowCollectionItem {
 public:
  explicit TRowCollectionItem(TRowCollection& Collection) : FCollection(Collection) {}

  int Index() const;
  int Count() const { return FToolBarList.Count(); }
  TVadCustomToolBar* ToolBar(int I) const { return static_cast<TVadCustomToolBar*>(FToolBarList.GetItemsEx(I)); }
  int IndexOf(TVadCustomToolBar* ToolBar) const { return FToolBarList.IndexOf(ToolBar); }
  const TRect& RowRect() const { return FRowRect; }
  void SetRowRect(const TRect& R) { FRowRect = R; }
  // Thickness across the rows: 26, or the thickest toolbar.
  int Height() const;

  // Free space between two neighbours (either may be nil) less the margin.
  int GetGap(TVadCustomToolBar* A, TVadCustomToolBar* B) const;
  bool IsAllowed(TVadCustomToolBar* ToolBar) const;
  int AddToolBar(TVadCustomToolBar* ToolBar);
  bool InsertToolBar(TVadCustomToolBar* ToolBar);
  void RemoveToolBar(TVadCustomToolBar* ToolBar, bool DeleteIfEmpty);
  // Appends without placing (a saved layout places the toolbar itself).
  void AppendToolBar(TVadCustomToolBar* ToolBar);
  void ArrangeToolBars();
  bool IsArrangeNeeded() const;
  // A toolbar's requested start and length along the row; they come back as
  // granted. Each raises "Invalid ToolBar Index" for a toolbar not in the row.
  void SetToolBarLeftAndWidth(TVadCustomToolBar* ToolBar, int& ALeft, int& AWidth);
  void SetToolBarTopAndHeight(TVadCustomToolBar* ToolBar, int& ATop, int& AHeight);

 private:
  friend class TRowCollection;
  bool Horizontal() const;
  int RowStart() const;
  int RowEnd() const;
  int RowLength() const { return RowEnd() - RowStart(); }
  int OffSetX() const;
  // A toolbar's start and length along a row running across (H) or down.
  static int StartOf(const TVadCustomToolBar* T, bool H) { return H ? T->Left() : T->Top(); }
  static int LengthOf(const TVadCustomToolBar* T, bool H) { return H ? T->Width() : T->Height(); }
  TVadCustomToolBar* At(int I) const { return I >= 0 && I < Count() ? ToolBar(I) : nullptr; }
  // Guarded changes of a toolbar's start and length along the row.
  void Place(TVadCustomToolBar* T, int Start, int Length) const;
  void Move(int From, int To, int By) const;
  void PlaceFullSize(TVadCustomToolBar* T) const;
  void FillGapAfter(int C, int E);
  void CloseOverlapAt(int C, int E);
  void TakeSpaceBefore(int C);
  // Moves along the row (VadDockRowsMove.cpp); false: keep the request.
  bool MoveAlong(int I, int& Start, int& Length);
  void MoveTowardsStart(int I, int Start);
  void MoveTowardsEnd(int I, int Start);
  bool ChangeLength(int I, int Length);
  int GapsBefore(int I) const;
  int SumGrowableLength(int From, int To) const;
  void Widen(int I, int By, bool AtStart) const;

  TRowCollection& FCollection;
  TDbgList FToolBarList;
  TRect FRowRect{};
};

class TRowCollection {
 public:
  explicit TRowCollection(TVadDockPanel& Owner) : FOwner(Owner) {}

  TVadDockPanel& Owner() const { return FOwner; }
  int Count() const { return static_cast<int>(FItems.size()); }
  TRowCollectionItem* Items(int I) const { return FItems.at(static_cast<size_t>(I)).get(); }
  int IndexOf(const TRowCollectionItem* Row) const;
  TRowCollectionItem* Add();
  TRowCollectionItem* Insert(int Index);
  void Clear() { FItems.clear(); }
  void Delete(int Index);

  int IsToolBarAlreadyAdded(TVadCustomToolBar* ToolBar) const;
  // Raises "Invalid Row Index" outside the rows.
  void MoveToolBarToRow(TVadCustomToolBar* ToolBar, int Index);
  void DeleteRowIfEmpty(TRowCollectionItem* Row);
  void InsertRowForToolBar(TVadCustomToolBar* ToolBar);
  void ToolBarVisibilityChanged(TVadCustomToolBar* ToolBar);
  void UpdateRowRects();
  void UpdateDockPanelSize();
  void PackToolBars();
  // A toolbar's requested cross position and thickness: it may move to
  // another row or a new one; they come back as granted.
  void SetToolBarTopAndHeight(TVadCustomToolBar* ToolBar, int& ATop, int& AHeight);
  void SetToolBarLeftAndWidth(TVadCustomToolBar* ToolBar, int& ALeft, int& AWidth);

  int OffSetX() const { return FOffSetX; }
  int OffSetY() const { return FOffSetY; }

 private:
  bool Unlocked() const;
  bool ValidRow(int Index) const { return Index >= 0 && Index < Count(); }
  void MoveAcross(TVadCustomToolBar* ToolBar, int& Cross, int& Thickness);
  void OpenRowAt(TVadCustomToolBar* ToolBar, int Index);

  TVadDockPanel& FOwner;
  std::vector<std::unique_ptr<TRowCollectionItem>> FItems;
  int FOffSetX = 2;
  int FOffSetY = 1;
};

}  // namespace vad_toolbar
