// A medium is never lost or corrupted: jobs of two programs on one drive,
// commits failing at each step, sources changing while read, killed burns.
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <functional>
#include <map>

#include "BurnFixture.h"

namespace qeltest {
namespace {

// A one-byte message between processes.
class Signal {
 public:
  Signal() { EXPECT_EQ(pipe(ends_), 0); }
  ~Signal() {
    close(ends_[0]);
    close(ends_[1]);
  }
  void Send() { EXPECT_EQ(write(ends_[1], "!", 1), 1); }
  bool Wait() {
    char byte = 0;
    return read(ends_[0], &byte, 1) == 1;
  }

 private:
  int ends_[2] = {-1, -1};
};

// Ends a forked child without running the test program's exit handlers.
[[noreturn]] void ExitChild(int status) { _exit(status); }

int ExitStatusOf(pid_t child) {
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class MediumSafetyTest : public BurnFixture {
 protected:
  // Every file of the media folder but the lock file, by name: its size and a
  // hash of its bytes, so that a difference prints short.
  std::map<std::string, std::string> MediaFiles() {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(root / "media"))
      if (entry.is_regular_file() && entry.path().filename() != "E.lock") {
        std::string bytes = ReadAll(entry.path());
        files[entry.path().filename().string()] =
            std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes));
      }
    return files;
  }

  // Burns one file as a new data session (continuing the last one when there is one).
  std::string BurnFile(const std::string& name, const std::string& contents, int32_t sessionToContinue = -1) {
    EXPECT_EQ(CreateProject(ptData, sessionToContinue), 0);
    EXPECT_EQ(AddFile(WriteSource(name, contents), u"\\"), 0);
    return BurnProject();
  }

  std::vector<std::u16string> RootOfLastSession() { return List(OpenSession(LastSession()), u"\\"); }

  // Runs an ISO reader of its own on the medium's sector file.
  std::string IsoInfo(const std::string& arguments) {
    std::string command = "isoinfo -i " + (root / "media" / "E.img").string() + " " + arguments + " 2>/dev/null";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
    pclose(pipe);
    return output;
  }
};

TEST_F(MediumSafetyTest, TwoProgramsBurningOneDriveLeaveExactlyTheFirstOnesFiles) {
  const std::string first = RandomBytes(3000000, 21), second = RandomBytes(200000, 22);
  Signal secondPrepared, firstWriting, secondDone, firstGo;
  AwaitOneThread();
  pid_t secondProgram = fork();
  if (secondProgram == 0) {
    if (Start(kOneWriter) != 0 || CreateProject(ptData) != 0 ||
        AddFile(WriteSource("second.bin", second), u"\\") != 0 || engine.Call<int32_t>("Prepare") != 0)
      ExitChild(100);
    secondPrepared.Send();
    firstWriting.Wait();
    int32_t burn = engine.Call<int32_t>("Burn");
    int32_t prepareAgain = engine.Call<int32_t>("Prepare");
    bool text = Text(40) == u"The drive is in use by another program";
    secondDone.Send();
    // Preparing changes nothing on the medium: it reads the drive another program writes to.
    ExitChild(burn == 40 && prepareAgain == 0 && text ? burn : 101);
  }
  ASSERT_TRUE(secondPrepared.Wait());
  AwaitOneThread();
  pid_t firstProgram = fork();
  if (firstProgram == 0) {
    if (Start(kOneWriter) != 0) ExitChild(100);
    recorder.Register(engine);
    bool told = false;
    recorder.Hook = [&](const std::string& event) {
      if (event != "process" || told) return;
      told = true;
      firstWriting.Send();
      firstGo.Wait();
    };
    ExitChild(BurnFile("first.bin", first).empty() ? 0 : 102);
  }
  secondDone.Wait();
  firstGo.Send();
  EXPECT_EQ(ExitStatusOf(secondProgram), 40);
  EXPECT_EQ(ExitStatusOf(firstProgram), 0);

  std::string listing = IsoInfo("-R -f");
  EXPECT_EQ(listing, "/first.bin\n");
  EXPECT_EQ(IsoInfo("-R -x /first.bin"), first);
}

