// A program with windows that switches the crash library on through its compiled-in settings
// and is linked with the dialogs, and then reads a null pointer. Its first argument is the
// dialog helper to use, its second what the test does with the dialog; the actions the dialog
// asks of it are written to $KOV_DIALOG_ACTIONS. With "freeze" its main thread stops answering
// for a while instead ("freezesave": for good); with "wakeearly" it answers again before the helper's box is open. With "timer", "click" or "modal" an event handler throws instead: a
// timer's, a clicked button's, or a timer's inside a modal form's loop ("rethrow": a timer's
// again and again while the box is up). With "sendfail" a worker fails and the box's send
// fails ("mainsendfail": the main thread fails; "freezesendfail": it freezes for good); with "sendslow" and
// "mainsendslow" the send goes to a slow server in the background. With "atexit" a static
// object's destructor reads a null pointer after main has returned. With "mailprogram" the box
// sends through the desktop's mail program (the test's helper named xdg-open); with "limitsendhere"
// a worker fails in a program run with a file-size limit and without the helper; with "limitprint"
// the box prints past such a limit. With "saveafterclose" ("printafterclose") the person closes the
// main window under a worker's box, then saves (prints) from it. With "heaprestart" the main thread damages the heap inside its
// lock and the box's restart is pressed.
#include "crashreport/catching/kovExceptUnit.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "crashreport/catching/kovHandlers.h"
#include "crashreport/catching/kovWatchdog.h"
#include "crashreport/dialogs/helper/kovExceptDialogShow.h"
#include "platform/classes/ObjectText.h"
#include "platform/classes/Resources.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/win/FrameMessages.h"
#include "platform/win/MessageLoop.h"
#include "tests/crashreport/children/KovChildFaults.h"
#include "tests/crashreport/children/KovChildRestart.h"

