#pragma once
// A virtual medium: its kind, state, sessions and tracks, kept in a state
// file beside an image file that holds its sectors (sector n at byte
// n * SectorSize), so that what was burnt stays between runs.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

enum MediumStatus : int { msBlank = 0, msAppendable = 1, msComplete = 2 };

struct TrackEntry {
  int Number = 1;
  int Session = 1;
  int64_t StartLba = 0;
  int64_t Size = 0;        // sectors
  int Format = 1;          // track format ordinal: 0 audio, 1 mode 1, 2 mode 2
  int FormatEx = 1;        // raw track format ordinal
  int FileSystems = 0;     // file-system bits
};

struct SessionEntry {
  int64_t StartLba = 0;
  int64_t Size = 0;        // sectors
  int FirstTrack = 1;
  int LastTrack = 1;
};

struct MediumState {
  std::string Kind;        // empty: no medium in the drive
  int64_t Capacity = 0;    // sectors
  int Status = msBlank;
  int SectorSize = 2048;
  std::vector<SessionEntry> Sessions;
  std::vector<TrackEntry> Tracks;
  // CD-Text: entry 0 the disc, entry n track n; six texts each (arranger,
  // composer, title, message, performer, songwriter).
  std::vector<std::array<std::string, 6>> CdText;

  int64_t UsedSectors() const;
  // Where a new session starts on an appendable medium.
  int64_t NextSessionLba() const;
};

struct MediumFiles {
  std::string StatePath;
  std::string ImagePath;
};

MediumFiles MediumFilesFor(const std::string& mediaFolder, char16_t letter);

// False when the file is missing, unreadable or holds what no medium can be.
bool LoadMedium(const std::string& statePath, MediumState& medium);
// Writes the state file through a temporary file and a rename, so it is never half written.
bool SaveMedium(const std::string& statePath, const MediumState& medium);

}  // namespace qel
