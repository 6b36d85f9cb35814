// A source changed while it is read, the temporaries beside a written file, the read of a checked
// file without /proc, and the causes the calls writing a file at once tell.
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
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

const char* const kDiscDriveOnly = "[Drive E]\nMedium=DVD+RW\nStatus=blank\n";

class SourceChangedWhileReadTest : public ShareFixture {
 protected:
  std::vector<fs::path> SectorFiles() {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(root / "media"))
      if (entry.path().extension() == ".img") found.push_back(entry.path());
    return found;
  }
};

// A program saving a source in place (emptied, then written again whole) while the burn reads it:
// at the end the file has its planned size again, yet the read ended half way. The burn must say
// so rather than put zeros and shifted bytes on the disc and call it done.
TEST_F(SourceChangedWhileReadTest, ASourceEmptiedAndWrittenBackWhileReadIsToldNotBurntWrong) {
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  ASSERT_EQ(CreateProject(ptData), 0);
  const std::string contents = RandomBytes(48 << 20, 77);
  const fs::path source = WriteSource("a.bin", contents);
  ASSERT_EQ(AddFile(source, u"\\"), 0);
  ASSERT_EQ(engine.Call<int32_t>("Prepare"), 0);
  std::atomic<int> seen = 0;
  recorder.Hook = [&](const std::string& event) {
    if (event != "process") return;
    const int step = ++seen;
    if (step == 1) truncate(source.c_str(), 0);
    if (step == 4) std::ofstream(source, std::ios::binary | std::ios::in | std::ios::out) << contents;
  };
  ASSERT_EQ(StartJob("Burn"), 0);
  ASSERT_TRUE(recorder.WaitDone());
  recorder.Hook = nullptr;
  // A burn may end at the cut itself, before the file is whole again.
  const std::string done = DoneText("burndone:");
  if (done == "Read or write error: " + source.string() + ": the file changed its size while it was read") return;
  ASSERT_GE(seen.load(), 4) << "the file was written back before the burn ended";
  ASSERT_EQ(ReadAll(source), contents);
  EXPECT_EQ(done, "") << "another failure than the one the change names";
  std::string read(contents.size(), '\0');
  int32_t actual = 0;
  ASSERT_EQ(engine.Call<int32_t>("ReadFileContents", OpenSession(1), u"\\a.bin", int64_t{0},
                                 reinterpret_cast<uint8_t*>(read.data()), static_cast<int32_t>(read.size()), &actual),
            0);
  read.resize(static_cast<std::size_t>(std::max(actual, 0)));
  EXPECT_TRUE(read == contents) << "the burn said all was well, and the disc's a.bin is not the file";
}

