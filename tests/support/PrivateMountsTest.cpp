// A test's own view of the file systems ends with it: every thread of the process, those running
// before it and those started in it, sees what the test's thread mounts afterwards, and the thread
// works in the folder it worked in.
#include "tests/support/PrivateMounts.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// A thread that stays, looking when asked whether a file is there.
class TLooker {
 public:
  ~TLooker() {
    {
      std::lock_guard lock(FMutex);
      FDone = true;
    }
    FAsk.notify_one();
    FThread.join();
  }
  bool Sees(const fs::path& file) {
    std::packaged_task<bool()> look([file] { return fs::exists(file); });
    std::future<bool> seen = look.get_future();
    {
      std::lock_guard lock(FMutex);
      FAsked.push_back(std::move(look));
    }
    FAsk.notify_one();
    return seen.get();
  }

 private:
  void Run() {
    for (;;) {
      std::unique_lock lock(FMutex);
      FAsk.wait(lock, [this] { return FDone || !FAsked.empty(); });
      if (FAsked.empty()) return;
      std::packaged_task<bool()> look = std::move(FAsked.front());
      FAsked.pop_front();
      lock.unlock();
      look();
    }
  }

  std::mutex FMutex;
  std::condition_variable FAsk;
  std::deque<std::packaged_task<bool()>> FAsked;
  bool FDone = false;
  std::thread FThread{[this] { Run(); }};  // last: it runs on the members above
};

// A small file system on the folder while this lives.
struct TMounted {
  explicit TMounted(const fs::path& folder) : Folder(folder) {
    Made = mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") == 0;
  }
  ~TMounted() {
    if (Made) umount(Folder.c_str());
  }
  fs::path Folder;
  bool Made;
};

TEST(PrivateMounts, EveryThreadSeesWhatIsMountedOnceTheViewIsGone) {
  const fs::path folder = fs::temp_directory_path() / ("private-mounts-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const fs::path workFolder = fs::current_path();
  TLooker runningBefore;
  std::optional<TLooker> startedInView;
  {
    const kes_test::TPrivateMounts ownMounts;
    if (!ownMounts.Made()) GTEST_SKIP() << "a private file system cannot be mounted here";
    startedInView.emplace();
    const TMounted own(folder);
    ASSERT_TRUE(own.Made);
    std::ofstream(folder / "own") << "own";
    EXPECT_FALSE(runningBefore.Sees(folder / "own"));
  }
  EXPECT_EQ(fs::current_path(), workFolder);
  {
    const TMounted shared(folder);
    ASSERT_TRUE(shared.Made);
    std::ofstream(folder / "shared") << "shared";
    EXPECT_TRUE(runningBefore.Sees(folder / "shared"));
    EXPECT_TRUE(startedInView->Sees(folder / "shared"));
  }
  fs::remove(folder);
}

}  // namespace
