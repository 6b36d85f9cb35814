// One shell item: names, path, attributes, details and renaming.
#include <cmath>

#include "controls/ShellControls.h"
#include "controls/ShellControlsInternal.h"
#include "platform/classes/BuiltInTexts.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/StrUtils.h"
#include "platform/shell/FileSystem.h"
#include "platform/shell/ShellExecute.h"
#include "platform/win/GlobalMemory.h"

namespace {

// The desktop object stands for the desktop of the home folder it was made for.
struct TDesktopObject {
  // The task allocator is made first, so that it outlives the lists this frees at exit.
  TDesktopObject() {
    IMalloc* allocator = nullptr;
    SHGetMalloc(&allocator);
  }
  // The home path the desktop had when Folder was made; DesktopShellFolder compares it with the
  // present one to tell whether Folder is stale.
  String Home;
  std::unique_ptr<TShellFolder> Folder;
};

// One object for the whole process, built on the first call.
TDesktopObject& Desktop() {
  static TDesktopObject desktop;
  return desktop;
}

// An empty item list names the desktop itself, so its parsing name is the path of the home folder
// as it is at this moment.
String HomeNow() {
  std::shared_ptr<IShellFolder> desktop;
  // Asks the shell directly: DesktopFolder() goes through DesktopShellFolder, which calls this
  // function, and would recurse without end.
  SHGetDesktopFolder(desktop);
  STRRET name;
  const ITEMIDLIST empty{};
  desktop->GetDisplayNameOf(&empty, SHGDN_FORPARSING, &name);
  return StrRetToString(name, &empty);
}

// Pairs of set member and shell attribute bit, read by FlagsToSet. A bit added here must also
// enter the mask 0x177 in Capabilities, which is the sum of these bits, or the shell is not asked
// for it.
constexpr std::pair<TShellFolderCapability, ULONG> kCapabilities[] = {
    {fcCanCopy, 0x1},    {fcCanDelete, 0x20},   {fcCanLink, 0x4},       {fcCanMove, 0x2},
    {fcCanRename, 0x10}, {fcDropTarget, 0x100}, {fcHasPropSheet, 0x40},
};
// These bits lie within the mask 0xFC000 that Properties asks for; a new one outside it would need
// a wider mask.
constexpr std::pair<TShellFolderProperty, ULONG> kFirstProperties[] = {
    {fpCut, 0x8000}, {fpIsLink, 0x10000}, {fpReadOnly, 0x40000}, {fpShared, 0x20000}};
constexpr std::pair<TShellFolderProperty, ULONG> kSecondProperties[] = {
    {fpFileSystem, 0x40000000}, {fpFileSystemAncestor, 0x10000000}, {fpRemovable, 0x2000000}, {fpValidate, 0x1000000}};

// Collects the members whose bit is set and ignores bits the table does not list: 0x21 with
// kCapabilities gives fcCanCopy and fcCanDelete.
template <class E, size_t N>
Set<E> FlagsToSet(ULONG attributes, const std::pair<E, ULONG> (&table)[N]) {
  Set<E> result;
  for (const auto& [item, bit] : table)
    if (attributes & bit) result.Include(item);
  return result;
}

// The time as the DOS date-time form keeps it: to two seconds.
double DosDateTime(const FILETIME& time) {
  double local = 0;
  // A time that cannot be converted gives -1, the same value LoadFileSystemDetails uses for a
  // directory.
  if (!FileTimeToLocalDateTime(time, local)) return -1;
  // Local times count in days, so two seconds are 2/86400 of one. Rounding down to whole steps
  // turns 10:00:03 into 10:00:02.
  const double twoSeconds = 2.0 / 86400.0;
  return std::floor(local / twoSeconds + 1e-9) * twoSeconds;
}

}  // namespace

// Hands out a pointer that the static object keeps owning. When the home path has changed since
// the last call, the old folder is destroyed and a new one made, so a pointer kept from an earlier
// call may dangle; ask again instead of storing it for long.
TShellFolder* DesktopShellFolder() {
  TDesktopObject& desktop = Desktop();
  const String home = HomeNow();
  if (!desktop.Folder || desktop.Home != home) {
    std::shared_ptr<IShellFolder> folder;
    SHGetDesktopFolder(folder);
    desktop.Folder.reset(new TShellFolder(folder));
    desktop.Home = home;
  }
  return desktop.Folder.get();
}

