// Reading sessions back: directories, file entries and contents, allocation
// tables, volume records, sectors and whole tracks.
#include <cerrno>
#include <filesystem>
#include <fstream>

#include "platform/rtl/Unicode.h"
#include "qelvaron/BoundedCall.h"
#include "qelvaron/DurableFile.h"
#include "qelvaron/ExportSupport.h"
#include "qelvaron/ImageJobs.h"
#include "qelvaron/Sectors.h"
#include "qelvaron/SourceWait.h"

using namespace qel;
namespace rec = engine_records;

namespace {

// A file written at once fails as the image jobs' files do: named, with the cause
// (kept for ErrorText); a cause not known leaves the code's text alone.
int32_t WriteFailed(const WritableFile& output, const std::string& target) {
  // The first cause that applies wins, so a full disk is named ahead of a refusal or a missing
  // folder.
  std::u16string text = output.DiskFull()        ? DiskFullText(target)
                        : output.Refused()       ? RefusedText(target, output.ReadOnly())
                        : output.FolderMissing() ? FolderMissingText(target)
                                                 : u"";
  // The texts above open with the code's own text and a two-character separator. Only the cause is
  // kept as the detail: if the code's text has 9 characters, the first 11 are cut off. A text no
  // longer than that leaves no detail.
  const std::size_t prefix = CodeText(cdIoError).size() + 2;
  SetCodeDetail(cdIoError, text.size() > prefix ? text.substr(prefix) : u"");
  return cdIoError;
}

// Finds the session behind a handle and runs `work` on its reader. The codes `work` returns go
// back as they are, with no drive to report them against.
template <typename Work>
int32_t WithSession(int32_t handle, Work work) {
  return WithEngine([&](Engine& engine) {
    SessionHandle* session = engine.Handles().Find<SessionHandle>(handle);
    return session == nullptr ? cdNoSession : work(**session);
  });
}

// Opens a session of the medium in the drive. `session` must be 1 or more: OpenDiskSession has
// refused negative numbers and handled 0 itself, and the index below is session - 1. `reader` is
// of use only when cdOk comes back.
int32_t OpenMediumSession(Engine& engine, const JobControl& wait, int32_t device, int32_t session, int32_t fileSystem,
                          std::unique_ptr<SessionReader>& reader) {
  Drive* drive = engine.Drives().Resolve(device);
  if (drive == nullptr) return engine.Fail(cdInvalidDevice, nullptr);
  MediumState medium;
  // The load gets the wait's control too, so an abort also reaches this step and not just the
  // later reads.
  if (int32_t code = engine.LoadMediumOf(*drive, medium, &wait); code != cdOk) return engine.Fail(code, drive);
  if (medium.Kind.empty()) return engine.Fail(cdNoMedium, drive);
  if (session > static_cast<int32_t>(medium.Sessions.size())) return engine.Fail(cdBadParameter, drive);
  // The trees are read in user-data sectors of kUserSector bytes, so a medium with another sector
  // size is refused before anything is opened.
  if (medium.SectorSize != kUserSector) return engine.Fail(cdInvalidFormat, drive);
  std::string image = engine.SectorPathOf(*drive, medium);
  int64_t start = medium.Sessions[static_cast<std::size_t>(session - 1)].StartLba;
  int32_t code = OpenDiscSession(wait, image, start, fileSystem, reader);
  return code == cdOk ? code : engine.Fail(code, drive);
}

// Finds an entry by listing its parent folder and comparing names there. For a path of three
// names, the first two are joined again and listed, and the third is looked for among the entries.
int32_t FindEntry(SessionReader& session, std::u16string_view path, EntryInfo& found) {
  std::vector<std::u16string> names = SplitTreePath(path);
  // The root has no name and no parent to list it in, so it can't be found this way.
  if (names.empty()) return cdItemNotFound;
  std::u16string name = names.back();
  names.pop_back();
  std::vector<EntryInfo> entries;
  if (int32_t code = session.List(JoinTreePath(names), entries); code != cdOk) return code;
  // SameName decides what counts as equal, and the first match wins.
  for (const EntryInfo& entry : entries)
    if (SameName(entry.Name, name)) {
      found = entry;
      return cdOk;
    }
  return cdItemNotFound;
}

// Copies a file of the session through a buffer; `sink` takes each piece. Each piece is a
// bounded call, a hand-over to the wait's thread and back: large pieces make them few.
template <typename Sink>
int32_t CopyOut(const JobControl& wait, SessionReader& session, std::u16string_view path, Sink sink) {
  // 1 MiB for each piece, reused for all of them; a sink must use the data before it returns.
  std::vector<uint8_t> buffer(1 << 20);
  for (int64_t offset = 0;; offset += static_cast<int64_t>(buffer.size())) {
    int32_t got = 0;
    if (int32_t code = session.Read(wait, path, offset, buffer.data(), static_cast<int32_t>(buffer.size()), got);
        code != cdOk)
      return code;
    if (!sink(buffer.data(), got)) return cdIoError;
    // A piece that doesn't fill the buffer marks the end of the file. A file of 2.5 MiB takes
    // three reads. One of exactly 1 MiB takes two, the second bringing 0 bytes, so a sink must
    // accept an empty piece.
    if (got < static_cast<int32_t>(buffer.size())) return cdOk;
  }
}

// The medium's sectors from `lba` on, opened and read through a bounded call: the disc may lie on a
// share that stopped answering. Sectors never written read as zeros; a pipe in the sector file's
// place is refused.
int32_t ReadDiscSectors(const JobControl& wait, const std::string& path, const MediumState& medium, int64_t lba,
                        int64_t count, bool raw, std::vector<uint8_t>& sectors) {
  const int size = raw ? kRawSector : kUserSector;
  // Everything is captured by value and the bytes go into a vector of the call's own. If the wait
  // is aborted while the call is still stuck, this function can return without the call holding
  // references to its locals.
  auto read = BoundedCall(wait, [path, medium, lba, count, raw, size]() -> std::optional<std::vector<uint8_t>> {
    RegularStream file;
    // Only EINVAL refuses the file. Other open failures go on to ReadMediumSectors with the stream
    // not open, which is how a sector file that doesn't exist yet reads as zeros.
    if (!OpenRegularStream(file, path) && errno == EINVAL) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<std::size_t>(count * size));
    ReadMediumSectors(file, medium, lba, count, raw, bytes.data());
    return bytes;
  });
  // Two layers of optional are told apart: the outer one is empty when the wait was aborted, the
  // inner one when the file was refused.
  if (!read) return cdAborted;
  if (!*read) return cdIoError;
  sectors = std::move(**read);
  return cdOk;
}

}  // namespace

