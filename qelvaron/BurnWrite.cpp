#include "qelvaron/BurnWrite.h"

#include <limits>
#include <libburn/libburn.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <string_view>
#include <thread>
#include <vector>

#include "qelvaron/BurnDrives.h"
#include "qelvaron/BurnFeed.h"
#include "qelvaron/Codes.h"
#include "qelvaron/DriveDescriptors.h"
#include "qelvaron/Libburn.h"
#include "qelvaron/MediumKinds.h"
#include "qelvaron/Sectors.h"

namespace qel {

using namespace burn;

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(20);

// A failure: the code and what its text does not say.
struct Failure {
  int32_t Code = cdOk;
  std::u16string Detail;
};

// The drive, grabbed for the job's span; libburn is called under its lock.
class GrabbedDrive {
 public:
  GrabbedDrive() = default;
  GrabbedDrive(const GrabbedDrive&) = delete;
  GrabbedDrive& operator=(const GrabbedDrive&) = delete;

  Failure Grab(const std::string& address) {
    address_ = address;
    std::lock_guard guard(LibburnMutex());
    if (!StartLibburn()) return {cdIoError, u""};
    std::string copy = address;
    if (burn_drive_scan_and_grab(&info_, copy.data(), 1) == 1) {
      KeepFromPrograms();
      return {};
    }
    info_ = nullptr;
    if (TakeBurnMessages().Code == cdDriveInUse) return {cdDriveInUse, u""};
    return {cdIoError, std::u16string(kDriveGone)};
  }

  ~GrabbedDrive() {
    if (info_ == nullptr) return;
    std::lock_guard guard(LibburnMutex());
    burn_drive_release(info_[0].drive, 0);
    burn_drive_info_free(info_);
    TakeBurnMessages();
  }

  burn_drive* Get() const { return info_[0].drive; }

  // Called after each libburn call that may open the drive, and between the
  // steps of a job, as libburn's writer opens it on a thread of its own.
  void KeepFromPrograms() const { KeepDriveFromPrograms(BurnReadPath(address_)); }

  // The failure libburn's messages tell about the drive: a full disk names
  // the file that could not grow.
  Failure FailureOf(const BurnMessages& messages) const {
    if (messages.DiskFull) return {cdIoError, DiskFullDetail(BurnReadPath(address_))};
    return {messages.Code != cdOk ? messages.Code : cdIoError, messages.Detail};
  }

  // Waits for the drive to finish what it does, reporting each step; `cancel`
  // is asked between steps whether to cancel it, and `pause` passes the time
  // between steps.
  template <typename Step, typename Cancel, typename Pause>
  void WaitIdle(Step step, Cancel cancel, Pause pause) {
    bool cancelled = false;
    for (;;) {
      burn_progress progress{};
      burn_drive_status status;
      {
        std::lock_guard guard(LibburnMutex());
        status = burn_drive_get_status(Get(), &progress);
      }
      if (status == BURN_DRIVE_IDLE) return;
      KeepFromPrograms();
      if (!cancelled && cancel()) {
        std::lock_guard guard(LibburnMutex());
        burn_drive_cancel(Get());
        cancelled = true;
      }
      step(progress);
      pause();
    }
  }

 private:
  burn_drive_info* info_ = nullptr;
  std::string address_;
};

// libburn's CD-Text pack types for the medium's texts, in CdTextField order.
constexpr std::array<int, CdTextFieldCount> kCdTextPacks = {0x84, 0x83, 0x80, 0x85, 0x81, 0x82};

template <typename Set>
void SetCdText(const CdTextStrings& texts, Set set) {
  for (std::size_t field = 0; field < texts.size(); ++field)
    if (!texts[field].empty()) {
      std::string text = texts[field];
      set(kCdTextPacks[field], reinterpret_cast<unsigned char*>(text.data()), static_cast<int>(text.size()) + 1);
    }
}

// The disc libburn writes: one data track, or on a CD each audio track with
// the silence before it and its CD-Text. Owns what libburn reads from.
class BurnDisc {
 public:
  BurnDisc(JobControl& job, const WritePlan& plan, bool audioCd) : feed_(job, plan.Read, plan.TotalBytes) {
    disc_ = burn_disc_create();
    session_ = burn_session_create();
    burn_disc_add_session(disc_, session_, BURN_POS_END);
    if (audioCd) AddAudioTracks(plan);
    else AddTrack(plan.TotalBytes, BURN_MODE1, nullptr);
  }

