// The disc-tree editor: one folder of the engine project in FileList, navigation, adding
// from the PC by dragging, new folder, delete, rename, select all and clearing.
#include <algorithm>
#include <chrono>

#include "app/ServedLook.h"
#include "app/SizeTexts.h"
#include "app/Unit1.h"
#include "app/WindowParts.h"
#include "controls/ShellControls.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/Guard.h"
#include "platform/shell/FileInfo.h"
#include "platform/shell/FileSystem.h"
#include "platform/vcl/comctrls/ComCtrlsListView.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "platform/vcl/menus/Menus.h"

namespace {

constexpr int kFolderImage = 0;
constexpr int kFileImage = 1;
constexpr intptr_t kParentRowData = -1;
constexpr int kOriginColumn = 2;
constexpr std::chrono::milliseconds kSourceLookBound(200);
const String kParentRow = u"..";

String EntryDate(const TFileEntry& entry) { return FormatDateTime(u"dd.mm.yyyy hh:mm:ss", entry.DateTime); }

int AddIcon(TImageList& images, HICON handle) {
  TIcon icon;
  icon.SetHandle(handle);
  return images.AddIcon(&icon);
}

}  // namespace

// The shell's small icon of a path, or of a name with the given attributes when it need not exist.
int AddShellIcon(TImageList& images, const String& path, DWORD attributes, UINT extraFlags) {
  SHFILEINFO info;
  if (!SHGetFileInfo(path, attributes, &info, SHGFI_ICON | SHGFI_SMALLICON | extraFlags) || !info.hIcon) return -1;
  return AddIcon(images, info.hIcon);
}

void TFrmMain::PrepareImages() {
  if (Images->Count() > 0) return;
  AddShellIcon(*Images, u"folder", FILE_ATTRIBUTE_DIRECTORY, SHGFI_USEFILEATTRIBUTES);
  AddShellIcon(*Images, u"file", FILE_ATTRIBUTE_NORMAL, SHGFI_USEFILEATTRIBUTES);
}

// The shell's icon of the source's type, asked of a name with the same extension so that the
// shell looks at no file: sources are looked at off the window's thread only. A name without an
// extension gets the plain file image.
int TFrmMain::FileIconIndex(const String& origin) {
  const String extension = ExtractFileExt(ExtractFileName(origin));
  if (extension.size() < 2) return kFileImage;
  const String typed = u"source" + extension;
  // One image per icon of the system list, so the list does not grow with every refresh.
  SHFILEINFO info;
  if (!SHGetFileInfo(typed, FILE_ATTRIBUTE_NORMAL, &info,
                     SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES))
    return kFileImage;
  if (auto known = FIconImages.find(info.iIcon); known != FIconImages.end()) return known->second;
  const int index = AddShellIcon(*Images, typed, FILE_ATTRIBUTE_NORMAL, SHGFI_USEFILEATTRIBUTES);
  if (index < 0) return kFileImage;
  FIconImages[info.iIcon] = index;
  return index;
}

// Each file row as far as its source is known to exist; one not known (yet) is a plain file.
void TFrmMain::ShowSourceIcons() {
  for (int i = 0; i < FileList->Items()->Count(); ++i) {
    TListItem* row = FileList->Items()->Item(i);
    if (IsFolderRow(row)) continue;
    const String origin = row->SubItems()->Strings(kOriginColumn);
    const bool exists = !origin.empty() && FSourceLooks->Exists(origin).value_or(false);
    const int image = exists ? FileIconIndex(origin) : kFileImage;
    if (row->ImageIndex() != image) row->SetImageIndex(image);
  }
}

bool TFrmMain::IsFolderRow(const TListItem* row) const { return row && row->ImageIndex() == kFolderImage; }

void TFrmMain::AddFileRow(const TFileEntry& entry, int32_t index) {
  TListItem* row = FileList->Items()->Add();
  row->SetCaption(entry.FileName);
  row->SetData(reinterpret_cast<void*>(static_cast<intptr_t>(index)));
  const bool folder = entry.Attrib.Contains(ftDirectory);
  if (folder) row->SubItems()->Add(Text(u"IDS_19"));
  else row->SubItems()->Add(FOperationWhat == 8 ? FormatPlayTime(entry.FileSize) : FormatByteSize(entry.FileSize));
  row->SubItems()->Add(EntryDate(entry));
  row->SubItems()->Add(entry.FileOrigin);
  row->SetImageIndex(folder ? kFolderImage : kFileImage);
}

