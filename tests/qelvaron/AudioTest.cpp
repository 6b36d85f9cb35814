/*
 * Checks how the engine turns WAV files into CD audio. The tests build small WAV files from
 * computed samples, so the sector counts and sample values expected on the disc can be worked out
 * by hand. A burn follows a fixed order: start the engine with a drive described in text, create
 * an audio project, add files, prepare, burn, then wait for the recorder to see the job end. Only
 * after that wait are tracks, raw sectors and CD-Text read back. Refused input stops at the
 * prepare step, and play time is measured from the file alone, without a project.
 */
#include "JobRecorder.h"
#include "tests/support/WavFile.h"

namespace qeltest {
namespace {

// A 16-bit PCM WAV file with the given sample rate and channels.
std::string Wav(const std::vector<int16_t>& samples, int rate, int channels) {
  // The samples are interleaved and already count every channel, so the data size is two bytes per
  // sample, with no further factor for channels.
  std::string wav = kes_test::WavHeader(static_cast<uint16_t>(channels), static_cast<uint32_t>(rate),
                                        static_cast<uint32_t>(samples.size() * 2));
  // WAV data is little-endian, so the low byte goes first: -300 is 0xFED4 and is stored as D4 FE.
  for (int16_t sample : samples) wav += {char(sample), char(uint16_t(sample) >> 8)};
  return wav;
}

// The values climb by one and start over after 1000 samples, so neighbours differ and a shifted or
// swapped sample shows. Ramp(700, -300) runs from -300 to 399.
std::vector<int16_t> Ramp(std::size_t count, int16_t start) {
  std::vector<int16_t> samples(count);
  for (std::size_t i = 0; i < count; ++i) samples[i] = static_cast<int16_t>(start + static_cast<int16_t>(i % 1000));
  return samples;
}

class AudioTest : public EngineTest {
 protected:
  // The source must be the path the file was added under, since the record carries nothing else to
  // tell which track is meant. The pause counts sectors, 75 to a second.
  void SetProperty(const fs::path& source, const std::u16string& title, int32_t pause) {
    TreeRecord record(rec::audio_file_property::Size);
    record.Text(rec::audio_file_property::Source, U16(source.string()));
    record.Text(rec::audio_file_property::Title, title);
    record.Text(rec::audio_file_property::Performer, u"Band");
    rec::PutI32(record.Bytes.data(), rec::audio_file_property::Pause, pause);
    ASSERT_EQ(engine.Call<int32_t>("SetAudioFileProperty", record.Data()), 0);
  }

  // Asks twice: the call with a null buffer only yields the length, the second fills a buffer of
  // that size. Cutting at the first NUL gives the same text whether or not the length counts a
  // terminator.
  std::u16string TrackText(int32_t handle, int32_t track, int32_t number) {
    int32_t length = 0;
    engine.Call<int32_t>("GetCDTextTrackTagString", handle, track, number, static_cast<char16_t*>(nullptr), &length);
    std::u16string text(static_cast<std::size_t>(length), u'\0');
    engine.Call<int32_t>("GetCDTextTrackTagString", handle, track, number, text.data(), &length);
    return text.substr(0, text.find(u'\0'));
  }

