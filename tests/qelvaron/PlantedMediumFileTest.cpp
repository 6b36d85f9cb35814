// Files another user made beforehand in a media folder others may write in (a drive shared by the
// users of one PC): the engine writes a medium's state and sectors into files of its own, never
// into one another user planted, so that the medium stays the person's.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "BurnFixture.h"

namespace qeltest {
namespace planted_medium_file_test {

using PlantedMediumFileTest = BurnFixture;

// Another user (uid 65534) made the state file's temporary, or the blank medium's sector file,
// writable by all; the person burns a disc onto the drive: the medium's state file and sector file
// are then the person's, and the planted file's owner cannot change what the disc holds.
TEST_F(PlantedMediumFileTest, AFilePlantedBesideAMediumIsNeverTheMediumsOwn) {
  const char* const planted[] = {"E.medium.tmp", "E.img"};
  for (const std::string name : planted) {
    SCOPED_TRACE(name);
    ASSERT_EQ(Start(kOneWriter), 0);
    recorder.Register(engine);
    ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'E'), 0);
    Medium(-1);  // the drive's first medium is made
    const fs::path file = root / "media" / name;
    std::ofstream(file) << "planted";
    if (::chown(file.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "another user's file cannot be made here";
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    CreateProject(ptData);
    AddFile(WriteSource("disc.bin", RandomBytes(64 << 10, 91)), u"\\");
    ASSERT_EQ(BurnProject(), "");
    std::string owners;
    for (const char* own : {"E.medium", "E.img"}) {
      struct stat status {};
      ASSERT_EQ(::stat((root / "media" / own).c_str(), &status), 0) << own;
      owners += std::string(own) + " " + (status.st_uid == ::geteuid() ? "the person's" : "another user's") + "; ";
    }
    EXPECT_EQ(owners, "E.medium the person's; E.img the person's; ");
    engine.Call<int32_t>("DeInitialize");
    fs::remove_all(root / "media");
    fs::remove_all(root / "src");
  }
}

// A link another user planted at a drive's lock file, pointing where that user wants a file of the
// person's made (a file the person could write, or one not there yet): the person burns a disc onto
// the drive, and the link's target is neither made nor opened; the drive gets a lock file of its own.
TEST_F(PlantedMediumFileTest, ALinkPlantedAtADrivesLockFileIsNotFollowed) {
  const fs::path victim = root / "victim.txt", lock = root / "media" / "E.lock";
  fs::create_symlink(victim, lock);
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'E'), 0);
  CreateProject(ptData);
  AddFile(WriteSource("disc.bin", RandomBytes(64 << 10, 92)), u"\\");
  EXPECT_EQ(BurnProject(), "");
  EXPECT_FALSE(fs::exists(victim)) << "the link's target was made";
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(lock))) << "the lock file is not the drive's own";
}

// The person's files creation mask keeps files private (077), for the group (027), or writable by
// the group of a shared media folder (002): a drive's first medium's state file gets the mode every
// other file the person makes there gets.
TEST_F(PlantedMediumFileTest, ADrivesFirstStateFileGetsTheModeThePersonsCreationMaskGives) {
  const mode_t masks[] = {077, 027, 002};
  for (const mode_t mask : masks) {
    char expected[8];
    std::snprintf(expected, sizeof expected, "%03o", static_cast<unsigned>(0666 & ~mask));
    SCOPED_TRACE(std::string("mode ") + expected);
    fs::remove(root / "media" / "E.medium");
    std::optional<std::string> told = InChild([&]() -> std::string {
      ::umask(mask);
      if (Start(kOneWriter) != 0) return "not started";
      engine.Call<int32_t>("SetBurnDevice", u'E');
      Medium(-1);  // the drive's first medium is made
      struct stat status {};
      if (::stat((root / "media" / "E.medium").c_str(), &status) != 0) return "no state file";
      char mode[8];
      std::snprintf(mode, sizeof mode, "%03o", static_cast<unsigned>(status.st_mode & 0777));
      return mode;
    });
    ASSERT_TRUE(told) << "the child failed";
    EXPECT_EQ(*told, expected);
  }
}

}  // namespace planted_medium_file_test
}  // namespace qeltest
