#pragma once
// Opening items the way the desktop does. Only the "open" verb (also the
// default verb) exists: an existing file or folder, or an http, https or
// mailto link, goes to the desktop's URL handler. Any other scheme (file:,
// javascript:, custom ones) and any other verb are refused with
// SE_ERR_NOASSOC; programs are never started with parameters.
#include <functional>

#include "platform/shell/ItemIdLists.h"

constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_ACCESSDENIED = 5;
constexpr int SE_ERR_NOASSOC = 31;
constexpr int SE_SUCCESS = 42;  // any answer above 32 means success

constexpr ULONG SEE_MASK_IDLIST = 0x00000004;
constexpr ULONG SEE_MASK_INVOKEIDLIST = 0x0000000C;

struct SHELLEXECUTEINFO {
  ULONG fMask = 0;
  HWND hwnd = nullptr;
  String lpVerb;
  String lpFile;
  String lpParameters;
  String lpDirectory;
  int nShow = 0;
  intptr_t hInstApp = 0;  // the answer ShellExecute would give
  LPCITEMIDLIST lpIDList = nullptr;
};

// The answer as a number: above 32 on success, else an SE_ERR_* code.
intptr_t ShellExecute(HWND owner, const String& verb, const String& file, const String& parameters,
                      const String& directory, int showCommand);
BOOL ShellExecuteEx(SHELLEXECUTEINFO* info);

// What hands an accepted URL (https://..., mailto:..., file:///path for a
// local item) to the desktop; true when the desktop took it. Replaceable so
// that tests and headless runs launch nothing; returns the previous one.
using TUrlOpener = std::function<bool(const String& url)>;
TUrlOpener SetUrlOpener(TUrlOpener opener);
