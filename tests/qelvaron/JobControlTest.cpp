// Erasing, aborting, de-initialising during a job, and the call journal.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BurnFixture.h"

namespace qeltest {
namespace {

class JobControlTest : public BurnFixture {
 protected:
  // The request of an image of the read device's disc as an ISO image at `path`.
  static std::vector<uint8_t> ImageRequestOf(const fs::path& path) {
    std::vector<uint8_t> request(rec::create_image_rec::Size, 0);
    rec::PutText(request.data(), rec::create_image_rec::ImagePath, U16(path.string()), 259);
    rec::PutU16(request.data(), rec::create_image_rec::Format.Offset, uint16_t{1});
    return request;
  }
};

// Fast and full erase blank the medium; an aborted one leaves it as it was.
TEST_F(JobControlTest, EraseMakesTheMediumBlank) {
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  struct Case {
    uint8_t Fast;
    bool Abort;
    const char* Done;
    int32_t Sessions;
  };
  const Case cases[] = {
      {1, false, "erasedone:", 0}, {0, false, "erasedone:", 0}, {0, true, "erasedone:Aborted by user", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Fast) + (c.Abort ? " aborted" : ""));
    ASSERT_EQ(CreateProject(ptData), 0);
    ASSERT_EQ(AddFile(WriteSource("f.txt", "data"), u"\\"), 0);
    recorder.Hook = nullptr;
    ASSERT_EQ(BurnProject(), "");
    ASSERT_EQ(LastSession(), 1);

    recorder.Hook = [&](const std::string& event) {
      if (c.Abort && event == "process") engine.Call<int32_t>("Abort");
    };
    recorder.Reset();
    ASSERT_EQ(engine.Call<int32_t>("Erase", c.Fast, uint8_t{0}), 0);
    ASSERT_TRUE(recorder.WaitDone());
    EXPECT_EQ(recorder.Events.back(), "jobdone");
    EXPECT_EQ(recorder.Events[recorder.Events.size() - 2], c.Done);
    EXPECT_EQ(LastSession(), c.Sessions);
    EXPECT_EQ(MediumStatus(), c.Sessions == 0 ? 0 : 1);
  }
}

TEST_F(JobControlTest, EraseOfAWriteOnceMediumIsRefused) {
  ASSERT_EQ(Start("[Drive E]\nMedium=CD-R\n"), 0);
  EXPECT_EQ(engine.Call<int32_t>("Erase", uint8_t{1}, uint8_t{0}), 24);
}

// The person aborts while a call holds the engine (here Prepare, held in its arrangement callback);
// once that call has returned, the program starts the next job at once, on the same thread. The
// abort was for what ran then: the next job runs whole.
TEST_F(JobControlTest, AnAbortWaitingForTheEngineSparesAJobStartedOnceTheEngineIsFree) {
  BurnAndRead(RandomBytes(16 << 20, 9));
  HeldPrepare held;
  engine.Call<int32_t>("SetCompareFilesForArrangementEventCallback", &HeldPrepare::Hold, static_cast<void*>(&held));
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("a.txt", "a"), u"\\"), 0);
  ASSERT_EQ(AddFile(WriteSource("b.txt", "b"), u"\\"), 0);
  int32_t aborted = -1;
  std::thread person([&] {
    held.AwaitEntered();
    aborted = engine.Call<int32_t>("Abort");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the abort waits for the engine
    held.Release();
  });
  engine.Call<int32_t>("Prepare");
  const std::vector<uint8_t> request = ImageRequestOf(root / "next.iso");
  recorder.Reset();
  const int32_t imaged = engine.Call<int32_t>("CreateImage", request.data(), uint8_t{1});
  person.join();
  EXPECT_EQ(aborted, 0);
  ASSERT_EQ(imaged, 0);
  ASSERT_TRUE(recorder.WaitDone());
  EXPECT_EQ(DoneText("burndone:"), "");
  EXPECT_TRUE(fs::exists(root / "next.iso"));
}

