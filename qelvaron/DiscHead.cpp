#include "qelvaron/DiscHead.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "qelvaron/Sectors.h"

namespace qel {

namespace {

constexpr std::size_t kHeadBytes = kDiscHeadSectors * kUserSector;
constexpr int64_t kFirstDescriptor = 16;

bool CarriesHead(const MediumState& medium) {
  if (!WrittenAnywhere(medium.Kind) || medium.SectorSize != kUserSector || medium.Sessions.empty()) return false;
  return std::all_of(medium.Sessions.begin(), medium.Sessions.end(),
                     [](const SessionEntry& session) { return session.StartLba >= kDiscHeadSectors; });
}

bool ReadHeadBytes(int file, uint8_t* bytes, std::size_t length, int64_t offset) {
  while (length > 0) {
    ssize_t got = pread(file, bytes, length, static_cast<off_t>(offset));
    if (got <= 0) return false;
    bytes += got;
    offset += got;
    length -= static_cast<std::size_t>(got);
  }
  return true;
}

bool WriteHeadBytes(int file, const uint8_t* bytes, std::size_t length) {
  for (int64_t offset = 0; length > 0;) {
    ssize_t written = pwrite(file, bytes, length, static_cast<off_t>(offset));
    if (written <= 0) return false;
    bytes += written;
    offset += written;
    length -= static_cast<std::size_t>(written);
  }
  return fdatasync(file) == 0;
}

// The volume descriptors, up to the set terminator, count their volume from the disc's start.
bool ExtendDescriptors(std::vector<uint8_t>& head, int64_t sessionStart) {
  for (int64_t sector = kFirstDescriptor; sector < kDiscHeadSectors; ++sector) {
    uint8_t* descriptor = head.data() + sector * kUserSector;
    if (std::string_view(reinterpret_cast<const char*>(descriptor) + 1, 5) != "CD001") return false;
    if (descriptor[0] == 255) return true;
    ExtendVolume(descriptor, sessionStart);
  }
  return false;
}

}  // namespace

bool WrittenAnywhere(const std::string& kind) {
  return kind == "DVD+RW" || kind == "DVD+RW DL" || kind == "DVD-RAM" || kind == "BD-RE";
}

int64_t VirtualSessionStart(const MediumState& medium, bool afresh, bool fromStart) {
  if (!afresh && !medium.Sessions.empty()) return medium.NextSessionLba();
  return WrittenAnywhere(medium.Kind) && !fromStart ? kDiscHeadSectors : 0;
}

bool PlaceDiscHead(const std::string& sectorPath, const MediumState& medium) {
  if (!CarriesHead(medium)) return true;
  // A link planted at the sector file's name leads to a file that is not the medium's.
  const int file = ::open(sectorPath.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (file < 0) return false;
  const SessionEntry& newest = medium.Sessions.back();
  const int64_t start = newest.StartLba;
  // A session shorter than the head leaves the rest of it zeros.
  const auto length = static_cast<std::size_t>(std::min(newest.Size, kDiscHeadSectors) * kUserSector);
  std::vector<uint8_t> head(kHeadBytes), present(kHeadBytes);
  bool placed = ReadHeadBytes(file, head.data(), length, start * kUserSector);
  // A session without ISO 9660 descriptors (none the engine writes past the head) leaves the start as it is.
  if (placed && ExtendDescriptors(head, start) &&
      !(ReadHeadBytes(file, present.data(), kHeadBytes, 0) && present == head))
    placed = WriteHeadBytes(file, head.data(), kHeadBytes);
  ::close(file);
  return placed;
}

}  // namespace qel
