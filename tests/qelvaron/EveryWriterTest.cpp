// Several burn devices: one job writes the same session to every chosen
// writer, each read back whole by outside readers, with progress for the
// whole, a log line per writer, and a writer that fails named while the
// others finish.
#include <atomic>

#include "BurnFixture.h"

namespace qeltest {
namespace {

class EveryWriterTest : public BurnFixture {};

TEST_F(EveryWriterTest, EveryChosenWriterGetsTheSessionAndAFailingOneIsNamed) {
  const fs::path disc = root / "disc";
  ASSERT_EQ(Start("[Drive E]\nMedium=DVD+RW\n[Drive F]\nMedium=BD-RE\n[Drive G]\nProduct=Reader\nMedium=DVD-ROM\n"
                  "[Burn Drive H]\nAddress=stdio:" +
                  disc.string() + "\n"),
            0);
  recorder.Register(engine);
  recorder.RecordInfos(engine);
  ProgressSteps steps;
  RecordProgress(steps);
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'E'), 0);
  for (char16_t letter : {u'F', u'G', u'H'}) ASSERT_EQ(engine.Call<int32_t>("AddBurnDevice", letter), 0);
  SetSwitch(rec::options::VerifyAfterBurn, 1);
  ASSERT_EQ(CreateProject(ptData), 0);
  const std::string big = RandomBytes(300000, 71);
  ASSERT_EQ(AddFile(WriteSource("big.bin", big), u"\\"), 0);
  ASSERT_EQ(AddFile(WriteSource("small.txt", "small"), u"\\"), 0);
  std::string done = BurnProject();
  EXPECT_EQ(done, "G: QELVARON Reader 1.00: The disc is not writable");

  std::vector<fs::path> written = {root / "media" / "E.img", root / "media" / "F.img", disc};
  double total = 0;
  for (const fs::path& image : written) {
    SCOPED_TRACE(image.string());
    // Each medium is written at any address: the session starts at sector 32, its head is copied to 0 after.
    total += static_cast<double>(fs::file_size(image)) - 32 * 2048;
    EXPECT_TRUE(CommandOutput("isoinfo -R -x /big.bin -i " + image.string()) == big) << "read back whole";
    EXPECT_EQ(CommandOutput("7z x -so " + image.string() + " small.txt"), "small");
  }
  {
    std::lock_guard lock(steps.Mutex);
    ASSERT_FALSE(steps.Seen.empty());
    for (std::size_t i = 0; i < steps.Seen.size(); ++i) {
      EXPECT_EQ(steps.Seen[i].second, total) << "progress for the whole job";
      if (i > 0) {
        EXPECT_GE(steps.Seen[i].first, steps.Seen[i - 1].first);
      }
    }
    EXPECT_EQ(steps.Seen.back().first, total);
  }
  std::lock_guard lock(recorder.Mutex);
  const std::vector<std::string>& infos = recorder.Infos;
  for (const char* line :
       {"Writing to E: QELVARON Virtual Writer 1.00", "E: QELVARON Virtual Writer 1.00: written",
        "F: QELVARON Virtual Writer 1.00: written", "G: QELVARON Reader 1.00: The disc is not writable"})
    EXPECT_NE(std::find(infos.begin(), infos.end(), line), infos.end()) << line;
  EXPECT_EQ(
      std::count_if(infos.begin(), infos.end(),
                    [](const std::string& info) { return info.starts_with("H: ") && info.ends_with(": written"); }),
      1);
  EXPECT_EQ(std::count(recorder.Events.begin(), recorder.Events.end(), "verifydone:0"), 3);
}

