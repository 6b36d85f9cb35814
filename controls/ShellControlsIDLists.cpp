// Item-ID lists, names of shell items, root folders and binding.
#include <algorithm>
#include <cstring>

#include "controls/ShellControls.h"
#include "controls/ShellControlsInternal.h"
#include "platform/classes/BuiltInTexts.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Unicode.h"
#include "platform/shell/SpecialFolders.h"

namespace {

// Lists are allocated and freed through the shell's own task allocator, so FreeItemIDList can also
// release the lists that shell calls hand out.
IMalloc& TaskAllocator() {
  IMalloc* allocator = nullptr;
  SHGetMalloc(&allocator);
  return *allocator;
}

// Items are packed, so their counts may lie at odd addresses.
UINT ItemSize(const ITEMIDLIST* item) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(item);
  // The count is stored low byte first: bytes 0x14, 0x01 give 276. It includes the two count bytes
  // themselves, and 0 marks the end of the list.
  return static_cast<UINT>(bytes[0] | (bytes[1] << 8));
}

// Not to be used to step past the terminator: its size is 0, so the same address comes back and a
// loop that does not test ItemSize would never end.
const ITEMIDLIST* NextItem(const ITEMIDLIST* item) {
  return reinterpret_cast<const ITEMIDLIST*>(reinterpret_cast<const uint8_t*>(item) + ItemSize(item));
}

// A new list of the first bytes of a list, terminated.
LPITEMIDLIST CopyPrefix(LPCITEMIDLIST id, UINT bytes) {
  auto* copy = static_cast<uint8_t*>(TaskAllocator().Alloc(bytes + 2));
  std::memcpy(copy, id, bytes);
  return reinterpret_cast<LPITEMIDLIST>(copy);
}

struct TRootName {
  const char16_t* Name;
  int FolderID;
};

// The names accepted as a Root text, with the shell's special folder numbers. RootFolderID
// searches them without regard to letter case.
constexpr TRootName kRootNames[] = {
    {u"rfDesktop", 0x00},        {u"rfMyComputer", 0x11},       {u"rfNetwork", 0x12},
    {u"rfRecycleBin", 0x0A},     {u"rfAppData", 0x1A},          {u"rfCommonDesktopDirectory", 0x19},
    {u"rfCommonPrograms", 0x17}, {u"rfCommonStartMenu", 0x16},  {u"rfCommonStartup", 0x18},
    {u"rfControlPanel", 0x03},   {u"rfDesktopDirectory", 0x10}, {u"rfFavorites", 0x06},
    {u"rfFonts", 0x14},          {u"rfInternet", 0x01},         {u"rfPersonal", 0x05},
    {u"rfPrinters", 0x04},       {u"rfPrintHood", 0x1B},        {u"rfPrograms", 0x02},
    {u"rfRecent", 0x08},         {u"rfSendTo", 0x09},           {u"rfStartMenu", 0x0B},
    {u"rfStartup", 0x07},        {u"rfTemplates", 0x15},
};

// Turns a Root text into a new list, which the caller frees, or returns nullptr when it names
// nothing. Root names are tried before paths.
LPITEMIDLIST ParseRoot(String& root) {
  int folderID = 0;
  LPITEMIDLIST list = nullptr;
  if (RootFolderID(root, folderID)) {
    if (FAILED(SHGetSpecialFolderLocation(nullptr, folderID, &list))) return nullptr;
    return list;
  }
  if (root.empty()) return nullptr;
  // Changes the caller's text too: a bare drive such as "C:" becomes "C:\", the root of the drive.
  if (root.back() == u':') root += u'\\';
  if (FAILED(DesktopFolder()->ParseDisplayName(nullptr, nullptr, root, nullptr, &list, nullptr))) return nullptr;
  return list;
}

}  // namespace

// Counts the two-byte terminator: items of 20 and 30 bytes give 52, an empty list 2, a null
// pointer 0.
UINT ItemIDListSize(LPCITEMIDLIST id) {
  if (!id) return 0;
  UINT size = 2;
  for (const ITEMIDLIST* item = id; ItemSize(item); item = NextItem(item)) size += ItemSize(item);
  return size;
}

// Takes the size without the terminator, since CopyPrefix reserves two bytes for it. id must point
// to a list; the caller frees the copy.
LPITEMIDLIST DuplicateItemIDList(LPCITEMIDLIST id) { return CopyPrefix(id, ItemIDListSize(id) - 2); }

LPITEMIDLIST JoinItemIDLists(LPCITEMIDLIST aFirst, LPCITEMIDLIST aSecond) {
  // The first list gives up its terminator and the second brings its own: sizes 52 and 22 join to
  // 50 + 22 = 72 bytes.
  const UINT first = aFirst ? ItemIDListSize(aFirst) - 2 : 0;
  const UINT second = aSecond ? ItemIDListSize(aSecond) : 2;
  auto* joined = static_cast<uint8_t*>(TaskAllocator().Alloc(first + second));
  if (first) std::memcpy(joined, aFirst, first);
  if (aSecond) std::memcpy(joined + first, aSecond, second);
  return reinterpret_cast<LPITEMIDLIST>(joined);
}

