// The list view over the tree widget, one top-level row per item.
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTreeWidget>
#include <algorithm>
#include <numeric>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/Fire.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/comctrls/ComCtrlsListView.h"
#include "platform/vcl/comctrls/ComCtrlsEditingView.h"
#include "platform/vcl/comctrls/ComCtrlsQt.h"
#include "platform/vcl/stdctrls/StdCtrlsQt.h"
#include "platform/win/SystemClock.h"

namespace {

QTreeWidget* ViewOf(const TListView& view) { return InnerOf<QTreeWidget>(view); }

Qt::ItemFlags RowFlags(const TListView& view) {
  // ItemNeverHasChildren tells Qt that the row is a leaf, so it need not look for children under
  // it.
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  if (!view.ReadOnly()) flags |= Qt::ItemIsEditable;
  if (view.Checkboxes()) flags |= Qt::ItemIsUserCheckable;
  return flags;
}

void FillRow(QTreeWidgetItem& row, const TListItem& item, const TListView& view, TCustomImageList* images) {
  row.setText(0, ToQ(item.Caption()));
  // Column 0 holds the caption, so sub-item i goes to column i + 1: with two sub-items, columns 0
  // to 2 get text.
  for (int i = 0; i < item.SubItems()->Count(); ++i) row.setText(i + 1, ToQ(item.SubItems()->Get(i)));
  row.setIcon(0, ImageListIcon(images, item.ImageIndex()));
  // Qt draws a check box as soon as a row carries a check state, even an unchecked one, so the
  // state is left unset while the view has no check boxes.
  if (view.Checkboxes()) row.setCheckState(0, item.Checked() ? Qt::Checked : Qt::Unchecked);
  row.setFlags(RowFlags(view));
}

Qt::Alignment AlignmentOf(TAlignment alignment) {
  switch (alignment) {
    case taRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter: return Qt::AlignCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

}  // namespace

// What a row of an owner-data view reads of its view.
class TListViewBridge {
 public:
  static bool Fetch(TListView& view, int index, TListItem& item) { return view.FetchDataItem(index, item); }
  static TCustomImageList* Images(const TListView& view) { return view.FWindowImages; }
  static unsigned Generation(const TListView& view) { return view.FDataGeneration; }
};

namespace {

// A row of an owner-data view: its texts, picture and check are asked of OnData only when the
// widget first shows the row, and again once the view is invalidated (LVN_GETDISPINFO).
class TDataRow : public QTreeWidgetItem {
 public:
  // The flags are set here because they depend on the view's settings and not on OnData; creating
  // a row therefore asks the program nothing.
  TDataRow(TListView& view, int index) : FGuard(&view), FView(view), FIndex(index) { setFlags(RowFlags(view)); }

  QVariant data(int column, int role) const override {
    // Once the view is gone FView dangles, so a row that outlives it answers from the base class,
    // without touching the view.
    if (!FGuard) return QTreeWidgetItem::data(column, role);
    switch (role) {
      case Qt::DisplayRole:
      // FTexts holds the caption and then the sub-items, so a row with one sub-item has two texts
      // and column 2 comes back empty.
      case Qt::EditRole: Fetch(); return column < FTexts.size() ? QVariant(FTexts[column]) : QVariant();
      case Qt::DecorationRole:
        if (column != 0) return QVariant();
        Fetch();
        return FIcon;
      case Qt::CheckStateRole:
        // An invalid value means no check box is drawn, which is what the other columns and a view
        // without check boxes need.
        if (column != 0 || !FView.Checkboxes()) return QVariant();
        Fetch();
        return static_cast<int>(FChecked ? Qt::Checked : Qt::Unchecked);
      case Qt::TextAlignmentRole:
        // The alignment is read from the column at each paint instead of being stored in the row.
        // Column 0 keeps the widget's default, as do the stored rows, whose alignment is set from
        // column 1 on.
        if (column < 1 || column >= FView.Columns()->Count()) return QVariant();
        return AlignmentOf(FView.Column(column)->Alignment()).toInt();
      default: return QTreeWidgetItem::data(column, role);
    }
  }

  // The user's edit or check shows until the view asks OnData again.
  void setData(int column, int role, const QVariant& value) override {
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
      // The row is fetched before it is written to. Otherwise the next read would find it
      // unfetched and replace the new text with what OnData gives, and the texts of the other
      // columns would be absent.
      Fetch();
      while (FTexts.size() <= column) FTexts << QString();
      FTexts[column] = value.toString();
    } else if (role == Qt::CheckStateRole && column == 0) {
      Fetch();
      FChecked = value.toInt() == Qt::Checked;
    } else {
      QTreeWidgetItem::setData(column, role, value);
      return;
    }
    // This reaches the view through the widget's itemChanged signal, whose handler in BuildWidget
    // compares the row with the item and reports the tick or the edit to the program.
    emitDataChanged();
  }

  // Makes the next read ask OnData again and has the widget repaint the row. ItemChanged calls it
  // inside Quietly, so that the itemChanged handler doesn't take the repaint for an edit by the
  // user.
  void Forget() {
    FFetched = false;
    emitDataChanged();
  }

 private:
  void Fetch() const {
    if (!FGuard) return;
    const unsigned generation = TListViewBridge::Generation(FView);
    // A row is fresh only for the generation it was read in. If it was fetched at generation 3 and
    // Invalidate moves the view to 4, the next read fetches again; rows that aren't shown cost
    // nothing until then.
    if (FFetched && FGeneration == generation) return;
    TListItem item(FView.Items());
    // A row left from a count that has since shrunk shows nothing until the rows are made anew.
    if (FIndex < FView.Items()->Count() && !FetchFromView(item)) return;
    FTexts = QStringList{ToQ(item.Caption())};
    for (int i = 0; i < item.SubItems()->Count(); ++i) FTexts << ToQ(item.SubItems()->Get(i));
    FIcon = ImageListIcon(TListViewBridge::Images(FView), item.ImageIndex());
    FChecked = item.Checked();
    FFetched = true;
    FGeneration = generation;
  }

  // Qt reads the row as it paints it: OnData may free the view, its rows and its widget, which
  // then stay until Qt is done, as with a list box's OnDrawItem.
  bool FetchFromView(TListItem& item) const {
    const TWidgetPaintMark painting;
    // Marks the widget as busy for as long as the program's handler runs inside Qt's paint.
    TWidgetBusy busy(*treeWidget());
    return TListViewBridge::Fetch(FView, FIndex, item);
  }

  // The rows may outlive their view by the event the widget was busy with when the view went.
  TGuard<TListView> FGuard;
  // Valid only while FGuard is set, so each use of it has to come after a check of the guard.
  TListView& FView;
  int FIndex;
  // The cache is mutable because Qt reads rows through the const data(), and that is where the
  // fetching happens.
  mutable bool FFetched = false;
  mutable unsigned FGeneration = 0;
  mutable QStringList FTexts;
  mutable QIcon FIcon;
  mutable bool FChecked = false;
};

}  // namespace

// ---- TListColumn and TListColumns ----

void TListColumn::SetCaption(const String& value) {
  FCaption = value;
  Changed(false);
}

void TListColumn::SetWidth(int value) {
  FWidth = value;
  Changed(false);
}

void TListColumn::SetAlignment(TAlignment value) {
  FAlignment = value;
  Changed(false);
}

void TListColumns::Update(TCollectionItem*) { FControl->ColumnsChanged(); }

// ---- TListItem ----

TListItem::TListItem(TListItems* owner) : FOwner(owner), FSubItems(std::make_unique<TStringList>()) {
  // The sub-items are a string list of their own, so a change to one of them is passed on here to
  // refresh the row just as a new caption does.
  FSubItems->OnChange = [this](TPersistent*) { Changed(); };
}

TListItem::~TListItem() {
  // Guards on this item are emptied first, and the list's callback is cut so that nothing done to
  // the sub-items while they are destroyed calls back into a half-destroyed item.
  FGuardToken.Clear();
  FSubItems->OnChange = nullptr;
}

TListView* TListItem::ListView() const { return FOwner->Owner(); }

// An item made for an owner-data view carries its row number, as it is not in the list. A stored
// item is searched for, so the cost grows with the number of items.
int TListItem::Index() const { return FVirtualIndex >= 0 ? FVirtualIndex : FOwner->IndexOf(this); }

void TListItem::Changed() {
  // Items filled by OnData are passed over: the handler sets their captions while the row is being
  // read, and a refresh from there would start the reading again. An item that is not in the list
  // has no row to refresh.
  if (FVirtualIndex < 0 && Index() >= 0) ListView()->ItemChanged(*this);
}

void TListItem::SetCaption(const String& value) {
  FCaption = value;
  Changed();
}

void TListItem::SetImageIndex(int value) {
  FImageIndex = value;
  Changed();
}

void TListItem::SetChecked(bool value) {
  FChecked = value;
  Changed();
}

void TListItem::SetSelected(bool value) {
  TListView& view = *ListView();
  // Clearing comes before the flag is set because ClearSelection resets the flag of every stored
  // item, this one included.
  if (value && !view.MultiSelect()) view.ClearSelection();
  FSelected = value;
  // An owner-data item is a temporary copy, so the selection has to be recorded in the view's own
  // flags by row number; for a stored item this writes the same flag once more.
  view.SetRowSelected(Index(), value);
  if (value) view.FFocused = Index();
  view.SelectionToWidget();
}

bool TListItem::Focused() const { return ListView()->FFocused == Index(); }

void TListItem::SetFocused(bool value) {
  TListView& view = *ListView();
  if (value) view.FFocused = Index();
  else if (Focused()) view.FFocused = -1;
  view.SelectionToWidget();
}

void TListItem::MakeVisible(bool) {
  QTreeWidget* widget = ViewOf(*ListView());
  if (widget && Index() < widget->topLevelItemCount()) widget->scrollToItem(widget->topLevelItem(Index()));
}

bool TListItem::EditCaption() {
  TListView& view = *ListView();
  QTreeWidget* widget = ViewOf(view);
  if (view.ReadOnly() || !widget || Index() >= widget->topLevelItemCount()) return false;
  bool allow = true;
  // The handler may have freed the item, or the view with it, or rebuilt the rows.
  if (!Fire(view.OnEditing, &view, this, allow)) return false;
  // The widget is looked up again and the row checked again, since the pointer and the count read
  // before the handler ran may no longer hold.
  widget = ViewOf(view);
  if (!allow || !widget || Index() >= widget->topLevelItemCount()) return false;
  widget->editItem(widget->topLevelItem(Index()), 0);
  return true;
}

void TListItem::Delete() { FOwner->Delete(Index()); }

// ---- TListItems ----

TListItems::~TListItems() { FOwner = nullptr; }

int TListItems::Count() const {
  // An owner-data view has a count but no stored items. The test of FOwner covers the time when
  // the list is being destroyed and its view is no longer reachable.
  return FOwner && FOwner->OwnerData() ? FVirtualCount : static_cast<int>(FItems.size());
}

void TListItems::SetCount(int value) {
  // FChanges is raised by whatever adds, removes or recounts items. A Sort in progress compares it
  // with the value it started from to learn that a handler altered the list.
  ++FChanges;
  FVirtualCount = std::max(0, value);
  // A new count drops the whole selection, because the row numbers may now stand for other data.
  // The flags must have one entry per row, as RowSelected indexes them without a check.
  if (FOwner) FOwner->FDataSelected.assign(static_cast<size_t>(FVirtualCount), false);
  Changed();
}

TListItem* TListItems::Item(int index) const {
  // The pointer returned for an owner-data view is the one item the view keeps, and it lasts until
  // the next row is asked for. It is null when OnData freed the view, so callers have to test it.
  if (FOwner->OwnerData()) return FOwner->DataItem(index);
  if (index < 0 || index >= Count()) throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
  return FItems[static_cast<size_t>(index)].get();
}

TListItem* TListItems::Add() { return Insert(static_cast<int>(FItems.size())); }

TListItem* TListItems::Insert(int index) {
  // An index out of range is moved to the nearest end instead of raising an error: with three
  // items, 10 inserts at 3 and -1 inserts at 0.
  index = std::clamp(index, 0, static_cast<int>(FItems.size()));
  auto item = std::make_unique<TListItem>(this);
  TListItem* result = item.get();
  ++FChanges;
  FItems.insert(FItems.begin() + index, std::move(item));
  // A sorted view puts the item in order once it has its caption: OnCompare would be handed an
  // item the program has not filled yet.
  Changed(false);
  return result;
}

void TListItems::Delete(int index) {
  Item(index);  // checks the index
  // Keeps the focus on the same item when one before it goes: with row 5 focused, deleting row 2
  // makes it row 4.
  if (FOwner->FFocused >= index) --FOwner->FFocused;
  ++FChanges;
  FItems.erase(FItems.begin() + index);
  Changed();
}

void TListItems::Clear() {
  ++FChanges;
  FItems.clear();
  FVirtualCount = 0;
  FOwner->FFocused = -1;
  Changed();
}

int TListItems::IndexOf(const TListItem* item) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == item) return static_cast<int>(i);
  return -1;
}