// The desktop is the one folder built without a parent, which ends the climb through Parent(). It
// takes over the list DesktopItemIDList returns and makes a second one, because the destructor
// frees the relative and the absolute list separately.
TShellFolder::TShellFolder(std::shared_ptr<IShellFolder> desktop)
    : FRelativeID(DesktopItemIDList()), FShellFolder(std::move(desktop)) {
  FAbsoluteID = DuplicateItemIDList(FRelativeID);
}

// Copies id, so the caller keeps and frees its own list. A null parent means the desktop, so a
// folder made here has a parent even when none was given.
TShellFolder::TShellFolder(TShellFolder* parent, LPCITEMIDLIST id, std::shared_ptr<IShellFolder> shellFolder)
    : FParent(parent ? parent : DesktopShellFolder()),
      FRelativeID(DuplicateItemIDList(id)),
      FShellFolder(std::move(shellFolder)) {
  FAbsoluteID = JoinItemIDLists(FParent->AbsoluteID(), FRelativeID);
  // Counts the ancestors above the parent: a child of the desktop adds none, a grandchild one.
  for (TShellFolder* ancestor = FParent->Parent(); ancestor; ancestor = ancestor->Parent()) ++FLevel;
}

// Leaves the shell folder unbound until ShellFolder() is first called, so that listing many items
// does not bind each of them.
TShellFolder::TShellFolder(TShellFolder* parent, LPCITEMIDLIST id, TBindWhenAsked) : TShellFolder(parent, id, nullptr) {
  FBindWhenAsked = true;
}

const std::shared_ptr<IShellFolder>& TShellFolder::ShellFolder() const {
  if (FBindWhenAsked) {
    // Cleared before binding, so a bind that fails is not tried again on each call; the result
    // stays null until Unbind sets the flag once more. Binding asks the parent for its folder,
    // which may in turn bind the parent.
    FBindWhenAsked = false;
    FShellFolder = BindShellFolder(FParent, FRelativeID, nullptr);
  }
  return FShellFolder;
}

TShellFolder::~TShellFolder() {
  FreeItemIDList(FRelativeID);
  FreeItemIDList(FAbsoluteID);
}

// The desktop has no parent, so it is looked up in its own shell folder.
std::shared_ptr<IShellFolder> TShellFolder::ParentShellFolder() const {
  return FParent ? FParent->ShellFolder() : DesktopFolder();
}

// The relative list is only meaningful to the parent folder, while PathName gives the absolute
// list to the desktop folder.
String TShellFolder::DisplayName() const { return DisplayNameOf(ParentShellFolder(), FRelativeID, SHGDN_INFOLDER); }

String TShellFolder::PathName() const { return DisplayNameOf(DesktopFolder(), FAbsoluteID, SHGDN_FORPARSING); }

int TShellFolder::ImageIndex(bool largeIcon) const {
  SHFILEINFO info;
  // SHGFI_PIDL makes the shell read the first argument as an item list and not as a path, so items
  // without a path get an icon too. The index refers to the system image list.
  SHGetFileInfo(FAbsoluteID, 0, &info, SHGFI_PIDL | SHGFI_SYSICONINDEX | (largeIcon ? 0 : SHGFI_SMALLICON));
  return info.iIcon;
}

bool TShellFolder::ExecuteDefault() {
  SHELLEXECUTEINFO info;
  // The item is launched by its ID list and no verb is set, so the shell picks the default one,
  // also for items that have no file path.
  info.fMask = SEE_MASK_INVOKEIDLIST;
  info.lpIDList = FAbsoluteID;
  info.nShow = 5;
  return ShellExecuteEx(&info);
}

