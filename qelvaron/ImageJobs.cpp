#include "qelvaron/ImageJobs.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "engine/EngineRecords.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/Unicode.h"
#include "qelvaron/BoundedCall.h"
#include "qelvaron/BoundedRead.h"
#include "qelvaron/BoundedWrite.h"
#include "qelvaron/Codes.h"
#include "qelvaron/CueSheet.h"
#include "qelvaron/DurableFile.h"
#include "qelvaron/Leftovers.h"
#include "qelvaron/Sectors.h"

namespace qel {

namespace {

bool HasIsoSignature(std::istream& file) {
  char signature[5] = {};
  file.seekg(16 * kUserSector + 1);
  file.read(signature, 5);
  file.seekg(0);
  return file.gcount() == 5 && std::string(signature, 5) == "CD001";
}

}  // namespace

namespace {

// Reads whole stored sectors; those past the file's end, or cut by it, read as zeros.
void ReadStoredSectors(std::istream& file, int sectorSize, int64_t lba, int64_t count, uint8_t* stored) {
  const auto bytes = static_cast<std::streamsize>(count * sectorSize);
  file.clear();
  file.seekg(lba * sectorSize);
  file.read(reinterpret_cast<char*>(stored), bytes);
  const std::streamsize whole = file.gcount() / sectorSize * sectorSize;
  std::fill(stored + whole, stored + bytes, 0);
}

}  // namespace

void ReadMediumSectors(std::istream& file, const MediumState& medium, int64_t lba, int64_t count, bool raw,
                       uint8_t* out) {
  const int given = raw ? kRawSector : kUserSector;
  if (medium.SectorSize == given) {
    ReadStoredSectors(file, given, lba, count, out);
    return;
  }
  std::vector<uint8_t> stored(static_cast<std::size_t>(count * medium.SectorSize));
  ReadStoredSectors(file, medium.SectorSize, lba, count, stored.data());
  for (int64_t i = 0; i < count; ++i) {
    const uint8_t* from = stored.data() + i * medium.SectorSize;
    uint8_t* to = out + i * given;
    if (raw) WrapMode1(from, lba + i, to);
    else std::copy_n(from + UserDataOffset(rtfMode1), kUserSector, to);
  }
}

bool ReadMediumSector(std::istream& file, const MediumState& medium, int64_t lba, bool raw, uint8_t* out) {
  ReadMediumSectors(file, medium, lba, 1, raw, out);
  return true;
}

// The look at the file and its open wait on a share that stopped answering as a read does: the
// whole check is one bounded call.
int32_t CheckIsoFile(const std::string& isoPath, const JobControl& wait, int64_t& size) {
  const std::optional<std::pair<int32_t, int64_t>> checked =
      BoundedCall(wait, [isoPath]() -> std::pair<int32_t, int64_t> {
        std::error_code error;
        if (isoPath.empty() || !std::filesystem::is_regular_file(isoPath, error)) return {cdInvalidSourcePath, 0};
        RegularStream file;
        if (!OpenRegularStream(file, isoPath) || !HasIsoSignature(file)) return {cdInvalidFormat, 0};
        // A size that cannot be read is no empty image.
        const std::uintmax_t size = std::filesystem::file_size(isoPath, error);
        if (error) return {cdIoError, 0};
        return {cdOk, static_cast<int64_t>(size)};
      });
  if (!checked) return cdAborted;
  size = checked->second;
  return checked->first;
}

int32_t IsoFilePlan(const std::string& isoPath, int32_t checked, int64_t size, const WriteTarget& target,
                    WritePlan& plan) {
  if (checked == cdInvalidSourcePath) SetCodeDetail(cdInvalidSourcePath, FileNameToString(isoPath));
  // Cleared otherwise: a later failure of another export must not read as this image's.
  SetCodeDetail(cdIoError, checked == cdIoError ? FileNameToString(isoPath) + u": its size cannot be read" : u"");
  if (checked != cdOk) return checked;
  int64_t sectors = (size + kUserSector - 1) / kUserSector;
  if (!target.ImageFile && sectors > target.Medium.Capacity) return cdDataTooLarge;
  plan.TotalBytes = size;
  ReadPlannedFile(plan, isoPath, FileNameToString(std::filesystem::path(isoPath).filename().string()));
  plan.NewTracks.push_back({0, 0, 0, sectors, 1, 1, engine_records::track::fsIso9660, {}});
  return cdOk;
}

namespace {

constexpr int64_t kDescriptorStart = 16;

// How many volume descriptors (up to the set terminator) begin at an address; 0 for none.
int64_t DescriptorCount(std::istream& source, const MediumState& medium, int64_t lba) {
  std::vector<uint8_t> sector(kUserSector);
  for (int64_t count = 0; count < 32; ++count) {
    ReadMediumSector(source, medium, lba + count, false, sector.data());
    if (std::string(sector.begin() + 1, sector.begin() + 6) != "CD001") return 0;
    if (sector[0] == 255) return count + 1;
  }
  return 0;
}

// A disc of several data sessions is seen through its last one: that
// session's volume descriptors name a tree reaching the files of every
// session, so in the image they take the place of the first session's.
// Their volume size counts from the session's start; in the image it counts
// from sector 0, as readers that check it (xorriso) need.
struct DescriptorOverlay {
  int64_t From = 0, Count = 0, SessionStart = 0;
  int64_t SourceOf(int64_t lba) const {
    return lba >= kDescriptorStart && lba < kDescriptorStart + Count ? From + lba - kDescriptorStart : lba;
  }
};

DescriptorOverlay OverlayOf(std::istream& source, const MediumState& medium) {
  if (medium.Sessions.size() < 2 || medium.SectorSize != kUserSector) return {};
  int64_t start = medium.Sessions.back().StartLba, from = start + kDescriptorStart;
  return {from, DescriptorCount(source, medium, from), start};
}

bool ReadImageSector(std::istream& source, const MediumState& medium, const DescriptorOverlay& overlay, int64_t lba,
                     bool raw, uint8_t* out) {
  int64_t from = overlay.SourceOf(lba);
  if (from == lba) return ReadMediumSector(source, medium, lba, raw, out);
  std::vector<uint8_t> data(kUserSector);
  ReadMediumSector(source, medium, from, false, data.data());
  ExtendVolume(data.data(), overlay.SessionStart);
  if (raw) WrapMode1(data.data(), lba, out);
  else std::copy(data.begin(), data.end(), out);
  return true;
}

// Reads a run of the image's sectors at once: a system call and a copy for
// each sector would cost more than the copying itself.
void ReadImageSectors(std::istream& source, const MediumState& medium, const DescriptorOverlay& overlay, int64_t lba,
                      int64_t count, bool raw, uint8_t* out) {
  ReadMediumSectors(source, medium, lba, count, raw, out);
  const int size = raw ? kRawSector : kUserSector;
  int64_t end = std::min(lba + count, kDescriptorStart + overlay.Count);
  for (int64_t at = std::max(lba, kDescriptorStart); at < end; ++at)
    ReadImageSector(source, medium, overlay, at, raw, out + (at - lba) * size);
}

std::string CueSheetOf(const ImageRequest& request) {
  if (!request.Bin) return {};
  return WriteCueSheet(request.Medium, std::filesystem::path(request.OutputPath).filename().string());
}

// Puts the written image, and a BIN image's cue sheet, in place; a code. The
// cue sheet, written after the sectors, may be what finds the disk full, or
// what may not replace the file at its name (`refusal` tells it).
int32_t PlaceImage(const ImageRequest& request, BoundedOutput& output, bool& diskFull, std::u16string& refusal) {
  const std::optional<ImagePlacing> placed = PlaceImageFile(output, request.OutputPath, CueSheetOf(request));
  if (!placed) return cdAborted;
  diskFull = placed->Code != cdOk && IsDiskFull(placed->Error);
  refusal = placed->Refusal;
  return placed->Code;
}

}  // namespace

void RunImageJob(JobControl& job, const ImageRequest& request) {
  // The disc may lie on a share that stops answering: an abort ends a read that waits on it.
  BoundedStream source(job, OpenRegularFile(request.SourcePath));
  // So may the folder the image is written into.
  BoundedOutput output(job);
  bool opened = output.CreateBeside(request.OutputPath);
  int64_t sectors = request.Medium.UsedSectors();
  int sectorSize = request.Bin ? kRawSector : kUserSector;
  std::vector<uint8_t> piece(static_cast<std::size_t>(kImagePiece * sectorSize));
  int32_t code = source && opened ? cdOk : cdIoError;
  DescriptorOverlay overlay = OverlayOf(source, request.Medium);
  int lastPercent = -1;
  for (int64_t lba = 0; code == cdOk && lba < sectors; lba += kImagePiece) {
    int64_t count = std::min(kImagePiece, sectors - lba);
    if (job.AbortRequested()) code = cdAborted;
    else ReadImageSectors(source, request.Medium, overlay, lba, count, request.Bin, piece.data());
    if (code == cdOk && !output.WriteAt(piece.data(), count * sectorSize, lba * sectorSize)) code = cdIoError;
    int percent = static_cast<int>((lba + count) * 100 / sectors);
    if (code == cdOk && percent != lastPercent)
      job.Progress(static_cast<double>((lba + count) * sectorSize), static_cast<double>(sectors * sectorSize));
    lastPercent = percent;
  }
  // Flushed before the rename, so a crash never leaves a whole-looking image with holes.
  if (!output.Sync() && code == cdOk) code = cdIoError;
  if (code != cdOk && job.AbortRequested()) code = cdAborted;
  bool diskFull = code != cdAborted && output.File().DiskFull();
  std::u16string sheetRefusal;
  if (code == cdOk) code = PlaceImage(request, output, diskFull, sheetRefusal);
  std::u16string failure = CodeText(code);
  if (code == cdIoError && diskFull) failure = DiskFullText(request.OutputPath);
  else if (code == cdIoError && !sheetRefusal.empty()) failure = sheetRefusal;
  else if (code == cdIoError && output.File().Refused())
    failure = RefusedText(request.OutputPath, output.File().ReadOnly());
  else if (code == cdIoError && output.File().FolderMissing()) failure = FolderMissingText(request.OutputPath);
  job.Text(job.Registered().BurnDone, code == cdOk ? std::u16string() : failure);
}

namespace {

// A disc copy's image is "qvcopy.<pid>-XXXXXX" in the temporary folder.
constexpr const char* kCopyStem = "qvcopy";
constexpr const char* kCopyMarker = ".";

// The disc copy's image, made, written and removed through the job's bounded calls: the temporary
// folder may lie on a share that stopped answering. Its copier's id and lock in the name tell a
// killed copy's image, which goes, from a living one's; the lock is held while the file is open,
// until the image has been burnt, so that a program started meanwhile gets no copy. It goes with
// its last holder: a call given up on, or the thread it is handed to.
class CopyImage {
 public:
  explicit CopyImage(std::string folder) : folder_(std::move(folder)) {}
  CopyImage(const CopyImage&) = delete;
  CopyImage& operator=(const CopyImage&) = delete;
  ~CopyImage() {
    if (!path_.empty()) OwnChange(folder_, [&] { std::remove(path_.c_str()); });
  }

