#pragma once
// Audio CDs: the project's audio files decoded with libsndfile into CD-DA
// tracks of 2352-byte sectors, with their pauses and CD-Text.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "qelvaron/Project.h"
#include "qelvaron/WriteJob.h"

namespace qel {

// CD-Text fields by tag number (CdTextField).
using CdTextFields = std::array<std::u16string, CdTextFieldCount>;

struct AudioTrackProperties {
  CdTextFields Text;
  int32_t Pause = 150;  // sectors of silence before the track (not before the first)
};

// A track's file with its pause, taken from the project so that it can be read on another thread.
struct AudioFile {
  std::string Path;
  int64_t Frames = 0;
  int32_t Pause = 0;
};

std::vector<AudioFile> AudioFilesOf(const Project& project,
                                    const std::map<std::string, AudioTrackProperties>& properties);

// Reads every file: audio the disc can hold gives the plan, else a code.
int32_t AudioPlan(std::vector<AudioFile> files, const std::map<std::string, AudioTrackProperties>& properties,
                  const std::u16string& discTitle, const WriteTarget& target, WritePlan& plan);

}  // namespace qel
