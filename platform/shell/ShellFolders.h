#pragma once
// The shell namespace over the file system: folder objects that enumerate,
// name, compare, rename and describe their items. The desktop is the home
// folder; the computer item below it is the file system's root.
//
// Interfaces are held by std::shared_ptr (the reference count); asking for
// another interface of an object is a dynamic_pointer_cast.
#include <memory>

#include "platform/shell/ItemIdLists.h"

// EnumObjects flags.
constexpr DWORD SHCONTF_FOLDERS = 0x0020;
constexpr DWORD SHCONTF_NONFOLDERS = 0x0040;
constexpr DWORD SHCONTF_INCLUDEHIDDEN = 0x0080;

// GetDisplayNameOf flags.
constexpr DWORD SHGDN_NORMAL = 0x0000;
constexpr DWORD SHGDN_INFOLDER = 0x0001;
constexpr DWORD SHGDN_FOREDITING = 0x1000;
constexpr DWORD SHGDN_FORADDRESSBAR = 0x4000;
constexpr DWORD SHGDN_FORPARSING = 0x8000;

// Attributes.
constexpr DWORD SFGAO_CANCOPY = 0x00000001;
constexpr DWORD SFGAO_CANMOVE = 0x00000002;
constexpr DWORD SFGAO_CANLINK = 0x00000004;
constexpr DWORD SFGAO_CANRENAME = 0x00000010;
constexpr DWORD SFGAO_CANDELETE = 0x00000020;
constexpr DWORD SFGAO_HASPROPSHEET = 0x00000040;
constexpr DWORD SFGAO_DROPTARGET = 0x00000100;
constexpr DWORD SFGAO_LINK = 0x00010000;
constexpr DWORD SFGAO_READONLY = 0x00040000;
constexpr DWORD SFGAO_HIDDEN = 0x00080000;
constexpr DWORD SFGAO_FILESYSANCESTOR = 0x10000000;
constexpr DWORD SFGAO_FOLDER = 0x20000000;
constexpr DWORD SFGAO_FILESYSTEM = 0x40000000;
constexpr DWORD SFGAO_HASSUBFOLDER = 0x80000000;

// What a folder's SetNameOf answers, beside the codes of WinTypes.h, for each way the file
// system can refuse a rename.
constexpr DWORD ERROR_NOT_SAME_DEVICE = 17;
constexpr DWORD ERROR_WRITE_PROTECT = 19;
constexpr DWORD ERROR_DISK_FULL = 112;
constexpr DWORD ERROR_BUSY = 170;
constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;
constexpr DWORD ERROR_IO_DEVICE = 1117;
constexpr DWORD ERROR_TOO_MANY_LINKS = 1142;
constexpr DWORD ERROR_CANT_RESOLVE_FILENAME = 1921;

// A name handed back by a folder.
constexpr UINT STRRET_WSTR = 0;
constexpr UINT STRRET_OFFSET = 1;
constexpr UINT STRRET_CSTR = 2;
struct STRRET {
  UINT uType = STRRET_WSTR;
  char16_t* pOleStr = nullptr;  // from the task allocator; the receiver frees it
  UINT uOffset = 0;
  char cStr[MAX_PATH] = {};
};
// The text of a STRRET (freeing pOleStr); item is the list an offset refers to.
String StrRetToString(STRRET& name, LPCITEMIDLIST item);

// Column descriptions and detail texts.
constexpr int LVCFMT_LEFT = 0;
constexpr int LVCFMT_RIGHT = 1;
constexpr int LVCFMT_CENTER = 2;
struct SHELLDETAILS {
  int fmt = LVCFMT_LEFT;
  int cxChar = 0;
  STRRET str;
};
constexpr DWORD SHCOLSTATE_TYPE_STR = 0x1;
constexpr DWORD SHCOLSTATE_TYPE_INT = 0x2;
constexpr DWORD SHCOLSTATE_TYPE_DATE = 0x3;
constexpr DWORD SHCOLSTATE_ONBYDEFAULT = 0x10;

extern const IID IID_IShellFolder;
extern const IID IID_IShellFolder2;
extern const IID IID_IShellDetails;
extern const IID IID_IContextMenu;
extern const IID IID_IContextMenu2;

class IEnumIDList : public IUnknown {
 public:
  // Hands out up to count new child lists; S_FALSE when fewer were left.
  virtual HRESULT Next(ULONG count, LPITEMIDLIST* items, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
};

class IShellFolder : public IUnknown {
 public:
  // A path relative to this folder (the desktop also takes absolute paths)
  // into a new list relative to this folder.
  virtual HRESULT ParseDisplayName(HWND owner, void* bindContext, const String& displayName, ULONG* eaten,
                                   LPITEMIDLIST* list, ULONG* attributes) = 0;
  virtual HRESULT EnumObjects(HWND owner, DWORD flags, std::shared_ptr<IEnumIDList>& items) = 0;
  // The folder object of a folder item (a relative list of any depth).
  virtual HRESULT BindToObject(LPCITEMIDLIST list, void* bindContext, std::shared_ptr<IShellFolder>& folder) = 0;
  // Folders before other items; then by the column (0 Name, 1 Size, 2 Type,
  // 3 Modified). The order is in the low 16 bits of the success code.
  virtual HRESULT CompareIDs(LPARAM column, LPCITEMIDLIST a, LPCITEMIDLIST b) = 0;
  // On entry the attributes asked for; on exit those that all items have.
  virtual HRESULT GetAttributesOf(UINT count, const LPCITEMIDLIST* items, ULONG* attributes) = 0;
  virtual HRESULT GetDisplayNameOf(LPCITEMIDLIST list, DWORD flags, STRRET* name) = 0;
  // Renames on disk; never replaces an existing item.
  virtual HRESULT SetNameOf(HWND owner, LPCITEMIDLIST list, const String& newName, DWORD flags,
                            LPITEMIDLIST* newList) = 0;
  // An object for items of this folder (single-level relative lists): IID_IContextMenu and
  // IID_IContextMenu2 give their context menu (ShellContextMenu.h); other IIDs E_NOINTERFACE.
  virtual HRESULT GetUIObjectOf(HWND owner, UINT count, const LPCITEMIDLIST* items, REFIID riid, UINT* reserved,
                                std::shared_ptr<IUnknown>& object) = 0;
  // An object for the folder's own view: IID_IShellDetails gives its columns and details;
  // other IIDs E_NOINTERFACE.
  virtual HRESULT CreateViewObject(HWND owner, REFIID riid, std::shared_ptr<IUnknown>& object) = 0;
};

// The columns of a folder's view, as its IShellFolder2 describes them.
class IShellDetails : public IUnknown {
 public:
  // A null list asks for the column's title.
  virtual HRESULT GetDetailsOf(LPCITEMIDLIST list, UINT column, SHELLDETAILS* details) = 0;
  // S_FALSE: the caller sorts by the column itself.
  virtual HRESULT ColumnClick(UINT column) = 0;
};

class IShellFolder2 : public IShellFolder {
 public:
  // A null list asks for the column's title.
  virtual HRESULT GetDetailsOf(LPCITEMIDLIST list, UINT column, SHELLDETAILS* details) = 0;
  virtual HRESULT GetDefaultColumnState(UINT column, DWORD* state) = 0;
};

HRESULT SHGetDesktopFolder(std::shared_ptr<IShellFolder>& folder);

// The file-system path of an absolute list ("" and false when it has none).
bool SHGetPathFromIDList(LPCITEMIDLIST list, String& path);
// The absolute list of an existing path; nullptr when it does not exist.
LPITEMIDLIST SHParseFileSystemPath(const String& path);
