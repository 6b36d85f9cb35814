// The shell's folder browser with its buttons and labels from the dialog-caption list.
#include "localisation/lxDialog.h"

#include <array>

#include "platform/rtl/Guard.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/shell/BrowseForFolder.h"
#include "platform/shell/ShellFolders.h"
#include "platform/shell/SpecialFolders.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/win/MessageLoop.h"
#include "platform/rtl/Fire.h"

namespace {

// The shell's identifier of each TCSIDL value, in its order.
constexpr std::array<int, 42> kCSIDLs = {0x0030,
                                         0x001D,
                                         CSIDL_APPDATA,
                                         CSIDL_BITBUCKET,
                                         0x002F,
                                         0x0023,
                                         0x0019,
                                         0x002E,
                                         0x001F,
                                         0x0017,
                                         0x0016,
                                         0x0018,
                                         0x002D,
                                         CSIDL_CONTROLS,
                                         0x0021,
                                         CSIDL_DESKTOP,
                                         CSIDL_DESKTOPDIRECTORY,
                                         CSIDL_DRIVES,
                                         CSIDL_FAVORITES,
                                         CSIDL_FONTS,
                                         0x0022,
                                         CSIDL_INTERNET,
                                         0x0020,
                                         CSIDL_LOCAL_APPDATA,
                                         CSIDL_MYMUSIC,
                                         CSIDL_MYPICTURES,
                                         0x0013,
                                         CSIDL_NETWORK,
                                         CSIDL_PERSONAL,
                                         CSIDL_PRINTERS,
                                         0x001B,
                                         CSIDL_PROFILE,
                                         0x0026,
                                         0x002B,
                                         CSIDL_PROGRAMS,
                                         CSIDL_RECENT,
                                         CSIDL_SENDTO,
                                         CSIDL_STARTMENU,
                                         CSIDL_STARTUP,
                                         0x0025,
                                         CSIDL_TEMPLATES,
                                         0x0024};

// The browse-information flag of each TBIFlag value, in its order.
constexpr std::array<UINT, 12> kFlagBits = {BIF_BROWSEFORCOMPUTER, BIF_BROWSEFORPRINTER,  BIF_BROWSEINCLUDEFILES,
                                            BIF_BROWSEINCLUDEURLS, BIF_DONTGOBELOWDOMAIN, BIF_EDITBOX,
                                            BIF_NEWDIALOGSTYLE,    BIF_RETURNFSANCESTORS, BIF_RETURNONLYFSDIRS,
                                            BIF_SHAREABLE,         BIF_STATUSTEXT,        BIF_VALIDATE};

// Text serves as the lookup key handed to GetTextFrom as well as the English caption, and Id names
// the dialog control that receives the translation.
struct TFolderLabel {
  const char16_t* Text;
  int Id;
};
// InitializeDialog walks this table once for the captions and, where the font is changed too, a
// second time for the fonts.
constexpr TFolderLabel kFolderLabels[] = {
    {u"OK", IDOK}, {u"Cancel", IDCANCEL}, {u"New Folder", IDC_BROWSE_NEWFOLDER}, {u"Folder:", IDC_BROWSE_EDITLABEL}};

}  // namespace

// The enum value is the index, so kCSIDLs has to keep the order of TCSIDL: value 2 gives
// CSIDL_APPDATA. A value outside the table makes at() throw instead of reading past its end.
int CSIDLOf(TCSIDL folder) { return kCSIDLs.at(folder); }

TlxBrowseForFolder::TlxBrowseForFolder(TComponent* owner) : TComponent(owner) {}

// The browser owns its item list, whether it came from the dialog or from PathToPIDL.
TlxBrowseForFolder::~TlxBrowseForFolder() { ILFree(FSelectedPIDL); }

// Moves the free notification from the old translation component to the new one, so that
// Notification can clear the link when that component goes. Null just detaches.
void TlxBrowseForFolder::SetlxLang(TlxCustomLang* lang) {
  if (FLxLang) FLxLang->RemoveFreeNotification(this);
  FLxLang = lang;
  if (!lang) return;
  lang->FreeNotification(this);
  lang->SetNeedAllDlgs(true);
}

