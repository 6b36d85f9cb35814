/*
 * Presents directories as shell folders whose items are id lists holding a name and flags. A
 * TFileSystemFolder pairs its own absolute id list with the directory's path; it joins an item's
 * name to that path and asks the disk for what the list does not hold. SHGetDesktopFolder makes
 * the starting folder, the home directory with an empty list, and BindToObject makes the others
 * from it. Id lists and texts handed out belong to the receiver: lists are freed with ILFree,
 * texts by StrRetToString.
 */
#include "platform/shell/ShellFolders.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Unicode.h"
#include "platform/shell/ShellContextMenu.h"
#include "platform/shell/ShellInternal.h"
#include "platform/shell/ShellTexts.h"
#include "platform/win/GlobalMemory.h"

namespace {

struct TColumn {
  TShellWord title;
  int format;
  int width;
  DWORD state;
};
// The index here is the column number that DetailText and CompareByColumn switch on, so a new or
// moved column must be changed in all three places.
constexpr TColumn kColumns[] = {
    {TShellWord::Name, LVCFMT_LEFT, 20, SHCOLSTATE_TYPE_STR},
    {TShellWord::Size, LVCFMT_RIGHT, 10, SHCOLSTATE_TYPE_INT},
    {TShellWord::Type, LVCFMT_LEFT, 10, SHCOLSTATE_TYPE_STR},
    {TShellWord::Modified, LVCFMT_LEFT, 14, SHCOLSTATE_TYPE_DATE},
};
constexpr UINT kColumnCount = sizeof kColumns / sizeof kColumns[0];

void SetStrRet(STRRET* name, const String& text) {
  name->uType = STRRET_WSTR;
  name->pOleStr = static_cast<char16_t*>(CoTaskMemAlloc((text.size() + 1) * sizeof(char16_t)));
  std::memcpy(name->pOleStr, text.c_str(), text.size() * sizeof(char16_t));
}

// Call it straight after the failing call, before anything else can change errno.
HRESULT LastErrnoResult() {
  switch (errno) {
    case ENOENT:
    case ESTALE: return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    case ENOTDIR: return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    // Renaming onto a name held by a folder can answer ENOTEMPTY or EISDIR as well as EEXIST, so
    // all three mean that the name is taken.
    case EEXIST:
    case ENOTEMPTY:
    case EISDIR: return HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);
    case EACCES:
    case EPERM: return HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
    case ENAMETOOLONG: return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    case EROFS: return HRESULT_FROM_WIN32(ERROR_WRITE_PROTECT);
    case ENOSPC:
    case EDQUOT: return HRESULT_FROM_WIN32(ERROR_DISK_FULL);
    case EBUSY:
    case ETXTBSY: return HRESULT_FROM_WIN32(ERROR_BUSY);
    case EXDEV: return HRESULT_FROM_WIN32(ERROR_NOT_SAME_DEVICE);
    case ELOOP: return HRESULT_FROM_WIN32(ERROR_CANT_RESOLVE_FILENAME);
    case EMLINK: return HRESULT_FROM_WIN32(ERROR_TOO_MANY_LINKS);
    case ENOMEM: return HRESULT_FROM_WIN32(ERROR_NOT_ENOUGH_MEMORY);
    case EIO: return HRESULT_FROM_WIN32(ERROR_IO_DEVICE);
    case EINVAL: return E_INVALIDARG;
    default: return E_FAIL;
  }
}

// One item of a folder as its list describes it.
struct TItem {
  std::string name;
  uint8_t flags = 0;
  std::string path;
  bool IsFolder() const { return flags & ITEM_FOLDER; }
  bool IsComputer() const { return flags & ITEM_COMPUTER; }
};

// The computer item has an empty name and stands for "/", whichever directory lists it; joining
// its name to the directory would give the wrong place.
void SetItemPath(const std::string& directory, TItem& item) {
  item.path = item.IsComputer() ? std::string("/") : JoinPath(directory, item.name);
}

bool ReadItem(const std::string& directory, LPCITEMIDLIST list, TItem& item) {
  if (!ReadItemID(list, item.name, item.flags)) return false;
  SetItemPath(directory, item);
  return true;
}

