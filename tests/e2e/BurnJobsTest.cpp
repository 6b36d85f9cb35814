// Whole jobs as a person runs them, from the chooser through the job window, against the
// stand-in engine: what reaches the medium is read back by tools that did not come from this
// project (7z and isoinfo) and by the disc-information window.
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "JobFixture.h"
#include "OutsideReaders.h"
#include "app/UnitDiscInfo.h"
#include "controls/VadMetroTile.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/dialogs/FileDialogs.h"
#include "platform/vcl/stdctrls/StdCtrls.h"

namespace e2e {
namespace {

// Each file's path with its size and a digest of its bytes (a failure does not print them all).
using Files = std::map<std::string, std::string>;

std::string Digest(const std::string& bytes) {
  return std::to_string(bytes.size()) + " bytes #" + std::to_string(std::hash<std::string>{}(bytes));
}

const Files kCzechFiles = {
    {"Dokumenty/Příliš žluťoučký kůň.txt", "úpěl ďábelské ódy\n"},
    {"Dokumenty/Čtvrtletí/Účty září.csv", "datum;částka\n1.9.;150\n"},
    {"Dokumenty/řeřicha.bin", std::string(70000, 'r')},
};

// A CD-R writer beside the DVD+RW of the two writers.
constexpr const char* kCdAndDvd = "[Drive E]\nProfile=writer\nMedium=CD-R\n[Drive F]\nProfile=writer\nMedium=DVD+RW\n";
constexpr int kDvdDrive = 1;

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// The files 7z finds in an image, each with its contents.
Files FilesBy7z(const fs::path& image) {
  Files files;
  std::istringstream listing(ToolOutput("7z l -slt -ba " + Quoted(image.string())));
  std::string path;
  for (std::string line; std::getline(listing, line);) {
    if (line.starts_with("Path = ")) path = line.substr(7);
    if (line == "Folder = -" && !path.empty())
      files[path] = Digest(ToolOutput("7z x -so " + Quoted(image.string()) + " " + Quoted(path)));
  }
  return files;
}

// The paths of the Joliet tree of the image's session that starts at this sector, as isoinfo
// lists them (it knows Czech by its code page).
std::vector<std::string> JolietPaths(const fs::path& image, int64_t session = 0) {
  std::vector<std::string> paths;
  std::istringstream listing(ToolOutput("isoinfo -J -j cp1250 -f -T " + std::to_string(session) + " -i " +
                                        Quoted(image.string()) + " | iconv -f CP1250 -t UTF-8"));
  for (std::string line; std::getline(listing, line);) paths.push_back(line.substr(1));
  std::sort(paths.begin(), paths.end());
  return paths;
}

// Every folder and file below the folder, as relative paths.
std::vector<std::string> PathsIn(const fs::path& folder) {
  std::vector<std::string> paths;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    paths.push_back(fs::relative(entry.path(), folder).string());
  std::sort(paths.begin(), paths.end());
  return paths;
}

Files ReadFolder(const fs::path& folder) {
  Files files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[fs::relative(entry.path(), folder).string()] = Digest(std::string(std::istreambuf_iterator<char>(in), {}));
  }
  return files;
}

class BurnJobs : public JobTest {
 protected:
  // The PC side shows src/, which holds the folder Dokumenty with the Czech names.
  void StartWithCzechFiles(const std::string& lang = "cz") {
    for (const auto& [path, contents] : kCzechFiles) WriteSource(path, contents);
    WriteRegistryString(u"path", U16(Root / "src"));
    StartShown(lang);
  }
  // Velký/data.bin of 64 MiB: a burn long enough to be interrupted halfway.
  void WriteBigFolder() {
    std::ofstream big(WriteSource("Velký/data.bin"), std::ios::binary);
    const std::string block(1 << 20, 'd');
    for (int i = 0; i < 64; ++i) big << block;
  }
  // The data disc of Dokumenty burnt to the DVD+RW.
  void BurnCzechDisc() {
    Choose(u"lbtnData", u"VadMetroTile1", kDvdDrive);
    ASSERT_EQ(Main->cmbDrives->ItemIndex(), kDvdDrive);
    BurnFromTree({"Dokumenty"});
  }
  // An audio CD of two WAV files of 2 and 3 seconds burnt to the CD-R.
  void BurnAudioCd() {
    WriteSource("one.wav", CdWav(44100 * 2));
    WriteSource("two.wav", CdWav(44100 * 3));
    WriteRegistryString(u"path", U16(Root / "src"));
    StartShown("en", kCdAndDvd);
    Choose(u"lbtnAudio", u"VadMetroTile9", 0);
    BurnFromTree({"one.wav", "two.wav"});
  }
  // Runs the copy job's first step on the drive, puts a blank medium in and runs the second.
  void CopyOntoABlankDisc(int drive) {
    Choose(u"lbtnCopy", u"VadMetroTile11", drive);
    ASSERT_NE(Job(), nullptr);
    RunJob();
    EXPECT_EQ(Utf8(Job()->btnBurn->Caption()), Utf8(Main->Text(u"IDS_5")));
    EXPECT_EQ(LogEntries().back(), "[" + Utf8(Main->Text(u"IDS_6")) + "] ");
    CopyImage = Utf8(Job()->JobState().TempImageFileName);
    // The written disc goes out of the drive and a blank one comes in.
    const char letter = char('E' + drive);
    for (const fs::path& file : {Root / "media" / (letter + std::string(".medium")), Sectors(letter)}) fs::remove(file);
    RunJob();
    CloseJobWindow();
  }
  fs::path DvdSectors() const { return Sectors('F'); }
  // The copy job's temporary image.
  std::string CopyImage;
  // A label of the disc-information window as it was last shown.
  std::string Label(const char16_t* name) const {
    return Utf8(dynamic_cast<TLabel*>(FrmDiscInfo->FindComponent(name))->Caption());
  }
  // The disc-information window's tree, opened from the chooser.
  std::vector<std::string> DiscInfoLines() {
    std::vector<std::string> lines;
    ShowDiscInfoFromChooser([&] { lines = TreeLines(*FrmDiscInfo->treTracks); });
    return lines;
  }
  // For a session after another the person picks the ISO data type on the
  // job window's medium page, as the engine writes UDF only into a first session.
  void PickIsoDataType() {
    auto* shown = Job()->TabPager->ActivePage();
    Job()->TabPager->SetActivePage(Job()->TabPagerMedium);
    Pump();
    PickItem(*Job()->cbDataType, 0);
    ASSERT_EQ(Main->Burner->ProjectType(), ptData);
    Job()->TabPager->SetActivePage(shown);
    Pump();
  }
  // Burns the folder as a session after another.
  void BurnIsoFromTree(const std::string& caption) {
    DragToTree(caption);
    InputClick(*Main->btnBurn, TPoint(20, 20));
    Pump();
    ASSERT_NE(Job(), nullptr);
    PickIsoDataType();
    RunJob();
    CloseJobWindow();
  }
};

TEST_F(BurnJobs, ADataDiscOfCzechNamesReadsBackTheSame) {
  StartWithCzechFiles();
  BurnCzechDisc();
  EXPECT_EQ(Boxes, (std::vector<std::string>{"Operace dokončena."}));
  const Files source = ReadFolder(Root / "src");
  EXPECT_EQ(FilesBy7z(DvdSectors()), source);
  EXPECT_EQ(JolietPaths(DvdSectors()), PathsIn(Root / "src"));
}

TEST_F(BurnJobs, AnISOImageOfTheDiscReadsBackTheSame) {
  StartWithCzechFiles();
  BurnCzechDisc();
  const fs::path image = Root / "obraz.iso";
  AnswerFileDialog(*Main->SaveDialogISO, image.string());
  BoxButtons.push_back("Yes");  // the tree may go
  Choose(u"lbtnTools", u"VadMetroTile16", kDvdDrive);
  ASSERT_NE(Job(), nullptr);
  RunJob();
  EXPECT_EQ(LogEntries().front(), "[Vytvořit ISO soubor] " + image.string());
  CloseJobWindow();
  const Files source = ReadFolder(Root / "src");
  EXPECT_EQ(FilesBy7z(image), source);
  EXPECT_EQ(JolietPaths(image), PathsIn(Root / "src"));

  AnswerFileDialog(*Main->OpenDialogISO, image.string());
  Choose(u"lbtnData", u"VadMetroTile3", 0);
  ASSERT_NE(Job(), nullptr);
  RunJob();
  CloseJobWindow();
  EXPECT_EQ(FilesBy7z(Sectors('E')), source) << "the image burnt onto the BD-RE";
}

TEST_F(BurnJobs, ACopyOfTheDiscOnABlankOneReadsBackTheSame) {
  StartWithCzechFiles();
  BurnCzechDisc();
  BoxButtons.push_back("Yes");  // the tree may go
  CopyOntoABlankDisc(kDvdDrive);
  EXPECT_TRUE(CopyImage.ends_with(".iso"));
  EXPECT_EQ(FilesBy7z(DvdSectors()), ReadFolder(Root / "src"));
  EXPECT_FALSE(fs::exists(CopyImage)) << "the temporary image goes with the job window";
}

TEST_F(BurnJobs, AnAudioCdOfTwoWavFilesShowsItsTracks) {
  BurnAudioCd();
  EXPECT_EQ(DiscInfoLines(),
            (std::vector<std::string>{"Audio CD", "  Session #1 @0 (1.03 MB)", "    Track #1 @0 (0.29 MB)  Audio",
                                      "    Track #2 @300 (0.44 MB)  Audio"}))
      << "two tracks of 2 and 3 seconds, 150 and 225 sectors";
  EXPECT_EQ(Label(u"lblTrackCount"), "2");
}

TEST_F(BurnJobs, ErasingTheRewritableLeavesItEmpty) {
  StartWithCzechFiles();
  BurnCzechDisc();
  BoxButtons.push_back("Yes");  // the tree may go
  Choose(u"lbtnCopy", u"VadMetroTile14", kDvdDrive);
  ASSERT_NE(Job(), nullptr);
  BoxButtons.push_back("Cancel");
  InputClick(*Job()->btnBurn, TPoint(20, 20));
  Pump();
  EXPECT_EQ(LogEntries().back(), "[*] Mazání nebylo zahájeno.") << "a cancelled erase says it did not start";
  EXPECT_FALSE(Main->Burning());
  BoxButtons.push_back("No");  // not the fast erase
  RunJob();
  EXPECT_EQ(Boxes.back(), "Provést rychlé mazání?");
  EXPECT_EQ(LogEntries().front(), "[Smazat RW médium] ");
  CloseJobWindow();
  DiscInfoLines();
  EXPECT_EQ(Label(u"lblStatus"), "Prázdný disk");
  EXPECT_TRUE(FilesBy7z(DvdSectors()).empty());
}

TEST_F(BurnJobs, ASecondSessionIsAppendedAndBothAreListed) {
  WriteSource("Dodatek/doplněk.txt", "druhá session\n");
  StartWithCzechFiles("en");
  BurnCzechDisc();
  BoxButtons.push_back("Yes");  // the tree may go
  Choose(u"lbtnData", u"VadMetroTile1", kDvdDrive);
  ImportSession("Last");
  ASSERT_EQ(Main->Burner->SessionToContinue(), 0);
  BurnIsoFromTree("Dodatek");
  const std::vector<std::string> lines = DiscInfoLines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_TRUE(lines[1].starts_with("  Session #1 @0 ")) << lines[1];
  ASSERT_TRUE(lines[3].starts_with("  Session #2 @")) << lines[3];
  EXPECT_EQ(Label(u"lblSessionCount"), "2");
  const int64_t secondStart = std::stoll(lines[3].substr(lines[3].find('@') + 1));
  EXPECT_EQ(JolietPaths(DvdSectors(), secondStart), PathsIn(Root / "src"))
      << "the second session holds both sessions' files";
}

TEST_F(BurnJobs, ABurnAbortedHalfWayLeavesTheMediumAsItWas) {
  WriteBigFolder();
  StartWithCzechFiles("en");
  BurnCzechDisc();
  const Files before = ReadFolder(Root / "media");
  BoxButtons.push_back("Yes");  // the tree may go
  Choose(u"lbtnData", u"VadMetroTile1", kDvdDrive);
  ASSERT_NO_FATAL_FAILURE(OpenJobFromTree({"Velký"}));
  PickIsoDataType();
  // A person presses Abort while the bar moves: at a progress event once Abort is enabled.
  bool aborted = false;
  const TProcessEvent progress = Main->Burner->OnProcess;
  Main->Burner->OnProcess = [&](TComponent* sender, float percent, float buffer, float cache, double written,
                                double size) {
    progress(sender, percent, buffer, cache, written, size);
    if (aborted || !Job()->btnAbort->Enabled() || percent <= 0 || percent >= 50) return;
    aborted = true;
    BoxButtons.push_back("Yes");
    InputClick(*Job()->btnAbort, TPoint(20, 20));
  };
  RunJob();
  Main->Burner->OnProcess = progress;
  ASSERT_TRUE(aborted) << "the job ended before it could be aborted";
  const std::vector<std::string> entries = LogEntries();
  EXPECT_NE(std::find(entries.begin(), entries.end(), "[*] Aborting process..."), entries.end());
  EXPECT_NE(std::find(Boxes.begin(), Boxes.end(), "Abort process?"), Boxes.end());
  EXPECT_EQ(Utf8(Job()->Caption()), "Tresilo Kestrune") << "the title claims no progress after the abort";
  CloseJobWindow();
  EXPECT_EQ(ReadFolder(Root / "media"), before);
}

// A folder thirteen levels deep with a file at each level and one beside it: UDF and the bridge
// write it whole; ISO 9660 holds eight levels, so only the folders below those are refused.
TEST_F(BurnJobs, AFolderThirteenLevelsDeepIsWrittenWhereTheFileSystemsHoldIt) {
  const struct {
    const char* Name;
    int DataType;  // the job window's "Data type" item
    int Deepest;   // the deepest level written
    const char* Reader;
  } cases[] = {
      {"ISO 9660", 0, 7, "isoinfo -J -f -i"}, {"UDF", 1, 13, "7z l -ba -tudf"}, {"bridge", 2, 13, "isoinfo -J -f -i"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string folder = "deep";
    for (int level = 1; level <= 13; ++level) {
      folder += "/d" + std::to_string(level);
      WriteSource(folder + "/f" + std::to_string(level) + ".txt", "level " + std::to_string(level) + "\n");
    }
    WriteSource("deep/side.txt", "beside\n");
    WriteSource("seed.txt", "seed\n");
    WriteRegistryString(u"path", U16(Root / "src"));
    StartShown("en");
    Choose(u"lbtnData", u"VadMetroTile1", kDvdDrive);
    ASSERT_NO_FATAL_FAILURE(OpenJobFromTree({"seed.txt"}));
    Job()->TabPager->SetActivePage(Job()->TabPagerMedium);
    Pump();
    PickItem(*Job()->cbDataType, c.DataType);
    CloseJobWindow();
    const size_t boxesBefore = Boxes.size();
    DragToTree("deep");
    if (c.Deepest < 13) {
      ASSERT_EQ(Boxes.size(), boxesBefore + 1);
      EXPECT_EQ(Boxes.back(),
                "Too long directory nesting, maximum is 8 directory levels.\r\n" + (Root / "src" / "deep").string());
    } else {
      EXPECT_EQ(Boxes.size(), boxesBefore) << Boxes.back();
    }
    InputClick(*Main->btnBurn, TPoint(20, 20));
    Pump();
    ASSERT_NE(Job(), nullptr);
    RunJob();
    CloseJobWindow();
    const std::string listing = ToolOutput(std::string(c.Reader) + " " + Quoted(DvdSectors().string()));
    std::string path = "deep";
    EXPECT_NE(listing.find("deep/side.txt"), std::string::npos) << listing;
    for (int level = 1; level <= 13; ++level) {
      path += "/d" + std::to_string(level);
      const std::string file = path + "/f" + std::to_string(level) + ".txt";
      EXPECT_EQ(listing.find(file) != std::string::npos, level <= c.Deepest) << file << "\n" << listing;
    }
    TearDown();
    SetUp();
  }
}

// A source removed while the disc is burnt fails the burn, and the error names that file.
TEST_F(BurnJobs, ASourceRemovedDuringTheBurnIsNamed) {
  WriteBigFolder();
  const fs::path late = WriteSource("Velký/zbytek.txt", "last file\n");
  StartWithCzechFiles("en");
  Choose(u"lbtnData", u"VadMetroTile1", kDvdDrive);
  ASSERT_NO_FATAL_FAILURE(OpenJobFromTree({"Velký"}));
  const TProcessEvent progress = Main->Burner->OnProcess;
  Main->Burner->OnProcess = [&](TComponent* sender, float percent, float buffer, float cache, double written,
                                double size) {
    progress(sender, percent, buffer, cache, written, size);
    if (percent > 0 && fs::exists(late)) fs::remove(late);
  };
  RunJob();
  Main->Burner->OnProcess = progress;
  CloseJobWindow();
  ASSERT_FALSE(Boxes.empty());
  EXPECT_EQ(Boxes.back(), "Errors: Read or write error: " + late.string() +
                              ": the file was removed or replaced while it was read\r\nThese source files are gone "
                              "or changed while they were burnt:\r\n" +
                              late.string());
}

// A drive that only reads cannot burn the DVD+RW it holds: the job says so in the program's
// language, in a box titled in it that Escape closes, and the medium stays blank.
TEST_F(BurnJobs, ADriveThatCannotWriteItsMediumSaysSoAndLeavesItBlank) {
  for (const auto& [path, contents] : kCzechFiles) WriteSource(path, contents);
  WriteRegistryString(u"path", U16(Root / "src"));
  StartShown("cz", "[Drive E]\nProfile=reader\nMedium=DVD+RW\n");
  Choose(u"lbtnData", u"VadMetroTile1", 0);
  ASSERT_NO_FATAL_FAILURE(OpenJobFromTree({"Dokumenty"}));
  InputClick(*Job()->btnBurn, TPoint(20, 20));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (Boxes.empty() && std::chrono::steady_clock::now() < deadline) PumpTimers();
  ASSERT_EQ(Boxes,
            (std::vector<std::string>{
                "Jednotka tento druh média neumí zapisovat. Zvolte jinou vypalovačku nebo vložte jiné médium."}));
  EXPECT_EQ(BoxCaptions, (std::vector<std::string>{"Chyba"})) << "the box is titled in the program's language";
  CloseJobWindow();
  EXPECT_FALSE(fs::exists(Sectors('E')) && fs::file_size(Sectors('E')) > 0);
}

// A close request in the middle of a burn asks first: No lets the burn end as usual; Yes aborts
// it, waits for the abort to end and only then lets the program close, the medium as it was.
TEST_F(BurnJobs, ClosingDuringABurnAsksToAbortAndWaitsForTheAbort) {
  WriteBigFolder();
  StartWithCzechFiles("en");
  BurnCzechDisc();
  for (const char* answer : {"No", "Yes"}) {
    SCOPED_TRACE(answer);
    const Files before = ReadFolder(Root / "media");
    BoxButtons.push_back("Yes");  // the tree may go
    Choose(u"lbtnData", u"VadMetroTile1", kDvdDrive);
    ASSERT_NO_FATAL_FAILURE(OpenJobFromTree({"Velký"}));
    PickIsoDataType();
    bool asked = false;
    std::optional<bool> closable;
    bool burningAfterwards = true;
    const TProcessEvent progress = Main->Burner->OnProcess;
    Main->Burner->OnProcess = [&](TComponent* sender, float percent, float buffer, float cache, double written,
                                  double size) {
      progress(sender, percent, buffer, cache, written, size);
      if (asked || !Main->Burning() || percent <= 0 || percent >= 50) return;
      asked = true;
      // The request comes from the message loop, as a close from the desktop does.
      Later([&] {
        BoxButtons.push_back(answer);
        closable = Main->CloseQuery();
        burningAfterwards = Main->Burning();
      });
    };
    RunJob();
    Main->Burner->OnProcess = progress;
    ASSERT_TRUE(closable.has_value()) << "the job ended before the close request";
    const std::vector<std::string> entries = LogEntries();
    const bool cut = std::find(entries.begin(), entries.end(), "[*] The job was cut short: the program is closing.") !=
                     entries.end();
    const bool no = std::string(answer) == "No";
    EXPECT_EQ(Boxes.back(), no ? "Operation finished." : "A job is running. Abort it and close the program?");
    if (no) {
      EXPECT_FALSE(*closable);
      EXPECT_FALSE(cut);
    } else {
      EXPECT_TRUE(*closable);
      EXPECT_FALSE(burningAfterwards) << "the close waited for the abort";
      EXPECT_TRUE(cut);
      CloseJobWindow();
      EXPECT_EQ(ReadFolder(Root / "media"), before);
      break;
    }
    CloseJobWindow();
  }
}

}  // namespace
}  // namespace e2e
