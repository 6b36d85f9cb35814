// An image job whose file cannot be written, on a full disk or in a read-only folder, ends with a
// box naming the file and the cause.
#include <sys/mount.h>

#include <chrono>
#include <fstream>

#include "JobFixture.h"
#include "TwoWriters.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/dialogs/FileDialogs.h"

namespace e2e {
namespace image_target {
namespace {

using ImageTarget = JobTest;

struct TTargetCase {
  const char* Name;
  const char* MountOptions;  // of the private file system the image goes to
  const char* Cause;
};

const TTargetCase kTargets[] = {
    {"a full disk", "size=1m", "the disk is full"},
    {"a read-only disk", "ro,size=1m", "the disk is read-only"},
};

TEST_F(ImageTarget, AnImageThatCannotBeWrittenNamesItsFileAndTheCause) {
  {  // a disc larger than the target's room
    std::ofstream big(WriteSource("first/big.bin"), std::ios::binary);
    big << std::string(3 << 20, 'b');
  }
  WriteRegistryString(u"path", U16(Root / "src"));
  StartShown();
  Choose(u"lbtnData", u"VadMetroTile1", 1);
  BurnFromTree({"first"});
  for (const TTargetCase& target : kTargets) {
    SCOPED_TRACE(target.Name);
    const fs::path folder = Root / "target";
    fs::create_directories(folder);
    if (mount("tmpfs", folder.c_str(), "tmpfs", 0, target.MountOptions) != 0)
      GTEST_SKIP() << "a private file system cannot be mounted here";
    const TScopeExit unmount([&folder] { umount(folder.c_str()); });
    const fs::path image = folder / "disc.iso";
    AnswerFileDialog(*Main->SaveDialogISO, image.string());
    BoxButtons.push_back("Yes");  // the tree may go
    Choose(u"lbtnTools", u"VadMetroTile16", 1);
    ASSERT_NE(Job(), nullptr);
    const size_t boxesBefore = Boxes.size();
    InputClick(*Job()->btnBurn, TPoint(20, 20));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((Boxes.size() == boxesBefore || Main->Burning()) && std::chrono::steady_clock::now() < deadline)
      PumpTimers();
    ASSERT_GT(Boxes.size(), boxesBefore);
    EXPECT_NE(Boxes.back().find(image.string()), std::string::npos) << Boxes.back();
    EXPECT_NE(Boxes.back().find(target.Cause), std::string::npos) << Boxes.back();
    EXPECT_FALSE(fs::exists(image));
    CloseJobWindow();
  }
}

// A blank disc has nothing to image: the box names it, not the file it leaves untouched.
TEST_F(ImageTarget, AnImageOfABlankDiscNamesTheBlankDisc) {
  StartShown("en", TwoWriters({"Virtual Writer", "Medium=DVD+RW"}, {"Second Writer", "Medium=CD-R"}));
  const fs::path image = Root / "disc.iso";
  AnswerFileDialog(*Main->SaveDialogISO, image.string());
  Choose(u"lbtnTools", u"VadMetroTile16", 0);
  ASSERT_NE(Job(), nullptr);
  const size_t boxesBefore = Boxes.size();
  InputClick(*Job()->btnBurn, TPoint(20, 20));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while ((Boxes.size() == boxesBefore || Main->Burning()) && std::chrono::steady_clock::now() < deadline) PumpTimers();
  ASSERT_GT(Boxes.size(), boxesBefore);
  EXPECT_TRUE(Boxes.back().starts_with("The disc to make the image of is blank, there is nothing to read: "))
      << Boxes.back();
  EXPECT_NE(Boxes.back().find("E:"), std::string::npos) << Boxes.back();
  EXPECT_EQ(Boxes.back().find(image.string()), std::string::npos) << Boxes.back();
  EXPECT_FALSE(fs::exists(image));
  CloseJobWindow();
}

}  // namespace
}  // namespace image_target
}  // namespace e2e
