#pragma once
// The PC-side browser: a folder tree and an item list over the shell
// namespace, each item a TShellFolder with its item-ID lists. Item-ID lists
// are the shell's own (ItemIdLists.h), allocated and released through the
// task allocator; a function that answers a new list leaves it to the caller.
#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/Guard.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/shell/FileInfo.h"
#include "platform/shell/ShellFolders.h"
#include "platform/vcl/comctrls/ComCtrlsComboEx.h"
#include "platform/vcl/comctrls/ComCtrlsListView.h"
#include "platform/vcl/comctrls/ComCtrlsTreeView.h"
#include "platform/win/Threads.h"

class TCustomShellTreeView;
class TCustomShellListView;
class TCustomShellComboBox;

// ---- item-ID lists ----

UINT ItemIDListSize(LPCITEMIDLIST id);
LPITEMIDLIST DuplicateItemIDList(LPCITEMIDLIST id);
LPITEMIDLIST JoinItemIDLists(LPCITEMIDLIST first, LPCITEMIDLIST second);
void FreeItemIDList(LPITEMIDLIST id);
void DropLastItemID(LPITEMIDLIST id);
int CountItemIDs(LPCITEMIDLIST id);
LPITEMIDLIST LastItemIDCopy(LPCITEMIDLIST id);
using TIDListList = std::vector<LPITEMIDLIST>;
// The empty list, the first item, the first two items, ... up to the parent of ID.
std::unique_ptr<TIDListList> AncestorIDLists(LPCITEMIDLIST id);
void FreeIDListList(std::unique_ptr<TIDListList> lists);
bool SameItemIDList(LPCITEMIDLIST first, LPCITEMIDLIST second);
LPITEMIDLIST DesktopItemIDList();

// The text of a shell string record (freeing a wide text); item is the list an offset refers to.
String StrRetToText(STRRET& name, LPCITEMIDLIST item);
String DisplayNameOf(const std::shared_ptr<IShellFolder>& folder, LPCITEMIDLIST id, DWORD flags);

enum TRootFolder : uint8_t {
  rfDesktop,
  rfMyComputer,
  rfNetwork,
  rfRecycleBin,
  rfAppData,
  rfCommonDesktopDirectory,
  rfCommonPrograms,
  rfCommonStartMenu,
  rfCommonStartup,
  rfControlPanel,
  rfDesktopDirectory,
  rfFavorites,
  rfFonts,
  rfInternet,
  rfPersonal,
  rfPrinters,
  rfPrintHood,
  rfPrograms,
  rfRecent,
  rfSendTo,
  rfStartMenu,
  rfStartup,
  rfTemplates
};
KES_ENUM(TRootFolder, u"rfDesktop", u"rfMyComputer", u"rfNetwork", u"rfRecycleBin", u"rfAppData",
         u"rfCommonDesktopDirectory", u"rfCommonPrograms", u"rfCommonStartMenu", u"rfCommonStartup", u"rfControlPanel",
         u"rfDesktopDirectory", u"rfFavorites", u"rfFonts", u"rfInternet", u"rfPersonal", u"rfPrinters", u"rfPrintHood",
         u"rfPrograms", u"rfRecent", u"rfSendTo", u"rfStartMenu", u"rfStartup", u"rfTemplates")
// The shell folder id a root name stands for; false for any other text.
bool RootFolderID(const String& root, int& folderID);

enum TShellObjectType : uint8_t { otFolders, otNonFolders, otHidden };
KES_ENUM(TShellObjectType, u"otFolders", u"otNonFolders", u"otHidden")
using TShellObjectTypes = Set<TShellObjectType>;
DWORD ObjectTypesToEnumFlags(TShellObjectTypes objectTypes);

enum TShellFolderCapability : uint8_t {
  fcCanCopy,
  fcCanDelete,
  fcCanLink,
  fcCanMove,
  fcCanRename,
  fcDropTarget,
  fcHasPropSheet
};
using TShellFolderCapabilities = Set<TShellFolderCapability>;
enum TShellFolderProperty : uint8_t {
  fpCut,
  fpIsLink,
  fpReadOnly,
  fpShared,
  fpFileSystem,
  fpFileSystemAncestor,
  fpRemovable,
  fpValidate
};
using TShellFolderProperties = Set<TShellFolderProperty>;

