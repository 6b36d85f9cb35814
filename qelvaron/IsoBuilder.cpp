#include "qelvaron/IsoBuilder.h"

#define LIBISOFS_WITHOUT_LIBBURN 1
#include <libisofs/libisofs.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/EngineRecords.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/Unicode.h"
#include "qelvaron/Codes.h"
#include "qelvaron/DiscTrees.h"
#include "qelvaron/Job.h"
#include "qelvaron/Sessions.h"
#include "qelvaron/SourceLooks.h"
#include "qelvaron/SourceStream.h"
#include "qelvaron/TreeChecks.h"
#include "qelvaron/UdfBridge.h"
#include "qelvaron/UdfFormat.h"
#include "qelvaron/WriterClosing.h"

namespace rec = engine_records;

namespace qel {

namespace {

// The image library puts a block of zeros after the folders, before the files' data.
constexpr int64_t kEmptyFileBlocks = 1;

// The blocks of the image library's ring buffer: 1 MiB, twice what a reader
// waits for at once and four times the pieces the files are copied in. A
// tree of many files writes its folders through all of it while it is at
// its largest.
constexpr std::size_t kRingBlocks = 512;

std::string Utf8Field(const std::vector<uint8_t>& record, rec::TRecordField field) {
  return StringToUtf8(rec::GetText(record.data(), field));
}

bool Flag(const std::vector<uint8_t>& record, rec::TRecordField field) { return rec::GetU8(record.data(), field) == 1; }

time_t VolumeTime(const std::vector<uint8_t>& iso, rec::TRecordField use, rec::TRecordField date) {
  if (!Flag(iso, use)) return 0;
  EngineDateBytes bytes{};
  std::copy_n(iso.data() + date.Offset, bytes.size(), bytes.begin());
  return static_cast<time_t>(InstantOf(bytes).value_or(0));
}

void ApplyTimes(IsoNode* node, const TreeNode& item) {
  if (item.Modification) iso_node_set_mtime(node, static_cast<time_t>(*item.Modification));
  if (item.Access) iso_node_set_atime(node, static_cast<time_t>(*item.Access));
  if (item.Creation) iso_node_set_ctime(node, static_cast<time_t>(*item.Creation));
}

void ApplyIdentifiers(IsoImage* image, const std::vector<uint8_t>& iso) {
  iso_image_set_publisher_id(image, Utf8Field(iso, rec::iso_info::Publisher).c_str());
  iso_image_set_data_preparer_id(image, Utf8Field(iso, rec::iso_info::DataPreparer).c_str());
  iso_image_set_application_id(image, Utf8Field(iso, rec::iso_info::Application).c_str());
  iso_image_set_system_id(image, Utf8Field(iso, rec::iso_info::System).c_str());
  iso_image_set_volset_id(image, Utf8Field(iso, rec::iso_info::VolumeSet).c_str());
  iso_image_set_copyright_file_id(image, Utf8Field(iso, rec::iso_info::CopyrightFile).c_str());
  iso_image_set_abstract_file_id(image, Utf8Field(iso, rec::iso_info::AbstractFile).c_str());
  iso_image_set_biblio_file_id(image, Utf8Field(iso, rec::iso_info::Biblio).c_str());
}

// A file placed in the image, with the project item it came from and its
// planned file (kept apart, in the order the tree was walked).
struct Placed {
  std::size_t Planned;
  const TreeNode* Item;
  IsoNode* Node;
};

// The files of the tree as they were placed.
struct PlacedFiles {
  std::vector<Placed> Items;
  PlannedFileList Planned;
  const PlannedFile& FileOf(const Placed& placed) const { return Planned[placed.Planned]; }
};

int32_t AddTree(IsoImage* image, IsoDir* target, const TreeNode& dir, const std::u16string& dirPath,
                const SourceLooks& looks, PlacedFiles& files);

// A folder of the project in the image: a new one, or the earlier session's.
// A name too long for the disc is cut and kept distinct, as a file's is.
int32_t PlaceDir(IsoImage* image, IsoDir* target, const std::string& name, IsoDir*& placed) {
  int result = iso_image_add_new_dir(image, target, name.c_str(), &placed);
  if (result != static_cast<int>(ISO_NODE_NAME_NOT_UNIQUE)) return result < 0 ? cdImageError : cdOk;
  IsoNode* existing = nullptr;
  iso_image_dir_get_node(image, target, name.c_str(), &existing, 0);
  if (existing == nullptr || !ISO_NODE_IS_DIR(existing)) return cdImageError;
  placed = reinterpret_cast<IsoDir*>(existing);
  return cdOk;
}

// The item's owner, permissions and times, as the look at its source saw them.
void ApplyStatus(IsoNode* node, const struct stat& status) {
  iso_node_set_permissions(node, status.st_mode & 07777);
  iso_node_set_uid(node, status.st_uid);
  iso_node_set_gid(node, status.st_gid);
  iso_node_set_mtime(node, status.st_mtime);
  iso_node_set_atime(node, status.st_atime);
  iso_node_set_ctime(node, status.st_ctime);
}

// A folder taken from one on the PC has its owner and permissions, as a file has; its times are
// the item's (ApplyTimes). One no longer there keeps the image library's own.
void ApplyFolderStatus(IsoNode* node, const TreeNode& folder, const SourceLooks& looks) {
  const std::string source = folder.Source();
  if (source.empty()) return;
  const SourceLook look = looks.Of(source);
  if (look.Error == 0 && S_ISDIR(look.Status.st_mode)) ApplyStatus(node, look.Status);
}

// A regular file goes in with a stream of its own (see SourceStream.h), reading
// the planned file's path, and the source's owner, permissions and times.
int AddFileNode(IsoImage* image, IsoDir* target, const std::string& name, const PlannedFile& planned,
                const struct stat& status, IsoNode*& placed) {
  IsoStream* stream = NewSourceStream(planned, status);
  if (stream == nullptr) return static_cast<int>(ISO_OUT_OF_MEM);
  IsoFile* file = nullptr;
  int result = iso_image_add_new_file(image, target, name.c_str(), stream, &file);
  if (result < 0) {
    iso_stream_unref(stream);
    return result;
  }
  placed = reinterpret_cast<IsoNode*>(file);
  ApplyStatus(placed, status);
  return result;
}

// A file goes in as what its source leads to, which must be a regular file: a folder, a pipe or
// a link to nothing put at a file's name since it was added has no data the disc could hold.
int AddNode(IsoImage* image, IsoDir* target, const std::string& name, const PlannedFile& planned,
            const SourceLooks& looks, IsoNode*& placed) {
  const SourceLook look = looks.Of(planned.Source());
  if (look.Error != 0 || !S_ISREG(look.Status.st_mode)) return static_cast<int>(ISO_FILE_DOESNT_EXIST);
  return AddFileNode(image, target, name, planned, look.Status, placed);
}

// A file of the project in the image; a newer file replaces the earlier session's.
int32_t PlaceFile(IsoImage* image, IsoDir* target, const std::string& name, const PlannedFile& planned,
                  const SourceLooks& looks, IsoNode*& placed) {
  int result = AddNode(image, target, name, planned, looks, placed);
  if (result == static_cast<int>(ISO_NODE_NAME_NOT_UNIQUE)) {
    IsoNode* existing = nullptr;
    iso_image_dir_get_node(image, target, name.c_str(), &existing, 0);
    iso_node_remove(existing);
    result = AddNode(image, target, name, planned, looks, placed);
  }
  return result < 0 ? cdInvalidSourcePath : cdOk;
}

// A file is planned before it is placed: its stream reads the planned copy
// of its source path, which lives as long as the image (the project may
// change meanwhile). The planned size is the one laid out.
int32_t PlanAndPlaceFile(IsoImage* image, IsoDir* target, const std::string& name, const TreeNode& file,
                         const std::u16string& dirPath, const SourceLooks& looks, PlannedFileList& planned,
                         IsoNode*& placed) {
  const PlannedFile& plan = planned.Add(dirPath + u"\\" + file.Name, file.Source(), file.Size);
  int32_t code = PlaceFile(image, target, name, plan, looks, placed);
  // In a project of many files the person could not find the one gone.
  if (code == cdInvalidSourcePath) SetCodeDetail(code, FileNameToString(plan.Source()));
  if (code == cdOk && ISO_NODE_IS_FILE(placed))
    planned.SetSize(planned.size() - 1, static_cast<uint64_t>(iso_file_get_size(reinterpret_cast<IsoFile*>(placed))));
  return code;
}

// The image library keeps a folder's items in a list sorted by name and
// searches it from the front: added in falling name order, each goes in at
// the front at once.
std::vector<std::pair<std::string, std::size_t>> FallingByName(const TreeNode& dir) {
  std::vector<std::pair<std::string, std::size_t>> items;
  items.reserve(dir.Children.size());
  for (std::size_t i = 0; i < dir.Children.size(); ++i) items.emplace_back(StringToUtf8(dir.Children[i]->Name), i);
  std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  return items;
}

int32_t AddTree(IsoImage* image, IsoDir* target, const TreeNode& dir, const std::u16string& dirPath,
                const SourceLooks& looks, PlacedFiles& files) {
  std::vector<IsoNode*> nodes(dir.Children.size());
  std::vector<std::size_t> planned(dir.Children.size());
  for (const auto& [name, index] : FallingByName(dir)) {
    const TreeNode& child = *dir.Children[index];
    IsoDir* sub = nullptr;
    if (!child.IsDir) planned[index] = files.Planned.size();
    int32_t code = child.IsDir
                       ? PlaceDir(image, target, name, sub)
                       : PlanAndPlaceFile(image, target, name, child, dirPath, looks, files.Planned, nodes[index]);
    if (code != cdOk) return code;
    if (child.IsDir) nodes[index] = reinterpret_cast<IsoNode*>(sub);
    if (child.IsDir) ApplyFolderStatus(nodes[index], child, looks);
    ApplyTimes(nodes[index], child);
  }
  for (std::size_t index = 0; index < dir.Children.size(); ++index) {
    const auto& child = dir.Children[index];
    IsoNode* node = nodes[index];
    if (!child->IsDir) {
      files.Items.push_back({planned[index], child.get(), node});
      continue;
    }
    std::u16string path = dirPath + u"\\" + child->Name;
    if (int32_t code = AddTree(image, reinterpret_cast<IsoDir*>(node), *child, path, looks, files); code != cdOk)
      return code;
  }
  return cdOk;
}

// The disc folder of a placed file, "\\" at its end.
std::u16string FolderOf(const Placed& placed, const PlacedFiles& files) {
  std::u16string path = files.FileOf(placed).DiscPath();
  return path.substr(0, path.size() - placed.Item->Name.size());
}

EntryInfo EntryOf(const Placed& placed, const PlacedFiles& files) {
  EntryInfo entry;
  entry.Name = placed.Item->Name;
  entry.Path = FolderOf(placed, files);
  entry.Origin = FileNameToString(files.FileOf(placed).Source());
  entry.Size = placed.Item->Size;
  entry.Modification = placed.Item->Modification;
  entry.Creation = placed.Item->Creation;
  entry.Access = placed.Item->Access;
  entry.Attributes = placed.Item->Attributes;
  entry.UserParam = placed.Item->UserParam;
  return entry;
}

// A merge sort: whatever the caller answers, it ends and stays in bounds.
template <typename Less>
void MergeSort(std::vector<Placed>& items, std::size_t from, std::size_t to, Less& less) {
  if (to - from < 2) return;
  std::size_t middle = from + (to - from) / 2;
  MergeSort(items, from, middle, less);
  MergeSort(items, middle, to, less);
  std::vector<Placed> merged;
  merged.reserve(to - from);
  std::size_t left = from, right = middle;
  while (left < middle && right < to)
    merged.push_back(less(items[right], items[left]) ? items[right++] : items[left++]);
  merged.insert(merged.end(), items.begin() + static_cast<long>(left), items.begin() + static_cast<long>(middle));
  merged.insert(merged.end(), items.begin() + static_cast<long>(right), items.begin() + static_cast<long>(to));
  std::move(merged.begin(), merged.end(), items.begin() + static_cast<long>(from));
}

// Orders the files as the caller's comparison says and gives them falling
// sort weights, so they lie on the disc in that order.
void Arrange(PlacedFiles& files, const Registered<QelCompareFilesCallback>& compare) {
  if (compare.Function == nullptr) return;
  std::vector<uint8_t> first(rec::file_entry::Size), second(rec::file_entry::Size);
  auto less = [&](const Placed& a, const Placed& b) {
    WriteEntryRecord(EntryOf(a, files), first.data());
    WriteEntryRecord(EntryOf(b, files), second.data());
    return compare.Function(first.data(), second.data(), compare.User) == -1;
  };
  std::vector<Placed>& placed = files.Items;
  MergeSort(placed, 0, placed.size(), less);
  for (std::size_t i = 0; i < placed.size(); ++i)
    iso_node_set_sort_weight(placed[i].Node, static_cast<int>(placed.size() - i));
}

// Where a DVD player expects a VIDEO_TS file: the video manager (IFO, VOB,
// BUP), then each title set's IFO, its VOBs in order and its BUP. Other
// names have no place.
std::optional<int> VideoTsRank(std::u16string_view name) {
  std::string upper;
  for (char16_t c : name) upper.push_back(static_cast<char>(c >= u'a' && c <= u'z' ? c - 32 : c));
  for (int part = 0; const char* manager : {"VIDEO_TS.IFO", "VIDEO_TS.VOB", "VIDEO_TS.BUP"}) {
    if (upper == manager) return part;
    ++part;
  }
  auto digit = [&upper](std::size_t at) { return upper[at] >= '0' && upper[at] <= '9'; };
  if (upper.size() != 12 || !upper.starts_with("VTS_") || !digit(4) || !digit(5) || upper[6] != '_' || !digit(7) ||
      upper[8] != '.')
    return std::nullopt;
  int titleSet = (upper[4] - '0') * 10 + (upper[5] - '0'), piece = upper[7] - '0';
  if (titleSet < 1) return std::nullopt;
  std::string kind = upper.substr(9);
  int order = kind == "IFO" && piece == 0 ? 0 : kind == "VOB" ? 1 + piece : kind == "BUP" && piece == 0 ? 11 : -1;
  if (order < 0) return std::nullopt;
  return 3 + titleSet * 12 + order;
}

// The VIDEO_TS files of a DVD-Video disc lie first on it, one after another in
// the players' order: they weigh more than any other file.
void PlaceVideoTs(const PlacedFiles& files) {
  constexpr int kAboveOthers = 1 << 24;
  for (const Placed& file : files.Items) {
    std::optional<int> rank = VideoTsRank(file.Item->Name);
    bool inVideoTs = SameName(FolderOf(file, files), u"\\VIDEO_TS\\");
    if (inVideoTs && rank) iso_node_set_sort_weight(file.Node, kAboveOthers * 2 - *rank);
  }
}

std::string Upper(std::string name) {
  for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return name;
}

// Whether a root item has the name in any case (the ISO 9660 tree would give
// both one name, and the UDF volume tells the boot files apart by theirs).
bool RootUses(IsoImage* image, const std::string& upperName) {
  IsoDirIter* items = nullptr;
  if (iso_dir_get_children(iso_image_get_root(image), &items) < 0) return true;
  bool used = false;
  for (IsoNode* node = nullptr; !used && iso_dir_iter_next(items, &node) == 1;)
    used = Upper(iso_node_get_name(node)) == upperName;
  iso_dir_iter_free(items);
  return used;
}

// A name in the root no item of the project uses, such as "boot.img" or "boot1.img".
std::string FreeRootName(IsoImage* image, const std::string& stem, const std::string& extension) {
  for (int number = 0;; ++number) {
    std::string name = stem + (number == 0 ? "" : std::to_string(number)) + extension;
    if (!RootUses(image, Upper(name))) return name;
  }
}

// The names of the boot image and catalog in the root go to `rootNames`; the boot image,
// which must be a regular file, is planned in `bootFile`.
int32_t ApplyBoot(IsoImage* image, const ImageSettings& settings, const SourceLooks& looks, PlannedFileList& bootFile,
                  std::vector<std::string>& rootNames) {
  if (!Flag(settings.Options, rec::options::Bootable)) return cdOk;
  const std::string bootImage = BootImageOf(settings);
  std::string imageName = FreeRootName(image, "boot", ".img");
  rootNames.push_back(Upper(imageName));
  IsoNode* node = nullptr;
  const SourceLook look = looks.Of(bootImage);
  const struct stat& status = look.Status;
  // Named as a project file gone is: the person set the boot image elsewhere and may have moved it since.
  if (look.Error != 0 || !S_ISREG(status.st_mode) ||
      AddFileNode(image, iso_image_get_root(image), imageName,
                  bootFile.Add(u"\\" + Utf8ToString(imageName), bootImage, static_cast<uint64_t>(status.st_size)),
                  status, node) < 0) {
    SetCodeDetail(cdInvalidSourcePath, FileNameToString(bootImage));
    return cdInvalidSourcePath;
  }
  int32_t emulation = rec::GetI32(settings.BootInfo.data(), rec::boot_info::Emulation);
  enum eltorito_boot_media_type type = emulation == 0   ? ELTORITO_NO_EMUL
                                       : emulation == 4 ? ELTORITO_HARD_DISC_EMUL
                                                        : ELTORITO_FLOPPY_EMUL;
  ElToritoBootImage* boot = nullptr;
  std::string catalog = "/" + FreeRootName(image, "boot", ".cat");
  rootNames.push_back(Upper(catalog.substr(1)));
  if (iso_image_set_boot_image(image, ("/" + imageName).c_str(), type, catalog.c_str(), &boot) < 0)
    return cdInvalidFormat;
  el_torito_set_load_seg(boot, static_cast<short>(rec::GetI32(settings.BootInfo.data(), rec::boot_info::LoadSegment)));
  el_torito_set_load_size(boot, static_cast<short>(rec::GetI32(settings.BootInfo.data(), rec::boot_info::SectorCount)));
  // The platform ordinals (80x86, PowerPC, Mac) are the El Torito platform numbers.
  int32_t platform = rec::GetI32(settings.BootInfo.data(), rec::boot_info::PlatformId);
  el_torito_set_boot_platform_id(boot, static_cast<uint8_t>(platform >= 0 && platform <= 2 ? platform : 0));
  if (rec::GetU8(settings.BootInfo.data(), rec::boot_info::BootIndicator) == 0) el_torito_set_no_bootable(boot);
  // The developer ID becomes the ID string of the catalog's validation entry.
  uint8_t idString[28] = {};
  std::string developer = Utf8Field(settings.BootInfo, rec::boot_info::DeveloperId).substr(0, 23);
  std::copy(developer.begin(), developer.end(), idString);
  el_torito_set_id_string(boot, idString);
  return cdOk;
}

// Below level 3 a file's data is one extent, whose length field ends short of
// 4 GiB. Beside a UDF volume, which holds any size, the ISO tree goes to level
// 3 for such a file; without one the file is refused.
int32_t FitLevelToFileSizes(const PlannedFileList& files, bool withUdf, std::vector<uint8_t>& isoInfo) {
  constexpr uint64_t kOneExtent = uint64_t{4} << 30;
  if (rec::GetI32(isoInfo.data(), rec::iso_info::Level) >= 3) return cdOk;
  auto large =
      std::find_if(files.begin(), files.end(), [](const PlannedFile& file) { return file.Size() >= kOneExtent; });
  if (large == files.end()) return cdOk;
  if (withUdf) {
    rec::PutI32(isoInfo.data(), rec::iso_info::Level, 3);
    return cdOk;
  }
  SetCodeDetail(cdFileTooLarge, large->DiscPath());
  return cdFileTooLarge;
}

IsoWriteOpts* WriteOptions(const ImageSettings& settings, int64_t startLba, bool appending) {
  IsoWriteOpts* options = nullptr;
  iso_write_opts_new(&options, 0);
  iso_write_opts_set_fifo_size(options, kRingBlocks);
  int32_t level = rec::GetI32(settings.IsoInfo.data(), rec::iso_info::Level);
  bool romeo = level == 4;
  iso_write_opts_set_iso_level(options, romeo ? 3 : std::clamp(level, 1, 3));
  iso_write_opts_set_joliet(options, Flag(settings.Options, rec::options::Joliet));
  iso_write_opts_set_rockridge(options, Flag(settings.Options, rec::options::RockRidge));
  iso_write_opts_set_allow_lowercase(options, Flag(settings.IsoInfo, rec::iso_info::AllowLowercaseNames));
  iso_write_opts_set_max_37_char_filenames(options,
                                           romeo || Flag(settings.IsoInfo, rec::iso_info::AllowLongIso9660Names));
  // Joliet keeps every path and every name as long as the image library can hold it, whatever the
  // record asks: a file missing from that tree, or named otherwise, is lost to its readers. A longer
  // name is cut, its path named as a warning (TreeChecks.cpp).
  iso_write_opts_set_joliet_longer_paths(options, 1);
  iso_write_opts_set_joliet_long_names(options, 1);
  iso_write_opts_set_no_force_dots(options, 2);  // Joliet names stay as given; ISO 9660 ones need the dot
  iso_write_opts_set_omit_version_numbers(options, Flag(settings.IsoInfo, rec::iso_info::AddSuffix) ? 0 : 1);
  using namespace rec::iso_info;
  const std::vector<uint8_t>& iso = settings.IsoInfo;
  char noUuid[] = "";
  iso_write_opts_set_pvd_times(
      options, VolumeTime(iso, UseCreation, Creation), VolumeTime(iso, UseModification, Modification),
      VolumeTime(iso, UseExpiration, Expiration), VolumeTime(iso, UseEffective, Effective), noUuid);
  // Every directory record, not only Rock Ridge's, carries the item's own
  // modification time (ISO 9660, Joliet and ISO 9660:1999 trees).
  iso_write_opts_set_dir_rec_mtime(options, 1 | 2 | 4);
  // The tree's nesting limit is the engine's own; no folder is moved away, and no file left out
  // for the length of its path (without Rock Ridge the image library would drop one past 255
  // characters from the ISO 9660 tree, which the UDF volume's files are found through).
  iso_write_opts_set_allow_deep_paths(options, 1);
  iso_write_opts_set_allow_longer_paths(options, 1);
  iso_write_opts_set_appendable(options, appending ? 1 : 0);
  iso_write_opts_set_ms_block(options, static_cast<uint32_t>(startLba));
  return options;
}

// DVD players read only UDF 1.02; Blu-ray players need 2.50 at least. The
// UDF project types take the revision the UDF record asks for.
std::optional<uint16_t> UdfRevision(ProjectType type, const std::vector<uint8_t>& udf) {
  if (type == ptVideoDVD) return 0x0102;
  if (!CarriesUdf(type) || udf.size() < rec::udf_options::Size) return std::nullopt;
  auto asked = static_cast<uint16_t>(rec::GetI32(udf.data(), rec::udf_options::Revision));
  constexpr uint16_t kKnown[] = {0x0102, 0x0150, 0x0200, 0x0201, 0x0250, 0x0260};
  if (std::find(std::begin(kKnown), std::end(kKnown), asked) == std::end(kKnown)) asked = 0x0102;
  return type == ptBluray ? std::max<uint16_t>(asked, 0x0250) : asked;
}

UdfSettings UdfSettingsOf(uint16_t revision, const ImageSettings& settings) {
  UdfSettings udf;
  udf.Revision = revision;
  udf.Label = rec::GetText(settings.Options.data(), rec::options::VolumeLabel);
  const uint8_t* implementation = settings.Udf.data() + rec::udf_options::ImplementationId.Offset;
  udf.Implementation.assign(implementation,
                            std::find(implementation, implementation + rec::udf_options::ImplementationId.Size, 0));
  time_t created = VolumeTime(settings.IsoInfo, rec::iso_info::UseCreation, rec::iso_info::Creation);
  udf.RecordingTime = created != 0 ? created : std::time(nullptr);
  return udf;
}

// The files with data in the ISO tree get weights that fix their order (see
// Reweigh); other items (links) are empty in the UDF tree. Every item takes
// its name from its node in the ISO tree.
std::vector<WeighedFile> WeighForUdf(const PlacedFiles& placedFiles, const SourceLooks& looks, UdfVolume& udf) {
  const std::vector<Placed>& placed = placedFiles.Items;
  std::vector<DataFile> files;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    uint32_t item = udf.ItemOf(placed[i].Item);
    udf.ShareName(item, iso_node_get_name(placed[i].Node), placed[i].Item->Name);
    if (!ISO_NODE_IS_FILE(placed[i].Node)) {
      udf.PlaceFile(item, 0, 0);
      continue;
    }
    std::pair<uint64_t, uint64_t> source{UINT64_MAX, i};
    const PlannedFile& planned = placedFiles.FileOf(placed[i]);
    if (const SourceLook look = looks.Of(planned.Source()); look.Error == 0)
      source = {look.Status.st_dev, look.Status.st_ino};
    int weight = iso_file_get_sort_weight(reinterpret_cast<IsoFile*>(placed[i].Node));
    udf.PlaceFile(item, planned.Size(), 0);  // its sector once the ISO tree is laid out
    files.push_back({source, static_cast<uint32_t>(i), item, weight, 0});
  }
  Reweigh(files);
  for (const DataFile& file : files) iso_node_set_sort_weight(placed[file.Origin].Node, file.NewWeight);
  udf.ForgetProjectNodes();
  return ByNewWeight(files);
}

// The planned files in the order they were arranged in, taken out of `files`.
PlannedFiles InPlacedOrder(PlacedFiles& files) {
  PlannedFileList& ordered = files.Planned;
  const std::vector<Placed>& placed = files.Items;
  bool walkOrder = true;
  for (std::size_t i = 0; i < placed.size() && walkOrder; ++i) walkOrder = placed[i].Planned == i;
  if (!walkOrder) {
    std::vector<std::size_t> order;
    order.reserve(placed.size());
    for (const Placed& file : placed) order.push_back(file.Planned);
    ordered.Reorder(order);
  }
  return std::make_shared<const PlannedFileList>(std::move(ordered));
}

// The session's head is read a sector at a time, in batches of this many (half the buffer).
constexpr uint64_t kHeadBatch = kRingBlocks / 2;

}  // namespace

