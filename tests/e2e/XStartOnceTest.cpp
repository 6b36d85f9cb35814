// The job window's Start tile under real X input on a virtual X server (xdotool): a double
// click starts the job once, whatever the job, as the engine's call journal shows; a close
// request from the window system while the start waits (the erase asks its question) asks
// first, and Yes ends the program with nothing erased. The test starts the server and runs this
// program again as the program's process (XStartOnce.TheProgramOnTheServer), which opens the
// job window and reports what it shows from a timer, so also while a message box runs its loop.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "JobFixture.h"
#include "controls/VadMetroTile.h"
#include "platform/vcl/dialogs/FileDialogs.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/win/MessageLoop.h"
#include "tests/platform/XServer.h"

namespace e2e {
namespace xstartonce {
namespace {

using namespace std::chrono_literals;
using xserver::TReport;
using xserver::Value;

const char* const kDirVariable = "KES_E2E_XSTARTONCE_DIR";
const char* const kWriter = "[Drive E]\nVendor=QELVARON\nProduct=Virtual Writer\nProfile=writer\nMedium=CD-RW\n";
const char* const kCloseQuestion = "A job is running. Abort it and close the program?";
const char* const kEraseQuestion = "Do fast erase?";
const char* const kEndBox = "Operation finished.";

// A box a person reads before going on, which the test answers itself: its text, its name in the
// reports and the button that answers it.
struct HeldBox {
  const char* Text;
  const char* Name;
  const char* Answer;
};

enum HeldBoxKind { hbNone = -1, hbEndBox, hbEraseQuestion };
const HeldBox kHeldBoxes[] = {{kEndBox, "end_box", "end_box_ok"},
                              {kEraseQuestion, "erase_question", "erase_question_yes"}};

std::string Step(const char* name, int step) { return name + std::to_string(step) + ".txt"; }

void WriteRect(std::ostream& out, const std::string& name, const TControl& control) {
  const TPoint origin = control.ClientToScreen(TPoint(0, 0));
  out << name << " " << origin.X << " " << origin.Y << " " << control.Width() << " " << control.Height() << "\n";
}

// The visible message box showing this text, if any.
TCustomForm* BoxSaying(const std::string& text) {
  for (int i = 0; i < Screen->FormCount(); ++i) {
    TCustomForm* form = Screen->Forms(i);
    const auto* message = dynamic_cast<TControl*>(form->FindComponent(u"Message"));
    if (form->Visible() && message && Utf8(message->Caption()) == text) return form;
  }
  return nullptr;
}

// A box's presence and its Yes and OK buttons' places, under the name given.
void WriteBox(std::ostream& out, const std::string& name, const std::string& text) {
  TCustomForm* box = BoxSaying(text);
  out << name << " " << (box != nullptr) << "\n";
  if (auto* yes = box ? dynamic_cast<TControl*>(box->FindComponent(u"Yes")) : nullptr)
    WriteRect(out, name + "_yes", *yes);
  if (auto* ok = box ? dynamic_cast<TControl*>(box->FindComponent(u"OK")) : nullptr) WriteRect(out, name + "_ok", *ok);
}

// The box saying text stays for the test to answer, as a person reads it first; the others are
// answered as before.
void HoldBox(const std::string& text) {
  const TNotifyEvent answer = Screen->OnActiveFormChange;
  Screen->OnActiveFormChange = [answer, text](TPersistent* sender) {
    TCustomForm* active = Screen->ActiveForm();
    if (active && active == BoxSaying(text)) return;
    if (answer) answer(sender);
  };
}

// What the window system sends when a person closes a window: WM_DELETE_WINDOW to the top
// level window under the pointer (the server runs no window manager).
const char* const kCloseRequest = R"(import ctypes
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
display = x.XOpenDisplay(None)
root = x.XDefaultRootWindow(display)
ul, i = ctypes.c_ulong, ctypes.c_int
r, child, n = ul(), ul(), i()
x.XQueryPointer.argtypes = [ctypes.c_void_p, ul] + [ctypes.c_void_p] * 7
x.XQueryPointer(display, root, ctypes.byref(r), ctypes.byref(child), ctypes.byref(n), ctypes.byref(n),
                ctypes.byref(n), ctypes.byref(n), ctypes.byref(n))
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", i), ("serial", ul), ("send_event", i), ("display", ctypes.c_void_p), ("window", ul),
                ("message_type", ul), ("format", i), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]
event = ClientMessage(type=33, window=child.value, format=32)
event.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x.XSendEvent.argtypes = [ctypes.c_void_p, ul, i, ctypes.c_long, ctypes.c_void_p]
x.XSync.argtypes = [ctypes.c_void_p, i]
raise SystemExit(0 if child.value and x.XSendEvent(display, child.value, 0, 0, ctypes.byref(event)) and x.XSync(display, 0) == 1 else 1)
)";

enum StartJob { sjBinBurn, sjAudioCd, sjErase, sjDataDisc };

class XStartOnce : public JobTest {
 protected:
  // The job window of the job asked for, open and ready to start.
  void OpenJob(StartJob job) {
    switch (job) {
      case sjBinBurn: {
        std::string sectors;
        for (int sector = 0; sector < 300; ++sector) sectors += std::string(2048, static_cast<char>('A' + sector % 26));
        AnswerFileDialog(*Main->OpenDialogBIN, WriteSource("in.bin", sectors).string());
        Choose(u"lbtnTools", u"VadMetroTile20");
        break;
      }
      case sjAudioCd:
        Choose(u"lbtnAudio", u"VadMetroTile9");
        OpenJobFromTree({"one.wav"});
        break;
      case sjErase: Choose(u"lbtnCopy", u"VadMetroTile14"); break;
      case sjDataDisc:
        Choose(u"lbtnData", u"VadMetroTile1");
        OpenJobFromTree({"notes.txt"});
        break;
    }
  }
  void WriteState(std::ostream& out) const {
    out << "burning " << Main->Burning() << "\n";
    out << "ended " << (Job() ? JobsEnded() : 0) << "\n";
    out << "terminated " << Application->Terminated() << "\n";
    WriteRect(out, "main", *Main);
    if (Job()) {
      WriteRect(out, "job", *Job());
      const TVadMetroTile& start = *Job()->btnBurn;
      const TPoint centre = start.ClientToScreen(TPoint(start.Width() / 2, start.Height() / 2));
      out << "start " << centre.X << " " << centre.Y << "\n";
    }
    WriteBox(out, "close_question", kCloseQuestion);
    WriteBox(out, "erase_question", kEraseQuestion);
    WriteBox(out, "end_box", kEndBox);
  }
};

TEST_F(XStartOnce, TheProgramOnTheServer) {
  const char* dirText = std::getenv(kDirVariable);
  if (!dirText) GTEST_SKIP() << "run by the XStartOnce tests";
  const fs::path dir(dirText);
  setenv("QELVARON_JOURNAL", (dir / "journal.txt").c_str(), 1);
  std::string lang;
  int job = 0, holdBoxes = 0, held = hbNone;
  std::ifstream(dir / "setup.txt") >> lang >> job >> holdBoxes >> held;
  WriteSource("one.wav", CdWav(44100));
  WriteSource("notes.txt", std::string(5000, 'n'));
  WriteRegistryString(u"path", U16(Root / "src"));
  StartShown(lang, kWriter);
  Main->SetBounds(0, 0, Main->Width(), Main->Height());
  Pump(20);
  OpenJob(static_cast<StartJob>(job));
  ASSERT_NE(Job(), nullptr);
  Job()->SetBounds(0, 0, Job()->Width(), Job()->Height());
  // The erase's question is answered each time it is asked, unless held; the end box with OK.
  BoxButtons = {"Yes", "Yes"};
  if (holdBoxes) Screen->OnActiveFormChange = nullptr;
  else if (held != hbNone) HoldBox(kHeldBoxes[held].Text);
  Pump(20);
  int step = 0;
  bool busy = false;  // the timer fires again while a report lets the messages run
  TTimer poll(nullptr);
  poll.SetInterval(20);
  poll.OnTimer = [&](TPersistent*) {
    const fs::path ask = dir / Step("ask", step);
    if (busy || !fs::exists(ask)) return;
    busy = true;
    const fs::path file = dir / Step("state", step++);
    std::ofstream out(file.string() + ".tmp");
    WriteState(out);
    out.close();
    fs::rename(file.string() + ".tmp", file);
    busy = false;
  };
  while (!fs::exists(dir / "end.txt")) {
    ProcessMessages();
    // Once the program has ended its message loop, what it shows is reported from here.
    if (Application->Terminated()) poll.OnTimer(nullptr);
    std::this_thread::sleep_for(10ms);
  }
  poll.SetEnabled(false);
  std::ofstream(dir / "ended.txt") << "ended\n";
}

struct StartCase {
  const char* Name;
  StartJob Job;
  const char* Call;  // the engine call that starts the job, as the journal names it
};

void PrintTo(const StartCase& start, std::ostream* out) { *out << start.Name; }

// The program's process on a fresh server, with the job and language given.
class XStartOnceOnServer : public XStartOnce {
 protected:
  // holdBoxes leaves every box to the test; held only the box named.
  void Launch(const std::string& lang, StartJob job, bool holdBoxes, HeldBoxKind held = hbNone) {
    if (std::getenv(kDirVariable)) GTEST_SKIP() << "this is the program's process";
    if (!xserver::Available()) GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/install-deps.sh adds them)";
    Dir = Root / "xstartonce";
    fs::create_directories(Dir);
    std::ofstream(Dir / "setup.txt") << lang << " " << job << " " << holdBoxes << " " << held << "\n";
    Server = std::make_unique<xserver::TServer>(Dir, "1024x768");
    ASSERT_FALSE(Server->Display().empty()) << "the X server did not start";
    unsetenv("GTEST_TOTAL_SHARDS");
    unsetenv("GTEST_SHARD_INDEX");
    Program = xserver::RunTestProcess("XStartOnce.TheProgramOnTheServer", Server->Display(), kDirVariable, Dir);
    ASSERT_GT(Program, 0);
  }
  void TearDown() override {
    if (Program > 0) {
      std::ofstream(Dir / "end.txt") << "end\n";
      xserver::WaitFor(Dir / "ended.txt", 30s);
      xserver::Stop(Program);
    }
    Server.reset();
    XStartOnce::TearDown();
  }
  TReport State() {
    std::ofstream(Dir / Step("ask", FStep)) << "state\n";
    const fs::path answer = Dir / Step("state", FStep++);
    return xserver::WaitFor(answer, 120s) ? xserver::ReadReport(answer) : TReport{};
  }
  // States until one that holds; the last one asked for when none held in time.
  TReport WaitFor(const std::function<bool(const TReport&)>& holds) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    TReport state = State();
    while (!holds(state) && !state.empty() && std::chrono::steady_clock::now() < deadline) state = State();
    return state;
  }
  bool Xdo(const std::string& arguments) const { return xserver::XdoTool(Server->Display(), arguments); }
  // The engine calls of this name in the journal; with after, only those after its first call.
  int Calls(const std::string& name, const std::string& after = std::string()) const {
    std::ifstream journal(Dir / "journal.txt");
    int count = 0;
    bool counting = after.empty();
    for (std::string line; std::getline(journal, line);) {
      if (counting && line.starts_with(name + "(")) ++count;
      if (!after.empty() && line.starts_with(after + "(")) counting = true;
    }
    return count;
  }
  fs::path Dir;
  std::unique_ptr<xserver::TServer> Server;
  pid_t Program = 0;

 private:
  int FStep = 0;
};

