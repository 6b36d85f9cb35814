// Progress of a burn as the sectors are written: many small files give a
// percentage that rises with the files, counting every sector written, and each
// file is named as the written count reaches its sectors.
#include <algorithm>
#include <map>
#include <sstream>

#include "BurnFixture.h"

namespace qeltest {
namespace {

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
  struct Case {
    std::string Drives;
    fs::path Sectors;
  };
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

// Falling names first: the reverse of the tree's own order.
int32_t FallingNamesFirst(const uint8_t* first, const uint8_t* second, void*) {
  return rec::GetText(first, rec::file_entry::FileName) > rec::GetText(second, rec::file_entry::FileName) ? -1 : 1;
}

// Files arranged by the caller's comparison lie on the disc in that order, each
// with its own data, and are named in that order as they are written.
TEST_F(ProgressTest, ArrangedFilesLieInTheCallersOrderEachWithItsOwnData) {
  std::map<std::string, std::string> contents;
  for (int i = 0; i < 12; ++i) {
    std::string name = "f" + std::to_string(i) + ".txt";
    contents[name] = std::string(100 + i * 1500, static_cast<char>('a' + i));
    WriteSource("arranged/" + name, contents[name]);
  }
  const fs::path sectors = root / "media" / "E.img";
  for (int32_t type : {ptData, ptUDFDVD}) {
    SCOPED_TRACE(type);
    fs::remove_all(root / "media");
    ASSERT_EQ(Start(kOneWriter), 0);
    recorder.Register(engine);
    RecordProgressBesideFiles();
    engine.Call<int32_t>("SetCompareFilesForArrangementEventCallback", &FallingNamesFirst, static_cast<void*>(nullptr));
    ASSERT_EQ(CreateProject(type), 0);
    ASSERT_EQ(AddDir(root / "src" / "arranged", u"\\"), 0);
    ASSERT_EQ(BurnProject(), "");
    std::vector<std::pair<double, std::string>> onDisc;
    for (const auto& [name, first] : FirstBytes(sectors)) onDisc.push_back({first, name});
    std::sort(onDisc.begin(), onDisc.end());
    std::vector<std::string> discOrder, named;
    for (const auto& [first, name] : onDisc) discOrder.push_back(name);
    for (const FileEvent& file : files) named.push_back(file.Name);
    std::vector<std::string> falling;
    for (const auto& [name, data] : contents) falling.push_back(name);
    std::sort(falling.rbegin(), falling.rend());
    EXPECT_EQ(discOrder, falling);
    EXPECT_EQ(named, falling);
    for (const auto& [name, data] : contents)
      EXPECT_EQ(CommandOutput("isoinfo -J -i '" + sectors.string() + "' -x '/" + name + "'"), data) << name;
    engine.Call<int32_t>("DeInitialize");
    steps.Seen.clear();
    files.clear();
  }
}

}  // namespace
}  // namespace qeltest
