#pragma once
// Context menus of shell items over the project's own popup menus: a folder's GetUIObjectOf
// gives one for some of its items; QueryContextMenu fills a menu made with CreatePopupMenu,
// TrackPopupMenu shows it, and the chosen command runs with InvokeCommand. The verbs are
// "open" (the default: the desktop opens the item, see ShellExecute.h); "paste" for a single
// folder (the files on the clipboard, CF_HDROP, copied into it; greyed when there are none);
// "delete" (the items removed for good, folders with their contents, after the person agrees
// unless CMIC_MASK_FLAG_NO_UI; a refusal answers HRESULT_FROM_WIN32(ERROR_CANCELLED)); and,
// when the caller can rename (CMF_CANRENAME) a single item, "rename", which the caller
// carries out itself (InvokeCommand answers E_NOTIMPL for it). A failed delete or paste is
// shown in a message box unless CMIC_MASK_FLAG_NO_UI.
#include <cstdint>

#include "platform/shell/ShellFolders.h"
#include "platform/vcl/menus/MenuHandles.h"

constexpr UINT CMF_NORMAL = 0x0000;
constexpr UINT CMF_DEFAULTONLY = 0x0001;
constexpr UINT CMF_VERBSONLY = 0x0002;
constexpr UINT CMF_EXPLORE = 0x0004;
constexpr UINT CMF_CANRENAME = 0x0010;

constexpr UINT GCS_VERBA = 0x0000;
constexpr UINT GCS_HELPTEXTA = 0x0001;
constexpr UINT GCS_VALIDATEA = 0x0002;
constexpr UINT GCS_VERBW = 0x0004;
constexpr UINT GCS_HELPTEXTW = 0x0005;
constexpr UINT GCS_VALIDATEW = 0x0006;

constexpr DWORD CMIC_MASK_FLAG_NO_UI = 0x00000400;
// The error a declined delete answers with (as HRESULT_FROM_WIN32).
constexpr DWORD ERROR_CANCELLED = 1223;
constexpr DWORD CMIC_MASK_ASYNCOK = 0x00100000;

// What InvokeCommand runs: lpVerb is a verb's text, or a command offset made with
// MAKEINTRESOURCEA (an offset from the first id given to QueryContextMenu).
struct CMINVOKECOMMANDINFO {
  DWORD cbSize = 36;
  DWORD fMask = 0;
  HWND hwnd = nullptr;
  const char* lpVerb = nullptr;
  const char* lpParameters = nullptr;
  const char* lpDirectory = nullptr;
  int nShow = 0;
  DWORD dwHotKey = 0;
  HANDLE hIcon = nullptr;
};

inline const char* MAKEINTRESOURCEA(UINT_PTR offset) { return reinterpret_cast<const char*>(offset); }
inline bool IS_INTRESOURCE(const void* verb) { return (reinterpret_cast<UINT_PTR>(verb) >> 16) == 0; }

class IContextMenu : public IUnknown {
 public:
  // Inserts the verbs at indexMenu with ids from idCmdFirst up to idCmdLast; the success code
  // carries how many ids it used.
  virtual HRESULT QueryContextMenu(HMENU menu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast, UINT flags) = 0;
  virtual HRESULT InvokeCommand(const CMINVOKECOMMANDINFO* info) = 0;
  // The verb (GCS_VERB*) or help text (GCS_HELPTEXT*) of a command offset into name, at most
  // cchMax characters with the terminator (char16_t characters for the W kinds);
  // GCS_VALIDATE* answers S_OK for an offset in use, else S_FALSE.
  virtual HRESULT GetCommandString(UINT_PTR idCmd, UINT type, UINT* reserved, char* name, UINT cchMax) = 0;
};

class IContextMenu2 : public IContextMenu {
 public:
  // WM_INITMENUPOPUP, WM_DRAWITEM, WM_MEASUREITEM and WM_MENUCHAR of the shown menu; the
  // items here draw themselves, so these answer S_OK without doing anything.
  virtual HRESULT HandleMenuMsg(UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

// The context menu of items, given by their paths; used by the folders' GetUIObjectOf.
std::shared_ptr<IContextMenu2> MakeItemContextMenu(std::vector<String> paths);
