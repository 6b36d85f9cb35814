// Adding many files keeps the window answering: the engine takes them on a thread of their own
// while the window's loop runs and the status bar counts them. Until the add ends, nothing that
// would meet it in the engine can be started (a job, another add, another project, a drive),
// and a close request stops it first.
#include <utility>

#include "app/Unit1.h"
#include "app/UnitMainMenu.h"
#include "controls/VadMetroTile.h"
#include "controls/VadOfficeStatusBar.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/Guard.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/shell/FileSystem.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/win/MessageLoop.h"

std::vector<TControl*> TFrmMain::ControlsHeldDuringAdd() const {
  const TFrameMainMenu& menu = *FrameMainMenu1;
  return {btnNew,
          btnOpen,
          btnSave,
          btnBurn,
          btnSession,
          btnRefresh,
          cmbDrives,
          FileList,
          menu.mnuNew,
          menu.mnuOpen,
          menu.mnuSave,
          menu.mnuSaveAs,
          menu.mnuClearProject,
          menu.mnuCreateFolder,
          menu.mnuDeleteSelected,
          menu.mnuRenameSelected,
          menu.mnuDiskInformation,
          menu.mnuChooseRecorder};
}

// The add's loop may serve the freeing of this window: nothing of it is touched after that.
bool TFrmMain::RunAdd(const TBackgroundAdd::TWork& work) {
  const TGuard<TFrmMain> self(this);
  std::vector<std::pair<TControl*, bool>> held;
  for (TControl* control : ControlsHeldDuringAdd()) {
    held.emplace_back(control, control->Enabled());
    control->SetEnabled(false);
  }
  bool cancelled = false;
  FAddLeftOut.clear();
  FAddRenamed.clear();
  {
    TScopeExit release([&] {
      if (!self) return;
      for (const auto& [control, enabled] : held) control->SetEnabled(enabled);
      FAdd = nullptr;
    });
    TBackgroundAdd add(work);
    FAdd = &add;
    add.Wait([this, &self] {
      if (self) ShowAddProgress();
    });
    cancelled = add.Cancelled();
  }
  if (!self || !ShowAddWarnings()) return false;
  // The close asked for meanwhile comes once the caller has shown the add's outcome.
  if (FCloseAfterAdd) {
    FCloseAfterAdd = false;
    PostMessage(Handle(), WM_CLOSE, 0, 0);
  }
  return !cancelled;
}

void TFrmMain::ShowAddProgress() {
  if (!FAdd) return;
  const int64_t total = FAdd->Total();
  String text = Text(u"strsAddingFiles") + IntToStr(total > 0 ? FAdd->Counted() : FAdd->FilesAdded());
  if (total > 0) text += Text(u"strsAddingOf") + IntToStr(total);
  StatusBar->Panels()->Items(0)->SetText(text);
}

bool TFrmMain::StopAddToClose() {
  if (!FAdd) return false;
  FAdd->Cancel();
  FCloseAfterAdd = true;
  return true;
}

// Runs on the add's thread; a folder is one call of the engine, whose event counts its files.
void TFrmMain::AddShellItems(const std::vector<String>& paths, std::vector<TFailedAdd>& failed, TBackgroundAdd& add) {
  Burner->OnAddFile = [&add](TComponent*, const String&, const String&, const String&, const String&, double, double) {
    add.FileAdded();
  };
  TScopeExit stopCounting([this] { Burner->OnAddFile = nullptr; });
  for (const String& path : paths) {
    if (add.Cancelled()) return;
    const bool folder = (GetFileAttributes(path) & FILE_ATTRIBUTE_DIRECTORY) != 0 && DirectoryExists(path);
    // The engine's warnings of this folder's entries arrive while its call runs.
    FAddSource = ExcludeTrailingPathDelimiter(path);
    FAddDiscFolder = CurrentDiscDir;
    const bool added = folder
                           ? Burner->AddDir(path, CurrentDiscDir, u"*", TFileAttributes{ftAll}, true, spParentDirOnly)
                           : Burner->AddFile(path, CurrentDiscDir, ExtractFileName(path), false, spDontSavePath);
    if (!added) failed.push_back({path, Burner->LastError()});
  }
}