KES_DECLARE_EXCEPTION(EInvalidPath, Exception)

// One shell item: its lists relative to the parent and from the desktop, its
// parent (not owned; the desktop object when none is given) and, for a
// folder, its own shell folder.
class TShellFolder {
 public:
  TShellFolder(TShellFolder* parent, LPCITEMIDLIST id, std::shared_ptr<IShellFolder> shellFolder);
  // An item whose own shell folder is bound when it is first asked for (the list's items).
  struct TBindWhenAsked {};
  TShellFolder(TShellFolder* parent, LPCITEMIDLIST id, TBindWhenAsked);
  ~TShellFolder();
  TShellFolder(const TShellFolder&) = delete;
  TShellFolder& operator=(const TShellFolder&) = delete;

  TShellFolder* Parent() const { return FParent; }
  LPCITEMIDLIST RelativeID() const { return FRelativeID; }
  LPCITEMIDLIST AbsoluteID() const { return FAbsoluteID; }
  const std::shared_ptr<IShellFolder>& ShellFolder() const;
  std::shared_ptr<IShellFolder2> ShellFolder2();
  std::shared_ptr<IShellDetails> ShellDetails();
  int Level() const { return FLevel; }
  HWND ViewHandle() const { return FViewHandle; }
  void SetViewHandle(HWND value) { FViewHandle = value; }

  std::shared_ptr<IShellFolder> ParentShellFolder() const;
  String DisplayName() const;
  String PathName() const;
  int ImageIndex(bool largeIcon) const;
  bool ExecuteDefault();
  bool Rename(const String& newName);
  // A folder at or above the item was renamed from oldPrefix to newPrefix: the item's lists follow it
  // and its shell folder is bound anew when next asked for. False when the item lies elsewhere.
  bool Rebase(LPCITEMIDLIST oldPrefix, LPCITEMIDLIST newPrefix);
  void LoadColumnDetails(TShellFolder* rootFolder, HWND clientHandle, int columnCount);
  // 1-based: Details(i) is the text of shell column i.
  String Details(int index) const;
  TShellFolderCapabilities Capabilities() const;
  TShellFolderProperties Properties() const;
  bool IsFolder() const;
  bool SubFolders() const;
  bool Hidden() const;

 private:
  friend TShellFolder* DesktopShellFolder();
  explicit TShellFolder(std::shared_ptr<IShellFolder> desktop);
  ULONG Attributes(ULONG asked) const;
  // What was bound for the item's old path is let go; it is bound again when asked for.
  void Unbind();
  void BindDetailInterfaces();
  void LoadFileSystemDetails();

  TShellFolder* FParent = nullptr;
  LPITEMIDLIST FRelativeID = nullptr;
  LPITEMIDLIST FAbsoluteID = nullptr;
  mutable std::shared_ptr<IShellFolder> FShellFolder;
  mutable bool FBindWhenAsked = false;
  std::shared_ptr<IShellFolder2> FShellFolder2;
  std::shared_ptr<IShellDetails> FShellDetails;
  bool FDetailsBound = false;
  int FLevel = 0;
  HWND FViewHandle = nullptr;
  std::unique_ptr<TStringList> FDetails;
};

// The unit's desktop object: the parent of every root object.
TShellFolder* DesktopShellFolder();
std::shared_ptr<IShellFolder> DesktopFolder();

// The folder's item's own shell folder; the desktop's when nothing else yields one.
std::shared_ptr<IShellFolder> BindShellFolder(TShellFolder* folder, LPCITEMIDLIST id, HWND owner);
// A new root object for a `root` text; a text ending in ":" gets "\" appended in `root` itself.
// Raises "Error setting path" when the text names nothing.
std::unique_ptr<TShellFolder> CreateRootFolder(String& root);
std::unique_ptr<TShellFolder> CreateRootFolderFromID(LPCITEMIDLIST id);

// What the tree and the list do around a context-menu command.
class IShellCommandVerb {
 public:
  virtual ~IShellCommandVerb() = default;
  virtual void ExecuteCommand(const String& verb, bool& handled) = 0;
  virtual void CommandCompleted(const String& verb, bool succeeded) = 0;
};

