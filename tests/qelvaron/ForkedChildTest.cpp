// A program that forks while the engine is at work (the journal's writer, a job, an export on
// another thread or on the forking one): the child is never held by what was held at the fork.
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

constexpr int32_t kNotInitialized = 5;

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

  // Forks and has the child call an export, initialise the engine and call it again: what it
  // answered, told within 10 s.
  std::string ChildInitialisesItsOwn() {
    const pid_t child = fork();
    if (child == 0) {
      if (CreateProject(ptData) != kNotInitialized) _exit(1);
      if (engine.Call<int32_t>("Initialize", int32_t{0}, uint8_t{0}) != 0) _exit(2);
      _exit(CreateProject(ptData) == 0 ? 0 : 3);
    }
    switch (test_support::WaitWithLimit(child, std::chrono::seconds(10))) {
      case 0: return "not initialized, then its own engine";
      case 1: return "the child was given the engine another thread's export holds";
      case 2: return "the child could not initialise its own engine";
      case 3: return "the child's own engine did not answer";
      case -1: return "the child's export never returned";
      default: return "the child failed";
    }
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

// A program forks from a callback the engine raises while the export holds it (a helper started as
// a folder is made): once that export has returned in the child, the child's next export answers.
TEST_F(ForkedChildTest, AChildForkedInACallbackUsesTheEngineOnceTheExportReturns) {
  ASSERT_EQ(Start(kOneWriter), 0);
  ASSERT_EQ(CreateProject(ptData), 0);
  pid_t child = -1;
  engine.Call<int32_t>(
      "SetCreateDirEventCallback",
      +[](const char16_t*, const char16_t*, const char16_t*, const char16_t*, void* user) {
        *static_cast<pid_t*>(user) = fork();
      },
      static_cast<void*>(&child));
  const int32_t made = CreateDir(u"helper", u"\\");
  if (child == 0) _exit(made == 0 && CreateProject(ptData) == 0 ? 0 : 1);
  ASSERT_EQ(made, 0);
  ASSERT_GT(child, 0);
  EXPECT_EQ(test_support::WaitWithLimit(child, std::chrono::seconds(10)), 0) << "the child's export never returned";
}

// One thread of the program waits in an export for a file on a share that stopped answering (the
// export holds the engine meanwhile, and may have changed it halfway); another forks a helper that
// uses the engine: the child is no part of that wait and never uses that engine. Its export
// answers "not initialized", and the engine it initialises answers.
TEST_F(ForkedChildTest, AChildForkedWhileAnExportWaitsForAShareAnswers) {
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
    const std::string answered = ChildInitialisesItsOwn();
    engine.Call<int32_t>("Abort");
    waited->get_future().wait_for(std::chrono::seconds(10));
    return answered;
  });
  Told(told, "not initialized, then its own engine", "the child never ended");
}

// The size of a project is measured on a thread of the engine's own, whose look at the project's
// file waits on a share that stopped answering; the program forks a helper meanwhile, and the
// share answers the helper. The helper's size of that same project is measured (more than the
// file's sectors: the folders and the volume's descriptors), not left to the parent's thread,
// which the child does not have.
TEST_F(ForkedChildTest, AChildForkedWhileASizeIsMeasuredMeasuresItOnItsOwn) {
  const fs::path share = ShareFolder(), hang = HangFile();
  std::optional<std::string> told = InChild([&]() -> std::string {
    std::optional<HungShare> hung;
    if (std::string failed = ProjectOnStoppedShare(hung, share, hang); !failed.empty()) return failed;
    double asked = 0;
    if (engine.Call<int32_t>("GetImageSize", &asked) != 0 || asked != 2048)
      return "parent's size: " + std::to_string(asked);
    // The exports' idle threads end meanwhile: a thread ending as the process forks is no part of this.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const pid_t child = fork();
    if (child == 0) {
      fs::remove(hang);
      double size = 0;
      for (int tries = 0; tries < 50 && size <= 2048; ++tries) {
        if (engine.Call<int32_t>("GetImageSize", &size) != 0) _exit(2);
        if (size <= 2048) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      _exit(size > 2048 ? 0 : 1);
    }
    switch (test_support::WaitWithLimit(child, std::chrono::seconds(20))) {
      case 0: return "measured";
      case 1: return "still the file's sectors after 5 s";
      case 2: return "no size";
      default: return "the child's size never returned";
    }
  });
  Told(told, "measured", "the child never ended");
}

}  // namespace
}  // namespace qeltest
