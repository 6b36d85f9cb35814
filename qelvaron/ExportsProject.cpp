// The current project and the edits of its disc tree.
#include "qelvaron/ExportSupport.h"
#include "qelvaron/ProjectSize.h"
#include "qelvaron/SourceWait.h"

using namespace qel;
namespace rec = engine_records;

namespace {

// Reads a text pointer stored inside a record and copies the text out. The record and the text it
// points to need to stay valid only until the export returns.
std::u16string TextAt(const uint8_t* record, rec::TRecordField field) {
  return TextOf(rec::GetPtr<const char16_t>(record, field));
}

// Runs a tree edit; edits need a project and void a prepared layout. A source an earlier job
// named is forgotten: an edit's caller knows the path it gave.
template <typename Edit>
int32_t EditTree(Edit edit) {
  // Done before the project is looked for, so the old detail is gone even when the edit is refused
  // with cdNoProject.
  SetCodeDetail(cdInvalidSourcePath, u"");
  return WithEngine([&](Engine& engine) {
    if (!engine.Project().Tree) return cdNoProject;
    // The layout is dropped before the edit runs and whether or not it succeeds; a failed edit
    // also means preparing again.
    engine.Project().Unprepare();
    return edit(*engine.Project().Tree);
  });
}

// A null date gives all zero bytes, so SetFileTimes can be called with some of its three dates
// left out. A date that is given must have the full number of bytes.
EngineDateBytes DateAt(const uint8_t* date) {
  EngineDateBytes bytes{};
  if (date != nullptr) std::copy(date, date + bytes.size(), bytes.begin());
  return bytes;
}

}  // namespace

QEL_EXPORT int32_t CreateProject(int32_t type, int32_t sessionToContinue) {
  QEL_JOURNAL("CreateProject", type, sessionToContinue);
  // The type must lie from ptAudio up to, but not including, ptNone: ptNone is what GetProjectType
  // answers without a project and can't be created. For the session, -1 is the lowest value taken.
  if (type < ptAudio || type >= ptNone || sessionToContinue < -1) return cdBadParameter;
  return WithEngine([&](Engine& engine) {
    // A running job may still be using the project, so it is neither replaced here nor dropped in
    // DeleteProject until the job is over.
    if (engine.Jobs().Busy()) return cdBusy;
    engine.NewProject(static_cast<ProjectType>(type), sessionToContinue);
    return cdOk;
  });
}

QEL_EXPORT int32_t DeleteProject() {
  QEL_JOURNAL("DeleteProject");
  return WithEngine([](Engine& engine) {
    if (engine.Jobs().Busy()) return cdBusy;
    engine.Project().Drop();
    return cdOk;
  });
}

// Having no project is a normal answer here, ptNone with cdOk, where the edits would return
// cdNoProject.
QEL_EXPORT int32_t GetProjectType(int32_t* type) {
  QEL_JOURNAL("GetProjectType", static_cast<const void*>(type));
  if (type == nullptr) return cdBadParameter;
  return WithEngine([&](Engine& engine) {
    *type = engine.Project().Tree ? engine.Project().Tree->Type() : ptNone;
    return cdOk;
  });
}

QEL_EXPORT int32_t CreateDir(const uint8_t* record) {
  QEL_JOURNAL("CreateDir", RecordArg{record, rec::create_dir_rec::Size});
  if (record == nullptr) return cdBadParameter;
  return EditTree([&](Project& project) {
    return project.CreateDir(TextAt(record, rec::create_dir_rec::Name),
                             TextAt(record, rec::create_dir_rec::Destination));
  });
}

QEL_EXPORT int32_t RemoveDir(const uint8_t* record) {
  QEL_JOURNAL("RemoveDir", RecordArg{record, rec::remove_dir_rec::Size});
  if (record == nullptr) return cdBadParameter;
  return EditTree(
      [&](Project& project) { return project.RemoveDir(TextAt(record, rec::remove_dir_rec::Destination)); });
}

QEL_EXPORT int32_t RemoveFile(const uint8_t* record) {
  QEL_JOURNAL("RemoveFile", RecordArg{record, rec::remove_file_rec::Size});
  if (record == nullptr) return cdBadParameter;
  return EditTree([&](Project& project) {
    return project.RemoveFile(TextAt(record, rec::remove_file_rec::Name),
                              TextAt(record, rec::remove_file_rec::Destination));
  });
}

