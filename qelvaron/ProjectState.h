#pragma once
// The current project tree and what was worked out for it: the prepared image
// layout (made for one sector file at one start), the audio properties by
// source, the raw track table. A new or deleted project drops them all.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/EngineRecords.h"
#include "qelvaron/Audio.h"
#include "qelvaron/Callbacks.h"
#include "qelvaron/IsoBuilder.h"
#include "qelvaron/Project.h"

namespace qel {

struct ProjectState {
  std::unique_ptr<Project> Tree;
  std::unique_ptr<PreparedImage> Prepared;
  std::string PreparedTarget;  // where the prepared image was laid out to go
  // What a look at the sources saw, for writers the prepared layout does not serve: Prepare's, kept
  // when several writers were chosen, or the one Burn takes for writers chosen since.
  std::shared_ptr<const SourceLooks> PreparedLooks;
  std::map<std::string, AudioTrackProperties> AudioProperties;
  std::vector<std::array<uint8_t, engine_records::raw_track::Size>> RawTracks;
  std::optional<int64_t> Measured;  // the bytes its image takes, once measured
  int64_t MeasuredAt = 0;           // the sector its image was measured to start at
  uint64_t Generation = 0;          // counts the changes of the tree and options
  // The last size measured for this tree, with the bytes of its files' sectors then.
  std::optional<std::pair<int64_t, int64_t>> LastMeasured;

  // A new project whose tree events reach the registered callbacks.
  void Replace(ProjectType type, int32_t sessionToContinue, Callbacks& registered);
  void Drop();
  void Unprepare() {
    Prepared.reset();
    PreparedLooks.reset();
    Measured.reset();
    ++Generation;
  }
};

}  // namespace qel
