/*
 * Turns a UDF volume's on-disc descriptors into one flat engine record, fetching each sector
 * through the caller's read function. ReadUdfVolumeInfo goes from the anchor to the main
 * descriptor sequence, then, where a metadata partition exists, through its file's entry to the
 * file set and the integrity descriptor. The helpers below it gather what they find in one Volume,
 * and later steps depend on it: block numbers become absolute sectors only once the partition
 * start is known. The record is touched only after the last check that can fail.
 */
#include "qelvaron/UdfVolumeInfo.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/EngineRecords.h"
#include "qelvaron/Codes.h"

namespace rec = engine_records;

namespace qel {

namespace {

constexpr std::size_t kBlock = 2048;
enum : uint16_t {
  kPrimaryTag = 1,
  kAnchorTag = 2,
  kPartitionTag = 5,
  kLogicalVolumeTag = 6,
  kTerminatorTag = 8,
  kFileSetTag = 256,
  kFileEntryTag = 261,
  kExtendedFileEntryTag = 266
};
// The index in this list is what the record stores as the version, so the order matters: 0x0250
// gives 4.
constexpr uint16_t kRevisions[] = {0x0102, 0x0150, 0x0200, 0x0201, 0x0250, 0x0260};

using Sector = std::array<uint8_t, kBlock>;

uint32_t Le16(const Sector& s, std::size_t at) { return s[at] | s[at + 1] << 8; }
// Le16 returns an unsigned value, so shifting the upper half by 16 cannot overflow a signed int.
uint32_t Le32(const Sector& s, std::size_t at) { return Le16(s, at) | Le16(s, at + 2) << 16; }

// A d-string or an identifier in OSTA compressed Unicode (8 or 16 bits a character).
std::u16string DString(const Sector& s, std::size_t at, std::size_t size) {
  // The field's last byte holds the used length, counting the leading compression byte; it is
  // capped so that a bad value stays inside the field. Two 16-bit characters have length 5: i
  // takes 1 and 3, then stops. A length of 0 gives an empty text.
  std::size_t length = std::min<std::size_t>(s[at + size - 1], size - 1);
  std::u16string text;
  bool wide = s[at] == 16;
  for (std::size_t i = 1; i + (wide ? 1 : 0) < length; i += wide ? 2 : 1)
    text += wide ? static_cast<char16_t>(s[at + i] << 8 | s[at + i + 1]) : static_cast<char16_t>(s[at + i]);
  return text;
}

// The text of an entity identifier (23 bytes after its flags).
std::u16string EntityText(const Sector& s, std::size_t at) {
  std::u16string text;
  for (std::size_t i = 1; i < 24 && s[at + i] != 0; ++i) text += static_cast<char16_t>(s[at + i]);
  return text;
}

// What the volume descriptors and the file set say.
struct Volume {
  std::u16string Label, Preparer;
  uint16_t Revision = 0x0102;
  int PartitionType = 0;  // physical, virtual, sparable
  uint32_t Mvds = 0, Rvds = 0, Pvd = 0, Lvd = 0, PartitionStart = 0, PartitionLength = 0;
  uint32_t FileSet = 0, Integrity = 0, Metadata = 0, Vat = 0, Sparing = 0;
  // UINT32_MAX means no metadata partition, since 0 is a valid block.
  uint32_t MetadataFile = UINT32_MAX;  // its entry's block in the partition
  uint16_t FileSetPartition = 0;
};

void ReadPartitionMaps(const Sector& lvd, Volume& volume) {
  std::size_t at = 440, end = 440 + std::min<uint32_t>(Le32(lvd, 264), kBlock - 440);
  // The count and the table's length, capped to the sector, both bound the walk, and a map of
  // length 0 ends it, as it would never advance.
  for (uint32_t map = 0; map < Le32(lvd, 268) && at + 2 <= end && lvd[at + 1] > 0; ++map, at += lvd[at + 1]) {
    // Skipped maps still advance by their own length: after a 6-byte map at 440 the next is read
    // at 446.
    if (lvd[at] != 2 || at + 64 > kBlock) continue;
    std::u16string kind = EntityText(lvd, at + 4);
    if (kind == u"*UDF Metadata Partition") volume.MetadataFile = Le32(lvd, at + 40);
    if (kind == u"*UDF Virtual Partition") volume.PartitionType = 1;
    if (kind == u"*UDF Sparable Partition") {
      volume.PartitionType = 2;
      volume.Sparing = Le32(lvd, at + 48);
    }
  }
}

bool ReadDescriptors(const SectorRead& read, uint32_t from, uint32_t blocks, Volume& volume) {
  Sector s{};
  for (uint32_t lba = from; lba < from + blocks && read(lba, s.data()); ++lba) {
    switch (Le16(s, 0)) {
      case kPrimaryTag:
        volume.Pvd = lba;
        volume.Preparer = EntityText(s, 388);
        break;
      case kPartitionTag:
        volume.PartitionStart = Le32(s, 188);
        volume.PartitionLength = Le32(s, 192);
        break;
      case kLogicalVolumeTag:
        volume.Lvd = lba;
        volume.Label = DString(s, 84, 128);
        volume.Revision = static_cast<uint16_t>(Le16(s, 216 + 24));
        volume.FileSet = Le32(s, 252);
        volume.FileSetPartition = static_cast<uint16_t>(Le16(s, 256));
        volume.Integrity = Le32(s, 436);
        ReadPartitionMaps(s, volume);
        break;
      case kTerminatorTag: return volume.Lvd != 0 && volume.PartitionLength != 0;
      default: break;
    }
  }
  // A sequence that ends without a terminator, or at an unreadable sector, still counts if it gave
  // a logical volume and a partition of some length.
  return volume.Lvd != 0 && volume.PartitionLength != 0;
}

// The first extent of a file entry's data, in blocks of its partition.
bool FirstExtent(const SectorRead& read, int64_t lba, uint32_t& block) {
  Sector s{};
  if (!read(lba, s.data())) return false;
  std::size_t head = Le16(s, 0) == kFileEntryTag ? 176 : Le16(s, 0) == kExtendedFileEntryTag ? 216 : 0;
  if (head == 0) return false;
  // The extended attributes' length stands 8 bytes before the header's end, and the allocation
  // descriptors follow those attributes. A plain file entry without attributes has its first
  // descriptor at 176 and the block number at 180.
  std::size_t at = head + Le32(s, head - 8);
  if (at + 8 > kBlock) return false;
  block = Le32(s, at + 4);
  return true;
}

void PutNumbers(const Volume& volume, uint32_t fileSetLba, uint32_t root, uint32_t rootLba, uint32_t files,
                uint32_t dirs, uint8_t* record) {
  // The order is the record's layout: root, third here, lands 8 bytes after NumbersOffset.
  const uint32_t numbers[rec::udf_volume::NumberCount] = {
      volume.Mvds, volume.Rvds, root,       rootLba,    volume.PartitionStart, volume.PartitionLength,
      volume.Lvd,  volume.Pvd,  fileSetLba, volume.Vat, volume.Metadata,       volume.Sparing,
      files,       dirs};
  for (std::size_t i = 0; i < rec::udf_volume::NumberCount; ++i)
    rec::PutI32(record, {rec::udf_volume::NumbersOffset + 4 * i, 4}, static_cast<int32_t>(numbers[i]));
}

}  // namespace

int32_t ReadUdfVolumeInfo(const SectorRead& read, int64_t start, uint8_t* record) {
  Sector s{};
  if (!read(start + 256, s.data()) || Le16(s, 0) != kAnchorTag) return cdInvalidFormat;
  Volume volume;
  volume.Mvds = Le32(s, 20);
  volume.Rvds = Le32(s, 28);
  if (!ReadDescriptors(read, volume.Mvds, Le32(s, 16) / kBlock, volume)) return cdInvalidFormat;
  // The file set lies in the metadata partition when there is one: after the metadata file's data start.
  uint32_t entryBase = volume.PartitionStart;
  if (volume.MetadataFile != UINT32_MAX) {
    uint32_t data = 0;
    if (!FirstExtent(read, volume.PartitionStart + volume.MetadataFile, data)) return cdInvalidFormat;
    volume.Metadata = volume.PartitionStart + data;
    entryBase = volume.Metadata;
  }
  // The file set's block, like the root's below, counts from the metadata file's data if there is
  // one, else from the partition's start.
  uint32_t fileSetLba = entryBase + volume.FileSet;
  if (!read(fileSetLba, s.data()) || Le16(s, 0) != kFileSetTag) return cdInvalidFormat;
  uint32_t root = Le32(s, 404);
  uint32_t files = 0, dirs = 0;
  // An unreadable integrity sector leaves both counts 0 and does not fail the call.
  if (read(volume.Integrity, s.data())) {
    // Two 4-byte tables with one entry per partition precede the implementation use: one partition
    // puts it at 88 and the file count at 120. The cap of 64 keeps these reads inside the sector.
    std::size_t use = 80 + 8 * std::min<uint32_t>(Le32(s, 72), 64);
    files = Le32(s, use + 32);
    dirs = Le32(s, use + 36);
  }
  std::fill(record, record + rec::udf_volume::Size, 0);
  rec::PutText(record, rec::udf_volume::Label, volume.Label, 127);
  rec::PutText(record, rec::udf_volume::Preparer, volume.Preparer, 127);
  auto revision = std::find(std::begin(kRevisions), std::end(kRevisions), volume.Revision);
  // A revision not in the list is stored as 0, the same as 0x0102.
  long ordinal = revision == std::end(kRevisions) ? 0 : revision - std::begin(kRevisions);
  rec::PutU8(record, rec::udf_volume::Version, static_cast<uint8_t>(ordinal));
  rec::PutU8(record, rec::udf_volume::PartitionType, static_cast<uint8_t>(volume.PartitionType));
  PutNumbers(volume, fileSetLba, root, entryBase + root, files, dirs, record);
  return cdOk;
}

}  // namespace qel
