// A BIN burn cut (Abort, Yes) while its start restarts the engine with the image device: nothing
// is burnt, and a second Start then burns the image to the writer chosen, as a start that was
// never cut does.
#include <chrono>
#include <fstream>

#include "JobFixture.h"
#include "controls/VadMetroTile.h"
#include "platform/classes/StringLists.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/dialogs/FileDialogs.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/StdCtrls.h"

namespace e2e {
namespace bin_cut {
namespace {

// A file that cannot be opened gives an empty string, so the check that nothing was burnt holds
// for a missing sector file as well as for an empty one.
std::string FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct BinCutCase {
  const char* Name;
  const char* Drives;
  int Drive;  // the chooser's drive box entry
  bool Cut;   // false: the control, no abort
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages.
void PrintTo(const BinCutCase& c, std::ostream* out) { *out << c.Name; }

class BinStartCut : public JobTest, public ::testing::WithParamInterface<BinCutCase> {};

TEST_P(BinStartCut, ABinStartCutWhileTheEngineRestartsBurnsNothingAndTheNextStartBurns) {
  std::string sectors;
  // Each sector is filled with one letter that repeats every 26 sectors: sector 0 holds A, sector
  // 27 holds B. The whole image is 300 * 2048 = 614400 bytes.
  for (int sector = 0; sector < 300; ++sector) sectors += std::string(2048, static_cast<char>('A' + sector % 26));
  const fs::path bin = WriteSource("in.bin", sectors);
  StartShown("en", GetParam().Drives);
  AnswerFileDialog(*Main->OpenDialogBIN, bin.string());
  Choose(u"lbtnTools", u"VadMetroTile20", GetParam().Drive);
  ASSERT_NE(Job(), nullptr);
  const std::vector<std::string> writersBefore = {Utf8(Main->cmbDrives->Text())};

  bool given = false;
  TMemo& log = *Job()->memMessages;
  TStrings& lines = *log.Lines();
  // The log's own handler is kept, called first on each change and put back after the first start,
  // since the replacement refers to locals of this test and must not cut the second start.
  const auto shown = log.OnChange;
  log.OnChange = [&, shown](TPersistent* sender) {
    if (shown) shown(sender);
    const int count = lines.Count();
    if (count == 0 || given || !GetParam().Cut) return;
    if (Utf8(lines.Strings(count - 1)).find("Analyze BIN file") == std::string::npos) return;
    // Set before the click is queued, so later log changes cannot ask for a second abort.
    given = true;
    BoxButtons.push_back("Yes");  // abort
    // The answer is queued first because the click brings up the question. The click itself is put
    // off with Later, so it does not run inside the log's change event.
    Later([this] { InputClick(*Job()->btnAbort, TPoint(20, 20)); });
  };
  InputClick(*Job()->btnBurn, TPoint(20, 20));
  // The rounds are bounded, so a start that never ends fails the checks below instead of hanging
  // the test.
  for (int i = 0; i < 200 && Main->Burning(); ++i) PumpTimers();
  log.OnChange = shown;
  if (!GetParam().Cut) {
    EXPECT_FALSE(FileBytes(Sectors('E')).empty()) << "the control burns E";
    EXPECT_EQ(FileBytes(bin), sectors) << "the control leaves the image as it was";
    return;
  }
  ASSERT_TRUE(given);
  EXPECT_FALSE(Main->Burning());
  EXPECT_TRUE(FileBytes(Sectors('E')).empty()) << "nothing is burnt after the abort";
  EXPECT_EQ(Utf8(Main->cmbDrives->Text()), writersBefore.front()) << "the drive box shows the writer chosen";

  // Start again: the image is burnt to E.
  const int endedBefore = JobsEnded();
  // The count of ended jobs is read before this click, so a job that ends as early as the Pump
  // below still counts as new.
  InputClick(*Job()->btnBurn, TPoint(20, 20));
  Pump();
  WaitForJobEnd(endedBefore);
  for (int i = 0; i < 2000 && Main->Burning(); ++i) PumpTimers();
  EXPECT_FALSE(Main->Burning());
  EXPECT_FALSE(FileBytes(Sectors('E')).empty()) << "the second start burns; boxes: " << ::testing::PrintToString(Boxes)
                                                << " log: " << ::testing::PrintToString(LogEntries());
  // Compared inside EXPECT_TRUE so that a failure prints the two sizes and not the whole images.
  EXPECT_TRUE(FileBytes(bin) == sectors) << "the image burnt stays as it was (" << FileBytes(bin).size()
                                         << " bytes now, " << sectors.size() << " before)";
}

// The control uses the same drive as OneWriter and differs only in Cut, which shows that the abort
// is what keeps E empty. FirstOfTwo adds a second writer that the drive box could wrongly show
// after the restart.
INSTANTIATE_TEST_SUITE_P(
    Writers, BinStartCut,
    ::testing::Values(BinCutCase{"OneWriter",
                                 "[Drive E]\nVendor=QELVARON\nProduct=Virtual Writer\nProfile=writer\nMedium=CD-R\n", 0,
                                 true},
                      BinCutCase{"NoCutControl",
                                 "[Drive E]\nVendor=QELVARON\nProduct=Virtual Writer\nProfile=writer\nMedium=CD-R\n", 0,
                                 false},
                      BinCutCase{"FirstOfTwo",
                                 "[Drive E]\nVendor=QELVARON\nProduct=Virtual Writer\nProfile=writer\nMedium=CD-R\n"
                                 "[Drive F]\nVendor=QELVARON\nProduct=Second Writer\nProfile=writer\nMedium=CD-R\n",
                                 0, true}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace bin_cut
}  // namespace e2e
