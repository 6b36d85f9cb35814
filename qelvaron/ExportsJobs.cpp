// Jobs: preparing and burning the project, burning an ISO image, creating an
// image of a disc, erasing, closing a session, aborting.

#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <utility>

#include "platform/rtl/Unicode.h"
#include "qelvaron/BoundedCall.h"
#include "qelvaron/BurnWrite.h"
#include "qelvaron/CueSheet.h"
#include "qelvaron/DiscHead.h"
#include "qelvaron/EveryWriter.h"
#include "qelvaron/ExportSupport.h"
#include "qelvaron/ImageJobs.h"
#include "qelvaron/MediumKinds.h"
#include "qelvaron/ProjectSize.h"
#include "qelvaron/RawTracks.h"
#include "qelvaron/Sectors.h"
#include "qelvaron/SourceLooks.h"
#include "qelvaron/SourceStream.h"
#include "qelvaron/SourceWait.h"
#include "qelvaron/WriteJob.h"

using namespace qel;
namespace rec = engine_records;

namespace {

bool Switch(const std::vector<uint8_t>& options, rec::TRecordField field) {
  return rec::GetU8(options.data(), field) == 1;
}

// Abort does not wait for the export starting a job: one it reached meanwhile ends the job at once.
void StartJob(Engine& engine, const SourceWait& wait, std::function<void(JobControl&)> body,
              std::shared_ptr<void> held = nullptr) {
  engine.Jobs().Start(engine.Registered(), std::move(body), std::move(held));
  if (wait.Aborted()) engine.Jobs().Abort();
}

// Where the burn device writes, and whether its medium takes a new session.
// With auto erase a written rewritable medium is erased first, unless the job
// continues a session on it.
// The drive stays taken while `lock` lives; `preparing` reads it without taking it.
int32_t TargetOfDrive(Engine& engine, WriteTarget& target, const Drive* drive, std::shared_ptr<DriveLock>& lock,
                      bool continuesSession, bool preparing) {
  if (drive->IsImageDevice) {
    if (engine.Settings().ImageFilePath.empty()) {
      SetCodeDetail(cdNoImageFile, u"");
      return cdNoImageFile;
    }
    target.ImageFile = true;
    target.OutputPath = StringToFileName(engine.Settings().ImageFilePath);
    return cdOk;
  }
  BurnWriteInfo write;
  int32_t taken = preparing ? engine.ReadDrive(*drive, target.Medium, &write)
                            : engine.TakeDrive(*drive, target.Medium, lock, &write);
  if (taken != cdOk) return taken;
  const MediumKind* kind = FindMediumKind(target.Medium.Kind);
  if (kind == nullptr) return cdNoMedium;
  if (!kind->Writable) return cdNotWritable;
  if (!drive->Writes(*kind)) return cdCannotWriteMedium;
  bool autoErase = kind->Rewritable && Switch(engine.Settings().Options, rec::options::AutoErase) && !continuesSession;
  if (target.Medium.Status != msBlank && autoErase) target.EraseFirst = true;
  else if (target.Medium.Status == msComplete) return cdMediumNotEmpty;
  target.OutputPath = engine.SectorPathOf(*drive, target.Medium);
  target.Files = drive->Files;
  target.WriteRate = drive->Spec.WriteRate;
  if (drive->IsBurnDrive()) {
    target.BurnAddress = drive->Spec.BurnAddress;
    target.Overwritable = write.Overwritable;
    target.NextWritable = write.NextWritable;
  }
  return cdOk;
}

int32_t TargetOf(Engine& engine, WriteTarget& target, Drive*& drive, std::shared_ptr<DriveLock>& lock,
                 bool continuesSession = false, bool preparing = false) {
  drive = engine.Drives().Resolve(-1);
  if (drive == nullptr) return cdInvalidDevice;
  return TargetOfDrive(engine, target, drive, lock, continuesSession, preparing);
}

int64_t StartLbaOf(const WriteTarget& target, ProjectType type) {
  if (!target.BurnAddress.empty()) return BurnSessionStart(target, CarriesUdf(type));
  return target.ImageFile ? 0 : VirtualSessionStart(target.Medium, target.EraseFirst, CarriesUdf(type));
}

// The session an appended data session continues, when the project asks for one.
std::optional<ImportSource> ImportOf(const Engine& engine, const WriteTarget& target) {
  int32_t wanted = engine.Project().Tree->SessionToContinue();
  const auto& sessions = target.Medium.Sessions;
  if (wanted < 0 || target.ImageFile || target.EraseFirst || sessions.empty() || target.Medium.SectorSize != 2048)
    return std::nullopt;
  std::size_t index = wanted == 0 ? sessions.size() - 1 : static_cast<std::size_t>(wanted - 1);
  if (index >= sessions.size()) return std::nullopt;
  return ImportSource{target.OutputPath, sessions[index].StartLba};
}

int32_t CheckVideoFolders(const Project& project) {
  if (project.Type() == ptVideoDVD && project.DirExists(u"\\VIDEO_TS") != cdDirExists) return cdInvalidFormat;
  if (project.Type() == ptBluray && project.Find(u"\\BDMV\\index.bdmv") != nullptr &&
      project.DirExists(u"\\BDMV\\STREAM") != cdDirExists)
    return cdInvalidFormat;
  return cdOk;
}

// Lays the project out for the target from what `looks` saw of its sources: checked against its medium.
int32_t LayOutData(Engine& engine, const WriteTarget& target, std::shared_ptr<const SourceLooks> looks,
                   std::unique_ptr<PreparedImage>& prepared) {
  if (int32_t code = CheckVideoFolders(*engine.Project().Tree); code != cdOk) return code;
  std::optional<ImportSource> import = ImportOf(engine, target);
  ImageSettings settings = ImageSettingsOf(engine);
  int64_t startLba = StartLbaOf(target, engine.Project().Tree->Type());
  // A later session's UDF volume would have to describe the files of every
  // session; readers would otherwise see the first session's UDF tree only.
  if (CarriesUdf(engine.Project().Tree->Type()) && !target.ImageFile && startLba != 0) return cdUdfFirstSessionOnly;
  if (int32_t code = BuildImage(*engine.Project().Tree, settings, import ? &*import : nullptr, startLba,
                                std::move(looks), prepared);
      code != cdOk)
    return code;
  int64_t sectors = (prepared->SizeBytes() + 2047) / 2048;
  return !target.ImageFile && startLba + sectors > target.Medium.Capacity ? cdDataTooLarge : cdOk;
}

// With several writers chosen the looks are kept with the layout: a writer it does not serve is
// laid out from them at Burn. Otherwise they are given back before the image library lays out
// its trees, a look for each file.
int32_t PrepareData(Engine& engine, const WriteTarget& target, std::shared_ptr<const SourceLooks> looks) {
  std::shared_ptr<const SourceLooks> kept = engine.Drives().BurnDevices().size() > 1 ? looks : nullptr;
  std::unique_ptr<PreparedImage> prepared;
  if (int32_t code = LayOutData(engine, target, std::move(looks), prepared); code != cdOk) return code;
  engine.Project().Prepared = std::move(prepared);
  engine.Project().PreparedLooks = std::move(kept);
  engine.Project().PreparedTarget = target.OutputPath;
  return cdOk;
}

// A source removed since Prepare would leave a hole in the session. The files are looked at
// through a bounded call: one on a share that stopped answering holds its thread, and Abort ends
// the wait (the answer is then 33).
int32_t CheckSources(const JobControl& wait, const PreparedImage& image) {
  std::vector<std::string> boot;
  for (const PlannedFile& file : image.BootFile()) boot.push_back(file.Source());
  const std::optional<std::string> gone = BoundedCall(wait, [files = image.Files(), boot] {
    std::error_code error;
    for (const PlannedFile& file : *files)
      if (!std::filesystem::is_regular_file(file.Source(), error)) return file.Source();
    for (const std::string& path : boot)
      if (!std::filesystem::is_regular_file(path, error)) return path;
    return std::string();
  });
  if (!gone) return cdAborted;
  if (gone->empty()) return cdOk;
  SetCodeDetail(cdInvalidSourcePath, FileNameToString(*gone));
  return cdInvalidSourcePath;
}

RawSource RawSourceOf(const Engine& engine) {
  return {engine.Project().Tree->RawDataFile(), engine.Registered().RawData};
}

// A plan whose making opens or reads the project's files, made through a bounded call from
// copies of what it needs: a file on a share that stopped answering holds that call's thread,
// and Abort ends the wait (the answer is then 33).
template <typename Make>
int32_t BoundedPlan(const JobControl& wait, Make make, WritePlan& plan) {
  std::optional<std::pair<int32_t, WritePlan>> planned = BoundedCall(wait, [make = std::move(make)] {
    WritePlan made;
    const int32_t code = make(made);
    return std::make_pair(code, std::move(made));
  });
  if (!planned) return cdAborted;
  plan = std::move(planned->second);
  return planned->first;
}

int32_t RawPlanOf(const Engine& engine, const JobControl& wait, const WriteTarget& target, WritePlan& plan) {
  return BoundedPlan(
      wait,
      [tracks = engine.Project().RawTracks, source = RawSourceOf(engine), target](WritePlan& made) {
        return RawPlan(tracks, source, target, made);
      },
      plan);
}

int32_t CheckRaw(const Engine& engine, const JobControl& wait) {
  WritePlan unused;
  return BoundedPlan(
      wait,
      [tracks = engine.Project().RawTracks, source = RawSourceOf(engine)](WritePlan&) {
        return CheckRawLayout(tracks, source);
      },
      unused);
}

int32_t AudioPlanOf(const Engine& engine, const JobControl& wait, const WriteTarget& target, WritePlan& plan) {
  std::u16string title = rec::GetText(engine.Settings().Options.data(), rec::options::VolumeLabel);
  const auto& properties = engine.Project().AudioProperties;
  return BoundedPlan(
      wait,
      [files = AudioFilesOf(*engine.Project().Tree, properties), properties, title, target](WritePlan& made) {
        return AudioPlan(files, properties, title, target, made);
      },
      plan);
}

// The audio disc is laid out once here to check formats and room; Burn lays it out again.
int32_t PrepareAudio(Engine& engine, const JobControl& wait, const WriteTarget& target) {
  WritePlan plan;
  const int32_t code = AudioPlanOf(engine, wait, target, plan);
  return code == cdOk && target.ImageFile ? CheckBinNameForCue(target.OutputPath) : code;
}

WritePlan DataPlan(Engine& engine, std::shared_ptr<PreparedImage> image) {
  WritePlan plan;
  plan.TotalBytes = image->SizeBytes();
  plan.StartLba = image->StartLba();
  plan.Files = image->Files();
  plan.FilesStart = image->FilesStart();
  plan.ShortenedInUdf = image->ShortenedInUdf();
  plan.ShortenedInJoliet = image->ShortenedInJoliet();
  // The image library fills a source that shrank with zeros and takes only the
  // planned bytes of one that grew: either is a failed read.
  // Each writer the layout serves reads the image from its first block.
  plan.Read = [image, failure = plan.ReadFailure, fresh = true, notes = 0u](JobControl& job, uint8_t* buffer,
                                                                            int size) mutable {
    if (std::exchange(fresh, false) && !image->Restart(job)) {
      *failure = image->RestartFailure();
      return -1;
    }
    int got = image->Read(job, buffer, size);
    // A failed read may be a source put aside for another kind of file; a source
    // a stream found changed is looked for once a note.
    const unsigned noted = StreamChangeCount();
    // Once aborted the sources are not looked at: one may lie on a share that stopped answering.
    if (job.AbortRequested()) return -1;
    if (got <= 0 || std::exchange(notes, noted) != noted) *failure = image->ChangedSource();
    return got < 0 || !failure->empty() ? -1 : got;
  };
  int fileSystems = rec::track::fsIso9660 |
                    (Switch(engine.Settings().Options, rec::options::Joliet) ? rec::track::fsJoliet : 0) |
                    (Switch(engine.Settings().Options, rec::options::Bootable) ? rec::track::fsBootable : 0) |
                    (image->HasUdf() ? rec::track::fsUdf : 0);
  plan.NewTracks.push_back({0, 0, plan.StartLba, (plan.TotalBytes + 2047) / 2048, 1, 1, fileSystems, {}});
  return plan;
}

void ApplySwitches(const Engine& engine, WritePlan& plan) {
  plan.Finalize = Switch(engine.Settings().Options, rec::options::Finalize);
  plan.Simulate = Switch(engine.Settings().Options, rec::options::TestBurn);
  plan.Verify = engine.Settings().Verify || Switch(engine.Settings().Options, rec::options::VerifyAfterBurn);
}

// What Prepare's look at the sources saw, kept when several writers were chosen. Writers chosen
// since take a look of their own, once, through a bounded call that Abort ends (none then).
std::shared_ptr<const SourceLooks> LooksForLayout(Engine& engine, const JobControl& wait) {
  std::shared_ptr<const SourceLooks>& kept = engine.Project().PreparedLooks;
  if (kept) return kept;
  std::optional<SourceLooks> looks = LookAtSources(wait, *engine.Project().Tree, BootImageOf(ImageSettingsOf(engine)));
  if (looks) kept = std::make_shared<const SourceLooks>(std::move(*looks));
  return kept;
}

// The plan of the project's session for the target; a data project is written
// as laid out in `layout`, or laid out for the target when none is given.
int32_t PlanFor(Engine& engine, const JobControl& wait, const WriteTarget& target,
                std::unique_ptr<PreparedImage> layout, WritePlan& plan) {
  ProjectType type = engine.Project().Tree->Type();
  int32_t code = cdOk;
  if (type == ptRaw) {
    code = RawPlanOf(engine, wait, target, plan);
  } else if (type == ptAudio) {
    code = AudioPlanOf(engine, wait, target, plan);
  } else {
    // Laid out anew for a writer the prepared layout does not serve, under the engine lock, from
    // what a look saw: a source on a share that stopped answering since holds nothing here.
    if (!layout) {
      std::shared_ptr<const SourceLooks> looks = LooksForLayout(engine, wait);
      code = looks ? LayOutData(engine, target, std::move(looks), layout) : cdAborted;
    }
    if (code == cdOk) code = CheckSources(wait, *layout);
    if (code == cdAborted && layout) layout->Abandon();
    if (code == cdOk) plan = DataPlan(engine, std::shared_ptr<PreparedImage>(std::move(layout)));
  }
  ApplySwitches(engine, plan);
  plan.Finalize = plan.Finalize || type == ptAudio;  // an audio disc is written at once and closed
  // Raw sectors go to a BIN, named in the cue sheet written beside it.
  if (code == cdOk && target.ImageFile && plan.SectorSize == kRawSector) code = CheckBinNameForCue(target.OutputPath);
  return code;
}

// Whether the prepared layout can be written to the target: a new session
// (an appended one holds its medium's earlier tree) at the same sector, with room.
bool ServesTarget(const Engine& engine, const PreparedImage& layout, const WriteTarget& target) {
  int64_t sectors = (layout.SizeBytes() + 2047) / 2048;
  return engine.Project().Tree->SessionToContinue() < 0 &&
         StartLbaOf(target, engine.Project().Tree->Type()) == layout.StartLba() &&
         (target.ImageFile || layout.StartLba() + sectors <= target.Medium.Capacity);
}

// The plan of one writer: the prepared layout where it serves, else one of its own.
int32_t WriterPlanFor(Engine& engine, const JobControl& wait, const WriteTarget& target,
                      const std::shared_ptr<PreparedImage>& layout, WritePlan& plan) {
  if (!layout || !ServesTarget(engine, *layout, target)) return PlanFor(engine, wait, target, nullptr, plan);
  if (int32_t code = CheckSources(wait, *layout); code != cdOk) {
    if (code == cdAborted) layout->Abandon();
    return code;
  }
  plan = DataPlan(engine, layout);
  ApplySwitches(engine, plan);
  return cdOk;
}

// With several burn devices chosen every one gets the project's session: the
// prepared layout for each medium that starts where it does, else one laid out
// for the medium; one that cannot be taken is named in the job.
int32_t BurnToEveryWriter(Engine& engine, const SourceWait& wait) {
  auto locks = std::make_shared<std::vector<std::shared_ptr<DriveLock>>>();
  std::vector<WriterJob> writers;
  bool continues = engine.Project().Tree->SessionToContinue() >= 0;
  std::shared_ptr<PreparedImage> layout = std::move(engine.Project().Prepared);
  for (char16_t letter : engine.Drives().BurnDevices()) {
    // Once aborted no other writer is laid out: its image's writer would read a source that holds it.
    if (wait.Aborted()) break;
    const Drive* drive = engine.Drives().ByLetter(letter);
    WriterJob writer;
    writer.Name = DeviceName(*drive);
    std::shared_ptr<DriveLock> lock;
    writer.Code = TargetOfDrive(engine, writer.Target, drive, lock, continues, false);
    if (writer.Code == cdOk) writer.Code = WriterPlanFor(engine, wait.Control(), writer.Target, layout, writer.Plan);
    locks->push_back(std::move(lock));
    writers.push_back(std::move(writer));
  }
  engine.Project().Unprepare();
  if (wait.Aborted()) return cdAborted;
  StartJob(
      engine, wait, [writers](JobControl& job) { RunEveryWriterJob(job, writers); }, locks);
  return cdOk;
}

int32_t EraseBurnDrive(Engine& engine, const SourceWait& wait, const Drive& drive, bool fast) {
  BurnEraseRequest request;
  BurnWriteInfo write;
  std::shared_ptr<DriveLock> lock;
  if (int32_t code = engine.TakeDrive(drive, request.Medium, lock, &write); code != cdOk)
    return engine.Fail(code, &drive);
  const MediumKind* kind = FindMediumKind(request.Medium.Kind);
  if (kind == nullptr) return engine.Fail(cdNoMedium, &drive);
  if (!kind->Rewritable) return engine.Fail(cdNotErasable, &drive);
  request.Address = drive.Spec.BurnAddress;
  request.Overwritable = write.Overwritable;
  request.Fast = fast;
  StartJob(
      engine, wait, [request](JobControl& job) { RunBurnEraseJob(job, request); }, lock);
  return cdOk;
}

// A medium written at any address has no session to close: it stays
// appendable, as such media always are. libburn closes a sequential medium
// only while writing a session to it.
int32_t CloseOverwritable(Engine& engine, const SourceWait& wait, const Drive& drive, const BurnWriteInfo& write,
                          const std::shared_ptr<DriveLock>& lock) {
  if (!write.Overwritable) return engine.Fail(cdNotSupported, &drive);
  StartJob(
      engine, wait,
      [](JobControl& job) {
        job.Notify(job.Registered().Finalize);
        job.Text(job.Registered().BurnDone, u"");
      },
      lock);
  return cdOk;
}

}  // namespace

