// The folder combo box: the root's children and the path down to the current folder.
#include "controls/ShellControls.h"
#include "controls/ShellControlsInternal.h"

#include <algorithm>

#include "platform/classes/Published.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/StrUtils.h"
#include "platform/shell/SpecialFolders.h"
#include "platform/rtl/Fire.h"

namespace {

// An own copy of a list, freed with the scope.
struct TListCopy {
  // The copy is what lets a caller pass a list that belongs to one of the box's own items: it
  // outlives a reload that frees those items.
  explicit TListCopy(LPCITEMIDLIST list) : List(DuplicateItemIDList(list)) {}
  ~TListCopy() { FreeItemIDList(List); }
  TListCopy(const TListCopy&) = delete;
  TListCopy& operator=(const TListCopy&) = delete;
  LPITEMIDLIST List;
};

}  // namespace

TCustomShellComboBox::TCustomShellComboBox(TComponent* owner) : TComboBoxEx(owner) {}

TCustomShellComboBox::~TCustomShellComboBox() {
  // The tree and the list hold plain pointers back to the box, so both are reset before the box is
  // gone.
  if (FTreeView) FTreeView->FComboBox = nullptr;
  if (FListView) FListView->FComboBox = nullptr;
  ClearItems();
}

// Null for an empty box, a negative index or an item whose folder is not set yet. Other indexes
// are clamped: with 5 items, index 9 reads item 4.
TShellFolder* TCustomShellComboBox::GetFolder(int index) const {
  const int count = ItemsEx()->Count();
  if (count == 0 || index < 0) return nullptr;
  return static_cast<TShellFolder*>(ItemsEx()->Items(std::min(index, count - 1))->Data());
}

String TCustomShellComboBox::Path() {
  TShellFolder* folder = ItemIndex() >= 0 ? GetFolder(ItemIndex()) : nullptr;
  return folder ? folder->PathName() : String();
}

void TCustomShellComboBox::SetPath(const String& value) {
  LPITEMIDLIST list = nullptr;
  if (FAILED(DesktopFolder()->ParseDisplayName(nullptr, nullptr, value, nullptr, &list, nullptr)))
    throw EInvalidPath(PathErrorText(value));
  // The parse allocated this list. SelectID works on its own copy, so the list is released here
  // afterwards.
  SelectID(list);
  FreeItemIDList(list);
}

void TCustomShellComboBox::CreateWnd() {
  TComboBoxEx::CreateWnd();
  // The image list is handed over by a window message, so each newly made window has to be told
  // again.
  SetUseShellImages(FUseShellImages);
  // Items already there are kept. While the component is still loading LoadRoot does nothing, and
  // Loaded fills the box later.
  if (ItemsEx()->Count() == 0) LoadRoot();
}

void TCustomShellComboBox::Loaded() {
  TComboBoxEx::Loaded();
  LoadRoot();
}

// The items hold their folders as plain data pointers, which Clear knows nothing about. Each
// folder is deleted at the end of its turn, and the pointer is reset so that no item is left with
// a freed one.
void TCustomShellComboBox::ClearItems() {
  for (int i = 0; i < ItemsEx()->Count(); ++i) {
    std::unique_ptr<TShellFolder> owned(static_cast<TShellFolder*>(ItemsEx()->Items(i)->Data()));
    ItemsEx()->Items(i)->SetData(nullptr);
  }
  ItemsEx()->Clear();
}

// Answers the index, or -1 once the handler has freed the box; the folder is then still held by
// the argument and goes with it.
int TCustomShellComboBox::AddItem(int index, std::unique_ptr<TShellFolder> folder) {
  auto* item = static_cast<TComboExItem*>(ItemsEx()->Insert(index));
  item->SetCaption(folder->DisplayName());
  // RemoveItemAndBelow reads the tree structure back from these indents, so they have to follow
  // the folder levels.
  item->SetIndent(folder->Level());
  int image = FUseShellImages ? folder->ImageIndex(false) : -1;
  // The handler may replace the index, which starts as -1 without shell images. Until SetData
  // below runs, GetFolder answers null for this item.
  if ((Images() || FUseShellImages) && !Fire(OnGetImageIndex, this, index, image)) return -1;
  item->SetImageIndex(image);
  item->SetSelectedImageIndex(image);
  item->SetData(folder.release());
  return index;
}