  ~BurnDisc() {
    burn_session_free(session_);
    burn_disc_free(disc_);
  }

  BurnDisc(const BurnDisc&) = delete;
  BurnDisc& operator=(const BurnDisc&) = delete;

  burn_disc* Get() const { return disc_; }
  BurnFeed& Feed() { return feed_; }

 private:
  void AddTrack(int64_t bytes, int mode, const CdTextStrings* texts) {
    burn_track* track = burn_track_create();
    burn_track_define_data(track, 0, 0, 1, mode);
    burn_track_set_source(track, feed_.AddTrack(bytes));
    if (texts != nullptr)
      SetCdText(*texts, [track](int pack, unsigned char* text, int length) {
        burn_track_set_cdtext(track, 0, pack, const_cast<char*>(""), text, length, 0);
      });
    burn_session_add_track(session_, track, BURN_POS_END);
    burn_track_free(track);
  }

  void AddAudioTracks(const WritePlan& plan) {
    if (!plan.CdText.empty())
      SetCdText(plan.CdText[0], [this](int pack, unsigned char* text, int length) {
        burn_session_set_cdtext(session_, 0, pack, const_cast<char*>(""), text, length, 0);
      });
    int64_t end = 0;
    for (std::size_t i = 0; i < plan.NewTracks.size(); ++i) {
      const TrackEntry& track = plan.NewTracks[i];
      int64_t trackEnd = track.StartLba + track.Size;
      AddTrack((trackEnd - end) * kRawSector, BURN_AUDIO, i + 1 < plan.CdText.size() ? &plan.CdText[i + 1] : nullptr);
      end = trackEnd;
    }
  }

  BurnFeed feed_;
  burn_disc* disc_ = nullptr;
  burn_session* session_ = nullptr;
};

bool IsCd(const MediumState& medium) {
  const MediumKind* kind = FindMediumKind(medium.Kind);
  return kind != nullptr && kind->Kind == Family::CD;
}

bool AllAudio(const WritePlan& plan) {
  return std::all_of(plan.NewTracks.begin(), plan.NewTracks.end(), [](const TrackEntry& t) { return t.Format == 0; });
}

// A pseudo-drive's file goes back to its size before the job, so what a
// failed job wrote past the medium's end is gone.
class PseudoFileSize {
 public:
  explicit PseudoFileSize(const std::string& address) : path_(PseudoDriveFile(address)) {
    std::error_code error;
    if (!path_.empty() && std::filesystem::is_regular_file(path_, error))
      size_ = static_cast<int64_t>(std::filesystem::file_size(path_, error));
  }
  void Restore() const {
    std::error_code error;
    if (size_ >= 0) std::filesystem::resize_file(path_, static_cast<std::uintmax_t>(size_), error);
  }