// The same for a disc copy's source, the read drive's sector file, emptied by another program
// while CopyDisk reads it and written back whole: ReadIntoImage (ImageJobs.cpp) takes every short
// read for never-written sectors and fills zeros, the job ends "" and the copy on F cannot even be
// opened (OpenDiskSession answers 15). A read that ends before the size the file had when the
// job opened it (fstat) is the source changing, not sectors never written.
TEST_F(SourceChangedWhileReadTest, ADiscCopysSourceEmptiedWhileReadIsToldNotCopiedWrong) {
  ASSERT_EQ(Start("[Drive E]\nMedium=DVD+RW\n[Drive F]\nMedium=DVD-R\n"), 0);
  recorder.Register(engine);
  fs::create_directories(root / "tmp");
  ASSERT_EQ(engine.Call<int32_t>("SetTmpPath", U16((root / "tmp").string()).c_str()), 0);
  ASSERT_EQ(CreateProject(ptData), 0);
  const std::string contents = RandomBytes(64 << 20, 4);
  ASSERT_EQ(AddFile(WriteSource("one.bin", contents), u"\\"), 0);
  ASSERT_EQ(BurnProject(), "");
  const std::vector<fs::path> sectors = SectorFiles();
  ASSERT_EQ(sectors.size(), 1u);
  const std::string whole = ReadAll(sectors[0]);
  ASSERT_EQ(engine.Call<int32_t>("SetReadDevice", u'E'), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'F'), 0);
  std::atomic<int> seen = 0;
  recorder.Hook = [&](const std::string& event) {
    if (event != "process") return;
    const int step = ++seen;
    if (step == 1) truncate(sectors[0].c_str(), 0);
    if (step == 3) std::ofstream(sectors[0], std::ios::binary | std::ios::in | std::ios::out) << whole;
  };
  std::vector<uint8_t> copy(rec::copy_disk_rec::Size, 0);
  recorder.Reset();
  ASSERT_EQ(engine.Call<int32_t>("CopyDisk", static_cast<const uint8_t*>(copy.data())), 0);
  ASSERT_TRUE(recorder.WaitDone());
  recorder.Hook = nullptr;
  const std::string done = DoneText("burndone:");
  if (done.starts_with("Read or write error: ")) return;  // the change was told
  EXPECT_EQ(done, "");
  ASSERT_EQ(engine.Call<int32_t>("SetReadDevice", u'F'), 0);
  std::string read(contents.size(), '\0');
  int32_t actual = 0;
  engine.Call<int32_t>("ReadFileContents", OpenSession(1), u"\\one.bin", int64_t{0},
                       reinterpret_cast<uint8_t*>(read.data()), static_cast<int32_t>(read.size()), &actual);
  EXPECT_TRUE(read == contents) << "the copy said all was well, and its one.bin is not the disc's (" << actual
                                << " bytes read)";
}

// An ISO image cut short, or grown, by another program while BurnISO writes it: the burn fails
// naming the image, as it names a project's file changed while it is read.
TEST_F(SourceChangedWhileReadTest, AnIsoImageChangedWhileBurntIsNamed) {
  struct Case {
    const char* What;
    std::function<void(const fs::path& iso)> Change;
  };
  const Case cases[] = {
      {"cut short", [](const fs::path& iso) { truncate(iso.c_str(), 1 << 20); }},
      {"grown",
       [](const fs::path& iso) { std::ofstream(iso, std::ios::binary | std::ios::app) << std::string(1 << 20, 'x'); }},
  };
  ASSERT_EQ(Start(kDiscDriveOnly), 0);
  recorder.Register(engine);
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'E'), 0);
  std::vector<uint8_t> options(rec::options::Size);
  engine.Call<int32_t>("GetOptions", options.data());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::string image = RandomBytes(48 << 20, 78);
    image.replace(16 * 2048, 6,
                  "\x01"
                  "CD001");
    const fs::path iso = WriteSource("image.iso", image);
    std::once_flag once;
    recorder.Hook = [&](const std::string& event) {
      if (event == "process") std::call_once(once, [&] { c.Change(iso); });
    };
    recorder.Reset();
    ASSERT_EQ(engine.Call<int32_t>("BurnISO", U16(iso.string()).c_str(), static_cast<const uint8_t*>(options.data())),
              0);
    ASSERT_TRUE(recorder.WaitDone());
    recorder.Hook = nullptr;
    const std::string done = DoneText("burndone:");
    EXPECT_NE(done, "");
    EXPECT_NE(done.find(iso.string()), std::string::npos) << done;
  }
}

