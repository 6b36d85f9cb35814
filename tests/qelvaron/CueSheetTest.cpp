// BIN images with their cue sheets: written beside the BIN, read by another
// program (bchunk), and read back by the image device as the disc's tracks;
// images of several files, gaps and byte orders burnt as their sheets say.
#include <sys/stat.h>

#include "BurnFixture.h"
#include "tests/support/WavFile.h"

namespace qeltest {
namespace {

constexpr int32_t kAudioCd = 0;
// The data types of a Mode 1 sector a BIN holds whole: sync and header, user data, error codes.
constexpr int32_t kWholeMode1Sector = 1 << 0 | 1 << 2 | 1 << 3;

struct TrackInfo {
  int32_t Start, Size, Format;
  bool operator==(const TrackInfo&) const = default;
};

void PrintTo(const TrackInfo& track, std::ostream* out) {
  *out << "{" << track.Start << ", " << track.Size << ", " << track.Format << "}";
}

// A 16-bit stereo PCM WAV file at CD rate: its samples are the CD-DA bytes.
std::string CdDaWav(const std::string& samples) {
  return kes_test::WavHeader(2, 44100, static_cast<uint32_t>(samples.size())) + samples;
}

// A generated image: its files, the sheet naming them, and the disc the sheet
// describes, piece by piece.
struct ImageCase {
  const char* Name;
  std::vector<std::pair<std::string, std::string>> Files;  // path under src/, bytes
  std::string Sheet, SheetPath, ImagePath;                 // under src/; the image is what the program is given
  struct Piece {
    int File;  // in Files; -1 for silence
    std::size_t FromSector, Sectors;
    bool Swapped;  // MOTOROLA: the file's audio samples high byte first
  };
  std::vector<Piece> Disc;
  std::vector<TrackInfo> Tracks;
};

// The disc's bytes as the case's pieces give them; a file's last sector it holds in part ends in zeros.
std::string DiscOf(const ImageCase& image) {
  std::string disc;
  for (const ImageCase::Piece& piece : image.Disc) {
    std::string bytes(piece.Sectors * 2352, '\0');
    if (piece.File >= 0) {
      const std::string& file = image.Files[static_cast<std::size_t>(piece.File)].second;
      std::string part = file.substr(std::min(file.size(), piece.FromSector * 2352), bytes.size());
      std::copy(part.begin(), part.end(), bytes.begin());
      if (piece.Swapped)
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
    }
    disc += bytes;
  }
  return disc;
}

std::vector<ImageCase> ImageCases() {
  const std::string data = RandomBytes(2352 * 40, 71), two = RandomBytes(2352 * 30, 72),
                    three = RandomBytes(2352 * 25, 73), live = RandomBytes(2352 * 30 - 1000, 74);
  return {
      // One file per track, in a folder of their own, named with spaces and in other letters.
      {"several files",
       {{"game/Game (Track 1).bin", data}, {"game/Game (Track 2).bin", two}, {"game/tracks/Game (Track 3).bin", three}},
       "FILE \"Game (Track 1).bin\" BINARY\r\n  TRACK 01 MODE1/2352\r\n    INDEX 01 00:00:00\r\n"
       "FILE \"GAME (TRACK 2).BIN\" BINARY\r\n  TRACK 02 AUDIO\r\n    INDEX 00 00:00:00\r\n    INDEX 01 00:00:10\r\n"
       "FILE \"tracks/Game (Track 3).bin\" BINARY\r\n  TRACK 03 AUDIO\r\n    INDEX 00 00:00:00\r\n"
       "    INDEX 01 00:00:10\r\n",
       "game/Game.cue",
       "game/Game.cue",
       {{0, 0, 40, false}, {1, 0, 30, false}, {2, 0, 25, false}},
       {{0, 40, 1}, {50, 20, 0}, {80, 15, 0}}},
      // Beside its first BIN: made silence after the first track and before the second, tracks numbered
      // from 3, samples high byte first, a name unquoted, one in UTF-8, and a last sector held in part.
      {"gaps",
       {{"live.bin", live}, {"caf\xc3\xa9.bin", two.substr(0, 2352 * 20)}},
       "FILE live.bin MOTOROLA\n  TRACK 03 AUDIO\n    INDEX 01 00:00:00\n    POSTGAP 00:00:05\n"
       "FILE \"caf\xc3\xa9.bin\" BINARY\n  TRACK 04 AUDIO\n    PREGAP 00:00:20\n    INDEX 01 00:00:00\n",
       "live.cue",
       "live.bin",
       {{0, 0, 30, true}, {-1, 0, 25, false}, {1, 0, 20, false}},
       {{0, 35, 0}, {55, 20, 0}}},
      // A backslash is a byte of a name: a file named with it, in other letters, is taken before one
      // named as the part after it.
      {"a backslash",
       {{"sub\\Track.bin", two.substr(0, 2352 * 20)}, {"track.bin", three.substr(0, 2352 * 20)}},
       "FILE \"SUB\\TRACK.BIN\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n",
       "disc.cue",
       "disc.cue",
       {{0, 0, 20, false}},
       {{0, 20, 0}}},
  };
}

class CueSheetTest : public BurnFixture {
 protected:
  std::vector<TrackInfo> Tracks(int32_t device) {
    std::vector<TrackInfo> tracks;
    int32_t last = rec::GetI32(Medium(device).data(), rec::medium::LastTrack);
    for (int32_t number = 1; number <= last; ++number) {
      std::vector<uint8_t> info(rec::track::Size);
      EXPECT_EQ(engine.Call<int32_t>("GetTrackInformation", device, number, info.data()), 0);
      tracks.push_back({rec::GetI32(info.data(), rec::track::StartLba), rec::GetI32(info.data(), rec::track::TrackSize),
                        rec::GetU8(info.data(), rec::track::Format)});
    }
    return tracks;
  }