// Stops at the first folder found. stat follows links, so a link to a folder counts; a folder that
// cannot be read answers false.
bool HasSubFolder(const std::string& path) {
  DIR* dir = opendir(path.c_str());
  if (!dir) return false;
  bool found = false;
  while (dirent* entry = readdir(dir)) {
    if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, "..")) continue;
    struct stat info {};
    if (stat(JoinPath(path, entry->d_name).c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
      found = true;
      break;
    }
  }
  closedir(dir);
  return found;
}

ULONG AttributesOf(const TItem& item, ULONG asked) {
  struct stat link {};
  // lstat keeps a link with a missing target among the living. An item that is gone has no
  // attributes at all, which also clears the common set in GetAttributesOf.
  if (lstat(item.path.c_str(), &link) != 0) return 0;
  ULONG result = SFGAO_FILESYSTEM | SFGAO_CANCOPY | SFGAO_CANLINK | SFGAO_HASPROPSHEET;
  if (S_ISLNK(link.st_mode)) result |= SFGAO_LINK;
  if (item.flags & ITEM_HIDDEN) result |= SFGAO_HIDDEN;
  if (access(item.path.c_str(), W_OK) != 0) result |= SFGAO_READONLY;
  const std::string parent = ParentPath(item.path);
  // Moving, renaming and deleting change the parent's entries, so the parent's write access
  // decides, not the item's. The computer gets none of these.
  if (!item.IsComputer() && access(parent.c_str(), W_OK) == 0)
    result |= SFGAO_CANMOVE | SFGAO_CANRENAME | SFGAO_CANDELETE;
  if (item.IsFolder()) {
    result |= SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_DROPTARGET;
    // The only attribute that has to read a directory, so it is worked out only when asked for by
    // name or when asked is 0, which means everything.
    if ((asked == 0 || (asked & SFGAO_HASSUBFOLDER)) && HasSubFolder(item.path)) result |= SFGAO_HASSUBFOLDER;
  }
  return result;
}

String SizeText(const TItem& item) {
  if (item.IsFolder()) return String();
  struct stat info {};
  if (stat(item.path.c_str(), &info) != 0) return String();
  // Whole kilobytes, cut as the program's disc tree cuts them, so one file shows one size on both
  // sides; a file that is not empty shows at least 1 KB, as the desktop's file lists show it.
  const int64_t kilobytes = std::max<int64_t>(static_cast<int64_t>(info.st_size) / 1024, info.st_size > 0 ? 1 : 0);
  return FormatFloat(u"#,##0", static_cast<double>(kilobytes)) + u" KB";
}

String ModifiedText(const TItem& item) {
  TDateTime age = 0;
  if (!FileAge(FileNameToString(item.path), age)) return String();
  return FormatDateTime(u"ddddd t", age);
}

String ItemName(const TItem& item, DWORD flags) {
  if (!item.IsComputer()) return FileNameToString(item.name);
  // The computer's stored name is empty, so a text stands in for it, or "/" where the name must be
  // parsed back.
  return (flags & SHGDN_FORPARSING) ? String(u"/") : ShellWord(TShellWord::Computer);
}

String DetailText(const TItem& item, UINT column) {
  switch (column) {
    case 0: return ItemName(item, SHGDN_NORMAL);
    case 1: return SizeText(item);
    case 2: return FileTypeName(item.path, item.IsFolder());
    // Column 3; GetDetailsOf has already refused anything beyond the table.
    default: return ModifiedText(item);
  }
}

bool IsAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Names without case first, then as they are. Plain ASCII names, most of a big folder's, are
// compared in place: sorting asks for this a million times for a hundred thousand items.
int CompareNames(const TItem& a, const TItem& b) {
  int folded = 0;
  if (IsAscii(a.name) && IsAscii(b.name)) {
    const size_t common = std::min(a.name.size(), b.name.size());
    for (size_t i = 0; i < common && folded == 0; ++i)
      folded =
          std::tolower(static_cast<unsigned char>(a.name[i])) - std::tolower(static_cast<unsigned char>(b.name[i]));
    // All common characters match, so the shorter name goes first: "note" before "notes".
    if (folded == 0)
      folded = static_cast<int>(a.name.size() > b.name.size()) - static_cast<int>(a.name.size() < b.name.size());
  } else {
    folded = AnsiCompareText(FileNameToString(a.name), FileNameToString(b.name));
  }
  // Names that differ only in case still get a fixed order: "Readme" before "readme", as "R" has
  // the smaller byte. Only identical names compare as 0.
  return folded != 0 ? folded : a.name.compare(b.name);
}

