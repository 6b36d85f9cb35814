// A project for three writers whose first holds a closed disc: the engine refuses the project for
// all at once, so each writer gets a round of its own (StartPassingOver). The third writer's round
// starts from the second's job-done message and serves messages between its Prepare and its Burn.
// An Abort (answered Yes) or a close request (answered Yes) served there must stop the job: the
// third writer stays blank and the program does not hang waiting for a job that never runs.
#include <algorithm>
#include <chrono>
#include <fstream>

#include "JobFixture.h"
#include "TwoWriters.h"
#include "WriterChooser.h"
#include "controls/VadMetroTile.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/classes/StringLists.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/win/MessageLoop.h"

namespace e2e {
namespace round_cut {
namespace {

constexpr int kThreeWriters = 3;  // the drive box's entry after the three writers

std::string ThreeCdWriters() {
  std::string text;
  for (char letter : {'E', 'F', 'G'})
    text +=
        std::string("[Drive ") + letter + "]\nVendor=QELVARON\nProduct=Virtual Writer\nProfile=writer\nMedium=CD-R\n";
  return text;
}

std::string FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

enum CutBy { cbAbort, cbClose };

struct CutCase {
  const char* Name;
  CutBy By;
};

void PrintTo(const CutCase& cut, std::ostream* out) { *out << cut.Name; }

class RoundStartCut : public JobTest, public ::testing::WithParamInterface<CutCase> {
 protected:
  void SetUp() override {
    JobTest::SetUp();
    WriteSource("one.wav", CdWav(44100));
    WriteSource("notes.txt", std::string(5000, 'n'));
    WriteRegistryString(u"path", U16(Root / "src"));
    StartShown("en", ThreeCdWriters());
  }
};

TEST_P(RoundStartCut, ACutServedBetweenALaterRoundsPrepareAndBurnStopsTheJob) {
  // E holds a closed audio CD from here on.
  Choose(u"lbtnAudio", u"VadMetroTile9", 0);
  BurnFromTree({"one.wav"});
  ASSERT_FALSE(FileBytes(Sectors('E')).empty());
  Boxes.clear();

  BoxButtons.push_back("Yes");  // the audio CD's tree may go
  TWriterChoice all{{true, true, true}, true, String(), {}};
  AnswerWriterChooser(all);
  Choose(u"lbtnData", u"VadMetroTile1", kThreeWriters);
  ASSERT_NO_FATAL_FAILURE(OpenJobFromTree({"notes.txt"}));

  // The cut is given once G's round has been prepared ("Start burning..." is logged between the
  // engine's Prepare and its Burn): the next loop that runs takes it.
  bool roundG = false, given = false, stuck = false;
  std::chrono::steady_clock::time_point givenAt;
  TMemo& log = *Job()->memMessages;
  const std::string writingToG = "Writing to G";
  const auto shown = log.OnChange;
  log.OnChange = [&, shown](TPersistent* sender) {
    if (shown) shown(sender);
    const int count = log.Lines()->Count();
    if (count == 0 || given) return;
    const std::string last = Utf8(log.Lines()->Strings(count - 1));
    if (last.find(writingToG) != std::string::npos) roundG = true;
    else if (roundG && last.find("Start burning...") != std::string::npos) {
      given = true;
      givenAt = std::chrono::steady_clock::now();
      BoxButtons.push_back("Yes");  // abort / abort and close
      if (GetParam().By == cbAbort) Later([this] { InputClick(*Job()->btnAbort, TPoint(20, 20)); });
      else Later([this] { PostMessage(Main->Handle(), WM_CLOSE, 0, 0); });
    }
  };
  // A close that waits for a job the engine never got is let go after 20 s, and said so.
  TTimer watchdog(nullptr);
  watchdog.SetInterval(500);
  watchdog.OnTimer = [&](TPersistent*) {
    if (given && Main->Burning() && std::chrono::steady_clock::now() - givenAt > std::chrono::seconds(20)) {
      stuck = true;
      Main->SetBurning(false);
    }
  };
  // The program's own answer to a close is kept: a close it lets through would end the
  // application of this test process, whose later tests' windows would then close at once.
  bool closes = false;
  const TCloseQueryEvent programsCloseQuery = Main->OnCloseQuery;
  Main->OnCloseQuery = [&closes, programsCloseQuery](TPersistent* sender, bool& canClose) {
    programsCloseQuery(sender, canClose);
    closes = closes || canClose;
    canClose = false;
  };
  InputClick(*Job()->btnBurn, TPoint(20, 20));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (Main->Burning() && std::chrono::steady_clock::now() < deadline) {
    Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  Pump();
  watchdog.SetEnabled(false);
  EXPECT_EQ(closes, GetParam().By == cbClose) << "the close answered Yes follows the job's end";
  ASSERT_TRUE(given) << "G's round was not reached; log: " << ::testing::PrintToString(LogEntries());
  EXPECT_FALSE(stuck) << "the close waited for a job that never ran";
  EXPECT_FALSE(FileBytes(Sectors('F')).empty()) << "F was written before the cut";
  const std::vector<std::string> logged = LogEntries();
  EXPECT_TRUE(FileBytes(Sectors('G')).empty())
      << "G was written after the job was cut; log: " << ::testing::PrintToString(logged);
  EXPECT_TRUE(std::ranges::any_of(
      logged,
      [](const std::string& line) { return line.starts_with("[*] G:") && line.ends_with(": Aborted by user"); }))
      << "G's round is logged as cut; log: " << ::testing::PrintToString(logged);
}

INSTANTIATE_TEST_SUITE_P(AbortAndClose, RoundStartCut,
                         ::testing::Values(CutCase{"Abort", cbAbort}, CutCase{"Close", cbClose}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace round_cut
}  // namespace e2e
