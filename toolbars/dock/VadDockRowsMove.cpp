// A docked toolbar moved or resized: within its row it pushes its neighbours
// into free gaps, squeezes them and may pass its predecessor; across the rows
// it joins another row or opens a new one.
#include <algorithm>

#include "platform/rtl/SysUtils.h"
#include "toolbars/dock/VadDockPanel.h"
#include "toolbars/dock/VadDockRows.h"

namespace vad_toolbar {

int TRowCollectionItem::GapsBefore(int I) const {
  int Sum = 0;
  for (int D = I; D >= 0; --D) Sum += GetGap(At(D - 1), ToolBar(D));
  return Sum;
}

int TRowCollectionItem::SumGrowableLength(int From, int To) const {
  int Sum = 0;
  for (int I = std::min(From, To); I <= std::max(From, To); ++I) Sum += ToolBar(I)->GetGrowableLength();
  return Sum;
}

void TRowCollectionItem::Widen(int I, int By, bool AtStart) const {
  TVadCustomToolBar* T = ToolBar(I);
  const bool H = Horizontal();
  Place(T, StartOf(T, H) - (AtStart ? By : 0), LengthOf(T, H) + By);
}

void TRowCollectionItem::MoveTowardsStart(int I, int Start) {
  const bool H = Horizontal();
  TVadCustomToolBar* T = ToolBar(I);
  int B = StartOf(T, H) - Start;
  for (int F = I; F >= 0 && B >= 1; --F) {
    const int X = std::min(GetGap(At(F - 1), ToolBar(F)), B);
    if (X <= 0) continue;
    B -= X;
    Move(F, I, -X);
  }
  if (B > 0 && GetGap(ToolBar(Count() - 1), nullptr) < 1) {
    for (int K = I - 1; K >= 0 && B >= 1; --K) {
      const int F = std::min({ToolBar(K)->GetShrinkableLength(), B, SumGrowableLength(I, Count() - 1)});
      if (F <= 0) continue;
      Widen(K, -F, false);
      Move(K + 1, I - 1, -F);
      int Remains = F;
      for (int Hd = I; Hd < Count() && Remains > 0; ++Hd) {
        const int M = std::min(ToolBar(Hd)->GetGrowableLength(), Remains);
        if (M <= 0) continue;
        Widen(Hd, M, true);
        Move(I + 1, Hd - 1, -M);
        Remains -= M;
      }
      B -= F;
    }
  }
  if (B <= 0 || T->ComponentState().Contains(csLoading)) return;
  TVadCustomToolBar* Prev = ToolBar(I - 1);
  if (StartOf(Prev, H) + 5 < StartOf(T, H) - B) return;
  // Close enough to the predecessor's start: pass it.
  const int PrevStart = StartOf(Prev, H);
  FToolBarList.Move(I, I - 1);
  Place(T, PrevStart, LengthOf(T, H));
  ArrangeToolBars();
}

void TRowCollectionItem::MoveTowardsEnd(int I, int Start) {
  const bool H = Horizontal();
  int C = Start - StartOf(ToolBar(I), H);
  for (int D = I; D < Count() && C >= 1; ++D) {
    const int X = std::min(GetGap(ToolBar(D), At(D + 1)), C);
    if (X <= 0) continue;
    C -= X;
    Move(I, D, X);
  }
  if (C <= 0 || GapsBefore(I) >= 1 || I == 0) return;
  int F = std::min(C, SumGrowableLength(0, I - 1));
  for (int E = Count() - 1; E >= I && F >= 1; --E) {
    const int G = std::min(ToolBar(E)->GetShrinkableLength(), F);
    if (G <= 0) continue;
    TVadCustomToolBar* T = ToolBar(E);
    Place(T, StartOf(T, H) + G, LengthOf(T, H) - G);
    Move(I + 1, E - 1, G);
    int Remains = G;
    for (int K = I - 1; K >= 0 && Remains >= 1; --K) {
      const int M = std::min(ToolBar(K)->GetGrowableLength(), Remains);
      Widen(K, M, false);
      Move(K + 1, I - 1, M);
      Remains -= M;
    }
    F -= G;
  }
}

// False when a shorter length is granted as asked.
bool TRowCollectionItem::ChangeLength(int I, int Length) {
  const bool H = Horizontal();
  int C = Length - LengthOf(ToolBar(I), H);
  if (C < 0) {
    if (!H || Count() > 1) return false;
    ArrangeToolBars();
    return true;
  }
  for (int D = I; D < Count() && C >= 1; ++D) {
    const int X = std::min(GetGap(ToolBar(D), At(D + 1)), C);
    if (X <= 0) continue;
    Move(I + 1, D, X);
    Widen(I, X, false);
    C -= X;
  }
  if (C <= 0 || GapsBefore(I) <= 0) return true;
  for (int D = I; D >= 0 && C >= 1; --D) {
    const int X = std::min(GetGap(At(D - 1), ToolBar(D)), C);
    if (X <= 0) continue;
    Move(D, I, -X);
    Widen(I, X, false);
    C -= X;
  }
  return true;
}

// False: the first toolbar moving towards the start takes the request as is.
bool TRowCollectionItem::MoveAlong(int I, int& Start, int& Length) {
  TVadCustomToolBar* T = ToolBar(I);
  const int Now = StartOf(T, Horizontal());
  if (Start < Now) {
    Start = std::max(Start, RowStart() + OffSetX());
    if (I == 0) return false;
    MoveTowardsStart(I, Start);
    return true;
  }
  if (Start > Now) {
    MoveTowardsEnd(I, Start);
    return true;
  }
  return Length == LengthOf(T, Horizontal()) || ChangeLength(I, Length);
}

void TRowCollectionItem::SetToolBarLeftAndWidth(TVadCustomToolBar* ToolBar, int& ALeft, int& AWidth) {
  if (!Horizontal()) return;
  const int I = IndexOf(ToolBar);
  if (I < 0) throw Exception(u"Invalid ToolBar Index");
  if (!MoveAlong(I, ALeft, AWidth)) return;
  ALeft = ToolBar->Left();
  AWidth = ToolBar->Width();
}

void TRowCollectionItem::SetToolBarTopAndHeight(TVadCustomToolBar* ToolBar, int& ATop, int& AHeight) {
  if (Horizontal()) return;
  const int I = IndexOf(ToolBar);
  if (I < 0) throw Exception(u"Invalid ToolBar Index");
  if (!MoveAlong(I, ATop, AHeight)) return;
  ATop = ToolBar->Top();
  AHeight = ToolBar->Height();
}

void TRowCollection::OpenRowAt(TVadCustomToolBar* ToolBar, int Index) {
  if (!Unlocked()) return;
  const int Old = ToolBar->Row();
  if (ValidRow(Old)) {
    const int Before = Count();
    Items(Old)->RemoveToolBar(ToolBar, true);
    // The old row went away: the rows after it moved up by one.
    if (Count() < Before && Old < Index) --Index;
  }
  Insert(Index)->AddToolBar(ToolBar);
}

void TRowCollection::MoveAcross(TVadCustomToolBar* T, int& Cross, int& Thickness) {
  const bool H = IsHorizontal(FOwner.Align());
  const auto RowFrom = [H](const TRowCollectionItem* R) { return H ? R->RowRect().Top : R->RowRect().Left; };
  const auto RowTo = [H](const TRowCollectionItem* R) { return H ? R->RowRect().Bottom : R->RowRect().Right; };
  const int Index = T->Row();
  TRowCollectionItem* Row = Items(Index);
  const int Top = RowFrom(Row);
  const int K = Row->Count();
  if (Cross >= Top - 5 && Cross <= Top - 3 && K >= 2) {
    OpenRowAt(T, Index);
  } else if (Cross < Top - 6 && Index > 0) {
    for (int I = 0; I < Count(); ++I) {
      if (I == Index || Cross < RowFrom(Items(I)) || Cross >= RowTo(Items(I))) continue;
      if (Items(I)->IsAllowed(T)) MoveToolBarToRow(T, I);
      else OpenRowAt(T, I);
      break;
    }
  } else if (Cross >= Top + 3 && Cross <= Top + 5 && K >= 2) {
    OpenRowAt(T, Index + 1);
  } else if (Cross > Top + 5 && Index < Count() - 1) {
    for (int I = Index + 1; I < Count(); ++I) {
      if (RowTo(Items(I)) <= Cross) continue;
      if (Items(I)->IsAllowed(T)) MoveToolBarToRow(T, I);
      else OpenRowAt(T, I + 1);
      break;
    }
  } else {
    const bool Designing = T->ComponentState().Contains(csDesigning);
    if (H && Designing && Cross > Top + 5 && Index == Count() - 1 && K > 1) {
      Row->RemoveToolBar(T, false);
      Add()->AddToolBar(T);
    }
  }
  Cross = H ? T->Top() : T->Left();
  if (Thickness == (H ? T->Height() : T->Width())) return;
  const bool Saved = T->AllowBoundChange();
  T->SetAllowBoundChange(true);
  if (H) T->SetHeight(Thickness);
  else T->SetWidth(Thickness);
  T->SetAllowBoundChange(Saved);
  UpdateRowRects();
}

void TRowCollection::SetToolBarTopAndHeight(TVadCustomToolBar* ToolBar, int& ATop, int& AHeight) {
  if (!ValidRow(ToolBar->Row()) || !IsHorizontal(FOwner.Align())) return;
  MoveAcross(ToolBar, ATop, AHeight);
}

void TRowCollection::SetToolBarLeftAndWidth(TVadCustomToolBar* ToolBar, int& ALeft, int& AWidth) {
  if (!ValidRow(ToolBar->Row()) || IsHorizontal(FOwner.Align())) return;
  MoveAcross(ToolBar, ALeft, AWidth);
}

}  // namespace vad_toolbar