 private:
  std::string path_;
  int64_t size_ = -1;
};

burn_write_opts* WriteOptions(burn_drive* drive, const WriteTarget& target, const WritePlan& plan, burn_disc* disc,
                              Failure& failure) {
  burn_write_opts* options = burn_write_opts_new(drive);
  burn_write_opts_set_simulate(options, plan.Simulate ? 1 : 0);
  burn_write_opts_set_underrun_proof(options, 1);
  burn_write_opts_set_perform_opc(options, 0);
  burn_write_opts_set_stdio_fsync(options, 1);
  if (target.Overwritable) burn_write_opts_set_start_byte(options, plan.StartLba * kUserSector);
  else burn_write_opts_set_multi(options, plan.Finalize ? 0 : 1);
  char reasons[BURN_REASONS_LEN] = {};
  if (burn_write_opts_auto_write_type(options, disc, reasons, 0) == BURN_WRITE_NONE) {
    failure = {cdNotWritable, u""};
    TakeBurnMessages();
  }
  return options;
}

// The drive goes idle before libburn's writer thread ends (after a failure
// some tenths of a second later); the drive is let go, and the next job
// started, only once it has.
BurnMessages WaitForWriter() {
  BurnMessages first;
  for (auto waited = std::chrono::milliseconds(0); waited < std::chrono::seconds(5); waited += kPollInterval) {
    BurnMessages messages;
    {
      std::lock_guard guard(LibburnMutex());
      messages = TakeBurnMessages();
    }
    if (first.Code == cdOk) first = messages;
    if (messages.WriterEnded) break;
    std::this_thread::sleep_for(kPollInterval);
  }
  return first;
}

// Streams the plan to the drive; progress, buffer fill and file events are
// reported on the job's thread while libburn writes on its own.
// Elsewhere than on a CD raw sectors are kept as they are, as in a BIN image.
// `done` bytes of `total` were taken before this part of the plan.
Failure WriteDisc(JobControl& job, GrabbedDrive& drive, const WriteTarget& target, const WritePlan& plan, int64_t done,
                  int64_t total) {
  bool rawOnCd = plan.SectorSize == kRawSector && IsCd(target.Medium);
  if (rawOnCd && !AllAudio(plan)) return {cdNotSupported, u"raw data tracks on a CD"};
  BurnDisc disc(job, plan, rawOnCd);
  Failure failure;
  burn_write_opts* options = WriteOptions(drive.Get(), target, plan, disc.Get(), failure);
  if (failure.Code == cdOk) {
    std::lock_guard guard(LibburnMutex());
    burn_disc_write(options, disc.Get());
  }
  burn_write_opts_free(options);
  if (failure.Code != cdOk) return failure;
  std::size_t nextFile = 0;
  uint64_t filesEnd = 0;
  int64_t reported = 0;  // progress starts once the drive takes bytes
  auto step = [&](const burn_progress& progress) {
    int64_t written = done + std::min(disc.Feed().Delivered(), plan.TotalBytes);
    ReportWrittenFiles(job, plan, written, nextFile, filesEnd);
    if (written == reported) return;
    reported = written;
    float fill = progress.buffer_capacity > 0
                     ? 100.0f * static_cast<float>(progress.buffer_capacity - progress.buffer_available) /
                           static_cast<float>(progress.buffer_capacity)
                     : 100.0f;
    job.Progress(static_cast<double>(written), static_cast<double>(total), fill);
  };
  auto cancel = [&] {
    if (job.AbortRequested()) disc.Feed().Cancel();
    return job.AbortRequested();
  };
  drive.WaitIdle(step, cancel, [&] { disc.Feed().FillFor(kPollInterval); });
  if (!job.AbortRequested()) ReportWrittenFiles(job, plan, std::numeric_limits<int64_t>::max(), nextFile, filesEnd);
  bool wroteWell = false;
  {
    std::lock_guard guard(LibburnMutex());
    wroteWell = burn_drive_wrote_well(drive.Get()) != 0;
  }
  BurnMessages messages = WaitForWriter();
  if (job.AbortRequested()) return {cdAborted, u""};
  if (disc.Feed().Failed()) return {cdIoError, *plan.ReadFailure};
  if (!wroteWell) return drive.FailureOf(messages);
  if (disc.Feed().Delivered() != plan.TotalBytes) return {cdIoError, u""};
  step(burn_progress{});
  return {};
}

// Read from the start, the session's volume reaches to its end: readers that
// check where its tree lies find it inside the volume.
void ExtendVolumes(std::vector<char>& head, int64_t sessionStart) {
  for (int64_t sector = 16; sector < kHeadSectors; ++sector) {
    auto* descriptor = reinterpret_cast<uint8_t*>(head.data() + sector * kUserSector);
    if (std::string_view(reinterpret_cast<char*>(descriptor) + 1, 5) != "CD001" || descriptor[0] == 255) return;
    ExtendVolume(descriptor, sessionStart);
  }
}

// Makes the written session the one readers see: its first sectors (the
// system area and volume descriptors, naming the whole tree) go to the start.
Failure CopyHead(GrabbedDrive& drive, const WritePlan& plan) {
  std::vector<char> head(kHeadSectors * kUserSector);
  off_t count = 0;
  std::lock_guard guard(LibburnMutex());
  bool read = burn_read_data(drive.Get(), plan.StartLba * kUserSector, head.data(), static_cast<off_t>(head.size()),
                             &count, 2) == 1;
  if (read) ExtendVolumes(head, plan.StartLba);
  bool copied = read && burn_random_access_write(drive.Get(), 0, head.data(), static_cast<off_t>(head.size()), 1) == 1;
  drive.KeepFromPrograms();
  BurnMessages messages = TakeBurnMessages();
  if (copied) return {};
  return drive.FailureOf(messages);
}

// A volume written from sector 0 of a medium written at any address keeps
// its first sectors back until all the rest is written: until then a reader
// sees the medium as it was (see PseudoFileSize for a failed job).
bool DefersHead(const WriteTarget& target, const WritePlan& plan) {
  return target.Overwritable && plan.StartLba == 0 && plan.SectorSize == kUserSector &&
         plan.TotalBytes > kHeadSectors * kUserSector;
}

// Takes the plan's first sectors; the rest of the plan is what `body` writes.
Failure TakeHead(JobControl& job, WritePlan& body, std::vector<uint8_t>& head) {
  head.resize(static_cast<std::size_t>(kHeadSectors * kUserSector));
  for (std::size_t filled = 0; filled < head.size();) {
    int got = body.Read(job, head.data() + filled, static_cast<int>(head.size() - filled));
    if (got <= 0) return {cdIoError, *body.ReadFailure};
    filled += static_cast<std::size_t>(got);
  }
  body.StartLba = kHeadSectors;
  body.TotalBytes -= static_cast<int64_t>(head.size());
  return {};
}

Failure WriteHead(GrabbedDrive& drive, std::vector<uint8_t>& head) {
  std::lock_guard guard(LibburnMutex());
  bool written = burn_random_access_write(drive.Get(), 0, reinterpret_cast<char*>(head.data()),
                                          static_cast<off_t>(head.size()), 1) == 1;
  drive.KeepFromPrograms();
  BurnMessages messages = TakeBurnMessages();
  if (written) return {};
  return drive.FailureOf(messages);
}

// libburn's own erase, for the sequential rewritable media it blanks.
Failure EraseSequential(JobControl& job, GrabbedDrive& drive, bool fast, bool report) {
  {
    std::lock_guard guard(LibburnMutex());
    burn_disc_erase(drive.Get(), fast ? 1 : 0);
  }
  drive.WaitIdle(
      [&](const burn_progress& progress) {
        if (report && progress.sectors > 0) job.Progress(progress.sector, progress.sectors);
      },
      [] { return false; }, [] { std::this_thread::sleep_for(kPollInterval); });
  std::lock_guard guard(LibburnMutex());
  BurnMessages messages = TakeBurnMessages();
  if (burn_drive_wrote_well(drive.Get()) != 0) return {};
  return drive.FailureOf(messages);
}

// A pseudo-drive's file, or an optical drive's device file, that went away.
bool DriveGone(const std::string& address) {
  std::error_code error;
  return !std::filesystem::exists(BurnReadPath(address), error);
}

std::u16string DoneText(const Failure& failure) {
  return failure.Code == cdOk ? std::u16string() : FailureText(failure.Code, failure.Detail);
}

}  // namespace