  // Burns an audio CD of two tracks with these samples, titled "First" and
  // "Second", on drive F.
  void BurnTwoTracks(const std::string& one, const std::string& two) {
    recorder.Register(engine);
    ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'F'), 0);
    ASSERT_EQ(CreateProject(kAudioCd), 0);
    fs::path first = WriteSource("one.wav", CdDaWav(one)), second = WriteSource("two.wav", CdDaWav(two));
    ASSERT_EQ(AddFile(first, u"\\"), 0);
    ASSERT_EQ(AddFile(second, u"\\"), 0);
    SetTitle(first, u"First");
    SetTitle(second, u"Second");
    ASSERT_EQ(BurnProject(), "");
  }

  void SetTitle(const fs::path& source, const std::u16string& title) {
    TreeRecord record(rec::audio_file_property::Size);
    record.Text(rec::audio_file_property::Source, U16(source.string()));
    record.Text(rec::audio_file_property::Title, title);
    rec::PutI32(record.Bytes.data(), rec::audio_file_property::Pause, 150);
    ASSERT_EQ(engine.Call<int32_t>("SetAudioFileProperty", record.Data()), 0);
  }

  // Burns the BIN's tracks as raw tracks, as the program does: a gap before
  // a track is its index 0, the track its index 1, each read in turn from the BIN
  // (Mode 1 sectors whole, as a BIN holds them).
  void BurnRaw(const fs::path& bin, const std::vector<TrackInfo>& tracks) {
    std::vector<uint8_t> layout;
    int64_t offset = 0;
    int32_t end = 0;
    auto row = [&](int32_t number, int32_t index, int32_t format, int32_t start, int32_t length) {
      std::vector<uint8_t> bytes(rec::raw_track::Size, 0);
      rec::PutI32(bytes.data(), rec::raw_track::Number, number);
      rec::PutI32(bytes.data(), rec::raw_track::Index, index);
      rec::PutI32(bytes.data(), rec::raw_track::Format, format);
      rec::PutI32(bytes.data(), rec::raw_track::DataTypeMask, format == 1 ? kWholeMode1Sector : 0);
      rec::PutI32(bytes.data(), rec::raw_track::StartAddress, start);
      rec::PutI32(bytes.data(), rec::raw_track::Length, length);
      rec::PutI64(bytes.data(), rec::raw_track::Offset, offset);
      layout.insert(layout.end(), bytes.begin(), bytes.end());
      offset += int64_t{length} * 2352;
    };
    for (std::size_t i = 0; i < tracks.size(); ++i) {
      auto number = static_cast<int32_t>(i + 1);
      if (tracks[i].Start > end) row(number, 0, tracks[i].Format, end, tracks[i].Start - end);
      row(number, 1, tracks[i].Format, tracks[i].Start, tracks[i].Size);
      end = tracks[i].Start + tracks[i].Size;
    }
    ASSERT_EQ(CreateProject(ptRaw), 0);
    ASSERT_EQ(AddFile(bin, u""), 0);
    ASSERT_EQ(engine.Call<int32_t>("SetRAWStructure", static_cast<const uint8_t*>(layout.data()),
                                   static_cast<int32_t>(layout.size() / rec::raw_track::Size)),
              0);
    ASSERT_EQ(BurnProject(), "");
  }
};

