// Jobs on a libburn stdio pseudo-drive (a file standing for a drive), each
// disc read back by readers that did not come from this project.
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "BurnFixture.h"
#include "tests/support/ChildWait.h"
#include "tests/support/WavFile.h"

// Burns small projects onto an ordinary file that libburn treats as a drive, then checks the
// result from outside, with xorriso, 7z, isoinfo or a plain byte comparison. A typical test starts
// the engine, registers the recorder, burns through BurnFiles, which returns an empty text on
// success, and compares what ReadBack finds with the bytes it put in. The recorder keeps the
// callback events, and its Hook lets a test step in while a job is running, to abort it, kill the
// process or remove the drive. Tests that need a process of their own shut the engine down or
// leave it unstarted, wait for a single thread and then fork.
extern char** environ;

namespace qeltest {
namespace {

constexpr int32_t kAudioProject = 0;

using Files = std::map<std::string, std::string>;  // path on the disc -> its bytes, or their size and hash

// Sizes and hashes print short when readers differ.
Files Digests(const Files& files) {
  // Both sides of a comparison are hashed in this same process, which std::hash needs to give
  // equal values for equal bytes.
  Files digests;
  for (const auto& [name, bytes] : files)
    digests[name] = std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes));
  return digests;
}

// Runs the command through the shell and returns its standard output. Errors and the exit status
// are dropped, so a failing tool shows up as empty or short output in the caller's comparison.
// Bytes are appended by count, which keeps zero bytes in file contents intact.
std::string OutputOf(const std::string& command) {
  std::string output;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
  pclose(pipe);
  return output;
}

// A missing folder gives an empty map instead of an exception, so a reader that extracted nothing
// counts as having seen no files. Keys are relative and have no leading slash, such as
// "sub/two.bin".
Files FilesUnder(const fs::path& folder) {
  Files files;
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = ReadAll(entry.path());
  return files;
}

// Keeps spaces and shell characters literal. The path itself must hold no single quote.
std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// The descriptors of process `pid` open on `file`.
int DescriptorsOn(const std::string& pid, const fs::path& file) {
  // Compares the text of each /proc link with `file`, so the caller must pass an absolute path
  // with symbolic links resolved. A process whose fd folder cannot be opened counts as 0.
  int count = 0;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc/" + pid + "/fd", error))
    count += fs::read_symlink(entry.path(), error) == file ? 1 : 0;
  return count;
}

// A program that waits, started as the author's code might: spawned, or forked and exec'd. Each
// returns once the program runs (a close-on-exec pipe closes at the exec).
pid_t SpawnSleeper() {
  pid_t pid = -1;
  char* argv[] = {const_cast<char*>("sleep"), const_cast<char*>("30"), nullptr};
  // posix_spawnp returns an error number rather than setting -1, hence the comparison with 0.
  return posix_spawnp(&pid, "sleep", nullptr, nullptr, argv, environ) == 0 ? pid : -1;
}

pid_t ForkExecSleeper() {
  int ready[2];
  // Nothing is ever written to this pipe. Its closing is the signal, and O_CLOEXEC makes a
  // successful exec close the child's copies.
  if (pipe2(ready, O_CLOEXEC) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    execlp("sleep", "sleep", "30", nullptr);
    // Reached when the exec fails. _exit also closes the pipe, so the parent does not hang, and it
    // skips the exit handlers and buffered output inherited from the parent.
    _exit(127);
  }
  // The parent's own write end has to go first, or the read below would never see the end of the
  // pipe.
  close(ready[1]);
  char byte;
  // Blocks until the child's write end closes, when read returns 0. A signal that interrupts it
  // makes it try again.
  while (read(ready[0], &byte, 1) < 0 && errno == EINTR) {
  }
  close(ready[0]);
  return pid;
}

class BurnWriteTest : public BurnFixture {
 protected:
  fs::path Disc() const { return root / "disc"; }
  std::string Config() const { return "[Burn Drive E]\nAddress=stdio:" + Disc().string() + "\n"; }

  void StartPseudo() {
    ASSERT_EQ(Start(Config()), 0);
    // Repeated after each start, since some tests shut the engine down and come back through here.
    recorder.Register(engine);
  }

