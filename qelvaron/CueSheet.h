#pragma once
// Cue sheets beside BIN images: the track layout (modes, pregaps as INDEX 00,
// starts as INDEX 01) and CD-Text titles of the raw 2352-byte sectors a BIN
// holds from sector 0. Read are the common single-file forms; a sheet that
// does not fit its BIN is refused with the line at fault.
#include <cstdint>
#include <string>
#include <vector>

#include "qelvaron/Medium.h"

namespace qel {

// The cue sheet beside a BIN image: the same name with ".cue".
std::string CuePathOf(const std::string& binPath);

// The cue sheet of a BIN image of the medium's sectors, named `binName` in it.
std::string WriteCueSheet(const MediumState& medium, const std::string& binName);

struct CueLayout {
  std::vector<TrackEntry> Tracks;
  std::vector<CdTextStrings> CdText;  // entry 0 the disc, entry n track n; empty without texts
};

// Reads a cue sheet for the BIN image `binName` of `sectors` raw sectors;
// cdOk, or cdInvalidFormat with a detail naming the line and the fault.
int32_t ReadCueSheet(const std::string& text, const std::string& binName, int64_t sectors, CueLayout& layout);

// The CD-Text of the cue sheet beside a BIN image of raw sectors; empty without a sheet that fits.
std::vector<CdTextStrings> CdTextBeside(const std::string& binPath);

}  // namespace qel