// The disc's trees are read as a file of the disc is: on a share that stopped answering, Abort ends
// the read (code 33).
QEL_EXPORT int32_t OpenDiskSession(int32_t device, int32_t session, int32_t* handle, int32_t fileSystem) {
  QEL_JOURNAL("OpenDiskSession", device, session, static_cast<const void*>(handle), fileSystem);
  if (handle == nullptr || session < 0) return cdBadParameter;
  SourceWait wait(WaitFor::Read);
  return WithEngine([&](Engine& engine) {
    std::unique_ptr<SessionReader> reader;
    // Session 0 stands for the current project's tree; device and file system play no part then.
    // Numbers from 1 up are sessions of the medium.
    if (session == 0) {
      if (!engine.Project().Tree) return cdNoProject;
      reader = OpenProjectSession(engine.Project().Tree);
    } else if (int32_t code = OpenMediumSession(engine, wait.Control(), device, session, fileSystem, reader);
               code != cdOk) {
      return code;
    }
    *handle = engine.Handles().Add(std::move(reader));
    return cdOk;
  });
}

QEL_EXPORT int32_t CloseDiskSession(int32_t handle) {
  QEL_JOURNAL("CloseDiskSession", handle);
  return WithEngine(
      [&](Engine& engine) { return engine.Handles().Remove<SessionHandle>(handle) ? cdOk : cdNoSession; });
}

