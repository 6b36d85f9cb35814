#pragma once
// Audio CDs: the project's audio files decoded with libsndfile into CD-DA
// tracks of 2352-byte sectors, with their pauses and CD-Text.
#include <array>
#include <map>
#include <string>

#include "qelvaron/Project.h"
#include "qelvaron/WriteJob.h"

namespace qel {

// CD-Text fields by tag number (CdTextField).
using CdTextFields = std::array<std::u16string, CdTextFieldCount>;

struct AudioTrackProperties {
  CdTextFields Text;
  int32_t Pause = 150;  // sectors of silence before the track (not before the first)
};

// Checks that every file of the project is audio the disc can hold; returns a code.
int32_t CheckAudioProject(const Project& project, int64_t& sectors,
                          const std::map<std::string, AudioTrackProperties>& properties);

int32_t AudioPlan(const Project& project, const std::map<std::string, AudioTrackProperties>& properties,
                  const std::u16string& discTitle, const WriteTarget& target, WritePlan& plan);

}  // namespace qel
