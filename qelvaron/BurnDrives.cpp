#include "qelvaron/BurnDrives.h"

#include <libburn/libburn.h>

#include <algorithm>
#include <mutex>
#include <string_view>
#include <utility>

#include "engine/EngineRecords.h"
#include "qelvaron/Codes.h"
#include "qelvaron/MediumKinds.h"

namespace qel {

using namespace burn;

namespace {

// libburn keeps its messages for us instead of printing them, and leaves the
// program's signals alone.
bool StartLibburn() {
  static const bool started = [] {
    if (burn_initialize() != 1) return false;
    burn_msgs_set_severities(const_cast<char*>("NEVER"), const_cast<char*>("NEVER"), const_cast<char*>("qelvaron: "));
    burn_set_signal_handling(nullptr, nullptr, 4);
    return true;
  }();
  return started;
}

// libburn is called from one thread at a time.
std::mutex& LibburnMutex() {
  static std::mutex mutex;
  return mutex;
}

// Whether libburn's queued messages say the drive is held elsewhere; the queue is emptied.
bool MessagesSayBusy() {
  bool busy = false;
  int code = 0, priority = 0;
  char text[BURN_MSGS_MESSAGE_LEN], severity[80];
  while (burn_msgs_obtain(const_cast<char*>("ALL"), &code, text, &priority, severity) == 1)
    busy = busy || std::string(text).find("busy") != std::string::npos;
  return busy;
}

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
  const std::pair<std::string_view, bool> flags[] = {
      {"ReadCDR", info.read_cdr != 0},       {"ReadCDRW", info.read_cdrw != 0},
      {"ReadDVD", info.read_dvdrom != 0},    {"ReadDVDR", info.read_dvdr != 0},
      {"ReadDVDRAM", info.read_dvdram != 0}, {"WriteCDR", info.write_cdr != 0},
      {"WriteCDRW", info.write_cdrw != 0},   {"WriteDVDR", info.write_dvdr != 0},
      {"WriteDVDRAM", info.write_dvdram != 0}, {"WriteTest", info.write_simulate != 0},
      {"MultiSession", info.tao_block_types != 0}, {"DAORaw", info.raw_block_types != 0},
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
      int64_t start = entry.extensions_valid & 1 ? entry.start_lba : burn_msf_to_lba(entry.pmin, entry.psec, entry.pframe);
      int64_t size = entry.extensions_valid & 1 ? entry.track_blocks : 0;
      int number = static_cast<int>(medium.Tracks.size()) + 1;
      medium.Tracks.push_back({number, s + 1, start, size, (entry.control & 4) != 0 ? 1 : 0, 1, 0});
      if (t == 0) session.StartLba = start;
      session.Size = start + size - session.StartLba;
      session.LastTrack = number;
    }
    medium.Sessions.push_back(session);
  }
  burn_disc_free(disc);
}

// libburn calls an overwritable medium blank whatever it holds; an ISO 9660
// volume on it is one session, as a reader of the medium sees it.
void ReadOverwrittenVolume(burn_drive* drive, MediumState& medium) {
  char sector[2048] = {};
  off_t count = 0;
  if (burn_read_data(drive, 16 * 2048, sector, sizeof sector, &count, 2 | 4) != 1 || count != sizeof sector) return;
  if (std::string_view(sector + 1, 5) != "CD001" || sector[0] != 1) return;
  const auto* size = reinterpret_cast<const unsigned char*>(sector + 80);
  int64_t sectors = size[0] | size[1] << 8 | size[2] << 16 | int64_t{size[3]} << 24;
  medium.Status = msAppendable;
  medium.Sessions.push_back({0, sectors, 1, 1});
  medium.Tracks.push_back({1, 1, 0, sectors, 1, 1, EngineRecords::Track::fsIso9660});
}

void ReadMedium(burn_drive* drive, MediumState& medium) {
  medium = MediumState{};
  burn_disc_status status = burn_disc_get_status(drive);
  if (status == BURN_DISC_EMPTY || status == BURN_DISC_UNREADY || status == BURN_DISC_UNSUITABLE) return;
  medium.Kind = KindOf(drive);
  medium.Status = status == BURN_DISC_BLANK ? msBlank : status == BURN_DISC_APPENDABLE ? msAppendable : msComplete;
  ReadSessions(drive, medium);
  const MediumKind* kind = FindMediumKind(medium.Kind);
  if (medium.Status == msBlank && kind != nullptr && kind->Rewritable) ReadOverwrittenVolume(drive, medium);
  int64_t free = static_cast<int64_t>(burn_disc_available_space(drive, nullptr)) / 2048;
  medium.Capacity = std::min(kMaxMediumSectors, medium.UsedSectors() + std::max<int64_t>(free, 0));
}

}  // namespace

std::string PseudoDriveFile(const std::string& address) {
  return address.starts_with("stdio:") ? address.substr(6) : std::string();
}

int32_t ProbeBurnDrive(DriveSpec& spec, MediumState& medium) {
  std::lock_guard guard(LibburnMutex());
  if (!StartLibburn()) return cdIoError;
  burn_drive_info* info = nullptr;
  std::string address = spec.BurnAddress;
  if (burn_drive_scan_and_grab(&info, address.data(), 1) != 1) {
    bool busy = MessagesSayBusy();
    return busy ? cdDriveInUse : cdInvalidDevice;
  }
  ReadIdentity(info[0], spec);
  ReadMedium(info[0].drive, medium);
  burn_drive_release(info[0].drive, 0);
  burn_drive_info_free(info);
  MessagesSayBusy();
  return cdOk;
}

}  // namespace qel
