#include "qelvaron/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

#include "platform/rtl/FileReplace.h"
#include "qelvaron/Leftovers.h"

namespace qel {

namespace {

constexpr const char* kPartMarker = ".part.";

std::string FolderOf(const std::string& file) {
  const std::filesystem::path parent = std::filesystem::path(file).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

bool SyncPath(const std::string& path, int flags) {
  int descriptor = ::open(path.c_str(), flags | O_CLOEXEC);
  if (descriptor < 0) return false;
  bool synced = ::fsync(descriptor) == 0;
  return ::close(descriptor) == 0 && synced;
}

// Creates a new file "<prefix>XXXXXX" in the folder, as mkostemp does for a path; -1 when it cannot.
// It gets the mode any file the person makes there gets: the creation mask (or the folder's
// default access list) decides whether the group or others may read or write it.
int CreateUniqueIn(int folder, const std::string& prefix, std::string& name) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 random(std::random_device{}() ^ static_cast<uint64_t>(::getpid()));
  std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = prefix;
    for (int i = 0; i < 6; ++i) name += kLetters[letter(random)];
    const int descriptor = ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  return -1;
}

}  // namespace

WritableFile::~WritableFile() { Discard(); }

bool WritableFile::Open(const std::string& path, bool afresh) {
  Close();
  // Whatever is at the name goes, and a file made in its place meanwhile fails the open.
  if (afresh) ::unlink(path.c_str());
  // The creation mask decides who else may read or write it, as for the person's other files there.
  descriptor_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (afresh ? O_EXCL : 0), 0666);
  NoteOpenFailure();
  return descriptor_ >= 0;
}

bool WritableFile::CreateBeside(const std::string& target, std::string& path) {
  Discard();
  // The name with its suffix (at most 21 bytes) stays within the 255 bytes a file name may have.
  const std::filesystem::path whole(target);
  const std::string name = whole.filename().string().substr(0, 232);
  // Its writer's id in the name tells a dead writer's leftover from a living one's.
  const std::string beside = (whole.parent_path() / name).string();
  folderPath_ = FolderOf(beside);
  RemoveLeftovers(folderPath_, name + kPartMarker);
  folder_ = ::open(folderPath_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_ >= 0)
    OwnChange(folderPath_, [&] {
      descriptor_ = CreateUniqueIn(folder_, name + kPartMarker + std::to_string(::getpid()) + "-", temporary_);
    });
  NoteOpenFailure();
  if (descriptor_ < 0) {
    temporary_.clear();
    CloseFolder();
    return false;
  }
  // One that cannot be marked goes at once: no later write could tell it from the person's file.
  if (!ClaimTemporary(descriptor_)) {
    NoteFailure();
    Discard();
    return false;
  }
  path = (whole.parent_path() / temporary_).string();
  return true;
}

bool WritableFile::PlaceAt(const std::string& target) {
  const std::string name = std::filesystem::path(target).filename().string();
  bool renamed = false;
  if (!temporary_.empty())
    OwnChange(folderPath_, [&] {
      renamed = ::renameat(folder_, temporary_.c_str(), folder_, name.c_str()) == 0;
      if (!renamed) NoteRefusal();
    });
  return renamed && FinishPlacing();
}

bool WritableFile::PlaceKeeping(const std::string& target) {
  placed_ = std::filesystem::path(target).filename().string();
  kept_ = false;
  bool renamed = false;
  if (!temporary_.empty())
    OwnChange(folderPath_, [&] {
      struct stat there {};
      // A folder is never swapped in: the rename below fails for it, as PlaceAt's does.
      if (::fstatat(folder_, placed_.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(there.st_mode))
        kept_ = ::renameat2(folder_, temporary_.c_str(), folder_, placed_.c_str(), RENAME_EXCHANGE) == 0;
      // Nothing there, or a file system that cannot swap: renamed as PlaceAt does.
      renamed = kept_ || ::renameat(folder_, temporary_.c_str(), folder_, placed_.c_str()) == 0;
      if (!renamed) NoteRefusal();
    });
  if (!renamed) placed_.clear();
  return renamed;
}

bool WritableFile::UndoPlace() {
  if (placed_.empty()) return false;
  const int failure = errno;
  bool undone = false;
  OwnChange(folderPath_, [&] {
    undone = kept_ ? ::renameat2(folder_, temporary_.c_str(), folder_, placed_.c_str(), RENAME_EXCHANGE) == 0
                   : ::renameat(folder_, placed_.c_str(), folder_, temporary_.c_str()) == 0;
  });
  // Not undone, the temporary's name may hold the kept file: it is left there, never removed.
  if (!undone) temporary_.clear();
  placed_.clear();
  kept_ = false;
  errno = failure;
  return undone;
}

bool WritableFile::SettlePlace() {
  if (placed_.empty()) return false;
  if (kept_) OwnChange(folderPath_, [&] { ::unlinkat(folder_, temporary_.c_str(), 0); });
  placed_.clear();
  kept_ = false;
  return FinishPlacing();
}

bool WritableFile::FinishPlacing() {
  temporary_.clear();
  UnmarkTemporary(descriptor_);
  Close();
  const bool synced = ::fsync(folder_) == 0;
  CloseFolder();
  return synced;
}

void WritableFile::Discard() {
  // A kept file stands at the temporary's name: it goes back first.
  if (!placed_.empty()) UndoPlace();
  Close();
  if (!temporary_.empty()) {
    const int failure = errno;
    OwnChange(folderPath_, [&] { ::unlinkat(folder_, temporary_.c_str(), 0); });
    temporary_.clear();
    errno = failure;
  }
  CloseFolder();
}

void WritableFile::CloseFolder() {
  if (folder_ >= 0) ::close(folder_);
  folder_ = -1;
}

// A file another user left at the target's name, in a folder shared the way /tmp is, cannot be
// replaced by the person: that is a refusal, as a folder the person may not write in is.
void WritableFile::NoteRefusal() {
  readOnly_ = errno == EROFS;
  denied_ = errno == EACCES || errno == EPERM;
}

void WritableFile::NoteOpenFailure() {
  readOnly_ = descriptor_ < 0 && errno == EROFS;
  denied_ = descriptor_ < 0 && (errno == EACCES || errno == EPERM);
  folderMissing_ = descriptor_ < 0 && (errno == ENOENT || errno == ENOTDIR);
}

bool WritableFile::WriteAt(const uint8_t* data, std::size_t size, int64_t offset) {
  while (size > 0) {
    ssize_t written = ::pwrite(descriptor_, data, size, offset);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written < 0) NoteFailure();
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
    offset += written;
  }
  return true;
}

