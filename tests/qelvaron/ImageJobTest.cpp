// Images, raw tracks, disc copies and reading files back from a session.
#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "BurnFixture.h"
#include "tests/support/ChildWait.h"

namespace qeltest {
namespace {

// Drives the burning engine end to end against emulated drives described by a small text
// configuration, and checks what lands on the medium or in the image files. A test starts the
// engine, usually burns a project to get a known disc, then copies, images, imports or rereads it
// and compares the bytes with the source. Where a job runs in the background, the call only starts
// it: the recorder must be registered beforehand, is reset before the call, and is waited on
// before results are read. Outside tools (xorriso, isoinfo, a Python script) judge some images, so
// the engine is not checked only by its own reader.
class ImageJobTest : public BurnFixture {};

// Return codes carry the outcome here: 0 for success, 9 for a path the session does not hold, 3
// for a session handle that was not opened. The handle comes from OpenSession, so the burn has to
// finish first.
TEST_F(ImageJobTest, FilesAreImportedAndVerifiedFromASession) {
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  ASSERT_EQ(CreateProject(ptData), 0);
  const std::string contents = RandomBytes(150000, 17);
  ASSERT_EQ(CreateDir(u"sub", u"\\"), 0);
  ASSERT_EQ(AddFile(WriteSource("disc.bin", contents), u"\\sub"), 0);
  ASSERT_EQ(BurnProject(), "");
  fs::create_directories(root / "import");
  // A file already stands where the failing import would write. Were the target opened before the
  // source is looked up, this text would be truncated and the check below would catch it.
  std::ofstream(root / "import" / "absent.txt") << "kept";
  const std::u16string folder = U16((root / "import").string());
  int32_t session = OpenSession(1);

  EXPECT_EQ(engine.Call<int32_t>("ImportFile", session, u"\\sub\\disc.bin", folder.c_str()), 0);
  EXPECT_EQ(ReadAll(root / "import" / "disc.bin"), contents);
  EXPECT_EQ(engine.Call<int32_t>("ImportFile", session, u"\\sub\\absent.txt", folder.c_str()), 9);
  EXPECT_EQ(ReadAll(root / "import" / "absent.txt"), "kept") << "a failed import leaves the PC's file alone";
  EXPECT_EQ(engine.Call<int32_t>("VerifyFile", session, u"\\sub\\disc.bin"), 0);
  EXPECT_EQ(engine.Call<int32_t>("VerifyFile", session, u"\\sub\\absent.txt"), 9);
  EXPECT_EQ(engine.Call<int32_t>("ImportFile", int32_t{999}, u"\\sub\\disc.bin", folder.c_str()), 3);
}

// Two burns onto the DVD+RW give a source disc with two sessions, and the copy goes to a DVD-R in
// the other drive. The second project lists both files afterwards, which shows it carries on the
// first session's tree.
TEST_F(ImageJobTest, DiscCopyKeepsSessionsAndLeavesNoTemporaryImage) {
  ASSERT_EQ(Start("[Drive E]\nMedium=DVD+RW\n[Drive F]\nMedium=DVD-R\n"), 0);
  recorder.Register(engine);
  fs::create_directories(root / "tmp");
  // The temporary path is an empty folder of the test's own, so the closing is_empty check sees
  // nothing but what the copy itself left behind.
  ASSERT_EQ(engine.Call<int32_t>("SetTmpPath", U16((root / "tmp").string()).c_str()), 0);
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("one.txt", "one"), u"\\"), 0);
  ASSERT_EQ(BurnProject(), "");
  ASSERT_EQ(CreateProject(ptData, 0), 0);
  ASSERT_EQ(AddFile(WriteSource("two.txt", "two"), u"\\"), 0);
  ASSERT_EQ(BurnProject(), "");

  ASSERT_EQ(engine.Call<int32_t>("SetReadDevice", u'E'), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'F'), 0);
  std::vector<uint8_t> copy(rec::copy_disk_rec::Size, 0);
  // The record starts all zero and this one byte asks for the comparison; the verifydone event
  // expected below depends on it.
  rec::PutU8(copy.data(), rec::copy_disk_rec::Verify, 1);
  // The two burns above have already recorded their own finishing events. They are cleared before
  // the copy starts, so that the wait and the texts read after it belong to the copy.
  recorder.Reset();
  ASSERT_EQ(engine.Call<int32_t>("CopyDisk", static_cast<const uint8_t*>(copy.data())), 0);
  ASSERT_TRUE(recorder.WaitDone());
  EXPECT_EQ(DoneText("burndone:"), "");
  EXPECT_EQ(DoneText("verifydone:"), "0") << "the copy was compared with the image it came from";
  EXPECT_EQ(LastSession(), 2);
  EXPECT_EQ(List(OpenSession(2), u"\\"), (std::vector<std::u16string>{u"one.txt", u"two.txt"}));
  EXPECT_TRUE(fs::is_empty(root / "tmp"));
}

