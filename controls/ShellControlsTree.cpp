// The folder tree: lazily filled nodes over shell items.
#include <filesystem>
#include <vector>

#include "controls/ShellControls.h"
#include "controls/ShellControlsInternal.h"
#include "platform/classes/BuiltInTexts.h"
#include "platform/classes/Published.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Unicode.h"
#include "platform/shell/ShellExecute.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/rtl/Fire.h"

namespace {

int SmallIcon(TShellFolder* folder, bool open) {
  SHFILEINFO info;
  SHGetFileInfo(folder->AbsoluteID(), 0, &info,
                SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | (open ? SHGFI_OPENICON : 0));
  return info.iIcon;
}

// Whether a folder lists anything, without critical-error boxes meanwhile.
bool HasEnumerableItems(TShellFolder* folder, DWORD flags) {
  std::shared_ptr<IEnumIDList> items;
  if (folder->ShellFolder()->EnumObjects(nullptr, flags, items) != S_OK || !items) return false;
  LPITEMIDLIST item = nullptr;
  ULONG fetched = 0;
  if (items->Next(1, &item, &fetched) != S_OK || fetched != 1) return false;
  FreeItemIDList(item);
  return true;
}

}  // namespace

String CurrentDirectory() {
  std::error_code error;
  return Utf8ToString(std::filesystem::current_path(error).string());
}

void ChangeDirectory(const String& directory) {
  std::error_code error;
  std::filesystem::current_path(StringToUtf8(directory), error);
}

TCustomShellTreeView::TCustomShellTreeView(TComponent* owner) : TTreeView(owner), TShellFolderView({otFolders}) {}

TCustomShellTreeView::~TCustomShellTreeView() {
  if (FListView) FListView->FTreeView = nullptr;
  if (FComboBox) FComboBox->FTreeView = nullptr;
  ClearItems();
}

TShellFolder* TCustomShellTreeView::FolderOf(TTreeNode* node) const {
  return node ? static_cast<TShellFolder*>(node->Data()) : nullptr;
}

TShellFolder* TCustomShellTreeView::GetFolder(int index) { return FolderOf(Items()->Item(index)); }

TShellFolder* TCustomShellTreeView::SelectedFolder() const { return FolderOf(Selected()); }

String TCustomShellTreeView::Path() {
  TShellFolder* folder = SelectedFolder();
  return folder ? folder->PathName() : String();
}

void TCustomShellTreeView::ClearItems() {
  Items()->BeginUpdate();
  Items()->Clear();
  Items()->EndUpdate();
}

void TCustomShellTreeView::Delete(TTreeNode* node) {
  std::unique_ptr<TShellFolder> owned(FolderOf(node));
  node->SetData(nullptr);
}

TCustomImageList* TCustomShellTreeView::ChosenImages() const {
  if (Images()) return Images();
  return FUseShellImages ? SystemImageList(false) : nullptr;
}

void TCustomShellTreeView::SetNodeImages(TTreeNode* node, TShellFolder* folder) {
  if (!FUseShellImages || Images()) return;
  node->SetImageIndex(SmallIcon(folder, false));
  node->SetSelectedIndex(SmallIcon(folder, true));
  if (node->SelectedIndex() == 0) node->SetSelectedIndex(node->ImageIndex());
}

void TCustomShellTreeView::CreateWnd() {
  TTreeView::CreateWnd();
  Perform(TVM_SETIMAGELIST, TVSIL_NORMAL, 0);
  // Nodes made before the window (read from the form, or a root set meanwhile) are kept with their
  // selection; a re-created window's nodes went with the old window and are loaded again.
  if (FLoadingRoot || Items()->Count() > 0) return;
  LoadRoot();
}

void TCustomShellTreeView::DestroyWnd() {
  ClearItems();
  TTreeView::DestroyWnd();
}

void TCustomShellTreeView::Loaded() {
  TTreeView::Loaded();
  if (!LoadRoot()) return;
  SetAutoRefresh(FAutoRefresh);
}

