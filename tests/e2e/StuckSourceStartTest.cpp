// A data disc whose file lies on a share that stopped answering (a network drive gone away):
// the engine's Prepare waits on it. The job window goes on answering meanwhile, a second Start
// starts nothing, Abort (answered Yes) ends the start, and the program closes, the window never
// waiting on the share.
#include <chrono>
#include <fstream>

#include "StuckShare.h"
#include "controls/VadMetroTile.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/win/MessageLoop.h"

namespace e2e {
namespace stuck_source {
namespace {

using StuckSourceStart = StuckShareTest;

TEST_F(StuckSourceStart, AStartWaitingOnAStuckShareLeavesTheWindowAnsweringAndAbortEndsIt) {
  if (!MountShare()) GTEST_SKIP() << "no file system of this process's own can be mounted here";
  StartShown("en");
  ASSERT_NO_FATAL_FAILURE(OpenDataDiscJob({Share() / "slow.bin"}));
  EndShareAfter(std::chrono::seconds(30));
  StopShare();

  // Served by the window's loop while the start waits in the engine.
  bool waited = false, abortOffered = false;
  size_t logBeforeSecondStart = 0, logAfterSecondStart = 0;
  std::function<void()> whileWaiting = [&] {
    if (!Main->Burner->CallOut()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      Later(whileWaiting);
      return;
    }
    waited = true;
    abortOffered = Job()->btnAbort->Enabled();
    logBeforeSecondStart = LogEntries().size();
    Job()->btnBurnClick(nullptr);
    logAfterSecondStart = LogEntries().size();
    BoxButtons.push_back("Yes");  // abort
    InputClick(*Job()->btnAbort, TPoint(20, 20));
  };
  Later(whileWaiting);
  InputClick(*Job()->btnBurn, TPoint(20, 20));
  // The start's answer, read before the size follower asks the engine again.
  const int32_t startAnswer = Main->Burner->LastError();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  do {
    Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while ((!waited || Main->Burning()) && std::chrono::steady_clock::now() < deadline);

  const std::vector<std::string> logged = LogEntries();
  ASSERT_TRUE(waited) << "the window served nothing while the start waited; log: " << ::testing::PrintToString(logged);
  EXPECT_TRUE(abortOffered) << "Abort is offered while the start waits";
  EXPECT_EQ(logAfterSecondStart, logBeforeSecondStart) << "a second Start while the first waits starts nothing";
  EXPECT_FALSE(Main->Burning()) << "the aborted start left the job busy; log: " << ::testing::PrintToString(logged);
  EXPECT_FALSE(Main->Burner->CallOut());
  EXPECT_EQ(startAnswer, 33) << "the engine's wait on the share was cut";
  EXPECT_TRUE(std::ranges::any_of(logged, [](const std::string& line) { return line == "[*] Aborting process..."; }))
      << ::testing::PrintToString(logged);
  EXPECT_EQ(Boxes.size(), 1u) << "only the abort's question; boxes: " << ::testing::PrintToString(Boxes);

  CloseJobWindow();
  EXPECT_TRUE(Main->CloseQuery()) << "the program closes without a question; boxes: "
                                  << ::testing::PrintToString(Boxes);
  EXPECT_EQ(Boxes.size(), 1u);
  EXPECT_FALSE(Rescued()) << "the window waited on the share";
}

}  // namespace
}  // namespace stuck_source
}  // namespace e2e
