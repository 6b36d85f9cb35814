// A session written onto a disk that fills up fails with a text that names the
// file being written and that the disk is full, and leaves nothing behind.
#include <sched.h>
#include <sys/mount.h>

#include <chrono>

#include "BurnFixture.h"
#include "tests/support/ChildWait.h"

namespace qeltest {
namespace {

constexpr int kNoMountNamespace = 77;

// Makes the folder, for this process alone, a file system of 1 MiB.
bool MountSmallDisk(const fs::path& folder) {
  return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=1m") == 0;
}

class FullDiskTest : public BurnFixture {};

TEST_F(FullDiskTest, AWriteOntoAFullDiskNamesTheFileAndThatTheDiskIsFull) {
  struct Target {
    const char* Name;
    bool ImageFile;
    const char* Written;  // below the small disk
  };
  const Target targets[] = {{"a virtual drive's medium", false, "E.img"}, {"an image file", true, "out.iso"}};
  for (const Target& target : targets) {
    SCOPED_TRACE(target.Name);
    const fs::path disk = root / "media", written = disk / target.Written, done = root / "done.txt";
    pid_t child = fork();
    if (child == 0) {
      if (!MountSmallDisk(disk)) _exit(kNoMountNamespace);
      if (Start(kOneWriter, target.ImageFile) != 0) _exit(100);
      recorder.Register(engine);
      if (target.ImageFile) {
        engine.Call<int32_t>("SetBurnDevice", u'Z');
        engine.Call<int32_t>("SetImageFilePath", U16(written.string()).c_str());
      }
      CreateProject(ptData);
      AddFile(WriteSource("big.bin", RandomBytes(3 << 20, 11)), u"\\");
      std::ofstream(done) << BurnProject() << '\n' << fs::exists(written) << fs::exists(disk / "out.iso.partial");
      _exit(0);
    }
    const int status = test_support::WaitWithLimit(child, std::chrono::seconds(120));
    if (status == kNoMountNamespace) GTEST_SKIP() << "a file system of one's own cannot be mounted here";
    ASSERT_EQ(status, 0);
    std::istringstream lines(test_support::FileText(done.string()));
    std::string text, left;
    std::getline(lines, text);
    std::getline(lines, left);
    EXPECT_EQ(text, "Read or write error: " + written.string() + ": the disk is full");
    EXPECT_EQ(left, "00") << "neither the blank medium's sector file nor the image is left behind";
  }
}

}  // namespace
}  // namespace qeltest
