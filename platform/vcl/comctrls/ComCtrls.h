#pragma once
// The common controls: list view (report style), tree view, progress bar,
// date-time picker, track bar, up-down, page control with tab sheets and the
// plain status bar. The list and tree views keep their items themselves and
// show them through their widget.
#include <memory>
#include <optional>
#include <vector>

#include "platform/classes/Collection.h"
#include "platform/classes/StringLists.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/vcl/stdctrls/StdCtrlsWidget.h"

// Image lists and redrawing asked of the list view, tree view and extended
// combo box windows; lParam carries the image list.
constexpr UINT LVM_SETIMAGELIST = 0x1003;
constexpr UINT LVM_REDRAWITEMS = 0x1015;
constexpr WPARAM LVSIL_NORMAL = 0;
constexpr WPARAM LVSIL_SMALL = 1;
constexpr UINT TVM_SETIMAGELIST = 0x1109;
constexpr WPARAM TVSIL_NORMAL = 0;
constexpr UINT CBEM_SETIMAGELIST = 0x0402;

class TListView;
class TListItems;

// Where a press on an item of a list or tree in dmAutomatic may start a drag.
struct TItemDragStart {
  bool Pressed = false;
  TPoint Point;
  // The press of message, passed on without the control's immediate drag; false for others.
  bool TakePress(TControl& control, TMessage& message);
  // Whether a move with shift (client point x, y) goes past the threshold.
  bool MovedFar(TShiftState shift, int x, int y) const;
};
class TTreeView;
class TTreeNodes;

// A collection of one item class inside a control, which hears of its changes
// through Update.
template <class TItem, class TOwnerControl>
class TControlCollection : public TCollection {
 public:
  explicit TControlCollection(TOwnerControl* control)
      : TCollection(control, ItemClassOf<TItem>()), FControl(control) {}
  TItem* Add() { return static_cast<TItem*>(TCollection::Add()); }
  TItem* Items(int index) const { return static_cast<TItem*>(TCollection::Items(index)); }

 protected:
  TOwnerControl* FControl;
};

// ---- list view ----

enum TViewStyle : uint8_t { vsIcon, vsSmallIcon, vsList, vsReport };
KES_ENUM(TViewStyle, u"vsIcon", u"vsSmallIcon", u"vsList", u"vsReport")

enum TSortType : uint8_t { stNone, stData, stText, stBoth };
KES_ENUM(TSortType, u"stNone", u"stData", u"stText", u"stBoth")

class TListColumn : public TCollectionItem {
  KES_CLASS(TListColumn, TCollectionItem)

 public:
  explicit TListColumn(TCollection* collection) : TCollectionItem(collection) {}
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& value);
  int Width() const { return FWidth; }
  void SetWidth(int value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);

 protected:
  String GetDisplayName() const override { return FCaption; }

 private:
  String FCaption;
  int FWidth = 50;
  TAlignment FAlignment = taLeftJustify;
};

class TListColumns : public TControlCollection<TListColumn, TListView> {
  KES_CLASS(TListColumns, TCollection)

 public:
  using TControlCollection::TControlCollection;

 protected:
  void Update(TCollectionItem* item) override;
};

// One row: a caption, the texts of the further columns, an image and data.
class TListItem {
 public:
  explicit TListItem(TListItems* owner);
  ~TListItem();
  TListItem(const TListItem&) = delete;
  TListItem& operator=(const TListItem&) = delete;

  TListItems* Owner() const { return FOwner; }
  TListView* ListView() const;
  int Index() const;
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& value);
  TStrings* SubItems() const { return FSubItems.get(); }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  void* Data() const { return FData; }
  void SetData(void* value) { FData = value; }
  bool Checked() const { return FChecked; }
  void SetChecked(bool value);
  bool Selected() const { return FSelected; }
  void SetSelected(bool value);
  bool Focused() const;
  void SetFocused(bool value);
  void MakeVisible(bool partialOK);
  // Starts editing the caption in place; false when the view is read-only.
  bool EditCaption();
  void Delete();

 private:
  friend class TListView;
  friend class TListItems;
  void Changed();

  TListItems* FOwner;
  int FVirtualIndex = -1;  // the row an owner-data item stands for
  String FCaption;
  std::unique_ptr<TStringList> FSubItems;
  int FImageIndex = -1;
  void* FData = nullptr;
  bool FChecked = false;
  bool FSelected = false;
};

