#include "qelvaron/BurnDrives.h"

#include <libburn/libburn.h>

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/EngineRecords.h"
#include "qelvaron/Codes.h"
#include "qelvaron/DriveDescriptors.h"
#include "qelvaron/DriveLock.h"
#include "qelvaron/Libburn.h"
#include "qelvaron/MediumKinds.h"

namespace qel {

using namespace burn;

namespace {

void SetCapability(DriveSpec& spec, std::string_view name, bool on) {
  if (auto index = FindCapability(name); index && on) spec.Capabilities.set(*index);
}

// libburn reports no media flags for its pseudo-drives; they act as the
// medium they resemble: roles 2 and 4 read, 2 and 5 overwrite, 3 writes once.
void AddPseudoDriveCapabilities(burn_drive* drive, DriveSpec& spec) {
  int role = burn_drive_get_drive_role(drive);
  for (std::string_view name : {"ReadDVD", "ReadDVDRAM"}) SetCapability(spec, name, role == 2 || role == 4);
  for (std::string_view name : {"WriteDVDRAM", "WriteTest"}) SetCapability(spec, name, role == 2 || role == 5);
  SetCapability(spec, "WriteDVDR", role == 3);
}

void ReadIdentity(const burn_drive_info& info, DriveSpec& spec) {
  spec.Vendor = info.vendor;
  spec.Product = info.product;
  spec.Revision = info.revision;
  spec.Capabilities.reset();
  const std::pair<std::string_view, bool> flags[] = {{"ReadCDR", info.read_cdr != 0},
                                                     {"ReadCDRW", info.read_cdrw != 0},
                                                     {"ReadDVD", info.read_dvdrom != 0},
                                                     {"ReadDVDR", info.read_dvdr != 0},
                                                     {"ReadDVDRAM", info.read_dvdram != 0},
                                                     {"WriteCDR", info.write_cdr != 0},
                                                     {"WriteCDRW", info.write_cdrw != 0},
                                                     {"WriteDVDR", info.write_dvdr != 0},
                                                     {"WriteDVDRAM", info.write_dvdram != 0},
                                                     {"WriteTest", info.write_simulate != 0},
                                                     {"MultiSession", info.tao_block_types != 0},
                                                     {"DAORaw", info.raw_block_types != 0},
                                                     {"PacketWrite", info.packet_block_types != 0}};
  for (const auto& [name, on] : flags) SetCapability(spec, name, on);
  AddPseudoDriveCapabilities(info.drive, spec);
}

// libburn names its pseudo-drives' media "stdio file"; a random-access file
// behaves as a DVD-RAM, a write-only one as a DVD-R.
std::string KindOf(burn_drive* drive) {
  int profile = 0;
  char name[80] = {};
  if (burn_disc_get_profile(drive, &profile, name) != 1 || profile == 0) return {};
  if (profile == 0xffff) return burn_drive_get_drive_role(drive) == 3 ? "DVD-R" : "DVD-RAM";
  std::string kind = name;
  if (auto cut = kind.find(' '); cut != std::string::npos && FindMediumKind(kind) == nullptr) kind.resize(cut);
  return FindMediumKind(kind) != nullptr ? kind : std::string();
}

void ReadSessions(burn_drive* drive, MediumState& medium) {
  burn_disc* disc = burn_drive_get_disc(drive);
  if (disc == nullptr) return;
  int sessionCount = 0;
  burn_session** sessions = burn_disc_get_sessions(disc, &sessionCount);
  for (int s = 0; s < sessionCount; ++s) {
    int trackCount = 0;
    burn_track** tracks = burn_session_get_tracks(sessions[s], &trackCount);
    SessionEntry session{0, 0, static_cast<int>(medium.Tracks.size()) + 1, static_cast<int>(medium.Tracks.size())};
    for (int t = 0; t < trackCount; ++t) {
      burn_toc_entry entry{};
      burn_track_get_entry(tracks[t], &entry);
      int64_t start =
          entry.extensions_valid & 1 ? entry.start_lba : burn_msf_to_lba(entry.pmin, entry.psec, entry.pframe);
      int64_t size = entry.extensions_valid & 1 ? entry.track_blocks : 0;
      int number = static_cast<int>(medium.Tracks.size()) + 1;
      medium.Tracks.push_back({number, s + 1, start, size, (entry.control & 4) != 0 ? 1 : 0, 1, 0, {}});
      if (t == 0) session.StartLba = start;
      session.Size = start + size - session.StartLba;
      session.LastTrack = number;
    }
    medium.Sessions.push_back(session);
  }
  burn_disc_free(disc);
}

// The primary volume descriptor of a volume starting at `lba`; empty for none.
std::string VolumeAt(burn_drive* drive, int64_t lba) {
  std::string sector(2048, '\0');
  off_t count = 0;
  if (burn_read_data(drive, (lba + 16) * 2048, sector.data(), 2048, &count, 2 | 4) != 1 || count != 2048) return {};
  return sector.compare(0, 6, "\1CD001") == 0 ? sector : std::string();
}

int64_t LittleEndian32(const std::string& descriptor, std::size_t offset) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(descriptor.data() + offset);
  return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | int64_t{bytes[3]} << 24;
}

// A volume's sectors (its volume space size, counted from its own start).
int64_t VolumeSize(const std::string& descriptor) { return LittleEndian32(descriptor, 80); }

// The head copies a session's descriptor with the volume reaching from LBA 0
// to the session's end; all else is the same.
bool HeadCopies(const std::string& head, const std::string& descriptor) {
  return !descriptor.empty() && head.compare(0, 80, descriptor, 0, 80) == 0 &&
         head.compare(88, std::string::npos, descriptor, 88, std::string::npos) == 0;
}

int64_t AlignToHead(int64_t lba) { return (lba + kHeadSectors - 1) / kHeadSectors * kHeadSectors; }

// Where the session whose descriptors the head copies starts: its path table
// lies a few sectors past its start, which is a multiple of 32.
int64_t NewestSessionStart(burn_drive* drive, const std::string& head) {
  int64_t candidate = LittleEndian32(head, 140) / kHeadSectors * kHeadSectors;
  for (int step = 0; step < 4 && candidate > 0; ++step, candidate -= kHeadSectors)
    if (HeadCopies(head, VolumeAt(drive, candidate))) return candidate;
  return 0;
}

// The sessions the engine wrote follow one another from LBA 32, each with its
// own volume, the head at LBA 0 copying the newest one's descriptors (its
// volume reaching from LBA 0 to that session's end); only sessions up to that
// one count. Before a chain that does not start at 32 lies
// a volume another program wrote, counted as one session.
std::vector<SessionEntry> SessionChain(burn_drive* drive, const std::string& head) {
  int64_t newest = NewestSessionStart(drive, head);
  if (newest == 0) return {{0, VolumeSize(head), 0, 0}};
  std::vector<SessionEntry> sessions;
  for (int64_t start = kHeadSectors; start < newest;) {
    std::string volume = VolumeAt(drive, start);
    if (volume.empty()) break;
    sessions.push_back({start, VolumeSize(volume), 0, 0});
    start = AlignToHead(start + VolumeSize(volume));
  }
  if (!sessions.empty() && AlignToHead(sessions.back().StartLba + sessions.back().Size) != newest) sessions.clear();
  if (sessions.empty() && newest > kHeadSectors) sessions.push_back({0, newest, 0, 0});
  sessions.push_back({newest, VolumeSize(head) - newest, 0, 0});
  return sessions;
}

constexpr int kDescriptorSectors = 16;

// The volume descriptor sectors of a volume starting at `lba`; empty when they cannot be read.
std::string DescriptorsAt(burn_drive* drive, int64_t lba) {
  std::string sectors(kDescriptorSectors * 2048, '\0');
  off_t count = 0;
  if (burn_read_data(drive, (lba + 16) * 2048, sectors.data(), static_cast<off_t>(sectors.size()), &count, 2 | 4) != 1)
    return {};
  return sectors;
}

// A volume with UDF beside its ISO 9660 tree was written whole from sector 0
// (its anchors lie at fixed sectors): the UDF recognition sequence follows
// the ISO descriptors there. A later session's head copy, which has none, ends it.
bool HasUdfRecognition(burn_drive* drive) {
  std::string sectors = DescriptorsAt(drive, 0);
  for (std::size_t sector = 0; sector * 2048 < sectors.size(); ++sector)
    if (sectors.compare(sector * 2048 + 1, 5, "BEA01") == 0) return true;
  return false;
}

// A Joliet tree is a supplementary volume descriptor naming a UCS-2 level.
bool HasJoliet(burn_drive* drive, int64_t lba) {
  std::string sectors = DescriptorsAt(drive, lba);
  for (std::size_t at = 0; at < sectors.size() && sectors[at] != '\xFF'; at += 2048) {
    bool supplementary = sectors.compare(at, 6, "\2CD001") == 0;
    if (supplementary && sectors.compare(at + 88, 2, "%/") == 0 &&
        std::string_view("@CE").find(sectors[at + 90]) != std::string_view::npos)
      return true;
  }
  return false;
}

// Whether the last sector of the head's volume is there: a medium (a
// pseudo-drive's file) cut short holds fewer sectors than its sessions.
bool VolumeWhole(burn_drive* drive, const std::string& head) {
  std::string sector(2048, '\0');
  off_t count = 0;
  int64_t last = VolumeSize(head) - 1;
  return last >= 0 && burn_read_data(drive, last * 2048, sector.data(), 2048, &count, 2 | 4) == 1 && count == 2048;
}

// libburn's status and table of contents of a medium written at any address
// say nothing of what it holds; its ISO 9660 volumes are its sessions, as a
// reader of the medium sees them.
int32_t ReadOverwrittenVolumes(burn_drive* drive, MediumState& medium) {
  medium.Status = msBlank;
  medium.Sessions.clear();
  medium.Tracks.clear();
  std::string head = VolumeAt(drive, 0);
  if (head.empty()) return cdOk;
  if (!VolumeWhole(drive, head)) return cdSectorsMissing;
  medium.Status = msAppendable;
  bool udf = HasUdfRecognition(drive);
  std::vector<SessionEntry> sessions =
      udf ? std::vector<SessionEntry>{{0, VolumeSize(head), 0, 0}} : SessionChain(drive, head);
  for (SessionEntry session : sessions) {
    int number = static_cast<int>(medium.Tracks.size()) + 1;
    session.FirstTrack = session.LastTrack = number;
    medium.Sessions.push_back(session);
    int fileSystems = engine_records::track::fsIso9660 | (udf ? engine_records::track::fsUdf : 0) |
                      (HasJoliet(drive, session.StartLba) ? engine_records::track::fsJoliet : 0);
    medium.Tracks.push_back({number, number, session.StartLba, session.Size, 1, 1, fileSystems, {}});
  }
  return cdOk;
}

// The drive's write speeds for the loaded medium, as factors of its kind's base speed.
void ReadSpeeds(burn_drive* drive, const MediumState& medium, DriveSpec& spec) {
  const MediumKind* kind = FindMediumKind(medium.Kind);
  burn_speed_descriptor* list = nullptr;
  if (kind == nullptr || burn_drive_get_speedlist(drive, &list) != 1) return;
  std::vector<int> factors;
  for (burn_speed_descriptor* speed = list; speed != nullptr; speed = speed->next)
    if (int factor = speed->write_speed / kind->BaseSpeedKBps;
        factor > 0 && std::find(factors.begin(), factors.end(), factor) == factors.end())
      factors.push_back(factor);
  burn_drive_free_speedlist(&list);
  std::sort(factors.begin(), factors.end());
  if (!factors.empty()) spec.SpeedFactors = factors;
}

// Whether the engine lays out the sessions itself, and where a sequential medium takes the next one.
void ReadWriteInfo(burn_drive* drive, BurnWriteInfo& write) {
  burn_multi_caps* caps = nullptr;
  if (burn_disc_get_multi_caps(drive, BURN_WRITE_NONE, &caps, 0) == 1) write.Overwritable = caps->start_adr != 0;
  if (caps != nullptr) burn_disc_free_multi_caps(&caps);
  burn_write_opts* options = burn_write_opts_new(drive);
  int lba = 0, nwa = 0;
  if (!write.Overwritable && burn_disc_track_lba_nwa(drive, options, 0, &lba, &nwa) > 0) write.NextWritable = nwa;
  burn_write_opts_free(options);
}

int32_t ReadMedium(burn_drive* drive, bool overwritable, MediumState& medium) {
  medium = MediumState{};
  burn_disc_status status = burn_disc_get_status(drive);
  if (status == BURN_DISC_EMPTY || status == BURN_DISC_UNREADY || status == BURN_DISC_UNSUITABLE) return cdOk;
  medium.Kind = KindOf(drive);
  medium.Status = status == BURN_DISC_BLANK ? msBlank : status == BURN_DISC_APPENDABLE ? msAppendable : msComplete;
  int32_t code = cdOk;
  if (overwritable) code = ReadOverwrittenVolumes(drive, medium);
  else ReadSessions(drive, medium);
  int64_t free = static_cast<int64_t>(burn_disc_available_space(drive, nullptr)) / 2048;
  medium.Capacity = std::min(kMaxMediumSectors, medium.UsedSectors() + std::max<int64_t>(free, 0));
  return code;
}

}  // namespace

