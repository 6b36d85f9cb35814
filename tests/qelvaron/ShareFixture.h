#pragma once
// The fixture of the tests of jobs on a share that answers slowly or stopped answering: each case
// runs in a child of its own mount namespace, and Abort is called the way the program's window
// calls it, from a thread of its own.
#include <sched.h>
#include <sys/mount.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "BurnFixture.h"
#include "HungShare.h"

namespace qeltest {

class ShareFixture : public BurnFixture {
 protected:
  // Mounts of the child's own: its shares and bind mounts go with it.
  static bool OwnMounts() {
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  }

  // The folder a share is mounted on, made.
  fs::path ShareFolder() {
    fs::create_directories(root / "share");
    return root / "share";
  }
  // The file whose making stops the share's answers, not made yet.
  fs::path HangFile() {
    fs::remove(root / "hang");
    return root / "hang";
  }
  // The names f<first>.bin up to the one before f<end>.bin.
  static std::vector<std::string> NumberedNames(int first, int end) {
    std::vector<std::string> names;
    for (int file = first; file < end; ++file) names.push_back("f" + std::to_string(file) + ".bin");
    return names;
  }
  // The order the program gives while an image is laid out: the share stops answering while it is
  // asked (`user` is the path of its HangFile).
  static int32_t StopTheShare(const uint8_t*, const uint8_t*, void* user) {
    std::ofstream(*static_cast<const fs::path*>(user)) << "stop";
    return 0;
  }

  // The file holding the sectors of a drive's disc: the largest of its sector files.
  fs::path SectorFileOf(char letter) {
    fs::path largest;
    for (const auto& entry : fs::directory_iterator(root / "media")) {
      const std::string name = entry.path().filename().string();
      if (name.front() != letter || !name.ends_with(".img")) continue;
      if (largest.empty() || fs::file_size(entry.path()) > fs::file_size(largest)) largest = entry.path();
    }
    return largest;
  }

  static constexpr const char* kTwoWriters =
      "[Drive E]\nMedium=DVD+RW\nStatus=blank\n[Drive F]\nMedium=DVD+RW\nStatus=blank\n";

  // In a child: mounts of its own and the engine started with `drives` and the image device, its
  // jobs recorded. "" once so, else the step that failed.
  std::string StartRecordedWithOwnMounts(const char* drives) {
    if (!OwnMounts()) return "no mount namespace";
    if (Start(drives, true) != 0) return "not started";
    recorder.Register(engine);
    return "";
  }

  // StartRecordedWithOwnMounts, then a disc burnt in E of one file, disc.bin, holding `bytes`, and
  // E the read device: "" once so, else the step that failed.
  std::string BurntDiscInE(const std::string& bytes, const char* drives = kOneWriter) {
    if (std::string failed = StartRecordedWithOwnMounts(drives); !failed.empty()) return failed;
    if (BurnOnto(u'E', "disc.bin", bytes) != "") return "the disc was not burnt";
    engine.Call<int32_t>("SetReadDevice", u'E');
    return "";
  }

  // The disc in E lies on a share that stops answering: `hung` made over `share` (see HungShare for
  // `hangOnce` and `looksHang`), its file bound over the disc's sectors. "" once so, else what failed.
  std::string DiscOfEOnStuckShare(std::optional<HungShare>& hung, const fs::path& share, fs::path hangOnce = {},
                                  bool looksHang = false) {
    const fs::path sectors = SectorFileOf('E');
    hung.emplace(share, fs::file_size(sectors), std::move(hangOnce), looksHang);
    if (!hung->Mounted()) return "no fuse";
    if (mount((share / "slow.bin").c_str(), sectors.c_str(), nullptr, MS_BIND, nullptr) != 0) return "no bind mount";
    return "";
  }

  // In a child: mounts of its own, `hung` made over `share` holding slow.bin and `moreNames`, each of
  // `size` bytes, whose reads (and with `looksHang` looks too) stop once `hang` exists, and the
  // engine started with one writer. "" once so, else the step that failed.
  std::string StartBesideStuckShare(std::optional<HungShare>& hung, const fs::path& share, const fs::path& hang,
                                    uint64_t size, std::vector<std::string> moreNames = {}, bool looksHang = true) {
    if (!OwnMounts()) return "no mount namespace";
    hung.emplace(share, size, hang, looksHang, std::chrono::milliseconds{}, std::move(moreNames));
    if (!hung->Mounted()) return "no fuse";
    if (Start(kOneWriter) != 0) return "not started";
    return "";
  }

  // StartBesideStuckShare with a share of 16-byte files, a data project of slow.bin, and the share
  // then stopped, even to a look. "" once so, else the step that failed.
  std::string ProjectOnStoppedShare(std::optional<HungShare>& hung, const fs::path& share, const fs::path& hang) {
    if (std::string failed = StartBesideStuckShare(hung, share, hang, 16); !failed.empty()) return failed;
    CreateProject(ptData);
    if (AddFile(share / "slow.bin", u"\\") != 0) return "not added";
    std::ofstream(hang) << "stop";
    return "";
  }

