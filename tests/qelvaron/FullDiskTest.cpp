// A session or image written onto a disk that fills up fails with a text that
// names the file being written and that the disk is full, and leaves nothing behind.
#include <fcntl.h>
#include <fnmatch.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "BurnFixture.h"
#include "tests/support/ChildWait.h"
#include "tests/support/WavFile.h"

namespace qeltest {
namespace {

constexpr int kNoMountNamespace = 77;

// Makes the folder, for this process alone, a file system of the size (1 MiB by default).
bool MountSmallDisk(const fs::path& folder, const std::string& size) {
  return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
}

// Once the file starts to grow, shrinks the file system it lies on to what it
// holds and 1 MiB more, as if another program had taken the rest of the room.
// It watches from a thread of its own: the writer outruns the job's reports.
class ShrinkOnceWritten {
 public:
  ShrinkOnceWritten(const fs::path& disk, const fs::path& file) : FWatcher([this, disk, file] { Watch(disk, file); }) {}
  ~ShrinkOnceWritten() {
    FStop = true;
    FWatcher.join();
  }

 private:
  void Watch(const fs::path& disk, const fs::path& file) {
    while (!FStop) {
      std::error_code error;
      if (fs::file_size(file, error) > 0 && !error) return Shrink(disk);
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  }
  // A size below what the disk holds is refused; the writer may have grown it meanwhile.
  static void Shrink(const fs::path& disk) {
    for (;;) {
      const fs::space_info space = fs::space(disk);
      const std::string size = "size=" + std::to_string(space.capacity - space.free + (1 << 20));
      if (mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT, size.c_str()) == 0 || errno != EINVAL) return;
    }
  }

  std::atomic<bool> FStop{false};
  std::thread FWatcher;
};

class FullDiskTest : public BurnFixture {
 protected:
  std::string BurnBigFile() {
    CreateProject(ptData);
    AddFile(WriteSource("big.bin", RandomBytes(3 << 20, 11)), u"\\");
    return BurnProject();
  }

  // Runs the job in a child process for which the folder is a file system of
  // its own; what the job tells comes back. Nothing where no such file system
  // can be mounted.
  std::optional<std::string> OnSmallDisk(const fs::path& disk, const std::function<std::string()>& job,
                                         const std::string& size = "1m") {
    const fs::path done = root / "done.txt";
    fs::create_directories(disk);
    AwaitOneThread();
    pid_t child = fork();
    if (child == 0) {
      if (!MountSmallDisk(disk, size)) _exit(kNoMountNamespace);
      std::ofstream(done) << job();
      _exit(0);
    }
    const int status = test_support::WaitWithLimit(child, std::chrono::seconds(120));
    if (status == kNoMountNamespace) return std::nullopt;
    EXPECT_EQ(status, 0);
    return test_support::FileText(done.string());
  }