class TListItems {
 public:
  explicit TListItems(TListView* owner) : FOwner(owner) {}
  ~TListItems();
  TListItems(const TListItems&) = delete;
  TListItems& operator=(const TListItems&) = delete;

  TListView* Owner() const { return FOwner; }
  // In owner-data mode the count is set and OnData fills each row.
  int Count() const;
  void SetCount(int value);
  TListItem* Item(int index) const;
  TListItem* operator[](int index) const { return Item(index); }
  TListItem* Add();
  TListItem* Insert(int index);
  void Delete(int index);
  void Clear();
  int IndexOf(const TListItem* item) const;
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();

 private:
  friend class TListView;
  friend class TListItem;
  void Changed();
  void Sort(const std::function<int(TListItem*, TListItem*)>& compare);

  TListView* FOwner;
  std::vector<std::unique_ptr<TListItem>> FItems;
  int FVirtualCount = 0;
  int FUpdateCount = 0;
  bool FPending = false;
};

using TLVColumnClickEvent = std::function<void(TPersistent* Sender, TListColumn* Column)>;
using TLVCompareEvent = std::function<void(TPersistent* Sender, TListItem* Item1,
                                           TListItem* Item2, int Data, int& Compare)>;
using TLVEditedEvent = std::function<void(TPersistent* Sender, TListItem* Item, String& S)>;
using TLVEditingEvent =
    std::function<void(TPersistent* Sender, TListItem* Item, bool& AllowEdit)>;
using TLVOwnerDataEvent = std::function<void(TPersistent* Sender, TListItem* Item)>;
enum TItemFind : uint8_t { ifData, ifPartialString, ifExactString, ifNearest };
using TLVOwnerDataFindEvent =
    std::function<void(TPersistent* Sender, TItemFind Find, const String& FindString,
                       TPoint FindPosition, void* FindData, int StartIndex, int Direction,
                       bool Wrap, int& Index)>;
using TLVSelectItemEvent =
    std::function<void(TPersistent* Sender, TListItem* Item, bool Selected)>;
using TLVChangeEvent = std::function<void(TPersistent* Sender, TListItem* Item)>;
// CustomSort's comparison: negative, zero or positive, as for sorting.
using TLVCompare = std::function<int(TListItem* Item1, TListItem* Item2, intptr_t Data)>;

// Rows in columns (the report style is the one drawn; the others show as a
// plain list). Sorting is the view's own: SortType stText keeps the rows in
// caption order (OnCompare decides when set), AlphaSort and CustomSort sort
// once.
class TListView : public TWidgetControl {
  KES_CLASS(TListView, TWidgetControl)

 public:
  explicit TListView(TComponent* owner);
  ~TListView() override;