void FreeItemIDList(LPITEMIDLIST id) { TaskAllocator().Free(id); }

// Shortens the list in place by writing a terminator over the last item's count. The block keeps
// its size, and a list of one item becomes empty.
void DropLastItemID(LPITEMIDLIST id) {
  if (!id || ItemSize(id) == 0) return;
  const ITEMIDLIST* last = id;
  for (const ITEMIDLIST* item = id; ItemSize(item); item = NextItem(item)) last = item;
  std::memset(const_cast<ITEMIDLIST*>(last), 0, 2);
}

int CountItemIDs(LPCITEMIDLIST id) {
  int count = 0;
  for (const ITEMIDLIST* item = id; item && ItemSize(item); item = NextItem(item)) ++count;
  return count;
}

// For an empty list the loop never runs and the result is an empty list. DropLastItemID yields the
// other half of the split.
LPITEMIDLIST LastItemIDCopy(LPCITEMIDLIST id) {
  const ITEMIDLIST* last = id;
  for (const ITEMIDLIST* item = id; ItemSize(item); item = NextItem(item)) last = item;
  return CopyPrefix(last, ItemSize(last));
}

LPITEMIDLIST RebasedItemIDList(LPCITEMIDLIST id, LPCITEMIDLIST oldPrefix, LPCITEMIDLIST newPrefix) {
  // Equal bytes are equal items, so the prefix ends where an item of id ends.
  const UINT prefix = ItemIDListSize(oldPrefix) - 2;
  // An empty prefix is refused, because every list begins with it. The length is compared before
  // memcmp, which would otherwise read beyond a shorter id.
  if (!id || !oldPrefix || prefix == 0 || ItemIDListSize(id) - 2 < prefix || std::memcmp(id, oldPrefix, prefix) != 0)
    return nullptr;
  // The rest still carries its terminator; when id equals oldPrefix only that is left and the
  // result is a copy of newPrefix.
  return JoinItemIDLists(newPrefix, reinterpret_cast<LPCITEMIDLIST>(reinterpret_cast<const uint8_t*>(id) + prefix));
}

LPITEMIDLIST LastItemIDsCopy(LPCITEMIDLIST id, int count) {
  const ITEMIDLIST* last = id;
  // With three items and a count of 1, two are skipped. A count as large as the list or larger
  // skips none and copies it whole.
  for (int skip = CountItemIDs(id) - count; skip > 0; --skip) last = NextItem(last);
  return DuplicateItemIDList(last);
}

// For A, B, C gives the empty list, A, and A, B: outermost first, without id itself.
// FreeIDListList releases them.
std::unique_ptr<TIDListList> AncestorIDLists(LPCITEMIDLIST id) {
  auto lists = std::make_unique<TIDListList>();
  UINT bytes = 0;
  for (const ITEMIDLIST* item = id; item && ItemSize(item); item = NextItem(item)) {
    lists->push_back(CopyPrefix(id, bytes));
    bytes += ItemSize(item);
  }
  return lists;
}

// Takes the container over; the lists in it are raw pointers that its destruction alone would not
// free.
void FreeIDListList(std::unique_ptr<TIDListList> lists) {
  if (!lists) return;
  for (LPITEMIDLIST list : *lists) FreeItemIDList(list);
}

// Lets the shell decide instead of comparing bytes, as one item may be described by different
// bytes. Both lists are taken from the desktop, so they must be absolute.
bool SameItemIDList(LPCITEMIDLIST first, LPCITEMIDLIST second) {
  return DesktopFolder()->CompareIDs(0, first, second) == 0;
}

LPITEMIDLIST DesktopItemIDList() {
  LPITEMIDLIST list = nullptr;
  SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &list);
  return list;
}

String StrRetToText(STRRET& name, LPCITEMIDLIST item) {
  String text;
  if (name.uType == STRRET_OFFSET) {
    // Up to the NUL inside the item, never past its end.
    const UINT size = item ? ItemSize(item) : 0;
    if (name.uOffset < size) {
      const auto* bytes = reinterpret_cast<const char*>(item) + name.uOffset;
      text = Utf8ToString(std::string(bytes, strnlen(bytes, size - name.uOffset)));
    }
  } else {
    text = StrRetToString(name, item);
  }
  // A text that starts with a question mark and a digit loses all its question marks: "?1?2"
  // becomes "12".
  if (text.size() >= 2 && text[0] == u'?' && text[1] >= u'0' && text[1] <= u'9')
    text.erase(std::remove(text.begin(), text.end(), u'?'), text.end());
  return text;
}

String DisplayNameOf(const std::shared_ptr<IShellFolder>& folder, LPCITEMIDLIST id, DWORD flags) {
  if (!folder) return u"parentfolder = nil";
  STRRET name;
  if (FAILED(folder->GetDisplayNameOf(id, flags, &name))) return String();
  String text = StrRetToText(name, id);
  // A parsing name starting with "::{" is a class identifier, so the normal display name replaces
  // it. If that cannot be had, the identifier stays.
  if (text.compare(0, 3, u"::{") == 0) {
    STRRET normal;
    if (SUCCEEDED(folder->GetDisplayNameOf(id, SHGDN_NORMAL, &normal))) text = StrRetToText(normal, id);
  }
  return text;
}