  bool Make() {
    RemoveLeftovers(folder_, std::string(kCopyStem) + kCopyMarker);
    std::string path =
        (std::filesystem::path(folder_) / kCopyStem).string() + kCopyMarker + std::to_string(::getpid()) + "-XXXXXX";
    int descriptor = -1;
    OwnChange(folder_, [&] { descriptor = ::mkostemp(path.data(), O_CLOEXEC); });
    if (descriptor < 0) return Failed();
    // One that cannot be marked goes at once: nothing would tell it a killed copy's.
    if (!ClaimTemporary(descriptor)) {
      const int failure = errno;
      ::close(descriptor);
      OwnChange(folder_, [&] { std::remove(path.c_str()); });
      errno = failure;
      markFailure_ = failure;
      return Failed();
    }
    path_ = path;
    file_.Adopt(descriptor);
    return true;
  }

  const std::string& Path() const { return path_; }
  const std::string& Folder() const { return folder_; }
  // Whether the image could not be made, or marked, because its disk is full.
  bool FullWhenMade() const { return fullWhenMade_; }
  // Why the image could not be marked as this copy's (its lock or its mark refused); 0 when it was.
  int MarkFailure() const { return markFailure_; }
  WritableFile& File() { return file_; }

 private:
  bool Failed() {
    fullWhenMade_ = IsDiskFull(errno);
    return false;
  }

