// The item list: an owner-data list view over the items of one folder.
#include <algorithm>
#include <unordered_set>
#include <utility>

#include "controls/ShellControls.h"
#include "controls/ShellControlsInternal.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Fire.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/StrUtils.h"
#include "platform/shell/ShellExecute.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "platform/vcl/menus/Menus.h"

namespace {

TAlignment AlignmentOfFormat(int format) {
  switch (format) {
    case LVCFMT_RIGHT: return taRightJustify;
    case LVCFMT_CENTER: return taCenter;
    default: return taLeftJustify;
  }
}

// Folders first; within each group the parent folder's order.
int FolderListCompare(TShellFolder* a, bool aIsFolder, TShellFolder* b, bool bIsFolder) {
  if (!a || !b) return 0;
  if (aIsFolder != bIsFolder) return int(bIsFolder) - int(aIsFolder);
  std::shared_ptr<IShellFolder> parent = a->ParentShellFolder();
  if (!parent) return 0;
  return static_cast<int16_t>(parent->CompareIDs(0, a->RelativeID(), b->RelativeID()) & 0xFFFF);
}

// A folder gone since it was shown (renamed or removed by another program): the nearest folder
// above it that is still there, where a renamed one is found under its new name; a folder still
// there as it is. A new list.
LPITEMIDLIST FolderStillThere(LPCITEMIDLIST id) {
  const String shown = DisplayNameOf(DesktopFolder(), id, SHGDN_FORPARSING);
  const String there = RootStillThere(shown);
  LPITEMIDLIST parsed = nullptr;
  if (there != shown &&
      SUCCEEDED(DesktopFolder()->ParseDisplayName(nullptr, nullptr, there, nullptr, &parsed, nullptr)))
    return parsed;
  return DuplicateItemIDList(id);
}

// An item's name in its folder, which tells it from the others there.
String ItemName(const TShellFolder& folder) {
  return DisplayNameOf(folder.ParentShellFolder(), folder.RelativeID(), SHGDN_INFOLDER | SHGDN_FORPARSING);
}

// The names of the selected items and of the focused one.
struct TChosenNames {
  std::unordered_set<String> Selected;
  String Focused;
};

TChosenNames ChosenNames(TCustomShellListView& list) {
  TChosenNames chosen;
  // Reading the selection needs no row data.
  TLVOwnerDataEvent data = std::exchange(list.OnData, nullptr);
  TScopeExit restore([&] { list.OnData = std::move(data); });
  for (int index = 0; index < list.Items()->Count(); ++index) {
    TListItem* item = list.Items()->Item(index);
    if (!list.GetFolder(index)) continue;
    if (item->Selected()) chosen.Selected.insert(ItemName(*list.GetFolder(index)));
    if (item->Focused()) chosen.Focused = ItemName(*list.GetFolder(index));
  }
  return chosen;
}

void ChooseByName(TCustomShellListView& list, TChosenNames chosen) {
  // Choosing a row needs no row data.
  TLVOwnerDataEvent data = std::exchange(list.OnData, nullptr);
  TScopeExit restore([&] { list.OnData = std::move(data); });
  int focusAt = -1;
  for (int index = 0; index < list.Items()->Count() && (!chosen.Selected.empty() || !chosen.Focused.empty()); ++index) {
    if (!list.GetFolder(index)) continue;
    const String name = ItemName(*list.GetFolder(index));
    if (chosen.Selected.erase(name)) list.Items()->Item(index)->SetSelected(true);
    if (name != chosen.Focused) continue;
    focusAt = index;
    chosen.Focused.clear();
  }
  // Selecting moves the focus, so it is given last.
  if (focusAt >= 0) list.Items()->Item(focusAt)->SetFocused(true);
}

}  // namespace

const std::vector<TFallbackColumn>& FallbackShellColumns(bool aFileSystem) {
  static const std::vector<TFallbackColumn> fileSystem = {{u"Name", taLeftJustify, 25},
                                                          {u"Size", taRightJustify, 10},
                                                          {u"Type", taLeftJustify, 10},
                                                          {u"Modified", taLeftJustify, 14}};
  static const std::vector<TFallbackColumn> other = {{u"Name", taLeftJustify, 25}};
  return aFileSystem ? fileSystem : other;
}

