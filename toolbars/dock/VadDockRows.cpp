// The rows of a dock panel: adding, removing and moving toolbars between
// rows, the rows' rectangles and the panel's thickness that follows them.
#include "toolbars/dock/VadDockRows.h"

#include <algorithm>

#include "platform/rtl/SysUtils.h"
#include "toolbars/dock/VadDockPanel.h"

namespace vad_toolbar {

int TRowCollectionItem::Index() const { return FCollection.IndexOf(this); }

int TRowCollectionItem::Height() const {
  int Result = 26;
  for (int I = 0; I < Count(); ++I) Result = std::max(Result, Horizontal() ? ToolBar(I)->Height() : ToolBar(I)->Width());
  return Result;
}

bool TRowCollectionItem::IsAllowed(TVadCustomToolBar* ToolBar) const {
  if (Count() > 0 && this->ToolBar(0)->FullSize()) return false;
  return !ToolBar->FullSize() || Count() == 0;
}

int TRowCollectionItem::AddToolBar(TVadCustomToolBar* T) {
  if (IndexOf(T) >= 0 || !IsAllowed(T)) return -1;
  const int Result = FToolBarList.Add(T);
  if (T->FullSize()) {
    PlaceFullSize(T);
  } else if (Horizontal()) {
    const TVadCustomToolBar* Prev = At(Result - 1);
    Place(T, (Prev ? Prev->Left() + Prev->Width() : FRowRect.Left) + OffSetX(), T->Width());
  } else {
    const TVadCustomToolBar* Prev = At(Result - 1);
    Place(T, Prev ? Prev->Top() + Prev->Height() + OffSetX() : FRowRect.Bottom - T->Height() - OffSetX(), T->Height());
  }
  T->SetRow(Index());
  FCollection.UpdateRowRects();
  return Result;
}

bool TRowCollectionItem::InsertToolBar(TVadCustomToolBar* T) {
  if (!T || IndexOf(T) >= 0 || T->FullSize() || !IsAllowed(T)) return false;
  const bool H = Horizontal();
  const int Start = H ? T->Left() : T->Top();
  int At = 0;
  while (At < Count() && (H ? ToolBar(At)->Left() : ToolBar(At)->Top()) <= Start) ++At;
  const bool Inserted = At < Count();
  FToolBarList.Insert(At, T);
  T->SetRow(Index());
  FCollection.UpdateRowRects();
  return Inserted;
}

void TRowCollectionItem::RemoveToolBar(TVadCustomToolBar* ToolBar, bool DeleteIfEmpty) {
  const int I = IndexOf(ToolBar);
  if (I < 0) return;
  FToolBarList.Delete(I);
  ArrangeToolBars();
  if (DeleteIfEmpty) FCollection.DeleteRowIfEmpty(this);
}

void TRowCollectionItem::AppendToolBar(TVadCustomToolBar* ToolBar) {
  if (IndexOf(ToolBar) >= 0) return;
  FToolBarList.Add(ToolBar);
  ToolBar->SetRow(Index());
}

int TRowCollection::IndexOf(const TRowCollectionItem* Row) const {
  for (int I = 0; I < Count(); ++I)
    if (Items(I) == Row) return I;
  return -1;
}

TRowCollectionItem* TRowCollection::Add() { return Insert(Count()); }

TRowCollectionItem* TRowCollection::Insert(int Index) {
  Index = std::clamp(Index, 0, Count());
  auto* Row = FItems.insert(FItems.begin() + Index, std::make_unique<TRowCollectionItem>(*this))->get();
  UpdateRowRects();
  return Row;
}

void TRowCollection::Delete(int Index) { FItems.erase(FItems.begin() + Index); }

bool TRowCollection::Unlocked() const { return FOwner.Unlocked(); }

int TRowCollection::IsToolBarAlreadyAdded(TVadCustomToolBar* ToolBar) const {
  for (int I = 0; I < Count(); ++I)
    if (Items(I)->IndexOf(ToolBar) >= 0) return I;
  return -1;
}

void TRowCollection::MoveToolBarToRow(TVadCustomToolBar* ToolBar, int Index) {
  if (!ValidRow(Index)) throw Exception(u"Invalid Row Index");
  if (!ToolBar || Index == ToolBar->Row() || !Items(Index)->IsAllowed(ToolBar)) return;
  TRowCollectionItem* Old = ValidRow(ToolBar->Row()) ? Items(ToolBar->Row()) : nullptr;
  if (Old) Old->RemoveToolBar(ToolBar, false);
  Items(Index)->AddToolBar(ToolBar);
  if (Old) DeleteRowIfEmpty(Old);
}

void TRowCollection::DeleteRowIfEmpty(TRowCollectionItem* Row) {
  const int I = IndexOf(Row);
  if (I < 0 || Row->Count() > 0 || !Unlocked()) return;
  Delete(I);
  UpdateRowRects();
}

void TRowCollection::InsertRowForToolBar(TVadCustomToolBar* ToolBar) {
  if (!ToolBar || !ValidRow(ToolBar->Row())) return;
  const int At = ToolBar->Row();
  Items(At)->RemoveToolBar(ToolBar, true);
  TRowCollectionItem* Row = Insert(At);
  Row->AddToolBar(ToolBar);
  Row->ArrangeToolBars();
}

void TRowCollection::ToolBarVisibilityChanged(TVadCustomToolBar* ToolBar) {
  const int Row = ToolBar->Row();
  if (!ToolBar->Visible()) {
    if (ValidRow(Row)) Items(Row)->RemoveToolBar(ToolBar, true);
    return;
  }
  if (IsToolBarAlreadyAdded(ToolBar) >= 0) return;
  const bool Designing = ToolBar->ComponentState().Contains(csDesigning);
  const bool IntoOwnRow = ValidRow(Row) && Items(Row)->IsAllowed(ToolBar) && !Designing;
  if (FOwner.LockHeight() && Count() == 0) Add()->AddToolBar(ToolBar);
  else if (IntoOwnRow) Items(Row)->InsertToolBar(ToolBar);
  else if (FOwner.LockHeight()) Items(Count() - 1)->AddToolBar(ToolBar);
  else Add()->AddToolBar(ToolBar);
}

void TRowCollection::UpdateRowRects() {
  const bool Horizontal = IsHorizontal(FOwner.Align());
  const int Margin = FOwner.OffSetX();
  int P = FOffSetY;
  for (int I = 0; I < Count(); ++I) {
    TRowCollectionItem& Row = *Items(I);
    const int H = Row.Height();
    if (Horizontal) Row.SetRowRect(Rect(Margin, P, FOwner.Width() - Margin, P + H + FOffSetY));
    else Row.SetRowRect(Rect(P, Margin, P + H + FOffSetY, FOwner.Height() - Margin));
    Row.ArrangeToolBars();
    P += Row.Height() + FOffSetY;
  }
  UpdateDockPanelSize();
}

void TRowCollection::UpdateDockPanelSize() {
  const bool Designing = FOwner.ComponentState().Contains(csDesigning);
  if (FOwner.LockHeight() && !Designing && FOwner.PropertiesLoaded()) return;
  const bool Horizontal = IsHorizontal(FOwner.Align());
  const int Offset = Horizontal ? FOwner.OffSetY() : FOwner.OffSetX();
  int S = FOwner.MinimumSize();
  if (Count() > 0) S = (Horizontal ? Items(Count() - 1)->RowRect().Bottom : Items(Count() - 1)->RowRect().Right) + Offset;
  // Room below the last row for a designer to drop a toolbar.
  if (Designing && !FOwner.UseRunTimeHeight()) S = Count() == 0 ? 2 * Offset + 13 : S + 13;
  TVadDockPanel& P = FOwner;
  switch (P.Align()) {
    case daTop: P.SetHeight(S); break;
    case daLeft: P.SetWidth(S); break;
    case daBottom:
      if (P.Height() < S) P.SetBounds(P.Left(), P.Top() + P.Height() - S, P.Width(), S);
      else P.SetHeight(S);
      break;
    case daRight:
      if (P.Width() < S) P.SetBounds(P.Left() + P.Width() - S, P.Top(), S, P.Height());
      else P.SetWidth(S);
      break;
  }
}

void TRowCollection::PackToolBars() {
  for (int R = 0; R < Count(); ++R) {
    TRowCollectionItem& Row = *Items(R);
    Row.ArrangeToolBars();
    const bool H = IsHorizontal(FOwner.Align());
    int Next = Row.RowStart();
    for (int I = 0; I < Row.Count(); ++I) {
      TVadCustomToolBar* T = Row.ToolBar(I);
      if (!T->Visible()) continue;
      Row.Place(T, Next + FOffSetX, H ? T->Width() : T->Height());
      Next = H ? T->Left() + T->Width() : T->Top() + T->Height();
    }
  }
}

}  // namespace vad_toolbar
