// Reading a written disc through a disk session: listings, file operations,
// allocation tables and volume information.
#include <gtest/gtest.h>

#include "tests/engine/SdkFixture.h"

namespace sdktest {
namespace {

// Each test burns its own small disc through WriteDataDisc and then reads it back through the
// component's session calls. The helper uses ASSERT macros, which only return from the helper
// itself, so a failed burn is recorded while the calling test still runs on.
class SessionsTest : public SdkTest {
 protected:
  // A data disc with "Docs\note.txt" (5 bytes) and "Empty\", opened as session 1.
  void WriteDataDisc() {
    ActivateOnFirstDrive(ptData);
    ASSERT_TRUE(sdk->ForceDirectoriesEx(u"\\Docs\\"));
    ASSERT_TRUE(sdk->ForceDirectoriesEx(u"\\Empty\\"));
    // The five bytes of "hello" are what the size, extent and partial-read checks of the first
    // test count on.
    ASSERT_TRUE(sdk->AddFile(U16(WriteSource("note.txt", "hello")), u"\\Docs\\", u"", false, spDontSavePath));
    sdk->ISOInfo()->SetPublisherIdentifier(u"TresiloMorvane");
    ASSERT_EQ(BurnProject(), u"");
    // The setter returns nothing, so whether the session opened is seen by reading DiskSession
    // back.
    sdk->SetDiskSession(1);
    ASSERT_EQ(sdk->DiskSession(), 1) << sdk->LastError();
  }
};

TEST_F(SessionsTest, ListingsAndFileOperationsOfAWrittenDisc) {
  WriteDataDisc();
  ASSERT_TRUE(sdk->LoadDirectory(u"\\"));
  ASSERT_EQ(sdk->DirectoryCount(), 2);
  EXPECT_TRUE(sdk->DirectoryContents(1).Attrib.Contains(ftDirectory));
  ASSERT_TRUE(sdk->LoadDirectory(u"\\Empty\\"));
  EXPECT_EQ(sdk->DirectoryCount(), 0);
  // Entries count from 1. In an empty listing both 0 and 1 are out of range and must throw instead
  // of returning a blank entry.
  for (int32_t index : {0, 1}) EXPECT_THROW(sdk->DirectoryContents(index), EDiscBurnerSDK);
  ASSERT_TRUE(sdk->LoadDirectory(u"\\Docs\\"));
  ASSERT_EQ(sdk->DirectoryCount(), 1);
  TFileEntry note = sdk->DirectoryContents(1);
  EXPECT_EQ(note.FileSize, 5);
  EXPECT_TRUE(note.FileOrigin.empty());

  char buffer[8] = {};
  int32_t actual = 0;
  // Reading starts at offset 1 of a 5-byte file, so 4 bytes arrive although 8 are asked for. The
  // string below is built from that returned count.
  ASSERT_TRUE(sdk->ReadFileContents(u"\\Docs\\note.txt", 1, reinterpret_cast<uint8_t*>(buffer), 8, actual));
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(actual)), "ello");
  EXPECT_TRUE(sdk->VerifyFile(u"\\Docs\\note.txt"));
  fs::create_directories(root / "out");
  ASSERT_TRUE(sdk->ImportFile(u"\\Docs\\note.txt", U16(root / "out")));
  EXPECT_EQ(fs::file_size(root / "out" / "note.txt"), 5u);

  std::unique_ptr<TFileAllocationTable> table = sdk->GetFileAllocationTable(u"\\Docs\\note.txt");
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->Extents.size(), 1u);
  // The listing and the allocation table must name the same start address for the file.
  EXPECT_EQ(table->Extents[0].Location, static_cast<uint32_t>(note.Address));
  EXPECT_EQ(table->Extents[0].Length, 5u);
  // A missing file gives a null table and leaves an error code, not a table without extents.
  EXPECT_EQ(sdk->GetFileAllocationTable(u"\\Docs\\none.txt"), nullptr);
  EXPECT_NE(sdk->LastError(), 0);
}

