// Jobs whose media folder lies on a share that stops taking changes while they end: Abort ends
// them, and they end as aborted. A disc copy whose temporary folder keeps no marks says so, and an
// erase whose media folder is full says that.
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <sys/mount.h>

#include "MemoryShare.h"
#include "ShareFixture.h"

namespace qeltest {
namespace {

class StuckMediaFolderTest : public ShareFixture {
 protected:
  // In a child: the engine started with one writer whose media folder is a MemoryShare stopping
  // once `stop` exists, and a first disc burnt there. "" once so, else the step that failed.
  std::string StartOnMemoryShare(std::optional<MemoryShare>& share, const fs::path& stop) {
    if (std::string failed = StartRecordedWithOwnMounts(kOneWriter); !failed.empty()) return failed;
    share.emplace(root / "media", stop);
    if (!share->Mounted()) return "no fuse";
    if (std::string told = BurnOnto(u'E', "first.bin", RandomBytes(96 << 10, 3)); !told.empty())
      return "the first disc was not burnt: " + told;
    return "";
  }

  // Prepares and starts a burn of a second session of several pieces: the first answer not 0.
  int32_t BurnSecondSession() {
    CreateProject(ptData, 0);
    AddFile(WriteSource("second.bin", RandomBytes(2 << 20, 5)), u"\\");
    const int32_t prepared = engine.Call<int32_t>("Prepare");
    return prepared != 0 ? prepared : engine.Call<int32_t>("Burn");
  }

