#include "qelvaron/DiscTrees.h"

#include <libisofs/libisofs.h>

#include <array>
#include <fstream>
#include <optional>
#include <unordered_set>
#include <vector>

#include "qelvaron/Codes.h"
#include "qelvaron/DurableFile.h"

namespace qel {

namespace {

constexpr int64_t kBlock = 2048;
constexpr int64_t kMostDescriptors = 64;
constexpr std::size_t kRootRecord = 156, kRecordExtent = 2, kRecordLength = 10, kRecordFlags = 25,
                      kRecordNameLength = 32, kRecordName = 33, kSmallestRecord = 34;
constexpr uint8_t kDirectoryFlag = 2;

using Sector = std::array<uint8_t, kBlock>;

uint32_t Le32(const uint8_t* bytes) {
  return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

struct Folder {
  uint32_t Extent, Length;
  int Depth;
};

// Rock Ridge's marks on a directory record: a folder moved away from its
// place (RE, on its record where it now lies), and the stand-in left at its
// place (CL, naming where the folder lies).
struct Relocation {
  bool Moved = false;
  std::optional<uint32_t> ChildLink;
};

// A run of a record's system use entries, or of an area they continue in (CE).
struct UseArea {
  uint32_t Block = 0, Offset = 0, Length = 0;
};

// A record's entries may continue in further areas; a chain longer than this
// (or leading back) is not followed.
constexpr int kMostUseAreas = 32;

class TreeWalk {
 public:
  explicit TreeWalk(std::istream& file) : file_(file) {}

  // Walks one tree from its root record; false when it leads back or nests too
  // deep. With `childLinks`, the tree walked is the one Rock Ridge shows: each
  // moved folder at its place, reached through the child link left there.
  bool Sound(const uint8_t* rootRecord, bool childLinks) {
    childLinks_ = childLinks;
    visited_.clear();
    pending_.clear();
    if (!Reach(Le32(rootRecord + kRecordExtent), Le32(rootRecord + kRecordLength), 0)) return false;
    while (!pending_.empty()) {
      Folder folder = pending_.back();
      pending_.pop_back();
      if (!Walk(folder)) return false;
    }
    return true;
  }

  // Whether the tree carries Rock Ridge: its root's own record starts the
  // system use entries (SP), which also say how many bytes of each record's
  // entries to skip.
  bool HasRockRidge(const uint8_t* rootRecord) {
    Sector sector;
    if (!ReadSector(Le32(rootRecord + kRecordExtent), sector) || sector[0] < kSmallestRecord + 7) return false;
    const uint8_t* entry = &sector[kSmallestRecord];
    if (entry[0] != 'S' || entry[1] != 'P' || entry[2] < 7 || entry[4] != 0xBE || entry[5] != 0xEF) return false;
    skip_ = entry[6];
    return true;
  }

 private:
  bool Reach(uint32_t extent, uint32_t length, int depth) {
    if (depth > kDeepestDiscFolder) return false;
    if (!visited_.insert(extent).second) return false;
    pending_.push_back({extent, length, depth});
    return true;
  }

  bool Walk(const Folder& folder) {
    Sector sector;
    for (uint32_t done = 0; done < folder.Length; done += kBlock) {
      if (!ReadSector(static_cast<int64_t>(folder.Extent) + done / kBlock, sector)) return true;
      std::size_t end = std::min<std::size_t>(kBlock, folder.Length - done);
      for (std::size_t at = 0; at + kSmallestRecord <= end && sector[at] != 0; at += sector[at]) {
        const uint8_t* record = &sector[at];
        if (record[0] < kSmallestRecord || at + record[0] > end) break;
        if (!SelfOrParent(record) && !ReachChild(record, folder.Depth + 1)) return false;
      }
    }
    return true;
  }

  // False when the folder a record leads to was reached before or lies too deep.
  bool ReachChild(const uint8_t* record, int depth) {
    bool folder = (record[kRecordFlags] & kDirectoryFlag) != 0;
    if (!childLinks_) return !folder || Reach(Le32(record + kRecordExtent), Le32(record + kRecordLength), depth);
    Relocation relocation = RelocationOf(record);
    if (relocation.ChildLink) return Reach(*relocation.ChildLink, OwnLength(*relocation.ChildLink), depth);
    return !folder || relocation.Moved || Reach(Le32(record + kRecordExtent), Le32(record + kRecordLength), depth);
  }

  // A folder's length, as its own first record (".") gives it.
  uint32_t OwnLength(uint32_t extent) {
    Sector sector;
    if (!ReadSector(extent, sector) || sector[0] < kSmallestRecord) return 0;
    return Le32(&sector[kRecordLength]);
  }

  Relocation RelocationOf(const uint8_t* record) {
    Relocation relocation;
    std::size_t nameLength = record[kRecordNameLength];
    std::size_t start = std::min<std::size_t>(kRecordName + nameLength + (nameLength + 1) % 2 + skip_, record[0]);
    std::vector<uint8_t> area(record + start, record + record[0]);
    for (int areas = 0; areas < kMostUseAreas && !area.empty(); ++areas) {
      UseArea next = ReadEntries(area, relocation);
      area = ReadUseArea(next);
    }
    return relocation;
  }

  // Notes the relocation entries of the area; returns the area the entries continue in, if any.
  static UseArea ReadEntries(const std::vector<uint8_t>& area, Relocation& relocation) {
    UseArea next;
    constexpr std::size_t kEntryHead = 4, kLinkEntry = 12, kContinuationEntry = 28;
    for (std::size_t at = 0; at + kEntryHead <= area.size();) {
      const uint8_t* entry = &area[at];
      std::size_t length = entry[2];
      if (length < kEntryHead || at + length > area.size() || IsEntry(entry, "ST")) break;
      if (IsEntry(entry, "RE")) relocation.Moved = true;
      if (IsEntry(entry, "CL") && length >= kLinkEntry) relocation.ChildLink = Le32(entry + 4);
      if (IsEntry(entry, "CE") && length >= kContinuationEntry)
        next = {Le32(entry + 4), Le32(entry + 12), Le32(entry + 20)};
      at += length;
    }
    return next;
  }

  static bool IsEntry(const uint8_t* entry, const char* signature) {
    return entry[0] == static_cast<uint8_t>(signature[0]) && entry[1] == static_cast<uint8_t>(signature[1]);
  }

  // An area lies within one block; one that does not, or cannot be read, is empty.
  std::vector<uint8_t> ReadUseArea(const UseArea& area) {
    Sector sector;
    if (area.Length == 0 || area.Offset >= kBlock || area.Length > kBlock - area.Offset ||
        !ReadSector(area.Block, sector))
      return {};
    return std::vector<uint8_t>(sector.begin() + area.Offset, sector.begin() + area.Offset + area.Length);
  }

  static bool SelfOrParent(const uint8_t* record) {
    return record[kRecordNameLength] == 1 && (record[kRecordName] == 0 || record[kRecordName] == 1);
  }

  bool ReadSector(int64_t lba, Sector& sector) {
    file_.clear();
    file_.seekg(lba * kBlock);
    file_.read(reinterpret_cast<char*>(sector.data()), kBlock);
    return file_.gcount() == kBlock;
  }

  std::istream& file_;
  bool childLinks_ = false;
  std::size_t skip_ = 0;
  std::unordered_set<uint32_t> visited_;
  std::vector<Folder> pending_;
};

}  // namespace

int32_t CheckSessionTrees(const std::string& imagePath, int64_t startLba) {
  RegularStream file;
  if (!OpenRegularStream(file, imagePath)) return cdIoError;
  TreeWalk walk(file);
  Sector descriptor;
  for (int64_t i = 0; i < kMostDescriptors; ++i) {
    file.clear();
    file.seekg((startLba + 16 + i) * kBlock);
    if (!file.read(reinterpret_cast<char*>(descriptor.data()), kBlock) || descriptor[0] == 255) break;
    bool hasTree = descriptor[0] == 1 || descriptor[0] == 2;
    const uint8_t* root = &descriptor[kRootRecord];
    if (hasTree && !walk.Sound(root, false)) return cdInvalidFormat;
    // The image library reads the primary tree as Rock Ridge shows it.
    if (descriptor[0] == 1 && walk.HasRockRidge(root) && !walk.Sound(root, true)) return cdInvalidFormat;
  }
  return cdOk;
}

int32_t ImportSessionTrees(Iso_Image* image, const std::string& imagePath, int64_t startLba, int32_t fileSystem,
                           iso_data_source** source) {
  if (int32_t code = CheckSessionTrees(imagePath, startLba); code != cdOk) return code;
  if (iso_data_source_new_from_file(imagePath.c_str(), source) < 0) return cdIoError;
  IsoReadOpts* options = nullptr;
  iso_read_opts_new(&options, 0);
  iso_read_opts_set_start_block(options, static_cast<uint32_t>(startLba));
  if (fileSystem == 1 || fileSystem == 2) iso_read_opts_set_no_rockridge(options, 1);
  if (fileSystem == 1) iso_read_opts_set_no_joliet(options, 1);
  if (fileSystem == 2) iso_read_opts_set_preferjoliet(options, 1);
  int result = iso_image_import(image, *source, options, nullptr);
  iso_read_opts_free(options);
  return result < 0 ? cdInvalidFormat : cdOk;
}

}  // namespace qel
