#pragma once
// Raw tracks: the layout set with SetRAWStructure over a raw data file, written
// as 2352-byte sectors, each track at its start address.
#include <array>
#include <string>
#include <vector>

#include "engine/EngineRecords.h"
#include "qelvaron/Callbacks.h"
#include "qelvaron/WriteJob.h"

namespace qel {

using RawTrackRecord = std::array<uint8_t, engine_records::raw_track::Size>;

// The sectors come from the data file, or without one from the raw-data callback.
struct RawSource {
  std::string DataFile;
  Registered<QelRawDataCallback> Callback;
};

// Checks that every track lies inside the data file; returns a code.
int32_t CheckRawLayout(const std::vector<RawTrackRecord>& tracks, const RawSource& source);

// The plan that writes the tracks; the target must be blank.
int32_t RawPlan(const std::vector<RawTrackRecord>& tracks, const RawSource& source, const WriteTarget& target,
                WritePlan& plan);

}  // namespace qel
