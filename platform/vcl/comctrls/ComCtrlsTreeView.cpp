// The tree view over the tree widget; each widget row knows its node.
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>
#include <algorithm>
#include <numeric>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/Fire.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/comctrls/ComCtrlsEditingView.h"
#include "platform/vcl/comctrls/ComCtrlsQt.h"
#include "platform/vcl/comctrls/ComCtrlsTreeView.h"
#include "platform/vcl/comctrls/ComCtrlsQt.h"
#include "platform/vcl/stdctrls/StdCtrlsQt.h"

namespace {

QTreeWidget* TreeOf(const TTreeView& view) { return InnerOf<QTreeWidget>(view); }

TTreeNode* NodeOfRow(const QTreeWidgetItem* row) {
  return row ? reinterpret_cast<TTreeNode*>(row->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

// The widget row of a node, found by the child indexes from the root.
QTreeWidgetItem* RowOf(QTreeWidget& widget, const TTreeNode& node) {
  QTreeWidgetItem* parent = node.Parent() ? RowOf(widget, *node.Parent()) : widget.invisibleRootItem();
  return parent ? parent->child(node.Index()) : nullptr;
}

void FillRow(QTreeWidgetItem& row, TTreeNode& node, TCustomImageList* images) {
  row.setText(0, ToQ(node.Text()));
  row.setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(&node)));
  row.setIcon(0,
              ImageListIcon(images, node.Selected() ? node.SelectedIndex() : node.ImageIndex(), node.OverlayIndex()));
  row.setChildIndicatorPolicy(node.HasChildren() ? QTreeWidgetItem::ShowIndicator
                                                 : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

QTreeWidgetItem* MakeRows(TTreeNode& node, TCustomImageList* images, bool editable) {
  auto* row = new QTreeWidgetItem;
  FillRow(*row, node, images);
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (editable) flags |= Qt::ItemIsEditable;
  row->setFlags(flags);
  for (int i = 0; i < node.Count(); ++i) row->addChild(MakeRows(*node.Item(i), images, editable));
  return row;
}

void ShowExpandedRows(QTreeWidget& widget, TTreeNode& node) {
  if (node.Expanded()) RowOf(widget, node)->setExpanded(true);
  for (int i = 0; i < node.Count(); ++i) ShowExpandedRows(widget, *node.Item(i));
}

// The column is never narrower than the widest row shown, so a name that does not fit makes
// the tree scroll sideways instead of cutting it, as the platform's tree does.
class TTreeRowsWidget : public TEditingTreeWidget {
 protected:
  void updateGeometries() override {
    header()->setMinimumSectionSize(std::max(sizeHintForColumn(0), 0));
    TEditingTreeWidget::updateGeometries();
  }
  // A renamed row may be the widest, or may have been; Qt only repaints it.
  void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override {
    TEditingTreeWidget::dataChanged(topLeft, bottomRight, roles);
    updateGeometries();
  }
};

}  // namespace

// ---- TTreeNode ----

TTreeNode::TTreeNode(TTreeNodes* owner, TTreeNode* parent) : FOwner(owner), FParent(parent) {}

TTreeNode::~TTreeNode() { FGuardToken.Clear(); }

TTreeView* TTreeNode::TreeView() const { return FOwner->Owner(); }

std::vector<std::unique_ptr<TTreeNode>>& TTreeNode::Siblings() const {
  return FParent ? FParent->FChildren : FOwner->FRoots;
}

void TTreeNode::Changed() { TreeView()->NodeChanged(*this); }

void TTreeNode::SetText(const String& value) {
  FText = value;
  Changed();
}

void TTreeNode::SetOverlayIndex(int value) {
  FOverlayIndex = value;
  Changed();
}

void TTreeNode::SetImageIndex(int value) {
  FImageIndex = value;
  Changed();
}

void TTreeNode::SetSelectedIndex(int value) {
  FSelectedIndex = value;
  Changed();
}

void TTreeNode::SetHasChildren(bool value) {
  FHasChildren = value;
  Changed();
}

void TTreeNode::SetExpanded(bool value) {
  if (value) Expand(false);
  else Collapse(false);
}

// The handlers may free the node, its tree or their owner: the node is touched afterwards only
// while it still exists.
void TTreeNode::Expand(bool recurse) {
  TTreeView& view = *TreeView();
  TGuard<TTreeNode> self(this);
  if (!FExpanded && HasChildren()) {
    const bool allowed = view.CanExpand(this);
    if (!self) return;
    if (allowed && !FExpanded && HasChildren()) {
      FExpanded = true;
      view.ShowExpansion(*this);
      if (!Fire(view.OnExpanded, &view, this)) return;
    } else {
      view.ShowExpansion(*this);
    }
  }
  if (recurse) EachChild(self, [](TTreeNode& child) { child.Expand(true); });
}

void TTreeNode::Collapse(bool recurse) {
  TTreeView& view = *TreeView();
  TGuard<TTreeNode> self(this);
  if (FExpanded) {
    bool allow = true;
    if (!Fire(view.OnCollapsing, &view, this, allow)) return;
    if (allow && FExpanded) {
      FExpanded = false;
      if (!Fire(view.OnCollapsed, &view, this)) return;
    }
    view.ShowExpansion(*this);
  }
  if (recurse) EachChild(self, [](TTreeNode& child) { child.Collapse(true); });
}

// The children by index, as a handler the action fires may add or free some of them.
void TTreeNode::EachChild(const TGuard<TTreeNode>& self, const std::function<void(TTreeNode&)>& action) {
  for (size_t i = 0; self && i < FChildren.size(); ++i) action(*FChildren[i]);
}

bool TTreeNode::Selected() const { return TreeView()->Selected() == this; }

void TTreeNode::SetSelected(bool value) {
  TTreeView& view = *TreeView();
  if (value) view.SetSelected(this);
  else if (Selected()) view.SetSelected(nullptr);
}

TTreeNode* TTreeNode::Item(int index) const {
  if (index < 0 || index >= Count()) throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
  return FChildren[static_cast<size_t>(index)].get();
}

int TTreeNode::Index() const {
  auto& siblings = Siblings();
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return static_cast<int>(i);
  return -1;
}

TTreeNode* TTreeNode::GetNextSibling() const {
  auto& siblings = Siblings();
  size_t next = static_cast<size_t>(Index()) + 1;
  return next < siblings.size() ? siblings[next].get() : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
  int index = Index();
  return index > 0 ? Siblings()[static_cast<size_t>(index) - 1].get() : nullptr;
}

TTreeNode* TTreeNode::GetNext() const {
  if (!FChildren.empty()) return FChildren.front().get();
  for (const TTreeNode* node = this; node; node = node->FParent)
    if (TTreeNode* sibling = node->GetNextSibling()) return sibling;
  return nullptr;
}

int TTreeNode::AbsoluteIndex() const {
  int index = 0;
  for (TTreeNode* node = FOwner->GetFirstNode(); node && node != this; node = node->GetNext()) ++index;
  return index;
}

bool TTreeNode::IsVisible() const {
  for (TTreeNode* parent = FParent; parent; parent = parent->FParent)
    if (!parent->FExpanded) return false;
  return true;
}

// The parents' handlers may rebuild the nodes, this one with them.
void TTreeNode::MakeVisible() {
  TGuard<TTreeNode> self(this);
  std::vector<TGuard<TTreeNode>> parents;
  for (TTreeNode* parent = FParent; parent; parent = parent->FParent) parents.emplace_back(parent);
  for (const auto& parent : parents)
    if (parent) parent->Expand(false);
  if (!self) return;
  if (QTreeWidget* widget = TreeOf(*TreeView()))
    if (QTreeWidgetItem* row = RowOf(*widget, *this)) widget->scrollToItem(row);
}

bool TTreeNode::EditText() {
  TTreeView& view = *TreeView();
  if (view.ReadOnly() || !TreeOf(view)) return false;
  bool allow = true;
  // The handler may have freed the node, or the tree's window with it.
  QTreeWidget* widget = Fire(view.OnEditing, &view, this, allow) ? TreeOf(view) : nullptr;
  if (!allow || !widget) return false;
  widget->editItem(RowOf(*widget, *this), 0);
  return true;
}

void TTreeNode::Delete() {
  ++FOwner->FChanges;
  TreeView()->NodeDeleting(*this);
  auto& siblings = Siblings();
  auto found = std::find_if(siblings.begin(), siblings.end(), [this](const auto& node) { return node.get() == this; });
  siblings.erase(found);
}

void TTreeNode::DeleteChildren() {
  while (!FChildren.empty()) FChildren.back()->Delete();
}

bool TTreeNode::AlphaSort(bool recurse) { return CustomSort(nullptr, 0, recurse); }

bool TTreeNode::CustomSort(const TTVCompare& compare, intptr_t data, bool recurse) {
  TTreeView& view = *TreeView();
  TGuard<TTreeNode> self(this);
  const bool sorted = view.SortNodes(FChildren, view.NodeComparison(compare, data), recurse);
  if (self) view.ChildrenReordered(*this);
  return sorted;
}

// ---- TTreeNodes ----

TTreeNodes::~TTreeNodes() { FRoots.clear(); }

int TTreeNodes::Count() const {
  int count = 0;
  for (TTreeNode* node = GetFirstNode(); node; node = node->GetNext()) ++count;
  return count;
}

TTreeNode* TTreeNodes::Item(int absoluteIndex) const {
  int index = 0;
  for (TTreeNode* node = GetFirstNode(); node; node = node->GetNext(), ++index)
    if (index == absoluteIndex) return node;
  throw EListError(u"List index out of bounds (" + IntToStr(absoluteIndex) + u")");
}

TTreeNode* TTreeNodes::InsertAt(TTreeNode* parent, size_t position, const String& text, void* data) {
  auto& siblings = parent ? parent->FChildren : FRoots;
  auto node = std::make_unique<TTreeNode>(this, parent);
  node->FText = text;
  node->FData = data;
  if (FOwner->SortType() == stText || FOwner->SortType() == stBoth)
    position = static_cast<size_t>(std::upper_bound(siblings.begin(), siblings.end(), text,
                                                    [](const String& value, const auto& other) {
                                                      return AnsiCompareText(value, other->Text()) < 0;
                                                    }) -
                                   siblings.begin());
  TTreeNode* result = node.get();
  ++FChanges;
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(position, siblings.size())), std::move(node));
  FOwner->NodeInserted(*result);
  return result;
}

TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const String& text) { return AddObject(sibling, text, nullptr); }

TTreeNode* TTreeNodes::AddObject(TTreeNode* sibling, const String& text, void* data) {
  TTreeNode* parent = sibling ? sibling->Parent() : nullptr;
  size_t end = parent ? parent->FChildren.size() : FRoots.size();
  return InsertAt(parent, end, text, data);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const String& text) { return AddChildObject(parent, text, nullptr); }

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, const String& text, void* data) {
  size_t end = parent ? parent->FChildren.size() : FRoots.size();
  return InsertAt(parent, end, text, data);
}

TTreeNode* TTreeNodes::Insert(TTreeNode* sibling, const String& text) {
  if (!sibling) return Add(nullptr, text);
  return InsertAt(sibling->Parent(), static_cast<size_t>(sibling->Index()), text, nullptr);
}

void TTreeNodes::Delete(TTreeNode* node) {
  if (node) node->Delete();
}

void TTreeNodes::Clear() {
  ++FChanges;
  FOwner->FSelected = nullptr;
  for (auto& root : FRoots) FOwner->TellDeleting(*root);
  FRoots.clear();
  FOwner->StructureChanged();
}

void TTreeNodes::EndUpdate() {
  if (FUpdateCount > 0) --FUpdateCount;
  if (FUpdateCount == 0) FOwner->StructureChanged();
}

