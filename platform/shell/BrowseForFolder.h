#pragma once
// The folder browser: a modal dialog (a form of the class library, so code
// can retitle its controls by ID while it shows and tests can drive it)
// that lets the user pick a folder below a root and answers its item-ID list.
#include <functional>

#include "platform/shell/ItemIdLists.h"

constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
constexpr UINT BIF_DONTGOBELOWDOMAIN = 0x0002;
constexpr UINT BIF_STATUSTEXT = 0x0004;
constexpr UINT BIF_RETURNFSANCESTORS = 0x0008;
constexpr UINT BIF_EDITBOX = 0x0010;
constexpr UINT BIF_VALIDATE = 0x0020;
constexpr UINT BIF_NEWDIALOGSTYLE = 0x0040;
constexpr UINT BIF_BROWSEINCLUDEURLS = 0x0080;
constexpr UINT BIF_NONEWFOLDERBUTTON = 0x0200;
constexpr UINT BIF_BROWSEFORCOMPUTER = 0x1000;
constexpr UINT BIF_BROWSEFORPRINTER = 0x2000;
constexpr UINT BIF_BROWSEINCLUDEFILES = 0x4000;
constexpr UINT BIF_SHAREABLE = 0x8000;

// Notifications to the callback.
constexpr UINT BFFM_INITIALIZED = 1;
constexpr UINT BFFM_SELCHANGED = 2;       // LParam: the selected absolute list
constexpr UINT BFFM_VALIDATEFAILEDW = 4;  // LParam: the typed text as const String*; non-zero keeps the dialog open
// Messages to the dialog window.
constexpr UINT BFFM_ENABLEOK = 0x0400 + 101;        // LParam: enable
constexpr UINT BFFM_SETSELECTIONW = 0x0400 + 103;   // WParam TRUE: LParam is a const String* path, else a list
constexpr UINT BFFM_SETSTATUSTEXTW = 0x0400 + 104;  // WParam 0: LParam is the status text as const String*

// Control IDs.
constexpr int IDC_BROWSE_TREE = 14145;
constexpr int IDC_BROWSE_TITLE = 14146;
constexpr int IDC_BROWSE_STATUS = 14147;
constexpr int IDC_BROWSE_EDIT = 14148;
constexpr int IDC_BROWSE_NEWFOLDER = 14150;
constexpr int IDC_BROWSE_EDITLABEL = 14152;

using BFFCALLBACK = std::function<int(HWND window, UINT message, LPARAM param, LPARAM data)>;

struct BROWSEINFO {
  HWND hwndOwner = nullptr;
  LPCITEMIDLIST pidlRoot = nullptr;  // nullptr: the desktop
  String* pszDisplayName = nullptr;  // receives the chosen folder's name
  String lpszTitle;
  UINT ulFlags = 0;
  BFFCALLBACK lpfn;
  LPARAM lParam = 0;
  int iImage = 0;
};

// The chosen folder's absolute list (the caller frees it with ILFree);
// nullptr when cancelled.
LPITEMIDLIST SHBrowseForFolder(BROWSEINFO* info);