class XStartTwice : public XStartOnceOnServer, public ::testing::WithParamInterface<StartCase> {
 protected:
  void SetUp() override {
    XStartOnceOnServer::SetUp();
    Launch("cz", GetParam().Job, false);
  }
};

TEST_P(XStartTwice, ADoubleClickOnStartRunsTheJobOnce) {
  const TReport open = WaitFor([](const TReport& state) { return Value(state, "start") >= 0; });
  ASSERT_GE(Value(open, "start"), 0) << "the job window did not open";
  EXPECT_TRUE(Xdo("mousemove " + xserver::At(open, "start")));
  EXPECT_TRUE(Xdo("click --repeat 2 --delay 70 1"));
  const TReport started = WaitFor([](const TReport& state) { return Value(state, "ended") >= 1; });
  ASSERT_GE(Value(started, "ended"), 1) << "the job did not end";
  // A second start served inside the first would follow it; the program settles with no job.
  const TReport settled = WaitFor([](const TReport& state) { return Value(state, "burning") == 0; });
  EXPECT_EQ(Value(settled, "burning"), 0);
  State();
  EXPECT_EQ(Calls(GetParam().Call), 1) << "one " << GetParam().Call << " for one job";
  EXPECT_EQ(Calls("DeInitialize", GetParam().Call), 0) << "the running job is not shut down";
  EXPECT_EQ(Value(State(), "ended"), 1) << "one job ended";
}