// A path, taken byte for byte as the project's files are: a name not UTF-8 is the person's file too.
std::string BootImageOf(const ImageSettings& settings) {
  if (!Flag(settings.Options, rec::options::Bootable)) return {};
  return StringToFileName(rec::GetText(settings.Options.data(), rec::options::BootImage));
}

bool CarriesUdf(ProjectType type) {
  return type == ptVideoDVD || type == ptUDFDVD || type == ptISOUDF || type == ptBluray;
}

void InitIsoLibrary() {
  static std::once_flag once;
  std::call_once(once, [] {
    iso_init();
    char utf8[] = "UTF-8";
    iso_set_local_charset(utf8, 0);
    // A source file that cannot be read while the image is written must end
    // the write; by default the library fills its place with zeros.
    char mishap[] = "MISHAP";
    iso_set_abort_severity(mishap);
    // The engine tells its own failures; a dry run of a layout the library gets wrong would
    // otherwise print the library's alarm on the program's error output.
    char never[] = "NEVER", prefix[] = "libisofs: ";
    iso_set_msgs_severities(never, never, prefix);
  });
}

PreparedImage::~PreparedImage() {
  CloseSource();
  WriterParts parts{options_, image_, imported_, nullptr, nullptr};
  ReleaseWriterParts(parts);
}