// A source put aside between Prepare and Burn for other bytes of the same size (a link to another
// file, or the file written again in place) is not the file laid out: the burn names it rather
// than put the other bytes on the disc and call it done.
TEST_F(SourceChangedWhileReadTest, ASourceSwappedAfterPrepareForOtherBytesOfItsSizeIsNamed) {
  struct Case {
    const char* What;
    std::function<void(const fs::path& source, const fs::path& other)> Swap;
  };
  const Case cases[] = {
      {"a link to another file of the same size",
       [](const fs::path& source, const fs::path& other) {
         fs::remove(source);
         fs::create_symlink(other, source);
       }},
      {"the file written again in place to the same size",
       [](const fs::path& source, const fs::path& other) {
         const auto modified = fs::last_write_time(source);
         std::ofstream(source, std::ios::binary | std::ios::in | std::ios::out) << ReadAll(other);
         fs::last_write_time(source, modified + std::chrono::seconds(1));
       }},
  };
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    fs::remove_all(root / "src");
    // The file lies after one larger than what the image is read ahead by before the burn.
    const fs::path before = WriteSource("a.bin", RandomBytes(32 << 20, 30));
    const fs::path source = WriteSource("b.bin", RandomBytes(1 << 20, 31));
    const fs::path other = WriteSource("other.bin", RandomBytes(1 << 20, 32));
    ASSERT_EQ(CreateProject(ptData), 0);
    ASSERT_EQ(AddFile(before, u"\\"), 0);
    ASSERT_EQ(AddFile(source, u"\\"), 0);
    ASSERT_EQ(engine.Call<int32_t>("Prepare"), 0);
    c.Swap(source, other);
    ASSERT_EQ(StartJob("Burn"), 0);
    ASSERT_TRUE(recorder.WaitDone());
    EXPECT_EQ(DoneText("burndone:"),
              "Read or write error: " + source.string() + ": the file was removed or replaced while it was read");
  }
}

// A file of a piece or less, read by one call, written again by another program as the burn reads
// it (grown, or to its own size with a new time): the burn names it, as it names a larger file
// written again between its pieces, rather than put bytes never laid out on the disc.
TEST_F(SourceChangedWhileReadTest, ASmallSourceWrittenAgainWhileReadIsNamed) {
  struct Case {
    const char* What;
    HungShare::AfterRead Change;
    const char* Told;
  };
  const Case cases[] = {
      {"grown", HungShare::AfterRead::Grown, ": the file changed its size while it was read"},
      {"written again to its size", HungShare::AfterRead::WrittenAgainToItsSize,
       ": the file was removed or replaced while it was read"},
  };
  const fs::path share = root / "share";
  fs::create_directories(share);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::optional<std::string> told = InChild([&]() -> std::string {
      if (!OwnMounts()) return "no mount namespace";
      HungShare changing(share, 64 << 10, c.Change);
      if (!changing.Mounted()) return "no fuse";
      if (Start(kOneWriter) != 0) return "not started";
      recorder.Register(engine);
      CreateProject(ptData);
      if (AddFile(share / "slow.bin", u"\\") != 0) return "not added";
      if (engine.Call<int32_t>("Prepare") != 0) return "not prepared";
      if (StartJob("Burn") != 0) return "refused";
      recorder.WaitDone();
      return "done: " + DoneText("burndone:");
    });
    if (!Told(told, "done: Read or write error: " + (share / "slow.bin").string() + c.Told, "the burn did not end"))
      return;
  }
}

// A source swapped mid-burn for a link to a pipe ends the burn, and the text names the file: the
// planned file was a regular file, and a link leads the disc to a regular file or nowhere.
TEST_F(SourceChangedWhileReadTest, ASourceSwappedForALinkToAPipeWhileBurningIsNamed) {
  const fs::path swapped = root / "src" / "b.bin";
  std::optional<std::string> told = InChild([&] {
    if (Start(kOneWriter) != 0) _exit(100);
    recorder.Register(engine);
    CreateProject(ptData);
    AddFile(WriteSource("a.bin", RandomBytes(24 << 20, 31)), u"\\");
    AddFile(WriteSource("b.bin", "swapped"), u"\\");
    if (engine.Call<int32_t>("Prepare") != 0) _exit(102);
    std::once_flag once;
    recorder.Hook = [&](const std::string& event) {
      if (event == "process")
        std::call_once(once, [&] {
          mkfifo((root / "fifo").c_str(), 0600);
          fs::remove(swapped);
          fs::create_symlink(root / "fifo", swapped);
        });
    };
    if (StartJob("Burn") != 0) return std::string("refused");
    recorder.WaitDone();
    recorder.Hook = nullptr;
    return "done: " + DoneText("burndone:");
  });
  ASSERT_TRUE(told) << "the burn did not end";
  EXPECT_EQ(*told,
            "done: Read or write error: " + swapped.string() + ": the file was removed or replaced while it was read");
}

