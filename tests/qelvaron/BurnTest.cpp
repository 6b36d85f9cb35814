// Data discs burnt from a project: what reaches the disc, sessions, callbacks and refusals.
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <sstream>
#include <iterator>

#include "BurnFixture.h"

namespace qeltest {
namespace {

// Burns data and video projects to virtual drives or to an image file and judges them by what can
// be read back: through the engine's own sessions, by outside ISO readers, or from the files that
// stand for the medium. The usual path is Start, registering the recorder, CreateProject, adding
// sources, then BurnProject, which runs Prepare and Burn, waits for the job and gives an empty
// text on success. The recorder has to be registered before a job starts, because that wait
// depends on its callbacks. Tests of refusals stop at the code that Prepare or Burn returns.
class BurnTest : public BurnFixture {};

TEST_F(BurnTest, ImageWrittenThroughTheImageDeviceReadsBackWithXorriso) {
  // The tests here that burn to Z, the image writer, pass true to Start; the others leave the
  // argument out.
  ASSERT_EQ(Start(kOneWriter, true), 0);
  recorder.Register(engine);
  fs::path image = root / "out.iso";
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'Z'), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetImageFilePath", U16(image.string()).c_str()), 0);
  ASSERT_EQ(CreateProject(ptData), 0);
  const std::string text = "plain text\n", data = RandomBytes(300000, 1);
  // The third argument is the name in the project, so the disc shows the long name and not the
  // a.txt of the source.
  ASSERT_EQ(AddFile(WriteSource("a.txt", text), u"\\", u"Long Mixed Case Name.txt"), 0);
  ASSERT_EQ(CreateDir(u"Sub Folder", u"\\"), 0);
  ASSERT_EQ(AddFile(WriteSource("b.bin", data), u"\\Sub Folder"), 0);
  // Files added from one folder, one of them renamed in the tree afterwards.
  WriteSource("folder/c.txt", "c");
  // The returned path's parent is the folder holding both c.txt and d.txt. Its files are expected
  // directly in the root, not under a folder of its name.
  ASSERT_EQ(AddDir(WriteSource("folder/d.txt", "d").parent_path(), u"\\"), 0);
  TreeRecord rename(rec::RenameRec::Size);
  // The file to rename is given by its full path in the tree, the new name without any path.
  rename.Text(rec::RenameRec::Name, u"\\d.txt");
  rename.Text(rec::RenameRec::Destination, u"e.txt");
  ASSERT_EQ(engine.Call<int32_t>("RenameFile", rename.Data()), 0);
  EXPECT_EQ(BurnProject(), "");
  ASSERT_TRUE(fs::exists(image));

  struct Reading {
    const char* Option;
    const char* Folder;
  };
  // The image is extracted twice: once with the Rock Ridge names, once with Rock Ridge ignored so
  // that the Joliet tree is used. Each reading has a folder of its own; otherwise files left by
  // the first could hide a failure of the second.
  for (const Reading& reading : {Reading{"", "rockridge"}, Reading{"-read_fs norock", "joliet"}}) {
    SCOPED_TRACE(reading.Folder);
    fs::path out = root / reading.Folder;
    std::string command = std::string("xorriso ") + reading.Option + " -osirrox on -indev " + image.string() +
                          " -extract / " + out.string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ReadAll(out / "Long Mixed Case Name.txt"), text);
    EXPECT_EQ(ReadAll(out / "Sub Folder" / "b.bin"), data);
    EXPECT_EQ(ReadAll(out / "c.txt"), "c");
    EXPECT_EQ(ReadAll(out / "e.txt"), "d");
  }
}

TEST_F(BurnTest, CallbacksComeFromTheEngineThreadInTheDocumentedOrder) {
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  ASSERT_EQ(engine.Call<int32_t>("SetVerify", uint8_t{1}), 0);
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("one.bin", RandomBytes(200000, 2)), u"\\"), 0);
  ASSERT_EQ(AddFile(WriteSource("two.bin", RandomBytes(100000, 3)), u"\\"), 0);
  EXPECT_EQ(BurnProject(), "");
  // The number of progress reports is left open, so they are dropped before the order of the other
  // events is compared exactly.
  std::vector<std::string> withoutProgress;
  for (const std::string& event : recorder.Events)
    if (event != "process") withoutProgress.push_back(event);
  // The files are announced in the order they were added, first while writing and again while
  // reading back. The number after verifydone is 0 when everything matches and 1 in the next test,
  // where one file differs. The finalize event comes although the medium stays appendable.
  const std::vector<std::string> expected = {
      "file:\\one.bin", "file:\\two.bin", "startverify", "verifyfile:\\one.bin", "verifyfile:\\two.bin", "verifydone:0",
      "finalize",       "burndone:",      "jobdone"};
  EXPECT_EQ(withoutProgress, expected);
  auto position = [&](const std::string& event) {
    return std::find(recorder.Events.begin(), recorder.Events.end(), event) - recorder.Events.begin();
  };
  // An event that never came has the position one past the end, so a burn without any progress
  // report fails here too.
  EXPECT_LT(position("process"), position("startverify")) << "progress comes while writing";
  // The callbacks must not run on the thread that called Burn, so whatever a callback shares with
  // the test needs a lock.
  EXPECT_EQ(recorder.Threads.count(std::this_thread::get_id()), 0u);
  EXPECT_EQ(MediumStatus(), 1) << "not finalised: appendable";
}

