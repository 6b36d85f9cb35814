// The rows of a dock panel: adding, removing and moving toolbars between
// rows, the rows' rectangles and the panel's thickness that follows them.
#include "toolbars/dock/VadDockRows.h"

#include <algorithm>

#include "platform/rtl/SysUtils.h"
#include "toolbars/dock/VadDockPanel.h"

namespace vad_toolbar {
namespace {

// Where a panel starts along one direction and how far it reaches.
struct TPanelAxis {
  // Pointers to members let SizeAtFarEdge serve bottom and right panels with the same arithmetic.
  int (TControl::*start)() const;
  int (TControl::*extent)() const;
  void (TControl::*setStart)(int);
  void (TControl::*setExtent)(int);
};
constexpr TPanelAxis kDownwards{&TControl::Top, &TControl::Height, &TControl::SetTop, &TControl::SetHeight};
constexpr TPanelAxis kRightwards{&TControl::Left, &TControl::Width, &TControl::SetLeft, &TControl::SetWidth};

// Sizes a panel docked at a far edge (bottom or right). Growing, that edge stays where it is,
// also where the constraints keep the size short. While read, the place the text gives stands:
// it is where the panel stood when written.
void SizeAtFarEdge(TControl& panel, const TPanelAxis& axis, int size, bool reading) {
  // Both values are taken before the size changes. A panel at 400 with extent 28 has its far edge
  // at 428; growing to 55 moves its start to 373. When shrinking, the start stays put.
  const bool keepsEdge = (panel.*axis.extent)() < size && !reading;
  const int farEdge = (panel.*axis.start)() + (panel.*axis.extent)();
  (panel.*axis.setExtent)(size);
  // The extent is read again because constraints may have granted less: if only 40 of the 55 were
  // granted, the start becomes 388.
  if (keepsEdge) (panel.*axis.setStart)(farEdge - (panel.*axis.extent)());
}

}  // namespace

int TRowCollectionItem::Index() const { return FCollection.IndexOf(this); }

int TRowCollectionItem::Height() const {
  int result = 26;
  for (int i = 0; i < Count(); ++i)
    result = std::max(result, Horizontal() ? ToolBar(i)->Height() : ToolBar(i)->Width());
  return result;
}

// A full-size toolbar has its row to itself, so it is refused by a row that holds anything and,
// once in, refuses all others. Looking at the first toolbar is enough for that.
bool TRowCollectionItem::IsAllowed(TVadCustomToolBar* toolBar) const {
  if (Count() > 0 && this->ToolBar(0)->FullSize()) return false;
  return !toolBar->FullSize() || Count() == 0;
}

// Returns the toolbar's position in the row, or -1 when it is already there or not allowed. The
// start chosen here is provisional, since UpdateRowRects arranges the row again at the end.
int TRowCollectionItem::AddToolBar(TVadCustomToolBar* t) {
  if (IndexOf(t) >= 0 || !IsAllowed(t)) return -1;
  const int result = FToolBarList.Add(t);
  if (t->FullSize()) {
    PlaceFullSize(t);
  } else if (Horizontal()) {
    // At gives null for the first toolbar, which then starts from the row's edge. After a toolbar
    // at 2 with width 100 and a margin of 2, the next starts at 104.
    const TVadCustomToolBar* prev = At(result - 1);
    Place(t, (prev ? prev->Left() + prev->Width() : FRowRect.Left) + OffSetX(), t->Width());
  } else {
    const TVadCustomToolBar* prev = At(result - 1);
    Place(t, prev ? prev->Top() + prev->Height() + OffSetX() : FRowRect.Bottom - t->Height() - OffSetX(), t->Height());
  }
  t->SetRow(Index());
  FCollection.UpdateRowRects();
  return result;
}

// Finds the place from the toolbar's present start along the row. The result is true only when it
// landed before another toolbar; one added at the end gives false, as a refused one does.
bool TRowCollectionItem::InsertToolBar(TVadCustomToolBar* t) {
  if (!t || IndexOf(t) >= 0 || t->FullSize() || !IsAllowed(t)) return false;
  const bool h = Horizontal();
  const int start = h ? t->Left() : t->Top();
  // An equal start goes after the one already there: with starts 2, 104 and 210, a toolbar at 104
  // gets position 2.
  int at = 0;
  while (at < Count() && (h ? ToolBar(at)->Left() : ToolBar(at)->Top()) <= start) ++at;
  const bool inserted = at < Count();
  FToolBarList.Insert(at, t);
  t->SetRow(Index());
  FCollection.UpdateRowRects();
  return inserted;
}

// The toolbar's own Row number is left as it was, and ToolBarVisibilityChanged uses it to bring a
// hidden toolbar back.
void TRowCollectionItem::RemoveToolBar(TVadCustomToolBar* toolBar, bool deleteIfEmpty) {
  const int i = IndexOf(toolBar);
  if (i < 0) return;
  FToolBarList.Delete(i);
  ArrangeToolBars();
  // This may destroy the row itself, so nothing may touch its members afterwards.
  if (deleteIfEmpty) FCollection.DeleteRowIfEmpty(this);
}

// IsAllowed is not asked here, so the caller has to; no rectangles are updated either.
void TRowCollectionItem::AppendToolBar(TVadCustomToolBar* toolBar) {
  if (IndexOf(toolBar) >= 0) return;
  FToolBarList.Add(toolBar);
  toolBar->SetRow(Index());
}

int TRowCollection::IndexOf(const TRowCollectionItem* row) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i) == row) return i;
  return -1;
}

