#pragma once
// The UDF volume of a data disc: a snapshot of the project tree laid out as
// UDF file entries and directories, and the blocks of its descriptors made on
// demand, so a tree of many files costs no more than its snapshot. File data
// is not placed here: the ISO 9660 image lies beside it and each file's UDF
// extents point at the sectors that tree gave it. The files' names are not
// copied either: each file's entry reads its name from the ISO tree's node
// (see ShareName), which lives as long as the image.
//
// Layout (2048-byte sectors): 0-15 the ISO system area, then the ISO volume
// descriptors and the UDF recognition sequence (BEA01, NSR02/NSR03, TEA01);
// 32 the main descriptor sequence, 48 its reserve copy, 64 the integrity
// sequence, 256 an anchor; from 257 the partition, which starts with the file
// set, directories and file entries (for 2.50 and later inside the metadata
// file) and runs over the ISO session after them to the last sector but one;
// the last sector holds the second anchor.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "qelvaron/Project.h"

namespace qel {

struct UdfSettings {
  uint16_t Revision = 0x0102;  // 0x0102, 0x0150, 0x0200, 0x0201, 0x0250 or 0x0260
  std::u16string Label;
  std::string Implementation;  // the implementation identifier, "*Qelvaron" when empty
  int64_t RecordingTime = 0;   // the volume's date and that of items without one
};

class UdfVolume {
 public:
  UdfVolume(const TreeNode& root, UdfSettings settings);

  // The first sector after the UDF structures, where the ISO session starts.
  uint32_t SessionStart() const { return sessionStart_; }
  // The snapshot item of a project file.
  uint32_t ItemOf(const TreeNode* node) const;
  // Names a file's item by its node's name in the ISO tree (UTF-8, kept
  // alive beside this volume) when it is the project's name the snapshot
  // was laid out with; a name that differs is kept as a copy.
  void ShareName(uint32_t item, const char* isoName, std::u16string_view projectName);
  // Whether every file has its name: only then are the folders written whole.
  bool EveryFileNamed() const { return unnamedFiles_ == 0; }
  // The file's data as the ISO tree laid it out: its size and absolute sector.
  void PlaceFile(uint32_t item, uint64_t size, uint32_t lba) {
    items_[item].Size = size;
    items_[item].Data = lba;
  }
  uint64_t FileSize(uint32_t item) const { return items_[item].Size; }
  uint32_t FileSector(uint32_t item) const { return items_[item].Data; }
  // The whole image's size in sectors; the last one holds the second anchor.
  void SetTotalSectors(uint32_t total) { totalSectors_ = total; }
  // The items whose names are too long for UDF: the path in the project and
  // the shortened name the UDF tree gives them.
  const std::vector<std::pair<std::u16string, std::u16string>>& ShortenedNames() const { return shortened_; }
  // Lets go of what was only needed to match files with their extents.
  void ForgetProjectNodes() { std::vector<std::pair<const TreeNode*, uint32_t>>().swap(itemOf_); }

  // The recognition sequence after the ISO volume descriptors in the first 32 sectors.
  void AddRecognition(uint8_t* first32Sectors) const;
  // A sector of the UDF area (below SessionStart()) or the last one.
  void WriteSector(uint32_t lba, uint8_t* sector) const;

 private:
  // Fields ordered so that an item is as small as it can be: a snapshot holds
  // one for each of many thousand files.
  struct KeptName {
    uint32_t Start = 0;   // in names_
    uint16_t Length = 0;  // names kept are fitted: 255 characters at most
  };
  union ItemName {
    KeptName Kept{};
    const char* Shared;  // a file's name in the ISO tree
  };
  struct Item {
    uint64_t Size = 0;  // file size, or a folder's identifier bytes
    int64_t Modification = 0, Access = 0;
    ItemName Name;
    // The file entry's block in the entry partition: 2^30 of them would take
    // a snapshot larger than any memory.
    uint32_t Icb : 30 = 0;
    uint32_t IsDir : 1 = 0;
    uint32_t NameShared : 1 = 0;  // which of Name's members holds the name
    uint32_t Data = 0;            // folders: identifiers' first block there; files: absolute sector
  };
  static_assert(sizeof(Item) == 40);
  // What only a folder's item needs, kept apart: a snapshot holds far fewer folders than files.
  struct Folder {
    uint32_t Item = 0;
    uint32_t Parent = 0, FirstChild = 0, ChildCount = 0;
  };
  const Folder& FolderOf(uint32_t item) const;
  std::u16string NameOf(const Item& item) const;

  void Snapshot(const TreeNode& root);
  void AddItem(const TreeNode& node, std::u16string_view name, uint32_t parent, bool keepName);
  std::vector<std::u16string> FittedNames(const TreeNode& folder, uint32_t index);
  void Layout();
  bool Metadata() const { return settings_.Revision >= 0x0250; }
  uint16_t TagVersion() const { return settings_.Revision >= 0x0200 ? 3 : 2; }
  uint16_t EntryPartition() const { return Metadata() ? 1 : 0; }
  uint32_t PartitionLength() const { return totalSectors_ - 1 - kPartitionStart; }

  void WriteDescriptorSequence(uint32_t index, uint32_t lba, uint8_t* sector) const;
  void WritePrimary(uint32_t lba, uint8_t* sector) const;
  void WriteImplementationUse(uint32_t lba, uint8_t* sector) const;
  void WritePartition(uint32_t lba, uint8_t* sector) const;
  void WriteLogicalVolume(uint32_t lba, uint8_t* sector) const;
  void WriteIntegrity(uint32_t lba, uint8_t* sector) const;
  void WriteAnchor(uint32_t lba, uint8_t* sector) const;
  void WriteTerminator(uint16_t id, uint32_t lba, std::size_t length, uint8_t* sector) const;
  void WritePartitionSector(uint32_t block, uint8_t* sector) const;
  void WriteMetadataFile(uint8_t fileType, uint32_t block, uint8_t* sector) const;
  void WriteEntryBlock(uint32_t block, uint8_t* sector) const;
  void WriteFileSet(uint8_t* sector) const;
  void WriteFileEntry(const Item& item, uint32_t index, uint8_t* sector) const;
  void WriteIdentifiers(uint32_t dir, uint32_t block, uint8_t* sector) const;
  const std::vector<uint8_t>& IdentifiersOf(uint32_t dir) const;

  static constexpr uint32_t kPartitionStart = 257;
  UdfSettings settings_;
  std::vector<Item> items_;                                   // breadth first: a folder's children lie together
  std::vector<Folder> folders_;                               // in the order of their items
  std::u16string names_;                                      // the names not shared, one after another
  std::vector<std::pair<const TreeNode*, uint32_t>> itemOf_;  // project files by address
  uint32_t unnamedFiles_ = 0;
  std::vector<std::pair<std::u16string, std::u16string>> shortened_;
  uint32_t entryBlocks_ = 0;     // blocks of the file set, folders and file entries
  uint32_t metadataBlocks_ = 0;  // the metadata file's blocks (2.50 and later)
  uint32_t sessionStart_ = 0;
  uint32_t totalSectors_ = 0;
  uint32_t dirCount_ = 0;
  // The identifiers of the folder last written: sectors are asked for in
  // order, by one reader at a time.
  mutable uint32_t cachedDir_ = UINT32_MAX;
  mutable std::vector<uint8_t> cachedIdentifiers_;
};

}  // namespace qel
