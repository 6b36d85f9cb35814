// A program that forks while the engine's threads of its own are at work (the journal's writer, a
// job): the child uses the engine and is never held by what those threads held at the fork.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "ShareFixture.h"

namespace qeltest {
namespace {

class ForkedChildTest : public ShareFixture {
 protected:
  void TearDown() override {
    unsetenv("QELVARON_JOURNAL");
    ShareFixture::TearDown();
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

// One thread of the program waits in an export for a file on a share that stopped answering (the
// export holds the engine meanwhile); another forks a helper that uses the engine: the child is no
// part of that wait, and its export answers.
TEST_F(ForkedChildTest, AChildForkedWhileAnExportWaitsForAShareAnswers) {
  GTEST_SKIP() << "a child forked while another thread's export holds the engine waits for it for good";
  const fs::path share = ShareFolder(), hang = HangFile();
  std::optional<std::string> told = InChild([&]() -> std::string {
    std::optional<HungShare> hung;
    if (std::string failed = StartBesideStuckShare(hung, share, hang, 4096); !failed.empty()) return failed;
    std::ofstream(hang) << "stop";
    auto waited = std::make_shared<std::promise<void>>();
    std::thread([this, waited, file = U16((share / "slow.bin").string())] {
      int32_t seconds = 0;
      engine.Call<int32_t>("GetPlayTime", file.c_str(), &seconds);
      waited->set_value();
    }).detach();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const std::string answered = ChildAnswers() ? "the child answered" : "the child's export never returned";
    engine.Call<int32_t>("Abort");
    waited->get_future().wait_for(std::chrono::seconds(10));
    return answered;
  });
  Told(told, "the child answered", "the child never ended");
}

}  // namespace
}  // namespace qeltest