// A fresh notifier watches the monitored node's folder, else the root, and refreshes the selected node.
void TCustomShellTreeView::SetAutoRefresh(bool value) {
  FAutoRefresh = value;
  if (ComponentState().Contains(csLoading)) return;
  FNotifier.reset();
  if (!value) return;
  FNotifier = std::make_unique<TShellChangeNotifier>(nullptr);
  FNotifier->SetWatchSubTree(false);
  if (TShellFolder* watched = FNodeToMonitor ? FolderOf(FNodeToMonitor) : FRootFolder.get())
    FNotifier->SetRoot(watched->PathName());
  // Made once: a refresh it runs may watch again.
  if (!FRefreshAfterEdit)
    FRefreshAfterEdit = std::make_unique<TRefreshAfterEdit>([this] { return IsEditing(); },
                                                            [this] {
                                                              if (Selected()) Refresh(Selected());
                                                            });
  FNotifier->SetOnChange([this] { FRefreshAfterEdit->Changed(); });
}

// False once a handler the new root's node fired, opening or selected, freed the tree.
bool TCustomShellTreeView::LoadRoot() {
  if (ComponentState().Contains(csLoading)) return true;
  String error;
  const bool treeLives = WhileUpdating(this, FLoadingRoot, [&] {
    try {
      FRootFolder = CreateRootFolder(FRoot);
    } catch (const Exception& failure) {
      error = failure.Message();
    }
    if (FRootFolder) ShowRootNode();
  });
  if (!error.empty()) throw Exception(error);
  return treeLives;
}

// The root's node alone, opened and selected; a handler either fires may free the node or the tree.
void TCustomShellTreeView::ShowRootNode() {
  ClearItems();
  auto folder = std::make_unique<TShellFolder>(nullptr, FRootFolder->AbsoluteID(), FRootFolder->ShellFolder());
  TTreeNode* node = Items()->AddChild(nullptr, DisplayNameOf(DesktopFolder(), folder->AbsoluteID(), SHGDN_NORMAL));
  SetNodeImages(node, folder.get());
  node->SetHasChildren(folder->SubFolders());
  node->SetData(folder.release());
  const TGuard<TTreeNode> shown(node);
  node->Expand(false);
  if (shown && CanChange(node)) SetSelected(node);
}

void TCustomShellTreeView::SetRoot(const String& value) {
  if (SameRoot(value, FRoot)) return;
  const String previous = FRoot;
  FRoot = value;
  try {
    CheckRootWhileLoading(*this, FRoot);
    RootChanged();
  } catch (...) {
    FRoot = previous;
    throw;
  }
}

void TCustomShellTreeView::RootChanged() {
  WhileUpdating(this, FRootChanging, [&] {
    if (!LoadRoot()) return;
    // The combo box's handlers may free the tree.
    const TGuard<TCustomShellTreeView> self(this);
    if (FComboBox) FComboBox->SetRoot(FRoot);
    if (self && FListView) FListView->SetRoot(FRoot);
  });
}

void TCustomShellTreeView::SetObjectTypes(TShellObjectTypes value) {
  FObjectTypes = value;
  RootChanged();
}

void TCustomShellTreeView::SetUseShellImages(bool value) {
  FUseShellImages = value;
  Perform(TVM_SETIMAGELIST, TVSIL_NORMAL, 0);
}

void TCustomShellTreeView::SetShellListView(TCustomShellListView* value) {
  LinkShellPartner(this, FListView, value, FRoot, &TCustomShellListView::SetShellTreeView);
}

void TCustomShellTreeView::Notification(TComponent* component, TOperation operation) {
  TTreeView::Notification(component, operation);
  if (operation == opRemove && component == FListView) FListView = nullptr;
  if (operation == opRemove && component == FComboBox) FComboBox = nullptr;
}

void TCustomShellTreeView::SetShellComboBox(TCustomShellComboBox* value) {
  LinkShellPartner(this, FComboBox, value, FRoot, &TCustomShellComboBox::SetShellTreeView);
}

