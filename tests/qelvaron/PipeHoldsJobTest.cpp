// A source swapped for a named pipe must neither hold a job nor, under the
// engine lock, an export; Abort ends what waits on it.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "BurnFixture.h"
#include "tests/support/ChildWait.h"
#include "tests/support/WavFile.h"

namespace qeltest {
namespace {

class PipeHoldsJobTest : public BurnFixture {
 protected:
  // Runs the case in a child process, so that a job that never ends fails the
  // test instead of holding the run. Abort is called 3 s after Burn is.
  std::optional<std::string> InChild(const std::function<std::string()>& work) {
    return BurnFixture::InChild(work, 20);
  }

  std::string BurnAborted() {
    std::thread([this] {
      std::this_thread::sleep_for(std::chrono::seconds(3));
      engine.Call<int32_t>("Abort");
    }).detach();
    int32_t answer = StartJob("Burn");
    if (answer != 0) return "answer " + std::to_string(answer);
    recorder.WaitDone();
    return "done";
  }

  static std::vector<uint8_t> RawRows(const std::vector<std::array<int32_t, 3>>& tracks) {
    std::vector<uint8_t> rows;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
      std::vector<uint8_t> row(rec::raw_track::Size, 0);
      rec::PutI32(row.data(), rec::raw_track::Number, static_cast<int32_t>(i + 1));
      rec::PutI32(row.data(), rec::raw_track::Index, 1);
      rec::PutI32(row.data(), rec::raw_track::Format, 0);
      rec::PutI32(row.data(), rec::raw_track::StartAddress, tracks[i][0]);
      rec::PutI32(row.data(), rec::raw_track::Length, tracks[i][1]);
      rec::PutI64(row.data(), rec::raw_track::Offset, int64_t{tracks[i][2]} * 2352);
      rows.insert(rows.end(), row.begin(), row.end());
    }
    return rows;
  }
};

TEST_F(PipeHoldsJobTest, ASourceOfAnyKindOfProjectSwappedForAPipeDoesNotHoldTheBurn) {
  struct Case {
    const char* Name;
    // Makes the project and returns the file to swap; `whileBurning` swaps on the first progress report.
    std::function<fs::path(bool& whileBurning)> Make;
  };
  const Case cases[] = {
      // Burn blocks in sf_open (CdAudioReader::Open <- Inspect <- CheckAudioProject <- AudioPlan <- Burn)
      // holding the engine lock; Abort then waits for that lock for good.
      {"an audio project's WAV, between Prepare and Burn",
       [&](bool& whileBurning) {
         whileBurning = false;
         if (Start("[Drive F]\nMedium=CD-R\n") != 0) _exit(100);
         recorder.Register(engine);
         fs::path wav = WriteSource("one.wav", kes_test::WavHeader(2, 44100, 4000) + std::string(4000, '\1'));
         CreateProject(ptAudio);
         AddFile(wav, u"\\");
         return wav;
       }},
      // The boot image goes to the image library as a path (ApplyBoot, IsoBuilder.cpp): its own
      // file stream opens it blocking on the writer thread; Burn answers 0, Abort answers 0, no end.
      {"a data project's boot image, between Prepare and Burn",
       [&](bool& whileBurning) {
         whileBurning = false;
         if (Start(kOneWriter) != 0) _exit(100);
         recorder.Register(engine);
         fs::path boot = WriteSource("boot.img", RandomBytes(4096, 12));
         ChangeOptions([&](uint8_t* options) {
           rec::PutU8(options, rec::options::Bootable, 1);
           rec::PutText(options, rec::options::BootImage, U16(boot.string()), 259);
         });
         CreateProject(ptData);
         AddFile(WriteSource("f.txt", "f"), u"\\");
         return boot;
       }},
      // CueDisc::ReadSector (CueImage.cpp) opens a cue sheet's BIN with a blocking open() when the
      // burn first reads from it; the check at Burn covers the sheet, not its BIN files.
      {"a raw project's second BIN named by its cue sheet, while the burn runs",
       [&](bool& whileBurning) {
         whileBurning = true;
         if (Start("[Drive F]\nMedium=CD-R\n") != 0) _exit(100);
         recorder.Register(engine);
         WriteSource("one.bin", RandomBytes(2352 * 3000, 5));
         fs::path two = WriteSource("two.bin", RandomBytes(2352 * 300, 6));
         fs::path cue = WriteSource("disc.cue",
                                    "FILE \"one.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                    "FILE \"two.bin\" BINARY\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n");
         CreateProject(ptRaw);
         AddFile(cue, u"");
         std::vector<uint8_t> rows = RawRows({{0, 3000, 0}, {3000, 300, 3000}});
         engine.Call<int32_t>("SetRAWStructure", static_cast<const uint8_t*>(rows.data()), int32_t{2});
         return two;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::remove_all(root / "src");
    std::optional<std::string> told = InChild([&] {
      bool whileBurning = false;
      const fs::path swapped = c.Make(whileBurning);
      if (engine.Call<int32_t>("Prepare") != 0) _exit(102);
      auto swap = [&] {
        fs::remove(swapped);
        mkfifo(swapped.c_str(), 0600);
      };
      std::once_flag once;
      if (whileBurning) {
        recorder.Hook = [&](const std::string& event) {
          if (event == "process") std::call_once(once, swap);
        };
      } else {
        swap();
      }
      return BurnAborted();
    });
    EXPECT_TRUE(told) << "neither the burn nor Abort ended it within 20 s";
  }
}

// Adding a pipe to an audio project, or asking its play time, must not block either.
TEST_F(PipeHoldsJobTest, APipeGivenToAnAudioExportDoesNotBlockIt) {
  const char* const exports[] = {"AddFile", "GetPrecisePlayTime"};
  for (const char* name : exports) {
    SCOPED_TRACE(name);
    std::optional<std::string> told = InChild([&] {
      if (Start("[Drive F]\nMedium=CD-R\n") != 0) _exit(100);
      fs::create_directories(root / "src");
      const fs::path pipe = root / "src" / "p.wav";
      mkfifo(pipe.c_str(), 0600);
      CreateProject(ptAudio);
      if (std::string(name) == "AddFile") return std::to_string(AddFile(pipe, u"\\"));
      double seconds = 0;
      return std::to_string(engine.Call<int32_t>("GetPrecisePlayTime", U16(pipe.string()).c_str(), &seconds));
    });
    EXPECT_TRUE(told) << name << " did not return within 20 s";
  }
}

}  // namespace
}  // namespace qeltest
