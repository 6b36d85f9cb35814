// Every job of the job chooser run through the windows with one writer chosen in the drive box
// and with several chosen behind "Multiple burning devices": a burning job writes exactly to the
// writers chosen, a reading job reads from the first of them and writes no drive; the last
// drive, chosen by nobody, stays as it was. Each medium and image is read back by 7z.
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "JobFixture.h"
#include "OutsideReaders.h"
#include "WriterChooser.h"
#include "controls/VadMetroTile.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/dialogs/FileDialogs.h"
#include "platform/vcl/stdctrls/StdCtrls.h"

namespace e2e {
namespace {

std::string FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What a reader sees on a sector file or an image: its paths as 7z lists them, else its size.
std::string Contents(const fs::path& file) {
  std::istringstream listing(ToolOutput("7z l -slt -ba '" + file.string() + "'"));
  std::set<std::string> paths;
  for (std::string line; std::getline(listing, line);)
    if (line.starts_with("Path = ")) paths.insert(line.substr(7));
  std::string text;
  for (const std::string& path : paths) text += (text.empty() ? "" : " ") + path;
  return text.empty() ? std::to_string(fs::file_size(file)) + " bytes" : text;
}

enum JobKind { jkTree, jkCopy, jkBurnIso, jkErase, jkCreateIso, jkCreateBin, jkBurnBin };

struct JobCase {
  const char* Name;
  const char16_t* Category;
  const char16_t* Tile;
  JobKind Kind;
  const char* Medium;    // in every drive
  const char* TreeItem;  // what a tree job gets from the PC side
  const char* Seen;      // what each written medium, or the image made, shows
};

const JobCase kJobs[] = {
    {"DataDisc", u"lbtnData", u"VadMetroTile1", jkTree, "DVD+RW", "first", "first/one.txt"},
    {"DvdVideo", u"lbtnVideo", u"VadMetroTile6", jkTree, "DVD+RW", "VIDEO_TS", "VIDEO_TS/VIDEO_TS.IFO"},
    {"BluRayVideo", u"lbtnVideo", u"VadMetroTile7", jkTree, "BD-RE", "first", "first/one.txt"},
    {"AudioCd", u"lbtnAudio", u"VadMetroTile9", jkTree, "CD-R", "one.wav", "bytes"},
    {"CopyDisc", u"lbtnCopy", u"VadMetroTile11", jkCopy, "DVD+RW", nullptr, "first/one.txt"},
    {"BurnIso", u"lbtnData", u"VadMetroTile3", jkBurnIso, "DVD+RW", nullptr, "one.txt"},
    {"Erase", u"lbtnCopy", u"VadMetroTile14", jkErase, "DVD+RW", nullptr, "blank"},
    {"CreateIso", u"lbtnTools", u"VadMetroTile16", jkCreateIso, "DVD+RW", nullptr, "first/one.txt"},
    {"CreateBin", u"lbtnTools", u"VadMetroTile21", jkCreateBin, "CD-R", nullptr, "first/one.txt"},
    {"BurnBin", u"lbtnTools", u"VadMetroTile20", jkBurnBin, "CD-R", nullptr, "bytes"},
};

bool Reads(const JobCase& job) { return job.Kind == jkCreateIso || job.Kind == jkCreateBin; }

struct Choice {
  const JobCase* Job;
  bool Several;  // E and F behind "Multiple burning devices", else F alone in the drive box
};

void PrintTo(const Choice& choice, std::ostream* out) { *out << choice.Job->Name << (choice.Several ? "/EF" : "/F"); }

constexpr int kMultiple = 3;

class EveryJob : public JobTest, public ::testing::WithParamInterface<Choice> {
 protected:
  void SetUp() override {
    JobTest::SetUp();
    WriteSource("first/one.txt", "one\n");
    WriteSource("VIDEO_TS/VIDEO_TS.IFO", std::string(4096, 'v'));
    WriteSource("one.wav", CdWav(44100));
    WriteRegistryString(u"path", U16(Root / "src"));
    std::string drives;
    for (char letter : {'E', 'F', 'G'})
      drives += "[Drive " + std::string(1, letter) + "]\nProfile=writer\nMedium=" + GetParam().Job->Medium + "\n";
    StartShown("en", drives);
  }

  // The chooser's drive box picks the drive, or "Multiple burning devices" with E and F checked.
  void ChooseOn(const char16_t* category, const char16_t* tile, int drive) {
    if (drive != kMultiple || Main->cmbDrives->ItemIndex() == kMultiple) return Choose(category, tile, drive);
    TWriterChoice writers{{true, true, false}, true, String(), {}};
    AnswerWriterChooser(writers);
    Choose(category, tile, kMultiple);
  }

  // Runs the job and waits until it has ended on every writer.
  void RunWholeJob() {
    const int endedBefore = JobsEnded();
    InputClick(*Job()->btnBurn, TPoint(20, 20));
    Pump();
    WaitForJobEnd(endedBefore);
    for (int i = 0; i < 12000 && Main->Burning(); ++i) PumpTimers();
    ASSERT_FALSE(Main->Burning());
  }

  // A data disc of first/ burnt as the job's source onto the drive (or the writers) picked.
  void BurnSourceDisc(int drive) {
    ChooseOn(u"lbtnData", u"VadMetroTile1", drive);
    BurnFromTree({"first"});
  }