int CompareByColumn(const TItem& a, const TItem& b, LPARAM column) {
  // Both start zeroed, so a file that cannot be read counts as size 0 and time 0.
  struct stat infoA {
  }, infoB{};
  switch (column) {
    case 1:
      stat(a.path.c_str(), &infoA);
      stat(b.path.c_str(), &infoB);
      // Two comparisons instead of a subtraction, since a difference of 64-bit sizes may not fit
      // an int.
      return (infoA.st_size > infoB.st_size) - (infoA.st_size < infoB.st_size);
    case 2: return AnsiCompareText(FileTypeName(a.path, a.IsFolder()), FileTypeName(b.path, b.IsFolder()));
    case 3:
      stat(a.path.c_str(), &infoA);
      stat(b.path.c_str(), &infoB);
      return (infoA.st_mtime > infoB.st_mtime) - (infoA.st_mtime < infoB.st_mtime);
    // Column 0 is the name, which Compare settles through CompareNames.
    default: return 0;
  }
}

// A compare result travels in the 16-bit code of an HRESULT, where a large value could lose its
// sign or become 0; -1, 0 and 1 fit.
int Sign(int value) { return (value > 0) - (value < 0); }

// Holds a snapshot of the folder taken by EnumObjects, so later changes on disk do not show. It
// owns the lists passed to Add and gives out clones, which the caller frees.
class TItemEnumerator : public IEnumIDList {
 public:
  ~TItemEnumerator() override {
    for (LPITEMIDLIST item : FItems) ILFree(item);
  }
  void Add(LPITEMIDLIST item) { FItems.push_back(item); }
  // Asked for 3 with 2 left, it gives 2, sets fetched to 2 and answers S_FALSE. Entries of items
  // beyond those given are left as they were.
  HRESULT Next(ULONG count, LPITEMIDLIST* items, ULONG* fetched) override {
    ULONG given = 0;
    while (given < count && FPosition < FItems.size()) items[given++] = ILClone(FItems[FPosition++]);
    if (fetched) *fetched = given;
    return given == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    // The position may pass the end; Next then gives nothing until Reset.
    FPosition += count;
    return FPosition <= FItems.size() ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    FPosition = 0;
    return S_OK;
  }

 private:
  std::vector<LPITEMIDLIST> FItems;
  size_t FPosition = 0;
};

bool Wanted(uint8_t flags, DWORD enumFlags) {
  // A hidden folder therefore needs both SHCONTF_INCLUDEHIDDEN and SHCONTF_FOLDERS.
  if ((flags & ITEM_HIDDEN) && !(enumFlags & SHCONTF_INCLUDEHIDDEN)) return false;
  return (flags & ITEM_FOLDER) ? (enumFlags & SHCONTF_FOLDERS) : (enumFlags & SHCONTF_NONFOLDERS);
}

// A "/" would move the item to another directory, and a zero character would end the name early in
// the system call.
bool ValidNewName(const String& name) {
  return !name.empty() && name != u"." && name != u".." && name.find(u'/') == String::npos &&
         name.find(u'\0') == String::npos;
}

// The details of a folder's view, answered by the folder itself.
class TFolderDetails : public IShellDetails {
 public:
  explicit TFolderDetails(std::shared_ptr<IShellFolder2> folder) : FFolder(std::move(folder)) {}
  HRESULT GetDetailsOf(LPCITEMIDLIST list, UINT column, SHELLDETAILS* details) override {
    return FFolder->GetDetailsOf(list, column, details);
  }
  // S_FALSE tells the view to do the sorting itself.
  HRESULT ColumnClick(UINT) override { return S_FALSE; }

 private:
  // Shared, so the folder lives at least as long as its details object.
  std::shared_ptr<IShellFolder2> FFolder;
};

// A folder of the file system; the desktop is the one whose list is empty.
class TFileSystemFolder : public IShellFolder2, public std::enable_shared_from_this<TFileSystemFolder> {
 public:
  // Takes over the absolute list, which the destructor frees; the caller must not free or reuse
  // it. The directory must be the path that the list stands for.
  TFileSystemFolder(LPITEMIDLIST absolute, std::string directory)
      : FAbsolute(absolute), FDirectory(std::move(directory)) {}
  ~TFileSystemFolder() override { ILFree(FAbsolute); }

