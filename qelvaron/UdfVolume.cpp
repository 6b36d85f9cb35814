/*
 * Describes a project tree as a read-only UDF volume whose sectors are made one at a time, on
 * demand, from a compact snapshot. The constructor takes the snapshot into items_, breadth first,
 * and Layout then gives each item its blocks. Before entries are written, files get their names
 * through ShareName and their data sectors from PlaceFiles in UdfBridge. WriteSector zeroes a
 * sector and passes it down by address to the writer of what lies there. Writing is const but
 * shares a cache of one folder's identifiers, so calls must not overlap across threads.
 */
#include "qelvaron/UdfVolume.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <stdexcept>

#include "qelvaron/UdfFormat.h"
#include "qelvaron/UdfNames.h"
#include "platform/rtl/Unicode.h"

namespace qel {

using namespace udf;

namespace {

// Tag identifiers of ECMA-167.
enum : uint16_t {
  kPrimaryTag = 1,
  kAnchorTag = 2,
  kImplementationUseTag = 4,
  kPartitionTag = 5,
  kLogicalVolumeTag = 6,
  kUnallocatedTag = 7,
  kTerminatorTag = 8,
  kIntegrityTag = 9,
  kFileSetTag = 256,
  kIdentifierTag = 257,
  kFileEntryTag = 261
};

enum : uint8_t { kDirectoryType = 4, kFileType = 5, kMetadataType = 250, kMirrorType = 251 };

// Fixed sector numbers: the sequences fill 32 to 47 and 48 to 63, the integrity descriptor and its
// terminator 64 and 65.
constexpr uint32_t kMainSequence = 32, kReserveSequence = 48, kSequenceBlocks = 16, kIntegrity = 64, kAnchor = 256;
constexpr uint32_t kFileEntryHead = 176;
// The longest extent a descriptor holds (30 bits), in whole blocks.
constexpr uint64_t kLongestExtent = 0x3FFFFFFF & ~uint64_t{kBlock - 1};
constexpr uint32_t kMetadataUnit = 32;   // blocks: the metadata file grows by this much
constexpr uint32_t kFirstUniqueId = 16;  // 1 to 15 are reserved

uint32_t BlocksOf(uint64_t bytes) { return static_cast<uint32_t>((bytes + kBlock - 1) / kBlock); }

// 38 fixed bytes and the name, rounded up to a multiple of 4: no name gives 40, a name of 5 bytes
// gives 44.
std::size_t IdentifierLength(std::size_t nameBytes) { return (38 + nameBytes + 3) & ~std::size_t{3}; }

// A trial run of PutChars with the room IdentifiersOf gives it, so the size counted for a folder
// equals the bytes later written.
std::size_t NameBytes(std::u16string_view name) {
  uint8_t scratch[256];
  return PutChars(scratch, name, 255);
}

std::size_t CountItems(const TreeNode& folder) {
  std::size_t count = 1;
  for (const auto& child : folder.Children) count += child->IsDir ? CountItems(*child) : 1;
  return count;
}

}  // namespace

UdfVolume::UdfVolume(const TreeNode& root, UdfSettings settings) : settings_(std::move(settings)) {
  if (settings_.Implementation.empty()) settings_.Implementation = "*Qelvaron";
  // The order matters: Layout needs the folder sizes that Snapshot sums up.
  Snapshot(root);
  Layout();
}

// A folder's identifiers are counted as its children are added (the files'
// names come later, from the ISO tree); a file keeps its name here only when
// the UDF tree changed it.
void UdfVolume::AddItem(const TreeNode& node, std::u16string_view name, uint32_t parent, bool keepName) {
  Item item;
  item.IsDir = node.IsDir;
  // A folder starts with the 40 bytes of its parent identifier; its children add theirs.
  item.Size = node.IsDir ? IdentifierLength(0) : node.Size;
  item.Modification = node.Modification.value_or(settings_.RecordingTime);
  item.Access = node.Access.value_or(settings_.RecordingTime);
  // Done before the item is pushed, so size() is its index. Items are only appended, which keeps
  // folders_ sorted by Item, as FolderOf needs.
  if (node.IsDir) folders_.push_back({static_cast<uint32_t>(items_.size()), parent, 0, 0});
  if (keepName || node.IsDir) {
    item.Name.Kept = {static_cast<uint32_t>(names_.size()), static_cast<uint16_t>(name.size())};
    names_ += name;
  } else {
    ++unnamedFiles_;
  }
  if (!items_.empty()) items_[parent].Size += IdentifierLength(NameBytes(name));
  items_.push_back(item);
}

void UdfVolume::Snapshot(const TreeNode& root) {
  items_.reserve(CountItems(root));
  // Breadth first, so a folder's children are consecutive items: a root holding folder A and file
  // b, with c in A, gives root 0, A 1, b 2, c 3, and A gets FirstChild 3 and ChildCount 1.
  std::deque<std::pair<const TreeNode*, uint32_t>> folders{{&root, 0}};
  AddItem(root, root.Name, 0, true);
  // Folders are taken in the order their items were added: the next one is next in folders_.
  for (std::size_t next = 0; !folders.empty(); ++next) {
    auto [folder, index] = folders.front();
    folders.pop_front();
    // Filled before the loop below, since AddItem may grow folders_ and leave `entry` dangling.
    Folder& entry = folders_[next];
    entry.FirstChild = static_cast<uint32_t>(items_.size());
    entry.ChildCount = static_cast<uint32_t>(folder->Children.size());
    std::vector<std::u16string> fitted = FittedNames(*folder, index);
    for (std::size_t i = 0; i < folder->Children.size(); ++i) {
      const TreeNode& child = *folder->Children[i];
      auto childIndex = static_cast<uint32_t>(items_.size());
      // An empty `fitted` means that no name changed; an unchanged file name is not copied but
      // comes later through ShareName.
      bool changed = !fitted.empty() && fitted[i] != child.Name;
      AddItem(child, changed ? std::u16string_view(fitted[i]) : std::u16string_view(child.Name), index, changed);
      if (child.IsDir) folders.emplace_back(&child, childIndex);
      else itemOf_.emplace_back(&child, childIndex);
    }
  }
  names_.shrink_to_fit();
  std::sort(itemOf_.begin(), itemOf_.end());
}

const UdfVolume::Folder& UdfVolume::FolderOf(uint32_t item) const {
  auto found = std::lower_bound(folders_.begin(), folders_.end(), item,
                                [](const Folder& folder, uint32_t wanted) { return folder.Item < wanted; });
  if (found == folders_.end() || found->Item != item) throw std::out_of_range("not a folder of the snapshot");
  return *found;
}

uint32_t UdfVolume::ItemOf(const TreeNode* node) const {
  // Index 0 is the root's, so this pair sorts before the entry of `node`. Folders are not listed
  // and throw.
  auto found = std::lower_bound(itemOf_.begin(), itemOf_.end(), std::make_pair(node, uint32_t{0}));
  if (found == itemOf_.end() || found->first != node) throw std::out_of_range("not a file of the snapshot");
  return found->second;
}

// Names a file once; folders and files already named are passed over. `projectName` must be the
// name the snapshot counted, since the size of the folder's identifiers is fixed from it. A shared
// name is kept as the pointer alone, so `isoName` must stay valid as long as NameOf may read it.
void UdfVolume::ShareName(uint32_t item, const char* isoName, std::u16string_view projectName) {
  Item& file = items_[item];
  if (file.IsDir || file.NameShared || file.Name.Kept.Length > 0) return;
  --unnamedFiles_;
  // Shared only when it decodes to exactly the project's name; otherwise the project's name is
  // copied to names_.
  if (isoName != nullptr && Utf8ToString(isoName) == projectName) {
    file.Name.Shared = isoName;
    file.NameShared = 1;
    return;
  }
  file.Name.Kept = {static_cast<uint32_t>(names_.size()), static_cast<uint16_t>(projectName.size())};
  names_ += projectName;
}

std::u16string UdfVolume::NameOf(const Item& item) const {
  if (item.NameShared) return Utf8ToString(item.Name.Shared);
  return names_.substr(item.Name.Kept.Start, item.Name.Kept.Length);
}

// A folder's names as the UDF tree holds them; empty when every name fits as
// it is (the usual case costs no copy). Each changed name is noted with its path.
std::vector<std::u16string> UdfVolume::FittedNames(const TreeNode& folder, uint32_t index) {
  const auto& children = folder.Children;
  if (std::all_of(children.begin(), children.end(), [](const auto& child) { return FitsUdf(child->Name); })) return {};
  std::vector<std::u16string> names;
  names.reserve(children.size());
  for (const auto& child : children) names.push_back(child->Name.str());
  std::u16string folderPath;
  // Walks up to the root, item 0, whose own name stays out: folder b in a gives \a\b. The names
  // above are already in names_, as folders are added before their children.
  for (uint32_t item = index; item != 0; item = FolderOf(item).Parent)
    folderPath = u"\\" + NameOf(items_[item]) + folderPath;
  for (std::size_t i : FitUdfNames(names)) shortened_.push_back({folderPath + u"\\" + children[i]->Name, names[i]});
  return names;
}

// The entry partition starts with the file set and its terminator; each item
// follows with its file entry, a folder also with its identifiers.
void UdfVolume::Layout() {
  // Blocks count from the start of the entries. A root with one short-named file gets entry 2 and
  // identifiers 3, the file entry 4, so entryBlocks_ is 5. Icb rises with the index, which
  // WriteEntryBlock searches by.
  uint32_t next = 2;
  for (Item& item : items_) {
    item.Icb = next++;
    if (!item.IsDir) continue;
    ++dirCount_;
    item.Data = next;
    next += BlocksOf(item.Size);
  }
  entryBlocks_ = next;
  if (Metadata()) {
    // Rounded up to the unit: 5 blocks become 32, 33 become 64. The 2 added below are the entries
    // of the metadata file and its mirror.
    metadataBlocks_ = (entryBlocks_ + kMetadataUnit - 1) / kMetadataUnit * kMetadataUnit;
    sessionStart_ = kPartitionStart + 2 + metadataBlocks_;
  } else {
    sessionStart_ = kPartitionStart + entryBlocks_;
  }
  // The one sector more is the closing anchor, which WriteSector puts in the last sector.
  totalSectors_ = sessionStart_ + 1;
}

void UdfVolume::AddRecognition(uint8_t* first32Sectors) const {
  // The three sectors go right behind the ISO 9660 terminator, type 255: found at 18, they take 19
  // to 21. The search ends at 28, so that the last lands at 31 and stays in the buffer.
  uint32_t terminator = 16;
  while (terminator < 28 && first32Sectors[terminator * kBlock] != 255) ++terminator;
  const char* names[] = {"BEA01", Metadata() || settings_.Revision >= 0x0200 ? "NSR03" : "NSR02", "TEA01"};
  for (uint32_t i = 0; i < 3; ++i) {
    uint8_t* sector = first32Sectors + (terminator + 1 + i) * kBlock;
    std::memset(sector, 0, kBlock);
    std::memcpy(sector + 1, names[i], 5);
    sector[6] = 1;
  }
}

void UdfVolume::WriteSector(uint32_t lba, uint8_t* sector) const {
  // The writers below rely on this zeroing: they skip many zero fields, and an address that none
  // of them covers stays a sector of zeros.
  std::memset(sector, 0, kBlock);
  if (lba >= kMainSequence && lba < kMainSequence + kSequenceBlocks)
    WriteDescriptorSequence(lba - kMainSequence, lba, sector);
  else if (lba >= kReserveSequence && lba < kReserveSequence + kSequenceBlocks)
    WriteDescriptorSequence(lba - kReserveSequence, lba, sector);
  else if (lba == kIntegrity) WriteIntegrity(lba, sector);
  else if (lba == kIntegrity + 1) WriteTerminator(kTerminatorTag, lba, 512, sector);
  else if (lba == kAnchor || lba + 1 == totalSectors_) WriteAnchor(lba, sector);
  else if (lba >= kPartitionStart && lba < sessionStart_) WritePartitionSector(lba - kPartitionStart, sector);
}

// Both sequences have the same contents but differ in their tags, which record `lba`. Places past
// 5 stay zero.
void UdfVolume::WriteDescriptorSequence(uint32_t index, uint32_t lba, uint8_t* sector) const {
  switch (index) {
    case 0: WritePrimary(lba, sector); break;
    case 1: WriteImplementationUse(lba, sector); break;
    case 2: WritePartition(lba, sector); break;
    case 3: WriteLogicalVolume(lba, sector); break;
    case 4:
      Put32(sector + 16, 5);
      PutTag(sector, kUnallocatedTag, TagVersion(), lba, 24);
      break;
    case 5: WriteTerminator(kTerminatorTag, lba, 512, sector); break;
    default: break;
  }
}

void UdfVolume::WritePrimary(uint32_t lba, uint8_t* sector) const {
  Put32(sector + 16, 1);  // descriptor sequence number
  PutDString(sector + 24, 32, settings_.Label);
  Put16(sector + 56, 1);  // volume sequence number
  Put16(sector + 58, 1);
  Put16(sector + 60, 2);  // interchange level
  Put16(sector + 62, 3);
  Put32(sector + 64, 1);  // character set list
  Put32(sector + 68, 1);
  // The volume set identifier starts with 16 characters unique to this volume.
  char unique[17];
  // Time and item count as eight hex digits each: 0x60000000 and 3 give 6000000000000003. The 17th
  // byte is for the closing null.
  std::snprintf(unique, sizeof unique, "%08X%08X", static_cast<uint32_t>(settings_.RecordingTime),
                static_cast<uint32_t>(items_.size()));
  std::u16string volumeSet(unique, unique + 16);
  PutDString(sector + 72, 128, volumeSet + settings_.Label);
  PutCharSpec(sector + 200);
  PutCharSpec(sector + 264);
  PutTimestamp(sector + 376, settings_.RecordingTime);
  PutImplementation(sector + 388, settings_.Implementation);
  PutTag(sector, kPrimaryTag, TagVersion(), lba, 512);
}

void UdfVolume::WriteImplementationUse(uint32_t lba, uint8_t* sector) const {
  Put32(sector + 16, 2);
  PutUdfEntity(sector + 20, "*UDF LV Info", settings_.Revision);
  PutCharSpec(sector + 52);
  PutDString(sector + 116, 128, settings_.Label);
  PutImplementation(sector + 352, settings_.Implementation);
  PutTag(sector, kImplementationUseTag, TagVersion(), lba, 512);
}

void UdfVolume::WritePartition(uint32_t lba, uint8_t* sector) const {
  Put32(sector + 16, 3);
  Put16(sector + 20, 1);  // allocated
  Put16(sector + 22, 0);  // partition number
  PutEntity(sector + 24, settings_.Revision >= 0x0200 ? "+NSR03" : "+NSR02");
  Put32(sector + 184, 1);  // read only
  Put32(sector + 188, kPartitionStart);
  Put32(sector + 192, PartitionLength());
  PutImplementation(sector + 196, settings_.Implementation);
  PutTag(sector, kPartitionTag, TagVersion(), lba, 512);
}

void UdfVolume::WriteLogicalVolume(uint32_t lba, uint8_t* sector) const {
  Put32(sector + 16, 4);
  PutCharSpec(sector + 20);
  PutDString(sector + 84, 128, settings_.Label);
  Put32(sector + 212, kBlock);
  PutUdfEntity(sector + 216, "*OSTA UDF Compliant", settings_.Revision);
  PutLongAd(sector + 248, kBlock, 0, EntryPartition());  // the file set
  PutImplementation(sector + 272, settings_.Implementation);
  PutExtent(sector + 432, 2 * kBlock, kIntegrity);
  uint8_t* maps = sector + 440;
  maps[0] = 1;  // the physical partition
  maps[1] = 6;
  Put16(maps + 2, 1);
  Put16(maps + 4, 0);
  // The 6 bytes of the first map; with the metadata map of 64 the descriptor grows from 446 to 510
  // bytes.
  std::size_t mapBytes = 6;
  if (Metadata()) {
    uint8_t* map = maps + mapBytes;
    map[0] = 2;
    map[1] = 64;
    PutUdfEntity(map + 4, "*UDF Metadata Partition", settings_.Revision);
    Put16(map + 36, 1);
    Put16(map + 38, 0);
    Put32(map + 40, 0);           // the metadata file's entry, in the physical partition
    Put32(map + 44, 1);           // its mirror's
    Put32(map + 48, 0xFFFFFFFF);  // no bitmap: the volume is read-only
    Put32(map + 52, kMetadataUnit);
    Put16(map + 56, 1);
    mapBytes += 64;
  }
  Put32(sector + 264, static_cast<uint32_t>(mapBytes));
  Put32(sector + 268, Metadata() ? 2 : 1);
  PutTag(sector, kLogicalVolumeTag, TagVersion(), lba, 440 + mapBytes);
}

void UdfVolume::WriteIntegrity(uint32_t lba, uint8_t* sector) const {
  PutTimestamp(sector + 16, settings_.RecordingTime);
  Put32(sector + 28, 1);                               // closed
  Put64(sector + 40, kFirstUniqueId + items_.size());  // the next unique ID
  uint32_t partitions = Metadata() ? 2 : 1;
  Put32(sector + 72, partitions);
  // The implementation use: 32 bytes of identifier, two 4-byte counts and three 2-byte revisions.
  Put32(sector + 76, 46);
  // Both tables hold 4 bytes a partition: with two, the sizes start at 88 and the implementation
  // use at 96.
  uint8_t* sizes = sector + 80 + 4 * partitions;  // after the free space table, all zero
  Put32(sizes, PartitionLength());
  if (Metadata()) Put32(sizes + 4, metadataBlocks_);
  uint8_t* use = sizes + 4 * partitions;
  PutImplementation(use, settings_.Implementation);
  Put32(use + 32, static_cast<uint32_t>(items_.size() - dirCount_));
  Put32(use + 36, dirCount_);
  // A 2.60 volume without pseudo-overwrite reads as 2.50.
  Put16(use + 40, std::min<uint16_t>(settings_.Revision, 0x0250));
  Put16(use + 42, settings_.Revision);
  Put16(use + 44, settings_.Revision);
  PutTag(sector, kIntegrityTag, TagVersion(), lba, 80 + 8 * partitions + 46);
}

void UdfVolume::WriteAnchor(uint32_t lba, uint8_t* sector) const {
  PutExtent(sector + 16, kSequenceBlocks * kBlock, kMainSequence);
  PutExtent(sector + 24, kSequenceBlocks * kBlock, kReserveSequence);
  PutTag(sector, kAnchorTag, TagVersion(), lba, 512);
}

void UdfVolume::WriteTerminator(uint16_t id, uint32_t lba, std::size_t length, uint8_t* sector) const {
  PutTag(sector, id, TagVersion(), lba, length);
}

void UdfVolume::WritePartitionSector(uint32_t block, uint8_t* sector) const {
  if (!Metadata()) return WriteEntryBlock(block, sector);
  if (block == 0) return WriteMetadataFile(kMetadataType, block, sector);
  if (block == 1) return WriteMetadataFile(kMirrorType, block, sector);
  // The entries begin behind the two file entries, and their tags count from there, not from the
  // partition's start. The padding up to metadataBlocks_ stays zero.
  if (block - 2 < entryBlocks_) WriteEntryBlock(block - 2, sector);
}

// The metadata file and its mirror both describe the one copy of the entries.
void UdfVolume::WriteMetadataFile(uint8_t fileType, uint32_t block, uint8_t* sector) const {
  Put16(sector + 20, 4);  // strategy
  Put16(sector + 24, 1);
  sector[27] = fileType;
  Put16(sector + 34, 0);  // short allocation descriptors
  Put32(sector + 36, 0xFFFFFFFF);
  Put32(sector + 40, 0xFFFFFFFF);
  Put16(sector + 48, 1);
  Put64(sector + 56, uint64_t{metadataBlocks_} * kBlock);
  Put64(sector + 64, metadataBlocks_);
  for (int time : {72, 84, 96}) PutTimestamp(sector + time, settings_.RecordingTime);
  Put32(sector + 108, 1);
  PutImplementation(sector + 128, settings_.Implementation);
  Put32(sector + 172, 8);
  PutShortAd(sector + kFileEntryHead, metadataBlocks_ * kBlock, 2);
  PutTag(sector, kFileEntryTag, TagVersion(), block, kFileEntryHead + 8);
}

void UdfVolume::WriteEntryBlock(uint32_t block, uint8_t* sector) const {
  if (block == 0) return WriteFileSet(sector);
  if (block == 1) return WriteTerminator(kTerminatorTag, 1, 512, sector);
  // The owner is the last item whose entry lies at or before `block`: with a root entry at 2 and a
  // file entry at 4, block 3 falls to the root as identifiers. Blocks 0 and 1 are dealt with
  // above, so `after` is never the first item.
  auto after = std::upper_bound(items_.begin(), items_.end(), block,
                                [](uint32_t wanted, const Item& item) { return wanted < item.Icb; });
  auto index = static_cast<uint32_t>(after - items_.begin() - 1);
  const Item& item = items_[index];
  if (block == item.Icb) WriteFileEntry(item, index, sector);
  else if (item.IsDir) WriteIdentifiers(index, block, sector);
}

void UdfVolume::WriteFileSet(uint8_t* sector) const {
  PutTimestamp(sector + 16, settings_.RecordingTime);
  Put16(sector + 28, 3);  // interchange level
  Put16(sector + 30, 3);
  Put32(sector + 32, 1);
  Put32(sector + 36, 1);
  PutCharSpec(sector + 48);
  PutDString(sector + 112, 128, settings_.Label);
  PutCharSpec(sector + 240);
  PutDString(sector + 304, 32, settings_.Label);
  PutLongAd(sector + 400, kBlock, items_[0].Icb, EntryPartition());
  PutUdfEntity(sector + 416, "*OSTA UDF Compliant", settings_.Revision);
  PutTag(sector, kFileSetTag, TagVersion(), 0, 512);
}

void UdfVolume::WriteFileEntry(const Item& item, uint32_t index, uint8_t* sector) const {
  Put16(sector + 20, 4);
  Put16(sector + 24, 1);
  sector[27] = item.IsDir ? kDirectoryType : kFileType;
  Put16(sector + 34, 1);  // long allocation descriptors
  Put32(sector + 36, 0xFFFFFFFF);
  Put32(sector + 40, 0xFFFFFFFF);
  // Read for all, and enter for folders.
  Put32(sector + 44, item.IsDir ? 0x14A5 : 0x1084);
  // One for the identifier in the parent and one for each sub-folder, whose parent identifier
  // points back here.
  uint32_t links = 1;
  if (item.IsDir) {
    const Folder& folder = FolderOf(index);
    for (uint32_t child = folder.FirstChild; child < folder.FirstChild + folder.ChildCount; ++child)
      links += items_[child].IsDir ? 1 : 0;
  }
  Put16(sector + 48, static_cast<uint16_t>(std::min<uint32_t>(links, 0xFFFF)));
  Put64(sector + 56, item.Size);
  Put64(sector + 64, BlocksOf(item.Size));
  PutTimestamp(sector + 72, item.Access);
  PutTimestamp(sector + 84, item.Modification);
  PutTimestamp(sector + 96, item.Modification);
  Put32(sector + 108, 1);
  PutImplementation(sector + 128, settings_.Implementation);
  Put64(sector + 160, index == 0 ? 0 : kFirstUniqueId + index);
  uint32_t descriptors = 0;
  // Folder data is already numbered within the entry partition; a file's is a volume sector and is
  // turned into a block of partition 0. An empty file uses neither, as no descriptor is written
  // for it.
  uint16_t partition = item.IsDir ? EntryPartition() : 0;
  uint32_t start = item.IsDir ? item.Data : item.Data - kPartitionStart;
  // Extents are whole blocks except the last, so done / kBlock is exact. A 3 GiB file takes three
  // of 1073739776 bytes and one of 6144.
  for (uint64_t done = 0; done < item.Size && kFileEntryHead + 16 * (descriptors + 1) <= kBlock; ++descriptors) {
    uint64_t length = std::min(item.Size - done, kLongestExtent);
    PutLongAd(sector + kFileEntryHead + 16 * descriptors, static_cast<uint32_t>(length),
              start + static_cast<uint32_t>(done / kBlock), partition);
    done += length;
  }
  Put32(sector + 172, 16 * descriptors);
  PutTag(sector, kFileEntryTag, TagVersion(), item.Icb, kFileEntryHead + 16 * descriptors);
}

void UdfVolume::WriteIdentifiers(uint32_t dir, uint32_t block, uint8_t* sector) const {
  const std::vector<uint8_t>& bytes = IdentifiersOf(dir);
  // Each sector is one slice: the block after Data starts at byte 2048. The last slice may be
  // short, its rest zero from WriteSector.
  std::size_t offset = std::size_t{block - items_[dir].Data} * kBlock;
  if (offset < bytes.size())
    std::copy_n(bytes.begin() + static_cast<long>(offset), std::min(kBlock, bytes.size() - offset), sector);
}

// A folder's identifiers: its parent first, then each child.
const std::vector<uint8_t>& UdfVolume::IdentifiersOf(uint32_t dir) const {
  // Holds one folder's identifiers, so its further sectors cost no rebuild. ShareName does not
  // clear it: the names of a folder's files must be set before its first sector is asked for. The
  // bytes behind the returned reference change with the next folder.
  if (cachedDir_ == dir) return cachedIdentifiers_;
  const Item& folder = items_[dir];
  std::vector<uint8_t>& bytes = cachedIdentifiers_;
  // The size summed by AddItem; `add` advances by the same lengths and so ends exactly there. The
  // zeros serve as padding and as fields left unset.
  bytes.assign(folder.Size, 0);
  std::size_t offset = 0;
  auto add = [&](uint32_t target, uint8_t characteristics, std::u16string_view name) {
    uint8_t* at = bytes.data() + offset;
    std::size_t nameBytes = PutChars(at + 38, name, 255);
    std::size_t length = IdentifierLength(nameBytes);
    Put16(at + 16, 1);  // file version
    at[18] = characteristics;
    at[19] = static_cast<uint8_t>(nameBytes);
    PutLongAd(at + 20, kBlock, items_[target].Icb, EntryPartition());
    Put32(at + 32, target == 0 ? 0 : kFirstUniqueId + target);  // the UDF unique ID, as 2.00 asks
    // The tag names the block in which the identifier starts; it may run on into the next.
    PutTag(at, kIdentifierTag, TagVersion(), folder.Data + static_cast<uint32_t>(offset / kBlock), length);
    offset += length;
  };
  const Folder& children = FolderOf(dir);
  add(children.Parent, 0x0A, u"");  // the parent, a folder
  for (uint32_t child = children.FirstChild; child < children.FirstChild + children.ChildCount; ++child)
    add(child, items_[child].IsDir ? 0x02 : 0x00, NameOf(items_[child]));
  cachedDir_ = dir;
  return bytes;
}

}  // namespace qel
