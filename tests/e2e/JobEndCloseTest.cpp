// Questions about a job answered once the job's end is told (its "Operation finished" box or its
// error box is open, the engine's job-done still to come): the job runs no more, so nothing asks
// to abort it or aborts it. A close of the main window asks nothing and the program closes once
// the job has ended; an Abort answered Yes after the end's box does nothing and logs nothing.
#include <algorithm>
#include <chrono>
#include <utility>

#include "EndEventJob.h"
#include "engine/DiscBurnerSDKExports.h"
#include "platform/rtl/ScopeExit.h"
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
    BoxButtons.push_back("OK");  // the job's end
    PostMessage(Main->Handle(), WM_CLOSE, 0, 0);
  });
  // A question asked there would take the click meant for the end's box: it is answered No, and the
  // end's box again once it is.
  const std::string question = Utf8(Main->Text(u"strsAbortToClose"));
  SeeBox = [this, &question](TCustomForm&) {
    if (Boxes.back() == question) BoxButtons.push_front("No");
  };
  // The program's answer is kept; a close it lets through would end this test process's
  // application.
  bool closes = false;
  const TCloseQueryEvent programsCloseQuery = Main->OnCloseQuery;
  Main->OnCloseQuery = [this, &closes, &question, programsCloseQuery](TPersistent* sender, bool& canClose) {
    const auto asked = std::count(Boxes.begin(), Boxes.end(), question);
    programsCloseQuery(sender, canClose);
    if (std::count(Boxes.begin(), Boxes.end(), question) > asked) Later([] { InputKey(VK_RETURN); });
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
  EXPECT_EQ(std::count(Boxes.begin(), Boxes.end(), question), 0)
      << "no job runs while its end is told; boxes: " << ::testing::PrintToString(Boxes);
  const std::vector<std::string> entries = LogEntries();
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "[*] " + Utf8(Main->Text(u"strsJobCut"))), 0);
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

// The engine's own abort, counted: an abort that reaches it after the job has ended would find
// nothing to end.
int32_t (*gEnginesAbort)() = nullptr;
int gAbortsAsked = 0;
int32_t CountedAbort() {
  ++gAbortsAsked;
  return gEnginesAbort();
}

class JobEndAbort : public EndEventJobTest<CloseCase> {};

// Abort is pressed in the job's last moments: the engine ends the job while its question is open,
// the end's box opens over the question and is answered OK, and then the question Yes.
TEST_P(JobEndAbort, AnAbortAnsweredAfterTheEndsBoxAbortsNothing) {
  const bool czech = std::string(GetParam().Lang) == "cs";
  const std::string question = czech ? "Opravdu zrušit proces?" : "Abort process?";
  const std::string aborting = czech ? "[*] Stornuji proces, čekejte..." : "[*] Aborting process...";
  StartShown(GetParam().Lang, GetParam().Drives);
  ASSERT_NO_FATAL_FAILURE(OpenJob(GetParam().Drive));
  gEnginesAbort = std::exchange(Engine().Abort, &CountedAbort);
  gAbortsAsked = 0;
  const TScopeExit restore([] { Engine().Abort = gEnginesAbort; });
  TCustomForm* asked = nullptr;
  SeeBox = [&](TCustomForm& box) {
    if (Boxes.back() == question) asked = &box;
  };
  // Pressed at a progress event, the question opens once the engine has its answer to it.
  bool pressed = false;
  const TProcessEvent progress = Main->Burner->OnProcess;
  Main->Burner->OnProcess = [&](TComponent* sender, float percent, float buffer, float cache, double written,
                                double size) {
    progress(sender, percent, buffer, cache, written, size);
    if (pressed || !Job()->btnAbort->Enabled()) return;
    pressed = true;
    BoxButtons.push_back("");    // the question waits
    BoxButtons.push_back("OK");  // the job's end
    Later([this] { InputClick(*Job()->btnAbort, TPoint(20, 20)); });
  };
  AfterEndEvent([&] {
    if (asked) Later([&] { InputClick(*dynamic_cast<TControl*>(asked->FindComponent(u"Yes")), TPoint(5, 5)); });
  });
  RunJob();
  Main->Burner->OnProcess = progress;
  ASSERT_TRUE(pressed && asked) << "Abort was not pressed while the job ran; boxes: "
                                << ::testing::PrintToString(Boxes);
  const auto questionAt = std::find(Boxes.begin(), Boxes.end(), question);
  ASSERT_EQ(Boxes.end() - questionAt, 2) << "the end's box came over the question: " << ::testing::PrintToString(Boxes);
  const std::vector<std::string> entries = LogEntries();
  EXPECT_EQ(std::count(entries.begin(), entries.end(), aborting), 0) << ::testing::PrintToString(entries);
  EXPECT_EQ(gAbortsAsked, 0) << "the engine was asked to abort a job it had ended";
  EXPECT_EQ(JobsEnded(), 1);
  CloseJobWindow();
}

INSTANTIATE_TEST_SUITE_P(DataDisc, JobEndAbort,
                         ::testing::Values(CloseCase{"English", "en", eeBurnDone, kTwoWriters, -1},
                                           CloseCase{"Czech", "cs", eeBurnDone, kTwoWriters, -1}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace job_end_close
}  // namespace e2e
