// A job whose source read never returns, a living writer's temporary while it is verified,
// the person's files named like a temporary, a temporary's path too long for a target that
// fits, a full disk under ImportFile, and a source swapped for a link to another file.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "ShareFixture.h"
#include "platform/rtl/Unicode.h"
#include "tests/support/ChildWait.h"

namespace qeltest {
namespace {

class AbortAndLeftoverTest : public ShareFixture {
 protected:
  static std::string Said(int32_t code, const std::u16string& text) { return std::to_string(code) + " " + Utf8(text); }
};

// A project's file on a share that stops answering while the burn reads it: a regular file whose
// read() never returns. Abort must still end the job within a bounded time, and DeInitialize (the
// program closing) must return: a read that never returns may keep its thread, not the job, the
// engine lock or DeInitialize.
TEST_F(AbortAndLeftoverTest, AbortEndsABurnWhoseSourceIsOnAShareThatStoppedAnswering) {
  const fs::path share = root / "share";
  fs::create_directories(share);
  std::optional<std::string> told = InChild(
      [&]() -> std::string {
        if (!OwnMounts()) return "no mount namespace";
        HungShare hung(share, 4 << 20);
        if (!hung.Mounted()) return "no fuse";
        if (Start(kOneWriter) != 0) _exit(100);
        recorder.Register(engine);
        CreateProject(ptData);
        AddFile(WriteSource("a.bin", RandomBytes(1 << 20, 3)), u"\\");
        if (AddFile(share / "slow.bin", u"\\") != 0) return std::string("the share's file was not added");
        if (engine.Call<int32_t>("Prepare") != 0) return std::string("not prepared");
        if (StartJob("Burn") != 0) return std::string("refused");
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const int32_t aborted = engine.Call<int32_t>("Abort");
        std::unique_lock lock(recorder.Mutex);
        const bool ended = recorder.Changed.wait_for(lock, std::chrono::seconds(10), [this] { return recorder.Done; });
        lock.unlock();
        const std::string done = ended ? "ended: " + DoneText("burndone:")
                                       : "abort " + std::to_string(aborted) + ", the job did not end within 10 s";
        std::atomic<bool> closed = false;
        std::thread([&closed, done, told = root / "told.txt"] {
          std::this_thread::sleep_for(std::chrono::seconds(10));
          if (closed) return;
          std::ofstream(told) << done << "; DeInitialize did not return within 10 s";
          _exit(0);
        }).detach();
        engine.Call<int32_t>("DeInitialize");
        closed = true;
        return done;
      },
      40);
  Told(told, "ended: Aborted by user", "DeInitialize never returned");
}

// A project's file whose share stops answering once the burn verifies it (read back from its
// source to compare), its reads alone or opening the file too: Abort ends the job all the same,
// as it does while the file is written.
TEST_F(AbortAndLeftoverTest, AbortEndsAVerificationWhoseSourceIsOnAShareThatStoppedAnswering) {
  struct Case {
    const char* What;
    bool OpenHangs;
  };
  const Case cases[] = {{"its reads stop", false}, {"opening it stops", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const fs::path share = ShareFolder(), hang = HangFile();
    std::optional<std::string> told = InChild(
        [&]() -> std::string {
          if (!OwnMounts()) return "no mount namespace";
          HungShare hung(share, 1 << 20, hang, c.OpenHangs);
          if (!hung.Mounted()) return "no fuse";
          if (Start(kOneWriter) != 0) _exit(100);
          recorder.Register(engine);
          SetSwitch(rec::options::VerifyAfterBurn, 1);
          CreateProject(ptData);
          if (AddFile(share / "slow.bin", u"\\") != 0) return std::string("the share's file was not added");
          std::once_flag once;
          recorder.Hook = [&](const std::string& event) {
            if (event.starts_with("verifyfile:")) std::call_once(once, [&] { std::ofstream(hang) << "stop"; });
          };
          if (engine.Call<int32_t>("Prepare") != 0) return std::string("not prepared");
          if (StartJob("Burn") != 0) return std::string("refused");
          return AbortOnceStopped(hang);
        },
        60);
    if (!Told(told, "ended: Aborted by user", "the child never ended")) return;
  }
}

// A verification of several files is aborted while it waits on a share that stopped answering,
// in a read of a file or in opening it: the file it was comparing was not found to differ, so no
// verify error names it (the program would list it as written wrong).
TEST_F(AbortAndLeftoverTest, AnAbortedVerificationNamesNoFileAsDifferent) {
  struct Case {
    const char* What;
    bool OpenHangs;
  };
  const Case cases[] = {{"its reads stop", false}, {"opening it stops", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const fs::path share = ShareFolder(), hang = HangFile();
    std::optional<std::string> told = InChild(
        [&]() -> std::string {
          std::optional<HungShare> hung;
          if (std::string failed = StartBesideStuckShare(hung, share, hang, 1 << 20, {}, c.OpenHangs); !failed.empty())
            return failed;
          recorder.Register(engine);
          SetSwitch(rec::options::VerifyAfterBurn, 1);
          CreateProject(ptData);
          if (AddFile(WriteSource("a.txt", "first"), u"\\") != 0 || AddFile(share / "slow.bin", u"\\") != 0 ||
              AddFile(WriteSource("z.txt", "last"), u"\\") != 0)
            return "not added";
          std::once_flag once;
          recorder.Hook = [&](const std::string& event) {
            if (event == "verifyfile:\\slow.bin") std::call_once(once, [&] { std::ofstream(hang) << "stop"; });
          };
          if (engine.Call<int32_t>("Prepare") != 0) return "not prepared";
          if (StartJob("Burn") != 0) return "refused";
          std::string ended = AbortOnceStopped(hang);
          std::lock_guard lock(recorder.Mutex);
          for (const std::string& event : recorder.Events)
            if (event.starts_with("verifyerror:")) ended += ", " + event;
          return ended;
        },
        60);
    if (!Told(told, "ended: Aborted by user", "the child never ended")) return;
  }
}

// An ISO image burnt with verification lies on a share that stops answering once the
// verification reads it again, its reads alone or opening it too, or the disc written lies on one
// (a media folder on a network drive): Abort ends the job all the same, as it does for a project's
// file.
TEST_F(AbortAndLeftoverTest, AbortEndsAVerificationOfAnImageWhoseShareStopsAnswering) {
  struct Case {
    const char* What;
    bool OpenHangs;
    bool WrittenDisc;  // the disc written is the share's file, not the image
  };
  const Case cases[] = {{"its reads stop", false, false},
                        {"opening it stops", true, false},
                        {"opening the disc written stops", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const fs::path share = ShareFolder(), hang = HangFile(), image = root / "image.iso";
    std::optional<std::string> told = InChild(
        [&]() -> std::string {
          if (std::string failed = BurntDiscInE(RandomBytes(1 << 20, 7), kTwoWriters); !failed.empty()) return failed;
          if (CreateImage(image, 1) != "") return "no image of the disc";
          HungShare hung(share, fs::file_size(image), hang, c.OpenHangs);
          if (!hung.Mounted()) return "no fuse";
          engine.Call<int32_t>("SetBurnDevice", u'F');
          SetSwitch(rec::options::VerifyAfterBurn, 1);
          std::vector<uint8_t> options(rec::options::Size);
          engine.Call<int32_t>("GetOptions", options.data());
          // The file the verification opens again is then the share's file.
          std::once_flag once;
          recorder.Hook = [&](const std::string& event) {
            if (event != "startverify") return;
            std::call_once(once, [&] {
              const fs::path read = c.WrittenDisc ? SectorFileOf('F') : image;
              mount((share / "slow.bin").c_str(), read.c_str(), nullptr, MS_BIND, nullptr);
              std::ofstream(hang) << "stop";
            });
          };
          recorder.Reset();
          const std::u16string path = U16(image.string());
          if (engine.Call<int32_t>("BurnISO", path.c_str(), static_cast<const uint8_t*>(options.data())) != 0)
            return std::string("refused");
          return AbortOnceStopped(hang);
        },
        60);
    if (!Told(told, "ended: Aborted by user", "the child never ended")) return;
  }
}

// A source swapped between Prepare and Burn for a link to a regular file of another size (an
// editor or a sync tool that keeps its files as links) fails the burn, as it should, but the text
// is the bare "Read or write error": the person with a project of thousands of files cannot tell
// which. The stream opened the link's file and found it resized (Open answers 3), noting nothing,
// and ChangedSource (IsoBuilder.cpp) skips every source that is a link now ("the disc holds the
// link"), though the planned file was a regular file.
TEST_F(AbortAndLeftoverTest, ASourceSwappedForALinkToAnotherFileIsNamed) {
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("a.bin", RandomBytes(1 << 20, 1)), u"\\"), 0);
  const fs::path swapped = WriteSource("b.bin", RandomBytes(4 << 20, 2));
  ASSERT_EQ(AddFile(swapped, u"\\"), 0);
  const fs::path other = WriteSource("other.txt", "a short file");
  ASSERT_EQ(engine.Call<int32_t>("Prepare"), 0);
  fs::remove(swapped);
  fs::create_symlink(other, swapped);
  ASSERT_EQ(StartJob("Burn"), 0);
  ASSERT_TRUE(recorder.WaitDone());
  const std::string done = DoneText("burndone:");
  EXPECT_TRUE(done.starts_with("Read or write error: " + swapped.string() + ": ")) << done;
}

// A burn onto the image writer with verification closes its temporary (letting go of its lock)
// before it verifies and only renames it afterwards: all through the verification the temporary
// is a file no living writer holds locked. A job in another pid namespace writing the same image
// (a sandboxed copy of the program sharing the folder: its id means nothing here) then removes it
// as a dead writer's leftover, and the burn fails. WriteSession / Output::Close (WriteJob.cpp):
// WritableFile::SyncAndClose closes the descriptor whose flock tells the temporary alive.
TEST_F(AbortAndLeftoverTest, ALivingWriterInAnotherPidNamespaceKeepsItsTemporaryWhileVerifying) {
  ASSERT_EQ(Start(kOneWriter, true), 0);
  recorder.Register(engine);
  const fs::path folder = root / "shared", go = root / "go", paused = root / "paused", told = root / "told.txt";
  fs::create_directories(folder);
  const fs::path image = folder / "out.iso";
  const fs::path source = WriteSource("big.bin", RandomBytes(8 << 20, 6));
  pid_t unusedHere = 31000;
  while (kill(unusedHere + 1, 0) == 0 || errno != ESRCH) ++unusedHere;
  engine.Call<int32_t>("DeInitialize");
  AwaitOneThread();
  const pid_t outer = fork();
  if (outer == 0) {
    if (unshare(CLONE_NEWPID | CLONE_NEWNS) != 0) _exit(77);
    const pid_t init = fork();  // pid 1 of the new namespace
    if (init != 0) _exit(test_support::WaitWithLimit(init, std::chrono::seconds(60)));
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("proc", "/proc", "proc", 0, nullptr) != 0)
      _exit(78);
    std::ofstream("/proc/sys/kernel/ns_last_pid") << unusedHere;
    const pid_t writer = fork();  // its id here is unusedHere + 1
    if (writer == 0) {
      if (Start(kOneWriter, true) != 0) _exit(100);
      recorder.Register(engine);
      engine.Call<int32_t>("SetBurnDevice", u'Z');
      engine.Call<int32_t>("SetImageFilePath", U16(image.string()).c_str());
      SetSwitch(rec::options::VerifyAfterBurn, 1);
      CreateProject(ptData);
      AddFile(source, u"\\");
      recorder.Hook = [&](const std::string& event) {
        if (event == "startverify") {
          std::ofstream(paused) << getpid();
          while (!fs::exists(go)) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
      };
      std::ofstream(told) << "[" << BurnProject() << "]";
      _exit(0);
    }
    _exit(test_support::WaitWithLimit(writer, std::chrono::seconds(60)));
  }
  for (int i = 0; i < 3000 && !fs::exists(paused); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (!fs::exists(paused)) {
    const int ended = test_support::WaitWithLimit(outer, std::chrono::seconds(10));
    if (ended == 77 || ended == 78) GTEST_SKIP() << "no pid or mount namespace here";
    FAIL() << "the writer in the namespace did not start: " << ended;
  }
  std::set<std::string> living;
  for (const auto& entry : fs::directory_iterator(folder)) living.insert(entry.path().filename().string());
  ASSERT_EQ(living.size(), 1u);
  // A job here writes the same image (its own project, a small one).
  ASSERT_EQ(Start(kOneWriter, true), 0);
  recorder.Register(engine);
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'Z'), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetImageFilePath", U16(image.string()).c_str()), 0);
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("small.txt", "small"), u"\\"), 0);
  EXPECT_EQ(BurnProject(), "");
  EXPECT_TRUE(fs::exists(folder / *living.begin())) << "the living writer's temporary was removed while it verified";
  std::ofstream(go) << "go";
  EXPECT_EQ(test_support::WaitWithLimit(outer, std::chrono::seconds(60)), 0);
  EXPECT_EQ(ReadAll(told), "[]") << "the living writer's burn";
}

// A disc copy killed while it reads the disc (the program ended from the task manager, a crash)
// leaves its whole-disc image "qvcopyXXXXXX" in the temporary folder, and nothing ever removes it:
// neither the next copy nor any other job. RunCopyJob (ImageJobs.cpp) makes it with mkostemp, no
// writer's id in its name and no lock, so a dead copy's image cannot be told from a living one's.
// A DVD's copy leaves gigabytes in /tmp for each kill.
TEST_F(AbortAndLeftoverTest, AKilledDiscCopysImageGoesWithTheNextCopy) {
  BurnAndRead(RandomBytes(16 << 20, 8));
  const fs::path temporary = root / "tmp";
  fs::create_directories(temporary);
  ASSERT_EQ(engine.Call<int32_t>("SetTmpPath", U16(temporary.string()).c_str()), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'F'), 0);
  AwaitOneThread();
  const pid_t child = fork();
  if (child == 0) {
    recorder.Hook = [](const std::string& event) {
      if (event == "process") raise(SIGKILL);
    };
    CopyDisk();
    _exit(0);
  }
  ASSERT_EQ(test_support::WaitWithLimit(child, std::chrono::seconds(60)), 128 + SIGKILL);
  ASSERT_FALSE(fs::is_empty(temporary)) << "the killed copy left its image";
  EXPECT_EQ(CopyDisk(), "");
  std::string left;
  for (const auto& entry : fs::directory_iterator(temporary))
    left += entry.path().filename().string() + " " + std::to_string(entry.file_size()) + "\n";
  EXPECT_EQ(left, "") << "a killed copy's image is left in the temporary folder";
}

