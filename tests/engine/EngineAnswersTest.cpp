// Counts, lengths and enumeration bytes the engine reports are bounded by
// the buffers and types they fill. Single exports of the loaded engine are
// replaced by ones that give such answers; unloading restores the table.
#include <gtest/gtest.h>

#include "engine/EngineRecords.h"
#include "tests/engine/SdkFixture.h"

namespace sdktest {
namespace {

namespace rec = engine_records;

// Fixture whose tests start with an engine already activated on the first drive. The replacements
// are lambdas without captures, since the export table holds plain function pointers; a value that
// a test changes between calls therefore sits in a static variable which the lambda reads.
class EngineAnswersTest : public SdkTest {
 protected:
  // Activation comes before a test body swaps any export, so it runs on the engine's own answers.
  void SetUp() override {
    SdkTest::SetUp();
    ActivateOnFirstDrive(ptData);
  }

  // Accepts whatever session is asked for and hands out handle 1, so that SetDiskSession(1)
  // succeeds with no disc burnt beforehand. The tests using it also replace the exports that read
  // from the session.
  static int32_t OpenAnySession(int32_t, int32_t, EngineHandle* handle, int32_t) {
    *handle = 1;
    return 0;
  }
};

TEST_F(EngineAnswersTest, ReportedCountsAreClampedToTheRoomGiven) {
  // The incoming length is the room in the buffer. The lambda fills all of it and writes no zero,
  // then claims 5000, so the expected 1024 characters can come only from limiting the claimed
  // length, not from finding a terminator.
  Engine().GetText = [](int32_t, char16_t* buffer, int32_t* length) {
    std::fill(buffer, buffer + *length, u'e');
    *length = 5000;
    return 0;
  };
  Engine().GetPossibleBurnSpeeds = [](int32_t, uint8_t*, int32_t* count) {
    *count = 50;
    return 0;
  };
  Engine().GetPossibleReadSpeeds = [](int32_t, uint8_t*, int32_t* count) {
    *count = -3;
    return 0;
  };
  Engine().GetTrackIndexes = [](int32_t, int32_t, int32_t*, int32_t* count) {
    *count = 5000;
    return 0;
  };
  Engine().GetDevices = [](char16_t* table, int32_t* count, uint8_t) {
    // Table entries lie 50 characters apart, so Z, the 26th drive, starts at table[1250]. The
    // claimed 40 would run past the 26 entries written here.
    for (int i = 0; i < 26; ++i) table[i * 50] = static_cast<char16_t>(u'A' + i);
    *count = 40;
    return 0;
  };
  sdk->SetAutoGetDeviceInfo(false);

  // A failing call has to come first, because LastErrorText stays empty while the last error is 0.
  sdk->DirExists(u"\\none");
  EXPECT_EQ(sdk->LastErrorText().size(), 1024u);
  ASSERT_TRUE(sdk->GetSpeeds(-1));
  EXPECT_EQ(sdk->BurnSpeedCount(), 20);
  EXPECT_EQ(sdk->ReadSpeedCount(), 0);
  ASSERT_TRUE(sdk->GetTrackIndexes(-1, 1));
  EXPECT_EQ(sdk->TrackIndexCount(), 1000);
  // 1001 is within the 5000 the engine claimed but past the 1000 kept, so the accessor must check
  // against the limited count.
  EXPECT_THROW(sdk->TrackIndex(1001), EDiscBurnerSDK);
  ASSERT_TRUE(sdk->GetDevices());
  EXPECT_EQ(sdk->DeviceCount(), 26);
  // Device numbers start at 1: number 26 reads the entry written for i = 25.
  EXPECT_EQ(sdk->Devices(26), u"Z");
}

TEST_F(EngineAnswersTest, AllocationTableTakesOnlyTheExtentsInItsBuffer) {
  Engine().OpenDiskSession = &EngineAnswersTest::OpenAnySession;
  sdk->SetDiskSession(1);
  static int8_t claimed = 0;
  Engine().GetFileAllocationTable = [](EngineHandle, EngineText, uint8_t* buffer, int32_t* size) {
    if (buffer == nullptr) {
      *size = static_cast<int32_t>(rec::allocation_table::SizeFor(1));
      // The size query answers with a nonzero code although it has set the size. The component
      // must still go on to the second call, or no table would come back.
      return 26;
    }
    // The buffer has room for one extent, whatever count is stored here. 100 is cut to 1, while -1
    // is stored as 0xFF and must be read as signed: taken as 255 it would be cut to 1 instead of
    // giving 0.
    rec::PutU8(buffer, rec::allocation_table::ExtentCount, static_cast<uint8_t>(claimed));
    rec::PutU32(buffer, rec::allocation_table::HeaderSize, 150);
    rec::PutU32(buffer, rec::allocation_table::HeaderSize + 4, 2048);
    return 0;
  };
  for (const auto& [count, extents] : {std::pair<int8_t, std::size_t>{1, 1}, {100, 1}, {-1, 0}}) {
    claimed = count;
    std::unique_ptr<TFileAllocationTable> table = sdk->GetFileAllocationTable(u"\\f");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Extents.size(), extents) << int{count};
  }
}

// Success has no text, whatever the engine answers for code 0.
TEST_F(EngineAnswersTest, LastErrorTextIsEmptyForSuccessOnly) {
  Engine().GetText = [](int32_t, char16_t* buffer, int32_t* length) {
    const std::u16string text = u"engine says";
    // No zero is written after the 11 characters, so the text's end is known from the length
    // alone.
    std::copy(text.begin(), text.end(), buffer);
    *length = static_cast<int32_t>(text.size());
    return 0;
  };
  sdk->SetDiskSession(-1);
  // Asserted first, since an empty text proves something only if the last error really is 0 at
  // that point; the replaced GetText would answer for any code.
  ASSERT_EQ(sdk->LastError(), 0);
  EXPECT_EQ(sdk->LastErrorText(), u"");
  sdk->DirExists(u"\\none");
  ASSERT_NE(sdk->LastError(), 0);
  EXPECT_EQ(sdk->LastErrorText(), u"engine says");
}

// Exact halves of the engine's factor round to the even neighbour.
TEST_F(EngineAnswersTest, SpeedTextRoundsExactHalvesToEven) {
  // Dividing by ten gives halves that a float holds exactly: 25 becomes 2.5 and rounds down to 2,
  // 35 becomes 3.5 and rounds up to 4, 5 becomes 0.5 and gives 0.
  Engine().ConvertSpeedFromKBPerSec = [](int32_t speed, float* factor) {
    *factor = static_cast<float>(speed) / 10.0f;
    // A refused speed still gets a factor, -1 for -10, but the error code must win and leave the
    // text empty.
    return speed < 0 ? 26 : 0;
  };
  const std::pair<int32_t, String> cases[] = {{25, u"2x"}, {35, u"4x"},   {5, u"0x"},
                                              {15, u"2x"}, {160, u"16x"}, {-10, u""}};
  for (const auto& [speed, text] : cases) EXPECT_EQ(sdk->SpeedToText(speed), text) << speed;
}

// A negative count lists nothing; a count beyond what the engine hands out
// ends at the first entry it refuses.
TEST_F(EngineAnswersTest, ListingsTakeOnlyTheEntriesTheEngineHandsOut) {
  Engine().OpenDiskSession = &EngineAnswersTest::OpenAnySession;
  sdk->SetDiskSession(1);
  Engine().OpenDirectory = [](EngineHandle, EngineText, EngineHandle* directory) {
    *directory = 4;
    return 0;
  };
  static int32_t claimed = 0;
  Engine().GetNumberOfFiles = [](EngineHandle, int32_t* count) {
    *count = claimed;
    return 0;
  };
  Engine().ReadDirectory = [](EngineHandle, int32_t index, uint8_t* entry) {
    // The engine's index starts at 0, so it hands out indexes 0 and 1 and refuses from 2 on.
    if (index >= 2) return 26;
    rec::PutText(entry, rec::file_entry::FileName, index == 0 ? u"a" : u"b", 260);
    return 0;
  };
  // With a count of 1 the listing stops at the count although a second entry could be read; with 1
  // << 30 it stops at the refusal of index 2. Loading succeeds in all three cases.
  for (const auto& [count, listed] : {std::pair<int32_t, int32_t>{-5, 0}, {1, 1}, {1 << 30, 2}}) {
    claimed = count;
    EXPECT_TRUE(sdk->LoadDirectory(u"\\"));
    EXPECT_EQ(sdk->DirectoryCount(), listed) << count;
  }
  // Works on the listing left by the last pass, which holds two entries. The component counts from
  // 1, so entry 2 is the engine's index 1.
  EXPECT_EQ(sdk->GetDirectoryContents(2).FileName, u"b");
  EXPECT_THROW(sdk->GetDirectoryContents(3), EDiscBurnerSDK);
}

// Track format bytes outside their enumerations fall back to the data-track values.
TEST_F(EngineAnswersTest, TrackFormatBytesAreRangeChecked) {
  static uint8_t format = 0, formatEx = 0;
  Engine().GetTrackInformation = [](int32_t, int32_t, uint8_t* record) {
    rec::PutU8(record, rec::track::Format, format);
    return 0;
  };
  Engine().GetTrackFormatEx = [](int32_t, int32_t, uint8_t* value) {
    *value = formatEx;
    return 0;
  };
  struct Case {
    uint8_t Format, FormatEx;
    TTrackFormatType Type;
    TRawwriteTrackFormat TypeEx;
  };
  // 2 and 4 are the highest bytes taken here, 3 and 5 the first ones past them. 0xFF covers the
  // far end, which would turn into -1 if read as signed.
  const Case cases[] = {{0, 0, tftAudio, rtfAudio},
                        {2, 4, tftDataMode2, rtfMode2Form2},
                        {3, 5, tftDataMode1, rtfMode1},
                        {0xFF, 0xFF, tftDataMode1, rtfMode1}};
  for (const Case& c : cases) {
    format = c.Format;
    formatEx = c.FormatEx;
    ASSERT_TRUE(sdk->GetTrackInformation(-1, 1));
    EXPECT_EQ(sdk->TrackInformation().Format, c.Type) << int{c.Format};
    EXPECT_EQ(sdk->TrackInformation().FormatEx, c.TypeEx) << int{c.FormatEx};
  }
}

// The first call gives the length; the text written with its zero must fit.
TEST_F(EngineAnswersTest, TagTextsGetRoomForTheirTerminatorAndTrackCountsAreBounded) {
  Engine().ReadCDText = [](int32_t, EngineHandle* handle) {
    *handle = 7;
    return 0;
  };
  Engine().GetCDTextDiskTagString = [](EngineHandle, int32_t number, char16_t* text, int32_t* length) {
    const std::u16string value = number == 2 ? u"Album" : u"";
    // The length leaves out the terminator: "Album" reports 5, but the second call writes 6
    // characters.
    if (text == nullptr) *length = static_cast<int32_t>(value.size());
    else std::copy(value.c_str(), value.c_str() + value.size() + 1, text);
    return 0;
  };
  Engine().GetCDTextTrackTagString = [](EngineHandle, int32_t track, int32_t number, char16_t* text, int32_t* length) {
    // Both claims exceed the single digit written, so the component has to end the text at its
    // zero. Number 2 is the title, whose claim of 1 << 30 must also be bounded before any buffer
    // is sized by it.
    if (text == nullptr) *length = number == 2 ? 1 << 30 : 2;
    else text[0] = static_cast<char16_t>(u'0' + track % 10), text[1] = 0;
    return 0;
  };
  static int32_t lastTrack;
  // Set apart from the declaration because a static initialiser runs once per process, and the end
  // of this test leaves 1 << 30 behind for a repeated run.
  lastTrack = 3;
  Engine().GetMediumInformation = [](int32_t, uint8_t* record) {
    rec::PutI32(record, rec::medium::FirstTrack, 1);
    rec::PutI32(record, rec::medium::LastTrack, lastTrack);
    return 0;
  };
  ASSERT_TRUE(sdk->GetCDTextTags(-1));
  ASSERT_EQ(sdk->CDTextTagCount(), 4) << "the disc and tracks 1 to 3";
  EXPECT_EQ(sdk->CDTextTags(0).Title, u"Album");
  EXPECT_EQ(sdk->CDTextTags(3).Arranger, u"3");
  EXPECT_EQ(sdk->CDTextTags(3).Title, u"3");
  EXPECT_THROW(sdk->CDTextTags(4), EDiscBurnerSDK);
  // The close export is not replaced, so the journal shows the call: one close for the whole
  // reading, with the handle ReadCDText gave.
  EXPECT_EQ(LinesOf("CloseCDTextHandle"), std::vector<std::string>{"CloseCDTextHandle(7)"});
  lastTrack = 1 << 30;
  ASSERT_TRUE(sdk->GetCDTextTags(-1));
  // Entry 0 is the disc, which leaves 100 entries for tracks however high the last track is
  // claimed to be.
  EXPECT_EQ(sdk->CDTextTagCount(), 101);
}

// Disc database tags: numbers and texts land in their fields, tracks in their
// own entries, and the tag handle is given back.
TEST_F(EngineAnswersTest, DiscDatabaseTagsFillTheirFieldsAndCloseTheHandle) {
  Engine().TagsFromNetworkDialog = [](int32_t, EngineHandle* handle) {
    *handle = 5;
    return 0;
  };
  // Each answer encodes the number asked for, so a value in the wrong field shows up. The disc's
  // year is tag 10 and reads 100; for track 2 the same tag gives 2 * 100 + 10 = 210.
  Engine().GetNetworkDiskTagInt = [](EngineHandle, int32_t number, int32_t* value) {
    *value = number * 10;
    return 0;
  };
  Engine().GetNetworkTrackTagInt = [](EngineHandle, int32_t track, int32_t number, int32_t* value) {
    *value = track * 100 + number;
    return 0;
  };
  Engine().GetNetworkDiskTagString = [](EngineHandle, int32_t number, char16_t* text, int32_t* length) {
    if (text == nullptr) *length = 1;
    else text[0] = static_cast<char16_t>(u'0' + number), text[1] = 0;
    return 0;
  };
  Engine().GetNetworkTrackTagString = [](EngineHandle, int32_t track, int32_t number, char16_t* text, int32_t* length) {
    // The text spells track and tag number: the title is tag 3, so track 2 yields "23".
    if (text == nullptr) *length = 2;
    else text[0] = static_cast<char16_t>(u'0' + track), text[1] = static_cast<char16_t>(u'0' + number), text[2] = 0;
    return 0;
  };
  Engine().GetMediumInformation = [](int32_t, uint8_t* record) {
    rec::PutI32(record, rec::medium::FirstTrack, 1);
    rec::PutI32(record, rec::medium::LastTrack, 2);
    return 0;
  };
  ASSERT_TRUE(sdk->GetCDDBTags(-1));
  ASSERT_EQ(sdk->CDDBTagCount(), 3);
  TCDDBTags disc = sdk->CDDBTags(0);
  EXPECT_EQ((std::vector<int32_t>{disc.DiskLenght, disc.FrameOffset, disc.Revision, disc.Year}),
            (std::vector<int32_t>{70, 80, 90, 100}));
  EXPECT_EQ((std::vector<String>{disc.Category, disc.DiskID, disc.Artist, disc.Title, disc.SubmittedVia, disc.Genre,
                                 disc.ExtendedInfo}),
            (std::vector<String>{u"0", u"1", u"2", u"3", u"4", u"5", u"6"}));
  TCDDBTags second = sdk->CDDBTags(2);
  EXPECT_EQ(second.FrameOffset, 208);
  EXPECT_EQ(second.Year, 210);
  EXPECT_EQ(second.Title, u"23");
  EXPECT_THROW(sdk->CDDBTags(3), EDiscBurnerSDK);
  EXPECT_EQ(LinesOf("CloseNetworkTagsHandle"), std::vector<std::string>{"CloseNetworkTagsHandle(5)"});

  sdk->GrabAudioTrack(1, 128, 64, 320, U16(root / "t.mp3"), btVariable, etOGG, teNetworkCDText);
  // Handle 5 comes from the replaced dialog, so finding it in the record shows that grabbing
  // fetched network tags of its own. The second close on the next line shows that this handle is
  // given back too.
  EXPECT_EQ(rec::GetI32(LastRecord("GrabAudioTrack").data(), rec::grab::TagHandle), 5);
  EXPECT_EQ(LinesOf("CloseNetworkTagsHandle").size(), 2u);
}

// The ISO level byte holds the level plus one; other enumeration bytes are
// checked before they are taken.
TEST_F(EngineAnswersTest, EnumerationBytesAreRangeCheckedAndTheIsoLevelShifted) {
  static uint8_t level = 0;
  Engine().GetISOVolumeInformation = [](EngineHandle, uint8_t* record) {
    rec::PutU8(record, rec::iso_volume::Shifted(rec::iso_info::Level), level);
    return 0;
  };
  for (const auto& [stored, expected] :
       {std::pair<uint8_t, TISOLevel>{3, ilLevel3}, {4, ilLevelRomeo}, {1, ilLevel1}, {0, ilLevel1}, {9, ilLevel1}}) {
    // No case expects level 2, so a reading that left the old level in place would fail. Stored 3
    // gives ilLevel3, while 0, which would fall below the first level once shifted, and 9 both end
    // at ilLevel1.
    sdk->ISOInfo()->SetLevel(ilLevel2);
    level = stored;
    ASSERT_TRUE(sdk->GetISOVolumeInformation());
    EXPECT_EQ(sdk->ISOInfo()->Level(), expected) << int{stored};
  }
  Engine().GetMediumInformation = [](int32_t, uint8_t* record) {
    // The byte 0xC8, 200, lies beyond the enumerations checked below. Where the tests use an upper
    // bound, they ask just for a value inside the enumeration, not for a particular one.
    std::fill(record, record + rec::medium::Size, 0xC8);
    return 0;
  };
  ASSERT_TRUE(sdk->GetMediumInformation(-1));
  EXPECT_EQ(sdk->MediumInformation().MediumStatus, mtOther);
  EXPECT_EQ(sdk->MediumInformation().MediumTypeCode, mtcUnknown);
  EXPECT_LE(sdk->MediumInformation().ExtendedMediumType, emtHDDVD);
  EXPECT_LE(sdk->MediumInformation().LastSessionStatus, ssCompleteSession);
  Engine().GetUDFVolumeInformation = [](EngineHandle, uint8_t* record) {
    rec::PutText(record, rec::udf_volume::Label, u"Vol", 127);
    rec::PutU8(record, {rec::udf_volume::Version.Offset, 1}, 2);
    rec::PutU8(record, {rec::udf_volume::PartitionType.Offset, 1}, 9);
    // Consecutive values tie each field to its place: the first number, 100, is MVDSAddress, and
    // the fourteenth, 113, is DirCount.
    for (uint32_t i = 0; i < rec::udf_volume::NumberCount; ++i)
      rec::PutU32(record, rec::udf_volume::NumbersOffset + 4 * i, 100 + i);
    return 0;
  };
  ASSERT_TRUE(sdk->GetUDFVolumeInformation());
  const TUDFVolumeInfo& udf = sdk->UDFVolumeInformation();
  EXPECT_EQ(udf.VolumeLabel, u"Vol");
  EXPECT_EQ(udf.Version, uv200);
  EXPECT_EQ(udf.PartitionType, upPhysical);
  EXPECT_EQ(udf.MVDSAddress, 100u);
  EXPECT_EQ(udf.DirCount, 113u);
  Engine().GetBootVolumeInformation = [](EngineHandle, uint8_t* record) {
    // 0x63 is 99 as an enumeration byte and the letter c as text. The record thus holds no zero at
    // all, and the developer ID must end at its field's 24 characters.
    std::fill(record, record + rec::boot_volume::Size, 0x63);
    return 0;
  };
  ASSERT_TRUE(sdk->GetBootVolumeInformation());
  EXPECT_LE(sdk->BootInfo()->PlatformID(), bpMac);
  EXPECT_LE(sdk->BootInfo()->Emulation(), beHDD);
  EXPECT_EQ(sdk->BootInfo()->DeveloperID().size(), 24u);
}

}  // namespace
}  // namespace sdktest
