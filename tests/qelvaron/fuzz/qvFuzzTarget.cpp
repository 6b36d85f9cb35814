/*
 * Runs one of two text parsers on an input and aborts when an accepted result breaks a rule. The
 * first byte picks the parser and the rest goes to it as text; refusing the text is a normal
 * outcome. Seeds are built in the same layout, so they pass through the same choice as mutated
 * inputs.
 */
#include "tests/qelvaron/fuzz/qvFuzzTarget.h"

#include <cstdlib>
#include <string>

#include "qelvaron/DriveConfig.h"
#include "qelvaron/Medium.h"
#include "qelvaron/MediumKinds.h"

namespace {

enum ReaderChoice : uint8_t { rcDriveConfig, rcMediumState, rcCount };

// Unlike assert, this still stops the program in builds with NDEBUG, and the fuzzer records the
// abort as a crash.
void Require(bool holds) {
  if (!holds) std::abort();
}

// An accepted configuration only holds capacities a medium can have.
void ReadDriveConfig(const std::string& text) {
  qel::DriveConfig config;
  std::string error;
  if (!qel::ParseDriveConfig(text, config, error)) {
    Require(!error.empty());  // a refused configuration always says why
    return;
  }
  for (const qel::DriveSpec& drive : config.Drives) {
    const qel::MediumKind* kind = qel::FindMediumKind(drive.MediumKind);
    Require(drive.Capacity >= 0 && drive.Capacity <= qel::kMaxMediumSectors);
    // A kind name that is not found leaves only the general limit above; a known kind also caps
    // the capacity at its own sectors.
    Require(kind == nullptr || drive.Capacity <= kind->Sectors);
  }
}

// An accepted state describes a medium whose sums stay in range, and reads
// back the same after it is written.
void ReadMediumState(const std::string& text) {
  qel::MediumState medium;
  if (!qel::ParseMedium(text, medium)) return;
  Require(medium.UsedSectors() <= medium.Capacity && medium.NextSessionLba() >= medium.UsedSectors());
  Require(medium.UsedBytes() >= 0);
  // The comparison is between two written texts, not with the input, which may order or spell the
  // same state differently. Writing must therefore settle after one pass.
  std::string written = qel::FormatMedium(medium);
  qel::MediumState again;
  Require(qel::ParseMedium(written, again) && qel::FormatMedium(again) == written);
}

std::vector<uint8_t> Seed(uint8_t choice, const std::string& text) {
  std::vector<uint8_t> seed{choice};
  seed.insert(seed.end(), text.begin(), text.end());
  return seed;
}

}  // namespace

int QvFuzzOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  // The remainder keeps every byte value usable: with two readers, 6 gives 0 and picks the
  // configuration, 7 gives 1 and picks the medium state.
  switch (data[0] % rcCount) {
    case rcDriveConfig: ReadDriveConfig(text); break;
    case rcMediumState: ReadMediumState(text); break;
  }
  return 0;
}

std::vector<std::vector<uint8_t>> QvFuzzSeeds() {
  return {
      Seed(rcDriveConfig,
           "; drives\n[Media]\nFolder=/tmp/media\n[Drive E]\nVendor=QELVARON\nProduct=Virtual Writer\n"
           "Revision=1.00\nProfile=writer\nSpeeds=1,2,4,8\nMedium=DVD+RW\nCapacity=2295104\n"
           "Status=appendable\n[Drive F]\nProfile=ReadCDR,ReadDVDROM\nMedium=none\n"),
      Seed(rcDriveConfig, "[Drive G]\nMedium=CD-R\nCapacity=359848\nStatus=blank\n"),
      Seed(rcMediumState,
           "Kind=DVD+RW\nCapacity=2295104\nStatus=1\nSectorSize=2048\nSectors=E.3.img\n"
           "Session=0,34,1,1\nSession=64,40,2,2\nTrack=1,1,0,34,1,1,3\nTrack=2,2,64,40,1,1,3\n"),
      Seed(rcMediumState,
           "Kind=CD-R\nCapacity=359848\nStatus=2\nSectorSize=2352\nSession=0,1500,1,2\n"
           "Track=1,1,0,750,0,0,0\nTrack=2,1,750,750,0,0,0\nCdText=0,2,Title, with comma\n"
           "CdText=1,4,Performer\n"),
      Seed(rcMediumState, "Kind=\nCapacity=0\nStatus=0\nSectorSize=2048\n"),
      // Found: no medium with a negative capacity, a state cut short before its last key.
      Seed(rcMediumState, "Kind=\nCapacity=-1\nStatus=0\nSectorSize=2048\n"),
      Seed(rcMediumState, "Session=0,34,1,1\nTrack=1,1,0,34,1,1,3\nKind=DVD+RW\nCapacity=2295104\nStatus=1\n"),
  };
}