QEL_EXPORT int32_t RenameFile(const uint8_t* record) {
  QEL_JOURNAL("RenameFile", RecordArg{record, rec::RenameRec::Size});
  if (record == nullptr) return cdBadParameter;
  // RenameFile and RenameDir read the same record and share Project::Rename; the last argument,
  // true for a folder, is all that differs.
  return EditTree([&](Project& project) {
    return project.Rename(TextAt(record, rec::RenameRec::Name), TextAt(record, rec::RenameRec::Destination), false);
  });
}

QEL_EXPORT int32_t RenameDir(const uint8_t* record) {
  QEL_JOURNAL("RenameDir", RecordArg{record, rec::RenameRec::Size});
  if (record == nullptr) return cdBadParameter;
  return EditTree([&](Project& project) {
    return project.Rename(TextAt(record, rec::RenameRec::Name), TextAt(record, rec::RenameRec::Destination), true);
  });
}

QEL_EXPORT int32_t AddFile(const uint8_t* record) {
  QEL_JOURNAL("AddFile", RecordArg{record, rec::add_file_rec::Size});
  if (record == nullptr) return cdBadParameter;
  // The source may lie on a share that stopped answering: Abort ends the wait for it.
  SourceWait wait(WaitFor::Read);
  // The wait is created before the engine is entered and lives until the edit has returned, so its
  // control stays valid throughout the add.
  return EditTree([&](Project& project) {
    return project.AddFile(wait.Control(), TextAt(record, rec::add_file_rec::Source),
                           TextAt(record, rec::add_file_rec::Destination), TextAt(record, rec::add_file_rec::FileName),
                           rec::GetI32(record, rec::add_file_rec::SavePath));
  });
}

// What the add left out is told through the information callback once the
// engine is free again: the caller's handler may wait for another thread
// that is about to call the engine.
QEL_EXPORT int32_t AddDir(const uint8_t* record) {
  QEL_JOURNAL("AddDir", RecordArg{record, rec::add_dir_rec::Size});
  if (record == nullptr) return cdBadParameter;
  // Filled by the tree while the engine is held, and read only after it has been left.
  std::vector<std::u16string> warnings;
  Registered<QelInfoTextCallback> infoText;
  SourceWait wait(WaitFor::Read);
  int32_t code = EditTree([&](Project& project) {
    // All fields are copied out of the caller's record into the request. Recursive is a single
    // byte, and anything but 0 turns it on.
    AddDirRequest request;
    request.Source = TextAt(record, rec::add_dir_rec::Source);
    request.Destination = TextAt(record, rec::add_dir_rec::Destination);
    request.FileSpec = TextAt(record, rec::add_dir_rec::FileSpec);
    request.Attributes = static_cast<uint32_t>(rec::GetI32(record, rec::add_dir_rec::Attributes));
    request.Recursive = rec::GetU8(record, rec::add_dir_rec::Recursive) != 0;
    request.Save = rec::GetI32(record, rec::add_dir_rec::SavePath);
    return project.AddDir(wait.Control(), request, warnings);
  });
  // Entered a second time just to copy the callback into a local, so it can be called below
  // without holding the engine. This happens whatever `code` is, so warnings gathered before a
  // failure are still told.
  WithEngine([&](Engine& engine) {
    // A negative level silences the warnings: the local callback stays empty and the loop below is
    // skipped.
    if (engine.Registered().InfoTextLevel >= 0) infoText = engine.Registered().InfoText;
    return cdOk;
  });
  if (infoText.Function != nullptr)
    for (const std::u16string& warning : warnings)
      infoText.Function((u"Warning: " + warning).c_str(), 0, infoText.User);
  return code;
}

QEL_EXPORT int32_t ClearAll() {
  QEL_JOURNAL("ClearAll");
  // Empties the tree but keeps the project, so edits can go on at once; DeleteProject is the one
  // that drops it.
  return EditTree([](Project& project) {
    project.ClearAll();
    return cdOk;
  });
}