TEST_F(SessionsTest, SessionAndTrackViewsOfTheWrittenDisc) {
  WriteDataDisc();
  ASSERT_TRUE(sdk->GetMediumInformation(-1));
  EXPECT_EQ(sdk->MediumInformation().LastSession, 1);
  ASSERT_TRUE(sdk->GetSessionInformation(-1, 1));
  EXPECT_GT(sdk->SessionInformation().SessionSize, 0u);
  EXPECT_EQ(sdk->SessionInformation().FirstTrack, 1u);
  ASSERT_TRUE(sdk->GetTrackInformation(-1, 1));
  // All checks through this reference come before the request for track 9, so they don't depend on
  // what a failed request leaves in the record.
  const TTrackInfo& track = sdk->TrackInformation();
  EXPECT_EQ(track.TrackNumber, 1);
  EXPECT_EQ(track.SessionNumber, 1);
  EXPECT_EQ(track.Format, tftDataMode1);
  EXPECT_TRUE(track.FileSystem.Contains(fstISO9660));
  EXPECT_TRUE(track.FileSystem.Contains(fstJoliet));
  EXPECT_FALSE(sdk->GetTrackInformation(-1, 9));
  EXPECT_NE(sdk->LastError(), 0);
}

// Each directory the binding opens is given back to the engine.
TEST_F(SessionsTest, EveryOpenedDirectoryIsClosed) {
  WriteDataDisc();
  // The burn made engine calls of its own; only those from here on may be counted.
  ClearJournal();
  ASSERT_TRUE(sdk->LoadDirectory(u"\\Docs\\"));
  EXPECT_EQ(sdk->DataProjectCount(), 1) << "the burnt project keeps its tree";
  EXPECT_FALSE(sdk->LoadDirectory(u"\\Missing\\"));
  std::size_t opened = 0;
  // GetNumberOfFiles stands for one directory opened. The failed lookup of "\Missing\" is held to
  // the same balance of opens and closes.
  for (const std::string& line : Journal())
    if (line.starts_with("GetNumberOfFiles(")) ++opened;
  EXPECT_EQ(LinesOf("CloseDirectory").size(), opened);
  // Without this lower bound, equal counts of zero would pass as well.
  EXPECT_GE(opened, 2u);
}

TEST_F(SessionsTest, WithoutAnOpenSessionReadingFailsWithCode3) {
  WriteDataDisc();
  // Session -1 closes the open one and counts as success, so the error code stays 0.
  sdk->SetDiskSession(-1);
  EXPECT_EQ(sdk->DiskSession(), -1);
  EXPECT_EQ(sdk->LastError(), 0);
  ClearJournal();
  int32_t actual = 0;
  uint8_t byte = 0;
  // Every call is wrapped to return a bool, the table's null pointer included, so one loop can
  // check them all.
  const std::function<bool()> calls[] = {
      [&] { return sdk->LoadDirectory(u"\\"); }, [&] { return sdk->ImportFile(u"\\Docs\\note.txt", U16(root)); },
      [&] { return sdk->VerifyFile(u"\\Docs\\note.txt"); },
      [&] { return sdk->ReadFileContents(u"\\Docs\\note.txt", 0, &byte, 1, actual); },
      [&] { return sdk->GetFileAllocationTable(u"\\Docs\\note.txt") != nullptr; }};
  for (const auto& call : calls) {
    EXPECT_FALSE(call());
    EXPECT_EQ(sdk->LastError(), 3);
  }
  // The calls are refused with code 3 before the engine is reached.
  EXPECT_TRUE(Journal().empty());
  sdk->SetDiskSession(9);
  EXPECT_EQ(sdk->DiskSession(), -1) << "a refused open leaves none open";
  EXPECT_NE(sdk->LastError(), 0);
}

// The disc's identifiers become the project's: each setter pushes once.
TEST_F(SessionsTest, IsoVolumeInformationIsTakenOverByTheProject) {
  WriteDataDisc();
  // A different name is set first, so the check below can only pass if the disc's value replaced
  // it.
  sdk->ISOInfo()->SetPublisherIdentifier(u"Someone Else");
  ClearJournal();
  ASSERT_TRUE(sdk->GetISOVolumeInformation());
  EXPECT_EQ(sdk->ISOVolumeInformation().VolumeLabel, u"DISC");
  EXPECT_GT(sdk->ISOVolumeInformation().VolumeSize, 0u);
  // The publisher was set in mixed case before the burn and comes back from the disc in capitals.
  EXPECT_EQ(sdk->ISOInfo()->PublisherIdentifier(), u"TRESILOMORVANE");
  EXPECT_EQ(LinesOf("SetISOInfoEx").size(), 8u + 4u) << "eight identifiers, three flags and the level";
}

}  // namespace
}  // namespace sdktest