QEL_EXPORT int32_t Prepare() {
  QEL_JOURNAL("Prepare");
  SetCodeDetail(cdInvalidSourcePath, u"");
  const uint64_t detailMark = CodeDetailMark();
  SourceWait wait(WaitFor::JobStart);
  return WithOwnDetail(
      WithEngine([&](Engine& engine) {
        if (!engine.Project().Tree) return cdNoProject;
        if (engine.Jobs().Busy()) return cdBusy;
        engine.Project().Unprepare();
        // One look at every source and the boot image, through a bounded call, before the layout under
        // the engine lock, which takes what it saw and looks no more: a share that stopped answering
        // holds that call's thread, and Abort ends Prepare's wait for it.
        std::optional<SourceLooks> looks =
            LookAtSources(wait.Control(), *engine.Project().Tree, BootImageOf(ImageSettingsOf(engine)));
        if (!looks) return cdAborted;
        WriteTarget target;
        Drive* drive = nullptr;
        std::shared_ptr<DriveLock> lock;
        int32_t code = TargetOf(engine, target, drive, lock, engine.Project().Tree->SessionToContinue() >= 0, true);
        ProjectType type = engine.Project().Tree->Type();
        if (code == cdOk && type == ptRaw) code = CheckRaw(engine, wait.Control());
        else if (code == cdOk && type == ptAudio) code = PrepareAudio(engine, wait.Control(), target);
        else if (code == cdOk && IsDataProject(type))
          code = PrepareData(engine, target, std::make_shared<const SourceLooks>(std::move(*looks)));
        else if (code == cdOk) code = cdNotSupported;
        return code == cdOk ? code : engine.Fail(code, drive);
      }),
      detailMark);
}

