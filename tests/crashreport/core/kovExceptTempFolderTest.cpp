// The library's temporary folder is the user's own: a folder planted where
// it would lie (a link, one open to everyone, one of another user) is never
// used, and the folder taken instead admits no one else.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "crashreport/core/kovExceptCore.h"
#include "platform/rtl/Unicode.h"

namespace {

namespace fs = std::filesystem;

class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FRoot = testing::TempDir() + "kovtempfolder" + std::to_string(getpid());
    fs::remove_all(FRoot);
    fs::create_directories(FRoot + "/tmp");
    fs::create_directories(FRoot + "/elsewhere");
    SaveVariable("TMPDIR");
    SaveVariable("XDG_RUNTIME_DIR");
    setenv("TMPDIR", (FRoot + "/tmp").c_str(), 1);
    unsetenv("XDG_RUNTIME_DIR");
  }
  void TearDown() override {
    for (const auto& [name, value] : FSaved)
      value.empty() ? unsetenv(name.c_str()) : setenv(name.c_str(), value.c_str(), 1);
    fs::remove_all(FRoot);
  }
  void SaveVariable(const std::string& name) {
    const char* value = getenv(name.c_str());
    FSaved.emplace_back(name, value ? value : "");
  }
  // The folder the library uses now.
  static std::string Chosen() { return StringToUtf8(LibraryTempFolder()); }
  std::string SteadyName() const {
    return FRoot + "/tmp/" + fs::path(fs::read_symlink("/proc/self/exe")).stem().string() + ".kovExcept-" +
           std::to_string(geteuid());
  }
  static void ExpectPrivate(const std::string& folder) {
    struct stat info {};
    ASSERT_EQ(lstat(folder.c_str(), &info), 0) << folder;
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_uid, geteuid());
    EXPECT_EQ(info.st_mode & 0777, 0700u);
  }

  std::string FRoot;
  std::vector<std::pair<std::string, std::string>> FSaved;
};

struct TPlantedCase {
  const char* what;
  std::function<bool(const std::string& path, const std::string& elsewhere)> plant;
};

}  // namespace

TEST_F(TempFolderTest, APlantedFolderIsRefusedAndAPrivateOneUsed) {
  const TPlantedCase cases[] = {
      {"a link to another folder",
       [](const std::string& path, const std::string& elsewhere) {
         return symlink(elsewhere.c_str(), path.c_str()) == 0;
       }},
      {"a folder open to everyone",
       [](const std::string& path, const std::string&) {
         return mkdir(path.c_str(), 0777) == 0 && chmod(path.c_str(), 0777) == 0;
       }},
      {"a folder of another user",
       [](const std::string& path, const std::string&) {
         return geteuid() == 0 && mkdir(path.c_str(), 0700) == 0 && chown(path.c_str(), 65534, 65534) == 0;
       }},
  };
  for (const TPlantedCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string planted = SteadyName(), elsewhere = FRoot + "/elsewhere";
    fs::remove_all(planted);
    if (!c.plant(planted, elsewhere)) continue;  // another user's folder needs root to plant
    std::ofstream(elsewhere + "/keep.txt") << "not the library's";
    const std::string folder = Chosen();
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(fs::path(folder).parent_path(), fs::path(planted));
    EXPECT_TRUE(folder.starts_with(FRoot + "/tmp/"));
    ExpectPrivate(folder);
    EmptyLibraryTempFolder();
    EXPECT_TRUE(fs::exists(elsewhere + "/keep.txt"));
    fs::remove_all(folder);
    fs::remove(planted);
  }
}

TEST_F(TempFolderTest, TheFolderLiesInTheUsersPrivateRuntimeFolderWhenThereIsOne) {
  const std::string runtime = FRoot + "/runtime";
  mkdir(runtime.c_str(), 0700);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  std::string folder = Chosen();
  EXPECT_TRUE(folder.starts_with(runtime + "/")) << folder;
  ExpectPrivate(folder);
  fs::remove_all(folder);
  // A runtime folder others may enter is not the user's own.
  chmod(runtime.c_str(), 0777);
  folder = Chosen();
  EXPECT_EQ(folder.rfind(runtime, 0), std::string::npos) << folder;
  ExpectPrivate(folder);
  fs::remove_all(folder);
}

// What an earlier run left a day ago goes; a report handed to the desktop's mail program an hour
// ago, which it may read only when the person sends the mail, stays.
TEST_F(TempFolderTest, StartUpEmptiesTheUsersFolderButFollowsNoLinkInIt) {
  const std::string folder = Chosen();
  ASSERT_FALSE(folder.empty());
  const std::string outside = FRoot + "/elsewhere/kept.txt";
  std::ofstream(outside) << "kept";
  const auto aged = [](const std::string& path, std::chrono::hours age) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - age);
  };
  std::ofstream(folder + "old.txt") << "left by an earlier run";
  aged(folder + "old.txt", std::chrono::hours(25));
  std::ofstream(folder + "bugreport.kbr") << "attached to a mail not sent yet";
  aged(folder + "bugreport.kbr", std::chrono::hours(1));
  ASSERT_EQ(symlink((FRoot + "/elsewhere").c_str(), (folder + "link").c_str()), 0);
  EmptyLibraryTempFolder();
  EXPECT_FALSE(fs::exists(folder + "old.txt"));
  EXPECT_TRUE(fs::exists(folder + "bugreport.kbr"));
  EXPECT_FALSE(fs::is_symlink(folder + "link"));
  EXPECT_TRUE(fs::exists(outside));
  fs::remove_all(folder);
}
