#include "qelvaron/UdfBridge.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>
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
// several extents has a record for each, all but the last flagged: it is
// handed on once, whole.
bool ReadFolder(const SessionHeadReader& head, uint32_t start, const Folder& folder,
                const std::vector<std::string>& leftOutOfRoot, std::vector<Folder>& pending,
                const IsoExtentVisitor& visit) {
  std::vector<uint8_t> folderBytes(folder.Size);
  if (folder.Lba < start || !head(uint64_t{folder.Lba - start} * kSector, folder.Size, folderBytes.data()))
    return false;
  const uint8_t* bytes = folderBytes.data();
  bool continues = false;
  std::optional<IsoExtent> file;  // the one whose records are read
  auto handOn = [&] { return !file || file->Size == 0 || visit(*std::exchange(file, std::nullopt)); };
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
      if (file) file->Size += Le32(record + 10);
    } else {
      bool leftOut = folder.IsRoot && std::find(leftOutOfRoot.begin(), leftOutOfRoot.end(),
                                                PlainName(record + 33, nameLength)) != leftOutOfRoot.end();
      if (leftOut && continues) return false;
      file = IsoExtent{Le32(record + 2), Le32(record + 10), leftOut};
    }
    if (!continues && !handOn()) return false;
  }
  return handOn();
}

// The sectors a file's data takes.
uint64_t SectorsOf(uint64_t size) { return (size + kSector - 1) / kSector; }

// Gives each file the sector of its source counted from the first source's;
// false when files of one source differ in size or the count outgrows a sector number.
bool CountSectors(UdfVolume& udf, const std::vector<WeighedFile>& files) {
  uint64_t at = 0, next = 0, sourceSize = 0;
  for (const WeighedFile& file : files) {
    uint64_t size = udf.FileSize(file.Item);
    if (file.NewSource) {
      at = next;
      sourceSize = size;
    }
    if (size != sourceSize) return false;
    next = at + SectorsOf(size);
    if (next > UINT32_MAX) return false;
    udf.PlaceFile(file.Item, size, static_cast<uint32_t>(at));
  }
  return true;
}

}  // namespace

bool ForEachIsoExtent(const SessionHeadReader& head, uint32_t start, const std::vector<std::string>& leftOutOfRoot,
                      const IsoExtentVisitor& visit) {
  constexpr std::size_t kPrimary = 16 * kSector, kRootRecord = 156;
  std::vector<uint8_t> primary(kSector);
  if (!head(kPrimary, kSector, primary.data()) || primary[0] != 1) return false;
  const uint8_t* root = primary.data() + kRootRecord;
  std::vector<Folder> pending{{Le32(root + 2), Le32(root + 10), true}};
  while (!pending.empty()) {
    Folder folder = pending.back();
    pending.pop_back();
    if (!ReadFolder(head, start, folder, leftOutOfRoot, pending, visit)) return false;
  }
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

// The first sector of the data is the lowest any file's extent has; the
// files left out (the boot image) lie among the others. Each other extent
// must then be where its source was counted to lie, past the left-out ones
// below it, and as large; and there must be one for each file with data
// (files of one source share it).
bool PlaceFiles(UdfVolume& udf, const std::vector<WeighedFile>& files, const IsoExtentWalk& walkExtents) {
  if (!CountSectors(udf, files)) return false;
  uint32_t base = UINT32_MAX;
  std::size_t extents = 0;
  std::vector<IsoExtent> leftOut;
  if (!walkExtents([&](const IsoExtent& extent) {
        base = std::min(base, extent.Lba);
        if (extent.LeftOut) leftOut.push_back(extent);
        extents += extent.LeftOut ? 0 : 1;
        return true;
      }))
    return false;
  auto counted = [&leftOut, &base](uint32_t lba) {
    uint64_t below = 0;
    for (const IsoExtent& other : leftOut) below += other.Lba < lba ? SectorsOf(other.Size) : 0;
    return lba - base - below;
  };
  // Files lie in the order of their counted sector, and those without data before the one with data there.
  auto key = [&udf](uint32_t item) { return std::pair<uint64_t, bool>(udf.FileSector(item), udf.FileSize(item) > 0); };
  auto placed = [&](const IsoExtent& extent) {
    if (extent.LeftOut) return true;
    auto sought = std::pair<uint64_t, bool>(counted(extent.Lba), true);
    auto found =
        std::lower_bound(files.begin(), files.end(), sought,
                         [&key](const WeighedFile& file, const auto& value) { return key(file.Item) < value; });
    return found != files.end() && key(found->Item) == sought && udf.FileSize(found->Item) == extent.Size;
  };
  auto withData = std::count_if(files.begin(), files.end(),
                                [&udf](const WeighedFile& file) { return udf.FileSize(file.Item) > 0; });
  if (!walkExtents(placed) || static_cast<std::size_t>(withData) != extents) return false;
  for (const WeighedFile& file : files) {
    uint64_t size = udf.FileSize(file.Item);
    if (size == 0) {
      udf.PlaceFile(file.Item, 0, 0);
      continue;
    }
    uint64_t sector = base + uint64_t{udf.FileSector(file.Item)};
    for (const IsoExtent& other : leftOut)
      sector += counted(other.Lba) <= udf.FileSector(file.Item) ? SectorsOf(other.Size) : 0;
    if (sector > UINT32_MAX) return false;
    udf.PlaceFile(file.Item, size, static_cast<uint32_t>(sector));
  }
  return true;
}

}  // namespace qel