QEL_EXPORT int32_t Burn() {
  QEL_JOURNAL("Burn");
  SetCodeDetail(cdInvalidSourcePath, u"");
  SourceWait wait(WaitFor::JobStart);
  return WithEngine([&](Engine& engine) {
    if (!engine.Project().Tree) return cdNoProject;
    if (engine.Jobs().Busy()) return cdBusy;
    ProjectType type = engine.Project().Tree->Type();
    bool data = type != ptRaw && type != ptAudio;
    if (data && !engine.Project().Prepared) return cdNotPrepared;
    if (engine.Drives().BurnDevices().size() > 1) return BurnToEveryWriter(engine, wait);
    WriteTarget target;
    Drive* drive = nullptr;
    std::shared_ptr<DriveLock> lock;
    if (int32_t code = TargetOf(engine, target, drive, lock, engine.Project().Tree->SessionToContinue() >= 0);
        code != cdOk)
      return engine.Fail(code, drive);
    // The layout holds sector addresses for one medium in one state; it is
    // written nowhere else, or it would land over sectors already used.
    if (data && (engine.Project().PreparedTarget != target.OutputPath ||
                 engine.Project().Prepared->StartLba() != StartLbaOf(target, type)))
      return engine.Fail(cdNotPrepared, drive);
    WritePlan plan;
    if (int32_t code = PlanFor(engine, wait.Control(), target, std::move(engine.Project().Prepared), plan);
        code != cdOk)
      return engine.Fail(code, code == cdInvalidSourcePath ? nullptr : drive);
    if (wait.Aborted()) return cdAborted;
    StartJob(
        engine, wait, [target, plan](JobControl& job) mutable { RunWriteJob(job, target, std::move(plan)); }, lock);
    return cdOk;
  });
}