// Lists the folder once and keeps the entries under a handle of their own. GetNumberOfFiles and
// ReadDirectory work from that list and don't go back to the session.
QEL_EXPORT int32_t OpenDirectory(int32_t handle, const char16_t* directory, int32_t* directoryHandle) {
  QEL_JOURNAL("OpenDirectory", handle, TextArg{directory}, static_cast<const void*>(directoryHandle));
  if (directoryHandle == nullptr) return cdBadParameter;
  return WithEngine([&](Engine& engine) {
    SessionHandle* session = engine.Handles().Find<SessionHandle>(handle);
    if (session == nullptr) return cdNoSession;
    DirectoryListing listing;
    if (int32_t code = (*session)->List(TextOf(directory), listing.Entries); code != cdOk) return code;
    *directoryHandle = engine.Handles().Add(std::move(listing));
    return cdOk;
  });
}

// An unknown directory handle is cdBadParameter, in all the calls that take one; cdNoSession is
// kept for session handles.
QEL_EXPORT int32_t CloseDirectory(int32_t directoryHandle) {
  QEL_JOURNAL("CloseDirectory", directoryHandle);
  return WithEngine([&](Engine& engine) {
    return engine.Handles().Remove<DirectoryListing>(directoryHandle) ? cdOk : cdBadParameter;
  });
}

QEL_EXPORT int32_t GetNumberOfFiles(int32_t directoryHandle, int32_t* count) {
  QEL_JOURNAL("GetNumberOfFiles", directoryHandle, static_cast<const void*>(count));
  if (count == nullptr) return cdBadParameter;
  return WithEngine([&](Engine& engine) {
    DirectoryListing* listing = engine.Handles().Find<DirectoryListing>(directoryHandle);
    if (listing == nullptr) return cdBadParameter;
    *count = static_cast<int32_t>(listing->Entries.size());
    return cdOk;
  });
}

// The index counts from 0, unlike sessions and tracks, so the last valid one is the answer of
// GetNumberOfFiles minus 1.
QEL_EXPORT int32_t ReadDirectory(int32_t directoryHandle, int32_t index, uint8_t* entry) {
  QEL_JOURNAL("ReadDirectory", directoryHandle, index, static_cast<const void*>(entry));
  if (entry == nullptr) return cdBadParameter;
  return WithEngine([&](Engine& engine) {
    DirectoryListing* listing = engine.Handles().Find<DirectoryListing>(directoryHandle);
    if (listing == nullptr || index < 0 || index >= static_cast<int32_t>(listing->Entries.size()))
      return cdBadParameter;
    WriteEntryRecord(listing->Entries[static_cast<std::size_t>(index)], entry);
    return cdOk;
  });
}

QEL_EXPORT int32_t GetFileEntry(int32_t handle, const char16_t* path, uint8_t* entry) {
  QEL_JOURNAL("GetFileEntry", handle, TextArg{path}, static_cast<const void*>(entry));
  if (entry == nullptr) return cdBadParameter;
  return WithSession(handle, [&](SessionReader& session) {
    EntryInfo found;
    int32_t code = FindEntry(session, TextOf(path), found);
    // The caller's record is written only when the entry was found.
    if (code == cdOk) WriteEntryRecord(found, entry);
    return code;
  });
}

