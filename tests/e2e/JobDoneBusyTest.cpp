// The engine ends a job with its burn-done (erase-done for an erase), then its job-done. The job
// stays busy until the job-done: a Start served between the two starts nothing, and the job-done
// ends the busy mark once.
#include "JobFixture.h"
#include "controls/VadMetroTile.h"

namespace e2e {
namespace job_done_busy {
namespace {

enum EndEvent { eeBurnDone, eeEraseDone };

struct BusyCase {
  const char* Name;
  EndEvent End;
};

void PrintTo(const BusyCase& busy, std::ostream* out) { *out << busy.Name; }

class JobDoneBusy : public JobTest, public ::testing::WithParamInterface<BusyCase> {
 protected:
  void OpenJob() {
    if (GetParam().End == eeEraseDone) {
      Choose(u"lbtnCopy", u"VadMetroTile14");
      BoxButtons.push_back("Yes");  // the fast erase
    } else {
      Choose(u"lbtnData", u"VadMetroTile1");
      AddToTree(WriteSource("notes.txt", std::string(5000, 'n')));
      InputClick(*Main->btnBurn, TPoint(20, 20));
      Pump();
    }
    ASSERT_NE(Job(), nullptr);
  }
  // Runs after the program's handler of the job's first end event.
  void AfterEndEvent(const std::function<void()>& after) {
    TDiscBurnerSDK& burner = *Main->Burner;
    if (GetParam().End == eeEraseDone) {
      burner.OnEraseDone = [handler = burner.OnEraseDone, after](TComponent* sender, const String& error) {
        handler(sender, error);
        after();
      };
    } else {
      burner.OnBurnDone = [handler = burner.OnBurnDone, after](TComponent* sender, const String& error) {
        handler(sender, error);
        after();
      };
    }
  }
};

TEST_P(JobDoneBusy, TheJobIsBusyUntilTheEnginesJobDone) {
  StartShown("en");
  ASSERT_NO_FATAL_FAILURE(OpenJob());
  bool busyAfterEnd = false;
  size_t logBefore = 0, logAfter = 0, boxesBefore = 0, boxesAfter = 0;
  AfterEndEvent([&] {
    busyAfterEnd = Main->Burning();
    logBefore = LogEntries().size();
    boxesBefore = Boxes.size();
    Job()->btnBurnClick(nullptr);
    logAfter = LogEntries().size();
    boxesAfter = Boxes.size();
  });
  RunJob();
  PumpTimers();
  EXPECT_TRUE(busyAfterEnd) << "the job is busy until its job-done";
  EXPECT_EQ(logAfter, logBefore) << "a Start before the job-done starts nothing; log: "
                                 << ::testing::PrintToString(LogEntries());
  EXPECT_EQ(boxesAfter, boxesBefore) << ::testing::PrintToString(Boxes);
  EXPECT_FALSE(Main->Burning()) << "the job-done ends the busy mark";
  EXPECT_TRUE(Job()->btnBurn->Enabled()) << "Start is offered again";
  EXPECT_EQ(JobsEnded(), 1);
  CloseJobWindow();
}

INSTANTIATE_TEST_SUITE_P(BurnAndErase, JobDoneBusy,
                         ::testing::Values(BusyCase{"DataDisc", eeBurnDone}, BusyCase{"Erase", eeEraseDone}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace job_done_busy
}  // namespace e2e
