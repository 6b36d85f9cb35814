#pragma once
// A job window test with a share that stops answering (a network drive gone away): its file,
// slow.bin, answers until the file Stop() names is made, then its reads and looks at it wait.
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

#include "JobFixture.h"
#include "tests/qelvaron/HungShare.h"

namespace e2e {

class StuckShareTest : public JobTest {
 protected:
  bool MountShare(uint64_t size = 1 << 20) {
    fs::create_directories(Share());
    const std::vector<pid_t> before = ChildrenOfThisThread();
    FHung.emplace(Share(), size, Stop(), true);
    for (pid_t child : ChildrenOfThisThread())
      if (std::ranges::find(before, child) == before.end()) FServer = child;
    return FHung->Mounted();
  }
  // From here on the share answers nothing about slow.bin.
  void StopShare() const { std::ofstream(Stop()) << "stop"; }
  // A window thread held by a look at the share would hold the test for good: after this long
  // the share's server ends, and every wait on it comes back with an error.
  void EndShareAfter(std::chrono::seconds limit) {
    FRescue = std::thread([this, limit] {
      std::unique_lock lock(FRescueLock);
      if (!FRescueWake.wait_for(lock, limit, [this] { return FDone; })) {
        FRescued = true;
        EndServer();
      }
    });
  }
  // Whether the share had to be ended for the test to go on.
  bool Rescued() {
    {
      const std::lock_guard lock(FRescueLock);
      FDone = true;
    }
    FRescueWake.notify_all();
    if (FRescue.joinable()) FRescue.join();
    return FRescued;
  }
  // The share's server ends first: the engine's look that waits on the share comes back.
  void TearDown() override {
    Rescued();
    EndServer();
    if (FHung && FHung->Mounted()) umount2(Share().c_str(), MNT_DETACH);
    JobTest::TearDown();
  }
  fs::path Share() const { return Root / "share"; }
  fs::path Stop() const { return Root / "stop"; }

 private:
  // The processes this thread made.
  static std::vector<pid_t> ChildrenOfThisThread() {
    std::ifstream listed("/proc/thread-self/children");
    std::vector<pid_t> children;
    for (pid_t child = 0; listed >> child;) children.push_back(child);
    return children;
  }
  void EndServer() {
    const pid_t server = FServer.exchange(0);
    if (server <= 0) return;
    kill(server, SIGKILL);
    waitpid(server, nullptr, 0);
  }

  std::optional<qeltest::HungShare> FHung;
  std::atomic<pid_t> FServer = 0;
  std::thread FRescue;
  std::mutex FRescueLock;
  std::condition_variable FRescueWake;
  bool FDone = false;
  std::atomic<bool> FRescued = false;
};

}  // namespace e2e