QEL_EXPORT int32_t BurnISO(const char16_t* path, const uint8_t* options) {
  QEL_JOURNAL("BurnISO", TextArg{path}, RecordArg{options, rec::options::Size});
  if (options == nullptr) return cdBadParameter;
  const std::string isoPath = StringToFileName(TextOf(path));
  // The image may lie on a share that stopped answering: read before the engine lock is taken.
  // The wait lasts until the job is started, so that an Abort meanwhile reaches it.
  SourceWait wait(WaitFor::JobStart);
  int64_t size = 0;
  const int32_t checked = CheckIsoFile(isoPath, wait.Control(), size);
  return WithEngine([&](Engine& engine) {
    if (engine.Jobs().Busy()) return cdBusy;
    if (wait.Aborted()) return cdAborted;
    std::copy(options, options + rec::options::Size, engine.Settings().Options.begin());
    WriteTarget target;
    Drive* drive = nullptr;
    std::shared_ptr<DriveLock> lock;
    if (int32_t code = TargetOf(engine, target, drive, lock); code != cdOk) return engine.Fail(code, drive);
    if (!target.ImageFile && !target.EraseFirst && target.Medium.Status != msBlank)
      return engine.Fail(cdMediumNotEmpty, drive);
    WritePlan plan;
    if (int32_t code = IsoFilePlan(isoPath, checked, size, target, plan); code != cdOk) return engine.Fail(code, drive);
    ApplySwitches(engine, plan);
    StartJob(
        engine, wait, [target, plan](JobControl& job) { RunWriteJob(job, target, plan); }, lock);
    return cdOk;
  });
}

