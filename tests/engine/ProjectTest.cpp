// The engine project: its type, folder creation, sizes and counts, tree
// records and the raw track list.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/EngineRecords.h"
#include "tests/engine/SdkFixture.h"

namespace sdktest {
namespace {

namespace rec = engine_records;

using ProjectTest = SdkTest;

// Drives the SDK object's project calls against the fixture's engine and checks them by return
// value and LastError, by the engine calls in the journal, and by the burned image. Each test
// first activates the SDK on the first drive with a project type. ClearJournal after that drops
// the calls of the set-up, so counts cover just the tested steps. Where the engine must refuse, an
// entry of Engine() is replaced after activation. LastError is read before the next call that
// could replace it.
TEST_F(ProjectTest, ProjectTypeRecreatesOnlyOnChangeSessionToContinueAlways) {
  ActivateOnFirstDrive(ptData);
  ClearJournal();
  sdk->SetProjectType(ptData);
  EXPECT_TRUE(LinesOf("CreateProject").empty());
  // Makes the engine create the project again, with the session as second argument, while the
  // repeated ptData above led to no call.
  sdk->SetSessionToContinue(-1);
  EXPECT_EQ(LinesOf("CreateProject"), std::vector<std::string>{"CreateProject(2, -1)"});
  sdk->SetProjectType(ptNone);
  // Counts from ClearJournal on, so this one line also shows that the session change above deleted
  // nothing.
  EXPECT_EQ(LinesOf("DeleteProject").size(), 1u);
  EXPECT_FALSE(sdk->CreateDir(u"A", u"\\")) << "no project, no tree";
  EXPECT_NE(sdk->LastError(), 0);
}

TEST_F(ProjectTest, RefusedProjectTypeFallsBackToNoneKeepingTheEnginesCode) {
  ActivateOnFirstDrive(ptData);
  // Replaced after activation, so the first project is created normally and just the change to
  // ptVideoDVD meets the refusal.
  Engine().CreateProject = [](int32_t, int32_t) { return 77; };
  ClearJournal();
  sdk->SetProjectType(ptVideoDVD);
  EXPECT_EQ(sdk->ProjectType(), ptNone);
  EXPECT_EQ(sdk->LastError(), 77) << "the pushes that ran after it do not hide it";
  // The old project goes before the new one is requested, so a refusal leaves none behind and
  // ptNone is the true state.
  EXPECT_EQ(JournalNames().front(), "DeleteProject");
  EXPECT_EQ(LinesOf("SetOptions").size(), 1u) << "the options are pushed all the same";
}

TEST_F(ProjectTest, ForceDirectoriesCreatesParentsFirstAndOnlyWhatIsMissing) {
  ActivateOnFirstDrive(ptData);
  std::vector<String> created;
  sdk->OnCreateDir = [&](TComponent*, const String& name, const String&, const String&, const String&) {
    created.push_back(name);
  };
  ASSERT_TRUE(sdk->ForceDirectoriesEx(u"\\A\\B\\C\\"));
  ASSERT_EQ(created.size(), 3u) << "the one-letter folder below the root is created too";
  // Comparing lengths is enough to prove the order: each parent's path is shorter than its
  // child's, whatever exact form the event gives the names.
  EXPECT_LT(created[0].size(), created[1].size());
  EXPECT_LT(created[1].size(), created[2].size());
  EXPECT_TRUE(sdk->DirExists(u"\\A\\B\\C"));
  // DirExists leaves 11 for a folder it finds and another nonzero code for one it does not, so a
  // nonzero LastError after it does not by itself mean that the folder is missing.
  EXPECT_EQ(sdk->LastError(), 11);
  ClearJournal();
  ASSERT_TRUE(sdk->ForceDirectoriesEx(u"\\A\\B\\"));
  EXPECT_TRUE(LinesOf("CreateDir").empty());
  EXPECT_TRUE(sdk->ForceDirectoriesEx(u"\\"));
  EXPECT_FALSE(sdk->DirExists(u"\\Z"));
  EXPECT_NE(sdk->LastError(), 0);
  EXPECT_NE(sdk->LastError(), 11);
}

TEST_F(ProjectTest, AddDirSendsAllAttributeBitsForftAll) {
  ActivateOnFirstDrive(ptData);
  WriteSource("dir/x.txt", "x");
  // ftAll outweighs the ftHidden beside it and gives the seven low bits, 127; without it the bits
  // are summed, hidden 2 and archive 32 making 34.
  const std::pair<TFileAttributes, uint32_t> cases[] = {{{ftAll, ftHidden}, 127}, {{ftHidden, ftArchive}, 34}};
  for (const auto& [attributes, bits] : cases) {
    sdk->AddDir(U16(root / "src" / "dir"), u"\\", u"*.*", attributes, true, spDontSavePath);
    std::vector<uint8_t> record = LastRecord("AddDir");
    ASSERT_EQ(record.size(), rec::add_dir_rec::Size);
    EXPECT_EQ(rec::GetU32(record.data(), rec::add_dir_rec::Attributes.Offset), bits);
    EXPECT_EQ(record[rec::add_dir_rec::Recursive.Offset], 1);
  }
}

// The volume size isoinfo reads from an image's primary descriptor, in bytes.
int64_t IsoVolumeBytes(const fs::path& image) {
  std::string output;
  // If the pipe cannot be opened or isoinfo prints nothing, output stays empty and the result is
  // -1, which no expected size equals.
  FILE* pipe = popen(("isoinfo -d -i " + image.string() + " 2>/dev/null").c_str(), "r");
  char buffer[4096];
  for (std::size_t got = 0; pipe != nullptr && (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    output.append(buffer, got);
  if (pipe != nullptr) pclose(pipe);
  std::size_t at = output.find("Volume size is: ");
  // The searched label is 16 characters long, so the number starts at + 16; it counts sectors of
  // 2048 bytes.
  return at == std::string::npos ? -1 : std::stoll(output.substr(at + 16)) * 2048;
}

// A data project's size is the space its disc takes (each file's sectors, the
// folders of every tree, the volume descriptors, the UDF volume), so that it
// is checked truly against the medium's capacity: many small files take far
// more than their bytes.
TEST_F(ProjectTest, DataProjectSizeIsTheSpaceTheDiscTakes) {
  ActivateOnFirstDrive(ptUDFDVD);
  struct Case {
    TProjectType Type;
    int32_t Device;
    const char* Sectors;
  };
  for (const Case& test : {Case{ptUDFDVD, 1, "E.img"}, Case{ptData, 2, "F.img"}}) {
    SCOPED_TRACE(test.Sectors);
    sdk->SetProjectType(test.Type);
    sdk->SetBurnDevice(test.Device);
    ASSERT_TRUE(sdk->ForceDirectoriesEx(u"\\Sub\\Deeper\\"));
    int64_t bytes = 0;
    for (int i = 0; i < 300; ++i) {
      // Lengths run from 50 to 99 bytes, so each file fits in one sector and 300 files take 300
      // sectors, with 100 files in each of the three folders.
      std::string contents(static_cast<std::size_t>(50 + i % 50), 'x');
      bytes += static_cast<int64_t>(contents.size());
      const char16_t* folders[] = {u"\\", u"\\Sub\\", u"\\Sub\\Deeper\\"};
      fs::path source = WriteSource("small/file number " + std::to_string(i) + ".txt", contents);
      ASSERT_TRUE(sdk->AddFile(U16(source), folders[i % 3], u"", false, spDontSavePath));
    }
    // Until the engine has measured the image (a loaded machine takes longer than the caller
    // waits) the size is the files' sectors alone: asked again for 30 s at most.
    int64_t size = sdk->DataProjectSize();
    // 614400 bytes, exactly one sector per file, marks a size not yet measured. If it never grows,
    // the loop gives up and the check after it fails.
    for (int tries = 0; size == 300 * 2048 && tries < 300; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      size = sdk->DataProjectSize();
    }
    EXPECT_GT(size, 300 * 2048) << "more than a sector for each file";
    // An empty text means a finished burn; a refused start gives "<refused" with the code, so the
    // image is not examined after a failure.
    ASSERT_EQ(BurnProject(), u"");
    const fs::path sectors = root / "media" / test.Sectors;
    // A data session on a medium written at any address lies past the head its readers read it from; a UDF
    // volume starts at sector 0.
    const int64_t head = test.Type == ptData ? 32 * 2048 : 0;
    EXPECT_EQ(size + head, static_cast<int64_t>(fs::file_size(sectors)));
    EXPECT_EQ(size + head, IsoVolumeBytes(sectors));
    // The files hold 22350 bytes in all, and 20 times that is 447000, still below their 614400
    // bytes of sectors.
    EXPECT_GT(size, 20 * bytes);
  }
}

TEST_F(ProjectTest, ProjectSizeSumsSubFoldersIn64Bits) {
  ActivateOnFirstDrive(ptData);
  EXPECT_EQ(sdk->DataProjectSize(), 0);
  EXPECT_EQ(sdk->DataProjectCount(), 0);
  fs::path big = WriteSource("big.bin", "");
  // Three bytes over 5 GiB: too large for 32 bits, and not a whole number of sectors. Resizing
  // gives the file its length without writing out contents.
  const int64_t bigSize = (int64_t{5} << 30) + 3;
  fs::resize_file(big, static_cast<uintmax_t>(bigSize));
  ASSERT_TRUE(sdk->ForceDirectoriesEx(u"\\Sub\\Deeper\\"));
  ASSERT_TRUE(sdk->AddFile(U16(WriteSource("five.txt", "12345")), u"\\Sub\\Deeper\\", u"", false, spDontSavePath));
  ASSERT_TRUE(sdk->AddFile(U16(big), u"\\Sub\\", u"", false, spDontSavePath));
  ASSERT_TRUE(sdk->AddFile(U16(WriteSource("one.txt", "1")), u"\\", u"", false, spDontSavePath));
  // The big file rounds up to 2621441 sectors and the two small ones take one each, 5368715264
  // bytes together.
  EXPECT_EQ(sdk->DataProjectSize(), (bigSize + 2047) / 2048 * 2048 + 2 * 2048)
      << "too large for the ISO level, the project counts its files' sectors";
  EXPECT_EQ(sdk->DataProjectCount(), 3) << "folders are not counted";
  EXPECT_EQ(sdk->GetDirectoryTotalSize(u"\\Sub\\Deeper\\"), 0) << "no session open outside the measuring";
  sdk->SetDiskSession(0);
  // Directory totals are plain bytes, not rounded to sectors, and include the folders below.
  EXPECT_EQ(sdk->GetDirectoryTotalSize(u"\\"), bigSize + 5 + 1);
  EXPECT_EQ(sdk->GetDirectoryTotalSize(u"\\Sub\\Deeper\\"), 5);
  ASSERT_TRUE(sdk->LoadDirectory(u"\\Sub\\"));
  // Entries count from 1. The folder holds big.bin and Deeper, and the test does not depend on
  // which comes first.
  int32_t bigAt = sdk->DirectoryContents(1).FileName == u"big.bin" ? 1 : 2;
  TFileEntry entry = sdk->DirectoryContents(bigAt);
  EXPECT_EQ(entry.FileSize, bigSize);
  // 5 GiB + 3 splits into 1 times 4 GiB in the high half and 1 GiB + 3, 0x40000003, in the low
  // half.
  EXPECT_EQ(entry.FileSizeHigh, 1u);
  EXPECT_EQ(entry.FileSizeLow, 0x40000003u);
}

// Measuring the project works through a session of its own: the caller's
// open disc session stays open, and a refused open is reported, not an empty project.
TEST_F(ProjectTest, ProjectSizeKeepsTheCallersSessionAndReportsARefusedOpen) {
  ActivateOnFirstDrive(ptData);
  ASSERT_TRUE(sdk->AddFile(U16(WriteSource("five.txt", "12345")), u"\\", u"", false, spDontSavePath));
  ASSERT_EQ(BurnProject(), u"");
  // Added after the burn, so the project has two files and the disc one; the counts below tell
  // which of them is being read.
  ASSERT_TRUE(sdk->AddFile(U16(WriteSource("two.txt", "12")), u"\\", u"", false, spDontSavePath));
  sdk->SetDiskSession(1);
  ASSERT_EQ(sdk->DiskSession(), 1);
  EXPECT_EQ(sdk->DataProjectCount(), 2);
  EXPECT_EQ(sdk->DiskSession(), 1);
  ASSERT_TRUE(sdk->LoadDirectory(u"\\")) << "the caller's session is still usable";
  ASSERT_EQ(sdk->DirectoryCount(), 1) << "and still the disc's";
  EXPECT_EQ(sdk->DirectoryContents(1).FileName, u"five.txt");

  Engine().OpenDiskSession = [](int32_t, int32_t, EngineHandle*, int32_t) { return 21; };
  EXPECT_GE(sdk->DataProjectSize(), 2 * 2048) << "a data project is measured without a session";
  EXPECT_EQ(sdk->LastError(), 0);
  // The count does need a session: refused, it gives 0 with the engine's 21, so LastError
  // separates this 0 from an empty project's.
  EXPECT_EQ(sdk->DataProjectCount(), 0);
  EXPECT_EQ(sdk->LastError(), 21);
  EXPECT_EQ(sdk->DiskSession(), 1);
}

TEST_F(ProjectTest, EveryRawTrackResendsTheWholeList) {
  // Has to come before activation, because the engine reads the drive configuration when it
  // starts.
  UseDrives("[Drive F]\nMedium=CD-R\n");
  ActivateOnFirstDrive(ptRaw);
  for (int32_t n = 1; n <= 3; ++n) {
    ASSERT_TRUE(
        sdk->AddRawTrack(n, 1, rtfMode2Form1, {rdtSyncHeader, rdtData}, {rdtSubchPW}, 10 * n, 10, int64_t{1} << 33));
    std::vector<uint8_t> list = LastRecord("SetRAWStructure");
    // A record is 52 bytes, so the third call sends 156 and its newest track starts at 104.
    ASSERT_EQ(list.size(), static_cast<std::size_t>(n) * 52);
    const uint8_t* last = list.data() + (n - 1) * 52;
    EXPECT_EQ(rec::GetI32(last, rec::raw_track::Number), n);
    EXPECT_EQ(rec::GetI32(last, rec::raw_track::Format), rtfMode2Form1);
    // Each set of data types becomes a bit mask: the two types to read give 5, the one to ignore
    // gives 32.
    EXPECT_EQ(rec::GetI32(last, rec::raw_track::DataTypeMask), 5);
    EXPECT_EQ(rec::GetI32(last, rec::raw_track::IgnoreDataMask), 32);
    EXPECT_EQ(rec::GetI32(last, rec::raw_track::StartAddress), 10 * n);
    EXPECT_EQ(rec::GetI64(last, rec::raw_track::Offset), int64_t{1} << 33);
  }
  EXPECT_NE(LinesOf("SetRAWStructure").back().find(", 3)"), std::string::npos);
  sdk->ClearRawTracks();
  EXPECT_EQ(LinesOf("SetRAWStructure").back(), "SetRAWStructure(null, 0)");
}

TEST_F(ProjectTest, FileTimesAttributesAndUserValuesReachTheEntries) {
  ActivateOnFirstDrive(ptData);
  ASSERT_TRUE(sdk->AddFile(U16(WriteSource("t.txt", "t")), u"\\", u"", false, spDontSavePath));
  TDateTime when = EncodeDate(2020, 5, 17) + EncodeTime(8, 30, 0, 0);
  int marker = 0;
  // The three times lie a day apart, so mixing up creation, modification and access would show.
  ASSERT_TRUE(sdk->SetFileTimes(u"\\t.txt", when, when + 1, when + 2));
  ASSERT_TRUE(sdk->SetFileAttr(u"\\t.txt", {ftReadOnly, ftHidden}));
  ASSERT_TRUE(sdk->SetFileUserParam(u"\\t.txt", &marker));
  // Opens the project's own tree, after the changes, so that LoadDirectory reads the entries with
  // the new values.
  sdk->SetDiskSession(0);
  ASSERT_TRUE(sdk->LoadDirectory(u"\\"));
  TFileEntry entry = sdk->DirectoryContents(1);
  EXPECT_DOUBLE_EQ(entry.CreationTime, when);
  EXPECT_DOUBLE_EQ(entry.DateTime, when + 1);
  EXPECT_DOUBLE_EQ(entry.AccessTime, when + 2);
  EXPECT_EQ(entry.Attrib, (TFileAttributes{ftReadOnly, ftHidden}));
  EXPECT_EQ(entry.UserParam, &marker);
  EXPECT_FALSE(sdk->SetFileAttr(u"\\missing.txt", {}));
  EXPECT_NE(sdk->LastError(), 0);
}

// The text of a failure names a source removed after it was added by its whole path, however long
// (up to the 4096 bytes a path may have), so the person can find it.
TEST_F(ProjectTest, AFailureNamingALongPathGivesThePathWhole) {
  ActivateOnFirstDrive(ptData);
  std::string relative;
  // Twelve folder names of 200 characters, each with a slash, make 2412 characters, while no
  // single name becomes too long for the file system.
  for (int level = 0; level < 12; ++level) relative += std::string(200, static_cast<char>('a' + level)) + "/";
  const fs::path source = WriteSource(relative + "gone.txt", "gone");
  ASSERT_GT(source.string().size(), 2400u);
  ASSERT_TRUE(sdk->AddFile(U16(source), u"\\", u"", false, spDontSavePath));
  // Removed after AddFile has accepted it, so that Prepare is the call that fails.
  fs::remove(source);
  ASSERT_FALSE(sdk->Prepare());
  const String text = sdk->LastErrorText();
  EXPECT_TRUE(text.ends_with(U16(source))) << StringToUtf8(text).substr(0, 80) << "... of " << text.size();
}

}  // namespace
}  // namespace sdktest
