/*
 * Lists folders and reads files of two kinds of session behind one interface: the project tree,
 * and a session of a disc image imported through libisofs. A path is walked to its node, then
 * bytes come from the project file's source or, by way of the file's extents, from the image.
 * ReadFromFile carries these reads through BoundedCall, so an abort comes back as cdAborted. A
 * DiscSession must be opened before any other call, which OpenDiscSession does before it hands one
 * out. WriteEntryRecord turns a listed entry into a fixed-size record.
 */
#include "qelvaron/Sessions.h"

#include <libisofs/libisofs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <new>
#include <optional>
#include <set>
#include <string_view>

#include "engine/EngineRecords.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/Unicode.h"
#include "qelvaron/BoundedCall.h"
#include "qelvaron/Codes.h"
#include "qelvaron/DiscTrees.h"
#include "qelvaron/DurableFile.h"
#include "qelvaron/UdfVolumeInfo.h"
#include "qelvaron/IsoBuilder.h"

namespace rec = engine_records;

namespace qel {

namespace {

// Extent and descriptor addresses count blocks of this size; times it, they give byte positions in
// the image.
constexpr int64_t kBlock = 2048;

// The closing backslash lets a name be appended directly, as Describe does; the root is already a
// lone backslash and gets no second.
std::u16string FolderPath(std::u16string_view dir) {
  std::u16string path = JoinTreePath(SplitTreePath(dir));
  return path == u"\\" ? path : path + u"\\";
}

// The bytes from `position` on, fewer where the file ends; nothing when it cannot be read. The
// caller's length may be far more than the file holds: no more than what is left is taken.
std::optional<std::vector<uint8_t>> ReadPiece(const std::string& path, int64_t position, int64_t length) {
  const int descriptor = OpenRegularFile(path);
  if (descriptor < 0) return std::nullopt;
  TScopeExit closing([descriptor] { ::close(descriptor); });
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return std::nullopt;
  // A position past the end leaves nothing and gives an empty piece, not a failure. Of a file of
  // 5000 bytes, 2048 asked for at 4096 become 904.
  const int64_t left = std::max<int64_t>(static_cast<int64_t>(status.st_size) - position, 0);
  std::vector<uint8_t> bytes;
  try {
    bytes.resize(static_cast<std::size_t>(std::clamp<int64_t>(length, 0, left)));
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::pread(descriptor, bytes.data() + done, bytes.size() - done,
                                static_cast<off_t>(position) + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  // A file cut short after fstat gives fewer bytes, not a tail of zeros.
  bytes.resize(done);
  return bytes;
}

// Read through a bounded call, which an abort of `wait` ends.
int32_t ReadFromFile(const JobControl& wait, const std::string& path, int64_t position, uint8_t* buffer, int64_t length,
                     int64_t& got) {
  // The lambda holds copies and never sees the caller's buffer: after an abort its thread may
  // still be reading when the caller has gone on. The bytes are copied over only once the call has
  // come back.
  auto piece = BoundedCall(wait, [path, position, length] { return ReadPiece(path, position, length); });
  // Two levels of optional: the outer one is empty after an abort, the inner one when the file
  // could not be read.
  if (!piece) return cdAborted;
  if (!*piece) return cdIoError;
  std::copy((*piece)->begin(), (*piece)->end(), buffer);
  got = static_cast<int64_t>((*piece)->size());
  return cdOk;
}

// Refers to the owner's pointer, not to the project behind it: each lookup sees whatever project
// is there now and answers cdNoProject when there is none. The pointer itself must outlive the
// session.
class ProjectSession : public SessionReader {
 public:
  explicit ProjectSession(const std::unique_ptr<Project>& project) : project_(project) {}

  int32_t List(std::u16string_view dir, std::vector<EntryInfo>& entries) override {
    const TreeNode* node = project_ ? project_->Find(dir) : nullptr;
    if (!project_) return cdNoProject;
    if (node == nullptr || !node->IsDir) return cdItemNotFound;
    entries.clear();
    entries.reserve(node->Children.size());
    const std::u16string folder = FolderPath(dir);
    for (const auto& child : node->Children) {
      EntryInfo& entry = entries.emplace_back();
      entry.Name = child->Name;
      entry.Path = folder;
      entry.Origin = child->IsDir ? u"" : FileNameToString(child->Source());
      entry.Size = child->Size;
      entry.Modification = child->Modification;
      entry.Creation = child->Creation;
      entry.Access = child->Access;
      entry.Attributes = child->Attributes;
      entry.UserParam = child->UserParam;
    }
    return cdOk;
  }

  int32_t Read(const JobControl& wait, std::u16string_view path, int64_t offset, uint8_t* buffer, int32_t length,
               int32_t& actual) override {
    const TreeNode* node = project_ ? project_->Find(path) : nullptr;
    if (node == nullptr || node->IsDir) return project_ ? cdItemNotFound : cdNoProject;
    int64_t got = 0;
    int32_t code = ReadFromFile(wait, node->Source(), offset, buffer, length, got);
    // After an abort or a read error got is still zero, so actual is set whatever the code says.
    actual = static_cast<int32_t>(got);
    return code;
  }

  // A project's files lie in their source files, not at sectors of a disc, so extents and volume
  // descriptors have no answer here.
  int32_t Extents(std::u16string_view, std::vector<Extent>&) override { return cdNotSupported; }
  int32_t IsoVolume(const JobControl&, uint8_t*) override { return cdNotSupported; }
  int32_t BootVolume(const JobControl&, uint8_t*) override { return cdNotSupported; }
  int32_t UdfVolumeInfo(const JobControl&, uint8_t*) override { return cdNotSupported; }

 private:
  const std::unique_ptr<Project>& project_;
};

// The folders and files of a disc's folder with the names they are listed under. A crafted
// disc may name an entry "." or ".." (which would stand for a folder above or itself): those
// are left out. Names holding a separator have it replaced by '_', kept apart from the others;
// an empty one is listed as '_'.
std::vector<std::pair<IsoNode*, std::u16string>> ListedChildren(IsoNode* dir) {
  std::vector<std::pair<IsoNode*, std::u16string>> children;
  IsoDirIter* iterator = nullptr;
  iso_dir_get_children(reinterpret_cast<IsoDir*>(dir), &iterator);
  IsoNode* child = nullptr;
  while (iso_dir_iter_next(iterator, &child) == 1) {
    // Symbolic links, device files and boot catalog nodes are passed over.
    if (!ISO_NODE_IS_DIR(child) && !ISO_NODE_IS_FILE(child)) continue;
    if (std::string_view name = iso_node_get_name(child); name == "." || name == "..") continue;
    // A name that is not UTF-8 is listed byte for byte, so that it leads back to its file.
    children.emplace_back(child, FileNameToString(iso_node_get_name(child)));
  }
  // Only the iterator is freed: the nodes belong to the image and are valid as long as it is.
  iso_dir_iter_free(iterator);
  // All names are taken before the first is changed, so a replaced name cannot collide with one
  // further on. With "a/b" beside "a_b", the first becomes "a_b", finds that taken and is listed
  // as "a_b_".
  std::set<std::u16string> taken;
  for (const auto& [node, name] : children) taken.insert(name);
  for (auto& [node, name] : children) {
    if (!name.empty() && name.find_first_of(u"\\/") == std::u16string::npos) continue;
    if (name.empty()) name = u"_";  // the image library keeps what follows a name's last '/'
    std::replace(name.begin(), name.end(), u'\\', u'_');
    std::replace(name.begin(), name.end(), u'/', u'_');
    while (taken.contains(name)) name += u'_';
    taken.insert(name);
  }
  return children;
}

// The imported image serves for names, times, sizes and extents; the files' bytes are read
// straight from the image file. Lookup must follow the same naming as ListedChildren, or a listed
// entry could not be opened again.
class DiscSession : public SessionReader {
 public:
  DiscSession(std::string imagePath, int64_t startLba) : imagePath_(std::move(imagePath)), startLba_(startLba) {}
  ~DiscSession() override {
    if (image_ != nullptr) iso_image_unref(image_);
  }

  int32_t Open(int32_t fileSystem) {
    InitIsoLibrary();
    iso_image_new("", &image_);
    IsoDataSource* source = nullptr;
    int32_t code = ImportSessionTrees(image_, imagePath_, startLba_, fileSystem, &source);
    // The source is let go of whether or not the import succeeded; later reads open the image by
    // its path.
    if (source != nullptr) iso_data_source_unref(source);
    return code;
  }

  int32_t List(std::u16string_view dir, std::vector<EntryInfo>& entries) override {
    IsoNode* node = Lookup(dir);
    if (node == nullptr || !ISO_NODE_IS_DIR(node)) return cdItemNotFound;
    entries.clear();
    for (auto& [child, name] : ListedChildren(node))
      entries.push_back(Describe(child, std::move(name), FolderPath(dir)));
    return cdOk;
  }

  // Extents follow one another in the file, and position is the file offset where the current one
  // begins. With extents of 4096 bytes at blocks 100 and 500, 3000 bytes from offset 3000 are read
  // as 1096 bytes at 100 * 2048 + 3000, then 1904 at 500 * 2048. An offset past the file's end
  // overlaps no extent and gives cdOk with actual at zero.
  int32_t Read(const JobControl& wait, std::u16string_view path, int64_t offset, uint8_t* buffer, int32_t length,
               int32_t& actual) override {
    std::vector<Extent> extents;
    actual = 0;
    if (int32_t code = Extents(path, extents); code != cdOk) return code;
    int64_t position = 0;
    for (const Extent& extent : extents) {
      int64_t from = std::max<int64_t>(offset + actual, position);
      int64_t to = std::min<int64_t>(offset + length, position + extent.second);
      if (from < to) {
        int64_t got = 0;
        int64_t at = static_cast<int64_t>(extent.first) * kBlock + (from - position);
        if (int32_t code = ReadFromFile(wait, imagePath_, at, buffer + (from - offset), to - from, got); code != cdOk)
          return code;
        actual += static_cast<int32_t>(got);
        // The image ends inside the extent. Going on would leave a hole in the buffer, so the read
        // stops, with actual counting what arrived.
        if (got < to - from) return cdIoError;
      }
      position += extent.second;
    }
    return cdOk;
  }

  int32_t Extents(std::u16string_view path, std::vector<Extent>& extents) override {
    IsoNode* node = Lookup(path);
    if (node == nullptr || !ISO_NODE_IS_FILE(node)) return cdItemNotFound;
    int count = 0;
    struct iso_file_section* sections = nullptr;
    if (iso_file_get_old_image_sections(reinterpret_cast<IsoFile*>(node), &count, &sections, 0) < 0) return cdIoError;
    extents.clear();
    for (int i = 0; i < count; ++i) extents.emplace_back(sections[i].block, sections[i].size);
    // The library allocates the array and leaves it to the caller to free.
    std::free(sections);
    return cdOk;
  }

  int32_t IsoVolume(const JobControl& wait, uint8_t* record) override;
  int32_t BootVolume(const JobControl& wait, uint8_t* record) override;

  int32_t UdfVolumeInfo(const JobControl& wait, uint8_t* record) override {
    // The sector callback can only answer true or false, so an abort is remembered here and takes
    // precedence over whatever code the failed sector led to.
    bool aborted = false;
    auto read = [this, &wait, &aborted](int64_t lba, uint8_t* sector) {
      std::vector<uint8_t> bytes;
      const int32_t code = ReadDescriptor(wait, lba, bytes);
      aborted = aborted || code == cdAborted;
      if (code != cdOk) return false;
      std::copy(bytes.begin(), bytes.end(), sector);
      return true;
    };
    const int32_t code = ReadUdfVolumeInfo(read, startLba_, record);
    return aborted ? cdAborted : code;
  }

 private:
  // Walks the listed names, so that every listed entry leads back to its node.
  IsoNode* Lookup(std::u16string_view path) {
    // A path without names skips the loop and gives the root.
    auto* node = reinterpret_cast<IsoNode*>(iso_image_get_root(image_));
    for (const std::u16string& name : SplitTreePath(path)) {
      if (!ISO_NODE_IS_DIR(node)) return nullptr;
      IsoNode* found = nullptr;
      // Names the listing cannot have altered go straight to the library. One with '_' may stand
      // for a replaced separator or an empty name, so the folder is listed again to find it; "."
      // and ".." go that way too and are not found, since the listing leaves them out.
      if (name.find_first_of(u"_/") == std::u16string::npos && name != u"." && name != u"..")
        iso_image_dir_get_node(image_, reinterpret_cast<IsoDir*>(node), StringToFileName(name).c_str(), &found, 0);
      else  // a name the listing may have made: looked up as listed
        for (const auto& [child, listed] : ListedChildren(node))
          if (listed == name) found = child;
      if (found == nullptr) return nullptr;
      node = found;
    }
    return node;
  }

  EntryInfo Describe(IsoNode* node, std::u16string name, const std::u16string& folder) {
    EntryInfo entry;
    entry.Name = std::move(name);
    entry.Path = folder;
    entry.Modification = iso_node_get_mtime(node);
    entry.Creation = iso_node_get_ctime(node);
    entry.Access = iso_node_get_atime(node);
    if (ISO_NODE_IS_DIR(node)) {
      // A folder returns here, with its size and address left at their defaults.
      entry.Attributes = rec::eaDirectory;
      return entry;
    }
    entry.Attributes = rec::eaReadOnly;
    entry.Size = static_cast<uint64_t>(iso_file_get_size(reinterpret_cast<IsoFile*>(node)));
    std::vector<Extent> extents;
    // The entry is looked up again by its listed path, so its name must be set by now. The address
    // is the first block of the first extent; a file without extents keeps the default.
    if (Extents(folder + entry.Name, extents) == cdOk && !extents.empty()) entry.Address = extents.front().first;
    return entry;
  }

  // A short read counts as an error, so after cdOk callers may index all 2048 bytes without a
  // check of their own.
  int32_t ReadDescriptor(const JobControl& wait, int64_t lba, std::vector<uint8_t>& sector) {
    sector.assign(kBlock, 0);
    int64_t got = 0;
    int32_t code = ReadFromFile(wait, imagePath_, lba * kBlock, sector.data(), kBlock, got);
    if (code == cdAborted) return code;
    return code == cdOk && got == kBlock ? cdOk : cdIoError;
  }

  std::string imagePath_;
  int64_t startLba_;
  IsoImage* image_ = nullptr;
};

// Each byte becomes one UTF-16 unit. The padding of spaces or zeros is cut from the end only, so
// those inside the text stay.
std::u16string AsciiField(const std::vector<uint8_t>& sector, std::size_t at, std::size_t length) {
  std::u16string text(sector.begin() + static_cast<long>(at), sector.begin() + static_cast<long>(at + length));
  while (!text.empty() && (text.back() == u' ' || text.back() == 0)) text.pop_back();
  return text;
}

int32_t DiscSession::IsoVolume(const JobControl& wait, uint8_t* record) {
  std::vector<uint8_t> pvd;
  // The first 16 sectors of a session are the system area: one starting at 10000 has its primary
  // descriptor at 10016.
  int64_t address = startLba_ + 16;
  if (int32_t code = ReadDescriptor(wait, address, pvd); code != cdOk) return code;
  // Checked before the record is touched, so another kind of sector leaves it as it was.
  if (pvd[0] != 1 || std::string(pvd.begin() + 1, pvd.begin() + 6) != "CD001") return cdInvalidFormat;
  std::fill(record, record + rec::iso_volume::Size, 0);
  rec::PutText(record, rec::iso_volume::Label, AsciiField(pvd, 40, 32), 127);
  rec::PutI32(record, rec::iso_volume::DescriptorAddress, static_cast<int32_t>(address));
  // ISO 9660 stores these numbers little-endian first and big-endian after, and the offsets point
  // at the first half. The root's folder record starts at byte 156 and its address two bytes in,
  // hence 158.
  rec::PutI32(record, rec::iso_volume::VolumeSize, static_cast<int32_t>(rec::GetU32(pvd.data(), 80)));
  rec::PutI32(record, rec::iso_volume::RootAddress, static_cast<int32_t>(rec::GetU32(pvd.data(), 158)));
  rec::PutI32(record, rec::iso_volume::PathTableAddress, static_cast<int32_t>(rec::GetU32(pvd.data(), 140)));
  rec::PutI32(record, rec::iso_volume::PathTableSize, static_cast<int32_t>(rec::GetU32(pvd.data(), 132)));
  using namespace rec::iso_info;
  struct Identifier {
    rec::TRecordField Target;
    std::size_t At, Length;
  };
  // Each row names the record's field, then the offset and length of its text in the descriptor.
  const Identifier identifiers[] = {
      {AbstractFile, 739, 37},  {Application, 574, 128}, {Biblio, 776, 37},     {CopyrightFile, 702, 37},
      {DataPreparer, 446, 128}, {Publisher, 318, 128},   {VolumeSet, 190, 128}, {System, 8, 32},
  };
  for (const Identifier& id : identifiers)
    rec::PutText(record, rec::iso_volume::Shifted(id.Target), AsciiField(pvd, id.At, id.Length), id.Length);
  return cdOk;
}

// The boot catalog: a validation entry (platform, developer ID, the 55 AA
// key), then the default entry (indicator, media type, load segment, sector count).
int32_t ReadBootCatalog(const std::vector<uint8_t>& catalog, uint8_t* record) {
  // The validation entry fills the first 32 bytes, so the default entry's fields count from there:
  // its media type is at 33, its load segment at 34 and its sector count at 38.
  if (catalog[0] != 1 || catalog[30] != 0x55 || catalog[31] != 0xAA) return cdInvalidFormat;
  using namespace rec::boot_info;
  auto shifted = [](rec::TRecordField field) { return rec::boot_volume::Shifted(field); };
  rec::PutText(record, shifted(DeveloperId), AsciiField(catalog, 4, 24), 23);
  // 0x88 marks the entry as bootable; other values are reported as 0.
  rec::PutU8(record, shifted(BootIndicator), catalog[32] == 0x88 ? 1 : 0);
  rec::PutI32(record, shifted(LoadSegment), rec::GetU16(catalog.data(), 34));
  rec::PutI32(record, shifted(PlatformId), catalog[1]);
  rec::PutI32(record, shifted(Emulation), catalog[33]);
  rec::PutI32(record, shifted(SectorCount), rec::GetU16(catalog.data(), 38));
  return cdOk;
}

int32_t DiscSession::BootVolume(const JobControl& wait, uint8_t* record) {
  std::vector<uint8_t> descriptor, catalog;
  // Descriptors take one sector each from the session's sector 16 on, and the boot record may be
  // any of them, so they are walked up to the terminator, type 255.
  for (int64_t address = startLba_ + 16;; ++address) {
    const int32_t read = ReadDescriptor(wait, address, descriptor);
    // Tested before other failures: an unreadable sector merely ends the search as the terminator
    // does, and an abort would otherwise be reported as cdInvalidFormat.
    if (read == cdAborted) return read;
    if (read != cdOk || descriptor[0] == 255) break;
    if (descriptor[0] != 0 || std::string(descriptor.begin() + 7, descriptor.begin() + 30) != "EL TORITO SPECIFICATION")
      continue;
    // The catalog's address counts from the start of the disc, so the session's start is not
    // added.
    if (int32_t code = ReadDescriptor(wait, rec::GetU32(descriptor.data(), 71), catalog); code != cdOk) return code;
    // Cleared only once the catalog has been read. If that then proves invalid, the record holds
    // the descriptor's address and nothing else.
    std::fill(record, record + rec::boot_volume::Size, 0);
    rec::PutI32(record, rec::boot_volume::DescriptorAddress, static_cast<int32_t>(address));
    return ReadBootCatalog(catalog, record);
  }
  return cdInvalidFormat;
}

}  // namespace

// Works for both kinds of session through List: the parent folder is listed and searched for the
// last name. The root has no parent to be listed in and answers cdItemNotFound.
int32_t SessionReader::Size(std::u16string_view path, uint64_t& size) {
  std::vector<EntryInfo> entries;
  std::vector<std::u16string> names = SplitTreePath(path);
  if (names.empty()) return cdItemNotFound;
  std::u16string name = names.back();
  names.pop_back();
  if (int32_t code = List(JoinTreePath(names), entries); code != cdOk) return code;
  for (const EntryInfo& entry : entries)
    if (SameName(entry.Name, name)) {
      size = entry.Size;
      return cdOk;
    }
  return cdItemNotFound;
}

void WriteEntryRecord(const EntryInfo& entry, uint8_t* record) {
  using namespace rec::file_entry;
  // Zeroes the whole record first, so bytes no field fills do not carry over what the caller's
  // memory held.
  std::fill(record, record + Size, 0);
  rec::PutText(record, FileName, entry.Name, 259);
  rec::PutText(record, Path, entry.Path, 259);
  rec::PutText(record, Origin, entry.Origin, 259);
  rec::PutI32(record, Address, static_cast<int32_t>(entry.Address));
  rec::PutI64(record, FileSize, static_cast<int64_t>(entry.Size));
  // A file's three times are mostly one: each distinct time is converted once.
  const EngineDateBytes modified = EngineDateOf(entry.Modification);
  auto putDate = [&](rec::TRecordField field, Instant instant) {
    // An equal time reuses the converted date; one that differs is converted on its own.
    EngineDateBytes date = instant == entry.Modification ? modified : EngineDateOf(instant);
    std::copy(date.begin(), date.end(), record + field.Offset);
  };
  putDate(Modification, entry.Modification);
  rec::PutI32(record, Attributes, static_cast<int32_t>(entry.Attributes));
  putDate(Creation, entry.Creation);
  putDate(Access, entry.Access);
  rec::PutPtr(record, UserParam, entry.UserParam);
}

std::unique_ptr<SessionReader> OpenProjectSession(const std::unique_ptr<Project>& project) {
  return std::make_unique<ProjectSession>(project);
}

int32_t OpenDiscSession(const JobControl& wait, const std::string& imagePath, int64_t startLba, int32_t fileSystem,
                        std::unique_ptr<SessionReader>& reader) {
  // A session given up on is dropped by the thread its read holds, once that read returns.
  auto opened = BoundedCall(wait, [imagePath, startLba, fileSystem] {
    // Built and opened on the bounded thread from copied arguments, since an abort may leave that
    // thread running after this function has returned.
    auto session = std::make_unique<DiscSession>(imagePath, startLba);
    const int32_t code = session->Open(fileSystem);
    return std::make_pair(code, std::move(session));
  });
  if (!opened) return cdAborted;
  // The reader is set only on success; a failed session is destroyed with the result that holds
  // it.
  if (opened->first != cdOk) return opened->first;
  reader = std::move(opened->second);
  return cdOk;
}

}  // namespace qel
