// One row's placing of its toolbars: free space goes to toolbars that can
// grow, overlaps push toolbars into gaps and then shrink them, and a
// full-size toolbar spans the row.
#include <algorithm>
#include <cstdlib>

#include "toolbars/dock/VadDockPanel.h"
#include "toolbars/dock/VadDockRows.h"

namespace vad_toolbar {

bool TRowCollectionItem::Horizontal() const { return IsHorizontal(FCollection.Owner().Align()); }
int TRowCollectionItem::RowStart() const { return Horizontal() ? FRowRect.Left : FRowRect.Top; }
int TRowCollectionItem::RowEnd() const { return Horizontal() ? FRowRect.Right : FRowRect.Bottom; }
int TRowCollectionItem::OffSetX() const { return FCollection.OffSetX(); }

void TRowCollectionItem::Place(TVadCustomToolBar* T, int Start, int Length) const {
  const bool Saved = T->AllowBoundChange();
  T->SetAllowBoundChange(true);
  if (Horizontal()) T->SetBounds(Start, T->Top(), Length, T->Height());
  else T->SetBounds(T->Left(), Start, T->Width(), Length);
  T->SetAllowBoundChange(Saved);
}

void TRowCollectionItem::Move(int From, int To, int By) const {
  for (int I = From; I <= To; ++I) {
    TVadCustomToolBar* T = ToolBar(I);
    Place(T, StartOf(T, Horizontal()) + By, LengthOf(T, Horizontal()));
  }
}

void TRowCollectionItem::PlaceFullSize(TVadCustomToolBar* T) const {
  const int Length = RowLength() - 2 * OffSetX();
  TSizeConstraints& C = *T->Constraints();
  if (Horizontal()) {
    C.SetMinWidth(0);
    C.SetMaxWidth(Length);
    C.SetMinWidth(Length);
  } else {
    C.SetMinHeight(0);
    C.SetMaxHeight(Length);
    C.SetMinHeight(Length);
  }
  Place(T, RowStart() + OffSetX(), Length);
}

int TRowCollectionItem::GetGap(TVadCustomToolBar* A, TVadCustomToolBar* B) const {
  const bool H = Horizontal();
  if (A && B) return StartOf(B, H) - StartOf(A, H) - LengthOf(A, H) - OffSetX();
  if (A) return RowEnd() - StartOf(A, H) - LengthOf(A, H) - OffSetX();
  if (B) return StartOf(B, H) - RowStart() - OffSetX();
  return 0;
}

// Free space E after L[C]: toolbars up to C grow into it, then later ones.
void TRowCollectionItem::FillGapAfter(int C, int E) {
  const bool H = Horizontal();
  for (int F = C; F >= 0 && E >= 1; --F) {
    TVadCustomToolBar* T = ToolBar(F);
    const int G = std::min(T->GetGrowableLength(), E);
    if (G > 0) {
      Place(T, StartOf(T, H), LengthOf(T, H) + G);
      Move(F + 1, C, G);
    }
    E -= G;
  }
  for (int K = C + 1; K < Count() && E >= 1; ++K) {
    TVadCustomToolBar* T = ToolBar(K);
    const int G = std::min(T->GetGrowableLength(), E);
    if (G > 0) Place(T, StartOf(T, H), LengthOf(T, H) + G);
    E -= G;
  }
}

// L[C] overlaps by -E: earlier gaps take it first, then toolbars shrink.
void TRowCollectionItem::CloseOverlapAt(int C, int E) {
  const bool H = Horizontal();
  for (int F = C; F >= 0 && E < 0; --F) {
    const int G = std::min(GetGap(At(F - 1), ToolBar(F)), -E);
    if (G <= 0) continue;
    Move(F, C, -G);
    E += G;
  }
  for (int F = C; F >= 0 && E < 0; --F) {
    TVadCustomToolBar* T = ToolBar(F);
    const int G = std::min(T->GetShrinkableLength(), -E);
    if (G <= 0) continue;
    Place(T, StartOf(T, H), LengthOf(T, H) - G);
    Move(F + 1, C, -G);
    E += G;
  }
}

// A toolbar that can still grow takes free space before it.
void TRowCollectionItem::TakeSpaceBefore(int C) {
  const bool H = Horizontal();
  int R = ToolBar(C)->GetGrowableLength();
  for (int G = C; G >= 0 && R > 0; --G) {
    const int Take = std::min(GetGap(At(G - 1), ToolBar(G)), R);
    if (Take <= 0) continue;
    Move(G, C, -Take);
    TVadCustomToolBar* T = ToolBar(G);
    Place(T, StartOf(T, H), LengthOf(T, H) + Take);
    R -= Take;
  }
}

void TRowCollectionItem::ArrangeToolBars() {
  const int Row = Index();
  for (int C = 0; C < Count(); ++C) {
    TVadCustomToolBar* T = ToolBar(C);
    const bool Saved = T->AllowBoundChange();
    T->SetAllowBoundChange(true);
    if (Horizontal()) T->SetTop(FRowRect.Top);
    else T->SetLeft(FRowRect.Left);
    T->SetAllowBoundChange(Saved);
    if (T->Row() != Row) T->SetRow(Row);
    if (C == 0 && T->FullSize()) {
      PlaceFullSize(T);
      break;
    }
    const int E = GetGap(T, At(C + 1));
    if (E > 0) FillGapAfter(C, E);
    if (E < 0) CloseOverlapAt(C, E);
    TakeSpaceBefore(C);
  }
  if (Count() > 0 && ToolBar(0)->FullSize()) return;
  for (int D = 0; D < Count(); ++D) {
    if (D == 0 && GetGap(nullptr, ToolBar(0)) < 0) Move(0, 0, -GetGap(nullptr, ToolBar(0)));
    if (D == Count() - 1) {
      // Shortening hides buttons, which lowers a toolbar's minimum: shorten again while that frees room.
      for (int E = GetGap(ToolBar(D), nullptr), Was = 0; E < 0 && E != Was; Was = E, E = GetGap(ToolBar(D), nullptr))
        CloseOverlapAt(D, E);
    } else if (const int E = GetGap(ToolBar(D), ToolBar(D + 1)); E < 0) {
      Move(D + 1, D + 1, -E);
    }
  }
}

bool TRowCollectionItem::IsArrangeNeeded() const {
  if (Count() == 0) return false;
  const bool H = Horizontal();
  TVadCustomToolBar* First = ToolBar(0);
  if (First->FullSize())
    return LengthOf(First, H) != RowLength() - 2 * OffSetX() || StartOf(First, H) != RowStart() + OffSetX();
  int Sum = 0;
  bool CanGrow = false;
  for (int I = 0; I < Count(); ++I) {
    const int Gap = GetGap(ToolBar(I), At(I + 1));
    if (Gap < 0) return true;
    Sum += Gap;
    CanGrow = CanGrow || ToolBar(I)->GetGrowableLength() > 0;
  }
  return Sum >= 1 && CanGrow;
}

}  // namespace vad_toolbar
