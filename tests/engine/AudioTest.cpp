// Audio files and tracks, CD-Text read back from a written audio CD, and the
// MPEG and tag-handle rules.
#include <gtest/gtest.h>

#include "engine/EngineRecords.h"
#include "tests/engine/SdkFixture.h"
#include "tests/support/WavFile.h"

namespace sdktest {
namespace {

namespace rec = engine_records;

using kes_test::CdWav;

// Puts audio files into a project, burns them to a CD-R and reads their CD-Text back, then checks
// playback, MPEG indexes, tag handles and play times. The set-up replaces the drives with a single
// drive F after the base set-up and before a test activates, because the engine takes its drives
// at initialisation. Where the engine refuses a function, a test puts its own function in the
// Engine table, and calls to that replacement do not appear in the journal.
class AudioTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    UseDrives("[Drive F]\nMedium=CD-R\n");
  }
};

TEST_F(AudioTest, AudioCdTracksCarryTheirCdTextBackToTheTags) {
  ActivateOnFirstDrive(ptAudio);
  const char* titles[] = {"One", "Two", "Three"};
  for (const char* title : titles) {
    fs::path source = WriteSource(std::string(title) + ".wav", CdWav(44100));
    ASSERT_TRUE(sdk->AddFile(U16(source), u"\\", u"", false, spDontSavePath));
    ASSERT_TRUE(
        sdk->SetAudioFileProperty(U16(source), Utf8ToString(title), u"Band", u"", u"", u"", u"", u"", 150, {0, 10}));
    // The file holds 44100 samples per channel at the CD rate of 44100 a second, hence exactly one
    // second.
    EXPECT_EQ(sdk->GetPlayTime(U16(source)), 1);
    EXPECT_DOUBLE_EQ(sdk->GetPrecisePlayTime(U16(source)), 1.0);
  }
  // LastRecord keeps the latest call, so this is the record of the third file; its index count of
  // 2 comes from the list {0, 10}.
  std::vector<uint8_t> property = LastRecord("SetAudioFileProperty");
  ASSERT_EQ(property.size(), rec::audio_file_property::Size);
  EXPECT_EQ(rec::GetI32(property.data(), rec::audio_file_property::Pause), 150);
  EXPECT_EQ(rec::GetI32(property.data(), rec::audio_file_property::IndexCount), 2);
  ASSERT_EQ(BurnProject(), u"");

  ASSERT_TRUE(sdk->GetCDTextTags(-1)) << sdk->LastError();
  ASSERT_EQ(sdk->CDTextTagCount(), 4) << "the disc and three tracks";
  // Entry 0 is the disc, so tracks count from 1 while the titles array counts from 0.
  for (int32_t track = 1; track <= 3; ++track) {
    EXPECT_EQ(sdk->CDTextTags(track).Title, Utf8ToString(titles[track - 1]));
    EXPECT_EQ(sdk->CDTextTags(track).Performer, u"Band");
  }
  // All four entries come from one handle, which must be closed exactly once.
  EXPECT_EQ(LinesOf("CloseCDTextHandle").size(), 1u);
  // A play time of 0 does not tell a missing file from an empty one, so callers need LastError as
  // well.
  EXPECT_EQ(sdk->GetPlayTime(u"/no/such.wav"), 0);
  EXPECT_NE(sdk->LastError(), 0);
}

TEST_F(AudioTest, PlayingStopsWhatPlaysFirstAndStoppingIdleCallsNothing) {
  ActivateOnFirstDrive(ptAudio);
  ClearJournal();
  EXPECT_TRUE(sdk->AudioFileStop());
  EXPECT_TRUE(Journal().empty());
  EXPECT_FALSE(sdk->PlayAudioFile(u"a.wav")) << "this engine plays nothing";
  EXPECT_FALSE(sdk->AudioPlaying());
  Engine().PlayAudioFile = [](EngineText) { return 0; };
  ASSERT_TRUE(sdk->PlayAudioFile(u"a.wav"));
  ClearJournal();
  // The file a.wav still counts as playing, so the component must send a stop before it starts
  // b.wav.
  ASSERT_TRUE(sdk->PlayAudioFile(u"b.wav"));
  EXPECT_EQ(JournalNames(), std::vector<std::string>{"AudioFileStop"}) << "the replaced export is not journalled";
  EXPECT_TRUE(sdk->AudioPlaying());
  sdk->SetActive(false);
  EXPECT_FALSE(sdk->AudioPlaying()) << "deactivation stops the playing file";
}

TEST_F(AudioTest, MpegIndexesAndTagHandles) {
  ActivateOnFirstDrive(ptAudio);
  ASSERT_EQ(sdk->MpegCount(), 0);
  ClearJournal();
  // With a count of 0 even index 0 is out of range, and the component answers 4 without asking the
  // engine to erase.
  EXPECT_FALSE(sdk->RemoveMpeg(0));
  EXPECT_EQ(sdk->LastError(), 4);
  EXPECT_TRUE(LinesOf("EraseMpegByIndex").empty());
  EXPECT_FALSE(sdk->GrabAudioTrack(1, 128, 64, 320, U16(root / "t.mp3"), btConstant, etMP3, teCDText));
  EXPECT_TRUE(LinesOf("TagsFromNetworkDialog").empty());
  EXPECT_TRUE(LinesOf("CloseNetworkTagsHandle").empty());
  std::vector<uint8_t> grab = LastRecord("GrabAudioTrack");
  ASSERT_EQ(grab.size(), rec::grab::Size);
  // CD-Text needs no network tags, so no dialog opens and the record carries -1 in place of a
  // handle.
  EXPECT_EQ(rec::GetI32(grab.data(), rec::grab::TagHandle), -1);
  EXPECT_EQ(grab[rec::grab::TagExtraction.Offset], teCDText);
  sdk->GrabAudioTrack(1, 128, 64, 320, U16(root / "t.mp3"), btConstant, etMP3, teNetwork);
  EXPECT_EQ(LinesOf("TagsFromNetworkDialog").size(), 1u);
  EXPECT_TRUE(LinesOf("CloseNetworkTagsHandle").empty()) << "the refused dialog gave no handle";
  fs::create_directories(root / "dvd" / "VIDEO_TS");
  EXPECT_FALSE(sdk->IsValidVideoTSFolder(U16(root / "dvd")));
  WriteSource("VIDEO_TS/VIDEO_TS.IFO", "ifo");
  EXPECT_TRUE(sdk->IsValidVideoTSFolder(U16(root / "src" / "VIDEO_TS")));
  EXPECT_FALSE(sdk->GetCDDBTags(-1));
  EXPECT_EQ(sdk->GetMediumFreedbId(-1), u"");
  // The replacement fills in a value and still answers with an error code. The component passes on
  // both, 12 as the result and 4 as LastError.
  Engine().GetPlayTime = [](EngineText, int32_t* seconds) {
    *seconds = 12;
    return 4;
  };
  EXPECT_EQ(sdk->GetPlayTime(u"x.wav"), 12) << "an engine answer of 4 is not an exception";
  EXPECT_EQ(sdk->LastError(), 4);
}

}  // namespace
}  // namespace sdktest