// ---- TTreeView ----

TTreeView::TTreeView(TComponent* owner) : TWidgetControl(owner), FItems(std::make_unique<TTreeNodes>(this)) {
  SetBounds(0, 0, 121, 97);
  SetParentColor(false);
  SetColor(clWindow);
}

TTreeView::~TTreeView() {
  FSelected = nullptr;
  FItems.reset();
}

void TTreeView::BuildWidget() {
  auto* widget = new TTreeRowsWidget;
  widget->setHeaderHidden(true);
  widget->setColumnCount(1);
  EmbedWidget(*this, widget);
  QObject::connect(widget, &QTreeWidget::itemExpanded, [this, widget](QTreeWidgetItem* row) {
    TWidgetBusy busy(*widget);
    if (!Updating()) UserExpanded(*NodeOfRow(row), true);
  });
  QObject::connect(widget, &QTreeWidget::itemCollapsed, [this, widget](QTreeWidgetItem* row) {
    TWidgetBusy busy(*widget);
    if (!Updating()) UserExpanded(*NodeOfRow(row), false);
  });
  QObject::connect(widget, &QTreeWidget::currentItemChanged, [this, widget](QTreeWidgetItem* row) {
    TWidgetBusy busy(*widget);
    if (!Updating()) UserSelected(NodeOfRow(row));
  });
  QObject::connect(widget, &QTreeWidget::itemChanged, [this, widget](QTreeWidgetItem* row, int) {
    TTreeNode* node = NodeOfRow(row);
    if (Updating() || !node || FromQ(row->text(0)) == node->Text()) return;
    // The row may be rebuilt by the edit; that waits until the editor is done with it.
    widget->WhenEditorCloses([this, widget, edited = TGuard<TTreeNode>(node), text = FromQ(row->text(0))] {
      TWidgetBusy busy(*widget);
      if (edited) UserEdited(*edited.Get(), text);
    });
  });
}

