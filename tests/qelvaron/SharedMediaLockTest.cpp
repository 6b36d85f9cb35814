// Two users sharing a media folder the way /tmp is shared, one drive's lock file made by the other
// user's program: the person's jobs on the folder's drives keep out only jobs on the same drive.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "BurnFixture.h"

namespace qeltest {
namespace {

class SharedMediaLockTest : public BurnFixture {
 protected:
  static constexpr const char* kTwoWriters =
      "[Drive E]\nMedium=DVD+RW\nStatus=blank\n[Drive F]\nMedium=DVD+RW\nStatus=blank\n";

  // The media folder shared the way /tmp is, and E's lock file made by another user's program
  // (root's here), by default with the mode a creation mask of 022 gives: others may read it.
  void HoldLockNameOfE(unsigned mode = 0644) {
    fs::permissions(root, fs::perms(0755));
    fs::permissions(root / "media", fs::perms(01777));
    const fs::path held = root / "media" / "E.lock";
    std::ofstream(held) << "";
    fs::permissions(held, fs::perms(mode));
    sandbox.UseDrives(kTwoWriters);
  }

  // In a child as uid 65534: the engine started, its jobs recorded, and a data project of one
  // file prepared for the burn devices `letters`. "" once so, else the step that failed.
  std::string PreparedAsOtherUser(const fs::path& source, const std::u16string& letters) {
    if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0) return "no other user";
    sandbox.Announce();
    if (const int32_t started = engine.Call<int32_t>("Initialize", int32_t{0}, uint8_t{0}); started != 0)
      return "Initialize answered " + std::to_string(started);
    recorder.Register(engine);
    engine.Call<int32_t>("SetBurnDevice", letters[0]);
    for (std::size_t next = 1; next < letters.size(); ++next) engine.Call<int32_t>("AddBurnDevice", letters[next]);
    CreateProject(ptData);
    if (AddFile(source, u"\\") != 0) return "not added";
    if (const int32_t prepared = engine.Call<int32_t>("Prepare"); prepared != 0)
      return "Prepare answered " + std::to_string(prepared);
    return "";
  }
};

// The person burns one disc onto both drives in one job: the drive whose lock file the other user
// made is locked as the other is, and the person's own writer of the other drive does not keep it
// out: both discs are written.
TEST_F(SharedMediaLockTest, OneBurnOntoBothDrivesWritesBoth) {
  HoldLockNameOfE();
  const fs::path source = WriteSource("disc.bin", RandomBytes(64 << 10, 41));
  std::optional<std::string> told = InChild([&]() -> std::string {
    if (std::string failed = PreparedAsOtherUser(source, u"EF"); !failed.empty()) return failed;
    if (const int32_t burnt = StartJob("Burn"); burnt != 0) return "Burn answered " + std::to_string(burnt);
    if (!recorder.WaitDone()) return "the burn never ended";
    return "burnt: " + DoneText("burndone:");
  });
  if (told == "no other user") GTEST_SKIP() << "no other user here";
  EXPECT_EQ(told.value_or("the child failed"), "burnt: ");
}

// The same with a lock file of E no one else may even read (made with a creation mask of 077): E is
// then locked through the media folder, whose lock the job's writer of F shares.
TEST_F(SharedMediaLockTest, OneBurnOntoBothDrivesWritesBothWhenTheLockFileCannotBeRead) {
  HoldLockNameOfE(0600);
  const fs::path source = WriteSource("disc.bin", RandomBytes(64 << 10, 42));
  std::optional<std::string> told = InChild([&]() -> std::string {
    if (std::string failed = PreparedAsOtherUser(source, u"EF"); !failed.empty()) return failed;
    if (const int32_t burnt = StartJob("Burn"); burnt != 0) return "Burn answered " + std::to_string(burnt);
    if (!recorder.WaitDone()) return "the burn never ended";
    return "burnt: " + DoneText("burndone:");
  });
  if (told == "no other user") GTEST_SKIP() << "no other user here";
  EXPECT_EQ(told.value_or("the child failed"), "burnt: ");
}

// While the person burns onto F, a second program of the person's erases E: nothing uses E, so it
// is erased, and the burn onto F is written.
TEST_F(SharedMediaLockTest, ABurnOntoOneDriveKeepsNoOtherDriveOut) {
  HoldLockNameOfE();
  const fs::path source = WriteSource("disc.bin", RandomBytes(64 << 10, 43));
  std::optional<std::string> told = InChild([&]() -> std::string {
    if (std::string failed = PreparedAsOtherUser(source, u"F"); !failed.empty()) return failed;
    // The burn waits in its first progress report until the erase has answered.
    std::atomic<bool> waiting{false}, answered{false};
    recorder.Hook = [&](const std::string& event) {
      if (event != "process" || answered) return;
      waiting = true;
      while (!answered) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    if (const int32_t burnt = StartJob("Burn"); burnt != 0) return "Burn answered " + std::to_string(burnt);
    while (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const pid_t second = fork();
    if (second == 0) {
      answered = true;
      recorder.Reset();
      engine.Call<int32_t>("SetBurnDevice", u'E');
      if (const int32_t erased = engine.Call<int32_t>("Erase", uint8_t{1}, uint8_t{0}); erased != 0) _exit(erased);
      _exit(recorder.WaitDone() && DoneText("erasedone:").empty() ? 0 : 99);
    }
    const int erased = test_support::WaitWithLimit(second, std::chrono::seconds(60));
    answered = true;
    if (!recorder.WaitDone()) return "the burn never ended";
    return "erase answered " + std::to_string(erased) + ", burnt: " + DoneText("burndone:");
  });
  if (told == "no other user") GTEST_SKIP() << "no other user here";
  EXPECT_EQ(told.value_or("the child failed"), "erase answered 0, burnt: ");
}

}  // namespace
}  // namespace qeltest
