#pragma once
// The list view (report style), which keeps its items itself and shows them
// through its widget.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/classes/StringLists.h"
#include "platform/vcl/comctrls/ComCtrlsBase.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrlsWidget.h"
#include "platform/rtl/Guard.h"

class QTreeWidget;
class TListView;
class TListItems;

enum TViewStyle : uint8_t { vsIcon, vsSmallIcon, vsList, vsReport };
KES_ENUM(TViewStyle, u"vsIcon", u"vsSmallIcon", u"vsList", u"vsReport")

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
  // Cleared when the row is destroyed, so TGuard<TListItem>(item) reads nullptr.
  const TGuardToken& GuardToken() const { return FGuardToken; }

 private:
  friend class TListView;
  friend class TListItems;
  void Changed();

  TListItems* FOwner;
  TGuardToken FGuardToken;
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
  // In owner-data mode the row OnData filled, valid until the next call; nullptr when OnData
  // freed the view (or its form), so the caller stops.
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
  // The view shows the change; sort: and puts the items in order when it keeps them sorted.
  void Changed(bool sort = true);
  // False when the comparison's handler added or freed items (or the view) meanwhile.
  bool Sort(const std::function<int(TListItem*, TListItem*)>& compare);

  TListView* FOwner;
  std::vector<std::unique_ptr<TListItem>> FItems;
  int FVirtualCount = 0;
  int FUpdateCount = 0;
  bool FPending = false;
  // Counts the items added and deleted, so a walk that ran handlers sees whether they did.
  unsigned FChanges = 0;
};

using TLVColumnClickEvent = std::function<void(TPersistent* sender, TListColumn* column)>;
using TLVCompareEvent =
    std::function<void(TPersistent* sender, TListItem* item1, TListItem* item2, int data, int& compare)>;
using TLVEditedEvent = std::function<void(TPersistent* sender, TListItem* item, String& s)>;
using TLVEditingEvent = std::function<void(TPersistent* sender, TListItem* item, bool& allowEdit)>;
using TLVOwnerDataEvent = std::function<void(TPersistent* sender, TListItem* item)>;
enum TItemFind : uint8_t { ifData, ifPartialString, ifExactString, ifNearest };
using TLVOwnerDataFindEvent =
    std::function<void(TPersistent* sender, TItemFind find, const String& findString, TPoint findPosition,
                       void* findData, int startIndex, int direction, bool wrap, int& index)>;
using TLVSelectItemEvent = std::function<void(TPersistent* sender, TListItem* item, bool selected)>;
using TLVChangeEvent = std::function<void(TPersistent* sender, TListItem* item)>;
// CustomSort's comparison: negative, zero or positive, as for sorting.
using TLVCompare = std::function<int(TListItem* item1, TListItem* item2, intptr_t data)>;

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
  TListItem* FindCaption(int startIndex, const String& value, bool partial, bool inclusive, bool wrap);
  // The row OnData filled for index (owner-data mode); valid until the next call, nullptr when
  // OnData freed the view.
  TListItem* DataItem(int index);
  bool IsEditing() const;
  // An owner-data view asks OnData again for the rows it shows, as the platform's view does.
  void Invalidate() override;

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
  // Whether the left button pressed on a row is still down in move, so that moving may start a drag.
  bool PressMayDrag(const TMessage& move) const;
  friend class TListItem;
  friend class TListColumns;
  friend class TListViewBridge;
  void ItemsChanged(bool sort = true);
  // Columns change the widget at once, or with the rows once the items' update lock ends.
  void ColumnsChanged();
  void ItemChanged(TListItem& item);
  void SelectionToWidget();
  bool RowSelected(int index) const;
  void SetRowSelected(int index, bool value);
  void SortIfWanted();
  // LVM_REDRAWITEMS: the rows from first to last are shown anew.
  void RedrawItems(int first, int last);
  // Fills item through OnData as the row at index (owner-data mode); false when OnData freed
  // the view.
  bool FetchDataItem(int index, TListItem& item);
  int CompareItems(TListItem* a, TListItem* b) const;
  // From the widget.
  void UserSelected();
  // Tells OnSelectItem and OnChange of the row; false when a handler (or OnData) freed the view or
  // made its widget anew.
  bool TellRowSelected(int index, bool selected, const QTreeWidget& widget);
  void UserChecked(int row, bool checked);
  // before: the row's caption when the editor closed; a row that is another one by now is left.
  void UserEdited(int row, const String& before, const String& text);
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
  // Rows of an owner-data view fetched before a change of this number are asked for again.
  unsigned FDataGeneration = 0;
  TItemDragStart FDragStart;
  // A press on a selected row of a multi-selection, held back until it turns out not to be a drag.
  std::optional<TMessage> FHeldPress;
  String FTypedText;
  DWORD FLastTypedTick = 0;
};