  HRESULT ParseDisplayName(HWND, void*, const String& displayName, ULONG* eaten, LPITEMIDLIST* list,
                           ULONG* attributes) override {
    if (!list) return E_INVALIDARG;
    *list = nullptr;
    if (displayName.empty()) return E_INVALIDARG;
    const bool absolute = displayName[0] == u'/';
    const String full = absolute ? displayName : FileNameToString(JoinPath(FDirectory, StringToFileName(displayName)));
    // The desktop passes the full path on to be parsed from the top. Other folders answer with a
    // list relative to their own directory, so "." and ".." are expanded first.
    if (IsDesktop()) {
      *list = SHParseFileSystemPath(full);
    } else {
      *list = RelativeIDListOf(FDirectory, StringToFileName(ExpandFileName(full)));
    }
    if (!*list) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    if (eaten) *eaten = static_cast<ULONG>(displayName.size());
    // GetAttributesOf joins one name to this directory, so for a deeper path such as "a/b" it
    // would describe "a"; such paths get 0 instead.
    if (attributes) {
      LPCITEMIDLIST items[] = {*list};
      if (ILGetNext(*list)) *attributes = 0;
      else GetAttributesOf(1, items, attributes);
    }
    return S_OK;
  }

  HRESULT EnumObjects(HWND, DWORD flags, std::shared_ptr<IEnumIDList>& items) override {
    DIR* dir = opendir(FDirectory.c_str());
    if (!dir) return LastErrnoResult();
    auto enumerator = std::make_shared<TItemEnumerator>();
    // The computer is no entry of the directory, so it is added by hand, ahead of what is on disk.
    if (IsDesktop() && (flags & SHCONTF_FOLDERS)) enumerator->Add(MakeItemIDList("", ITEM_COMPUTER | ITEM_FOLDER));
    while (dirent* entry = readdir(dir)) {
      if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, "..")) continue;
      uint8_t itemFlags = 0;
      // An entry whose flags cannot be had, for instance because it has just vanished, is left out
      // without failing the listing.
      if (!ItemFlagsOf(JoinPath(FDirectory, entry->d_name), itemFlags)) continue;
      if (Wanted(itemFlags, flags)) enumerator->Add(MakeItemIDList(entry->d_name, itemFlags));
    }
    closedir(dir);
    items = enumerator;
    return S_OK;
  }

  HRESULT BindToObject(LPCITEMIDLIST list, void*, std::shared_ptr<IShellFolder>& folder) override {
    folder.reset();
    if (ILIsEmpty(list)) return E_INVALIDARG;
    // Owned here until the new folder takes it over below, so the failure path has to free it.
    LPITEMIDLIST absolute = ILCombine(FAbsolute, list);
    std::string path;
    struct stat info {};
    // stat follows links, so a link to a folder can be opened like the folder.
    if (!PathOfIDList(absolute, path) || stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
      ILFree(absolute);
      return E_INVALIDARG;
    }
    folder = std::make_shared<TFileSystemFolder>(absolute, path);
    return S_OK;
  }

  HRESULT CompareIDs(LPARAM column, LPCITEMIDLIST a, LPCITEMIDLIST b) override {
    return MAKE_COMPARE_RESULT(Compare(FDirectory, column, a, b));
  }

  HRESULT GetAttributesOf(UINT count, const LPCITEMIDLIST* items, ULONG* attributes) override {
    if (!attributes) return E_INVALIDARG;
    // The parameter goes both ways: the wanted bits come in, with 0 for all of them, and the
    // answer goes out.
    const ULONG asked = *attributes;
    // Starts with every bit set, and each item takes away what it lacks. A file and a folder
    // together lose SFGAO_FOLDER; two folders keep it.
    ULONG common = ~ULONG{0};
    for (UINT i = 0; i < count; ++i) {
      if (ILIsEmpty(items[i])) {
        common &= OwnAttributes(asked);
        continue;
      }
      TItem item;
      if (!ReadItem(FDirectory, items[i], item)) return E_INVALIDARG;
      // Whether an item is a folder its list says, as the system's lists do: no disk access.
      common &= asked == SFGAO_FOLDER ? (item.IsFolder() ? SFGAO_FOLDER : 0) : AttributesOf(item, asked);
    }
    *attributes = count == 0 ? 0 : (asked == 0 ? common : common & asked);
    return S_OK;
  }

  HRESULT GetDisplayNameOf(LPCITEMIDLIST list, DWORD flags, STRRET* name) override {
    if (!name) return E_INVALIDARG;
    // An empty list means this folder itself.
    if (ILIsEmpty(list)) {
      SetStrRet(name, (flags & SHGDN_FORPARSING) ? FileNameToString(FDirectory) : ShellWord(TShellWord::Home));
      return S_OK;
    }
    LPITEMIDLIST absolute = ILCombine(FAbsolute, list);
    std::string path;
    const bool known = PathOfIDList(absolute, path);
    ILFree(absolute);
    TItem last;
    // For a deeper list the path in last is wrong, because the last name is joined to this
    // directory; only its name and flags are used, and the full path comes from the combined list.
    if (!known || !ReadItem(FDirectory, ILFindLastID(list), last)) return E_INVALIDARG;
    // For "a.txt" in "/home/u", SHGDN_FORPARSING alone gives "/home/u/a.txt"; with SHGDN_INFOLDER
    // added it gives "a.txt".
    const bool fullPath = (flags & SHGDN_FORPARSING) && !(flags & SHGDN_INFOLDER);
    SetStrRet(name, fullPath ? FileNameToString(path) : ItemName(last, flags));
    return S_OK;
  }

  HRESULT SetNameOf(HWND, LPCITEMIDLIST list, const String& newName, DWORD, LPITEMIDLIST* newList) override {
    TItem item;
    // Only a direct item can be renamed, since both old and new paths are built on this directory.
    if (ILGetNext(list) || !ReadItem(FDirectory, list, item)) return E_INVALIDARG;
    if (item.IsComputer()) return HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
    if (!ValidNewName(newName)) return E_INVALIDARG;
    const std::string target = JoinPath(FDirectory, StringToFileName(newName));
    if (!RenameFile(FileNameToString(item.path), FileNameToString(target))) return LastErrnoResult();
    // Whether it is hidden goes with the new name.
    uint8_t flags = item.flags;
    ItemFlagsOf(target, flags);
    if (newList) *newList = MakeItemIDList(StringToFileName(newName), flags);
    return S_OK;
  }

  HRESULT GetDetailsOf(LPCITEMIDLIST list, UINT column, SHELLDETAILS* details) override {
    if (!details || column >= kColumnCount) return E_FAIL;
    details->fmt = kColumns[column].format;
    details->cxChar = kColumns[column].width;
    // No list means the column's title is wanted.
    if (!list) {
      SetStrRet(&details->str, ShellWord(kColumns[column].title));
      return S_OK;
    }
    TItem item;
    if (!ReadItem(FDirectory, ILFindLastID(list), item)) return E_INVALIDARG;
    // ReadItem joined the last name to this directory, which is wrong further down: for "a/b" in
    // "/home/u" it gave "/home/u/b". The path of the combined list, "/home/u/a/b", replaces it.
    if (ILGetNext(list)) {
      std::string path;
      LPITEMIDLIST absolute = ILCombine(FAbsolute, list);
      PathOfIDList(absolute, path);
      ILFree(absolute);
      item.path = path;
    }
    SetStrRet(&details->str, DetailText(item, column));
    return S_OK;
  }

  HRESULT GetUIObjectOf(HWND, UINT count, const LPCITEMIDLIST* items, REFIID riid, UINT*,
                        std::shared_ptr<IUnknown>& object) override {
    object.reset();
    if (!(riid == IID_IContextMenu || riid == IID_IContextMenu2)) return E_NOINTERFACE;
    if (count == 0 || !items) return E_INVALIDARG;
    std::vector<String> paths;
    for (UINT i = 0; i < count; ++i) {
      TItem item;
      // One item that is empty, deeper than this folder or unreadable refuses the whole request,
      // so the menu never acts on part of a selection.
      if (ILIsEmpty(items[i]) || ILGetNext(items[i]) || !ReadItem(FDirectory, items[i], item)) return E_INVALIDARG;
      paths.push_back(FileNameToString(item.path));
    }
    object = MakeItemContextMenu(std::move(paths));
    return S_OK;
  }

  HRESULT CreateViewObject(HWND, REFIID riid, std::shared_ptr<IUnknown>& object) override {
    object.reset();
    if (!(riid == IID_IShellDetails)) return E_NOINTERFACE;
    // shared_from_this works only while a shared_ptr holds the folder, so folders must be created
    // with make_shared, as BindToObject and SHGetDesktopFolder do.
    object = std::make_shared<TFolderDetails>(shared_from_this());
    return S_OK;
  }

  HRESULT GetDefaultColumnState(UINT column, DWORD* state) override {
    if (!state || column >= kColumnCount) return E_INVALIDARG;
    *state = kColumns[column].state | SHCOLSTATE_ONBYDEFAULT;
    return S_OK;
  }

 private:
  bool IsDesktop() const { return ILIsEmpty(FAbsolute); }

  // An empty item names the folder itself; the desktop always holds the computer.
  ULONG OwnAttributes(ULONG asked) const {
    ULONG result = AttributesOf(TItem{std::string(), ITEM_FOLDER, FDirectory}, asked);
    // Added whatever was asked; GetAttributesOf masks the result. The desktop stays a folder even
    // when its directory cannot be read.
    if (IsDesktop()) result |= SFGAO_FOLDER | SFGAO_HASSUBFOLDER;
    return result;
  }

  static int Compare(const std::string& directory, LPARAM column, LPCITEMIDLIST a, LPCITEMIDLIST b) {
    // Ends the recursion. An empty list goes before one that still has items: a empty and b not
    // gives 0 - 1 = -1, and two empty ones are equal.
    if (ILIsEmpty(a) || ILIsEmpty(b)) return Sign(int(!ILIsEmpty(a)) - int(!ILIsEmpty(b)));
    TItem itemA, itemB;
    if (!ReadItemID(a, itemA.name, itemA.flags) || !ReadItemID(b, itemB.name, itemB.flags)) return 0;
    // Folders come before files in every column, and the computer before the other folders.
    if (itemA.IsFolder() != itemB.IsFolder()) return itemA.IsFolder() ? -1 : 1;
    if (itemA.IsComputer() != itemB.IsComputer()) return itemA.IsComputer() ? -1 : 1;
    // The paths only when a column or a deeper item needs them.
    const bool deeper = !ILIsEmpty(ILGetNext(a)) || !ILIsEmpty(ILGetNext(b));
    if ((column & 0xFFFF) != 0 || deeper) {
      SetItemPath(directory, itemA);
      SetItemPath(directory, itemB);
    }
    // A tie in the chosen column falls through to the name, so files of equal size still have a
    // fixed order.
    if (const int byColumn = CompareByColumn(itemA, itemB, column & 0xFFFF)) return Sign(byColumn);
    if (const int byName = CompareNames(itemA, itemB)) return Sign(byName);
    // Both lists name the same item at this level, so the next level decides, with that item's
    // path as its directory. Without a deeper level both rests are empty and the answer is 0.
    return Compare(itemA.path, column, ILGetNext(a), ILGetNext(b));
  }

  LPITEMIDLIST FAbsolute;
  std::string FDirectory;
};

}  // namespace