TEST_F(BurnTest, AFileThatDiffersOnReadBackIsReportedAndTheSessionKept) {
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  SetSwitch(rec::options::VerifyAfterBurn, 1);
  fs::path source = WriteSource("changing.bin", RandomBytes(50000, 8));
  // At startverify the file is already on the medium and its comparison is still to come. The new
  // content has the same 50000 bytes in length but another seed, so only the bytes differ, not the
  // size.
  recorder.Hook = [&](const std::string& event) {
    if (event == "startverify") std::ofstream(source, std::ios::binary) << RandomBytes(50000, 9);
  };
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(source, u"\\"), 0);
  EXPECT_EQ(BurnProject(), "Verification failed");
  // The last six events are compared as they stand, so no progress report may fall among them
  // either.
  const std::vector<std::string> tail(recorder.Events.end() - 6, recorder.Events.end());
  const std::vector<std::string> expected = {"verifyfile:\\changing.bin",
                                             "verifyerror:\\changing.bin",
                                             "verifydone:1",
                                             "finalize",
                                             "burndone:Verification failed",
                                             "jobdone"};
  EXPECT_EQ(tail, expected);
  // A failed comparison does not take back the session: it is on the medium and counted.
  EXPECT_EQ(LastSession(), 1);
}

// The library may stay loaded between uses: a new initialisation forgets the
// settings and the project, while the media keep what was burnt.
TEST_F(BurnTest, ANewInitialisationStartsAfreshButTheMediumKeepsItsSession) {
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  ASSERT_EQ(engine.Call<int32_t>("SetVerify", uint8_t{1}), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetTmpPath", U16(root.string()).c_str()), 0);
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("kept.txt", "kept"), u"\\"), 0);
  ASSERT_EQ(BurnProject(), "");
  ASSERT_EQ(engine.Call<int32_t>("DeInitialize"), 0);

  ASSERT_EQ(Start(kOneWriter), 0);
  int32_t type = 0;
  // The variables start with values other than the expected ones, so a getter that answers 0
  // without writing anything fails the test.
  uint8_t verify = 9;
  char16_t tmp[260] = {u'x'};
  ASSERT_EQ(engine.Call<int32_t>("GetProjectType", &type), 0);
  ASSERT_EQ(engine.Call<int32_t>("GetVerify", &verify), 0);
  ASSERT_EQ(engine.Call<int32_t>("GetTmpPath", tmp, int32_t{260}), 0);
  EXPECT_EQ(type, 11) << "no project";
  EXPECT_EQ(verify, 0);
  EXPECT_EQ(std::u16string(tmp), u"");
  EXPECT_EQ(LastSession(), 1);
  EXPECT_EQ(List(OpenSession(1), u"\\"), std::vector<std::u16string>{u"kept.txt"});
}

TEST_F(BurnTest, SecondSessionContinuesTheFirst) {
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  ASSERT_EQ(CreateProject(ptData), 0);
  const std::string first = RandomBytes(70000, 4);
  ASSERT_EQ(AddFile(WriteSource("first.bin", first), u"\\"), 0);
  ASSERT_EQ(BurnProject(), "");

  // The second argument is 0 where a test goes on with a disc that already holds a session.
  ASSERT_EQ(CreateProject(ptData, 0), 0);
  ASSERT_EQ(AddFile(WriteSource("second.txt", "second"), u"\\"), 0);
  ASSERT_EQ(BurnProject(), "");
  EXPECT_EQ(LastSession(), 2);

  int32_t older = OpenSession(1), newer = OpenSession(2);
  EXPECT_EQ(List(older, u"\\"), std::vector<std::u16string>{u"first.bin"});
  // Only second.txt was added to the second project; first.bin is there because the new session
  // takes over the files of the one before.
  EXPECT_EQ(List(newer, u"\\"), (std::vector<std::u16string>{u"first.bin", u"second.txt"}));
  // Reading the first file through the second session shows that the new directory leads to the
  // right data, not merely that it lists the name.
  std::string read(first.size(), '\0');
  int32_t got = 0;
  ASSERT_EQ(engine.Call<int32_t>("ReadFileContents", newer, u"\\first.bin", int64_t{0},
                                 reinterpret_cast<uint8_t*>(read.data()), static_cast<int32_t>(read.size()), &got),
            0);
  EXPECT_EQ(read, first);

  std::vector<uint8_t> session(rec::session::Size);
  ASSERT_EQ(engine.Call<int32_t>("GetSessionInformation", int32_t{-1}, int32_t{2}, session.data()), 0);
  // The session's own start address is needed below: xorriso is told to load the directory from
  // that sector instead of picking a session itself.
  int32_t start = rec::GetI32(session.data(), rec::session::StartLba);
  EXPECT_GT(start, 0);
  EXPECT_EQ(rec::GetU8(session.data(), rec::session::LastSession), 1);

  // An outside reader loading the second session from the medium's sectors sees both files.
  std::string extract = "xorriso -osirrox on -load sbsector " + std::to_string(start) + " -indev " +
                        (root / "media" / "E.img").string() + " -extract / " + (root / "out").string() +
                        " >/dev/null 2>&1";
  ASSERT_EQ(std::system(extract.c_str()), 0);
  EXPECT_EQ(ReadAll(root / "out" / "first.bin"), first);
  EXPECT_EQ(ReadAll(root / "out" / "second.txt"), "second");
}