// Leaves folderID as it was when the text is not a root name.
bool RootFolderID(const String& aRoot, int& folderID) {
  for (const TRootName& root : kRootNames)
    if (SameText(aRoot, root.Name)) {
      folderID = root.FolderID;
      return true;
    }
  return false;
}

bool SameRoot(const String& first, const String& second) {
  int firstID = 0;
  int secondID = 0;
  // Only two root names are compared by number; a name against a path, or two paths, must match
  // letter for letter.
  if (RootFolderID(first, firstID) && RootFolderID(second, secondID)) return firstID == secondID;
  return first == second;
}

String PathAfterRename(const String& path, const String& oldPath, const String& newPath) {
  int folderID = 0;
  if (oldPath.empty() || RootFolderID(path, folderID)) return path;
  if (path == oldPath) return newPath;
  // The delimiter keeps siblings out: after /a/b is renamed to /a/c, /a/b/d becomes /a/c/d, but
  // /a/bc stays as it is.
  const String below = IncludeTrailingPathDelimiter(oldPath);
  if (path.compare(0, below.size(), below) != 0) return path;
  return IncludeTrailingPathDelimiter(newPath) + path.substr(below.size());
}

String RootStillThere(const String& root) {
  int folderID = 0;
  if (RootFolderID(root, folderID)) return root;
  String path = root;
  while (!path.empty() && !DirectoryExists(path)) {
    const String parent = ExtractFileDir(ExcludeTrailingPathDelimiter(path));
    // At the top the parent is the path itself, and without this test the climb would never end.
    if (parent == path) break;
    path = parent;
  }
  // When nothing is left of the path, the text comes back unchanged.
  return path.empty() ? root : path;
}

// The shift puts bit 0 of the set on 0x20, the flag SHCONTF_FOLDERS, and the next two bits on the
// flags for non-folders and hidden items.
DWORD ObjectTypesToEnumFlags(TShellObjectTypes objectTypes) { return static_cast<DWORD>(objectTypes.Bits() << 5); }

// Goes through DesktopShellFolder on each call, so it follows a changed home folder.
std::shared_ptr<IShellFolder> DesktopFolder() { return DesktopShellFolder()->ShellFolder(); }

// Tries in turn to bind id in the folder, to get its folder object as a UI object, to get one from
// the folder's view, and last to bind id from the desktop. Returns nullptr when all fail.
std::shared_ptr<IShellFolder> BindShellFolder(TShellFolder* folder, LPCITEMIDLIST id, HWND owner) {
  std::shared_ptr<IShellFolder> parent = folder ? folder->ShellFolder() : nullptr;
  std::shared_ptr<IShellFolder> bound;
  if (parent && SUCCEEDED(parent->BindToObject(id, nullptr, bound)) && bound) return bound;
  if (parent) {
    std::shared_ptr<IUnknown> object;
    LPCITEMIDLIST items[] = {id};
    if (SUCCEEDED(parent->GetUIObjectOf(owner, 1, items, IID_IShellFolder, nullptr, object)))
      if ((bound = std::dynamic_pointer_cast<IShellFolder>(object))) return bound;
    if (SUCCEEDED(parent->CreateViewObject(owner, IID_IShellFolder, object)))
      if ((bound = std::dynamic_pointer_cast<IShellFolder>(object))) return bound;
  }
  if (SUCCEEDED(DesktopFolder()->BindToObject(id, nullptr, bound))) return bound;
  return nullptr;
}

std::unique_ptr<TShellFolder> CreateRootFolderFromID(LPCITEMIDLIST id) {
  std::shared_ptr<IShellFolder> folder = BindShellFolder(DesktopShellFolder(), id, nullptr);
  // An item that cannot be bound still gets a root object, with the desktop's shell folder behind
  // it. The new object copies id, so the caller's list stays its own.
  if (!folder) folder = DesktopFolder();
  return std::make_unique<TShellFolder>(DesktopShellFolder(), id, folder);
}

String PathErrorText(const String& path) { return Format(ResStr(u"Error setting path: \"%s\""), {path}); }

// May complete the text in root, as ParseRoot does for a bare drive, and throws when it names
// nothing.
std::unique_ptr<TShellFolder> CreateRootFolder(String& root) {
  LPITEMIDLIST list = ParseRoot(root);
  if (!list) throw Exception(PathErrorText(root));
  std::unique_ptr<TShellFolder> folder = CreateRootFolderFromID(list);
  FreeItemIDList(list);
  return folder;
}

// Does nothing unless the control is loading. The list is made only to see that the text parses,
// then freed.
void CheckRootWhileLoading(const TComponent& control, String& root) {
  if (!control.ComponentState().Contains(csLoading)) return;
  LPITEMIDLIST list = ParseRoot(root);
  if (!list) throw Exception(PathErrorText(root));
  FreeItemIDList(list);
}
