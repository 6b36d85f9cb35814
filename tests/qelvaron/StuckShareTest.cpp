// What a disc on a share that stopped answering, a second program writing into the same folder,
// and a boot image of a name that is not UTF-8 do to the jobs.
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ShareFixture.h"
#include "platform/rtl/FileReplace.h"
#include "platform/rtl/Unicode.h"
#include "tests/support/ChildWait.h"

namespace qeltest {
namespace {

class StuckShareTest : public ShareFixture {
 protected:
  // Runs the case in a child process, so that a job that never ends or a crash fails the test.
  std::optional<std::string> InChild(const std::function<std::string()>& work) {
    return BurnFixture::InChild(work, 90);
  }

  // A project of slow.bin and `names` on a share that then stops answering even a look: its size
  // asked for, measured meanwhile on the engine's thread, which waits a second in its look by then.
  // "" once so, else the step that failed.
  std::string MeasuringAProjectOnAStuckShare(std::optional<HungShare>& hung, const fs::path& share,
                                             const fs::path& hang, const std::vector<std::string>& names,
                                             double& size) {
    if (std::string failed = StartBesideStuckShare(hung, share, hang, 16, names); !failed.empty()) return failed;
    CreateProject(ptData);
    if (AddFile(share / "slow.bin", u"\\") != 0) return "not added";
    for (const std::string& name : names)
      if (AddFile(share / name, u"\\") != 0) return "not added: " + name;
    std::ofstream(hang) << "stop";
    if (engine.Call<int32_t>("GetImageSize", &size) != 0) return "no size";
    std::this_thread::sleep_for(std::chrono::seconds(1));
    return "";
  }
};

// The disc read by a disc copy or an image of a disc lies on a share that stops answering (the
// person reads discs through a drive shared over the network, or the image device's media folder
// is on a network drive): Abort ends the job within a bounded time, as it does for a project's
// file on such a share.
TEST_F(StuckShareTest, AbortEndsAJobReadingADiscOnAShareThatStoppedAnswering) {
  struct Case {
    const char* What;
    const char* Export;
  };
  const Case cases[] = {{"a disc copy", "CopyDisk"}, {"an image of the disc", "CreateImage"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const fs::path share = ShareFolder(), hang = HangFile(), temporary = root / "tmp";
    fs::create_directories(temporary);
    std::optional<std::string> told = InChild([&]() -> std::string {
      if (std::string failed = BurntDiscInE(RandomBytes(8 << 20, 4), kTwoWriters); !failed.empty()) return failed;
      engine.Call<int32_t>("SetBurnDevice", u'F');
      engine.Call<int32_t>("SetTmpPath", U16(temporary.string()).c_str());
      std::optional<HungShare> hung;
      if (std::string failed = DiscOfEOnStuckShare(hung, share, hang); !failed.empty()) return failed;
      std::once_flag once;
      recorder.Hook = [&](const std::string& event) {
        if (event == "process") std::call_once(once, [&] { std::ofstream(hang) << "stop"; });
      };
      recorder.Reset();
      int32_t started = 0;
      if (std::string(c.Export) == "CopyDisk") {
        std::vector<uint8_t> copy(rec::copy_disk_rec::Size);
        started = engine.Call<int32_t>("CopyDisk", static_cast<const uint8_t*>(copy.data()));
      } else {
        std::vector<uint8_t> request(rec::create_image_rec::Size, 0);
        rec::PutText(request.data(), rec::create_image_rec::ImagePath, U16((root / "disc.iso").string()), 259);
        rec::PutU16(request.data(), rec::create_image_rec::Format.Offset, uint16_t{1});
        started = engine.Call<int32_t>("CreateImage", static_cast<const uint8_t*>(request.data()), uint8_t{1});
      }
      if (started != 0) return "refused: " + std::to_string(started);
      return AbortOnceStopped(hang);
    });
    if (!Told(told, "ended: Aborted by user", "the child never ended")) return;
  }
}

// BurnISO of an image on a share that already stopped answering reads the image's signature
// before it starts its job: Abort answers while it waits (else the program's window would freeze
// for good), and ends the wait.
TEST_F(StuckShareTest, AbortAnswersWhileBurnIsoWaitsOnAShareThatStoppedAnswering) {
  const fs::path share = root / "share";
  fs::create_directories(share);
  std::optional<std::string> told = InChild([&]() -> std::string {
    if (!OwnMounts()) return "no mount namespace";
    HungShare hung(share, 1 << 20);
    if (!hung.Mounted()) return "no fuse";
    if (Start(kOneWriter) != 0) return "not started";
    recorder.Register(engine);
    std::vector<uint8_t> options(rec::options::Size);
    engine.Call<int32_t>("GetOptions", options.data());
    const std::u16string image = U16((share / "slow.bin").string());
    std::thread([&] {
      engine.Call<int32_t>("BurnISO", image.c_str(), static_cast<const uint8_t*>(options.data()));
    }).detach();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const std::optional<int32_t> aborted = AbortOnThread();
    if (!aborted) return "Abort did not return within 10 s while BurnISO waited on the share";
    return "Abort answered " + std::to_string(*aborted);
  });
  Told(told, "Abort answered 0", "the child never ended");
}

// BurnISO of an image on a share that stopped answering even a look at the file (its name, its
// attributes, opening it): Abort ends the wait as it does for a read of the image (code 33), so
// that the program's window does not wait for good.
TEST_F(StuckShareTest, AbortEndsBurnIsoWhoseImageCannotEvenBeLookedAt) {
  const fs::path share = ShareFolder(), hang = HangFile();
  std::optional<std::string> told = InChild([&]() -> std::string {
    std::optional<HungShare> hung;
    if (std::string failed = StartBesideStuckShare(hung, share, hang, 1 << 20); !failed.empty()) return failed;
    recorder.Register(engine);
    std::vector<uint8_t> options(rec::options::Size);
    engine.Call<int32_t>("GetOptions", options.data());
    const std::u16string image = U16((share / "slow.bin").string());
    std::ofstream(hang) << "stop";
    return AbortWhileItWaits("BurnISO", [&] {
      return engine.Call<int32_t>("BurnISO", image.c_str(), static_cast<const uint8_t*>(options.data()));
    });
  });
  Told(told, "Abort answered 0, BurnISO 33", "the child never ended");
}

// A file of a disc is read back (imported, or read by the program), a volume record of the disc
// is read (the program's import of an earlier session reads them), or the disc's trees are read
// to open a session of it, while the disc lies on a share that stops answering: Abort answers, and
// ends the read (code 33), so that the program's window and every other export do not wait for good.
TEST_F(StuckShareTest, AbortEndsAReadOfADiscsFileOnAShareThatStoppedAnswering) {
  const char* const exports[] = {"ImportFile",
                                 "ReadFileContents",
                                 "GetISOVolumeInformation",
                                 "GetBootVolumeInformation",
                                 "GetUDFVolumeInformation",
                                 "OpenDiskSession"};
  for (const std::string name : exports) {
    SCOPED_TRACE(name);
    const fs::path share = ShareFolder(), into = root / "into";
    fs::create_directories(into);
    std::optional<std::string> told = InChild([&]() -> std::string {
      if (std::string failed = BurntDiscInE(RandomBytes(1 << 20, 6)); !failed.empty()) return failed;
      const int32_t session = OpenSession(1);
      std::optional<HungShare> hung;
      if (std::string failed = DiscOfEOnStuckShare(hung, share); !failed.empty()) return failed;
      const std::u16string folder = U16(into.string());
      std::vector<uint8_t> buffer(1 << 20);
      int32_t actual = 0, opened = 0;
      return AbortWhileItWaits(name, [&] {
        if (name == "OpenDiskSession")
          return engine.Call<int32_t>("OpenDiskSession", int32_t{-2}, int32_t{1}, &opened, int32_t{0});
        if (name == "ImportFile") return engine.Call<int32_t>("ImportFile", session, u"\\disc.bin", folder.c_str());
        if (name == "ReadFileContents")
          return engine.Call<int32_t>("ReadFileContents", session, u"\\disc.bin", int64_t{0}, buffer.data(),
                                      static_cast<int32_t>(buffer.size()), &actual);
        return engine.Call<int32_t>(name.c_str(), session, buffer.data());
      });
    });
    if (!Told(told, "Abort answered 0, " + name + " 33", "the child never ended")) return;
  }
}

// A project's file lies on a share that stops answering even a look at the file: Prepare, or Burn
// after it, waits for the look, and Abort answers and ends the wait (code 33).
TEST_F(StuckShareTest, AbortEndsPrepareOrBurnLookingAtASourceOnAShareThatStoppedAnswering) {
  const char* const exports[] = {"Prepare", "Burn"};
  for (const std::string name : exports) {
    SCOPED_TRACE(name);
    const fs::path share = ShareFolder(), hang = HangFile();
    std::optional<std::string> told = InChild([&]() -> std::string {
      std::optional<HungShare> hung;
      if (std::string failed = StartBesideStuckShare(hung, share, hang, 64 << 10); !failed.empty()) return failed;
      recorder.Register(engine);
      CreateProject(ptData);
      if (AddFile(share / "slow.bin", u"\\") != 0) return "not added";
      if (name == "Burn" && engine.Call<int32_t>("Prepare") != 0) return "not prepared";
      std::ofstream(hang) << "stop";
      return AbortWhileItWaits(name, [&] { return engine.Call<int32_t>(name.c_str()); });
    });
    if (!Told(told, "Abort answered 0, " + name + " 33", "the child never ended")) return;
  }
}

// A project's file lies on a share that stops answering even a look at it: its size, which the
// program's window follows while no job runs, is answered without waiting on the share, with what
// is known: the file's sectors, asked again too, and with a local file added meanwhile.
TEST_F(StuckShareTest, TheSizeOfAProjectOnAShareThatStoppedAnsweringIsWhatIsKnownWithoutWaiting) {
  const fs::path share = ShareFolder(), hang = HangFile();
  const fs::path local = WriteSource("local.bin", std::string(5000, 'l'));
  std::optional<std::string> told = InChild([&]() -> std::string {
    std::optional<HungShare> hung;
    if (std::string failed = StartBesideStuckShare(hung, share, hang, 64 << 10); !failed.empty()) return failed;
    CreateProject(ptData);
    if (AddFile(share / "slow.bin", u"\\") != 0) return "not added";
    std::ofstream(hang) << "stop";
    std::string sizes = SizeAnswered();
    sizes += ", " + SizeAnswered();
    if (AddFile(local, u"\\") != 0) return "not added: " + local.string();
    return sizes + ", " + SizeAnswered();
  });
  Told(told, "65536, 65536, 71680", "the child never ended");
}

// The size of a project of many files is measured on the engine's own thread, which looks at the
// sources; one lies on a share that stops answering even a look. The program closing meanwhile
// (DeInitialize) returns: the look that never returns holds a thread of its own, not the engine.
TEST_F(StuckShareTest, DeInitializeReturnsWhileAProjectOfManyFilesIsMeasuredOnAShareThatStoppedAnswering) {
  const fs::path share = ShareFolder(), hang = HangFile();
  const std::vector<std::string> names = NumberedNames(0, 2000);
  std::optional<std::string> told = InChild([&]() -> std::string {
    std::optional<HungShare> hung;
    double size = 0;
    if (std::string failed = MeasuringAProjectOnAStuckShare(hung, share, hang, names, size); !failed.empty())
      return failed;
    auto closed = std::make_shared<std::promise<int32_t>>();
    std::future<int32_t> answer = closed->get_future();
    std::thread([this, closed] { closed->set_value(engine.Call<int32_t>("DeInitialize")); }).detach();
    if (answer.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
      return "DeInitialize did not return within 10 s";
    return "DeInitialize answered " + std::to_string(answer.get());
  });
  Told(told, "DeInitialize answered 0", "the child never ended");
}

// A disc's sectors are read (a range of them for the program, or a track saved to a file) while
// the disc lies on a share that stops answering its reads: Abort answers and ends the read (code
// 33), as it does for a file of the disc, so that the other exports do not wait for good.
TEST_F(StuckShareTest, AbortEndsAReadOfADiscsSectorsOnAShareThatStoppedAnswering) {
  const char* const exports[] = {"ReadSectors", "SaveTrackToFile"};
  for (const std::string name : exports) {
    SCOPED_TRACE(name);
    const fs::path share = ShareFolder(), into = root / "into";
    fs::create_directories(into);
    std::optional<std::string> told = InChild([&]() -> std::string {
      if (std::string failed = BurntDiscInE(RandomBytes(1 << 20, 6)); !failed.empty()) return failed;
      std::optional<HungShare> hung;
      if (std::string failed = DiscOfEOnStuckShare(hung, share); !failed.empty()) return failed;
      std::vector<uint8_t> buffer(4 * 2048);
      const std::u16string track = U16((into / "track.iso").string());
      return AbortWhileItWaits(name, [&] {
        if (name == "ReadSectors")
          return engine.Call<int32_t>("ReadSectors", int32_t{-2}, int32_t{16}, int32_t{4}, uint8_t{0}, buffer.data(),
                                      int32_t{2048});
        return engine.Call<int32_t>("SaveTrackToFile", int32_t{-2}, uint16_t{1}, track.c_str(), int32_t{1});
      });
    });
    if (!Told(told, "Abort answered 0, " + name + " 33", "the child never ended")) return;
  }
}

// A disc lies on a share that stops answering even a look at its file (its attributes, opening
// it): opening a session of it (the program's import of an earlier session) waits until Abort,
// which answers and ends the wait (code 33), as it does for a file of a session already open.
TEST_F(StuckShareTest, AbortEndsAReadOfADiscOnAShareThatStoppedAnsweringEvenALook) {
  const char* const exports[] = {"OpenDiskSession", "ImportFile"};
  for (const std::string name : exports) {
    SCOPED_TRACE(name);
    const fs::path share = ShareFolder(), hang = HangFile(), into = root / "into";
    fs::create_directories(into);
    std::optional<std::string> told = InChild([&]() -> std::string {
      if (std::string failed = BurntDiscInE(RandomBytes(1 << 20, 6)); !failed.empty()) return failed;
      const int32_t session = OpenSession(1);
      std::optional<HungShare> hung;
      if (std::string failed = DiscOfEOnStuckShare(hung, share, hang, true); !failed.empty()) return failed;
      std::ofstream(hang) << "stop";
      const std::u16string folder = U16(into.string());
      int32_t opened = 0;
      return AbortWhileItWaits(name, [&] {
        if (name == "ImportFile") return engine.Call<int32_t>("ImportFile", session, u"\\disc.bin", folder.c_str());
        return engine.Call<int32_t>("OpenDiskSession", int32_t{-2}, int32_t{1}, &opened, int32_t{0});
      });
    });
    if (!Told(told, "Abort answered 0, " + name + " 33", "the child never ended")) return;
  }
}

// The size of a project is measured while a look at one of its sources never returns (a share
// that stopped answering). The person starts a new project on the local disk: its size is
// measured (more than its files' sectors: the folders and the volume's descriptors), not left to
// the look at a file the project no longer holds. Rows: projects of many files, measured on the
// engine's own thread, and of few, measured at once.
TEST_F(StuckShareTest, ANewProjectIsMeasuredWhileALookAtAnEarlierOneNeverReturns) {
  struct Row {
    int EarlierMore;  // files beside slow.bin on the share
    int Local;        // files of the new project
  };
  for (const Row row : {Row{2000, 2001}, Row{0, 3}}) {
    SCOPED_TRACE(row.Local);
    const fs::path share = ShareFolder(), hang = HangFile();
    const std::vector<std::string> names = NumberedNames(0, row.EarlierMore);
    std::vector<fs::path> local;
    for (int file = 0; file < row.Local; ++file)
      local.push_back(WriteSource("local" + std::to_string(row.Local) + "/" + std::to_string(file), "x"));
    std::optional<std::string> told = InChild([&]() -> std::string {
      std::optional<HungShare> hung;
      double size = 0;
      if (std::string failed = MeasuringAProjectOnAStuckShare(hung, share, hang, names, size); !failed.empty())
        return failed;
      CreateProject(ptData);
      for (const fs::path& path : local)
        if (AddFile(path, u"\\") != 0) return "not added: " + path.string();
      const double fileSectors = row.Local * 2048.0;
      double measured = 0;
      for (int tries = 0; tries < 300 && measured <= fileSectors; ++tries) {
        if (engine.Call<int32_t>("GetImageSize", &measured) != 0) return "no size";
        if (measured <= fileSectors) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      return measured > fileSectors ? "measured" : "still the files' sectors after 30 s";
    });
    if (!Told(told, "measured", "the child never ended")) return;
  }
}

// A project's file lies on a share that stopped answering even a look, and the program adds
// files one by one, asking the project's size after each (as its window does): each size is
// answered, and the looks given up on, each left waiting on the share with a thread of its own,
// stay few however often the size is asked.
TEST_F(StuckShareTest, TheSizeAskedAfterEveryAddedFileLeavesFewLooksWaitingOnAStoppedShare) {
  constexpr int kAdded = 40;
  const fs::path share = ShareFolder(), hang = HangFile();
  std::vector<fs::path> local;
  for (int file = 0; file < kAdded; ++file)
    local.push_back(WriteSource("added/" + std::to_string(file), std::string(100, 'a')));
  std::optional<std::string> told = InChild([&]() -> std::string {
    std::optional<HungShare> hung;
    if (std::string failed = ProjectOnStoppedShare(hung, share, hang); !failed.empty()) return failed;
    if (std::string size = SizeAnswered(); size != "2048") return "first size: " + size;
    const auto before = std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator());
    for (const fs::path& path : local) {
      if (AddFile(path, u"\\") != 0) return "not added: " + path.string();
      if (std::string size = SizeAnswered(); size.starts_with("no")) return size;
      // The measurer takes up the newer tree within a twentieth of a second.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const auto after = std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator());
    return after - before <= 8 ? "few" : std::to_string(after - before) + " more threads";
  });
  Told(told, "few", "the child never ended");
}

// Two writers whose media start the session at other sectors (one blank, one holding a session):
// Burn lays the project out again for the one the prepared layout does not serve, from Prepare's
// look when both were chosen before it, from a look of its own when the second was chosen after.
// A project's file lies on a share that stops answering after Prepare: Abort answers and ends Burn
// (code 33), as it does with one writer.
TEST_F(StuckShareTest, AbortEndsABurnToTwoWritersLayingOutAgainOnAShareThatStoppedAnswering) {
  for (const bool chosenBeforePrepare : {true, false}) {
    SCOPED_TRACE(chosenBeforePrepare ? "both writers chosen before Prepare" : "the second chosen after Prepare");
    const fs::path share = ShareFolder(), hang = HangFile();
    std::optional<std::string> told = InChild([&]() -> std::string {
      if (!OwnMounts()) return "no mount namespace";
      HungShare hung(share, 64 << 10, hang, true);
      if (!hung.Mounted()) return "no fuse";
      if (Start("[Drive E]\nMedium=DVD+RW\nStatus=blank\n[Drive F]\nMedium=DVD-R\nStatus=blank\n") != 0)
        return "not started";
      recorder.Register(engine);
      if (BurnOnto(u'F', "first.txt", "first") != "") return "F's first session not burnt";
      engine.Call<int32_t>("SetBurnDevice", u'E');
      if (chosenBeforePrepare) engine.Call<int32_t>("AddBurnDevice", u'F');
      CreateProject(ptData);
      if (AddFile(share / "slow.bin", u"\\") != 0) return "not added";
      if (engine.Call<int32_t>("Prepare") != 0) return "not prepared";
      if (!chosenBeforePrepare) engine.Call<int32_t>("AddBurnDevice", u'F');
      std::ofstream(hang) << "stop";
      return AbortWhileItWaits("Burn", [&] { return engine.Call<int32_t>("Burn"); });
    });
    Told(told, "Abort answered 0, Burn 33", "the child never ended");
  }
}

// The boot image lies on a share that stops answering once Prepare has looked at the project's
// files: the order the caller is asked for while the image is laid out comes after that look, and
// the share stops answering then. The layout takes what the look saw and looks no more, so Prepare
// answers, and so does Abort.
class ShareStoppedDuringLayoutTest : public StuckShareTest {};

TEST_F(ShareStoppedDuringLayoutTest, PrepareAnswersWhenTheShareStopsAnsweringAfterItsFirstLook) {
  const fs::path share = ShareFolder(), hang = HangFile();
  std::optional<std::string> told = InChild([&]() -> std::string {
    std::optional<HungShare> hung;
    if (std::string failed = StartStoppingTheShareOnOrder(hung, share, hang); !failed.empty()) return failed;
    ChangeOptions([&](uint8_t* options) {
      rec::PutU8(options, rec::options::Bootable, 1);
      rec::PutText(options, rec::options::BootImage, U16((share / "slow.bin").string()), 259);
    });
    CreateProject(ptData);
    AddFile(WriteSource("a.txt", "a"), u"\\");
    AddFile(WriteSource("b.txt", "b"), u"\\");
    return AbortWhileItWaits("Prepare", [&] { return engine.Call<int32_t>("Prepare"); });
  });
  if (!Told(told, "Abort answered 0, Prepare 0", "the child never ended")) return;
  EXPECT_TRUE(fs::exists(hang)) << "the order was not asked for";
}

// The person presses Abort as the program starts an image burn: Abort is already waiting for the
// engine (held meanwhile by a call of another thread) when BurnISO is called. The abort reaches
// the burn being started rather than miss it and let it run on.
using AbortAsBurnIsoStartsTest = BurnFixture;

TEST_F(AbortAsBurnIsoStartsTest, AnAbortWaitingForTheEngineWhenBurnIsoIsCalledEndsTheBurn) {
  std::string image(64 * 2048, '\0');
  image.replace(16 * 2048, 6,
                "\x01"
                "CD001");
  const fs::path iso = WriteSource("disc.iso", image);
  std::optional<std::string> told = InChild([&]() -> std::string {
    if (Start(kOneWriter) != 0) return "not started";
    recorder.Register(engine);
    HeldPrepare held;
    engine.Call<int32_t>("SetCompareFilesForArrangementEventCallback", &HeldPrepare::Hold, static_cast<void*>(&held));
    CreateProject(ptData);
    AddFile(WriteSource("a.txt", "a"), u"\\");
    AddFile(WriteSource("b.txt", "b"), u"\\");
    std::vector<uint8_t> options(rec::options::Size);
    engine.Call<int32_t>("GetOptions", options.data());
    std::thread prepare([&] { engine.Call<int32_t>("Prepare"); });
    held.AwaitEntered();
    std::thread abort([&] { engine.Call<int32_t>("Abort"); });
    std::this_thread::sleep_for(std::chrono::seconds(1));  // Abort waits for the engine
    const std::u16string path = U16(iso.string());
    std::promise<int32_t> burnt;
    recorder.Reset();
    std::thread burn([&] {
      burnt.set_value(engine.Call<int32_t>("BurnISO", path.c_str(), static_cast<const uint8_t*>(options.data())));
    });
    std::this_thread::sleep_for(std::chrono::seconds(1));  // BurnISO waits for the engine too
    held.Release();
    prepare.join();
    abort.join();
    burn.join();
    const int32_t answer = burnt.get_future().get();
    if (answer == 33) return "aborted";
    if (answer != 0) return "answered " + std::to_string(answer);
    recorder.WaitDone();
    const std::string done = DoneText("burndone:");
    return done == "Aborted by user" ? "aborted" : "ran on: \"" + done + "\"";
  });
  ASSERT_TRUE(told) << "the child never ended";
  EXPECT_EQ(*told, "aborted");
}

// Aborted as it starts writing, a burn of many files may end while the image library's writer
// thread still opens the next file: what that thread reads (the planned files) stays until it
// has stopped, and the program's memory stays whole after any number of aborts.
class AbortAsTheWriteStartsTest : public BurnFixture {};

TEST_F(AbortAsTheWriteStartsTest, AbortsInARowAsTheWriteStartsLeaveTheImageToTheWriterUntilItStops) {
  for (int file = 0; file < 300; ++file)
    WriteSource("many/f" + std::to_string(file) + ".bin", RandomBytes(16 << 10, static_cast<unsigned>(file)));
  const fs::path told = root / "told.txt";
  AwaitOneThread();
  const pid_t child = fork();
  if (child == 0) {
    if (Start(kOneWriter) != 0) _exit(100);
    recorder.Register(engine);
    CreateProject(ptData);
    for (int file = 0; file < 300; ++file)
      AddFile(root / "src" / "many" / ("f" + std::to_string(file) + ".bin"), u"\\");
    for (int round = 0; round < 40; ++round) {
      std::atomic<bool> writing = false;
      recorder.Hook = [&](const std::string& event) {
        if (event == "process") writing = true;
      };
      if (engine.Call<int32_t>("Prepare") != 0 || StartJob("Burn") != 0) _exit(101);
      std::unique_lock lock(recorder.Mutex);
      recorder.Changed.wait(lock, [&] { return writing || recorder.Done; });
      lock.unlock();
      engine.Call<int32_t>("Abort");
      recorder.WaitDone();
      recorder.Hook = nullptr;
    }
    std::ofstream(told) << "whole";
    _exit(0);
  }
  const int status = test_support::WaitWithLimit(child, std::chrono::seconds(300));
  EXPECT_EQ(status, 0) << "the program died after an Abort";
  EXPECT_EQ(test_support::FileText(told.string()), "whole");
}

// Two programs writing into one folder at once (the person takes files off two discs into one
// folder with two copies of the program): the other program's temporary, made at any moment while
// this engine changes the folder itself, is still seen by its cleanup, so that once that program
// is killed, its temporary goes with the next write of the name.
class TemporaryMadeMeanwhileTest : public BurnFixture {
 protected:
  // A writer's temporary as a killed writer left it: marked, locked by nobody.
  static bool PlantLeftover(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool marked = ::write(fd, "left", 4) == 4 && ::fsetxattr(fd, kTemporaryMark, "", 0, 0) == 0;
    ::close(fd);
    return marked;
  }
};

TEST_F(TemporaryMadeMeanwhileTest, ATemporaryMadeWhileTheEngineWritesTheFolderGoesWithItsNamesWrite) {
  ASSERT_EQ(Start("[Drive E]\nMedium=DVD+RW\nStatus=blank\n", true), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'E'), 0);
  recorder.Register(engine);
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("one.bin", "one"), u"\\"), 0);
  ASSERT_EQ(AddFile(WriteSource("other.bin", "other"), u"\\"), 0);
  ASSERT_EQ(BurnProject(), "");
  ASSERT_EQ(engine.Call<int32_t>("SetReadDevice", u'E'), 0);
  const int32_t session = OpenSession(1);
  const fs::path folder = root / "out";
  fs::create_directories(folder);
  const std::u16string into = U16(folder.string());
  std::mt19937 random(91);
  // Each round the other program makes its temporary at some moment while this one writes.
  for (int round = 0; round < 300; ++round) {
    const fs::path leftover = folder / ("other.bin.part." + std::to_string(20000 + round) + "-Race00");
    std::atomic<bool> made = false;
    const auto delay = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 1500)(random));
    std::atomic<bool> markable = true;
    std::thread other([&] {
      for (const auto until = std::chrono::steady_clock::now() + delay; std::chrono::steady_clock::now() < until;) {
      }
      markable = PlantLeftover(leftover);
      made = true;
    });
    while (!made) ASSERT_EQ(engine.Call<int32_t>("ImportFile", session, u"\\one.bin", into.c_str()), 0);
    other.join();
    if (!markable) GTEST_SKIP() << "the file system keeps no marks";
    ASSERT_EQ(engine.Call<int32_t>("ImportFile", session, u"\\other.bin", into.c_str()), 0);
    ASSERT_FALSE(fs::exists(leftover)) << "a killed writer's temporary was kept, round " << round;
  }
}

using BootImageNameTest = BurnFixture;

// A boot image whose name is not UTF-8 (a Latin-1 name from an old archive) is set as the program
// sets every path, its bytes kept (lone surrogates for bytes outside UTF-8), and read byte for
// byte, as AddFile takes paths: Prepare and the burn succeed.
TEST_F(BootImageNameTest, ABootImageWhoseNameIsNotUtf8IsRead) {
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  const fs::path boot = WriteSource("boot\xe9.img", RandomBytes(4096, 12));
  ChangeOptions([&](uint8_t* options) {
    rec::PutU8(options, rec::options::Bootable, 1);
    rec::PutText(options, rec::options::BootImage, FileNameToString(boot.string()), 259);
  });
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("f.txt", "f"), u"\\"), 0);
  const int32_t prepared = engine.Call<int32_t>("Prepare");
  EXPECT_EQ(prepared, 0) << Utf8(Text(prepared));
  if (prepared != 0) return;
  ASSERT_EQ(StartJob("Burn"), 0);
  ASSERT_TRUE(recorder.WaitDone());
  EXPECT_EQ(DoneText("burndone:"), "");
}

}  // namespace
}  // namespace qeltest
