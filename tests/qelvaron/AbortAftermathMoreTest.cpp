// What aborted reads and dropped images leave behind for the jobs after them: threads and
// descriptors after many aborted Prepares, the next engine after a writer left to its closing
// thread, and reads of a disc made from two threads at once.
#include <sched.h>
#include <sys/mount.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ShareFixture.h"

namespace qeltest {
namespace abort_aftermath_more_test {

std::size_t EntriesIn(const char* folder) {
  std::error_code error;
  auto entries = fs::directory_iterator(folder, error);
  return error ? 0 : static_cast<std::size_t>(std::distance(entries, fs::directory_iterator()));
}

// Waits a while for the thread count to fall to `count` at most; the count then.
std::size_t ThreadsSettledTo(std::size_t count) {
  for (int tries = 0; tries < 500 && EntriesIn("/proc/self/task") > count; ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return EntriesIn("/proc/self/task");
}

// A share held by a thread of its own: ending the thread kills the share's server, and a read
// it never answered then returns (with an error), as when a hung share is given up by the system.
class ShareOnThread {
 public:
  ShareOnThread(const fs::path& folder, uint64_t size, const fs::path& hangOnce) {
    holder_ = std::thread([this, folder, size, hangOnce] {
      HungShare share(folder, size, hangOnce);
      std::unique_lock lock(mutex_);
      mounted_ = share.Mounted();
      made_ = true;
      changed_.notify_all();
      changed_.wait(lock, [&] { return ended_; });
    });
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return made_; });
  }
  ~ShareOnThread() { End(); }
  bool Mounted() const { return mounted_; }
  void End() {
    {
      std::lock_guard lock(mutex_);
      ended_ = true;
      changed_.notify_all();
    }
    if (holder_.joinable()) holder_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool made_ = false, mounted_ = false, ended_ = false;
  std::thread holder_;
};

class AbortAftermathMoreTest : public ShareFixture {
 protected:
  // Burns a project of `file` and reads it back: "" when the disc holds its bytes.
  std::string BurnsAndReadsBack(const fs::path& file, const std::string& bytes) {
    if (CreateProject(ptData) != 0) return "no project";
    if (AddFile(file, u"\\") != 0) return "not added";
    if (int32_t prepared = engine.Call<int32_t>("Prepare"); prepared != 0)
      return "Prepare answered " + std::to_string(prepared);
    if (StartJob("Burn") != 0) return "Burn not started";
    if (!recorder.WaitDone()) return "Burn never ended";
    if (std::string done = DoneText("burndone:"); !done.empty()) return "Burn told " + done;
    if (engine.Call<int32_t>("SetReadDevice", u'E') != 0) return "no read device";
    const int32_t session = OpenSession(LastSession());
    const fs::path into = root / ("into" + std::to_string(++imports_));
    fs::create_directories(into);
    const std::u16string name = u"\\" + U16(file.filename().string());
    if (engine.Call<int32_t>("ImportFile", session, name.c_str(), U16(into.string()).c_str()) != 0)
      return "not imported";
    return ReadAll(into / file.filename()) == bytes ? "" : "the disc holds other bytes";
  }
  int imports_ = 0;
};

// A program prepares a project of a large file and aborts, fifty times over: every writer and
// every bounded call's thread ends and every descriptor is closed once the project is dropped.
TEST_F(AbortAftermathMoreTest, ManyAbortedPreparesLeaveNoThreadsNorDescriptors) {
  std::optional<std::string> told = InChild(
      [&]() -> std::string {
        if (Start(kOneWriter) != 0) return "not started";
        const fs::path large = WriteSource("large.bin", RandomBytes(24 << 20, 7));
        // Before the add: its bounded call's thread, idle, ends too.
        const std::size_t threads = EntriesIn("/proc/self/task");
        CreateProject(ptData);
        if (AddFile(large, u"\\") != 0) return "not added";
        const std::size_t descriptors = EntriesIn("/proc/self/fd");
        for (int cycle = 0; cycle < 50; ++cycle) {
          std::thread abort([&] { engine.Call<int32_t>("Abort"); });
          engine.Call<int32_t>("Prepare");
          abort.join();
        }
        CreateProject(ptData);
        const std::size_t threadsAfter = ThreadsSettledTo(threads);
        const std::size_t descriptorsAfter = EntriesIn("/proc/self/fd");
        return "threads " + std::to_string(threadsAfter - threads) + " more, descriptors " +
               std::to_string(descriptorsAfter - descriptors) + " more";
      },
      120);
  ASSERT_TRUE(told) << "the child never ended";
  EXPECT_EQ(*told, "threads 0 more, descriptors 0 more");
}

// A writer held in a read of a share is left to its closing thread by a new project; the program
// closes the engine and starts it again, burns, and then the share's server goes away, so that the
// held read returns. The closing thread ends what it owns, touching nothing of the new engine's,
// and the burn before and a burn after put their files on the disc.
TEST_F(AbortAftermathMoreTest, AWriterLeftToItsClosingThreadTouchesNothingWhenItsReadReturns) {
  const fs::path share = root / "share";
  fs::create_directories(share);
  const fs::path hang = root / "hang-now";
  std::optional<std::string> told = InChild(
      [&]() -> std::string {
        if (!OwnMounts()) return "no mount namespace";
        auto held = std::make_unique<ShareOnThread>(share, 64 << 20, hang);
        if (!held->Mounted()) return "no fuse";
        if (std::string started = StartBurningOnE(); !started.empty()) return started;
        CreateProject(ptData);
        if (AddFile(share / "slow.bin", u"\\") != 0) return "not added";
        if (engine.Call<int32_t>("Prepare") != 0) return "not prepared";
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::ofstream(hang) << "x";                                   // the share stops answering
        std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the writer waits in a read
        CreateProject(ptData);                                        // the writer is left
        engine.Call<int32_t>("DeInitialize");
        if (std::string started = StartBurningOnE(); !started.empty()) return started + " again";
        const std::string first = RandomBytes(3 << 20, 11), second = RandomBytes(3 << 20, 12);
        if (std::string burnt = BurnsAndReadsBack(WriteSource("first.bin", first), first); !burnt.empty())
          return "first burn: " + burnt;
        held->End();  // the held read returns: the closing thread goes on
        std::this_thread::sleep_for(std::chrono::seconds(2));
        if (std::string burnt = BurnsAndReadsBack(WriteSource("second.bin", second), second); !burnt.empty())
          return "second burn: " + burnt;
        engine.Call<int32_t>("DeInitialize");
        return "burnt";
      },
      90);
  Told(told, "burnt");
}

// A window shows one of the disc's files while another thread imports a second: both are read
// whole, neither reading into the other.
TEST_F(AbortAftermathMoreTest, TwoThreadsReadingTheDiscAtOnceEachGetTheirFile) {
  ASSERT_EQ(Start("[Drive E]\nMedium=DVD+RW\nStatus=blank\n", true), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'E'), 0);
  recorder.Register(engine);
  const std::string a = RandomBytes((5 << 20) + 17, 21), b = RandomBytes((3 << 20) + 5, 22);
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("a.bin", a), u"\\"), 0);
  ASSERT_EQ(AddFile(WriteSource("b.bin", b), u"\\"), 0);
  ASSERT_EQ(BurnProject(), "");
  ASSERT_EQ(engine.Call<int32_t>("SetReadDevice", u'E'), 0);
  const int32_t session = OpenSession(1);
  for (int round = 0; round < 5; ++round) {
    const fs::path intoA = root / ("a" + std::to_string(round)), intoB = root / ("b" + std::to_string(round));
    fs::create_directories(intoA);
    fs::create_directories(intoB);
    int32_t importedA = -1, importedB = -1, readCode = -1, got = 0;
    std::string shown(b.size(), '\0');
    std::thread importer([&] {
      importedA = engine.Call<int32_t>("ImportFile", session, u"\\a.bin", U16(intoA.string()).c_str());
      importedB = engine.Call<int32_t>("ImportFile", session, u"\\b.bin", U16(intoB.string()).c_str());
    });
    std::thread reader([&] {
      readCode =
          engine.Call<int32_t>("ReadFileContents", session, u"\\b.bin", int64_t{0},
                               reinterpret_cast<uint8_t*>(shown.data()), static_cast<int32_t>(shown.size()), &got);
    });
    importer.join();
    reader.join();
    SCOPED_TRACE(round);
    EXPECT_EQ(importedA, 0);
    EXPECT_EQ(importedB, 0);
    EXPECT_EQ(readCode, 0);
    EXPECT_TRUE(ReadAll(intoA / "a.bin") == a);
    EXPECT_TRUE(ReadAll(intoB / "b.bin") == b);
    EXPECT_TRUE(got == static_cast<int32_t>(b.size()) && shown == b);
  }
}