QEL_EXPORT int32_t CreateImage(const uint8_t* record, uint8_t flag) {
  QEL_JOURNAL("CreateImage", RecordArg{record, rec::create_image_rec::Size}, flag);
  if (record == nullptr) return cdBadParameter;
  SourceWait wait(WaitFor::JobStart);
  return WithEngine([&](Engine& engine) {
    if (engine.Jobs().Busy()) return cdBusy;
    Drive* drive = engine.Drives().Resolve(-2);
    if (drive == nullptr) return engine.Fail(cdInvalidDevice, nullptr);
    ImageRequest request;
    request.OutputPath = StringToFileName(rec::GetText(record, rec::create_image_rec::ImagePath));
    request.Bin = rec::GetU16(record, rec::create_image_rec::Format.Offset) == 2;
    if (request.OutputPath.empty()) return cdBadParameter;
    if (request.Bin)
      if (int32_t code = CheckBinNameForCue(request.OutputPath); code != cdOk) return engine.Fail(code, drive);
    if (int32_t code = engine.LoadMediumOf(*drive, request.Medium); code != cdOk) return engine.Fail(code, drive);
    if (request.Medium.Kind.empty()) return engine.Fail(cdNoMedium, drive);
    if (request.Medium.Sessions.empty()) return engine.Fail(cdInvalidFormat, drive);
    if (int32_t code = engine.CheckSectorsInFile(*drive); code != cdOk) return engine.Fail(code, drive);
    request.SourcePath = engine.SectorPathOf(*drive, request.Medium);
    StartJob(engine, wait, [request](JobControl& job) { RunImageJob(job, request); });
    return cdOk;
  });
}