void TListItems::EndUpdate() {
  if (FUpdateCount > 0) --FUpdateCount;
  // Changes made during the update were only noted in FPending; the last EndUpdate turns them into
  // a single refresh. It sorts as well, so items added meanwhile are put in order now that they
  // have been filled.
  if (FUpdateCount == 0 && FPending) Changed();
}

void TListItems::Changed(bool sort) {
  // Sets the mark while an update is open and clears it otherwise, so a refresh that goes through
  // leaves nothing pending.
  FPending = FUpdateCount > 0;
  if (!FPending && FOwner) FOwner->ItemsChanged(sort);
}

// The comparison may run the program's handler, which may add or free items or free the view:
// the items are sorted by their places and put in order only while none of that happened; from
// then on the handler is not asked again and the items stay as it left them.
bool TListItems::Sort(const std::function<int(TListItem*, TListItem*)>& compare) {
  TGuard<TListView> view(FOwner);
  const unsigned changes = FChanges;
  auto unchanged = [&] { return view && FChanges == changes; };
  // Places are sorted, not the items, so that FItems stays whole while the handler runs and may
  // look at the list. For an order of {2, 0, 1} the third item is then moved to the front.
  std::vector<size_t> order(FItems.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return unchanged() && compare(FItems[a].get(), FItems[b].get()) < 0; });
  // When the view is gone this list is gone with it, so the test reads the guard before FChanges,
  // and no member may be used after it fails.
  if (!unchanged()) return false;
  std::vector<std::unique_ptr<TListItem>> sorted;
  sorted.reserve(FItems.size());
  for (size_t i : order) sorted.push_back(std::move(FItems[i]));
  FItems = std::move(sorted);
  return true;
}