TRowCollectionItem* TRowCollection::Add() { return Insert(Count()); }

// An index outside the range is clamped, so Count() appends. Updating the rectangles also
// renumbers the toolbars of the rows pushed down. The returned pointer survives later insertions
// because the vector holds rows by unique_ptr.
TRowCollectionItem* TRowCollection::Insert(int index) {
  index = std::clamp(index, 0, Count());
  auto* row = FItems.insert(FItems.begin() + index, std::make_unique<TRowCollectionItem>(*this))->get();
  UpdateRowRects();
  return row;
}

// Frees the row but updates neither rectangles nor the Row numbers of toolbars below; that is left
// to the caller. The index is not checked.
void TRowCollection::Delete(int index) { FItems.erase(FItems.begin() + index); }

bool TRowCollection::Unlocked() const { return FOwner.Unlocked(); }

int TRowCollection::IsToolBarAlreadyAdded(TVadCustomToolBar* toolBar) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->IndexOf(toolBar) >= 0) return i;
  return -1;
}

void TRowCollection::MoveToolBarToRow(TVadCustomToolBar* toolBar, int index) {
  if (!ValidRow(index)) throw Exception(u"Invalid Row Index");
  // IsAllowed is asked before anything is removed, so a refused toolbar keeps its old row.
  if (!toolBar || index == toolBar->Row() || !Items(index)->IsAllowed(toolBar)) return;
  KeepRowsAsShown();
  TRowCollectionItem* old = ValidRow(toolBar->Row()) ? Items(toolBar->Row()) : nullptr;
  // The old row stays, even if empty, until the toolbar is added. Deleting row 0 first would turn
  // a target of 2 into row 1 and make the index wrong.
  if (old) old->RemoveToolBar(toolBar, false);
  Items(index)->AddToolBar(toolBar);
  if (old) DeleteRowIfEmpty(old);
}

void TRowCollection::DeleteRowIfEmpty(TRowCollectionItem* row) {
  // The row is looked up by address before it is read, so a pointer that is not in the collection
  // is ignored. While the panel is locked, an empty row stays.
  const int i = IndexOf(row);
  if (i < 0 || row->Count() > 0 || !Unlocked()) return;
  Delete(i);
  UpdateRowRects();
}

void TRowCollection::InsertRowForToolBar(TVadCustomToolBar* toolBar) {
  if (!toolBar || !ValidRow(toolBar->Row())) return;
  // The number is kept because removing the toolbar may delete its row. If it was alone in row 1,
  // a new row 1 replaces the old; if it had neighbours, they end up in row 2.
  const int at = toolBar->Row();
  Items(at)->RemoveToolBar(toolBar, true);
  TRowCollectionItem* row = Insert(at);
  row->AddToolBar(toolBar);
  row->ArrangeToolBars();
}

void TRowCollection::ToolBarVisibilityChanged(TVadCustomToolBar* toolBar) {
  const int row = toolBar->Row();
  if (!toolBar->Visible()) {
    if (ValidRow(row)) Items(row)->RemoveToolBar(toolBar, true);
    return;
  }
  if (IsToolBarAlreadyAdded(toolBar) >= 0) return;
  const bool designing = toolBar->ComponentState().Contains(csDesigning);
  const bool intoOwnRow = ValidRow(row) && Items(row)->IsAllowed(toolBar) && !designing;
  // The empty case comes first because the later branch uses the last row. With a locked height, a
  // toolbar that cannot return to its own row joins the last one, as a new row would need more
  // thickness.
  if (FOwner.LockHeight() && Count() == 0) Add()->AddToolBar(toolBar);
  else if (intoOwnRow) Items(row)->InsertToolBar(toolBar);
  else if (FOwner.LockHeight()) Items(Count() - 1)->AddToolBar(toolBar);
  else Add()->AddToolBar(toolBar);
}

bool TRowCollectionItem::Overflows() const {
  const bool h = Horizontal();
  if (Count() < 2) return false;
  const TVadCustomToolBar* last = ToolBar(Count() - 1);
  return StartOf(last, h) + LengthOf(last, h) > RowEnd();
}