void TTreeView::UpdateWidget() {
  QTreeWidget* widget = TreeOf(*this);
  if (!widget) return;
  widget->setRootIsDecorated(FShowRoot && FShowButtons);
  widget->setIndentation(FIndent);
  widget->setItemsExpandable(FShowButtons);
  widget->setEditTriggers(FReadOnly ? QAbstractItemView::NoEditTriggers
                                    : QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  widget->clear();
  QList<QTreeWidgetItem*> rows;
  for (auto& root : FItems->FRoots) rows << MakeRows(*root, FWindowImages, !FReadOnly);
  widget->addTopLevelItems(rows);
  for (auto& root : FItems->FRoots) ShowExpandedRows(*widget, *root);
  if (FSelected) widget->setCurrentItem(RowOf(*widget, *FSelected));
}

void TTreeView::StructureChanged() {
  if (FItems->FUpdateCount == 0) RefreshWidget();
}

void TTreeView::NodeInserted(TTreeNode& node) {
  QTreeWidget* widget = TreeOf(*this);
  if (!widget || FItems->FUpdateCount > 0) return;
  Quietly([&] {
    QTreeWidgetItem* parent = node.Parent() ? RowOf(*widget, *node.Parent()) : widget->invisibleRootItem();
    parent->insertChild(node.Index(), MakeRows(node, FWindowImages, !FReadOnly));
    if (node.Parent()) FillRow(*parent, *node.Parent(), FWindowImages);
  });
}

// Only the node's own rows are made again, so a sort inside the widget's
// expansion leaves the rows the widget is working on alone.
void TTreeView::ChildrenReordered(TTreeNode& node) {
  QTreeWidget* widget = TreeOf(*this);
  if (!widget || FItems->FUpdateCount > 0) return;
  Quietly([&] {
    QTreeWidgetItem* row = RowOf(*widget, node);
    qDeleteAll(row->takeChildren());
    for (int i = 0; i < node.Count(); ++i) {
      row->addChild(MakeRows(*node.Item(i), FWindowImages, !FReadOnly));
      ShowExpandedRows(*widget, *node.Item(i));
    }
    if (FSelected && FSelected->Parent() == &node) widget->setCurrentItem(RowOf(*widget, *FSelected));
  });
}

void TTreeView::TellDeleting(TTreeNode& node) {
  for (auto& child : node.FChildren) TellDeleting(*child);
  Delete(&node);
}

void TTreeView::NodeDeleting(TTreeNode& node) {
  TellDeleting(node);
  for (TTreeNode* selected = FSelected; selected; selected = selected->Parent())
    if (selected == &node) {
      FSelected = nullptr;
      break;
    }
  QTreeWidget* widget = TreeOf(*this);
  if (!widget || FItems->FUpdateCount > 0) return;
  Quietly([&] { delete RowOf(*widget, node); });
}

void TTreeView::NodeChanged(TTreeNode& node) {
  QTreeWidget* widget = TreeOf(*this);
  if (!widget || FItems->FUpdateCount > 0) return;
  Quietly([&] {
    if (QTreeWidgetItem* row = RowOf(*widget, node)) FillRow(*row, node, FWindowImages);
  });
}

void TTreeView::ShowExpansion(TTreeNode& node) {
  QTreeWidget* widget = TreeOf(*this);
  if (!widget || FItems->FUpdateCount > 0) return;
  Quietly([&] {
    if (QTreeWidgetItem* row = RowOf(*widget, node)) row->setExpanded(node.Expanded());
  });
}

bool TTreeView::CanExpand(TTreeNode* node) {
  bool allow = true;
  return Fire(OnExpanding, this, node, allow) && allow;
}

bool TTreeView::CanChange(TTreeNode* node) {
  bool allow = true;
  return Fire(OnChanging, this, node, allow) && allow;
}

void TTreeView::UserExpanded(TTreeNode& node, bool expanded) {
  // The widget shows the node's state until the events have agreed.
  ShowExpansion(node);
  if (expanded) node.Expand(false);
  else node.Collapse(false);
}

void TTreeView::UserSelected(TTreeNode* node) {
  if (node == FSelected) return;
  TGuard<TTreeView> self(this);
  if (!AllowedChange(node)) {
    if (self) ShowSelected();
    return;
  }
  Select(node, false);
}

// Whether the selection may move to node, and still can: OnChanging may free the node, the
// tree or their owner, or select another node itself.
bool TTreeView::AllowedChange(TTreeNode* node) {
  TGuard<TTreeView> self(this);
  TGuard<TTreeNode> target(node);
  TTreeNode* before = FSelected;
  const bool allowed = !node || CanChange(node);
  return allowed && self && (!node || target) && FSelected == before;
}

void TTreeView::ShowSelected() {
  if (QTreeWidget* widget = TreeOf(*this))
    Quietly([&] { widget->setCurrentItem(FSelected ? RowOf(*widget, *FSelected) : nullptr); });
}

// The selection moves to node (shown in the widget unless the widget moved it); OnChange is
// told of it while both still exist.
void TTreeView::Select(TTreeNode* node, bool show) {
  TGuard<TTreeView> self(this);
  TGuard<TTreeNode> target(node);
  TTreeNode* old = FSelected;
  FSelected = node;
  if (show) ShowSelected();
  if (old) NodeChanged(*old);
  if (node) NodeChanged(*node);
  if (FAutoExpand && node) node->Expand(false);
  if (!self || (node && !target) || FSelected != node) return;
  Fire(OnChange, this, node);
}

void TTreeView::UserEdited(TTreeNode& node, const String& text) { Edit(node, text); }

void TTreeView::Edit(TTreeNode& node, const String& text) {
  const String before = node.Text();
  String caption = text;
  // A handler that freed the node or wrote its own text into it has had its say.
  if (Fire(OnEdited, this, &node, caption) && node.Text() == before) node.SetText(caption);
}

// Selecting from code asks CanChange as a click does, since the window asks either way.
void TTreeView::SetSelected(TTreeNode* value) {
  if (value == FSelected || !AllowedChange(value)) return;
  Select(value, true);
}

// The window learns of the list through TVM_SETIMAGELIST, which a subclass
// may take to choose another list.
void TTreeView::SetImages(TCustomImageList* value) {
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = value;
  if (value) value->FreeNotification(this);
  Perform(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(value));
}

void TTreeView::Notification(TComponent* component, TOperation operation) {
  TWidgetControl::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FImages) FImages = nullptr;
  if (component == FWindowImages) {
    FWindowImages = nullptr;
    RefreshWidget();
  }
}

