#include "platform/rtl/FileInPlace.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <thread>

#include "platform/rtl/ScopeExit.h"

namespace {

// The mark after a copy of new content past a file's end: what it starts with, then the older
// size, where the copy starts, its size, its hash and the hash of the mark so far, little-endian.
constexpr char kMarkStart[] = "\0in-place save\0\x1a";
constexpr size_t kMarkStartSize = sizeof kMarkStart - 1;
constexpr size_t kMarkSize = 64;
constexpr size_t kMarkFields = 5;
// The mark starts on a multiple of its size, so it never straddles a page and a kill leaves it
// written whole or not at all.
constexpr size_t kMarkAlignment = kMarkSize;
// A save cut off while a cut-off save was still unread is read back this deep.
constexpr int kMostNestedSaves = 8;

struct TSaveMark {
  uint64_t OlderSize = 0;
  uint64_t CopyAt = 0;
  uint64_t NewSize = 0;
  uint64_t NewHash = 0;
};

uint64_t Hash64(std::string_view bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (const char byte : bytes) hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ull;
  return hash;
}

void PutNumber(std::string& mark, uint64_t number) {
  for (int shift = 0; shift < 64; shift += 8) mark += static_cast<char>((number >> shift) & 0xFF);
}

uint64_t NumberAt(std::string_view mark, size_t at) {
  uint64_t number = 0;
  for (int byte = 7; byte >= 0; --byte) number = (number << 8) | static_cast<unsigned char>(mark[at + byte]);
  return number;
}

std::string EncodedMark(const TSaveMark& fields) {
  std::string mark(kMarkStart, kMarkStartSize);
  for (const uint64_t number : {fields.OlderSize, fields.CopyAt, fields.NewSize, fields.NewHash})
    PutNumber(mark, number);
  PutNumber(mark, Hash64(mark));
  mark.resize(kMarkSize, '\0');
  return mark;
}

uint64_t RoundedUp(uint64_t size) { return (size + kMarkAlignment - 1) / kMarkAlignment * kMarkAlignment; }

// The mark that ends the bytes, when they end in a whole and consistent one.
bool EndingMark(std::string_view bytes, TSaveMark& fields) {
  if (bytes.size() < kMarkSize || bytes.size() % kMarkAlignment != 0) return false;
  const size_t markAt = bytes.size() - kMarkSize;
  const std::string_view mark = bytes.substr(markAt);
  const size_t hashAt = kMarkStartSize + (kMarkFields - 1) * 8;
  if (mark.substr(0, kMarkStartSize) != std::string_view(kMarkStart, kMarkStartSize) ||
      NumberAt(mark, hashAt) != Hash64(mark.substr(0, hashAt)))
    return false;
  fields = {NumberAt(mark, kMarkStartSize), NumberAt(mark, kMarkStartSize + 8), NumberAt(mark, kMarkStartSize + 16),
            NumberAt(mark, kMarkStartSize + 24)};
  return fields.OlderSize <= fields.CopyAt && fields.NewSize <= fields.CopyAt &&
         RoundedUp(fields.CopyAt + fields.NewSize) == markAt;
}

int PutAt(int fd, const char* data, size_t size, off_t at) {
  size_t done = 0;
  while (done < size) {
    const ssize_t written = ::pwrite(fd, data + done, size - done, at + static_cast<off_t>(done));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return written < 0 ? errno : EIO;
    done += static_cast<size_t>(written);
  }
  return 0;
}

// Opened for reading too: where the disk reserves no room itself, the reservation reads each block
// to tell one already in use. Never waits for a reader, as a pipe's would.
int OpenInPlace(const std::string& target) {
  constexpr int kFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  const int fd = ::open(target.c_str(), O_RDWR | kFlags);
  return fd >= 0 || errno != EACCES ? fd : ::open(target.c_str(), O_WRONLY | kFlags);
}

// Room for the copy and its mark taken before a byte of the copy is written. A disk that reserves
// no room itself has zeros written in the file's holes instead (a file open for writing only is
// written without).
int ReserveRoom(int fd, off_t from, off_t to) {
  if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, from, to - from) == 0) return 0;
  if (errno != EOPNOTSUPP && errno != ENOSYS) return errno;
  const int error = ::posix_fallocate(fd, from, to - from);
  return error == EBADF ? 0 : error;
}

// The copy of the new content past the older end, with its mark, on the disc; the mark first,
// so the file never ends in bytes that are neither the older content nor a mark.
int WriteCopy(int fd, const TSaveMark& fields, const char* data) {
  const std::string mark = EncodedMark(fields);
  const off_t markAt = static_cast<off_t>(RoundedUp(fields.CopyAt + fields.NewSize));
  int error = PutAt(fd, mark.data(), mark.size(), markAt);
  if (error == 0) error = ReserveRoom(fd, static_cast<off_t>(fields.OlderSize), markAt + static_cast<off_t>(kMarkSize));
  if (error == 0) error = PutAt(fd, data, fields.NewSize, static_cast<off_t>(fields.CopyAt));
  if (error == 0 && ::fdatasync(fd) != 0) error = errno;
  return error;
}

}  // namespace

bool LockFileWithin(int fd, int operation) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kFileLockSeconds);
  auto pause = std::chrono::milliseconds(1);
  while (::flock(fd, operation | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return true;
    if (std::chrono::steady_clock::now() >= deadline) {
      errno = ENOLCK;
      return false;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(8));
  }
  return true;
}

int WriteInPlace(const std::string& target, const char* data, size_t size) {
  const int fd = OpenInPlace(target);
  if (fd < 0) return errno;
  const TScopeExit closeIt([fd] { ::close(fd); });
  // The older size is read once the lock is held, as another writer may change it until then.
  struct stat older {};
  if (!LockFileWithin(fd, LOCK_EX) || ::fstat(fd, &older) != 0) return errno;
  if (!S_ISREG(older.st_mode)) return EACCES;
  const uint64_t olderSize = static_cast<uint64_t>(older.st_size);
  const TSaveMark fields{olderSize, std::max<uint64_t>(olderSize, size), size, Hash64({data, size})};
  if (const int error = WriteCopy(fd, fields, data)) {
    ::ftruncate(fd, older.st_size);
    return error;
  }
  // From here the file reads as the new content, whatever step a kill stops at.
  if (const int error = PutAt(fd, data, size, 0)) return error;
  if (::fdatasync(fd) != 0 || ::ftruncate(fd, static_cast<off_t>(size)) != 0 || ::fsync(fd) != 0) return errno;
  return 0;
}

std::string SavedContent(std::string bytes) {
  TSaveMark fields;
  for (int nested = 0; nested < kMostNestedSaves && EndingMark(bytes, fields); ++nested) {
    const std::string_view copy = std::string_view(bytes).substr(fields.CopyAt, fields.NewSize);
    if (Hash64(copy) == fields.NewHash) return std::string(copy);
    bytes.resize(fields.OlderSize);
  }
  return bytes;
}