TCustomShellListView::TCustomShellListView(TComponent* owner)
    : TListView(owner), TShellFolderView({otFolders, otNonFolders}) {
  SetOwnerData(true);
  SetHideSelection(false);
  OnData = [this](TPersistent*, TListItem* item) { ItemData(item); };
  OnDataFind = [this](TPersistent*, TItemFind find, const String& text, TPoint, void*, int start, int, bool wrap,
                      int& index) { index = FindItem(find, text, start, wrap); };
  OnEdited = [this](TPersistent*, TListItem* item, String& text) { ItemEdited(item, text); };
}

TCustomShellListView::~TCustomShellListView() {
  if (FTreeView) FTreeView->FListView = nullptr;
  if (FComboBox) FComboBox->FListView = nullptr;
  Items()->SetCount(0);
  FFolders.clear();
}

TShellFolder* TCustomShellListView::GetFolder(int index) const {
  if (index < 0 || index >= static_cast<int>(FFolders.size())) return nullptr;
  return FFolders[static_cast<size_t>(index)].get();
}

TShellFolder* TCustomShellListView::SelectedFolder() const { return GetFolder(ItemIndex()); }

void TCustomShellListView::CreateWnd() {
  TListView::CreateWnd();
  Perform(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(SystemImageList(false)));
  Perform(LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(SystemImageList(true)));
  // A listing made before the window (read with the form) is the window's; a re-created
  // window lists its folder again.
  if (FRootFolder && std::exchange(FListedWithoutWindow, false)) {
    Repopulate(false);
    return;
  }
  // A folder shown before the window existed goes on being shown.
  std::unique_ptr<TShellFolder> shown = FRootFolder ? std::move(FRootFolder) : CreateRootFolder(FRoot);
  ClearFolders();
  FRootFolder = std::move(shown);
  Repopulate();
}

void TCustomShellListView::Loaded() {
  TListView::Loaded();
  // The watch is on the folder before it is listed, as the listing may be kept for the window.
  SetAutoRefresh(FAutoRefresh);
  Populate();
}

// One watch follows the shown folder: moved, not made again, so no change falls between two.
void TCustomShellListView::SetAutoRefresh(bool value) {
  FAutoRefresh = value;
  if (ComponentState().Contains(csLoading)) return;
  if (!value || !FRootFolder) {
    FNotifier.reset();
    return;
  }
  if (FNotifier) {
    FNotifier->SetRoot(FRootFolder->PathName());
    return;
  }
  FNotifier = std::make_unique<TShellChangeNotifier>(nullptr);
  FNotifier->SetWatchSubTree(false);
  FNotifier->SetRoot(FRootFolder->PathName());
  // A change seen while the list is being filled is in the listing under way.
  FNotifier->SetOnChange([this] {
    if (!FUpdating) RefreshAfterEdit().Changed();
  });
}

TRefreshAfterEdit& TCustomShellListView::RefreshAfterEdit() {
  if (!FRefreshAfterEdit)
    FRefreshAfterEdit = std::make_unique<TRefreshAfterEdit>([this] { return IsEditing(); }, [this] { Refresh(); });
  return *FRefreshAfterEdit;
}

void TCustomShellListView::ClearFolders() {
  Items()->SetCount(0);
  FFolders.clear();
}

bool TCustomShellListView::Repopulate(bool list) {
  if (FUpdating) return true;
  const TGuard<TCustomShellListView> self(this);
  FUpdating = true;
  const TScopeExit settle([&] {
    if (self) FUpdating = false;
  });
  // The watch is on the folder before it is listed: a change right after the listing is seen.
  SetAutoRefresh(FAutoRefresh);
  if (!SyncLinkedControls()) return false;
  // The rows and the columns reach the window together, in one rebuild.
  Items()->BeginUpdate();
  const TScopeExit unlock([&] {
    if (self) Items()->EndUpdate();
  });
  if (list && !Populate()) return false;
  if (!list) Items()->SetCount(static_cast<int>(FFolders.size()));
  if (ViewStyle() == vsReport) EnumColumns();
  return true;
}

