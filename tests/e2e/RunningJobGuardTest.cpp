// A running burn stays guarded whatever reaches the main window behind its job window: a
// second click on Burn disc, New or Open starts nothing, the one job window keeps Abort, and a
// close request asks first; with one writer and with several.
#include <fstream>

#include "JobFixture.h"
#include "WriterChooser.h"
#include "controls/VadMetroTile.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/dialogs/FileDialogs.h"

namespace e2e {
namespace running_guard {
namespace {

// Writers slow enough that the burn still runs whatever the load: 16 KiB a second.
const char* const kSlowWriters =
    "[Drive E]\nVendor=QELVARON\nProduct=Virtual Writer\nProfile=writer\nMedium=BD-RE\nWriteRate=16\n"
    "[Drive F]\nVendor=QELVARON\nProduct=Second Writer\nProfile=writer\nMedium=DVD+RW\nWriteRate=16\n";
constexpr int kMultiple = 2;

enum SecondClick { scBurn, scNew, scOpen };
const char* const kClickNames[] = {"Burn", "New", "Open"};

struct GuardCase {
  SecondClick Click;
  bool Several;
};

void PrintTo(const GuardCase& guard, std::ostream* out) {
  *out << kClickNames[guard.Click] << (guard.Several ? "/EF" : "/E");
}

int ShownJobWindows() {
  int count = 0;
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (dynamic_cast<TFrmBurnProgress*>(Screen->Forms(i)) && Screen->Forms(i)->Visible()) ++count;
  return count;
}

class RunningJobGuard : public JobTest, public ::testing::WithParamInterface<GuardCase> {
 protected:
  void SetUp() override {
    JobTest::SetUp();
    std::ofstream(WriteSource("big/data.bin"), std::ios::binary) << std::string(8 << 20, 'd');
    WriteRegistryString(u"path", U16(Root / "src"));
    StartShown("en", kSlowWriters);
  }
  void StartBurn() {
    if (GetParam().Several) {
      TWriterChoice writers{{true, true}, true, String(), {}};
      AnswerWriterChooser(writers);
      Choose(u"lbtnData", u"VadMetroTile1", kMultiple);
    } else {
      Choose(u"lbtnData", u"VadMetroTile1", 0);
    }
    ASSERT_NO_FATAL_FAILURE(OpenJobFromTree({"big"}));
    InputClick(*Job()->btnBurn, TPoint(20, 20));
    Pump();
    ASSERT_TRUE(Main->Burning()) << ::testing::PrintToString(Boxes);
  }
  // The click a person gives the main window; what it opened is told through the flags.
  void ClickAgain(bool& opened) {
    switch (GetParam().Click) {
      case scBurn: InputClick(*Main->btnBurn, TPoint(20, 20)); break;
      case scNew:
        // Erase would open a job window of its own once the chooser answers and the tree may go.
        Later([this, &opened] {
          if (!FrmNewProject->Visible()) return;
          opened = true;
          BoxButtons.push_back("Yes");
          LaterSteps({[this] { InputClick(ChooserTile(u"lbtnCopy"), TPoint(20, 20)); },
                      [this] { InputClick(ChooserTile(u"VadMetroTile14"), TPoint(40, 20)); }});
        });
        InputClick(*Main->btnNew, TPoint(20, 20));
        break;
      case scOpen:
        Main->OpenDialog->OnShow = [this, &opened](TPersistent*) {
          opened = true;
          Later([] { InputKey(VK_ESCAPE); });
        };
        InputClick(*Main->btnOpen, TPoint(20, 20));
        break;
    }
    PumpTimers();
  }
};

TEST_P(RunningJobGuard, ASecondClickDuringABurnStartsNothingAndTheBurnStaysGuarded) {
  ASSERT_NO_FATAL_FAILURE(StartBurn());
  TFrmBurnProgress* const first = Job();
  const size_t boxesBefore = Boxes.size();
  bool opened = false;
  ClickAgain(opened);

  EXPECT_FALSE(opened) << "no chooser or file dialog opens during a burn";
  EXPECT_EQ(Boxes.size(), boxesBefore) << ::testing::PrintToString(Boxes);
  EXPECT_EQ(ShownJobWindows(), 1);
  ASSERT_EQ(Job(), first);
  EXPECT_TRUE(Main->Burning());
  EXPECT_TRUE(first->btnAbort->Enabled()) << "Abort stays available";
  EXPECT_FALSE(first->btnBurn->Enabled());
  EXPECT_FALSE(first->CloseQuery()) << "the job window stays while the burn runs";
  BoxButtons.push_back("No");
  EXPECT_FALSE(Main->CloseQuery()) << "a close request asks first";
  EXPECT_EQ(Boxes.back(), "A job is running. Abort it and close the program?");

  BoxButtons.push_back("Yes");
  const int endedBefore = JobsEnded();
  InputClick(*first->btnAbort, TPoint(20, 20));
  ASSERT_NO_FATAL_FAILURE(WaitForJobEnd(endedBefore));
  CloseJobWindow();
}

INSTANTIATE_TEST_SUITE_P(OneWriterAndSeveral, RunningJobGuard,
                         ::testing::Values(GuardCase{scBurn, false}, GuardCase{scBurn, true}, GuardCase{scNew, false},
                                           GuardCase{scNew, true}, GuardCase{scOpen, false}, GuardCase{scOpen, true}),
                         [](const auto& info) {
                           return std::string(kClickNames[info.param.Click]) +
                                  (info.param.Several ? "_Several" : "_One");
                         });

}  // namespace
}  // namespace running_guard
}  // namespace e2e
