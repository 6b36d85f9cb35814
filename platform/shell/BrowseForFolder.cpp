/*
 * Runs a modal dialog that lists one folder level at a time and turns the folder accepted into an
 * item-ID list. Clicking an entry selects it, double-clicking enters it, and OK settles the
 * choice. The caller's callback hears of selections once the dialog has been shown, and can steer
 * the dialog by sending messages to its window.
 */
#include "platform/shell/BrowseForFolder.h"

#include <algorithm>
#include <vector>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/Fire.h"
#include "platform/rtl/StrUtils.h"
#include "platform/shell/FileSystem.h"
#include "platform/shell/ShellFolders.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/dialogs/DialogsForm.h"
#include "platform/vcl/stdctrls/StdCtrls.h"

namespace {

// Keeps two folders apart: FCurrent is the one whose sub-folders are listed, FSelected the one OK
// would take. Entering a folder sets both; a click changes only FSelected.
class TBrowseForm : public TDialogForm {
 public:
  explicit TBrowseForm(BROWSEINFO& info) : TDialogForm(Application), FInfo(info) {
    SetCaption(u"Browse For Folder");
    SetClientWidth(340);
    SetClientHeight(360);
    // Must be known before the first Enter, which refuses folders outside the root.
    FRoot = RootPath();
    auto* title = Add<TLabel>(u"Title", IDC_BROWSE_TITLE, Bounds(8, 8, 324, 32), info.lpszTitle);
    title->SetWordWrap(true);
    if (info.ulFlags & BIF_STATUSTEXT) Add<TLabel>(u"Status", IDC_BROWSE_STATUS, Bounds(8, 40, 324, 16), u"");
    FList = Add<TListBox>(u"Folders", IDC_BROWSE_TREE, Bounds(8, 60, 324, 210), u"");
    FList->OnClick = [this](TPersistent*) { Select(ClickedPath()); };
    FList->OnDblClick = [this](TPersistent*) { Enter(ClickedPath()); };
    if (info.ulFlags & BIF_EDITBOX) {
      Add<TLabel>(u"FolderLabel", IDC_BROWSE_EDITLABEL, Bounds(8, 282, 50, 16), u"Folder:");
      FEdit = Add<TEdit>(u"Folder", IDC_BROWSE_EDIT, Bounds(60, 278, 272, 24), u"");
    }
    if ((info.ulFlags & BIF_NEWDIALOGSTYLE) && !(info.ulFlags & BIF_NONEWFOLDERBUTTON)) {
      auto* create = Add<TButton>(u"NewFolder", IDC_BROWSE_NEWFOLDER, Bounds(8, 318, 120, 26), u"&Make New Folder");
      create->OnClick = [this](TPersistent*) { MakeNewFolder(); };
    }
    FOk = Add<TButton>(u"OK", IDOK, Bounds(176, 318, 75, 26), u"OK");
    FOk->SetDefault(true);
    FOk->OnClick = [this](TPersistent*) { Accept(); };
    auto* cancel = Add<TButton>(u"Cancel", IDCANCEL, Bounds(257, 318, 75, 26), u"Cancel");
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    OnShow = [this](TPersistent*) { Initialise(); };
    // Fills the list already, but the callback hears nothing yet, because FInitialised is still
    // false.
    Enter(FRoot);
  }

  const String& Chosen() const { return FChosen; }

  // The handled messages answer TRUE; everything else, including a selection or status message
  // without its pointer, goes to the base form.
  void WndProc(TMessage& message) override {
    if (message.Msg == BFFM_ENABLEOK) {
      FOk->SetEnabled(message.LParam != 0);
    } else if (message.Msg == BFFM_SETSELECTIONW && message.LParam) {
      String path;
      if (message.WParam) path = *reinterpret_cast<const String*>(message.LParam);
      else SHGetPathFromIDList(reinterpret_cast<LPCITEMIDLIST>(message.LParam), path);
      Enter(path);
    } else if (message.Msg == BFFM_SETSTATUSTEXTW && message.WParam == 0 && message.LParam) {
      SetItemText(IDC_BROWSE_STATUS, *reinterpret_cast<const String*>(message.LParam));
    } else {
      TDialogForm::WndProc(message);
      return;
    }
    message.Result = TRUE;
  }

 private:
  // Uses the caller's root when it has a file system path, and otherwise the desktop's. The
  // temporary list belongs to this method and is freed here.
  String RootPath() const {
    String path;
    if (FInfo.pidlRoot && SHGetPathFromIDList(FInfo.pidlRoot, path)) return path;
    LPITEMIDLIST desktop = ILCombine(nullptr, nullptr);
    SHGetPathFromIDList(desktop, path);
    ILFree(desktop);
    return path;
  }

  bool InsideRoot(const String& path) const {
    // The trailing delimiter stops a sibling with the same beginning from passing: with the root
    // /data/a, /data/ab is outside but /data/a/b is inside.
    return path == FRoot || path.rfind(IncludeTrailingPathDelimiter(FRoot), 0) == 0 || FRoot == u"/";
  }