TEST_F(BurnTest, AFinalisedDiscTakesNoFurtherSession) {
  ASSERT_EQ(Start("[Drive E]\nMedium=DVD+R\n"), 0);
  recorder.Register(engine);
  SetSwitch(rec::options::Finalize, 1);
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("only.txt", "only"), u"\\"), 0);
  ASSERT_EQ(BurnProject(), "");
  // Status 2 is the closed disc; the same burn without the Finalize switch leaves status 1 in the
  // callback test above.
  EXPECT_EQ(MediumStatus(), 2);
  ASSERT_EQ(CreateProject(ptData, 0), 0);
  ASSERT_EQ(AddFile(WriteSource("more.txt", "more"), u"\\"), 0);
  // The refusal comes from Prepare already, before any job is started.
  EXPECT_EQ(engine.Call<int32_t>("Prepare"), 326);
}

TEST_F(BurnTest, IsoRecordIdentifiersAndLabelReachTheVolumeDescriptor) {
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  // The record is fetched first and only two fields are changed, so the others go back with the
  // values the engine gave.
  std::vector<uint8_t> iso(rec::iso_info::Size);
  ASSERT_EQ(engine.Call<int32_t>("GetISOInfoEx", iso.data()), 0);
  rec::PutText(iso.data(), rec::iso_info::Publisher, u"TRESILOMORVANE", 127);
  rec::PutText(iso.data(), rec::iso_info::System, u"QELSYS", 30);
  ASSERT_EQ(engine.Call<int32_t>("SetISOInfoEx", static_cast<const uint8_t*>(iso.data())), 0);
  ChangeOptions([](uint8_t* options) { rec::PutText(options, rec::options::VolumeLabel, u"DISC", 127); });
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("f.txt", "f"), u"\\"), 0);
  ASSERT_EQ(BurnProject(), "");
  std::vector<uint8_t> volume(rec::iso_volume::Size);
  ASSERT_EQ(engine.Call<int32_t>("GetISOVolumeInformation", OpenSession(1), volume.data()), 0);
  EXPECT_EQ(rec::GetText(volume.data(), rec::iso_volume::Label), u"DISC");
  // The volume record repeats the fields of the ISO record at another place, which Shifted works
  // out from the field's place in the ISO record.
  EXPECT_EQ(rec::GetText(volume.data(), rec::iso_volume::Shifted(rec::iso_info::Publisher)), u"TRESILOMORVANE");
  EXPECT_EQ(rec::GetText(volume.data(), rec::iso_volume::Shifted(rec::iso_info::System)), u"QELSYS");
}

// Read through ISO 9660 alone, the names are what the level allows.
TEST_F(BurnTest, TheIsoLevelDecidesThePlainNames) {
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  // With both extensions off, the shortened names are the only ones on the disc.
  ChangeOptions([](uint8_t* options) {
    rec::PutU8(options, rec::options::Joliet, 0);
    rec::PutU8(options, rec::options::RockRidge, 0);
  });
  struct Case {
    int32_t Level;
    const char16_t* Name;
  };
  // Level 1 allows eight characters and a three-letter extension, so the 20 characters of "Long
  // Mixed Case Name" are cut to LONG_MIX; level 3 keeps them all. At both levels letters become
  // capitals and spaces become underscores.
  const Case cases[] = {{1, u"LONG_MIX.TXT"}, {3, u"LONG_MIXED_CASE_NAME.TXT"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Level);
    std::vector<uint8_t> iso(rec::iso_info::Size);
    ASSERT_EQ(engine.Call<int32_t>("GetISOInfoEx", iso.data()), 0);
    rec::PutI32(iso.data(), rec::iso_info::Level, c.Level);
    ASSERT_EQ(engine.Call<int32_t>("SetISOInfoEx", static_cast<const uint8_t*>(iso.data())), 0);
    recorder.Reset();
    // Each case needs a blank medium, since it opens session 1 and must find its own file there,
    // not the one of the case before. Erasing runs as a job, so its end is awaited before the next
    // project is burnt.
    ASSERT_EQ(engine.Call<int32_t>("Erase", uint8_t{1}, uint8_t{0}), 0);
    ASSERT_TRUE(recorder.WaitDone());
    ASSERT_EQ(CreateProject(ptData), 0);
    ASSERT_EQ(AddFile(WriteSource("a.txt", "a"), u"\\", u"Long Mixed Case Name.txt"), 0);
    ASSERT_EQ(BurnProject(), "");
    int32_t session = 0;
    ASSERT_EQ(engine.Call<int32_t>("OpenDiskSession", int32_t{-1}, int32_t{1}, &session, int32_t{1}), 0);
    EXPECT_EQ(List(session, u"\\"), std::vector<std::u16string>{c.Name});
  }
}

TEST_F(BurnTest, FileTimesReachTheDisc) {
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("dated.txt", "dated"), u"\\"), 0);
  // The bytes not listed are zero and are compared as well, since all 14 must come back. The call
  // takes creation first, then modification and access, which is not the order of declaration
  // here.
  const uint8_t modification[14] = {101, 2, 3, 4, 5, 6}, access[14] = {102, 7, 8, 9, 10, 11}, creation[14] = {};
  ASSERT_EQ(engine.Call<int32_t>("SetFileTimes", u"\\dated.txt", creation, modification, access), 0);
  ASSERT_EQ(BurnProject(), "");

  int32_t session = OpenSession(1);
  std::vector<uint8_t> entry(rec::file_entry::Size);
  ASSERT_EQ(engine.Call<int32_t>("GetFileEntry", session, u"\\dated.txt", entry.data()), 0);
  EXPECT_TRUE(std::equal(modification, modification + 14, entry.begin() + rec::file_entry::Modification.Offset));
  EXPECT_TRUE(std::equal(access, access + 14, entry.begin() + rec::file_entry::Access.Offset));
}

