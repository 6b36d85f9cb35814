// The project file: the disc tree written as sorted "DIR|" and "FILE|" lines and read back.
#include <cerrno>
#include <filesystem>

#include "app/ProjectFile.h"
#include "app/Unit1.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/Guard.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/dialogs/FileDialogs.h"
#include "platform/vcl/stdctrls/StdCtrls.h"

// Number of records whose source is gone. ReadIntoTree zeroes it before a run, NoteRefusedEntry
// raises it during the run, and TellTreeRead reports it afterwards.
int32_t MissingSourceCount = 0;

namespace {

int CountChar(const String& text, WideChar c) { return static_cast<int>(std::count(text.begin(), text.end(), c)); }

// Splits at every backslash and keeps empty parts, so the result has one part more than the path
// has backslashes: "a\b" gives "a" and "b", and an empty path gives one empty part.
// CreateDiscDirPath's indexing rests on this.
std::vector<String> PathComponents(const String& path) {
  std::vector<String> parts;
  size_t start = 0;
  for (size_t end = path.find(u'\\'); end != String::npos; end = path.find(u'\\', start)) {
    parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  parts.push_back(path.substr(start));
  return parts;
}

// The lines before the one a cut-off file ends in.
std::string CompleteLines(const std::string& bytes) { return EncodeProjectText(WholeProjectLines(bytes)); }

std::vector<String> ListLines(TListBox& list) {
  std::vector<String> lines;
  for (int i = 0; i < list.Items()->Count(); ++i) lines.push_back(list.Items()->Strings(i));
  return lines;
}

}  // namespace

// An error with a text of its own gets that text; a null key means there is none, and the error
// number is shown instead.
String TFrmMain::WriteFailureText(int error) const {
  const char16_t* cause = WriteFailureKey(error);
  return cause ? Text(cause) : Text(u"strsSaveErrorNumber") + IntToStr(error) + u".";
}

// The walk moves the engine from folder to folder, so the folder on show is remembered, loaded
// again at the end and its list redrawn. FUnsavableName is emptied first because the walk keeps
// only the first bad name it meets.
std::vector<TProjectLine> TFrmMain::TreeRecords() {
  const String kept = CurrentDiscDir;
  FUnsavableName.clear();
  CurrentDiscDir = u"\\";
  std::vector<TProjectLine> records;
  GatherTreeRecords(u"\\", records);
  CurrentDiscDir = kept;
  Burner->LoadDirectory(kept);
  UpdateFileList();
  return records;
}

// The lines pass through ListBoxSave, and the file is written in the order the box gives them
// back, not in the order of the walk. A bad name ends the save before the file is touched.
void TFrmMain::UlozProjekt(const String& soubor) {
  const std::vector<TProjectLine> records = TreeRecords();
  TStringList lines;
  for (const TProjectLine& record : records)
    lines.Add(record.Kind == plkDir ? DirLine(record.Path) : FileLine(record.Path, record.Name, record.SourcePath));
  ListBoxSave->Items()->Clear();
  ListBoxSave->Items()->AddStrings(lines);
  // A name with "|" or a line break would be read back as other fields or lines.
  if (!FUnsavableName.empty()) {
    ShowErrorText(Text(u"strsBadProjectName") + FUnsavableName);
    return;
  }
  // A save that fails stops what it was part of (a data type change keeps its tree in one).
  if (const int error = WriteProjectBytes(soubor, EncodeProjectText(ListLines(*ListBoxSave)))) {
    ShowErrorText(Text(u"strsProjectNotSaved") + soubor + u"\r\n" + WriteFailureText(error) + u"\r\n" +
                  Text(u"strsProjectKept"));
    // The user has already been told, so this raises the silent exception: the callers' remaining
    // steps are dropped without a second message.
    Abort();
  }
}

// Adds the records of one folder, then those of its subfolders. Subfolders are only noted inside
// the loop and entered after it, because the recursive call loads another directory and the loop's
// index would then read the wrong listing.
void TFrmMain::GatherTreeRecords(const String& folder, std::vector<TProjectLine>& records) {
  Burner->LoadDirectory(folder);
  std::vector<String> folders;
  for (int32_t i = 1; i <= Burner->DirectoryCount(); ++i) {
    const TFileEntry entry = Burner->GetDirectoryContents(i);
    for (const String& name : {entry.FileName, entry.FileOrigin})
      if (FUnsavableName.empty() && BreaksProjectLine(name)) FUnsavableName = name;
    // An entry with a source path is a file; one without is taken as a folder. A file record's
    // Path is its disc folder with the leading backslash, while a folder record's Path has none.
    if (!entry.FileOrigin.empty()) {
      records.push_back({plkFile, folder, entry.FileName, entry.FileOrigin});
      continue;
    }
    const String discFolder = folder == u"\\" ? u"\\" + entry.FileName : folder + u"\\" + entry.FileName;
    // In the root, "\" + "\" + "Music" loses its first character and then the backslash still
    // left, giving "Music". Inside "\Music", the entry "Live" gives "Music\Live" after the first
    // cut alone.
    String relative = (folder + u"\\" + entry.FileName).substr(1);
    if (relative.starts_with(u"\\")) relative.erase(0, 1);
    records.push_back({plkDir, relative, {}, {}});
    folders.push_back(discFolder);
  }
  for (const String& inner : folders) GatherTreeRecords(inner, records);
}

// Makes each level in turn. "Music\Live\Old" creates Music in "\", Live in "\Music" and Old in
// "\Music\Live". CreateDir's result is not looked at, so levels made for an earlier record are
// simply asked for again.
void TFrmMain::CreateDiscDirPath(const String& relative) {
  const std::vector<String> parts = PathComponents(relative);
  String prefix;
  for (int i = 0; i <= CountChar(relative, u'\\'); ++i) {
    if (i == 0) {
      Burner->CreateDir(parts[0], u"\\");
      continue;
    }
    prefix += u"\\" + parts[static_cast<size_t>(i - 1)];
    Burner->CreateDir(parts[static_cast<size_t>(i)], prefix);
  }
}

// Runs on the add's thread. A source that is gone is counted; one that is there but cannot be
// taken (a folder, a pipe, a socket) is named with its cause, as an add names what it leaves out.
void TFrmMain::NoteRefusedEntry(const TProjectLine& parsed) {
  std::error_code error;
  // The overload with an error code reports failure through the type instead of throwing; a status
  // of none is counted with the missing sources.
  const std::filesystem::file_type type = std::filesystem::status(StringToFileName(parsed.SourcePath), error).type();
  String cause;
  switch (type) {
    case std::filesystem::file_type::none:
    case std::filesystem::file_type::not_found: ++MissingSourceCount; return;
    case std::filesystem::file_type::directory: cause = Text(u"strsProjectEntryIsFolder"); break;
    case std::filesystem::file_type::regular:
      // The file is there, so the cause is the engine's last error, read straight after the
      // AddFile that failed. Closing dots and spaces are cut so that the colon joins cleanly:
      // "Access denied." becomes "Access denied: ".
      cause = ErrorText(Burner->LastError());
      while (!cause.empty() && (cause.back() == u'.' || cause.back() == u' ')) cause.pop_back();
      cause += u": ";
      break;
    default: cause = Text(u"strsLeftOutNotFile"); break;
  }
  FAddLeftOut.push_back(cause + parsed.SourcePath);
  // The same message is kept a second time together with the disc folder the file was meant for.
  FLeftOut.push_back({parsed.Path, FAddLeftOut.back()});
}

// True means that a file went in, and the callers count it as added. Folders, refused files and
// unusable lines all give false; of these lines, only plkShort ones are counted in skipped.
bool TFrmMain::ReadProjectRecord(const TProjectLine& parsed, int32_t& skipped) {
  switch (parsed.Kind) {
    case plkDir: CreateDiscDirPath(parsed.Path); break;
    case plkFile:
      if (Burner->AddFile(parsed.SourcePath, parsed.Path, parsed.Name, false, spDontSavePath)) return true;
      NoteRefusedEntry(parsed);
      break;
    case plkShort: ++skipped; break;
    case plkOther: break;
  }
  return false;
}

// A file that cannot be read is named in the program's language and the tree stays as it is.
bool TFrmMain::ReadProjectFile(const String& soubor, std::string& bytes) {
  try {
    bytes = ReadProjectBytes(soubor);
    return true;
  } catch (const EStreamError&) {
    // The extra line appears only if the file does not exist; after other read failures the box
    // names the path alone.
    const String reason = FileExists(soubor) ? String() : u"\r\n" + Text(u"strsNoSuchFile");
    ShowBox(Text(u"strsProjectNotOpened") + soubor + reason, MB_OK | MB_ICONERROR);
    return false;
  }
}

// Runs on the add's thread: the lines in the order the project's sorted list box gives them,
// so that every folder is made before its files go in.
void TFrmMain::ReadProjectLines(const std::string& bytes, int32_t& skipped, TBackgroundAdd& add) {
  TStringList read;
  for (const String& line : DecodeProjectText(bytes)) read.Add(line);
  TStringList sorted;
  // Sorting puts "DIR|" before "FILE|", and a folder's path before the longer paths that begin
  // with it.
  sorted.SetSorted(true);
  sorted.AddStrings(read);
  add.SetTotal(sorted.Count());
  for (int i = 0; i < sorted.Count() && !add.Cancelled(); ++i) {
    if (ReadProjectRecord(ParseProjectLine(sorted.Strings(i)), skipped)) add.FileAdded();
    // Lines that add nothing are counted too, so progress can reach the total.
    add.Count();
  }
}

bool TFrmMain::ReadIntoTree(const TBackgroundAdd::TWork& work) {
  MissingSourceCount = 0;
  CurrentDiscDir = u"\\";
  Burner->LoadDirectory(u"\\");
  ListBoxSave->Items()->Clear();
  const TGuard<TFrmMain> self(this);
  const bool whole = RunAdd(work);
  // The window may be freed during the run, so the guard is tested before any member is used
  // again.
  if (!self) return false;
  CurrentDiscDir = u"\\";
  Burner->LoadDirectory(u"\\");
  UpdateFileList();
  UpdateSizeBar();
  return whole;
}

void TFrmMain::TellTreeRead(int32_t skipped) {
  // The boxes come one after the other: if the first is not answered with true, the second is left
  // out.
  if (MissingSourceCount > 0 && !ShowBox(Text(u"IDS_87") + IntToStr(MissingSourceCount) + Text(u"IDS_88"))) return;
  if (skipped > 0) ShowBox(Text(u"strsSkippedLines") + IntToStr(skipped));
}

void TFrmMain::OtevriProjekt(const String& soubor) {
  std::string bytes;
  if (!ReadProjectFile(soubor, bytes)) return;
  const bool cut = ProjectTextIsCut(bytes);
  if (cut) bytes = CompleteLines(bytes);
  int32_t skipped = 0;
  const TGuard<TFrmMain> self(this);
  // The work holds bytes and skipped by reference, so both have to outlive the run.
  const bool whole = ReadIntoTree([&](TBackgroundAdd& add) { ReadProjectLines(bytes, skipped, add); });
  if (!self) return;
  // The warning about a cut file does not depend on whole, so it also appears after a run that did
  // not finish.
  if (cut &&
      !ShowBox(Text(u"strsProjectCut") + soubor + u"\r\n" + Text(u"strsCompleteLinesRead"), MB_OK | MB_ICONWARNING))
    return;
  if (whole) TellTreeRead(skipped);
}

// Replays records from memory without sorting them. That works because GatherTreeRecords puts a
// folder's record before the records of what lies inside it.
void TFrmMain::RestoreTree(const std::vector<TProjectLine>& records) {
  int32_t skipped = 0;
  const TGuard<TFrmMain> self(this);
  const bool whole = ReadIntoTree([&](TBackgroundAdd& add) {
    add.SetTotal(static_cast<int64_t>(records.size()));
    for (size_t i = 0; i < records.size() && !add.Cancelled(); ++i) {
      if (ReadProjectRecord(records[i], skipped)) add.FileAdded();
      add.Count();
    }
  });
  if (whole && self) TellTreeRead(skipped);
}

void TFrmMain::KeepingTree(const std::function<void()>& change) {
  // The records are taken before the change runs, since RestoreTree has only them to rebuild from.
  const std::vector<TProjectLine> records = TreeRecords();
  // The change's error box may serve the freeing of this window.
  const TGuard<TFrmMain> self(this);
  change();
  if (self) RestoreTree(records);
}

void TFrmMain::ShowProjectAgain() {
  UpdateFileList();
  UpdateSizeBar();
  cmbDrivesChange(nullptr);
}

void TFrmMain::FrameMainMenu1btnSaveClick(TPersistent*) {
  if (ExecuteFileDialog(*SaveDialog, u"project")) UlozProjekt(SaveDialog->FileName());
}

void TFrmMain::FrameMainMenu1mnuSaveAsClick(TPersistent* sender) { FrameMainMenu1btnSaveClick(sender); }

void TFrmMain::FrameMainMenu1mnuOpenClick(TPersistent*) {
  // Opening replaces the tree, so it is refused before the dialog appears while a job holds the
  // window.
  if (JobHoldsWindow()) return;
  if (ExecuteFileDialog(*OpenDialog, u"project")) OtevriProjekt(OpenDialog->FileName());
}