namespace {

// With the field an assistant put into the report, when there is one.
void RecordAction(TExceptAction action, const IKEException& exception, bool&) {
  if (FILE* file = std::fopen(std::getenv("KOV_DIALOG_ACTIONS"), "a")) {
    std::fprintf(file, "%d\n", int(action));
    const String said = exception->GetBugReportHeader()->GetContent(u"What happened");
    if (!said.empty()) std::fprintf(file, "said=%s\n", StringToUtf8(said).c_str());
    std::fclose(file);
  }
}

// The assistant "notes" of one form, compiled in as the program's resource.
void AddNotesAssistant(const IKEModuleSettings& settings) {
  static const TBytes notes = ObjectTextToBinary(
      uR"(object Notes: TForm
  Message = 'What happened?'
  object Short: TNVEdit
    OutputName = 'What happened'
  end
end
)");
  static const TResourceEntry entries[] = {{RT_RCDATA, u"TKENOTES", -1, notes.data(), uint32_t(notes.size())}};
  RegisterResources(entries, 1);
  settings->SetPropStr("Assistant1", u"notes|Tell us|notes");
  settings->SetPropStr("GnAssis", u"notes");
  settings->SetPropInt("GnShowCfg", ssAssistant);
}

void Append(const char* variable, const std::string& line) {
  if (FILE* file = std::fopen(std::getenv(variable), "a")) {
    std::fprintf(file, "%s\n", line.c_str());
    std::fclose(file);
  }
}

bool HelperSays(const char* word) {
  std::ifstream shown(std::getenv("KOV_DIALOG_RESULT"));
  const std::string text((std::istreambuf_iterator<char>(shown)), std::istreambuf_iterator<char>());
  return text.find(word) != std::string::npos;
}

// Waits until the helper has written the word (at most a minute); the main thread meanwhile
// serves its messages, or stays frozen.
void AwaitTheHelper(const char* word, bool serving) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!HelperSays(word) && std::chrono::steady_clock::now() < end) {
    if (serving) Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// The main thread stops answering: the watchdog reports a freeze, whose box the helper shows;
// once it is made the main thread serves its messages again until the box has closed. Early:
// it says so in $KOV_DIALOG_SEEN after a while of serving (the helper opens the box then).
int FreezeThenWake(bool early) {
  StartWatchdog(1000);
  AwaitTheHelper("created box", false);
  if (early) {
    for (int step = 0; step < 25; ++step) {
      Application->ProcessMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Append("KOV_DIALOG_SEEN", "served");
  }
  AwaitTheHelper("closed", true);
  StopWatchdog();
  if (HelperSays("closed")) return 0;
  if (FILE* file = std::fopen(std::getenv("KOV_DIALOG_ACTIONS"), "a")) {
    std::fprintf(file, "the box stayed open\n");
    std::fclose(file);
  }
  return 0;
}

// A worker thread reads a null pointer while the main thread runs its loop with a lime window
// shown; the settings name an assistant of the screenshot form, which the helper shows.
int WorkerFailsWithAScreenshot(const IKEModuleSettings& settings) {
  static const TBytes shotForm = ObjectTextToBinary(
      uR"(object ScrShotForm: TForm
  OnAction = 'kovExcept.HandleScreenshotForm'
  object ScrShotImg: TNVImage
  end
end
)");
  static const TResourceEntry entries[] = {
      {RT_RCDATA, u"TKESCRSHOTFORM", -1, shotForm.data(), uint32_t(shotForm.size())}};
  RegisterResources(entries, 1);
  settings->SetPropStr("Assistant1", u"shot|Tell us|ScrShotForm");
  settings->SetPropStr("GnAssis", u"shot");
  settings->SetPropInt("GnShowCfg", ssAssistant);
  settings->SetScreenShotDepth(24);
  TForm form(nullptr);
  form.SetBounds(20, 20, 240, 160);
  form.SetColor(clLime);
  form.Show();
  Application->ProcessMessages();
  std::thread([] { ReadNullPointer(nullptr); }).detach();
  AwaitTheHelper("shot=", true);
  return 0;
}

[[noreturn]] void ThrowOutOfAHandler() { throw Exception(u"The tray would not close"); }

// A timer that fires once, after the loop has started.
TTimer* OneShot(TComponent* owner, uint32_t interval, std::function<void()> action) {
  auto* timer = new TTimer(owner);
  timer->SetInterval(interval);
  timer->OnTimer = [timer, action = std::move(action)](TPersistent*) {
    timer->SetEnabled(false);
    action();
  };
  return timer;
}

// The library closes the program from the crash dialog; one that goes on says so.
int ThrowFromAnEventHandler(const std::string& script) {
  RegisterExceptHandler(
      [](const IKEException& exception, bool&) {
        Append("KOV_DIALOG_SEEN", StringToUtf8(exception->GetExceptClass() + u": " + exception->GetExceptMessage()));
      },
      stDontSync, epQuickFiltering);
  TForm form(nullptr);
  form.SetBounds(40, 40, 240, 160);
  auto* button = new TButton(&form);
  button->SetParent(&form);
  button->SetBounds(20, 20, 120, 30);
  button->OnClick = [](TPersistent*) { ThrowOutOfAHandler(); };
  OneShot(&form, 20000, [] {
    Append("KOV_DIALOG_ACTIONS", "the program went on");
    std::_Exit(3);
  });
  if (script == "timer") OneShot(&form, 100, ThrowOutOfAHandler);
  if (script == "click") OneShot(&form, 100, [button] { InputClick(*button, TPoint(10, 10)); });
  if (script == "modal")
    OneShot(&form, 100, [] {
      TForm modal(nullptr);
      modal.SetBounds(60, 60, 200, 120);
      OneShot(&modal, 100, ThrowOutOfAHandler);
      modal.ShowModal();
    });
  form.Show();
  Application->Run();
  return 0;
}

// Reads a null pointer in its destructor, after main has returned, once told to.
struct TFaultsAtExit {
  bool told = false;
  ~TFaultsAtExit() {
    if (told) ReadNullPointer(nullptr);
  }
};
TFaultsAtExit gFaultsAtExit;

// A timer's handler throws every 50 ms, also while the box of its first exception is up, until
// the person has chosen "continue application"; the program then ends by itself a second later.
int ThrowAgainWhileTheBoxWaits() {
  static std::atomic<bool> continued{false};
  RegisterActionHandler(
      [](TExceptAction action, const IKEException&, bool&) {
        if (action == eaContinueApplication) continued = true;
      },
      stDontSync);
  RegisterExceptHandler(
      [](const IKEException& exception, bool&) {
        Append("KOV_DIALOG_SEEN", StringToUtf8(exception->GetExceptClass() + u": " + exception->GetExceptMessage()));
      },
      stDontSync, epQuickFiltering);
  TForm form(nullptr);
  form.SetBounds(40, 40, 240, 160);
  auto* timer = new TTimer(&form);
  timer->SetInterval(50);
  int ticksAfter = 0;
  timer->OnTimer = [&ticksAfter](TPersistent*) {
    if (!continued) ThrowOutOfAHandler();
    if (++ticksAfter == 20) Application->Terminate();
  };
  form.Show();
  Application->Run();
  return 0;
}

// Where a person would see a message box: its caption and text noted, then its OK clicked.
void AnswerMessageBoxes() {
  for (int i = 0; Screen && i < Screen->FormCount(); ++i) {
    TCustomForm* box = Screen->Forms(i);
    auto* message = dynamic_cast<TLabel*>(box->FindComponent(u"Message"));
    auto* ok = dynamic_cast<TButton*>(box->FindComponent(u"OK"));
    if (!message || !ok || !box->Visible()) continue;
    Append("KOV_DIALOG_SEEN", StringToUtf8(box->Caption() + u": " + message->Caption()));
    InputClick(*ok, TPoint(5, 5));
  }
}

// The report goes by mail to a local server, and by no other way.
void MailTo(const IKEModuleSettings& settings, int32_t port) {
  settings->SetPropBool("MailViaMapi", false);
  settings->SetPropBool("MailViaMailto", false);
  settings->SetPropBool("MailAsSmtpClient", true);
  settings->SetPropStr("MailAddr", u"dev@example.com");
  settings->SetPropStr("SmtpServer", u"127.0.0.1");
  settings->SetPropInt("SmtpPort", port);
}

// The report goes to a local mail server that refuses the connection; one that was not sent is
// kept. The send runs while the box waits, so that its failure is told before the box's close
// ends the program.
void SendToARefusingServer(const IKEModuleSettings& settings) {
  settings->SetAutoSave(true);
  settings->SetPropBool("SendInBackgr", false);
  MailTo(settings, 1);
}

// A worker reads a null pointer while the main loop runs, which answers the message boxes the
// library shows.
int WorkerFailsWhileTheLoopRuns() {
  TForm form(nullptr);
  auto* watch = new TTimer(&form);
  watch->SetInterval(100);
  watch->OnTimer = [](TPersistent*) { AnswerMessageBoxes(); };
  OneShot(&form, 60000, [] { std::_Exit(3); });
  std::thread([] { ReadNullPointer(nullptr); }).detach();
  Application->Run();
  return 0;
}

// The helper's box is told to send the report, which cannot reach its server.
int SendFailsAfterAWorkersFault(const IKEModuleSettings& settings) {
  SendToARefusingServer(settings);
  return WorkerFailsWhileTheLoopRuns();
}

// The box's print button, and no printer: the printed report is kept as a PDF file in saved, the
// desktop.
void PrintWithoutAPrinter(const IKEModuleSettings& settings, const std::string& saved) {
  settings->SetPropBool("PrintBtnVis", true);
  const std::string folder = std::string(std::getenv("XDG_DATA_HOME")) + "/bin";
  std::filesystem::create_directories(folder);
  std::filesystem::create_symlink("/bin/false", folder + "/lp");
  setenv("PATH", (folder + ":" + std::getenv("PATH")).c_str(), 1);
  setenv("XDG_DESKTOP_DIR", saved.c_str(), 1);
}

// A worker fails while the program's main window is up; once the helper's box is open the person
// closes the main window (the program's loop ends and main returns), then saves the report from
// the box ("saveafterclose") or prints it ("printafterclose"). Or the program calls exit from its
// loop instead, its windows left as they are, and the person saves ("saveafterexit").
int CloseTheMainWindowUnderTheBox(const IKEModuleSettings& settings, const std::string& script) {
  settings->SetPropBool("SaveBtnVis", true);
  if (script == "printafterclose") PrintWithoutAPrinter(settings, std::string(std::getenv("XDG_DATA_HOME")) + "/saved");
  static const bool exits = script == "saveafterexit";
  TForm* main = nullptr;
  Application->CreateForm(main);
  main->SetBounds(40, 40, 240, 160);
  auto* watch = new TTimer(main);
  watch->SetInterval(100);
  watch->OnTimer = [main, watch](TPersistent*) {
    if (!HelperSays("created box")) return;
    watch->SetEnabled(false);
    // Noted once main has returned, before the end's wait for the fault's handling registered
    // earlier, as the exit routines run in reverse.
    std::atexit([] { Append("KOV_DIALOG_SEEN", "main returned"); });
    if (exits) std::exit(0);
    PostMessage(main->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);  // its title bar's close box
  };
  OneShot(main, 60000, [] { std::_Exit(3); });
  std::thread([] { ReadNullPointer(nullptr); }).detach();
  Application->Run();
  return 0;
}

// The main thread faults in a library's initialisation, the loader's lock held, so the report
// is made on the faulting thread itself: "loaderescape" shows the box, "loadersilent" shows
// nothing and saves, "loadersend" shows nothing and sends to the test's mail server.
int FaultWhileTheLoaderIsBusy(const IKEModuleSettings& settings, const std::string& script) {
  if (script != "loaderescape") settings->SetPropInt("GnShowCfg", ssNothing);
  if (script == "loadersilent") settings->SetAutoSave(true);
  if (script == "loadersend") {
    MailTo(settings, std::atoi(std::getenv("KOV_DIALOG_SMTP_PORT")));
    settings->SetPropBool("SendInBackgr", false);
    settings->SetAutoSend(true);
  }
  return dlopen(KOV_FAULTING_INIT_MODULE, RTLD_NOW) ? 0 : 3;
}

}  // namespace

// A thread that only waits: a program with windows has more threads than its main one.
__attribute__((noinline)) void WaitForever() {
  for (;;) pause();
}

// The main thread stops answering for good; the watchdog reports it.
[[noreturn]] void FreezeForGood() {
  StartWatchdog(1000);
  for (;;) sleep(1);
}

// The box shows "save bug report"; with "freezesave" the main thread stops answering for good
// instead of reading a null pointer.
int FailWithASaveButton(const IKEModuleSettings& settings, bool freeze) {
  settings->SetPropBool("SaveBtnVis", true);
  if (!freeze) return ReadNullPointer(nullptr);
  FreezeForGood();
}

// The box shown in this process, photographed once it has painted, when $KES_SCREENSHOT_DIR is set.
void PhotographTheBox(HWND box, bool) {
  static HWND shown = nullptr;
  shown = box;
  if (std::getenv("KES_SCREENSHOT_DIR"))
    SetTimer(nullptr, 0, 500, [](HWND, UINT, UINT_PTR timer, DWORD) {
      KillTimer(nullptr, timer);
      if (IsWindow(shown))
        RenderWindowToPng(shown,
                          Utf8ToString(std::string(std::getenv("KES_SCREENSHOT_DIR")) + "/crash-dialog-here.png"));
    });
}

// The button the person presses first in the box shown in this process.
TKEButton gFirstPress = bSendBugReport;

// The box shown in this process: its first button (send) pressed by keys as a person would once it
// has painted, then its close; a message box the library shows meanwhile is answered.
void PressThenCloseTheBox(HWND box, bool) {
  static HWND shown = nullptr;
  static int ticks = 0;
  shown = box;
  SetTimer(nullptr, 0, 250, [](HWND, UINT, UINT_PTR timer, DWORD) {
    if (!IsWindow(shown)) return (void)KillTimer(nullptr, timer);
    AnswerMessageBoxes();
    const TKEButton press = ++ticks == 2 ? gFirstPress : bCloseApplication;
    if (ticks != 2 && ticks % 4 != 0) return;
    for (HWND child = GetWindow(shown, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      if (GetWindowLongPtr(child, GWLP_USERDATA) == press && GetClassName(child) == u"Button") SetFocus(child);
    keybd_event(VK_SPACE, 0, 0, 0);
    keybd_event(VK_SPACE, 0, KEYEVENTF_KEYUP, 0);
  });
}

// The program's timer that fails under the box of a worker's crash, and the person's close.
TTimer* gUnderBoxTimer = nullptr;
HWND gUnderBox = nullptr;

void PressTheBoxsClose(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (!IsWindow(gUnderBox)) return;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  Append("KOV_DIALOG_SEEN",
         "close pressed " + std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
  for (HWND child = GetWindow(gUnderBox, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (GetWindowLongPtr(child, GWLP_USERDATA) == bCloseApplication && GetClassName(child) == u"Button")
      SetFocus(child);
  keybd_event(VK_SPACE, 0, 0, 0);
  keybd_event(VK_SPACE, 0, KEYEVENTF_KEYUP, 0);
}

// Once the box is up the program's timer runs; a second later the person presses close.
void FailUnderTheBox(HWND box, bool) {
  if (gUnderBox) return;
  gUnderBox = box;
  gUnderBoxTimer->SetEnabled(true);
  SetTimer(nullptr, 0, 1500, PressTheBoxsClose);
}

// Once the box is up the program's timer ends the program's loop under it; the person then saves
// the report, reads the message that tells where it went, and closes.
void QuitThenSaveUnderTheBox(HWND box, bool simpleBox) {
  gUnderBoxTimer->SetEnabled(true);
  gFirstPress = bSaveBugReport;
  PressThenCloseTheBox(box, simpleBox);
}

// Without the helper beside the program: the main thread reads a null pointer ("missing"), a
// worker does while the main loop runs ("missingworker"), or a timer's handler throws
// ("missingtimer"); the countdown closes a box shown. Or a worker's crash box is up and the
// program's own timer reads null ("missingundernull"), throws ("missingunderthrow") or ends the
// program's loop ("missingunderquit"; "missingundersave": then the person saves) under it. Or the
// main thread calls exit while a worker's crash is handled, before its box is shown ("missingexit").
int FailWithoutTheHelper(const IKEModuleSettings& settings, const std::string& script) {
  SetDialogHostPath(u"/nonexistent/kovExceptDialog");
  if (script == "missingexit") {
    static std::atomic<bool> handling{false};
    RegisterExceptHandler(
        [](const IKEException&, bool&) {
          handling = true;
          std::this_thread::sleep_for(std::chrono::milliseconds(500));
        },
        stDontSync, epPostProcessing);
    std::thread([] { ReadNullPointer(nullptr); }).detach();
    while (!handling) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::exit(0);
  }
  if (script.starts_with("missingunder")) {
    TForm form(nullptr);
    gUnderBoxTimer = OneShot(&form, 200, [script] {
      if (script == "missingunderquit" || script == "missingundersave") return Application->Terminate();
      if (script == "missingunderthrow") ThrowOutOfAHandler();
      ReadNullPointer(nullptr);
    });
    gUnderBoxTimer->SetEnabled(false);
    ExceptBoxCreatedHook = script == "missingundersave" ? QuitThenSaveUnderTheBox : FailUnderTheBox;
    settings->SetPropBool("SaveBtnVis", true);
    std::thread([] { ReadNullPointer(nullptr); }).detach();
    Application->Run();
    return 0;
  }
  ExceptBoxCreatedHook = PhotographTheBox;
  settings->SetAutoClose(1);
  settings->SetAutoDelay(1);
  if (script == "missingtimer") return ThrowFromAnEventHandler("timer");
  if (script == "missing") return ReadNullPointer(nullptr);
  TForm form(nullptr);
  OneShot(&form, 20000, [] {
    Append("KOV_DIALOG_ACTIONS", "the program went on");
    std::_Exit(3);
  });
  std::thread([] { ReadNullPointer(nullptr); }).detach();
  Application->Run();
  return 0;
}

// Noise does not pack: its ZIP is as large as it is.
bool WriteNoise(const std::string& path, size_t size) {
  std::ofstream file(path, std::ios::binary);
  for (uint32_t word = 94; size >= sizeof word; size -= sizeof word) {
    word = word * 1664525u + 1013904223u;
    file.write(reinterpret_cast<const char*>(&word), sizeof word);
  }
  return bool(file);
}

// Run with a limit on the size of its files that its attachment, packed for the send, goes
// past: without the helper a worker's box shows here, and the person sends from it, then closes.
int SendPastTheFileLimitFromTheBoxHere(const IKEModuleSettings& settings) {
  constexpr size_t kLimit = 256 * 1024;
  const std::string folder = std::string(std::getenv("XDG_DATA_HOME"));
  std::filesystem::create_directories(folder);
  const std::string recording = folder + "/recording.bin";
  if (!WriteNoise(recording, 4 * kLimit)) return 70;
  settings->SetAutoSave(true);
  settings->SetPropBool("MailViaMapi", false);
  settings->SetPropBool("MailViaMailto", false);
  settings->SetPropBool("UploadViaHttp", true);
  settings->SetPropStr("HttpServer", u"127.0.0.1/upload");
  settings->SetPropInt("HttpPort", 9);
  settings->SetPropStr("AddAttachs", Utf8ToString(recording) + u">recording.bin>recording.zip>Recording");
  const rlimit limit{kLimit, kLimit};
  setrlimit(RLIMIT_FSIZE, &limit);
  SetDialogHostPath(u"/nonexistent/kovExceptDialog");
  ExceptBoxCreatedHook = PressThenCloseTheBox;
  TForm form(nullptr);
  OneShot(&form, 20000, [] {
    Append("KOV_DIALOG_ACTIONS", "the program went on");
    std::_Exit(3);
  });
  std::thread([] { ReadNullPointer(nullptr); }).detach();
  Application->Run();
  return 0;
}

// The report goes to the desktop's mail program: this folder's xdg-open, the test's helper.
void SendThroughTheMailProgram(const IKEModuleSettings& settings, const char* helper) {
  // A file left open without close-on-exec, as a library may leave one.
  if (open("/proc/self/exe", O_RDONLY) < 0) std::_Exit(70);
  settings->SetPropBool("MailViaMapi", false);
  settings->SetPropBool("MailViaMailto", true);
  settings->SetPropStr("MailAddr", u"dev@example.com");
  const std::string folder = std::string(std::getenv("XDG_DATA_HOME")) + "/bin";
  std::filesystem::create_directories(folder);
  std::filesystem::create_symlink(helper, folder + "/xdg-open");
  setenv("PATH", (folder + ":" + std::getenv("PATH")).c_str(), 1);
}

// Run with a limit on the size of its files that its printed report goes past: the box prints
// with no printer to be had (this folder's lp fails), so the report is kept as a PDF on the
// desktop, which the settings' report folder stands for.
int PrintPastTheFileLimit(const IKEModuleSettings& settings, const std::string& saved) {
  PrintWithoutAPrinter(settings, saved);
  const rlimit limit{8 * 1024, 8 * 1024};
  setrlimit(RLIMIT_FSIZE, &limit);
  return ReadNullPointer(nullptr);
}

// The restarted program says so as it starts, before the library and the application object.
__attribute__((constructor(101))) void RecordAHeapRestart() {
  std::ifstream commandLine("/proc/self/cmdline");
  std::vector<std::string> arguments;
  for (std::string argument; std::getline(commandLine, argument, '\0');) arguments.push_back(argument);
  if (arguments.size() < 3 || arguments[2] != "heaprestart") return;
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  std::filesystem::create_directories(OutputFolder());
  if (RecordRestart(int(argv.size()), argv.data())) std::_Exit(0);
}

int main(int argc, char** argv) {
  if (argc < 3) return 64;
  TApplication application(nullptr);
  SetDialogHostPath(Utf8ToString(argv[1]));
  RegisterActionHandler(RecordAction, stDontSync);
  const std::string script = argv[2];
  const IKEModuleSettings settings = MainSettings();
  if (script == "countdown" || script == "timer" || script == "click" || script == "modal") {
    settings->SetAutoClose(1);
    settings->SetAutoDelay(1);
  }
  if (script == "copy" || script == "report") settings->SetAutoShowBugReport(true);
  if (script == "altkey") settings->SetPropStr("ShowBtnTxt", u"show &bug report");
  if (script == "letterkey") settings->SetPropInt("GnShowCfg", ssDetailBox);
  if (script == "assistant") AddNotesAssistant(settings);
  if (script == "freeze" || script == "wakeearly") return FreezeThenWake(script == "wakeearly");
  if (script == "shot") return WorkerFailsWithAScreenshot(settings);
  // Where the report is saved, asked or not.
  settings->SetPropStr("BugRepFile", Utf8ToString(std::string(std::getenv("XDG_DATA_HOME")) + "/saved/bugreport.txt"));
  // Heap damage met inside the heap's lock; the person presses "restart application".
  if (script == "heaprestart") {
    settings->SetAutoSave(true);
    FreeTwiceInsideTheHeap();
    return 0;
  }
  if (script == "atexit") {
    gFaultsAtExit.told = true;
    return 0;
  }
  if (script == "save" || script == "freezesave") return FailWithASaveButton(settings, script == "freezesave");
  if (script == "saveafterclose" || script == "printafterclose" || script == "saveafterexit")
    return CloseTheMainWindowUnderTheBox(settings, script);
  if (script == "mailprogram") SendThroughTheMailProgram(settings, argv[1]);
  if (script == "limitprint")
    return PrintPastTheFileLimit(settings, std::string(std::getenv("XDG_DATA_HOME")) + "/saved");
  if (script == "limitsendhere") return SendPastTheFileLimitFromTheBoxHere(settings);
  if (script.starts_with("missing")) return FailWithoutTheHelper(settings, script);
  if (script.starts_with("loader")) return FaultWhileTheLoaderIsBusy(settings, script);
  if (script == "timer" || script == "click" || script == "modal") return ThrowFromAnEventHandler(script);
  if (script == "rethrow") return ThrowAgainWhileTheBoxWaits();
  if (script == "sendfail") return SendFailsAfterAWorkersFault(settings);
  // The send runs in the background, as by default, to the test's server on $KOV_DIALOG_SMTP_PORT.
  if (script == "sendslow" || script == "mainsendslow")
    MailTo(settings, std::atoi(std::getenv("KOV_DIALOG_SMTP_PORT")));
  if (script == "sendslow") return WorkerFailsWhileTheLoopRuns();
  if (script == "mainsendfail" || script == "freezesendfail") SendToARefusingServer(settings);
  if (script == "freezesendfail") FreezeForGood();
  if (script == "details") std::thread(WaitForever).detach();
  return ReadNullPointer(nullptr);
}