QEL_EXPORT int32_t Erase(uint8_t fast, uint8_t eject) {
  QEL_JOURNAL("Erase", fast, eject);
  SourceWait wait(WaitFor::JobStart);
  return WithEngine([&](Engine& engine) {
    if (engine.Jobs().Busy()) return cdBusy;
    Drive* drive = engine.Drives().Resolve(-1);
    if (drive == nullptr) return engine.Fail(cdInvalidDevice, nullptr);
    if (drive->IsBurnDrive()) return EraseBurnDrive(engine, wait, *drive, fast != 0);
    EraseRequest request;
    std::shared_ptr<DriveLock> lock;
    if (int32_t code = engine.TakeDrive(*drive, request.Medium, lock); code != cdOk) return engine.Fail(code, drive);
    const MediumKind* kind = FindMediumKind(request.Medium.Kind);
    if (kind == nullptr || drive->IsImageDevice)
      return engine.Fail(kind == nullptr ? cdNoMedium : cdNotErasable, drive);
    if (!kind->Rewritable) return engine.Fail(cdNotErasable, drive);
    if (!drive->Writes(*kind)) return engine.Fail(cdCannotWriteMedium, drive);
    request.Files = drive->Files;
    request.Fast = fast != 0;
    StartJob(
        engine, wait, [request](JobControl& job) { RunEraseJob(job, request); }, lock);
    return cdOk;
  });
}

