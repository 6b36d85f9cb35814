#include "qelvaron/UdfBridge.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

namespace qel {

namespace {

constexpr std::size_t kSector = 2048;

uint32_t Le32(const uint8_t* at) {
  return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

struct SourceHash {
  std::size_t operator()(const std::pair<uint64_t, uint64_t>& source) const {
    return std::hash<uint64_t>()(source.first * 0x9E3779B97F4A7C15ULL ^ source.second);
  }
};

struct Folder {
  uint32_t Lba;
  uint32_t Size;
  bool IsRoot;
};

std::string PlainName(const uint8_t* name, std::size_t length) {
  std::string plain(reinterpret_cast<const char*>(name), length);
  plain = plain.substr(0, plain.find(';'));
  if (plain.ends_with('.')) plain.pop_back();
  for (char& c : plain) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return plain;
}

// The records of one folder; sub-folders go onto `pending`. A file in
// several extents has a record for each, all but the last flagged.
bool ReadFolder(const SessionHeadReader& head, uint32_t start, const Folder& folder,
                const std::vector<std::string>& leftOutOfRoot, std::vector<Folder>& pending,
                std::vector<IsoExtent>& extents) {
  std::vector<uint8_t> folderBytes(folder.Size);
  if (folder.Lba < start || !head(uint64_t{folder.Lba - start} * kSector, folder.Size, folderBytes.data()))
    return false;
  const uint8_t* bytes = folderBytes.data();
  bool continues = false;
  for (std::size_t offset = 0; offset < folder.Size;) {
    std::size_t length = bytes[offset];
    if (length == 0) {  // records do not cross sectors
      offset = (offset / kSector + 1) * kSector;
      continue;
    }
    const uint8_t* record = bytes + offset;
    if (length < 34 || offset + length > folder.Size || 33u + record[32] > length) return false;
    offset += length;
    uint8_t flags = record[25], nameLength = record[32];
    if (nameLength == 1 && record[33] <= 1) continue;  // the folder itself and its parent
    if (flags & 0x02) {
      pending.push_back({Le32(record + 2), Le32(record + 10), false});
      continue;
    }
    bool wasContinued = continues;
    continues = (flags & 0x80) != 0;
    if (wasContinued) {
      extents.back().Size += Le32(record + 10);
      continue;
    }
    bool leftOut = folder.IsRoot && std::find(leftOutOfRoot.begin(), leftOutOfRoot.end(),
                                              PlainName(record + 33, nameLength)) != leftOutOfRoot.end();
    if (leftOut && continues) return false;
    if (!leftOut) extents.push_back({Le32(record + 2), Le32(record + 10)});
  }
  return true;
}

}  // namespace

bool ReadIsoExtents(const SessionHeadReader& head, uint32_t start, const std::vector<std::string>& leftOutOfRoot,
                    std::vector<IsoExtent>& extents) {
  constexpr std::size_t kPrimary = 16 * kSector, kRootRecord = 156;
  std::vector<uint8_t> primary(kSector);
  if (!head(kPrimary, kSector, primary.data()) || primary[0] != 1) return false;
  const uint8_t* root = primary.data() + kRootRecord;
  std::vector<Folder> pending{{Le32(root + 2), Le32(root + 10), true}};
  while (!pending.empty()) {
    Folder folder = pending.back();
    pending.pop_back();
    if (!ReadFolder(head, start, folder, leftOutOfRoot, pending, extents)) return false;
  }
  std::erase_if(extents, [](const IsoExtent& extent) { return extent.Size == 0; });
  // Extents at one sector are one source's data, alike in size too: sorted in
  // place, without the buffer a stable sort takes while the image is at its largest.
  std::sort(extents.begin(), extents.end(),
            [](const IsoExtent& a, const IsoExtent& b) { return a.Lba != b.Lba ? a.Lba < b.Lba : a.Size < b.Size; });
  return true;
}

void Reweigh(std::vector<DataFile>& files) {
  std::stable_sort(files.begin(), files.end(),
                   [](const DataFile& a, const DataFile& b) { return a.Weight > b.Weight; });
  std::unordered_map<std::pair<uint64_t, uint64_t>, int, SourceHash> weightOfSource;
  weightOfSource.reserve(files.size());
  int next = static_cast<int>(files.size()) + 1;  // above the boot image's 0
  for (DataFile& file : files) {
    auto [known, added] = weightOfSource.emplace(file.Source, next);
    if (added) --next;
    file.NewWeight = known->second;
  }
}

std::vector<WeighedFile> ByNewWeight(std::vector<DataFile>& files) {
  std::stable_sort(files.begin(), files.end(),
                   [](const DataFile& a, const DataFile& b) { return a.NewWeight > b.NewWeight; });
  std::vector<WeighedFile> weighed;
  weighed.reserve(files.size());
  for (std::size_t i = 0; i < files.size(); ++i)
    weighed.push_back({files[i].Item, i == 0 || files[i].NewWeight != files[i - 1].NewWeight});
  return weighed;
}

bool PlaceFiles(UdfVolume& udf, const std::vector<WeighedFile>& files, const std::vector<IsoExtent>& extents) {
  std::size_t next = 0;
  IsoExtent current;
  bool started = false;
  for (const WeighedFile& file : files) {
    uint64_t size = udf.FileSize(file.Item);
    if (size == 0) {
      udf.PlaceFile(file.Item, 0, 0);
      continue;
    }
    if (!started || file.NewSource) {
      // Files of one source share one extent, listed once for each of them.
      uint32_t previous = next > 0 ? extents[next - 1].Lba : UINT32_MAX;
      while (next < extents.size() && extents[next].Lba == previous) ++next;
      if (next == extents.size()) return false;
      current = extents[next++];
      started = true;
    }
    if (current.Size != size) return false;
    udf.PlaceFile(file.Item, size, current.Lba);
  }
  while (next < extents.size() && next > 0 && extents[next].Lba == extents[next - 1].Lba) ++next;
  return next == extents.size();
}

}  // namespace qel