// Two programs using a drive for the first time at the same moment: each
// creates the drive's first medium, and neither may see the other's half-made
// state file. Many rounds, as the race is short.
TEST_F(MediumSafetyTest, TwoProgramsUsingADriveForTheFirstTimeAtOnceBothSucceed) {
  struct Case {
    const char* Use;
    std::function<int32_t()> Run;
  } cases[] = {
      {"two medium queries",
       [this] {
         std::vector<uint8_t> record(rec::medium::Size);
         return engine.Call<int32_t>("GetMediumInformation", int32_t{-1}, record.data());
       }},
      {"two Prepares",
       [this] {
         if (int32_t code = CreateProject(ptData); code != 0) return code;
         if (int32_t code = AddFile(root / "src" / "a.txt", u"\\"); code != 0) return code;
         return engine.Call<int32_t>("Prepare");
       }},
  };
  WriteSource("a.txt", "a");
  sandbox.UseDrives(kOneWriter);
  sandbox.Announce();
  constexpr int kRounds = 150;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Use);
    std::map<int, int> outcomes;
    for (int round = 0; round < kRounds; ++round) {
      fs::remove_all(root / "media");
      Signal go;
      pid_t programs[2];
      for (pid_t& program : programs) {
        AwaitOneThread();
        program = fork();
        if (program == 0) {
          go.Wait();
          if (engine.Call<int32_t>("Initialize", int32_t{0}, uint8_t{0}) != 0) ExitChild(100);
          ExitChild(c.Run());
        }
      }
      go.Send();
      go.Send();
      for (pid_t program : programs) ++outcomes[ExitStatusOf(program)];
    }
    EXPECT_EQ(outcomes, (std::map<int, int>{{0, 2 * kRounds}})) << "exit status: count";
  }
}

// Where each step of a commit can be made to fail: a folder standing where a file must go.
TEST_F(MediumSafetyTest, ACommitFailingAtAnyStepLeavesTheEarlierMediumByteIdentical) {
  struct Case {
    const char* Step;
    bool Rewrite;
    const char* Blocker;
  };
  const Case cases[] = {
      {"appended session, state file", false, "E.medium.tmp"},
      {"rewritten medium, new sector file", true, "E.1.img"},
      {"rewritten medium, state file", true, "E.medium.tmp"},
  };
  const std::string kept = RandomBytes(150000, 23);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Step);
    engine.Call<int32_t>("DeInitialize");
    fs::remove_all(root / "media");
    ASSERT_EQ(Start(kOneWriter), 0);
    recorder.Register(engine);
    ASSERT_EQ(BurnFile("kept.bin", kept), "");
    SetSwitch(rec::options::AutoErase, c.Rewrite ? 1 : 0);
    const auto before = MediaFiles();
    fs::create_directory(root / "media" / c.Blocker);
    EXPECT_EQ(BurnFile("new.bin", RandomBytes(300000, 24), c.Rewrite ? -1 : 0), "Read or write error");
    EXPECT_EQ(MediaFiles(), before);
    fs::remove(root / "media" / c.Blocker);
    EXPECT_EQ(RootOfLastSession(), std::vector<std::u16string>{u"kept.bin"});
    EXPECT_EQ(IsoInfo("-R -x /kept.bin"), kept);
  }
}

TEST_F(MediumSafetyTest, AnEraseWhoseStateCannotBeWrittenKeepsTheDisc) {
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  ASSERT_EQ(BurnFile("kept.bin", "kept"), "");
  const auto before = MediaFiles();
  fs::create_directory(root / "media" / "E.medium.tmp");
  recorder.Reset();
  ASSERT_EQ(engine.Call<int32_t>("Erase", uint8_t{1}, uint8_t{0}), 0);
  ASSERT_TRUE(recorder.WaitDone());
  EXPECT_EQ(DoneText("erasedone:"), "Read or write error");
  EXPECT_EQ(MediaFiles(), before);
}

