// A data disc continued with a session after another, and one job written to several
// writers, as a person runs them in English and in Czech: what reaches each medium is read
// back by isoinfo and 7z.
#include <fstream>

#include "JobFixture.h"
#include "WriterChooser.h"
#include "OutsideReaders.h"
#include "controls/VadMetroTile.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/StdCtrls.h"

namespace e2e {
namespace {

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Language {
  std::string Code;
  // The whole message of a UDF project that would be appended to a written disc.
  std::string UdfRefusal;
  // The import window's row of the last session.
  std::string LastRow;
  // The drive box's last item.
  std::string SeveralWriters;
  // The box at the end of a job that could not write to the writer without a medium.
  std::string FailedWriterBox;
};

void PrintTo(const Language& lang, std::ostream* out) { *out << lang.Code; }

const Language kLanguages[] = {
    {"en",
     "A UDF disc is written only as the disc's first session. Continue the disc as ISO 9660 (\"Data type\" on "
     "the \"Medium settings\" page) or erase it first.",
     "Last", "Multiple burning devices", "Errors: G: QELVARON Empty Writer 1.00: No medium in drive"},
    {"cz",
     "Disk UDF lze zapsat jen jako první session disku. Pokračujte v disku jako ISO 9660 (\"Datový typ\" na "
     "stránce \"Vlastnosti média\") nebo jej nejprve smažte.",
     "Poslední", "Použít více vypalovaček najednou",
     "Chyby: G: QELVARON Empty Writer 1.00: Není vloženo médium do mechaniky"},
};

class WriterJobs : public JobTest, public ::testing::WithParamInterface<Language> {
 protected:
  // The paths of the Joliet tree of the session that starts at this sector.
  std::string JolietPaths(const fs::path& sectors, int64_t start) const {
    return ToolOutput("isoinfo -J -f -T " + std::to_string(start) + " -i '" + sectors.string() + "' | sort");
  }
  // A job window opened from the Burn tile for the folder dragged into the tree.
  void OpenJobFor(const std::string& folder) {
    DragToTree(folder);
    InputClick(*Main->btnBurn, TPoint(20, 20));
    Pump();
    ASSERT_NE(Job(), nullptr);
  }
};

constexpr int kDvdDrive = 1;

// The data disc is a UDF disc: burnt onto a written disc it is refused with the reason and
// the disc stays as it was; continued through session import it is written as ISO 9660 and
// readers see both sessions' files.
TEST_P(WriterJobs, AUdfDiscIsContinuedAsIso9660AndARefusalSaysWhy) {
  const Language& lang = GetParam();
  WriteSource("first/one.txt", "first session\n");
  WriteSource("second/two.txt", "second session\n");
  WriteRegistryString(u"path", U16(Root / "src"));
  StartShown(lang.Code);
  Choose(u"lbtnData", u"VadMetroTile1", kDvdDrive);
  BurnFromTree({"first"});
  const fs::path sectors = Sectors('F');
  ASSERT_EQ(UdfFile(sectors, "first/one.txt"), "first session\n");
  const std::string written = Bytes(sectors);

  BoxButtons.push_back("Yes");  // the tree may go
  Choose(u"lbtnData", u"VadMetroTile1", kDvdDrive);
  OpenJobFor("second");
  const size_t boxesBefore = Boxes.size();
  InputClick(*Job()->btnBurn, TPoint(20, 20));
  Pump();
  ASSERT_EQ(Boxes.size(), boxesBefore + 1);
  EXPECT_EQ(Boxes.back(), lang.UdfRefusal);
  EXPECT_EQ(Bytes(sectors), written) << "a refused session changes nothing";
  CloseJobWindow();

  BoxButtons.push_back("Yes");  // the tree may go
  Choose(u"lbtnData", u"VadMetroTile1", kDvdDrive);
  ImportSession(lang.LastRow);
  EXPECT_EQ(Main->Burner->SessionToContinue(), 0);
  EXPECT_EQ(Main->Burner->ProjectType(), ptData);
  OpenJobFor("second");
  EXPECT_EQ(Utf8(Job()->cbDataType->Text()), "ISO 9660");
  RunJob();
  EXPECT_EQ(Boxes.back(), Utf8(Main->Text(u"IDS_1"))) << "the job finished";
  CloseJobWindow();
  ASSERT_TRUE(Main->Burner->GetSessionInformation(0, 2));
  EXPECT_EQ(JolietPaths(sectors, Main->Burner->SessionInformation().StartLBA),
            "/first\n/first/one.txt\n/second\n/second/two.txt\n")
      << "the second session holds both sessions' files";
  EXPECT_EQ(UdfFile(sectors, "first/one.txt"), "first session\n") << "the first session's UDF volume stays";
}

// Two writers with media and one without.
constexpr const char* kThreeWriters =
    "[Drive E]\nVendor=QELVARON\nProduct=Virtual Writer\nProfile=writer\nMedium=BD-RE\n"
    "[Drive F]\nVendor=QELVARON\nProduct=Second Writer\nProfile=writer\nMedium=DVD+RW\n"
    "[Drive G]\nVendor=QELVARON\nProduct=Empty Writer\nProfile=writer\nMedium=none\n";

// "Multiple burning devices" in the job chooser's drive box opens the writer chooser over it,
// where all three writers are checked; the job writes the disc to each, logs each writer by
// name and names the one it could not write to.
TEST_P(WriterJobs, EveryChosenWriterGetsTheDiscAndOneWithoutAMediumIsNamed) {
  const Language& lang = GetParam();
  WriteSource("first/one.txt", "first session\n");
  WriteRegistryString(u"path", U16(Root / "src"));
  StartShown(lang.Code, kThreeWriters);
  TWriterChoice everyWriter{{true, true, true}, true, String(), {}};
  AnswerWriterChooser(everyWriter);
  Choose(u"lbtnData", u"VadMetroTile1", 3);
  EXPECT_EQ(Utf8(Main->cmbDrives->Text()), lang.SeveralWriters);
  EXPECT_EQ(Main->Burner->BurnDeviceCount(), 3);
  OpenJobFor("first");
  RunJob();
  const std::vector<std::string> log = LogEntries();
  ASSERT_TRUE(Job()->RenderToPng(PictureFile(Root, "several-writers-" + lang.Code + ".png")));
  CloseJobWindow();
  for (char drive : {'E', 'F'}) EXPECT_EQ(UdfFile(Sectors(drive), "first/one.txt"), "first session\n") << drive;
  std::vector<std::string> writerLines;
  std::copy_if(log.begin(), log.end(), std::back_inserter(writerLines), [](const std::string& line) {
    return line.starts_with("[*] ") && line.find("QELVARON") != std::string::npos;
  });
  // The engine's lines for each writer in the program's language, its error text too.
  const std::string writingTo = Utf8(Main->Text(u"strsWritingTo")), written = Utf8(Main->Text(u"strsWritten"));
  EXPECT_EQ(writerLines, (std::vector<std::string>{
                             "[*] " + writingTo + "E: QELVARON Virtual Writer 1.00",
                             "[*] E: QELVARON Virtual Writer 1.00: " + written,
                             "[*] " + writingTo + "F: QELVARON Second Writer 1.00",
                             "[*] F: QELVARON Second Writer 1.00: " + written,
                             "[*] " + lang.FailedWriterBox.substr(lang.FailedWriterBox.find("G: ")),
                         }));
  EXPECT_EQ(Boxes, std::vector<std::string>{lang.FailedWriterBox});
}

INSTANTIATE_TEST_SUITE_P(InEachLanguage, WriterJobs, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return info.param.Code; });

}  // namespace
}  // namespace e2e
