// The engine ends a job with its burn-done (erase-done for an erase), then its job-done. The job
// stays busy until the job-done: a Start served between the two starts nothing, and the job-done
// ends the busy mark once.
#include "EndEventJob.h"

namespace e2e {
namespace job_done_busy {
namespace {

struct BusyCase {
  const char* Name;
  EndEvent End;
};

void PrintTo(const BusyCase& busy, std::ostream* out) { *out << busy.Name; }

class JobDoneBusy : public EndEventJobTest<BusyCase> {};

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