// A writer still reading may be held in a read that never returns (a share that stopped
// answering): it is waited for a bounded time, not at all once a job gave up waiting on it, and
// then left to a closing thread that alone owns what it uses (see StopWriter). Nothing may wait
// for it for good: an edit, a new Prepare or DeInitialize drop the image under the engine lock.
void PreparedImage::CloseSource() {
  constexpr std::chrono::milliseconds kStopWait(1000);
  const auto until = std::chrono::steady_clock::now() + (abandoned_ ? std::chrono::milliseconds(0) : kStopWait);
  CloseSource([until] { return std::chrono::steady_clock::now() < until; });
}

void PreparedImage::CloseSource(const std::function<bool()>& keepWaiting) {
  if (source_ == nullptr) return;
  WriterParts parts{options_, image_, imported_, files_, boot_};
  if (!StopWriter(source_, parts, keepWaiting)) {
    options_ = nullptr;
    image_ = nullptr;
    imported_ = nullptr;
  }
  source_ = nullptr;
}

// The image library's writer thread puts the image into its buffer a block
// at a time and wakes a waiting reader for each: a reader that asks while the
// buffer is empty gets the image block by block, both threads switching for
// every 2 KiB. It first waits, sleeping, until the buffer holds what it asks
// for (half the buffer at most) or the writer is done. An abort ends the wait:
// the writer may be held in a read for good.
bool PreparedImage::AwaitBuffered(std::size_t bytes) {
  constexpr auto kPause = std::chrono::microseconds(100);
  constexpr int kWriting = 1;
  for (;;) {
    std::size_t capacity = 0, room = 0;
    if (iso_ring_buffer_get_status(source_, &capacity, &room) != kWriting) return true;
    if (capacity - room >= std::min(bytes, capacity / 2)) return true;
    if (job_ != nullptr && job_->AbortRequested()) {
      abandoned_ = true;
      return false;
    }
    std::this_thread::sleep_for(kPause);
  }
}