  // Once the share stopped taking changes, a second later Abort, and up to 10 s for the job to
  // end: what its done event (`done`, "burndone:" or "erasedone:") told, or that it never ended.
  std::string AbortOnceTheShareStopped(const fs::path& stop, const std::string& done) {
    // The share may stop on its own, telling no one: looked at every 100 ms.
    std::unique_lock lock(recorder.Mutex);
    for (int looks = 0; looks < 300 && !fs::exists(stop) && !recorder.Done; ++looks)
      recorder.Changed.wait_for(lock, std::chrono::milliseconds(100));
    lock.unlock();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    engine.Call<int32_t>("Abort");
    lock.lock();
    const bool ended = recorder.Changed.wait_for(lock, std::chrono::seconds(10), [this] { return recorder.Done; });
    lock.unlock();
    return ended ? "ended: " + DoneText(done) : "the job did not end within 10 s of Abort";
  }
};

// The share stops taking changes while an erase saves the blank medium's state, while a burn
// makes its written session the medium's (the program's finalize event), or while it writes the
// session's sectors: Abort ends the job.
TEST_F(StuckMediaFolderTest, AJobEndingOnAMediaFolderThatStoppedTakingChangesEndsOnAbort) {
  struct Case {
    const char* Job;
    const char* StopsAt;  // the event at which the share stops taking changes
    const char* Done;
    std::function<int32_t()> Start;
  };
  const Case cases[] = {
      {"an erase", "process", "erasedone:", [&] { return engine.Call<int32_t>("Erase", uint8_t{1}, uint8_t{0}); }},
      {"a burn", "finalize", "burndone:", [&] { return BurnSecondSession(); }},
      {"a burn writing its sectors", "process", "burndone:", [&] { return BurnSecondSession(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Job);
    const fs::path stop = HangFile();
    std::optional<std::string> told = InChild([&]() -> std::string {
      std::optional<MemoryShare> share;
      if (std::string failed = StartOnMemoryShare(share, stop); !failed.empty()) return failed;
      recorder.Reset();
      recorder.Hook = [&](const std::string& event) {
        if (event == c.StopsAt) std::ofstream(stop) << "stop";
      };
      if (const int32_t started = c.Start(); started != 0) return "not started: " + std::to_string(started);
      return AbortOnceTheShareStopped(stop, c.Done);
    });
    if (!Told(told, "ended: Aborted by user", "the child never ended")) return;
  }
}

// The media folder's share goes away once an erase has saved the blank medium: the job's letting
// go of the drive's lock file never returns. Abort ends the job, and the program forks meanwhile
// (a helper started): the fork returns.
TEST_F(StuckMediaFolderTest, ALockFileOnAShareThatWentAwayHoldsNeitherTheJobNorAFork) {
  const fs::path stop = HangFile();
  std::optional<std::string> told = InChild([&]() -> std::string {
    if (std::string failed = StartRecordedWithOwnMounts(kOneWriter); !failed.empty()) return failed;
    MemoryShare share(root / "media", stop, 0, MemoryShare::Stopping::Everything);
    if (!share.Mounted()) return "no fuse";
    if (std::string burnt = BurnOnto(u'E', "first.bin", RandomBytes(96 << 10, 3)); !burnt.empty())
      return "the first disc was not burnt: " + burnt;
    recorder.Reset();
    recorder.Hook = [&](const std::string& event) {
      if (event.starts_with("erasedone:")) std::ofstream(stop) << "stop";
    };
    if (const int32_t erased = engine.Call<int32_t>("Erase", uint8_t{1}, uint8_t{0}); erased != 0)
      return "Erase answered " + std::to_string(erased);
    std::string outcome = AbortOnceTheShareStopped(stop, "erasedone:");
    auto forking = std::make_shared<std::promise<void>>();
    std::future<void> forked = forking->get_future();
    std::thread([forking] {
      const pid_t helper = fork();
      if (helper == 0) _exit(0);
      test_support::WaitWithLimit(helper, std::chrono::seconds(10));
      forking->set_value();
    }).detach();
    if (forked.wait_for(std::chrono::seconds(10)) != std::future_status::ready) return outcome + "; fork held";
    return outcome + "; forked";
  });
  Told(told, "ended: ; forked", "the child never ended");
}

// A killed job left a state file's temporary in the media folder, and the share stops taking
// changes: an erase clearing it waits until Abort (33). The clearing given up on may still run
// once the share answers, so the drive stays taken until it has returned: a second erase is
// refused at once (40), as a drive in use is, rather than clearing beside it.
TEST_F(StuckMediaFolderTest, AClearingGivenUpOnKeepsTheDrive) {
  const fs::path stop = HangFile();
  std::optional<std::string> told = InChild([&]() -> std::string {
    std::optional<MemoryShare> share;
    if (std::string failed = StartOnMemoryShare(share, stop); !failed.empty()) return failed;
    std::ofstream(root / "media" / "E.medium.tmp") << "left by a killed job";
    std::ofstream(stop) << "stop";
    const auto erase = [&] { return engine.Call<int32_t>("Erase", uint8_t{1}, uint8_t{0}); };
    const std::string first = AbortWhileItWaits("Erase", erase);
    return first + "; then " + AbortWhileItWaits("Erase", erase);
  });
  Told(told, "Abort answered 0, Erase 33; then Abort answered 0, Erase 40", "the child never ended");
}

// The share stops taking changes right after a burn made its session the medium's (its state file
// renamed into place), while the session's head is copied to the medium's start: Abort ends the job.
TEST_F(StuckMediaFolderTest, ABurnShowingItsSessionOnAMediaFolderThatStoppedTakingChangesEndsOnAbort) {
  const fs::path stop = HangFile();
  fs::path armed = stop;
  armed += ".armed";
  fs::remove(armed);
  std::optional<std::string> told = InChild([&]() -> std::string {
    if (std::string failed = StartRecordedWithOwnMounts(kOneWriter); !failed.empty()) return failed;
    MemoryShare share(root / "media", stop, 0, MemoryShare::Stopping::Changes, "E.medium");
    if (!share.Mounted()) return "no fuse";
    if (std::string burnt = BurnOnto(u'E', "first.bin", RandomBytes(96 << 10, 3)); !burnt.empty())
      return "the first disc was not burnt: " + burnt;
    recorder.Reset();
    recorder.Hook = [&](const std::string& event) {
      if (event == "finalize") std::ofstream(armed) << "armed";
    };
    if (const int32_t started = BurnSecondSession(); started != 0) return "not started: " + std::to_string(started);
    const std::string outcome = AbortOnceTheShareStopped(stop, "burndone:");
    return outcome.starts_with("ended: ") ? "ended" : outcome;
  });
  Told(told, "ended", "the child never ended");
}

// The media folder's disk is full once a disc was burnt there (another program took the rest):
// an erase cannot save the blank medium, and erase-done names the state file and that the disk is
// full, as a burn does.
TEST_F(StuckMediaFolderTest, AnEraseOntoAFullDiskNamesTheStateFileAndThatTheDiskIsFull) {
  const fs::path media = root / "media";
  std::optional<std::string> told = InChild([&]() -> std::string {
    if (!OwnMounts()) return "no mount namespace";
    if (mount("tmpfs", media.c_str(), "tmpfs", 0, "size=8m") != 0) return "no mount namespace";
    if (Start(kOneWriter) != 0) return "not started";
    recorder.Register(engine);
    if (std::string burnt = BurnOnto(u'E', "first.bin", RandomBytes(1 << 20, 3)); !burnt.empty())
      return "the first disc was not burnt: " + burnt;
    const fs::space_info space = fs::space(media);
    const std::string used = "size=" + std::to_string(space.capacity - space.free);
    if (mount(nullptr, media.c_str(), nullptr, MS_REMOUNT, used.c_str()) != 0) return "no mount namespace";
    recorder.Reset();
    if (const int32_t erased = engine.Call<int32_t>("Erase", uint8_t{1}, uint8_t{0}); erased != 0)
      return "Erase answered " + std::to_string(erased);
    if (!recorder.WaitDone()) return "the erase never ended";
    return DoneText("erasedone:");
  });
  Told(told, "Read or write error: " + (media / "E.medium").string() + ": the disk is full", "the child never ended");
}

// The temporary folder lies on a file system that refuses this person's marks (an extended
// attribute): a disc copy cannot mark its image there as its own, and burn-done names the folder
// and the reason instead of a bare "Read or write error".
TEST_F(StuckMediaFolderTest, ACopyWhoseImageCannotBeMarkedNamesTheFolderAndWhy) {
  const fs::path folder = root / "tmpshare";
  fs::create_directories(folder);
  std::optional<std::string> told = InChild([&]() -> std::string {
    if (std::string failed = BurntDiscInE(RandomBytes(64 << 10, 7), kTwoWriters); !failed.empty()) return failed;
    MemoryShare share(folder, root / "never", EPERM);
    if (!share.Mounted()) return "no fuse";
    engine.Call<int32_t>("SetBurnDevice", u'F');
    engine.Call<int32_t>("SetTmpPath", U16(folder.string()).c_str());
    return CopyDisk();
  });
  ASSERT_TRUE(told) << "the child failed";
  if (*told == "no mount namespace" || *told == "no fuse") GTEST_SKIP() << *told;
  EXPECT_TRUE(told->starts_with("Read or write error: ")) << *told;
  EXPECT_NE(told->find(folder.string()), std::string::npos) << *told;
  EXPECT_NE(told->find(std::strerror(EPERM)), std::string::npos) << *told;
}

}  // namespace
}  // namespace qeltest