int64_t BurnSessionStart(const WriteTarget& target, bool fromStart) {
  if (!target.Overwritable) return target.EraseFirst ? 0 : target.NextWritable;
  if (target.EraseFirst || target.Medium.Sessions.empty()) return fromStart ? 0 : kHeadSectors;
  return std::max(kHeadSectors, target.Medium.NextSessionLba());  // sessions end on multiples of 32 here
}

// A failed verification does not take the session back, as on a virtual drive.
std::u16string BurnWriteSession(JobControl& job, const WriteTarget& target, WritePlan plan) {
  job.InfoText(u"Writing started", 0);
  ReportNameWarnings(job, plan);
  PseudoFileSize before(target.BurnAddress);
  GrabbedDrive drive;
  Failure failure = drive.Grab(target.BurnAddress);
  if (failure.Code == cdOk && target.EraseFirst && !target.Overwritable)
    failure = EraseSequential(job, drive, true, false);
  WritePlan body = plan;
  std::vector<uint8_t> head;
  if (failure.Code == cdOk && DefersHead(target, plan)) failure = TakeHead(job, body, head);
  if (failure.Code == cdOk)
    failure = WriteDisc(job, drive, target, body, plan.TotalBytes - body.TotalBytes, plan.TotalBytes);
  if (failure.Code == cdOk && !head.empty() && !plan.Simulate) failure = WriteHead(drive, head);
  int32_t verified = cdOk;
  if (failure.Code == cdOk && plan.Verify && !plan.Simulate)
    verified = VerifyWritten(job, plan, target.OutputPath, plan.StartLba);
  if (verified == cdAborted) failure = {cdAborted, u""};
  if ((failure.Code == cdOk || failure.Code == cdIoError) && DriveGone(target.BurnAddress))
    failure = {cdIoError, std::u16string(kDriveGone)};
  if (failure.Code == cdOk) {
    job.Notify(job.Registered().Finalize);
    if (target.Overwritable && plan.StartLba >= kHeadSectors && !plan.Simulate) failure = CopyHead(drive, plan);
  }
  if (failure.Code != cdOk && !plan.Simulate) before.Restore();
  if (failure.Code == cdOk && verified != cdOk) failure = {verified, u""};
  return DoneText(failure);
}