// Reads every root record's date as an instant, from the ISO 9660 and the
// Joliet tree, with an ISO reader of its own: "<tree> <name> <seconds>" lines.
std::string RecordInstants(const fs::path& image) {
  // A record holds local time and its offset from UTC in quarter hours. The script reads the local
  // time as if it were UTC, then takes the offset off: 02:30 on 2023-10-29 gives 1698546600, and
  // with an offset of 8 quarters, 7200 seconds, the instant is 1698539400. Joliet names are
  // big-endian UTF-16, hence the two decodings.
  const char* script =
      "import sys, calendar, pycdlib\n"
      "iso = pycdlib.PyCdlib(); iso.open(sys.argv[1])\n"
      "for tree in ('iso_path', 'joliet_path'):\n"
      "  for r in iso.list_children(**{tree: '/'}):\n"
      "    if r.is_dot() or r.is_dotdot(): continue\n"
      "    d = r.date\n"
      "    t = calendar.timegm((d.years_since_1900 + 1900, d.month, d.day_of_month, d.hour, d.minute, d.second))\n"
      "    name = r.file_identifier().decode('utf-16-be' if tree == 'joliet_path' else 'ascii')\n"
      "    print(tree, name, t - d.gmtoffset * 15 * 60)\n";
  std::ofstream(image.parent_path() / "dates.py") << script;
  std::string command = "/usr/bin/python3 " + (image.parent_path() / "dates.py").string() + " " + image.string();
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  char line[512];
  while (pipe != nullptr && std::fgets(line, sizeof line, pipe) != nullptr) output += line;
  // When the command cannot be started the text stays empty, which fails the caller's comparison
  // instead of passing unnoticed.
  if (pipe != nullptr) pclose(pipe);
  return output;
}

// Without Rock Ridge (the program's own setting) readers see only the plain
// records; each must carry its file's own instant, also in the hour an autumn
// clock change repeats.
TEST_F(BurnTest, EveryTreeCarriesEachFilesOwnInstant) {
  // In this zone the hour from 02:00 to 03:00 comes twice on 2023-10-29. A.TXT and B.TXT both read
  // 02:30 there, so only the offset stored with each record, 8 or 4 quarter hours, tells them
  // apart.
  ZoneForTest zone("Europe/Prague");
  ASSERT_EQ(Start(kOneWriter, true), 0);
  recorder.Register(engine);
  fs::path image = root / "dates.iso";
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'Z'), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetImageFilePath", U16(image.string()).c_str()), 0);
  SetSwitch(rec::options::RockRidge, 0);
  ASSERT_EQ(CreateProject(ptData), 0);
  struct Dated {
    const char* Name;
    int64_t Instant;
  };
  const Dated files[] = {
      {"A.TXT", 1698539400},  // 2023-10-29 02:30 summer time, the first of the two
      {"B.TXT", 1698543000},  // 2023-10-29 02:30 winter time, an hour later
      {"C.TXT", 981173106},   // 2001-02-03 04:05:06 UTC
  };
  // The lines are built in the order the script prints them: the whole ISO 9660 tree, then the
  // Joliet tree, each sorted by name. The comparison is exact, so a version suffix on a name would
  // fail it.
  std::string expected;
  for (const char* tree : {"iso_path", "joliet_path"})
    for (const Dated& file : files)
      expected += std::string(tree) + " " + file.Name + " " + std::to_string(file.Instant) + "\n";
  for (const Dated& file : files) {
    fs::path source = WriteSource(file.Name, file.Name);
    // File times use a clock of their own whose epoch may differ from the system clock's, so the
    // instant is converted rather than copied as a number.
    fs::last_write_time(
        source, std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(file.Instant))));
    ASSERT_EQ(AddFile(source, u"\\"), 0);
  }
  ASSERT_EQ(BurnProject(), "");
  EXPECT_EQ(RecordInstants(image), expected);
}

// The deepest nesting the tree allows is written in place, not relocated.
TEST_F(BurnTest, TheDeepestFoldersStayInPlaceInEveryTree) {
  ASSERT_EQ(Start(kOneWriter, true), 0);
  recorder.Register(engine);
  fs::path image = root / "deep.iso";
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'Z'), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetImageFilePath", U16(image.string()).c_str()), 0);
  ASSERT_EQ(CreateProject(ptData), 0);
  std::u16string folder = u"\\";
  std::string path;
  for (int level = 1; level <= 8; ++level) {
    std::u16string name = u"D" + U16(std::to_string(level));
    ASSERT_EQ(CreateDir(name, folder), 0);
    folder += name + u"\\";
    path += "/D" + std::to_string(level);
  }
  ASSERT_EQ(AddFile(WriteSource("F.TXT", "deep"), folder), 0);
  ASSERT_EQ(BurnProject(), "");
  // The options choose the plain ISO 9660, the Joliet and the Rock Ridge names in turn. The path
  // is searched for within the listing, so a version suffix such as ;1 after the name does not
  // matter.
  for (const char* tree : {"", "-J", "-R"}) {
    SCOPED_TRACE(tree);
    std::string command = "isoinfo -i " + image.string() + " " + tree + " -f 2>/dev/null";
    std::string listing;
    FILE* pipe = popen(command.c_str(), "r");
    char line[512];
    while (pipe != nullptr && std::fgets(line, sizeof line, pipe) != nullptr) listing += line;
    if (pipe != nullptr) pclose(pipe);
    EXPECT_NE(listing.find(path + "/F.TXT"), std::string::npos) << listing;
    // Relocated folders are gathered under this name, in capitals or small letters depending on
    // the writer and the tree, so both spellings are looked for.
    EXPECT_EQ(listing.find("RR_MOVED"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("rr_moved"), std::string::npos) << listing;
  }
}

