#include "qelvaron/Audio.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "platform/rtl/Unicode.h"
#include "qelvaron/CdAudioReader.h"
#include "qelvaron/Codes.h"
#include "qelvaron/MediumKinds.h"
#include "qelvaron/Sectors.h"

namespace qel {

namespace {

constexpr int kFrameBytes = 4;  // 16-bit stereo

int64_t SectorsFor(int64_t frames) { return (frames * kFrameBytes + kRawSector - 1) / kRawSector; }

// A track removed since it was added, no longer a file, or no longer sound, is named as a data
// project's file is.
int32_t Inspect(const std::string& path, int64_t& frames) {
  if (LoadedSoundFile() == nullptr) return cdNotSupported;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    SetCodeDetail(cdInvalidSourcePath, FileNameToString(path));
    return cdInvalidSourcePath;
  }
  CdAudioReader reader;
  if (!reader.Open(path)) {
    SetCodeDetail(cdInvalidFormat, FileNameToString(path) + u": no sound a CD can hold");
    return cdInvalidFormat;
  }
  frames = reader.Frames();
  return cdOk;
}

// Decodes the files one after another into CD-DA sectors, with the pauses as silence.
class AudioStream {
 public:
  AudioStream(std::vector<AudioFile> files, std::shared_ptr<std::u16string> failure)
      : files_(std::move(files)), failure_(std::move(failure)) {}
  ~AudioStream() { CloseFile(); }

  int Read(uint8_t* buffer, int size) {
    int filled = 0;
    while (filled < size) {
      if (pendingAt_ == pending_.size() && !NextSector()) break;
      if (failed_) return -1;
      std::size_t take = std::min(pending_.size() - pendingAt_, static_cast<std::size_t>(size - filled));
      std::copy_n(pending_.begin() + static_cast<long>(pendingAt_), take, buffer + filled);
      pendingAt_ += take;
      filled += static_cast<int>(take);
    }
    return filled;
  }

 private:
  bool NextSector() {
    pending_.assign(kRawSector, 0);
    pendingAt_ = 0;
    while (reader_ == nullptr || remaining_ == 0) {
      CloseFile();
      if (next_ >= files_.size()) {
        pending_.clear();
        return false;
      }
      OpenFile(files_[next_++]);
      if (failed_) return true;
    }
    if (silence_ > 0) --silence_;  // the pause comes before the track's sound
    else ReadFrames();
    return true;
  }

  // A file whose length changed since the disc was laid out fails the write,
  // as does one that ends before its length.
  void OpenFile(const AudioFile& audio) {
    reader_ = std::make_unique<CdAudioReader>();
    path_ = audio.Path;
    failed_ = !reader_->Open(audio.Path) || reader_->Frames() != audio.Frames;
    if (failed_) NoteFailure();
    framesLeft_ = audio.Frames;
    remaining_ = SectorsFor(audio.Frames);
    silence_ = audio.Pause;
  }

  void ReadFrames() {
    constexpr int kFrames = kRawSector / kFrameBytes;
    std::array<int16_t, 2 * kFrames> samples{};
    int expected = static_cast<int>(std::min<int64_t>(kFrames, framesLeft_));
    int got = reader_->Read(samples.data(), expected);
    failed_ = got != expected;
    if (failed_) NoteFailure();
    framesLeft_ -= expected;
    for (int i = 0; i < 2 * std::max(got, 0); ++i) {
      auto sample = static_cast<uint16_t>(samples[static_cast<std::size_t>(i)]);
      pending_[static_cast<std::size_t>(2 * i)] = static_cast<uint8_t>(sample);
      pending_[static_cast<std::size_t>(2 * i + 1)] = static_cast<uint8_t>(sample >> 8);
    }
    --remaining_;
  }

  void CloseFile() { reader_.reset(); }

  // The track at fault is named, as a data project's file is: gone or another kind of file, or no
  // longer the sound it was.
  void NoteFailure() {
    std::error_code error;
    *failure_ = SourceChangedDetail(path_, std::filesystem::is_regular_file(path_, error));
  }

  std::vector<AudioFile> files_;
  std::shared_ptr<std::u16string> failure_;
  std::string path_;  // of the track read
  std::size_t next_ = 0;
  std::unique_ptr<CdAudioReader> reader_;
  int64_t remaining_ = 0, framesLeft_ = 0;
  int32_t silence_ = 0;
  bool failed_ = false;
  std::vector<uint8_t> pending_;
  std::size_t pendingAt_ = 0;
};

std::string CleanText(const std::u16string& text) {
  std::string utf8 = StringToUtf8(text);
  std::replace_if(
      utf8.begin(), utf8.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return utf8;
}

// Checks that every file is audio the disc can hold, noting its length.
int32_t CheckAudioFiles(std::vector<AudioFile>& files, int64_t& sectors) {
  if (files.empty() || files.size() > 99) return cdBadParameter;
  sectors = 0;
  for (AudioFile& file : files) {
    if (int32_t code = Inspect(file.Path, file.Frames); code != cdOk) return code;
    sectors += file.Pause + SectorsFor(file.Frames);
  }
  return cdOk;
}

}  // namespace

std::vector<AudioFile> AudioFilesOf(const Project& project,
                                    const std::map<std::string, AudioTrackProperties>& properties) {
  std::vector<AudioFile> files;
  project.ForEachFile([&](const std::u16string&, const TreeNode& node) {
    std::string source = node.Source();
    auto found = properties.find(source);
    int32_t pause = found != properties.end() ? found->second.Pause : 150;
    files.push_back({source, 0, files.empty() ? 0 : std::max(pause, 0)});
  });
  return files;
}

int32_t AudioPlan(std::vector<AudioFile> files, const std::map<std::string, AudioTrackProperties>& properties,
                  const std::u16string& discTitle, const WriteTarget& target, WritePlan& plan) {
  int64_t sectors = 0;
  if (int32_t code = CheckAudioFiles(files, sectors); code != cdOk) return code;
  if (!target.ImageFile) {
    const MediumKind* kind = FindMediumKind(target.Medium.Kind);
    if (kind == nullptr || (kind->Kind != Family::CD && !target.KeepsRawSectors())) return cdNotAllowed;
    if (!target.EraseFirst && target.Medium.Status != msBlank) return cdMediumNotEmpty;
    if (sectors * kRawSector > target.Medium.Capacity * kUserSector) return cdDataTooLarge;
  }
  plan.CdText.resize(files.size() + 1);
  plan.CdText[0][ctTitle] = CleanText(discTitle);
  int64_t lba = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    lba += files[i].Pause;
    int64_t length = SectorsFor(files[i].Frames);
    plan.NewTracks.push_back({0, 0, lba, length, 0, rtfAudio, 0, {}});
    lba += length;
    auto found = properties.find(files[i].Path);
    if (found != properties.end())
      for (std::size_t field = 0; field < CdTextFieldCount; ++field)
        plan.CdText[i + 1][field] = CleanText(found->second.Text[field]);
  }
  auto reader = [files, failure = plan.ReadFailure] {
    auto stream = std::make_shared<AudioStream>(files, failure);
    // A track on a share that stops answering holds a thread of its own, not the job.
    return BoundedSource([stream](uint8_t* buffer, int size) { return stream->Read(buffer, size); });
  };
  plan.Read = reader();
  plan.ReadAgain = reader;
  plan.SourceName = discTitle;
  plan.TotalBytes = sectors * kRawSector;
  plan.SectorSize = kRawSector;
  plan.Finalize = true;
  return cdOk;
}

}  // namespace qel