  // Burns the files into the root folder of the disc and returns the job's error text, empty on
  // success. The default of -1 starts without an earlier session; the tests pass 0 to add to what
  // the disc already holds. The checks are EXPECTs because a fatal ASSERT cannot be used in a
  // function that returns a value.
  std::string BurnFiles(const Files& files, int32_t sessionToContinue = -1) {
    EXPECT_EQ(CreateProject(ptData, sessionToContinue), 0);
    for (const auto& [name, bytes] : files) EXPECT_EQ(AddFile(WriteSource(name, bytes), u"\\"), 0);
    return BurnProject();
  }

  // The pseudo-drive's disc as three outside readers see it.
  std::map<std::string, Files> ReadBack() {
    std::map<std::string, Files> seen;
    fs::path out = root / "out";
    // Files left from an earlier extraction would otherwise be counted as read from this disc.
    fs::remove_all(out);
    OutputOf("xorriso -indev stdio:" + Quoted(Disc()) + " -osirrox on -extract / " + Quoted(out / "xorriso"));
    OutputOf("7z x -o" + Quoted(out / "7z") + " " + Quoted(Disc()));
    // Indexing creates an entry even for an empty folder, so a reader that failed is still
    // compared and reported.
    for (std::string reader : {"xorriso", "7z"}) seen[reader] = FilesUnder(out / reader);
    // isoinfo lists folders and files alike; a folder is a path other paths lie in.
    std::stringstream listing(OutputOf("isoinfo -R -f -i " + Quoted(Disc())));
    std::vector<std::string> paths;
    for (std::string line; std::getline(listing, line);) paths.push_back(line);
    // With "/sub" and "/sub/two.bin" listed, "/sub" is skipped because the other path starts with
    // "/sub/". The added slash matters: "/data" would not be taken for a folder just because
    // "/data.bin" exists. The leading slash is then cut off to match the keys of the other
    // readers.
    for (const std::string& path : paths)
      if (std::none_of(paths.begin(), paths.end(),
                       [&](const std::string& other) { return other.starts_with(path + "/"); }))
        seen["isoinfo"][path.substr(1)] = OutputOf("isoinfo -R -i " + Quoted(Disc()) + " -x " + Quoted(path));
    fs::remove_all(out);
    return seen;
  }

  void ExpectReadersSee(const Files& expected) {
    for (const auto& [reader, files] : ReadBack()) EXPECT_EQ(Digests(files), Digests(expected)) << reader;
  }

  // Returns a copy made under the recorder's lock, as callbacks may add events from another
  // thread.
  std::vector<std::string> Events() {
    std::lock_guard lock(recorder.Mutex);
    return recorder.Events;
  }
};