// The disc copy's images in the temporary folder: what starts with "qvcopy".
std::set<std::string> CopyImages(const fs::path& folder) {
  std::set<std::string> names;
  // Looks at the folder's direct entries only, and throws if the folder does not exist, so the
  // caller creates it first.
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().starts_with("qvcopy")) names.insert(entry.path().filename().string());
  return names;
}

// A copy killed while it reads the disc leaves its image in the temporary folder: the next
// copy removes it, and keeps the image of a copy still running in another program.
TEST_F(ImageJobTest, AKilledCopysImageGoesWithTheNextCopyAndALivingCopysStays) {
  // One source and two targets: F serves the copy that gets killed and later the copy that cleans
  // up, while G belongs to the copy that stays alive. The last copy therefore does not need the
  // drive the living one holds.
  ASSERT_EQ(Start("[Drive E]\nMedium=DVD+RW\n[Drive F]\nMedium=DVD-R\n[Drive G]\nMedium=DVD-R\n"), 0);
  recorder.Register(engine);
  const fs::path tmp = root / "tmp", living = root / "living.txt";
  fs::create_directories(tmp);
  ASSERT_EQ(engine.Call<int32_t>("SetTmpPath", U16(tmp.string()).c_str()), 0);
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("disc.bin", RandomBytes(3 << 20, 23)), u"\\"), 0);
  ASSERT_EQ(BurnProject(), "");
  ASSERT_EQ(engine.Call<int32_t>("SetReadDevice", u'E'), 0);
  // Runs a disc copy in a forked child and returns its process id at once. The child inherits the
  // started engine with E as the read device, picks its own target, and calls whileReading from
  // the recorder's hook when a "process" event arrives, which is while the copy's image is in the
  // temporary folder.
  auto copyInChild = [&](char16_t target, const std::function<void()>& whileReading) {
    // fork carries only the calling thread into the child. A lock held by another thread at that
    // moment would stay locked there for good, so the process must be down to one thread first.
    AwaitOneThread();
    const pid_t child = fork();
    if (child == 0) {
      engine.Call<int32_t>("SetBurnDevice", target);
      recorder.Hook = [&](const std::string& event) {
        if (event == "process") whileReading();
      };
      CopyDisk();
      // Reached only if the copy returns. _exit skips exit handlers and destructors, so the child
      // neither goes on with the test's remaining steps nor cleans up what the parent still uses.
      _exit(0);
    }
    return child;
  };

  // SIGKILL cannot be caught, so the child gets no chance to delete its image, just as when a
  // program is ended from outside.
  const pid_t killed = copyInChild(u'F', [] { raise(SIGKILL); });
  // The wait reports death by a signal as 128 plus its number, here 128 + 9 = 137. Another value
  // would mean the copy ended by itself before the hook struck, and the rest of the test would
  // prove nothing.
  ASSERT_EQ(test_support::WaitWithLimit(killed, std::chrono::seconds(60)), 128 + SIGKILL);
  const std::set<std::string> killedImage = CopyImages(tmp);
  ASSERT_EQ(killedImage.size(), 1u) << "the killed copy left its image";
  // The marker file tells the parent that this copy has reached its reading stage. The stream is a
  // temporary and closes at the end of its statement; pause then holds the child inside the hook
  // with its image still in place.
  const pid_t running = copyInChild(u'G', [&] {
    std::ofstream(living) << "reading";
    pause();
  });
  // Polls for at most 3000 times 20 ms, about a minute, so a child that fails to get there ends in
  // a failed assertion instead of a hang.
  for (int tries = 0; tries < 3000 && !fs::exists(living); ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(fs::exists(living));
  // What remains after taking out the dead copy's name is the living one's image. The running copy
  // may itself have removed the dead image already; erasing a name that is not in the set does
  // nothing, so both cases give the same result. Dereferencing begin() relies on the size check
  // above.
  std::set<std::string> livingImage = CopyImages(tmp);
  livingImage.erase(*killedImage.begin());

  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'F'), 0);
  EXPECT_EQ(CopyDisk(), "");
  // The folder is listed before the child is killed: the point is what the cleaning copy spares
  // while the other process is still alive.
  const std::set<std::string> left = CopyImages(tmp);
  // The paused child would not end by itself. It is killed and reaped before the next ASSERT,
  // which leaves the test on failure.
  kill(running, SIGKILL);
  test_support::WaitWithLimit(running, std::chrono::seconds(60));
  ASSERT_EQ(livingImage.size(), 1u);
  EXPECT_EQ(left, livingImage) << "only the living copy's image is left";
}

