// Files another user made beforehand in a media folder others may write in (a drive shared by the
// users of one PC): the engine writes a medium's state and sectors into files of its own, never
// into one another user planted, so that the medium stays the person's.
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "BurnFixture.h"

namespace qeltest {
namespace planted_medium_file_test {

using PlantedMediumFileTest = BurnFixture;

// Another user (uid 65534) made the state file's temporary, or the blank medium's sector file,
// writable by all; the person burns a disc onto the drive: the medium's state file and sector file
// are then the person's, and the planted file's owner cannot change what the disc holds.
TEST_F(PlantedMediumFileTest, AFilePlantedBesideAMediumIsNeverTheMediumsOwn) {
  const char* const planted[] = {"E.medium.tmp", "E.img"};
  for (const std::string name : planted) {
    SCOPED_TRACE(name);
    ASSERT_EQ(Start(kOneWriter), 0);
    recorder.Register(engine);
    ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'E'), 0);
    Medium(-1);  // the drive's first medium is made
    const fs::path file = root / "media" / name;
    std::ofstream(file) << "planted";
    if (::chown(file.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "another user's file cannot be made here";
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    CreateProject(ptData);
    AddFile(WriteSource("disc.bin", RandomBytes(64 << 10, 91)), u"\\");
    ASSERT_EQ(BurnProject(), "");
    std::string owners;
    for (const char* own : {"E.medium", "E.img"}) {
      struct stat status {};
      ASSERT_EQ(::stat((root / "media" / own).c_str(), &status), 0) << own;
      owners += std::string(own) + " " + (status.st_uid == ::geteuid() ? "the person's" : "another user's") + "; ";
    }
    EXPECT_EQ(owners, "E.medium the person's; E.img the person's; ");
    engine.Call<int32_t>("DeInitialize");
    fs::remove_all(root / "media");
    fs::remove_all(root / "src");
  }
}

// A link another user planted at a drive's lock file, pointing where that user wants a file of the
// person's made (a file the person could write, or one not there yet): the person burns a disc onto
// the drive, and the link's target is neither made nor opened; the drive gets a lock file of its own.
TEST_F(PlantedMediumFileTest, ALinkPlantedAtADrivesLockFileIsNotFollowed) {
  const fs::path victim = root / "victim.txt", lock = root / "media" / "E.lock";
  fs::create_symlink(victim, lock);
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'E'), 0);
  CreateProject(ptData);
  AddFile(WriteSource("disc.bin", RandomBytes(64 << 10, 92)), u"\\");
  EXPECT_EQ(BurnProject(), "");
  EXPECT_FALSE(fs::exists(victim)) << "the link's target was made";
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(lock))) << "the lock file is not the drive's own";
}

// The person's files creation mask keeps files private (077), for the group (027), or writable by
// the group of a shared media folder (002): a drive's first medium's state file gets the mode every
// other file the person makes there gets.
TEST_F(PlantedMediumFileTest, ADrivesFirstStateFileGetsTheModeThePersonsCreationMaskGives) {
  const mode_t masks[] = {077, 027, 002};
  for (const mode_t mask : masks) {
    char expected[8];
    std::snprintf(expected, sizeof expected, "%03o", static_cast<unsigned>(0666 & ~mask));
    SCOPED_TRACE(std::string("mode ") + expected);
    fs::remove(root / "media" / "E.medium");
    std::optional<std::string> told = InChild([&]() -> std::string {
      ::umask(mask);
      if (Start(kOneWriter) != 0) return "not started";
      engine.Call<int32_t>("SetBurnDevice", u'E');
      Medium(-1);  // the drive's first medium is made
      struct stat status {};
      if (::stat((root / "media" / "E.medium").c_str(), &status) != 0) return "no state file";
      char mode[8];
      std::snprintf(mode, sizeof mode, "%03o", static_cast<unsigned>(status.st_mode & 0777));
      return mode;
    });
    ASSERT_TRUE(told) << "the child failed";
    EXPECT_EQ(*told, expected);
  }
}