namespace {

// Why the shell refused a new name, for each way the file system can refuse one; loaded as
// resource strings so the program's language reaches them.
String RenameRefusal(HRESULT result) {
  static const std::pair<DWORD, const char16_t*> kCauses[] = {
      {ERROR_ALREADY_EXISTS, u"An item with this name already exists"},
      {ERROR_ACCESS_DENIED, u"Access is denied"},
      {ERROR_FILE_NOT_FOUND, u"The item no longer exists"},
      {ERROR_PATH_NOT_FOUND, u"The folder holding the item no longer exists"},
      {ERROR_FILENAME_EXCED_RANGE, u"The name is too long"},
      {ERROR_WRITE_PROTECT, u"The disk is read-only"},
      {ERROR_DISK_FULL, u"There is not enough space on the disk"},
      {ERROR_BUSY, u"The item is in use"},
      {ERROR_NOT_SAME_DEVICE, u"The item is on another disk"},
      {ERROR_CANT_RESOLVE_FILENAME, u"The path has too many symbolic links"},
      {ERROR_TOO_MANY_LINKS, u"The item has too many links"},
      {ERROR_NOT_ENOUGH_MEMORY, u"There is not enough memory"},
      {ERROR_IO_DEVICE, u"The disk could not be read or written"},
  };
  for (const auto& [code, cause] : kCauses)
    if (result == HRESULT_FROM_WIN32(code)) return ResStr(cause);
  // This code is not a wrapped Win32 error, so the table above cannot match it.
  if (result == E_INVALIDARG) return ResStr(u"The name is not valid");
  // Also the text when Rename had no folder to ask (E_FAIL), or when the call succeeded without
  // handing back a new list.
  return ResStr(u"The file system refused the new name");
}

// The renamed item as its folder lists it now: the list a rename hands back may carry what the
// old name said of the item, such as not hidden for a name that now begins with a dot. The item is
// found by its name among the folder's items, as a name may hold what a path parser would take for
// a separator.
LPITEMIDLIST ItemReadAgain(const std::shared_ptr<IShellFolder>& parent, LPCITEMIDLIST renamed) {
  // The result is a new list on every path, either the item found or a copy of renamed, and the
  // caller frees it. The copy serves when renamed has more or fewer than one item, when the folder
  // cannot be enumerated, or when no name matches.
  std::shared_ptr<IEnumIDList> items;
  if (CountItemIDs(renamed) != 1 ||
      parent->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN, items) != S_OK ||
      !items)
    return DuplicateItemIDList(renamed);
  const DWORD nameFlags = SHGDN_INFOLDER | SHGDN_FORPARSING;
  const String name = DisplayNameOf(parent, renamed, nameFlags);
  LPITEMIDLIST item = nullptr;
  ULONG fetched = 0;
  // Each fetched item belongs to this loop: the match is passed on to the caller, the others are
  // freed at once.
  while (items->Next(1, &item, &fetched) == S_OK && fetched == 1) {
    if (DisplayNameOf(parent, item, nameFlags) == name) return item;
    FreeItemIDList(item);
  }
  return DuplicateItemIDList(renamed);
}

}  // namespace

// An item held under more than its last part, as a tree's root is, is renamed in the folder that
// holds that part.
bool TShellFolder::Rename(const String& newName) {
  // Splits the relative list: for items A, B, C the holder is A, B and the last part is C. With a
  // single item the holder is empty and the parent folder does the renaming itself.
  LPITEMIDLIST holder = DuplicateItemIDList(FRelativeID);
  DropLastItemID(holder);
  LPITEMIDLIST last = LastItemIDCopy(FRelativeID);
  LPITEMIDLIST renamed = nullptr;
  // Runs on the throw below as well as on return, so the parts are freed either way.
  TScopeExit freeParts([&] {
    FreeItemIDList(holder);
    FreeItemIDList(last);
    if (renamed) ILFree(renamed);
  });
  std::shared_ptr<IShellFolder> parent = ParentShellFolder();
  std::shared_ptr<IShellFolder> bound;
  if (parent && CountItemIDs(holder) > 0)
    parent = SUCCEEDED(parent->BindToObject(holder, nullptr, bound)) ? bound : nullptr;
  // The file system says why it refuses, also for an item gone or a folder not writable.
  const HRESULT result = parent ? parent->SetNameOf(nullptr, last, newName, 0, &renamed) : E_FAIL;
  // Failure is reported by exception, before any field has changed; the function returns nothing
  // but true.
  if (FAILED(result) || !renamed) {
    throw Exception(Format(ResStr(u"Rename to %s failed"), {newName}) + u": " + RenameRefusal(result));
  }
  // Read while the old lists are still in place; from here on the object's own lists are replaced.
  LPITEMIDLIST readAgain = ItemReadAgain(parent, renamed);
  FreeItemIDList(FRelativeID);
  FreeItemIDList(FAbsoluteID);
  // Puts the untouched holder in front of the new last item, so a root held under several items
  // keeps its depth.
  FRelativeID = JoinItemIDLists(holder, readAgain);
  FreeItemIDList(readAgain);
  FAbsoluteID = FParent ? JoinItemIDLists(FParent->AbsoluteID(), FRelativeID) : DuplicateItemIDList(FRelativeID);
  // The bound folder and the details were obtained for the old list, so they are dropped and
  // fetched anew when next needed.
  Unbind();
  return true;
}