// The item's context menu at the client point of control; the chosen command runs.
void ShowShellContextMenu(TWinControl* control, TShellFolder* folder, int x, int y);
// Runs a verb of the item's context menu by name; false when it did not succeed.
bool InvokeItemVerb(TShellFolder* folder, const String& verb);
// WM_DRAWITEM, WM_MEASUREITEM, WM_INITMENUPOPUP and WM_MENUCHAR go to the shown context menu.
bool HandleContextMenuMessage(TMessage& message);

using TAddFolderEvent = std::function<void(TPersistent* sender, TShellFolder* folder, bool& canAdd)>;
using TGetImageIndexEvent = std::function<void(TPersistent* sender, int index, int& imageIndex)>;

// Runs change while owner's flag is set; skips it when the flag is set already, so calls that
// come back around a link are ignored. A handler the change fires may free the owner, whose
// flag is then left alone: false once the owner is gone.
template <class TOwner, class F>
bool WhileUpdating(TOwner* owner, bool& flag, F change) {
  if (flag) return true;
  const TGuard<TOwner> self(owner);
  flag = true;
  const TScopeExit reset([&] {
    if (self) flag = false;
  });
  change();
  return static_cast<bool>(self);
}

// ---- change notifier ----

enum TNotifyFilter : uint8_t {
  nfFileNameChange,
  nfDirNameChange,
  nfAttributeChange,
  nfSizeChange,
  nfWriteChange,
  nfSecurityChange
};
KES_ENUM(TNotifyFilter, u"nfFileNameChange", u"nfDirNameChange", u"nfAttributeChange", u"nfSizeChange",
         u"nfWriteChange", u"nfSecurityChange")
using TNotifyFilters = Set<TNotifyFilter>;
DWORD NotifyFilterFlags(TNotifyFilters filters);

using TThreadMethod = std::function<void()>;
struct TShellWatchState;

// Watches one directory on a worker thread and runs the change event on the
// interface thread. The thread frees itself once told to end; the notifier
// and the thread share only the watch state, guarded by the unit's lock.
class TShellChangeThread : public TThread {
 public:
  explicit TShellChangeThread(TThreadMethod changeEvent);
  // Stores the options and wakes the thread, which makes its notification anew.
  void SetDirectoryOptions(const String& directory, bool watchSubTree, DWORD notifyOptionFlags);
  // What the thread's owner keeps: the thread itself may be gone any time after it started.
  const std::shared_ptr<TShellWatchState>& State() const { return FState; }

 protected:
  void Execute() override { WatchLoop(); }

 private:
  void WatchLoop();
  // Takes the watch armed for new options, if any; INVALID_HANDLE_VALUE when it could not be armed.
  void RenewNotification(HANDLE& notification);
  void Changed();

  std::shared_ptr<TShellWatchState> FState;
};

class TCustomShellChangeNotifier : public TComponent {
  KES_CLASS(TCustomShellChangeNotifier, TComponent)

 public:
  explicit TCustomShellChangeNotifier(TComponent* owner);
  ~TCustomShellChangeNotifier() override;

  const String& Root() const { return FRoot; }
  // The same root again watches it anew when the folder there is no longer the one watched:
  // removed and made again, replaced, or not there when the watch was armed.
  void SetRoot(const String& value);
  bool WatchSubTree() const { return FWatchSubTree; }
  void SetWatchSubTree(bool value);
  TNotifyFilters NotifyFilters() const { return FFilters; }
  void SetNotifyFilters(TNotifyFilters value);
  const TThreadMethod& OnChange() const { return FOnChange; }
  // Starts the watch thread on the first event.
  void SetOnChange(TThreadMethod value);

 private:
  void PassOptions();
  bool WatchStale() const;

  String FRoot = u"C:\\";
  bool FWatchSubTree = true;
  TNotifyFilters FFilters{nfFileNameChange, nfDirNameChange};
  TThreadMethod FOnChange;
  std::shared_ptr<TShellWatchState> FWatch;  // of the running thread
  // The folder the watch was armed on, held open so that its identity is not handed to a folder
  // made after it; -1 when no watch is armed.
  int FWatchedFolder = -1;
};

class TShellChangeNotifier : public TCustomShellChangeNotifier {
  KES_CLASS(TShellChangeNotifier, TCustomShellChangeNotifier)