  TListColumns* Columns() const { return FColumns.get(); }
  void SetColumns(TListColumns* value) { FColumns->Assign(*value); }
  TListColumn* Column(int index) const { return FColumns->Items(index); }
  TListItems* Items() const { return FItems.get(); }
  TViewStyle ViewStyle() const { return FViewStyle; }
  void SetViewStyle(TViewStyle value);
  TCustomImageList* SmallImages() const { return FSmallImages; }
  void SetSmallImages(TCustomImageList* value);
  bool Checkboxes() const { return FCheckboxes; }
  void SetCheckboxes(bool value);
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value);
  bool RowSelect() const { return FRowSelect; }
  void SetRowSelect(bool value);
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool value);
  bool OwnerData() const { return FOwnerData; }
  void SetOwnerData(bool value);
  TSortType SortType() const { return FSortType; }
  void SetSortType(TSortType value);

  // The first selected row, nullptr when none.
  TListItem* Selected() const;
  void SetSelected(TListItem* value);
  int ItemIndex() const;
  void SetItemIndex(int value);
  int SelCount() const;
  void ClearSelection();
  void SelectAll();
  TListItem* ItemFocused() const;
  void SetItemFocused(TListItem* value);
  // The row at a client point, nullptr over no row.
  TListItem* GetItemAt(int x, int y) const;
  TListItem* TopItem() const;
  bool AlphaSort();
  bool CustomSort(const TLVCompare& compare, intptr_t data);
  // The first row from startIndex on (after it unless inclusive, round to
  // the top when wrap) whose caption is value, or begins with it when
  // partial; owner-data views ask OnDataFind.
  TListItem* FindCaption(int startIndex, const String& value, bool partial, bool inclusive,
                         bool wrap);
  // The row OnData filled for index (owner-data mode); valid until the next call.
  TListItem* DataItem(int index);
  bool IsEditing() const;

  TLVColumnClickEvent OnColumnClick;
  TLVCompareEvent OnCompare;
  TLVEditingEvent OnEditing;
  TLVEditedEvent OnEdited;
  TLVOwnerDataEvent OnData;
  TLVOwnerDataFindEvent OnDataFind;
  TLVSelectItemEvent OnSelectItem;
  TLVChangeEvent OnChange;

 protected:
  TUnfocusedSelection UnfocusedSelection() const override;
  void BuildWidget() override;
  void UpdateWidget() override;
  void Notification(TComponent* component, TOperation operation) override;
  void WMGetDlgCode(TMessage& message) override;
  void Dispatch(TMessage& message) override;
  // Items drag as the tree's nodes do; in owner-data mode typing finds items through OnDataFind.
  void WndProc(TMessage& message) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void KeyPress(char16_t& key) override;

 private:
  friend class TListItems;
  bool HoldPressOnSelection(const TMessage& message);
  friend class TListItem;
  friend class TListColumns;
  friend class TListViewBridge;
  void ItemsChanged();
  void ItemChanged(TListItem& item);
  void SelectionToWidget();
  bool RowSelected(int index) const;
  void SetRowSelected(int index, bool value);
  void SortIfWanted();
  int CompareItems(TListItem* a, TListItem* b) const;
  // From the widget.
  void UserSelected();
  void UserChecked(int row, bool checked);
  void UserEdited(int row, const String& text);
  void UserClickedColumn(int index);

  std::unique_ptr<TListColumns> FColumns;
  std::unique_ptr<TListItems> FItems;
  std::unique_ptr<TListItem> FDataItem;
  TViewStyle FViewStyle = vsIcon;
  TCustomImageList* FSmallImages = nullptr;
  // The list the window draws with, as LVM_SETIMAGELIST gave it.
  TCustomImageList* FWindowImages = nullptr;
  bool FCheckboxes = false;
  bool FMultiSelect = false;
  bool FReadOnly = false;
  bool FRowSelect = false;
  bool FHideSelection = true;
  bool FOwnerData = false;
  TSortType FSortType = stNone;
  std::vector<bool> FDataSelected;
  int FFocused = -1;
  bool FSorting = false;
  TItemDragStart FDragStart;
  // A press on a selected row of a multi-selection, held back until it turns out not to be a drag.
  std::optional<TMessage> FHeldPress;
  String FTypedText;
  DWORD FLastTypedTick = 0;
};

// ---- tree view ----

class TTreeNode;
// CustomSort's comparison: negative, zero or positive, as for sorting.
using TTVCompare = std::function<int(TTreeNode* Node1, TTreeNode* Node2, intptr_t Data)>;
using TNodeCompare = std::function<int(TTreeNode*, TTreeNode*)>;

class TTreeNode {
 public:
  TTreeNode(TTreeNodes* owner, TTreeNode* parent);
  ~TTreeNode();
  TTreeNode(const TTreeNode&) = delete;
  TTreeNode& operator=(const TTreeNode&) = delete;

