#include "qelvaron/WriteJob.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <optional>
#include <thread>

#include "platform/rtl/Unicode.h"
#include "qelvaron/BoundedCall.h"
#include "qelvaron/BurnWrite.h"
#include "qelvaron/BoundedRead.h"
#include "qelvaron/BoundedWrite.h"
#include "qelvaron/Codes.h"
#include "qelvaron/CueSheet.h"
#include "qelvaron/DiscHead.h"
#include "qelvaron/DurableFile.h"
#include "qelvaron/Sectors.h"
#include "qelvaron/Sessions.h"
#include "qelvaron/WrittenPaths.h"

namespace qel {

namespace {

constexpr int kChunk = 32 * 2048;
// The session is streamed in larger pieces: each costs a hand-over from the
// image library's thread and a system call. A piece still in the processor's
// cache when it is written costs less to write.
constexpr int kStreamChunk = 128 * 2048;
constexpr int64_t kWriteBackStep = 8 << 20;

bool WritesAside(const WriteTarget& target) { return target.ImageFile || target.EraseFirst; }

// A sector file that is to hold nothing of the old medium is made new: a file or link another user
// put at its name (in a media folder others may write) is never written into.
bool WritesAfresh(const WriteTarget& target) { return WritesAside(target) || target.Medium.UsedBytes() == 0; }

// The sector file the job's bytes go to first: a new one for a medium erased first, else the
// present one. An image file's partial file is named when it is made.
std::string FirstSectorFile(const WriteTarget& target) {
  if (target.ImageFile) return {};
  return target.EraseFirst ? target.Files.NextSectorFile(target.Medium) : target.Files.SectorFileOf(target.Medium);
}

// A sector file written afresh whose name another user's file holds for good (a media folder
// shared the way /tmp is) takes the next name; so many held names are no chance.
constexpr int kSectorFileNames = 16;

// How long an aborted job waits for what it wrote to the medium to go before leaving that to a
// thread of its own.
constexpr auto kDiscardGrace = std::chrono::seconds(1);

// An image file, and a medium's sector file, are written through the job's bounded calls: the
// folder chosen for the image, or the media folder, may lie on a share that stopped answering,
// which then holds the bounded-call thread, never the job. A change of the medium given up on
// keeps the drive until it returns.
class Output {
 public:
  Output(const JobControl& job, const WriteTarget& target, const WritePlan& plan)
      : job_(job), target_(target), plan_(plan), sectorFile_(FirstSectorFile(target)) {
    if (target.ImageFile) image_.emplace(job);
    else path_ = target.Files.Folder + "/" + sectorFile_;
  }

  // An appended session starts past everything the old state describes, so
  // the old medium stays whole however the job ends.
  bool Open() {
    if (plan_.Simulate) return true;
    offset_ = target_.ImageFile ? 0 : plan_.StartLba * plan_.SectorSize;
    writtenBackTo_ = offset_;
    if (image_) return image_->CreateBeside(target_.OutputPath, path_);
    if (WritesAfresh(target_)) return OpenAfresh();
    opened_ = OnMedium([path = path_, used = target_.Medium.UsedBytes()](WritableFile& file) {
      return TrimFile(path, used) && file.Open(path, false);
    });
    return opened_;
  }

  // The disk writes the session while it is streamed: left to the system, a
  // gigabyte would wait in memory for the closing flush and be written only then.
  bool Write(const uint8_t* data, int size) {
    if (plan_.Simulate) return true;
    const auto written = static_cast<std::size_t>(size);
    if (image_ ? !image_->WriteAt(data, written, offset_) : !WriteToMedium(data, written)) return false;
    offset_ += size;
    if (offset_ - writtenBackTo_ >= kWriteBackStep) StartWriteBack();
    return true;
  }

  // An image file's temporary stays open, and locked, until it is put in place after verifying.
  bool Close() {
    return plan_.Simulate ||
           (image_ ? image_->Sync() : OnMedium([](WritableFile& file) { return file.SyncAndClose(); }));
  }

