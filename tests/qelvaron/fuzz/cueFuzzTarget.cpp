#include "tests/qelvaron/fuzz/cueFuzzTarget.h"

#include <cstdlib>
#include <string>

#include "qelvaron/Codes.h"
#include "qelvaron/CueSheet.h"

namespace {

constexpr const char* kBinName = "disc.bin";

// Every file a sheet names holds `sectors` raw sectors, but for names holding
// "gone", which are missing, and "cut", which end half-way into a sector.
qel::CueFileLookup Files(int64_t sectors) {
  return [sectors](const std::string& name, qel::CueFile& file) -> std::string {
    if (name.find("gone") != std::string::npos) return "FILE \"" + name + "\" is no file";
    file.Path = name;
    file.Bytes = sectors * 2352 - (name.find("cut") != std::string::npos ? 1176 : 0);
    return {};
  };
}

void Require(bool holds) {
  if (!holds) std::abort();
}

// The disc is its extents one after another, each file's from inside it; the
// tracks lie in order on the disc, each holding sectors, with its later indexes
// inside it and in order.
void RequireSound(const qel::CueLayout& layout) {
  Require(!layout.Tracks.empty());
  int64_t disc = 0;
  for (const qel::CueExtent& extent : layout.Extents) {
    Require(extent.DiscStart == disc && extent.Sectors > 0 && extent.File < static_cast<int>(layout.Files.size()));
    if (extent.File >= 0)
      Require(extent.FileSector >= 0 && (extent.FileSector + extent.Sectors - 1) * 2352 <
                                            layout.Files[static_cast<std::size_t>(extent.File)].Bytes);
    disc += extent.Sectors;
  }
  Require(disc == layout.Sectors);
  const int64_t sectors = layout.Sectors;
  int64_t end = 0;
  for (const qel::TrackEntry& track : layout.Tracks) {
    Require(track.StartLba >= end && track.Size > 0 && track.Size <= sectors - track.StartLba);
    int64_t index = track.StartLba;
    for (int64_t later : track.LaterIndexes) {
      Require(later >= index && later < track.StartLba + track.Size);
      index = later;
    }
    end = track.StartLba + track.Size;
  }
  Require(layout.CdText.empty() || layout.CdText.size() == layout.Tracks.size() + 1);
}

// What the reader takes, the writer writes as a sheet the reader takes again with the same tracks.
void RequireRoundTrip(const qel::CueLayout& layout, int64_t sectors) {
  qel::MediumState medium;
  medium.Tracks = layout.Tracks;
  medium.CdText = layout.CdText;
  qel::CueLayout again;
  Require(qel::ReadCueSheet(qel::WriteCueSheet(medium, kBinName), Files(sectors), again) == qel::cdOk);
  Require(again.Tracks.size() == layout.Tracks.size());
  for (std::size_t i = 0; i < layout.Tracks.size(); ++i) {
    const qel::TrackEntry &a = layout.Tracks[i], &b = again.Tracks[i];
    Require(a.StartLba == b.StartLba && a.Size == b.Size && a.Format == b.Format && a.LaterIndexes == b.LaterIndexes);
  }
}

std::vector<uint8_t> Seed(uint16_t sectors, const std::string& sheet) {
  std::vector<uint8_t> seed{static_cast<uint8_t>(sectors & 0xFF), static_cast<uint8_t>(sectors >> 8)};
  seed.insert(seed.end(), sheet.begin(), sheet.end());
  return seed;
}

}  // namespace

int CueFuzzOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int64_t sectors = data[0] | (data[1] << 8);
  const std::string sheet(reinterpret_cast<const char*>(data + 2), size - 2);
  qel::CueLayout layout;
  if (qel::ReadCueSheet(sheet, Files(sectors), layout) != qel::cdOk) {
    Require(!qel::DetailedCodeText(qel::cdInvalidFormat).empty());
    return 0;
  }
  RequireSound(layout);
  RequireRoundTrip(layout, layout.Sectors);
  return 0;
}

std::vector<std::vector<uint8_t>> CueFuzzSeeds() {
  const std::string file = "FILE \"disc.bin\" BINARY\n";
  return {
      Seed(100,
           "REM GENRE Game\r\nFILE \"DISC.BIN\" BINARY\r\n  TRACK 01 MODE1/2352\r\n    INDEX 01 00:00:00\r\n"
           "  TRACK 02 AUDIO\r\n    FLAGS DCP\r\n    INDEX 00 00:00:40\r\n    INDEX 01 00:00:42\r\n"),
      Seed(100, "PERFORMER \"Band\"\nTITLE \"Live, \"\n" + file +
                    "  TRACK 01 AUDIO\n    TITLE \"One\"\n    INDEX 01 00:00:00\n    INDEX 02 00:00:20\n"
                    "    INDEX 03 00:00:35\n  TRACK 02 MODE2/2352\n    SONGWRITER \"Two\"\n    INDEX 00 00:00:50\n"
                    "    INDEX 01 00:00:60\n"),
      Seed(6000, file + "  TRACK 1 AUDIO\n    INDEX 1 00:00:00\n  TRACK 2 AUDIO\n    INDEX 0 00:59:00\n"
                        "    INDEX 1 01:00:00\n"),
      // Refused: indexes out of order, twice, or not numbers; a later index where the next track starts.
      Seed(100, file + "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n    INDEX 01 00:00:40\n"
                       "    INDEX 00 00:00:60\n"),
      Seed(100, file + "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n    INDEX 02 00:00:10\n    INDEX 01 00:00:30\n"),
      Seed(100, file + "  TRACK 01 AUDIO\n    INDEX XX 00:00:00\n    INDEX 01 00:00:10\n"),
      Seed(100, file + "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n    INDEX 02 00:00:40\n  TRACK 02 AUDIO\n"
                       "    INDEX 00 00:00:40\n    INDEX 01 00:00:50\n"),
      // One file per track, with the pregap in the track's own file or at the end of the one before.
      Seed(40,
           "FILE \"Game (Track 1).bin\" BINARY\r\n  TRACK 01 MODE1/2352\r\n    INDEX 01 00:00:00\r\n"
           "FILE \"Game (Track 2).bin\" BINARY\r\n  TRACK 02 AUDIO\r\n    INDEX 00 00:00:00\r\n"
           "    INDEX 01 00:00:10\r\n  TRACK 03 MODE2/2352\r\n    INDEX 00 00:00:30\r\n"
           "FILE tracks/three.bin BINARY\r\n    INDEX 01 00:00:00\r\n"),
      // Made silence, tracks numbered from 3, samples high byte first, a last sector held in part.
      Seed(50,
           "FILE cut.bin MOTOROLA\n  TRACK 03 MODE1/2352\n    PREGAP 00:03:00\n    INDEX 01 00:00:00\n"
           "    POSTGAP 00:00:05\n  TRACK 04 AUDIO\n    PREGAP 00:00:20\n    INDEX 01 00:00:30\n"
           "    POSTGAP 00:00:10\n"),
      // Refused: a file that is not there, a data track ending inside a sector, a file with no index.
      Seed(50, file + "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\nFILE \"gone.bin\" BINARY\n"),
      Seed(50, "FILE \"cut.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n"),
      Seed(50, file + "FILE \"two.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"),
  };
}