// Taken a sector at a time, in batches the buffer holds before the first is taken.
bool PreparedImage::FillSessionHead() {
  uint64_t left = headSectors_, batchLeft = 0;
  return sessionHead_.Fill(headSectors_, [this, &left, &batchLeft](uint8_t* sector) {
    if (batchLeft == 0) {
      batchLeft = std::min(left, kHeadBatch);
      if (!AwaitBuffered(static_cast<std::size_t>(batchLeft * udf::kBlock))) return false;
    }
    --batchLeft;
    --left;
    return source_->read_xt(source_, sector, udf::kBlock) == static_cast<int>(udf::kBlock);
  });
}

bool PreparedImage::OpenSource() {
  ForgetChangedStreamSources();
  if (iso_image_create_burn_source(image_, options_, &source_) < 0) return false;
  if (!udf_) return true;
  if (!FillSessionHead()) return false;
  // The image library has written its volume descriptors into the first sectors again.
  udf_->AddRecognition(first32_.data());
  return true;
}

// The job's thread holds no lock: the writer, perhaps in a slow read, is waited for until it
// stops, or until the job is aborted (the image is then left to the writer's closing thread).
bool PreparedImage::Restart(const JobControl& job) {
  if (delivered_ == 0) return true;
  CloseSource([this, &job] { return !abandoned_ && !job.AbortRequested(); });
  if (image_ == nullptr) return false;  // left to the writer that never stopped
  delivered_ = 0;
  return OpenSource();
}