// Another user put a link at the name of a written medium's sector file (in a media folder others
// may write in), leading to a file of the person's larger than the disc; the person then looks at
// the medium, erases it, or burns onto it: the person's file keeps every byte it had.
TEST_F(PlantedMediumFileTest, ALinkPlantedAtAWrittenMediumsSectorFileIsNeverWrittenThrough) {
  struct Case {
    const char* What;
    std::function<void()> Use;
  };
  const Case cases[] = {
      {"the medium looked at", [this] { Medium(-1); }},
      {"the medium erased",
       [this] {
         recorder.Reset();
         if (engine.Call<int32_t>("Erase", uint8_t{1}, uint8_t{0}) == 0) recorder.WaitDone();
       }},
      {"a session burnt onto it",
       [this] {
         CreateProject(ptData);
         AddFile(WriteSource("more.bin", RandomBytes(4096, 93)), u"\\");
         if (engine.Call<int32_t>("Prepare") == 0 && StartJob("Burn") == 0) recorder.WaitDone();
       }},
  };
  const std::string kept = RandomBytes(4 << 20, 94);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    ASSERT_EQ(Start(kOneWriter), 0);
    recorder.Register(engine);
    ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'E'), 0);
    CreateProject(ptData);
    AddFile(WriteSource("disc.bin", RandomBytes(64 << 10, 92)), u"\\");
    ASSERT_EQ(BurnProject(), "");
    engine.Call<int32_t>("DeInitialize");
    const fs::path victim = root / "person" / "kept.bin";
    fs::create_directories(victim.parent_path());
    std::ofstream(victim, std::ios::binary) << kept;
    const fs::path sectors = root / "media" / "E.img";
    ASSERT_TRUE(fs::remove(sectors));
    fs::create_symlink(victim, sectors);
    ASSERT_EQ(Start(kOneWriter), 0);
    recorder.Register(engine);
    ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'E'), 0);
    c.Use();
    EXPECT_TRUE(ReadAll(victim) == kept) << "the person's file now holds " << fs::file_size(victim) << " bytes";
    engine.Call<int32_t>("DeInitialize");
    fs::remove_all(root / "media");
    fs::remove_all(root / "src");
    fs::remove_all(victim.parent_path());
  }
}

// The person's creation mask lets the group of a shared media folder write what the person makes
// there (002), or keeps it private (077): a medium burnt, and burnt again, has its state file and
// sector file with the mode every other file the person makes there gets.
TEST_F(PlantedMediumFileTest, AMediumsFilesGetTheModeThePersonsCreationMaskGives) {
  const mode_t masks[] = {002, 077};
  for (const mode_t mask : masks) {
    SCOPED_TRACE(mask);
    std::optional<std::string> told = InChild([&]() -> std::string {
      ::umask(mask);
      if (Start(kOneWriter) != 0) return "not started";
      recorder.Register(engine);
      engine.Call<int32_t>("SetBurnDevice", u'E');
      for (unsigned seed : {95u, 96u}) {
        CreateProject(ptData);
        AddFile(WriteSource("disc" + std::to_string(seed) + ".bin", RandomBytes(64 << 10, seed)), u"\\");
        if (std::string done = BurnProject(); !done.empty()) return "not burnt: " + done;
      }
      std::string modes;
      for (const char* name : {"E.medium", "E.img"}) {
        struct stat status {};
        if (::stat((root / "media" / name).c_str(), &status) != 0) return std::string("no ") + name;
        modes +=
            std::string(name) + (((status.st_mode & 0777) == (0666 & ~mask)) ? " as the mask gives; " : " other; ");
      }
      return modes;
    });
    ASSERT_TRUE(told.has_value()) << "the child failed";
    EXPECT_EQ(*told, "E.medium as the mask gives; E.img as the mask gives; ");
    fs::remove_all(root / "media");
    fs::remove_all(root / "src");
  }
}