// ---- TListView ----

TListView::TListView(TComponent* owner)
    : TWidgetControl(owner),
      FColumns(std::make_unique<TListColumns>(this)),
      FItems(std::make_unique<TListItems>(this)) {
  SetBounds(0, 0, 250, 150);
  SetParentColor(false);
  SetColor(clWindow);
}

TListView::~TListView() {
  FItems.reset();
  FDataItem.reset();
}

void TListView::BuildWidget() {
  auto* widget = new TEditingTreeWidget;
  widget->setRootIsDecorated(false);
  // Qt then takes one row's height for all of them. Measuring each row would read its data, and in
  // an owner-data view that would run OnData for rows that are not shown.
  widget->setUniformRowHeights(true);
  widget->setAllColumnsShowFocus(true);
  EmbedWidget(*this, widget);
  QObject::connect(widget, &QTreeWidget::itemSelectionChanged, [this, widget] {
    TWidgetBusy busy(*widget);
    // Updating() holds back the signals raised by changes the view itself makes to the widget,
    // such as those in SelectionToWidget, so OnSelectItem is not fired for them here.
    if (!Updating()) UserSelected();
  });
  QObject::connect(widget, &QTreeWidget::itemChanged, [this, widget](QTreeWidgetItem* row, int) {
    TWidgetBusy busy(*widget);
    if (Updating()) return;
    int index = widget->indexOfTopLevelItem(row);
    // Guarded because UserChecked runs the program's OnChange, after which the item may no longer
    // exist.
    TGuard<TListItem> item(FItems->Item(index));
    if (!item) return;  // OnData freed the view
    if (FCheckboxes && (row->checkState(0) == Qt::Checked) != item->Checked())
      UserChecked(index, row->checkState(0) == Qt::Checked);
    // OnChange may have freed the view or the item, or made the rows anew.
    if (!item || widget->indexOfTopLevelItem(row) != index) return;
    // The row may be rebuilt by the edit; that waits until the editor is done with it.
    if (FromQ(row->text(0)) != item->Caption())
      widget->WhenEditorCloses([this, widget, index, before = item->Caption(), text = FromQ(row->text(0))] {
        TWidgetBusy busy(*widget);
        UserEdited(index, before, text);
      });
  });
  QObject::connect(widget->header(), &QHeaderView::sectionClicked, [this, widget](int section) {
    TWidgetBusy busy(*widget);
    UserClickedColumn(section);
  });
}

