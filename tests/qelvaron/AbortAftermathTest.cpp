// What a read Prepare starts leaves for the exports after it: a prepared image whose writer is held
// in a read of a share that stopped answering, and a file read ahead into at Prepare that is
// written again in place before the burn. And what an Abort leaves: a read begun while it still
// waits for the engine is no part of the job it ends. And what a read on the bounded calls' thread
// takes: no more memory than the file holds.
#include <sched.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "ShareFixture.h"
#include "platform/rtl/Unicode.h"

namespace qeltest {
namespace abort_aftermath_test {

class AbortAftermathTest : public ShareFixture {
 protected:
  // Calls the export on a thread of its own and Abort a second later: whether each returned
  // within 10 s.
  std::string ReturnsWithAbort(const std::string& name, const std::function<int32_t()>& call) {
    const std::string answered = AbortWhileItWaits(name, call);
    return answered.starts_with("Abort answered ") ? name + " returned" : answered;
  }
};

// The person prepares a project whose one file lies on a share that stops answering reads (its
// name and size still answer): Prepare answers, the image's writer waiting in a read of the file.
// The person then changes the project (a new project, a file added, Prepare again) or closes the
// program: none of these may wait for that read for good, and Abort, which answers, ends any wait.
TEST_F(AbortAftermathTest, AnEditAfterPrepareDoesNotWaitForAReadThatNeverReturns) {
  const char* const exports[] = {"Prepare", "CreateProject", "AddFile", "DeInitialize"};
  for (const std::string name : exports) {
    SCOPED_TRACE(name);
    const fs::path share = root / "share";
    fs::create_directories(share);
    const fs::path other = WriteSource("other.txt", "other");
    std::optional<std::string> told = InChild(
        [&]() -> std::string {
          if (!OwnMounts()) return "no mount namespace";
          HungShare hung(share, 4 << 20);
          if (!hung.Mounted()) return "no fuse";
          if (Start(kOneWriter) != 0) return "not started";
          recorder.Register(engine);
          CreateProject(ptData);
          if (AddFile(share / "slow.bin", u"\\") != 0) return "not added";
          if (engine.Call<int32_t>("Prepare") != 0) return "not prepared";
          std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the writer reads the file
          return ReturnsWithAbort(name, [&] {
            if (name == "CreateProject") return CreateProject(ptData);
            if (name == "AddFile") return AddFile(other, u"\\");
            return engine.Call<int32_t>(name.c_str());
          });
        },
        60);
    if (!Told(told, name + " returned", "the child never ended")) return;
  }
}

// The image's first file is opened, and read ahead into, at Prepare. Written again in place to its
// size before the burn (a program saving over it), it is either told as replaced or put on the
// disc whole as it was read then: never a file whose head is the old bytes and the rest the new.
TEST_F(AbortAftermathTest, AFileReadAheadAtPrepareAndWrittenAgainInPlaceIsNotBurntTorn) {
  ASSERT_EQ(Start("[Drive E]\nMedium=DVD+RW\nStatus=blank\n", true), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'E'), 0);
  recorder.Register(engine);
  const std::string before = RandomBytes(8 << 20, 40), after = RandomBytes(8 << 20, 41);
  const fs::path source = WriteSource("first.bin", before);
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(source, u"\\"), 0);
  ASSERT_EQ(engine.Call<int32_t>("Prepare"), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the read ahead fills the buffer
  const auto modified = fs::last_write_time(source);
  std::ofstream(source, std::ios::binary | std::ios::in | std::ios::out) << after;
  fs::last_write_time(source, modified + std::chrono::seconds(1));
  ASSERT_EQ(StartJob("Burn"), 0);
  ASSERT_TRUE(recorder.WaitDone());
  const std::string done = DoneText("burndone:");
  if (done == "Read or write error: " + source.string() + ": the file was removed or replaced while it was read")
    return;
  ASSERT_EQ(done, "");
  ASSERT_EQ(engine.Call<int32_t>("SetReadDevice", u'E'), 0);
  const int32_t session = OpenSession(1);
  const fs::path into = root / "into";
  fs::create_directories(into);
  ASSERT_EQ(engine.Call<int32_t>("ImportFile", session, u"\\first.bin", U16(into.string()).c_str()), 0);
  const std::string burnt = ReadAll(into / "first.bin");
  const auto head = std::mismatch(burnt.begin(), burnt.end(), before.begin(), before.end()).first - burnt.begin();
  EXPECT_TRUE(burnt == before) << "the burn said all was well, and the disc's file holds the old bytes up to " << head
                               << " and " << (burnt == after ? "is the new file" : "other bytes after");
}

// The person presses Abort while the engine is busy (a Prepare laying out many files), and the
// window, meanwhile, reads a file of the project to show it. The Abort is meant for the job; the
// read, begun while the Abort still waits for the engine, reads the file.
TEST_F(AbortAftermathTest, AReadBegunWhileAnAbortWaitsForTheEngineIsNotAborted) {
  std::optional<std::string> told = InChild([&]() -> std::string {
    if (Start(kOneWriter) != 0) return "not started";
    HeldPrepare held;
    engine.Call<int32_t>("SetCompareFilesForArrangementEventCallback", &HeldPrepare::Hold, static_cast<void*>(&held));
    CreateProject(ptData);
    AddFile(WriteSource("a.txt", "first"), u"\\");
    AddFile(WriteSource("b.txt", "second"), u"\\");
    int32_t project = 0;
    if (engine.Call<int32_t>("OpenDiskSession", int32_t{-1}, int32_t{0}, &project, int32_t{0}) != 0)
      return "no session";
    std::thread prepare([&] { engine.Call<int32_t>("Prepare"); });
    held.AwaitEntered();
    std::thread abort([&] { engine.Call<int32_t>("Abort"); });
    std::this_thread::sleep_for(std::chrono::seconds(1));  // Abort waits for the engine
    std::promise<std::string> read;
    std::thread reader([&] {
      char buffer[16] = {};
      int32_t got = 0;
      const int32_t code = engine.Call<int32_t>("ReadFileContents", project, u"\\b.txt", int64_t{0},
                                                reinterpret_cast<uint8_t*>(buffer), int32_t{sizeof buffer}, &got);
      read.set_value(std::to_string(code) + " " + std::string(buffer, static_cast<std::size_t>(std::max(got, 0))));
    });
    std::this_thread::sleep_for(std::chrono::seconds(1));  // the read waits for the engine too
    held.Release();
    prepare.join();
    abort.join();
    reader.join();
    return read.get_future().get();
  });
  ASSERT_TRUE(told) << "the child never ended";
  EXPECT_EQ(*told, "0 second");
}

// Bounds what the process may map from now on to `more` bytes above what it maps now.
bool BoundMappedData(uint64_t more) {
  std::ifstream status("/proc/self/status");
  uint64_t mappedKiB = 0;
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmData:")) mappedKiB = std::stoull(line.substr(7));
  rlimit limit{};
  if (mappedKiB == 0 || getrlimit(RLIMIT_DATA, &limit) != 0) return false;
  limit.rlim_cur = mappedKiB * 1024 + more;
  return setrlimit(RLIMIT_DATA, &limit) == 0;
}

// A program reads a file of the project into the largest buffer it may pass, whatever the file's
// size. The engine takes no more memory for the read than the file holds: with the memory the
// process may take bounded, the read answers the file's bytes.
TEST_F(AbortAftermathTest, AReadIntoAHugeBufferTakesNoMoreThanTheFileHolds) {
  std::optional<std::string> told = InChild([&]() -> std::string {
    if (Start(kOneWriter) != 0) return "not started";
    CreateProject(ptData);
    AddFile(WriteSource("small.txt", "small"), u"\\");
    int32_t project = 0;
    if (engine.Call<int32_t>("OpenDiskSession", int32_t{-1}, int32_t{0}, &project, int32_t{0}) != 0)
      return "no session";
    constexpr int32_t kLength = std::numeric_limits<int32_t>::max();
    void* buffer = mmap(nullptr, kLength, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (buffer == MAP_FAILED) return "no buffer";
    if (!BoundMappedData(256 << 20)) return "no bound";
    int32_t got = 0;
    const int32_t code = engine.Call<int32_t>("ReadFileContents", project, u"\\small.txt", int64_t{0},
                                              static_cast<uint8_t*>(buffer), kLength, &got);
    return std::to_string(code) + " " +
           std::string(static_cast<const char*>(buffer), static_cast<std::size_t>(std::clamp(got, 0, 16)));
  });
  ASSERT_TRUE(told) << "the child failed: the read took more memory than the file holds";
  if (*told == "no bound") GTEST_SKIP() << *told;
  EXPECT_EQ(*told, "0 small");
}

}  // namespace abort_aftermath_test
}  // namespace qeltest