// The stream delivers whole blocks only: a larger request than what is left
// would end it early, so it is asked for no more than that. The files' data
// comes straight from it, many blocks at a time.
int PreparedImage::Read(const JobControl& job, uint8_t* buffer, int size) {
  constexpr int kBlock = static_cast<int>(udf::kBlock);
  job_ = &job;
  TScopeExit forget([this] { job_ = nullptr; });
  int filled = 0;
  while (filled + kBlock <= size) {
    uint64_t direct = DirectBlocks();
    int got = direct > 0 ? ReadDirect(buffer + filled, std::min<uint64_t>(direct, (size - filled) / kBlock))
                         : NextSector(buffer + filled);
    if (got < 0) return filled > 0 ? filled : -1;
    if (got == 0) break;
    filled += got;
  }
  return filled;
}

uint64_t PreparedImage::DirectBlocks() const {
  uint64_t total = static_cast<uint64_t>(sizeBytes_) / udf::kBlock;
  if (!udf_) return total - delivered_;
  // With UDF: after the session's head, and short of the last block, where the last anchor goes.
  uint64_t firstDirect = udf_->SessionStart() + headSectors_;
  return delivered_ >= firstDirect && delivered_ + 1 < total ? total - 1 - delivered_ : 0;
}

int PreparedImage::ReadDirect(uint8_t* buffer, uint64_t blocks) {
  int bytes = static_cast<int>(blocks * udf::kBlock);
  if (!AwaitBuffered(static_cast<std::size_t>(bytes))) return -1;
  if (source_->read_xt(source_, buffer, bytes) != bytes) return -1;
  delivered_ += blocks;
  return bytes;
}

