// The job window: the engine's options shown per job and changed by its controls, the speed
// list, the start of a tree job with its log, the buttons while a job runs, and closing.
#include <set>

#include "JobFixture.h"
#include "controls/VadBalloonHint.h"
#include "controls/VadBalloonWindow.h"
#include "controls/VadMetroTile.h"
#include "controls/VadOfficeButtons.h"
#include "engine/DiscBurnerSDKExports.h"
#include "engine/EngineRecords.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"

namespace e2e {
namespace {

using JobWindow = JobTest;

// Gives the rows in list order as UTF-8, so a test can compare a whole list, its order included,
// with one literal vector.
std::vector<std::string> Items(TComboBox& box) {
  std::vector<std::string> items;
  for (int i = 0; i < box.Items()->Count(); ++i) items.push_back(Utf8(box.Items()->Strings(i)));
  return items;
}

// Keeps the log's order, so back() of the result is the latest speed line; a log without one gives
// an empty vector, which a test below compares against.
std::vector<std::string> SpeedLines(const std::vector<std::string>& entries) {
  std::vector<std::string> lines;
  for (const std::string& entry : entries)
    if (entry.starts_with("[Speed]")) lines.push_back(entry);
  return lines;
}

// A drive that reports no speeds, a maximum of 1410 kB/s and 176.25 kB/s as 1x.
void DriveWithOnlyAMaximum() {
  // The call succeeds (0) but reports no records, so the program has to fall back on the maximum
  // instead of handling an error.
  Engine().GetPossibleBurnSpeeds = [](int32_t, uint8_t*, int32_t* count) {
    *count = 0;
    return 0;
  };
  Engine().GetMaxBurnSpeed = [](int32_t, int32_t* speed) {
    *speed = 1410;
    return 0;
  };
  // With this factor 1410 kB/s is 1410 / 176.25 = 8x and 705 kB/s is 4x; 176.25 has an exact float
  // value, so neither quotient is rounded.
  Engine().ConvertSpeedFromKBPerSec = [](int32_t speed, float* factor) {
    *factor = static_cast<float>(speed) / 176.25f;
    return 0;
  };
}

// A help picture shows a mark a person sees; a click on it explains its control in a balloon
// for five seconds.
TEST_F(JobWindow, HelpPicturesShowTheirBalloons) {
  StartShown();
  OpenDataDiscJob({WriteSource("a.txt")});
  Job()->TabPager->SetActivePage(Job()->TabPagerMedium);
  Pump();
  const String file = PictureFile(Root, "job-help-pictures.png");
  ASSERT_TRUE(Job()->RenderToPng(file));
  TPicture picture;
  picture.LoadFromFile(file);
  TBitmap window;
  // The bitmap takes the picture's own size, so a point in the window's coordinates is the same
  // point in the bitmap.
  window.SetSize(picture.Width(), picture.Height());
  window.Canvas()->Draw(0, 0, picture.Graphic());
  for (TImage* help : {Job()->Image1, Job()->Image2, Job()->Image3}) {
    // The picture sits on a page inside the window, so its corner is converted to the window's
    // coordinates before pixels are read from the window's rendering.
    const TPoint origin = help->ClientToParent(TPoint(0, 0), Job());
    // A set keeps one of each colour: a picture that drew nothing over a flat page would leave
    // one, and the check asks for at least three.
    std::set<TColor> colours;
    for (int y = 0; y < help->Height(); ++y)
      for (int x = 0; x < help->Width(); ++x) colours.insert(window.Canvas()->Pixels(origin.X + x, origin.Y + y));
    EXPECT_GE(colours.size(), 3u) << Utf8(help->Name()) << " shows a mark on its page, not a blank spot";
  }
  InputClick(*Job()->Image2, TPoint(8, 8));
  Pump();
  const THintData& shown = Job()->BalloonHint->Data();
  EXPECT_EQ(shown.RUTF8Hint, Utf8(Job()->HelpLines(21)));
  EXPECT_NE(shown.RUTF8Hint.find("TAO supported sessions"), std::string::npos);
  EXPECT_EQ(shown.RUTF8Header, "");
  EXPECT_EQ(shown.RVisibleTime, 5000);
}

TEST_F(JobWindow, WithoutReportedSpeedsTheListIsDerivedFromTheMaximum) {
  StartShown();
  OpenDataDiscJob({WriteSource("a.txt")});
  // The engine's answers are replaced after the window is open, so the list has to ask the drive
  // again by the time it is dropped down.
  DriveWithOnlyAMaximum();
  Job()->TabPager->SetActivePage(Job()->TabPagerBurn);
  Job()->cbSpeed->SetDroppedDown(true);
  Pump();
  Job()->cbSpeed->SetDroppedDown(false);
  // The steps double from 1x up to the maximum: 176.25, 352.5, 705 and 1410 kB/s, shown without
  // their fractions. With "max." in front that makes five rows, while the log counts the 4 derived
  // ones.
  EXPECT_EQ(Items(*Job()->cbSpeed),
            (std::vector<std::string>{"max.", "1x (176 kB/s)", "2x (352 kB/s)", "4x (705 kB/s)", "8x (1410 kB/s)"}));
  // The whole log is searched, so exactly two lines also means that opening the window wrote no
  // speed line.
  EXPECT_EQ(SpeedLines(LogEntries()),
            (std::vector<std::string>{"[Speed] Vypalovacka hlasi 0 rychlosti",
                                      "[Speed] Seznam rychlosti odvozen z maxima 1410 kB/s (8x) -> 4 polozek"}));
  // Setting a speed succeeds but stores nothing, and reading it back gives a fixed 705; the log's
  // last figure is therefore the engine's answer to the read.
  Engine().SetBurnSpeed = [](int32_t, int32_t) { return 0; };
  Engine().GetBurnSpeed = [](int32_t, int32_t* speed) {
    *speed = 705;
    return 0;
  };
  // Row 0 is "max.", so row 3 is 4x, which asks for 705 kB/s.
  PickItem(*Job()->cbSpeed, 3);
  EXPECT_EQ(Job()->JobState().RequestedBurnSpeed, 705);
  EXPECT_EQ(Utf8(Job()->lblSpeed->Caption()), "4x");
  EXPECT_EQ(SpeedLines(LogEntries()).back(),
            "[Speed] volba v seznamu: pozadovano 705 kB/s (4x), SetBurnSpeed err=0, v DLL je 705 kB/s (4x)");
}

TEST_F(JobWindow, ADriveReportingManySpeedsOffersTheFirstTwenty) {
  StartShown();
  OpenDataDiscJob({WriteSource("a.txt")});
  // The count goes both ways: on entry it is the room in records, on return the number the drive
  // claims.
  Engine().GetPossibleBurnSpeeds = [](int32_t, uint8_t* speeds, int32_t* count) {
    EXPECT_EQ(*count, 20) << "the room for 20 records";
    // Fills the 20 records there is room for, 1000 to 1019, before the count is overwritten with
    // 25. Code that trusted the 25 would read five records past the buffer.
    for (int k = 0; k < *count; ++k)
      engine_records::PutI32(speeds + k * engine_records::speed::Size, engine_records::speed::KBPerSec, 1000 + k);
    *count = 25;
    return 0;
  };
  Job()->cbSpeed->SetDroppedDown(true);
  Pump();
  Job()->cbSpeed->SetDroppedDown(false);
  // "max." and the 20 speeds that fit make 21 rows; the last speed, at index 19, is 1000 + 19 =
  // 1019.
  ASSERT_EQ(Job()->cbSpeed->Items()->Count(), 21);
  EXPECT_EQ(Utf8(Job()->cbSpeed->Items()->Strings(0)), "max.");
  EXPECT_EQ(Job()->JobState().OfferedSpeeds.Count, 20);
  EXPECT_EQ(Job()->JobState().OfferedSpeeds.Speeds[19], 1019);
}

TEST_F(JobWindow, ATreeJobLogsItsStepsAndItsEnd) {
  StartShown();
  OpenDataDiscJob({WriteSource("a.txt", "contents")});
  EXPECT_EQ(Job()->TabPager->ActivePage(), Job()->TabPagerBurning);
  RunJob();
  // Speed lines are taken out so the job's steps can be compared as one exact sequence; they are
  // checked on their own afterwards.
  std::vector<std::string> entries;
  for (const std::string& entry : LogEntries())
    if (!entry.starts_with("[Speed]")) entries.push_back(entry);
  EXPECT_EQ(entries,
            (std::vector<std::string>{"[*] Prepare collection...", "[*] Start burning...", "[*] Writing started",
                                      "[Finalize] ", "[BurnDone] No Errors", "[JobDone] "}));
  EXPECT_EQ(SpeedLines(LogEntries()), std::vector<std::string>{}) << "no developer's line at the job's start";
  EXPECT_EQ(Boxes, (std::vector<std::string>{"Operation finished."}));
  EXPECT_EQ(BoxCaptions, (std::vector<std::string>{"Tresilo Kestrune"}));
  EXPECT_FALSE(Main->Burning());
  // The burning flag is already down here, but the buttons are read after the pending messages
  // have run.
  Pump();
  EXPECT_TRUE(Job()->btnBurn->Enabled());
  EXPECT_FALSE(Job()->btnAbort->Enabled());
}

TEST_F(JobWindow, WhileAJobRunsOnlyAbortWorksAndTheWindowStaysOpen) {
  StartShown();
  OpenDataDiscJob({WriteSource("a.txt")});
  // Sets the flag alone, with no engine job behind it, so the running state lasts until the test
  // ends it; the timers are run before the controls are read.
  Main->SetBurning(true);
  PumpTimers();
  EXPECT_TRUE(Job()->btnAbort->Enabled());
  EXPECT_FALSE(Job()->btnBurn->Enabled());
  EXPECT_FALSE(Job()->TabPagerMedium->TabEnabled());
  EXPECT_FALSE(Job()->TabPagerBurn->TabEnabled());
  Job()->Close();
  Pump();
  ASSERT_NE(Job(), nullptr) << "closing is refused while burning";
  // The same window that refused to close must unlock its pages and then close once the flag is
  // down.
  Main->SetBurning(false);
  PumpTimers();
  EXPECT_TRUE(Job()->TabPagerBurn->TabEnabled());
  Job()->Close();
  Pump();
  EXPECT_EQ(Job(), nullptr);
  EXPECT_TRUE(Main->Enabled());
}

TEST_F(JobWindow, EachJobShowsItsOwnOptions) {
  StartShown();
  Choose(u"lbtnVideo", u"VadMetroTile7");
  AddToTree(WriteSource("a.m2ts"));
  InputClick(*Main->btnBurn, TPoint(20, 20));
  Pump();
  ASSERT_NE(Job(), nullptr);
  EXPECT_EQ(Main->Burner->Options()->WriteMethod(), wmDAO);
  EXPECT_EQ(Job()->cbWriteMethod->ItemIndex(), 1);
  EXPECT_FALSE(Job()->cbDataType->Enabled());
  EXPECT_TRUE(Main->Burner->UDFOptions()->IsAvchdDisc());
  EXPECT_EQ(Main->Burner->UDFOptions()->Version(), uv260);
  EXPECT_EQ(Main->Burner->UDFOptions()->PartitionType(), upPhysical);
  EXPECT_TRUE(Job()->chAVCHD->Checked());
  EXPECT_TRUE(Job()->chAVCHD->Enabled());
  // The box's rows follow the UDF versions: row 0 is uv102 and row 4 uv250 in the test of the
  // option controls, so uv260 is row 5.
  EXPECT_EQ(Job()->cbVersion->ItemIndex(), 5);
  Job()->Close();
  Pump();

  // Simulation and verifying are switched on first, so that the copy job is seen to turn them off;
  // Joliet is on as well and must stay.
  Main->Burner->Options()->SetSwitches(TBurningOptionSwitches{osTestBurn, osVerifyAfterBurn, osJolietFileSystem});
  // The answer is queued before the choice, because the question comes up while the choice is
  // being carried out. Choosing a copy opens the job window itself, without the burn button.
  BoxButtons.push_back("Yes");
  Choose(u"lbtnCopy", u"VadMetroTile11");
  EXPECT_FALSE(Job()->chSimulate->Checked());
  EXPECT_FALSE(Job()->chSimulate->Enabled());
  EXPECT_FALSE(Job()->chVerify->Enabled());
  EXPECT_FALSE(Main->Burner->Options()->Switches().Contains(osTestBurn));
  EXPECT_FALSE(Main->Burner->Options()->Switches().Contains(osVerifyAfterBurn));
  EXPECT_TRUE(Job()->chJoilet->Checked());
}

TEST_F(JobWindow, OptionControlsSetTheEngine) {
  StartShown();
  OpenDataDiscJob({WriteSource("a.txt")});
  Job()->TabPager->SetActivePage(Job()->TabPagerMedium);
  Pump();
  EXPECT_EQ(Utf8(Job()->edMediaName->Text()), "Disc");
  Job()->edMediaName->SetFocus();
  // End puts the caret after "Disc", four Backspaces empty the field, and the letter keys without
  // Shift type "trip" in lower case.
  for (WORD key : {VK_END, VK_BACK, VK_BACK, VK_BACK, VK_BACK, WORD('T'), WORD('R'), WORD('I'), WORD('P')})
    InputKey(key);
  EXPECT_EQ(Utf8(Main->Burner->Options()->VolumeLabel()), "trip");
  PickItem(*Job()->cbVersion, 0);
  EXPECT_EQ(Main->Burner->UDFOptions()->Version(), uv102);
  EXPECT_FALSE(Job()->cbPartition->Enabled());
  // uv102 leaves the partition box disabled, so a later version has to be chosen before a
  // partition type can be picked.
  PickItem(*Job()->cbVersion, 4);
  EXPECT_EQ(Main->Burner->UDFOptions()->Version(), uv250);
  PickItem(*Job()->cbPartition, 1);
  EXPECT_EQ(Main->Burner->UDFOptions()->PartitionType(), upSparable);
  // The switch is read before the click and must come out reversed, so the test holds whichever
  // way it starts.
  const bool finalize = Main->Burner->Options()->Switches().Contains(osFinalize);
  InputClick(*Job()->chFinalize, TPoint(6, 8));
  EXPECT_NE(Main->Burner->Options()->Switches().Contains(osFinalize), finalize);
  Job()->dtpCreationDate->SetChecked(true);
  Job()->dtpCreationDate->SetDate(EncodeDate(2024, 5, 6));
  Job()->dtpCreationTime->SetTime(EncodeTime(7, 8, 9, 0));
  // The change handler is called by hand once the tick, the date and the time are all in place, so
  // it passes on the complete moment.
  Job()->dtpCreationDateChange(Job()->dtpCreationDate);
  EXPECT_TRUE(Main->Burner->ISOInfo()->UseCreationDateTime());
  EXPECT_FALSE(Main->Burner->ISOInfo()->UseExpirationDateTime());
  // A date is a whole number of days and a time a fraction of one, so they add up: 45418 for 6 May
  // 2024 plus 25689 / 86400 for 7:08:09.
  EXPECT_DOUBLE_EQ(Main->Burner->ISOInfo()->CreationDateTime(), EncodeDate(2024, 5, 6) + EncodeTime(7, 8, 9, 0));
  EXPECT_FALSE(Job()->dtpExpirationTime->Enabled());
}

TEST_F(JobWindow, ChangingTheDataTypeOrTheDriverKeepsTheTree) {
  StartShown();
  OpenDataDiscJob({WriteSource("a.txt"), WriteSource("b.txt")});
  Job()->TabPager->SetActivePage(Job()->TabPagerMedium);
  Pump();
  PickItem(*Job()->cbDataType, 0);
  EXPECT_EQ(Main->Burner->ProjectType(), ptData);
  // The list must still show both files after the project type has changed under it.
  EXPECT_EQ(Captions(), (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_TRUE(Job()->cbISOLevel->Enabled());
  EXPECT_FALSE(Job()->cbVersion->Enabled());
  PickItem(*Job()->cbDataType, 2);
  EXPECT_EQ(Main->Burner->ProjectType(), ptISOUDF);
  EXPECT_TRUE(Job()->cbVersion->Enabled());
  Job()->TabPager->SetActivePage(Job()->TabPagerBurn);
  Pump();
  PickItem(*Job()->cbBurnerDriver, 1);
  // The driver change must also keep the type chosen just before it, not go back to another one.
  EXPECT_EQ(Main->Burner->ProjectType(), ptISOUDF);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"a.txt", "b.txt"})) << "the list and the engine's tree agree";
  // Loads the root from the engine itself, so the count of 2 shows that the engine holds both
  // files and not just the list on the screen.
  Main->Burner->LoadDirectory(u"\\");
  EXPECT_EQ(Main->Burner->DirectoryCount(), 2);
  EXPECT_EQ(Main->cmbDrives->ItemIndex(), 0);
}

TEST_F(JobWindow, ARefusedWriteMethodOrISOLevelShowsWhatTheEngineKept) {
  StartShown();
  OpenDataDiscJob({WriteSource("a.txt")});
  Job()->TabPager->SetActivePage(Job()->TabPagerMedium);
  Pump();
  // The ISO level box is enabled for this data type, so the type is chosen before a level is
  // picked.
  PickItem(*Job()->cbDataType, 0);
  PickItem(*Job()->cbWriteMethod, 1);
  PickItem(*Job()->cbISOLevel, 2);
  ASSERT_EQ(Main->Burner->Options()->WriteMethod(), wmDAO);
  // Refusals start after DAO and level 3 have been accepted, so there is a known earlier value to
  // return to; a nonzero result is the engine's refusal.
  Engine().SetOptions = [](EngineRecord) { return 1; };
  Engine().SetISOInfoEx = [](EngineRecord) { return 1; };
  // The error box comes up from the box's change, as after a choice in its list.
  Job()->cbWriteMethod->SetItemIndex(2);
  Job()->cbWriteMethod->OnChange(Job()->cbWriteMethod);
  // The box was moved to row 2 and must be back on row 1, in step with the method the engine kept.
  EXPECT_EQ(Job()->cbWriteMethod->ItemIndex(), 1);
  EXPECT_EQ(Main->Burner->Options()->WriteMethod(), wmDAO);
  Job()->cbISOLevel->SetItemIndex(3);
  Job()->cbISOLevel->OnChange(Job()->cbISOLevel);
  EXPECT_EQ(Job()->cbISOLevel->ItemIndex(), 2);
  EXPECT_EQ(Main->Burner->ISOInfo()->Level(), ilLevel3);
  // Two refused changes give two boxes, so putting the old row back must not raise a further one.
  EXPECT_EQ(Boxes, (std::vector<std::string>{"Not allowed.", "Not allowed."}));
}

}  // namespace
}  // namespace e2e