// Each call takes at most one toolbar from a row and leaves the rectangles alone. A new row holds
// one toolbar, so it cannot overflow when the loop reaches it.
bool TRowCollection::WrapOverfullRows() {
  if (!Unlocked()) return false;
  bool wrapped = false;
  for (int r = 0; r < Count(); ++r) {
    TRowCollectionItem& row = *Items(r);
    if (!row.Overflows()) continue;
    auto next = std::make_unique<TRowCollectionItem>(*this);
    next->FWrapped = true;
    next->FToolBarList.Add(row.ToolBar(row.Count() - 1));
    row.FToolBarList.Delete(row.Count() - 1);
    // Directly below its source, ahead of rows split off earlier: A B C D becomes A B C / D, then
    // on another call A B / C / D, so the order survives.
    FItems.insert(FItems.begin() + r + 1, std::move(next));
    wrapped = true;
  }
  for (int r = 0; r < Count() && wrapped; ++r)
    for (int i = 0; i < Items(r)->Count(); ++i) Items(r)->ToolBar(i)->SetRow(r);
  return wrapped;
}

bool TRowCollection::UnwrapRows() {
  bool unwrapped = false;
  // From the bottom up, so chains fold in order: with A B / C / D, D joins C first and then both
  // join A B. Row 0 has nothing above it and is left out.
  for (int r = Count() - 1; r > 0; --r) {
    TRowCollectionItem& row = *Items(r);
    if (!row.FWrapped) continue;
    TRowCollectionItem& above = *Items(r - 1);
    for (int i = 0; i < row.Count(); ++i) above.FToolBarList.Add(row.ToolBar(i));
    Delete(r);
    unwrapped = true;
  }
  for (int r = 0; r < Count() && unwrapped; ++r)
    for (int i = 0; i < Items(r)->Count(); ++i) Items(r)->ToolBar(i)->SetRow(r);
  return unwrapped;
}

// Afterwards UnwrapRows has nothing to join, and MadePlaces counts each of these rows as one the
// person made.
void TRowCollection::KeepRowsAsShown() {
  for (int r = 0; r < Count(); ++r) Items(r)->FWrapped = false;
}

void TRowCollection::UpdateRowRects() {
  const bool horizontal = IsHorizontal(FOwner.Align());
  const int margin = FOwner.OffSetX();
  int p = FOffSetY;
  for (int i = 0; i < Count(); ++i) {
    TRowCollectionItem& row = *Items(i);
    const int h = row.Height();
    if (horizontal) row.SetRowRect(Rect(margin, p, FOwner.Width() - margin, p + h + FOffSetY));
    else row.SetRowRect(Rect(p, margin, p + h + FOffSetY, FOwner.Height() - margin));
    // The rectangle must be set first, as arranging reads it. The height is then read again so the
    // next row follows the arranged thickness: two rows of 26 with offset 1 span 1 to 28 and 28 to
    // 55.
    row.ArrangeToolBars();
    p += row.Height() + FOffSetY;
  }
  UpdateDockPanelSize();
}

void TRowCollection::UpdateDockPanelSize() {
  const bool designing = FOwner.ComponentState().Contains(csDesigning);
  // A locked height takes effect only at run time and once the properties are loaded; until then
  // the rows still set the size.
  if (FOwner.LockHeight() && !designing && FOwner.PropertiesLoaded()) return;
  const bool horizontal = IsHorizontal(FOwner.Align());
  const int offset = horizontal ? FOwner.OffSetY() : FOwner.OffSetX();
  int s = FOwner.MinimumSize();
  // Relies on the last row's rectangle, so UpdateRowRects has to finish its loop before calling
  // this.
  if (Count() > 0)
    s = (horizontal ? Items(Count() - 1)->RowRect().Bottom : Items(Count() - 1)->RowRect().Right) + offset;
  // Room below the last row for a designer to drop a toolbar.
  if (designing && !FOwner.UseRunTimeHeight()) s = Count() == 0 ? 2 * offset + 13 : s + 13;
  TVadDockPanel& p = FOwner;
  const bool reading = p.ComponentState().Contains(csLoading);
  switch (p.Align()) {
    case daTop: p.SetHeight(s); break;
    case daLeft: p.SetWidth(s); break;
    case daBottom: SizeAtFarEdge(p, kDownwards, s, reading); break;
    case daRight: SizeAtFarEdge(p, kRightwards, s, reading); break;
  }
}

// Closes the gaps between visible toolbars without asking for new lengths; hidden ones take no
// room.
void TRowCollection::PackToolBars() {
  for (int r = 0; r < Count(); ++r) {
    TRowCollectionItem& row = *Items(r);
    row.ArrangeToolBars();
    const bool h = IsHorizontal(FOwner.Align());
    int next = row.RowStart();
    for (int i = 0; i < row.Count(); ++i) {
      TVadCustomToolBar* t = row.ToolBar(i);
      if (!t->Visible()) continue;
      row.Place(t, next + FOffSetX, h ? t->Width() : t->Height());
      // Read back from the toolbar, so the next one follows the bounds it really got.
      next = h ? t->Left() + t->Width() : t->Top() + t->Height();
    }
  }
}

}  // namespace vad_toolbar