  // Without a callback the answer is 0, which Accept takes as leave to close.
  int Notify(UINT message, LPARAM param) { return FInfo.lpfn ? FInfo.lpfn(Handle(), message, param, FInfo.lParam) : 0; }

  void Initialise() {
    // Set before the callback runs, so that a selection it makes while handling BFFM_INITIALIZED
    // is reported too. The Select afterwards then reports whatever is selected by that time.
    FInitialised = true;
    Notify(BFFM_INITIALIZED, 0);
    Select(FSelected);
  }

  String ClickedPath() const {
    const int index = FList->ItemIndex();
    // With no row chosen the selection stays as it is.
    if (index < 0) return FSelected;
    const String name = FList->Items()->Strings(index);
    return name == u".." ? ExtractFileDir(FCurrent) : IncludeTrailingPathDelimiter(FCurrent) + name;
  }

  // Lists the folder's sub-folders and selects it.
  void Enter(const String& path) {
    const String folder = ExpandFileName(path);
    // A missing folder or one outside the root is ignored: list and selection stay unchanged.
    if (!DirectoryExists(folder) || !InsideRoot(folder)) return;
    FCurrent = folder;
    FList->Items()->Clear();
    // The root gets no parent entry, so the list offers no way above it.
    if (folder != FRoot) FList->Items()->Add(u"..");
    for (const String& name : SubFolders(folder)) FList->Items()->Add(name);
    Select(folder);
  }

  static std::vector<String> SubFolders(const String& folder) {
    std::vector<String> names;
    WIN32_FIND_DATA data;
    HANDLE find = FindFirstFile(IncludeTrailingPathDelimiter(folder) + u"*", &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
      const DWORD hiddenFolder = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN;
      // Both bits are masked but only the directory bit may be set, which drops files and hidden
      // folders in one test.
      if ((data.dwFileAttributes & hiddenFolder) == FILE_ATTRIBUTE_DIRECTORY) names.push_back(data.cFileName);
    } while (FindNextFile(find, &data));
    FindClose(find);
    // The search promises no order, so the names are sorted here.
    std::sort(names.begin(), names.end());
    return names;
  }

  void Select(const String& path) {
    FSelected = path;
    if (!FInitialised) return;
    LPITEMIDLIST list = SHParseFileSystemPath(path);
    // The list is only lent to the callback: it is freed as soon as the call returns, so a
    // callback that wants to keep it must copy it.
    Notify(BFFM_SELCHANGED, reinterpret_cast<LPARAM>(list));
    ILFree(list);
  }

  void MakeNewFolder() {
    String name = u"New Folder";
    // Files count as well as folders, since either would block the name. With "New Folder" and
    // "New Folder (2)" present, the loop stops at "New Folder (3)".
    for (int n = 2; FileExists(IncludeTrailingPathDelimiter(FCurrent) + name) ||
                    DirectoryExists(IncludeTrailingPathDelimiter(FCurrent) + name);
         ++n)
      name = u"New Folder (" + IntToStr(n) + u")";
    if (!CreateDir(IncludeTrailingPathDelimiter(FCurrent) + name)) return;
    // Enter relists the folder so the new entry shows, but also selects the parent; the Select
    // after it moves the selection to the new folder.
    Enter(FCurrent);
    Select(IncludeTrailingPathDelimiter(FCurrent) + name);
  }

  void Accept() {
    String path = FSelected;
    // Typed text takes precedence over the list selection. A leading slash makes it absolute;
    // otherwise it is taken relative to the listed folder.
    if (FEdit && !Trim(FEdit->Text()).empty()) {
      const String typed = Trim(FEdit->Text());
      path = typed[0] == u'/' ? typed : IncludeTrailingPathDelimiter(FCurrent) + typed;
      if (!DirectoryExists(path)) {
        // Only BIF_VALIDATE together with a non-zero answer keeps the dialog open. In the other
        // cases a folder that does not exist ends the dialog as cancelled.
        if ((FInfo.ulFlags & BIF_VALIDATE) && Notify(BFFM_VALIDATEFAILEDW, reinterpret_cast<LPARAM>(&typed))) return;
        SetModalResult(mrCancel);
        return;
      }
    }
    FChosen = ExpandFileName(path);
    SetModalResult(mrOk);
  }

  // Refers to the caller's structure, which must outlive the form.
  BROWSEINFO& FInfo;
  String FRoot;
  String FCurrent;
  String FSelected;
  String FChosen;
  bool FInitialised = false;
  TListBox* FList;
  // Stays null without BIF_EDITBOX, so it needs a test before use.
  TEdit* FEdit = nullptr;
  TButton* FOk;
};

}  // namespace

LPITEMIDLIST SHBrowseForFolder(BROWSEINFO* info) {
  if (!info) return nullptr;
  TBrowseForm form(*info);
  if (ServeFor([&form] { return form.ShowModal(); }, &form) != mrOk) return nullptr;
  LPITEMIDLIST chosen = SHParseFileSystemPath(form.Chosen());
  // The display name is written only on success; cancelling leaves the caller's string alone.
  if (chosen && info->pszDisplayName) *info->pszDisplayName = ExtractFileName(form.Chosen());
  return chosen;
}