// The one-drive disc copy of the application: the disc becomes an ISO image,
// which is burnt back onto the same rewritable medium with auto erase.
TEST_F(ImageJobTest, AnIsoImageOfADiscReadsBackAndBurnsBack) {
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  ASSERT_EQ(CreateProject(ptData), 0);
  const std::string contents = RandomBytes(90000, 15);
  ASSERT_EQ(AddFile(WriteSource("disc.bin", contents), u"\\"), 0);
  ASSERT_EQ(BurnProject(), "");

  fs::path image = root / "disc.iso";
  // Format 1 yields a plain image of 2048-byte sectors that ISO tools open directly; the BIN tests
  // pass 2 and get 2352-byte raw sectors.
  ASSERT_EQ(CreateImage(image, 1), "");
  std::string extract =
      "xorriso -osirrox on -indev " + image.string() + " -extract / " + (root / "out").string() + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(extract.c_str()), 0);
  EXPECT_EQ(ReadAll(root / "out" / "disc.bin"), contents);

  // The record is filled with the engine's current options first, so that burnIso changes auto
  // erase alone and passes the others back as they were.
  std::vector<uint8_t> options(rec::options::Size);
  engine.Call<int32_t>("GetOptions", options.data());
  // Returns the engine's immediate answer. Refusals show up here as a code, while 0 means only
  // that the job has begun and still has to be waited for.
  auto burnIso = [&](const fs::path& path, uint8_t autoErase) {
    rec::PutU8(options.data(), rec::options::AutoErase, autoErase);
    return engine.Call<int32_t>("BurnISO", U16(path.string()).c_str(), static_cast<const uint8_t*>(options.data()));
  };
  // 40 * 2048 = 81920 random bytes reach well past sector 16 (byte 32768), where an ISO image has
  // its volume descriptor. The file is thus long enough to be one and differs in what it holds.
  std::ofstream(root / "not.iso", std::ios::binary) << RandomBytes(40 * 2048, 16);
  EXPECT_EQ(burnIso(root / "absent.iso", 1), 8);
  EXPECT_EQ(burnIso(root / "not.iso", 1), 15);
  EXPECT_EQ(burnIso(image, 0), 326) << "a written medium without auto erase";
  recorder.Reset();
  ASSERT_EQ(burnIso(image, 1), 0);
  ASSERT_TRUE(recorder.WaitDone());
  EXPECT_EQ(DoneText("burndone:"), "");
  EXPECT_EQ(LastSession(), 1) << "erased, then written";
  EXPECT_EQ(List(OpenSession(1), u"\\"), std::vector<std::u16string>{u"disc.bin"});
}

// Readers of the image see what the disc shows: the last session's tree with
// the files of every session.
TEST_F(ImageJobTest, AnImageOfAMultisessionDiscShowsItsLastSession) {
  // The first file is written in session 1 and the second in session 2, so an image that took in
  // the last session alone would list both names but could not deliver the first file's bytes.
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  const std::string first = RandomBytes(70000, 31), second = RandomBytes(50000, 32);
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("first.bin", first), u"\\"), 0);
  ASSERT_EQ(BurnProject(), "");
  ASSERT_EQ(CreateProject(ptData, 0), 0);
  ASSERT_EQ(AddFile(WriteSource("second.bin", second), u"\\"), 0);
  ASSERT_EQ(BurnProject(), "");
  ASSERT_EQ(LastSession(), 2);

  fs::path image = root / "disc.iso";
  ASSERT_EQ(CreateImage(image, 1), "");
  // Returns what isoinfo prints, read in blocks because the extracted files are binary. If the
  // pipe cannot be opened the result is empty, which fails the comparisons below instead of
  // crashing.
  auto isoinfo = [&](const std::string& arguments) {
    std::string output, command = "isoinfo -i " + image.string() + " " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    for (std::size_t got; pipe != nullptr && (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      output.append(buffer, got);
    if (pipe != nullptr) pclose(pipe);
    return output;
  };
  // The image carries two directory trees, Rock Ridge (-R) and Joliet (-J), with records of their
  // own. Each has to be checked, since one can point to the right sectors while the other does
  // not.
  for (const char* tree : {"-R", "-J"}) {
    SCOPED_TRACE(tree);
    EXPECT_EQ(isoinfo(std::string(tree) + " -f"), "/first.bin\n/second.bin\n");
    EXPECT_EQ(isoinfo(std::string(tree) + " -x /first.bin"), first);
    EXPECT_EQ(isoinfo(std::string(tree) + " -x /second.bin"), second);
  }
  // xorriso takes a tree only where the volume's size says the image reaches.
  fs::path out = root / "out";
  std::string extract =
      "xorriso -osirrox on -indev " + image.string() + " -extract / " + out.string() + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(extract.c_str()), 0);
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing tens of thousands of binary bytes
  // into the log.
  EXPECT_TRUE(ReadAll(out / "first.bin") == first);
  EXPECT_TRUE(ReadAll(out / "second.bin") == second);
}

