#include "qelvaron/DiscTrees.h"

#include <libisofs/libisofs.h>

#include <array>
#include <fstream>
#include <unordered_set>
#include <vector>

#include "qelvaron/Codes.h"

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

class TreeWalk {
 public:
  explicit TreeWalk(std::ifstream& file) : file_(file) {}

  // Walks one tree from its root record; false when it leads back or nests too deep.
  bool Sound(const uint8_t* rootRecord) {
    visited_.clear();
    pending_.clear();
    if (!Reach(rootRecord, 0)) return false;
    while (!pending_.empty()) {
      Folder folder = pending_.back();
      pending_.pop_back();
      if (!Walk(folder)) return false;
    }
    return true;
  }

 private:
  bool Reach(const uint8_t* record, int depth) {
    if (depth > kDeepestDiscFolder) return false;
    uint32_t extent = Le32(record + kRecordExtent);
    if (!visited_.insert(extent).second) return false;
    pending_.push_back({extent, Le32(record + kRecordLength), depth});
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
        if ((record[kRecordFlags] & kDirectoryFlag) == 0 || SelfOrParent(record)) continue;
        if (!Reach(record, folder.Depth + 1)) return false;
      }
    }
    return true;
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

  std::ifstream& file_;
  std::unordered_set<uint32_t> visited_;
  std::vector<Folder> pending_;
};

}  // namespace

int32_t CheckSessionTrees(const std::string& imagePath, int64_t startLba) {
  std::ifstream file(imagePath, std::ios::binary);
  if (!file) return cdIoError;
  TreeWalk walk(file);
  Sector descriptor;
  for (int64_t i = 0; i < kMostDescriptors; ++i) {
    file.clear();
    file.seekg((startLba + 16 + i) * kBlock);
    if (!file.read(reinterpret_cast<char*>(descriptor.data()), kBlock) || descriptor[0] == 255) break;
    bool hasTree = descriptor[0] == 1 || descriptor[0] == 2;
    if (hasTree && !walk.Sound(&descriptor[kRootRecord])) return cdInvalidFormat;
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