// A window reads a project's file on a share that stopped answering, and the person aborts; the
// read's thread is left to it. The program then burns another project, and the share's server goes
// away while it reads the disc back: the left read writes into nothing the next jobs use.
TEST_F(AbortAftermathMoreTest, AJobAfterAnAbortedReadOnAStuckShareBurnsAndReadsBack) {
  const fs::path share = root / "share";
  fs::create_directories(share);
  std::optional<std::string> told = InChild(
      [&]() -> std::string {
        if (!OwnMounts()) return "no mount namespace";
        auto held = std::make_unique<ShareOnThread>(share, 4 << 20, fs::path());
        if (!held->Mounted()) return "no fuse";
        if (std::string started = StartBurningOnE(); !started.empty()) return started;
        CreateProject(ptData);
        if (AddFile(share / "slow.bin", u"\\") != 0) return "not added";
        int32_t project = 0;
        if (engine.Call<int32_t>("OpenDiskSession", int32_t{-1}, int32_t{0}, &project, int32_t{0}) != 0)
          return "no session";
        std::vector<uint8_t> shown(1 << 20);
        int32_t got = 0, code = -1;
        std::thread reader([&] {
          code = engine.Call<int32_t>("ReadFileContents", project, u"\\slow.bin", int64_t{0}, shown.data(),
                                      static_cast<int32_t>(shown.size()), &got);
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        engine.Call<int32_t>("Abort");
        reader.join();
        if (code != 33) return "the read answered " + std::to_string(code);
        const std::string bytes = RandomBytes(3 << 20, 31);
        if (std::string burnt = BurnsAndReadsBack(WriteSource("next.bin", bytes), bytes); !burnt.empty())
          return "burn: " + burnt;
        held->End();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        if (std::string burnt = BurnsAndReadsBack(WriteSource("after.bin", bytes), bytes); !burnt.empty())
          return "burn after: " + burnt;
        engine.Call<int32_t>("DeInitialize");
        return "burnt";
      },
      90);
  Told(told, "burnt");
}

}  // namespace abort_aftermath_more_test
}  // namespace qeltest