void TTreeView::Dispatch(TMessage& message) {
  if (message.Msg == TVM_SETIMAGELIST) {
    if (message.WParam != TVSIL_NORMAL) return;
    message.Result = reinterpret_cast<LRESULT>(
        SwapWindowImages(*this, FWindowImages, reinterpret_cast<TCustomImageList*>(message.LParam)));
    RefreshWidget();
    return;
  }
  TWidgetControl::Dispatch(message);
}

void TTreeView::SetReadOnly(bool value) {
  FReadOnly = value;
  RefreshWidget();
}

void TTreeView::SetShowRoot(bool value) {
  FShowRoot = value;
  RefreshWidget();
}

void TTreeView::SetIndent(int value) {
  FIndent = value;
  RefreshWidget();
}

void TTreeView::SetShowButtons(bool value) {
  FShowButtons = value;
  RefreshWidget();
}

void TTreeView::SetSortType(TSortType value) {
  FSortType = value;
  if (value == stText || value == stBoth) AlphaSort(true);
}

TTreeNode* TTreeView::TopItem() const {
  QTreeWidget* widget = TreeOf(*this);
  if (!widget) return FItems->GetFirstNode();
  return NodeOfRow(widget->itemAt(QPoint(1, 1)));
}

void TTreeView::SetTopItem(TTreeNode* value) {
  if (!TreeOf(*this) || !value) return;
  TGuard<TTreeNode> top(value);
  value->MakeVisible();
  // The handlers of the expansion may have freed the node, or the tree with it.
  if (QTreeWidget* widget = top ? TreeOf(*this) : nullptr)
    widget->scrollToItem(RowOf(*widget, *value), QAbstractItemView::PositionAtTop);
}

