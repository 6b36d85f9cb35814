// Item-ID lists, names of shell items, root folders and binding.
#include <algorithm>
#include <cstring>

#include "controls/ShellControls.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Unicode.h"
#include "platform/shell/SpecialFolders.h"

namespace {

IMalloc& TaskAllocator() {
  IMalloc* allocator = nullptr;
  SHGetMalloc(&allocator);
  return *allocator;
}

// Items are packed, so their counts may lie at odd addresses.
UINT ItemSize(const ITEMIDLIST* item) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(item);
  return static_cast<UINT>(bytes[0] | (bytes[1] << 8));
}

const ITEMIDLIST* NextItem(const ITEMIDLIST* item) {
  return reinterpret_cast<const ITEMIDLIST*>(reinterpret_cast<const uint8_t*>(item) + ItemSize(item));
}

// A new list of the first bytes of a list, terminated.
LPITEMIDLIST CopyPrefix(LPCITEMIDLIST ID, UINT bytes) {
  auto* copy = static_cast<uint8_t*>(TaskAllocator().Alloc(bytes + 2));
  std::memcpy(copy, ID, bytes);
  return reinterpret_cast<LPITEMIDLIST>(copy);
}

struct TRootName {
  const char16_t* Name;
  int FolderID;
};

constexpr TRootName kRootNames[] = {
    {u"rfDesktop", 0x00},      {u"rfMyComputer", 0x11},      {u"rfNetwork", 0x12},
    {u"rfRecycleBin", 0x0A},   {u"rfAppData", 0x1A},         {u"rfCommonDesktopDirectory", 0x19},
    {u"rfCommonPrograms", 0x17}, {u"rfCommonStartMenu", 0x16}, {u"rfCommonStartup", 0x18},
    {u"rfControlPanel", 0x03}, {u"rfDesktopDirectory", 0x10}, {u"rfFavorites", 0x06},
    {u"rfFonts", 0x14},        {u"rfInternet", 0x01},        {u"rfPersonal", 0x05},
    {u"rfPrinters", 0x04},     {u"rfPrintHood", 0x1B},       {u"rfPrograms", 0x02},
    {u"rfRecent", 0x08},       {u"rfSendTo", 0x09},          {u"rfStartMenu", 0x0B},
    {u"rfStartup", 0x07},      {u"rfTemplates", 0x15},
};

LPITEMIDLIST ParseRoot(String& Root) {
  int folderID = 0;
  LPITEMIDLIST list = nullptr;
  if (RootFolderID(Root, folderID)) {
    if (FAILED(SHGetSpecialFolderLocation(nullptr, folderID, &list))) return nullptr;
    return list;
  }
  if (Root.empty()) return nullptr;
  if (Root.back() == u':') Root += u'\\';
  if (FAILED(DesktopFolder()->ParseDisplayName(nullptr, nullptr, Root, nullptr, &list, nullptr)))
    return nullptr;
  return list;
}

}  // namespace

UINT ItemIDListSize(LPCITEMIDLIST ID) {
  if (!ID) return 0;
  UINT size = 2;
  for (const ITEMIDLIST* item = ID; ItemSize(item); item = NextItem(item)) size += ItemSize(item);
  return size;
}

LPITEMIDLIST DuplicateItemIDList(LPCITEMIDLIST ID) {
  return CopyPrefix(ID, ItemIDListSize(ID) - 2);
}

LPITEMIDLIST JoinItemIDLists(LPCITEMIDLIST First, LPCITEMIDLIST Second) {
  const UINT first = First ? ItemIDListSize(First) - 2 : 0;
  const UINT second = Second ? ItemIDListSize(Second) : 2;
  auto* joined = static_cast<uint8_t*>(TaskAllocator().Alloc(first + second));
  if (first) std::memcpy(joined, First, first);
  if (Second) std::memcpy(joined + first, Second, second);
  return reinterpret_cast<LPITEMIDLIST>(joined);
}

void FreeItemIDList(LPITEMIDLIST ID) { TaskAllocator().Free(ID); }

void DropLastItemID(LPITEMIDLIST ID) {
  if (!ID || ItemSize(ID) == 0) return;
  const ITEMIDLIST* last = ID;
  for (const ITEMIDLIST* item = ID; ItemSize(item); item = NextItem(item)) last = item;
  std::memset(const_cast<ITEMIDLIST*>(last), 0, 2);
}

int CountItemIDs(LPCITEMIDLIST ID) {
  int count = 0;
  for (const ITEMIDLIST* item = ID; item && ItemSize(item); item = NextItem(item)) ++count;
  return count;
}

LPITEMIDLIST LastItemIDCopy(LPCITEMIDLIST ID) {
  const ITEMIDLIST* last = ID;
  for (const ITEMIDLIST* item = ID; ItemSize(item); item = NextItem(item)) last = item;
  return CopyPrefix(last, ItemSize(last));
}