// An image burnt as it is has no files to compare: its bytes are compared instead.
TEST_F(ImageJobTest, ABurntIsoImageIsVerifiedByteForByte) {
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  // The name's folder part puts the file under src/iso, the tree handed to xorriso below. The
  // image is thus made without the engine.
  WriteSource("iso/readme.txt", RandomBytes(70000, 18));
  fs::path image = root / "disc.iso";
  std::string make =
      "xorriso -as mkisofs -quiet -o " + image.string() + " " + (root / "src" / "iso").string() + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(make.c_str()), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetVerify", uint8_t{1}), 0);
  std::vector<uint8_t> options(rec::options::Size);
  engine.Call<int32_t>("GetOptions", options.data());
  // Both cases burn onto the same rewritable medium. Without auto erase the second would meet a
  // written disc and be refused.
  rec::PutU8(options.data(), rec::options::AutoErase, 1);

  struct Case {
    bool Spoil;
    std::vector<std::string> Tail;
  };
  // The last events of each run, in order: burndone comes after verification and finalize, and
  // carries the error text when the comparison failed. jobdone closes the job in both cases.
  const Case cases[] = {
      {false, {"startverify", "verifyfile:disc.iso", "verifydone:0", "finalize", "burndone:", "jobdone"}},
      {true,
       {"verifyfile:disc.iso", "verifyerror:disc.iso", "verifydone:1", "finalize", "burndone:Verification failed",
        "jobdone"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Spoil);
    // The image is changed at startverify, after its bytes went to the medium and before they are
    // compared. Changing it earlier would burn the changed bytes too, and the two would match.
    recorder.Hook = [&](const std::string& event) {
      if (c.Spoil && event == "startverify") {
        // Opening for both reading and writing keeps the existing contents; output alone would
        // truncate the file. Seven bytes are overwritten 100 bytes before the end, so the length
        // stays the same and only the content differs.
        std::fstream file(image, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(-100, std::ios::end);
        file << "changed";
      }
    };
    recorder.Reset();
    ASSERT_EQ(engine.Call<int32_t>("BurnISO", U16(image.string()).c_str(), static_cast<const uint8_t*>(options.data())),
              0);
    ASSERT_TRUE(recorder.WaitDone());
    // Guards the iterator arithmetic below, which would step before the first event if fewer were
    // recorded than the tail holds.
    ASSERT_GE(recorder.Events.size(), c.Tail.size());
    EXPECT_EQ(std::vector<std::string>(recorder.Events.end() - static_cast<long>(c.Tail.size()), recorder.Events.end()),
              c.Tail);
  }
}

// Checks every raw Mode 1 sector of a BIN file as the CD-ROM standard has it:
// sync, header, error detection code, and the P and Q Reed-Solomon codewords
// (their two syndromes zero). Prints the number of faulty sectors.
const char* const kMode1Checker = R"(
import sys
data = open(sys.argv[1], 'rb').read()
exp, log, x = [0] * 512, [0] * 256, 1
for i in range(255):
    exp[i], log[x] = x, i
    x <<= 1
    if x & 0x100: x ^= 0x11d
for i in range(255, 512): exp[i] = exp[i - 255]
def times_alpha(a): return 0 if a == 0 else exp[log[a] + 1]
def codeword(vector):
    s0 = s1 = 0
    for b in vector: s0, s1 = s0 ^ b, times_alpha(s1) ^ b
    return s0 == 0 and s1 == 0
def crc(bytes_):
    c = 0
    for b in bytes_:
        c ^= b
        for _ in range(8): c = (c >> 1) ^ (0xD8018001 if c & 1 else 0)
    return c
def bcd(v): return (v // 10) << 4 | v % 10
faulty = 0
for lba in range(len(data) // 2352):
    s = data[lba * 2352:(lba + 1) * 2352]
    f = lba + 150
    good = s[:12] == b'\x00' + b'\xff' * 10 + b'\x00' and list(s[12:16]) == [bcd(f // 4500), bcd(f // 75 % 60), bcd(f % 75), 1]
    good = good and int.from_bytes(s[2064:2068], 'little') == crc(s[:2064]) and s[2068:2076] == bytes(8)
    body = s[12:]
    for b in range(2):
        good = good and all(codeword([body[2 * (43 * r + c) + b] for r in range(26)]) for c in range(43))
        good = good and all(codeword([body[2 * ((44 * m + 43 * d) % 1118) + b] for m in range(43)] +
                                     [body[2 * (1118 + d) + b], body[2 * (1144 + d) + b]]) for d in range(26))
    faulty += 0 if good else 1
print(faulty)
)";

// A BIN image of a data disc holds whole Mode 1 sectors another program can
// burn raw and a drive read back without errors.
TEST_F(ImageJobTest, BinSectorsOfADataDiscCarryTheirErrorCorrection) {
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  const std::string contents = RandomBytes(20000, 33);
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("data.bin", contents), u"\\"), 0);
  ASSERT_EQ(BurnProject(), "");
  fs::path bin = root / "disc.bin";
  ASSERT_EQ(CreateImage(bin, 2), "");

  // The stream is a temporary that closes at the end of this statement, so the script is complete
  // on disk before Python opens it.
  std::ofstream(root / "mode1.py") << kMode1Checker;
  std::string command = "/usr/bin/python3 " + (root / "mode1.py").string() + " " + bin.string(), faulty;
  FILE* pipe = popen(command.c_str(), "r");
  char line[64];
  while (pipe != nullptr && std::fgets(line, sizeof line, pipe) != nullptr) faulty += line;
  if (pipe != nullptr) pclose(pipe);
  // A script that could not run prints nothing and fails here as well. An empty BIN would also
  // count 0 faulty sectors; the search for the file's contents at the end rules that out.
  EXPECT_EQ(faulty, "0\n");

  std::string raw = ReadAll(bin), user;
  // Takes the 2048 user bytes out of each raw sector: they follow 12 sync and 4 header bytes,
  // hence offset 16, and the remaining 288 bytes are error detection and correction.
  for (std::size_t at = 0; at + 2352 <= raw.size(); at += 2352) user += raw.substr(at + 16, 2048);
  // The emulated medium keeps 2048 bytes a sector, so the joined user data must equal the start of
  // its file. The medium is cut to that length because it may hold more.
  EXPECT_EQ(user, ReadAll(root / "media" / "E.img").substr(0, user.size()));
  EXPECT_NE(user.find(contents), std::string::npos);
}

// Runs longer than the pieces the engine reads at a time, in both sector forms,
// give the medium's own sectors: the user data of each raw sector is the stored one.
TEST_F(ImageJobTest, SectorRunsAndSavedTracksHoldTheMediumsSectors) {
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("data.bin", RandomBytes(700000, 34)), u"\\"), 0);
  ASSERT_EQ(BurnProject(), "");
  std::vector<uint8_t> session(rec::session::Size);
  ASSERT_EQ(engine.Call<int32_t>("GetSessionInformation", int32_t{-1}, int32_t{1}, session.data()), 0);
  const auto start = static_cast<std::size_t>(rec::GetI32(session.data(), rec::session::StartLba));
  const auto sectors = static_cast<std::size_t>(rec::GetI32(session.data(), rec::session::SessionSize));
  // 700000 bytes alone fill 342 sectors of 2048, so a smaller count would mean the session was
  // measured wrongly and the run too short to be read in several pieces.
  ASSERT_GT(sectors, 300u);
  // Session start and size are counted in sectors; times 2048 they give the byte range in the
  // medium's file.
  const std::string stored = ReadAll(root / "media" / "E.img").substr(start * 2048, sectors * 2048);
  // Brings both sector forms to plain user data for one comparison: 2048-byte sectors pass through
  // unchanged, larger ones give up the 2048 bytes after their 16-byte front.
  auto userData = [](const std::string& bytes, std::size_t size) {
    if (size == 2048) return bytes;
    std::string user;
    for (std::size_t at = 0; at + size <= bytes.size(); at += size) user += bytes.substr(at + 16, 2048);
    return user;
  };
  for (int32_t size : {2048, 2352}) {
    SCOPED_TRACE(size);
    // The caller provides room for the whole run: sector count times sector size. The size handed
    // to ReadSectors is that of one sector and has to agree with the raw flag, which is 1 for
    // 2352.
    std::string run(sectors * static_cast<std::size_t>(size), '\0');
    ASSERT_EQ(
        engine.Call<int32_t>("ReadSectors", int32_t{-1}, static_cast<int32_t>(start), static_cast<int32_t>(sectors),
                             static_cast<uint8_t>(size == 2352), reinterpret_cast<uint8_t*>(run.data()), size),
        0);
    EXPECT_TRUE(userData(run, static_cast<std::size_t>(size)) == stored);
    const fs::path saved = root / ("track." + std::to_string(size));
    // The last argument picks the form of the saved file, 1 for 2048-byte and 2 for 2352-byte
    // sectors, matching the size of this round.
    ASSERT_EQ(engine.Call<int32_t>("SaveTrackToFile", int32_t{-1}, uint16_t{1}, U16(saved.string()).c_str(),
                                   int32_t{size == 2352 ? 2 : 1}),
              0);
    EXPECT_TRUE(userData(ReadAll(saved), static_cast<std::size_t>(size)) == stored);
  }
}

// Tracks of different sector sizes lie back to back in one source file, so a track's byte offset
// cannot be worked out from its start address alone. The test follows each track through burning,
// saving, imaging and reading.
TEST_F(ImageJobTest, BinWithThreeRawTracksKeepsEachTrackAtItsOffset) {
  ASSERT_EQ(Start("[Drive F]\nMedium=CD-R\n"), 0);
  recorder.Register(engine);
  struct Track {
    int32_t Format;
    int32_t Start;
    int32_t Length;
    int SectorSize;
  };
  // Format 1 rows hold 2048-byte sectors and format 0 rows full 2352-byte ones. Start addresses
  // run on without gaps: 0 + 10 = 10, then 10 + 20 = 30, 35 sectors in all.
  const Track tracks[] = {{1, 0, 10, 2048}, {0, 10, 20, 2352}, {1, 30, 5, 2048}};
  std::string data;
  std::vector<uint8_t> layout;
  for (std::size_t i = 0; i < 3; ++i) {
    std::vector<uint8_t> row(rec::raw_track::Size, 0);
    rec::PutI32(row.data(), rec::raw_track::Number, static_cast<int32_t>(i + 1));
    rec::PutI32(row.data(), rec::raw_track::Index, 1);
    rec::PutI32(row.data(), rec::raw_track::Format, tracks[i].Format);
    rec::PutI32(row.data(), rec::raw_track::DataTypeMask, 4);
    rec::PutI32(row.data(), rec::raw_track::StartAddress, tracks[i].Start);
    rec::PutI32(row.data(), rec::raw_track::Length, tracks[i].Length);
    // The offset is the amount of data gathered so far, so it must be stored before this track's
    // bytes are appended. The rows get 0, then 10 * 2048 = 20480, then 20480 + 20 * 2352 = 67520.
    rec::PutI64(row.data(), rec::raw_track::Offset, static_cast<int64_t>(data.size()));
    layout.insert(layout.end(), row.begin(), row.end());
    // Each track has its own random seed, so sectors fetched from the wrong track do not match by
    // chance.
    data +=
        RandomBytes(static_cast<std::size_t>(tracks[i].Length * tracks[i].SectorSize), 10 + static_cast<unsigned>(i));
  }
  ASSERT_EQ(CreateProject(ptRaw), 0);
  ASSERT_EQ(AddFile(WriteSource("disc.bin", data), u""), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetRAWStructure", static_cast<const uint8_t*>(layout.data()), int32_t{3}), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetVerify", uint8_t{1}), 0);
  ASSERT_EQ(BurnProject(), "");
  EXPECT_EQ(DoneText("verifyfile:"), "disc.bin");
  EXPECT_EQ(DoneText("verifydone:"), "0") << "the written sectors match the file read again";

  ASSERT_EQ(engine.Call<int32_t>("SetReadDevice", u'F'), 0);
  std::vector<uint8_t> request(rec::create_image_rec::Size, 0);
  rec::PutText(request.data(), rec::create_image_rec::ImagePath, U16((root / "copy.bin").string()), 259);
  rec::PutU16(request.data(), rec::create_image_rec::Format.Offset, 2);
  recorder.Reset();
  ASSERT_EQ(engine.Call<int32_t>("CreateImage", static_cast<const uint8_t*>(request.data()), uint8_t{1}), 0);
  ASSERT_TRUE(recorder.WaitDone());
  ASSERT_EQ(engine.Call<int32_t>("SaveTrackToFile", int32_t{-2}, uint16_t{2},
                                 U16((root / "track2.bin").string()).c_str(), int32_t{2}),
            0);
  // Track 2 starts behind the ten 2048-byte sectors of track 1 and is stored raw, so the saved
  // file must be the source's 47040 bytes from offset 20480.
  EXPECT_EQ(ReadAll(root / "track2.bin"), data.substr(10 * 2048, 20 * 2352));
  std::string copy = ReadAll(root / "copy.bin");
  // In the image each of the 35 sectors takes 2352 bytes, those of the 2048-byte tracks too, which
  // come out filled up to raw size.
  ASSERT_EQ(copy.size(), 35u * 2352);

  std::size_t offset = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    std::vector<uint8_t> info(rec::track::Size);
    ASSERT_EQ(engine.Call<int32_t>("GetTrackInformation", int32_t{-2}, static_cast<int32_t>(i + 1), info.data()), 0);
    EXPECT_EQ(rec::GetI32(info.data(), rec::track::StartLba), tracks[i].Start);
    EXPECT_EQ(rec::GetI32(info.data(), rec::track::TrackSize), tracks[i].Length);
    // Where the source held only user data, it sits behind the 16 bytes of sync and header in the
    // raw sector; a track supplied raw begins at byte 0.
    int user = tracks[i].SectorSize == 2048 ? 16 : 0;
    std::string expected = data.substr(offset, static_cast<std::size_t>(tracks[i].SectorSize));
    // Compares the first sector of each track. For track 3 the image position is 30 * 2352 + 16 =
    // 70576, while the same bytes stand at 67520 in the source file.
    EXPECT_EQ(
        copy.substr(static_cast<std::size_t>(tracks[i].Start) * 2352 + static_cast<std::size_t>(user), expected.size()),
        expected);
    std::vector<uint8_t> sector(2352);
    ASSERT_EQ(engine.Call<int32_t>("ReadSectors", int32_t{-2}, tracks[i].Start, int32_t{1}, uint8_t{1}, sector.data(),
                                   int32_t{2352}),
              0);
    EXPECT_EQ(std::string(sector.begin() + user, sector.begin() + user + static_cast<long>(expected.size())), expected);
    offset += static_cast<std::size_t>(tracks[i].Length * tracks[i].SectorSize);
  }
}