  TTreeNodes* Owner() const { return FOwner; }
  TTreeView* TreeView() const;
  TTreeNode* Parent() const { return FParent; }
  const String& Text() const { return FText; }
  void SetText(const String& value);
  void* Data() const { return FData; }
  void SetData(void* value) { FData = value; }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  int SelectedIndex() const { return FSelectedIndex; }
  void SetSelectedIndex(int value);
  // The image list's overlay image drawn over the node's image; -1 for none.
  int OverlayIndex() const { return FOverlayIndex; }
  void SetOverlayIndex(int value);
  // Shows the expand button before the children are there (lazy filling).
  bool HasChildren() const { return FHasChildren || !FChildren.empty(); }
  void SetHasChildren(bool value);
  bool Expanded() const { return FExpanded; }
  void SetExpanded(bool value);
  // OnExpanding may refuse; recurse expands the whole subtree.
  void Expand(bool recurse);
  void Collapse(bool recurse);
  bool Selected() const;
  void SetSelected(bool value);
  int Count() const { return static_cast<int>(FChildren.size()); }
  TTreeNode* Item(int index) const;
  TTreeNode* GetFirstChild() const { return FChildren.empty() ? nullptr : FChildren.front().get(); }
  TTreeNode* GetLastChild() const { return FChildren.empty() ? nullptr : FChildren.back().get(); }
  TTreeNode* GetNextSibling() const;
  TTreeNode* GetPrevSibling() const;
  // The next node in tree order (children first), nullptr after the last.
  TTreeNode* GetNext() const;
  int Index() const;
  int Level() const { return FParent ? FParent->Level() + 1 : 0; }
  int AbsoluteIndex() const;
  bool IsVisible() const;
  void MakeVisible();
  bool EditText();
  void Delete();
  void DeleteChildren();
  bool AlphaSort(bool recurse = false);
  bool CustomSort(const TTVCompare& compare,
                  intptr_t data, bool recurse = false);

 private:
  friend class TTreeNodes;
  friend class TTreeView;
  void Changed();
  std::vector<std::unique_ptr<TTreeNode>>& Siblings() const;
  void SortChildren(const TNodeCompare& compare, bool recurse);

  TTreeNodes* FOwner;
  TTreeNode* FParent;
  std::vector<std::unique_ptr<TTreeNode>> FChildren;
  String FText;
  void* FData = nullptr;
  int FImageIndex = -1;
  int FSelectedIndex = -1;
  int FOverlayIndex = -1;
  bool FHasChildren = false;
  bool FExpanded = false;
};

class TTreeNodes {
 public:
  explicit TTreeNodes(TTreeView* owner) : FOwner(owner) {}
  ~TTreeNodes();
  TTreeNodes(const TTreeNodes&) = delete;
  TTreeNodes& operator=(const TTreeNodes&) = delete;

  TTreeView* Owner() const { return FOwner; }
  // Every node, in tree order.
  int Count() const;
  TTreeNode* Item(int absoluteIndex) const;
  TTreeNode* operator[](int index) const { return Item(index); }
  TTreeNode* GetFirstNode() const { return FRoots.empty() ? nullptr : FRoots.front().get(); }
  int RootCount() const { return static_cast<int>(FRoots.size()); }
  // A new last sibling of sibling (a root when sibling is nullptr).
  TTreeNode* Add(TTreeNode* sibling, const String& text);
  TTreeNode* AddObject(TTreeNode* sibling, const String& text, void* data);
  TTreeNode* AddChild(TTreeNode* parent, const String& text);
  TTreeNode* AddChildObject(TTreeNode* parent, const String& text, void* data);
  // A new node just before sibling.
  TTreeNode* Insert(TTreeNode* sibling, const String& text);
  void Delete(TTreeNode* node);
  void Clear();
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();

 private:
  friend class TTreeNode;
  friend class TTreeView;
  TTreeNode* InsertAt(TTreeNode* parent, size_t position, const String& text, void* data);
  void Changed();

  TTreeView* FOwner;
  std::vector<std::unique_ptr<TTreeNode>> FRoots;
  int FUpdateCount = 0;
};

using TTVChangedEvent = std::function<void(TPersistent* Sender, TTreeNode* Node)>;
using TTVChangingEvent =
    std::function<void(TPersistent* Sender, TTreeNode* Node, bool& AllowChange)>;
using TTVExpandingEvent =
    std::function<void(TPersistent* Sender, TTreeNode* Node, bool& AllowExpansion)>;
using TTVCollapsingEvent =
    std::function<void(TPersistent* Sender, TTreeNode* Node, bool& AllowCollapse)>;
using TTVExpandedEvent = std::function<void(TPersistent* Sender, TTreeNode* Node)>;
using TTVEditingEvent =
    std::function<void(TPersistent* Sender, TTreeNode* Node, bool& AllowEdit)>;
using TTVEditedEvent = std::function<void(TPersistent* Sender, TTreeNode* Node, String& S)>;
using TTVCompareEvent = std::function<void(TPersistent* Sender, TTreeNode* Node1,
                                           TTreeNode* Node2, int Data, int& Compare)>;