// Writers whose media start a session at the same sector share the layout made
// by Prepare: Burn lays out nothing more (the arrangement of the files is not
// asked again) and each writer still gets the whole UDF and ISO session.
TEST_F(EveryWriterTest, OneLayoutServesEveryWriterWhoseMediumStartsAlike) {
  const fs::path disc = root / "disc";
  ASSERT_EQ(
      Start("[Drive E]\nMedium=DVD+RW\n[Drive F]\nMedium=BD-RE\n[Burn Drive G]\nAddress=stdio:" + disc.string() + "\n"),
      0);
  recorder.Register(engine);
  std::atomic<int> comparisons{0};
  CountArrangementComparisons(comparisons);
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'E'), 0);
  for (char16_t letter : {u'F', u'G'}) ASSERT_EQ(engine.Call<int32_t>("AddBurnDevice", letter), 0);
  SetSwitch(rec::options::VerifyAfterBurn, 1);
  ASSERT_EQ(CreateProject(ptUDFDVD), 0);
  std::vector<std::string> contents;
  for (int i = 0; i < 8; ++i) {
    contents.push_back(RandomBytes(20000 + 7000 * i, 80 + i));
    ASSERT_EQ(AddFile(WriteSource("f" + std::to_string(i) + ".bin", contents.back()), u"\\"), 0);
  }
  ASSERT_EQ(engine.Call<int32_t>("Prepare"), 0);
  const int laidOut = comparisons.load();
  ASSERT_GT(laidOut, 0);
  ASSERT_EQ(StartJob("Burn"), 0);
  EXPECT_EQ(comparisons.load(), laidOut) << "Burn lays out no image of its own";
  ASSERT_TRUE(recorder.WaitDone());
  EXPECT_EQ(DoneText("burndone:"), "");
  for (const fs::path& image : {root / "media" / "E.img", root / "media" / "F.img", disc}) {
    SCOPED_TRACE(image.string());
    for (int i = 0; i < 8; ++i) {
      const std::string name = "f" + std::to_string(i) + ".bin";
      EXPECT_TRUE(CommandOutput("7z x -tudf -so " + image.string() + " " + name) == contents[i]) << name;
      EXPECT_TRUE(CommandOutput("isoinfo -R -x /" + name + " -i " + image.string()) == contents[i]) << name;
    }
  }
  std::lock_guard lock(recorder.Mutex);
  EXPECT_EQ(std::count(recorder.Events.begin(), recorder.Events.end(), "verifydone:0"), 3);
}

// A writer chosen after Prepare whose medium starts the session elsewhere (it holds one already)
// is laid out at Burn from a look Burn takes itself: both discs get the project's files whole.
TEST_F(EveryWriterTest, AWriterChosenAfterPrepareIsLaidOutFromBurnsOwnLook) {
  ASSERT_EQ(Start("[Drive E]\nMedium=DVD+RW\nStatus=blank\n[Drive F]\nMedium=DVD+RW\nStatus=blank\n"), 0);
  recorder.Register(engine);
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'F'), 0);
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("first.txt", "first"), u"\\"), 0);
  ASSERT_EQ(BurnProject(), "");
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'E'), 0);
  ASSERT_EQ(CreateProject(ptData), 0);
  const std::string big = RandomBytes(300000, 72);
  ASSERT_EQ(AddFile(WriteSource("big.bin", big), u"\\"), 0);
  ASSERT_EQ(AddFile(WriteSource("small.txt", "small"), u"\\"), 0);
  ASSERT_EQ(engine.Call<int32_t>("Prepare"), 0);
  ASSERT_EQ(engine.Call<int32_t>("AddBurnDevice", u'F'), 0);
  ASSERT_EQ(StartJob("Burn"), 0);
  ASSERT_TRUE(recorder.WaitDone());
  EXPECT_EQ(DoneText("burndone:"), "");
  for (const char* medium : {"E.img", "F.img"}) {
    SCOPED_TRACE(medium);
    const std::string image = (root / "media" / medium).string();
    EXPECT_TRUE(CommandOutput("isoinfo -R -x /big.bin -i " + image) == big) << "read back whole";
    EXPECT_EQ(CommandOutput("isoinfo -R -x /small.txt -i " + image), "small");
  }
}

}  // namespace
}  // namespace qeltest
