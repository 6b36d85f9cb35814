// Progress of a burn as the sectors are written: many small files give a
// percentage that rises with the files, counting every sector written.
#include "BurnFixture.h"

namespace qeltest {
namespace {

constexpr int32_t ptUDFDVD = 6;

// What the progress callback reported, in order, beside the file events.
struct ProgressLog {
  std::mutex Mutex;
  std::vector<std::pair<double, double>> Steps;  // bytes written, bytes in all
  std::vector<std::size_t> StepsBeforeFile;      // steps seen when each file was reported
};

class ProgressTest : public BurnFixture {
 protected:
  void RecordProgress() {
    engine.Call<int32_t>("SetProcessEventCallback",
                         +[](float, float, float, double written, double total, void* u) {
                           auto& log = *static_cast<ProgressLog*>(u);
                           std::lock_guard lock(log.Mutex);
                           log.Steps.emplace_back(written, total);
                         },
                         static_cast<void*>(&log));
    recorder.Hook = [this](const std::string& event) {
      if (!event.starts_with("file:")) return;
      std::lock_guard lock(log.Mutex);
      log.StepsBeforeFile.push_back(log.Steps.size());
    };
  }
  ProgressLog log;
};

TEST_F(ProgressTest, ManySmallFilesShowTheirProgressAsTheSectorsAreWritten) {
  const fs::path disc = root / "disc";
  for (int i = 0; i < 2000; ++i) WriteSource("many/f" + std::to_string(i) + ".txt", std::string(50 + i % 50, 'p'));
  struct Case { std::string Drives; fs::path Sectors; };
  for (const Case& test : {Case{kOneWriter, root / "media" / "E.img"},
                           Case{"[Burn Drive E]\nAddress=stdio:" + disc.string() + "\n", disc}}) {
    SCOPED_TRACE(test.Sectors.string());
    ASSERT_EQ(Start(test.Drives), 0);
    recorder.Register(engine);
    RecordProgress();
    ASSERT_EQ(CreateProject(ptUDFDVD), 0);
    ASSERT_EQ(AddDir(root / "src" / "many", u"\\"), 0);
    ASSERT_EQ(BurnProject(), "");
    std::lock_guard lock(log.Mutex);
    ASSERT_GT(log.Steps.size(), 5u);
    const double total = static_cast<double>(fs::file_size(test.Sectors));
    for (std::size_t i = 0; i < log.Steps.size(); ++i) {
      EXPECT_EQ(log.Steps[i].second, total) << "every sector counts";
      if (i > 0) {
        EXPECT_GE(log.Steps[i].first, log.Steps[i - 1].first);
      }
    }
    EXPECT_EQ(log.Steps.back().first, total);
    ASSERT_EQ(log.StepsBeforeFile.size(), 2000u);
    EXPECT_GE(log.StepsBeforeFile.front(), 1u) << "the folders and volume structures come first";
    std::size_t middle = log.StepsBeforeFile[1000];
    ASSERT_GE(middle, 1u);
    EXPECT_GE(log.Steps[middle - 1].first, total / 2) << "a file is named as its sectors are written";
    engine.Call<int32_t>("DeInitialize");
    log.Steps.clear();
    log.StepsBeforeFile.clear();
  }
}

}  // namespace
}  // namespace qeltest