TEST_F(BurnTest, JolietNamesWithoutAnExtensionGetNoDot) {
  ASSERT_EQ(Start(kOneWriter, true), 0);
  recorder.Register(engine);
  fs::path image = root / "dots.iso";
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'Z'), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetImageFilePath", U16(image.string()).c_str()), 0);
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("Makefile", "all:"), u"\\"), 0);
  ASSERT_EQ(AddFile(WriteSource("notes.txt", "notes"), u"\\"), 0);
  ASSERT_EQ(BurnProject(), "");
  std::string command = "isoinfo -i " + image.string() + " -J -f 2>/dev/null", listing;
  FILE* pipe = popen(command.c_str(), "r");
  char line[512];
  while (pipe != nullptr && std::fgets(line, sizeof line, pipe) != nullptr) listing += line;
  if (pipe != nullptr) pclose(pipe);
  // The whole listing is compared, so a dot after Makefile, a version suffix or an additional
  // entry would each fail the test.
  EXPECT_EQ(listing, "/Makefile\n/notes.txt\n");
}

// A file of 4 GiB does not fit one extent: below ISO level 3 the project is
// refused with a text naming the file, at level 3 it is written in several.
TEST_F(BurnTest, AFileOfFourGibibytesNeedsLevelThreeAndIsWrittenWithIt) {
  ASSERT_EQ(Start(kOneWriter, true), 0);
  recorder.Register(engine);
  fs::path image = root / "big.iso";
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'Z'), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetImageFilePath", U16(image.string()).c_str()), 0);
  ASSERT_EQ(CreateProject(ptData), 0);
  fs::path big = WriteSource("big.bin", "");
  fs::resize_file(big, uint64_t{4} << 30);  // sparse: reads as zeros, takes no room
  ASSERT_EQ(AddFile(big, u"\\"), 0);
  ASSERT_EQ(AddFile(WriteSource("small.txt", "small"), u"\\"), 0);
  // An extent's length is a 32-bit number, at most 4294967295 bytes, and this file has exactly one
  // byte more: the smallest size that must be refused.
  EXPECT_EQ(engine.Call<int32_t>("Prepare"), 41);
  EXPECT_EQ(Text(41), u"A file of 4 GiB or more needs ISO 9660 level 3: \\big.bin");

  std::vector<uint8_t> iso(rec::iso_info::Size);
  ASSERT_EQ(engine.Call<int32_t>("GetISOInfoEx", iso.data()), 0);
  rec::PutI32(iso.data(), rec::iso_info::Level, 3);
  ASSERT_EQ(engine.Call<int32_t>("SetISOInfoEx", static_cast<const uint8_t*>(iso.data())), 0);
  // The project refused above is still there: raising the level and preparing again is enough,
  // without adding the files a second time.
  ASSERT_EQ(BurnProject(), "");
  std::string command = "xorriso -indev " + image.string() + " -find / -type f -exec lsdl 2>/dev/null", listing;
  FILE* pipe = popen(command.c_str(), "r");
  char line[512];
  while (pipe != nullptr && std::fgets(line, sizeof line, pipe) != nullptr) listing += line;
  if (pipe != nullptr) pclose(pipe);
  // The spaces around the number make it match the whole size column, so the parts of the file
  // must be shown as one file of full size.
  EXPECT_NE(listing.find(" 4294967296 "), std::string::npos) << listing;
  std::string extract = "xorriso -osirrox on -indev " + image.string() + " -extract /small.txt " +
                        (root / "small.out").string() + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(extract.c_str()), 0);
  EXPECT_EQ(ReadAll(root / "small.out"), "small");
}