void WritableFile::StartWriteBack(int64_t offset, int64_t length) {
  if (descriptor_ >= 0) ::sync_file_range(descriptor_, offset, length, SYNC_FILE_RANGE_WRITE);
}

bool WritableFile::Sync() {
  if (descriptor_ < 0) return false;
  const bool synced = ::fsync(descriptor_) == 0;
  if (!synced) NoteFailure();
  return synced;
}

bool WritableFile::SyncAndClose() {
  if (descriptor_ < 0) return false;
  const bool synced = Sync();
  bool closed = ::close(descriptor_) == 0;
  if (!closed) NoteFailure();
  descriptor_ = -1;
  return synced && closed;
}

bool IsDiskFull(int error) { return error == ENOSPC || error == EDQUOT; }

void WritableFile::NoteFailure() { diskFull_ = diskFull_ || IsDiskFull(errno); }

void WritableFile::Adopt(int descriptor) {
  Close();
  descriptor_ = descriptor;
}

void WritableFile::Close() {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
}

bool SyncFolderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  return SyncPath(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY);
}

namespace {

// Whether the name is held by a file the person may not remove (another user's, in a folder
// shared the way /tmp is): a folder in the way is no such file, and fails the write.
bool HeldByAFile(const std::string& path) {
  struct stat held {};
  return errno == EEXIST && ::lstat(path.c_str(), &held) == 0 && !S_ISDIR(held.st_mode);
}

}  // namespace

bool ReplaceFileDurably(const std::string& path, const std::string& bytes) {
  const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return false;
  const std::string name = std::filesystem::path(path).filename().string();
  // Written to "<path>.tmp"; one another user left there that cannot be removed is neither
  // reused nor in the way: a temporary of a name of its own ("<path>.new.XXXXXX") serves.
  std::string temporary = name + ".tmp";
  WritableFile file;
  if (!file.Open(path + ".tmp", true) && HeldByAFile(path + ".tmp")) {
    const int descriptor = CreateUniqueIn(folder, name + ".new.", temporary);
    if (descriptor >= 0) file.Adopt(descriptor);
  }
  const bool made = file.IsOpen();
  bool written =
      made && file.WriteAt(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 0) && file.SyncAndClose();
  if (written && ::renameat(folder, temporary.c_str(), folder, name.c_str()) == 0) {
    // Renamed, the new file is in force: a failed folder flush cannot take that back.
    ::fsync(folder);
    ::close(folder);
    return true;
  }
  const int failure = errno;
  file.Close();
  if (made) ::unlinkat(folder, temporary.c_str(), 0);
  ::close(folder);
  errno = failure;
  return false;
}

bool TrimFile(const std::string& path, int64_t length) {
  // Never through a link, nor anything but a regular file: one planted at a sector file's name
  // leads to a file that is not the medium's.
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT;
  if (!S_ISREG(info.st_mode)) {
    errno = EINVAL;
    return false;
  }
  if (info.st_size <= length) return true;
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return false;
  bool trimmed = ::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) &&
                 (info.st_size <= length || (::ftruncate(descriptor, length) == 0 && ::fsync(descriptor) == 0));
  const int failure = errno;
  ::close(descriptor);
  errno = failure;
  return trimmed;
}

int OpenRegularFile(const std::string& path) {
  int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (descriptor < 0) return -1;
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(descriptor);
    errno = EINVAL;
    return -1;
  }
  ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  return descriptor;
}

bool OpenRegularStream(RegularStream& stream, const std::string& path) {
  stream.rdbuf(nullptr);
  stream.buffer_.reset();
  const int descriptor = OpenRegularFile(path);
  if (descriptor < 0) return false;
  // The buffer reads the checked descriptor and closes it in the end.
  stream.buffer_ = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(descriptor, std::ios::in | std::ios::binary);
  stream.rdbuf(stream.buffer_.get());
  return true;
}

Created CreateFileDurably(const std::string& path, const std::string& bytes) {
  const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return Created::Failed;
  const std::string name = std::filesystem::path(path).filename().string();
  std::string temporary;
  // Made with the mode the creation mask gives, as the person's other files there.
  const int descriptor = CreateUniqueIn(folder, name + ".new.", temporary);
  if (descriptor < 0) {
    ::close(folder);
    return Created::Failed;
  }
  WritableFile file;
  file.Adopt(descriptor);
  bool written = file.WriteAt(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 0) && file.SyncAndClose();
  int linkError = written && ::linkat(folder, temporary.c_str(), folder, name.c_str(), 0) != 0 ? errno : 0;
  ::unlinkat(folder, temporary.c_str(), 0);
  ::close(folder);
  if (!written) return Created::Failed;
  if (linkError == EEXIST) return Created::Existed;
  if (linkError != 0) return Created::Failed;
  SyncFolderOf(path);
  return Created::Made;
}

}  // namespace qel