  // Each drive's state and sectors, to tell which ones a job changed.
  std::map<char, std::string> Media() const {
    std::map<char, std::string> media;
    for (char drive : {'E', 'F', 'G'}) {
      const fs::path state = Root / "media" / (drive + std::string(".medium"));
      media[drive] = fs::exists(state) ? FileBytes(state) + FileBytes(Sectors(drive)) : std::string();
    }
    return media;
  }
  std::string Seen(char drive) const {
    const std::string state = FileBytes(Root / "media" / (drive + std::string(".medium")));
    if (state.find("Status=0") != std::string::npos) return "blank";
    return Contents(Sectors(drive));
  }

  // Names the file the job's dialog asks for; the image a reading job makes.
  fs::path AnswerJobFile(const JobCase& job) {
    switch (job.Kind) {
      case jkBurnIso:
        ToolOutput("genisoimage -quiet -J -o '" + (Root / "in.iso").string() + "' '" + (Root / "src/first").string() +
                   "'");
        AnswerFileDialog(*Main->OpenDialogISO, (Root / "in.iso").string());
        return {};
      case jkBurnBin: {
        std::string sectors;
        for (int sector = 0; sector < 300; ++sector) sectors += std::string(2048, static_cast<char>('A' + sector % 26));
        AnswerFileDialog(*Main->OpenDialogBIN, WriteSource("in.bin", sectors).string());
        return {};
      }
      case jkCreateIso: AnswerFileDialog(*Main->SaveDialogISO, (Root / "out.iso").string()); return Root / "out.iso";
      case jkCreateBin: AnswerFileDialog(*Main->SaveDialogBIN, (Root / "out.bin").string()); return Root / "out.bin";
      default: return {};
    }
  }

  // The job as a person runs it from the chooser; the image a reading job made.
  fs::path RunJobOn(const JobCase& job, int drive, char source) {
    const fs::path image = AnswerJobFile(job);
    if (!Captions().empty()) BoxButtons.push_back("Yes");  // the source disc's tree may go
    ChooseOn(job.Category, job.Tile, drive);
    if (job.TreeItem) {
      DragToTree(job.TreeItem);
      InputClick(*Main->btnBurn, TPoint(20, 20));
      Pump();
    }
    EXPECT_NE(Job(), nullptr) << "boxes: " << ::testing::PrintToString(Boxes);
    if (!Job()) return image;
    if (job.Kind == jkErase) BoxButtons.push_back("Yes");  // the fast erase
    const size_t boxesBefore = Boxes.size();
    RunWholeJob();
    if (job.Kind == jkCopy) {
      EXPECT_EQ(Boxes.size(), boxesBefore) << "the copy is not finished before it is written";
      // The source disc goes out of the drive it was read from and a blank one comes in.
      for (const fs::path& file : {Root / "media" / (source + std::string(".medium")), Sectors(source)})
        fs::remove(file);
      RunWholeJob();
    }
    CloseJobWindow();
    return image;
  }

  // What a reader sees in the image a reading job made.
  std::string SeenInImage(const fs::path& image) const {
    if (image.extension() != ".bin") return Contents(image);
    ToolOutput("cd '" + Root.string() + "' && bchunk out.bin out.cue split");
    return Contents(Root / "split01.iso");
  }
};

TEST_P(EveryJob, WritesExactlyTheChosenWritersOrReadsTheFirstOfThem) {
  const JobCase& job = *GetParam().Job;
  const bool several = GetParam().Several;
  const int drive = several ? kMultiple : 1;
  // The disc read is in the first writer chosen; an erase finds every writer written.
  const char source = several ? 'E' : 'F';
  if (job.Kind == jkErase) BurnSourceDisc(drive);
  if (job.Kind == jkCopy || Reads(job)) BurnSourceDisc(several ? 0 : 1);
  const std::map<char, std::string> before = Media();
  const fs::path image = RunJobOn(job, drive, source);
  const std::map<char, std::string> after = Media();
  std::set<char> written;
  std::string row = std::string(job.Name) + " | " + (several ? "E,F" : "F");
  for (char letter : {'E', 'F', 'G'}) {
    const bool changed = before.at(letter) != after.at(letter);
    if (changed) written.insert(letter);
    row += " | " + (changed ? Seen(letter) : std::string("-"));
  }
  EXPECT_EQ(Main->cmbDrives->ItemIndex(), drive) << "the drive box shows the choice after the job";
  EXPECT_EQ(WritersInForce(*Main->Burner), (several ? std::vector<int32_t>{1, 2} : std::vector<int32_t>{2}));
  const std::set<char> chosen = several ? std::set<char>{'E', 'F'} : std::set<char>{'F'};
  EXPECT_EQ(written, Reads(job) ? std::set<char>{} : chosen) << "boxes: " << ::testing::PrintToString(Boxes);
  for (char letter : written)
    EXPECT_NE(Seen(letter).find(job.Seen), std::string::npos) << letter << ": " << Seen(letter);
  if (Reads(job)) {
    ASSERT_TRUE(fs::exists(image));
    const std::string seen = SeenInImage(image);
    row += " | " + image.filename().string() + ": " + seen;
    EXPECT_NE(seen.find(job.Seen), std::string::npos) << seen;
  }
  for (const std::string& box : Boxes)
    EXPECT_TRUE(box == "Operation finished." || box.starts_with("The project holds") || box == "Do fast erase?") << box;
  std::cout << "[job x writers] " << row << "\n";
}

std::vector<Choice> AllChoices() {
  std::vector<Choice> choices;
  for (const JobCase& job : kJobs)
    for (bool several : {false, true}) choices.push_back({&job, several});
  return choices;
}

INSTANTIATE_TEST_SUITE_P(OneWriterAndSeveral, EveryJob, ::testing::ValuesIn(AllChoices()), [](const auto& info) {
  return std::string(info.param.Job->Name) + (info.param.Several ? "_Several" : "_One");
});

}  // namespace
}  // namespace e2e