// False once a handler the tree or the combo box fired freed the list; they are handed copies
// of what the list holds.
bool TCustomShellListView::SyncLinkedControls() {
  const TGuard<TCustomShellListView> self(this);
  const String root = FRoot;
  LPITEMIDLIST shown = FRootFolder ? DuplicateItemIDList(FRootFolder->AbsoluteID()) : nullptr;
  const TScopeExit freeShown([&] { FreeItemIDList(shown); });
  if (FRootJustSet) {
    if (FTreeView) FTreeView->SetRoot(root);
    if (self && FComboBox) FComboBox->SetRoot(root);
  } else if (shown) {
    if (FTreeView) FTreeView->SelectID(shown);
    if (self && FComboBox) FComboBox->SelectIDIfOther(shown);
  }
  if (self) FRootJustSet = false;
  return static_cast<bool>(self);
}

bool TCustomShellListView::Populate() {
  if (ComponentState().Contains(csLoading) && !HandleAllocated()) return true;
  Items()->BeginUpdate();
  ClearFolders();
  THourGlass hourGlass;
  std::shared_ptr<IEnumIDList> items;
  std::vector<std::pair<bool, std::unique_ptr<TShellFolder>>> found;
  if (FRootFolder && FRootFolder->ShellFolder() &&
      FRootFolder->ShellFolder()->EnumObjects(nullptr, ObjectTypesToEnumFlags(FObjectTypes), items) == S_OK && items) {
    LPITEMIDLIST item = nullptr;
    ULONG fetched = 0;
    while (items->Next(1, &item, &fetched) == S_OK && fetched == 1) {
      // An item's own folder is bound only when something asks for it: most items are never opened.
      auto folder = std::make_unique<TShellFolder>(FRootFolder.get(), item, TShellFolder::TBindWhenAsked{});
      FreeItemIDList(item);
      bool canAdd = true;
      if (!Fire(OnAddFolder, this, folder.get(), canAdd)) return false;
      if (canAdd) found.emplace_back(folder->IsFolder(), std::move(folder));
    }
  }
  if (FSorted)
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
      return FolderListCompare(a.second.get(), a.first, b.second.get(), b.first) < 0;
    });
  for (auto& entry : found) FFolders.push_back(std::move(entry.second));
  FListedWithoutWindow = !HandleAllocated();
  Items()->SetCount(static_cast<int>(FFolders.size()));
  Items()->EndUpdate();
  return true;
}

void TCustomShellListView::ItemData(TListItem* item) {
  TShellFolder* folder = GetFolder(item->Index());
  if (!folder) return;
  item->SetCaption(folder->DisplayName());
  item->SetImageIndex(folder->ImageIndex(ViewStyle() == vsIcon));
  if (ViewStyle() != vsReport) return;
  const int count = Columns()->Count();
  folder->LoadColumnDetails(FRootFolder.get(), HandleAllocated() ? Handle() : nullptr, count);
  for (int column = 1; column < count; ++column) item->SubItems()->Add(folder->Details(column));
}

int TCustomShellListView::FindItem(TItemFind find, const String& text, int start, bool wrap) const {
  if (find != ifPartialString && find != ifExactString) return -1;
  const String wanted = AnsiUpperCase(text);
  const int count = static_cast<int>(FFolders.size());
  auto matches = [&](int index) {
    TShellFolder* folder = GetFolder(index);
    return folder && AnsiUpperCase(folder->DisplayName()).compare(0, wanted.size(), wanted) == 0;
  };
  for (int index = std::max(0, start); index < count; ++index)
    if (matches(index)) return index;
  if (wrap)
    for (int index = 0; index < std::min(start, count); ++index)
      if (matches(index)) return index;
  return -1;
}

int TCustomShellListView::CharWidth() {
  TBitmap bitmap;
  bitmap.Canvas()->Font()->Assign(*Font());
  return bitmap.Canvas()->TextWidth(u"X");
}

