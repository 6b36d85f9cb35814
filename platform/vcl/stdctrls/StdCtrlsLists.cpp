// List boxes and combo boxes over the list and combo widgets.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QAbstractListModel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <algorithm>
#include <limits>
#include <utility>

#include "platform/classes/Published.h"
#include "platform/gdi/DcInternal.h"
#include "platform/gdi/GdiConsts.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Fire.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/stdctrls/ComboDrawing.h"
#include "platform/vcl/stdctrls/EditInsertion.h"
#include "platform/vcl/stdctrls/EditLimit.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/vcl/stdctrls/StdCtrlsQt.h"

namespace {

// Where a character falls in a list's order: punctuation and symbols, then
// digits, then letters.
int CharacterRank(QChar ch) {
  if (ch.isLetter()) return 2;
  if (ch.isDigit()) return 1;
  return 0;
}

// A character's place in a list's order: its rank, then its case-folded code.
// ASCII, most of what long sorted lists hold, is ranked without asking Qt.
int ListOrderKey(char16_t c) {
  if (c >= u'A' && c <= u'Z') return (2 << 16) | (c - u'A' + u'a');
  if (c >= u'a' && c <= u'z') return (2 << 16) | c;
  if (c >= u'0' && c <= u'9') return (1 << 16) | c;
  if (c < 0x80) return c;
  QChar ch(c);
  return (CharacterRank(ch) << 16) | ch.toCaseFolded().unicode();
}

// The order of a sorted list or combo box: like the user's locale, without
// regard to case.
int CompareListText(const String& a, const String& b) {
  size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    if (a[i] == b[i]) continue;
    int order = ListOrderKey(a[i]) - ListOrderKey(b[i]);
    if (order != 0) return order;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// The items of a list or combo box, kept in the list's own order when sorted. A row added or
// deleted alone goes to OnRowAdded or OnRowDeleted when set, so the rows shown follow it
// without being built again; every other change reaches OnChange.
class TListItemsStrings : public TStringList {
 public:
  std::function<void(int index)> OnRowAdded;
  std::function<void(int index)> OnRowDeleted;

  void Insert(int index, const String& text) override {
    AlongRows([&] { TStringList::Insert(index, text); });
    RowsMoved(OnRowAdded, index);
  }

  int AddObject(const String& text, void* object) override {
    const int before = Count();
    int index = -1;
    AlongRows([&] { index = TStringList::AddObject(text, object); });
    if (Count() > before) RowsMoved(OnRowAdded, index);
    return index;
  }

  void Delete(int index) override {
    AlongRows([&] { TStringList::Delete(index); });
    RowsMoved(OnRowDeleted, index);
  }

 protected:
  int CompareStrings(const String& a, const String& b) const override { return CompareListText(a, b); }

  void Changed() override {
    if (!FAlongRows) TStringList::Changed();
  }

  void MergedAt(const std::vector<int>& indexes) override {
    for (int index : indexes) RowsMoved(OnRowAdded, index);
  }

 private:
  template <class F>
  void AlongRows(F change) {
    FAlongRows = static_cast<bool>(OnRowAdded);
    TScopeExit endAlongRows([this] { FAlongRows = false; });
    change();
  }

  // Without a listener the change went to OnChange already.
  static void RowsMoved(const std::function<void(int)>& report, int index) {
    if (report) report(index);
  }

  bool FAlongRows = false;
};

}  // namespace

// The rows of a list box as the view asks for them: a row's text is read when the row is
// shown, so adding a row costs the same however many the list holds.
class TListBoxModel : public QAbstractListModel {
 public:
  TListBoxModel(TListBox& list, QObject* parent) : QAbstractListModel(parent), FList(&list) {}

  int rowCount(const QModelIndex& parent) const override { return parent.isValid() || !FList ? 0 : FList->Count(); }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!FList || role != Qt::DisplayRole || index.row() >= FList->Count()) return {};
    return ToQ(FList->Items()->Get(index.row()));
  }

  void RowAdded(int row) {
    beginInsertRows({}, row, row);
    endInsertRows();
  }

  void RowDeleted(int row) {
    beginRemoveRows({}, row, row);
    endRemoveRows();
  }

  void Reset() {
    beginResetModel();
    endResetModel();
  }

 private:
  // The view may outlive its list by the event it was busy with when the list went.
  TGuard<TListBox> FList;
};