std::unique_ptr<TIDListList> AncestorIDLists(LPCITEMIDLIST ID) {
  auto lists = std::make_unique<TIDListList>();
  UINT bytes = 0;
  for (const ITEMIDLIST* item = ID; item && ItemSize(item); item = NextItem(item)) {
    lists->push_back(CopyPrefix(ID, bytes));
    bytes += ItemSize(item);
  }
  return lists;
}

void FreeIDListList(std::unique_ptr<TIDListList> Lists) {
  if (!Lists) return;
  for (LPITEMIDLIST list : *Lists) FreeItemIDList(list);
}

bool SameItemIDList(LPCITEMIDLIST First, LPCITEMIDLIST Second) {
  return DesktopFolder()->CompareIDs(0, First, Second) == 0;
}

LPITEMIDLIST DesktopItemIDList() {
  LPITEMIDLIST list = nullptr;
  SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &list);
  return list;
}

String StrRetToText(STRRET& Name, LPCITEMIDLIST Item) {
  String text;
  if (Name.uType == STRRET_OFFSET) {
    // Up to the NUL inside the item, never past its end.
    const UINT size = Item ? ItemSize(Item) : 0;
    if (Name.uOffset < size) {
      const auto* bytes = reinterpret_cast<const char*>(Item) + Name.uOffset;
      text = Utf8ToString(std::string(bytes, strnlen(bytes, size - Name.uOffset)));
    }
  } else {
    text = StrRetToString(Name, Item);
  }
  if (text.size() >= 2 && text[0] == u'?' && text[1] >= u'0' && text[1] <= u'9')
    text.erase(std::remove(text.begin(), text.end(), u'?'), text.end());
  return text;
}

String DisplayNameOf(const std::shared_ptr<IShellFolder>& Folder, LPCITEMIDLIST ID, DWORD Flags) {
  if (!Folder) return u"parentfolder = nil";
  STRRET name;
  if (FAILED(Folder->GetDisplayNameOf(ID, Flags, &name))) return String();
  String text = StrRetToText(name, ID);
  if (text.compare(0, 3, u"::{") == 0) {
    STRRET normal;
    if (SUCCEEDED(Folder->GetDisplayNameOf(ID, SHGDN_NORMAL, &normal))) text = StrRetToText(normal, ID);
  }
  return text;
}

bool RootFolderID(const String& Root, int& FolderID) {
  for (const TRootName& root : kRootNames)
    if (SameText(Root, root.Name)) {
      FolderID = root.FolderID;
      return true;
    }
  return false;
}

DWORD ObjectTypesToEnumFlags(TShellObjectTypes ObjectTypes) {
  return static_cast<DWORD>(ObjectTypes.Bits() << 5);
}

std::shared_ptr<IShellFolder> DesktopFolder() { return DesktopShellFolder()->ShellFolder(); }

std::shared_ptr<IShellFolder> BindShellFolder(TShellFolder* Folder, LPCITEMIDLIST ID, HWND Owner) {
  std::shared_ptr<IShellFolder> parent = Folder ? Folder->ShellFolder() : nullptr;
  std::shared_ptr<IShellFolder> bound;
  if (parent && SUCCEEDED(parent->BindToObject(ID, nullptr, bound)) && bound) return bound;
  if (parent) {
    std::shared_ptr<IUnknown> object;
    LPCITEMIDLIST items[] = {ID};
    if (SUCCEEDED(parent->GetUIObjectOf(Owner, 1, items, IID_IShellFolder, nullptr, object)))
      if ((bound = std::dynamic_pointer_cast<IShellFolder>(object))) return bound;
    if (SUCCEEDED(parent->CreateViewObject(Owner, IID_IShellFolder, object)))
      if ((bound = std::dynamic_pointer_cast<IShellFolder>(object))) return bound;
  }
  if (SUCCEEDED(DesktopFolder()->BindToObject(ID, nullptr, bound))) return bound;
  return nullptr;
}

std::unique_ptr<TShellFolder> CreateRootFolderFromID(LPCITEMIDLIST ID) {
  std::shared_ptr<IShellFolder> folder = BindShellFolder(DesktopShellFolder(), ID, nullptr);
  if (!folder) folder = DesktopFolder();
  return std::make_unique<TShellFolder>(DesktopShellFolder(), ID, folder);
}

std::unique_ptr<TShellFolder> CreateRootFolder(String& Root) {
  LPITEMIDLIST list = ParseRoot(Root);
  if (!list) throw Exception(Format(u"Error setting path: \"%s\"", {Root}));
  std::unique_ptr<TShellFolder> folder = CreateRootFolderFromID(list);
  FreeItemIDList(list);
  return folder;
}