std::string PseudoDriveFile(const std::string& address) {
  return address.starts_with("stdio:") ? address.substr(6) : std::string();
}

std::string BurnReadPath(const std::string& address) {
  return address.starts_with("stdio:") ? PseudoDriveFile(address) : address;
}

namespace {

// Grabs the drive at spec's address; the engine's code when libburn cannot.
int32_t GrabBurnDrive(const DriveSpec& spec, burn_drive_info*& info) {
  std::string address = spec.BurnAddress;
  if (burn_drive_scan_and_grab(&info, address.data(), 1) == 1) {
    KeepDriveFromPrograms(BurnReadPath(spec.BurnAddress));
    return cdOk;
  }
  return TakeBurnMessages().Code == cdDriveInUse ? cdDriveInUse : cdInvalidDevice;
}

}  // namespace

int32_t ProbeBurnDrive(DriveSpec& spec, MediumState& medium, BurnWriteInfo* write) {
  std::lock_guard guard(LibburnMutex());
  if (!StartLibburn()) return cdIoError;
  burn_drive_info* info = nullptr;
  if (int32_t code = GrabBurnDrive(spec, info); code != cdOk) return code;
  ReadIdentity(info[0], spec);
  BurnWriteInfo writeInfo;
  ReadWriteInfo(info[0].drive, writeInfo);
  int32_t code = ReadMedium(info[0].drive, writeInfo.Overwritable, medium);
  ReadSpeeds(info[0].drive, medium, spec);
  if (write != nullptr) *write = writeInfo;
  burn_drive_release(info[0].drive, 0);
  burn_drive_info_free(info);
  TakeBurnMessages();
  return code;
}

int32_t EjectBurnDrive(const DriveSpec& spec) {
  std::shared_ptr<DriveLock> lock;
  if (const std::string file = PseudoDriveFile(spec.BurnAddress); !file.empty()) {
    lock = DriveLock::TakeFile(file);
    if (!lock) return cdDriveInUse;
  }
  std::lock_guard guard(LibburnMutex());
  if (!StartLibburn()) return cdIoError;
  burn_drive_info* info = nullptr;
  if (int32_t code = GrabBurnDrive(spec, info); code != cdOk) return code;
  // libburn opens the tray as it lets the drive go; a pseudo-drive has none.
  burn_drive_release(info[0].drive, 1);
  burn_drive_info_free(info);
  TakeBurnMessages();
  return cdOk;
}

}  // namespace qel
