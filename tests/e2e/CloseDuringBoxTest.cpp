// The person closes the main window from the desktop while one of its boxes shows: the close
// ends the box and the program, nothing the box would have led to starts once the window is
// gone, and nothing of the window is touched after it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "JobFixture.h"
#include "app/BurnProgress.h"
#include "controls/VadMetroTile.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/win/MessageLoop.h"

namespace e2e {
namespace close_during_box {
namespace {

class CloseDuringBox;

struct CloseCase {
  const char* Name;
  // Starts the program and brings it to where the step showing the box is taken; takes that step.
  void (CloseDuringBox::*Prepare)();
  void (CloseDuringBox::*ShowBox)();
  const char* Box;  // its text's start
  // The disc tree once the program has ended, and whether the job window is open then.
  std::vector<std::string> Tree;
  bool JobWindow;
};

void PrintTo(const CloseCase& close, std::ostream* out) { *out << close.Name; }

class CloseDuringBox : public JobTest, public ::testing::WithParamInterface<CloseCase> {
 public:
  void DataDiscWithAFile() {
    StartShown();
    Choose(u"lbtnData", u"VadMetroTile1");
    AddToTree(WriteSource("keep.txt"));
  }
  void NewDataDisc() { Choose(u"lbtnData", u"VadMetroTile1"); }
  // A project whose file is removed once its job window is open: the start fails.
  void JobOfAFileRemoved() {
    WriteSource("project/kept.txt");
    const fs::path gone = WriteSource("project/gone.txt");
    WriteRegistryString(u"path", U16(Root / "src"));
    StartShown();
    Choose(u"lbtnData", u"VadMetroTile1", 1);
    OpenJobFromTree({"project"});
    fs::remove(gone);
  }
  // Closes the main window from the desktop at the first box the case's step shows.
  std::string CloseDuring(const CloseCase& c);
  void StartTheJob() {
    const size_t boxesBefore = Boxes.size();
    InputClick(*Job()->btnBurn, TPoint(20, 20));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Boxes.size() == boxesBefore && std::chrono::steady_clock::now() < deadline) PumpTimers();
  }
};

// What the program showed and left, in one line a run that ended can report.
std::string Outcome(bool boxShown, bool ends, const std::vector<std::string>& tree, bool jobWindow) {
  std::string line =
      std::string("box ") + (boxShown ? "shown" : "missing") + ", " + (ends ? "ends" : "goes on") + ", tree:";
  for (const std::string& caption : tree) line += " " + caption;
  return line + ", job window " + (jobWindow ? "open" : "closed") + ";";
}

std::string Escaped(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) escaped += '\\';
    escaped += c;
  }
  return escaped;
}

std::string CloseDuringBox::CloseDuring(const CloseCase& c) {
  (this->*c.Prepare)();
  Boxes.clear();
  bool closed = false;
  SeeBox = [this, &closed](TCustomForm&) {
    if (!std::exchange(closed, true)) PostMessage(Main->Handle(), WM_CLOSE, 0, 0);
  };
  (this->*c.ShowBox)();
  Pump();
  const bool boxShown = !Boxes.empty() && Boxes.front().starts_with(c.Box);
  return Outcome(boxShown, Application->Terminated(), Captions(), Job() != nullptr);
}

// The close ends the program's process: the run goes in a process of its own, which frees the
// windows as the program does at its end.
TEST_P(CloseDuringBox, TheProgramEndsAndStartsNothingAfterTheWindowIsGone) {
  const CloseCase& c = GetParam();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::fprintf(stderr, "%s\n", CloseDuring(c).c_str());
        TearDown();
        std::exit(0);
      },
      testing::ExitedWithCode(0), Escaped(Outcome(true, true, c.Tree, c.JobWindow)));
}

const CloseCase kCases[] = {
    {"DiscardQuestion",
     &CloseDuringBox::DataDiscWithAFile,
     &CloseDuringBox::NewDataDisc,
     "The project holds files or folders. Start a new job and discard them?",
     {"keep.txt"},
     false},
    {"JobStartError",
     &CloseDuringBox::JobOfAFileRemoved,
     &CloseDuringBox::StartTheJob,
     "Invalid source path",
     {"project"},
     true},
};

INSTANTIATE_TEST_SUITE_P(Boxes, CloseDuringBox, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace close_during_box
}  // namespace e2e