// False once a handler OnAddFolder fired freed the node, or the tree with it, or took out the node
// a fresh one is filled to replace.
bool TCustomShellTreeView::PopulateNode(TTreeNode* node, TTreeNode* replaced) {
  TShellFolder* folder = FolderOf(node);
  if (!folder || !folder->ShellFolder()) return true;
  THourGlass hourGlass;
  const TGuard<TCustomShellTreeView> self(this);
  const TGuard<TTreeNode> filling(node), replacing(replaced);
  Items()->BeginUpdate();
  const TScopeExit unlock([&] {
    if (self) Items()->EndUpdate();
  });
  std::shared_ptr<IEnumIDList> items;
  if (folder->ShellFolder()->EnumObjects(nullptr, ObjectTypesToEnumFlags(FObjectTypes), items) != S_OK || !items)
    return true;
  LPITEMIDLIST item = nullptr;
  ULONG fetched = 0;
  while (items->Next(1, &item, &fetched) == S_OK && fetched == 1) {
    const bool alive = InitNode(Items()->AddChild(node, String()), item, node);
    FreeItemIDList(item);
    if (!alive || !filling || (replaced && !replacing)) return false;
  }
  SortChildNodes(node);
  return true;
}

bool TCustomShellTreeView::InitNode(TTreeNode* node, LPCITEMIDLIST id, TTreeNode* parentNode) {
  TShellFolder* parent = FolderOf(parentNode);
  auto folder = std::make_unique<TShellFolder>(parent, id, BindShellFolder(parent, id, nullptr));
  node->SetText(folder->DisplayName());
  SetNodeImages(node, folder.get());
  node->SetHasChildren(folder->SubFolders());
  if (folder->Properties().Contains(fpShared)) node->SetOverlayIndex(0);
  if (FObjectTypes.Contains(otNonFolders) && folder->ShellFolder())
    node->SetHasChildren(HasEnumerableItems(folder.get(), ObjectTypesToEnumFlags(FObjectTypes)));
  TShellFolder* added = folder.release();
  node->SetData(added);
  bool canAdd = true;
  // The handler may take out the node, or the one being filled with it.
  const TGuard<TTreeNode> shown(node);
  if (!Fire(OnAddFolder, this, added, canAdd)) return false;
  if (!canAdd && shown) node->Delete();
  return true;
}

void TCustomShellTreeView::SortChildNodes(TTreeNode* node) {
  node->CustomSort(
      [this](TTreeNode* a, TTreeNode* b, intptr_t) {
        TShellFolder* first = FolderOf(a);
        std::shared_ptr<IShellFolder> parent = first->ParentShellFolder();
        return static_cast<int>(
            static_cast<int16_t>(parent->CompareIDs(0, first->RelativeID(), FolderOf(b)->RelativeID()) & 0xFFFF));
      },
      0, false);
}

bool TCustomShellTreeView::CanExpand(TTreeNode* node) {
  const TGuard<TTreeNode> stillThere(node);
  const bool allowed = TTreeView::CanExpand(node);
  if (!stillThere) return false;
  TShellFolder* folder = FolderOf(node);
  if (allowed && folder) {
    if (folder->IsFolder()) {
      if (node->HasChildren() && node->Count() == 0 && !PopulateNode(node)) return false;
    } else {
      // Opening shows the program normally, never hidden.
      const String path = folder->PathName();
      ShellExecute(Handle(), String(), path, String(), ExtractFileDir(path), SW_SHOWNORMAL);
    }
  }
  node->SetHasChildren(node->Count() > 0);
  return allowed;
}

// The linked controls go to the node's folder; a handler they fire may free the tree or the node.
bool TCustomShellTreeView::CanChange(TTreeNode* node) {
  if (!TTreeView::CanChange(node)) return false;
  TShellFolder* target = FolderOf(node);
  if (FUpdating || !target) return true;
  if (!target->IsFolder() && target->Parent()) target = target->Parent();
  const TGuard<TTreeNode> stillThere(node);
  const bool stayFresh = FAutoRefresh;
  SetAutoRefresh(false);
  const bool treeLives = WhileUpdating(this, FUpdating, [&] {
    if (FComboBox && !FComboBox->SelectIDIfOther(target->AbsoluteID())) return;
    // The combo box's handlers may have freed the node, or the tree with it.
    if (stillThere && FListView) FListView->SyncToID(target->AbsoluteID());
  });
  if (!treeLives) return false;
  FNodeToMonitor = stillThere.Get();
  SetAutoRefresh(stayFresh);
  FNodeToMonitor = nullptr;
  return static_cast<bool>(stillThere);
}