// 11 answers that the folder exists.
QEL_EXPORT int32_t DirExists(const char16_t* path) {
  QEL_JOURNAL("DirExists", TextArg{path});
  // A question and not an edit, so it doesn't go through EditTree and a prepared layout stays
  // valid.
  return WithEngine([&](Engine& engine) {
    if (!engine.Project().Tree) return cdNoProject;
    return engine.Project().Tree->DirExists(TextOf(path));
  });
}

QEL_EXPORT int32_t SetFileAttr(const char16_t* path, int32_t attributes) {
  QEL_JOURNAL("SetFileAttr", TextArg{path}, attributes);
  return EditTree(
      [&](Project& project) { return project.SetAttributes(TextOf(path), static_cast<uint32_t>(attributes)); });
}

QEL_EXPORT int32_t SetFileTimes(const char16_t* path, const uint8_t* creation, const uint8_t* modification,
                                const uint8_t* access) {
  QEL_JOURNAL("SetFileTimes", TextArg{path}, RecordArg{creation, 14}, RecordArg{modification, 14},
              RecordArg{access, 14});
  return EditTree([&](Project& project) {
    return project.SetTimes(TextOf(path), InstantOf(DateAt(creation)), InstantOf(DateAt(modification)),
                            InstantOf(DateAt(access)));
  });
}

QEL_EXPORT int32_t SetFileUserParam(const char16_t* path, void* param) {
  QEL_JOURNAL("SetFileUserParam", TextArg{path}, param);
  return EditTree([&](Project& project) { return project.SetUserParam(TextOf(path), param); });
}

QEL_EXPORT int32_t SetRAWStructure(const uint8_t* tracks, int32_t count) {
  // The arguments are journaled before they are checked, so a negative count is taken as 0 for the
  // length here and refused on the next line.
  QEL_JOURNAL("SetRAWStructure", RecordArg{tracks, static_cast<std::size_t>(std::max(count, 0)) * rec::raw_track::Size},
              count);
  // A null `tracks` is fine with a count of 0, which clears the track list.
  if (count < 0 || (count > 0 && tracks == nullptr)) return cdBadParameter;
  return WithEngine([&](Engine& engine) {
    // A project of another type is answered like a missing one.
    if (!engine.Project().Tree || engine.Project().Tree->Type() != ptRaw) return cdNoProject;
    engine.Project().Unprepare();
    // The old list is replaced whole, not added to. Track i is then copied from byte i * Size of
    // the caller's array, so the records must lie one after another without gaps.
    engine.Project().RawTracks.assign(static_cast<std::size_t>(count), {});
    for (int32_t i = 0; i < count; ++i)
      std::copy(tracks + i * rec::raw_track::Size, tracks + (i + 1) * rec::raw_track::Size,
                engine.Project().RawTracks[static_cast<std::size_t>(i)].begin());
    return cdOk;
  });
}

// The size comes from the best source at hand: the prepared layout if there is one, else a
// measurement for a data project, else the tree's total. Without a project the size is 0 and the
// call still succeeds.
QEL_EXPORT int32_t GetImageSize(double* size) {
  QEL_JOURNAL("GetImageSize", static_cast<const void*>(size));
  if (size == nullptr) return cdBadParameter;
  SourceWait wait(WaitFor::Read);
  return WithEngine([&](Engine& engine) {
    const std::unique_ptr<Project>& tree = engine.Project().Tree;
    if (engine.Project().Prepared) {
      *size = static_cast<double>(engine.Project().Prepared->SizeBytes());
    } else if (tree && IsDataProject(tree->Type())) {
      // Measuring can wait on source files, so it may be aborted. It then yields no value, and
      // `size` is left untouched.
      const std::optional<int64_t> measured = MeasureProject(engine, wait.Control());
      if (!measured) return cdAborted;
      *size = static_cast<double>(*measured);
    } else {
      *size = tree ? static_cast<double>(tree->TotalSize()) : 0.0;
    }
    return cdOk;
  });
}

QEL_EXPORT int32_t GetPossibleImageFormats(int32_t* formats) {
  QEL_JOURNAL("GetPossibleImageFormats", static_cast<const void*>(formats));
  if (formats == nullptr) return cdBadParameter;
  // The answer is fixed and depends on neither project nor drive. It is the sum of the format
  // numbers SaveTrackToFile takes, 1 for ISO and 2 for BIN.
  return WithEngine([&](Engine&) {
    *formats = 3;  // ISO and BIN
    return cdOk;
  });
}
