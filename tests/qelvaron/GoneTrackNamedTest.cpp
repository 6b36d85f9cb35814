// An audio project's track gone since it was added, or no longer a file, is named by Prepare and
// Burn as a data project's file is: among many tracks the person finds the one at fault.
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "BurnFixture.h"
#include "tests/support/WavFile.h"

namespace qeltest {
namespace gone_track_named_test {

using GoneTrackNamedTest = BurnFixture;

// Three tracks are added; the second is removed, or a pipe or folder put in its place, before
// Prepare, or between Prepare and Burn: the call answers code 8, whose text names that track.
TEST_F(GoneTrackNamedTest, ATrackGoneSinceItWasAddedIsNamed) {
  const std::string wav = kes_test::WavHeader(2, 44100, 4000) + std::string(4000, '\1');
  struct Case {
    const char* What;
    std::function<void(const fs::path& track)> Change;
    bool AfterPrepare;
  };
  const Case cases[] = {
      {"removed before Prepare", [](const fs::path& track) { fs::remove(track); }, false},
      {"a pipe before Prepare",
       [](const fs::path& track) {
         fs::remove(track);
         mkfifo(track.c_str(), 0644);
       },
       false},
      {"a folder before Prepare",
       [](const fs::path& track) {
         fs::remove(track);
         fs::create_directory(track);
       },
       false},
      {"removed between Prepare and Burn", [](const fs::path& track) { fs::remove(track); }, true},
  };
  ASSERT_EQ(Start("[Drive F]\nMedium=CD-R\n"), 0);
  recorder.Register(engine);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    fs::remove_all(root / "src");
    ASSERT_EQ(CreateProject(0), 0);
    fs::path second;
    for (const char* name : {"one.wav", "two.wav", "three.wav"}) {
      const fs::path track = WriteSource(name, wav);
      ASSERT_EQ(AddFile(track, u"\\"), 0);
      if (std::string(name) == "two.wav") second = track;
    }
    if (c.AfterPrepare) {
      ASSERT_EQ(engine.Call<int32_t>("Prepare"), 0);
    }
    c.Change(second);
    const int32_t answer = engine.Call<int32_t>(c.AfterPrepare ? "Burn" : "Prepare");
    EXPECT_EQ(std::to_string(answer) + " " + Utf8(Text(answer)), "8 Invalid source path: " + second.string());
    if (answer == 0) recorder.WaitDone();
  }
}

// Three tracks are burnt; the third is removed, or a pipe put in its place, once the first is being
// written: the burn fails, and what it tells names that track, as it names a data project's file
// removed or replaced while the disc is written.
TEST_F(GoneTrackNamedTest, ATrackGoneWhileTheDiscIsWrittenIsNamed) {
  const std::string wav = kes_test::WavHeader(2, 44100, 4 << 20) + std::string(4 << 20, '\1');
  struct Case {
    const char* What;
    std::function<void(const fs::path& track)> Change;
  };
  const Case cases[] = {
      {"removed", [](const fs::path& track) { fs::remove(track); }},
      {"a pipe",
       [](const fs::path& track) {
         fs::remove(track);
         mkfifo(track.c_str(), 0644);
       }},
  };
  ASSERT_EQ(Start("[Drive F]\nMedium=CD-R\n"), 0);
  recorder.Register(engine);
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'F'), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    fs::remove_all(root / "src");
    ASSERT_EQ(CreateProject(0), 0);
    fs::path third;
    for (const char* name : {"one.wav", "two.wav", "three.wav"}) {
      third = WriteSource(name, wav);
      ASSERT_EQ(AddFile(third, u"\\"), 0);
    }
    ASSERT_EQ(engine.Call<int32_t>("Prepare"), 0);
    std::once_flag once;
    recorder.Hook = [&](const std::string& event) {
      if (event == "process") std::call_once(once, [&] { c.Change(third); });
    };
    ASSERT_EQ(StartJob("Burn"), 0);
    ASSERT_TRUE(recorder.WaitDone());
    recorder.Hook = nullptr;
    const std::string told = DoneText("burndone:");
    EXPECT_NE(told, "");
    EXPECT_NE(told.find(third.string()), std::string::npos) << told;
  }
}

