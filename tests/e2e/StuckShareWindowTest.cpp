// A job whose source lies on a share that stops answering: the window goes on answering, Abort
// (answered Yes) ends the job, and the program closes. Nothing the window does itself waits on
// the share: a BIN image looked at as its burn starts, a data disc's sources looked at after a
// burn that failed.
#include <chrono>

#include "StuckShare.h"
#include "controls/VadMetroTile.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/dialogs/FileDialogs.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/win/MessageLoop.h"

namespace e2e {
namespace stuck_share_window {
namespace {

constexpr const char* kCdWriter = "[Drive E]\nVendor=QELVARON\nProduct=Virtual Writer\nProfile=writer\nMedium=CD-R\n";

class StuckShareWindow : public StuckShareTest {
 protected:
  // Clicks Start; once waiting says the job waits on the share, clicks Abort (answered Yes) from
  // the window's loop and waits until the job has ended. False when the window served nothing
  // while the job waited.
  bool StartAndAbortWhile(const std::function<bool()>& waiting) {
    EndShareAfter(std::chrono::seconds(20));
    // A timer, as a person's look at the window: it runs whenever the loop has nothing to do.
    bool served = false;
    TTimer look(nullptr);
    look.SetInterval(20);
    look.OnTimer = [&](TPersistent*) {
      if (served || !waiting()) return;
      served = true;
      BoxButtons.push_back("Yes");  // abort
      InputClick(*Job()->btnAbort, TPoint(20, 20));
    };
    InputClick(*Job()->btnBurn, TPoint(20, 20));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    do {
      Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while ((!served || Main->Burning()) && std::chrono::steady_clock::now() < deadline);
    return served;
  }
  // The job has ended, the window answered throughout, and the program closes.
  void ExpectEndedAndClosing(bool served) {
    const bool rescued = Rescued();
    const std::vector<std::string> logged = LogEntries();
    EXPECT_FALSE(rescued) << "the window waited on the share; log: " << ::testing::PrintToString(logged)
                          << ", boxes: " << ::testing::PrintToString(Boxes);
    EXPECT_TRUE(served) << "the window served nothing while the job waited";
    EXPECT_FALSE(Main->Burning()) << ::testing::PrintToString(logged);
    Pump();
    CloseJobWindow();
    EXPECT_TRUE(Main->CloseQuery()) << ::testing::PrintToString(Boxes);
  }
};

TEST_F(StuckShareWindow, ABinImageOnAStuckShareLeavesTheWindowAnsweringAndAbortEndsItsStart) {
  if (!MountShare()) GTEST_SKIP() << "no file system of this process's own can be mounted here";
  StartShown("en", kCdWriter);
  AnswerFileDialog(*Main->OpenDialogBIN, (Share() / "slow.bin").string());
  Choose(u"lbtnTools", u"VadMetroTile20", 0);
  ASSERT_NE(Job(), nullptr);
  StopShare();
  // Half a second into the start it waits on the share, in a look of the window's or the engine's.
  const auto clicked = std::chrono::steady_clock::now();
  const bool served = StartAndAbortWhile(
      [clicked] { return std::chrono::steady_clock::now() - clicked > std::chrono::milliseconds(500); });
  ExpectEndedAndClosing(served);
}

TEST_F(StuckShareWindow, ADataDiscWhoseShareStopsWhileBurningIsAbortedAndTheWindowGoesOnAnswering) {
  if (!MountShare(uint64_t{256} << 20)) GTEST_SKIP() << "no file system of this process's own can be mounted here";
  StartShown("en");
  ASSERT_NO_FATAL_FAILURE(OpenDataDiscJob({Share() / "slow.bin"}));
  // The share stops once the burn writes.
  bool writing = false;
  const TProcessEvent progress = Main->Burner->OnProcess;
  Main->Burner->OnProcess = [&](TComponent* sender, float percent, float buffer, float cache, double written,
                                double size) {
    progress(sender, percent, buffer, cache, written, size);
    if (writing || written <= 0) return;
    writing = true;
    StopShare();
  };
  const bool served = StartAndAbortWhile([&writing] { return writing; });
  Main->Burner->OnProcess = progress;
  ExpectEndedAndClosing(served);
}

// The main window follows a data disc's size while no job runs: a source whose share stops
// answering must not hold it. Its layout cannot be measured then, so what is known is shown: the
// file's sectors.
TEST_F(StuckShareWindow, ADataDiscWhoseShareStopsLeavesTheMainWindowAnswering) {
  if (!MountShare()) GTEST_SKIP() << "no file system of this process's own can be mounted here";
  StartShown("en");
  Choose(u"lbtnData", u"VadMetroTile1");
  AddToTree(Share() / "slow.bin");
  EndShareAfter(std::chrono::seconds(10));
  StopShare();
  for (int i = 0; i < 40; ++i) PumpTimers();
  EXPECT_EQ(Utf8(Main->StatusBar->Panels()->Items(0)->Text()), "Total size on the disk: 1.00 MB");
  EXPECT_FALSE(Rescued()) << "the main window waited on the share";
}

}  // namespace
}  // namespace stuck_share_window
}  // namespace e2e