TEST_F(CueSheetTest, ABinOfATwoTrackAudioCdBurnsBackToTheSameTracks) {
  ASSERT_EQ(Start("[Drive F]\nMedium=CD-R\n[Drive G]\nMedium=CD-R\n", true), 0);
  const std::string one = RandomBytes(2352 * 30, 51), two = RandomBytes(2352 * 20, 52);
  BurnTwoTracks(one, two);
  const std::vector<TrackInfo> source = Tracks(-1);
  ASSERT_EQ(source.size(), 2u);
  ASSERT_GT(source[1].Start, source[0].Start + source[0].Size) << "the second track has its pause before it";

  fs::path bin = root / "disc.bin";
  ASSERT_EQ(engine.Call<int32_t>("SetReadDevice", u'F'), 0);
  ASSERT_EQ(CreateImage(bin, 2), "");
  std::string cue = ReadAll(root / "disc.cue");
  for (const char* line : {"FILE \"disc.bin\" BINARY\n", "  TRACK 01 AUDIO\n    TITLE \"First\"\n",
                           "  TRACK 02 AUDIO\n    TITLE \"Second\"\n    INDEX 00 00:00:30\n    INDEX 01 00:02:30\n"})
    EXPECT_NE(cue.find(line), std::string::npos) << line << cue;

  // Another program splits the BIN at the cue sheet's tracks.
  CommandOutput("cd '" + root.string() + "' && bchunk disc.bin disc.cue split");
  EXPECT_TRUE(ReadAll(root / "split01.cdr").substr(0, one.size()) == one);
  EXPECT_TRUE(ReadAll(root / "split02.cdr").substr(0, two.size()) == two);

  ASSERT_EQ(engine.Call<int32_t>("SetImageFilePath", U16(bin.string()).c_str()), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetReadDevice", u'Z'), 0);
  EXPECT_EQ(Tracks(-2), source) << "the image device shows the BIN's tracks";
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'G'), 0);
  BurnRaw(bin, Tracks(-2));
  EXPECT_EQ(Tracks(-1), source) << "burnt back track for track";
}