int PreparedImage::NextSector(uint8_t* sector) {
  constexpr int kBlock = static_cast<int>(udf::kBlock);
  if (!udf_) return 0;  // every block was read directly
  uint64_t total = static_cast<uint64_t>(sizeBytes_) / kBlock, sessionStart = udf_->SessionStart();
  uint64_t index = delivered_, headSectors = sessionHead_.Sectors();
  if (index >= total) return 0;
  if (index < 32) {
    std::memcpy(sector, first32_.data() + index * kBlock, kBlock);
  } else if (index < sessionStart) {
    udf_->WriteSector(static_cast<uint32_t>(index), sector);
  } else if (index - sessionStart < headSectors) {
    if (!sessionHead_.Read((index - sessionStart) * kBlock, kBlock, sector)) return -1;
    if (index - sessionStart + 1 == headSectors) sessionHead_.Release();
  } else {
    if (!AwaitBuffered(kBlock) || source_->read_xt(source_, sector, kBlock) != kBlock) return -1;
    if (index + 1 == total) udf_->WriteSector(static_cast<uint32_t>(index), sector);
  }
  ++delivered_;
  return kBlock;
}

std::u16string PreparedImage::RestartFailure() const {
  return sessionHead_.DiskFull() ? DiskFullDetail(SessionHead::Folder()) : u"";
}