// Without this reset FLxLang would dangle once the translation component is destroyed, and
// InitializeDialog would read through it.
void TlxBrowseForFolder::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == FLxLang) FLxLang = nullptr;
}

// Takes ownership of pidl and frees the list held before, so the argument must not be that same
// list. FSelectedDir changes only if the item has a file-system path; for null it keeps its
// earlier text.
void TlxBrowseForFolder::SetSelectedPIDL(LPITEMIDLIST pidl) {
  ILFree(FSelectedPIDL);
  FSelectedPIDL = pidl;
  String path;
  if (pidl && SHGetPathFromIDList(pidl, path)) FSelectedDir = path;
}

void TlxBrowseForFolder::SetSelectedDir(const String& dir) {
  // The comparison is exact: a path that differs only in case is parsed again, while the same text
  // leaves the present item list alone.
  if (dir == FSelectedDir) return;
  FSelectedDir = dir;
  ILFree(FSelectedPIDL);
  FSelectedPIDL = PathToPIDL(dir);
}

// The caller owns the result and has to free it. An empty path gives null without asking the
// shell.
LPITEMIDLIST TlxBrowseForFolder::PathToPIDL(const String& path) {
  return path.empty() ? nullptr : SHParseFileSystemPath(path);
}

void TlxBrowseForFolder::SetOKEnable(bool enable) {
  // FDialogWindow is set from BFFM_INITIALIZED until Execute ends, so calls outside that span do
  // nothing.
  if (FDialogWindow) SendMessage(FDialogWindow, BFFM_ENABLEOK, 0, enable ? TRUE : FALSE);
}

void TlxBrowseForFolder::SetStatusText(const String& text) {
  // The message carries the address of the String object, not of its characters. SendMessage
  // returns only after the message is handled, so the text need not live longer than this call.
  if (FDialogWindow) SendMessage(FDialogWindow, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(&text));
}

UINT TlxBrowseForFolder::BrowseFlags() const {
  // CanCreateSpecialFolder adds BIF_SHAREABLE even when Flags does not contain it.
  UINT flags = CanCreateSpecialFolder ? BIF_SHAREABLE : 0;
  // The loop index is the TBIFlag value itself: if Flags contains value 5, kFlagBits[5] adds
  // BIF_EDITBOX.
  for (size_t flag = 0; flag < kFlagBits.size(); ++flag)
    if (Flags.Contains(static_cast<TBIFlag>(flag))) flags |= kFlagBits[flag];
  return flags;
}

// The folder dialog of this system is modal by itself: it disables the other windows while it
// shows. What changes here is the active window and the focus, which come back afterwards.
bool TlxBrowseForFolder::Execute() {
  // Both handles have to be read before the dialog opens, since it takes activation and focus.
  const HWND activeWindow = GetActiveWindow();
  const HWND focus = GetFocus();
  String displayName;
  LPITEMIDLIST root = nullptr;
  // Without a location for RootFolder the root stays null, and the shell then starts from the
  // desktop.
  if (SHGetSpecialFolderLocation(nullptr, CSIDLOf(RootFolder), &root) != S_OK) root = nullptr;
  // A handler may free this browser while its dialog shows: the dialog is then closed and
  // nothing of the browser is touched again.
  const TGuard<TlxBrowseForFolder> self(this);
  // Runs on each way out, exceptions included. It is declared after self and is therefore
  // destroyed first, so the guard can still be asked here.
  TScopeExit restore([&] {
    // Only the member needs the guard; root is a local and is freed in either case.
    if (self) FDialogWindow = nullptr;
    ILFree(root);
    // Either window may have been destroyed while the dialog ran, hence IsWindow. Activation comes
    // first because it can move the focus, which the next line then puts back.
    if (activeWindow && IsWindow(activeWindow)) SetActiveWindow(activeWindow);
    if (focus && IsWindow(focus)) SetFocus(focus);
  });
  BROWSEINFO info;
  info.pidlRoot = root;
  info.pszDisplayName = &displayName;
  info.lpszTitle = Title;
  info.ulFlags = BrowseFlags();
  // The lambda holds self by reference, which is valid because SHBrowseForFolder returns before
  // Execute leaves its scope.
  info.lpfn = [this, &self](HWND window, UINT message, LPARAM param, LPARAM) {
    if (!self) return 0;
    const int answer = BrowseCallback(window, message, param);
    // BrowseCallback may have run a handler that freed the browser, so the guard is asked again.
    // The close is posted, not sent, so that this callback returns before the dialog goes.
    if (!self) PostMessage(window, WM_CLOSE, 0, 0);
    return answer;
  };
  LPITEMIDLIST chosen = SHBrowseForFolder(&info);
  if (!self) {
    // With the browser gone nobody else takes over the chosen list.
    ILFree(chosen);
    return false;
  }
  // Hands chosen over to the browser. After a cancel it is null, which clears FSelectedPIDL and
  // makes Execute return false.
  SetSelectedPIDL(chosen);
  // A chosen item without a file-system path is shown by its display name when no directory is
  // known.
  if (FSelectedDir.empty()) FSelectedDir = displayName;
  return FSelectedPIDL != nullptr;
}

