// Files the engine writes beside their target: into a folder on a share that stopped answering,
// Abort ends every job writing there, and the thread left in such a write holds nothing a later
// write into another folder needs; every file written gets the mode the person's mask gives.
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ShareFixture.h"

namespace qeltest {
namespace written_beside_target_test {

class WrittenBesideTargetTest : public ShareFixture {
 protected:
  // The export called on a thread of its own: its answer, nothing when it did not return within 20 s.
  static std::optional<int32_t> AnswerOf(const std::function<int32_t()>& call) {
    auto called = std::make_shared<std::promise<int32_t>>();
    std::future<int32_t> answer = called->get_future();
    std::thread([called, call] { called->set_value(call()); }).detach();
    if (answer.wait_for(std::chrono::seconds(20)) != std::future_status::ready) return std::nullopt;
    return answer.get();
  }

  // The job started by `start` ends within 20 s: "" when it wrote, else what it told or that it
  // never ended (then aborted, and whether that ended it).
  std::string JobWrites(const std::function<int32_t()>& start) {
    recorder.Reset();
    const std::optional<int32_t> started = AnswerOf(start);
    if (!started) return "the export did not return within 20 s";
    if (*started != 0) return "the export answered " + std::to_string(*started);
    std::unique_lock lock(recorder.Mutex);
    const bool ended = recorder.Changed.wait_for(lock, std::chrono::seconds(20), [this] { return recorder.Done; });
    lock.unlock();
    if (ended) return DoneText("burndone:");
    return "the job did not end within 20 s; then " + AbortAndWait();
  }

  std::vector<uint8_t> ImageRequest(const fs::path& file, uint16_t format) {
    std::vector<uint8_t> request(rec::create_image_rec::Size, 0);
    rec::PutText(request.data(), rec::create_image_rec::ImagePath, U16(file.string()), 259);
    rec::PutU16(request.data(), rec::create_image_rec::Format.Offset, format);
    return request;
  }