// Nodes in a tree with expand buttons. A node with HasChildren and no
// children is filled when it first expands (OnExpanding).
class TTreeView : public TWidgetControl {
  KES_CLASS(TTreeView, TWidgetControl)

 public:
  explicit TTreeView(TComponent* owner);
  ~TTreeView() override;

  TTreeNodes* Items() const { return FItems.get(); }
  TTreeNode* Selected() const { return FSelected; }
  void SetSelected(TTreeNode* value);
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value);
  bool ShowRoot() const { return FShowRoot; }
  void SetShowRoot(bool value);
  // Pixels a level is moved right by.
  int Indent() const { return FIndent; }
  void SetIndent(int value);
  bool ShowLines() const { return FShowLines; }
  void SetShowLines(bool value) { FShowLines = value; }
  bool ShowButtons() const { return FShowButtons; }
  void SetShowButtons(bool value);
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool value);
  bool RightClickSelect() const { return FRightClickSelect; }
  void SetRightClickSelect(bool value) { FRightClickSelect = value; }
  bool AutoExpand() const { return FAutoExpand; }
  void SetAutoExpand(bool value) { FAutoExpand = value; }
  TSortType SortType() const { return FSortType; }
  void SetSortType(TSortType value);
  // The first node shown at the top, and scrolling to one.
  TTreeNode* TopItem() const;
  void SetTopItem(TTreeNode* value);
  TTreeNode* GetNodeAt(int x, int y) const;
  void FullExpand();
  void FullCollapse();
  bool AlphaSort(bool recurse = true);
  bool CustomSort(const TTVCompare& compare,
                  intptr_t data, bool recurse = true);
  bool IsEditing() const;

  TTVExpandingEvent OnExpanding;
  TTVExpandedEvent OnExpanded;
  TTVCollapsingEvent OnCollapsing;
  TTVExpandedEvent OnCollapsed;
  TTVChangingEvent OnChanging;
  TTVChangedEvent OnChange;
  TTVEditingEvent OnEditing;
  TTVEditedEvent OnEdited;
  TTVCompareEvent OnCompare;

 protected:
  TUnfocusedSelection UnfocusedSelection() const override;
  // Whether node may expand, and the selection move to node; by default
  // OnExpanding and OnChanging decide.
  virtual bool CanExpand(TTreeNode* node);
  virtual bool CanChange(TTreeNode* node);
  // The user ended a label edit with text; by default OnEdited, then the node takes the text.
  virtual void Edit(TTreeNode& node, const String& text);
  // A node is about to go, after its children (also when the nodes are cleared).
  virtual void Delete(TTreeNode*) {}
  // Lists and trees in dmAutomatic drag their items: a press selects as usual and a drag
  // starts once the mouse moves on over the threshold with the button held.
  void WndProc(TMessage& message) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void BuildWidget() override;
  void UpdateWidget() override;
  void Notification(TComponent* component, TOperation operation) override;
  void WMGetDlgCode(TMessage& message) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void Dispatch(TMessage& message) override;

 private:
  friend class TTreeNode;
  friend class TTreeNodes;
  friend class TTreeViewBridge;
  void NodeChanged(TTreeNode& node);
  void NodeInserted(TTreeNode& node);
  void NodeDeleting(TTreeNode& node);
  void TellDeleting(TTreeNode& node);
  void ShowExpansion(TTreeNode& node);
  void StructureChanged();
  void ChildrenReordered(TTreeNode& node);
  TNodeCompare NodeComparison(const TTVCompare& compare, intptr_t data);
  // From the widget.
  void UserExpanded(TTreeNode& node, bool expanded);
  void UserSelected(TTreeNode* node);
  void UserEdited(TTreeNode& node, const String& text);

  std::unique_ptr<TTreeNodes> FItems;
  TTreeNode* FSelected = nullptr;
  TCustomImageList* FImages = nullptr;
  // The list the window draws with, as the image list message gave it.
  TCustomImageList* FWindowImages = nullptr;
  bool FReadOnly = false;
  bool FShowRoot = true;
  int FIndent = 19;
  bool FShowLines = true;
  bool FShowButtons = true;
  bool FHideSelection = true;
  bool FRightClickSelect = false;
  bool FAutoExpand = false;
  TSortType FSortType = stNone;
  bool FClearing = false;
  TItemDragStart FDragStart;
};

// ---- progress bar, track bar, up-down, date-time picker ----