// The person's own files whose names merely look like a temporary's ("<target>.part.<digits>",
// optionally "-<anything>") are removed by the next write of the target when no process has that
// id: a dated copy, a split part, notes. RemoveStaleTemporaries / TemporaryOwner
// (platform/rtl/FileReplace.cpp) take any such name; only names the engine makes
// ("<pid>-" and mkostemp's six characters, a regular file of this user) should be taken.
TEST_F(SourceChangedWhileReadTest, FilesOfThePersonNamedLikeATemporaryAreKept) {
  BurnAndRead("x", kDiscDriveOnly);
  const fs::path folder = root / "images";
  fs::create_directories(folder);
  const std::vector<std::string> own = {"copy.iso.part.20261216", "copy.iso.part.2024-final", "copy.iso.part.4194303",
                                        "copy.iso.part.31999-old notes.txt"};
  for (const std::string& name : own) std::ofstream(folder / name) << "the person's own";
  EXPECT_EQ(CreateImage(folder / "copy.iso", 1), "");
  for (const std::string& name : own) EXPECT_TRUE(fs::exists(folder / name)) << name << " was removed";
}

// A living job in another pid namespace (a sandboxed copy of the program sharing the folder) has
// an id that names no process here: kill(pid, 0) (ProcessAlive, FileReplace.cpp) says it is dead,
// so a job here writing the same target removes that job's temporary while it writes, and that
// job ends "Read or write error" (its rename finds nothing). A lock held on the temporary
// (flock, taken by the writer, tried by the remover) tells a living writer in any namespace and
// survives a reused id.
TEST_F(SourceChangedWhileReadTest, ALivingWriterInAnotherPidNamespaceKeepsItsTemporary) {
  BurnAndRead(RandomBytes(8 << 20, 5), kDiscDriveOnly);
  const fs::path folder = root / "shared", go = root / "go", paused = root / "paused", told = root / "told.txt";
  fs::create_directories(folder);
  pid_t unusedHere = 31000;
  while (kill(unusedHere + 1, 0) == 0 || errno != ESRCH) ++unusedHere;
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
      std::once_flag once;
      recorder.Hook = [&](const std::string& event) {
        if (event == "process")
          std::call_once(once, [&] {
            std::ofstream(paused) << getpid();
            while (!fs::exists(go)) std::this_thread::sleep_for(std::chrono::milliseconds(20));
          });
      };
      std::ofstream(told) << "[" << CreateImage(folder / "copy.iso", 1) << "]";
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
  EXPECT_EQ(CreateImage(folder / "copy.iso", 1), "");
  EXPECT_TRUE(fs::exists(folder / *living.begin())) << "the living writer's temporary was removed";
  std::ofstream(go) << "go";
  EXPECT_EQ(test_support::WaitWithLimit(outer, std::chrono::seconds(60)), 0);
  EXPECT_EQ(ReadAll(told), "[]") << "the living writer's job";
}