// The person aborts while another thread's call holds the engine (held in a callback), and the
// program forks a helper meanwhile. The parent's abort was no abort of the child's: the child
// initialises its own engine, and the image it makes first is made.
TEST_F(JobControlTest, AChildForkedWhileAnAbortWaitsForTheEngineMakesItsFirstImage) {
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("disc.bin", RandomBytes(64 << 10, 12)), u"\\"), 0);
  ASSERT_EQ(BurnProject(), "");
  struct Held {
    std::mutex Mutex;
    std::condition_variable Changed;
    bool Entered = false, LetGo = false;
  } held;
  engine.Call<int32_t>(
      "SetCreateDirEventCallback",
      +[](const char16_t*, const char16_t*, const char16_t*, const char16_t*, void* user) {
        auto& h = *static_cast<Held*>(user);
        std::unique_lock lock(h.Mutex);
        h.Entered = true;
        h.Changed.notify_all();
        h.Changed.wait(lock, [&] { return h.LetGo; });
      },
      static_cast<void*>(&held));
  ASSERT_EQ(CreateProject(ptData), 0);
  std::thread holder([&] { CreateDir(u"held", u"\\"); });
  std::unique_lock lock(held.Mutex);
  held.Changed.wait(lock, [&] { return held.Entered; });
  lock.unlock();
  EXPECT_EQ(engine.Call<int32_t>("Abort"), 0);
  const fs::path image = root / "child.iso", told = root / "told.txt";
  AwaitThreadsAtMost(3);  // this one, the holder and the abort's: no thread is in the allocator
  const pid_t child = fork();
  if (child == 0) {
    std::string outcome = "not initialised";
    if (engine.Call<int32_t>("Initialize", int32_t{0}, uint8_t{0}) == 0) {
      const int32_t started = engine.Call<int32_t>("CreateImage", ImageRequestOf(image).data(), uint8_t{1});
      for (int looks = 0; started == 0 && looks < 100 && !fs::exists(image); ++looks)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      outcome = started != 0        ? "CreateImage answered " + std::to_string(started)
                : fs::exists(image) ? "imaged"
                                    : "no image within 10 s";
    }
    std::ofstream(told) << outcome;
    _exit(0);
  }
  const int ended = test_support::WaitWithLimit(child, std::chrono::seconds(30));
  lock.lock();
  held.LetGo = true;
  held.Changed.notify_all();
  lock.unlock();
  holder.join();
  ASSERT_EQ(ended, 0) << "the child never ended";
  EXPECT_EQ(test_support::FileText(told.string()), "imaged");
}

TEST_F(JobControlTest, AbortLeavesTheMediumAsItWasAndNoPartialImage) {
  ASSERT_EQ(Start(kOneWriter, true), 0);
  recorder.Register(engine);
  recorder.Hook = [this](const std::string& event) {
    if (event == "process") engine.Call<int32_t>("Abort");
  };
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("big.bin", RandomBytes(24 << 20, 5)), u"\\"), 0);

  for (char16_t device : {u'E', u'Z'}) {
    SCOPED_TRACE(static_cast<char>(device));
    fs::path image = root / "aborted.iso";
    ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", device), 0);
    ASSERT_EQ(engine.Call<int32_t>("SetImageFilePath", U16(image.string()).c_str()), 0);
    EXPECT_EQ(BurnProject(), "Aborted by user");
    EXPECT_EQ(recorder.Events.back(), "jobdone");
    EXPECT_FALSE(fs::exists(image));
    EXPECT_FALSE(fs::exists(image.string() + ".part"));
  }
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'E'), 0);
  EXPECT_EQ(MediumStatus(), 0);
  std::error_code error;
  EXPECT_EQ(fs::exists(root / "media" / "E.img") ? fs::file_size(root / "media" / "E.img", error) : 0u, 0u);

  recorder.Hook = nullptr;
  ASSERT_EQ(BurnProject(), "");
  recorder.Hook = [this](const std::string& event) {
    if (event == "process") engine.Call<int32_t>("Abort");
  };
  fs::path image = root / "aborted.bin";
  std::vector<uint8_t> request(rec::create_image_rec::Size, 0);
  rec::PutText(request.data(), rec::create_image_rec::ImagePath, U16(image.string()), 259);
  rec::PutU16(request.data(), rec::create_image_rec::Format.Offset, 2);
  ASSERT_EQ(engine.Call<int32_t>("SetReadDevice", u'E'), 0);
  recorder.Reset();
  ASSERT_EQ(engine.Call<int32_t>("CreateImage", static_cast<const uint8_t*>(request.data()), uint8_t{1}), 0);
  ASSERT_TRUE(recorder.WaitDone());
  EXPECT_EQ(DoneText("burndone:"), "Aborted by user");
  EXPECT_FALSE(fs::exists(image));
  EXPECT_FALSE(fs::exists(image.string() + ".part"));
}

