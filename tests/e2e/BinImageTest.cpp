// BIN images: the raw track rows read from the engine's image device, each row's data taken
// from its own place in the file, and the private folder of temporary files.
#include <sys/stat.h>

#include <fstream>
#include <random>
#include <sstream>

#include "JobFixture.h"
#include "OutsideReaders.h"
#include "app/BurnProgress.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/win/MessageLoop.h"

namespace e2e {
namespace {

constexpr int kRaw = 2352;
constexpr const char* kBlankCd = "[Drive E]\nProfile=writer\nMedium=CD-R\n";

std::string RowText(const TRawTrackRow& row) {
  std::string text;
  for (const String& column : RawTrackRowTexts(row)) text += (text.empty() ? "" : "|") + Utf8(column);
  return text;
}

std::vector<std::string> RowTexts(const std::vector<TRawTrackRow>& rows) {
  std::vector<std::string> texts;
  for (const TRawTrackRow& row : rows) texts.push_back(RowText(row));
  return texts;
}

TEST(RawTrackRows, EachRowStartsWhereAllEarlierRowsEnd) {
  struct Case {
    const char* Name;
    std::vector<TImageTrack> Tracks;
    int64_t FileSize;
    std::vector<std::string> Rows;
  } cases[] = {
      {"a Mode 1 file", {{0, 300, rtfMode1}}, 300 * 2048, {"1|1|Mode 1|----X--|-------|0|300|0"}},
      {"an audio track with its pregap",
       {{0, 1000, rtfAudio}},
       1150 * kRaw,
       {"1|0|Audio|----X--|-------|-150|150|0", "1|1|Audio|----X--|-------|0|1000|352800"}},
      {"a pregap and two tracks",
       {{0, 100, rtfAudio}, {100, 200, rtfAudio}},
       450 * kRaw,
       {"1|0|Audio|----X--|-------|-150|150|0", "1|1|Audio|----X--|-------|0|100|352800",
        "2|1|Audio|----X--|-------|100|200|588000"}},
      {"a gap between two tracks",
       {{0, 100, rtfMode2Form1}, {175, 50, rtfMode2Form1}},
       150 * kRaw,
       {"1|1|Mode 2 Form 1|----X--|-------|0|100|0", "2|0|Mode 2 Form 1|----X--|-------|100|75|235200",
        "2|1|Mode 2 Form 1|----X--|-------|175|50|411600"}},
      {"pauses between tracks lie in the file, so it holds no lead-in",
       {{0, 40, rtfAudio}, {190, 60, rtfAudio}, {400, 80, rtfAudio}},
       480 * kRaw,
       {"1|1|Audio|----X--|-------|0|40|0", "2|0|Audio|----X--|-------|40|150|94080",
        "2|1|Audio|----X--|-------|190|60|446880", "3|0|Audio|----X--|-------|250|150|588000",
        "3|1|Audio|----X--|-------|400|80|940800"}},
      {"a Mode 1 track of 2352-byte sectors is read whole",
       {{0, 300, rtfMode1}},
       300 * kRaw,
       {"1|1|Mode 1|---XX-X|-------|0|300|0"}},
  };
  for (const Case& c : cases) EXPECT_EQ(RowTexts(BuildRawTrackRows(c.Tracks, c.FileSize)), c.Rows) << c.Name;
  EXPECT_EQ(GetFileSize64(u"/no/such/file.bin"), 0);
}

class BinImage : public ProgramTest {
 protected:
  // The written medium's sectors of drive E.
  std::string MediumSectors() const {
    for (const auto& entry : fs::directory_iterator(Root / "media"))
      if (entry.path().extension() == ".img" && entry.path().filename().string().starts_with("E")) {
        std::ifstream file(entry.path(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
      }
    return {};
  }
  void WaitForTheJob() const {
    RunNestedLoop([this] { return !Main->Burning(); });
  }
};

TEST_F(BinImage, AMode1FileBurnsAsOneTrackFromTheImageDevice) {
  std::string data;
  for (int sector = 0; sector < 300; ++sector) data += std::string(2048, static_cast<char>('A' + sector % 26));
  const fs::path bin = WriteSource("disc.bin", data);
  Start("en", kBlankCd);
  Main->SetBurnProgressForm(CreateBurnProgressForm(Main));
  Main->cmbDrives->SetItemIndex(0);
  Main->VypalBinSoubor(U16(bin));
  ASSERT_TRUE(Main->Burning()) << (Boxes.empty() ? "" : Boxes.back());
  const TStrings& log = *Main->BurnProgressForm()->memMessages->Lines();
  ASSERT_EQ(log.Count(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Utf8(log.Strings(i)).substr(20),
              (std::vector<std::string>{"[*] Analyze BIN file...", "[*] Prepare burning bin file",
                                        "[*] Burning raw data of BIN file..."}[i]));
  EXPECT_EQ(RowTexts(Main->Tracks()), std::vector<std::string>{"1|1|Mode 1|----X--|-------|0|300|0"});
  EXPECT_EQ(Main->GetCurrSelBurnDevForBINfile(), 0);
  EXPECT_EQ(Main->cmbDrives->ItemIndex(), 1) << "the image device is listed first now";
  WaitForTheJob();
  const std::string sectors = MediumSectors();
  ASSERT_EQ(sectors.size(), 300u * kRaw);
  for (int sector : {0, 1, 299})
    EXPECT_EQ(sectors.substr(sector * kRaw + 16, 2048), data.substr(sector * 2048, 2048)) << sector;
}

TEST_F(BinImage, AFileTheEngineRefusesIsReportedAndNothingBurns) {
  Start("en", kBlankCd);
  Main->cmbDrives->SetItemIndex(0);
  Main->VypalBinSoubor(U16(Root / "missing.bin"));
  EXPECT_FALSE(Main->Burning());
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0], "Invalid source path, file not added.");
}

TEST_F(BinImage, APregapAndTwoTracksAreEachReadFromTheirOwnPlace) {
  const std::string pregap(150 * kRaw, 'p'), first(100 * kRaw, 'a'), second(200 * kRaw, 'b');
  const fs::path bin = WriteSource("album.bin", pregap + first + second);
  Start("en", kBlankCd);
  Main->cmbDrives->SetItemIndex(0);
  Main->cmbDrivesChange(nullptr);
  Main->Burner->SetProjectType(ptRaw);
  const std::vector<TRawTrackRow> rows =
      BuildRawTrackRows({{0, 100, rtfAudio}, {100, 200, rtfAudio}}, GetFileSize64(U16(bin)));
  ASSERT_EQ(rows.size(), 3u);
  ASSERT_TRUE(Main->BurnRawTracks(U16(bin), rows)) << (Boxes.empty() ? "" : Boxes.back());
  Main->SetBurning(true);
  WaitForTheJob();
  EXPECT_EQ(MediumSectors(), first + second);
}

TEST_F(BinImage, TemporaryFilesLiveInAPrivateFolderAndGoWithTheProgram) {
  Start();
  const String one = Main->GetMyTempFileName(), two = Main->GetMyTempFileName(u".iso");
  const fs::path folder = fs::path(Utf8(one)).parent_path();
  EXPECT_NE(one, two);
  EXPECT_EQ(fs::path(Utf8(two)).parent_path(), folder);
  EXPECT_TRUE(Utf8(one).ends_with(".tmp"));
  EXPECT_TRUE(Utf8(two).ends_with(".iso"));
  EXPECT_TRUE(fs::path(Utf8(one)).filename().string().starts_with("qvt"));
  struct stat status {};
  ASSERT_EQ(stat(folder.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u) << "made with mkdtemp";
  ASSERT_EQ(stat(Utf8(one).c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_EQ(status.st_size, 0);
  Main->ReleaseTempFile(two);
  EXPECT_FALSE(fs::exists(Utf8(two)));
  Main->ReleaseTempFile(U16(Root / "drives.ini"));
  EXPECT_TRUE(fs::exists(Root / "drives.ini")) << "only the folder's own files are removed";
  delete Main;
  Main = nullptr;
  EXPECT_FALSE(fs::exists(folder)) << "the folder goes with the main window";
}

// A temporary folder whose name is not UTF-8 (made by a person on another system) holds the
// private folder: its bytes reach the file system as they are.
TEST_F(BinImage, ATemporaryFolderWhoseNameIsNotUtf8HoldsThePrivateFolder) {
  const fs::path system = Root / "tmp-\xe8\xed-\xff";
  ASSERT_TRUE(fs::create_directory(system));
  Start();
  setenv("TMPDIR", system.c_str(), 1);
  String one;
  ASSERT_NO_THROW(one = Main->GetMyTempFileName(u".iso"));
  unsetenv("TMPDIR");
  const fs::path file = StringToFileName(one);
  EXPECT_EQ(file.parent_path().parent_path(), system);
  EXPECT_TRUE(fs::exists(file));
  Main->ReleaseTempFile(one);
  EXPECT_FALSE(fs::exists(file)) << "the folder's own file is removed";
  delete Main;
  Main = nullptr;
  EXPECT_TRUE(fs::is_empty(system)) << "the folder goes with the main window";
}

TEST_F(BinImage, ATemporaryNameThatCannotBeMadeRaisesTheWindowsText) {
  Start();
  setenv("TMPDIR", (Root / "missing").c_str(), 1);
  try {
    Main->GetMyTempFileName();
    ADD_FAILURE() << "no exception";
  } catch (const Exception& error) {
    EXPECT_TRUE(Utf8(error.Message()).starts_with("GetTempFileName API failed. ")) << Utf8(error.Message());
  }
  unsetenv("TMPDIR");
}

// A temporary file that cannot be made (its folder is gone) says why in the program's language,
// as the program's other texts do.
TEST_F(BinImage, ATemporaryNameThatCannotBeMadeSaysWhyInTheProgramsLanguage) {
  const struct {
    const char* Lang;
    const char* Text;
  } cases[] = {{"en", "GetTempFileName API failed. The folder does not exist."},
               {"cz", "GetTempFileName API selhalo. Složka neexistuje."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Lang);
    Start(c.Lang);
    setenv("TMPDIR", (Root / "missing").c_str(), 1);
    try {
      Main->GetMyTempFileName();
      ADD_FAILURE() << "no exception";
    } catch (const Exception& error) {
      EXPECT_EQ(Utf8(error.Message()), c.Text);
    }
    unsetenv("TMPDIR");
    TearDown();
    SetUp();
  }
}

// "Create .BIN file" of a disc, then "Burn BIN raw image" of that BIN onto a blank CD: the
// copy gives the same BIN and cue sheet back, which another program splits into the tracks.
class BinBurnBack : public JobTest {
 public:
  static std::string Samples(std::size_t sectors, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(sectors * kRaw, '\0');
    for (char& c : bytes) c = static_cast<char>(generator());
    return bytes;
  }
  // Three WAV files of whole sectors and a text file, shown on the PC side.
  void WriteSources() {
    for (int i = 0; i < 3; ++i) {
      Tracks.push_back(Samples(40 + 20 * i, 70 + i));
      WriteSource("track" + std::to_string(i + 1) + ".wav",
                  kes_test::WavHeader(2, 44100, static_cast<uint32_t>(Tracks[i].size())) + Tracks[i]);
    }
    WriteSource("notes.txt", Notes);
    WriteRegistryString(u"path", U16(Root / "src"));
  }
  // An audio CD of three tracks, the later two each with the pause before it.
  void BurnAudioCd(int drive) {
    BoxButtons.push_back("Yes");
    Choose(u"lbtnAudio", u"VadMetroTile9", drive);
    BurnFromTree({"track1.wav", "track2.wav", "track3.wav"});
  }
  void BurnDataCd(int drive) {
    BoxButtons.push_back("Yes");
    Choose(u"lbtnData", u"VadMetroTile1", drive);
    BurnFromTree({"notes.txt"});
  }
  void CreateBin(int drive, const fs::path& bin) {
    BoxButtons.push_back("Yes");  // the last job's tree may go
    AnswerFileDialog(*Main->SaveDialogBIN, bin.string());
    Choose(u"lbtnTools", u"VadMetroTile21", drive);
    ASSERT_NE(Job(), nullptr);
    RunJob();
    CloseJobWindow();
  }
  void BurnBin(int drive, const fs::path& bin) {
    BoxButtons.push_back("Yes");
    AnswerFileDialog(*Main->OpenDialogBIN, bin.string());
    Choose(u"lbtnTools", u"VadMetroTile20", drive);
    ASSERT_NE(Job(), nullptr);
    RunJob();
    CloseJobWindow();
  }
  static std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  // The boxes shown other than a job's end and the question whether the tree may go.
  std::vector<std::string> Failures() const {
    std::vector<std::string> failures;
    for (const std::string& box : Boxes)
      if (box != "Operation finished." && !box.starts_with("The project holds files")) failures.push_back(box);
    return failures;
  }
  std::vector<std::string> Tracks;
  const std::string Notes = std::string(150000, 'n');
};

// The tracks and indexes of a cue sheet (raw tracks carry no CD-Text).
std::vector<std::string> Layout(const std::string& sheet) {
  std::vector<std::string> lines;
  std::istringstream text(sheet);
  for (std::string line; std::getline(text, line);)
    if (line.find("TRACK") != std::string::npos || line.find("INDEX") != std::string::npos) lines.push_back(line);
  return lines;
}

// The sheet another program writes for the engine's audio BIN: capitals, CRLF, remarks and flags.
std::string ForeignCueSheet(const std::string& sheet) {
  std::string foreign = "REM GENRE Test\r\nREM COMMENT \"another program\"\r\n";
  std::istringstream lines(sheet);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("FILE")) line = "FILE \"DISC.BIN\" BINARY";
    foreign += line + "\r\n";
    if (line.find("TRACK") != std::string::npos) foreign += "    FLAGS DCP\r\n";
  }
  return foreign;
}

TEST_F(BinBurnBack, ABinTheProgramMadeBurnsBackToTheSameTracksAndSectors) {
  struct Case {
    const char* Name;
    bool Audio;
    bool ForeignSheet;
  } cases[] = {
      {"three audio tracks with pauses", true, false},
      {"a data CD", false, false},
      {"audio under another program's cue sheet", true, true},
  };
  WriteSources();
  std::string drives;
  for (char letter = 'E'; letter < 'K'; ++letter) drives += "[Drive " + std::string(1, letter) + "]\nMedium=CD-R\n";
  StartShown("en", drives);
  int source = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path folder = Root / ("case" + std::to_string(source));
    fs::create_directories(folder);
    const fs::path disc = folder / "disc.bin", back = folder / "back.bin";
    if (c.Audio) BurnAudioCd(source);
    else BurnDataCd(source);
    CreateBin(source, disc);
    ASSERT_EQ(Failures(), std::vector<std::string>{});
    const std::string sheet = ReadFile(folder / "disc.cue");
    ASSERT_NE(sheet.find("TRACK 01"), std::string::npos) << sheet;
    if (c.ForeignSheet) std::ofstream(folder / "disc.cue", std::ios::binary) << ForeignCueSheet(sheet);
    BurnBin(source + 1, disc);
    ASSERT_EQ(Failures(), std::vector<std::string>{});
    CreateBin(source + 1, back);

    EXPECT_EQ(Layout(ReadFile(folder / "back.cue")), Layout(sheet)) << "the same tracks on the same sectors";
    EXPECT_EQ(ToolOutput("cmp '" + disc.string() + "' '" + back.string() + "' && echo same"), "same\n");
    ToolOutput("cd '" + folder.string() + "' && bchunk back.bin back.cue split");
    for (std::size_t i = 0; c.Audio && i < Tracks.size(); ++i)
      EXPECT_TRUE(ReadFile(folder / ("split0" + std::to_string(i + 1) + ".cdr")).substr(0, Tracks[i].size()) ==
                  Tracks[i])
          << "track " << i + 1;
    if (!c.Audio) {
      EXPECT_TRUE(ToolOutput("isoinfo -x /NOTES.TXT -i '" + (folder / "split01.iso").string() + "'") == Notes);
    }
    source += 2;
  }
}

// The state and CD-Text lines of a drive's medium.
std::vector<std::string> StatusAndTexts(const fs::path& stateFile) {
  std::vector<std::string> lines;
  std::istringstream state(BinBurnBack::ReadFile(stateFile));
  for (std::string line; std::getline(state, line);)
    if (line.starts_with("Status=") || line.starts_with("CdText=")) lines.push_back(line);
  return lines;
}

// An audio CD made into a BIN whose cue sheet carries its titles comes back closed, with the
// titles as CD-Text, as the original was.
TEST_F(BinBurnBack, AnAudioBinBurntBackIsClosedWithItsTitles) {
  WriteSources();
  StartShown("en", "[Drive E]\nMedium=CD-R\n[Drive F]\nMedium=CD-R\n[Drive G]\nMedium=CD-R\n");
  BurnAudioCd(0);
  const fs::path disc = Root / "disc.bin";
  CreateBin(0, disc);
  ASSERT_NE(ReadFile(Root / "disc.cue").find("TITLE"), std::string::npos) << ReadFile(Root / "disc.cue");
  BurnBin(1, disc);
  ASSERT_EQ(Failures(), std::vector<std::string>{});
  const std::vector<std::string> original = StatusAndTexts(Root / "media" / "E.medium");
  ASSERT_NE(std::find(original.begin(), original.end(), "Status=2"), original.end());
  EXPECT_EQ(StatusAndTexts(Root / "media" / "F.medium"), original);
}

// A cue sheet that adds a second file's audio track after two seconds of made silence to a
// data CD's BIN: the data track's whole sectors are read from the first file and the music from
// the second, so the disc burnt from it holds both as they were.
TEST_F(BinBurnBack, ATrackFromAnotherFileBurnsAsTheSheetSays) {
  WriteSources();
  StartShown("en", "[Drive E]\nMedium=CD-R\n[Drive F]\nMedium=CD-R\n[Drive G]\nMedium=CD-R\n");
  BurnDataCd(0);
  const fs::path disc = Root / "disc.bin", back = Root / "back.bin";
  CreateBin(0, disc);
  const std::string music = Samples(60, 90);
  std::ofstream(Root / "music.bin", std::ios::binary) << music;
  std::ofstream(Root / "disc.cue", std::ios::binary)
      << "FILE \"disc.bin\" BINARY\r\n  TRACK 01 MODE1/2352\r\n    INDEX 01 00:00:00\r\n"
         "FILE \"music.bin\" BINARY\r\n  TRACK 02 AUDIO\r\n    PREGAP 00:02:00\r\n    INDEX 01 00:00:00\r\n";
  BurnBin(1, disc);
  ASSERT_EQ(Failures(), std::vector<std::string>{});
  CreateBin(1, back);
  ToolOutput("cd '" + Root.string() + "' && bchunk back.bin back.cue split");
  EXPECT_TRUE(ToolOutput("isoinfo -x /NOTES.TXT -i '" + (Root / "split01.iso").string() + "'") == Notes);
  EXPECT_TRUE(ReadFile(Root / "split02.cdr").substr(0, music.size()) == music);
}

// A BIN named without an extension in the Save dialog gets ".bin", and its cue sheet names
// that file, so the BIN Open dialog's "*.bin" shows it.
TEST_F(BinBurnBack, ABinNamedWithoutAnExtensionGetsOne) {
  WriteSources();
  StartShown("en", "[Drive E]\nMedium=CD-R\n");
  BurnDataCd(0);
  CreateBin(0, Root / "album");
  EXPECT_FALSE(fs::exists(Root / "album"));
  EXPECT_TRUE(fs::exists(Root / "album.bin"));
  EXPECT_NE(ReadFile(Root / "album.cue").find("FILE \"album.bin\" BINARY"), std::string::npos)
      << ReadFile(Root / "album.cue");
}

}  // namespace
}  // namespace e2e