namespace {

// A list box's view; rows added or deleted lay the rows out again when the view next needs
// them, or at once when a position is asked for.
class TListBoxView : public QListView {
 public:
  void LayOutRows() { executeDelayedItemsLayout(); }
};

TListBoxModel* ModelOf(QListView& view) { return static_cast<TListBoxModel*>(view.model()); }

// The view with its rows laid out; nullptr before the window exists.
TListBoxView* LaidOutView(const TListBox& list) {
  auto* view = InnerOf<TListBoxView>(list);
  if (view) view->LayOutRows();
  return view;
}

}  // namespace

// Paints the rows of an owner-drawn list box through its OnDrawItem.
class TListBoxDelegate : public QStyledItemDelegate {
 public:
  TListBoxDelegate(TListBox& list, QWidget& view)
      : QStyledItemDelegate(&view), FView(view), FGuard(&list), FList(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!FGuard || !FList.OnDrawItem) return QStyledItemDelegate::paint(painter, option, index);
    // OnDrawItem may free the list, a sibling Qt paints after it, or the form.
    const TWidgetPaintMark painting;
    TWidgetBusy busy(FView);
    // A selected row starts in the system's selection colours, as the rows the
    // widget draws itself; the focused row gets its focus rectangle last.
    TOwnerDrawState state;
    if (option.state & QStyle::State_Selected) state.Include(odSelected);
    if ((option.state & QStyle::State_HasFocus) && FList.Focused()) state.Include(odFocused);
    if (!FList.Enabled()) state.Include(odDisabled);
    const QImage image = OwnerDrawnRow(FList, *FList.Canvas(), option.rect.size(), state, [&](const TRect& rect) {
      Fire(FList.OnDrawItem, &FList, index.row(), rect, state);
    });
    painter->drawImage(option.rect.topLeft(), image);
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!FGuard) return QStyledItemDelegate::sizeHint(option, index);
    TWidgetBusy busy(FView);  // OnMeasureItem may free the list while the view lays out its rows
    int height = FList.ItemHeight();
    if (FList.Style() == lbOwnerDrawVariable) Fire(FList.OnMeasureItem, &FList, index.row(), height);
    return QSize(option.rect.width(), height);
  }

 private:
  QWidget& FView;
  // The view may outlive its list by the event it was busy with when the list went.
  TGuard<TListBox> FGuard;
  TListBox& FList;
};

// ---- TListBox ----

TListBox::TListBox(TComponent* owner)
    : TWidgetControl(owner), FItems(std::make_unique<TListItemsStrings>()), FCanvas(std::make_unique<TCanvas>()) {
  // OnClick comes from a change of selection, not from every click.
  FControlStyle.Exclude(csClickEvents);
  SetBounds(0, 0, 121, 97);
  SetParentColor(false);
  SetColor(clWindow);
  auto& items = static_cast<TListItemsStrings&>(*FItems);
  items.OnChange = [this](TPersistent*) { ItemsChanged(); };
  items.OnRowAdded = [this](int index) { RowAdded(index); };
  items.OnRowDeleted = [this](int index) { RowDeleted(index); };
}

TListBox::~TListBox() {
  auto& items = static_cast<TListItemsStrings&>(*FItems);
  items.OnChange = nullptr;
  items.OnRowAdded = nullptr;
  items.OnRowDeleted = nullptr;
}

void TListBox::BuildWidget() {
  auto* list = new TListBoxView;
  list->setModel(new TListBoxModel(*this, list));
  list->setItemDelegate(new TListBoxDelegate(*this, *list));
  EmbedWidget(*this, list);
  QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, [this, list] {
    TWidgetBusy busy(*list);
    if (!Updating()) SelectionChanged();
  });
}