TTreeNode* TTreeView::GetNodeAt(int x, int y) const {
  QTreeWidget* widget = TreeOf(*this);
  if (!widget) return nullptr;
  // A point on a scroll bar is on no node, also where rows go on beneath it.
  const QPoint inRows = widget->viewport()->mapFrom(widget, QPoint(x, y));
  return widget->viewport()->rect().contains(inRows) ? NodeOfRow(widget->itemAt(inRows)) : nullptr;
}

void TTreeView::FullExpand() {
  EachRoot([](TTreeNode& root) { root.Expand(true); });
}

void TTreeView::FullCollapse() {
  EachRoot([](TTreeNode& root) { root.Collapse(true); });
}

// The roots by index, as a handler the action fires may add or free some of them, or the tree.
void TTreeView::EachRoot(const std::function<void(TTreeNode&)>& action) {
  TGuard<TTreeView> self(this);
  for (size_t i = 0; self && i < FItems->FRoots.size(); ++i) action(*FItems->FRoots[i]);
}

bool TTreeView::AlphaSort(bool recurse) { return CustomSort(nullptr, 0, recurse); }

bool TTreeView::CustomSort(const TTVCompare& compare, intptr_t data, bool recurse) {
  TGuard<TTreeView> self(this);
  const bool sorted = SortNodes(FItems->FRoots, NodeComparison(compare, data), recurse);
  if (self) StructureChanged();
  return sorted;
}