void RunBurnEraseJob(JobControl& job, const BurnEraseRequest& request) {
  GrabbedDrive drive;
  Failure failure = drive.Grab(request.Address);
  if (failure.Code == cdOk && !request.Overwritable) failure = EraseSequential(job, drive, request.Fast, true);
  int64_t sectors = request.Fast ? kHeadSectors : std::max(request.Medium.UsedSectors(), kHeadSectors);
  std::vector<char> zeros(kHeadSectors * kUserSector, 0);
  for (int64_t lba = 0; failure.Code == cdOk && request.Overwritable && lba < sectors; lba += kHeadSectors) {
    if (job.AbortRequested()) {
      failure = {cdAborted, u""};
      break;
    }
    std::lock_guard guard(LibburnMutex());
    bool last = lba + kHeadSectors >= sectors;
    if (burn_random_access_write(drive.Get(), lba * kUserSector, zeros.data(), static_cast<off_t>(zeros.size()),
                                 last ? 1 : 0) != 1) {
      BurnMessages messages = TakeBurnMessages();
      failure = drive.FailureOf(messages);
    }
    drive.KeepFromPrograms();
    job.Progress(static_cast<double>(std::min(lba + kHeadSectors, sectors)), static_cast<double>(sectors));
  }
  job.Text(job.Registered().EraseDone, DoneText(failure));
}

}  // namespace qel