void TListBox::UpdateWidget() {
  auto* list = InnerOf<QListView>(*this);
  if (!list) return;
  list->setSelectionMode(FMultiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  list->setUniformItemSizes(FStyle != lbOwnerDrawVariable);
  ModelOf(*list)->Reset();
  ShowSelection();
  list->verticalScrollBar()->setValue(FTopIndex);
}

// The selection kept in FSelected and FItemIndex, given to the view.
void TListBox::ShowSelection() {
  auto* list = InnerOf<QListView>(*this);
  if (!list) return;
  QItemSelection selection;
  TListBoxModel& model = *ModelOf(*list);
  if (!FMultiSelect && FItemIndex >= 0) selection.select(model.index(FItemIndex), model.index(FItemIndex));
  for (int i = 0; FMultiSelect && i < Count(); ++i)
    if (FSelected[static_cast<size_t>(i)]) selection.select(model.index(i), model.index(i));
  Quietly([&] {
    list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (FItemIndex >= 0)
      list->selectionModel()->setCurrentIndex(model.index(FItemIndex), QItemSelectionModel::NoUpdate);
  });
}

void TListBox::ItemsChanged() {
  FSelected.assign(FMultiSelect ? static_cast<size_t>(FItems->Count()) : 0, false);
  if (FItemIndex >= FItems->Count()) FItemIndex = -1;
  RefreshWidget();
}

// A row added alone: the selected rows stay selected and the rows shown stay where they are.
void TListBox::RowAdded(int index) {
  if (FMultiSelect) FSelected.insert(FSelected.begin() + index, false);
  if (FItemIndex >= index) ++FItemIndex;
  // Within BeginUpdate the rows are built again once, at EndUpdate.
  if (FItems->UpdateCount() > 0) return;
  if (auto* list = InnerOf<QListView>(*this)) Quietly([&] { ModelOf(*list)->RowAdded(index); });
}

void TListBox::RowDeleted(int index) {
  if (FMultiSelect) FSelected.erase(FSelected.begin() + index);
  if (FItemIndex == index) FItemIndex = -1;
  else if (FItemIndex > index) --FItemIndex;
  if (auto* list = InnerOf<QListView>(*this)) Quietly([&] { ModelOf(*list)->RowDeleted(index); });
}

namespace {

// Whether msg is a press or release of the right or middle button.
bool IsRightOrMiddleButton(UINT msg) {
  return msg == WM_RBUTTONDOWN || msg == WM_RBUTTONUP || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDOWN ||
         msg == WM_MBUTTONUP || msg == WM_MBUTTONDBLCLK;
}

}  // namespace

// The user changed the selection: keep it, then OnClick (for a press, at its release).
void TListBox::SelectionChanged() {
  auto* list = InnerOf<QListView>(*this);
  std::fill(FSelected.begin(), FSelected.end(), false);
  const QModelIndexList selected = list->selectionModel()->selectedIndexes();
  for (const QModelIndex& index : selected)
    if (FMultiSelect) FSelected[static_cast<size_t>(index.row())] = true;
  FItemIndex = list->currentIndex().row();
  if (!FMultiSelect && selected.isEmpty()) FItemIndex = -1;
  // As the system's list reports a choice made with the mouse: once, as the button comes up.
  if (ControlState().Contains(csLButtonDown)) FChoiceByPress = true;
  else Click();
}

void TListBox::SetItemIndex(int value) {
  if (value < -1 || value >= Count()) value = -1;
  FItemIndex = value;
  if (FMultiSelect && value >= 0) FSelected[static_cast<size_t>(value)] = true;
  ShowSelection();
}

void TListBox::SetSorted(bool value) { FItems->SetSorted(value); }

// Only a multi-select list keeps a mark per row; a single one has its ItemIndex.
void TListBox::SetMultiSelect(bool value) {
  FMultiSelect = value;
  FSelected.assign(value ? static_cast<size_t>(Count()) : 0, false);
  if (value && FItemIndex >= 0) FSelected[static_cast<size_t>(FItemIndex)] = true;
  RefreshWidget();
}

bool TListBox::Selected(int index) const {
  if (index < 0 || index >= Count()) throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
  return FMultiSelect ? FSelected[static_cast<size_t>(index)] : index == FItemIndex;
}

void TListBox::SetSelected(int index, bool value) {
  Selected(index);  // checks the index
  if (!FMultiSelect) {
    SetItemIndex(value ? index : (index == FItemIndex ? -1 : FItemIndex));
    return;
  }
  FSelected[static_cast<size_t>(index)] = value;
  ShowSelection();
}

int TListBox::SelCount() const {
  if (!FMultiSelect) return -1;
  return static_cast<int>(std::count(FSelected.begin(), FSelected.end(), true));
}

void TListBox::ClearSelection() {
  std::fill(FSelected.begin(), FSelected.end(), false);
  FItemIndex = -1;
  ShowSelection();
}

void TListBox::SetStyle(TListBoxStyle value) {
  FStyle = value;
  RefreshWidget();
}

void TListBox::SetItemHeight(int value) {
  if (value <= 0) return;
  FItemHeight = value;
  RefreshWidget();
}

int TListBox::TopIndex() const {
  auto* list = LaidOutView(*this);
  if (!list) return FTopIndex;
  QModelIndex top = list->indexAt(QPoint(1, 1));
  return top.isValid() ? top.row() : 0;
}

void TListBox::SetTopIndex(int value) {
  FTopIndex = std::max(0, value);
  if (auto* list = InnerOf<QListView>(*this); list && FTopIndex < Count())
    list->scrollTo(list->model()->index(FTopIndex, 0), QAbstractItemView::PositionAtTop);
}

int TListBox::ItemAtPos(TPoint pos, bool existing) const {
  auto* list = LaidOutView(*this);
  if (!list) return -1;
  QPoint inView = list->viewport()->mapFrom(list, QPoint(pos.X, pos.Y));
  QModelIndex index = list->indexAt(inView);
  if (index.isValid()) return index.row();
  return existing ? -1 : Count();
}

TRect TListBox::ItemRect(int index) const {
  auto* list = LaidOutView(*this);
  if (!list || index < 0 || index >= Count()) return TRect{};
  QRect rect = list->visualRect(list->model()->index(index, 0));
  rect.translate(list->viewport()->mapTo(list, QPoint(0, 0)));
  return Rect(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1);
}

void TListBox::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case LB_GETCOUNT: message.Result = Count(); return;
    case LB_GETCURSEL: message.Result = FItemIndex; return;
    case LB_SETCURSEL:
      SetItemIndex(static_cast<int>(message.WParam));
      message.Result = FItemIndex;
      return;
    default: TWidgetControl::Dispatch(message);
  }
}