// Follows a rename at or above this item. With absolute list A, B, C, relative list C and prefix
// A, B changed to A, X, the lists become A, X, C and C. Returns false and changes nothing when the
// item does not lie at or below oldPrefix.
bool TShellFolder::Rebase(LPCITEMIDLIST oldPrefix, LPCITEMIDLIST newPrefix) {
  LPITEMIDLIST absolute = RebasedItemIDList(FAbsoluteID, oldPrefix, newPrefix);
  if (!absolute) return false;
  // Counted before the list is freed, so that the new relative list can be cut to the same number
  // of items.
  const int relativeItems = CountItemIDs(FRelativeID);
  FreeItemIDList(FRelativeID);
  FreeItemIDList(FAbsoluteID);
  FAbsoluteID = absolute;
  FRelativeID = LastItemIDsCopy(FAbsoluteID, relativeItems);
  Unbind();
  return true;
}

// Forgets everything obtained through the item lists. ShellFolder() binds again on its next call,
// and Details throws until LoadColumnDetails has run again.
void TShellFolder::Unbind() {
  FShellFolder.reset();
  FBindWhenAsked = true;
  FShellFolder2.reset();
  FShellDetails.reset();
  FDetailsBound = false;
  FDetails.reset();
}

void TellFolderRenamed(TCustomShellTreeView* tree, TCustomShellListView* list, TCustomShellComboBox* combo,
                       LPCITEMIDLIST oldID, LPCITEMIDLIST newID) {
  // Each control may be linked to the others only through the third.
  for (int round = 0; round < 2; ++round) {
    // Only missing controls are filled in; those passed are kept. The second round matters when,
    // say, only the combo box is given and the list is known to the tree alone: the first round
    // finds the tree, the second the list.
    if (tree && !list) list = tree->ShellListView();
    if (tree && !combo) combo = tree->ShellComboBox();
    if (list && !tree) tree = list->ShellTreeView();
    if (list && !combo) combo = list->ShellComboBox();
    if (combo && !tree) tree = combo->ShellTreeView();
    if (combo && !list) list = combo->ShellListView();
  }
  // Own copies: the lists given may belong to a folder object that follows the rename.
  LPITEMIDLIST before = DuplicateItemIDList(oldID);
  LPITEMIDLIST after = DuplicateItemIDList(newID);
  TScopeExit freeLists([&] {
    FreeItemIDList(before);
    FreeItemIDList(after);
  });
  const String oldPath = DisplayNameOf(DesktopFolder(), before, SHGDN_FORPARSING);
  const String newPath = DisplayNameOf(DesktopFolder(), after, SHGDN_FORPARSING);
  if (tree) tree->FolderRenamed(before, after, oldPath, newPath);
  if (list) list->FolderRenamed(before, after, oldPath, newPath);
  if (combo) combo->FolderRenamed(before, after, oldPath, newPath);
}

// The mask goes in as the question and comes back as the answer. A missing parent or a failed call
// gives 0, so IsFolder, SubFolders and Hidden then read as false.
ULONG TShellFolder::Attributes(ULONG asked) const {
  std::shared_ptr<IShellFolder> parent = ParentShellFolder();
  if (!parent) return 0;
  LPCITEMIDLIST items[] = {FRelativeID};
  ULONG attributes = asked;
  if (FAILED(parent->GetAttributesOf(1, items, &attributes))) return 0;
  return attributes;
}

TShellFolderCapabilities TShellFolder::Capabilities() const { return FlagsToSet(Attributes(0x177), kCapabilities); }

TShellFolderProperties TShellFolder::Properties() const {
  if (!ParentShellFolder()) return {};
  return FlagsToSet(Attributes(0xFC000), kFirstProperties) + FlagsToSet(Attributes(0), kSecondProperties);
}

bool TShellFolder::IsFolder() const { return Attributes(SFGAO_FOLDER) & SFGAO_FOLDER; }

bool TShellFolder::SubFolders() const { return Attributes(SFGAO_HASSUBFOLDER) & SFGAO_HASSUBFOLDER; }

bool TShellFolder::Hidden() const { return Attributes(SFGAO_HIDDEN) & SFGAO_HIDDEN; }

