// A program run with a limit on the size of the files it may write, whose report fits within it but
// whose attachment, packed in the library's temporary folder for the send, does not: the write past
// the limit killed the program by SIGXFSZ with no report. The report must be saved and the program
// end failing, for a fault on the main thread and on a worker it went on after.
#include <gtest/gtest.h>

#include <string>

#include "tests/crashreport/support/CrashChildRun.h"

TEST(FileLimitTest, AnAttachmentPastTheFileSizeLimitLeavesTheReportSavedAndTheProgramFailing) {
  for (const char* thread : {"main", "worker"}) {
    SCOPED_TRACE(thread);
    const crash_child_run::TChildRun run =
        crash_child_run::RunCrashChild({KOV_FILE_LIMIT_CHILD, std::string("filelimit") + thread, {thread}, false});
    EXPECT_EQ(run.exitCode, 1) << run.errors.substr(0, 2000);
    EXPECT_NE(run.report.find("exception class   : EAccessViolation"), std::string::npos) << run.report.substr(0, 2000);
    EXPECT_TRUE(run.leftFiles.empty()) << run.leftFiles.front();
  }
}
