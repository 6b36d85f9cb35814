// A program that forks while the engine's threads of its own are at work (the journal's writer, a
// job): the child uses the engine and is never held by what those threads held at the fork.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "BurnFixture.h"

namespace qeltest {
namespace {

class ForkedChildTest : public BurnFixture {
 protected:
  void TearDown() override {
    unsetenv("QELVARON_JOURNAL");
    BurnFixture::TearDown();
  }

  // Forks at once (the engine's threads still at work) and has the child call an export that is
  // journaled: whether the child answered and ended within 10 s.
  bool ChildAnswers() {
    const pid_t child = fork();
    if (child == 0) _exit(CreateProject(ptData) == 0 ? 0 : 1);
    return test_support::WaitWithLimit(child, std::chrono::seconds(10)) == 0;
  }
};

// The journal's writer waits a second for the next line after each one: a program forking then
// (a helper started right after an export) has a child whose first journaled call returns.
TEST_F(ForkedChildTest, AChildForkedWhileTheJournalsWriterWaitsWritesItsOwnLines) {
  setenv("QELVARON_JOURNAL", (root / "journal.txt").c_str(), 1);
  ASSERT_EQ(Start(kOneWriter), 0);
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(CreateProject(ptData), 0);
    ASSERT_TRUE(ChildAnswers()) << "the child's journaled call never returned";
  }
}

}  // namespace
}  // namespace qeltest