  std::string folder_;
  std::string path_;
  WritableFile file_;
  bool fullWhenMade_ = false;
  int markFailure_ = 0;
};

// A copy's image its temporary folder would not let it mark: the folder, and the system's reason.
std::u16string MarkRefusedText(const CopyImage& image) {
  return CodeText(cdIoError) + u": " + FileNameToString(image.Folder()) +
         u": the disc copy's image could not be marked there as in use: " +
         Utf8ToString(std::strerror(image.MarkFailure()));
}

// Lets go of the image: removed through a bounded call, or, once aborted, on a thread of its own.
// Whichever takes it first from where it is held lets it go.
void Release(JobControl& job, std::shared_ptr<CopyImage> image) {
  struct Held {
    std::mutex Mutex;
    std::shared_ptr<CopyImage> Image;
    std::shared_ptr<CopyImage> Take() {
      const std::lock_guard lock(Mutex);
      return std::move(Image);
    }
  };
  auto held = std::make_shared<Held>();
  held->Image = std::move(image);
  if (BoundedCall(job, [held] {
        held->Take().reset();
        return true;
      }))
    return;
  if (std::shared_ptr<CopyImage> left = held->Take()) std::thread([left = std::move(left)] {}).detach();
}

// Reads the source's sectors into the temporary image; returns a code, and the cause in
// `failure` when the source changed. Sectors past the end the file had when opened were never
// written and read as zeros; an end before that is the file cut while it was read.
int32_t ReadIntoImage(JobControl& job, const CopyRequest& request, const std::shared_ptr<CopyImage>& image,
                      std::u16string& failure) {
  const int descriptor = OpenRegularFile(request.SourcePath);
  if (descriptor < 0 && errno == EINVAL) return cdIoError;
  // As for an image of the disc, an abort ends a read that waits on a share.
  BoundedStream source(job, descriptor);
  const int64_t present = descriptor >= 0 ? static_cast<int64_t>(source.seekg(0, std::ios::end).tellg()) : 0;
  source.seekg(0);
  int64_t bytes = request.Source.UsedSectors() * request.Source.SectorSize;
  std::vector<uint8_t> buffer(1 << 16);
  for (int64_t done = 0; done < bytes;) {
    if (job.AbortRequested()) return cdAborted;
    auto want = static_cast<std::streamsize>(std::min<int64_t>(bytes - done, static_cast<int64_t>(buffer.size())));
    source.read(reinterpret_cast<char*>(buffer.data()), want);
    std::streamsize got = source.gcount();
    if (job.AbortRequested()) return cdAborted;
    if (got < want && done + got < std::min(bytes, present)) {
      failure = SourceChangedDetail(request.SourcePath, true);
      return cdIoError;
    }
    if (got < want) std::fill(buffer.begin() + got, buffer.begin() + want, 0);
    const std::optional<bool> written =
        BoundedCall(job, [image, piece = std::vector<uint8_t>(buffer.begin(), buffer.begin() + want), done] {
          return image->File().WriteAt(piece.data(), piece.size(), done);
        });
    if (!written) return cdAborted;
    if (!*written) return cdIoError;
    done += want;
    job.Progress(static_cast<double>(done), static_cast<double>(2 * bytes));
  }
  return cdOk;
}

// Fills the made image and flushes it, so a disk that fills up only then is seen too; a code.
int32_t FillImage(JobControl& job, const CopyRequest& request, const std::shared_ptr<CopyImage>& image,
                  std::u16string& failure) {
  const std::optional<bool> made = BoundedCall(job, [image] { return image->Make(); });
  if (!made) return cdAborted;
  if (!*made) return cdIoError;
  if (int32_t code = ReadIntoImage(job, request, image, failure); code != cdOk) return code;
  const std::optional<bool> synced = BoundedCall(job, [image] { return image->File().Sync(); });
  if (!synced) return cdAborted;
  return *synced ? cdOk : cdIoError;
}

}  // namespace

void RunCopyJob(JobControl& job, const CopyRequest& request) {
  const std::string folder = request.TemporaryFolder.empty() ? std::string(".") : request.TemporaryFolder;
  auto image = std::make_shared<CopyImage>(folder);
  std::u16string failure;
  const int32_t code = FillImage(job, request, image, failure);
  if (code != cdOk) {
    // Failing for its own reason, each call on the image has returned: what they found may be read.
    const bool diskFull = code == cdIoError && image->File().DiskFull();
    const bool fullWhenMade = code == cdIoError && image->FullWhenMade();
    const bool markRefused = code == cdIoError && image->MarkFailure() != 0;
    job.Text(job.Registered().BurnDone, fullWhenMade       ? DiskFullText(image->Folder())
                                        : markRefused      ? MarkRefusedText(*image)
                                        : diskFull         ? DiskFullText(image->Path())
                                        : !failure.empty() ? CodeText(code) + u": " + failure
                                                           : CodeText(code));
    Release(job, std::move(image));
    return;
  }
  WritePlan plan;
  plan.TotalBytes = request.Source.UsedSectors() * request.Source.SectorSize;
  plan.SectorSize = request.Source.SectorSize;
  ReadFromFile(plan, image->Path(), request.SourceName);
  plan.NewTracks = request.Source.Tracks;
  plan.Sessions = request.Source.Sessions;
  plan.CdText = request.Source.CdText;
  plan.Finalize = request.Source.Status == msComplete;
  plan.Verify = request.Verify;
  RunWriteJob(job, request.Target, plan);
  Release(job, std::move(image));
}

namespace {

// What erase-done tells of the blank medium's saving (the system's error, nothing once aborted):
// nothing once saved, and a disk that is full with the state file named, as a burn names its file.
std::u16string ErasedText(const std::optional<int>& failure, const MediumFiles& files) {
  if (!failure) return CodeText(cdAborted);
  if (*failure == 0) return {};
  return IsDiskFull(*failure) ? DiskFullText(files.StatePath()) : CodeText(cdIoError);
}

}  // namespace

void RunEraseJob(JobControl& job, const EraseRequest& request) {
  const int steps = request.Fast ? 4 : 20;
  for (int step = 1; step <= steps; ++step) {
    if (job.AbortRequested()) {
      job.Text(job.Registered().EraseDone, CodeText(cdAborted));
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    job.Progress(step, steps);
  }
  MediumState blank;
  blank.Kind = request.Medium.Kind;
  blank.Capacity = request.Medium.Capacity;
  blank.SectorFile = request.Medium.SectorFile;
  // The blank state comes first: until it is in place the old disc is whole,
  // and sectors it leaves behind are trimmed at the drive's next use. The media
  // folder may lie on a share that stopped taking changes: an abort ends the wait.
  const std::optional<int> failure = BoundedChange(job, [files = request.Files, blank] {
    errno = 0;
    if (!SaveMedium(files, blank)) return errno != 0 ? errno : EIO;
    TrimFile(files.SectorPath(blank), 0);
    return 0;
  });
  job.Text(job.Registered().EraseDone, ErasedText(failure, request.Files));
}

}  // namespace qel
