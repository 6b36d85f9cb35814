// The dialog helper as the tests use it: the library's helper, plus a driver that acts as a
// person in front of the dialog would ($KOV_DIALOG_SCRIPT) and writes what the dialog shows
// to $KOV_DIALOG_RESULT: its title, its windows' classes and texts, the clipboard after
// Ctrl+C, a message box's caption and text; a rendering goes to $KES_SCREENSHOT_DIR when set.
// Started as xdg-open (the desktop's mail program) it notes the signals it was started with held;
// both note the descriptors they were given when the mail program is used ("mailprogram").
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "crashreport/dialogs/helper/kovExceptDialogHost.h"
#include "crashreport/dialogs/kovAssistantForms.h"
#include "crashreport/dialogs/kovExceptDialog.h"
#include "platform/rawctl/RawCommonControls.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Clipbrd.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/win/MessageLoop.h"
#include "tests/crashreport/dialogs/DialogInput.h"

namespace {

HWND gBox = nullptr;
int gBoxes = 0;
int gTicks = 0;

void Note(const std::string& line) {
  if (FILE* file = std::fopen(std::getenv("KOV_DIALOG_RESULT"), "a")) {
    std::fprintf(file, "%s\n", line.c_str());
    std::fclose(file);
  }
}

String Text(HWND window) {
  char16_t text[512] = {};
  return String(text, size_t(GetWindowText(window, text, 512)));
}

void Describe(HWND box) {
  Note("box " + std::to_string(gBoxes) + " title=" + StringToUtf8(Text(box)));
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    Note(StringToUtf8(GetClassName(child)) + "=" + StringToUtf8(Text(child)));
  if (const char* keep = std::getenv("KES_SCREENSHOT_DIR"))
    RenderWindowToPng(box, Utf8ToString(std::string(keep) + "/crash-dialog-helper-" + std::to_string(gBoxes) + ".png"));
}

void Press(WORD key, WORD held = 0) {
  if (held) keybd_event(BYTE(held), 0, 0, 0);
  keybd_event(BYTE(key), 0, 0, 0);
  keybd_event(BYTE(key), 0, KEYEVENTF_KEYUP, 0);
  if (held) keybd_event(BYTE(held), 0, KEYEVENTF_KEYUP, 0);
}

HWND ChildOfClass(HWND parent, const String& className) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (GetClassName(child) == className) return child;
    if (HWND inner = ChildOfClass(child, className)) return inner;
  }
  return nullptr;
}

bool ReportComplete() {
  HWND tabs = ChildOfClass(gBox, kTabClass);
  return tabs && SendMessage(tabs, TCM_GETITEMCOUNT, 0, 0) > 2;
}

// A click on the report's second tab, the call stack.
void ClickCallStackTab() {
  HWND tabs = ChildOfClass(gBox, kTabClass);
  RECT tab{};
  if (!tabs || !SendMessage(tabs, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&tab))) return;
  POINT at{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2};
  ClientToScreen(tabs, at);
  INPUT inputs[] = {MouseInputAt(at, MOUSEEVENTF_MOVE), MouseInputAt(at, MOUSEEVENTF_LEFTDOWN),
                    MouseInputAt(at, MOUSEEVENTF_LEFTUP)};
  SendInput(3, inputs, sizeof(INPUT));
}

// The call-stack list's first rows, one cell after the other.
void DescribeList() {
  HWND list = ChildOfClass(gBox, kListViewClass);
  if (!list) return;
  const int rows = std::min(int(SendMessage(list, LVM_GETITEMCOUNT, 0, 0)), 60);
  for (int row = 0; row < rows; ++row) {
    std::string line = "row";
    for (int column = 0; column < 8; ++column) {
      char16_t text[256] = {};
      LVITEM item;
      item.iSubItem = column;
      item.pszText = text;
      item.cchTextMax = 256;
      SendMessage(list, LVM_GETITEMTEXT, WPARAM(row), reinterpret_cast<LPARAM>(&item));
      line += "|" + StringToUtf8(text);
    }
    Note(line);
  }
  if (const char* keep = std::getenv("KES_SCREENSHOT_DIR"))
    RenderWindowToPng(gBox, Utf8ToString(std::string(keep) + "/crash-dialog-helper-callstack.png"));
}

