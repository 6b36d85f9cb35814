#pragma once
// Cue sheets beside BIN images: the track layout (modes, pregaps as INDEX 00,
// starts as INDEX 01) and CD-Text titles of the raw 2352-byte sectors the files
// a sheet names hold. A disc is the sheet's files one after another, each from
// its sector 0, with the silence PREGAP and POSTGAP ask for laid between them;
// a sheet that does not fit its files is refused with the line at fault.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "qelvaron/Medium.h"

namespace qel {

// The cue sheet beside a BIN image: the same name with ".cue".
std::string CuePathOf(const std::string& binPath);

// cdOk when a cue sheet can name the BIN (one line each, its name cannot hold a line end) and
// the BIN cannot be taken for its sheet (its name does not end in .cue); else cdNoImageFile with
// a detail naming the BIN.
int32_t CheckBinNameForCue(const std::string& binPath);

// The cue sheet of a BIN image of the medium's sectors, named `binName` in it.
std::string WriteCueSheet(const MediumState& medium, const std::string& binName);

// A file a FILE line names, as found.
struct CueFile {
  std::string Name;  // as the sheet writes it
  std::string Path;
  int64_t Bytes = 0;
  bool BigEndian = false;  // MOTOROLA: each audio sample's high byte first
};

// A run of the disc's sectors: read from one of the sheet's files, or made as
// the silence PREGAP and POSTGAP ask for.
struct CueExtent {
  int64_t DiscStart = 0;
  int64_t Sectors = 0;
  int File = -1;  // in CueLayout::Files; -1 for made sectors
  int64_t FileSector = 0;
  int Format = 0;  // of the track they lie in: 0 audio, 1 mode 1, 2 mode 2
};

struct CueLayout {
  std::vector<TrackEntry> Tracks;     // numbered from 1 in the sheet's order
  std::vector<CdTextStrings> CdText;  // entry 0 the disc, entry n track n; empty without texts
  std::vector<CueFile> Files;
  std::vector<CueExtent> Extents;  // in disc order, from sector 0 without a hole
  int64_t Sectors = 0;
};

// Finds the file a FILE line names; answers a fault naming it, or empty with `file` filled.
using CueFileLookup = std::function<std::string(const std::string& name, CueFile& file)>;

// Reads a cue sheet whose files `lookup` finds; cdOk, or cdInvalidFormat with
// a detail naming the line and the fault.
int32_t ReadCueSheet(const std::string& text, const CueFileLookup& lookup, CueLayout& layout);

}  // namespace qel