  // StartBesideStuckShare with a share of 4096-byte files, jobs recorded, and the share stopping to
  // answer once the program is asked for the order of the image's files. "" once so.
  std::string StartStoppingTheShareOnOrder(std::optional<HungShare>& hung, const fs::path& share,
                                           const fs::path& hang) {
    if (std::string failed = StartBesideStuckShare(hung, share, hang, 4096); !failed.empty()) return failed;
    recorder.Register(engine);
    engine.Call<int32_t>("SetCompareFilesForArrangementEventCallback", &StopTheShare,
                         static_cast<void*>(const_cast<fs::path*>(&hang)));
    return "";
  }

  // Starts the engine with image device E as the burn device, its jobs recorded: "" once started,
  // else the step that failed.
  std::string StartBurningOnE() {
    if (Start("[Drive E]\nMedium=DVD+RW\nStatus=blank\n", true) != 0) return "not started";
    if (engine.Call<int32_t>("SetBurnDevice", u'E') != 0) return "no burn device";
    recorder.Register(engine);
    return "";
  }

  // Burns a project of one new file onto the drive: "" once burnt, else what burn-done told.
  std::string BurnOnto(char16_t letter, const std::string& name, const std::string& bytes) {
    engine.Call<int32_t>("SetBurnDevice", letter);
    CreateProject(ptData);
    AddFile(WriteSource(name, bytes), u"\\");
    return BurnProject();
  }

  // Abort called from a thread of its own: its answer, nothing when it did not return within 10 s.
  std::optional<int32_t> AbortOnThread() {
    auto aborted = std::make_shared<std::promise<int32_t>>();
    std::future<int32_t> answer = aborted->get_future();
    std::thread([this, aborted] { aborted->set_value(engine.Call<int32_t>("Abort")); }).detach();
    if (answer.wait_for(std::chrono::seconds(10)) != std::future_status::ready) return std::nullopt;
    return answer.get();
  }

  // Calls the export on a thread of its own and Abort a second later: what each answered, or
  // which of them did not return within 10 s. Abort ends only a wait already running, and under
  // load the export may reach its wait later: Abort is called again until the export returns.
  std::string AbortWhileItWaits(const std::string& name, const std::function<int32_t()>& call) {
    auto called = std::make_shared<std::promise<int32_t>>();
    std::future<int32_t> answer = called->get_future();
    std::thread([called, call] { called->set_value(call()); }).detach();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const std::optional<int32_t> aborted = AbortOnThread();
    if (!aborted) return "Abort did not return within 10 s while " + name + " waited";
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (answer.wait_for(std::chrono::milliseconds(200)) != std::future_status::ready) {
      if (std::chrono::steady_clock::now() >= limit) return name + " did not return within 10 s of Abort";
      if (!AbortOnThread()) return "Abort did not return within 10 s while " + name + " waited";
    }
    return "Abort answered " + std::to_string(*aborted) + ", " + name + " " + std::to_string(answer.get());
  }

  // The project's size asked for, on a thread of its own: its bytes once answered within 10 s, else
  // what came instead.
  std::string SizeAnswered() {
    auto asked = std::make_shared<std::promise<std::string>>();
    std::future<std::string> answer = asked->get_future();
    std::thread([this, asked] {
      double size = 0;
      const int32_t code = engine.Call<int32_t>("GetImageSize", &size);
      asked->set_value(code == 0 ? std::to_string(static_cast<int64_t>(size)) : "code " + std::to_string(code));
    }).detach();
    if (answer.wait_for(std::chrono::seconds(10)) != std::future_status::ready) return "no size within 10 s";
    return answer.get();
  }

  // Aborts the job and waits up to 10 s for it to end: what burn-done said, or that it never ended.
  std::string AbortAndWait() {
    const int32_t aborted = engine.Call<int32_t>("Abort");
    std::unique_lock lock(recorder.Mutex);
    const bool ended = recorder.Changed.wait_for(lock, std::chrono::seconds(10), [this] { return recorder.Done; });
    lock.unlock();
    return ended ? "ended: " + DoneText("burndone:")
                 : "abort " + std::to_string(aborted) + ", the job did not end within 10 s";
  }

  // Once the share stopped answering (the file `hang` exists) or the job ended, 30 s at most, and
  // a second more for the job to wait in its read: AbortAndWait.
  std::string AbortOnceStopped(const fs::path& hang) {
    std::unique_lock lock(recorder.Mutex);
    recorder.Changed.wait_for(lock, std::chrono::seconds(30), [&] { return fs::exists(hang) || recorder.Done; });
    lock.unlock();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    return AbortAndWait();
  }

  // Checks that the child told what was expected; a system without its own mounts, /dev/fuse or
  // bind mounts skips the test. False when the test stops: the child told nothing, or it skipped.
  bool Told(const std::optional<std::string>& told, const std::string& expected,
            const char* noAnswer = "the child failed (a crash, a sanitizer's report or a wait for good)") {
    if (!told) {
      ADD_FAILURE() << noAnswer;
      return false;
    }
    if (*told == "no mount namespace" || *told == "no fuse" || *told == "no bind mount") {
      [&] { GTEST_SKIP() << *told; }();
      return false;
    }
    EXPECT_EQ(*told, expected);
    return true;
  }
};

}  // namespace qeltest