enum TProgressBarOrientation : uint8_t { pbHorizontal, pbVertical };
KES_ENUM(TProgressBarOrientation, u"pbHorizontal", u"pbVertical")

// Position between Min and Max, kept within them.
class TProgressBar : public TWidgetControl {
  KES_CLASS(TProgressBar, TWidgetControl)

 public:
  explicit TProgressBar(TComponent* owner);
  int Min() const { return FMin; }
  void SetMin(int value);
  int Max() const { return FMax; }
  void SetMax(int value);
  int Position() const { return FPosition; }
  void SetPosition(int value);
  int Step() const { return FStep; }
  void SetStep(int value) { FStep = value; }
  bool Smooth() const { return FSmooth; }
  void SetSmooth(bool value);
  TProgressBarOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TProgressBarOrientation value);
  void StepIt() { SetPosition(FPosition + FStep); }
  void StepBy(int delta) { SetPosition(FPosition + delta); }

 protected:
  void BuildWidget() override;
  void UpdateWidget() override;

 private:
  int FMin = 0;
  int FMax = 100;
  int FPosition = 0;
  int FStep = 10;
  bool FSmooth = false;
  TProgressBarOrientation FOrientation = pbHorizontal;
};

enum TTrackBarOrientation : uint8_t { trHorizontal, trVertical };
KES_ENUM(TTrackBarOrientation, u"trHorizontal", u"trVertical")

// A slider; a move by the user or in code fires OnChange.
class TTrackBar : public TWidgetControl {
  KES_CLASS(TTrackBar, TWidgetControl)

 public:
  explicit TTrackBar(TComponent* owner);
  int Min() const { return FMin; }
  void SetMin(int value);
  int Max() const { return FMax; }
  void SetMax(int value);
  int Position() const { return FPosition; }
  void SetPosition(int value);
  int Frequency() const { return FFrequency; }
  void SetFrequency(int value);
  int PageSize() const { return FPageSize; }
  void SetPageSize(int value);
  TTrackBarOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TTrackBarOrientation value);

  TNotifyEvent OnChange;

 protected:
  void BuildWidget() override;
  void UpdateWidget() override;
  void WMGetDlgCode(TMessage& message) override;

 private:
  int FMin = 0;
  int FMax = 10;
  int FPosition = 0;
  int FFrequency = 1;
  int FPageSize = 2;
  TTrackBarOrientation FOrientation = trHorizontal;
};

enum TUDBtnType : uint8_t { btNext, btPrev };
KES_ENUM(TUDBtnType, u"btNext", u"btPrev")
enum TUDOrientation : uint8_t { udVertical, udHorizontal };
KES_ENUM(TUDOrientation, u"udVertical", u"udHorizontal")

using TUDClickEvent = std::function<void(TPersistent* Sender, TUDBtnType Button)>;
using TUDChangingEvent = std::function<void(TPersistent* Sender, bool& AllowChange)>;

// Two arrow buttons stepping Position; the associated control shows it.
class TUpDown : public TCustomControl {
  KES_CLASS(TUpDown, TCustomControl)

 public:
  explicit TUpDown(TComponent* owner);
  int Min() const { return FMin; }
  void SetMin(int value);
  int Max() const { return FMax; }
  void SetMax(int value);
  int Position() const { return FPosition; }
  void SetPosition(int value);
  int Increment() const { return FIncrement; }
  void SetIncrement(int value) { FIncrement = value; }
  bool Wrap() const { return FWrap; }
  void SetWrap(bool value) { FWrap = value; }
  bool Thousands() const { return FThousands; }
  void SetThousands(bool value);
  TUDOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TUDOrientation value);
  TWinControl* Associate() const { return FAssociate; }
  void SetAssociate(TWinControl* value);
  // One step as by a click on a button: OnChanging may refuse, then OnClick.
  void StepBy(TUDBtnType button);

  TUDClickEvent OnClick;
  TUDChangingEvent OnChanging;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void Notification(TComponent* component, TOperation operation) override;
  void Loaded() override;

 private:
  void ShowInAssociate();

  int FMin = 0;
  int FMax = 100;
  int FPosition = 0;
  int FIncrement = 1;
  bool FWrap = false;
  bool FThousands = true;
  TUDOrientation FOrientation = udVertical;
  TWinControl* FAssociate = nullptr;
  int FPressedHalf = -1;
};

