#pragma once
// Reads a sound file that libsndfile understands as 16-bit stereo frames at
// the CD's 44100 Hz: mono is doubled, other sample rates are converted by
// linear interpolation between neighbouring frames.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/soundfile/SoundFileLibrary.h"

namespace qel {

// libsndfile, loaded on first use; nullptr, said on the error stream, when it is missing (the
// engine then answers cdNotSupported).
const TSoundFileFunctions* LoadedSoundFile();

// Opens a regular file for reading with `sound`; nullptr for anything else (a pipe put in its
// place would hold the caller, often under the engine lock) or what it cannot read.
SNDFILE* OpenSoundFile(const TSoundFileFunctions& sound, const std::string& path, SF_INFO& info);

inline constexpr int kCdSampleRate = 44100;

class CdAudioReader {
 public:
  CdAudioReader() = default;
  CdAudioReader(const CdAudioReader&) = delete;
  CdAudioReader& operator=(const CdAudioReader&) = delete;
  ~CdAudioReader();

  // False when the file cannot be read as sound of one or two channels.
  bool Open(const std::string& path);
  // The length at 44100 Hz.
  int64_t Frames() const { return frames_; }
  // Fills up to `count` frames (left and right interleaved); returns how many,
  // 0 at the end, -1 when the file cannot be read any more.
  int Read(int16_t* stereo, int count);

 private:
  bool Advance();
  bool NextSourceFrame(std::array<int, 2>& frame);

  SNDFILE* file_ = nullptr;
  int channels_ = 2;
  int64_t rate_ = kCdSampleRate;
  int64_t frames_ = 0, produced_ = 0;
  int64_t sourceFrames_ = 0, sourceRead_ = 0;  // at the file's own rate
  std::vector<short> block_;
  std::size_t blockFrames_ = 0, blockAt_ = 0;
  // The two source frames around the next output frame; `following_` is
  // source frame `followingIndex_`.
  std::array<int, 2> current_{}, following_{};
  int64_t followingIndex_ = -1;
  bool failed_ = false;
};

}  // namespace qel
