// Progress of a burn as the sectors are written: many small files give a
// percentage that rises with the files, counting every sector written.
#include "BurnFixture.h"

namespace qeltest {
namespace {

constexpr int32_t ptUDFDVD = 6;

class ProgressTest : public BurnFixture {
 protected:
  // Progress steps, and for each file event the number of steps seen before it.
  void RecordProgressBesideFiles() {
    RecordProgress(steps);
    recorder.Hook = [this](const std::string& event) {
      if (!event.starts_with("file:")) return;
      std::lock_guard lock(steps.Mutex);
      stepsBeforeFile.push_back(steps.Seen.size());
    };
  }
  ProgressSteps steps;
  std::vector<std::size_t> stepsBeforeFile;
};

TEST_F(ProgressTest, ManySmallFilesShowTheirProgressAsTheSectorsAreWritten) {
  const fs::path disc = root / "disc";
  for (int i = 0; i < 2000; ++i) WriteSource("many/f" + std::to_string(i) + ".txt", std::string(50 + i % 50, 'p'));
  struct Case { std::string Drives; fs::path Sectors; };
  for (const Case& test : {Case{kOneWriter, root / "media" / "E.img"}, Case{PseudoDrive(disc), disc}}) {
    SCOPED_TRACE(test.Sectors.string());
    ASSERT_EQ(Start(test.Drives), 0);
    recorder.Register(engine);
    RecordProgressBesideFiles();
    ASSERT_EQ(CreateProject(ptUDFDVD), 0);
    ASSERT_EQ(AddDir(root / "src" / "many", u"\\"), 0);
    ASSERT_EQ(BurnProject(), "");
    std::lock_guard lock(steps.Mutex);
    // A pseudo-drive reports as often as its writer is polled, so how many steps a burn this
    // small gets depends on the machine; a few always come.
    ASSERT_GE(steps.Seen.size(), 3u) << "progress comes in steps as the sectors are written";
    const double total = static_cast<double>(fs::file_size(test.Sectors));
    for (std::size_t i = 0; i < steps.Seen.size(); ++i) {
      EXPECT_EQ(steps.Seen[i].second, total) << "every sector counts";
      if (i > 0) {
        EXPECT_GE(steps.Seen[i].first, steps.Seen[i - 1].first);
      }
    }
    EXPECT_EQ(steps.Seen.back().first, total);
    ASSERT_EQ(stepsBeforeFile.size(), 2000u);
    EXPECT_GE(stepsBeforeFile.front(), 1u) << "the folders and volume structures come first";
    std::size_t middle = stepsBeforeFile[1000];
    ASSERT_GE(middle, 1u);
    EXPECT_GE(steps.Seen[middle - 1].first, total / 2) << "a file is named as its sectors are written";
    engine.Call<int32_t>("DeInitialize");
    steps.Seen.clear();
    stepsBeforeFile.clear();
  }
}

}  // namespace
}  // namespace qeltest