const IID IID_IShellFolder = {0x000214E6, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IShellFolder2 = {0x93F2F68C, 0x1D1B, 0x11D3, {0xA3, 0x0E, 0x00, 0xC0, 0x4F, 0x79, 0xAB, 0xD1}};
const IID IID_IShellDetails = {0x000214EC, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IContextMenu = {0x000214E4, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IContextMenu2 = {0x000214F4, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

String StrRetToString(STRRET& name, LPCITEMIDLIST item) {
  switch (name.uType) {
    case STRRET_WSTR: {
      String text = name.pOleStr ? String(name.pOleStr) : String();
      CoTaskMemFree(name.pOleStr);
      // Cleared after the release, so a second call on the same STRRET gives an empty text and
      // does not free twice.
      name.pOleStr = nullptr;
      return text;
    }
    case STRRET_OFFSET: {
      // The offset counts from the start of the item, its size field included, and must lie inside
      // it. With a size of 20 and an offset of 4, at most 16 bytes are read, even without a
      // terminator.
      if (!item || name.uOffset >= item->mkid.cb) return String();
      const auto* bytes = reinterpret_cast<const char*>(item) + name.uOffset;
      return FileNameToString(std::string(bytes, strnlen(bytes, item->mkid.cb - name.uOffset)));
    }
    default: return FileNameToString(std::string(name.cStr, strnlen(name.cStr, MAX_PATH)));
  }
}

HRESULT SHGetDesktopFolder(std::shared_ptr<IShellFolder>& folder) {
  // Combining two null lists gives the empty list by which IsDesktop knows this folder. Each call
  // makes a new object.
  folder = std::make_shared<TFileSystemFolder>(ILCombine(nullptr, nullptr), HomeDirectory());
  return S_OK;
}