enum TDateTimeKind : uint8_t { dtkDate, dtkTime };
KES_ENUM(TDateTimeKind, u"dtkDate", u"dtkTime")
enum TDTDateFormat : uint8_t { dfShort, dfLong };
KES_ENUM(TDTDateFormat, u"dfShort", u"dfLong")

// A date (with a drop-down calendar) or a time of day, optionally with a
// check box that switches the value on and off. A change fires OnChange.
class TDateTimePicker : public TWidgetControl {
  KES_CLASS(TDateTimePicker, TWidgetControl)

 public:
  explicit TDateTimePicker(TComponent* owner);
  TDateTimeKind Kind() const { return FKind; }
  void SetKind(TDateTimeKind value);
  TDateTime DateTime() const { return FDateTime; }
  void SetDateTime(TDateTime value);
  // The whole-day part and the time-of-day part of DateTime.
  TDateTime Date() const;
  void SetDate(TDateTime value);
  TDateTime Time() const;
  void SetTime(TDateTime value);
  bool ShowCheckbox() const { return FShowCheckbox; }
  void SetShowCheckbox(bool value);
  bool Checked() const { return FChecked; }
  void SetChecked(bool value);
  TDTDateFormat DateFormat() const { return FDateFormat; }
  void SetDateFormat(TDTDateFormat value);

  TNotifyEvent OnChange;

 protected:
  void BuildWidget() override;
  void UpdateWidget() override;
  void WMGetDlgCode(TMessage& message) override;

 private:
  void UserChanged(TDateTime value);
  void UserChecked(bool value);

  TDateTimeKind FKind = dtkDate;
  TDateTime FDateTime = 0;
  bool FShowCheckbox = false;
  bool FChecked = true;
  TDTDateFormat FDateFormat = dfShort;
};

// ---- page control ----

class TPageControl;

// One page of a page control; its caption is the tab's text.
class TTabSheet : public TWinControl {
  KES_CLASS(TTabSheet, TWinControl)

 public:
  explicit TTabSheet(TComponent* owner);
  ~TTabSheet() override;
  TPageControl* PageControl() const { return FPageControl; }
  void SetPageControl(TPageControl* value);
  int PageIndex() const;
  void SetPageIndex(int value);
  // The tab's index among the visible tabs, -1 when hidden.
  int TabIndex() const;
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  // A page control as parent takes the sheet as its last page.
  void SetParent(TWinControl* parent) override;

 protected:
  void CMTextChanged(TMessage& message) override;

 private:
  friend class TPageControl;
  TPageControl* FPageControl = nullptr;
  bool FTabVisible = true;
  int FImageIndex = -1;
};

using TTabChangingEvent = std::function<void(TPersistent* Sender, bool& AllowChange)>;

// Tabs over a stack of pages; a tab chosen by the user shows its page and
// fires OnChanging (which may refuse) and OnChange. The user turns pages with
// the mouse, a tab's accelerator, Ctrl+Tab and Ctrl+Shift+Tab, and the arrow
// keys while the tabs have the focus.
class TPageControl : public TWidgetControl {
  KES_CLASS(TPageControl, TWidgetControl)

 public:
  explicit TPageControl(TComponent* owner);
  ~TPageControl() override;
  int PageCount() const { return static_cast<int>(FPages.size()); }
  TTabSheet* Pages(int index) const;
  TTabSheet* ActivePage() const { return FActivePage; }
  void SetActivePage(TTabSheet* value);
  int ActivePageIndex() const { return FActivePage ? FActivePage->PageIndex() : -1; }
  void SetActivePageIndex(int value);
  void AdjustClientRect(TRect& rect) override;
  // Hidden pages are sized with the shown one, so their controls follow.
  void AlignControls(TControl* control, TRect& rect) override;
  void SelectNextPage(bool goForward);

  TNotifyEvent OnChange;
  TTabChangingEvent OnChanging;

 protected:
  void BuildWidget() override;
  void UpdateWidget() override;
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void CMDialogKey(TMessage& message) override;
  void CMDialogChar(TMessage& message) override;
  void WMGetDlgCode(TMessage& message) override;
  void PaintWindow(HDC dc) override;

