// BIN images: the raw track rows read from the engine's image device, each row's data taken
// from its own place in the file, and the private folder of temporary files.
#include <sys/stat.h>

#include <fstream>

#include "ProgramFixture.h"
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
    RunNestedLoop([this] { return !Main->burning; });
  }
};

TEST_F(BinImage, AMode1FileBurnsAsOneTrackFromTheImageDevice) {
  std::string data;
  for (int sector = 0; sector < 300; ++sector) data += std::string(2048, static_cast<char>('A' + sector % 26));
  const fs::path bin = WriteSource("disc.bin", data);
  Start("en", kBlankCd);
  Main->BurnProgressForm = CreateBurnProgressForm(Main);
  Main->cmbDrives->SetItemIndex(0);
  Main->VypalBinSoubor(U16(bin));
  ASSERT_TRUE(Main->burning) << (Boxes.empty() ? "" : Boxes.back());
  const TStrings& log = *Main->BurnProgressForm->memMessages->Lines();
  ASSERT_EQ(log.Count(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Utf8(log.Strings(i)).substr(20),
              (std::vector<std::string>{"[*] Analyze BIN file...", "[*] Prepare burning bin file",
                                        "[*] Burning raw data of BIN file..."}[i]));
  EXPECT_EQ(RowTexts(Main->Tracks), std::vector<std::string>{"1|1|Mode 1|----X--|-------|0|300|0"});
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
  EXPECT_FALSE(Main->burning);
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
  Main->burning = true;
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

}  // namespace
}  // namespace e2e