void TCustomShellListView::EnumColumns() {
  if (!FRootFolder || !FRootFolder->ShellFolder()) return;
  Columns()->BeginUpdate();
  Columns()->Clear();
  if (HandleAllocated()) FRootFolder->SetViewHandle(Handle());
  std::vector<String> added;
  if (std::shared_ptr<IShellFolder2> folder2 = FRootFolder->ShellFolder2()) {
    bool metShown = false;
    for (UINT column = 0;; ++column) {
      SHELLDETAILS details;
      if (FAILED(folder2->GetDetailsOf(nullptr, column, &details))) break;
      DWORD state = 0;
      folder2->GetDefaultColumnState(column, &state);
      const bool shown = state & SHCOLSTATE_ONBYDEFAULT;
      if (metShown && !shown) {
        StrRetToText(details.str, nullptr);
        break;
      }
      metShown |= shown;
      AddShellColumn(details, added);
    }
  } else if (std::shared_ptr<IShellDetails> shellDetails = FRootFolder->ShellDetails()) {
    for (UINT column = 0;; ++column) {
      SHELLDETAILS details;
      if (FAILED(shellDetails->GetDetailsOf(nullptr, column, &details)) || !AddShellColumn(details, added)) break;
    }
  } else {
    for (const TFallbackColumn& fallback : FallbackShellColumns(FRootFolder->Properties().Contains(fpFileSystem)))
      AddColumn(fallback.Caption, fallback.Alignment, fallback.Chars);
  }
  Columns()->EndUpdate();
}

bool TCustomShellListView::AddShellColumn(SHELLDETAILS& details, std::vector<String>& added) {
  const String caption = StrRetToText(details.str, nullptr);
  if (caption.empty()) return true;
  if (std::find(added.begin(), added.end(), caption) != added.end()) return false;
  added.push_back(caption);
  AddColumn(caption, AlignmentOfFormat(details.fmt), details.cxChar);
  return true;
}

void TCustomShellListView::AddColumn(const String& caption, TAlignment alignment, int chars) {
  TListColumn* column = Columns()->Add();
  column->SetCaption(caption);
  column->SetAlignment(alignment);
  column->SetWidth(CharWidth() * chars);
}

// A folder that another control shows may be gone since it was listed there.
bool TCustomShellListView::NavigateToID(LPCITEMIDLIST id) {
  if (FUpdating) return true;
  LPITEMIDLIST there = FolderStillThere(id);
  TScopeExit freeThere([&] { FreeItemIDList(there); });
  if (FRootFolder && SameItemIDList(FRootFolder->AbsoluteID(), there)) return true;
  std::unique_ptr<TShellFolder> root = CreateRootFolderFromID(there);
  ClearFolders();
  FRootFolder = std::move(root);
  FRootJustSet = false;
  return Repopulate();
}

bool TCustomShellListView::SyncToID(LPCITEMIDLIST id) { return NavigateToID(id); }

// The folder gone up from is selected and focused in its parent, as the desktop's lists do.
void TCustomShellListView::Back() {
  if (!FRootFolder) return;
  const String cameFrom = FRootFolder->PathName();
  LPITEMIDLIST parent = DuplicateItemIDList(FRootFolder->AbsoluteID());
  DropLastItemID(parent);
  const bool listed = NavigateToID(parent);
  FreeItemIDList(parent);
  if (!listed) return;
  const auto found = std::find_if(FFolders.begin(), FFolders.end(),
                                  [&cameFrom](const auto& folder) { return folder && folder->PathName() == cameFrom; });
  if (found == FFolders.end()) return;
  // The row's data handler may free the list.
  TListItem* item = Items()->Item(static_cast<int>(found - FFolders.begin()));
  if (!item) return;
  ClearSelection();
  item->SetSelected(true);
  item->SetFocused(true);
  item->MakeVisible(false);
}

