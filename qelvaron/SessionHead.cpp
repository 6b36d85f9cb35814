/*
 * Spools sectors into a temporary file and gives them back by byte offset. Fill sets the sector
 * count only after the last write, so after a failed Fill no bytes can be read. Release closes the
 * descriptor, and with no name left that frees the disk space too.
 */
#include "qelvaron/SessionHead.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <string>
#include <vector>

namespace qel {

namespace {

constexpr std::size_t kSector = 2048;
constexpr uint64_t kChunkSectors = 64;

// A temporary file no other process can find: removed from its folder at once.
int UnnamedFile() {
  std::string path = SessionHead::Folder() + "/qvheadXXXXXX";
  int file = mkostemp(path.data(), O_CLOEXEC);
  // mkostemp has put the real name into the path; the file lives on until its descriptor is
  // closed.
  if (file >= 0) unlink(path.c_str());
  return file;
}

bool IsDiskFull(int error) { return error == ENOSPC || error == EDQUOT; }

bool WriteAll(int file, const uint8_t* bytes, std::size_t length) {
  while (length > 0) {
    ssize_t written = write(file, bytes, length);
    if (written <= 0) return false;
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

std::string SessionHead::Folder() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  return error ? std::string("/tmp") : folder.string();
}

bool SessionHead::Fill(uint64_t sectors, const std::function<bool(uint8_t* sector)>& readSector) {
  Release();
  diskFull_ = false;
  file_ = UnnamedFile();
  if (file_ < 0) {
    // errno is still mkostemp's, as unlink runs only after a success.
    diskFull_ = IsDiskFull(errno);
    return false;
  }
  // Memory stays at 64 sectors (128 KiB) whatever the head's size: 100 sectors go out as 64, then
  // 36.
  std::vector<uint8_t> chunk(kChunkSectors * kSector);
  for (uint64_t done = 0; done < sectors;) {
    uint64_t count = std::min(kChunkSectors, sectors - done);
    for (uint64_t i = 0; i < count; ++i)
      if (!readSector(chunk.data() + i * kSector)) return false;
    if (!WriteAll(file_, chunk.data(), count * kSector)) {
      diskFull_ = IsDiskFull(errno);
      return false;
    }
    done += count;
  }
  sectors_ = sectors;
  return true;
}

bool SessionHead::Read(uint64_t offset, std::size_t length, uint8_t* bytes) const {
  if (file_ < 0 || offset + length > sectors_ * kSector) return false;
  while (length > 0) {
    // pread takes its own offset, so reads may come in any order and leave the descriptor's
    // position alone.
    ssize_t got = pread(file_, bytes, length, static_cast<off_t>(offset));
    if (got <= 0) return false;
    bytes += got;
    offset += static_cast<uint64_t>(got);
    length -= static_cast<std::size_t>(got);
  }
  return true;
}

void SessionHead::Release() {
  if (file_ >= 0) close(file_);
  file_ = -1;
  sectors_ = 0;
}

}  // namespace qel