TEST_F(BurnWriteTest, ADataDiscAndASecondSessionReadBackWithTheSameNamesAndBytes) {
  StartPseudo();
  ASSERT_EQ(engine.Call<int32_t>("SetVerify", uint8_t{1}), 0);
  Files first = {{"readme.txt", "first session"}, {"data.bin", RandomBytes(300000, 1)}};
  ASSERT_EQ(BurnFiles(first), "");
  std::vector<std::string> events = Events();
  // Splits the events into writing and verifying. If verification never started, this is the end
  // of the list and the comparison below fails on an empty tail.
  auto verifying = std::find(events.begin(), events.end(), "startverify");
  EXPECT_EQ(std::vector<std::string>(verifying, events.end()),
            (std::vector<std::string>{"startverify", "verifyfile:\\data.bin", "verifyfile:\\readme.txt", "verifydone:0",
                                      "finalize", "burndone:", "jobdone"}));
  std::vector<std::string> writing(events.begin(), verifying);
  // The number of progress steps is not fixed, so they are removed before the exact comparison;
  // the check after it demands at least one.
  std::erase(writing, "process");
  EXPECT_EQ(writing, (std::vector<std::string>{"file:\\data.bin", "file:\\readme.txt"}));
  EXPECT_NE(std::find(events.begin(), verifying, "process"), verifying);
  ExpectReadersSee(first);
  EXPECT_EQ(LastSession(), 1);

  Files second = {{"later.txt", "second session"}};
  ASSERT_EQ(BurnFiles(second, 0), "");
  // The second session must show the first one's files too, so the expected set is the union: two
  // files and then one more make three.
  Files both = first;
  both.insert(second.begin(), second.end());
  ExpectReadersSee(both);
  EXPECT_EQ(LastSession(), 2);
  // Without offsets, readers see the newest volume and the chain of sessions behind it.
  EXPECT_NE(OutputOf("isoinfo -d -i " + Quoted(Disc())).find("Volume size is: " + std::to_string(LastSessionEnd())),
            std::string::npos);
  const std::string toc = OutputOf("xorriso -indev " + Quoted(Disc()) + " -toc");
  EXPECT_NE(toc.find("ISO session  :   1 ,        32 ,"), std::string::npos) << toc;
  EXPECT_NE(toc.find("Media summary: 2 sessions"), std::string::npos) << toc;
  EXPECT_EQ(OutputOf("xorriso -indev " + Quoted(Disc()) + " -find / -type f"),
            "'/data.bin'\n'/later.txt'\n'/readme.txt'\n");
  EXPECT_EQ(List(OpenSession(1), u"\\").size(), 2u) << "the first session keeps its own tree";
  // The second session's tree holds later.txt together with the two files carried over from the
  // first.
  EXPECT_EQ(List(OpenSession(2), u"\\").size(), 3u);

  // The burns above have left their own "burndone:" events, and the check below has to read the
  // one from closing the session.
  recorder.Reset();
  ASSERT_EQ(engine.Call<int32_t>("CloseSession", int32_t{-1}), 0);
  ASSERT_TRUE(recorder.WaitDone());
  EXPECT_EQ(DoneText("burndone:"), "");
  EXPECT_EQ(MediumStatus(), 1) << "a medium written at any address stays appendable";
}

// The track information names the file systems a reader finds on the disc.
TEST_F(BurnWriteTest, TheTrackInformationNamesTheFileSystemsOnTheDisc) {
  struct Case {
    char16_t Drive;
    const char* File;
    uint8_t Joliet;
    uint8_t FileSystems;
  };
  // Each case has a drive and a file of its own, so the second burn starts on an unused disc.
  const Case cases[] = {{u'E', "with.iso", 1, rec::track::fsIso9660 | rec::track::fsJoliet},
                        {u'F', "without.iso", 0, rec::track::fsIso9660}};
  ASSERT_EQ(Start("[Burn Drive E]\nAddress=stdio:" + (root / "with.iso").string() +
                  "\n[Burn Drive F]\nAddress=stdio:" + (root / "without.iso").string() + "\n"),
            0);
  recorder.Register(engine);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.File);
    ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", c.Drive), 0);
    SetSwitch(rec::options::Joliet, c.Joliet);
    ASSERT_EQ(BurnFiles({{"a.txt", "a"}}), "");
    // The longer phrase is needed because isoinfo also mentions Joliet when it finds none.
    const bool jolietFound =
        OutputOf("isoinfo -d -i " + Quoted(root / c.File)).find("Joliet with UCS") != std::string::npos;
    EXPECT_EQ(jolietFound, c.Joliet == 1) << "isoinfo";
    std::vector<uint8_t> track(rec::track::Size);
    ASSERT_EQ(engine.Call<int32_t>("GetTrackInformation", int32_t{-1}, int32_t{1}, track.data()), 0);
    // Compared as a whole mask, so an extra file system fails as surely as a missing one.
    EXPECT_EQ(rec::GetU8(track.data(), rec::track::FileSystems), c.FileSystems);
  }
}