// The person's own files whose names look like a temporary's: "<target>.part.<digits>-" and six
// letters or digits ("copy.iso.part.2024-final2", "copy.iso.part.1999-backup") go with the next
// write of the target when no process has that id (RemoveStaleTemporaries, FileReplace.cpp):
// a name alone cannot tell them from a killed job's leftover. Only a file that was made as a
// temporary (its lock, a mark in the file or a folder of the engine's own) should be taken.
TEST_F(AbortAndLeftoverTest, FilesOfThePersonNamedLikeATemporaryAreKept) {
  BurnAndRead("x");
  const fs::path folder = root / "images";
  fs::create_directories(folder);
  const std::vector<std::string> own = {"copy.iso.part.2024-final2", "copy.iso.part.1999-backup",
                                        "copy.iso.part.30000-Disc01"};
  for (const std::string& name : own) std::ofstream(folder / name) << "the person's own";
  EXPECT_EQ(CreateImage(folder / "copy.iso", 1), "");
  for (const std::string& name : own) EXPECT_TRUE(fs::exists(folder / name)) << name << " was removed";
}

// A file whose path is within PATH_MAX can be made there (open() makes it), yet the temporary
// beside it ("<target>.part.<pid>-XXXXXX", up to 21 bytes more) is not: SaveTrackToFile and
// ImportFile answer 32 with the bare "Read or write error" and write nothing, though the person's
// name is a valid path. WritableFile::CreateBeside (DurableFile.cpp) cuts the file name to 232
// bytes but not the whole path; the temporary could be made relative to the folder (openat) or
// under a shorter name.
TEST_F(AbortAndLeftoverTest, AFileWhosePathFitsIsWrittenThoughItsTemporarysWouldNot) {
  BurnAndRead("x");
  fs::path folder = root;
  while (folder.string().size() < 4000) folder /= std::string(200, 'd');
  ASSERT_TRUE(fs::create_directories(folder));
  const std::string name = std::string(4090 - folder.string().size() - 1, 'f');
  const fs::path track = folder / (name.substr(0, name.size() - 4) + ".iso");
  ASSERT_EQ(track.string().size(), 4090u);
  ASSERT_TRUE(std::ofstream(track).good()) << "the path itself can be made";
  fs::remove(track);
  const int32_t saved =
      engine.Call<int32_t>("SaveTrackToFile", int32_t{-2}, uint16_t{1}, U16(track.string()).c_str(), int32_t{1});
  EXPECT_EQ(Said(saved, Text(saved)), "0 No error");
  EXPECT_TRUE(fs::exists(track));
}