void TCustomShellTreeView::SelectPath(const String& path) {
  LPITEMIDLIST list = nullptr;
  if (FAILED(DesktopFolder()->ParseDisplayName(nullptr, nullptr, path, nullptr, &list, nullptr)))
    throw EInvalidPath(PathErrorText(path));
  SelectID(list);
  FreeItemIDList(list);
}

TTreeNode* TCustomShellTreeView::FindNodeByID(LPCITEMIDLIST id, TTreeNode* start) {
  for (TTreeNode* node = start; node; node = node->GetNext()) {
    if (node != start && node->Level() <= start->Level()) break;
    if (FolderOf(node) && SameItemIDList(FolderOf(node)->AbsoluteID(), id)) return node;
  }
  return nullptr;
}

bool TCustomShellTreeView::SelectID(LPCITEMIDLIST id) {
  if (ComponentState().Contains(csLoading)) return true;
  if (SelectedFolder() && SameItemIDList(SelectedFolder()->AbsoluteID(), id)) return true;
  bool linkedLive = true;
  const bool treeLives = WhileUpdating(this, FUpdating, [&] {
    const TGuard<TCustomShellTreeView> self(this);
    Items()->BeginUpdate();
    TTreeNode* start = Items()->GetFirstNode();
    const bool opened = OpenAncestors(id, start);
    if (!self) return;
    TTreeNode* target = opened ? FindNodeByID(id, start) : nullptr;
    Items()->EndUpdate();
    if (!opened) return;
    const TGuard<TTreeNode> chosen(target);
    SetSelected(target);
    if (chosen) linkedLive = TakeLinkedTo(chosen);
  });
  return treeLives && linkedLive;
}

// Opens the nodes of id's folders above it, from start down, and leaves start at the lowest:
// false once a handler the opening fired freed a node on the way, or the tree with it.
bool TCustomShellTreeView::OpenAncestors(LPCITEMIDLIST id, TTreeNode*& start) {
  std::unique_ptr<TIDListList> ancestors = AncestorIDLists(id);
  const TScopeExit freeAncestors([&] { FreeIDListList(std::move(ancestors)); });
  for (LPITEMIDLIST ancestor : *ancestors) {
    TTreeNode* found = FindNodeByID(ancestor, start);
    if (!found) continue;
    const TGuard<TTreeNode> opening(found);
    found->Expand(false);
    if (!opening) return false;
    start = found;
  }
  return true;
}

// False once a handler the list or the combo box fires freed one of them or the form.
bool TCustomShellTreeView::TakeLinkedTo(const TGuard<TTreeNode>& node) {
  if (FListView && !FListView->SyncToID(FolderOf(node.Get())->AbsoluteID())) return false;
  return !node || !FComboBox || FComboBox->SelectIDIfOther(FolderOf(node.Get())->AbsoluteID());
}

// The node is made anew from its folder, with its open nodes, selection and top kept; a handler
// the filling or the opening fires may free the tree or take out a node, which ends the refresh.
void TCustomShellTreeView::Refresh(TTreeNode* node) {
  TShellFolder* folder = FolderOf(node);
  if (!folder || !folder->ShellFolder()) return;
  LPITEMIDLIST top = TopItem() ? DuplicateItemIDList(FolderOf(TopItem())->AbsoluteID()) : nullptr;
  LPITEMIDLIST selected = SelectedFolder() ? DuplicateItemIDList(SelectedFolder()->AbsoluteID()) : nullptr;
  const TScopeExit freeIDs([&] {
    FreeItemIDList(top);
    FreeItemIDList(selected);
  });
  THourGlass hourGlass;
  const TGuard<TCustomShellTreeView> self(this);
  Items()->BeginUpdate();
  const bool replaced = ReplaceWithFresh(node);
  if (!self) return;
  TTreeNode* reselected = replaced && selected ? FindNodeByID(selected, Items()->GetFirstNode()) : nullptr;
  const TGuard<TTreeNode> reTop(replaced && top ? FindNodeByID(top, Items()->GetFirstNode()) : nullptr);
  Items()->EndUpdate();
  if (!replaced || !WhileUpdating(this, FUpdating, [&] { SetSelected(reselected); })) return;
  if (reTop) SetTopItem(reTop.Get());
}