QEL_EXPORT int32_t CloseSession(int32_t device) {
  QEL_JOURNAL("CloseSession", device);
  SourceWait wait(WaitFor::JobStart);
  return WithEngine([&](Engine& engine) {
    if (engine.Jobs().Busy()) return cdBusy;
    Drive* drive = engine.Drives().Resolve(device);
    if (drive == nullptr) return engine.Fail(cdInvalidDevice, nullptr);
    MediumState medium;
    std::shared_ptr<DriveLock> lock;
    BurnWriteInfo write;
    if (int32_t code = engine.TakeDrive(*drive, medium, lock, &write); code != cdOk) return engine.Fail(code, drive);
    if (medium.Kind.empty()) return engine.Fail(cdNoMedium, drive);
    if (medium.Status != msAppendable || drive->IsImageDevice) return engine.Fail(cdNotAllowed, drive);
    if (const MediumKind* kind = FindMediumKind(medium.Kind); kind != nullptr && !drive->Writes(*kind))
      return engine.Fail(cdCannotWriteMedium, drive);
    if (drive->IsBurnDrive()) return CloseOverwritable(engine, wait, *drive, write, lock);
    MediumFiles files = drive->Files;
    StartJob(
        engine, wait,
        [files, medium](JobControl& job) mutable {
          medium.Status = msComplete;
          job.Notify(job.Registered().Finalize);
          bool saved = SaveMedium(files, medium);
          job.Text(job.Registered().BurnDone, saved ? u"" : CodeText(cdIoError));
        },
        lock);
    return cdOk;
  });
}

