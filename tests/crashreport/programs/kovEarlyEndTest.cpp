// A fault in an exit routine a library registered with on_exit before the program began: it runs
// after the crash library's last routine of the end. On the ending thread itself the fault is
// reported; on a worker started there it cannot be (the guide says why), but the program must
// still end failing, never with the 0 it asked for nor killed by the signal.
#include <gtest/gtest.h>

#include <string>

#include "tests/crashreport/support/CrashChildRun.h"

namespace kov_early_end_test {

struct TEarlyEndCase {
  const char* thread;
  bool reported;
};

const TEarlyEndCase kCases[] = {{"main", true}, {"worker", false}};

}  // namespace kov_early_end_test

TEST(EarlyEndTest, AFaultInALibrarysEarlyExitRoutineEndsTheProgramFailing) {
  for (const auto& c : kov_early_end_test::kCases) {
    SCOPED_TRACE(c.thread);
    const crash_child_run::TChildRun run =
        crash_child_run::RunCrashChild({KOV_EARLY_END_CHILD, std::string("earlyend") + c.thread, {c.thread}, true});
    EXPECT_EQ(run.exitCode, 1) << run.errors.substr(0, 2000);
    EXPECT_TRUE(run.leftFiles.empty()) << run.leftFiles.front();
    if (c.reported) {
      EXPECT_NE(run.report.find("exception class   : EAccessViolation"), std::string::npos)
          << run.report.substr(0, 2000);
    }
  }
}
