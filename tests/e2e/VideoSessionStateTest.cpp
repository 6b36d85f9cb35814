// A DVD-Video job after other job kinds in the same session (a data job set to UDF 2.50, a
// Blu-ray video job) shows and writes a DVD-Video disc: UDF 1.02, no AVCHD switch; a data job
// after it keeps the UDF version the person picked. A data DVD after a Blu-ray job, a BIN burn
// or an audio CD, burnt or only chosen, is shown and written as a fresh session's.
#include <sstream>

#include "JobFixture.h"
#include "OutsideReaders.h"
#include "TwoWriters.h"
#include "controls/VadMetroTile.h"
#include "controls/VadOfficeButtons.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/stdctrls/StdCtrls.h"

namespace e2e {
namespace video_session_state {
namespace {

const char* const kPlayersOrder[] = {"VIDEO_TS.IFO", "VIDEO_TS.VOB", "VIDEO_TS.BUP"};
const std::string kDvdWriters = TwoWriters({"Virtual Writer", "Medium=DVD+RW"}, {"Second Writer", "Medium=BD-RE"});

class VideoSessionState : public JobTest {
 protected:
  void SetUp() override {
    JobTest::SetUp();
    for (const char* name : kPlayersOrder) WriteSource(std::string("VIDEO_TS/") + name, std::string(70000, name[4]));
    WriteSource("first/one.txt", "one\n");
    WriteRegistryString(u"path", U16(Root / "src"));
    StartShown("en", kDvdWriters);
  }
};

TEST_F(VideoSessionState, ADvdVideoJobAfterABluRayJobIsNoAvchdDisc) {
  // A data job whose person picks UDF and UDF 2.50, then closes the window unburnt.
  Choose(u"lbtnData", u"VadMetroTile1", 0);
  ASSERT_NO_FATAL_FAILURE(OpenJobFromTree({"first"}));
  Job()->TabPager->SetActivePage(Job()->TabPagerMedium);
  Pump();
  PickItem(*Job()->cbDataType, 1);
  PickItem(*Job()->cbVersion, 4);
  CloseJobWindow();
  // A Blu-ray video job burnt on F.
  BoxButtons.push_back("Yes");
  Choose(u"lbtnVideo", u"VadMetroTile7", 1);
  Main->FrameMainMenu1mnuClearProjectClick(nullptr);
  ASSERT_NO_FATAL_FAILURE(OpenJobFromTree({"first"}));
  RunJob();
  CloseJobWindow();
  // The DVD-Video job on E.
  BoxButtons.push_back("Yes");
  Choose(u"lbtnVideo", u"VadMetroTile6", 0);
  Main->FrameMainMenu1mnuClearProjectClick(nullptr);
  ASSERT_NO_FATAL_FAILURE(OpenJobFromTree({"VIDEO_TS"}));
  EXPECT_FALSE(Job()->cbDataType->Enabled());
  EXPECT_EQ(Job()->cbDataType->ItemIndex(), 2);
  EXPECT_FALSE(Job()->cbVersion->Enabled());
  EXPECT_EQ(Job()->cbVersion->ItemIndex(), 0);
  // The Blu-ray job's AVCHD switch is no DVD-Video disc's: shown ticked here, it is the engine's still.
  EXPECT_FALSE(Job()->chAVCHD->Checked());
  RunJob();
  CloseJobWindow();
  const fs::path sectors = Sectors('E');
  const std::string udf = ToolOutput("udfinfo '" + sectors.string() + "'");
  EXPECT_NE(udf.find("udfrev=1.02"), std::string::npos) << udf;
}

TEST_F(VideoSessionState, ADataJobAfterADvdVideoJobKeepsThePickedUdfVersion) {
  Choose(u"lbtnData", u"VadMetroTile1", 0);
  ASSERT_NO_FATAL_FAILURE(OpenJobFromTree({"first"}));
  Job()->TabPager->SetActivePage(Job()->TabPagerMedium);
  Pump();
  PickItem(*Job()->cbDataType, 1);
  PickItem(*Job()->cbVersion, 4);
  CloseJobWindow();
  BoxButtons.push_back("Yes");
  Choose(u"lbtnVideo", u"VadMetroTile6", 0);
  Main->FrameMainMenu1mnuClearProjectClick(nullptr);
  ASSERT_NO_FATAL_FAILURE(OpenJobFromTree({"VIDEO_TS"}));
  EXPECT_EQ(Job()->cbVersion->ItemIndex(), 0);
  CloseJobWindow();
  BoxButtons.push_back("Yes");
  Choose(u"lbtnData", u"VadMetroTile1", 0);
  Main->FrameMainMenu1mnuClearProjectClick(nullptr);
  ASSERT_NO_FATAL_FAILURE(OpenJobFromTree({"first"}));
  EXPECT_EQ(Job()->cbVersion->ItemIndex(), 4);
  CloseJobWindow();
}

class EarlierJobLeavesNothing;

// The job before the data DVD, run on F.
struct TEarlierJob {
  const char* Name;
  const char* FMedium;
  void (EarlierJobLeavesNothing::*Run)();
};

void PrintTo(const TEarlierJob& job, std::ostream* out) { *out << job.Name; }

class EarlierJobLeavesNothing : public JobTest, public ::testing::WithParamInterface<TEarlierJob> {
 public:
  void BurnBluRay() {
    BoxButtons.push_back("Yes");
    Choose(u"lbtnVideo", u"VadMetroTile7", 1);
    Main->FrameMainMenu1mnuClearProjectClick(nullptr);
    BurnFromTree({"first"});
  }
  // Its job window opened, then closed without a start.
  void LeaveBluRayUnburnt() {
    BoxButtons.push_back("Yes");
    Choose(u"lbtnVideo", u"VadMetroTile7", 1);
    Main->FrameMainMenu1mnuClearProjectClick(nullptr);
    ASSERT_NO_FATAL_FAILURE(OpenJobFromTree({"first"}));
    CloseJobWindow();
  }
  void BurnDvdVideo() {
    BoxButtons.push_back("Yes");
    Choose(u"lbtnVideo", u"VadMetroTile6", 1);
    Main->FrameMainMenu1mnuClearProjectClick(nullptr);
    BurnFromTree({"VIDEO_TS"});
  }
  void BurnBin() {
    std::string sectors;
    for (int sector = 0; sector < 300; ++sector) sectors += std::string(2048, static_cast<char>('A' + sector % 26));
    BoxButtons.push_back("Yes");
    AnswerFileDialog(*Main->OpenDialogBIN, WriteSource("in.bin", sectors).string());
    Choose(u"lbtnTools", u"VadMetroTile20", 1);
    ASSERT_NE(Job(), nullptr);
    RunJob();
    CloseJobWindow();
  }
  void ChooseAudioCd() {
    BoxButtons.push_back("Yes");
    Choose(u"lbtnAudio", u"VadMetroTile9", 1);
  }
  // Burnt, then its job window opened again: that job is an audio CD's as the first was.
  void BurnAudioCd() {
    ChooseAudioCd();
    BurnFromTree({"one.wav"});
    InputClick(*Main->btnBurn, TPoint(20, 20));
    Pump();
    ASSERT_NE(Job(), nullptr);
    EXPECT_EQ(Job()->cbWriteMethod->ItemIndex(), 1);
    EXPECT_FALSE(Job()->chJoilet->Checked());
    CloseJobWindow();
  }

