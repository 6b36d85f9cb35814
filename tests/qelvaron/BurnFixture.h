#pragma once
// The fixture of the job tests: an engine with the job callbacks recorded,
// and the helpers that start jobs and read back what they wrote.
#include <sys/types.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cwctype>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <random>

#include "JobRecorder.h"
#include "tests/support/ChildWait.h"

namespace qeltest {

inline std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 generator(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(generator());
  return bytes;
}

// What a command writes to its standard output (its errors are dropped).
inline std::string CommandOutput(const std::string& command) {
  std::string output;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  char buffer[4096];
  for (std::size_t got = 0; pipe != nullptr && (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    output.append(buffer, got);
  if (pipe != nullptr) pclose(pipe);
  return output;
}

// Waits until this process runs on one thread (a finished job's thread may
// still be ending), a while at most. A child forked while another thread holds
// the allocator's lock (the sanitizers' allocator takes none for fork) would
// wait for it for good.
inline void AwaitThreadsAtMost(std::ptrdiff_t threads) {
  for (int tries = 0; tries < 1000; ++tries) {
    std::error_code error;
    auto tasks = fs::directory_iterator("/proc/self/task", error);
    if (!error && std::distance(tasks, fs::directory_iterator()) <= threads) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}
inline void AwaitOneThread() { AwaitThreadsAtMost(1); }

inline bool SameText(const std::u16string& a, const std::u16string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char16_t x, char16_t y) { return std::towlower(x) == std::towlower(y); });
}

inline std::string ReadAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// The arrangement callback holds Prepare, and with it the engine, until let go.
struct HeldPrepare {
  std::mutex Mutex;
  std::condition_variable Changed;
  bool Entered = false, LetGo = false;

  static int32_t Hold(const uint8_t*, const uint8_t*, void* user) {
    auto& held = *static_cast<HeldPrepare*>(user);
    std::unique_lock lock(held.Mutex);
    held.Entered = true;
    held.Changed.notify_all();
    held.Changed.wait(lock, [&] { return held.LetGo; });
    return 0;
  }
  void AwaitEntered() {
    std::unique_lock lock(Mutex);
    Changed.wait(lock, [&] { return Entered; });
  }
  void Release() {
    std::lock_guard lock(Mutex);
    LetGo = true;
    Changed.notify_all();
  }
};

class BurnFixture : public EngineTest {
 protected:
  int32_t StartJob(const char* exportName) {
    recorder.Reset();
    return engine.Call<int32_t>(exportName);
  }

  // Runs the case in a child process, so that a call that never returns or a crash fails the
  // test instead of holding the run; gives what the case told, nothing when the child failed.
  std::optional<std::string> InChild(const std::function<std::string()>& work, int seconds = 60) {
    const fs::path told = root / "told.txt";
    fs::remove(told);
    AwaitOneThread();
    const pid_t child = fork();
    if (child == 0) {
      std::ofstream(told) << work();
      _exit(0);
    }
    if (test_support::WaitWithLimit(child, std::chrono::seconds(seconds)) != 0) return std::nullopt;
    return test_support::FileText(told.string());
  }

  // An image device E holding a burnt disc of one file, set as the read device; by default
  // F is a blank writer beside it.
  void BurnAndRead(
      const std::string& contents,
      const char* drives = "[Drive E]\nMedium=DVD+RW\nStatus=blank\n[Drive F]\nMedium=DVD+RW\nStatus=blank\n") {
    ASSERT_EQ(Start(drives, true), 0);
    ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'E'), 0);
    recorder.Register(engine);
    ASSERT_EQ(CreateProject(qeltest::ptData), 0);  // qualified: a test file of the same unit may name its own
    ASSERT_EQ(AddFile(WriteSource("disc.bin", contents), u"\\"), 0);
    ASSERT_EQ(BurnProject(), "");
    ASSERT_EQ(engine.Call<int32_t>("SetReadDevice", u'E'), 0);
  }