  // A file written after the sectors (the state, a cue sheet) may be what found the disk full.
  void NoteCommitFailure(int error) { commitDiskFull_ = IsDiskFull(error); }

  // Takes back everything written: the medium's sector file returns to what its state describes.
  void Discard() {
    if (plan_.Simulate) return;
    // An image file's call given up on still holds it: it goes once that call returns.
    if (image_)
      image_->Run([](WritableFile& file) {
        file.Discard();
        return true;
      });
    if (!image_) DiscardFromMedium();
  }

  const std::string& Path() const { return path_; }
  // The name, in the media folder, of the sector file written (none for an image file).
  const std::string& SectorFile() const { return sectorFile_; }
  // Puts a written image file, and the cue sheet a BIN has, in place of the ones asked for; errno
  // tells why they were not.
  int32_t PlaceImage(const std::string& cueSheet) {
    const std::optional<ImagePlacing> placed = PlaceImageFile(*image_, target_.OutputPath, cueSheet);
    if (!placed) return cdIoError;
    sheetRefusal_ = placed->Refusal;
    errno = placed->Error;
    return placed->Code;
  }

  // What a failure names: the image file asked for, or the medium's sector file.
  // Read once the job was not aborted: then no call on an image file was given up on.
  std::u16string FailureText(int32_t code) const {
    const std::string& named = target_.ImageFile ? target_.OutputPath : path_;
    const WritableFile& file = image_ ? image_->File() : *medium_;
    if (code == cdIoError && (file.DiskFull() || commitDiskFull_)) return DiskFullText(named);
    if (code == cdIoError && !sheetRefusal_.empty()) return sheetRefusal_;
    if (code == cdIoError && file.Refused()) return RefusedText(named, file.ReadOnly());
    if (code == cdIoError && file.FolderMissing()) return FolderMissingText(named);
    if (code == cdIoError && !plan_.ReadFailure->empty()) return CodeText(code) + u": " + *plan_.ReadFailure;
    return CodeText(code);
  }

 private:
  const JobControl& job_;
  const WriteTarget& target_;
  const WritePlan& plan_;
  std::string sectorFile_;
  std::string path_;
  int64_t offset_ = 0;
  int64_t writtenBackTo_ = 0;
  bool opened_ = false;  // the medium's sector file was opened (made, for one written afresh)
  bool commitDiskFull_ = false;
  std::u16string sheetRefusal_;  // a BIN's cue sheet could not replace the file at its name
  std::shared_ptr<WritableFile> medium_ = std::make_shared<WritableFile>();
  std::optional<BoundedOutput> image_;

  // Runs `step` on the medium's sector file as a bounded change of the job; false once aborted.
  template <typename Step>
  bool OnMedium(Step step) {
    return BoundedChange(job_, [file = medium_, step = std::move(step)]() mutable { return step(*file); })
        .value_or(false);
  }

  bool WriteToMedium(const uint8_t* data, std::size_t size) {
    auto piece = std::make_shared<std::vector<uint8_t>>(data, data + size);
    return OnMedium(
        [piece, offset = offset_](WritableFile& file) { return file.WriteAt(piece->data(), piece->size(), offset); });
  }

  // Takes the sector file back to what the medium's state describes; after an abort too, on a
  // thread of its own that keeps the drive, waited for a moment: the media folder may not answer.
  void DiscardFromMedium() {
    // A sector file the job could not open is not the job's to change.
    std::function<void()> discard = [file = medium_, kept = job_.Kept(), path = path_, opened = opened_,
                                     afresh = WritesAfresh(target_), used = target_.Medium.UsedBytes()] {
      file->Discard();
      if (!opened) return;
      std::error_code error;
      if (afresh) std::filesystem::remove(path, error);
      else TrimFile(path, used);
    };
    auto gone = std::make_shared<std::promise<void>>();
    std::future<void> discarded = gone->get_future();
    // The drive is let go before the job is told: the job's end may start the next job on it.
    std::thread([discard = std::move(discard), gone]() mutable {
      discard();
      discard = nullptr;
      gone->set_value();
    }).detach();
    discarded.wait_for(kDiscardGrace);
  }