INSTANTIATE_TEST_SUITE_P(EveryKind, XStartTwice,
                         ::testing::Values(StartCase{"BinBurn", sjBinBurn, "Burn"},
                                           StartCase{"AudioCd", sjAudioCd, "Burn"},
                                           StartCase{"Erase", sjErase, "Erase"},
                                           StartCase{"DataDisc", sjDataDisc, "Burn"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Clicks of a person's double or triple click come quicker or slower than the usual double click:
// each job still starts once. A job may end between two slow clicks: its end box, which a person
// reads before starting anything new, takes the later clicks and is answered once all are in. An
// erase that succeeds shows no end box and, on the stand-in drive, can be over before a triple
// click is; its question, which a person reads before the erase begins, takes the later clicks.
struct ClickTiming {
  const char* Name;
  StartJob Job;
  const char* Call;
  int Clicks;
  int DelayMs;
  HeldBoxKind Held = hbEndBox;
};

void PrintTo(const ClickTiming& timing, std::ostream* out) { *out << timing.Name; }

class XStartClicks : public XStartOnceOnServer, public ::testing::WithParamInterface<ClickTiming> {
 protected:
  void SetUp() override {
    XStartOnceOnServer::SetUp();
    Launch("en", GetParam().Job, false, GetParam().Held);
  }
};

TEST_P(XStartClicks, QuickOrSlowClicksOnStartRunTheJobOnce) {
  const ClickTiming& timing = GetParam();
  const TReport open = WaitFor([](const TReport& state) { return Value(state, "start") >= 0; });
  ASSERT_GE(Value(open, "start"), 0) << "the job window did not open";
  EXPECT_TRUE(Xdo("mousemove " + xserver::At(open, "start")));
  EXPECT_TRUE(
      Xdo("click --repeat " + std::to_string(timing.Clicks) + " --delay " + std::to_string(timing.DelayMs) + " 1"));
  const HeldBox& held = kHeldBoxes[timing.Held];
  const TReport done =
      WaitFor([&held](const TReport& state) { return Value(state, "ended") >= 1 || Value(state, held.Name) == 1; });
  if (Value(done, held.Name) == 1) {
    EXPECT_TRUE(Xdo("mousemove " + xserver::Centre(done.at(held.Answer)) + " click 1"));
  }
  const TReport started = WaitFor([](const TReport& state) { return Value(state, "ended") >= 1; });
  ASSERT_GE(Value(started, "ended"), 1) << "the job did not end";
  const TReport settled = WaitFor([](const TReport& state) { return Value(state, "burning") == 0; });
  EXPECT_EQ(Value(settled, "burning"), 0);
  State();
  EXPECT_EQ(Calls(timing.Call), 1) << "one " << timing.Call << " for one job";
  EXPECT_EQ(Calls("DeInitialize", timing.Call), 0) << "the running job is not shut down";
  EXPECT_EQ(Value(State(), "ended"), 1) << "one job ended";
}

INSTANTIATE_TEST_SUITE_P(EveryTiming, XStartClicks,
                         ::testing::Values(ClickTiming{"BinBurnQuick", sjBinBurn, "Burn", 2, 5},
                                           ClickTiming{"BinBurnSlow", sjBinBurn, "Burn", 2, 300},
                                           ClickTiming{"BinBurnTriple", sjBinBurn, "Burn", 3, 40},
                                           ClickTiming{"AudioCdQuick", sjAudioCd, "Burn", 2, 5},
                                           ClickTiming{"AudioCdTriple", sjAudioCd, "Burn", 3, 40},
                                           ClickTiming{"EraseQuick", sjErase, "Erase", 2, 5},
                                           ClickTiming{"EraseTriple", sjErase, "Erase", 3, 40, hbEraseQuestion},
                                           ClickTiming{"DataDiscQuick", sjDataDisc, "Burn", 2, 5},
                                           ClickTiming{"DataDiscSlow", sjDataDisc, "Burn", 2, 300},
                                           ClickTiming{"DataDiscTriple", sjDataDisc, "Burn", 3, 40}),
                         [](const auto& info) { return std::string(info.param.Name); });

class XCloseWhileStarting : public XStartOnceOnServer {
 protected:
  void SetUp() override {
    XStartOnceOnServer::SetUp();
    Launch("en", sjErase, true);
  }
  // Asks the top level window under the pointer to close, as a window manager does.
  bool RequestClose() const {
    std::ofstream(Dir / "close.py") << kCloseRequest;
    return std::system(("DISPLAY=" + Server->Display() + " python3 " + (Dir / "close.py").string()).c_str()) == 0;
  }
};

bool Inside(const TReport& report, const std::string& name, int x, int y) {
  const int left = Value(report, name, 0), top = Value(report, name, 1);
  return x >= left && y >= top && x < left + Value(report, name, 2) && y < top + Value(report, name, 3);
}

TEST_F(XCloseWhileStarting, ACloseRequestWhileTheEraseAsksItsQuestionAsksAndYesErasesNothing) {
  const TReport open = WaitFor([](const TReport& state) { return Value(state, "start") >= 0; });
  ASSERT_GE(Value(open, "start"), 0) << "the job window did not open";
  EXPECT_TRUE(Xdo("mousemove " + xserver::At(open, "start") + " click 1"));
  const TReport asking = WaitFor([](const TReport& state) { return Value(state, "erase_question") == 1; });
  ASSERT_EQ(Value(asking, "erase_question"), 1) << "the erase did not ask its question";
  // The pointer on the main window below the job window, where a person closes it.
  const int x = Value(asking, "main") + 5, y = Value(asking, "job", 1) + Value(asking, "job", 3) + 10;
  ASSERT_TRUE(Inside(asking, "main", x, y) && !Inside(asking, "job", x, y));
  EXPECT_TRUE(Xdo("mousemove " + std::to_string(x) + " " + std::to_string(y)));
  EXPECT_TRUE(RequestClose());
  const TReport asked = WaitFor(
      [](const TReport& state) { return Value(state, "close_question") == 1 || Value(state, "terminated") == 1; });
  ASSERT_EQ(Value(asked, "close_question"), 1) << "a close while the job starts asks first";
  EXPECT_EQ(Value(asked, "terminated"), 0);

  EXPECT_TRUE(Xdo("mousemove " + xserver::Centre(asked.at("close_question_yes")) + " click 1"));
  const TReport cut = WaitFor([](const TReport& state) { return Value(state, "close_question") == 0; });
  EXPECT_EQ(Value(cut, "terminated"), 0) << "the program waits for the start it cut";
  ASSERT_EQ(Value(cut, "erase_question"), 1);
  EXPECT_TRUE(Xdo("mousemove " + xserver::Centre(cut.at("erase_question_yes")) + " click 1"));
  const TReport after = WaitFor([](const TReport& state) { return Value(state, "terminated") == 1; });
  EXPECT_EQ(Value(after, "terminated"), 1) << "Yes ends the program once the start has stopped";
  EXPECT_EQ(Calls("Erase"), 0) << "nothing is erased";
}

}  // namespace
}  // namespace xstartonce
}  // namespace e2e