// A filled copy of the node takes its place; false, the copy gone, once a handler freed the tree
// or took out the node or the copy.
bool TCustomShellTreeView::ReplaceWithFresh(TTreeNode* node) {
  TShellFolder* folder = FolderOf(node);
  TTreeNode* fresh = Items()->Insert(node, String());
  auto freshFolder = std::make_unique<TShellFolder>(folder->Parent(), folder->RelativeID(), folder->ShellFolder());
  TShellFolder* made = freshFolder.get();
  fresh->SetData(freshFolder.release());
  const TGuard<TCustomShellTreeView> self(this);
  const TGuard<TTreeNode> old(node), copy(fresh);
  const bool filled = PopulateNode(fresh, node) && old && copy;
  if (filled) {
    SetNodeImages(fresh, made);
    fresh->SetHasChildren(made->SubFolders());
    fresh->SetText(made->DisplayName());
  }
  const bool reopened = filled && OpenAsBefore(node, fresh);
  if (!self) return false;
  if (!reopened) {
    if (copy) fresh->Delete();
    return false;
  }
  node->Delete();
  return true;
}

// The nodes open below old open below fresh too; false once a handler the opening fired freed
// the tree or took out a node on the way.
bool TCustomShellTreeView::OpenAsBefore(TTreeNode* old, TTreeNode* fresh) {
  const TGuard<TCustomShellTreeView> self(this);
  const TGuard<TTreeNode> oldLives(old), freshLives(fresh);
  for (TTreeNode* walked = old; walked; walked = walked->GetNext()) {
    if (walked != old && walked->Level() <= old->Level()) break;
    TTreeNode* match = walked->Expanded() ? FindNodeByID(FolderOf(walked)->AbsoluteID(), fresh) : nullptr;
    if (!match) continue;
    const TGuard<TTreeNode> walking(walked);
    match->Expand(false);
    if (!self || !oldLives || !freshLives || !walking) return false;
  }
  return true;
}

void TCustomShellTreeView::Edit(TTreeNode& node, const String& text) {
  TGuard<TTreeNode> edited(&node);
  const String shown = node.Text();
  String name = text;
  try {
    Fire(OnEdited, this, &node, name);
    // The handler may have rebuilt the nodes or shown its own text.
    if (!edited || node.Text() != shown) return;
    // An emptied or unchanged name is no rename: the row shows its name again.
    const bool renamed = !Trim(name).empty() && name != shown && FolderOf(&node) && RenameFolder(node, name);
    // A linked control's rename may have taken the node out already.
    if (!edited) return;
    // A name that hides the folder takes it out of a tree that shows no hidden folders.
    if (renamed && FolderOf(&node)->Hidden() && !FObjectTypes.Contains(otHidden)) return node.Delete();
    node.SetText(renamed ? name : shown);
  } catch (const Exception&) {
    if (edited) node.SetText(node.Text());
    Application->HandleException(this);
  }
}

bool TCustomShellTreeView::RenameFolder(TTreeNode& node, const String& name) {
  // A root named as a special folder, such as the desktop, stays that folder: the name is the
  // system's, not the tree's to change.
  int specialFolder = 0;
  if (!node.Parent() && RootFolderID(FRoot, specialFolder))
    throw Exception(Format(ResStr(u"Rename to %s failed"), {name}) + u": " + ResStr(u"This folder cannot be renamed"));
  TShellFolder* folder = FolderOf(&node);
  LPITEMIDLIST oldID = DuplicateItemIDList(folder->AbsoluteID());
  TScopeExit freeOld([&] { FreeItemIDList(oldID); });
  if (!folder->Rename(name)) return false;
  TellFolderRenamed(this, nullptr, nullptr, oldID, folder->AbsoluteID());
  return true;
}