// The media folder is shared the way /tmp is (others may write, each removes only their own
// files); another user made the state file's temporary, or the blank medium's sector file, there
// first, or the drive's lock file (one the person may not write, or a link to where that user
// wants a file of the person's made). The person (uid 65534 here) burns a disc onto the drive: it
// is burnt into files of the person's own, and the planted file or link stays as it was.
TEST_F(PlantedMediumFileTest, AFilePlantedInAStickyMediaFolderNeverStopsTheBurn) {
  struct Case {
    const char* Name;
    unsigned Mode;  // 0: a link to victim.txt beside it
  };
  const Case cases[] = {{"E.medium.tmp", 0666}, {"E.img", 0666}, {"E.lock", 0644}, {"E.lock", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + (c.Mode == 0 ? " (a link)" : ""));
    fs::permissions(root, fs::perms(0755));
    fs::permissions(root / "media", fs::perms(01777));
    const fs::path file = root / "media" / c.Name, victim = root / "media" / "victim.txt";
    if (c.Mode == 0) {
      fs::create_symlink(victim, file);
    } else {
      std::ofstream(file) << "planted";
      fs::permissions(file, fs::perms(c.Mode));
    }
    const fs::path source = WriteSource("disc.bin", RandomBytes(64 << 10, 97));
    sandbox.UseDrives(kOneWriter);
    std::optional<std::string> told = InChild([&]() -> std::string {
      if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0) return "no other user";
      sandbox.Announce();
      if (const int32_t started = engine.Call<int32_t>("Initialize", int32_t{0}, uint8_t{0}); started != 0)
        return "Initialize answered " + std::to_string(started) + " " + Utf8(Text(started));
      recorder.Register(engine);
      engine.Call<int32_t>("SetBurnDevice", u'E');
      CreateProject(ptData);
      if (AddFile(source, u"\\") != 0) return "not added";
      if (const int32_t prepared = engine.Call<int32_t>("Prepare"); prepared != 0)
        return "Prepare answered " + std::to_string(prepared);
      if (const int32_t burnt = StartJob("Burn"); burnt != 0)
        return "Burn answered " + std::to_string(burnt) + " " + Utf8(Text(burnt));
      if (!recorder.WaitDone()) return "the burn never ended";
      const std::string done = DoneText("burndone:");
      return done.empty() ? "burnt" : "the burn failed: " + done;
    });
    if (told == "no other user") GTEST_SKIP() << "no other user here";
    EXPECT_EQ(told.value_or("the child failed"), "burnt");
    if (c.Mode == 0) {
      EXPECT_TRUE(fs::is_symlink(file)) << "the link is gone";
      EXPECT_FALSE(fs::exists(victim)) << "the link's target was made";
    } else {
      EXPECT_EQ(ReadAll(file), "planted");
    }
    fs::remove_all(root / "media");
    fs::create_directories(root / "media");
  }
}

// Two users share a media folder the way /tmp is shared. One (root here) burns a disc onto the
// drive, its lock file made by that user and writable by no one else; meanwhile the other (uid
// 65534), whose program cannot open that lock file, erases the drive: the erase is refused, the
// drive being in use by another program (40), and the burn is written whole.
TEST_F(PlantedMediumFileTest, ABurnHoldingTheLockFileKeepsOutAJobThatCannotOpenIt) {
  fs::permissions(root, fs::perms(0755));
  fs::permissions(root / "media", fs::perms(01777));
  const mode_t mask = ::umask(022);
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'E'), 0);
  CreateProject(ptData);
  AddFile(WriteSource("disc.bin", RandomBytes(64 << 10, 98)), u"\\");
  ASSERT_EQ(engine.Call<int32_t>("Prepare"), 0);
  // The burn waits in its first progress report until the other user's erase has answered.
  const pid_t parent = getpid();
  std::atomic<bool> waiting{false}, answered{false};
  recorder.Hook = [&](const std::string& event) {
    if (event != "process" || getpid() != parent || answered) return;
    waiting = true;
    while (!answered) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  };
  ASSERT_EQ(StartJob("Burn"), 0);
  while (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const pid_t other = fork();
  if (other == 0) {
    if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0) _exit(100);
    _exit(engine.Call<int32_t>("Erase", uint8_t{1}, uint8_t{0}));
  }
  const int erased = test_support::WaitWithLimit(other, std::chrono::seconds(60));
  answered = true;
  EXPECT_TRUE(recorder.WaitDone());
  ::umask(mask);
  if (erased == 100) GTEST_SKIP() << "no other user here";
  EXPECT_EQ(erased, 40);
  EXPECT_EQ(DoneText("burndone:"), "");
}

}  // namespace planted_medium_file_test
}  // namespace qeltest