  // A track of E's disc saved into a folder of the share once it stopped answering, ended by Abort.
  std::string TrackSavedOntoTheStuckShareAborted(const fs::path& share) {
    const std::u16string file = U16((share / "track.iso").string());
    const std::string answered = AbortWhileItWaits("SaveTrackToFile", [&] {
      return engine.Call<int32_t>("SaveTrackToFile", int32_t{-2}, uint16_t{1}, file.c_str(), int32_t{1});
    });
    return answered == "Abort answered 0, SaveTrackToFile 33" ? "" : answered;
  }
};

// The person saves a track of the disc onto a network drive that went away and aborts; then saves
// into a folder of the PC: a file of the disc taken out, the track saved, an image of the disc in
// ISO or BIN, or the project burnt to the image writer. Each is written as if the first save had
// never been tried.
TEST_F(WrittenBesideTargetTest, AWriteIntoAFolderOfThePcAfterOneOntoAStuckShareWasAbortedIsWritten) {
  const std::string disc = RandomBytes(64 << 10, 71);
  struct Case {
    const char* What;
    std::function<std::string(int32_t session, const fs::path& into)> Write;
    const char* Written;  // the file that then holds the disc's bytes, or is there at all
  };
  const Case cases[] = {
      {"a file taken out of the disc",
       [this](int32_t session, const fs::path& into) -> std::string {
         const std::u16string folder = U16(into.string());
         const std::optional<int32_t> answer =
             AnswerOf([&] { return engine.Call<int32_t>("ImportFile", session, u"\\disc.bin", folder.c_str()); });
         return answer ? (*answer == 0 ? "" : "ImportFile answered " + std::to_string(*answer))
                       : "ImportFile did not return within 20 s";
       },
       "disc.bin"},
      {"the track saved",
       [this](int32_t, const fs::path& into) -> std::string {
         const std::u16string file = U16((into / "track.iso").string());
         const std::optional<int32_t> answer = AnswerOf([&] {
           return engine.Call<int32_t>("SaveTrackToFile", int32_t{-2}, uint16_t{1}, file.c_str(), int32_t{1});
         });
         return answer ? (*answer == 0 ? "" : "SaveTrackToFile answered " + std::to_string(*answer))
                       : "SaveTrackToFile did not return within 20 s";
       },
       "track.iso"},
      {"an ISO image of the disc",
       [this](int32_t, const fs::path& into) {
         const std::vector<uint8_t> request = ImageRequest(into / "disc.iso", 1);
         return JobWrites([&] { return engine.Call<int32_t>("CreateImage", request.data(), uint8_t{1}); });
       },
       "disc.iso"},
      {"a BIN image of the disc with its cue sheet",
       [this](int32_t, const fs::path& into) {
         const std::vector<uint8_t> request = ImageRequest(into / "disc.bin", 2);
         return JobWrites([&] { return engine.Call<int32_t>("CreateImage", request.data(), uint8_t{1}); });
       },
       "disc.cue"},
      {"a project burnt to the image writer",
       [this](int32_t, const fs::path& into) -> std::string {
         engine.Call<int32_t>("SetBurnDevice", u'Z');
         engine.Call<int32_t>("SetImageFilePath", U16((into / "project.iso").string()).c_str());
         CreateProject(ptData);
         AddFile(WriteSource("project.bin", RandomBytes(4096, 72)), u"\\");
         if (int32_t prepared = engine.Call<int32_t>("Prepare"); prepared != 0)
           return "Prepare answered " + std::to_string(prepared);
         return JobWrites([&] { return engine.Call<int32_t>("Burn"); });
       },
       "project.iso"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const fs::path share = ShareFolder(), hang = HangFile(), into = root / "saved";
    fs::remove_all(into);
    fs::create_directories(into);
    std::optional<std::string> told = InChild(
        [&]() -> std::string {
          if (std::string failed = BurntDiscInE(disc); !failed.empty()) return failed;
          const int32_t session = OpenSession(1);
          HungShare hung(share, 4096, hang, true);
          if (!hung.Mounted()) return "no fuse";
          std::ofstream(hang) << "stop";
          if (std::string failed = TrackSavedOntoTheStuckShareAborted(share); !failed.empty())
            return "the save onto the share: " + failed;
          if (std::string failed = c.Write(session, into); !failed.empty()) return failed;
          return fs::exists(into / c.Written) ? "written" : std::string("no ") + c.Written;
        },
        120);
    if (!Told(told, "written", "the child never ended")) return;
  }
}

// The person burns a project, or an ISO image, to the image writer, its image file chosen on a
// network drive that went away: Abort answers and the job ends, aborted, as a disc image's job
// does; the program can then close the engine.
TEST_F(WrittenBesideTargetTest, AbortEndsABurnToTheImageWriterIntoAFolderOnAShareThatStoppedAnswering) {
  const char* const exports[] = {"Burn", "BurnISO"};
  for (const std::string name : exports) {
    SCOPED_TRACE(name);
    const fs::path share = ShareFolder(), hang = HangFile();
    const fs::path iso = root / "given.iso";
    fs::remove(iso);
    std::optional<std::string> told = InChild(
        [&]() -> std::string {
          std::optional<HungShare> hung;
          if (std::string failed = StartBesideStuckShare(hung, share, hang, 4096); !failed.empty()) return failed;
          recorder.Register(engine);
          if (engine.Call<int32_t>("EnableImageDevice", uint8_t{1}) != 0) return "no image device";
          if (engine.Call<int32_t>("SetBurnDevice", u'Z') != 0) return "no image writer";
          engine.Call<int32_t>("SetImageFilePath", U16(iso.string()).c_str());
          CreateProject(ptData);
          AddFile(WriteSource("project.bin", RandomBytes(4096, 74)), u"\\");
          if (std::string done = BurnProject(); !done.empty()) return "the image to burn was not made: " + done;
          engine.Call<int32_t>("SetImageFilePath", U16((share / "out.iso").string()).c_str());
          if (name == "Burn" && engine.Call<int32_t>("Prepare") != 0) return "not prepared";
          std::ofstream(hang) << "stop";
          recorder.Reset();
          std::vector<uint8_t> options(rec::options::Size);
          engine.Call<int32_t>("GetOptions", options.data());
          const std::u16string isoPath = U16(iso.string());
          const int32_t started = name == "Burn" ? engine.Call<int32_t>("Burn")
                                                 : engine.Call<int32_t>("BurnISO", isoPath.c_str(),
                                                                        static_cast<const uint8_t*>(options.data()));
          if (started != 0) return name + " answered " + std::to_string(started);
          std::this_thread::sleep_for(std::chrono::seconds(1));
          const std::string ended = AbortAndWait();
          if (ended != "ended: Aborted by user") return ended;
          const std::optional<int32_t> closed = AnswerOf([this] { return engine.Call<int32_t>("DeInitialize"); });
          return closed ? "ended" : "DeInitialize did not return within 20 s";
        },
        90);
    if (!Told(told, "ended", "the child never ended")) return;
  }
}

// The person copies a disc with the engine's temporary folder on a network drive that went away:
// Abort answers and the copy ends, aborted, its target medium as it was; the program can then close
// the engine.
TEST_F(WrittenBesideTargetTest, AbortEndsADiscCopyWhoseTemporaryFolderLiesOnAShareThatStoppedAnswering) {
  const fs::path share = ShareFolder(), hang = HangFile();
  std::optional<std::string> told = InChild(
      [&]() -> std::string {
        if (std::string failed = BurntDiscInE(RandomBytes(64 << 10, 75), kTwoWriters); !failed.empty()) return failed;
        HungShare hung(share, 4096, hang, true);
        if (!hung.Mounted()) return "no fuse";
        engine.Call<int32_t>("SetBurnDevice", u'F');
        engine.Call<int32_t>("SetTmpPath", U16(share.string()).c_str());
        std::ofstream(hang) << "stop";
        recorder.Reset();
        std::vector<uint8_t> copy(rec::copy_disk_rec::Size);
        const std::optional<int32_t> started =
            AnswerOf([&] { return engine.Call<int32_t>("CopyDisk", static_cast<const uint8_t*>(copy.data())); });
        if (!started) return "CopyDisk did not return within 20 s";
        if (*started != 0) return "CopyDisk answered " + std::to_string(*started);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const std::string ended = AbortAndWait();
        if (ended != "ended: Aborted by user") return ended;
        if (MediumStatus() != 0) return "F's medium is no longer blank";
        const std::optional<int32_t> closed = AnswerOf([this] { return engine.Call<int32_t>("DeInitialize"); });
        return closed ? "ended" : "DeInitialize did not return within 20 s";
      },
      90);
  Told(told, "ended", "the child never ended");
}

// The person's files creation mask keeps what the engine writes private (077), for the group (027),
// or writable by the group of a shared project folder (002): a file taken out of a disc, a saved
// track, an image of the disc with its cue sheet, and the image writer's image get the mode every
// other file the person makes there gets.
TEST_F(WrittenBesideTargetTest, AWrittenFileGetsTheModeThePersonsCreationMaskGives) {
  const mode_t masks[] = {077, 027, 002};
  for (const mode_t mask : masks) {
    char shown[8];
    std::snprintf(shown, sizeof shown, "%03o", static_cast<unsigned>(mask));
    SCOPED_TRACE(std::string("mask ") + shown);
    const fs::path into = root / "saved";
    fs::remove_all(into);
    fs::create_directories(into);
    std::optional<std::string> told = InChild(
        [&]() -> std::string {
          if (std::string failed = BurntDiscInE(RandomBytes(64 << 10, 76)); !failed.empty()) return failed;
          ::umask(mask);
          const int32_t session = OpenSession(1);
          const std::u16string folder = U16(into.string()), track = U16((into / "track.iso").string());
          if (engine.Call<int32_t>("ImportFile", session, u"\\disc.bin", folder.c_str()) != 0) return "not imported";
          if (engine.Call<int32_t>("SaveTrackToFile", int32_t{-2}, uint16_t{1}, track.c_str(), int32_t{1}) != 0)
            return "no track saved";
          for (const char* image : {"image.iso", "image.bin"}) {
            const std::vector<uint8_t> request = ImageRequest(into / image, image[6] == 'i' ? 1 : 2);
            if (std::string done = JobWrites([&] {
                  return engine.Call<int32_t>("CreateImage", static_cast<const uint8_t*>(request.data()), uint8_t{1});
                });
                !done.empty())
              return std::string(image) + ": " + done;
          }
          engine.Call<int32_t>("SetBurnDevice", u'Z');
          engine.Call<int32_t>("SetImageFilePath", U16((into / "project.iso").string()).c_str());
          CreateProject(ptData);
          AddFile(WriteSource("project.bin", RandomBytes(4096, 77)), u"\\");
          if (std::string done = BurnProject(); !done.empty()) return "project.iso: " + done;
          std::string modes;
          for (const char* name : {"disc.bin", "track.iso", "image.iso", "image.bin", "image.cue", "project.iso"}) {
            struct stat status {};
            if (::stat((into / name).c_str(), &status) != 0) return std::string("no ") + name;
            char mode[8];
            std::snprintf(mode, sizeof mode, "%03o", static_cast<unsigned>(status.st_mode & 0777));
            modes += std::string(name) + " " + mode + "; ";
          }
          return modes;
        },
        90);
    char expected[8];
    std::snprintf(expected, sizeof expected, "%03o", static_cast<unsigned>(0666 & ~mask));
    std::string all;
    for (const char* name : {"disc.bin", "track.iso", "image.iso", "image.bin", "image.cue", "project.iso"})
      all += std::string(name) + " " + expected + "; ";
    if (!Told(told, all, "the child never ended")) return;
  }
}

}  // namespace written_beside_target_test
}  // namespace qeltest