namespace {

// A session head that could not be kept: a full disk names the temporary folder, as a full
// disk does wherever the engine writes.
int32_t SessionHeadFailure(const SessionHead& head) {
  if (!head.DiskFull()) return cdImageError;
  SetCodeDetail(cdIoError, DiskFullDetail(SessionHead::Folder()));
  return cdIoError;
}

}  // namespace

// Reads the session's folders ahead, points the UDF entries at the files'
// sectors and puts the UDF recognition sequence after the ISO descriptors.
int32_t PreparedImage::AttachUdf(std::unique_ptr<UdfVolume> udf, const std::vector<WeighedFile>& files,
                                 const std::vector<std::string>& bootNames, uint32_t dataStart) {
  uint32_t sessionStart = udf->SessionStart();
  if (dataStart < sessionStart || !udf->EveryFileNamed()) return cdImageError;
  headSectors_ = dataStart - sessionStart;
  if (!FillSessionHead()) return SessionHeadFailure(sessionHead_);
  auto readHead = [this](uint64_t offset, std::size_t length, uint8_t* bytes) {
    return sessionHead_.Read(offset, length, bytes);
  };
  auto walkExtents = [&](const IsoExtentVisitor& visit) {
    return ForEachIsoExtent(readHead, sessionStart, bootNames, visit);
  };
  if (!PlaceFiles(*udf, files, walkExtents)) return cdImageError;
  auto total = static_cast<uint32_t>(sessionStart + sizeBytes_ / udf::kBlock);
  udf->SetTotalSectors(total);
  udf->AddRecognition(first32_.data());
  sizeBytes_ = int64_t{total} * static_cast<int64_t>(udf::kBlock);
  udf_ = std::move(udf);
  return cdOk;
}

