// Jobs on a share that answers slowly or stopped answering, met by edits, a second reading thread,
// aborts in a row and the engine closed and started again.
#include <sys/mount.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ShareFixture.h"

namespace qeltest {
namespace slow_share_test {

class SlowShareTest : public ShareFixture {
 protected:
  // Waits up to a minute for an information text that starts with `start`.
  bool WaitForInfo(const std::string& start) {
    for (int tries = 0; tries < 600; ++tries) {
      {
        std::lock_guard lock(recorder.Mutex);
        for (const std::string& info : recorder.Infos)
          if (info.starts_with(start)) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  // Opens a session of the read device's disc (device -2; -1 is the burn device's).
  int32_t OpenReadSession(int32_t number) {
    int32_t session = 0;
    EXPECT_EQ(engine.Call<int32_t>("OpenDiskSession", int32_t{-2}, number, &session, int32_t{0}), 0);
    return session;
  }

  // Imports the disc's file of the read device's last session: "" when it holds `bytes`.
  std::string ImportedHolds(const std::string& name, const std::string& bytes) {
    const int32_t last = rec::GetI32(Medium(-2).data(), rec::medium::LastSession);
    const int32_t session = OpenReadSession(last);
    const fs::path into = root / ("into" + std::to_string(++imports_));
    fs::create_directories(into);
    const std::u16string path = u"\\" + U16(name);
    if (int32_t code = engine.Call<int32_t>("ImportFile", session, path.c_str(), U16(into.string()).c_str()); code != 0)
      return "ImportFile answered " + std::to_string(code);
    return ReadAll(into / name) == bytes ? "" : "the disc holds other bytes";
  }

  // Burns a project of one new file onto E and reads it back: "" when the disc holds its bytes.
  std::string BurnsAndReadsBack(const std::string& name, unsigned seed) {
    const std::string bytes = RandomBytes(1 << 20, seed);
    if (CreateProject(ptData) != 0) return "no project";
    if (AddFile(WriteSource(name, bytes), u"\\") != 0) return "not added";
    if (int32_t prepared = engine.Call<int32_t>("Prepare"); prepared != 0)
      return "Prepare answered " + std::to_string(prepared);
    if (StartJob("Burn") != 0) return "Burn not started";
    if (!recorder.WaitDone()) return "Burn never ended";
    if (std::string done = DoneText("burndone:"); !done.empty()) return "Burn told " + done;
    if (engine.Call<int32_t>("SetReadDevice", u'E') != 0) return "no read device";
    return ImportedHolds(name, bytes);
  }
  int imports_ = 0;
};

// A project's file lies on a share that answers each read only after a while. The person prepares,
// adds a folder (the prepared image is dropped while its writer waits in such a read), prepares
// again and burns: the disc holds the file whole.
TEST_F(SlowShareTest, AnEditBetweenTwoPreparesOfAFileOnASlowShareLeavesTheBurnWhole) {
  const fs::path share = root / "share";
  fs::create_directories(share);
  constexpr uint64_t kSize = (1 << 20) + (1 << 18);
  std::optional<std::string> told = InChild(
      [&]() -> std::string {
        if (!OwnMounts()) return "no mount namespace";
        HungShare slow(share, kSize, {}, false, std::chrono::milliseconds(1500));
        if (!slow.Mounted()) return "no fuse";
        if (std::string started = StartBurningOnE(); !started.empty()) return started;
        CreateProject(ptData);
        if (AddFile(share / "slow.bin", u"\\") != 0) return "not added";
        if (int32_t prepared = engine.Call<int32_t>("Prepare"); prepared != 0)
          return "first Prepare answered " + std::to_string(prepared);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the writer waits in a read
        if (CreateDir(u"more", u"\\") != 0) return "no folder made";
        if (int32_t prepared = engine.Call<int32_t>("Prepare"); prepared != 0)
          return "second Prepare answered " + std::to_string(prepared);
        if (StartJob("Burn") != 0) return "Burn not started";
        if (!recorder.WaitDone()) return "Burn never ended";
        if (std::string done = DoneText("burndone:"); !done.empty()) return "Burn told " + done;
        if (engine.Call<int32_t>("SetReadDevice", u'E') != 0) return "no read device";
        if (std::string read = ImportedHolds("slow.bin", std::string(kSize, '\0')); !read.empty()) return read;
        return "burnt";
      },
      110);
  Told(told, "burnt");
}

// Two writers are chosen: a virtual drive whose media lie on a disk that fills while it is written,
// then a pseudo-drive. The project holds a file of the computer's own and, after it, a file on a
// share that answers each read only after a while (2 s). The first writer fails once the disk is
// full, the image's writer waiting in such a read; the second gets the same layout from its start
// and is written whole, the first alone named as failed.
TEST_F(SlowShareTest, AWriterAfterOneThatFailedWhileTheFileWasReadSlowlyIsWritten) {
  const fs::path share = root / "share", media = root / "media", disc = root / "disc";
  fs::create_directories(share);
  fs::create_directories(media);
  constexpr uint64_t kSize = 768 << 10;
  constexpr std::size_t kOwn = 4 << 20;
  std::optional<std::string> told = InChild(
      [&]() -> std::string {
        if (!OwnMounts() || mount("tmpfs", media.c_str(), "tmpfs", 0, "size=64m") != 0) return "no mount namespace";
        HungShare slow(share, kSize, {}, false, std::chrono::milliseconds(2000));
        if (!slow.Mounted()) return "no fuse";
        std::ofstream(disc).flush();
        if (Start("[Drive E]\nMedium=DVD+RW\nStatus=blank\n[Burn Drive G]\nAddress=stdio:" + disc.string() + "\n") != 0)
          return "not started";
        recorder.Register(engine);
        if (engine.Call<int32_t>("SetBurnDevice", u'E') != 0 || engine.Call<int32_t>("AddBurnDevice", u'G') != 0)
          return "no burn devices";
        CreateProject(ptData);
        const std::string own = RandomBytes(kOwn, 81);
        if (AddFile(WriteSource("a-own.bin", own), u"\\") != 0 || AddFile(share / "slow.bin", u"\\") != 0)
          return "not added";
        if (int32_t prepared = engine.Call<int32_t>("Prepare"); prepared != 0)
          return "Prepare answered " + std::to_string(prepared);
        if (int32_t burn = StartJob("Burn"); burn != 0) return "Burn answered " + std::to_string(burn);
        // The media's disk keeps room for most of the own file: the image's writer, a buffer ahead, is in the
        // slow file by then.
        std::ofstream(media / "filler") << std::string(fs::space(media).available - kOwn + (256 << 10), 'x');
        if (!recorder.WaitDone()) return "Burn never ended";
        const std::string done = DoneText("burndone:");
        if (!done.starts_with("E: ") || done.find("; ") != std::string::npos) return "Burn told " + done;
        if (engine.Call<int32_t>("SetReadDevice", u'G') != 0) return "no read device";
        if (std::string read = ImportedHolds("slow.bin", std::string(kSize, '\0')); !read.empty()) return "G: " + read;
        if (std::string read = ImportedHolds("a-own.bin", own); !read.empty()) return "G: " + read;
        return "G written";
      },
      110);
  Told(told, "G written");
}

// A folder on a share that answers each read only after a while (1.2 s) holds files whose names
// together hold every byte but '/' (none of them UTF-8 where a byte is above 0x7F). The person adds
// the folder, prepares and burns: the disc lists every file by its name (a byte above 0x7F read as
// Latin-1, a backslash as "_") and each imports whole.
TEST_F(SlowShareTest, FilesOfEveryByteInTheirNamesOnASlowShareAreBurntByName) {
  const fs::path share = root / "share";
  fs::create_directories(share);
  // Every 16th byte in one name: no two names differ only in the case of their letters.
  std::vector<std::string> names(16);
  for (int byte = 1; byte < 256; ++byte)
    if (byte != '/') names[static_cast<std::size_t>(byte % 16)] += static_cast<char>(byte);
  constexpr uint64_t kSize = 5000;
  std::optional<std::string> told = InChild(
      [&]() -> std::string {
        if (!OwnMounts()) return "no mount namespace";
        HungShare slow(share, kSize, {}, false, std::chrono::milliseconds(1200), names);
        if (!slow.Mounted()) return "no fuse";
        if (Start("[Drive E]\nMedium=DVD+RW\nStatus=blank\n") != 0) return "not started";
        if (engine.Call<int32_t>("SetBurnDevice", u'E') != 0) return "no burn device";
        recorder.Register(engine);
        CreateProject(ptData);
        if (int32_t added = AddDir(share, u"\\"); added != 0) return "AddDir answered " + std::to_string(added);
        if (std::string done = BurnProject(); !done.empty()) return "Burn told " + done;
        if (engine.Call<int32_t>("SetReadDevice", u'E') != 0) return "no read device";
        std::vector<std::u16string> listed = List(OpenReadSession(1), u"\\"), expected = {u"slow.bin"};
        for (const std::string& name : names) {
          std::u16string& text = expected.emplace_back();
          for (const char byte : name) text += byte == '\\' ? u'_' : static_cast<char16_t>(static_cast<uint8_t>(byte));
        }
        std::sort(listed.begin(), listed.end());
        std::sort(expected.begin(), expected.end());
        if (listed != expected) return "the disc lists " + std::to_string(listed.size()) + " other names";
        const int32_t session = OpenReadSession(1);
        const fs::path into = root / "into";
        fs::create_directories(into);
        for (const std::u16string& name : expected) {
          const std::u16string path = u"\\" + name;
          if (int32_t code = engine.Call<int32_t>("ImportFile", session, path.c_str(), U16(into.string()).c_str());
              code != 0)
            return "ImportFile answered " + std::to_string(code);
        }
        for (const auto& entry : fs::directory_iterator(into))
          if (fs::file_size(entry.path()) != kSize) return "an import holds other bytes";
        return "burnt";
      },
      110);
  Told(told, "burnt");
}

// The same two writers and slow share, which stops answering once the first writer failed: the
// second waits for the image's writer, held in its read for good. The person
// aborts: the job ends, the first named with its failure and the second as aborted.
TEST_F(SlowShareTest, AbortEndsTheWaitOfAWriterAfterOneThatFailedWhileTheFileWasReadForGood) {
  const fs::path share = root / "share", media = root / "media", disc = root / "disc";
  fs::create_directories(share);
  fs::create_directories(media);
  constexpr std::size_t kOwn = 4 << 20;
  std::optional<std::string> told = InChild(
      [&]() -> std::string {
        if (!OwnMounts() || mount("tmpfs", media.c_str(), "tmpfs", 0, "size=64m") != 0) return "no mount namespace";
        HungShare stuck(share, 768 << 10, root / "stop", false, std::chrono::milliseconds(2000));
        if (!stuck.Mounted()) return "no fuse";
        std::ofstream(disc).flush();
        if (Start("[Drive E]\nMedium=DVD+RW\nStatus=blank\n[Burn Drive G]\nAddress=stdio:" + disc.string() + "\n") != 0)
          return "not started";
        recorder.Register(engine);
        recorder.RecordInfos(engine);
        if (engine.Call<int32_t>("SetBurnDevice", u'E') != 0 || engine.Call<int32_t>("AddBurnDevice", u'G') != 0)
          return "no burn devices";
        CreateProject(ptData);
        if (AddFile(WriteSource("a-own.bin", RandomBytes(kOwn, 82)), u"\\") != 0 ||
            AddFile(share / "slow.bin", u"\\") != 0)
          return "not added";
        if (int32_t prepared = engine.Call<int32_t>("Prepare"); prepared != 0)
          return "Prepare answered " + std::to_string(prepared);
        if (int32_t burn = StartJob("Burn"); burn != 0) return "Burn answered " + std::to_string(burn);
        std::ofstream(media / "filler") << std::string(fs::space(media).available - kOwn + (256 << 10), 'x');
        if (!WaitForInfo("E: ")) return "the first writer never ended";
        std::ofstream(root / "stop").flush();  // the read the image's writer is in is never answered
        if (!WaitForInfo("Writing to G")) return "the second writer never started";
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // past any wait of a bounded length
        const std::string ended = AbortAndWait();
        if (!ended.starts_with("ended: ")) return ended;
        const std::string done = ended.substr(7);
        return done.starts_with("E: ") && done.find("; G: ") != std::string::npos && done.ends_with(": Aborted by user")
                   ? "aborted"
                   : "Burn told " + done;
      },
      110);
  Told(told, "aborted");
}

// Two windows import files of a disc whose sectors lie on a share that stopped answering, each from
// a thread of its own; the person aborts. Both imports end (code 33), and a file of a disc in
// another drive is then imported whole.
TEST_F(SlowShareTest, TwoImportsOnAStuckShareEndAtAbortAndAnotherDiscImports) {
  const fs::path share = root / "share";
  fs::create_directories(share);
  std::optional<std::string> told = InChild(
      [&]() -> std::string {
        if (std::string failed = StartRecordedWithOwnMounts(kTwoWriters); !failed.empty()) return failed;
        if (BurnOnto(u'E', "disc.bin", RandomBytes(1 << 20, 41)) != "") return "E was not burnt";
        const std::string healthy = RandomBytes(1 << 20, 42);
        if (BurnOnto(u'F', "other.bin", healthy) != "") return "F was not burnt";
        engine.Call<int32_t>("SetReadDevice", u'E');
        const int32_t session = OpenReadSession(1);
        std::optional<HungShare> hung;
        if (std::string failed = DiscOfEOnStuckShare(hung, share); !failed.empty()) return failed;
        std::vector<std::shared_ptr<std::promise<int32_t>>> imports;
        std::vector<std::future<int32_t>> answers;
        for (int i = 0; i < 2; ++i) {
          const fs::path into = root / ("stuck" + std::to_string(i));
          fs::create_directories(into);
          auto called = std::make_shared<std::promise<int32_t>>();
          answers.push_back(called->get_future());
          std::thread([this, called, session, folder = U16(into.string())] {
            called->set_value(engine.Call<int32_t>("ImportFile", session, u"\\disc.bin", folder.c_str()));
          }).detach();
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
        if (!AbortOnThread()) return "Abort did not return within 10 s";
        std::string answered;
        for (std::future<int32_t>& answer : answers) {
          if (answer.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
            return "an import did not return within 10 s of Abort";
          answered += std::to_string(answer.get()) + " ";
        }
        if (answered != "33 33 ") return "the imports answered " + answered;
        if (engine.Call<int32_t>("SetReadDevice", u'F') != 0) return "no read device F";
        if (std::string read = ImportedHolds("other.bin", healthy); !read.empty()) return "from F: " + read;
        return "imported";
      },
      90);
  Told(told, "imported");
}

// A second thread presses Abort over and over while the program prepares and burns project after
// project: each call answers, each job started ends, aborted or written; once the aborts stop, a
// burn writes its file whole.
TEST_F(SlowShareTest, AbortsInARowWhileJobsStartAndEndLeaveTheEngineBurning) {
  std::optional<std::string> told = InChild(
      [&]() -> std::string {
        if (std::string started = StartBurningOnE(); !started.empty()) return started;
        std::atomic<bool> storming = true;
        std::thread storm([&] {
          while (storming) {
            engine.Call<int32_t>("Abort");
            std::this_thread::yield();
          }
        });
        std::string odd;
        for (int round = 0; round < 30 && odd.empty(); ++round) {
          CreateProject(ptData);
          AddFile(WriteSource("storm" + std::to_string(round) + ".bin", RandomBytes(256 << 10, round)), u"\\");
          const int32_t prepared = engine.Call<int32_t>("Prepare");
          if (prepared == 33) continue;
          if (prepared != 0) odd = "Prepare answered " + std::to_string(prepared);
          else if (const int32_t burn = StartJob("Burn"); burn == 33) continue;
          else if (burn != 0) odd = "Burn answered " + std::to_string(burn);
          else if (!recorder.WaitDone()) odd = "a burn never ended";
          else if (const std::string done = DoneText("burndone:"); !done.empty() && done != "Aborted by user")
            odd = "a burn told " + done;
        }
        storming = false;
        storm.join();
        if (!odd.empty()) return odd;
        if (std::string burnt = BurnsAndReadsBack("calm.bin", 51); !burnt.empty()) return "after: " + burnt;
        return "burnt";
      },
      120);
  Told(told, "burnt");
}

// A second thread presses Abort over and over while the program imports and verifies a disc's files
// again and again: each read answers, done (0) or aborted (33), an import done leaves the file whole
// and one aborted leaves nothing in the folder; once the aborts stop, every file imports whole.
TEST_F(SlowShareTest, AbortsInARowDuringImportsAndVerifiesEndEachReadWholeOrNotAtAll) {
  std::optional<std::string> told = InChild(
      [&]() -> std::string {
        if (std::string started = StartBurningOnE(); !started.empty()) return started;
        CreateProject(ptData);
        std::vector<std::string> files;
        for (unsigned i = 0; i < 3; ++i) {
          files.push_back(RandomBytes((3 << 20) + i * 4096, 90 + i));
          AddFile(WriteSource("f" + std::to_string(i) + ".bin", files.back()), u"\\");
        }
        if (BurnProject() != "") return "not burnt";
        if (engine.Call<int32_t>("SetReadDevice", u'E') != 0) return "no read device";
        const int32_t session = OpenReadSession(1);
        std::atomic<bool> storming = true;
        std::thread storm([&] {
          while (storming) {
            engine.Call<int32_t>("Abort");
            std::this_thread::sleep_for(std::chrono::microseconds(200));
          }
        });
        std::string odd;
        for (int round = 0; round < 24 && odd.empty(); ++round) {
          const std::string name = "f" + std::to_string(round % 3) + ".bin";
          const std::u16string path = u"\\" + U16(name);
          if (const int32_t verified = engine.Call<int32_t>("VerifyFile", session, path.c_str());
              verified != 0 && verified != 33)
            odd = "VerifyFile answered " + std::to_string(verified);
          const fs::path into = root / ("storm" + std::to_string(round));
          fs::create_directories(into);
          const int32_t imported =
              engine.Call<int32_t>("ImportFile", session, path.c_str(), U16(into.string()).c_str());
          const std::string left = CommandOutput("ls -A " + into.string());
          if (imported == 0 && ReadAll(into / name) != files[static_cast<std::size_t>(round % 3)])
            odd = "an import done left other bytes";
          else if (imported == 33 && !left.empty()) odd = "an aborted import left " + left;
          else if (imported != 0 && imported != 33) odd = "ImportFile answered " + std::to_string(imported);
        }
        storming = false;
        storm.join();
        if (!odd.empty()) return odd;
        for (std::size_t i = 0; i < files.size(); ++i)
          if (std::string read = ImportedHolds("f" + std::to_string(i) + ".bin", files[i]); !read.empty())
            return "after: " + read;
        return "imported";
      },
      120);
  Told(told, "imported");
}

// The person prepares a project whose file lies on a share that stopped answering, and closes the
// program (the writer is left to its closing thread); three times over, each time starting the
// engine again and burning a file of the computer's own.
TEST_F(SlowShareTest, TheEngineClosedAndStartedAgainOverWritersLeftToTheirThreadsBurns) {
  const fs::path share = root / "share", hang = root / "hang-now";
  fs::create_directories(share);
  std::optional<std::string> told = InChild(
      [&]() -> std::string {
        if (!OwnMounts()) return "no mount namespace";
        HungShare hung(share, 64 << 20, hang);
        if (!hung.Mounted()) return "no fuse";
        for (int round = 0; round < 3; ++round) {
          fs::remove(hang);
          if (std::string started = StartBurningOnE(); !started.empty()) return started;
          if (std::string burnt = BurnsAndReadsBack("own" + std::to_string(round) + ".bin", 60 + round); !burnt.empty())
            return "round " + std::to_string(round) + ": " + burnt;
          CreateProject(ptData);
          if (AddFile(share / "slow.bin", u"\\") != 0) return "not added";
          if (engine.Call<int32_t>("Prepare") != 0) return "not prepared";
          std::this_thread::sleep_for(std::chrono::milliseconds(200));
          std::ofstream(hang) << "x";  // the share stops answering while the writer reads
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
          engine.Call<int32_t>("DeInitialize");
        }
        return "burnt";
      },
      110);
  Told(told, "burnt");
}

}  // namespace slow_share_test
}  // namespace qeltest