// The answer matters for a failed validation: 1 keeps the dialog open, so the user can correct the
// typed name.
int TlxBrowseForFolder::BrowseCallback(HWND window, UINT message, LPARAM param) {
  switch (message) {
    case BFFM_INITIALIZED:
      // Has to precede InitializeDialog, which sends its messages to this window, as do
      // SetOKEnable and SetStatusText when an OnShow handler calls them.
      FDialogWindow = window;
      InitializeDialog();
      return 0;
    case BFFM_SELCHANGED: SelectionChanged(reinterpret_cast<LPCITEMIDLIST>(param)); return 0;
    case BFFM_VALIDATEFAILEDW: ValidateFailed(*reinterpret_cast<const String*>(param)); return 1;
    default: return 0;
  }
}

void TlxBrowseForFolder::InitializeDialog() {
  // The dialog is a form of the class library here: its caption is the form's.
  if (TControl* dialog = FindControl(FDialogWindow); dialog && !DialogCaption.empty())
    dialog->SetCaption(DialogCaption);
  // TRUE tells the dialog that the last argument is a path and not an item list.
  if (!FSelectedDir.empty())
    SendMessage(FDialogWindow, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(&FSelectedDir));
  if (FLxLang) {
    // Captions are looked up by their English text, so one translated "Cancel" entry serves this
    // dialog too.
    for (const TFolderLabel& label : kFolderLabels)
      SetDialogControlText(FDialogWindow, label.Id, FLxLang->GetTextFrom(FLxLang->DlgsCaptions(), label.Text, true));
    // The font comes from the form that owns the translation component. With another kind of owner
    // the cast gives null and the controls keep their font.
    auto* ownerForm = dynamic_cast<TCustomForm*>(FLxLang->Owner());
    if (!IsWindowsNT() && ownerForm)
      for (const TFolderLabel& label : kFolderLabels)
        if (TControl* control = GetDlgItem(FDialogWindow, label.Id)) control->SetFont(ownerForm->Font());
  }
  // Fired last: the handler finds the start folder and captions in place and may override them. It
  // may also free the browser, so no member may be used after it.
  Fire(OnShow, this);
}

void TlxBrowseForFolder::SelectionChanged(LPCITEMIDLIST pidl) {
  // Leaves early to spare the path lookup when nobody listens.
  if (!OnSelectionChanged) return;
  String path;
  // The result is not needed: an item without a file-system path reaches the handler with its item
  // list.
  SHGetPathFromIDList(pidl, path);
  Fire(OnSelectionChanged, this, path, pidl);
}

void TlxBrowseForFolder::ValidateFailed(const String& text) { Fire(OnValidateFailed, this, text); }