// IShellDetails from the item's own folder, else from the desktop's binding
// of it; without one, the item's own folder when it is an IShellFolder2.
void TShellFolder::BindDetailInterfaces() {
  // Without a bound folder the flag stays unset, so a later call tries again; once a folder is
  // there, the search runs a single time until Unbind.
  if (FDetailsBound || !ShellFolder()) return;
  FDetailsBound = true;
  std::shared_ptr<IUnknown> view;
  if (SUCCEEDED(ShellFolder()->CreateViewObject(FViewHandle, IID_IShellDetails, view)))
    FShellDetails = std::dynamic_pointer_cast<IShellDetails>(view);
  if (!FShellDetails) {
    std::shared_ptr<IShellFolder> bound;
    if (SUCCEEDED(DesktopFolder()->BindToObject(FAbsoluteID, nullptr, bound)) && bound &&
        SUCCEEDED(bound->CreateViewObject(FViewHandle, IID_IShellDetails, view)))
      FShellDetails = std::dynamic_pointer_cast<IShellDetails>(view);
  }
  // Tried only when no IShellDetails was found, so at most one of the two interfaces is held.
  if (!FShellDetails) FShellFolder2 = std::dynamic_pointer_cast<IShellFolder2>(ShellFolder());
}

std::shared_ptr<IShellFolder2> TShellFolder::ShellFolder2() {
  BindDetailInterfaces();
  return FShellFolder2;
}

std::shared_ptr<IShellDetails> TShellFolder::ShellDetails() {
  BindDetailInterfaces();
  return FShellDetails;
}

// Fills FDetails with the text of columns 1 to columnCount. The columns come from rootFolder's
// interfaces but are asked with this item's relative list, so the item should be a direct child of
// rootFolder.
void TShellFolder::LoadColumnDetails(TShellFolder* rootFolder, HWND clientHandle, int columnCount) {
  // Enough columns from an earlier call are reused as they are; changes on disk show only after
  // the details have been dropped.
  if (FDetails && FDetails->Count() >= columnCount) return;
  if (!FDetails) FDetails = std::make_unique<TStringList>();
  FDetails->Clear();
  FViewHandle = clientHandle;
  std::shared_ptr<IShellFolder2> folder2 = rootFolder->ShellFolder2();
  std::shared_ptr<IShellDetails> details = folder2 ? nullptr : rootFolder->ShellDetails();
  if (!folder2 && !details) {
    // Without either interface, file system folders get four fixed entries whatever columnCount
    // is; for other folders the list stays empty, though Details no longer throws for a missing
    // load.
    if (rootFolder->Properties().Contains(fpFileSystem)) LoadFileSystemDetails();
    return;
  }
  for (int column = 1; column <= columnCount; ++column) {
    SHELLDETAILS detail;
    const HRESULT result = folder2 ? folder2->GetDetailsOf(FRelativeID, column, &detail)
                                   : details->GetDetailsOf(FRelativeID, column, &detail);
    // A column that fails adds an empty text, so the later columns keep their positions.
    FDetails->Add(SUCCEEDED(result) ? StrRetToText(detail.str, FRelativeID) : String());
  }
}

// Adds size, extension, last write time and attribute bits, in that order. FDetails must already
// exist, as LoadColumnDetails sees to.
void TShellFolder::LoadFileSystemDetails() {
  WIN32_FIND_DATA found;
  HANDLE search = FindFirstFile(PathName(), &found);
  if (search == INVALID_HANDLE_VALUE)
    throw EInvalidPath(Format(ResStr(u"Unable to retrieve folder details for \"%s\". Error code $%x"),
                              {DisplayName(), static_cast<int>(GetLastError())}));
  // One entry is enough, as the path names a single item, so the search is closed before the data
  // is used.
  FindClose(search);
  const bool directory = found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
  // The size arrives in two 32-bit halves; high 1 and low 0 make 4294967296. Widening before the
  // shift keeps the upper half.
  const int64_t size = (static_cast<int64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
  FDetails->Add(IntToStr(directory ? int64_t{-1} : size));
  FDetails->Add(ExtractFileExt(found.cFileName));
  FDetails->Add(DateTimeToStr(directory ? -1 : DosDateTime(found.ftLastWriteTime)));
  FDetails->Add(IntToStr(static_cast<int64_t>(found.dwFileAttributes)));
}

// Counts from 1, as the columns do: Details(1) is the first entry of FDetails. LoadColumnDetails
// has to be called first.
String TShellFolder::Details(int index) const {
  if (!FDetails) throw Exception(Format(u"%s: Missing call to LoadColumnDetails", {DisplayName()}));
  return FDetails->Get(index - 1);
}
