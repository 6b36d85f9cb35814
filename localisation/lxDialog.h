#pragma once
// The open and save dialogs and the folder browser with their labels and buttons taken from a
// translation component's dialog-caption list while they show.
#include <cstdint>
#include <functional>
#include <memory>

#include "localisation/lxComp.h"
#include "platform/shell/ItemIdLists.h"
#include "platform/vcl/dialogs/FileDialogs.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"

class TCustomForm;

bool IsWindowsNT();
bool IsWindowsVistaOrLater();

// Sets a dialog control's text by its ID; an empty text leaves it alone.
void SetDialogControlText(HWND window, int id, const String& text);

// Relabels a new-style dialog once, by the texts its controls show, at its first tick after
// the dialog became active.
class TlxVistaDialogTimer : public TTimer {
  KES_CLASS(TlxVistaDialogTimer, TTimer)

 public:
  explicit TlxVistaDialogTimer(TComponent* owner);
  void SetDialogHandle(HWND value) { FDialogHandle = value; }
  TlxCustomLang* Lang() const { return FLang; }
  void SetLang(TlxCustomLang* value) { FLang = value; }

 private:
  void TranslateDialog();
  void TranslateDialogChild(TControl& child) const;

  HWND FDialogHandle = nullptr;
  TlxCustomLang* FLang = nullptr;
  bool FExecuted = false;
};

// What both file dialogs share: the linked component, relabelling by control ID as the dialog
// shows, and while Execute runs the hook on the active form with its relabelling timer.
class TlxFileDialogLink {
 public:
  explicit TlxFileDialogLink(TOpenDialog& dialog) : FDialog(dialog) {}
  ~TlxFileDialogLink();
  TlxFileDialogLink(const TlxFileDialogLink&) = delete;
  TlxFileDialogLink& operator=(const TlxFileDialogLink&) = delete;

  TlxCustomLang* Lang() const { return FLang; }
  // The component is made to keep every standard dialog text.
  void SetLang(TlxCustomLang* lang);
  TlxVistaDialogTimer* DialogTimer() const { return FTimer.get(); }
  // The dialog's Notification: a removed component is let go.
  void Removed(TComponent* component);
  // The dialog's DoShow.
  void RelabelControls();
  bool Execute(const std::function<bool()>& inheritedExecute);

 private:
  void HookedWndProc(TMessage& message);
  void Unhook();

  TOpenDialog& FDialog;
  TlxCustomLang* FLang = nullptr;
  std::unique_ptr<TlxVistaDialogTimer> FTimer;
  TCustomForm* FHookedForm = nullptr;  // the form whose procedure FOldWndProc was
  TWndMethod FOldWndProc;
};

// A file dialog relabelled through its link; TDialog is TOpenDialog or TSaveDialog.
template <class TDialog>
class TlxFileDialog : public TDialog {
 public:
  explicit TlxFileDialog(TComponent* owner) : TDialog(owner), FLink(*this) {}
  bool Execute() override;
  TlxCustomLang* lxLang() const { return FLink.Lang(); }
  void SetlxLang(TlxCustomLang* lang) { FLink.SetLang(lang); }
  TlxVistaDialogTimer* DialogTimer() const { return FLink.DialogTimer(); }

 protected:
  bool DoShow() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TlxFileDialogLink FLink;
};

extern template class TlxFileDialog<TOpenDialog>;
extern template class TlxFileDialog<TSaveDialog>;

class TlxOpenDialog : public TlxFileDialog<TOpenDialog> {
  KES_CLASS(TlxOpenDialog, TOpenDialog)

 public:
  using TlxFileDialog::TlxFileDialog;
};

class TlxSaveDialog : public TlxFileDialog<TSaveDialog> {
  KES_CLASS(TlxSaveDialog, TSaveDialog)

 public:
  using TlxFileDialog::TlxFileDialog;
};

// ---- the folder browser ----

enum TBIFlag : uint8_t {
  BrowseForComputer,
  BrowseForPrinter,
  BrowseIncludeFiles,
  BrowseIncludeURLs,
  DontGoBelowDomain,
  EditBox,
  NewDialogStyle,
  ReturnFSAncestors,
  ReturnOnlyFSDirs,
  Shareable,
  StatusText,
  Validate
};
KES_ENUM(TBIFlag, u"BrowseForComputer", u"BrowseForPrinter", u"BrowseIncludeFiles", u"BrowseIncludeURLs",
         u"DontGoBelowDomain", u"EditBox", u"NewDialogStyle", u"ReturnFSAncestors", u"ReturnOnlyFSDirs", u"Shareable",
         u"StatusText", u"Validate")