TEST_F(BurnTest, BootRecordMakesTheDiscBootable) {
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  fs::path bootImage = WriteSource("boot.img", RandomBytes(4096, 12));
  std::vector<uint8_t> boot(rec::boot_info::Size);
  ASSERT_EQ(engine.Call<int32_t>("GetBootInfoEx", boot.data()), 0);
  rec::PutText(boot.data(), rec::boot_info::DeveloperId, u"TRESILO", 23);
  rec::PutI32(boot.data(), rec::boot_info::Emulation, 0);
  // El Torito counts in sectors of 512 bytes, so 4 of them load 2048 bytes, the first half of this
  // boot image.
  rec::PutI32(boot.data(), rec::boot_info::SectorCount, 4);
  ASSERT_EQ(engine.Call<int32_t>("SetBootInfoEx", static_cast<const uint8_t*>(boot.data())), 0);
  // The switch and the path of the boot image belong to the options, while the boot record holds
  // only the details for the boot catalog, so both records have to be set.
  ChangeOptions([&](uint8_t* options) {
    rec::PutU8(options, rec::options::Bootable, 1);
    rec::PutText(options, rec::options::BootImage, U16(bootImage.string()), 259);
  });
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("f.txt", "f"), u"\\"), 0);
  ASSERT_EQ(BurnProject(), "");
  std::vector<uint8_t> track(rec::track::Size);
  ASSERT_EQ(engine.Call<int32_t>("GetTrackInformation", int32_t{-1}, int32_t{1}, track.data()), 0);
  EXPECT_NE(rec::GetU8(track.data(), rec::track::FileSystems) & rec::track::fsBootable, 0);
  std::vector<uint8_t> volume(rec::boot_volume::Size);
  ASSERT_EQ(engine.Call<int32_t>("GetBootVolumeInformation", OpenSession(1), volume.data()), 0);
  std::vector<uint8_t> session(rec::session::Size);
  ASSERT_EQ(engine.Call<int32_t>("GetSessionInformation", int32_t{-1}, int32_t{1}, session.data()), 0);
  // Volume descriptors begin 16 sectors into a session with the primary one, and El Torito puts
  // its boot record in the next sector: a session starting at 0 has it at 17.
  EXPECT_EQ(rec::GetI32(volume.data(), rec::boot_volume::DescriptorAddress),
            rec::GetI32(session.data(), rec::session::StartLba) + 17)
      << "after the session's primary volume descriptor";
  using namespace rec::boot_info;
  EXPECT_EQ(rec::GetText(volume.data(), rec::boot_volume::Shifted(DeveloperId)), u"TRESILO");
  EXPECT_EQ(rec::GetU8(volume.data(), rec::boot_volume::Shifted(BootIndicator)), 1);
  // The test never sets this field, so the value comes from the record the engine handed out.
  // Segment 0x7C0 is address 0x7C00, where a PC's BIOS traditionally loads a boot sector.
  EXPECT_EQ(rec::GetI32(volume.data(), rec::boot_volume::Shifted(LoadSegment)), 0x7C0);
  EXPECT_EQ(rec::GetI32(volume.data(), rec::boot_volume::Shifted(PlatformId)), 0);
  EXPECT_EQ(rec::GetI32(volume.data(), rec::boot_volume::Shifted(Emulation)), 0);
  EXPECT_EQ(rec::GetI32(volume.data(), rec::boot_volume::Shifted(SectorCount)), 4);
}

// DVD players expect the VIDEO_TS files first on the disc, one right after
// another: the video manager, then each title set's IFO, VOBs and BUP.
TEST_F(BurnTest, VideoTsFilesLieFirstInThePlayersOrder) {
  ASSERT_EQ(Start(kOneWriter, true), 0);
  recorder.Register(engine);
  fs::path image = root / "video.iso";
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'Z'), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetImageFilePath", U16(image.string()).c_str()), 0);
  ASSERT_EQ(CreateProject(ptVideoDVD), 0);
  ASSERT_EQ(AddFile(WriteSource("BONUS.TXT", "bonus"), u"\\"), 0);
  ASSERT_EQ(CreateDir(u"VIDEO_TS", u"\\"), 0);
  // This is the order wanted on the disc. It is not alphabetical: sorting by name would put each
  // BUP before its IFO.
  const std::vector<std::string> expected{"VIDEO_TS.IFO", "VIDEO_TS.VOB", "VIDEO_TS.BUP", "VTS_01_0.IFO",
                                          "VTS_01_0.VOB", "VTS_01_1.VOB", "VTS_01_2.VOB", "VTS_01_0.BUP"};
  // Each index occurs once, in a mixed order, so the order of adding cannot produce the expected
  // one by chance. The sizes run from 3000 to 10000 bytes and none is a multiple of 2048, so the
  // rounding up to whole sectors is put to the test.
  for (std::size_t i : {7, 6, 2, 5, 3, 1, 0, 4})
    ASSERT_EQ(
        AddFile(WriteSource("VIDEO_TS/" + expected[i], RandomBytes(3000 + 1000 * i, 40 + unsigned(i))), u"\\VIDEO_TS"),
        0);
  ASSERT_EQ(BurnProject(), "");

  for (const char* tree : {"", "-J"}) {
    SCOPED_TRACE(tree);
    std::string command = "isoinfo -i " + image.string() + " " + tree + " -l 2>/dev/null", listing;
    FILE* pipe = popen(command.c_str(), "r");
    char line[1024];
    while (pipe != nullptr && std::fgets(line, sizeof line, pipe) != nullptr) listing += line;
    if (pipe != nullptr) pclose(pipe);
    struct Extent {
      std::string Name;
      long Lba, Size;
    };
    std::vector<Extent> files;
    std::istringstream lines(listing);
    // "<mode> <links> <uid> <gid> <size> <Mon> <day> <year> [ <lba> <flags>] <name>"
    for (std::string text; std::getline(lines, text);) {
      std::size_t bracket = text.find('[');
      // Lines without a bracket are headings or blank, and those starting with d are folders; only
      // files are kept.
      if (bracket == std::string::npos || text.starts_with('d')) continue;
      std::istringstream before(text.substr(0, bracket)), after(text.substr(bracket + 1));
      std::vector<std::string> fields{std::istream_iterator<std::string>(before), {}};
      Extent file;
      std::string flags;
      if (fields.size() < 4 || !(after >> file.Lba >> flags >> file.Name)) continue;
      // The text before the bracket ends with size, month, day and year, so the size is the fourth
      // field from the end, whatever columns come before it.
      file.Size = std::stol(fields[fields.size() - 4]);
      // The version suffix is cut off: VIDEO_TS.IFO;1 becomes VIDEO_TS.IFO. Without a semicolon,
      // as a Joliet name may be, the whole name stays.
      file.Name = file.Name.substr(0, file.Name.find(';'));
      files.push_back(file);
    }
    // The listing follows the folders, so the files are sorted by start sector to get their order
    // on the disc.
    std::sort(files.begin(), files.end(), [](const Extent& a, const Extent& b) { return a.Lba < b.Lba; });
    // The one file more is BONUS.TXT. The loop below reads one entry past each expected file and
    // relies on this count.
    ASSERT_EQ(files.size(), expected.size() + 1) << listing;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(files[i].Name, expected[i]);
      // A file takes its size rounded up to whole sectors: 3000 bytes need (3000 + 2047) / 2048 =
      // 2, so the next file starts 2 sectors later. The last round checks that BONUS.TXT directly
      // follows the video files.
      EXPECT_EQ(files[i + 1].Lba, files[i].Lba + (files[i].Size + 2047) / 2048) << "contiguous after " << expected[i];
    }
    EXPECT_EQ(files.back().Name, "BONUS.TXT");
  }
}