// "name left top width height" of the window's place on the screen.
void NotePlace(const std::string& name, HWND window) {
  RECT place{};
  if (GetWindowRect(window, &place))
    Note(name + " " + std::to_string(place.left) + " " + std::to_string(place.top) + " " +
         std::to_string(place.right - place.left) + " " + std::to_string(place.bottom - place.top));
}

// For keys pressed through the X server ("xinput"): each box's place, the focused button (its
// ordinal) as it changes, and when Ctrl+C has put text on the clipboard.
void NoteForXInput(int tick) {
  if (tick == 1) NotePlace("rect" + std::to_string(gBoxes), gBox);
  static HWND focused = nullptr;
  if (GetFocus() && GetFocus() != focused) {
    focused = GetFocus();
    Note("focus " + std::to_string(GetWindowLongPtr(focused, GWLP_USERDATA)));
  }
  static bool copied = false;
  if (!copied && !Clipboard()->AsText().empty()) {
    copied = true;
    Note("copied 1");
  }
}

void PressButton(TKEButton which) {
  for (HWND child = GetWindow(gBox, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (GetWindowLongPtr(child, GWLP_USERDATA) == which && GetClassName(child) == u"Button") SetFocus(child);
  Press(VK_SPACE);
}

bool ProgramSaid(const std::string& word) {
  std::ifstream seen(std::getenv("KOV_DIALOG_SEEN"));
  return std::string(std::istreambuf_iterator<char>(seen), {}).find(word) != std::string::npos;
}

// The program's main window was closed under the box: once its main has returned, press button;
// the box stays for closeAfter (the save's past the program's minute of waiting for a report), and
// is then closed ("pressed close" noted first).
void PressAfterTheProgramsMainReturned(int tick, TKEButton button, std::chrono::seconds closeAfter) {
  static std::chrono::steady_clock::time_point returned{};
  static int pressedAt = 0;
  if (!pressedAt && ProgramSaid("main returned")) {
    returned = std::chrono::steady_clock::now();
    PressButton(button);
    pressedAt = tick;
  }
  if (!pressedAt || tick % 4 != 0 || std::chrono::steady_clock::now() - returned < closeAfter) return;
  Note("pressed close");
  PressButton(bCloseApplication);
}

// One step of the script every tick; the first tick describes the box.
void Tick(HWND, UINT, UINT_PTR, DWORD) {
  if (!gBox || !IsWindow(gBox)) return;
  const std::string script = std::getenv("KOV_DIALOG_SCRIPT");
  const int tick = ++gTicks;
  if (tick == 1) Describe(gBox);
  if (script == "xinput") NoteForXInput(tick);
  if ((script == "escape" || script == "loaderescape") && tick == 2) Press(VK_ESCAPE);
  if (script == "killed" && tick == 2) raise(SIGKILL);  // the helper dies with its box up
  // Access keys: Alt+B of the author's "show &bug report", the bare D of "&Details"; the
  // details box that follows is closed with Escape.
  if (script == "altkey" && tick == 2) Press(gBoxes == 1 ? 'B' : VK_ESCAPE, gBoxes == 1 ? VK_MENU : 0);
  if (script == "letterkey" && tick == 2) Press(gBoxes == 1 ? 'D' : VK_ESCAPE);
  // Ctrl+C again until the report reaches the clipboard: a loaded machine answers late.
  static int copiedAt = 0;
  if (script == "copy" && !copiedAt && tick >= 2 && tick % 2 == 0) Press('C', VK_CONTROL);
  if (script == "copy" && !copiedAt && tick >= 3 && tick % 2 == 1) {
    const String text = Clipboard()->AsText();
    if (!text.empty() || tick > 200) {
      Note("copied=" + StringToUtf8(text));
      Press(VK_ESCAPE);
      copiedAt = tick;
    }
  }
  // Escape again while the box is still open, as a person presses it again when nothing happened.
  if (script == "copy" && copiedAt && tick > copiedAt && (tick - copiedAt) % 4 == 0) Press(VK_ESCAPE);
  if (script == "details" && tick == 2 && gBoxes == 1) PressButton(bShowBugReport);
  if (script == "heaprestart" && tick == 2) PressButton(bRestartApplication);
  // The first box stays up a while before it is continued; any later one is continued at once.
  if (script == "rethrow" && tick == (gBoxes == 1 ? 5 : 2)) PressButton(bContinueApplication);
  // Save, send or print, then close the program once the box answers again.
  const bool saving = script == "save" || script == "freezesave";
  const bool sending = script == "sendfail" || script == "mainsendfail" || script == "freezesendfail" ||
                       script == "sendslow" || script == "mainsendslow" || script == "mailprogram";
  const bool printing = script == "limitprint";
  if ((saving || sending || printing) && tick == 2)
    PressButton(saving ? bSaveBugReport : printing ? bPrintBugReport : bSendBugReport);
  if ((saving || sending || printing) && tick >= 4 && tick % 4 == 0) PressButton(bCloseApplication);
  if (script == "saveafterclose") PressAfterTheProgramsMainReturned(tick, bSaveBugReport, std::chrono::seconds(65));
  if (script == "saveafterexit") PressAfterTheProgramsMainReturned(tick, bSaveBugReport, std::chrono::seconds(2));
  if (script == "printafterclose") PressAfterTheProgramsMainReturned(tick, bPrintBugReport, std::chrono::seconds(2));
  // The report completes while the box is open; its tabs settle with it.
  static int clickedAt = 0;
  if (script == "details" && gBoxes == 2 && !clickedAt && tick >= 3 && (ReportComplete() || tick > 30)) {
    ClickCallStackTab();
    clickedAt = tick;
  }
  if (script == "details" && gBoxes == 2 && clickedAt && tick == clickedAt + 1) DescribeList();
  if (script == "details" && gBoxes == 2 && clickedAt && tick == clickedAt + 2) Press(VK_ESCAPE);
}

HWND ChildWithId(HWND parent, LONG_PTR id) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (GetWindowLongPtr(child, GWLP_ID) == id) return child;
  return nullptr;
}

// The assistant's form: text typed into its edit, then its continue button (the first item)
// pressed, each tick again until it takes (a loaded machine answers late).
void DriveAssistant() {
  static int ticks = 0;
  HWND form = GetActiveWindow();
  if (!form || ++ticks < 2) return;
  if (ticks == 2) {
    Note("assistant title=" + StringToUtf8(Text(form)));
    for (HWND child = GetWindow(form, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      Note(StringToUtf8(GetClassName(child)) + "=" + StringToUtf8(Text(child)));
    if (const char* keep = std::getenv("KES_SCREENSHOT_DIR"))
      RenderWindowToPng(form, Utf8ToString(std::string(keep) + "/crash-assistant-helper.png"));
  }
  HWND edit = ChildOfClass(form, u"Edit");
  if (edit && Text(edit).empty()) {
    for (char c : std::string("it froze")) PostMessage(edit, WM_CHAR, WPARAM(c), 0);
    return;
  }
  if (HWND next = ChildWithId(form, 100)) SendMessage(next, BM_CLICK, 0, 0);
}

// The screenshot form: the picture the program sent, its size and how much of it is lime (the
// program's window), then continue.
void DriveShotForm() {
  HWND form = GetActiveWindow();
  if (!form) return;
  static bool noted = false;
  if (!noted) {
    noted = true;
    Note("assistant title=" + StringToUtf8(Text(form)));
    const INVBitmap shot = GetScreenShotHook ? GetScreenShotHook(nullptr) : nullptr;
    int lime = 0;
    for (int32_t y = 0; shot && y < shot->GetHeight(); ++y)
      for (int32_t x = 0; x < shot->GetWidth(); ++x) {
        const uint8_t* p = shot->Row(y) + x * 4;
        lime += p[0] == 0 && p[1] == 255 && p[2] == 0;
      }
    Note(shot ? "shot=" + std::to_string(shot->GetWidth()) + "x" + std::to_string(shot->GetHeight()) +
                    " lime=" + std::to_string(lime)
              : std::string("shot=none"));
    if (const char* keep = std::getenv("KES_SCREENSHOT_DIR"))
      RenderWindowToPng(form, Utf8ToString(std::string(keep) + "/crash-assistant-shot-helper.png"));
  }
  if (HWND next = ChildWithId(form, 100)) SendMessage(next, BM_CLICK, 0, 0);
}

void AssistantTick(HWND, UINT, UINT_PTR, DWORD) {
  const std::string script = std::getenv("KOV_DIALOG_SCRIPT");
  static bool formNoted = false;
  if (script == "xinput" && !gBox && !formNoted && GetActiveWindow()) {
    formNoted = true;
    NotePlace("form", GetActiveWindow());
  }
  if (script == "assistant") DriveAssistant();
  if (script == "shot") DriveShotForm();
}

// A message box the program had this helper show: its caption and text noted and photographed
// once, then Escape pressed until it has gone.
void MessageTick(HWND, UINT, UINT_PTR, DWORD) {
  static bool noted = false;
  for (int i = 0; Screen && i < Screen->FormCount(); ++i) {
    TCustomForm* box = Screen->Forms(i);
    auto* message = dynamic_cast<TLabel*>(box->FindComponent(u"Message"));
    if (!message || !box->Visible()) continue;
    if (!noted) {
      noted = true;
      Note("message=" + StringToUtf8(box->Caption() + u": " + message->Caption()));
      if (const char* keep = std::getenv("KES_SCREENSHOT_DIR"))
        RenderWindowToPng(box->Handle(), Utf8ToString(std::string(keep) + "/crash-message-helper.png"));
    }
    Press(VK_ESCAPE);
  }
}

// Holds the box back from opening until the program has served its messages for a while, so
// that its answer to the freeze comes first.
void AwaitTheProgramServing() {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < end && !ProgramSaid("served"))
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

void Created(HWND box, bool) {
  Note("created box " + std::to_string(gBoxes + 1) + " title=" + StringToUtf8(Text(box)));
  if (std::string(std::getenv("KOV_DIALOG_SCRIPT")) == "wakeearly") AwaitTheProgramServing();
  gBox = box;
  ++gBoxes;
  gTicks = 0;
  static const UINT_PTR timer = SetTimer(nullptr, 0, 300, Tick);
  (void)timer;
}

}  // namespace

// The descriptors this program was started with, asked of each number so that none is opened.
void NoteDescriptors(const std::string& who) {
  std::string held;
  for (int descriptor = 0; descriptor < 1024; ++descriptor)
    if (fcntl(descriptor, F_GETFD) != -1) held += " " + std::to_string(descriptor);
  Note(who + " descriptors" + held);
}

// Started as the desktop's mail program: notes what it was started with, and ends.
int NoteHeldSignals() {
  NoteDescriptors("mail program");
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("SigBlk:")) Note("mail program " + line);
  return 0;
}

int main(int, char** argv) {
  if (std::filesystem::path(argv[0]).filename() == "xdg-open") return NoteHeldSignals();
  if (std::string(std::getenv("KOV_DIALOG_SCRIPT")) == "mailprogram") NoteDescriptors("helper");
  TApplication application(nullptr);
  ExceptBoxCreatedHook = Created;
  ExceptBoxClosedHook = [](bool) { Note("closed box " + std::to_string(gBoxes)); };
  SetTimer(nullptr, 0, 300, AssistantTick);
  SetTimer(nullptr, 0, 300, MessageTick);
  return RunDialogHost(STDIN_FILENO, STDOUT_FILENO);
}
