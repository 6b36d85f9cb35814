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

// Changes only the start and length; position and thickness across the row are passed back as they
// are. The previous guard value is restored, not simply false, so a caller that already opened it
// keeps it open.
void TRowCollectionItem::Place(TVadCustomToolBar* t, int start, int length) const {
  const bool saved = t->AllowBoundChange();
  t->SetAllowBoundChange(true);
  if (Horizontal()) t->SetBounds(start, t->Top(), length, t->Height());
  else t->SetBounds(t->Left(), start, t->Width(), length);
  t->SetAllowBoundChange(saved);
}

// Both ends are included. A range with `from` past `to` does nothing, which FillGapAfter and
// CloseOverlapAt rely on when they resize L[`c`] itself.
void TRowCollectionItem::Move(int from, int to, int by) const {
  for (int i = from; i <= to; ++i) {
    TVadCustomToolBar* t = ToolBar(i);
    Place(t, StartOf(t, Horizontal()) + by, LengthOf(t, Horizontal()));
  }
}

void TRowCollectionItem::PlaceFullSize(TVadCustomToolBar* t) const {
  const int length = RowLength() - 2 * OffSetX();
  const TVadCustomToolBar::TWorkedOutLimits own(*t);
  TSizeConstraints& c = *t->Constraints();
  if (Horizontal()) {
    // The minimum is cleared first so the new maximum never falls below a minimum left from a
    // longer row. Ending with both equal pins the length: a row from 2 to 298 with margin 2 gives
    // 292.
    c.SetMinWidth(0);
    c.SetMaxWidth(length);
    c.SetMinWidth(length);
  } else {
    c.SetMinHeight(0);
    c.SetMaxHeight(length);
    c.SetMinHeight(length);
  }
  Place(t, RowStart() + OffSetX(), length);
}

// A negative result is an overlap, margin included. With margin 2, a toolbar at 2 of length 100
// and a neighbour at 110 give 6; a neighbour at 100 gives -4.
int TRowCollectionItem::GetGap(TVadCustomToolBar* a, TVadCustomToolBar* b) const {
  const bool h = Horizontal();
  if (a && b) return StartOf(b, h) - StartOf(a, h) - LengthOf(a, h) - OffSetX();
  if (a) return RowEnd() - StartOf(a, h) - LengthOf(a, h) - OffSetX();
  if (b) return StartOf(b, h) - RowStart() - OffSetX();
  return 0;
}

// Free space `e` after L[`c`]: toolbars up to `c` grow into it, then later ones.
void TRowCollectionItem::FillGapAfter(int c, int e) {
  const bool h = Horizontal();
  for (int f = c; f >= 0 && e >= 1; --f) {
    TVadCustomToolBar* t = ToolBar(f);
    const int g = std::min(t->GetGrowableLength(), e);
    if (g > 0) {
      Place(t, StartOf(t, h), LengthOf(t, h) + g);
      // The toolbars between the grown one and the gap shift along with it. For 30 free, if L[`c`]
      // can grow by 10 it does, then the one before takes 20 and pushes L[`c`] by 20.
      Move(f + 1, c, g);
    }
    e -= g;
  }
  // These lengthen without moving, so they may run into their neighbour; ArrangeToolBars closes
  // that overlap when it reaches them.
  for (int k = c + 1; k < Count() && e >= 1; ++k) {
    TVadCustomToolBar* t = ToolBar(k);
    const int g = std::min(t->GetGrowableLength(), e);
    if (g > 0) Place(t, StartOf(t, h), LengthOf(t, h) + g);
    e -= g;
  }
}