// The comparison may run the program's handler, which may add, free or rebuild nodes or free
// the tree: the nodes are sorted by their places and put in order only while none of that
// happened; from then on the handler is not asked again and the nodes stay as it left them.
bool TTreeView::SortNodes(std::vector<std::unique_ptr<TTreeNode>>& nodes, const TNodeCompare& compare, bool recurse) {
  TGuard<TTreeView> self(this);
  const unsigned changes = FItems->FChanges;
  auto unchanged = [&] { return self && FItems->FChanges == changes; };
  std::vector<size_t> order(nodes.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return unchanged() && compare(nodes[a].get(), nodes[b].get()) < 0; });
  if (!unchanged()) return false;
  std::vector<std::unique_ptr<TTreeNode>> sorted;
  sorted.reserve(nodes.size());
  for (size_t i : order) sorted.push_back(std::move(nodes[i]));
  nodes = std::move(sorted);
  for (size_t i = 0; recurse && i < nodes.size(); ++i)
    if (!SortNodes(nodes[i]->FChildren, compare, true)) return false;
  return true;
}

TNodeCompare TTreeView::NodeComparison(const TTVCompare& compare, intptr_t data) {
  return [this, compare, data](TTreeNode* a, TTreeNode* b) {
    if (compare) return compare(a, b, data);
    int result = 0;
    if (OnCompare) Fire(OnCompare, this, a, b, static_cast<int>(data), result);
    else result = AnsiCompareText(a->Text(), b->Text());
    return result;
  };
}

bool TTreeView::IsEditing() const {
  QTreeWidget* widget = TreeOf(*this);
  if (!widget) return false;
  for (QLineEdit* editor : widget->viewport()->findChildren<QLineEdit*>())
    if (editor->isVisible()) return true;
  return false;
}

void TTreeView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TGuard<TTreeView> self(this);
  if (button == mbRight && FRightClickSelect)
    if (TTreeNode* node = GetNodeAt(x, y)) SetSelected(node);
  if (self) TWidgetControl::MouseDown(button, shift, x, y);
}

void TTreeView::WndProc(TMessage& message) {
  if (!FDragStart.TakePress(*this, message)) TWidgetControl::WndProc(message);
}

// Until a press on a node passes the drag threshold the widget gets none of the moves: it
// would move the selection to the node the mouse slipped onto, and the drag carry that one.
void TTreeView::DefaultHandler(TMessage& message) {
  const bool mayDrag =
      FDragStart.Pressed && (message.WParam & MK_LBUTTON) && GetNodeAt(FDragStart.Point.X, FDragStart.Point.Y);
  if (message.Msg == WM_MOUSEMOVE && mayDrag) return;
  if (ExpandByKey(message)) return;
  TWidgetControl::DefaultHandler(message);
}

// Right expands the selected node and Left collapses it here rather than in the widget's key
// event, which goes on with the row it had once the handlers may have rebuilt the rows.
bool TTreeView::ExpandByKey(const TMessage& message) {
  if (message.Msg != WM_KEYDOWN || !FSelected || !FShowButtons || IsEditing()) return false;
  if (message.WParam == VK_RIGHT && !FSelected->Expanded() && FSelected->HasChildren()) FSelected->Expand(false);
  else if (message.WParam == VK_LEFT && FSelected->Expanded()) FSelected->Collapse(false);
  else return false;
  return true;
}

void TTreeView::MouseMove(TShiftState shift, int x, int y) {
  TGuard<TTreeView> self(this);
  TWidgetControl::MouseMove(shift, x, y);
  if (!self || !FDragStart.MovedFar(shift, x, y)) return;
  FDragStart.Pressed = false;
  if (!GetNodeAt(FDragStart.Point.X, FDragStart.Point.Y)) return;
  EndWidgetPress(FDragStart.Point);
  if (self) BeginDrag(true);
}

// While a label is edited, Enter and Escape end the edit instead of acting on the form.
void TTreeView::WMGetDlgCode(TMessage& message) {
  message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
  if (IsEditing()) message.Result |= DLGC_WANTALLKEYS;
}

void TTreeView::SetHideSelection(bool value) {
  FHideSelection = value;
  ApplyLook();
}

TUnfocusedSelection TTreeView::UnfocusedSelection() const { return FHideSelection ? usHidden : usButtonFace; }