void TListView::UpdateWidget() {
  auto* widget = InnerOf<TEditingTreeWidget>(*this);
  if (!widget) return;
  bool report = FViewStyle == vsReport;
  widget->setHeaderHidden(!report);
  widget->header()->setSectionsClickable(true);
  widget->header()->setStretchLastSection(false);
  // Styles other than report show the caption alone. A report without columns still gets one, so
  // that the caption has a place to appear.
  int columns = report ? std::max(1, FColumns->Count()) : 1;
  widget->setColumnCount(columns);
  QStringList labels;
  for (int i = 0; i < FColumns->Count() && report; ++i) {
    labels << ToQ(Column(i)->Caption());
    widget->setColumnWidth(i, Column(i)->Width());
    widget->headerItem()->setTextAlignment(i, AlignmentOf(Column(i)->Alignment()));
  }
  widget->setHeaderLabels(labels);
  widget->setSelectionMode(FMultiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  widget->setEditTriggers(FReadOnly ? QAbstractItemView::NoEditTriggers
                                    : QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  widget->ClearRows();
  QList<QTreeWidgetItem*> rows;
  rows.reserve(FItems->Count());
  for (int i = 0; i < FItems->Count(); ++i) {
    if (FOwnerData) {
      // The row gets only its number here; its texts, picture and check wait until the widget
      // reads them, so a large count costs no calls of OnData.
      rows << new TDataRow(*this, i);
      continue;
    }
    auto* row = new QTreeWidgetItem;
    FillRow(*row, *FItems->Item(i), *this, FWindowImages);
    for (int c = 1; c < columns; ++c) row->setTextAlignment(c, AlignmentOf(Column(c)->Alignment()));
    rows << row;
  }
  // The rows go in with one call, so the widget is told of one insertion and not of one per row.
  widget->addTopLevelItems(rows);
  // The new rows start unselected; the selection and the focus are kept in the view and its items,
  // and are put back from there.
  SelectionToWidget();
}

namespace {

// The selected rows as runs of neighbours, to be set in one call: setting a row at a time
// costs a search of the whole list each.
template <class Selected>
QItemSelection RowRuns(const QAbstractItemModel& model, int rowCount, Selected selected) {
  QItemSelection runs;
  for (int first = 0; first < rowCount; ++first) {
    if (!selected(first)) continue;
    int last = first;
    while (last + 1 < rowCount && selected(last + 1)) ++last;
    runs.select(model.index(first, 0), model.index(last, 0));
    // Goes on after the run: with rows 2, 3, 4 and 7 selected, the first run is 2 to 4, the search
    // resumes at 5, and the second run is 7 alone.
    first = last;
  }
  return runs;
}

}  // namespace

void TListView::SelectionToWidget() {
  QTreeWidget* widget = ViewOf(*this);
  if (!widget) return;
  const QItemSelection runs =
      RowRuns(*widget->model(), widget->topLevelItemCount(), [this](int row) { return RowSelected(row); });
  Quietly([&] {
    // ClearAndSelect replaces whatever the widget had selected, and Rows widens each run, which is
    // given for column 0, to all columns.
    widget->selectionModel()->select(runs, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The focus may point past the rows that exist at present, so it is checked first. NoUpdate
    // moves the current row without changing the selection just set.
    if (FFocused >= 0 && FFocused < widget->topLevelItemCount())
      widget->setCurrentItem(widget->topLevelItem(FFocused), 0, QItemSelectionModel::NoUpdate);
  });
}

void TListView::ItemsChanged(bool sort) {
  if (FDataSelected.size() != static_cast<size_t>(FItems->Count()) && FOwnerData)
    FDataSelected.resize(static_cast<size_t>(FItems->Count()), false);
  // Sorting may run OnCompare, which may free the view, hence the guard between the two steps.
  TGuard<TListView> self(this);
  if (sort) SortIfWanted();
  if (self) RefreshWidget();
}

void TListView::ColumnsChanged() {
  if (FItems->FUpdateCount > 0) {
    FItems->FPending = true;
    return;
  }
  RefreshWidget();
}

void TListView::ItemChanged(TListItem& item) {
  // While an update is open the widget's rows may not match the items yet, so the change is only
  // noted and EndUpdate refreshes everything.
  if (FItems->FUpdateCount > 0) {
    FItems->FPending = true;
    return;
  }
  // In a view sorted by text a new caption may move the item, so the whole list is sorted and
  // shown again instead of one row.
  if (FSortType == stText || FSortType == stBoth) {
    ItemsChanged();
    return;
  }
  QTreeWidget* widget = ViewOf(*this);
  int index = item.Index();
  if (!widget || index >= widget->topLevelItemCount()) return;
  if (FOwnerData) {
    Quietly([&] { static_cast<TDataRow*>(widget->topLevelItem(index))->Forget(); });
    return;
  }
  Quietly([&] { FillRow(*widget->topLevelItem(index), item, *this, FWindowImages); });
}

int TListView::CompareItems(TListItem* a, TListItem* b) const {
  if (OnCompare) {
    int result = 0;
    Fire(OnCompare, const_cast<TListView*>(this), a, b, 0, result);
    return result;
  }
  return AnsiCompareText(a->Caption(), b->Caption());
}

void TListView::SortIfWanted() {
  // FSorting stops a nested sort: an OnCompare that sets a caption comes back here through
  // ItemChanged. Owner-data views have no stored items to sort.
  if (FSortType == stNone || FOwnerData || FSorting) return;
  TGuard<TListView> self(this);
  FSorting = true;
  FItems->Sort([this](TListItem* a, TListItem* b) { return CompareItems(a, b); });
  if (self) FSorting = false;
}

bool TListView::AlphaSort() {
  if (FOwnerData) return false;
  TGuard<TListView> self(this);
  const bool sorted = FItems->Sort([this](TListItem* a, TListItem* b) { return CompareItems(a, b); });
  if (self) RefreshWidget();
  return sorted;
}

bool TListView::CustomSort(const TLVCompare& compare, intptr_t data) {
  if (FOwnerData) return false;
  TGuard<TListView> self(this);
  const bool sorted = FItems->Sort([&](TListItem* a, TListItem* b) {
    if (compare) return compare(a, b, data);
    int result = 0;
    if (OnCompare) Fire(OnCompare, this, a, b, static_cast<int>(data), result);
    else result = AnsiCompareText(a->Caption(), b->Caption());
    return result;
  });
  if (self) RefreshWidget();
  return sorted;
}

TListItem* TListView::FindCaption(int startIndex, const String& value, bool partial, bool inclusive, bool wrap) {
  int count = FItems->Count();
  // With five items and a start of 3, not inclusive, the search begins at 4. With wrap it takes
  // five steps, over 4, 0, 1, 2 and 3; without wrap it takes one step and ends at 4.
  int first = inclusive ? startIndex : startIndex + 1;
  if (FOwnerData) {
    int found = -1;
    // The program has to search its own data. The result starts at -1, so a handler that finds
    // nothing can leave it alone, and an answer outside the rows counts as not found.
    if (!Fire(OnDataFind, this, partial ? ifPartialString : ifExactString, value, TPoint{}, nullptr, first, 0, wrap,
              found))
      return nullptr;
    return found >= 0 && found < count ? FItems->Item(found) : nullptr;
  }
  int steps = wrap ? count : count - first;
  for (int step = 0; step < steps; ++step) {
    int index = (first + step) % std::max(1, count);
    if (index < 0 || index >= count) continue;
    const String& caption = FItems->Item(index)->Caption();
    // For a partial match the caption is cut to the length of the text sought, so "ab" finds
    // "Abc"; the comparison ignores case in both forms.
    bool match =
        partial ? AnsiCompareText(caption.substr(0, value.size()), value) == 0 : AnsiCompareText(caption, value) == 0;
    if (match) return FItems->Item(index);
  }
  return nullptr;
}

// The row is filled before the view keeps it: OnData may free the view, and the row it keeps with it.
TListItem* TListView::DataItem(int index) {
  if (index < 0 || index >= FItems->Count()) throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
  auto item = std::make_unique<TListItem>(FItems.get());
  if (!FetchDataItem(index, *item)) return nullptr;
  FDataItem = std::move(item);
  return FDataItem.get();
}

bool TListView::FetchDataItem(int index, TListItem& item) {
  // Set before OnData runs, since the handler learns from the item's Index() which row it is to
  // fill.
  item.FVirtualIndex = index;
  item.FSelected = FDataSelected[static_cast<size_t>(index)];
  return Fire(OnData, this, &item);
}

void TListView::Invalidate() {
  // Rows fetched earlier are outdated at once by the new generation, without visiting them; the
  // repaint then fetches again those that are shown.
  ++FDataGeneration;
  if (QTreeWidget* widget = ViewOf(*this)) widget->viewport()->update();
  TWidgetControl::Invalidate();
}

void TListView::SetViewStyle(TViewStyle value) {
  FViewStyle = value;
  RefreshWidget();
}

// The window learns of the list through LVM_SETIMAGELIST, which a subclass
// may take to choose another list.
void TListView::SetSmallImages(TCustomImageList* value) {
  if (FSmallImages) FSmallImages->RemoveFreeNotification(this);
  FSmallImages = value;
  if (value) value->FreeNotification(this);
  Perform(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(value));
}

void TListView::Notification(TComponent* component, TOperation operation) {
  TWidgetControl::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FSmallImages) FSmallImages = nullptr;
  // The list shown can differ from FSmallImages, as the message may have put another one in place.
  // It is tested separately, and the rows are made anew without their pictures.
  if (component == FWindowImages) {
    FWindowImages = nullptr;
    RefreshWidget();
  }
}

// Only the report style is drawn, so only the small list shows.
void TListView::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case LVM_SETIMAGELIST:
      if (message.WParam != LVSIL_SMALL) return;
      message.Result = reinterpret_cast<LRESULT>(
          SwapWindowImages(*this, FWindowImages, reinterpret_cast<TCustomImageList*>(message.LParam)));
      RefreshWidget();
      return;
    case LVM_REDRAWITEMS:
      RedrawItems(static_cast<int>(message.WParam), static_cast<int>(message.LParam));
      message.Result = TRUE;
      return;
    default: TWidgetControl::Dispatch(message);
  }
}