using TBIFlags = Set<TBIFlag, uint16_t>;

enum TCSIDL : uint8_t {
  csAdminTools,
  csAltStartUp,
  csAppData,
  csBitBucket,
  csCommon_AdminTools,
  csCommon_AppData,
  csCommon_DesktopDirectory,
  csCommon_Documents,
  csCommon_Favorites,
  csCommon_Programs,
  csCommon_StartMenu,
  csCommon_Startup,
  csCommon_Templates,
  csControls,
  csCookies,
  csDesktop,
  csDesktopDirectory,
  csDrives,
  csFavories,
  csFonts,
  csHistory,
  csInternet,
  csInernet_Cashe,
  csLocal_AppData,
  csMyMusic,
  csMyPictures,
  csNetHood,
  csNetwork,
  csPersonal,
  csPrinters,
  csPrintHood,
  csProfile,
  csProgram_Files,
  csProgram_Files_Common,
  csPrograms,
  csRecent,
  csSendTo,
  csStartMenu,
  csStartUp,
  csSystemDir,
  csTemplates,
  csWindowsDir
};
KES_ENUM(TCSIDL, u"csAdminTools", u"csAltStartUp", u"csAppData", u"csBitBucket", u"csCommon_AdminTools",
         u"csCommon_AppData", u"csCommon_DesktopDirectory", u"csCommon_Documents", u"csCommon_Favorites",
         u"csCommon_Programs", u"csCommon_StartMenu", u"csCommon_Startup", u"csCommon_Templates", u"csControls",
         u"csCookies", u"csDesktop", u"csDesktopDirectory", u"csDrives", u"csFavories", u"csFonts", u"csHistory",
         u"csInternet", u"csInernet_Cashe", u"csLocal_AppData", u"csMyMusic", u"csMyPictures", u"csNetHood",
         u"csNetwork", u"csPersonal", u"csPrinters", u"csPrintHood", u"csProfile", u"csProgram_Files",
         u"csProgram_Files_Common", u"csPrograms", u"csRecent", u"csSendTo", u"csStartMenu", u"csStartUp",
         u"csSystemDir", u"csTemplates", u"csWindowsDir")
// The shell's special-folder identifier a value stands for.
int CSIDLOf(TCSIDL folder);

using TSelectionChangedEvent = std::function<void(TComponent* sender, const String& path, LPCITEMIDLIST pidl)>;
using TValidateFailedEvent = std::function<void(TComponent* sender, const String& path)>;

class TlxBrowseForFolder : public TComponent {
  KES_CLASS(TlxBrowseForFolder, TComponent)

 public:
  explicit TlxBrowseForFolder(TComponent* owner);
  ~TlxBrowseForFolder() override;
  // True when a folder was chosen.
  bool Execute();

  bool CanCreateSpecialFolder = false;
  String DialogCaption;
  TBIFlags Flags{ReturnFSAncestors, ReturnOnlyFSDirs};
  TCSIDL RootFolder = csDesktop;
  String Title;
  TNotifyEvent OnShow;
  TSelectionChangedEvent OnSelectionChanged;
  TValidateFailedEvent OnValidateFailed;

  TlxCustomLang* lxLang() const { return FLxLang; }
  void SetlxLang(TlxCustomLang* lang);
  const String& SelectedDir() const { return FSelectedDir; }
  void SetSelectedDir(const String& dir);
  // Owned: freed on the next assignment and with the component.
  LPCITEMIDLIST SelectedPIDL() const { return FSelectedPIDL; }
  void SetSelectedPIDL(LPITEMIDLIST pidl);
  // These reach the dialog only while it shows.
  void SetOKEnable(bool enable);
  void SetStatusText(const String& text);

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  int BrowseCallback(HWND window, UINT message, LPARAM param);
  void InitializeDialog();
  void SelectionChanged(LPCITEMIDLIST pidl);
  void ValidateFailed(const String& text);
  static LPITEMIDLIST PathToPIDL(const String& path);
  UINT BrowseFlags() const;

  TlxCustomLang* FLxLang = nullptr;
  String FSelectedDir;
  LPITEMIDLIST FSelectedPIDL = nullptr;
  HWND FDialogWindow = nullptr;
};