// A program that forks while a job of its runs (a helper process started meanwhile) uses the engine
// in the child: the parent's job is no job of the child's, so the child's own job starts, onto
// another drive, and ends.
TEST_F(JobControlTest, AJobInAChildForkedWhileAJobOfTheParentRuns) {
  BurnAndRead(RandomBytes(64 << 10, 10));
  const fs::path image = root / "disc.iso", told = root / "told.txt", go = root / "go";
  ASSERT_EQ(CreateImage(image, 1), "");
  std::vector<uint8_t> options(rec::options::Size);
  engine.Call<int32_t>("GetOptions", options.data());
  // The parent's job waits in its first progress report until told to go on.
  const pid_t parent = getpid();
  std::atomic<bool> waiting{false};
  recorder.Hook = [&](const std::string& event) {
    if (event != "process" || getpid() != parent || fs::exists(go)) return;
    waiting = true;
    while (!fs::exists(go)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  };
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'E'), 0);
  recorder.Reset();
  ASSERT_EQ(engine.Call<int32_t>("CreateImage", static_cast<const uint8_t*>(ImageRequestOf(root / "parent.iso").data()),
                                 uint8_t{1}),
            0);
  while (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const pid_t child = fork();
  if (child == 0) {
    std::string outcome = "refused";
    recorder.Reset();
    if (engine.Call<int32_t>("SetBurnDevice", u'F') == 0) {
      const int32_t answered =
          engine.Call<int32_t>("BurnISO", U16(image.string()).c_str(), static_cast<const uint8_t*>(options.data()));
      outcome = answered != 0          ? "BurnISO answered " + std::to_string(answered)
                : !recorder.WaitDone() ? std::string("no job done")
                                       : "done: " + DoneText("burndone:");
    }
    std::ofstream(told) << outcome;
    _exit(0);
  }
  const int ended = test_support::WaitWithLimit(child, std::chrono::seconds(60));
  std::ofstream(go) << "go";
  EXPECT_TRUE(recorder.WaitDone());
  ASSERT_EQ(ended, 0) << "the child never ended";
  EXPECT_EQ(test_support::FileText(told.string()), "done: ");
}

// A program forks while a burn of its runs (a helper process started meanwhile, which lives on):
// once the burn is done the drive is free again, so the program's next job on it (an erase)
// starts, and another program's would too, while the child still lives.
TEST_F(JobControlTest, AChildForkedWhileAJobRunsHoldsNotTheDriveOnceTheJobEnds) {
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'E'), 0);
  CreateProject(ptData);
  AddFile(WriteSource("disc.bin", RandomBytes(64 << 10, 11)), u"\\");
  ASSERT_EQ(engine.Call<int32_t>("Prepare"), 0);
  // The burn waits in its first progress report until the child is there.
  const pid_t parent = getpid();
  std::atomic<bool> waiting{false}, forked{false};
  recorder.Hook = [&](const std::string& event) {
    if (event != "process" || getpid() != parent || forked) return;
    waiting = true;
    while (!forked) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  };
  ASSERT_EQ(StartJob("Burn"), 0);
  while (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const pid_t child = fork();
  if (child == 0) {
    for (;;) ::pause();
  }
  forked = true;
  ASSERT_TRUE(recorder.WaitDone());
  EXPECT_EQ(DoneText("burndone:"), "");
  recorder.Reset();
  const int32_t erased = engine.Call<int32_t>("Erase", uint8_t{1}, uint8_t{0});
  const bool done = erased != 0 || recorder.WaitDone();
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_EQ(erased, 0) << Utf8(Text(erased));
  EXPECT_TRUE(done) << "the erase never ended";
}