 protected:
  void SetUp() override {
    JobTest::SetUp();
    WriteSource("first/one.txt", "one\n");
    WriteSource("one.wav", CdWav(44100));
    for (const char* name : kPlayersOrder) WriteSource(std::string("VIDEO_TS/") + name, std::string(70000, name[4]));
    WriteRegistryString(u"path", U16(Root / "src"));
    StartShown("en", TwoWriters({"Virtual Writer", "Medium=DVD+RW"}, {"Second Writer", GetParam().FMedium}));
  }
  // The data DVD's job window on E: what it shows of the engine's settings.
  std::string OpenDataDvd() {
    BoxButtons.push_back("Yes");  // the last job's tree may go
    Choose(u"lbtnData", u"VadMetroTile1", 0);
    Main->FrameMainMenu1mnuClearProjectClick(nullptr);
    OpenJobFromTree({"first"});
    if (Job() == nullptr) return "no job window";
    const TFrmBurnProgress& job = *Job();
    std::ostringstream shown;
    shown << "AVCHD " << job.chAVCHD->Checked() << ", UDF item " << job.cbVersion->ItemIndex() << ", partition item "
          << job.cbPartition->ItemIndex() << ", write method item " << job.cbWriteMethod->ItemIndex() << ", Joliet "
          << job.chJoilet->Checked();
    return shown.str();
  }
};

TEST_P(EarlierJobLeavesNothing, TheNextDataDvdIsShownAndWrittenAsAFreshSessionWritesIt) {
  const std::string fresh = OpenDataDvd();
  CloseJobWindow();
  ASSERT_NO_FATAL_FAILURE((this->*GetParam().Run)());
  EXPECT_EQ(OpenDataDvd(), fresh);
  ASSERT_NE(Job(), nullptr);
  RunJob();
  CloseJobWindow();
  const std::string udf = ToolOutput("udfinfo '" + Sectors('E').string() + "'");
  EXPECT_NE(udf.find("udfrev=1.50"), std::string::npos) << udf;
  const std::string iso = ToolOutput("isoinfo -d -i '" + Sectors('E').string() + "'");
  EXPECT_NE(iso.find("Joliet with UCS"), std::string::npos) << iso;
}

const TEarlierJob kEarlierJobs[] = {
    {"a Blu-ray video job", "Medium=BD-RE", &EarlierJobLeavesNothing::BurnBluRay},
    {"a Blu-ray job window closed unburnt", "Medium=BD-RE", &EarlierJobLeavesNothing::LeaveBluRayUnburnt},
    {"a DVD-Video job", "Medium=DVD+RW", &EarlierJobLeavesNothing::BurnDvdVideo},
    {"a BIN burn", "Medium=CD-R", &EarlierJobLeavesNothing::BurnBin},
    {"an audio CD burnt twice", "Medium=CD-R", &EarlierJobLeavesNothing::BurnAudioCd},
    {"an audio CD chosen and left unburnt", "Medium=CD-R", &EarlierJobLeavesNothing::ChooseAudioCd},
};

INSTANTIATE_TEST_SUITE_P(Jobs, EarlierJobLeavesNothing, ::testing::ValuesIn(kEarlierJobs));

}  // namespace
}  // namespace video_session_state
}  // namespace e2e