void TListBox::WMGetDlgCode(TMessage& message) { message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; }

// A list's OnClick comes from its choice alone, yet a double click on it is still reported. As
// the system's list, the list reports them as it takes the mouse, before OnMouseDown and OnMouseUp,
// and chooses with the left button alone: the widget would choose with any. A press's choice is
// reported as the list lets the mouse go: at the release, or when a drag takes the mouse from it.
void TListBox::DefaultHandler(TMessage& message) {
  if (IsRightOrMiddleButton(message.Msg)) return;
  const TLives list(this);
  TWidgetControl::DefaultHandler(message);
  if (!list) return;
  const bool mouseLetGo = message.Msg == WM_LBUTTONUP || message.Msg == WM_CAPTURECHANGED;
  if (message.Msg == WM_LBUTTONDBLCLK) DblClick();
  else if (mouseLetGo && std::exchange(FChoiceByPress, false)) Click();
}

// A list that drags by itself takes the press as any list does, so that it chooses the row under
// it; its WMLButtonDown then starts the drag instead of the control's immediate one.
void TListBox::WndProc(TMessage& message) {
  const bool press = message.Msg == WM_LBUTTONDOWN || message.Msg == WM_LBUTTONDBLCLK;
  if (!press || DragMode() != dmAutomatic || ComponentState().Contains(csDesigning) || Dragging()) {
    TWidgetControl::WndProc(message);
    return;
  }
  SetControlState(ControlState() + TControlState{csLButtonDown});
  Dispatch(message);
}

// The drag waits for the mouse to move: a click stays a choice of the row.
void TListBox::WMLButtonDown(TMessage& message) {
  const TLives list(this);
  TWidgetControl::WMLButtonDown(message);
  if (list && DragMode() == dmAutomatic && !ComponentState().Contains(csDesigning)) BeginDrag(false);
}

// ---- TCustomComboBox ----

// Reports the drop-down list closing.
class TComboPopupWatch : public QObject {
 public:
  TComboPopupWatch(TCustomComboBox& combo, QWidget* parent) : QObject(parent), FCombo(&combo), FBox(*parent) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Hide || !FCombo || !FCombo->OnCloseUp) return false;
    TWidgetBusy busy(FBox);
    Fire(FCombo->OnCloseUp, FCombo.Get());
    return false;
  }

 private:
  // The box may outlive its combo box by the event it was busy with when the combo box went.
  TGuard<TCustomComboBox> FCombo;
  QWidget& FBox;
};