bool TCustomShellComboBox::LoadRoot() {
  // False is kept for a box that was freed, so having nothing to do yet counts as success.
  if (ComponentState().Contains(csLoading)) return true;
  ItemsEx()->BeginUpdate();
  // The items go before FRootFolder is replaced, because the root's children point to it as their
  // parent without owning it.
  ClearItems();
  // The call may change FRoot itself: "D:" becomes "D:\".
  FRootFolder = CreateRootFolder(FRoot);
  // Item 0 gets a folder object of its own, made from the root's list, since items delete their
  // folders while FRootFolder belongs to the box. The early returns skip EndUpdate because the box
  // no longer exists.
  if (AddItem(0, std::make_unique<TShellFolder>(nullptr, FRootFolder->AbsoluteID(), FRootFolder->ShellFolder())) < 0 ||
      !AddChildren(0, FRootFolder.get()))
    return false;
  LPITEMIDLIST computer = nullptr;
  // Under the desktop the computer's children are listed too, so the drives can be chosen without
  // going there first.
  if (FRoot == u"rfDesktop" && SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &computer))) {
    const int index = IndexOfID(computer);
    FreeItemIDList(computer);
    if (index >= 0 && !AddChildren(index, GetFolder(index))) return false;
  }
  ItemsEx()->EndUpdate();
  SetItemIndex(0);
  return true;
}

bool TCustomShellComboBox::AddChildren(int index, TShellFolder* folder) {
  if (!folder || !folder->ShellFolder()) return true;
  std::shared_ptr<IEnumIDList> items;
  const HRESULT result = folder->ShellFolder()->EnumObjects(nullptr, ObjectTypesToEnumFlags(FObjectTypes), items);
  if (FAILED(result)) throw Exception(Format(u"OLE error %.8X", {static_cast<int>(result)}));
  // The enumeration can succeed without giving an enumerator, which means there are no children.
  if (!items) return true;
  std::vector<LPITEMIDLIST> lists;
  LPITEMIDLIST item = nullptr;
  ULONG fetched = 0;
  while (items->Next(1, &item, &fetched) == S_OK && fetched == 1) lists.push_back(item);
  std::shared_ptr<IShellFolder> parent = folder->ShellFolder();
  std::stable_sort(lists.begin(), lists.end(), [&](LPITEMIDLIST a, LPITEMIDLIST b) {
    // CompareIDs puts its answer in the low 16 bits of the result as a signed number: 0xFFFF reads
    // as -1, so a comes before b.
    return static_cast<int16_t>(parent->CompareIDs(0, a, b) & 0xFFFF) < 0;
  });
  // Holds the last index filled, so the children keep their sorted order: below item 0, three of
  // them land at 1, 2 and 3. Once AddItem answers -1 the loop only frees the remaining lists.
  int at = index;
  for (size_t i = 0; i < lists.size(); ++i) {
    if (at >= 0)
      at =
          AddItem(at + 1, std::make_unique<TShellFolder>(folder, lists[i], BindShellFolder(folder, lists[i], nullptr)));
    FreeItemIDList(lists[i]);
  }
  return at >= 0;
}

// Only the last item of id is used and it is bound relative to aParent, so the caller must pass
// the item that stands for id's parent folder.
int TCustomShellComboBox::AddChildItem(int aParent, LPCITEMIDLIST id) {
  LPITEMIDLIST last = LastItemIDCopy(id);
  TShellFolder* parent = GetFolder(aParent);
  const int index =
      AddItem(aParent + 1, std::make_unique<TShellFolder>(parent, last, BindShellFolder(parent, last, nullptr)));
  FreeItemIDList(last);
  return index;
}

// Every item must already have its folder, since the folder is read without a check.
int TCustomShellComboBox::IndexOfID(LPCITEMIDLIST id) const {
  for (int index = ItemsEx()->Count() - 1; index >= 0; --index)
    if (SameItemIDList(GetFolder(index)->AbsoluteID(), id)) return index;
  return -1;
}

bool TCustomShellComboBox::SelectID(LPCITEMIDLIST id) {
  // id may point into an item's folder, which LoadRoot is about to free.
  TListCopy wanted(id);
  ItemsEx()->BeginUpdate();
  // Going somewhere is no time to fail on a root that another program renamed or removed.
  FRoot = RootStillThere(FRoot);
  // Loading anew drops the path added for the previous choice, leaving the root's usual items to
  // build on.
  if (!LoadRoot()) return false;
  std::unique_ptr<TIDListList> ancestors = AncestorIDLists(wanted.List);
  int found = -1;
  // Looks for the deepest ancestor already listed, then adds the levels missing below it. For
  // computer, C:, A, B the ancestors are the empty list, computer, C: and A. If C: is found at
  // depth 2, the loop adds A from depth 3, and B follows as the wanted item.
  size_t depth = ancestors->size();
  while (depth > 0 && found < 0) found = IndexOfID((*ancestors)[--depth]);
  if (found >= 0) {
    for (size_t deeper = depth + 1; found >= 0 && deeper < ancestors->size(); ++deeper)
      found = AddChildItem(found, (*ancestors)[deeper]);
    // The wanted folder may be listed already, as a drive is below the computer; adding it again
    // would show it twice.
    const int existing = found >= 0 ? IndexOfID(wanted.List) : -1;
    if (found >= 0) found = existing >= 0 ? existing : AddChildItem(found, wanted.List);
    // Only a handler freeing the box leaves nothing found here.
    if (found < 0) {
      FreeIDListList(std::move(ancestors));
      return false;
    }
  }
  FreeIDListList(std::move(ancestors));
  ItemsEx()->EndUpdate();
  // When no ancestor is listed, the root item chosen by LoadRoot stays chosen.
  if (found >= 0) SetItemIndex(found);
  return true;
}

