#pragma once
// The open and save dialogs: forms of the class library (non-native), so a
// program can retitle their labels and buttons by control ID before and
// while they show (DoShow, OnShow, SetDlgItemText, CDM_SETCONTROLTEXT), and
// tests can drive them like any other form.
#include <cstdint>
#include <memory>

#include "platform/classes/StringLists.h"
#include "platform/vcl/dialogs/Dialogs.h"

// Control IDs of the file dialogs, as the platform's own dialogs number them.
constexpr int chx1 = 1040;  // read-only check box (not shown)
constexpr int pshHelp = 1038;
constexpr int stc2 = 1089;  // "Files of type:"
constexpr int stc3 = 1090;  // "File name:"
constexpr int stc4 = 1091;  // "Look in:" / "Save in:"
constexpr int lst1 = 1120;  // the folder's items
constexpr int cmb1 = 1136;  // the file types
constexpr int cmb2 = 1137;  // the folder and its parents
constexpr int edt1 = 1152;  // the file name

enum TOpenOption : uint8_t {
  ofReadOnly,
  ofOverwritePrompt,
  ofHideReadOnly,
  ofNoChangeDir,
  ofShowHelp,
  ofNoValidate,
  ofAllowMultiSelect,
  ofExtensionDifferent,
  ofPathMustExist,
  ofFileMustExist,
  ofCreatePrompt,
  ofShareAware,
  ofNoReadOnlyReturn,
  ofNoTestFileCreate,
  ofNoNetworkButton,
  ofNoLongNames,
  ofOldStyleDialog,
  ofNoDereferenceLinks,
  ofEnableIncludeNotify,
  ofEnableSizing,
  ofDontAddToRecent,
  ofForceShowHidden
};
KES_ENUM(TOpenOption, u"ofReadOnly", u"ofOverwritePrompt", u"ofHideReadOnly", u"ofNoChangeDir", u"ofShowHelp",
         u"ofNoValidate", u"ofAllowMultiSelect", u"ofExtensionDifferent", u"ofPathMustExist", u"ofFileMustExist",
         u"ofCreatePrompt", u"ofShareAware", u"ofNoReadOnlyReturn", u"ofNoTestFileCreate", u"ofNoNetworkButton",
         u"ofNoLongNames", u"ofOldStyleDialog", u"ofNoDereferenceLinks", u"ofEnableIncludeNotify", u"ofEnableSizing",
         u"ofDontAddToRecent", u"ofForceShowHidden")
using TOpenOptions = Set<TOpenOption, uint32_t>;

class TFileDialogForm;

class TCommonDialog : public TComponent {
  KES_CLASS(TCommonDialog, TComponent)

 public:
  explicit TCommonDialog(TComponent* owner) : TComponent(owner) {}
  virtual bool Execute() { return false; }
  // The running dialog's window; nullptr while it does not show.
  HWND Handle() const { return FHandle; }

  TNotifyEvent OnShow;
  TNotifyEvent OnClose;

 protected:
  // Called once the dialog window exists and shows; relabelling belongs here. Each tells
  // whether the dialog lives after its handler.
  virtual bool DoShow();
  virtual bool DoClose();
  HWND FHandle = nullptr;
};

class TOpenDialog : public TCommonDialog {
  KES_CLASS(TOpenDialog, TCommonDialog)

 public:
  explicit TOpenDialog(TComponent* owner);
  ~TOpenDialog() override;

  // True when a file was chosen: FileName (and Files) hold full paths.
  bool Execute() override;

  const String& DefaultExt() const { return FDefaultExt; }
  void SetDefaultExt(const String& value) { FDefaultExt = value; }
  const String& FileName() const { return FFileName; }
  void SetFileName(const String& value) { FFileName = value; }
  TStrings* Files() const { return FFiles.get(); }
  // "Description|*.a;*.b|Description|mask|..."
  const String& Filter() const { return FFilter; }
  void SetFilter(const String& value) { FFilter = value; }
  // 1-based, as the chosen line of Filter.
  int FilterIndex() const { return FFilterIndex; }
  void SetFilterIndex(int value) { FFilterIndex = value; }
  const String& InitialDir() const { return FInitialDir; }
  void SetInitialDir(const String& value) { FInitialDir = value; }
  TOpenOptions Options() const { return FOptions; }
  void SetOptions(TOpenOptions value) { FOptions = value; }
  const String& Title() const { return FTitle; }
  void SetTitle(const String& value) { FTitle = value; }
  virtual bool IsSaveDialog() const { return false; }

 private:
  friend class TFileDialogForm;
  String FDefaultExt;
  String FFileName;
  std::unique_ptr<TStringList> FFiles;
  String FFilter;
  int FFilterIndex = 1;
  String FInitialDir;
  TOpenOptions FOptions{ofHideReadOnly, ofEnableSizing};
  String FTitle;
};

class TSaveDialog : public TOpenDialog {
  KES_CLASS(TSaveDialog, TOpenDialog)

 public:
  explicit TSaveDialog(TComponent* owner) : TOpenDialog(owner) {}
  bool IsSaveDialog() const override { return true; }
};

void RegisterDialogClasses();