// Without a data file the raw sectors come from the raw-data callback.
TEST_F(ImageJobTest, RawTracksCanBeFedByTheRawDataCallback) {
  ASSERT_EQ(Start("[Drive F]\nMedium=CD-RW\n"), 0);
  recorder.Register(engine);
  // A lambda turned into a plain function pointer cannot capture, but it may use a static local.
  // The test changes the callback's answer between burns through this variable.
  static int32_t answer = 0;
  engine.Call<int32_t>(
      "SetRAWDataEventCallback",
      +[](int32_t lba, void* buffer, int32_t size, int32_t* read, void*) {
        // Fills the sector with the low byte of its own address, so a sector read back later tells
        // which address it was asked for.
        std::memset(buffer, lba & 0xFF, static_cast<std::size_t>(size));
        *read = size;
        // 0 lets the job go on, another value stops it. The buffer is filled and the count set in
        // both cases, so the refusal rests on this value alone.
        return answer;
      },
      static_cast<void*>(nullptr));
  std::vector<uint8_t> layout(2 * rec::raw_track::Size, 0);
  struct Row {
    int32_t Format, Start, Length;
  };
  const Row rows[] = {{0, 0, 3}, {1, 3, 2}};
  for (std::size_t i = 0; i < 2; ++i) {
    uint8_t* row = layout.data() + i * rec::raw_track::Size;
    rec::PutI32(row, rec::raw_track::Number, static_cast<int32_t>(i + 1));
    rec::PutI32(row, rec::raw_track::Index, 1);
    rec::PutI32(row, rec::raw_track::Format, rows[i].Format);
    rec::PutI32(row, rec::raw_track::StartAddress, rows[i].Start);
    rec::PutI32(row, rec::raw_track::Length, rows[i].Length);
  }
  ASSERT_EQ(CreateProject(ptRaw), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetRAWStructure", static_cast<const uint8_t*>(layout.data()), int32_t{2}), 0);

  answer = 5;
  EXPECT_EQ(BurnProject(), "Read or write error") << "a refusing caller ends the job";
  // The refused burn leaves the medium's status at 0, and the next burn goes onto the same disc.
  EXPECT_EQ(MediumStatus(), 0);

  answer = 0;
  ASSERT_EQ(BurnProject(), "");
  std::vector<uint8_t> raw(2352), user(2048);
  ASSERT_EQ(
      engine.Call<int32_t>("ReadSectors", int32_t{-1}, int32_t{1}, int32_t{1}, uint8_t{1}, raw.data(), int32_t{2352}),
      0);
  // Address 1 lies in the first track, whose format takes raw sectors: all 2352 bytes are the
  // callback's, with no sync or header put over them.
  EXPECT_EQ(std::count(raw.begin(), raw.end(), 1), 2352);
  ASSERT_EQ(
      engine.Call<int32_t>("ReadSectors", int32_t{-1}, int32_t{4}, int32_t{1}, uint8_t{0}, user.data(), int32_t{2048}),
      0);
  // Address 4 is the second sector of the track starting at 3. Its 2048 user bytes are checked
  // here, read with the raw flag off.
  EXPECT_EQ(std::count(user.begin(), user.end(), 4), 2048);
}

TEST_F(ImageJobTest, ImageDevicePresentsImageFilesAsDiscs) {
  ASSERT_EQ(Start(kOneWriter, true), 0);
  WriteSource("iso/readme.txt", "inside");
  std::string command = "xorriso -as mkisofs -quiet -o " + (root / "plain.iso").string() + " " +
                        (root / "src" / "iso").string() + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // Whether a raw image holds data or audio has to be told from its bytes: the data sector starts
  // with the 12-byte CD sync pattern, the audio file has none. The explicit length 12 is needed
  // because the pattern begins with a zero byte, which would otherwise end the literal.
  std::string dataSector(2352, '\x55');
  dataSector.replace(0, 12, std::string("\x00\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x00", 12));
  std::ofstream(root / "data.bin", std::ios::binary) << dataSector << dataSector;
  std::ofstream(root / "audio.bin", std::ios::binary) << std::string(3 * 2352, '\x11');

  struct Case {
    const char* File;
    int32_t Sectors;
    uint8_t FormatEx;
  };
  const Case cases[] = {{"data.bin", 2, 1}, {"audio.bin", 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.File);
    // The image path is set before device Z is chosen for reading. The next round replaces the
    // file behind the same device letter, so the answers must follow the new file.
    ASSERT_EQ(engine.Call<int32_t>("SetImageFilePath", U16((root / c.File).string()).c_str()), 0);
    ASSERT_EQ(engine.Call<int32_t>("SetReadDevice", u'Z'), 0);
    std::vector<uint8_t> track(rec::track::Size);
    ASSERT_EQ(engine.Call<int32_t>("GetTrackInformation", int32_t{-2}, int32_t{1}, track.data()), 0);
    EXPECT_EQ(rec::GetI32(track.data(), rec::track::TrackSize), c.Sectors);
    // Starts at a value neither case expects, so a call that reports success without writing its
    // result is noticed.
    uint8_t formatEx = 9;
    ASSERT_EQ(engine.Call<int32_t>("GetTrackFormatEx", int32_t{-2}, int32_t{1}, &formatEx), 0);
    EXPECT_EQ(formatEx, c.FormatEx);
  }

  // Z is still the read device from the loop above; changing the path alone puts another disc into
  // it.
  ASSERT_EQ(engine.Call<int32_t>("SetImageFilePath", U16((root / "plain.iso").string()).c_str()), 0);
  int32_t session = 0;
  ASSERT_EQ(engine.Call<int32_t>("OpenDiskSession", int32_t{1}, int32_t{1}, &session, int32_t{0}), 0);
  std::vector<std::u16string> names = List(session, u"\\");
  ASSERT_EQ(names.size(), 1u);
  EXPECT_TRUE(SameText(names[0], u"readme.txt")) << "no dot entries";
  std::vector<uint8_t> volume(rec::iso_volume::Size);
  ASSERT_EQ(engine.Call<int32_t>("GetISOVolumeInformation", session, volume.data()), 0);
  EXPECT_EQ(rec::GetI32(volume.data(), rec::iso_volume::DescriptorAddress), 16);
  // The volume size counts 2048-byte sectors, so the product must be the exact length of the image
  // file.
  EXPECT_EQ(static_cast<uint64_t>(rec::GetI32(volume.data(), rec::iso_volume::VolumeSize)) * 2048,
            fs::file_size(root / "plain.iso"));
  int32_t size = 0;
  // Asks for the size first: with no buffer and a size of 0 the call answers 26 and stores the
  // number of bytes needed. The second call passes a buffer of that size. The path uses the name
  // as it was listed, so it matches the session's own spelling.
  ASSERT_EQ(engine.Call<int32_t>("GetFileAllocationTable", session, (u"\\" + names[0]).c_str(),
                                 static_cast<uint8_t*>(nullptr), &size),
            26);
  ASSERT_EQ(size, 11) << "one extent";
  std::vector<uint8_t> table(static_cast<std::size_t>(size));
  ASSERT_EQ(engine.Call<int32_t>("GetFileAllocationTable", session, (u"\\" + names[0]).c_str(), table.data(), &size),
            0);
  EXPECT_EQ(rec::GetU8(table.data(), rec::allocation_table::ExtentCount), 1);
  // The extent's length is the last field: 4 bytes from offset 7 end exactly at the table's 11.
  // The value 6 is the length of "inside".
  EXPECT_EQ(rec::GetU32(table.data(), 7), 6u) << "length in bytes";
}

}  // namespace
}  // namespace qeltest
