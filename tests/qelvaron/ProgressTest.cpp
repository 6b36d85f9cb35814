// Progress of a burn as the sectors are written: many small files give a
// percentage that rises with the files, counting every sector written, and each
// file is named as the written count reaches its sectors.
#include <map>
#include <sstream>

#include "BurnFixture.h"

namespace qeltest {
namespace {

constexpr int32_t ptUDFDVD = 6;

class ProgressTest : public BurnFixture {
 protected:
  // Progress steps, and for each file event its name and the number of steps seen before it.
  void RecordProgressBesideFiles() {
    RecordProgress(steps);
    recorder.Hook = [this](const std::string& event) {
      if (!event.starts_with("file:")) return;
      std::lock_guard lock(steps.Mutex);
      files.push_back({event.substr(event.find_last_of('\\') + 1), steps.Seen.size()});
    };
  }
  // Where each file's first sector lies in the sector file, in bytes, as isoinfo lists them.
  static std::map<std::string, double> FirstBytes(const fs::path& sectors) {
    std::map<std::string, double> first;
    std::istringstream listing(CommandOutput("isoinfo -J -l -i '" + sectors.string() + "'"));
    for (std::string line; std::getline(listing, line);) {
      std::size_t open = line.find('['), close = line.find(']');
      if (open == std::string::npos || close == std::string::npos || line.starts_with("d")) continue;
      std::string name = line.substr(close + 3);
      name.erase(name.find_last_not_of(' ') + 1);
      first[name] = std::stod(line.substr(open + 1)) * 2048;
    }
    return first;
  }
  struct FileEvent {
    std::string Name;
    std::size_t StepsBefore;
  };
  ProgressSteps steps;
  std::vector<FileEvent> files;
};

// Whatever the threads' timing, a file is named once the written count passed
// its first sector: the last step before its name stood at or before that
// sector, the first step after it beyond it.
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
    ASSERT_FALSE(steps.Seen.empty());
    const double total = static_cast<double>(fs::file_size(test.Sectors));
    for (std::size_t i = 0; i < steps.Seen.size(); ++i) {
      EXPECT_EQ(steps.Seen[i].second, total) << "every sector counts";
      if (i > 0) {
        EXPECT_GE(steps.Seen[i].first, steps.Seen[i - 1].first);
      }
    }
    EXPECT_EQ(steps.Seen.back().first, total);
    const std::map<std::string, double> firstBytes = FirstBytes(test.Sectors);
    ASSERT_EQ(firstBytes.size(), 2000u);
    ASSERT_EQ(files.size(), 2000u);
    for (const FileEvent& file : files) {
      SCOPED_TRACE(file.Name);
      ASSERT_EQ(firstBytes.count(file.Name), 1u);
      const double first = firstBytes.at(file.Name);
      ASSERT_LT(file.StepsBefore, steps.Seen.size()) << "a step follows every file";
      EXPECT_GT(steps.Seen[file.StepsBefore].first, first) << "named once its first sector is written";
      if (file.StepsBefore > 0) {
        EXPECT_LE(steps.Seen[file.StepsBefore - 1].first, first) << "and not before";
      }
    }
    engine.Call<int32_t>("DeInitialize");
    steps.Seen.clear();
    files.clear();
  }
}

}  // namespace
}  // namespace qeltest