// The disc is read through bounded calls: on a share that stopped answering, Abort ends the
// read (code 33), and with it the hold on the engine lock.
QEL_EXPORT int32_t ImportFile(int32_t handle, const char16_t* sourcePath, const char16_t* destinationFolder) {
  QEL_JOURNAL("ImportFile", handle, TextArg{sourcePath}, TextArg{destinationFolder});
  SourceWait wait(WaitFor::Read);
  return WithSession(handle, [&](SessionReader& session) {
    // The last name of the source path also becomes the file's name in the destination folder.
    std::vector<std::u16string> names = SplitTreePath(TextOf(sourcePath));
    std::filesystem::path folder(StringToFileName(TextOf(destinationFolder)));
    std::error_code error;
    // The folder must exist already and is not created. is_directory gets an error code so that a
    // failing lookup counts as no folder and doesn't throw.
    if (names.empty() || !std::filesystem::is_directory(folder, error)) return cdBadParameter;
    // Written aside and renamed at the end: a failed import leaves a file of
    // the same name on the PC as it was.
    std::string target = (folder / StringToFileName(names.back())).string(), partial;
    // Clears the detail of an earlier failure, so an I/O error from reading the disc isn't
    // explained with an old write's cause.
    SetCodeDetail(cdIoError, u"");
    WritableFile output;
    if (!output.CreateBeside(target, partial)) return WriteFailed(output, target);
    int64_t written = 0;
    bool writeFailed = false;
    // The sink remembers that the write was what failed. CopyOut returns cdIoError for that, but a
    // read may fail with the same code, and only a failed write should be explained by
    // WriteFailed.
    int32_t code = CopyOut(wait.Control(), session, TextOf(sourcePath), [&](const uint8_t* data, int32_t size) {
      // `written` already includes this piece, so the piece starts at written - size. After a
      // first piece of 1,048,576 bytes, one of 500 brings the sum to 1,049,076 and goes to offset
      // 1,048,576.
      written += size;
      writeFailed = !output.WriteAt(data, static_cast<std::size_t>(size), written - size);
      return !writeFailed;
    });
    // A failed write says why (a full disk), as a failed flush or rename does.
    if (writeFailed || (code == cdOk && !(output.Sync() && output.PlaceAt(target)))) code = WriteFailed(output, target);
    // Runs on success and failure alike, so that a partial file doesn't stay behind when the
    // rename was not reached.
    output.Discard();
    return code;
  });
}

// Reads the whole file back; an unreadable file fails.
QEL_EXPORT int32_t VerifyFile(int32_t handle, const char16_t* path) {
  QEL_JOURNAL("VerifyFile", handle, TextArg{path});
  SourceWait wait(WaitFor::Read);
  return WithSession(handle, [&](SessionReader& session) {
    // The sink throws the data away and always agrees, so the result depends on the reads alone.
    // No contents are compared with anything.
    return CopyOut(wait.Control(), session, TextOf(path), [](const uint8_t*, int32_t) { return true; });
  });
}

QEL_EXPORT int32_t ReadFileContents(int32_t handle, const char16_t* path, int64_t offset, uint8_t* buffer,
                                    int32_t length, int32_t* actual) {
  QEL_JOURNAL("ReadFileContents", handle, TextArg{path}, offset, static_cast<const void*>(buffer), length,
              static_cast<const void*>(actual));
  if (buffer == nullptr || actual == nullptr || length < 0 || offset < 0) return cdBadParameter;
  SourceWait wait(WaitFor::Read);
  return WithSession(handle, [&](SessionReader& session) {
    // One read straight into the caller's buffer, with `actual` set by the reader; fewer bytes
    // than asked for can come back near the end of the file.
    return session.Read(wait.Control(), TextOf(path), offset, buffer, length, *actual);
  });
}