// Signals the running job, and ends an export's wait on a source, and returns; the job reports
// the abort through burn-done. An export holding the engine is not waited for: it may be in a
// wait on a share that stopped answering, which this ends (that export then answers 33). Until
// the engine is free the abort stays running on a thread of its own, so that it reaches a job
// that export, or one begun before the engine is free, starts; not one begun after.
QEL_EXPORT int32_t Abort() {
  QEL_JOURNAL("Abort");
  AbortingWaits aborting;
  AbortLatestJob();
  auto deferred = std::make_unique<DeferredAbort>();
  std::unique_lock lock(EngineMutex(), std::try_to_lock);
  if (lock.owns_lock()) return CurrentEngine() ? cdOk : cdNotInitialized;
  std::thread([deferred = std::move(deferred)] {
    std::lock_guard engineLock(EngineMutex());
    AbortLatestJob(deferred->BegunBy());
  }).detach();
  return cdOk;
}

QEL_EXPORT int32_t SetImageFilePath(const char16_t* path) {
  QEL_JOURNAL("SetImageFilePath", TextArg{path});
  return WithEngine([&](Engine& engine) {
    engine.Settings().ImageFilePath = TextOf(path);
    return cdOk;
  });
}

// Copies the read device's disc onto the burn device's medium.
QEL_EXPORT int32_t CopyDisk(const uint8_t* record) {
  QEL_JOURNAL("CopyDisk", RecordArg{record, rec::copy_disk_rec::Size});
  if (record == nullptr) return cdBadParameter;
  SourceWait wait(WaitFor::JobStart);
  return WithEngine([&](Engine& engine) {
    if (engine.Jobs().Busy()) return cdBusy;
    Drive* source = engine.Drives().Resolve(-2);
    if (source == nullptr) return engine.Fail(cdInvalidDevice, nullptr);
    CopyRequest request;
    if (int32_t code = engine.LoadMediumOf(*source, request.Source); code != cdOk) return engine.Fail(code, source);
    if (request.Source.Kind.empty()) return engine.Fail(cdNoMedium, source);
    if (request.Source.Sessions.empty()) return engine.Fail(cdInvalidFormat, source);
    if (int32_t code = engine.CheckSectorsInFile(*source); code != cdOk) return engine.Fail(code, source);
    request.SourcePath = engine.SectorPathOf(*source, request.Source);
    Drive* drive = nullptr;
    std::shared_ptr<DriveLock> lock;
    if (int32_t code = TargetOf(engine, request.Target, drive, lock); code != cdOk) return engine.Fail(code, drive);
    if (drive == source) return engine.Fail(cdNotAllowed, drive);
    // A CD's raw sectors go to a BIN, named in the cue sheet written beside it.
    if (request.Target.ImageFile && request.Source.SectorSize == kRawSector)
      if (int32_t code = CheckBinNameForCue(request.Target.OutputPath); code != cdOk) return engine.Fail(code, drive);
    if (!request.Target.ImageFile && !request.Target.EraseFirst && request.Target.Medium.Status != msBlank)
      return engine.Fail(cdMediumNotEmpty, drive);
    int64_t bytes = request.Source.UsedSectors() * request.Source.SectorSize;
    if (!request.Target.ImageFile && bytes > request.Target.Medium.Capacity * 2048)
      return engine.Fail(cdDataTooLarge, drive);
    request.TemporaryFolder = engine.Settings().TmpPath.empty() ? std::filesystem::temp_directory_path().string()
                                                                : StringToFileName(engine.Settings().TmpPath);
    request.Verify = rec::GetU8(record, rec::copy_disk_rec::Verify) == 1;
    request.SourceName = DeviceName(*source);
    StartJob(
        engine, wait, [request](JobControl& job) { RunCopyJob(job, request); }, lock);
    return cdOk;
  });
}

// The engine has no dialogs of its own.
QEL_EXPORT int32_t EraseDialog(const char16_t* title) {
  QEL_JOURNAL("EraseDialog", TextArg{title});
  return cdNotSupported;
}

QEL_EXPORT int32_t BurnDialog(uint8_t autoRun, uint8_t openSettings, uint8_t viewSettings, const char16_t* title,
                              const char16_t* isoPath) {
  QEL_JOURNAL("BurnDialog", autoRun, openSettings, viewSettings, TextArg{title}, TextArg{isoPath});
  return cdNotSupported;
}