 public:
  using TCustomShellChangeNotifier::TCustomShellChangeNotifier;
};

// ---- what the tree and the list share ----

// A change seen while a name is being edited waits until the edit is over: the listing made
// again would close the editor, and the keys typed after it would go to the view.
class TRefreshAfterEdit {
 public:
  TRefreshAfterEdit(std::function<bool()> editing, std::function<void()> refresh);
  // Refreshes now, or once the view is no longer editing.
  void Changed();

 private:
  void Tick();

  std::function<bool()> FEditing;
  std::function<void()> FRefresh;
  std::unique_ptr<TTimer> FTimer;
  bool FEditEnded = false;
};

// The root and its folder, the object types listed, the linked combo box,
// context menus and watching the folder for changes. The setters that act on
// the view are each view's own.
class TShellFolderView {
 public:
  const String& Root() const { return FRoot; }
  TShellObjectTypes ObjectTypes() const { return FObjectTypes; }
  TCustomShellComboBox* ShellComboBox() const { return FComboBox; }
  bool AutoContextMenus() const { return FAutoContextMenus; }
  void SetAutoContextMenus(bool value) { FAutoContextMenus = value; }
  TShellFolder* RootFolder() const { return FRootFolder.get(); }
  bool AutoRefresh() const { return FAutoRefresh; }

 protected:
  explicit TShellFolderView(TShellObjectTypes objectTypes) : FObjectTypes(objectTypes) {}
  ~TShellFolderView() = default;
  // The Root text and the watched folder, renamed or below a folder renamed, follow to the new path.
  void FollowRename(const String& oldPath, const String& newPath);

  String FRoot = u"rfDesktop";
  TShellObjectTypes FObjectTypes;
  std::unique_ptr<TShellFolder> FRootFolder;
  TCustomShellComboBox* FComboBox = nullptr;
  bool FAutoContextMenus = true;
  String FSavedDirectory;
  bool FAutoRefresh = false;
  std::unique_ptr<TShellChangeNotifier> FNotifier;
  std::unique_ptr<TRefreshAfterEdit> FRefreshAfterEdit;
};

// ---- tree ----

class TCustomShellTreeView : public TTreeView, public IShellCommandVerb, public TShellFolderView {
  KES_CLASS(TCustomShellTreeView, TTreeView)

 public:
  explicit TCustomShellTreeView(TComponent* owner);
  ~TCustomShellTreeView() override;

  void SetRoot(const String& value);
  void SetObjectTypes(TShellObjectTypes value);
  TCustomShellListView* ShellListView() const { return FListView; }
  void SetShellListView(TCustomShellListView* value);
  void SetShellComboBox(TCustomShellComboBox* value);
  bool UseShellImages() const { return FUseShellImages; }
  void SetUseShellImages(bool value);
  String Path();
  void SetPath(const String& value) { SelectPath(value); }
  void SetAutoRefresh(bool value);

  void Refresh(TTreeNode* node);
  TShellFolder* GetFolder(int index);
  TShellFolder* SelectedFolder() const;
  void SelectPath(const String& path);
  // Selects the folder's node and takes the linked controls there; false once a handler freed
  // the tree or a linked control.
  bool SelectID(LPCITEMIDLIST id);
  void ExecuteCommand(const String& verb, bool& handled) override;
  void CommandCompleted(const String& verb, bool succeeded) override;

  TAddFolderEvent OnAddFolder;

 protected:
  void CreateWnd() override;
  void DestroyWnd() override;
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  bool CanExpand(TTreeNode* node) override;
  bool CanChange(TTreeNode* node) override;
  void Edit(TTreeNode& node, const String& text) override;
  void Delete(TTreeNode* node) override;
  void Dispatch(TMessage& message) override;
  void WMContextMenu(TMessage& message) override;