// OnData, or the OnCompare of a sorted view, may free the view at any row.
void TListView::RedrawItems(int first, int last) {
  const TGuard<TListView> self(this);
  // The range is cut to the rows that exist: -3 to 99 on ten rows gives 0 to 9, and on an empty
  // list last becomes -1 and the loop does not run.
  last = std::min(last, FItems->Count() - 1);
  for (int index = std::max(0, first); self && index <= last; ++index)
    if (TListItem* item = FItems->Item(index)) ItemChanged(*item);
}

void TListView::SetCheckboxes(bool value) {
  FCheckboxes = value;
  RefreshWidget();
}

void TListView::SetMultiSelect(bool value) {
  FMultiSelect = value;
  RefreshWidget();
}

void TListView::SetReadOnly(bool value) {
  FReadOnly = value;
  RefreshWidget();
}

void TListView::SetRowSelect(bool value) {
  FRowSelect = value;
  RefreshWidget();
}

void TListView::SetOwnerData(bool value) {
  FOwnerData = value;
  // Stored items and a virtual count don't carry over between the two modes, so both are dropped,
  // together with the focus.
  FItems->Clear();
}

void TListView::SetSortType(TSortType value) {
  FSortType = value;
  ItemsChanged();
}

TListItem* TListView::Selected() const {
  for (int i = 0; i < FItems->Count(); ++i)
    if (RowSelected(i)) return FItems->Item(i);
  return nullptr;
}

