// A docked toolbar moved or resized: within its row it pushes its neighbours
// into free gaps, squeezes them and may pass its predecessor; across the rows
// it joins another row or opens a new one.
#include <algorithm>

#include "platform/rtl/Fire.h"
#include "platform/rtl/SysUtils.h"
#include "toolbars/dock/VadDockPanel.h"
#include "toolbars/dock/VadDockRows.h"

namespace vad_toolbar {

// At d = 0 the gap measured is the one between the row's start and the first toolbar.
int TRowCollectionItem::GapsBefore(int i) const {
  int sum = 0;
  for (int d = i; d >= 0; --d) sum += GetGap(At(d - 1), ToolBar(d));
  return sum;
}

// The ends may come in either order, so from > to is swapped and not read as an empty range.
// MoveTowardsEnd therefore rules out i == 0 before asking for 0 to i - 1.
int TRowCollectionItem::SumGrowableLength(int from, int to) const {
  int sum = 0;
  for (int i = std::min(from, to); i <= std::max(from, to); ++i) sum += ToolBar(i)->GetGrowableLength();
  return sum;
}

// A negative by shrinks. With atStart the far end stays put: a toolbar at 50 of length 30, widened
// by 10, goes to 40 with length 40 and still ends at 80.
void TRowCollectionItem::Widen(int i, int by, bool atStart) const {
  TVadCustomToolBar* t = ToolBar(i);
  const bool h = Horizontal();
  Place(t, StartOf(t, h) - (atStart ? by : 0), LengthOf(t, h) + by);
}

// b is the distance still to go, spent first on free gaps, then on length taken from the
// predecessors, and at last on passing the predecessor. That last stage needs i >= 1, which
// MoveAlong sees to.
void TRowCollectionItem::MoveTowardsStart(int i, int start) {
  const bool h = Horizontal();
  TVadCustomToolBar* t = ToolBar(i);
  int b = StartOf(t, h) - start;
  for (int f = i; f >= 0 && b >= 1; --f) {
    const int x = std::min(GetGap(At(f - 1), ToolBar(f)), b);
    if (x <= 0) continue;
    b -= x;
    // All toolbars from f to i move as one block, so gaps already closed stay closed. With b = 10,
    // a gap of 4 before i and 9 before i - 1, toolbar i moves by 4, then both move by 6.
    Move(f, i, -x);
  }
  if (b > 0 && GetGap(ToolBar(Count() - 1), nullptr) < 1) {
    for (int k = i - 1; k >= 0 && b >= 1; --k) {
      // Length given up by a predecessor has to be taken up from i onwards, so f is capped by what
      // can grow there.
      const int f = std::min({ToolBar(k)->GetShrinkableLength(), b, SumGrowableLength(i, Count() - 1)});
      if (f <= 0) continue;
      Widen(k, -f, false);
      Move(k + 1, i - 1, -f);
      int remains = f;
      for (int hd = i; hd < Count() && remains > 0; ++hd) {
        const int m = std::min(ToolBar(hd)->GetGrowableLength(), remains);
        if (m <= 0) continue;
        Widen(hd, m, true);
        Move(i + 1, hd - 1, -m);
        remains -= m;
      }
      b -= f;
    }
  }
  if (b <= 0 || t->ComponentState().Contains(csLoading)) return;
  TVadCustomToolBar* prev = ToolBar(i - 1);
  // StartOf(t, h) - b is the start still asked for. With the predecessor at 100, a wanted 106
  // stays behind it, while 105 or less passes it.
  if (StartOf(prev, h) + 5 < StartOf(t, h) - b) return;
  // Close enough to the predecessor's start: pass it.
  const int prevStart = StartOf(prev, h);
  // The list order changes first, because both toolbars start at prevStart until ArrangeToolBars
  // lays out the row again.
  FToolBarList.Move(i, i - 1);
  Place(t, prevStart, LengthOf(t, h));
  ArrangeToolBars();
}

void TRowCollectionItem::MoveTowardsEnd(int i, int start) {
  const bool h = Horizontal();
  int c = start - StartOf(ToolBar(i), h);
  for (int d = i; d < Count() && c >= 1; ++d) {
    const int x = std::min(GetGap(ToolBar(d), At(d + 1)), c);
    if (x <= 0) continue;
    c -= x;
    Move(i, d, x);
  }
  if (c <= 0 || GapsBefore(i) >= 1 || i == 0) return;
  // The budget is what the predecessors can take up, so length squeezed out of the later toolbars
  // finds a place in front of i.
  int f = std::min(c, SumGrowableLength(0, i - 1));
  for (int e = Count() - 1; e >= i && f >= 1; --e) {
    const int g = std::min(ToolBar(e)->GetShrinkableLength(), f);
    if (g <= 0) continue;
    TVadCustomToolBar* t = ToolBar(e);
    Place(t, StartOf(t, h) + g, LengthOf(t, h) - g);
    Move(i + 1, e - 1, g);
    int remains = g;
    for (int k = i - 1; k >= 0 && remains >= 1; --k) {
      const int m = std::min(ToolBar(k)->GetGrowableLength(), remains);
      Widen(k, m, false);
      Move(k + 1, i - 1, m);
      remains -= m;
    }
    f -= g;
  }
}

// False when a shorter length is granted as asked.
bool TRowCollectionItem::ChangeLength(int i, int length) {
  const bool h = Horizontal();
  int c = length - LengthOf(ToolBar(i), h);
  if (c < 0) {
    if (!h || Count() > 1) return false;
    ArrangeToolBars();
    return true;
  }
  // Room behind is used up before room in front. Going from 80 to a wanted 100 with 12 free behind
  // and 5 in front ends at 97, and the result true makes the caller read that back.
  for (int d = i; d < Count() && c >= 1; ++d) {
    const int x = std::min(GetGap(ToolBar(d), At(d + 1)), c);
    if (x <= 0) continue;
    Move(i + 1, d, x);
    Widen(i, x, false);
    c -= x;
  }
  if (c <= 0 || GapsBefore(i) <= 0) return true;
  for (int d = i; d >= 0 && c >= 1; --d) {
    const int x = std::min(GetGap(At(d - 1), ToolBar(d)), c);
    if (x <= 0) continue;
    Move(d, i, -x);
    Widen(i, x, false);
    c -= x;
  }
  return true;
}

// False: the first toolbar moving towards the start takes the request as is.
bool TRowCollectionItem::MoveAlong(int i, int& start, int& length) {
  // True tells the caller to replace both values with the toolbar's actual bounds. The length is
  // only looked at when the start is unchanged.
  TVadCustomToolBar* t = ToolBar(i);
  const int now = StartOf(t, Horizontal());
  if (start < now) {
    start = std::max(start, RowStart() + OffSetX());
    if (i == 0) return false;
    MoveTowardsStart(i, start);
    return true;
  }
  if (start > now) {
    MoveTowardsEnd(i, start);
    return true;
  }
  return length == LengthOf(t, Horizontal()) || ChangeLength(i, length);
}

void TRowCollectionItem::SetToolBarLeftAndWidth(TVadCustomToolBar* toolBar, int& left, int& width) {
  if (!Horizontal()) return;
  const int i = IndexOf(toolBar);
  if (i < 0) throw Exception(u"Invalid ToolBar Index");
  if (!MoveAlong(i, left, width)) return;
  left = toolBar->Left();
  width = toolBar->Width();
}

void TRowCollectionItem::SetToolBarTopAndHeight(TVadCustomToolBar* toolBar, int& top, int& height) {
  if (Horizontal()) return;
  const int i = IndexOf(toolBar);
  if (i < 0) throw Exception(u"Invalid ToolBar Index");
  if (!MoveAlong(i, top, height)) return;
  top = toolBar->Top();
  height = toolBar->Height();
}

void TRowCollection::OpenRowAt(TVadCustomToolBar* toolBar, int index) {
  if (!Unlocked()) return;
  KeepRowsAsShown();
  const int old = toolBar->Row();
  if (ValidRow(old)) {
    // If the toolbar is alone in row 1 and index is 3, taking it out drops row 1 and the new row
    // is inserted at 2.
    const int before = Count();
    Items(old)->RemoveToolBar(toolBar, true);
    // The old row went away: the rows after it moved up by one.
    if (Count() < before && old < index) --index;
  }
  Insert(index)->AddToolBar(toolBar);
}

// cross is the top in a horizontal dock and the left in a vertical one. With the row at 30, 25 to
// 27 opens a row before it and 33 to 35 one after it, if other toolbars stay behind; below 24 or
// above 35 another row is sought.
void TRowCollection::MoveAcross(TVadCustomToolBar* t, int& cross, int& thickness) {
  const bool h = IsHorizontal(FOwner.Align());
  const auto rowFrom = [h](const TRowCollectionItem* r) { return h ? r->RowRect().Top : r->RowRect().Left; };
  const auto rowTo = [h](const TRowCollectionItem* r) { return h ? r->RowRect().Bottom : r->RowRect().Right; };
  // Moving to another row resizes the panel, whose handlers may free it or the toolbar.
  const TLives lives(t);
  const int index = t->Row();
  TRowCollectionItem* row = Items(index);
  const int top = rowFrom(row);
  const int k = row->Count();
  if (cross >= top - 5 && cross <= top - 3 && k >= 2) {
    OpenRowAt(t, index);
  } else if (cross < top - 6 && index > 0) {
    for (int i = 0; i < Count(); ++i) {
      if (i == index || cross < rowFrom(Items(i)) || cross >= rowTo(Items(i))) continue;
      if (Items(i)->IsAllowed(t)) MoveToolBarToRow(t, i);
      else OpenRowAt(t, i);
      break;
    }
  } else if (cross >= top + 3 && cross <= top + 5 && k >= 2) {
    OpenRowAt(t, index + 1);
  } else if (cross > top + 5 && index < Count() - 1) {
    for (int i = index + 1; i < Count(); ++i) {
      if (rowTo(Items(i)) <= cross) continue;
      // A row that refuses the toolbar is passed over, so the new row opens on its far side.
      if (Items(i)->IsAllowed(t)) MoveToolBarToRow(t, i);
      else OpenRowAt(t, i + 1);
      break;
    }
  } else {
    const bool designing = t->ComponentState().Contains(csDesigning);
    if (h && designing && cross > top + 5 && index == Count() - 1 && k > 1) {
      row->RemoveToolBar(t, false);
      Add()->AddToolBar(t);
    }
  }
  if (!lives) return;
  cross = h ? t->Top() : t->Left();
  if (thickness == (h ? t->Height() : t->Width())) return;
  // The permission is raised for this one assignment and then put back, unless a handler has freed
  // the toolbar or the panel meanwhile.
  const bool saved = t->AllowBoundChange();
  t->SetAllowBoundChange(true);
  if (h) t->SetHeight(thickness);
  else t->SetWidth(thickness);
  if (!lives) return;
  t->SetAllowBoundChange(saved);
  UpdateRowRects();
}

// Serves horizontal docks, where top and height lie across the rows; the row's own method of this
// name serves vertical ones.
void TRowCollection::SetToolBarTopAndHeight(TVadCustomToolBar* toolBar, int& top, int& height) {
  if (!ValidRow(toolBar->Row()) || !IsHorizontal(FOwner.Align())) return;
  MoveAcross(toolBar, top, height);
}

void TRowCollection::SetToolBarLeftAndWidth(TVadCustomToolBar* toolBar, int& left, int& width) {
  if (!ValidRow(toolBar->Row()) || IsHorizontal(FOwner.Align())) return;
  MoveAcross(toolBar, left, width);
}

}  // namespace vad_toolbar