// L[`c`] overlaps by -`e`: earlier gaps take it first, then toolbars shrink.
void TRowCollectionItem::CloseOverlapAt(int c, int e) {
  const bool h = Horizontal();
  for (int f = c; f >= 0 && e < 0; --f) {
    // For an overlap of 15 with a gap of 5 before L[`c`], it moves back 5; the remaining 10 come
    // from the gap before its predecessor, moving both. At gives null before the first toolbar, so
    // that gap is measured from the row's start.
    const int g = std::min(GetGap(At(f - 1), ToolBar(f)), -e);
    if (g <= 0) continue;
    Move(f, c, -g);
    e += g;
  }
  // Shrinking starts with the toolbar nearest the overlap. What no toolbar can give up remains as
  // overlap for the caller.
  for (int f = c; f >= 0 && e < 0; --f) {
    TVadCustomToolBar* t = ToolBar(f);
    const int g = std::min(t->GetShrinkableLength(), -e);
    if (g <= 0) continue;
    Place(t, StartOf(t, h), LengthOf(t, h) - g);
    Move(f + 1, c, -g);
    e += g;
  }
}

// A toolbar that can still grow takes free space before it.
void TRowCollectionItem::TakeSpaceBefore(int c) {
  const bool h = Horizontal();
  int r = ToolBar(c)->GetGrowableLength();
  for (int g = c; g >= 0 && r > 0; --g) {
    const int take = std::min(GetGap(At(g - 1), ToolBar(g)), r);
    if (take <= 0) continue;
    Move(g, c, -take);
    TVadCustomToolBar* t = ToolBar(g);
    Place(t, StartOf(t, h), LengthOf(t, h) + take);
    r -= take;
  }
}

// The first pass shares out space and closes overlaps from the start of the row to its end; the
// second pushes apart what still overlaps. The row's rectangle must be current.
void TRowCollectionItem::ArrangeToolBars() {
  const int row = Index();
  for (int c = 0; c < Count(); ++c) {
    TVadCustomToolBar* t = ToolBar(c);
    const bool saved = t->AllowBoundChange();
    t->SetAllowBoundChange(true);
    if (Horizontal()) t->SetTop(FRowRect.Top);
    else t->SetLeft(FRowRect.Left);
    t->SetAllowBoundChange(saved);
    // This is how toolbars get their new number after a row above was inserted or deleted.
    if (t->Row() != row) t->SetRow(row);
    if (c == 0 && t->FullSize()) {
      PlaceFullSize(t);
      break;
    }
    const int e = GetGap(t, At(c + 1));
    if (e > 0) FillGapAfter(c, e);
    if (e < 0) CloseOverlapAt(c, e);
    TakeSpaceBefore(c);
  }
  if (Count() > 0 && ToolBar(0)->FullSize()) return;
  for (int d = 0; d < Count(); ++d) {
    // The first toolbar is brought back inside the margin before its neighbours are checked, so
    // the shift can be passed on along the row.
    if (d == 0 && GetGap(nullptr, ToolBar(0)) < 0) Move(0, 0, -GetGap(nullptr, ToolBar(0)));
    if (d == Count() - 1) {
      // Shortening hides buttons, which lowers a toolbar's minimum: shorten again while that frees room.
      for (int e = GetGap(ToolBar(d), nullptr), was = 0; e < 0 && e != was; was = e, e = GetGap(ToolBar(d), nullptr))
        CloseOverlapAt(d, e);
    } else if (const int e = GetGap(ToolBar(d), ToolBar(d + 1)); e < 0) {
      // Only the next toolbar moves; if it now overlaps the one after it, the next round pushes
      // that one too.
      Move(d + 1, d + 1, -e);
    }
  }
}

// Changes nothing. Any overlap calls for arranging, while free space does so only if some toolbar
// can grow into it. Space before the first toolbar is not counted.
bool TRowCollectionItem::IsArrangeNeeded() const {
  if (Count() == 0) return false;
  const bool h = Horizontal();
  TVadCustomToolBar* first = ToolBar(0);
  if (first->FullSize())
    return LengthOf(first, h) != RowLength() - 2 * OffSetX() || StartOf(first, h) != RowStart() + OffSetX();
  int sum = 0;
  bool canGrow = false;
  for (int i = 0; i < Count(); ++i) {
    const int gap = GetGap(ToolBar(i), At(i + 1));
    if (gap < 0) return true;
    sum += gap;
    canGrow = canGrow || ToolBar(i)->GetGrowableLength() > 0;
  }
  return sum >= 1 && canGrow;
}

}  // namespace vad_toolbar