// A program that forks after a job (a helper process burning an image it made) uses the engine
// in the child: the parent's finished job thread never ran there, and the child's own threads
// (the image's bounded look) are left alone when the child's job starts and ends.
TEST_F(JobControlTest, AJobInAForkedChildAfterAJobOfTheParentEnds) {
  BurnAndRead(RandomBytes(64 << 10, 9));
  const fs::path image = root / "disc.iso";
  ASSERT_EQ(CreateImage(image, 1), "");
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'F'), 0);
  std::vector<uint8_t> options(rec::options::Size);
  engine.Call<int32_t>("GetOptions", options.data());
  std::optional<std::string> told = InChild([&]() -> std::string {
    recorder.Reset();
    if (engine.Call<int32_t>("BurnISO", U16(image.string()).c_str(), static_cast<const uint8_t*>(options.data())) != 0)
      return "refused";
    if (!recorder.WaitDone()) return "no job done";
    return "done: " + DoneText("burndone:");
  });
  ASSERT_TRUE(told) << "the child never ended";
  EXPECT_EQ(*told, "done: ");
}

// A program that forks after the size of a project of many files was measured (a helper process
// making an image of a project it is given): in the child a new project of many files is measured
// too, and de-initialising returns; the parent's measuring thread never ran there.
TEST_F(JobControlTest, AProjectOfManyFilesIsMeasuredInAForkedChildAfterTheParentMeasuredOne) {
  constexpr int kFiles = 2001;
  fs::path folder;
  for (int file = 0; file < kFiles; ++file) folder = WriteSource("many/" + std::to_string(file), "x").parent_path();
  // The size until the image is measured is the files' sectors: polled 30 s at most.
  const auto measured = [&] {
    double size = 0;
    for (int tries = 0; tries < 300; ++tries) {
      if (engine.Call<int32_t>("GetImageSize", &size) != 0) return false;
      if (size > kFiles * 2048.0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  };
  std::optional<std::string> told = InChild(
      [&]() -> std::string {
        if (Start(kOneWriter) != 0) return "not started";
        CreateProject(ptData);
        if (AddDir(folder, u"\\") != 0) return "not added";
        if (!measured()) return "the parent's project was not measured";
        const pid_t child = fork();
        if (child == 0) {
          CreateProject(ptData);
          if (AddDir(folder, u"\\") != 0) _exit(2);
          if (!measured()) _exit(3);
          _exit(engine.Call<int32_t>("DeInitialize") == 0 ? 0 : 4);
        }
        switch (test_support::WaitWithLimit(child, std::chrono::seconds(40))) {
          case 0: return "measured, de-initialised";
          case 2: return "not added in the child";
          case 3: return "the child's project was not measured";
          case -1: return "the child never ended";
          default: return "the child failed";
        }
      },
      100);
  ASSERT_TRUE(told) << "the case never ended";
  EXPECT_EQ(*told, "measured, de-initialised");
}

// The job's thread is blocked inside a callback (as when the interface thread
// is busy); de-initialising must not wait for it. What the blocked thread
// touches is static: it outlives the test's engine.
TEST_F(JobControlTest, DeInitializeDoesNotWaitForAThreadInsideACallback) {
  static JobRecorder blocked;
  static std::promise<void> entered, release;
  static std::shared_future<void> released;
  static bool once;
  entered = {};
  release = {};
  released = release.get_future().share();
  once = false;
  ASSERT_EQ(Start(kOneWriter), 0);
  blocked.Register(engine);
  blocked.Hook = [](const std::string& event) {
    if (event != "process" || std::exchange(once, true)) return;
    entered.set_value();
    released.wait();
  };
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("f.bin", RandomBytes(1 << 20, 7)), u"\\"), 0);
  ASSERT_EQ(engine.Call<int32_t>("Prepare"), 0);
  ASSERT_EQ(engine.Call<int32_t>("Burn"), 0);
  entered.get_future().wait();
  auto deinit = std::async(std::launch::async, [this] { return engine.Call<int32_t>("DeInitialize"); });
  EXPECT_EQ(deinit.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  release.set_value();
  deinit.wait();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

TEST_F(JobControlTest, JournalRecordsCallsWithTheirRecordBytes) {
  setenv("QELVARON_JOURNAL", (root / "journal.txt").c_str(), 1);
  ASSERT_EQ(Start(kOneWriter), 0);
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(CreateDir(u"x", u"\\"), 0);
  std::string journal = ReadAll(root / "journal.txt");
  EXPECT_NE(journal.find("Initialize(0, 0)\n"), std::string::npos);
  EXPECT_NE(journal.find("CreateProject(2, -1)\n"), std::string::npos);
  std::size_t record = journal.find("CreateDir([");
  ASSERT_NE(record, std::string::npos);
  EXPECT_EQ(journal.find("])", record) - record - std::string("CreateDir([").size(), 2 * rec::create_dir_rec::Size);
}

// Another user put a named pipe, or a link to one of the person's files, at the journal's name:
// every export still answers (Abort too), the link's file is untouched, and the pipe gets nothing.
TEST_F(JobControlTest, AJournalThatIsNoRegularFileHoldsNoExportAndIsNotFollowed) {
  const fs::path journal = root / "journal.txt", victim = root / "victim.txt";
  struct Case {
    const char* What;
    std::function<void()> Put;
  };
  const Case cases[] = {
      {"a named pipe", [&] { ASSERT_EQ(::mkfifo(journal.c_str(), 0600), 0); }},
      {"a link to another file", [&] { fs::create_symlink(victim, journal); }},
  };
  setenv("QELVARON_JOURNAL", journal.c_str(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::ofstream(victim) << "kept";
    fs::remove(journal);
    c.Put();
    // The exports on a thread of their own: a journal that holds them is told, not waited for.
    auto answers = std::make_shared<std::promise<std::string>>();
    std::future<std::string> told = answers->get_future();
    std::thread([this, answers] {
      std::string answered = std::to_string(Start(kOneWriter));
      answered += " " + std::to_string(engine.Call<int32_t>("Abort"));
      answered += " " + std::to_string(engine.Call<int32_t>("DeInitialize"));
      answers->set_value(answered);
    }).detach();
    ASSERT_EQ(told.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "an export never returned";
    EXPECT_EQ(told.get(), "0 0 0");
    EXPECT_EQ(ReadAll(victim), "kept");
    EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(journal)));
  }
  unsetenv("QELVARON_JOURNAL");
}

// The journal is read one call a line: a path the person gave holding a line end (a file may be
// named so) is still one line of its call, and no line stands for a call never made.
TEST_F(JobControlTest, AJournalHoldsOneLineForEachCallWhateverItsTexts) {
  setenv("QELVARON_JOURNAL", (root / "journal.txt").c_str(), 1);
  ASSERT_EQ(Start(kOneWriter, true), 0);
  const std::u16string named = U16((root / "two\nDeInitialize().iso").string());
  engine.Call<int32_t>("SetImageFilePath", named.c_str());
  unsetenv("QELVARON_JOURNAL");
  std::istringstream journal(ReadAll(root / "journal.txt"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(journal, line);) lines.push_back(line);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines.back().starts_with("SetImageFilePath(")) << lines.back();
  for (const std::string& line : lines)
    EXPECT_FALSE(line.starts_with("DeInitialize(")) << "a call never made: " << line;
}

}  // namespace
}  // namespace qeltest
