// The lines the program itself logs along a job on several writers speak the program's
// language: an ISO image burnt writer by writer names each writer and its outcome, and an
// image made from a disc names the drive it reads.
#include <algorithm>

#include "JobFixture.h"
#include "controls/VadMetroTile.h"
#include "WriterChooser.h"
#include "OutsideReaders.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/dialogs/FileDialogs.h"

namespace e2e {
namespace joblog {
namespace {

struct LogLanguage {
  std::string Code;
  std::string WritingTo;
  std::string Written;
  std::string ReadingFrom;
  std::string WritingStarted;
};

void PrintTo(const LogLanguage& lang, std::ostream* out) { *out << lang.Code; }

const LogLanguage kLogLanguages[] = {
    {"en", "Writing to ", "written", "Reading from ", "Writing started"},
    {"cz", "Zapisuji na ", "zapsáno", "Čtu z ", "Zápis zahájen"},
};

constexpr const char* kThreeWriters =
    "[Drive E]\nVendor=QELVARON\nProduct=Virtual Writer\nProfile=writer\nMedium=DVD+RW\n"
    "[Drive F]\nVendor=QELVARON\nProduct=Second Writer\nProfile=writer\nMedium=DVD+RW\n"
    "[Drive G]\nVendor=QELVARON\nProduct=Third Writer\nProfile=writer\nMedium=DVD+RW\n";
const char* const kE = "E: QELVARON Virtual Writer 1.00";
const char* const kF = "F: QELVARON Second Writer 1.00";
constexpr int kMultiple = 3;

class JobLogLanguage : public JobTest, public ::testing::WithParamInterface<LogLanguage> {
 protected:
  // The chooser's job with E and F checked behind "Multiple burning devices"; the program's own
  // lines of its log that name a drive (with steps, the engine's start of writing too), once
  // the job has ended.
  std::vector<std::string> RunOnEandF(const char16_t* category, const char16_t* tile, bool steps = false) {
    TWriterChoice writers{{true, true, false}, true, String(), {}};
    if (Main->cmbDrives->ItemIndex() != kMultiple) AnswerWriterChooser(writers);
    Choose(category, tile, kMultiple);
    if (!Job() && Captions().empty()) {  // a tree job: the disc's folder, then the Burn tile
      DragToTree("first");
      InputClick(*Main->btnBurn, TPoint(20, 20));
      Pump();
    }
    EXPECT_NE(Job(), nullptr) << "boxes: " << ::testing::PrintToString(Boxes);
    if (!Job()) return {};
    RunJob();
    for (int i = 0; i < 12000 && Main->Burning(); ++i) PumpTimers();
    std::vector<std::string> lines;
    for (const std::string& line : LogEntries())
      if (line.starts_with("[*] ") &&
          (line.find("QELVARON") != std::string::npos || (steps && line == "[*] " + GetParam().WritingStarted)))
        lines.push_back(line.substr(4));
    CloseJobWindow();
    return lines;
  }
};

TEST_P(JobLogLanguage, TheProgramsJobLinesOnSeveralWritersAreInTheProgramsLanguage) {
  const LogLanguage& lang = GetParam();
  WriteRegistryString(u"path", U16(Root / "src"));
  StartShown(lang.Code, kThreeWriters);
  const fs::path source = WriteSource("first/one.txt", "one\n");
  ToolOutput("genisoimage -quiet -J -o '" + (Root / "in.iso").string() + "' '" + source.parent_path().string() + "'");
  AnswerFileDialog(*Main->OpenDialogISO, (Root / "in.iso").string());
  EXPECT_EQ(RunOnEandF(u"lbtnData", u"VadMetroTile3"),
            (std::vector<std::string>{lang.WritingTo + kE, std::string(kE) + ": " + lang.Written, lang.WritingTo + kF,
                                      std::string(kF) + ": " + lang.Written}));

  AnswerFileDialog(*Main->SaveDialogISO, (Root / "out.iso").string());
  const std::vector<std::string> reading = RunOnEandF(u"lbtnTools", u"VadMetroTile16");
  EXPECT_EQ(std::count(reading.begin(), reading.end(), lang.ReadingFrom + kE), 1) << ::testing::PrintToString(reading);
  EXPECT_TRUE(fs::exists(Root / "out.iso"));
  for (const std::string& box : Boxes) EXPECT_EQ(box, Utf8(Main->Text(u"IDS_1")));
}

// A disc burnt to several writers: the engine's own lines for each writer, in the program's language.
TEST_P(JobLogLanguage, TheEnginesLinesForEachWriterAreInTheProgramsLanguage) {
  const LogLanguage& lang = GetParam();
  WriteSource("first/one.txt", "one\n");
  WriteRegistryString(u"path", U16(Root / "src"));
  StartShown(lang.Code, kThreeWriters);
  EXPECT_EQ(
      RunOnEandF(u"lbtnData", u"VadMetroTile1", true),
      (std::vector<std::string>{lang.WritingTo + kE, lang.WritingStarted, std::string(kE) + ": " + lang.Written,
                                lang.WritingTo + kF, lang.WritingStarted, std::string(kF) + ": " + lang.Written}));
}

INSTANTIATE_TEST_SUITE_P(InEachLanguage, JobLogLanguage, ::testing::ValuesIn(kLogLanguages),
                         [](const auto& info) { return info.param.Code; });

}  // namespace
}  // namespace joblog
}  // namespace e2e