void TListView::SetSelected(TListItem* value) {
  ClearSelection();
  if (value) value->SetSelected(true);
}

int TListView::ItemIndex() const {
  TListItem* item = Selected();
  return item ? item->Index() : -1;
}

void TListView::SetItemIndex(int value) {
  if (value < 0 || value >= FItems->Count()) return SetSelected(nullptr);
  if (TListItem* item = FItems->Item(value)) SetSelected(item);
}

int TListView::SelCount() const {
  if (FOwnerData) return static_cast<int>(std::count(FDataSelected.begin(), FDataSelected.end(), true));
  return static_cast<int>(
      std::count_if(FItems->FItems.begin(), FItems->FItems.end(), [](const auto& item) { return item->FSelected; }));
}

void TListView::ClearSelection() {
  // Both stores are cleared whatever the mode, as the one not in use is empty or unread.
  std::fill(FDataSelected.begin(), FDataSelected.end(), false);
  for (auto& item : FItems->FItems) item->FSelected = false;
  SelectionToWidget();
}

void TListView::SelectAll() {
  if (!FMultiSelect) return;
  std::fill(FDataSelected.begin(), FDataSelected.end(), true);
  for (auto& item : FItems->FItems) item->FSelected = true;
  SelectionToWidget();
}

TListItem* TListView::ItemFocused() const {
  return FFocused >= 0 && FFocused < FItems->Count() ? FItems->Item(FFocused) : nullptr;
}

