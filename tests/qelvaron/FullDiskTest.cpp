// A session or image written onto a disk that fills up fails with a text that
// names the file being written and that the disk is full, and leaves nothing behind.
#include <sched.h>
#include <sys/mount.h>

#include <chrono>
#include <functional>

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

class FullDiskTest : public BurnFixture {
 protected:
  std::string BurnBigFile() {
    CreateProject(ptData);
    AddFile(WriteSource("big.bin", RandomBytes(3 << 20, 11)), u"\\");
    return BurnProject();
  }
};

TEST_F(FullDiskTest, AWriteOntoAFullDiskNamesTheFileAndThatTheDiskIsFull) {
  struct Target {
    const char* Name;
    const char* Disk;     // the folder that fills up
    const char* Written;  // the file written there
    bool DiscFirst;       // the job images a disc burnt before
    std::function<std::string(const fs::path&)> Job;
  };
  const Target targets[] = {
      {"a virtual drive's medium", "media", "E.img", false,
       [this](const fs::path&) {
         engine.Call<int32_t>("SetBurnDevice", u'E');
         return BurnBigFile();
       }},
      {"an image file", "small", "out.iso", false,
       [this](const fs::path& written) {
         engine.Call<int32_t>("SetBurnDevice", u'Z');
         engine.Call<int32_t>("SetImageFilePath", U16(written.string()).c_str());
         return BurnBigFile();
       }},
      {"an image of a disc", "small", "copy.iso", true,
       [this](const fs::path& written) {
         engine.Call<int32_t>("SetReadDevice", u'E');
         return CreateImage(written, 1);
       }},
  };
  for (const Target& target : targets) {
    SCOPED_TRACE(target.Name);
    const fs::path disk = root / target.Disk, written = disk / target.Written, done = root / "done.txt";
    fs::create_directories(disk);
    if (target.DiscFirst) {
      ASSERT_EQ(Start(kOneWriter), 0);
      recorder.Register(engine);
      ASSERT_EQ(BurnBigFile(), "");
      engine.Call<int32_t>("DeInitialize");
    }
    pid_t child = fork();
    if (child == 0) {
      if (!MountSmallDisk(disk)) _exit(kNoMountNamespace);
      if (Start(kOneWriter, true) != 0) _exit(100);
      recorder.Register(engine);
      std::ofstream(done) << target.Job(written) << '\n'
                          << fs::exists(written) << fs::exists(written.string() + ".partial");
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
    EXPECT_EQ(left, "00") << "neither the blank medium's sector file nor an image is left behind";
  }
}

}  // namespace
}  // namespace qeltest