TEST_F(BurnTest, VideoDiscsNeedTheirFolders) {
  ASSERT_EQ(Start(kOneWriter), 0);
  fs::path video = WriteSource("VIDEO_TS/VIDEO_TS.IFO", "ifo");
  fs::path index = WriteSource("index.bdmv", "index");
  struct Case {
    const char* What;
    int32_t Type;
    std::vector<std::u16string> Folders;
    bool WithIndex;
    int32_t Code;
  };
  // Code 15 stands for a missing folder. STREAM is demanded only once index.bdmv is in the
  // project: the last case has no index and passes without it.
  const Case cases[] = {
      {"DVD without VIDEO_TS", ptVideoDVD, {}, false, 15},
      {"DVD with VIDEO_TS", ptVideoDVD, {u"VIDEO_TS"}, false, 0},
      {"Blu-ray index without STREAM", ptBluray, {u"BDMV", u"CERTIFICATE"}, true, 15},
      {"Blu-ray index with STREAM", ptBluray, {u"BDMV", u"BDMV\\STREAM"}, true, 0},
      {"Blu-ray data without index", ptBluray, {u"BDMV", u"CERTIFICATE"}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    ASSERT_EQ(CreateProject(c.Type), 0);
    for (const std::u16string& folder : c.Folders) {
      // Splits off the last part of the path: BDMV\STREAM gives the parent \BDMV and the name
      // STREAM, while a path without a backslash goes into the root. A parent has to be listed
      // before its subfolder, because the folders are created in turn.
      std::size_t split = folder.rfind(u'\\');
      std::u16string parent = split == std::u16string::npos ? u"\\" : u"\\" + folder.substr(0, split);
      ASSERT_EQ(CreateDir(split == std::u16string::npos ? folder : folder.substr(split + 1), parent), 0);
    }
    // A project without folders gets VIDEO_TS.IFO itself in the root, which shows that the file
    // does not stand in for its folder.
    ASSERT_EQ(AddFile(c.Folders.empty() ? video : WriteSource("f.txt", "f"), u"\\"), 0);
    if (c.WithIndex) {
      ASSERT_EQ(AddFile(index, u"\\BDMV"), 0);
    }
    // Nothing is burnt, so the same medium serves every case.
    EXPECT_EQ(engine.Call<int32_t>("Prepare"), c.Code);
  }
  EXPECT_EQ(engine.Call<int32_t>("IsValidVideoTsFolder", U16(video.parent_path().string()).c_str()), 0);
  // The folder given must hold the video files itself; src merely contains VIDEO_TS as a subfolder
  // and is refused.
  EXPECT_EQ(engine.Call<int32_t>("IsValidVideoTsFolder", U16((root / "src").string()).c_str()), 15);
}

TEST_F(BurnTest, APreparedLayoutIsNotWrittenToAnotherMedium) {
  // The two media differ in status. An image's addresses depend on where its session starts, so a
  // layout made for E cannot be carried over to F.
  ASSERT_EQ(Start("[Drive E]\nMedium=DVD+RW\n[Drive F]\nMedium=DVD+RW\nStatus=appendable\n"), 0);
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("f.txt", "f"), u"\\"), 0);
  ASSERT_EQ(engine.Call<int32_t>("Prepare"), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'F'), 0);
  EXPECT_EQ(engine.Call<int32_t>("Burn"), 37);
}