// With no buffer or too small a one, the size needed comes back with code 26.
QEL_EXPORT int32_t GetFileAllocationTable(int32_t handle, const char16_t* path, uint8_t* buffer, int32_t* size) {
  QEL_JOURNAL("GetFileAllocationTable", handle, TextArg{path}, static_cast<const void*>(buffer),
              size != nullptr ? *size : 0);
  if (size == nullptr) return cdBadParameter;
  return WithSession(handle, [&](SessionReader& session) {
    std::vector<Extent> extents;
    if (int32_t code = session.Extents(TextOf(path), extents); code != cdOk) return code;
    // The number of extents has to fit the one-byte count in the header, and this limit keeps it
    // well inside.
    if (extents.size() > 127) return cdNotSupported;
    auto needed = static_cast<int32_t>(rec::allocation_table::SizeFor(extents.size()));
    // Nothing is written to the buffer before this test. A caller can pass null first, allocate
    // the size it gets back, and call again.
    if (buffer == nullptr || *size < needed) {
      *size = needed;
      return cdBufferTooSmall;
    }
    rec::PutU16(buffer, rec::allocation_table::EmbeddedOffset.Offset, 0);
    rec::PutU8(buffer, rec::allocation_table::ExtentCount, static_cast<uint8_t>(extents.size()));
    for (std::size_t i = 0; i < extents.size(); ++i) {
      // The extents follow the header without gaps. Each is a pair of 32-bit values, the second 4
      // bytes after the first, so the third extent begins at HeaderSize + 2 * ExtentSize.
      std::size_t at = rec::allocation_table::HeaderSize + i * rec::allocation_table::ExtentSize;
      rec::PutU32(buffer, at, extents[i].first);
      rec::PutU32(buffer, at + 4, extents[i].second);
    }
    *size = needed;
    return cdOk;
  });
}

// A volume record is read as a file of the disc is: on a share that stopped answering, Abort ends
// the read (code 33).
QEL_EXPORT int32_t GetISOVolumeInformation(int32_t handle, uint8_t* record) {
  QEL_JOURNAL("GetISOVolumeInformation", handle, static_cast<const void*>(record));
  if (record == nullptr) return cdBadParameter;
  SourceWait wait(WaitFor::Read);
  return WithSession(handle, [&](SessionReader& session) { return session.IsoVolume(wait.Control(), record); });
}

QEL_EXPORT int32_t GetBootVolumeInformation(int32_t handle, uint8_t* record) {
  QEL_JOURNAL("GetBootVolumeInformation", handle, static_cast<const void*>(record));
  if (record == nullptr) return cdBadParameter;
  SourceWait wait(WaitFor::Read);
  return WithSession(handle, [&](SessionReader& session) { return session.BootVolume(wait.Control(), record); });
}

// A disc session without a UDF volume answers cdInvalidFormat, the project's own cdNotSupported.
QEL_EXPORT int32_t GetUDFVolumeInformation(int32_t handle, uint8_t* record) {
  QEL_JOURNAL("GetUDFVolumeInformation", handle, static_cast<const void*>(record));
  if (record == nullptr) return cdBadParameter;
  SourceWait wait(WaitFor::Read);
  return WithSession(handle, [&](SessionReader& session) { return session.UdfVolumeInfo(wait.Control(), record); });
}

QEL_EXPORT int32_t ReadSectors(int32_t device, int32_t lba, int32_t count, uint8_t raw, uint8_t* buffer,
                               int32_t sectorSize) {
  QEL_JOURNAL("ReadSectors", device, lba, count, raw, static_cast<const void*>(buffer), sectorSize);
  // `sectorSize` doesn't choose the size, it has to agree with `raw`. This catches a caller whose
  // buffer was laid out for the other kind of sector. The buffer needs count * sectorSize bytes.
  if (buffer == nullptr || lba < 0 || count < 0 || sectorSize != (raw != 0 ? kRawSector : kUserSector))
    return cdBadParameter;
  SourceWait wait(WaitFor::Read);
  return WithEngine([&](Engine& engine) {
    Drive* drive = engine.Drives().Resolve(device);
    if (drive == nullptr) return engine.Fail(cdInvalidDevice, nullptr);
    MediumState medium;
    if (int32_t code = engine.LoadMediumOf(*drive, medium, &wait.Control()); code != cdOk)
      return engine.Fail(code, drive);
    if (medium.Kind.empty()) return engine.Fail(cdNoMedium, drive);
    // Added in 64 bits, since an lba of 2,147,483,647 and a count of 1 would overflow 32. Reading
    // must end within the used sectors: with 300 used, lba 290 and count 10 pass, count 11
    // doesn't.
    if (static_cast<int64_t>(lba) + count > medium.UsedSectors()) return engine.Fail(cdBadParameter, drive);
    // Asked before the read, so a drive whose sectors can't be had from the file reports its own
    // code.
    if (int32_t code = engine.CheckSectorsInFile(*drive); code != cdOk) return engine.Fail(code, drive);
    std::vector<uint8_t> sectors;
    if (int32_t code =
            ReadDiscSectors(wait.Control(), engine.SectorPathOf(*drive, medium), medium, lba, count, raw != 0, sectors);
        code != cdOk)
      return engine.Fail(code, drive);
    // The caller's buffer is filled only now, in one go, so a failed or aborted read leaves it
    // untouched.
    std::copy(sectors.begin(), sectors.end(), buffer);
    return cdOk;
  });
}