// The sources of the folder's files, looked at again: a folder of them on a share that stopped
// answering is waited for once, briefly, and its rows show what was known before.
void TFrmMain::LookAtSources(const std::vector<String>& origins) {
  if (!FSourceLooks) FSourceLooks = std::make_shared<TSourceLooks>([this] { ShowSourceIcons(); });
  FSourceLooks->Ask(origins, kSourceLookBound);
}

void TFrmMain::UpdateFileList() {
  PrepareImages();
  Burner->SetDiskSession(0);
  Burner->LoadDirectory(CurrentDiscDir);
  FileList->Items()->BeginUpdate();
  FileList->Items()->Clear();
  if (CurrentDiscDir != u"\\") {
    TListItem* parent = FileList->Items()->Add();
    parent->SetCaption(kParentRow);
    parent->SetData(reinterpret_cast<void*>(kParentRowData));
    parent->SetImageIndex(kFolderImage);
    parent->SubItems()->Add(Text(u"IDS_19"));
  }
  std::vector<String> origins;
  for (bool folders : {true, false})
    for (int32_t i = 1; i <= Burner->DirectoryCount(); ++i) {
      const TFileEntry entry = Burner->GetDirectoryContents(i);
      if (entry.Attrib.Contains(ftDirectory) != folders) continue;
      AddFileRow(entry, i);
      if (!folders && !entry.FileOrigin.empty()) origins.push_back(entry.FileOrigin);
    }
  LookAtSources(origins);
  ShowSourceIcons();
  FileList->Items()->EndUpdate();
}

void TFrmMain::FileListDblClick(TPersistent*) {
  TListItem* row = FileList->Selected();
  if (!IsFolderRow(row)) return;
  if (row->Caption() == kParentRow && reinterpret_cast<intptr_t>(row->Data()) == kParentRowData) {
    const String trimmed = CurrentDiscDir.substr(0, CurrentDiscDir.size() - 1);
    CurrentDiscDir = trimmed.substr(0, trimmed.rfind(u'\\') + 1);
  } else {
    CurrentDiscDir += row->Caption() + u"\\";
  }
  UpdateFileList();
}

void TFrmMain::FileListKeyPress(TPersistent* sender, WideChar& key) {
  if (key == u'\r') FileListDblClick(sender);
}

void TFrmMain::FileListColumnClick(TPersistent*, TListColumn*) {}

void TFrmMain::FileListDragOver(TPersistent*, TPersistent* source, int, int, TDragState, bool& accept) {
  // One add at a time: a second drop waits until the first is in.
  accept = !Adding() && (source == lbDir || source == lbFiles);
}

void TFrmMain::FileListDragDrop(TPersistent*, TPersistent* source, int, int) {
  if (Adding()) return;
  if (source == lbFiles) {
    if (!DropShellItems()) return;
  } else if (Burner->LastError() != 0 && !ShowError()) {
    return;
  }
  UpdateFileList();
  UpdateSizeBar();
}

// Each selected item is added by its own path, off the window's thread; every failure is
// reported afterwards.
bool TFrmMain::DropShellItems() {
  const TGuard<TFrmMain> self(this);
  const std::vector<String> paths = SelectedShellPaths();
  std::vector<TFailedAdd> failed;
  RunAdd([&](TBackgroundAdd& add) { AddShellItems(paths, failed, add); });
  if (!self) return false;
  std::vector<String> failures;
  for (const TFailedAdd& failure : failed)
    failures.push_back(ExtractFileName(failure.Path) + u": " + ErrorText(failure.Code));
  // The engine's message alone names nothing: the item goes with it, by its path.
  if (failed.size() == 1) return ShowErrorText(ErrorText(failed.front().Code) + u"\r\n" + failed.front().Path);
  if (!failed.empty()) return ShowFailedAdds(failures);
  return true;
}

void TFrmMain::CreateFolder1Click(TPersistent*) {
  const String name = ShowInputBox(Text(u"IDS_57"), String());
  if (name.empty()) return;
  if (!Burner->CreateDir(name, CurrentDiscDir) && !ShowError()) return;
  UpdateFileList();
}