namespace {

// What tells that the planned file changed since it was laid out; empty when it did not. A link
// is followed: the disc holds the file it leads to.
std::u16string ChangeOf(const PlannedFile& file, bool noted) {
  if (std::u16string told = noted ? StreamChangeOf(file.Source()) : u""; !told.empty()) return told;
  struct stat status {};
  if (stat(file.Source().c_str(), &status) != 0 || !S_ISREG(status.st_mode))
    return SourceChangedDetail(file.Source(), false);
  if (static_cast<uint64_t>(status.st_size) != file.Size()) return SourceChangedDetail(file.Source(), true);
  return {};
}

}  // namespace

std::u16string PreparedImage::ChangedSource() const {
  // One look at each file: a tree of many files is checked at the end of every write.
  const bool noted = StreamChangeCount() > 0;
  for (const PlannedFileList* list : {files_.get(), static_cast<const PlannedFileList*>(boot_.get())})
    for (const PlannedFile& file : *list)
      if (std::u16string told = ChangeOf(file, noted); !told.empty()) return told;
  return {};
}

int32_t BuildImage(const Project& project, const ImageSettings& settings, const ImportSource* import, int64_t startLba,
                   std::shared_ptr<const SourceLooks> looks, std::unique_ptr<PreparedImage>& prepared) {
  InitIsoLibrary();
  auto result = std::make_unique<PreparedImage>();
  std::unique_ptr<UdfVolume> udf;
  if (auto revision = UdfRevision(project.Type(), settings.Udf); revision && import == nullptr && startLba == 0) {
    udf = std::make_unique<UdfVolume>(project.Root(), UdfSettingsOf(*revision, settings));
    result->shortenedInUdf_ = udf->ShortenedNames();
  }
  std::string label = StringToUtf8(rec::GetText(settings.Options.data(), rec::options::VolumeLabel));
  if (iso_image_new(label.c_str(), &result->image_) < 0) return cdImageError;
  iso_image_set_ignore_aclea(result->image_, 3);
  if (import != nullptr) {
    if (int32_t code = ImportSessionTrees(result->image_, import->ImagePath, import->StartLba, 0, &result->imported_);
        code != cdOk)
      return code;
    iso_image_set_volume_id(result->image_, label.c_str());
  }
  ApplyIdentifiers(result->image_, settings.IsoInfo);
  PlacedFiles placed;
  placed.Items.reserve(project.FileCount());
  placed.Planned.Reserve(project.FileCount());
  int32_t code = AddTree(result->image_, iso_image_get_root(result->image_), project.Root(), u"", *looks, placed);
  Arrange(placed, settings.Compare);
  if (project.Type() == ptVideoDVD) PlaceVideoTs(placed);
  std::vector<WeighedFile> dataFiles;
  if (udf && code == cdOk) dataFiles = WeighForUdf(placed, *looks, *udf);
  result->files_ = InPlacedOrder(placed);
  const PlannedFileList& files = *result->files_;
  placed = {};  // given back before the image library lays out its own trees
  ImageSettings fitted = settings;
  if (code == cdOk) code = FitLevelToFileSizes(files, udf != nullptr, fitted.IsoInfo);
  std::vector<std::string> bootNames;
  if (code == cdOk) code = ApplyBoot(result->image_, settings, *looks, *result->boot_, bootNames);
  looks.reset();  // as the placed files: a look for each file
  if (code != cdOk) return code;
  // With UDF the ISO session starts after the UDF structures; its volume
  // descriptors are copied to the image's start. A session that holds no
  // earlier one stands alone wherever it starts, laid out as from sector 0.
  IsoWriteOpts* options = WriteOptions(fitted, udf ? udf->SessionStart() : startLba, import != nullptr);
  result->options_ = options;  // kept to stream the image again
  if (settings.CheckTrees)
    code = CheckTrees(result->image_, options, Flag(settings.Options, rec::options::Joliet),
                      Flag(settings.Options, rec::options::RockRidge), result->shortenedInJoliet_);
  if (code != cdOk) return code;
  if (udf) {
    result->first32_.assign(32 * udf::kBlock, 0);
    iso_write_opts_set_overwrite_buf(options, result->first32_.data());
    iso_write_opts_set_tail_blocks(options, 1);  // the place of the last anchor
    iso_write_opts_set_sort_files(options, 1);
  }
  ForgetChangedStreamSources();  // the streams of this image start reading now
  int made = iso_image_create_burn_source(result->image_, options, &result->source_);
  uint32_t dataStart = 0;
  if (made >= 0) iso_write_opts_get_data_start(options, &dataStart, 0);
  if (made < 0) return cdImageError;
  result->sizeBytes_ = result->source_->get_size(result->source_);
  result->startLba_ = startLba;
  // The data area opens with the one block of zeros that empty files and links point at.
  result->filesStart_ = (int64_t{dataStart} + kEmptyFileBlocks - startLba) * static_cast<int64_t>(udf::kBlock);
  if (udf) code = result->AttachUdf(std::move(udf), dataFiles, bootNames, dataStart);
  if (code != cdOk) return code;
  prepared = std::move(result);
  return cdOk;
}

}  // namespace qel