  // Prepares and burns the project; returns the burn-done text.
  std::string BurnProject() {
    int32_t prepared = engine.Call<int32_t>("Prepare");
    EXPECT_EQ(prepared, 0) << Utf8(Text(prepared));
    EXPECT_EQ(StartJob("Burn"), 0);
    EXPECT_TRUE(recorder.WaitDone());
    return DoneText("burndone:");
  }

  // Images the read device's disc (format 1 ISO, 2 BIN); returns the burn-done text.
  std::string CreateImage(const fs::path& path, uint16_t format) {
    std::vector<uint8_t> request(rec::create_image_rec::Size, 0);
    rec::PutText(request.data(), rec::create_image_rec::ImagePath, U16(path.string()), 259);
    rec::PutU16(request.data(), rec::create_image_rec::Format.Offset, format);
    recorder.Reset();
    EXPECT_EQ(engine.Call<int32_t>("CreateImage", static_cast<const uint8_t*>(request.data()), uint8_t{1}), 0);
    EXPECT_TRUE(recorder.WaitDone());
    return DoneText("burndone:");
  }

  // Copies the read device's disc onto the burn device, verified; returns the burn-done text.
  std::string CopyDisk() {
    std::vector<uint8_t> copy(rec::copy_disk_rec::Size);
    rec::PutU8(copy.data(), rec::copy_disk_rec::Verify, 1);
    recorder.Reset();
    EXPECT_EQ(engine.Call<int32_t>("CopyDisk", static_cast<const uint8_t*>(copy.data())), 0);
    EXPECT_TRUE(recorder.WaitDone());
    return DoneText("burndone:");
  }

  // A drive configuration of one libburn pseudo-drive E on this file.
  static std::string PseudoDrive(const fs::path& file) {
    return "[Burn Drive E]\nAddress=stdio:" + file.string() + "\n";
  }

  // Records every progress report: bytes written and bytes in all.
  struct ProgressSteps {
    std::mutex Mutex;
    std::vector<std::pair<double, double>> Seen;
  };
  void RecordProgress(ProgressSteps& steps) {
    engine.Call<int32_t>(
        "SetProcessEventCallback",
        +[](float, float, float, double written, double total, void* user) {
          auto& log = *static_cast<ProgressSteps*>(user);
          std::lock_guard lock(log.Mutex);
          log.Seen.emplace_back(written, total);
        },
        static_cast<void*>(&steps));
  }

  std::string DoneText(const std::string& prefix) {
    std::lock_guard lock(recorder.Mutex);
    for (const std::string& event : recorder.Events)
      if (event.starts_with(prefix)) return event.substr(prefix.size());
    return "<none>";
  }

  static std::string Utf8(const std::u16string& text) { return std::string(text.begin(), text.end()); }

  void SetSwitch(rec::TRecordField field, uint8_t on) {
    ChangeOptions([&](uint8_t* options) { rec::PutU8(options, field, on); });
  }

  int32_t MediumStatus() { return rec::GetU8(Medium(-1).data(), rec::medium::Status); }
  int32_t LastSession() { return rec::GetI32(Medium(-1).data(), rec::medium::LastSession); }

  // Where the last session ends, as the engine reports it.
  int32_t LastSessionEnd() {
    std::vector<uint8_t> session(rec::session::Size);
    EXPECT_EQ(engine.Call<int32_t>("GetSessionInformation", int32_t{-1}, LastSession(), session.data()), 0);
    return rec::GetI32(session.data(), rec::session::StartLba) + rec::GetI32(session.data(), rec::session::SessionSize);
  }

  int32_t OpenSession(int32_t number) {
    int32_t session = 0;
    EXPECT_EQ(engine.Call<int32_t>("OpenDiskSession", int32_t{-1}, number, &session, int32_t{0}), 0);
    return session;
  }

  JobRecorder recorder;
};

}  // namespace qeltest