 private:
  friend class TTabSheet;
  void InsertPage(TTabSheet* page);
  void RemovePage(TTabSheet* page);
  void MovePage(TTabSheet* page, int index);
  void ShowActivePage();
  void UserChoseTab(int index);
  int TabHeight() const;
  bool HasFocusWithin() const;

  std::vector<TTabSheet*> FPages;
  TTabSheet* FActivePage = nullptr;
};

// ---- status bar (plain) ----

class TStatusPanel : public TCollectionItem {
  KES_CLASS(TStatusPanel, TCollectionItem)

 public:
  explicit TStatusPanel(TCollection* collection) : TCollectionItem(collection) {}
  const String& Text() const { return FText; }
  void SetText(const String& value);
  int Width() const { return FWidth; }
  void SetWidth(int value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);

 private:
  String FText;
  int FWidth = 50;
  TAlignment FAlignment = taLeftJustify;
};

class TStatusBar;

class TStatusPanels : public TControlCollection<TStatusPanel, TStatusBar> {
  KES_CLASS(TStatusPanels, TCollection)

 public:
  using TControlCollection::TControlCollection;

 protected:
  void Update(TCollectionItem* item) override;
};

// A strip at the bottom of the window with panels of text, or one simple text.
class TStatusBar : public TCustomControl {
  KES_CLASS(TStatusBar, TCustomControl)

 public:
  explicit TStatusBar(TComponent* owner);
  TStatusPanels* Panels() const { return FPanels.get(); }
  void SetPanels(TStatusPanels* value) { FPanels->Assign(*value); }
  bool SimplePanel() const { return FSimplePanel; }
  void SetSimplePanel(bool value);
  const String& SimpleText() const { return FSimpleText; }
  void SetSimpleText(const String& value);
  bool SizeGrip() const { return FSizeGrip; }
  void SetSizeGrip(bool value);
  // The panel's rectangle in the client area.
  TRect PanelRect(int index) const;

 protected:
  void Paint() override;

 private:
  void PaintPanels(TCanvas& canvas);

  std::unique_ptr<TStatusPanels> FPanels;
  bool FSimplePanel = false;
  String FSimpleText;
  bool FSizeGrip = true;
};

// ---- combo box with images ----

class TComboExItem : public TCollectionItem {
  KES_CLASS(TComboExItem, TCollectionItem)

 public:
  explicit TComboExItem(TCollection* collection) : TCollectionItem(collection) {}
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  int SelectedImageIndex() const { return FSelectedImageIndex; }
  void SetSelectedImageIndex(int value);
  // Indent levels of 10 pixels each.
  int Indent() const { return FIndent; }
  void SetIndent(int value);
  void* Data() const { return FData; }
  void SetData(void* value) { FData = value; }

 protected:
  String GetDisplayName() const override { return FCaption; }

 private:
  String FCaption;
  int FImageIndex = -1;
  int FSelectedImageIndex = -1;
  int FIndent = 0;
  void* FData = nullptr;
};

class TComboBoxEx;

class TComboExItems : public TControlCollection<TComboExItem, TComboBoxEx> {
  KES_CLASS(TComboExItems, TCollection)

 public:
  using TControlCollection::TControlCollection;
  TComboExItem* AddItem(const String& caption, int imageIndex, int selectedImageIndex,
                        int overlayImageIndex, int indent, void* data);

 protected:
  void Update(TCollectionItem* item) override;
};

// A combo box whose items carry an image, an indent and data (ItemsEx);
// Items holds their captions.
class TComboBoxEx : public TCustomComboBox {
  KES_CLASS(TComboBoxEx, TCustomComboBox)

 public:
  explicit TComboBoxEx(TComponent* owner);
  ~TComboBoxEx() override;
  TComboExItems* ItemsEx() const { return FItemsEx.get(); }
  void SetItemsEx(TComboExItems* value) { FItemsEx->Assign(*value); }
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* value);

 protected:
  void FillRows() override;
  void Notification(TComponent* component, TOperation operation) override;
  void Dispatch(TMessage& message) override;

 private:
  friend class TComboExItems;
  void ItemsExChanged();

  std::unique_ptr<TComboExItems> FItemsEx;
  TCustomImageList* FImages = nullptr;
  // The list the window draws with, as the image list message gave it.
  TCustomImageList* FWindowImages = nullptr;
};

// Registers the common controls' classes with the component stream.
void RegisterComControls();