// A copy of an audio CD keeps its tracks (with the pause before the second)
// and CD-Text: onto another CD-R, and onto the image device, whose BIN gets
// its cue sheet beside it so that another program splits it into the tracks.
TEST_F(CueSheetTest, ACopyOfAnAudioCdKeepsItsTracks) {
  const fs::path bin = root / "copy.bin";
  ASSERT_EQ(Start("[Drive F]\nMedium=CD-R\n[Drive G]\nMedium=CD-R\n", true), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetImageFilePath", U16(bin.string()).c_str()), 0);
  const std::string one = RandomBytes(2352 * 30, 61), two = RandomBytes(2352 * 20, 62);
  BurnTwoTracks(one, two);
  const std::vector<TrackInfo> source = Tracks(-1);
  ASSERT_EQ(source.size(), 2u);
  ASSERT_EQ(engine.Call<int32_t>("SetReadDevice", u'F'), 0);
  for (char16_t target : {u'G', u'Z'}) {
    SCOPED_TRACE(static_cast<char>(target));
    ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", target), 0);
    EXPECT_EQ(CopyDisk(), "");
    EXPECT_EQ(Tracks(-1), source) << "track for track";
    int32_t handle = 0;
    ASSERT_EQ(engine.Call<int32_t>("ReadCDText", int32_t{-1}, &handle), 0);
    int32_t length = 64;
    std::u16string title(64, u'\0');
    EXPECT_EQ(engine.Call<int32_t>("GetCDTextTrackTagString", handle, int32_t{2}, int32_t{2}, title.data(), &length),
              0);
    EXPECT_EQ(title.substr(0, title.find(u'\0')), u"Second");
    engine.Call<int32_t>("CloseCDTextHandle", handle);
  }
  CommandOutput("cd '" + root.string() + "' && bchunk copy.bin copy.cue split");
  EXPECT_TRUE(ReadAll(root / "split01.cdr").substr(0, one.size()) == one);
  EXPECT_TRUE(ReadAll(root / "split02.cdr").substr(0, two.size()) == two);
}

// A BIN with its cue sheet is a CD, and every index of its tracks is reported.
TEST_F(CueSheetTest, TheImageDeviceShowsABinAsACdWithEveryIndexOfItsTracks) {
  ASSERT_EQ(Start(kOneWriter, true), 0);
  fs::path bin = WriteSource("live.bin", std::string(2352 * 100, '\0'));
  std::ofstream(root / "src" / "live.cue", std::ios::binary)
      << "FILE \"live.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n    INDEX 02 00:00:20\n"
         "    INDEX 03 00:00:35\n  TRACK 02 AUDIO\n    INDEX 00 00:00:50\n    INDEX 01 00:00:60\n";
  ASSERT_EQ(engine.Call<int32_t>("SetImageFilePath", U16(bin.string()).c_str()), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetReadDevice", u'Z'), 0);
  EXPECT_EQ(rec::GetText(Medium(-2).data(), rec::medium::MediumType), u"CD-ROM");
  struct Case {
    int32_t Track;
    std::vector<int32_t> Indexes;
  };
  for (const Case& c : {Case{1, {0, 20, 35}}, Case{2, {60}}}) {
    std::vector<int32_t> indexes(10);
    int32_t count = 10;
    ASSERT_EQ(engine.Call<int32_t>("GetTrackIndexes", int32_t{-2}, c.Track, indexes.data(), &count), 0);
    indexes.resize(static_cast<std::size_t>(count));
    EXPECT_EQ(indexes, c.Indexes) << "track " << c.Track;
  }
  int32_t room = 2, two[2] = {};
  ASSERT_EQ(engine.Call<int32_t>("GetTrackIndexes", int32_t{-2}, int32_t{1}, two, &room), 0);
  EXPECT_EQ(room, 2) << "as many as the caller has room for";
}

// Real images carry one BIN per track, silence their BIN does not hold, and tracks numbered from above
// 1: the image device shows the disc the sheet describes, and the burn writes it sector for sector.
TEST_F(CueSheetTest, ImagesOfSeveralFilesAndGapsBurnAsTheirSheetsSay) {
  ASSERT_EQ(Start("[Drive G]\nMedium=CD-R\n[Drive H]\nMedium=CD-R\n[Drive I]\nMedium=CD-R\n", true), 0);
  recorder.Register(engine);
  char16_t writer = u'G';
  for (const ImageCase& image : ImageCases()) {
    SCOPED_TRACE(image.Name);
    for (const auto& [path, bytes] : image.Files) WriteSource(path, bytes);
    WriteSource(image.SheetPath, image.Sheet);
    const fs::path source = root / "src" / image.ImagePath;
    ASSERT_EQ(engine.Call<int32_t>("SetImageFilePath", U16(source.string()).c_str()), 0);
    ASSERT_EQ(engine.Call<int32_t>("SetReadDevice", u'Z'), 0);
    ASSERT_EQ(Tracks(-2), image.Tracks) << Utf8(Text(15));
    // Read as the image file, its sectors would be other bytes: they are read only by burning the tracks.
    std::vector<uint8_t> sector(2352);
    EXPECT_EQ(engine.Call<int32_t>("ReadSectors", int32_t{-2}, int32_t{0}, int32_t{1}, uint8_t{1}, sector.data(),
                                   int32_t{2352}),
              15);
    EXPECT_EQ(engine.Call<int32_t>("SaveTrackToFile", int32_t{-2}, uint16_t{1}, U16((root / "t.bin").string()).c_str(),
                                   int32_t{2}),
              15);
    EXPECT_NE(Utf8(Text(15)).find("only burning its tracks reads them"), std::string::npos) << Utf8(Text(15));

    ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", writer), 0);
    BurnRaw(source, Tracks(-2));
    EXPECT_EQ(Tracks(-1), image.Tracks) << "burnt track for track";

    const fs::path bin = root / "burnt.bin", expected = root / "expected.bin";
    ASSERT_EQ(engine.Call<int32_t>("SetReadDevice", writer++), 0);
    ASSERT_EQ(CreateImage(bin, 2), "");
    const std::string disc = DiscOf(image);
    std::ofstream(expected, std::ios::binary) << disc;
    EXPECT_EQ(CommandOutput("cmp '" + bin.string() + "' '" + expected.string() + "' && echo same"), "same\n");
    // Another program splits the burnt disc's image at its tracks: each audio track starts with its own sectors.
    CommandOutput("cd '" + root.string() + "' && rm -f split* && bchunk burnt.bin burnt.cue split");
    for (std::size_t i = 0; i < image.Tracks.size(); ++i) {
      const TrackInfo& track = image.Tracks[i];
      if (track.Format != 0) continue;  // data tracks are checked whole above
      const std::string name = "split0" + std::to_string(i + 1) + ".cdr";
      const std::string own = disc.substr(static_cast<std::size_t>(track.Start) * 2352, 2352 * 5);
      EXPECT_TRUE(ReadAll(root / name).substr(0, own.size()) == own) << name;
    }
  }
}

// Cue sheets other programs write for a BIN are read in their common
// single-file forms; one that does not fit its BIN is refused naming the line.
TEST_F(CueSheetTest, ForeignCueSheetsAreReadAndOnesThatDoNotFitAreRefused) {
  ASSERT_EQ(Start(kOneWriter, true), 0);
  fs::path bin = WriteSource("game.bin", std::string(2352 * 100, '\0'));
  WriteSource("cut.bin", std::string(2352 * 10 + 100, '\0'));
  ASSERT_EQ(engine.Call<int32_t>("SetImageFilePath", U16(bin.string()).c_str()), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetReadDevice", u'Z'), 0);
  const std::string tracks =
      "  TRACK 01 MODE1/2352\r\n    INDEX 01 00:00:00\r\n  TRACK 02 AUDIO\r\n    FLAGS DCP\r\n"
      "    INDEX 00 00:00:40\r\n    INDEX 01 00:00:42\r\n";
  std::ofstream(root / "src" / "game.cue", std::ios::binary) << "REM GENRE Game\r\nFILE \"GAME.BIN\" BINARY\r\n"
                                                             << tracks;
  EXPECT_EQ(Tracks(-2), (std::vector<TrackInfo>{{0, 40, 1}, {42, 58, 0}}));

  struct Case {
    std::string Sheet;
    const char* Fault;
  };
  const Case cases[] = {
      {"FILE \"other.bin\" BINARY\n" + tracks, "line 1: FILE names \"other.bin\", not game.bin"},
      {"FILE \"game.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:01:40\n",
       "line 3: INDEX 00:01:40 lies past the BIN's end"},
      {"FILE \"game.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\nFILE \"gone.bin\" BINARY\n",
       "line 4: FILE \"gone.bin\" is no file beside the cue sheet"},
      {"FILE \"game.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\nFILE \"..\" BINARY\n",
       "line 4: FILE \"..\" is no file beside the cue sheet"},
      {"FILE \"game.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n    PREGAP 00:02:00\n",
       "line 4: PREGAP must come before the track's INDEX lines"},
      {"FILE \"game.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\nFILE \"cut.bin\" BINARY\n"
       "  TRACK 02 MODE1/2352\n    INDEX 01 00:00:00\n",
       "FILE \"cut.bin\" ends inside a sector of a data track"},
      {"FILE \"game.bin\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n",
       "line 1: FILE must name a file of raw sectors as BINARY or MOTOROLA"},
      {"FILE \"game.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n    POSTGAP 60:00:00\n  TRACK 02 AUDIO\n"
       "    PREGAP 40:00:01\n    INDEX 01 00:00:50\n",
       "line 6: PREGAP and POSTGAP ask for more silence than a CD holds"},
      {"FILE \"game.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n  TRACK 03 AUDIO\n",
       "line 4: tracks must be numbered in order, one after another"},
      {"FILE \"game.bin\" BINARY\n  TRACK 01 MODE1/2048\n", "line 2: mode MODE1/2048 is not one of"},
      {"FILE \"game.bin\" BINARY\n  TRACK 01 AUDIO\n", "track 1 has no INDEX 01"},
      {"FILE \"game.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 02 00:00:10\n",
       "line 3: INDEX 02 does not follow INDEX 01"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Fault);
    std::ofstream(root / "src" / "game.cue", std::ios::binary) << test.Sheet;
    std::vector<uint8_t> record(rec::medium::Size);
    EXPECT_EQ(engine.Call<int32_t>("GetMediumInformation", int32_t{-2}, record.data()), 15);
    EXPECT_NE(Utf8(Text(15)).find("the cue sheet does not fit its BIN image, " + std::string(test.Fault)),
              std::string::npos)
        << Utf8(Text(15));
  }

  // A pipe put in the sheet's place is refused and named, and holds nothing.
  const fs::path sheet = root / "src" / "game.cue";
  fs::remove(sheet);
  ASSERT_EQ(mkfifo(sheet.c_str(), 0600), 0);
  std::vector<uint8_t> record(rec::medium::Size);
  EXPECT_EQ(engine.Call<int32_t>("GetMediumInformation", int32_t{-2}, record.data()), 15);
  EXPECT_EQ(Utf8(Text(15)), "The file has an invalid format: " + sheet.string() + ": not a regular file");
}

// Track and index numbers and positions are plain decimal numbers; index numbers come once per
// track and in order: otherwise a track would start after its own later index or overlap the
// track before it.
TEST_F(CueSheetTest, NumbersThatAreNotNumbersOrIndexesOutOfOrderAreRefusedNamingTheLine) {
  ASSERT_EQ(Start(kOneWriter, true), 0);
  fs::path bin = WriteSource("live.bin", std::string(2352 * 100, '\0'));
  ASSERT_EQ(engine.Call<int32_t>("SetImageFilePath", U16(bin.string()).c_str()), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetReadDevice", u'Z'), 0);
  const std::string head = "FILE \"live.bin\" BINARY\n  TRACK 01 AUDIO\n";
  struct Case {
    std::string Sheet;
    const char* Fault;
  };
  const Case cases[] = {
      {head + "    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n    INDEX 01 00:00:40\n    INDEX 00 00:00:60\n",
       "line 6: INDEX 00 must come once, before the track's INDEX 01"},
      {head + "    INDEX 00 00:00:00\n    INDEX 00 00:00:05\n    INDEX 01 00:00:10\n",
       "line 4: INDEX 00 must come once, before the track's INDEX 01"},
      {head + "    INDEX 01 00:00:00\n    INDEX 02 00:00:10\n    INDEX 01 00:00:30\n",
       "line 5: INDEX 01 comes twice in one track"},
      {head + "    INDEX XX 00:00:00\n", "line 3: INDEX XX is not an index number from 00 to 99"},
      {head + "    INDEX 1x 00:00:00\n", "line 3: INDEX 1x is not an index number from 00 to 99"},
      {head + "    INDEX -1 00:00:00\n", "line 3: INDEX -1 is not an index number from 00 to 99"},
      {head + "    INDEX 001 00:00:00\n", "line 3: INDEX 001 is not an index number from 00 to 99"},
      {head + "    INDEX 01 00:+1:00\n", "line 3: INDEX must follow TRACK and give mm:ss:ff"},
      {head + "    INDEX 01 -0:00:00\n", "line 3: INDEX must follow TRACK and give mm:ss:ff"},
      {"FILE \"live.bin\" BINARY\n  TRACK 1X AUDIO\n    INDEX 01 00:00:00\n",
       "line 2: TRACK 1X is not a track number from 01 to 99"},
      {"FILE \"live.bin\" BINARY\n  TRACK 4294967297 AUDIO\n    INDEX 01 00:00:00\n",
       "line 2: TRACK 4294967297 is not a track number from 01 to 99"},
      {head + "    INDEX 01 00:00:00\n  TRACK +2 AUDIO\n    INDEX 01 00:00:40\n",
       "line 4: TRACK +2 is not a track number from 01 to 99"},
      {head + "    INDEX 01 00:00:00\n  TRACK 02abc AUDIO\n    INDEX 01 00:00:40\n",
       "line 4: TRACK 02abc is not a track number from 01 to 99"},
      {head + "    INDEX 01 00:00:00\n    INDEX 02 00:00:40\n  TRACK 02 AUDIO\n    INDEX 00 00:00:40\n"
              "    INDEX 01 00:00:50\n",
       "line 6: INDEX 00:00:40 starts a track on the last index of the track above"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Sheet);
    std::ofstream(root / "src" / "live.cue", std::ios::binary | std::ios::trunc) << test.Sheet;
    std::vector<uint8_t> record(rec::medium::Size);
    EXPECT_EQ(engine.Call<int32_t>("GetMediumInformation", int32_t{-2}, record.data()), 15);
    EXPECT_NE(Utf8(Text(15)).find("the cue sheet does not fit its BIN image, " + std::string(test.Fault)),
              std::string::npos)
        << Utf8(Text(15));
  }
  std::ofstream(root / "src" / "live.cue", std::ios::binary | std::ios::trunc)
      << head << "    INDEX 1 00:00:00\n    INDEX 2 00:00:20\n  TRACK 2 AUDIO\n    INDEX 0 00:00:40\n"
      << "    INDEX 1 00:00:50\n";
  EXPECT_EQ(Tracks(-2), (std::vector<TrackInfo>{{0, 40, 0}, {50, 50, 0}})) << "numbers of one digit are read";
}

}  // namespace
}  // namespace qeltest