  // A new file, never one another user put at its name: a name held by a file that cannot be
  // removed passes to the next one.
  bool OpenAfresh() {
    for (int tried = 0; tried < kSectorFileNames; ++tried) {
      enum class Made { Opened, Failed, NameHeld };
      const std::optional<Made> made = BoundedChange(job_, [file = medium_, path = path_] {
        if (file->Open(path, true)) return Made::Opened;
        // A folder in the way is no file another user left there: the write fails.
        std::error_code error;
        const bool held =
            errno == EEXIST && !std::filesystem::is_directory(std::filesystem::symlink_status(path, error));
        return held ? Made::NameHeld : Made::Failed;
      });
      opened_ = made == Made::Opened;
      if (made != Made::NameHeld) return opened_;
      MediumState held;
      held.SectorFile = sectorFile_;
      sectorFile_ = target_.Files.NextSectorFile(held);
      path_ = target_.Files.Folder + "/" + sectorFile_;
    }
    return false;
  }

  void StartWriteBack() {
    const int64_t from = writtenBackTo_, length = offset_ - writtenBackTo_;
    if (image_)
      image_->Run([from, length](WritableFile& file) {
        file.StartWriteBack(from, length);
        return true;
      });
    else
      OnMedium([from, length](WritableFile& file) {
        file.StartWriteBack(from, length);
        return true;
      });
    writtenBackTo_ = offset_;
  }
};

// A drive with a write rate takes the time the rate gives the bytes written so far; an abort
// is still seen at once.
void Pace(JobControl& job, int64_t rateKiB, int64_t written, std::chrono::steady_clock::time_point start) {
  if (rateKiB <= 0) return;
  const std::chrono::duration<double> needed(static_cast<double>(written) / (static_cast<double>(rateKiB) * 1024));
  const auto due = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(needed);
  while (!job.AbortRequested() && std::chrono::steady_clock::now() < due)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// Streams the session; returns a code (cdAborted when asked to stop).
int32_t Stream(JobControl& job, WritePlan& plan, Output& output, int64_t rateKiB) {
  const auto start = std::chrono::steady_clock::now();
  std::vector<uint8_t> buffer(kStreamChunk);
  int64_t written = 0;
  std::size_t nextFile = 0;
  uint64_t filesEnd = 0;
  int lastPercent = -1;
  for (;;) {
    if (job.AbortRequested()) return cdAborted;
    int got = plan.Read(job, buffer.data(), kStreamChunk);
    if (got < 0) return job.AbortRequested() ? cdAborted : cdIoError;
    if (got == 0) break;
    if (!output.Write(buffer.data(), got)) return cdIoError;
    written += got;
    if (written > plan.TotalBytes) return cdIoError;
    Pace(job, rateKiB, written, start);
    ReportWrittenFiles(job, plan, written, nextFile, filesEnd);
    int percent = plan.TotalBytes > 0 ? static_cast<int>(written * 100 / plan.TotalBytes) : 100;
    if (percent != lastPercent) job.Progress(static_cast<double>(written), static_cast<double>(plan.TotalBytes));
    lastPercent = percent;
  }
  ReportWrittenFiles(job, plan, std::numeric_limits<int64_t>::max(), nextFile, filesEnd);
  return written == plan.TotalBytes || plan.TotalBytes == 0 ? cdOk : cdIoError;
}

// A source opened and read again whose share stops answering holds a thread of its own, not the
// verification.
bool SameContents(JobControl& job, SessionReader& session, const PlannedFile& file, std::u16string_view path) {
  BoundedReader source = BoundedReader::Open(job, file.Source());
  std::vector<uint8_t> expected(kChunk), actual(kChunk);
  for (int64_t offset = 0;; offset += kChunk) {
    int32_t count = source.Read(job, expected.data(), kChunk);
    if (count < 0) return false;
    int32_t got = 0;
    if (session.Read(job, path, offset, actual.data(), kChunk, got) != cdOk) return false;
    if (got != count || !std::equal(expected.begin(), expected.begin() + count, actual.begin())) return false;
    if (count < kChunk) return true;
  }
}

// A file is compared at its own path; one the tree holds under a name of its own making (see
// WrittenPaths), in the first record that holds its bytes. The other records are looked at
// only once such a file comes.
bool Verified(JobControl& job, SessionReader& session, const PlannedFile& file, const PlannedFileList& files,
              int64_t sessionLba, std::optional<WrittenPaths>& others) {
  const std::u16string path = file.DiscPath();
  std::vector<Extent> extents;
  if (session.Extents(path, extents) != cdItemNotFound) return SameContents(job, session, file, path);
  if (!others) others.emplace(session, files, static_cast<uint32_t>(sessionLba));
  for (const std::u16string& other : others->Of(file)) {
    if (job.AbortRequested()) return false;
    if (!SameContents(job, session, file, other)) continue;
    others->Claim(other);
    return true;
  }
  return false;
}

void ReportVerifyError(JobControl& job, const std::u16string& name, int32_t code) {
  auto target = job.Registered().VerifyError;
  std::u16string text = CodeText(code);
  if (target.Function != nullptr) job.Raise([&] { target.Function(name.c_str(), text.c_str(), target.User); });
}

// Reads each planned file back from the written session; returns the number of differences.
int32_t CompareFiles(JobControl& job, const WritePlan& plan, const std::string& path, int64_t sessionLba) {
  std::unique_ptr<SessionReader> session;
  int32_t errors = 0;
  int32_t opened = OpenDiscSession(job, path, sessionLba, 0, session);
  std::optional<WrittenPaths> others;
  for (const PlannedFile& file : *plan.Files) {
    if (job.AbortRequested()) return errors;
    job.Text(job.Registered().VerifyFile, file.DiscPath());
    if (opened == cdOk && Verified(job, *session, file, *plan.Files, sessionLba, others)) continue;
    // A comparison the abort cut short found no difference.
    if (job.AbortRequested()) return errors;
    ++errors;
    ReportVerifyError(job, file.DiscPath(), opened == cdOk ? cdVerifyFailed : opened);
  }
  return errors;
}

// Compares the written bytes with the same bytes read once more from their source. The written
// file is opened and read through the job's bounded calls: it may lie on a share that stopped
// answering.
int32_t CompareBytes(JobControl& job, const WritePlan& plan, const std::string& path, int64_t offset) {
  job.Text(job.Registered().VerifyFile, plan.SourceName);
  ReadFunction source = plan.ReadAgain();
  BoundedReader written = BoundedReader::Open(job, path);
  std::vector<uint8_t> expected(kChunk), actual(kChunk);
  int64_t compared = 0;
  for (int got; !job.AbortRequested() && (got = source(job, expected.data(), kChunk)) != 0; compared += got) {
    if (got < 0 || written.ReadAt(job, actual.data(), got, offset + compared) != got ||
        !std::equal(expected.begin(), expected.begin() + got, actual.begin()))
      break;
  }
  if (compared == plan.TotalBytes || job.AbortRequested()) return 0;
  ReportVerifyError(job, plan.SourceName, cdVerifyFailed);
  return 1;
}

// The medium as the written session makes it, its sectors in `sectorFile`.
MediumState CommittedMedium(const WriteTarget& target, const WritePlan& plan, const std::string& sectorFile) {
  MediumState medium = target.Medium;
  if (target.EraseFirst) {
    medium.Sessions.clear();
    medium.Tracks.clear();
  }
  if (sectorFile != target.Files.SectorFileOf(medium)) medium.SectorFile = sectorFile;
  medium.SectorSize = plan.SectorSize;
  int session = static_cast<int>(medium.Sessions.size()) + 1;
  int firstTrack = static_cast<int>(medium.Tracks.size()) + 1;
  int64_t sessionSectors = (plan.TotalBytes + plan.SectorSize - 1) / plan.SectorSize;
  for (TrackEntry track : plan.NewTracks) {
    track.Number = static_cast<int>(medium.Tracks.size()) + 1;
    if (plan.Sessions.empty()) track.Session = session;
    medium.Tracks.push_back(track);
  }
  if (plan.Sessions.empty())
    medium.Sessions.push_back({plan.StartLba, sessionSectors, firstTrack, static_cast<int>(medium.Tracks.size())});
  else medium.Sessions = plan.Sessions;
  medium.Status = plan.Finalize ? msComplete : msAppendable;
  if (!plan.CdText.empty()) medium.CdText = plan.CdText;
  return medium;
}

// A BIN image of a CD (its raw sectors from sector 0) keeps the tracks and
// CD-Text in the cue sheet beside it.
std::string CueSheetOf(const WriteTarget& target, const WritePlan& plan) {
  MediumState image;
  image.Tracks = plan.NewTracks;
  image.CdText = plan.CdText;
  return WriteCueSheet(image, std::filesystem::path(target.OutputPath).filename().string());
}

// The written bytes are on the disk already; replacing the state file is the
// one step that makes them the medium. Only then is an old sector file dropped.
// The media folder may lie on a share that stopped taking changes: an abort ends
// the wait (code 33), and the change given up on may still land. errno tells
// why a change failed.
int32_t Commit(const JobControl& job, const WriteTarget& target, const WritePlan& plan, Output& output) {
  if (plan.Simulate) return cdOk;
  if (target.ImageFile) return output.PlaceImage(plan.SectorSize == kRawSector ? CueSheetOf(target, plan) : "");
  const MediumState medium = CommittedMedium(target, plan, output.SectorFile());
  const std::string replaced = target.EraseFirst ? target.Files.SectorPath(target.Medium) : std::string();
  const std::optional<int> failure = BoundedChange(job, [files = target.Files, medium, replaced] {
    errno = 0;
    if (!SaveMedium(files, medium)) return errno != 0 ? errno : EIO;
    std::error_code error;
    if (!replaced.empty()) std::filesystem::remove(replaced, error);
    return 0;
  });
  if (!failure) return cdAborted;
  errno = *failure;
  return *failure == 0 ? cdOk : cdIoError;
}

// A bounded change of the job: nothing once Abort ended the wait, and the drive's next job then
// shows the session.
std::optional<bool> ShowNewestSession(const JobControl& job, const WriteTarget& target, const WritePlan& plan,
                                      const Output& output) {
  if (plan.Simulate || target.ImageFile) return true;
  const MediumState medium = CommittedMedium(target, plan, output.SectorFile());
  return BoundedChange(job, [path = target.Files.SectorPath(medium), medium] { return PlaceDiscHead(path, medium); });
}

}  // namespace

// A name too long for UDF is named with the name it has there; one too long for Joliet by its path.
void ReportNameWarnings(JobControl& job, const WritePlan& plan) {
  for (const auto& [path, name] : plan.ShortenedInUdf)
    job.InfoText(u"Warning: shortened in the UDF tree, its name is too long: " + path + u" (there: " + name + u")", 0);
  for (const std::u16string& path : plan.ShortenedInJoliet)
    job.InfoText(u"Warning: shortened in the Joliet tree, its name is too long: " + path, 0);
}

// Files are reported as the written amount reaches their sectors, which lie
// one after another from the start of the files' data: the folders and volume
// structures before them are written first.
void ReportWrittenFiles(JobControl& job, const WritePlan& plan, int64_t written, std::size_t& next,
                        uint64_t& filesEnd) {
  const PlannedFileList& files = *plan.Files;
  while (next < files.size() && static_cast<int64_t>(filesEnd) + plan.FilesStart < written) {
    job.Text(job.Registered().BurnFile, files[next].DiscPath());
    filesEnd += (files[next++].Size() + 2047) / 2048 * 2048;
  }
}

int32_t VerifyWritten(JobControl& job, const WritePlan& plan, const std::string& path, int64_t sessionLba) {
  job.Notify(job.Registered().StartVerify);
  int32_t errors = plan.ReadAgain ? CompareBytes(job, plan, path, sessionLba * plan.SectorSize)
                                  : CompareFiles(job, plan, path, sessionLba);
  if (job.AbortRequested()) return cdAborted;
  auto done = job.Registered().VerifyDone;
  if (done.Function != nullptr) job.Raise([&] { done.Function(errors, done.User); });
  return errors == 0 ? cdOk : cdVerifyFailed;
}

namespace {

int32_t PlaceImageAndCue(WritableFile& image, const std::string& path, const std::string& cueSheet,
                         std::u16string& refusal) {
  const std::string cuePath = CuePathOf(path);
  std::string partial;
  // Discarded when it goes out of scope before it is put in place.
  WritableFile cue;
  if (!cueSheet.empty() &&
      !(cue.CreateBeside(cuePath, partial) &&
        cue.WriteAt(reinterpret_cast<const uint8_t*>(cueSheet.data()), cueSheet.size(), 0) && cue.Sync()))
    return cdIoError;
  if (cueSheet.empty()) return image.PlaceAt(path) ? cdOk : cdIoError;
  // A sheet that cannot be put in place (a folder of its name, another user's sheet in a shared
  // folder) puts the person's earlier BIN back.
  if (!image.PlaceKeeping(path)) return cdIoError;
  if (cue.PlaceAt(cuePath)) return image.SettlePlace() ? cdOk : cdIoError;
  if (cue.Refused()) refusal = RefusedText(cuePath, cue.ReadOnly());
  image.UndoPlace();
  return cdIoError;
}

}  // namespace

std::optional<ImagePlacing> PlaceImageFile(BoundedOutput& image, const std::string& path, const std::string& cueSheet) {
  return image.Run([path, cueSheet](WritableFile& file) {
    errno = 0;
    ImagePlacing placing;
    placing.Code = PlaceImageAndCue(file, path, cueSheet, placing.Refusal);
    placing.Error = errno;
    return placing;
  });
}

// Only a regular file is read: a pipe put in its place would hold the job for good, and so would
// a read of a share that stopped answering, which is left to a thread of its own. The file is
// opened at the first read through the job's bounded calls, so that an open that never returns
// holds neither the engine lock nor the job.
ReadFunction FileReader(const std::string& path) {
  auto reader = std::make_shared<std::unique_ptr<BoundedReader>>();
  return [reader, path](JobControl& job, uint8_t* buffer, int want) {
    if (!*reader) reader->reset(new BoundedReader(BoundedReader::Open(job, path)));
    return (*reader)->Read(job, buffer, want);
  };
}

namespace {

// Why a planned source's read failed: removed or replaced by another kind of file, or its size no
// longer the planned one; empty when it is still the file it was.
std::u16string SourceFault(const std::string& path, bool resized) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return SourceChangedDetail(path, false);
  return resized ? SourceChangedDetail(path, true) : u"";
}

// Reads the planned bytes and no more: a file ending before them, or going on past them, changed
// while it was read. What changed goes to `failure`.
ReadFunction PlannedFileReader(const std::string& path, int64_t planned, std::shared_ptr<std::u16string> failure) {
  ReadFunction read = FileReader(path);
  return [read, path, planned, failure, done = int64_t{0}](JobControl& job, uint8_t* buffer, int want) mutable {
    const int64_t left = planned - done;
    // Past the planned end one byte more is asked for: any there tells a file that grew.
    const int asked = left > 0 ? static_cast<int>(std::min<int64_t>(want, left)) : 1;
    const int got = read(job, buffer, asked);
    if (job.AbortRequested()) return -1;
    const bool resized = left > 0 ? got >= 0 && got < asked : got > 0;
    if (got < 0 || resized) {
      *failure = SourceFault(path, resized);
      return -1;
    }
    done += got;
    return left > 0 ? got : 0;
  };
}

}  // namespace

void ReadPlannedFile(WritePlan& plan, const std::string& path, const std::u16string& name) {
  ReadFromFile(plan, path, name);
  plan.Read = PlannedFileReader(path, plan.TotalBytes, plan.ReadFailure);
}

ReadFunction BoundedSource(std::function<int(uint8_t*, int)> read) {
  auto source = std::make_shared<std::function<int(uint8_t*, int)>>(std::move(read));
  return [source](JobControl& job, uint8_t* buffer, int want) {
    auto bytes = std::make_shared<std::vector<uint8_t>>(static_cast<std::size_t>(std::max(want, 0)));
    const std::optional<int> got =
        BoundedCall(job, [source, bytes] { return (*source)(bytes->data(), static_cast<int>(bytes->size())); });
    if (!got) return -1;
    if (*got > 0) std::copy_n(bytes->begin(), *got, buffer);
    return *got;
  };
}

void ReadFromFile(WritePlan& plan, const std::string& path, const std::u16string& name) {
  plan.Read = FileReader(path);
  plan.ReadAgain = [path] { return FileReader(path); };
  plan.SourceName = name;
}

void RunWriteJob(JobControl& job, WriteTarget target, WritePlan plan) {
  std::u16string outcome = WriteSession(job, target, std::move(plan));
  job.Text(job.Registered().BurnDone, outcome);
}

// A failed verification does not take the session back: it was written; the
// failure is what burn-done reports.
std::u16string WriteSession(JobControl& job, const WriteTarget& target, WritePlan plan) {
  if (!target.BurnAddress.empty()) return BurnWriteSession(job, target, std::move(plan));
  Output output(job, target, plan);
  job.InfoText(u"Writing started", 0);
  ReportNameWarnings(job, plan);
  int32_t code = output.Open() ? Stream(job, plan, output, target.WriteRate) : cdIoError;
  if (code == cdOk && !output.Close()) code = cdIoError;
  int32_t verified = cdOk;
  if (code == cdOk && plan.Verify && !plan.Simulate)
    verified = VerifyWritten(job, plan, output.Path(), target.ImageFile ? 0 : plan.StartLba);
  if (verified == cdAborted) code = cdAborted;
  // A commit given up on may still make the written bytes the medium: they stay for it, and the
  // drive's next use clears them if it never did.
  bool commitGivenUp = false;
  if (code == cdOk) {
    job.Notify(job.Registered().Finalize);
    errno = 0;
    code = Commit(job, target, plan, output);
    commitGivenUp = code == cdAborted;
    if (code != cdOk) output.NoteCommitFailure(errno);
  }
  // A step an abort cut short failed for that alone.
  if (code != cdOk && job.AbortRequested()) code = cdAborted;
  if (code != cdOk && !commitGivenUp) output.Discard();
  // Readers of the medium are shown the session once it is the medium's; failing that, it still is.
  if (code == cdOk) {
    const std::optional<bool> shown = ShowNewestSession(job, target, plan, output);
    if (!shown) verified = cdAborted;
    else if (!*shown) verified = cdIoError;
  }
  int32_t reported = code != cdOk ? code : verified;
  return reported == cdOk ? std::u16string() : output.FailureText(reported);
}

}  // namespace qel