// The nodes below the renamed folder keep their places, expanded and selected as they were.
void TCustomShellTreeView::FolderRenamed(LPCITEMIDLIST oldID, LPCITEMIDLIST newID, const String& oldPath,
                                         const String& newPath) {
  if (FRootFolder) FRootFolder->Rebase(oldID, newID);
  const int renamedItems = CountItemIDs(newID);
  std::vector<TTreeNode*> hidden;
  for (TTreeNode* node = Items()->GetFirstNode(); node; node = node->GetNext()) {
    TShellFolder* folder = FolderOf(node);
    if (!folder || !folder->Rebase(oldID, newID) || CountItemIDs(folder->AbsoluteID()) != renamedItems) continue;
    node->SetText(folder->DisplayName());
    if (folder->Hidden() && !FObjectTypes.Contains(otHidden)) hidden.push_back(node);
  }
  FollowRename(oldPath, newPath);
  // A name that hides the folder takes it out of a tree that shows no hidden folders.
  for (TTreeNode* node : hidden) node->Delete();
}

void TCustomShellTreeView::Dispatch(TMessage& message) {
  if (HandleContextMenuMessage(message)) return;
  if (message.Msg == TVM_SETIMAGELIST && message.WParam == TVSIL_NORMAL && !FSettingImages) {
    WhileUpdating(this, FSettingImages, [&] {
      message.LParam = reinterpret_cast<LPARAM>(ChosenImages());
      TTreeView::Dispatch(message);
    });
    return;
  }
  TTreeView::Dispatch(message);
}

void TCustomShellTreeView::WMContextMenu(TMessage& message) {
  TPopupMenu* popup = PopupMenu();
  if (!FAutoContextMenus || (popup && popup->AutoPopup())) {
    TTreeView::WMContextMenu(message);
    return;
  }
  const TPoint point = ScreenToClient(PointFromLParam(message.LParam));
  ShowShellContextMenu(this, SelectedFolder(), point.X, point.Y);
  message.Result = 1;
}

void TCustomShellTreeView::ExecuteCommand(const String& verb, bool& handled) {
  if (SameText(verb, u"rename") && Selected()) {
    Selected()->EditText();
    handled = true;
  } else if (SameText(verb, u"open") && SelectedFolder()) {
    FSavedDirectory = CurrentDirectory();
    ChangeDirectory(ExtractFileDir(SelectedFolder()->PathName()));
  }
}

void TCustomShellTreeView::CommandCompleted(const String& verb, bool succeeded) {
  if (SameText(verb, u"open") && !FSavedDirectory.empty()) {
    ChangeDirectory(FSavedDirectory);
    FSavedDirectory.clear();
  }
  if (!succeeded || !Selected()) return;
  if (SameText(verb, u"delete")) {
    // The node goes only when nothing, neither a file nor a folder, is left at its path.
    const String path = SelectedFolder()->PathName();
    if (!FileExists(path) && !DirectoryExists(path)) Selected()->Delete();
  } else if (SameText(verb, u"paste")) {
    Refresh(Selected());
  }
}

KES_PUBLISHED_CPP(TCustomShellTreeView) {}

KES_PUBLISHED_CPP(TShellTreeView) {
  // Published with the values the constructor sets, so a text that sets the others keeps them.
  b.Property(u"TabStop", &TShellTreeView::TabStop, &TShellTreeView::SetTabStop).Default(true);
  b.Property(u"AutoContextMenus", &TShellTreeView::AutoContextMenus, &TShellTreeView::SetAutoContextMenus)
      .Default(true);
  b.Property(u"AutoRefresh", &TShellTreeView::AutoRefresh, &TShellTreeView::SetAutoRefresh).Default(false);
  b.Property(u"ObjectTypes", &TShellTreeView::ObjectTypes, &TShellTreeView::SetObjectTypes)
      .Default(TShellObjectTypes{otFolders}.Bits());
  b.Property(u"Root", &TShellTreeView::Root, &TShellTreeView::SetRoot).WrittenWhenEmpty();
  b.Property(u"ShellComboBox", &TShellTreeView::ShellComboBox, &TShellTreeView::SetShellComboBox);
  b.Property(u"ShellListView", &TShellTreeView::ShellListView, &TShellTreeView::SetShellListView);
  b.Property(u"UseShellImages", &TShellTreeView::UseShellImages, &TShellTreeView::SetUseShellImages).Default(true);
  b.Property(u"OnAddFolder", &TShellTreeView::OnAddFolder, &TShellTreeView::OnAddFolder);
}
