#include "tests/qelvaron/fuzz/cueFuzzTarget.h"

#include <cstdlib>
#include <string>

#include "qelvaron/Codes.h"
#include "qelvaron/CueSheet.h"

namespace {

constexpr const char* kBinName = "disc.bin";

void Require(bool holds) {
  if (!holds) std::abort();
}

// The tracks lie in order inside the BIN, each holding sectors, with its later
// indexes inside it and in order.
void RequireSound(const qel::CueLayout& layout, int64_t sectors) {
  Require(!layout.Tracks.empty());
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
  Require(qel::ReadCueSheet(qel::WriteCueSheet(medium, kBinName), kBinName, sectors, again) == qel::cdOk);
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
  if (qel::ReadCueSheet(sheet, kBinName, sectors, layout) != qel::cdOk) {
    Require(!qel::DetailedCodeText(qel::cdInvalidFormat).empty());
    return 0;
  }
  RequireSound(layout, sectors);
  RequireRoundTrip(layout, sectors);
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
  };
}
