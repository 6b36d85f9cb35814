// Files another user made beforehand in a media folder others may write in (a drive shared by the
// users of one PC): the engine writes a medium's state and sectors into files of its own, never
// into one another user planted, so that the medium stays the person's.
#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace planted_medium_file_test
}  // namespace qeltest
