// The burn-options dialog as a real window on a virtual X server, driven with
// real X input (xdotool) and photographed from the server's frame buffer.
// The test starts the server and runs this test program again as the
// dialog's process; that process runs XServerDialog.ShowsTheDialog.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/classes/ClassRegistry.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/platform/XServer.h"
#include "tests/platform/vcl/support/DialogFixture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Set in the dialog's process: the folder it reports to.
const char* const kReportDirVariable = "KES_XSERVER_DIALOG_DIR";

// An ASSERT needs a function without a result. It ends only this helper, so after a failed step
// the calling test goes on with the next one.
void XdoTool(const std::string& display, const std::string& arguments) {
  ASSERT_TRUE(xserver::XdoTool(display, arguments)) << arguments;
}

using xserver::Centre;
using xserver::ReadReport;
using xserver::Stop;
using xserver::TXwdScreen;
using xserver::WaitFor;

// Works in two stages: first the untouched dialog's pixels are compared with the expected layout,
// then input is sent and the dialog's own report is read. The processes share only the folder,
// where the dialog's side writes ready.txt and later label.txt and result.txt.
TEST(XServerDialog, RealInputDrivesTheDialogAndTheScreenShowsItsLayout) {
  if (std::getenv(kReportDirVariable)) GTEST_SKIP() << "this is the dialog's process";
  if (!xserver::Available()) GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/install-deps.sh adds them)";
  fs::path dir = fs::temp_directory_path() / ("kes-xserver-" + std::to_string(getpid()));
  fs::create_directories(dir);
  xserver::TServer server(dir);
  ASSERT_FALSE(server.Display().empty()) << "the X server did not start";
  std::string display = server.Display();

  pid_t dialog = xserver::RunTestProcess("XServerDialog.ShowsTheDialog", display, kReportDirVariable, dir);
  ASSERT_GT(dialog, 0);
  bool ready = WaitFor(dir / "ready.txt", 60s);
  // The dialog's process is ended before the assertion can leave the test, or it would go on
  // running.
  if (!ready) Stop(dialog);
  ASSERT_TRUE(ready) << "the dialog did not show";
  auto places = ReadReport(dir / "ready.txt");

  // Read before any input is sent, since clicks and keys change the look of the controls.
  TXwdScreen screen(dir / "Xvfb_screen0");
  ASSERT_TRUE(screen.Valid());
  std::vector<int> client = places.at("client");
  // The form's control classes are registered before CreateForm, in this process as in the
  // dialog's own.
  RegisterStdControls();
  RegisterComControls();
  RegisterExtControls();
  // A second copy of the form, in this process, tells where the controls should be; it takes the
  // client size reported by the real one, so that both lay out alike.
  TBurnOptionsForm* offscreen = nullptr;
  Application->CreateForm(offscreen);
  offscreen->SetClientWidth(client.at(2));
  offscreen->SetClientHeight(client.at(3));
  {
    SCOPED_TRACE("the dialog on the X server");
    // Turns a point of the form into a point of the screen. With the client area at 40, 40, the
    // form's 3, 4 is read at 43, 44.
    ExpectDialogLayout(*offscreen, [&](int x, int y) { return screen.At(client.at(0) + x, client.at(1) + y); });
  }
  offscreen->BeforeDestruction();
  delete offscreen;

  XdoTool(display, "mousemove " + Centre(places.at("edLabel")));
  // The first of three clicks on the verify box, then the raw choice by its accelerator.
  XdoTool(display, "key alt+v alt+w");
  XdoTool(display, "mousemove " + Centre(places.at("cbFileSystem")) + " click 1");
  XdoTool(display, "key Down Return");
  XdoTool(display, "mousemove " + Centre(places.at("chkEject")) + " click 1");
  XdoTool(display, "key ctrl+Tab");
  // Goes back to the page the dialog started on, so the count of turned pages must be 2.
  XdoTool(display, "key ctrl+shift+Tab");
  // Moves the focus to the label's edit; the text typed next must replace the old one, as the
  // whole label is compared.
  XdoTool(display, "key alt+l");
  // Letters of the server's own keymap only: one xdotool maps for a moment (such as "á") can
  // be unmapped before a busy client reads its key; accented typing is tested offscreen.
  XdoTool(display, "type --delay 50 'Data 1'");
  // Alt+V clicks the box and leaves the focus on it, so Space clicks it a third time. Three
  // changes from unchecked end at checked.
  XdoTool(display, "key alt+v space");
  XdoTool(display, "mousemove " + Centre(places.at("btnOk")) + " click 1");

  bool done = WaitFor(dir / "result.txt", 30s);
  // Comes before the assertion, so the process is ended whether or not it gave a result.
  Stop(dialog);
  ASSERT_TRUE(done) << "the dialog did not close";
  auto result = ReadReport(dir / "result.txt");
  // The label has a file of its own, since it is text with a space in it and the report's values
  // are read as numbers.
  std::ifstream labelFile(dir / "label.txt");
  std::string label;
  std::getline(labelFile, label);
  server.Stop();
  fs::remove_all(dir);
  EXPECT_EQ(label, "Data 1") << "typed straight after the label's accelerator";
  EXPECT_EQ(result["verify"], std::vector<int>{1});
  EXPECT_EQ(result["verifyclicks"], std::vector<int>{3}) << "Alt+V twice, then Space";
  EXPECT_EQ(result["raw"], std::vector<int>{1});
  EXPECT_EQ(result["filesystem"], std::vector<int>{2});
  EXPECT_EQ(result["eject"], std::vector<int>{0});
  EXPECT_EQ(result["pagesturned"], std::vector<int>{2});
  EXPECT_EQ(result["modalresult"], std::vector<int>{mrOk});
}