// A raw project's data file cut short by another program once the disc is being written: the burn
// fails naming that file, as it names a track gone meanwhile.
TEST_F(GoneTrackNamedTest, ARawDataFileCutShortWhileTheDiscIsWrittenIsNamed) {
  constexpr int32_t kSectors = 4000;
  ASSERT_EQ(Start("[Drive F]\nMedium=CD-R\n"), 0);
  recorder.Register(engine);
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'F'), 0);
  ASSERT_EQ(CreateProject(ptRaw), 0);
  const fs::path data = WriteSource("disc.bin", RandomBytes(std::size_t{kSectors} * 2352, 91));
  ASSERT_EQ(AddFile(data, u""), 0);
  std::vector<uint8_t> row(rec::raw_track::Size, 0);
  rec::PutI32(row.data(), rec::raw_track::Number, 1);
  rec::PutI32(row.data(), rec::raw_track::Index, 1);
  rec::PutI32(row.data(), rec::raw_track::Format, 1);
  rec::PutI32(row.data(), rec::raw_track::DataTypeMask, 4);
  rec::PutI32(row.data(), rec::raw_track::Length, kSectors);
  ASSERT_EQ(engine.Call<int32_t>("SetRAWStructure", row.data(), int32_t{1}), 0);
  ASSERT_EQ(engine.Call<int32_t>("Prepare"), 0);
  std::once_flag once;
  recorder.Hook = [&](const std::string& event) {
    if (event == "process") std::call_once(once, [&] { fs::resize_file(data, 2352); });
  };
  ASSERT_EQ(StartJob("Burn"), 0);
  ASSERT_TRUE(recorder.WaitDone());
  recorder.Hook = nullptr;
  const std::string told = DoneText("burndone:");
  EXPECT_NE(told.find(data.string()), std::string::npos) << told;
}

// A track written over with bytes that are no sound (a text file saved under its name) before
// Prepare, just after the image device refused a damaged cue sheet: Prepare's answer names the
// track, never the cue sheet of the earlier answer.
TEST_F(GoneTrackNamedTest, ATrackNoLongerSoundIsNamedNotAnEarlierFault) {
  const std::string wav = kes_test::WavHeader(2, 44100, 4000) + std::string(4000, '\1');
  ASSERT_EQ(Start("[Drive F]\nMedium=CD-R\n", true), 0);
  const fs::path sheet =
      WriteSource("other.cue", "FILE \"missing.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
  ASSERT_EQ(engine.Call<int32_t>("SetImageFilePath", U16(sheet.string()).c_str()), 0);
  std::vector<uint8_t> medium(rec::medium::Size);
  ASSERT_EQ(engine.Call<int32_t>("SetReadDevice", u'Z'), 0);
  ASSERT_EQ(engine.Call<int32_t>("GetMediumInformation", int32_t{-2}, medium.data()), 15);
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'F'), 0);
  ASSERT_EQ(CreateProject(0), 0);
  fs::path second;
  for (const char* name : {"one.wav", "two.wav", "three.wav"}) {
    const fs::path track = WriteSource(name, wav);
    ASSERT_EQ(AddFile(track, u"\\"), 0);
    if (std::string(name) == "two.wav") second = track;
  }
  std::ofstream(second, std::ios::trunc) << "a text saved over the track\n";
  const int32_t answer = engine.Call<int32_t>("Prepare");
  const std::string told = std::to_string(answer) + " " + Utf8(Text(answer));
  EXPECT_NE(answer, 0);
  EXPECT_NE(told.find(second.string()), std::string::npos) << told;
  EXPECT_EQ(told.find("missing.bin"), std::string::npos) << told;
}

// The image device refused a damaged cue sheet, naming its missing file; then an ISO image that is
// none is burnt: that answer's text tells of no file of the earlier one.
TEST_F(GoneTrackNamedTest, AnAnswerNeverTellsAnEarlierCallsFile) {
  ASSERT_EQ(Start("[Drive F]\nMedium=CD-R\n", true), 0);
  const fs::path sheet =
      WriteSource("other.cue", "FILE \"missing.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
  ASSERT_EQ(engine.Call<int32_t>("SetImageFilePath", U16(sheet.string()).c_str()), 0);
  std::vector<uint8_t> medium(rec::medium::Size);
  ASSERT_EQ(engine.Call<int32_t>("SetReadDevice", u'Z'), 0);
  ASSERT_EQ(engine.Call<int32_t>("GetMediumInformation", int32_t{-2}, medium.data()), 15);
  ASSERT_NE(Utf8(Text(15)).find("missing.bin"), std::string::npos) << Utf8(Text(15));
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'F'), 0);
  std::vector<uint8_t> options(rec::options::Size);
  engine.Call<int32_t>("GetOptions", options.data());
  const fs::path text = WriteSource("notes.iso", std::string(64 << 10, 'x'));
  const int32_t answer =
      engine.Call<int32_t>("BurnISO", U16(text.string()).c_str(), static_cast<const uint8_t*>(options.data()));
  EXPECT_EQ(answer, 15);
  EXPECT_EQ(Utf8(Text(answer)).find("missing.bin"), std::string::npos) << Utf8(Text(answer));
}

}  // namespace gone_track_named_test
}  // namespace qeltest