// Without /proc (a mount namespace or chroot without it, as DrivesTest's case makes),
// OpenRegularStream (qelvaron/DurableFile.cpp) cannot reopen the checked descriptor and opens
// the name again: a pipe that took the name's place between the check and that open holds the
// call for good (seen: the main thread in openat, wait_for_partner, after ~200 calls of ReadSectors
// while another thread swaps a pipe and a copy of the sector file in turn). Reading the checked
// descriptor itself (a stdio_filebuf or a plain read) needs no second open.
TEST_F(SourceChangedWhileReadTest, WithoutProcAPipeSwappedInAfterTheCheckDoesNotHoldARead) {
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("kept.txt", "kept"), u"\\"), 0);
  ASSERT_EQ(BurnProject(), "");
  const std::vector<fs::path> sectors = SectorFiles();
  ASSERT_EQ(sectors.size(), 1u);
  const std::string bytes = ReadAll(sectors[0]);
  std::optional<std::string> told = InChild(
      [&]() -> std::string {
        if (!OwnMounts() || umount2("/proc", MNT_DETACH) != 0) return "ended: no mount namespace";
        std::atomic<bool> stop = false;
        std::atomic<int> calls = 0;
        std::thread swapper([&] {
          for (int i = 0; !stop; ++i) {
            const fs::path fifo = root / "media" / ("f" + std::to_string(i));
            const fs::path file = root / "media" / ("r" + std::to_string(i));
            mkfifo(fifo.c_str(), 0600);
            rename(fifo.c_str(), sectors[0].c_str());
            std::ofstream(file, std::ios::binary) << bytes;
            rename(file.c_str(), sectors[0].c_str());
          }
        });
        std::thread([&, told = root / "told.txt"] {
          for (int last = -1;;) {
            std::this_thread::sleep_for(std::chrono::seconds(5));
            if (calls == last) {
              std::ofstream(told) << "held after " << last << " calls";
              _exit(0);
            }
            last = calls;
          }
        }).detach();
        std::vector<uint8_t> buffer(2048);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < until) {
          engine.Call<int32_t>("ReadSectors", int32_t{-1}, int32_t{16}, int32_t{1}, uint8_t{0}, buffer.data(),
                               int32_t{2048});
          ++calls;
        }
        stop = true;
        swapper.join();
        return "ended";
      },
      90);
  ASSERT_TRUE(told);
  EXPECT_TRUE(told->starts_with("ended")) << *told;
}

// The calls that write a file at once (not as a job) tell no cause: SaveTrackToFile into a folder
// that is not there, and SaveTrackToFile or ImportFile onto a read-only disk, answer 32 with the
// bare "Read or write error", where the image jobs say "<path>: the folder does not exist" /
// "<path>: the disk is read-only" (FolderMissingText, RefusedText). ExportsReading.cpp's
// engine.Fail(cdIoError, drive) after CreateBeside sets no detail.
TEST_F(SourceChangedWhileReadTest, TheCallsWritingAFileAtOnceTellWhyTheyCouldNot) {
  BurnAndRead("x", kDiscDriveOnly);
  const fs::path gone = root / "gone", readOnly = root / "ro";
  fs::create_directories(readOnly);
  std::optional<std::string> told = InChild([&]() -> std::string {
    if (!OwnMounts() || mount(readOnly.c_str(), readOnly.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        mount(nullptr, readOnly.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
      return "no mount namespace";
    auto said = [this](int32_t code) { return std::to_string(code) + " " + Utf8(Text(code)) + "\n"; };
    return said(engine.Call<int32_t>("SaveTrackToFile", int32_t{-2}, uint16_t{1},
                                     U16((gone / "t.iso").string()).c_str(), int32_t{1})) +
           said(engine.Call<int32_t>("SaveTrackToFile", int32_t{-2}, uint16_t{1},
                                     U16((readOnly / "t.iso").string()).c_str(), int32_t{1})) +
           said(engine.Call<int32_t>("ImportFile", OpenSession(1), u"\\disc.bin", U16(readOnly.string()).c_str()));
  });
  ASSERT_TRUE(told);
  EXPECT_EQ(*told, "32 Read or write error: " + gone.string() + ": the folder does not exist\n" +
                       "32 Read or write error: " + (readOnly / "t.iso").string() + ": the disk is read-only\n" +
                       "32 Read or write error: " + (readOnly / "disc.bin").string() + ": the disk is read-only\n");
}

}  // namespace
}  // namespace qeltest