// Any record the image is laid out by discards a prepared image when it changes.
TEST_F(BurnTest, ChangedOptionRecordsDiscardThePreparedImage) {
  ASSERT_EQ(Start(kOneWriter), 0);
  struct Record {
    const char* Get;
    const char* Set;
    std::size_t Size;
  };
  const Record records[] = {
      {"GetOptions", "SetOptions", rec::options::Size},
      {"GetISOInfoEx", "SetISOInfoEx", rec::iso_info::Size},
      {"GetUDFOptions", "SetUDFOptions", rec::udf_options::Size},
      {"GetUDFOptionsEx", "SetUDFOptionsEx", rec::udf_options::Size},
  };
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("f.txt", "f"), u"\\"), 0);
  for (const Record& record : records) {
    SCOPED_TRACE(record.Set);
    // The previous round discarded the image, so each round prepares anew; success here also shows
    // that the project itself survived the change of records.
    ASSERT_EQ(engine.Call<int32_t>("Prepare"), 0);
    std::vector<uint8_t> bytes(record.Size);
    ASSERT_EQ(engine.Call<int32_t>(record.Get, bytes.data()), 0);
    // The record goes back exactly as it was read, and the image is discarded all the same: the
    // call to the setter counts, not a difference in values.
    ASSERT_EQ(engine.Call<int32_t>(record.Set, static_cast<const uint8_t*>(bytes.data())), 0);
    EXPECT_EQ(engine.Call<int32_t>("Burn"), 37);
  }
}

TEST_F(BurnTest, BadMediaGiveTheirCodesAndStayUntouched) {
  struct Case {
    const char* Drive;
    int32_t Code;
  };
  const Case cases[] = {
      {"[Drive E]\nMedium=DVD+R\nCapacity=100\n", 145},
      {"[Drive E]\nMedium=DVD-ROM\nStatus=complete\n", 21},
      {"[Drive E]\nMedium=DVD-R\nStatus=complete\n", 326},
      {"[Drive E]\nMedium=none\n", 23},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Drive);
    // Media outlast a new initialisation, so the engine is closed and the media folder removed
    // before each case; a medium left by the case before could otherwise answer for this one. The
    // result is not checked, as nothing has been started yet in the first round.
    engine.Call<int32_t>("DeInitialize");
    fs::remove_all(root / "media");
    ASSERT_EQ(Start(c.Drive), 0);
    ASSERT_EQ(CreateProject(ptData), 0);
    ASSERT_EQ(AddFile(WriteSource("f.bin", RandomBytes(400000, 6)), u"\\"), 0);
    EXPECT_EQ(engine.Call<int32_t>("Prepare"), c.Code);
    // The state is taken after the refused Prepare and compared after the refused Burn. It must
    // not be empty, or two missing files would count as equal.
    std::string stateBefore = ReadAll(root / "media" / "E.medium");
    EXPECT_FALSE(stateBefore.empty());
    EXPECT_FALSE(Text(c.Code).empty());
    char16_t device[100] = {};
    ASSERT_EQ(engine.Call<int32_t>("GetErrorDeviceName", device, int32_t{100}), 0);
    EXPECT_EQ(std::u16string(device).substr(0, 2), u"E:");
    EXPECT_EQ(engine.Call<int32_t>("Burn"), 37) << "nothing prepared, nothing burnt";
    EXPECT_EQ(ReadAll(root / "media" / "E.medium"), stateBefore);
    // The sector file was never created, so not a single sector was written.
    EXPECT_FALSE(fs::exists(root / "media" / "E.img"));
  }
}

// A source that goes away or shrinks after Prepare must not end as a session
// with zeros in its place reported as written.
TEST_F(BurnTest, ASourceChangedAfterPrepareFailsTheBurnAndLeavesTheMediumAsItWas) {
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("first.bin", RandomBytes(60000, 13)), u"\\"), 0);
  ASSERT_EQ(BurnProject(), "");
  // The medium already holds one session, so a failed burn has something to damage. Both its state
  // and its sectors are kept for comparison byte by byte.
  const std::string state = ReadAll(root / "media" / "E.medium"), sectors = ReadAll(root / "media" / "E.img");

  struct Case {
    const char* What;
    std::function<void(const fs::path&)> Change;
    int32_t BurnCode;
    std::string Done;
  };
  const fs::path second = root / "src" / "second.bin";
  // A missing source is noticed by Burn itself, which returns 8 and starts no job, so no burn-done
  // text arrives. A shortened one is noticed only while it is read: Burn returns 0 and the failure
  // comes with the burn-done text, naming the file.
  const Case cases[] = {
      {"removed", [](const fs::path& file) { fs::remove(file); }, 8, "<none>"},
      {"shrunk", [](const fs::path& file) { std::ofstream(file, std::ios::binary) << "short"; }, 0,
       "Read or write error: " + second.string() + ": the file changed its size while it was read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    ASSERT_EQ(CreateProject(ptData, 0), 0);
    // The source is written again in each round, because the change before has removed it. It has
    // to be whole during Prepare and changed only afterwards.
    fs::path source = WriteSource("second.bin", RandomBytes(300000, 14));
    ASSERT_EQ(AddFile(source, u"\\"), 0);
    ASSERT_EQ(engine.Call<int32_t>("Prepare"), 0);
    c.Change(source);
    // StartJob clears the recorded events first, so the burn-done text looked up below cannot be
    // one from an earlier burn.
    ASSERT_EQ(StartJob("Burn"), c.BurnCode);
    if (c.BurnCode == 0) {
      // The end is awaited only when a job was started; after a refused Burn no such event would
      // come.
      ASSERT_TRUE(recorder.WaitDone());
    }
    EXPECT_EQ(DoneText("burndone:"), c.Done);
    EXPECT_EQ(ReadAll(root / "media" / "E.medium"), state);
    EXPECT_EQ(ReadAll(root / "media" / "E.img"), sectors);
  }
}

}  // namespace
}  // namespace qeltest