 private:
  friend class TCustomShellListView;
  friend class TCustomShellComboBox;
  friend void TellFolderRenamed(TCustomShellTreeView* tree, TCustomShellListView* list, TCustomShellComboBox* combo,
                                LPCITEMIDLIST oldID, LPCITEMIDLIST newID);
  bool LoadRoot();
  void ShowRootNode();
  void RootChanged();
  void ClearItems();
  // Renames the node's folder; the linked controls follow it.
  bool RenameFolder(TTreeNode& node, const String& name);
  void FolderRenamed(LPCITEMIDLIST oldID, LPCITEMIDLIST newID, const String& oldPath, const String& newPath);
  // Both false when OnAddFolder freed the tree or took out the node filled; PopulateNode also
  // when it took out replaced, the node a fresh one is filled for.
  bool PopulateNode(TTreeNode* node, TTreeNode* replaced = nullptr);
  bool InitNode(TTreeNode* node, LPCITEMIDLIST id, TTreeNode* parentNode);
  void SetNodeImages(TTreeNode* node, TShellFolder* folder);
  TTreeNode* FindNodeByID(LPCITEMIDLIST id, TTreeNode* start);
  bool OpenAncestors(LPCITEMIDLIST id, TTreeNode*& start);
  bool ReplaceWithFresh(TTreeNode* node);
  bool OpenAsBefore(TTreeNode* old, TTreeNode* fresh);
  // The list, then the combo box, go to the node's folder.
  bool TakeLinkedTo(const TGuard<TTreeNode>& node);
  void SortChildNodes(TTreeNode* node);
  TShellFolder* FolderOf(TTreeNode* node) const;
  TCustomImageList* ChosenImages() const;

  TCustomShellListView* FListView = nullptr;
  bool FUseShellImages = true;
  bool FUpdating = false;
  bool FLoadingRoot = false;
  bool FRootChanging = false;
  bool FSettingImages = false;
  TTreeNode* FNodeToMonitor = nullptr;
};

// ---- list ----

// A column of a folder that describes none: its width counts widths of "X".
struct TFallbackColumn {
  String Caption;
  TAlignment Alignment;
  int Chars;
};
const std::vector<TFallbackColumn>& FallbackShellColumns(bool fileSystem);

class TCustomShellListView : public TListView, public IShellCommandVerb, public TShellFolderView {
  KES_CLASS(TCustomShellListView, TListView)

 public:
  explicit TCustomShellListView(TComponent* owner);
  ~TCustomShellListView() override;

  void SetRoot(const String& value);
  void SetObjectTypes(TShellObjectTypes value);
  TCustomShellTreeView* ShellTreeView() const { return FTreeView; }
  void SetShellTreeView(TCustomShellTreeView* value);
  void SetShellComboBox(TCustomShellComboBox* value);
  bool Sorted() const { return FSorted; }
  void SetSorted(bool value);
  bool AutoNavigate() const { return FAutoNavigate; }
  void SetAutoNavigate(bool value) { FAutoNavigate = value; }
  void SetAutoRefresh(bool value);
  const std::vector<std::unique_ptr<TShellFolder>>& FolderList() const { return FFolders; }
  std::vector<std::unique_ptr<TShellFolder>>& FolderList() { return FFolders; }

  TShellFolder* GetFolder(int index) const;
  TShellFolder* SelectedFolder() const;
  void Back();
  void Refresh();
  // Lists the folder another control went to; false once a handler freed the list.
  bool SyncToID(LPCITEMIDLIST id);
  void ExecuteCommand(const String& verb, bool& handled) override;
  void CommandCompleted(const String& verb, bool succeeded) override;

  TAddFolderEvent OnAddFolder;

 protected:
  void CreateWnd() override;
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void DblClick() override;
  void Dispatch(TMessage& message) override;
  void WMContextMenu(TMessage& message) override;

 private:
  friend class TCustomShellTreeView;
  friend class TCustomShellComboBox;
  friend void TellFolderRenamed(TCustomShellTreeView* tree, TCustomShellListView* list, TCustomShellComboBox* combo,
                                LPCITEMIDLIST oldID, LPCITEMIDLIST newID);
  void FolderRenamed(LPCITEMIDLIST oldID, LPCITEMIDLIST newID, const String& oldPath, const String& newPath);
  TRefreshAfterEdit& RefreshAfterEdit();
  // Lists the folder again, or with list false shows the listing it holds. Listing fires
  // OnAddFolder, which may free the list: these and the callers below are false then.
  bool Repopulate(bool list = true);
  bool SyncLinkedControls();
  bool Populate();
  void EnumColumns();
  bool AddShellColumn(SHELLDETAILS& details, std::vector<String>& added);
  void AddColumn(const String& caption, TAlignment alignment, int chars);
  void ClearFolders();
  bool NavigateToID(LPCITEMIDLIST id);
  bool OpenItem(TShellFolder* folder);
  void ItemData(TListItem* item);
  int FindItem(TItemFind find, const String& text, int start, bool wrap) const;
  void ItemEdited(TListItem* item, String& text);
  int CharWidth();

