// A close of the main window asked while the job's end is told (its "Operation finished" box or
// its error box is open, the engine's job-done still to come) asks, and the program closes once
// the job has ended; nothing waits for good.
#include <algorithm>
#include <chrono>

#include "EndEventJob.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/win/MessageLoop.h"

namespace e2e {
namespace job_end_close {
namespace {

struct CloseCase {
  const char* Name;
  const char* Lang;
  EndEvent End;
  std::string Drives;
  int Drive;  // the chooser's drive box entry, -1: as it stands
};

void PrintTo(const CloseCase& close, std::ostream* out) { *out << close.Name; }

class JobEndClose : public EndEventJobTest<CloseCase> {};

TEST_P(JobEndClose, ACloseAskedWhileTheJobsEndIsToldClosesOnceTheJobHasEnded) {
  StartShown(GetParam().Lang, GetParam().Drives);
  ASSERT_NO_FATAL_FAILURE(OpenJob(GetParam().Drive));
  // The close comes from the desktop while the end's box is open: its loop takes it first.
  BeforeEndEvent([this] {
    BoxButtons.push_back("OK");   // the job's end
    BoxButtons.push_back("Yes");  // abort and close
    PostMessage(Main->Handle(), WM_CLOSE, 0, 0);
  });
  // The program's answer is kept; a close it lets through would end this test process's
  // application. The end's box, whose click came while the question was open, is answered
  // again once the question is.
  bool closes = false;
  int asked = 0;
  const TCloseQueryEvent programsCloseQuery = Main->OnCloseQuery;
  Main->OnCloseQuery = [this, &closes, &asked, programsCloseQuery](TPersistent* sender, bool& canClose) {
    programsCloseQuery(sender, canClose);
    if (++asked == 1) Later([] { InputKey(VK_RETURN); });
    closes = closes || canClose;
    canClose = false;
  };
  // A close that waits for good is let go after 20 s, and said so.
  bool stuck = false;
  const auto started = std::chrono::steady_clock::now();
  TTimer watchdog(nullptr);
  watchdog.SetInterval(500);
  watchdog.OnTimer = [&](TPersistent*) {
    if (Main->Burning() && std::chrono::steady_clock::now() - started > std::chrono::seconds(20)) {
      stuck = true;
      Main->SetBurning(false);
    }
  };
  InputClick(*Job()->btnBurn, TPoint(20, 20));
  const auto deadline = started + std::chrono::seconds(60);
  while ((Main->Burning() || !closes) && std::chrono::steady_clock::now() < deadline) {
    Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  watchdog.SetEnabled(false);
  Main->OnCloseQuery = programsCloseQuery;
  EXPECT_FALSE(stuck) << "the close waited for good; boxes: " << ::testing::PrintToString(Boxes)
                      << ", log: " << ::testing::PrintToString(LogEntries());
  EXPECT_TRUE(closes) << "the program closes after the job-done; boxes: " << ::testing::PrintToString(Boxes);
  const std::string question = Utf8(Main->Text(u"strsAbortToClose"));
  EXPECT_EQ(std::count(Boxes.begin(), Boxes.end(), question), 1)
      << "the close asks while the end is told; boxes: " << ::testing::PrintToString(Boxes);
  EXPECT_EQ(JobsEnded(), 1);
  CloseJobWindow();
}

// A finished erase ends without a box, so the erase runs on both writers and E's write-once disc
// refuses it: its end is told in a box naming E.
INSTANTIATE_TEST_SUITE_P(BurnAndErase, JobEndClose,
                         ::testing::Values(CloseCase{"DataDisc", "en", eeBurnDone, kTwoWriters, -1},
                                           CloseCase{"EraseAWriterRefused", "en", eeEraseDone, kWriteOnceAndRewritable,
                                                     kBothWriters},
                                           CloseCase{"DataDiscCzech", "cs", eeBurnDone, kTwoWriters, -1}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace job_end_close
}  // namespace e2e
