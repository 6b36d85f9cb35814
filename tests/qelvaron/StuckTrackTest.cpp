// An audio project's track, or a raw project's data file, on a share that stops answering while the
// disc is written: Abort ends the burn, as it ends one whose data project's file lies there.
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ShareFixture.h"
#include "tests/support/WavFile.h"

namespace qeltest {
namespace stuck_track_test {

class StuckTrackTest : public ShareFixture {
 protected:
  // One raw Mode 1 track of whole 2352-byte sectors read from the data file.
  static std::vector<uint8_t> RawTrackRow(int32_t sectors) {
    std::vector<uint8_t> row(rec::raw_track::Size, 0);
    rec::PutI32(row.data(), rec::raw_track::Number, 1);
    rec::PutI32(row.data(), rec::raw_track::Index, 1);
    rec::PutI32(row.data(), rec::raw_track::Format, 1);
    rec::PutI32(row.data(), rec::raw_track::DataTypeMask, 4);
    rec::PutI32(row.data(), rec::raw_track::StartAddress, 0);
    rec::PutI32(row.data(), rec::raw_track::Length, sectors);
    return row;
  }
};

// The person burns an audio CD, or raw tracks, whose sound file or data file lies on a network
// drive that goes away once the disc is being written (the share stops answering at the first
// progress report): Abort ends the job, "Aborted by user", within a bounded time.
TEST_F(StuckTrackTest, AbortEndsABurnWhoseTrackLiesOnAShareThatStoppedAnswering) {
  constexpr uint32_t kSoundBytes = 8 << 20;
  constexpr int32_t kRawSectors = 4000;
  struct Case {
    const char* What;
    int32_t ProjectType;
    const char* Name;
    uint64_t Size;
    std::string Head;
  };
  const Case cases[] = {
      {"an audio track", 0, "track.wav", 44 + uint64_t{kSoundBytes}, kes_test::WavHeader(2, 44100, kSoundBytes)},
      {"a raw data file", ptRaw, "disc.bin", uint64_t{kRawSectors} * 2352, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const fs::path share = ShareFolder(), hang = HangFile();
    std::optional<std::string> told = InChild(
        [&]() -> std::string {
          if (!OwnMounts()) return "no mount namespace";
          HungShare hung(share, c.Size, hang, c.Head, {c.Name});
          if (!hung.Mounted()) return "no fuse";
          if (Start("[Drive F]\nMedium=CD-R\n") != 0) return "not started";
          recorder.Register(engine);
          engine.Call<int32_t>("SetBurnDevice", u'F');
          CreateProject(c.ProjectType);
          if (AddFile(share / c.Name, c.ProjectType == ptRaw ? u"" : u"\\") != 0) return "not added";
          if (c.ProjectType == ptRaw) {
            const std::vector<uint8_t> row = RawTrackRow(kRawSectors);
            if (engine.Call<int32_t>("SetRAWStructure", row.data(), int32_t{1}) != 0) return "no raw structure";
          }
          if (const int32_t prepared = engine.Call<int32_t>("Prepare"); prepared != 0)
            return "Prepare answered " + std::to_string(prepared);
          std::once_flag once;
          recorder.Hook = [&](const std::string& event) {
            if (event == "process") std::call_once(once, [&] { std::ofstream(hang) << "stop"; });
          };
          recorder.Reset();
          if (const int32_t started = engine.Call<int32_t>("Burn"); started != 0)
            return "Burn answered " + std::to_string(started);
          return AbortOnceStopped(hang);
        },
        90);
    if (!Told(told, "ended: Aborted by user", "the child never ended")) return;
  }
}

}  // namespace stuck_track_test
}  // namespace qeltest