TEST_F(BurnWriteTest, AnIsoImageIsBurntAsItIs) {
  WriteSource("iso/one.txt", "from an image");
  WriteSource("iso/sub/two.bin", RandomBytes(5000, 2));
  fs::path image = root / "made.iso";
  ASSERT_EQ(std::system(("xorriso -outdev " + Quoted(image) + " -map " + Quoted(root / "src" / "iso") +
                         " / -commit >/dev/null 2>&1")
                            .c_str()),
            0);
  StartPseudo();
  std::vector<uint8_t> options(rec::options::Size);
  // The engine's current options are fetched and handed back unchanged to BurnISO.
  engine.Call<int32_t>("GetOptions", options.data());
  recorder.Reset();
  ASSERT_EQ(engine.Call<int32_t>("BurnISO", U16(image.string()).c_str(), static_cast<const uint8_t*>(options.data())),
            0);
  ASSERT_TRUE(recorder.WaitDone());
  EXPECT_EQ(DoneText("burndone:"), "");
  std::string iso = ReadAll(image);
  // Compares just the image's length, so the drive's file may be longer; a shorter one fails.
  EXPECT_EQ(ReadAll(Disc()).substr(0, iso.size()), iso);
  ExpectReadersSee({{"one.txt", "from an image"}, {"sub/two.bin", ReadAll(root / "src" / "iso" / "sub" / "two.bin")}});
}

// A 16-bit stereo PCM WAV file at CD rate: its samples are the CD-DA bytes.
std::string CdWav(const std::string& samples) {
  return kes_test::WavHeader(2, 44100, static_cast<uint32_t>(samples.size())) + samples;
}

