#pragma once
// A virtual medium: its kind, state, sessions and tracks, kept in a state
// file that names the sector file holding its sectors (sector n at byte
// n * SectorSize), so that what was burnt stays between runs.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "qelvaron/DurableFile.h"

namespace qel {

enum MediumStatus : int { msBlank = 0, msAppendable = 1, msComplete = 2 };

// The CD-Text of the disc or of one track: a text per field, by tag number.
enum CdTextField : std::size_t {
  ctArranger,
  ctComposer,
  ctTitle,
  ctMessage,
  ctPerformer,
  ctSongWriter,
  CdTextFieldCount
};
using CdTextStrings = std::array<std::string, CdTextFieldCount>;

// No medium has more sectors; every byte count of one fits in 64 bits.
inline constexpr int64_t kMaxMediumSectors = int64_t{1} << 40;

struct TrackEntry {
  int Number = 1;
  int Session = 1;
  int64_t StartLba = 0;
  int64_t Size = 0;                   // sectors
  int Format = 1;                     // track format ordinal: 0 audio, 1 mode 1, 2 mode 2
  int FormatEx = 1;                   // raw track format ordinal
  int FileSystems = 0;                // file-system bits
  std::vector<int64_t> LaterIndexes;  // where its index 2, 3 ... start (a BIN's cue sheet gives them)
};

struct SessionEntry {
  int64_t StartLba = 0;
  int64_t Size = 0;  // sectors
  int FirstTrack = 1;
  int LastTrack = 1;
};

struct MediumState {
  std::string Kind;      // empty: no medium in the drive
  int64_t Capacity = 0;  // sectors
  int Status = msBlank;
  int SectorSize = 2048;
  std::string SectorFile;  // name in the media folder; empty: "<letter>.img"
  std::vector<SessionEntry> Sessions;
  std::vector<TrackEntry> Tracks;
  // CD-Text: entry 0 the disc, entry n track n.
  std::vector<CdTextStrings> CdText;

  int64_t UsedSectors() const;
  // Where a new session starts on an appendable medium.
  int64_t NextSessionLba() const;
  // The bytes of the sector file the state describes; anything beyond is left over.
  int64_t UsedBytes() const { return UsedSectors() * SectorSize; }
};

// The files of one drive's medium in the media folder.
struct MediumFiles {
  std::string Folder;
  char Letter = 'E';

  std::string StatePath() const;
  std::string SectorPath(const MediumState& medium) const;
  std::string LockPath() const;
  // The name a rewritten medium's sectors go to, so the old ones stay whole until the new state names it.
  std::string NextSectorFile(const MediumState& medium) const;
  std::string SectorFileOf(const MediumState& medium) const;
};

MediumFiles MediumFilesFor(const std::string& mediaFolder, char16_t letter);

// Parses state-file text; false when it is damaged or describes no possible medium.
bool ParseMedium(const std::string& text, MediumState& medium);
std::string FormatMedium(const MediumState& medium);

enum class StateRead { Loaded, Missing, Damaged };
StateRead LoadMedium(const MediumFiles& files, MediumState& medium);
// Replaces the state file through a durable temporary file; false when any
// step failed, in which case the old state file is as it was.
bool SaveMedium(const MediumFiles& files, const MediumState& medium);
// Saves a drive's first medium unless another process has saved one first.
Created CreateMedium(const MediumFiles& files, const MediumState& medium);
// How many times this process has saved a medium's state.
uint64_t MediumSaveCount();

}  // namespace qel