// ImportFile onto a disk that fills while the file is copied out answers 32 with the bare
// "Read or write error": the failed write inside CopyOut returns cdIoError itself and never
// reaches WriteFailed (ExportsReading.cpp), which is only asked when the flush or the rename
// fails. SaveTrackToFile and the image jobs say "<path>: the disk is full".
TEST_F(AbortAndLeftoverTest, ImportOntoAFullDiskSaysTheDiskIsFull) {
  BurnAndRead(RandomBytes(3 << 20, 12));
  const fs::path disk = root / "small";
  fs::create_directories(disk);
  std::optional<std::string> told = InChild([&]() -> std::string {
    if (!OwnMounts() || mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=1m") != 0) return "no mount namespace";
    const int32_t imported =
        engine.Call<int32_t>("ImportFile", OpenSession(1), u"\\disc.bin", U16(disk.string()).c_str());
    const std::string first = Said(imported, Text(imported));
    const int32_t saved = engine.Call<int32_t>("SaveTrackToFile", int32_t{-2}, uint16_t{1},
                                               U16((disk / "t.iso").string()).c_str(), int32_t{1});
    return first + "\n" + Said(saved, Text(saved)) + "\n" + std::to_string(fs::is_empty(disk));
  });
  ASSERT_TRUE(told);
  if (*told == "no mount namespace") GTEST_SKIP() << *told;
  EXPECT_EQ(*told, "32 Read or write error: " + (disk / "disc.bin").string() + ": the disk is full\n" +
                       "32 Read or write error: " + (disk / "t.iso").string() + ": the disk is full\n1");
}

}  // namespace
}  // namespace qeltest
