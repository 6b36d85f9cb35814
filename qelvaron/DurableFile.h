#pragma once
// Files written so that a failure at any step is seen and a crash leaves
// either the old or the new contents: every write, flush and close is checked.
#include <ext/stdio_filebuf.h>

#include <cstdint>
#include <fstream>
#include <istream>
#include <memory>
#include <string>

namespace qel {

// An open file written at chosen offsets; closing it flushes it to the disk.
class WritableFile {
 public:
  WritableFile() = default;
  WritableFile(const WritableFile&) = delete;
  WritableFile& operator=(const WritableFile&) = delete;
  // A temporary made by CreateBeside and not yet put in place goes with it.
  ~WritableFile();

  // Opens for writing, created when missing; a link there is not followed. `afresh` makes a new
  // file in place of whatever is there, so a file another user put at the name is never reused.
  bool Open(const std::string& path, bool afresh);
  // Creates a new file of a name of its own beside `target` ("<target>.part.<pid>-XXXXXX"):
  // nothing another user planted beside the target is followed or reused. Its path goes to `path`.
  // Temporaries of writers no longer alive, left there by a killed job, are removed first.
  bool CreateBeside(const std::string& target, std::string& path);
  // Puts the temporary made by CreateBeside in the target's place, then closes it and flushes
  // the folder: held open until renamed, its lock tells it a living writer's all along.
  bool PlaceAt(const std::string& target);
  // Puts the temporary in the target's place as PlaceAt does, but keeps the file that was there
  // under the temporary's name until SettlePlace drops it or UndoPlace puts it back: a file that
  // goes with another (a BIN and its cue sheet) is placed with it or not at all.
  bool PlaceKeeping(const std::string& target);
  // The kept file (or nothing) is at the target again; the written one is a temporary again.
  // errno is kept.
  bool UndoPlace();
  // Drops the kept file and ends as PlaceAt does.
  bool SettlePlace();
  // Closes and removes the temporary made by CreateBeside, unless it was put in place.
  void Discard();
  // Takes over a descriptor opened for writing.
  void Adopt(int descriptor);
  bool IsOpen() const { return descriptor_ >= 0; }
  bool WriteAt(const uint8_t* data, std::size_t size, int64_t offset);
  // Starts writing bytes already written back to the disk without waiting for
  // them, so that the closing flush has little left to do.
  void StartWriteBack(int64_t offset, int64_t length);
  // Flushes to the disk, keeping the file open (and a temporary locked); false when it failed.
  bool Sync();
  // Flushes to the disk and closes; false when either failed.
  bool SyncAndClose();
  void Close();
  // Whether a write or flush failed because the disk (or the user's quota) is full.
  bool DiskFull() const { return diskFull_; }
  // Whether the file could not be opened, or put in place, because its disk is read-only, or for
  // want of permission.
  bool Refused() const { return readOnly_ || denied_; }
  bool ReadOnly() const { return readOnly_; }
  // Whether the file could not be made because its folder is not there.
  bool FolderMissing() const { return folderMissing_; }

 private:
  void NoteFailure();
  void NoteOpenFailure();
  void NoteRefusal();

  void CloseFolder();
  bool FinishPlacing();

  int descriptor_ = -1;
  // A temporary is made, renamed and removed relative to its folder: any path the
  // target itself may have serves, however long the temporary's name makes it.
  int folder_ = -1;
  std::string folderPath_;
  std::string temporary_;  // its name in the folder
  std::string placed_;     // the name PlaceKeeping put it at, until settled or undone
  bool kept_ = false;      // whether the file that was there is kept at the temporary's name
  bool diskFull_ = false;
  bool readOnly_ = false;
  bool denied_ = false;
  bool folderMissing_ = false;
};

// Whether a failed call's errno says the disk (or the user's quota) is full.
bool IsDiskFull(int error);

// Writes the bytes to "<path>.tmp" (to "<path>.new.XXXXXX" when a file another
// user left there cannot be removed), flushes it, renames it over the path and
// flushes the folder. On failure the old file is untouched, the temporary
// removed, and errno tells why the step that failed did.
bool ReplaceFileDurably(const std::string& path, const std::string& bytes);
// Makes the file with the bytes unless it exists: written to a temporary of
// a name of its own ("<path>.new.XXXXXX"), flushed, then linked to the path,
// so another process doing the same at once never meets a half-written file.
enum class Created { Made, Existed, Failed };
Created CreateFileDurably(const std::string& path, const std::string& bytes);
// Cuts a file to a length (never lengthens it) and flushes it; a link or
// anything but a regular file at the path is left as it is (false).
bool TrimFile(const std::string& path, int64_t length);
bool SyncFolderOf(const std::string& path);

// Opens a file for reading when it is a regular file, else -1 with errno set:
// a pipe or device put in its place never blocks the open or a read.
int OpenRegularFile(const std::string& path);
// A file read through the very descriptor checked to be a regular file: nothing
// put in the name's place since is opened (see OpenRegularStream).
class RegularStream : public std::istream {
 public:
  RegularStream() : std::istream(nullptr) {}
  bool is_open() const { return buffer_ != nullptr; }

 private:
  friend bool OpenRegularStream(RegularStream& stream, const std::string& path);
  std::unique_ptr<__gnu_cxx::stdio_filebuf<char>> buffer_;
};

// Opens the stream on the file when it is a regular file, the same way; false
// (errno set, EINVAL for another kind of file) when it is not or cannot be opened.
bool OpenRegularStream(RegularStream& stream, const std::string& path);

}  // namespace qel
