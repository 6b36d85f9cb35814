// The PC side of the editor: the folder shown in lbDir and its folders and files in lbFiles.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/SizeTexts.h"
#include "app/Unit1.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/comctrls/ComCtrls.h"

namespace {

namespace fs = std::filesystem;

struct TShellEntry {
  String Name;
  bool Folder;
  int64_t Size;
};

std::vector<TShellEntry> FolderEntries(const String& path) {
  std::vector<TShellEntry> entries;
  std::error_code error;
  for (const fs::directory_entry& item : fs::directory_iterator(StringToUtf8(path), error)) {
    const bool folder = item.is_directory(error);
    const int64_t size = folder ? 0 : static_cast<int64_t>(item.file_size(error));
    entries.push_back({Utf8ToString(item.path().filename().string()), folder, error ? 0 : size});
  }
  std::sort(entries.begin(), entries.end(), [](const TShellEntry& a, const TShellEntry& b) {
    return a.Folder != b.Folder ? a.Folder : a.Name < b.Name;
  });
  return entries;
}

}  // namespace

void TFrmMain::ShowShellFolder(const String& path) {
  if (!fs::is_directory(StringToUtf8(path))) return;
  FShellFolder = path;
  lbDir->Items()->Clear();
  lbDir->Items()->AddChild(nullptr, path);
  lbFiles->Items()->BeginUpdate();
  lbFiles->Items()->Clear();
  for (const TShellEntry& entry : FolderEntries(path)) {
    TListItem* item = lbFiles->Items()->Add();
    item->SetCaption(entry.Name);
    item->SubItems()->Add(entry.Folder ? String() : FormatByteSize(entry.Size));
    item->SetImageIndex(entry.Folder ? 0 : 1);
  }
  lbFiles->Items()->EndUpdate();
  SortShellList();
}

std::vector<String> TFrmMain::SelectedShellPaths() const {
  std::vector<String> paths;
  for (int i = 0; i < lbFiles->Items()->Count(); ++i)
    if (TListItem* item = lbFiles->Items()->Item(i); item->Selected())
      paths.push_back(Utf8ToString((fs::path(StringToUtf8(FShellFolder)) / StringToUtf8(item->Caption())).string()));
  return paths;
}

void TFrmMain::SortShellList() {
  const int column = SortColumn;
  lbFiles->CustomSort(
      [column](TListItem* a, TListItem* b, intptr_t) {
        const bool aFolder = a->ImageIndex() == 0, bFolder = b->ImageIndex() == 0;
        if (aFolder != bFolder) return aFolder ? -1 : 1;
        if (column > 0 && column <= a->SubItems()->Count() && column <= b->SubItems()->Count()) {
          const int byColumn = a->SubItems()->Strings(column - 1).compare(b->SubItems()->Strings(column - 1));
          if (byColumn != 0) return byColumn;
        }
        return a->Caption().compare(b->Caption());
      },
      0);
}

void TFrmMain::lbFilesMouseDown(TPersistent*, TMouseButton Button, TShiftState, int X, int Y) {
  if (Button == mbLeft && lbFiles->GetItemAt(X, Y)) lbFiles->BeginDrag(false);
}