TCustomComboBox::TCustomComboBox(TComponent* owner)
    : TWidgetControl(owner), FItems(std::make_unique<TListItemsStrings>()), FCanvas(std::make_unique<TCanvas>()) {
  FControlStyle.Exclude(csClickEvents);
  SetBounds(0, 0, 145, 23);
  SetParentColor(false);
  SetColor(clWindow);
  FItems->OnChange = [this](TPersistent*) { ItemsChanged(); };
}

TCustomComboBox::~TCustomComboBox() { FItems->OnChange = nullptr; }

namespace {

// A drop-down list's box; while the combo box has the focus, its chosen text on the highlight
// colours inside a dotted focus rectangle, as the desktop's drop-down list shows it.
class TFocusComboBox : public QComboBox {
 public:
  explicit TFocusComboBox(TCustomComboBox& owner) : FGuard(&owner), FOwner(owner) {}
  void ShowFocus(bool on) {
    FFocus = on;
    update();
  }
  // The handler runs before the list is sized, so that rows it adds or removes show whole. Asked
  // from code as well as by the mouse or a key, the box is busy with it: a handler that frees the
  // combo box leaves the box to end this alone.
  void showPopup() override {
    TWidgetBusy busy(*this);
    if (FGuard && Fire(FOwner.OnDropDown, &FOwner)) QComboBox::showPopup();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (!FGuard) return;
    if (FOwner.OwnerDraw()) {
      // OnDrawItem may free the combo box while the box paints.
      const TWidgetPaintMark painting;
      TWidgetBusy busy(*this);
      return PaintOwnerDrawn();
    }
    QComboBox::paintEvent(event);
    if (!FFocus || isEditable() || currentIndex() < 0) return;
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field = style()
                            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this)
                            .adjusted(1, 1, -1, -1);
    QPainter painter(this);
    painter.fillRect(field, SystemColour(COLOR_HIGHLIGHT));
    painter.setPen(SystemColour(COLOR_HIGHLIGHTTEXT));
    painter.drawText(field.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, currentText());
    DrawFocusDots(painter, field, SystemColour(COLOR_WINDOWTEXT));
  }

 private:
  // The box's frame and button without its text, then the chosen item as the owner draws it.
  void PaintOwnerDrawn() {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    QPainter painter(this);
    style()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, this);
    const QRect field = style()
                            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this)
                            .adjusted(1, 1, -1, -1);
    PaintOwnerDrawnFace(FOwner, painter, field, FFocus);
  }
  static QColor SystemColour(int index) {
    const COLORREF colour = GetSysColor(index);
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  }
  // The box may outlive its combo box by the event it was busy with when the combo box went.
  TGuard<TCustomComboBox> FGuard;
  TCustomComboBox& FOwner;
  bool FFocus = false;
};

// What of inserted the combo box's edit takes over its selection within limit, with a beep for
// what it refuses.
TLimitedEdit LineAdmitted(const QLineEdit& line, const String& inserted, int limit) {
  const int start = line.hasSelectedText() ? line.selectionStart() : line.cursorPosition();
  const TLimitedEdit kept =
      LimitInsertion(FromQ(line.text()), start, static_cast<int>(line.selectedText().size()), inserted, limit);
  if (kept.Refused) QApplication::beep();
  return kept;
}

}  // namespace

void TCustomComboBox::BuildWidget() {
  auto* combo = new TFocusComboBox(*this);
  combo->setInsertPolicy(QComboBox::NoInsert);
  EmbedWidget(*this, combo);
  CutComposedText(*combo, [this, combo](const String& composed) {
    return combo->lineEdit() ? LineAdmitted(*combo->lineEdit(), FirstLine(composed), FMaxLength).Text : composed;
  });
  QObject::connect(combo, &QComboBox::activated, [this, combo](int index) {
    TWidgetBusy busy(*combo);
    if (!Updating()) UserChose(index);
  });
  combo->view()->window()->installEventFilter(new TComboPopupWatch(*this, combo));
}

void TCustomComboBox::FillRows() {
  auto* combo = InnerOf<QComboBox>(*this);
  for (int i = 0; i < FItems->Count(); ++i) combo->addItem(ToQ(FItems->Get(i)));
}