  // What a folder holds: each file's name and size, one a line.
  static std::string Files(const fs::path& folder) {
    std::string files;
    for (const auto& entry : fs::directory_iterator(folder))
      files += entry.path().filename().string() + " " + std::to_string(entry.file_size()) + "\n";
    return files;
  }
};

TEST_F(FullDiskTest, AWriteOntoAFullDiskNamesTheFileAndThatTheDiskIsFull) {
  struct Target {
    const char* Name;
    const char* Disk;     // the folder that fills up
    const char* Written;  // the file written there
    bool DiscFirst;       // the job images a disc burnt before
    std::function<std::string(const fs::path&)> Job;
  };
  const Target targets[] = {
      {"a virtual drive's medium", "media", "E.img", false,
       [this](const fs::path&) {
         engine.Call<int32_t>("SetBurnDevice", u'E');
         return BurnBigFile();
       }},
      {"an image file", "small", "out.iso", false,
       [this](const fs::path& written) {
         engine.Call<int32_t>("SetBurnDevice", u'Z');
         engine.Call<int32_t>("SetImageFilePath", U16(written.string()).c_str());
         return BurnBigFile();
       }},
      {"an image of a disc", "small", "copy.iso", true,
       [this](const fs::path& written) {
         engine.Call<int32_t>("SetReadDevice", u'E');
         return CreateImage(written, 1);
       }},
  };
  for (const Target& target : targets) {
    SCOPED_TRACE(target.Name);
    const fs::path disk = root / target.Disk, written = disk / target.Written;
    if (target.DiscFirst) {
      ASSERT_EQ(Start(kOneWriter), 0);
      recorder.Register(engine);
      ASSERT_EQ(BurnBigFile(), "");
      engine.Call<int32_t>("DeInitialize");
    }
    std::optional<std::string> told = OnSmallDisk(disk, [&] {
      if (Start(kOneWriter, true) != 0) _exit(100);
      recorder.Register(engine);
      std::string text = target.Job(written);
      return text + '\n' + std::to_string(fs::exists(written)) +
             std::to_string(fs::exists(written.string() + ".partial"));
    });
    if (!told) GTEST_SKIP() << "a file system of one's own cannot be mounted here";
    std::istringstream lines(*told);
    std::string text, left;
    std::getline(lines, text);
    std::getline(lines, left);
    EXPECT_EQ(text, "Read or write error: " + written.string() + ": the disk is full");
    EXPECT_EQ(left, "00") << "neither the blank medium's sector file nor an image is left behind";
  }
}

// The disk has room for the session's sectors and no more: what fails is a
// smaller file written after them, and the text still says the disk is full.
TEST_F(FullDiskTest, ADiskWithRoomForJustTheSectorsSaysThatTheDiskIsFull) {
  const fs::path disk = root / "media";
  std::optional<std::string> told = OnSmallDisk(
      disk,
      [&] {
        if (Start(kOneWriter, true) != 0) _exit(100);
        recorder.Register(engine);
        engine.Call<int32_t>("SetBurnDevice", u'E');
        CreateProject(ptData);
        AddFile(WriteSource("big.bin", RandomBytes(3 << 20, 11)), u"\\");
        double bytes = 0;
        if (engine.Call<int32_t>("Prepare") != 0 || engine.Call<int32_t>("GetImageSize", &bytes) != 0) _exit(101);
        const fs::space_info space = fs::space(disk);
        const uintmax_t sectors = (static_cast<uintmax_t>(bytes) + 4095) / 4096 * 4096;
        const std::string size = "size=" + std::to_string(space.capacity - space.free + sectors);
        if (mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT, size.c_str()) != 0) _exit(102);
        EXPECT_EQ(StartJob("Burn"), 0);
        EXPECT_TRUE(recorder.WaitDone());
        std::string text = DoneText("burndone:");
        engine.Call<int32_t>("DeInitialize");
        return text + '\n' + Files(disk);
      },
      "16m");
  if (!told) GTEST_SKIP() << "a file system of one's own cannot be mounted here";
  const std::string text = told->substr(0, told->find('\n'));
  const std::string expected = "Read or write error: " + (disk / "E*").string() + ": the disk is full";
  EXPECT_EQ(fnmatch(expected.c_str(), text.c_str(), 0), 0) << *told << "\nis not\n" << expected;
}

// A burn onto a pseudo-drive whose file lies on the disk, and a disc copy
// whose temporary image does.
TEST_F(FullDiskTest, APseudoDriveOrADiscCopyFillingTheDiskNamesTheFileAndThatTheDiskIsFull) {
  struct Case {
    const char* Name;
    const char* Named;  // the file the text names, within the disk, as a shell pattern
    const char* Size;   // of the disk
    bool DiscFirst;     // the job copies a disc burnt before
    std::function<std::string(const fs::path& disk)> Job;
  };
  const std::string drives = std::string(kOneWriter) + "[Drive F]\nMedium=DVD+RW\nStatus=blank\n";
  const Case cases[] = {
      {"a pseudo-drive's file", "disc", "32m", false,
       [this](const fs::path& disk) {
         const fs::path file = disk / "disc";
         std::ofstream(file).flush();
         if (Start(PseudoDrive(file)) != 0) _exit(100);
         recorder.Register(engine);
         CreateProject(ptData);
         AddFile(WriteSource("big.bin", RandomBytes(24 << 20, 12)), u"\\");
         ShrinkOnceWritten shrink(disk, file);
         return BurnProject();
       }},
      {"a disc copy's image", "qvcopy.[0-9]*-??????", "1m", true,
       [&](const fs::path& disk) {
         if (Start(drives) != 0) _exit(100);
         recorder.Register(engine);
         engine.Call<int32_t>("SetTmpPath", U16(disk.string()).c_str());
         engine.Call<int32_t>("SetReadDevice", u'E');
         engine.Call<int32_t>("SetBurnDevice", u'F');
         return CopyDisk();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path disk = root / "small";
    if (c.DiscFirst) {
      ASSERT_EQ(Start(drives), 0);
      recorder.Register(engine);
      ASSERT_EQ(BurnBigFile(), "");
      engine.Call<int32_t>("DeInitialize");
    }
    std::optional<std::string> told = OnSmallDisk(
        disk,
        [&] {
          std::string text = c.Job(disk);
          engine.Call<int32_t>("DeInitialize");
          return text + '\n' + Files(disk);
        },
        c.Size);
    if (!told) GTEST_SKIP() << "a file system of one's own cannot be mounted here";
    const std::string text = told->substr(0, told->find('\n')), left = told->substr(told->find('\n') + 1);
    const std::string expected = "Read or write error: " + (disk / c.Named).string() + ": the disk is full";
    EXPECT_EQ(fnmatch(expected.c_str(), text.c_str(), 0), 0) << text << "\nis not\n" << expected;
    EXPECT_EQ(left, c.DiscFirst ? "" : "disc 0\n") << "the pseudo-drive's file is as it was, and nothing else is left";
  }
}

// Fills the disk of the folder to its last byte, as another program might.
void FillDisk(const fs::path& disk) {
  const int file = open((disk / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  const std::string block(64 << 10, 'f');
  for (std::size_t size = block.size(); size > 0; size /= 2)
    while (write(file, block.data(), size) == static_cast<ssize_t>(size)) {
    }
  close(file);
}

// A UDF volume's project keeps its session's first sectors in the temporary folder while it is
// laid out, and again while each writer after the first reads the image: that folder on a full
// disk refuses it with the folder named and the disk called full.
TEST_F(FullDiskTest, AUdfProjectWhoseTemporaryFolderIsOnAFullDiskSaysSo) {
  const fs::path disk = root / "tmp";
  const std::string full = "Read or write error: " + disk.string() + ": the disk is full";
  struct Case {
    const char* When;
    std::function<std::string(int32_t type)> Job;  // what the engine tells
    std::string Told;
  };
  const Case cases[] = {
      {"laid out by Prepare",
       [&](int32_t type) {
         FillDisk(disk);
         if (Start(kOneWriter) != 0) _exit(100);
         CreateProject(type);
         AddFile(WriteSource("a.txt", "a file"), u"\\");
         const int32_t code = engine.Call<int32_t>("Prepare");
         return std::to_string(code) + " " + JobRecorder::Utf8(Text(code).c_str());
       },
       "32 " + full},
      {"read again for the second writer, the disk filled after the first",
       [&](int32_t type) {
         fs::remove_all(root / "media");  // blank discs: an earlier case's session cannot be continued in UDF
         if (Start("[Drive E]\nMedium=DVD+RW\nStatus=blank\n[Drive F]\nMedium=DVD+RW\nStatus=blank\n") != 0) _exit(100);
         recorder.Register(engine);
         engine.Call<int32_t>(
             "SetInfoTextEventCallback",
             +[](const char16_t* text, int32_t, void* folder) {
               if (JobRecorder::Utf8(text).starts_with("Writing to F")) FillDisk(*static_cast<const fs::path*>(folder));
             },
             int32_t{0}, const_cast<void*>(static_cast<const void*>(&disk)));
         engine.Call<int32_t>("SetBurnDevice", u'E');
         engine.Call<int32_t>("AddBurnDevice", u'F');
         CreateProject(type);
         AddFile(WriteSource("a.txt", "a file"), u"\\");
         return BurnProject();
       },
       "F: QELVARON Virtual Writer 1.00: " + full},
  };
  for (const Case& c : cases)
    for (const int32_t type : {ptISOUDF, ptUDFDVD}) {
      SCOPED_TRACE(std::string(c.When) + ", project type " + std::to_string(type));
      std::optional<std::string> told = OnSmallDisk(disk, [&] {
        setenv("TMPDIR", disk.c_str(), 1);
        return c.Job(type);
      });
      if (!told) GTEST_SKIP() << "a file system of one's own cannot be mounted here";
      EXPECT_EQ(*told, c.Told);
    }
}

// The person writes a BIN image (of a disc, or an audio project burnt to the image writer) over an
// earlier BIN and cue sheet of the same name, and the disk has room for the new BIN's sectors only:
// the cue sheet written after it finds the disk full. The job says so, and the earlier pair stays as
// it was: never a new BIN beside the cue sheet of another disc.
TEST_F(FullDiskTest, ABinImageWhoseCueSheetFindsTheDiskFullLeavesTheEarlierPairAsItWas) {
  const std::string wav = kes_test::WavHeader(2, 44100, 352800) + std::string(352800, '\1');
  struct Case {
    const char* What;
    std::function<std::string(const fs::path& bin)> Write;  // "" once written
  };
  const Case cases[] = {
      {"an image of a disc",
       [this](const fs::path& bin) {
         engine.Call<int32_t>("SetReadDevice", u'E');
         return CreateImage(bin, 2);
       }},
      {"an audio project burnt to the image writer",
       [&](const fs::path& bin) {
         engine.Call<int32_t>("SetBurnDevice", u'Z');
         engine.Call<int32_t>("SetImageFilePath", U16(bin.string()).c_str());
         CreateProject(0);
         AddFile(WriteSource("track.wav", wav), u"\\");
         recorder.Reset();
         if (engine.Call<int32_t>("Burn") != 0 || !recorder.WaitDone()) return std::string("not burnt");
         return DoneText("burndone:");
       }},
  };
  const std::string oldBin(4096, 'b'),
      oldCue = "FILE \"disc.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    ASSERT_EQ(Start(kOneWriter), 0);
    recorder.Register(engine);
    ASSERT_EQ(BurnBigFile(), "");
    engine.Call<int32_t>("DeInitialize");
    const fs::path disk = root / "small", probe = root / "probe.bin";
    std::optional<std::string> told = OnSmallDisk(
        disk,
        [&] {
          if (Start(kOneWriter, true) != 0) _exit(100);
          recorder.Register(engine);
          if (c.Write(probe) != "") _exit(101);
          const uintmax_t binBytes = fs::file_size(probe);
          std::ofstream(disk / "disc.bin") << oldBin;
          std::ofstream(disk / "disc.cue") << oldCue;
          fs::create_hard_link(disk / "disc.bin", disk / "kept.bin");
          const fs::space_info space = fs::space(disk);
          const std::string size =
              "size=" + std::to_string(space.capacity - space.free + (binBytes + 4095) / 4096 * 4096);
          if (mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT, size.c_str()) != 0) _exit(102);
          std::string text = c.Write(disk / "disc.bin");
          engine.Call<int32_t>("DeInitialize");
          return text + '\n' + (ReadAll(disk / "disc.bin") == oldBin ? "the earlier BIN" : "a new BIN") + ", " +
                 (ReadAll(disk / "disc.cue") == oldCue ? "the earlier cue sheet" : "a new cue sheet");
        },
        "16m");
    if (!told) GTEST_SKIP() << "a file system of one's own cannot be mounted here";
    EXPECT_EQ(*told, "Read or write error: " + (disk / "disc.bin").string() +
                         ": the disk is full\nthe earlier BIN, the earlier cue sheet");
    fs::remove(probe);
  }
}

}  // namespace
}  // namespace qeltest