// The dialog's side: shows the dialog, says where its parts are, and reports
// what the input did once it closes.
TEST(XServerDialog, ShowsTheDialog) {
  const char* dirName = std::getenv(kReportDirVariable);
  if (!dirName) GTEST_SKIP() << "runs only as the dialog's process of the X server test";
  fs::path dir(dirName);
  RegisterStdControls();
  RegisterComControls();
  RegisterExtControls();
  TBurnOptionsForm* form = nullptr;
  Application->CreateForm(form);
  form->SetPosition(poDesigned);
  form->SetBounds(40, 40, form->Width(), form->Height());
  // The handlers below refer to these two counters, which is fine because the form is deleted
  // before this function ends.
  int pagesTurned = 0;
  int verifyClicks = 0;
  form->Part<TCheckBox>(u"chkVerify").OnClick = [&verifyClicks](TPersistent*) { ++verifyClicks; };
  form->Part<TPageControl>(u"Pages").OnChange = [&pagesTurned](TPersistent*) { ++pagesTurned; };
  form->Show();
  // Gives the window at least two seconds to appear and settle; places measured earlier could be
  // out of date when the clicks come.
  for (int i = 0; i < 100; ++i) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(20ms);
  }
  {
    std::ofstream ready(dir / "ready.tmp");
    TPoint origin = form->ClientToScreen(Point(0, 0));
    ready << "client " << origin.X << ' ' << origin.Y << ' ' << form->ClientWidth() << ' ' << form->ClientHeight()
          << '\n';
    // The parts the other process points at; each line gives the name, the screen position and the
    // size, from which it works out the centre.
    for (const char16_t* name : {u"edLabel", u"cbFileSystem", u"chkEject", u"btnOk"}) {
      auto& control = form->Part<TControl>(name);
      TPoint at = control.ClientToScreen(Point(0, 0));
      // Copies the name unit by unit into narrow characters, which holds only for ASCII names such
      // as these.
      ready << std::string(name, name + std::char_traits<char16_t>::length(name)) << ' ' << at.X << ' ' << at.Y << ' '
            << control.Width() << ' ' << control.Height() << '\n';
    }
  }
  // The rename makes the finished report appear in one step, after the stream above has been
  // closed.
  fs::rename(dir / "ready.tmp", dir / "ready.txt");
  auto end = std::chrono::steady_clock::now() + 60s;
  // Runs the messages by hand instead of a modal call, so a dialog that no button closes still
  // ends after 60 seconds.
  while (form->ModalResult() == mrNone && std::chrono::steady_clock::now() < end) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(10ms);
  }
  {
    std::ofstream result(dir / "result.tmp");
    // The controls are read after the dialog's result is set but before the form is deleted; a
    // checked box is written as 1.
    result << "verify " << form->Part<TCheckBox>(u"chkVerify").Checked() << '\n'
           << "raw " << form->Part<TRadioButton>(u"rbRaw").Checked() << '\n'
           << "filesystem " << form->Part<TComboBox>(u"cbFileSystem").ItemIndex() << '\n'
           << "eject " << form->Part<TCheckBox>(u"chkEject").Checked() << '\n'
           << "pagesturned " << pagesTurned << '\n'
           << "verifyclicks " << verifyClicks << '\n'
           << "modalresult " << static_cast<int>(form->ModalResult()) << '\n';
  }
  // The unnamed stream closes at the end of this statement, so the label is complete before
  // result.txt tells the other side to read it.
  std::ofstream(dir / "label.txt") << StringToUtf8(form->Part<TEdit>(u"edLabel").Text()) << '\n';
  fs::rename(dir / "result.tmp", dir / "result.txt");
  form->BeforeDestruction();
  delete form;
}

}  // namespace
