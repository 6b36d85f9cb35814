// A BIN image whose file cannot be put in place must leave the person's
// existing cue sheet as it was, not one naming a BIN never written.
#include <functional>
#include <string>

#include "BurnFixture.h"
#include "tests/support/WavFile.h"

namespace qeltest {
namespace {

class BinImageCueTest : public BurnFixture {};

TEST_F(BinImageCueTest, AFailedBinImageLeavesTheCueSheetBesideItAsItWas) {
  ASSERT_EQ(Start("[Drive E]\nMedium=CD-RW\nStatus=blank\n", true), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'E'), 0);
  recorder.Register(engine);
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("disc.bin", RandomBytes(1 << 20, 41)), u"\\"), 0);
  ASSERT_EQ(BurnProject(), "");
  ASSERT_EQ(engine.Call<int32_t>("SetReadDevice", u'E'), 0);
  const fs::path out = root / "out";
  // The BIN cannot be put in place: a folder of that name holds a file.
  fs::create_directories(out / "copy.bin");
  std::ofstream(out / "copy.bin" / "inside") << "x";
  std::ofstream(out / "copy.cue") << "the person's cue sheet";
  EXPECT_NE(CreateImage(out / "copy.bin", 2), "");
  EXPECT_EQ(ReadAll(out / "copy.cue"), "the person's cue sheet");
  std::size_t left = 0;
  for (const auto& entry : fs::directory_iterator(out))
    left += entry.path().filename().string().find(".part.") != std::string::npos;
  EXPECT_EQ(left, 0u);
}

// The mirror case: the cue sheet cannot be put in place (a folder of its name holds a file), so
// the BIN and its sheet cannot be written as a pair. The person's BIN of that name is left as it
// was, for an image of a disc as for an audio project burnt to the image writer, and the job says
// it failed.
TEST_F(BinImageCueTest, AFailedCueSheetLeavesTheBinBesideItAsItWas) {
  ASSERT_EQ(Start("[Drive E]\nMedium=CD-RW\nStatus=blank\n", true), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'E'), 0);
  recorder.Register(engine);
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("disc.bin", RandomBytes(1 << 20, 42)), u"\\"), 0);
  ASSERT_EQ(BurnProject(), "");
  ASSERT_EQ(engine.Call<int32_t>("SetReadDevice", u'E'), 0);
  const fs::path out = root / "out";
  const std::string wav = kes_test::WavHeader(2, 44100, 4000) + std::string(4000, '\1');
  struct Case {
    const char* What;
    std::function<std::string()> Write;
  };
  const Case cases[] = {
      {"an image of a disc", [&] { return CreateImage(out / "copy.bin", 2); }},
      {"an audio project burnt to the image writer",
       [&] {
         engine.Call<int32_t>("SetBurnDevice", u'Z');
         engine.Call<int32_t>("SetImageFilePath", U16((out / "copy.bin").string()).c_str());
         CreateProject(0);
         AddFile(WriteSource("track.wav", wav), u"\\");
         return BurnProject();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    fs::remove_all(out);
    fs::create_directories(out / "copy.cue");
    std::ofstream(out / "copy.cue" / "inside") << "x";
    std::ofstream(out / "copy.bin") << "the person's BIN";
    EXPECT_NE(c.Write(), "");
    EXPECT_TRUE(ReadAll(out / "copy.bin") == "the person's BIN")
        << "copy.bin now holds " << fs::file_size(out / "copy.bin") << " bytes";
  }
}

}  // namespace
}  // namespace qeltest