// A small file system for the media, full before the session fits: a tmpfs
// where one can be mounted, else a file-size limit on this process.
class SmallDisk {
 public:
  SmallDisk(const fs::path& folder, std::size_t bytes) : folder_(folder) {
    std::string options = "size=" + std::to_string(bytes);
    mounted_ = mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
    limit_ = bytes;
  }
  // Called once the medium is written: from now on files stop growing.
  void Fill(std::size_t used) {
    if (mounted_) {
      std::ofstream(folder_ / "filler", std::ios::binary) << std::string(limit_ - used - 64 * 1024, 'f');
      return;
    }
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limit = saved_;
    limit.rlim_cur = used + 64 * 1024;
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    limited_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  void Remove() {
    if (mounted_) fs::remove(folder_ / "filler");
  }
  ~SmallDisk() {
    if (limited_) setrlimit(RLIMIT_FSIZE, &saved_);
    if (oldHandler_ != SIG_ERR) signal(SIGXFSZ, oldHandler_);
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }

 private:
  fs::path folder_;
  std::size_t limit_ = 0;
  bool mounted_ = false, limited_ = false;
  rlimit saved_{};
  sighandler_t oldHandler_ = SIG_ERR;
};

TEST_F(MediumSafetyTest, ADiskThatFillsUpDuringTheBurnLeavesTheEarlierMediumByteIdentical) {
  for (bool rewrite : {false, true}) {
    SCOPED_TRACE(rewrite ? "rewritten" : "appended");
    engine.Call<int32_t>("DeInitialize");
    fs::remove_all(root / "media");
    fs::create_directories(root / "media");
    SmallDisk disk(root / "media", 8 << 20);
    const std::string kept = RandomBytes(100000, 25);
    ASSERT_EQ(Start(kOneWriter), 0);
    recorder.Register(engine);
    ASSERT_EQ(BurnFile("kept.bin", kept), "");
    SetSwitch(rec::options::AutoErase, rewrite ? 1 : 0);
    const auto before = MediaFiles();
    disk.Fill(fs::file_size(root / "media" / "E.img"));
    EXPECT_TRUE(BurnFile("big.bin", RandomBytes(1 << 20, 26), rewrite ? -1 : 0).starts_with("Read or write error"));
    disk.Remove();
    EXPECT_EQ(MediaFiles(), before);
    EXPECT_EQ(RootOfLastSession(), std::vector<std::u16string>{u"kept.bin"});
  }
}

// What the image library is handed must be what it reads: a source that
// shrinks or grows while it is read fails the burn, also without verifying.
TEST_F(MediumSafetyTest, ASourceChangingWhileReadFailsTheBurnAndLeavesTheMediumAsItWas) {
  struct Case {
    const char* What;
    std::function<void(const fs::path&)> Change;
  };
  const Case cases[] = {
      {"truncated", [](const fs::path& file) { fs::resize_file(file, 1 << 20); }},
      {"grown", [](const fs::path& file) { std::ofstream(file, std::ios::binary | std::ios::app) << "more"; }},
  };
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  ASSERT_EQ(BurnFile("kept.bin", "kept"), "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const auto before = MediaFiles();
    fs::path source = WriteSource("big.bin", RandomBytes(6 << 20, 27));
    ASSERT_EQ(CreateProject(ptData, 0), 0);
    ASSERT_EQ(AddFile(source, u"\\"), 0);
    bool changed = false;
    recorder.Hook = [&](const std::string& event) {
      if (event == "process" && !changed) c.Change(source);
      changed = changed || event == "process";
    };
    EXPECT_EQ(BurnProject(),
              "Read or write error: " + source.string() + ": the file changed its size while it was read");
    recorder.Hook = nullptr;
    EXPECT_TRUE(changed);
    EXPECT_EQ(MediaFiles(), before);
  }
}

// A burn killed half way leaves sectors past the state's end (or a new sector
// file); the next job on the drive clears them before it starts.
TEST_F(MediumSafetyTest, AKilledBurnIsClearedAwayByTheNextUseOfTheDrive) {
  for (bool rewrite : {false, true}) {
    SCOPED_TRACE(rewrite ? "rewritten" : "appended");
    fs::remove_all(root / "media");
    ASSERT_EQ(Start(kOneWriter), 0);
    recorder.Register(engine);
    ASSERT_EQ(BurnFile("kept.bin", "kept"), "");
    SetSwitch(rec::options::AutoErase, rewrite ? 1 : 0);
    engine.Call<int32_t>("DeInitialize");
    const auto before = MediaFiles();
    AwaitOneThread();
    pid_t burner = fork();
    if (burner == 0) {
      if (Start(kOneWriter) != 0) ExitChild(100);
      SetSwitch(rec::options::AutoErase, rewrite ? 1 : 0);
      recorder.Register(engine);
      recorder.Hook = [](const std::string& event) {
        if (event == "process") raise(SIGKILL);
      };
      BurnFile("lost.bin", RandomBytes(4 << 20, 28), rewrite ? -1 : 0);
      ExitChild(101);
    }
    ASSERT_EQ(ExitStatusOf(burner), 128 + SIGKILL);
    EXPECT_NE(MediaFiles(), before) << "the killed burn wrote something";
    std::ofstream(root / "media" / "E.img.part") << RandomBytes(2048, 29);  // as older versions left it
    ASSERT_EQ(Start(kOneWriter), 0);
    ASSERT_EQ(CreateProject(ptData, 0), 0);
    ASSERT_EQ(AddFile(WriteSource("next.bin", "next"), u"\\"), 0);
    ASSERT_EQ(engine.Call<int32_t>("Prepare"), 0);
    EXPECT_EQ(MediaFiles(), before);
    engine.Call<int32_t>("DeInitialize");
  }
}

}  // namespace
}  // namespace qeltest