  std::vector<std::unique_ptr<TShellFolder>> FFolders;
  TCustomShellTreeView* FTreeView = nullptr;
  bool FSorted = true;
  bool FAutoNavigate = true;
  bool FUpdating = false;
  bool FRootJustSet = false;
  bool FListedWithoutWindow = false;  // the folders were listed while there was no window
};

// ---- combo box: the path from a root folder down to the current folder ----

class TCustomShellComboBox : public TComboBoxEx {
  KES_CLASS(TCustomShellComboBox, TComboBoxEx)

 public:
  explicit TCustomShellComboBox(TComponent* owner);
  ~TCustomShellComboBox() override;

  const String& Root() const { return FRoot; }
  void SetRoot(const String& value);
  TShellObjectTypes ObjectTypes() const { return FObjectTypes; }
  void SetObjectTypes(TShellObjectTypes value);
  TCustomShellTreeView* ShellTreeView() const { return FTreeView; }
  void SetShellTreeView(TCustomShellTreeView* value);
  TCustomShellListView* ShellListView() const { return FListView; }
  void SetShellListView(TCustomShellListView* value);
  bool UseShellImages() const { return FUseShellImages; }
  void SetUseShellImages(bool value);
  String Path();
  void SetPath(const String& value);

  // The item's folder; an index past the end gives the last item's.
  TShellFolder* GetFolder(int index) const;
  // False once a handler freed the box.
  bool SelectID(LPCITEMIDLIST id);
  bool SelectIDIfOther(LPCITEMIDLIST id);

  TGetImageIndexEvent OnGetImageIndex;

 protected:
  void CreateWnd() override;
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  void Select() override;

 private:
  friend class TCustomShellTreeView;
  friend class TCustomShellListView;
  friend void TellFolderRenamed(TCustomShellTreeView* tree, TCustomShellListView* list, TCustomShellComboBox* combo,
                                LPCITEMIDLIST oldID, LPCITEMIDLIST newID);
  void FolderRenamed(LPCITEMIDLIST oldID, LPCITEMIDLIST newID, const String& oldPath, const String& newPath);
  // Takes out the item and the items below it, choosing its parent when one of them was chosen.
  void RemoveItemAndBelow(int index);
  // False (-1 for AddItem) when OnGetImageIndex freed the box.
  bool LoadRoot();
  void ClearItems();
  bool AddChildren(int index, TShellFolder* folder);
  int AddItem(int index, std::unique_ptr<TShellFolder> folder);
  // The last item of `id` as a child of the item at `parent`, inserted after it.
  int AddChildItem(int parent, LPCITEMIDLIST id);
  int IndexOfID(LPCITEMIDLIST id) const;
  void Reload();
  // False once a handler freed the box.
  bool TellLinkedControls();

  String FRoot = u"rfDesktop";
  TShellObjectTypes FObjectTypes{otFolders};
  std::unique_ptr<TShellFolder> FRootFolder;
  TCustomShellTreeView* FTreeView = nullptr;
  TCustomShellListView* FListView = nullptr;
  bool FUseShellImages = true;
  bool FUpdating = false;
};

class TShellComboBox : public TCustomShellComboBox {
  KES_CLASS(TShellComboBox, TCustomShellComboBox)

 public:
  using TCustomShellComboBox::TCustomShellComboBox;
};

// ---- the published classes ----

class TShellTreeView : public TCustomShellTreeView {
  KES_CLASS(TShellTreeView, TCustomShellTreeView)

 public:
  using TCustomShellTreeView::TCustomShellTreeView;
};

class TShellListView : public TCustomShellListView {
  KES_CLASS(TShellListView, TCustomShellListView)

 public:
  using TCustomShellListView::TCustomShellListView;
};

// Registers the shell controls with the component stream.
void RegisterShellControlsClasses();
