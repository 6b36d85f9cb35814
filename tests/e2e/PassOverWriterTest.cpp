// A job for two writers whose first holds a closed disc: the first refuses the job, the job goes
// on to the second, which is written, and the job's end names the writer that refused.
#include <fstream>

#include "JobFixture.h"
#include "TwoWriters.h"
#include "WriterChooser.h"
#include "controls/VadMetroTile.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/dialogs/FileDialogs.h"

namespace e2e {
namespace pass_over {
namespace {

const TWriterDrive kCdWriter{"Virtual Writer", "Medium=CD-R"};
const char* const kRefusal = "Current program area is not empty. Medium is not empty.";

std::string FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

enum PassOverJob { pjAudioCopy, pjDataDisc, pjBinBurn };

struct PassOverCase {
  const char* Name;
  PassOverJob Job;
};

void PrintTo(const PassOverCase& job, std::ostream* out) { *out << job.Name; }

class PassOverWriter : public JobTest, public ::testing::WithParamInterface<PassOverCase> {
 protected:
  void SetUp() override {
    JobTest::SetUp();
    WriteSource("one.wav", CdWav(44100));
    WriteSource("notes.txt", std::string(5000, 'n'));
    std::string sectors;
    for (int sector = 0; sector < 300; ++sector) sectors += std::string(2048, static_cast<char>('A' + sector % 26));
    WriteSource("in.bin", sectors);
    WriteRegistryString(u"path", U16(Root / "src"));
    StartShown("en", TwoWriters(kCdWriter, kCdWriter));
  }
  // An audio CD burnt to E alone: E holds a closed disc from then on.
  void CloseFirstWriter() {
    Choose(u"lbtnAudio", u"VadMetroTile9", 0);
    BurnFromTree({"one.wav"});
  }
  // The job chosen in the chooser with E and F both checked behind "Multiple burning devices".
  void ChooseOnBoth(const char16_t* category, const char16_t* tile) {
    BoxButtons.push_back("Yes");  // the audio CD's tree may go
    TWriterChoice both{{true, true}, true, String(), {}};
    AnswerWriterChooser(both);
    Choose(category, tile, kBothWriters);
  }
  void RunOnBoth() {
    switch (GetParam().Job) {
      case pjAudioCopy:
        ChooseOnBoth(u"lbtnCopy", u"VadMetroTile11");
        ASSERT_NE(Job(), nullptr);
        RunJob();  // E's audio CD read into an image
        RunJob();  // and written, E still holding its disc
        break;
      case pjDataDisc:
        ChooseOnBoth(u"lbtnData", u"VadMetroTile1");
        ASSERT_NO_FATAL_FAILURE(OpenJobFromTree({"notes.txt"}));
        RunJob();
        break;
      case pjBinBurn:
        AnswerFileDialog(*Main->OpenDialogBIN, (Root / "src" / "in.bin").string());
        ChooseOnBoth(u"lbtnTools", u"VadMetroTile20");
        ASSERT_NE(Job(), nullptr);
        RunJob();
        break;
    }
    for (int i = 0; i < 2000 && Main->Burning(); ++i) PumpTimers();
    EXPECT_FALSE(Main->Burning());
  }
};

TEST_P(PassOverWriter, AWriterThatRefusesIsPassedOverTheNextIsWrittenAndTheEndNamesIt) {
  ASSERT_NO_FATAL_FAILURE(CloseFirstWriter());
  const std::string first = FileBytes(Sectors('E'));
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(fs::exists(Sectors('F')) && !FileBytes(Sectors('F')).empty()) << "F starts blank";
  Boxes.clear();

  ASSERT_NO_FATAL_FAILURE(RunOnBoth());
  CloseJobWindow();

  EXPECT_EQ(FileBytes(Sectors('E')), first) << "the closed disc stays as it was";
  const std::string second = FileBytes(Sectors('F'));
  EXPECT_FALSE(second.empty()) << "the second writer is written; boxes: " << ::testing::PrintToString(Boxes);
  if (GetParam().Job == pjAudioCopy) {
    EXPECT_EQ(second, first) << "the copy holds the audio CD's sectors";
  }
  ASSERT_FALSE(Boxes.empty());
  const std::string& end = Boxes.back();
  EXPECT_TRUE(end.starts_with("Errors: E:") && end.find(kRefusal) != std::string::npos) << end;
  EXPECT_EQ(end.find("F:"), std::string::npos) << end;
}

INSTANTIATE_TEST_SUITE_P(EveryWritingJob, PassOverWriter,
                         ::testing::Values(PassOverCase{"AudioCdCopy", pjAudioCopy},
                                           PassOverCase{"DataDisc", pjDataDisc}, PassOverCase{"BinBurn", pjBinBurn}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace pass_over
}  // namespace e2e