void TListView::SetItemFocused(TListItem* value) {
  FFocused = value ? value->Index() : -1;
  SelectionToWidget();
}

TListItem* TListView::GetItemAt(int x, int y) const {
  QTreeWidget* widget = ViewOf(*this);
  if (!widget) return nullptr;
  // The point comes in the widget's coordinates, while itemAt expects those of the viewport, which
  // starts below the header.
  QPoint inView = widget->viewport()->mapFrom(widget, QPoint(x, y));
  QTreeWidgetItem* row = widget->itemAt(inView);
  return row ? FItems->Item(widget->indexOfTopLevelItem(row)) : nullptr;
}

TListItem* TListView::TopItem() const {
  QTreeWidget* widget = ViewOf(*this);
  if (!widget) return FItems->Count() > 0 ? FItems->Item(0) : nullptr;
  QTreeWidgetItem* row = widget->itemAt(QPoint(1, 1));
  return row ? FItems->Item(widget->indexOfTopLevelItem(row)) : nullptr;
}

bool TListView::IsEditing() const {
  QTreeWidget* widget = ViewOf(*this);
  if (!widget) return false;
  // A label's editor is a line edit inside the viewport. One that has been closed may stay a child
  // until Qt deletes it, so only a visible one counts.
  for (QLineEdit* editor : widget->viewport()->findChildren<QLineEdit*>())
    if (editor->isVisible()) return true;
  return false;
}

bool TListView::RowSelected(int index) const {
  size_t row = static_cast<size_t>(index);
  return FOwnerData ? static_cast<bool>(FDataSelected[row]) : FItems->FItems[row]->FSelected;
}

void TListView::SetRowSelected(int index, bool value) {
  size_t row = static_cast<size_t>(index);
  if (FOwnerData) FDataSelected[row] = value;
  else FItems->FItems[row]->FSelected = value;
}

void TListView::UserSelected() {
  QTreeWidget* widget = ViewOf(*this);
  // The focus is stored before any event is fired, so a handler that asks for ItemFocused sees the
  // new row. With no current row it becomes -1.
  FFocused = widget->indexOfTopLevelItem(widget->currentItem());
  for (int i = 0; i < widget->topLevelItemCount(); ++i) {
    bool selected = widget->topLevelItem(i)->isSelected();
    // Only rows whose state differs from the one stored are reported. After a click from row 1 to
    // row 3 in a single-selection list, row 1 is told false and then row 3 true.
    if (selected == RowSelected(i)) continue;
    SetRowSelected(i, selected);
    // A false answer means that the view or this widget is gone, so the loop must not touch either
    // again.
    if (!TellRowSelected(i, selected, *widget)) return;
  }
}

bool TListView::TellRowSelected(int index, bool selected, const QTreeWidget& widget) {
  TGuard<TListView> self(this);
  TGuard<TListItem> item(FItems->Item(index));
  if (!item) return false;  // OnData freed the view
  Fire(OnSelectItem, this, item.Get(), selected);
  if (!self || ViewOf(*this) != &widget) return false;
  // The handler may have freed the row, not only the view; a row of owner data is only read again.
  if (!item && FOwnerData && index < FItems->Count()) {
    item = TGuard<TListItem>(FItems->Item(index));
    if (!item) return false;
  }
  if (item) Fire(OnChange, this, item.Get());
  return self && ViewOf(*this) == &widget;
}

void TListView::UserChecked(int row, bool checked) {
  TListItem* item = FItems->Item(row);
  if (!item) return;  // OnData freed the view
  // The field is written directly because the row already shows the tick; SetChecked would refill
  // the row, or sort the list, in the middle of the click.
  item->FChecked = checked;
  Fire(OnChange, this, item);
}

void TListView::UserEdited(int row, const String& before, const String& text) {
  if (row >= FItems->Count()) return;
  TListItem* item = FItems->Item(row);
  // The edit is dropped when the row now holds another caption, since the list may have been
  // filled anew before the editor closed.
  if (!item || item->Caption() != before) return;
  String caption = text;
  // A handler that freed the row or showed its own caption in it has had its say.
  if (Fire(OnEdited, this, item, caption) && item->Caption() == before) item->SetCaption(caption);
}

void TListView::UserClickedColumn(int index) {
  if (index >= 0 && index < FColumns->Count()) Fire(OnColumnClick, this, Column(index));
}