void TCustomComboBox::UpdateWidget() {
  auto* combo = InnerOf<QComboBox>(*this);
  if (!combo) return;
  bool editable = FStyle == csDropDown || FStyle == csSimple;
  if (combo->isEditable() != editable) {
    combo->setEditable(editable);
    if (QLineEdit* line = combo->lineEdit()) {
      line->setFocusPolicy(Qt::NoFocus);
      // The limit is the combo box's own (UserTyped): the widget's would cut a longer text.
      line->setMaxLength(std::numeric_limits<int>::max());
      QObject::connect(line, &QLineEdit::textEdited, [this, combo](const QString& text) {
        TWidgetBusy busy(*combo);
        if (!Updating()) UserTyped(FromQ(text));
      });
    }
  }
  if (OwnerDraw()) UseOwnerDrawnRows(*this, *combo);
  combo->clear();
  FillRows();
  combo->setMaxVisibleItems(std::max(1, FDropDownCount));
  combo->setCurrentIndex(FItemIndex);
  if (QLineEdit* line = combo->lineEdit()) line->setText(ToQ(GetText()));
}

void TCustomComboBox::ItemsChanged() {
  if (FItemIndex >= FItems->Count()) FItemIndex = -1;
  RefreshWidget();
}

void TCustomComboBox::UserChose(int index) {
  TGuard<TCustomComboBox> self(this);
  FItemIndex = index;
  TWidgetControl::SetText(index >= 0 ? FItems->Get(index) : String());
  if (self) Change();
  if (self) Select();
}

// As an edit's, MaxLength refuses with a beep what would lengthen the text past it.
void TCustomComboBox::UserTyped(const String& text) {
  QLineEdit* line = InnerOf<QComboBox>(*this)->lineEdit();
  const TLimitedEdit limited = LimitEdit(GetText(), text, line->cursorPosition(), FMaxLength);
  if (limited.Refused) {
    QApplication::beep();
    line->setText(ToQ(limited.Text));
    line->setCursorPosition(limited.Caret);
  }
  TWidgetControl::SetText(limited.Text);
  FItemIndex = FItems->IndexOf(limited.Text);
  Change();
}

void TCustomComboBox::Change() { Fire(OnChange, this); }

void TCustomComboBox::Select() { Fire(OnSelect, this); }

void TCustomComboBox::SetStyle(TComboBoxStyle value) {
  FStyle = value;
  RefreshWidget();
}

void TCustomComboBox::SetItemHeight(int value) {
  if (value <= 0) return;
  FItemHeight = value;
  RefreshWidget();
}

void TCustomComboBox::SetItemIndex(int value) {
  if (ComponentState().Contains(csLoading)) {
    FLoadedItemIndex = value;
    return;
  }
  if (value < -1 || value >= FItems->Count()) value = -1;
  FItemIndex = value;
  TWidgetControl::SetText(value >= 0 ? FItems->Get(value) : String());
  RefreshWidget();
}

void TCustomComboBox::Loaded() {
  TWidgetControl::Loaded();
  if (FLoadedItemIndex >= 0) SetItemIndex(FLoadedItemIndex);
  FLoadedItemIndex = -1;
}

void TCustomComboBox::SetText(const String& value) {
  int index = FItems->IndexOf(value);
  if (FStyle == csDropDownList && index < 0 && !value.empty()) return;
  FItemIndex = index;
  TWidgetControl::SetText(value);
  RefreshWidget();
}

void TCustomComboBox::SetSorted(bool value) { FItems->SetSorted(value); }

void TCustomComboBox::SetDropDownCount(int value) {
  FDropDownCount = value;
  RefreshWidget();
}

void TCustomComboBox::SetMaxLength(int value) {
  FMaxLength = std::max(0, value);
  RefreshWidget();
}

bool TCustomComboBox::DroppedDown() const {
  auto* combo = InnerOf<QComboBox>(*this);
  return combo && combo->view()->isVisible();
}

void TCustomComboBox::SetDroppedDown(bool value) {
  auto* combo = InnerOf<QComboBox>(*this);
  if (!combo) return;
  if (value) combo->showPopup();
  else combo->hidePopup();
}

