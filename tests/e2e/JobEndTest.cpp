// What a job window tells at the end of a job: a failure of any job, an erase's too, comes as a
// box with its error, and an image job's names its file.
#include <chrono>
#include <cstdlib>

#include "JobFixture.h"
#include "TwoWriters.h"
#include "WriterChooser.h"
#include "controls/VadMetroTile.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/dialogs/FileDialogs.h"

namespace e2e {
namespace job_end {
namespace {

using JobEnd = JobTest;

TEST_F(JobEnd, AnEraseAWriterRefusedEndsWithABoxNamingIt) {
  StartShown("en", kWriteOnceAndRewritable);
  TWriterChoice writers{{true, true}, true, String(), {}};
  AnswerWriterChooser(writers);
  Choose(u"lbtnCopy", u"VadMetroTile14", kBothWriters);
  ASSERT_NE(Job(), nullptr);
  BoxButtons.push_back("Yes");  // the fast erase
  RunJob();
  ASSERT_FALSE(Boxes.empty());
  EXPECT_TRUE(Boxes.back().starts_with("Errors: E: ")) << Boxes.back();
  EXPECT_EQ(Boxes.back().find("F: "), std::string::npos) << "the rewritable disc was erased";
  EXPECT_EQ(Utf8(Job()->Caption()), "Tresilo Kestrune") << "no progress stays in the title";
  EXPECT_FALSE(Main->Burning());
  CloseJobWindow();
}

// A second BIN start the engine refuses (the disc is written now) shows none of the first
// burn's progress in the title.
TEST_F(JobEnd, ARefusedSecondBinStartShowsNoEarlierProgress) {
  std::string sectors;
  for (int sector = 0; sector < 300; ++sector) sectors += std::string(2048, static_cast<char>('A' + sector % 26));
  const fs::path bin = WriteSource("in.bin", sectors);
  StartShown("en", TwoWriters({"Virtual Writer", "Medium=CD-R"}, {"Second Writer", "Medium=CD-R"}));
  AnswerFileDialog(*Main->OpenDialogBIN, bin.string());
  Choose(u"lbtnTools", u"VadMetroTile20", 0);
  ASSERT_NE(Job(), nullptr);
  RunJob();
  ASSERT_NE(Utf8(Job()->Caption()), "Tresilo Kestrune") << "the burn shows its progress";
  const size_t boxesBefore = Boxes.size();
  InputClick(*Job()->btnBurn, TPoint(20, 20));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (Boxes.size() == boxesBefore && std::chrono::steady_clock::now() < deadline) PumpTimers();
  ASSERT_GT(Boxes.size(), boxesBefore) << "the second start was refused";
  EXPECT_FALSE(Main->Burning());
  EXPECT_EQ(Utf8(Job()->Caption()), "Tresilo Kestrune") << "no earlier progress stays in the title";
  CloseJobWindow();
}

// An image job whose file cannot be written (its folder is locked, even for root) names the
// file beside the engine's words for the cause.
TEST_F(JobEnd, AnImageThatCannotBeWrittenNamesItsFile) {
  WriteSource("first/one.txt", "one\n");
  WriteRegistryString(u"path", U16(Root / "src"));
  StartShown();
  Choose(u"lbtnData", u"VadMetroTile1", 1);
  BurnFromTree({"first"});
  const fs::path locked = Root / "locked";
  fs::create_directories(locked);
  if (std::system(("chattr +i '" + locked.string() + "' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "the file system cannot lock a folder";
  const TScopeExit unlock([&locked] { std::system(("chattr -i '" + locked.string() + "'").c_str()); });
  const fs::path image = locked / "disc.iso";
  AnswerFileDialog(*Main->SaveDialogISO, image.string());
  BoxButtons.push_back("Yes");  // the tree may go
  Choose(u"lbtnTools", u"VadMetroTile16", 1);
  ASSERT_NE(Job(), nullptr);
  const size_t boxesBefore = Boxes.size();
  InputClick(*Job()->btnBurn, TPoint(20, 20));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while ((Boxes.size() == boxesBefore || Main->Burning()) && std::chrono::steady_clock::now() < deadline) PumpTimers();
  ASSERT_GT(Boxes.size(), boxesBefore);
  EXPECT_TRUE(Boxes.back().ends_with("\r\n" + image.string())) << Boxes.back();
  EXPECT_FALSE(fs::exists(image));
  CloseJobWindow();
}

}  // namespace
}  // namespace job_end
}  // namespace e2e