// ISO (1) saves the user data of the track's sectors, BIN (2) the raw sectors.
QEL_EXPORT int32_t SaveTrackToFile(int32_t device, uint16_t track, const char16_t* fileName, int32_t format) {
  QEL_JOURNAL("SaveTrackToFile", device, track, TextArg{fileName}, format);
  // Another format is refused before the drive is touched and before a file is created.
  if (format != 1 && format != 2) return cdNotSupported;
  SourceWait wait(WaitFor::Read);
  return WithEngine([&](Engine& engine) {
    Drive* drive = engine.Drives().Resolve(device);
    if (drive == nullptr) return engine.Fail(cdInvalidDevice, nullptr);
    MediumState medium;
    if (int32_t code = engine.LoadMediumOf(*drive, medium, &wait.Control()); code != cdOk)
      return engine.Fail(code, drive);
    auto entry = std::find_if(medium.Tracks.begin(), medium.Tracks.end(),
                              [track](const TrackEntry& t) { return t.Number == track; });
    if (entry == medium.Tracks.end()) return engine.Fail(cdBadParameter, drive);
    if (int32_t code = engine.CheckSectorsInFile(*drive); code != cdOk) return engine.Fail(code, drive);
    const std::string sectorFile = engine.SectorPathOf(*drive, medium);
    std::string target = StringToFileName(TextOf(fileName)), partial;
    SetCodeDetail(cdIoError, u"");
    WritableFile output;
    // The target is created only after drive, medium and track have been checked, so those
    // failures leave nothing on the disk. As in ImportFile, the data goes into a file beside the
    // target first.
    if (!output.CreateBeside(target, partial)) return engine.Fail(WriteFailed(output, target), drive);
    const bool raw = format == 2;
    const int size = raw ? kRawSector : kUserSector;
    const int64_t end = entry->StartLba + entry->Size;
    int32_t read = cdOk;
    bool written = true;
    // Works through the track in pieces of kImagePiece sectors, so a whole track never sits in
    // memory, and stops at the first failed read or write. The last piece is cut to end - lba
    // sectors.
    for (int64_t lba = entry->StartLba; lba < end && written && read == cdOk; lba += kImagePiece) {
      std::vector<uint8_t> piece;
      read = ReadDiscSectors(wait.Control(), sectorFile, medium, lba, std::min(kImagePiece, end - lba), raw, piece);
      // After a failed read `written` stays true, so the failure is reported as a read error and
      // not as a write error. The offset counts from the track's start: for a track at lba 1000,
      // sector 1016 goes to 16 * size.
      written = read != cdOk || output.WriteAt(piece.data(), piece.size(), (lba - entry->StartLba) * size);
    }
    // From here `written` means that the whole file is in place: everything read, written, flushed
    // and renamed to the target.
    written = written && read == cdOk && output.Sync() && output.PlaceAt(target);
    output.Discard();
    // A read failure is answered first, with its own code, so an aborted wait comes back as
    // cdAborted and not as a failed write.
    if (read != cdOk) return engine.Fail(read, drive);
    return written ? cdOk : engine.Fail(WriteFailed(output, target), drive);
  });
}