void TCustomComboBox::Clear() {
  FItems->Clear();
  SetItemIndex(-1);
}

// As an edit's: a character typed past MaxLength is refused with a beep before the widget sees it,
// a paste cut to fit and to its first line.
void TCustomComboBox::DefaultHandler(TMessage& message) {
  auto* combo = InnerOf<QComboBox>(*this);
  QLineEdit* line = combo ? combo->lineEdit() : nullptr;
  const bool refused = message.Msg == WM_CHAR && line &&
                       RefusesTypedCharacter(static_cast<char16_t>(message.WParam), GetText(),
                                             static_cast<int>(line->selectedText().size()), FMaxLength);
  if (refused) {
    QApplication::beep();
    return;
  }
  if (line && IsPasteKey(message)) {
    const String clipboard = ClipboardText();
    const TLimitedEdit pasted = LineAdmitted(*line, FirstLine(clipboard), FMaxLength);
    if (pasted.Text != clipboard) {
      line->insert(ToQ(pasted.Text));
      return;
    }
  }
  TWidgetControl::DefaultHandler(message);
}

void TCustomComboBox::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CB_GETCOUNT: message.Result = FItems->Count(); return;
    case CB_GETCURSEL: message.Result = FItemIndex; return;
    case CB_SETCURSEL:
      SetItemIndex(static_cast<int>(message.WParam));
      message.Result = FItemIndex;
      return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      TWidgetControl::Dispatch(message);
      if (auto* combo = dynamic_cast<TFocusComboBox*>(InnerOf<QComboBox>(*this)))
        combo->ShowFocus(message.Msg == WM_SETFOCUS);
      return;
    default: TWidgetControl::Dispatch(message);
  }
}

void TCustomComboBox::WMGetDlgCode(TMessage& message) { message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; }

KES_PUBLISHED_CPP(TListBox) {
  b.Property(u"ItemHeight", &TListBox::ItemHeight, &TListBox::SetItemHeight).Default(16);
  b.Property(u"Items", &TListBox::Items, &TListBox::SetItems);
  b.Property(u"MultiSelect", &TListBox::MultiSelect, &TListBox::SetMultiSelect).Default(false);
  b.Property(u"Sorted", &TListBox::Sorted, &TListBox::SetSorted).Default(false);
  b.Property(u"Style", &TListBox::Style, &TListBox::SetStyle).Default(lbStandard);
  b.Property(u"OnDrawItem", &TListBox::OnDrawItem, &TListBox::OnDrawItem);
  b.Property(u"OnMeasureItem", &TListBox::OnMeasureItem, &TListBox::OnMeasureItem);
}

KES_PUBLISHED_CPP(TCustomComboBox) {}

KES_PUBLISHED_CPP(TComboBox) {
  b.Property(u"DropDownCount", &TComboBox::DropDownCount, &TComboBox::SetDropDownCount).Default(8);
  b.Property(u"ItemHeight", &TComboBox::ItemHeight, &TComboBox::SetItemHeight).Default(16);
  b.Property(u"ItemIndex", &TComboBox::ItemIndex, &TComboBox::SetItemIndex).Default(-1);
  b.Property(u"Items", &TComboBox::Items, &TComboBox::SetItems);
  b.Property(u"MaxLength", &TComboBox::MaxLength, &TComboBox::SetMaxLength).Default(0);
  b.Property(u"Sorted", &TComboBox::Sorted, &TComboBox::SetSorted).Default(false);
  b.Property(u"Style", &TComboBox::Style, &TComboBox::SetStyle).Default(csDropDown);
  b.Property(u"Text", &TComboBox::Text, &TComboBox::SetTextProp);
  b.Property(u"OnChange", &TComboBox::OnChange, &TComboBox::OnChange);
  b.Property(u"OnCloseUp", &TComboBox::OnCloseUp, &TComboBox::OnCloseUp);
  b.Property(u"OnDrawItem", &TComboBox::OnDrawItem, &TComboBox::OnDrawItem);
  b.Property(u"OnDropDown", &TComboBox::OnDropDown, &TComboBox::OnDropDown);
  b.Property(u"OnMeasureItem", &TComboBox::OnMeasureItem, &TComboBox::OnMeasureItem);
  b.Property(u"OnSelect", &TComboBox::OnSelect, &TComboBox::OnSelect);
}
