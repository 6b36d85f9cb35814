// Modal windows under real X input on a virtual X server (xdotool): a toolbar tile whose
// pointer left while the dialog it opened blocked the main window is no longer highlighted
// once the dialog closes, a close request from the window system in the middle of a burn
// asks first: No keeps the burn, Yes ends the program once the abort has ended, and the
// windows behind a modal one take no clicks, not even the second click of a double click. The test
// starts the server and runs this program again as the program's process
// (XModal.TheProgramOnTheServer), which does what the test asks in files and reports what it
// shows, from a timer, so also while a modal dialog or message box runs its own loop.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "JobFixture.h"
#include "app/UnitAbout.h"
#include "controls/VadSmoothTabPager.h"
#include "platform/vcl/dialogs/DialogsForm.h"
#include "platform/vcl/dialogs/FileDialogs.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/win/MessageLoop.h"
#include "tests/platform/XServer.h"

namespace e2e {
namespace xmodal {
namespace {

using namespace std::chrono_literals;
using xserver::TReport;

const char* const kDirVariable = "KES_E2E_XMODAL_DIR";

// Writers slow enough that a burn is still running whatever the load: 16 KiB a second.
const char* const kSlowWriters =
    "[Drive E]\nVendor=QELVARON\nProduct=Virtual Writer\nProfile=writer\nMedium=BD-RE\nWriteRate=16\n"
    "[Drive F]\nVendor=QELVARON\nProduct=Second Writer\nProfile=writer\nMedium=DVD+RW\nWriteRate=16\n";

const char* const kQuestion = "A job is running. Abort it and close the program?";

std::string Step(const char* name, int step) { return name + std::to_string(step) + ".txt"; }

void WriteRect(std::ostream& out, const char* name, const TControl& control) {
  const TPoint origin = control.ClientToScreen(TPoint(0, 0));
  out << name << " " << origin.X << " " << origin.Y << " " << control.Width() << " " << control.Height() << "\n";
}

// The media folder's files (but the drives' lock files) with a digest of each.
std::string MediaFiles(const fs::path& media) {
  std::map<std::string, size_t> files;
  for (const auto& entry : fs::recursive_directory_iterator(media)) {
    if (!entry.is_regular_file() || entry.path().extension() == ".lock") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string contents{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    files[entry.path().filename().string()] = std::hash<std::string>{}(contents);
  }
  std::string listing;
  for (const auto& [name, digest] : files) listing += name + " " + std::to_string(digest) + "\n";
  return listing;
}

// The program's message box asking whether to abort the job to close.
TCustomForm* CloseQuestion() {
  for (int i = 0; i < Screen->FormCount(); ++i) {
    TCustomForm* form = Screen->Forms(i);
    const auto* message = dynamic_cast<TControl*>(form->FindComponent(u"Message"));
    if (form->Visible() && message && Utf8(message->Caption()) == kQuestion) return form;
  }
  return nullptr;
}

// The visible forms that are of type T.
template <typename T>
int VisibleForms() {
  int count = 0;
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (Screen->Forms(i)->Visible() && dynamic_cast<T*>(Screen->Forms(i))) ++count;
  return count;
}

// The visible modal form shown last, if any.
TCustomForm* ModalForm() {
  for (int i = 0; i < Screen->FormCount(); ++i) {
    TCustomForm* form = Screen->Forms(i);
    if (form->Visible() && form->FormState().Contains(fsModal)) return form;
  }
  return nullptr;
}

void WriteCentre(std::ostream& out, const char* name, const TControl& control) {
  const TPoint centre = control.ClientToScreen(TPoint(control.Width() / 2, control.Height() / 2));
  out << name << " " << centre.X << " " << centre.Y << "\n";
}

// Which windows are open, and where the tiles, the menu tab and the job window's parts are.
void WriteWindows(std::ostream& out, const TFrmMain& main, TFrmBurnProgress* job) {
  out << "menu " << main.FrameMainMenu1->Visible() << "\n";
  out << "jobs " << VisibleForms<TFrmBurnProgress>() << "\n";
  out << "boxes " << VisibleForms<TDialogForm>() << "\n";
  WriteCentre(out, "burn_tile", *main.btnBurn);
  WriteCentre(out, "file_tab", *main.btnFile);
  if (TCustomForm* modal = ModalForm()) WriteRect(out, "modal", *modal);
  if (!job) return;
  out << "page " << job->TabPager->ActivePageIndex() << "\n";
  const auto writeTab = [&](const char* name, int index) {
    const TRect tab = job->TabPager->GetTabRect(index);
    const TPoint centre = job->TabPager->ClientToScreen(TPoint((tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2));
    out << name << " " << centre.X << " " << centre.Y << "\n";
  };
  writeTab("second_tab", 1);
  writeTab("medium_tab", job->TabPagerMedium->PageIndex());
  WriteCentre(out, "name_field", *job->edMediaName);
  out << "name_focused " << job->edMediaName->Focused() << "\n";
  out << "name_typed " << (job->edMediaName->Text() == u"Zkouska") << "\n";
}

class XModal : public JobTest {
 protected:
  // The big folder burnt to the slow writer. From then on message boxes wait for the test's
  // clicks instead of being answered.
  void StartBurn() {
    OpenJob();
    if (!Job()) return;
    InputClick(*Job()->btnBurn, TPoint(20, 20));
    Pump();
    Screen->OnActiveFormChange = nullptr;
  }
  // A data project holding the big folder, with its job window open from the Burn tile.
  void OpenJob() {
    MediaBefore = MediaFiles(Root / "media");
    Choose(u"lbtnData", u"VadMetroTile1");
    DragToTree("big");
    InputClick(*Main->btnBurn, TPoint(20, 20));
    Pump();
  }
  // What the burn and the close request show: the question box with its buttons, the log, and
  // whether the program has ended with its medium as it was before the burn.
  void WriteBurnState(std::ostream& out) const {
    if (Job()) WriteRect(out, "job", *Job());
    const std::vector<std::string> log = LogEntries();
    out << "burning " << Main->Burning() << "\n";
    out << "cut " << std::count(log.begin(), log.end(), "[*] The job was cut short: the program is closing.") << "\n";
    out << "ended " << (Job() ? JobsEnded() : 0) << "\n";
    const bool terminated = Application->Terminated();
    out << "terminated " << terminated << "\n";
    if (terminated) out << "media_as_before " << (MediaFiles(Root / "media") == MediaBefore) << "\n";
    TCustomForm* question = CloseQuestion();
    out << "question " << (question != nullptr) << "\n";
    for (const char16_t* button : {u"Yes", u"No"})
      if (auto* control = question ? dynamic_cast<TControl*>(question->FindComponent(button)) : nullptr)
        WriteRect(out, Utf8(button).c_str(), *control);
  }
  std::string MediaBefore;
};

TEST_F(XModal, TheProgramOnTheServer) {
  const char* dirText = std::getenv(kDirVariable);
  if (!dirText) GTEST_SKIP() << "run by the XModal tests";
  const fs::path dir(dirText);
  {  // a folder whose burn at the slow writers' rate lasts minutes
    std::ofstream big(WriteSource("big/data.bin"), std::ios::binary);
    big << std::string(8 << 20, 'd');
  }
  WriteRegistryString(u"path", U16(Root / "src"));
  StartShown("en", kSlowWriters);
  // Away from the screen's top left corner, which is then off every window.
  Main->SetBounds(100, 100, Main->Width(), Main->Height());
  // The chooser opens away from the New tile, so the pointer stays on the blocked main window.
  FrmNewProject->SetPosition(poDesigned);
  FrmNewProject->SetBounds(300, 250, FrmNewProject->Width(), FrmNewProject->Height());
  Pump(20);
  const auto writeState = [&](const fs::path& file) {
    std::ofstream out(file.string() + ".tmp");
    const TPoint tile = Main->btnNew->ClientToScreen(TPoint(Main->btnNew->Width() / 2, Main->btnNew->Height() / 2));
    out << "tile " << tile.X << " " << tile.Y << "\n";
    out << "hot " << Main->btnNew->MouseInControl() << "\n";
    out << "chooser " << (FrmNewProject && FrmNewProject->Visible()) << "\n";
    WriteRect(out, "main", *Main);
    if (FrmNewProject && FrmNewProject->Visible()) WriteRect(out, "dialog", *FrmNewProject);
    const String picture = U16(dir / "main.png");
    const TPoint inside = Main->btnNew->ClientToParent(TPoint(3, 3), Main);
    out << "own_colour "
        << (Main->RenderToPng(picture) &&
            PixelOfPicture(picture, inside.X, inside.Y) == Main->btnNew->Appearance()->Color())
        << "\n";
    WriteBurnState(out);
    WriteWindows(out, *Main, Job());
    out.close();
    fs::rename(file.string() + ".tmp", file);
  };
  int step = 0;
  std::function<void()> modal;
  bool busy = false;  // the timer fires again while the messages are let run
  TTimer poll(nullptr);
  poll.SetInterval(20);
  poll.OnTimer = [&](TPersistent*) {
    const fs::path ask = dir / Step("ask", step);
    if (busy || !fs::exists(ask)) return;
    busy = true;
    std::string command;
    std::ifstream(ask) >> command;
    if (command == "close_chooser" && FrmNewProject) PostMessage(FrmNewProject->Handle(), WM_CLOSE, 0, 0);
    if (command == "burn") StartBurn();
    if (command == "job") OpenJob();
    if (command == "project") {
      Choose(u"lbtnData", u"VadMetroTile1");
      DragToTree("big");
    }
    if (command == "hold_boxes") Screen->OnActiveFormChange = nullptr;
    if (command == "close_modal" && ModalForm()) ModalForm()->SetModalResult(mrCancel);
    // A modal window runs its own loop, so it is opened from the main loop, not from here.
    if (command == "box") modal = [] { Application->MessageBox(u"The disc is written.", u"Kestrune", MB_OK); };
    if (command == "file_dialog") modal = [&] { Main->OpenDialog->Execute(); };
    if (command == "about") modal = [&] { Main->FrameMainMenu1mnuAboutClick(nullptr); };
    Pump(20);
    writeState(dir / Step("state", step++));
    busy = false;
  };
  while (!fs::exists(dir / "end.txt")) {
    ProcessMessages();
    if (modal) std::exchange(modal, nullptr)();
    // Once the program has ended its message loop, what it shows is reported from here.
    if (Application->Terminated()) poll.OnTimer(nullptr);
    std::this_thread::sleep_for(10ms);
  }
  poll.SetEnabled(false);
  std::ofstream(dir / "ended.txt") << "ended\n";
}

using xserver::At;
using xserver::Value;

bool Inside(const TReport& report, const std::string& name, int x, int y) {
  const int left = Value(report, name, 0), top = Value(report, name, 1);
  return x >= left && y >= top && x < left + Value(report, name, 2) && y < top + Value(report, name, 3);
}

// What a window manager sends when a person closes a window: WM_DELETE_WINDOW to the top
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

// The program's process on a fresh server, asked for its state with a command it does first.
class TProgramOnServer {
 public:
  explicit TProgramOnServer(const fs::path& dir) : FDir(dir), FServer(dir) {
    if (FServer.Display().empty()) return;
    // The program's process runs its one test whole, even when this run is split into shards.
    unsetenv("GTEST_TOTAL_SHARDS");
    unsetenv("GTEST_SHARD_INDEX");
    FProgram = xserver::RunTestProcess("XModal.TheProgramOnTheServer", FServer.Display(), kDirVariable, dir);
  }
  ~TProgramOnServer() {
    std::ofstream(FDir / "end.txt") << "end\n";
    if (FProgram <= 0) return;
    xserver::WaitFor(FDir / "ended.txt", 30s);
    xserver::Stop(FProgram);
  }
  bool Running() const { return FProgram > 0; }
  TReport State(const std::string& command = "state") {
    std::ofstream(FDir / Step("ask", FStep)) << command << "\n";
    const fs::path answer = FDir / Step("state", FStep++);
    return xserver::WaitFor(answer, 120s) ? xserver::ReadReport(answer) : TReport{};
  }
  // States until one that holds, each also handed to every; the last one asked for when none
  // held in the time given.
  TReport WaitFor(
      const std::function<bool(const TReport&)>& holds,
      const std::function<void(const TReport&)>& every = [](const TReport&) {}) {
    const auto deadline = std::chrono::steady_clock::now() + 180s;
    TReport state = State();
    for (every(state); !holds(state) && !state.empty() && std::chrono::steady_clock::now() < deadline;)
      every(state = State());
    return state;
  }
  bool Xdo(const std::string& arguments) const { return xserver::XdoTool(FServer.Display(), arguments); }
  // Asks the top level window under the pointer to close, as a window manager does.
  bool RequestClose() const {
    std::ofstream(FDir / "close.py") << kCloseRequest;
    return std::system(("DISPLAY=" + FServer.Display() + " python3 " + (FDir / "close.py").string()).c_str()) == 0;
  }

 private:
  fs::path FDir;
  xserver::TServer FServer;
  pid_t FProgram = 0;
  int FStep = 0;
};

// The program's process started on its own server for each test.
class XModalOnServer : public XModal {
 protected:
  void SetUp() override {
    XModal::SetUp();
    if (std::getenv(kDirVariable)) GTEST_SKIP() << "this is the program's process";
    if (!xserver::Available()) GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/install-deps.sh adds them)";
    fs::create_directories(Root / "xmodal");
    Program = std::make_unique<TProgramOnServer>(Root / "xmodal");
    ASSERT_TRUE(Program->Running()) << "the X server or the program's process did not start";
  }
  void TearDown() override {
    Program.reset();
    XModal::TearDown();
  }
  std::unique_ptr<TProgramOnServer> Program;
};

TEST_F(XModalOnServer, TheNewTileIsNoLongerHighlightedAfterThePointerLeftDuringTheChooser) {
  const TReport first = Program->State();
  ASSERT_EQ(Value(first, "chooser"), 0) << "the program did not show its main window";

  const int tileX = Value(first, "tile"), tileY = Value(first, "tile", 1);
  EXPECT_TRUE(Program->Xdo("mousemove " + At(first, "tile")));
  EXPECT_EQ(Value(Program->State(), "hot"), 1) << "the pointer on the tile highlights it";
  EXPECT_TRUE(Program->Xdo("click 1"));
  const TReport open = Program->State();
  ASSERT_EQ(Value(open, "chooser"), 1) << "a click on the New tile opens the chooser";
  ASSERT_FALSE(Inside(open, "main", 2, 2) || Inside(open, "dialog", 2, 2) || !Inside(open, "main", tileX, tileY) ||
               Inside(open, "dialog", tileX, tileY))
      << "the corner is off every window, the tile on the main window only";
  EXPECT_EQ(Value(open, "hot"), 1) << "the pointer is still on the tile";
  EXPECT_TRUE(Program->Xdo("mousemove 2 2"));
  Program->State();

  Program->State("close_chooser");  // the chooser's loop ends once the report is written
  const TReport after = Program->State();
  EXPECT_EQ(Value(after, "chooser"), 0);
  EXPECT_EQ(Value(after, "hot"), 0) << "the pointer left the tile while the chooser was open";
  EXPECT_EQ(Value(after, "own_colour"), 1) << "the tile shows its own colour, not the highlight";
}

int Question(const TReport& state) { return Value(state, "question"); }

TEST_F(XModalOnServer, AWindowSystemCloseDuringABurnAsksNoKeepsTheBurnYesEndsTheProgramAfterTheAbort) {
  const TReport started = Program->State("burn");
  ASSERT_EQ(Value(started, "burning"), 1) << "the burn did not start";
  // The pointer on the main window below the job window, where a person closes it.
  const int x = Value(started, "main") + 5, y = Value(started, "job", 1) + Value(started, "job", 3) + 10;
  ASSERT_TRUE(Inside(started, "main", x, y) && !Inside(started, "job", x, y));
  const auto closeAndAnswer = [&](const char* button) {
    EXPECT_TRUE(Program->Xdo("mousemove " + std::to_string(x) + " " + std::to_string(y)));
    EXPECT_TRUE(Program->RequestClose());
    const TReport asked = Program->WaitFor([](const TReport& state) { return Question(state) == 1; });
    EXPECT_EQ(Question(asked), 1) << "a close request during a burn asks first";
    EXPECT_EQ(Value(asked, "burning"), 1) << "the burn goes on while the question is open";
    EXPECT_EQ(Value(asked, "terminated"), 0);
    if (Question(asked) != 1) return asked;
    EXPECT_TRUE(Program->Xdo("mousemove " + xserver::Centre(asked.at(button)) + " click 1"));
    return asked;
  };

  closeAndAnswer("No");
  const TReport kept = Program->WaitFor([](const TReport& state) { return Question(state) == 0; });
  EXPECT_EQ(Question(kept), 0) << "No closes the question";
  EXPECT_EQ(Value(kept, "burning"), 1) << "No keeps the burn";
  EXPECT_EQ(Value(kept, "ended"), 0);
  EXPECT_EQ(Value(kept, "cut"), 0);
  EXPECT_EQ(Value(kept, "terminated"), 0) << "No keeps the program";

  closeAndAnswer("Yes");
  const TReport after = Program->WaitFor([](const TReport& state) { return Value(state, "terminated") == 1; },
                                         [](const TReport& state) {
                                           EXPECT_FALSE(Value(state, "terminated") == 1 && Value(state, "burning") == 1)
                                               << "the program ended before the abort had ended";
                                         });
  EXPECT_EQ(Value(after, "terminated"), 1) << "Yes ends the program";
  EXPECT_EQ(Value(after, "cut"), 1) << "the log says the job was cut";
  EXPECT_EQ(Value(after, "media_as_before"), 1) << "the medium is left as it was";
}

// A real click at the centre of what the state names, with the pointer moved there first.
bool ClickOn(TProgramOnServer& program, const TReport& state, const std::string& name, const char* click = "click 1") {
  return program.Xdo("mousemove " + At(state, name)) && program.Xdo(click);
}

TEST_F(XModalOnServer, TheTilesAndTheMenuTabBehindAModalWindowTakeNoClicks) {
  Program->State("hold_boxes");
  for (const char* modal : {"box", "file_dialog", "about"}) {
    SCOPED_TRACE(modal);
    Program->State(modal);
    const TReport open = Program->WaitFor([](const TReport& state) { return Value(state, "modal") >= 0; });
    ASSERT_GE(Value(open, "modal"), 0) << "the modal window did not open";
    ASSERT_FALSE(Inside(open, "modal", Value(open, "tile"), Value(open, "tile", 1)) ||
                 Inside(open, "modal", Value(open, "file_tab"), Value(open, "file_tab", 1)))
        << "the modal window covers what is clicked behind it";
    EXPECT_TRUE(ClickOn(*Program, open, "tile"));
    EXPECT_TRUE(ClickOn(*Program, open, "file_tab"));
    const TReport clicked = Program->State();
    EXPECT_EQ(Value(clicked, "chooser"), 0) << "the New tile opened the chooser";
    EXPECT_EQ(Value(clicked, "menu"), 0) << "the menu tab opened its menu";
    EXPECT_EQ(Value(clicked, "modal", 0), Value(open, "modal", 0)) << "the modal window is still up";
    Program->State("close_modal");
    EXPECT_EQ(Value(Program->WaitFor([](const TReport& state) { return Value(state, "modal") < 0; }), "modal"), -1);
  }
  const TReport free = Program->State();
  EXPECT_TRUE(ClickOn(*Program, free, "file_tab"));
  EXPECT_EQ(Value(Program->State(), "menu"), 1) << "with no modal window up, the menu tab opens its menu";
}

TEST_F(XModalOnServer, TheJobWindowsTabsBehindAMessageBoxTakeNoClicks) {
  const TReport job = Program->State("job");
  ASSERT_EQ(Value(job, "jobs"), 1) << "the job window did not open";
  Program->State("hold_boxes");
  Program->State("box");
  const TReport open = Program->WaitFor([](const TReport& state) { return Value(state, "modal") >= 0; });
  ASSERT_EQ(Value(open, "boxes"), 1) << "the message box did not open";
  ASSERT_FALSE(Inside(open, "modal", Value(open, "second_tab"), Value(open, "second_tab", 1)));
  EXPECT_TRUE(ClickOn(*Program, open, "second_tab"));
  EXPECT_EQ(Value(Program->State(), "page"), Value(open, "page")) << "the tab behind the box switched the page";
  Program->State("close_modal");
  const TReport closed = Program->WaitFor([](const TReport& state) { return Value(state, "modal") < 0; });
  EXPECT_TRUE(ClickOn(*Program, closed, "second_tab"));
  EXPECT_NE(Value(Program->State(), "page"), Value(open, "page")) << "with the box closed, the tab switches the page";
}

TEST_F(XModalOnServer, ADoubleClickOnNewOrBurnDiscOpensOneWindowAndNoBox) {
  Program->State("hold_boxes");
  const char* const doubleClick = "click --repeat 2 --delay 80 1";
  EXPECT_TRUE(ClickOn(*Program, Program->State(), "tile", doubleClick));
  const TReport chooser = Program->WaitFor([](const TReport& state) { return Value(state, "chooser") == 1; });
  EXPECT_EQ(Value(chooser, "chooser"), 1) << "a double click on New opens the chooser";
  EXPECT_EQ(Value(chooser, "boxes"), 0) << "and no message box";
  Program->State("close_chooser");
  Program->WaitFor([](const TReport& state) { return Value(state, "chooser") == 0; });

  const TReport project = Program->State("project");
  Program->State("hold_boxes");
  EXPECT_TRUE(ClickOn(*Program, project, "burn_tile", doubleClick));
  Program->WaitFor([](const TReport& state) { return Value(state, "jobs") >= 1; });
  const TReport settled = Program->State();
  EXPECT_EQ(Value(settled, "jobs"), 1) << "a double click on Burn disc opens one job window";
  EXPECT_EQ(Value(settled, "boxes"), 0);
}

TEST_F(XModalOnServer, AClickAndTypingReachTheNameFieldAfterATabAway) {
  const TReport job = Program->State("job");
  ASSERT_EQ(Value(job, "jobs"), 1) << "the job window did not open";
  EXPECT_TRUE(ClickOn(*Program, job, "medium_tab"));
  EXPECT_TRUE(ClickOn(*Program, job, "name_field"));
  EXPECT_EQ(Value(Program->State(), "name_focused"), 1) << "a click gives the name field the keyboard";
  EXPECT_TRUE(Program->Xdo("key Tab"));
  EXPECT_EQ(Value(Program->State(), "name_focused"), 0) << "Tab leaves the name field";
  EXPECT_TRUE(ClickOn(*Program, job, "name_field"));
  EXPECT_TRUE(Program->Xdo("key ctrl+a"));
  EXPECT_TRUE(Program->Xdo("type --delay 30 Zkouska"));
  const TReport typed = Program->State();
  EXPECT_EQ(Value(typed, "name_focused"), 1) << "the click gives the name field the keyboard";
  EXPECT_EQ(Value(typed, "name_typed"), 1) << "what is typed reaches the name field";
}

}  // namespace
}  // namespace xmodal
}  // namespace e2e