// The selection and the focus stay on their items by name: items may have come or gone above them.
// Asked for while a name is being edited, the refresh waits for the edit, which it would end
// without the typed name.
void TCustomShellListView::Refresh() {
  if (IsEditing()) return RefreshAfterEdit().Changed();
  TChosenNames chosen = ChosenNames(*this);
  // Emptying the rows lets go of their selection.
  if (!FRootFolder) return ClearSelection();
  LPITEMIDLIST current = DuplicateItemIDList(FRootFolder->AbsoluteID());
  FRoot = RootStillThere(FRoot);
  ClearFolders();
  FRootFolder.reset();
  // The rows reach the emptied window once, with their selection: chosen one by one in a window
  // that shows them, each would have every row looked at again.
  const TGuard<TCustomShellListView> self(this);
  Items()->BeginUpdate();
  TScopeExit showRows([&] {
    if (self) Items()->EndUpdate();
  });
  const bool listed = NavigateToID(current);
  FreeItemIDList(current);
  if (listed) ChooseByName(*this, std::move(chosen));
}

void TCustomShellListView::SetRoot(const String& value) {
  if (SameRoot(value, FRoot)) return;
  const String previous = FRoot;
  FRoot = value;
  std::unique_ptr<TShellFolder> root;
  try {
    root = CreateRootFolder(FRoot);
  } catch (...) {
    FRoot = previous;
    throw;
  }
  ClearFolders();
  FRootFolder = std::move(root);
  FRootJustSet = true;
  Repopulate();
}

void TCustomShellListView::SetObjectTypes(TShellObjectTypes value) {
  FObjectTypes = value;
  if (!ComponentState().Contains(csLoading)) Repopulate();
}

void TCustomShellListView::SetSorted(bool value) {
  if (value == FSorted) return;
  FSorted = value;
  Populate();
}

void TCustomShellListView::SetShellTreeView(TCustomShellTreeView* value) {
  LinkShellPartner(this, FTreeView, value, FRoot, &TCustomShellTreeView::SetShellListView);
}

void TCustomShellListView::Notification(TComponent* component, TOperation operation) {
  TListView::Notification(component, operation);
  if (operation == opRemove && component == FTreeView) FTreeView = nullptr;
  if (operation == opRemove && component == FComboBox) FComboBox = nullptr;
}

void TCustomShellListView::SetShellComboBox(TCustomShellComboBox* value) {
  LinkShellPartner(this, FComboBox, value, FRoot, &TCustomShellComboBox::SetShellListView);
}

bool TCustomShellListView::OpenItem(TShellFolder* folder) {
  if (!folder->IsFolder()) {
    folder->ExecuteDefault();
    return true;
  }
  LPITEMIDLIST target = DuplicateItemIDList(folder->AbsoluteID());
  const bool listed = NavigateToID(target);
  FreeItemIDList(target);
  return listed;
}

void TCustomShellListView::KeyDown(WORD& key, TShiftState shift) {
  // OnKeyDown may free the list.
  const TGuard<TCustomShellListView> self(this);
  TListView::KeyDown(key, shift);
  if (!self || !FAutoNavigate) return;
  switch (key) {
    case VK_BACK:
      if (!IsEditing()) Back();
      break;
    case VK_RETURN:
      if (shift.Contains(ssAlt)) {
        InvokeItemVerb(SelectedFolder(), u"properties");
        key = 0;
      } else if (!IsEditing() && SelectedFolder()) {
        key = 0;
        if (!OpenItem(SelectedFolder())) return;
      }
      break;
    case VK_F5: Refresh(); break;
    default: break;
  }
}

void TCustomShellListView::DblClick() {
  if (FAutoNavigate && SelectedFolder()) {
    TShellFolder* folder = SelectedFolder();
    if (folder->IsFolder()) {
      if (!OpenItem(folder)) return;
    } else {
      // Opening shows the program normally, never hidden.
      const String path = folder->PathName();
      ShellExecute(Handle(), String(), path, String(), ExtractFileDir(path), SW_SHOWNORMAL);
    }
  }
  TListView::DblClick();
}

