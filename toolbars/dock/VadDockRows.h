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
  explicit TRowCollectionItem(TRowCollection& collection) : FCollection(collection) {}

  int Index() const;
  int Count() const { return FToolBarList.Count(); }
  TVadCustomToolBar* ToolBar(int i) const { return static_cast<TVadCustomToolBar*>(FToolBarList.GetItemsEx(i)); }
  int IndexOf(TVadCustomToolBar* toolBar) const { return FToolBarList.IndexOf(toolBar); }
  const TRect& RowRect() const { return FRowRect; }
  void SetRowRect(const TRect& r) { FRowRect = r; }
  // Thickness across the rows: 26, or the thickest toolbar.
  int Height() const;
  // Split off the row above only because the panel grew too narrow.
  bool Wrapped() const { return FWrapped; }

  // Free space between two neighbours (either may be `nullptr`) less the margin.
  int GetGap(TVadCustomToolBar* a, TVadCustomToolBar* b) const;
  bool IsAllowed(TVadCustomToolBar* toolBar) const;
  int AddToolBar(TVadCustomToolBar* toolBar);
  bool InsertToolBar(TVadCustomToolBar* toolBar);
  void RemoveToolBar(TVadCustomToolBar* toolBar, bool deleteIfEmpty);
  // Appends without placing (a saved layout places the toolbar itself).
  void AppendToolBar(TVadCustomToolBar* toolBar);
  void ArrangeToolBars();
  bool IsArrangeNeeded() const;
  // A toolbar's requested start and length along the row; they come back as
  // granted. Each raises "Invalid ToolBar Index" for a toolbar not in the row.
  void SetToolBarLeftAndWidth(TVadCustomToolBar* toolBar, int& left, int& width);
  void SetToolBarTopAndHeight(TVadCustomToolBar* toolBar, int& top, int& height);

 private:
  friend class TRowCollection;
  bool Horizontal() const;
  int RowStart() const;
  int RowEnd() const;
  int RowLength() const { return RowEnd() - RowStart(); }
  // Its last toolbar, of two or more, ends past the row's end.
  bool Overflows() const;
  int OffSetX() const;
  // A toolbar's start and length along a row running across (`h`) or down.
  static int StartOf(const TVadCustomToolBar* t, bool h) { return h ? t->Left() : t->Top(); }
  static int LengthOf(const TVadCustomToolBar* t, bool h) { return h ? t->Width() : t->Height(); }
  TVadCustomToolBar* At(int i) const { return i >= 0 && i < Count() ? ToolBar(i) : nullptr; }
  // Guarded changes of a toolbar's start and length along the row.
  void Place(TVadCustomToolBar* t, int start, int length) const;
  void Move(int from, int to, int by) const;
  void PlaceFullSize(TVadCustomToolBar* t) const;
  void FillGapAfter(int c, int e);
  void CloseOverlapAt(int c, int e);
  void TakeSpaceBefore(int c);
  // Moves along the row (VadDockRowsMove.cpp); false: keep the request.
  bool MoveAlong(int i, int& start, int& length);
  void MoveTowardsStart(int i, int start);
  void MoveTowardsEnd(int i, int start);
  bool ChangeLength(int i, int length);
  int GapsBefore(int i) const;
  int SumGrowableLength(int from, int to) const;
  void Widen(int i, int by, bool atStart) const;

  TRowCollection& FCollection;
  TDbgList FToolBarList;
  TRect FRowRect{};
  // Split off the row above only because the panel grew too narrow.
  bool FWrapped = false;
};

class TRowCollection {
 public:
  explicit TRowCollection(TVadDockPanel& owner) : FOwner(owner) {}

  TVadDockPanel& Owner() const { return FOwner; }
  int Count() const { return static_cast<int>(FItems.size()); }
  TRowCollectionItem* Items(int i) const { return FItems.at(static_cast<size_t>(i)).get(); }
  int IndexOf(const TRowCollectionItem* row) const;
  TRowCollectionItem* Add();
  TRowCollectionItem* Insert(int index);
  void Clear() { FItems.clear(); }
  void Delete(int index);

  int IsToolBarAlreadyAdded(TVadCustomToolBar* toolBar) const;
  // Raises "Invalid Row Index" outside the rows.
  void MoveToolBarToRow(TVadCustomToolBar* toolBar, int index);
  void DeleteRowIfEmpty(TRowCollectionItem* row);
  void InsertRowForToolBar(TVadCustomToolBar* toolBar);
  void ToolBarVisibilityChanged(TVadCustomToolBar* toolBar);
  void UpdateRowRects();
  // A row whose last toolbar ends past the panel's edge, its toolbars shrunk as
  // far as they go, gives that toolbar a row of its own below; true when one did.
  bool WrapOverfullRows();
  // Gives each row split off by a narrow moment back to the row above; true when one was.
  bool UnwrapRows();
  void UpdateDockPanelSize();
  void PackToolBars();
  // A toolbar's requested cross position and thickness: it may move to
  // another row or a new one; they come back as granted.
  void SetToolBarTopAndHeight(TVadCustomToolBar* toolBar, int& top, int& height);
  void SetToolBarLeftAndWidth(TVadCustomToolBar* toolBar, int& left, int& width);

  int OffSetX() const { return FOffSetX; }
  int OffSetY() const { return FOffSetY; }

 private:
  bool Unlocked() const;
  bool ValidRow(int index) const { return index >= 0 && index < Count(); }
  void MoveAcross(TVadCustomToolBar* toolBar, int& cross, int& thickness);
  void OpenRowAt(TVadCustomToolBar* toolBar, int index);
  // A person moved a toolbar across rows: the rows as they are now are theirs.
  void KeepRowsAsShown();

  TVadDockPanel& FOwner;
  std::vector<std::unique_ptr<TRowCollectionItem>> FItems;
  int FOffSetX = 2;
  int FOffSetY = 1;
};

}  // namespace vad_toolbar