bool TCustomShellComboBox::SelectIDIfOther(LPCITEMIDLIST id) {
  // The call came back around a link while the box itself is making the change.
  if (FUpdating) return true;
  TShellFolder* selected = ItemIndex() >= 0 ? GetFolder(ItemIndex()) : nullptr;
  if (selected && SameItemIDList(selected->AbsoluteID(), id)) return true;
  // SelectID's result can be dropped, as WhileUpdating reports on its own whether the box
  // survived.
  return WhileUpdating(this, FUpdating, [&] { SelectID(id); });
}

// The renamed folder's item shows its new name; the items below it keep their places, and a root
// at or below it is the same folder under its new path.
void TCustomShellComboBox::FolderRenamed(LPCITEMIDLIST oldID, LPCITEMIDLIST newID, const String& oldPath,
                                         const String& newPath) {
  if (FRootFolder) FRootFolder->Rebase(oldID, newID);
  FRoot = PathAfterRename(FRoot, oldPath, newPath);
  const int renamedItems = CountItemIDs(newID);
  for (int index = 0; index < ItemsEx()->Count(); ++index) {
    TShellFolder* folder = GetFolder(index);
    // Rebase runs first, so items below the renamed folder get their new lists too. Only the
    // folder itself has as many item IDs as newID: if that is 3, a child with 4 is rebased and
    // passed over. After a removal the index steps back to meet the item that moved up.
    if (!folder || !folder->Rebase(oldID, newID) || CountItemIDs(folder->AbsoluteID()) != renamedItems) continue;
    // A name that hides the folder takes it out of a combo box that shows no hidden folders.
    if (folder->Hidden() && !FObjectTypes.Contains(otHidden)) RemoveItemAndBelow(index--);
    else ItemsEx()->Items(index)->SetCaption(folder->DisplayName());
  }
}

void TCustomShellComboBox::RemoveItemAndBelow(int index) {
  const int indent = ItemsEx()->Items(index)->Indent();
  int end = index + 1;
  while (end < ItemsEx()->Count() && ItemsEx()->Items(end)->Indent() > indent) ++end;
  // Worked out before deleting, while the old indexes still hold. Taking out items 3 to 5 moves a
  // choice of 8 to 5. A choice of 4 starts at 2 and climbs past siblings and their children to the
  // parent. Removing item 0 gives -1, no choice.
  int chosen = ItemIndex();
  if (chosen >= end) {
    chosen -= end - index;
  } else if (chosen >= index) {
    chosen = index - 1;
    while (chosen > 0 && ItemsEx()->Items(chosen)->Indent() >= indent) --chosen;
  }
  ItemsEx()->BeginUpdate();
  // Deleting from the end keeps the lower indexes valid.
  for (int at = end - 1; at >= index; --at) {
    std::unique_ptr<TShellFolder> owned(GetFolder(at));
    ItemsEx()->Items(at)->SetData(nullptr);
    ItemsEx()->Delete(at);
  }
  ItemsEx()->EndUpdate();
  SetItemIndex(chosen);
}

// A handler a linked control fires may free it, the box or the form.
bool TCustomShellComboBox::TellLinkedControls() {
  TShellFolder* chosen = ItemIndex() >= 0 ? GetFolder(ItemIndex()) : nullptr;
  if (!chosen) return true;
  // The chosen folder may be freed by a reload on the way, so its list is copied first.
  TListCopy list(chosen->AbsoluteID());
  const TGuard<TCustomShellComboBox> self(this);
  return WhileUpdating(this, FUpdating, [&] {
    // Each call may have freed the box, so self is checked before another member is read. With
    // FUpdating set, a partner calling SelectIDIfOther in return has no effect.
    if (FTreeView && (!FTreeView->SelectID(list.List) || !self)) return;
    if (FListView && (!FListView->SyncToID(list.List) || !self)) return;
    SelectID(list.List);
  });
}