  JobRecorder recorder;
};

TEST_F(AudioTest, WavFilesBecomeCdDaTracksWithPausesAndCdText) {
  ASSERT_EQ(Start("[Drive F]\nMedium=CD-R\n"), 0);
  recorder.Register(engine);
  std::vector<int16_t> stereo = Ramp(2 * 1000, 5), mono = Ramp(700, -300);
  fs::path one = WriteSource("one.wav", Wav(stereo, 44100, 2)), two = WriteSource("two.wav", Wav(mono, 44100, 1));
  ASSERT_EQ(CreateProject(ptAudio), 0);
  ASSERT_EQ(AddFile(one, u"\\"), 0);
  ASSERT_EQ(AddFile(two, u"\\"), 0);
  SetProperty(one, u"First", 150);
  SetProperty(two, u"Second", 75);
  // Verifying has to be on before the burn, as the verifydone event is expected below.
  ASSERT_EQ(engine.Call<int32_t>("SetVerify", uint8_t{1}), 0);
  ASSERT_EQ(engine.Call<int32_t>("Prepare"), 0);
  ASSERT_EQ(engine.Call<int32_t>("Burn"), 0);
  ASSERT_TRUE(recorder.WaitDone()) << ::testing::PrintToString(recorder.Events);
  EXPECT_NE(std::find(recorder.Events.begin(), recorder.Events.end(), "verifydone:0"), recorder.Events.end())
      << "the tracks were decoded again and matched";

  struct Expected {
    int32_t Start, Size;
  };
  const Expected tracks[] = {{0, 2}, {2 + 75, 2}};  // 1000 and 700 frames fill 2 sectors each; the pause comes first
  for (int32_t track = 1; track <= 2; ++track) {
    std::vector<uint8_t> info(rec::track::Size);
    ASSERT_EQ(engine.Call<int32_t>("GetTrackInformation", int32_t{-1}, track, info.data()), 0);
    EXPECT_EQ(rec::GetI32(info.data(), rec::track::StartLba), tracks[track - 1].Start);
    EXPECT_EQ(rec::GetI32(info.data(), rec::track::TrackSize), tracks[track - 1].Size);
    EXPECT_EQ(rec::GetU8(info.data(), rec::track::Format), 0) << "audio";
  }
  // One audio sector is 2352 bytes: 588 frames of two 16-bit samples.
  std::vector<uint8_t> sector(2352);
  // Sector 77 is the first of the second track: 2 sectors of the first track plus the pause of 75.
  ASSERT_EQ(engine.Call<int32_t>("ReadSectors", int32_t{-1}, int32_t{77}, int32_t{1}, uint8_t{1}, sector.data(),
                                 int32_t{2352}),
            0);
  EXPECT_EQ(static_cast<int16_t>(rec::GetU16(sector.data(), 0)), mono[0]);
  EXPECT_EQ(static_cast<int16_t>(rec::GetU16(sector.data(), 2)), mono[0]) << "mono goes to both channels";
  EXPECT_EQ(static_cast<int16_t>(rec::GetU16(sector.data(), 4)), mono[1]);
  EXPECT_EQ(rec::GetU8(Medium(-1).data(), rec::medium::ExtendedType), 2) << "an audio CD";

  int32_t handle = 0;
  ASSERT_EQ(engine.Call<int32_t>("ReadCDText", int32_t{-1}, &handle), 0);
  EXPECT_EQ(TrackText(handle, 1, 2), u"First");
  EXPECT_EQ(TrackText(handle, 2, 2), u"Second");
  EXPECT_EQ(TrackText(handle, 2, 4), u"Band");
  EXPECT_EQ(engine.Call<int32_t>("CloseCDTextHandle", handle), 0);
}

TEST_F(AudioTest, OtherSampleRatesAreConvertedToTheCdRate) {
  ASSERT_EQ(Start("[Drive F]\nMedium=CD-R\n"), 0);
  recorder.Register(engine);
  std::vector<int16_t> slow(300), fast(2 * 4800, 7);
  // The steps run from 0 to 29000 and repeat, which stays within 16 bits and leaves easy
  // midpoints, such as 500 between 0 and 1000.
  for (std::size_t i = 0; i < slow.size(); ++i) slow[i] = static_cast<int16_t>(1000 * (i % 30));
  ASSERT_EQ(CreateProject(ptAudio), 0);
  ASSERT_EQ(AddFile(WriteSource("slow.wav", Wav(slow, 22050, 1)), u"\\"), 0);
  ASSERT_EQ(AddFile(WriteSource("fast.wav", Wav(fast, 48000, 2)), u"\\"), 0);
  ASSERT_EQ(engine.Call<int32_t>("Prepare"), 0);
  ASSERT_EQ(engine.Call<int32_t>("Burn"), 0);
  ASSERT_TRUE(recorder.WaitDone());

  // 300 frames at 22050 Hz are 600 at 44100 (2 sectors); 4800 at 48000 are 4410 (7.5 sectors).
  const int32_t sizes[] = {2, 8};
  for (int32_t track = 1; track <= 2; ++track) {
    std::vector<uint8_t> info(rec::track::Size);
    ASSERT_EQ(engine.Call<int32_t>("GetTrackInformation", int32_t{-1}, track, info.data()), 0);
    EXPECT_EQ(rec::GetI32(info.data(), rec::track::TrackSize), sizes[track - 1]) << track;
  }
  std::vector<uint8_t> sector(2352);
  ASSERT_EQ(engine.Call<int32_t>("ReadSectors", int32_t{-1}, int32_t{0}, int32_t{1}, uint8_t{1}, sector.data(),
                                 int32_t{2352}),
            0);
  std::vector<int16_t> left;
  // A frame takes 4 bytes, so this stride picks the left channel only.
  for (std::size_t frame = 0; frame < 4; ++frame)
    left.push_back(static_cast<int16_t>(rec::GetU16(sector.data(), 4 * frame)));
  EXPECT_EQ(left, (std::vector<int16_t>{0, 500, 1000, 1500})) << "every second frame lies halfway";
}

TEST_F(AudioTest, AudioTheDiscCannotHoldIsRefused) {
  ASSERT_EQ(Start("[Drive F]\nMedium=CD-R\n"), 0);
  ASSERT_EQ(CreateProject(ptAudio), 0);
  // Adding the file succeeds; the three channels are refused only at Prepare.
  ASSERT_EQ(AddFile(WriteSource("surround.wav", Wav(Ramp(300, 0), 44100, 3)), u"\\"), 0);
  EXPECT_EQ(engine.Call<int32_t>("Prepare"), 15);
  ASSERT_EQ(CreateProject(ptAudio), 0);
  ASSERT_EQ(AddFile(WriteSource("text.wav", "not audio at all"), u"\\"), 0);
  EXPECT_EQ(engine.Call<int32_t>("Prepare"), 15);
}

// Silence in place of sound the file no longer has would be a disc reported as written.
TEST_F(AudioTest, ASoundFileCutShortWhileReadFailsTheBurnAndTheDiscStaysBlank) {
  ASSERT_EQ(Start("[Drive F]\nMedium=CD-R\n"), 0);
  recorder.Register(engine);
  // Twenty seconds of stereo, about 3.5 MB, so that much is still unread when the first progress
  // event arrives.
  fs::path wav = WriteSource("long.wav", Wav(Ramp(2 * 44100 * 20, 0), 44100, 2));
  ASSERT_EQ(CreateProject(ptAudio), 0);
  ASSERT_EQ(AddFile(wav, u"\\"), 0);
  ASSERT_EQ(engine.Call<int32_t>("Prepare"), 0);
  bool cut = false;
  recorder.Hook = [&](const std::string& event) {
    // Keeps the 44-byte header and 44100 frames of 4 bytes, one second out of twenty, while the
    // header still promises them all.
    if (event == "process" && !cut) fs::resize_file(wav, 44 + 4 * 44100);
    cut = cut || event == "process";
  };
  // Burn reports success because the job has merely started; the failure arrives later in the
  // burndone event.
  ASSERT_EQ(engine.Call<int32_t>("Burn"), 0);
  ASSERT_TRUE(recorder.WaitDone());
  // The hook refers to locals of this test, while the recorder outlives them.
  recorder.Hook = nullptr;
  EXPECT_TRUE(cut);
  const std::string told =
      "burndone:Read or write error: " + wav.string() + ": the file changed its size while it was read";
  EXPECT_NE(std::find(recorder.Events.begin(), recorder.Events.end(), told), recorder.Events.end())
      << ::testing::PrintToString(recorder.Events);
  std::vector<uint8_t> medium(rec::medium::Size);
  ASSERT_EQ(engine.Call<int32_t>("GetMediumInformation", int32_t{-1}, medium.data()), 0);
  EXPECT_EQ(rec::GetU8(medium.data(), rec::medium::Status), 0) << "blank";
}

TEST_F(AudioTest, PlayTimeIsMeasured) {
  ASSERT_EQ(Start(kOneWriter), 0);
  // 132300 samples are 66150 stereo frames, exactly 1.5 seconds at 44100 Hz.
  fs::path wav = WriteSource("long.wav", Wav(std::vector<int16_t>(2 * 44100 * 3 / 2), 44100, 2));
  double seconds = 0;
  ASSERT_EQ(engine.Call<int32_t>("GetPrecisePlayTime", U16(wav.string()).c_str(), &seconds), 0);
  EXPECT_DOUBLE_EQ(seconds, 1.5);
  int32_t whole = 0;
  ASSERT_EQ(engine.Call<int32_t>("GetPlayTime", U16(wav.string()).c_str(), &whole), 0);
  // The half second is dropped; rounding would give 2.
  EXPECT_EQ(whole, 1);
}

}  // namespace
}  // namespace qeltest