void TListView::WndProc(TMessage& message) {
  TGuard<TListView> self(this);
  FocusOnPress(message);
  if (!self) return;
  // Finding the row under the mouse asks an owner-data view's OnData, which may free the view.
  const bool held = message.Msg == WM_LBUTTONDOWN && HoldPressOnSelection(message);
  if (held || !self) return;
  const bool drags = message.Msg == WM_MOUSEMOVE && (FHeldPress || PressMayDrag(message));
  if (!self) return;
  if (drags) {
    // The widget would take the move for a new selection: a press and move on a row only drags.
    const TPoint point = PointFromLParam(message.LParam);
    MouseMove(KeysToShiftState(message.WParam), point.X, point.Y);
    return;
  }
  if (message.Msg == WM_LBUTTONUP && FHeldPress) {
    // The held press is taken out before it is dispatched, as the handlers it runs may free the
    // view. The widget gets the press first and then this release, which together make the click
    // that was put off.
    TMessage press = *FHeldPress;
    FHeldPress.reset();
    Dispatch(press);
    if (!self) return;
  }
  if (!FDragStart.TakePress(*this, message)) TWidgetControl::WndProc(message);
}

bool TListView::PressMayDrag(const TMessage& move) const {
  return FDragStart.Pressed && (move.WParam & MK_LBUTTON) && GetItemAt(FDragStart.Point.X, FDragStart.Point.Y);
}

// The selection stays for the drag; a release without one clicks as usual.
bool TListView::HoldPressOnSelection(const TMessage& message) {
  // A press is held only where it could start an automatic drag of several rows. With Ctrl or
  // Shift down it is meant to change the selection, so it goes to the widget at once.
  if (DragMode() != dmAutomatic || !FMultiSelect || ComponentState().Contains(csDesigning) ||
      (message.WParam & (MK_CONTROL | MK_SHIFT)))
    return false;
  const TPoint point = PointFromLParam(message.LParam);
  TListItem* item = GetItemAt(point.X, point.Y);
  if (!item || !RowSelected(item->Index())) return false;
  FDragStart.Pressed = true;
  FDragStart.Point = point;
  // The whole message is kept, so that WndProc can deliver it unchanged if the button is released
  // without a drag.
  FHeldPress = message;
  return true;
}

void TListView::MouseMove(TShiftState shift, int x, int y) {
  TGuard<TListView> self(this);
  TWidgetControl::MouseMove(shift, x, y);
  if (!self || !FDragStart.MovedFar(shift, x, y)) return;
  FDragStart.Pressed = false;
  // The drag has begun, so the held press is dropped; delivered on release, it would reduce the
  // selection to one row.
  FHeldPress.reset();
  // Null when the press was not on a row, and also when OnData freed the view during the lookup;
  // in both cases nothing more may be done here.
  if (!GetItemAt(FDragStart.Point.X, FDragStart.Point.Y)) return;
  EndWidgetPress(FDragStart.Point);
  if (self) BeginDrag(true);
}

// Typing within a second goes on with the text typed so far, as the platform's list does.
void TListView::KeyPress(char16_t& key) {
  TGuard<TListView> self(this);
  TWidgetControl::KeyPress(key);
  if (!self || !FOwnerData || key < u' ' || IsEditing()) return;
  const DWORD now = GetTickCount();
  // The subtraction is unsigned, so the interval comes out right even when the tick count wraps
  // round to zero between two keys.
  const bool goesOn = !FTypedText.empty() && now - FLastTypedTick < 1000;
  FLastTypedTick = now;
  FTypedText = goesOn ? FTypedText + key : String(1, key);
  // A new text starts after the focused row, so pressing the same letter again after a pause moves
  // to the next match. A continued one starts at the focused row: if "b" found "Bach", adding "a"
  // may stay there.
  const int start = goesOn ? std::max(0, FFocused) : FFocused + 1;
  TListItem* found = FindCaption(start, FTypedText, true, true, true);
  // The key is used up even when nothing matches, so it is not handled a second time as an
  // ordinary key.
  key = 0;
  if (!found) return;
  // The number is read now because asking for a row again replaces the item that found points to.
  const int index = found->Index();
  ClearSelection();
  SetRowSelected(index, true);
  FFocused = index;
  SelectionToWidget();
  if (QTreeWidget* widget = ViewOf(*this)) widget->scrollToItem(widget->topLevelItem(index));
  if (TListItem* item = FItems->Item(index)) Fire(OnSelectItem, this, item, true);
}

// While a label is edited, Enter and Escape end the edit instead of acting on the form.
void TListView::WMGetDlgCode(TMessage& message) {
  message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
  if (IsEditing()) message.Result |= DLGC_WANTALLKEYS;
}

void TListView::SetHideSelection(bool value) {
  FHideSelection = value;
  ApplyLook();
}

TUnfocusedSelection TListView::UnfocusedSelection() const { return FHideSelection ? usHidden : usButtonFace; }