bool TFrmMain::DeleteRow(const TListItem* row) {
  if (FOperationWhat == 8) return Burner->RemoveFile(row->Caption(), CurrentDiscDir) || ShowError();
  const bool removed = IsFolderRow(row) ? Burner->RemoveDir(CurrentDiscDir + row->Caption())
                                        : Burner->RemoveFile(row->Caption(), CurrentDiscDir);
  if (!removed) return ShowError();
  if (IsFolderRow(row)) ForgetLeftOutUnder(CurrentDiscDir + row->Caption());
  return true;
}

bool TFrmMain::HasSelectedRow() const {
  for (int i = 0; i < FileList->Items()->Count(); ++i) {
    const TListItem* row = FileList->Items()->Item(i);
    if (row->Selected() && reinterpret_cast<intptr_t>(row->Data()) != kParentRowData) return true;
  }
  return false;
}

// The context menu offers Delete and Rename only over a selected row; once it closes their
// short cuts (Del, F2) act again on whatever is selected then.
void TFrmMain::BindDiscListMenu() {
  auto* menu = WindowPart<TPopupMenu>(*this, u"PopupMenuFileList");
  TMenuItem* const rowCommands[] = {WindowPart<TMenuItem>(*this, u"Deleteselected1"),
                                    WindowPart<TMenuItem>(*this, u"RenameSelected1")};
  menu->OnPopup = [this, rowCommands](TPersistent*) {
    for (TMenuItem* item : rowCommands) item->SetEnabled(HasSelectedRow());
  };
  menu->OnClose = [rowCommands](TPersistent*) {
    for (TMenuItem* item : rowCommands) item->SetEnabled(true);
  };
}

void TFrmMain::Deleteselected1Click(TPersistent*) {
  if (FileList->SelCount() == 0) return;
  std::vector<const TListItem*> rows;
  for (int i = 0; i < FileList->Items()->Count(); ++i) {
    const TListItem* row = FileList->Items()->Item(i);
    // The ".." row stands for the parent folder, which is not part of this folder.
    if (row->Selected() && reinterpret_cast<intptr_t>(row->Data()) != kParentRowData) rows.push_back(row);
  }
  if (FOperationWhat == 8) std::reverse(rows.begin(), rows.end());
  for (const TListItem* row : rows)
    if (!DeleteRow(row)) return;
  UpdateFileList();
  UpdateSizeBar();
}

void TFrmMain::RenameSelected1Click(TPersistent*) {
  const TListItem* row = FileList->Selected();
  if (!row || reinterpret_cast<intptr_t>(row->Data()) == kParentRowData) return;
  const String oldName = row->Caption();
  const bool folder = IsFolderRow(row);
  const String newName = ShowInputBox(Text(u"IDS_58"), oldName);
  if (newName == oldName) return;
  const String from = CurrentDiscDir + oldName, to = CurrentDiscDir + newName;
  const bool renamed = folder ? Burner->RenameDir(from, to) : Burner->RenameFile(from, to);
  if (!renamed && !ShowError()) return;
  if (renamed && folder) MoveLeftOut(from, to);
  UpdateFileList();
  // The row stays chosen under its name, so that Del or F2 next acts on it.
  if (TListItem* shown = FileList->FindCaption(0, renamed ? newName : oldName, false, true, false)) {
    FileList->SetSelected(shown);
    FileList->SetItemFocused(shown);
  }
}

void TFrmMain::SelectAll2Click(TPersistent*) { FileList->SelectAll(); }

void TFrmMain::SelectAll1Click(TPersistent*) { lbFiles->SelectAll(); }

void TFrmMain::lbFilesColumnClick(TPersistent*, TListColumn* column) {
  SortColumn = column ? column->Index() : 0;
  SortShellList();
}

void TFrmMain::FrameMainMenu1mnuClearProjectClick(TPersistent*) {
  if (JobHoldsWindow()) return;
  if (!Burner->ClearAll() && !ShowError()) return;
  FLeftOut.clear();
  CurrentDiscDir = u"\\";
  UpdateFileList();
  UpdateSizeBar();
}