TEST_F(BurnWriteTest, AnAudioCdKeepsItsSectorsOnThePseudoDrive) {
  StartPseudo();
  // A CD-DA sector is 2352 bytes. The first track fills exactly three, 7056 bytes; the second has
  // 4604 bytes, 100 short of two sectors, to bring out the padding.
  const std::string one = RandomBytes(2352 * 3, 3), two = RandomBytes(2352 * 2 - 100, 4);
  ASSERT_EQ(CreateProject(kAudioProject), 0);
  ASSERT_EQ(AddFile(WriteSource("one.wav", CdWav(one)), u"\\"), 0);
  ASSERT_EQ(AddFile(WriteSource("two.wav", CdWav(two)), u"\\"), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetVerify", uint8_t{1}), 0);
  ASSERT_EQ(BurnProject(), "");
  EXPECT_NE(DoneText("verifydone:"), "<none>");
  EXPECT_EQ(DoneText("verifydone:"), "0");
  // The second track follows its two seconds of silence; its last sector is padded.
  std::string expected = one + std::string(150 * 2352, '\0') + two + std::string(100, '\0');
  std::string written = ReadAll(Disc());
  ASSERT_GE(written.size(), expected.size());
  // EXPECT_TRUE on the comparison keeps hundreds of kilobytes of binary data out of a failure
  // message.
  EXPECT_TRUE(written.substr(0, expected.size()) == expected) << "the CD-DA bytes as the WAV files hold them";
}

std::mutex gFeedersMutex;
// Global because the raw-data callback is passed as a plain function pointer, which a lambda with
// captures cannot become.
std::set<std::thread::id> gFeeders;

// libburn writes on a thread of its own; the raw-data callback still comes
// from the job's thread, as every other job callback does.
TEST_F(BurnWriteTest, RawSectorsFedByTheCallerComeFromTheJobsThread) {
  StartPseudo();
  engine.Call<int32_t>(
      "SetRAWDataEventCallback",
      +[](int32_t lba, void* buffer, int32_t size, int32_t* read, void*) {
        std::lock_guard lock(gFeedersMutex);
        gFeeders.insert(std::this_thread::get_id());
        // Fills the buffer with the low byte of the sector's address. With 40 sectors the values 0
        // to 39 are all different, so a misplaced sector is noticed.
        std::memset(buffer, lba & 0xFF, static_cast<std::size_t>(size));
        *read = size;
        return int32_t{0};
      },
      static_cast<void*>(nullptr));
  std::vector<uint8_t> row(rec::raw_track::Size, 0);
  rec::PutI32(row.data(), rec::raw_track::Number, 1);
  rec::PutI32(row.data(), rec::raw_track::Index, 1);
  rec::PutI32(row.data(), rec::raw_track::Length, 40);
  ASSERT_EQ(CreateProject(ptRaw), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetRAWStructure", static_cast<const uint8_t*>(row.data()), int32_t{1}), 0);
  ASSERT_EQ(BurnProject(), "");
  std::string written = ReadAll(Disc());
  ASSERT_GE(written.size(), 40u * 2352);
  // Looks at the first, a middle and the last sector. Sector 17, for example, covers bytes 39984
  // to 42335, and all 2352 of them must be 17.
  for (std::size_t lba : {0u, 17u, 39u})
    EXPECT_EQ(std::count(written.begin() + static_cast<long>(lba * 2352),
                         written.begin() + static_cast<long>((lba + 1) * 2352), static_cast<char>(lba)),
              2352)
        << lba;
  std::lock_guard lock(gFeedersMutex);
  // Equal sets mean the data was asked for on the same thread that delivered the recorded events;
  // a callback that never ran would leave its set empty.
  EXPECT_EQ(gFeeders, recorder.Threads);
}

TEST_F(BurnWriteTest, AnAbortedOrKilledSessionLeavesTheEarlierSessionReadable) {
  StartPseudo();
  Files kept = {{"kept.txt", "kept"}};
  ASSERT_EQ(BurnFiles(kept), "");
  // Kept to show that the abort restores the drive's file byte for byte, not merely to a readable
  // state.
  const std::string before = ReadAll(Disc());

  recorder.Hook = [this](const std::string& event) {
    if (event == "process") engine.Call<int32_t>("Abort");
  };
  // Far more than the feed holds and the drive takes between two progress steps,
  // so that the first step comes while the session is still being written.
  EXPECT_EQ(BurnFiles({{"lost.bin", std::string(64 << 20, 'l')}}, 0), "Aborted by user");
  recorder.Hook = nullptr;
  EXPECT_TRUE(ReadAll(Disc()) == before) << "the aborted session's bytes are taken back";
  engine.Call<int32_t>("DeInitialize");

  // fork copies just the calling thread. A lock held by another thread at that moment would stay
  // locked for good in the child.
  AwaitOneThread();
  pid_t burner = fork();
  if (burner == 0) {
    // The child starts an engine of its own. Exit codes 100 and 101 stand for a failed start and
    // for a burn that ended without the kill; both fail the parent's check for SIGKILL.
    if (Start(Config()) != 0) _exit(100);
    recorder.Register(engine);
    recorder.Hook = [](const std::string& event) {
      // SIGKILL cannot be caught, so no cleanup runs and the half-written session stays as it is.
      if (event == "process") raise(SIGKILL);
    };
    BurnFiles({{"lost.bin", RandomBytes(3 << 20, 6)}}, 0);
    _exit(101);
  }
  int status = 0;
  ASSERT_EQ(waitpid(burner, &status, 0), burner);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  ExpectReadersSee(kept);

  StartPseudo();
  // The killed session is not counted, and the next burn continues from the first one.
  EXPECT_EQ(LastSession(), 1);
  Files next = {{"next.txt", "after the kill"}};
  ASSERT_EQ(BurnFiles(next, 0), "");
  Files both = kept;
  both.insert(next.begin(), next.end());
  ExpectReadersSee(both);
}

// libburn holds the pseudo-drive's file open while it writes: a program started then, spawned or
// forked and exec'd, holds none of it, so it cannot keep the drive busy after the job.
TEST_F(BurnWriteTest, AProgramStartedDuringABurnHoldsNoDescriptorOfTheDrive) {
  StartPseudo();
  // The links in /proc show resolved paths. Only the folder is resolved here, as canonical throws
  // for a file that does not exist yet.
  const fs::path disc = fs::canonical(root) / "disc";
  int heldByTheEngine = 0;
  std::map<std::string, int> heldByProgram;
  recorder.Hook = [&](const std::string& event) {
    // Acts on the first progress step alone; once the map has entries, later steps return here.
    if (event != "process" || !heldByProgram.empty()) return;
    heldByTheEngine = DescriptorsOn("self", disc);
    // Both programs are started while this list is built, before the first is examined.
    for (const auto& [how, pid] :
         {std::pair{"posix_spawn", SpawnSleeper()}, std::pair{"fork+exec", ForkExecSleeper()}}) {
      // -1 marks a program that did not start, so it cannot pass for one holding 0 descriptors.
      heldByProgram[how] = pid > 0 ? DescriptorsOn(std::to_string(pid), disc) : -1;
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  };
  // Far more than the feed holds, so that the first step comes while the drive is written.
  EXPECT_EQ(BurnFiles({{"big.bin", std::string(32 << 20, 'b')}}), "");
  recorder.Hook = nullptr;
  // Without this the zeros below would prove nothing, as the drive might not have been open at
  // all.
  EXPECT_GT(heldByTheEngine, 0) << "the drive was open when the programs started";
  EXPECT_EQ(heldByProgram, (std::map<std::string, int>{{"fork+exec", 0}, {"posix_spawn", 0}}));
}

TEST_F(BurnWriteTest, ErasingLeavesABlankMedium) {
  for (uint8_t fast : {1, 0}) {
    SCOPED_TRACE(fast);
    StartPseudo();
    ASSERT_EQ(BurnFiles({{"gone.txt", "erased"}}), "");
    recorder.Reset();
    ASSERT_EQ(engine.Call<int32_t>("Erase", fast, uint8_t{0}), 0);
    ASSERT_TRUE(recorder.WaitDone());
    EXPECT_EQ(DoneText("erasedone:"), "");
    EXPECT_EQ(MediumStatus(), 0);
    EXPECT_EQ(LastSession(), 0);
    EXPECT_EQ(OutputOf("isoinfo -R -f -i " + Quoted(Disc())).find("gone.txt"), std::string::npos);
    engine.Call<int32_t>("DeInitialize");
    // The full erase in the next round starts from a new file, not from the one erased here.
    fs::remove(Disc());
  }
}

TEST_F(BurnWriteTest, ADriveThatGoesAwayDuringTheJobFailsItWithAClearText) {
  // The drive gets a folder of its own, so the hook can remove it without touching the source
  // files under root.
  fs::create_directories(root / "drive");
  ASSERT_EQ(Start("[Burn Drive E]\nAddress=stdio:" + (root / "drive" / "disc").string() + "\n"), 0);
  recorder.Register(engine);
  recorder.Hook = [this](const std::string& event) {
    // On Linux an open file can still be written after its name is removed, so the loss has to be
    // noticed by other means than a failing write.
    if (event == "process") fs::remove_all(root / "drive");
  };
  EXPECT_EQ(BurnFiles({{"a.bin", RandomBytes(1 << 20, 7)}}), "Read or write error: the drive is no longer reachable");
  std::vector<std::string> events = Events();
  // A failed job must not get as far as finalizing.
  EXPECT_EQ(std::find(events.begin(), events.end(), "finalize"), events.end());
}

// A write the system refuses part-way (here past the process's limit on file
// sizes) is a write error, not a medium that cannot be written.
TEST_F(BurnWriteTest, AWriteRefusedPartWayIsAWriteError) {
  // The source is written before the fork because its 3 MiB exceed the 1 MiB limit that the child
  // sets on itself.
  const fs::path big = WriteSource("big.bin", RandomBytes(3 << 20, 13)), told = root / "told.txt";
  AwaitOneThread();
  pid_t child = fork();
  if (child == 0) {
    // By default this signal ends the process. Ignored, it lets the write fail with an error that
    // the engine can report.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1 << 20, 1 << 20};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0 || Start(Config()) != 0) _exit(100);
    recorder.Register(engine);
    CreateProject(ptData);
    AddFile(big, u"\\");
    // The child passes its result on through a file. The temporary stream closes at the end of
    // this statement, which matters because _exit would not flush it.
    std::ofstream(told) << BurnProject();
    _exit(0);
  }
  ASSERT_EQ(test_support::WaitWithLimit(child, std::chrono::seconds(120)), 0);
  EXPECT_EQ(test_support::FileText(told.string()), "Read or write error: write error");
  EXPECT_EQ(fs::file_size(Disc()), 0u) << "the pseudo-drive's file is as it was";
}

TEST_F(BurnWriteTest, AVirtualDiscIsCopiedOntoThePseudoDrive) {
  // Adds the pseudo-drive as F beside the virtual writer by replacing the seven characters "Drive
  // E" in its section name.
  ASSERT_EQ(Start(std::string(kOneWriter) + Config().replace(Config().find("Drive E"), 7, "Drive F")), 0);
  recorder.Register(engine);
  Files files = {{"copied.txt", "copied"}, {"copied.bin", RandomBytes(70000, 8)}};
  ASSERT_EQ(BurnFiles(files), "");
  ASSERT_EQ(engine.Call<int32_t>("SetReadDevice", u'E'), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'F'), 0);
  EXPECT_EQ(CopyDisk(), "");
  EXPECT_EQ(DoneText("verifydone:"), "0");
  ExpectReadersSee(files);
}

TEST_F(BurnWriteTest, APseudoDriveHeldByAnotherProgramIsInUse) {
  StartPseudo();
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("a.txt", "a"), u"\\"), 0);
  // O_CREAT is needed because nothing has been burnt and the file may not exist yet.
  int held = open(Disc().c_str(), O_RDWR | O_CREAT, 0644);
  // flock locks belong to the open file, not the process, so a second open conflicts with this one
  // just as another program's would.
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  EXPECT_EQ(engine.Call<int32_t>("Prepare"), 0) << "preparing changes nothing on the medium";
  EXPECT_EQ(engine.Call<int32_t>("Burn"), 40);
  EXPECT_EQ(engine.Call<int32_t>("Erase", uint8_t{1}, uint8_t{0}), 40);
  EXPECT_EQ(engine.Call<int32_t>("EjectDevice", int32_t{0}), 40);
  // Closing the sole descriptor releases the lock. The calls after it must succeed at once, with
  // the project still usable.
  close(held);
  EXPECT_EQ(engine.Call<int32_t>("EjectDevice", int32_t{0}), 0);
  EXPECT_EQ(engine.Call<int32_t>("Prepare"), 0);
}