void TCustomShellListView::ItemEdited(TListItem* item, String& text) {
  const int index = item->Index();
  TShellFolder* folder = GetFolder(index);
  if (!folder) return;
  const String shown = item->Caption();
  // An emptied or unchanged name is no rename: the row shows its name again.
  const bool renaming = !Trim(text).empty() && text != shown;
  if (!renaming) text = shown;
  LPITEMIDLIST oldID = DuplicateItemIDList(folder->AbsoluteID());
  TScopeExit freeOld([&] { FreeItemIDList(oldID); });
  try {
    if (renaming && folder->Rename(text)) {
      TellFolderRenamed(nullptr, this, nullptr, oldID, folder->AbsoluteID());
      // A name that hides the item takes it out of a list that shows no hidden items.
      if (folder->Hidden() && !FObjectTypes.Contains(otHidden)) return Refresh();
    }
  } catch (const Exception&) {
    text = shown;
    Perform(LVM_REDRAWITEMS, index, index);
    Application->HandleException(this);
    return;
  }
  Perform(LVM_REDRAWITEMS, index, index);
}

void TCustomShellListView::FolderRenamed(LPCITEMIDLIST oldID, LPCITEMIDLIST newID, const String& oldPath,
                                         const String& newPath) {
  bool changed = FRootFolder && FRootFolder->Rebase(oldID, newID);
  for (auto& folder : FFolders) changed |= folder && folder->Rebase(oldID, newID);
  FollowRename(oldPath, newPath);
  if (changed) Invalidate();
}

void TCustomShellListView::Dispatch(TMessage& message) {
  HandleContextMenuMessage(message);
  TListView::Dispatch(message);
}

void TCustomShellListView::WMContextMenu(TMessage& message) {
  if (!FAutoContextMenus || !SelectedFolder()) {
    TListView::WMContextMenu(message);
    return;
  }
  const TPoint point = ScreenToClient(PointFromLParam(message.LParam));
  ShowShellContextMenu(this, SelectedFolder(), point.X, point.Y);
  message.Result = 1;
}

void TCustomShellListView::ExecuteCommand(const String& verb, bool& handled) {
  if (SameText(verb, u"rename") && Selected()) {
    Selected()->EditCaption();
    handled = true;
  } else if (SameText(verb, u"open") && SelectedFolder()) {
    FSavedDirectory = CurrentDirectory();
    ChangeDirectory(ExtractFileDir(SelectedFolder()->PathName()));
  }
}

void TCustomShellListView::CommandCompleted(const String& verb, bool succeeded) {
  if (SameText(verb, u"open") && !FSavedDirectory.empty()) {
    ChangeDirectory(FSavedDirectory);
    FSavedDirectory.clear();
  }
  if (succeeded && (SameText(verb, u"delete") || SameText(verb, u"paste"))) Refresh();
}

KES_PUBLISHED_CPP(TCustomShellListView) {}

KES_PUBLISHED_CPP(TShellListView) {
  // Published with the values the constructor sets, so a text that sets the others keeps them.
  b.Property(u"TabStop", &TShellListView::TabStop, &TShellListView::SetTabStop).Default(true);
  b.Property(u"OwnerData", &TShellListView::OwnerData, &TShellListView::SetOwnerData).Default(true);
  b.Property(u"HideSelection", &TShellListView::HideSelection, &TShellListView::SetHideSelection).Default(false);
  b.Property(u"AutoContextMenus", &TShellListView::AutoContextMenus, &TShellListView::SetAutoContextMenus)
      .Default(true);
  b.Property(u"AutoNavigate", &TShellListView::AutoNavigate, &TShellListView::SetAutoNavigate).Default(true);
  b.Property(u"AutoRefresh", &TShellListView::AutoRefresh, &TShellListView::SetAutoRefresh).Default(false);
  b.Property(u"ObjectTypes", &TShellListView::ObjectTypes, &TShellListView::SetObjectTypes)
      .Default(TShellObjectTypes{otFolders, otNonFolders}.Bits());
  b.Property(u"Root", &TShellListView::Root, &TShellListView::SetRoot).WrittenWhenEmpty();
  b.Property(u"ShellComboBox", &TShellListView::ShellComboBox, &TShellListView::SetShellComboBox);
  b.Property(u"ShellTreeView", &TShellListView::ShellTreeView, &TShellListView::SetShellTreeView);
  b.Property(u"Sorted", &TShellListView::Sorted, &TShellListView::SetSorted).Default(true);
  b.Property(u"OnAddFolder", &TShellListView::OnAddFolder, &TShellListView::OnAddFolder);
}
