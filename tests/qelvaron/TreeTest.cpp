/*
 * Drives the engine's exported calls that add, rename, remove and list the items of a project, and
 * checks the codes they answer, the callbacks they raise and the image size that follows. The
 * fixture starts the engine with one writer; a test then creates a project, edits its tree through
 * packed records and reads it back by opening session 0. The callbacks are plain functions that
 * reach the test's own objects through the user pointer, so those objects must outlive the calls
 * that raise them. Sources are real files written under the fixture's root, as the engine takes
 * names, sizes and times from them.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <chrono>
#include <thread>

#include "EngineFixture.h"

namespace qeltest {
namespace {

// Events are appended in order of arrival, whatever their kind, so one comparison checks both
// their text and their sequence. Thread is set by the add callback alone and holds the thread of
// the last add.
struct TreeEvents {
  std::vector<std::u16string> Seen;
  std::thread::id Thread;
};

// The size arrives as a double and is cast to int before it is printed: std::to_string would turn
// 5.0 into "5.000000", while the expected lines end in "5".
void OnAddFile(const char16_t* path, const char16_t*, const char16_t*, const char16_t*, double, double size,
               void* user) {
  auto* events = static_cast<TreeEvents*>(user);
  events->Seen.push_back(u"add " + std::u16string(path) + u" " + U16(std::to_string(static_cast<int>(size))));
  events->Thread = std::this_thread::get_id();
}
// Holds the last add event alone, as a new one overwrites it; a test that adds several files has
// to read it, and reset it, between them.
struct AddedFile {
  std::u16string Joliet, Iso;
  double Date = 0;
};

// Takes the same parameters as OnAddFile, since both are registered through
// SetAddFileEventCallback. The strings are copied into the AddedFile, so the test can compare them
// once the call has returned.
void OnAddFileNames(const char16_t*, const char16_t* joliet, const char16_t* iso, const char16_t*, double date, double,
                    void* user) {
  *static_cast<AddedFile*>(user) = {joliet, iso, date};
}

// Writes the ISO name after the path, so creating \album gives "dir \album ALBUM".
void OnCreateDir(const char16_t* path, const char16_t*, const char16_t* iso, const char16_t*, void* user) {
  static_cast<TreeEvents*>(user)->Seen.push_back(u"dir " + std::u16string(path) + u" " + iso);
}
void OnRemoveFile(const char16_t* path, const char16_t* destination, const char16_t* name, void* user) {
  static_cast<TreeEvents*>(user)->Seen.push_back(u"remove " + std::u16string(path) + u" " + destination + u" " + name);
}

class TreeTest : public EngineTest {
 protected:
  // The path goes into the record's Destination field, there being no separate name: the folder to
  // remove is given whole, as in \album\sub.
  int32_t RemoveDir(const std::u16string& path) {
    TreeRecord record(rec::remove_dir_rec::Size);
    record.Text(rec::remove_dir_rec::Destination, path);
    return engine.Call<int32_t>("RemoveDir", record.Data());
  }

  // Unlike RemoveDir, the item is split in two: its bare name, and the folder that holds it.
  int32_t RemoveFile(const std::u16string& name, const std::u16string& destination) {
    TreeRecord record(rec::remove_file_rec::Size);
    record.Text(rec::remove_file_rec::Name, name);
    record.Text(rec::remove_file_rec::Destination, destination);
    return engine.Call<int32_t>("RemoveFile", record.Data());
  }

  // RenameFile and RenameDir take the same record, so the export's name picks between them. The
  // source is a full path; the destination may be a bare name, which stays in the source's folder,
  // or a full path, which has to name that same folder or the engine answers 34.
  int32_t Rename(const char* exportName, const std::u16string& source, const std::u16string& destination) {
    TreeRecord record(rec::RenameRec::Size);
    record.Text(rec::RenameRec::Name, source);
    record.Text(rec::RenameRec::Destination, destination);
    return engine.Call<int32_t>(exportName, record.Data());
  }

  // The base fixture comes first because Start works on what it sets up. A fatal failure here
  // keeps the test body from running against an engine that did not start.
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_EQ(Start(kOneWriter), 0);
  }
};

// Code 20 stands for the lack of a project and comes before any other check: even the root folder
// gives 20 here, not the 9 of a missing folder.
TEST_F(TreeTest, EditsWithoutAProjectAreRefused) {
  EXPECT_EQ(CreateDir(u"a", u"\\"), 20);
  EXPECT_EQ(AddFile(WriteSource("f.txt", "x"), u"\\"), 20);
  EXPECT_EQ(engine.Call<int32_t>("DirExists", u"\\"), 20);
}

TEST_F(TreeTest, EditCodes) {
  ASSERT_EQ(CreateProject(ptData), 0);
  fs::path file = WriteSource("f.txt", "hello");
  ASSERT_EQ(CreateDir(u"docs", u"\\"), 0);
  struct Case {
    const char* What;
    int32_t Got;
    int32_t Expected;
  };
  // The calls run here, while the array is filled, and braces evaluate their items from left to
  // right: the rows are one script, and moving one changes what later rows meet. For example, docs
  // becomes papers, which frees the name for Docs, which is then removed as \DOCS and created
  // again. A row's 12 for G.TXT depends on the earlier rename of f.txt to g.txt. The codes are 2
  // for a name not allowed, 8 for a missing source, 9 for a missing folder, 11 for one that
  // exists, 12 for a name taken and 34 for a rename across folders.
  const Case cases[] = {
      {"existing folder", engine.Call<int32_t>("DirExists", u"\\docs\\"), 11},
      {"missing folder", engine.Call<int32_t>("DirExists", u"\\nothing"), 9},
      {"folder twice", CreateDir(u"DOCS", u"\\"), 11},
      {"missing source", AddFile(root / "src" / "absent.txt", u"\\docs"), 8},
      {"a folder as the source", AddFile(root / "src", u"\\docs"), 8},
      {"into a missing folder", AddFile(file, u"\\nowhere"), 9},
      {"file", AddFile(file, u"\\docs"), 0},
      {"same name again", AddFile(file, u"\\docs"), 12},
      {"missing source folder", AddDir(root / "src" / "absent", u"\\"), 8},
      {"second file", AddFile(file, u"\\docs", u"other.txt"), 0},
      {"rename onto a sibling", Rename("RenameFile", u"\\docs\\f.txt", u"other.txt"), 12},
      {"rename into another folder", Rename("RenameFile", u"\\docs\\f.txt", u"\\moved.txt"), 34},
      {"rename a folder as a file", Rename("RenameFile", u"\\docs", u"papers"), 9},
      {"rename a file", Rename("RenameFile", u"\\docs\\f.txt", u"\\docs\\g.txt"), 0},
      {"renamed file is there", engine.Call<int32_t>("DirExists", u"\\docs\\g.txt"), 9},
      {"rename a folder", Rename("RenameDir", u"\\docs", u"papers"), 0},
      {"renamed folder", engine.Call<int32_t>("DirExists", u"\\papers"), 11},
      {"renamed folder in other case", engine.Call<int32_t>("DirExists", u"\\PAPERS\\"), 11},
      {"old folder name is free", CreateDir(u"Docs", u"\\"), 0},
      {"renamed file in other case", AddFile(file, u"\\papers", u"G.TXT"), 12},
      {"old file name is free", AddFile(file, u"\\papers", u"F.txt"), 0},
      {"remove a folder", RemoveDir(u"\\DOCS"), 0},
      {"removed folder's name is free", CreateDir(u"docs", u"\\"), 0},
      {"folder named ..", CreateDir(u"..", u"\\"), 2},
      {"file name with a slash", AddFile(file, u"\\papers", u"a/b.txt"), 2},
      {"rename to .", Rename("RenameDir", u"\\papers", u"."), 2},
  };
  // Nothing is called any more at this point; the loop compares stored codes, so one wrong row
  // does not hide the others.
  for (const Case& c : cases) EXPECT_EQ(c.Got, c.Expected) << c.What;
}

// A folder of many items finds each of them by name in any case while others
// around it go, are renamed and come back.
TEST_F(TreeTest, AFolderOfManyItemsFindsEachAfterOthersGoOrAreRenamed) {
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(CreateDir(u"big", u"\\"), 0);
  fs::path file = WriteSource("f.txt", "x");
  // Divisible by three, so the steps below leave three groups of 200: remainder 0 is removed, 1 is
  // renamed, 2 stays as added.
  constexpr int kItems = 600;
  auto name = [](int i) { return u"item" + U16(std::to_string(i)) + u".txt"; };
  auto upper = [&](int i) { return u"ITEM" + U16(std::to_string(i)) + u".TXT"; };
  for (int i = 0; i < kItems; ++i) ASSERT_EQ(AddFile(file, u"\\big", name(i)), 0) << i;
  for (int i = 0; i < kItems; i += 3) ASSERT_EQ(RemoveFile(name(i), u"\\big"), 0) << i;
  for (int i = 1; i < kItems; i += 3) ASSERT_EQ(Rename("RenameFile", u"\\big\\" + name(i), u"moved" + name(i)), 0) << i;
  // Item 0 was removed, so ITEM0.TXT and MOVEDITEM0.TXT are both free. Item 1 is now
  // moveditem1.txt: ITEM1.TXT is free, MOVEDITEM1.TXT is taken. Item 2 was left alone: ITEM2.TXT
  // is taken, MOVEDITEM2.TXT is free.
  for (int i = 0; i < kItems; ++i) {
    // A free name takes a file again, a taken one refuses it.
    EXPECT_EQ(AddFile(file, u"\\big", upper(i)), i % 3 == 2 ? 12 : 0) << i;
    EXPECT_EQ(AddFile(file, u"\\big", u"MOVED" + upper(i)), i % 3 == 1 ? 12 : 0) << i;
  }
  // By now there is an item of this name for all 600 numbers, in upper case where the loop above
  // added it again and in lower case where it was left alone, and the lower-case name has to find
  // both.
  for (int i = 0; i < kItems; ++i) EXPECT_EQ(RemoveFile(name(i), u"\\big"), 0) << "removed in another case " << i;
}

// A name is kept whole whatever its length, around the length a name fits
// in the item itself, and through renames in both directions.
TEST_F(TreeTest, NamesOfEveryLengthAreKeptWholeThroughRenames) {
  ASSERT_EQ(CreateProject(ptData), 0);
  fs::path file = WriteSource("f.txt", "x");
  struct Case {
    std::u16string Added, Renamed;
  };
  // The lengths cross from 15 to 16 and back: 1 to 16, 15 to 1, 16 to 15, 14 to 200 and 200 to 17.
  // The letters outside ASCII would show a name cut or converted by bytes.
  const Case cases[] = {
      {u"a", std::u16string(16, u'b')},
      {std::u16string(15, u'c'), u"d"},
      {std::u16string(16, u'e'), std::u16string(15, u'f')},
      {std::u16string(14, u'g'), std::u16string(200, u'h')},
      {std::u16string(200, u'\u00e9'), std::u16string(17, u'\u4e2d')},
      {u"short.txt", u"a somewhat longer name.txt"},
  };
  std::vector<std::u16string> expected;
  for (const Case& c : cases) {
    ASSERT_EQ(AddFile(file, u"\\", c.Added), 0) << c.Added.size();
    ASSERT_EQ(Rename("RenameFile", u"\\" + c.Added, u"\\" + c.Renamed), 0) << c.Added.size();
    // Adding the old name again leaves both names in the tree, so the six cases must list as
    // twelve items. It would answer 12 if the rename had left the old name behind.
    EXPECT_EQ(AddFile(file, u"\\", c.Added), 0) << "the old name is free " << c.Added.size();
    expected.push_back(c.Added);
    expected.push_back(c.Renamed);
  }
  // Both lists are sorted because the order of the listing is not what is tested here.
  std::sort(expected.begin(), expected.end());
  int32_t session = 0;
  ASSERT_EQ(engine.Call<int32_t>("OpenDiskSession", int32_t{1}, int32_t{0}, &session, int32_t{0}), 0);
  std::vector<std::u16string> listed = List(session, u"\\");
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, expected);
  EXPECT_EQ(engine.Call<int32_t>("CloseDiskSession", session), 0);
}

// ISO 9660 holds eight levels: a folder deeper is refused, what lies above it is added.
TEST_F(TreeTest, NestingDeeperThanEightLevelsRefusesOnlyTheFoldersTooDeep) {
  ASSERT_EQ(CreateProject(ptData), 0);
  std::u16string path = u"\\";
  // The path keeps its closing backslash, so the next name can be appended as it is; after the
  // loop it is \d1\d2 and so on down to \d8\, eight folders deep.
  for (int level = 1; level <= 8; ++level) {
    ASSERT_EQ(CreateDir(u"d" + U16(std::to_string(level)), path), 0) << level;
    path += u"d" + U16(std::to_string(level)) + u"\\";
  }
  EXPECT_EQ(CreateDir(u"d9", path), 171);

  WriteSource("deep/1/2/3/4/5/6/7/8/f.txt", "x");
  WriteSource("deep/1/g.txt", "x");
  // The last argument, 2, adds the folder deep itself along with its contents: deep and 1 to 7
  // make eight levels, and 8 would be the ninth. The call answers 171 and still keeps what fitted.
  EXPECT_EQ(AddDir(root / "src" / "deep", u"\\", 2), 171) << "the folder itself plus eight levels";
  EXPECT_EQ(engine.Call<int32_t>("DirExists", u"\\deep\\1\\2\\3\\4\\5\\6\\7"), 11) << "eight levels are added";
  EXPECT_EQ(engine.Call<int32_t>("DirExists", u"\\deep\\1\\2\\3\\4\\5\\6\\7\\8"), 9) << "the ninth is not";
  // With 0 the contents go straight into the root without deep, so folder 8 is now at the eighth
  // level.
  EXPECT_EQ(AddDir(root / "src" / "deep", u"\\", 0), 0) << "eight levels fit";

  ASSERT_EQ(CreateProject(ptUDFDVD), 0);
  EXPECT_EQ(AddDir(root / "src" / "deep", u"\\", 2), 0) << "UDF holds any depth";
  EXPECT_EQ(engine.Call<int32_t>("DirExists", u"\\deep\\1\\2\\3\\4\\5\\6\\7\\8"), 11);
}

// The tree tells names apart without regard to case: a folder holding two
// such names is refused whole rather than added with one of them missing.
TEST_F(TreeTest, NamesDifferingOnlyInCaseAreRefusedNotDropped) {
  // Files are written under the source folder and pair is added from there. Existing, where given,
  // is put into the project first. The twin names need a file system that tells case apart, or the
  // second would overwrite the first.
  struct Case {
    const char* What;
    std::vector<const char*> Files;
    const char* Existing;
    int32_t Code;
  };
  // The last two rows differ in one letter's case: Notes.txt against notes.txt is refused, while
  // the identical name is accepted by AddDir and still leaves one item. AddFile is stricter and
  // answers 12 for an identical name too.
  const Case cases[] = {
      {"two files", {"pair/readme.txt", "pair/README.TXT"}, nullptr, 12},
      {"two folders", {"pair/Docs/a.txt", "pair/docs/b.txt"}, nullptr, 12},
      {"deep inside", {"pair/sub/x.bin", "pair/sub/X.bin"}, nullptr, 12},
      {"against the tree", {"pair/Notes.txt"}, "notes.txt", 12},
      {"the same name again merges", {"pair/notes.txt"}, "notes.txt", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // Files of the case before would otherwise still lie in pair and be added along with this
    // one's.
    fs::remove_all(root / "src");
    // Creating a project again starts from an empty tree, which the item counts below rely on.
    ASSERT_EQ(CreateProject(ptData), 0);
    for (const char* file : c.Files) WriteSource(file, file);
    if (c.Existing != nullptr) {
      // Written beside pair, not in it, so that AddDir does not pick it up as a source.
      ASSERT_EQ(AddFile(WriteSource(c.Existing, "existing"), u"\\"), 0);
    }
    EXPECT_EQ(AddDir(root / "src" / "pair", u"\\"), c.Code);
    int32_t project = 0;
    ASSERT_EQ(engine.Call<int32_t>("OpenDiskSession", int32_t{-1}, int32_t{0}, &project, int32_t{0}), 0);
    EXPECT_EQ(List(project, u"\\").size(), c.Existing != nullptr ? 1u : 0u) << "nothing was added";
    engine.Call<int32_t>("CloseDiskSession", project);
  }
}

TEST_F(TreeTest, TreeCallbacksArriveAtOnceOnTheCallingThread) {
  TreeEvents events;
  engine.Call<int32_t>("SetAddFileEventCallback", &OnAddFile, static_cast<void*>(&events));
  engine.Call<int32_t>("SetCreateDirEventCallback", &OnCreateDir, static_cast<void*>(&events));
  engine.Call<int32_t>("SetRemoveFileEventCallback", &OnRemoveFile, static_cast<void*>(&events));
  ASSERT_EQ(CreateProject(ptData), 0);
  WriteSource("album/one.txt", "12345");
  WriteSource("album/sub/two.txt", "123");
  ASSERT_EQ(AddDir(root / "src" / "album", u"\\", 2), 0);
  TreeRecord remove(rec::remove_dir_rec::Size);
  remove.Text(rec::remove_dir_rec::Destination, u"\\album\\sub");
  ASSERT_EQ(engine.Call<int32_t>("RemoveDir", remove.Data()), 0);
  // A folder is announced before its contents. Removing \album\sub reports the file inside it,
  // with the folder and the bare name as separate values. The list is compared without waiting, so
  // the events must have come before the calls returned.
  const std::vector<std::u16string> expected = {
      u"dir \\album ALBUM",
      u"add \\album\\one.txt 5",
      u"dir \\album\\sub SUB",
      u"add \\album\\sub\\two.txt 3",
      u"remove \\album\\sub\\two.txt \\album\\sub two.txt",
  };
  EXPECT_EQ(events.Seen, expected);
  EXPECT_EQ(events.Thread, std::this_thread::get_id());
}

// The add event names the file as the ISO 9660 (8.3, upper case, version 1) and
// Joliet (103 characters, a file's dot not counted) trees will, and gives its modification time as a
// date-time value: days since 1899-12-30 in local clock time.
TEST_F(TreeTest, TheAddEventGivesTheDiscNamesAndTheLocalModificationTime) {
  // Set before any file is added, and kept for the whole test, because the expected dates are
  // local ones.
  ZoneForTest zone("Europe/Prague");
  AddedFile added;
  engine.Call<int32_t>("SetAddFileEventCallback", &OnAddFileNames, static_cast<void*>(&added));
  ASSERT_EQ(CreateProject(ptData), 0);
  const std::string longName = std::string(70, 'n') + ".txt";
  // Without the dot, the first name has 102 + 3 = 105 characters, two over 103, and its stem is
  // cut to 100. The second has 100 + 9 = 109, and its extension is cut to three, again giving 100
  // + 3 = 103.
  const std::string cutStem = std::string(102, 'k') + ".txt", cutExtension = std::string(100, 'm') + ".extension";
  struct Case {
    std::string Name;
    std::u16string Iso, Joliet;
  };
  // For the ISO name the last dot divides stem from extension and earlier ones become underscores:
  // archive.tar gives ARCHIVE_TAR, cut to the eight characters ARCHIVE_. A name without an
  // extension keeps its dot, as in README.;1.
  const Case cases[] = {
      {"report.txt", u"REPORT.TXT;1", u"report.txt"},
      {"archive.tar.gz", u"ARCHIVE_.GZ;1", u"archive.tar.gz"},
      {"Very long name.jpeg", u"VERY_LON.JPE;1", u"Very long name.jpeg"},
      {"README", u"README.;1", u"README"},
      {longName, u"NNNNNNNN.TXT;1", U16(longName)},
      {cutStem, u"KKKKKKKK.TXT;1", U16(std::string(100, 'k') + ".txt")},
      {cutExtension, u"MMMMMMMM.EXT;1", U16(std::string(100, 'm') + ".ext")},
      {"a;b:c.txt", u"A_B_C.TXT;1", u"a_b_c.txt"},
  };
  // 2024-07-01 12:00 UTC is 14:00 summer time in Prague.
  const timespec times[2] = {{1719835200, 0}, {1719835200, 0}};
  // 45474 is the number of days from 1899-12-30 to 2024-07-01, and 14:00 is 14/24 of a day.
  const double expectedDate = 45474.0 + 14.0 / 24.0;
  // The entry stores the same moment as bytes: the year less 1900, then month, day, hour, minute
  // and second.
  const uint8_t expectedEntryDate[6] = {124, 7, 1, 14, 0, 0};
  int32_t session = 0;
  // Opened while the project is still empty; the entries read below belong to files added later,
  // so an open session has to follow the tree.
  ASSERT_EQ(engine.Call<int32_t>("OpenDiskSession", int32_t{-1}, int32_t{0}, &session, int32_t{0}), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path source = WriteSource("named/" + c.Name, "x");
    // Sets access and modification time alike, which is why one expected value serves both fields.
    // It has to come before AddFile, whose event already carries the date.
    ASSERT_EQ(utimensat(AT_FDCWD, source.c_str(), times, 0), 0);
    // Cleared so that a missing event shows as empty names, not as those of the case before.
    added = {};
    ASSERT_EQ(AddFile(source, u"\\"), 0);
    EXPECT_EQ(added.Iso, c.Iso);
    EXPECT_EQ(added.Joliet, c.Joliet);
    EXPECT_NEAR(added.Date, expectedDate, 1e-9);
    std::vector<uint8_t> entry(rec::file_entry::Size);
    // The lookup uses the source's full name, not the shortened or replaced Joliet one: the tree
    // keeps the name as added, even for the 106 characters of cutStem.
    ASSERT_EQ(engine.Call<int32_t>("GetFileEntry", session, (u"\\" + U16(c.Name)).c_str(), entry.data()), 0);
    for (rec::TRecordField field : {rec::file_entry::Modification, rec::file_entry::Access})
      EXPECT_TRUE(std::equal(expectedEntryDate, expectedEntryDate + 6, entry.begin() + field.Offset));
  }
  engine.Call<int32_t>("CloseDiskSession", session);
}

// A data project's size is its image's, laid out before Prepare as Prepare lays it out.
TEST_F(TreeTest, ImageSizeIsTheImagesBeforeAndAfterPrepare) {
  // Starts at -1 so that a call that leaves it untouched cannot pass for the expected 0.
  double size = -1;
  ASSERT_EQ(engine.Call<int32_t>("GetImageSize", &size), 0);
  EXPECT_EQ(size, 0.0) << "no project";
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddFile(WriteSource("a.bin", std::string(5000, 'a')), u"\\"), 0);
  ASSERT_EQ(AddFile(WriteSource("b.bin", std::string(3000, 'b')), u"\\"), 0);
  ASSERT_EQ(engine.Call<int32_t>("GetImageSize", &size), 0);
  // The files hold 5000 + 3000 = 8000 bytes; the image must be larger and, as the next check asks,
  // end on a whole 2048-byte sector.
  EXPECT_GT(size, 8000.0) << "with the volume structures";
  EXPECT_EQ(std::fmod(size, 2048.0), 0.0);
  double prepared = -1;
  ASSERT_EQ(engine.Call<int32_t>("Prepare"), 0);
  ASSERT_EQ(engine.Call<int32_t>("GetImageSize", &prepared), 0);
  EXPECT_EQ(prepared, size);
}

// A project of many files is measured on the engine's own thread: the size
// answered at once is its files' sectors, or the last measured size changed
// by the files' sectors since; it then follows the tree to the size of the
// image Prepare lays out. The arrangement of the files is not asked for it.
TEST_F(TreeTest, TheSizeOfAProjectOfManyFilesIsMeasuredOffTheCallersThreadAndFollows) {
  // Atomic because the counting may happen on the engine's thread while the test reads it.
  std::atomic<int> comparisons{0};
  CountArrangementComparisons(comparisons);
  for (int i = 0; i < 3000; ++i) WriteSource("many/f" + std::to_string(i) + ".txt", std::string(3000, 'm'));
  for (int i = 0; i < 500; ++i) WriteSource("more/g" + std::to_string(i) + ".txt", std::string(3000, 'm'));
  auto size = [this] {
    double bytes = -1;
    EXPECT_EQ(engine.Call<int32_t>("GetImageSize", &bytes), 0);
    return bytes;
  };
  // Asks every 10 ms until the answer is no longer the estimate, for at most 6000 tries, about a
  // minute. If it does not change, the estimate itself is returned and the comparison with the
  // prepared size has to catch it.
  auto followed = [&](double estimate) {
    for (int tries = 0; tries < 6000 && size() == estimate; ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return size();
  };
  auto prepared = [&] {
    EXPECT_EQ(engine.Call<int32_t>("Prepare"), 0);
    return size();
  };
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddDir(root / "src" / "many", u"\\"), 0);
  // A file of 3000 bytes takes two sectors, 4096 bytes, so the first answer is 12,288,000, without
  // folders or volume structures.
  const double files = 3000 * 4096.0;
  EXPECT_EQ(size(), files) << "the files' sectors while it is measured";
  const double measured = followed(files);
  // Has to be read before prepared(), as Prepare may arrange the files and so raise the count.
  EXPECT_EQ(comparisons.load(), 0);
  EXPECT_EQ(measured, prepared());

  // The count is not reset after Prepare; the second round checks that measuring adds nothing to
  // this value.
  const int preparing = comparisons.load();
  ASSERT_EQ(AddDir(root / "src" / "more", u"\\", 2), 0);
  // The 500 new files add 2,048,000 bytes. The folder more is added too, but its own records are
  // not in the estimate.
  const double estimate = measured + 500 * 4096.0;
  EXPECT_EQ(size(), estimate) << "the last size and the new files' sectors";
  const double following = followed(estimate);
  EXPECT_EQ(comparisons.load(), preparing);
  EXPECT_EQ(following, prepared());
}

// The size of a project of many files is measured from snapshots that share the tree's items
// until an edit copies those it changes. Edits of every kind, each followed by the size asked
// while an earlier snapshot is measured, change the project alone: it lists them, and Prepare
// lays it out.
TEST_F(TreeTest, EditsWhileAProjectOfManyFilesIsMeasuredChangeTheProjectAlone) {
  // The remainder by three spreads the files evenly, 1000 to a folder: f0 in d0, f1 in d1, f2 in
  // d2.
  for (int i = 0; i < 3000; ++i)
    WriteSource("many/d" + std::to_string(i % 3) + "/f" + std::to_string(i) + ".txt", std::string(3000, 'm'));
  auto size = [this] {
    double bytes = -1;
    EXPECT_EQ(engine.Call<int32_t>("GetImageSize", &bytes), 0);
    return bytes;
  };
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(AddDir(root / "src" / "many", u"\\"), 0);
  // Asked for its effect, not its answer: it sets off a measurement, so that the first edit has a
  // snapshot to meet.
  size();
  // Held as functions so that they run one by one in the loop below, with a size asked between
  // them. The order matters: f1.txt is renamed while its folder is still d1, and the folder new
  // must exist before added.txt goes into it.
  const std::function<int32_t()> edits[] = {
      [&] { return RemoveFile(u"f0.txt", u"\\d0"); },
      [&] { return RemoveDir(u"\\d2"); },
      [&] { return Rename("RenameFile", u"\\d1\\f1.txt", u"g1.txt"); },
      [&] { return Rename("RenameDir", u"\\d1", u"e1"); },
      [&] { return CreateDir(u"new", u"\\d0"); },
      [&] { return AddFile(WriteSource("added.txt", std::string(5000, 'a')), u"\\d0\\new"); },
  };
  for (const auto& edit : edits) {
    ASSERT_EQ(edit(), 0);
    size();
  }
  int32_t session = 0;
  ASSERT_EQ(engine.Call<int32_t>("OpenDiskSession", int32_t{1}, int32_t{0}, &session, int32_t{0}), 0);
  auto listed = [&](const std::u16string& folder) {
    std::vector<std::u16string> names = List(session, folder);
    std::sort(names.begin(), names.end());
    return names;
  };
  // d2 was removed and d1 became e1; an edit made to a snapshot in place of the project would show
  // here.
  EXPECT_EQ(listed(u"\\"), (std::vector<std::u16string>{u"d0", u"e1"}));
  EXPECT_EQ(listed(u"\\d0\\new\\"), std::vector<std::u16string>{u"added.txt"});
  EXPECT_EQ(listed(u"\\d0\\").size(), 1000u) << "999 files and the new folder";
  const std::vector<std::u16string> renamed = listed(u"\\e1\\");
  // Renaming f1.txt and then its folder leaves the count at 1000. The searches below need the
  // sorted list that listed returns.
  EXPECT_EQ(renamed.size(), 1000u);
  EXPECT_TRUE(std::binary_search(renamed.begin(), renamed.end(), u"g1.txt"));
  EXPECT_FALSE(std::binary_search(renamed.begin(), renamed.end(), u"f1.txt"));
  EXPECT_EQ(engine.Call<int32_t>("CloseDiskSession", session), 0);
  EXPECT_EQ(engine.Call<int32_t>("Prepare"), 0);
}

TEST_F(TreeTest, SessionZeroListsTheProjectWithoutDotEntries) {
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(CreateDir(u"sub", u"\\"), 0);
  ASSERT_EQ(AddFile(WriteSource("a.bin", std::string(5, 'a')), u"\\sub", u"renamed.bin"), 0);
  int32_t session = 0;
  ASSERT_EQ(engine.Call<int32_t>("OpenDiskSession", int32_t{1}, int32_t{0}, &session, int32_t{0}), 0);
  // The exact comparison also rules out "." and "..", which would appear as further names.
  EXPECT_EQ(List(session, u"\\"), std::vector<std::u16string>{u"sub"});
  EXPECT_EQ(List(session, u"\\sub\\"), std::vector<std::u16string>{u"renamed.bin"});
  std::vector<uint8_t> entry(rec::file_entry::Size);
  ASSERT_EQ(engine.Call<int32_t>("GetFileEntry", session, u"\\sub\\renamed.bin", entry.data()), 0);
  EXPECT_EQ(rec::GetI64(entry.data(), rec::file_entry::FileSize), 5);
  // The item is called renamed.bin in the project, while Origin still gives the path of the source
  // a.bin.
  EXPECT_EQ(rec::GetText(entry.data(), rec::file_entry::Origin), U16((root / "src" / "a.bin").string()));
  char buffer[8] = {};
  int32_t got = 0;
  // Reading starts at offset 1 of a 5-byte file and asks for 8 bytes: the call succeeds and
  // reports the 4 that remain.
  ASSERT_EQ(engine.Call<int32_t>("ReadFileContents", session, u"\\sub\\renamed.bin", int64_t{1},
                                 reinterpret_cast<uint8_t*>(buffer), int32_t{8}, &got),
            0);
  EXPECT_EQ(got, 4);
  EXPECT_EQ(engine.Call<int32_t>("CloseDiskSession", session), 0);
  // The session number is stale after the close and must be refused with 3; got merely serves as a
  // place for the result.
  EXPECT_EQ(engine.Call<int32_t>("OpenDirectory", session, u"\\", &got), 3) << "a closed session";
}

}  // namespace
}  // namespace qeltest
