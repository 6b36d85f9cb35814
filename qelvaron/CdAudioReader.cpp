#include "qelvaron/CdAudioReader.h"

#include <cstdio>

#include "platform/rtl/SharedLibrary.h"
#include "qelvaron/DurableFile.h"

namespace qel {

namespace {

constexpr std::size_t kBlockFrames = 4096;

}  // namespace

const TSoundFileFunctions* LoadedSoundFile() {
  try {
    return &SoundFile();
  } catch (const ELibraryMissing& missing) {
    std::fprintf(stderr, "%s\n", missing.what());
    return nullptr;
  }
}

SNDFILE* OpenSoundFile(const TSoundFileFunctions& sound, const std::string& path, SF_INFO& info) {
  int descriptor = OpenRegularFile(path);
  if (descriptor < 0) return nullptr;
  // The library closes the descriptor with the file, or at once when it cannot read it.
  return sound.OpenDescriptor(descriptor, SFM_READ, &info, SF_TRUE);
}

CdAudioReader::~CdAudioReader() {
  if (file_ != nullptr) SoundFile().Close(file_);
}

bool CdAudioReader::Open(const std::string& path) {
  const TSoundFileFunctions* sound = LoadedSoundFile();
  if (sound == nullptr) return false;
  SF_INFO info{};
  file_ = OpenSoundFile(*sound, path, info);
  if (file_ == nullptr || info.channels < 1 || info.channels > 2 || info.samplerate <= 0 || info.frames < 0)
    return false;
  channels_ = info.channels;
  rate_ = info.samplerate;
  sourceFrames_ = info.frames;
  frames_ = (info.frames * kCdSampleRate + rate_ - 1) / rate_;
  block_.resize(kBlockFrames * static_cast<std::size_t>(channels_));
  return true;
}

// The last frame repeats past the end of the file, so the final output frames
// interpolate towards it rather than towards silence. A file that ends before
// the length it had when opened has been cut short: that is a failed read.
bool CdAudioReader::NextSourceFrame(std::array<int, 2>& frame) {
  if (blockAt_ == blockFrames_) {
    sf_count_t got = SoundFile().ReadfShort(file_, block_.data(), static_cast<sf_count_t>(kBlockFrames));
    if (got < 0) return false;
    blockFrames_ = static_cast<std::size_t>(got);
    blockAt_ = 0;
    sourceRead_ += got;
    if (got == 0) return sourceRead_ >= sourceFrames_;
  }
  const short* samples = block_.data() + blockAt_++ * static_cast<std::size_t>(channels_);
  frame = {samples[0], samples[channels_ - 1]};
  return true;
}

// Moves the pair of source frames on until it straddles the next output frame.
bool CdAudioReader::Advance() {
  int64_t wanted = produced_ * rate_ / kCdSampleRate + 1;
  if (followingIndex_ < 0) {
    if (!NextSourceFrame(following_)) return false;
    followingIndex_ = 0;
  }
  while (followingIndex_ < wanted) {
    current_ = following_;
    if (!NextSourceFrame(following_)) return false;
    ++followingIndex_;
  }
  return true;
}

int CdAudioReader::Read(int16_t* stereo, int count) {
  if (failed_) return -1;
  int filled = 0;
  for (; filled < count && produced_ < frames_; ++filled, ++produced_) {
    if (!Advance()) {
      failed_ = true;
      return -1;
    }
    int64_t fraction = produced_ * rate_ % kCdSampleRate;
    for (std::size_t side = 0; side < 2; ++side) {
      int64_t value = current_[side] + (following_[side] - current_[side]) * fraction / kCdSampleRate;
      stereo[2 * filled + static_cast<int>(side)] = static_cast<int16_t>(value);
    }
  }
  return filled;
}

}  // namespace qel
