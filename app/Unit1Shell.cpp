// The PC side of the editor: the folder tree lbDir and the folder it shows in lbFiles.
#include <algorithm>

#include "app/Unit1.h"
#include "controls/ShellControls.h"
#include "platform/vcl/comctrls/ComCtrls.h"

// A saved folder that has gone since leaves the tree where it is.
void TFrmMain::ShowShellFolder(const String& path) {
  try {
    lbDir->SetPath(path);
  } catch (const EInvalidPath&) {
  }
}

String TFrmMain::ShellFolder() const {
  TShellFolder* shown = lbFiles->RootFolder();
  return shown ? shown->PathName() : String();
}

std::vector<String> TFrmMain::SelectedShellPaths() const {
  std::vector<String> paths;
  for (int i = 0; i < lbFiles->Items()->Count(); ++i)
    if (lbFiles->Items()->Item(i)->Selected()) paths.push_back(lbFiles->GetFolder(i)->PathName());
  return paths;
}

// The items' own folder compares them by the chosen column, as the shell orders them.
void TFrmMain::SortShellList() {
  const LPARAM column = SortColumn;
  std::vector<std::unique_ptr<TShellFolder>>& folders = lbFiles->FolderList();
  std::stable_sort(folders.begin(), folders.end(), [column](const auto& a, const auto& b) {
    const HRESULT answer = a->ParentShellFolder()->CompareIDs(column, a->RelativeID(), b->RelativeID());
    return static_cast<int16_t>(answer & 0xFFFF) < 0;
  });
  lbFiles->Invalidate();
}