// A pseudo-drive's file cut short (a full disk, a copy stopped half-way) holds
// fewer sectors than its sessions, as a virtual drive's sector file would.
TEST_F(BurnWriteTest, APseudoDriveWhoseFileWasCutShortIsReportedAsDamaged) {
  constexpr int32_t kSectorsMissing = 43;
  StartPseudo();
  ASSERT_EQ(BurnFiles({{"first.bin", RandomBytes(600000, 9)}}), "");
  ASSERT_EQ(BurnFiles({{"second.bin", RandomBytes(300000, 10)}}, 0), "");
  // The engine is shut down before the file is read and cut, and started again on each shortened
  // copy.
  engine.Call<int32_t>("DeInitialize");
  const std::string whole = ReadAll(Disc());
  struct Cut {
    const char* Name;
    std::size_t Kept;
  };
  // The second cut keeps 64 * 2048 = 131072 bytes, less than the 600000 bytes of the first
  // session's file alone.
  const Cut cuts[] = {{"to half", whole.size() / 2}, {"to its first 64 sectors", 64 * 2048}};
  for (const Cut& cut : cuts) {
    SCOPED_TRACE(cut.Name);
    // Written anew from the whole disc each time, so the cuts do not add up. The temporary stream
    // is closed before the engine opens the file.
    std::ofstream(Disc(), std::ios::binary | std::ios::trunc) << whole.substr(0, cut.Kept);
    StartPseudo();
    std::vector<uint8_t> record(rec::medium::Size);
    EXPECT_EQ(engine.Call<int32_t>("GetMediumInformation", int32_t{-1}, record.data()), kSectorsMissing);
    ASSERT_EQ(CreateProject(ptData, 0), 0);
    ASSERT_EQ(AddFile(WriteSource("more.txt", "more"), u"\\"), 0);
    EXPECT_EQ(engine.Call<int32_t>("Prepare"), kSectorsMissing);
    // The refused job must leave the shortened file exactly as it found it.
    EXPECT_EQ(ReadAll(Disc()), whole.substr(0, cut.Kept));
    engine.Call<int32_t>("DeInitialize");
  }
}

}  // namespace
}  // namespace qeltest