void TCustomShellComboBox::Select() {
  // Moving through the open drop-down list does not take the linked controls along. When the box
  // was freed on the way, the inherited Select must not run.
  if (!FUpdating && !DroppedDown() && !TellLinkedControls()) return;
  TComboBoxEx::Select();
}

void TCustomShellComboBox::Reload() {
  if (FUpdating) return;
  const TGuard<TCustomShellComboBox> self(this);
  FUpdating = true;
  const TScopeExit done([&] {
    if (self) FUpdating = false;
  });
  // LoadRoot returns before its own clearing while the component is loading, so the box is emptied
  // here in any case.
  ClearItems();
  if (!LoadRoot()) return;
  // The tree's handlers may free the box; the controls are handed a copy of its root.
  const String root = FRoot;
  if (FTreeView) FTreeView->SetRoot(root);
  if (self && FListView) FListView->SetRoot(root);
}

void TCustomShellComboBox::SetRoot(const String& value) {
  if (SameRoot(value, FRoot)) return;
  const String previous = FRoot;
  FRoot = value;
  try {
    CheckRootWhileLoading(*this, FRoot);
    Reload();
  } catch (...) {
    // A root that names no folder raises an exception, and the property then goes back to its
    // previous text.
    FRoot = previous;
    throw;
  }
}

void TCustomShellComboBox::SetObjectTypes(TShellObjectTypes value) {
  FObjectTypes = value;
  Reload();
}

void TCustomShellComboBox::SetUseShellImages(bool value) {
  FUseShellImages = value;
  // The box's own Images win over the system list; with neither, null takes the image list away.
  TCustomImageList* images = Images() ? Images() : value ? SystemImageList(false) : nullptr;
  Perform(CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
}

void TCustomShellComboBox::SetShellTreeView(TCustomShellTreeView* value) {
  LinkShellPartner(this, FTreeView, value, FRoot, &TCustomShellTreeView::SetShellComboBox);
}

void TCustomShellComboBox::SetShellListView(TCustomShellListView* value) {
  LinkShellPartner(this, FListView, value, FRoot, &TCustomShellListView::SetShellComboBox);
}

void TCustomShellComboBox::Notification(TComponent* component, TOperation operation) {
  TComboBoxEx::Notification(component, operation);
  if (operation != opRemove) return;
  // A partner being destroyed must be forgotten here, or the next Reload or TellLinkedControls
  // would call it.
  if (component == FTreeView) FTreeView = nullptr;
  if (component == FListView) FListView = nullptr;
}

KES_PUBLISHED_CPP(TCustomShellComboBox) {}

KES_PUBLISHED_CPP(TShellComboBox) {
  // Published with the values the constructor sets, so a text that sets the others keeps them.
  b.Property(u"TabStop", &TShellComboBox::TabStop, &TShellComboBox::SetTabStop).Default(true);
  b.Property(u"Style", &TShellComboBox::Style, &TShellComboBox::SetStyle).Default(csDropDownList);
  // Has to equal the initial value of FObjectTypes: a value matching the default is not written,
  // so a box read back relies on that initial value.
  b.Property(u"ObjectTypes", &TShellComboBox::ObjectTypes, &TShellComboBox::SetObjectTypes)
      .Default(TShellObjectTypes{otFolders}.Bits());
  b.Property(u"Root", &TShellComboBox::Root, &TShellComboBox::SetRoot).WrittenWhenEmpty();
  b.Property(u"ShellListView", &TShellComboBox::ShellListView, &TShellComboBox::SetShellListView);
  b.Property(u"ShellTreeView", &TShellComboBox::ShellTreeView, &TShellComboBox::SetShellTreeView);
  b.Property(u"UseShellImages", &TShellComboBox::UseShellImages, &TShellComboBox::SetUseShellImages).Default(true);
  b.Property(u"OnGetImageIndex", &TShellComboBox::OnGetImageIndex, &TShellComboBox::OnGetImageIndex);
  // The list, the chosen item and its text are the folders', made again when the box is read.
  b.Property(u"ItemsEx", &TShellComboBox::ItemsEx, &TShellComboBox::SetItemsEx).Stored(false);
  b.Property(u"ItemIndex", &TShellComboBox::ItemIndex, &TShellComboBox::SetItemIndex).Stored(false);
  b.Property(u"Text", &TShellComboBox::Text, &TShellComboBox::SetTextProp).Stored(false);
  b.Property(u"Caption", &TShellComboBox::Caption, &TShellComboBox::SetCaption).Stored(false);
}
