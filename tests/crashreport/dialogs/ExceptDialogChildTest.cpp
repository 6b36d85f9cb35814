// A crash in a program with windows shows the crash dialog through the dialog helper, which the
// test's helper drives with synthetic keys; the program carries out what the dialog asks.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "tests/crashreport/support/FakeSmtpServer.h"
#include "tests/support/ChildWait.h"
#include "tests/support/PinnedDesktop.h"

namespace fs = std::filesystem;

namespace {

using test_support::FileText;
using test_support::WaitWithLimit;

struct TRun {
  int exitCode = 0;
  std::string actions, shown, seen, saved, printed;
  std::string restarted;                        // the restarted program's arguments
  std::chrono::milliseconds restartedAfter{0};  // from the program's end to its restart's record
};

// The child's report goes to the mail server on smtpPort when it is given.
TRun RunChild(const std::string& script, uint16_t smtpPort = 0) {
  const fs::path home = fs::path(testing::TempDir()) / ("kovdialog_" + script + std::to_string(getpid()));
  fs::remove_all(home);
  fs::create_directories(home / "runtime");
  fs::permissions(home / "runtime", fs::perms::owner_all);
  const pid_t child = fork();
  if (child == 0) {
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
    setenv("KOV_DIALOG_ACTIONS", (home / "actions").c_str(), 1);
    setenv("KOV_DIALOG_RESULT", (home / "shown").c_str(), 1);
    setenv("KOV_DIALOG_SEEN", (home / "seen").c_str(), 1);
    setenv("KOV_DIALOG_SCRIPT", script.c_str(), 1);
    setenv("KOV_DIALOG_SMTP_PORT", std::to_string(smtpPort).c_str(), 1);
    execl(KOV_DIALOG_CHILD, KOV_DIALOG_CHILD, KOV_DIALOG_TEST_HOST, script.c_str(), nullptr);
    _exit(127);
  }
  TRun run;
  run.exitCode = WaitWithLimit(child, std::chrono::seconds(120));
  // A program that records its start is given its moment to record its restart.
  const auto ended = std::chrono::steady_clock::now();
  const fs::path output = home / "data" / "kovprogram";
  for (int wait = 0;
       run.exitCode >= 0 && wait < 200 && fs::exists(output / "started") && !fs::exists(output / "restarted.txt");
       ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  run.restartedAfter = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - ended);
  run.restarted = FileText(output / "restarted.txt");
  run.actions = FileText(home / "actions");
  run.shown = FileText(home / "shown");
  run.seen = FileText(home / "seen");
  run.saved = FileText(home / "data" / "saved" / "bugreport.txt");
  run.printed = FileText(home / "data" / "saved" / "bugreport.pdf");
  fs::remove_all(home);
  return run;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The named attachment of a mail as a mail reader decodes it (python3's email parser).
std::string AttachmentOf(const std::string& message, const std::string& name) {
  const fs::path file = fs::path(testing::TempDir()) / ("kovdialog_mail" + std::to_string(getpid()));
  std::ofstream(file, std::ios::binary) << message;
  const std::string command =
      "python3 -c \"import sys,email\n"
      "m=email.message_from_binary_file(open(sys.argv[1],'rb'))\n"
      "[sys.stdout.buffer.write(p.get_payload(decode=True)) for p in m.walk() "
      "if p.get_filename()==sys.argv[2]]\" " +
      file.string() + " " + name;
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, got);
    pclose(pipe);
  }
  fs::remove(file);
  return text;
}

// eaCloseApplication, eaShowBugReport
constexpr const char* kClose = "13\n";
constexpr const char* kShow = "9\n";

TEST(ExceptDialogChildTest, EscapeClosesTheDialogAndTheProgramCloses) {
  const TRun run = RunChild("escape");
  EXPECT_TRUE(Has(run.shown, "box 1 title=Kestrune crash")) << run.shown;
  EXPECT_TRUE(Has(run.shown, "Static=An error occurred in the application.")) << run.shown;
  for (const char* button :
       {"send bug report", "show bug report", "continue application", "restart application", "close application"})
    EXPECT_TRUE(Has(run.shown, std::string("Button=") + button)) << button;
  // A null read cannot continue: the close rule closes the program.
  EXPECT_EQ(run.actions, kClose);
  EXPECT_NE(run.exitCode, -1) << "the program ended";
}

TEST(ExceptDialogChildTest, CtrlCCopiesTheReport) {
  const TRun run = RunChild("copy");
  const size_t copied = run.shown.find("copied=");
  ASSERT_NE(copied, std::string::npos) << run.shown;
  const std::string text = run.shown.substr(copied);
  EXPECT_TRUE(Has(text, "date/time")) << text;
  EXPECT_TRUE(Has(text, "EAccessViolation")) << text;
  EXPECT_TRUE(Has(run.shown, "SysTabControl32=")) << "the report tabs are open";
  EXPECT_EQ(run.actions, kClose);
}

TEST(ExceptDialogChildTest, CountdownEndsWithTheConfiguredAction) {
  const TRun run = RunChild("countdown");
  EXPECT_TRUE(Has(run.shown, "box 1")) << run.shown;
  EXPECT_EQ(run.actions, kClose);
  EXPECT_NE(run.exitCode, -1);
}

TEST(ExceptDialogChildTest, DetailsOpenTheFullBoxWithTheReport) {
  const TRun run = RunChild("details");
  EXPECT_TRUE(Has(run.shown, "box 2 title=Kestrune crash")) << run.shown;
  EXPECT_TRUE(Has(run.shown.substr(run.shown.find("box 2")), "SysTabControl32=")) << run.shown;
  EXPECT_EQ(run.actions, std::string(kShow) + kClose);
  // The call stack's rows in their columns: the crashing function's row has its address in the
  // first column and the module with the function after it; the waiting thread's rows are in
  // the same columns, whatever the widths of its lines.
  std::istringstream rows(run.shown);
  bool found = false, waiting = false;
  for (std::string line; std::getline(rows, line);) {
    if (line.rfind("row|", 0) != 0) continue;
    std::vector<std::string> cells;
    for (size_t at = 4; at <= line.size(); at = line.find('|', at) + 1) {
      cells.push_back(line.substr(at, line.find('|', at) - at));
      if (line.find('|', at) == std::string::npos) break;
    }
    if (cells.size() < 4) continue;
    const std::string& address = cells[0];
    const bool addressed = address.size() == 16 && address.find_first_not_of("0123456789ABCDEF") == std::string::npos;
    found = found || (addressed && cells[2] == "kov_dialog_child" && cells[3].starts_with("ReadNullPointer("));
    waiting = waiting || (addressed && cells[2] == "kov_dialog_child" && cells[3] == "WaitForever()");
  }
  EXPECT_TRUE(found) << run.shown;
  EXPECT_TRUE(waiting) << run.shown;
}

// A program started through the unit header alone: an exception thrown out of an event handler
// (a timer's in the main loop, a clicked button's, a timer's inside a modal loop) reaches the
// library, which shows the crash dialog; its countdown (AutoClose) closes the program.
TEST(ExceptDialogChildTest, ExceptionsOutOfEventHandlersShowTheDialogAndAutoCloseEndsTheProgram) {
  for (const char* script : {"timer", "click", "modal"}) {
    SCOPED_TRACE(script);
    const TRun run = RunChild(script);
    EXPECT_EQ(run.seen, "Exception: The tray would not close.\n");
    EXPECT_TRUE(Has(run.shown, "box 1 title=Kestrune crash")) << run.shown;
    EXPECT_EQ(run.actions, kClose);
    EXPECT_NE(run.exitCode, 3) << "the program went on";
  }
}

// Access keys press their buttons: Alt+B of an author's "show &bug report" on the full box, the
// bare D of "&Details" on the box with details (its focused button takes no characters). Each
// opens the box with the report, which Escape closes.
TEST(ExceptDialogChildTest, AccessKeysPressTheirButtons) {
  for (const char* script : {"altkey", "letterkey"}) {
    SCOPED_TRACE(script);
    const TRun run = RunChild(script);
    EXPECT_TRUE(Has(run.shown, "box 2 title=Kestrune crash")) << run.shown;
    EXPECT_TRUE(Has(run.shown.substr(run.shown.find("box 2")), "SysTabControl32=")) << run.shown;
    EXPECT_EQ(run.actions, std::string(kShow) + kClose);
  }
}

// The settings name an assistant: the helper shows it, and what the person typed reaches the
// program's report.
TEST(ExceptDialogChildTest, AssistantShowsThroughTheHelperAndFillsTheReport) {
  const TRun run = RunChild("assistant");
  EXPECT_TRUE(Has(run.shown, "assistant title=Tell us")) << run.shown;
  EXPECT_FALSE(Has(run.shown, "box 1")) << "no crash dialog";
  EXPECT_TRUE(Has(run.actions, "said=it froze")) << run.actions;
}

// The main thread stops answering: the watchdog's freeze report shows its box through the helper,
// and the box closes by itself once the main thread answers again, also when the answer comes
// while the helper is still opening the box; nothing is asked of the program.
TEST(ExceptDialogChildTest, FreezeBoxClosesWhenTheMainThreadAnswersAgain) {
  for (const char* script : {"freeze", "wakeearly"}) {
    SCOPED_TRACE(script);
    const TRun run = RunChild(script);
    EXPECT_TRUE(Has(run.shown, "created box 1 title=Kestrune crash")) << run.shown;
    EXPECT_TRUE(Has(run.shown, "closed box 1")) << run.shown;
    EXPECT_EQ(run.actions, "") << "no button was pressed";
    EXPECT_EQ(run.exitCode, 0);
  }
}

// A worker thread fails while the interface thread runs its loop: the handler thread asks the
// interface thread for the screenshot, and the helper's screenshot form shows the program's
// window on it.
TEST(ExceptDialogChildTest, ScreenshotFormShowsTheWindowsOfAProgramWhoseWorkerFailed) {
  const TRun run = RunChild("shot");
  EXPECT_TRUE(Has(run.shown, "assistant title=Tell us")) << run.shown;
  const size_t lime = run.shown.find(" lime=");
  ASSERT_NE(lime, std::string::npos) << run.shown;
  EXPECT_GT(std::stoi(run.shown.substr(lime + 6)), 200 * 120) << run.shown;
}

// "save bug report" after a fault of the main thread and in a freeze: the main thread cannot
// run the save dialog, so the report goes where the settings say, and closing still ends the
// program.
TEST(ExceptDialogChildTest, SaveWritesTheReportWhenTheMainThreadCannotAnswer) {
  for (const char* script : {"save", "freezesave"}) {
    SCOPED_TRACE(script);
    const TRun run = RunChild(script);
    EXPECT_TRUE(Has(run.shown, "Button=save bug report")) << run.shown;
    EXPECT_TRUE(Has(run.saved, "date/time")) << run.saved;
    EXPECT_TRUE(Has(run.actions, kClose)) << run.actions;
    EXPECT_NE(run.exitCode, -1) << "the program ended";
  }
}

// A timer's handler throws again and again while the box of its first exception waits: the
// program's wait for that handling serves the timer, and its exceptions start no handling of
// their own there. One box is shown; once it is continued the program goes on and ends.
TEST(ExceptDialogChildTest, ExceptionsRaisedWhileTheBoxWaitsAreNotHandledInsideThatWait) {
  const TRun run = RunChild("rethrow");
  EXPECT_EQ(run.seen, "Exception: The tray would not close.\n");
  EXPECT_TRUE(Has(run.shown, "box 1 title=Kestrune crash")) << run.shown;
  EXPECT_FALSE(Has(run.shown, "box 2")) << run.shown;
  EXPECT_EQ(run.actions, "11\n") << "continue application";
  EXPECT_EQ(run.exitCode, 0);
}

// A worker fails while the program's loop runs, and the report sent from the box cannot reach
// its mail server: the program tells so in a message box, as its own windows do. Closing the
// program from the box saves the report that was not sent, as the settings ask.
TEST(ExceptDialogChildTest, AFailedSendIsToldInABox) {
  // The box's caption is the desktop's word for "Error".
  const kes_test::TPinnedDesktop english;
  const TRun run = RunChild("sendfail");
  EXPECT_TRUE(Has(run.shown, "Button=send bug report")) << run.shown;
  EXPECT_EQ(run.seen, "Error: Sorry, sending the bug report didn't work.\n");
  EXPECT_TRUE(Has(run.saved, "EAccessViolation")) << run.saved;
  EXPECT_TRUE(Has(run.actions, kClose)) << run.actions;
  EXPECT_EQ(run.exitCode, 1) << "the program was closed";
}

// The main thread fails or freezes for good, so it cannot show the program's message box: the
// failed send from the helper's box is told in a message box of the helper, closed with Escape;
// the program is closed from the crash box afterwards, and the unsent report is saved.
TEST(ExceptDialogChildTest, AFailedSendIsToldByTheHelperWhenTheMainThreadCannotAnswer) {
  // The box's caption is the desktop's word for "Error".
  const kes_test::TPinnedDesktop english;
  for (const char* script : {"mainsendfail", "freezesendfail"}) {
    SCOPED_TRACE(script);
    const TRun run = RunChild(script);
    EXPECT_TRUE(Has(run.shown, "Button=send bug report")) << run.shown;
    EXPECT_TRUE(Has(run.shown, "message=Error: Sorry, sending the bug report didn't work.\n")) << run.shown;
    EXPECT_TRUE(Has(run.saved, "date/time")) << run.saved;
    EXPECT_TRUE(Has(run.actions, kClose)) << run.actions;
    EXPECT_EQ(run.exitCode, 1) << "the program was closed";
  }
}

// The report is sent in the background, as by default, to a mail server that drips its greeting
// over two seconds, and the program is closed from the box at once, after a worker's fault and
// after the main thread's: the close waits for the send, so the whole report arrives.
TEST(ExceptDialogChildTest, AClosedProgramEndsAfterItsBackgroundSend) {
  for (const char* script : {"sendslow", "mainsendslow"}) {
    SCOPED_TRACE(script);
    TFakeSmtpServer server({.acceptWaitMs = 30000, .greetingDripMs = 100});
    const TRun run = RunChild(script, server.Port());
    const TSmtpSession& session = server.Session();
    EXPECT_TRUE(Has(run.actions, kClose)) << run.actions;
    EXPECT_EQ(run.exitCode, 1) << "the program was closed";
    const std::string report = AttachmentOf(session.message, "bugreport.kbr");
    EXPECT_TRUE(Has(report, "EAccessViolation")) << session.message;
    EXPECT_TRUE(Has(report, "\nstack dump:")) << "the report's last section";
    EXPECT_TRUE(!session.commands.empty() && session.commands.back() == "QUIT") << "the session ended well";
  }
}

// The main thread faults in a library's initialisation run by dlopen, the loader's lock held, so
// the report is made on the faulting thread: the settings still decide what is shown, saved and
// sent. The box is shown and closed with Escape; with no box, the report is saved, or sent.
TEST(ExceptDialogChildTest, AFaultUnderTheLoaderLockFollowsTheDialogSettings) {
  const TRun shown = RunChild("loaderescape");
  EXPECT_TRUE(Has(shown.shown, "box 1 title=Kestrune crash")) << shown.shown;
  EXPECT_EQ(shown.actions, kClose);
  EXPECT_EQ(shown.saved, "") << "no automatic save was asked for";
  EXPECT_EQ(shown.exitCode, 1);

  const TRun silent = RunChild("loadersilent");
  EXPECT_EQ(silent.shown, "") << "no box is shown";
  EXPECT_TRUE(Has(silent.saved, "EAccessViolation")) << silent.saved;
  EXPECT_TRUE(Has(silent.actions, kClose)) << silent.actions;
  EXPECT_EQ(silent.exitCode, 1);

  TFakeSmtpServer server({.acceptWaitMs = 30000});
  const TRun sent = RunChild("loadersend", server.Port());
  EXPECT_EQ(sent.shown, "") << "no box is shown";
  EXPECT_TRUE(Has(AttachmentOf(server.Session().message, "bugreport.kbr"), "EAccessViolation"))
      << server.Session().message.substr(0, 2000);
  EXPECT_EQ(sent.saved, "") << "the sent report is not saved";
  EXPECT_EQ(sent.exitCode, 1);
}

// A static object's destructor reads a null pointer after main has returned, when the program's
// windows are gone and its standard output may go nowhere: the report is saved where the
// settings say, though they ask for no automatic save.
TEST(ExceptDialogChildTest, AFaultAfterMainIsSavedWhereTheSettingsSay) {
  const TRun run = RunChild("atexit");
  EXPECT_TRUE(Has(run.saved, "EAccessViolation")) << run.saved;
  EXPECT_EQ(run.exitCode, 1) << "the program was closed";
}

// The helper is missing or dies with its box up. A main thread's fault cannot be shown in the
// program, nor a worker's once the program called exit, so its report is saved where the settings
// say and the program closes; a worker's fault and an event handler's exception show the box in
// the program, whose countdown closes it.
TEST(ExceptDialogChildTest, WithoutAWorkingHelperTheCrashIsStillShownOrSaved) {
  struct Case {
    const char* script;
    bool saved;
  } cases[] = {
      {"missing", true}, {"killed", true}, {"missingexit", true}, {"missingworker", false}, {"missingtimer", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const TRun run = RunChild(c.script);
    if (c.saved) {
      EXPECT_TRUE(Has(run.saved, "EAccessViolation")) << run.saved;
      EXPECT_EQ(run.exitCode, 1);
    } else {
      EXPECT_EQ(run.actions, kClose) << "the box's countdown closed the program";
      EXPECT_NE(run.exitCode, 3) << "the program went on";
    }
    EXPECT_NE(run.exitCode, -1) << "the program ended";
  }
}

// The main thread frees a block twice, which the heap meets with its lock held, and the person
// presses "restart application": the program starts again with its report saved. The restart
// waited for the heap's lock for good.
TEST(ExceptDialogChildTest, RestartAfterHeapDamageStartsTheProgramAgain) {
  const TRun run = RunChild("heaprestart");
  EXPECT_TRUE(Has(run.shown, "Button=restart application")) << run.shown;
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(Has(run.restarted, "heaprestart\n")) << "restarted with " << run.restarted;
  EXPECT_LT(run.restartedAfter, std::chrono::seconds(5));
  EXPECT_TRUE(Has(run.saved, "exception class   : ")) << run.saved;
}

// Without the helper a worker's crash box shows in the program, and under it the program's own
// timer reads null or throws: that second crash is handled where it happens, its report kept with
// the first's. One that cannot go on closes the program; after one that can, the box stays and
// answers its close. Both threads waited for each other for good, with nothing kept.
TEST(ExceptDialogChildTest, ACrashUnderTheBoxInTheProgramIsHandledAsASecondCrash) {
  struct Case {
    const char* script;
    const char* second;  // the class of the second report
    bool closePressed;
  } cases[] = {{"missingundernull", "EAccessViolation", false}, {"missingunderthrow", "Exception", true}};
  const auto reportsOf = [](const std::string& saved, const std::string& exceptClass) {
    int count = 0;
    for (size_t at = saved.find("exception class   : " + exceptClass + "\r"); at != std::string::npos;
         at = saved.find("exception class   : " + exceptClass + "\r", at + 1))
      ++count;
    return count;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const TRun run = RunChild(c.script);
    const auto ended = std::chrono::system_clock::now().time_since_epoch();
    EXPECT_EQ(run.exitCode, 1) << run.seen;
    EXPECT_TRUE(run.actions.ends_with(kClose)) << run.actions;  // after the saves' actions
    EXPECT_EQ(reportsOf(run.saved, "EAccessViolation") + reportsOf(run.saved, "Exception"), 2) << run.saved;
    EXPECT_GE(reportsOf(run.saved, c.second), 1) << run.saved;
    const size_t pressed = run.seen.find("close pressed ");
    EXPECT_EQ(pressed != std::string::npos, c.closePressed) << run.seen;
    if (pressed == std::string::npos) continue;
    const long long pressedAt = std::stoll(run.seen.substr(pressed + 14));
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(ended).count() - pressedAt, 5000);
  }
}

// Without the helper, a worker's crash box is up in the program when the program's own timer ends
// its loop: the box stays until the person presses close a second later, and the program closes.
// The quit ended the box's loop: the box went unanswered and the program lived on.
TEST(ExceptDialogChildTest, AQuitPostedUnderTheBoxInTheProgramWaitsForThePersonsAnswer) {
  const TRun run = RunChild("missingunderquit");
  EXPECT_NE(run.seen.find("close pressed "), std::string::npos) << run.seen;
  EXPECT_TRUE(run.actions.ends_with(kClose)) << run.actions;
  EXPECT_EQ(run.exitCode, 1) << run.seen;
}

// A worker's crash box is up when the program's loop ends under it: through the helper the person
// closes the main window (main returns, and the program's end waits for the box), or the program
// calls exit from its loop; in the box shown in the program a quit is posted. Then "save bug report": the program's windows can show no
// dialog any more, so the report goes to its file unasked and the person is told where, by the
// helper or in the program. The helper's box stays past the end's minute of waiting for a report,
// until the person closes it.
TEST(ExceptDialogChildTest, SaveAfterTheProgramsLoopEndedUnderTheBoxStoresTheReportAndTellsWhere) {
  const std::regex toldWhere("kovExcept: The bug report was saved as \"/[^\"]*/data/saved/bugreport\\.txt\"\\.");
  const struct {
    const char* script;
    std::string TRun::*told;  // where the person's message is noted
    bool closedPastTheMinute;
  } cases[] = {{"saveafterclose", &TRun::shown, true},
               {"saveafterexit", &TRun::shown, false},
               {"missingundersave", &TRun::seen, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const TRun run = RunChild(c.script);
    EXPECT_TRUE(Has(run.saved, "EAccessViolation")) << run.saved;
    EXPECT_TRUE(std::regex_search(run.*c.told, toldWhere)) << run.*c.told;
    EXPECT_TRUE(!c.closedPastTheMinute || Has(run.shown, "pressed close")) << run.shown;
    EXPECT_TRUE(run.actions.ends_with(kClose)) << run.actions;
    EXPECT_EQ(run.exitCode, 1) << "the program was closed";
  }
}

// The person closes the main window under a worker's crash box (main returns) and then prints from
// the box: no dialog can ask for a printer any more, so the report goes to the default printer
// unasked; there is none, and the report is kept as a PDF file on the desktop.
TEST(ExceptDialogChildTest, PrintAfterTheMainWindowClosedUnderTheBoxUsesTheDefaultPrinter) {
  const TRun run = RunChild("printafterclose");
  EXPECT_TRUE(Has(run.shown, "Button=print bug report")) << run.shown;
  EXPECT_TRUE(run.printed.starts_with("%PDF") && run.printed.ends_with("%%EOF\n")) << run.printed.size() << " bytes";
  EXPECT_TRUE(run.actions.ends_with(kClose)) << run.actions;
  EXPECT_EQ(run.exitCode, 1) << "the program was closed";
}

// The person sends the report from the crash box through the desktop's mail program: that program
// is the person's, started as any other, with none of the signals the crash's handling holds. It
// and the helper get only the standard descriptors, though the program holds a file left open
// without close-on-exec; both were given it.
TEST(ExceptDialogChildTest, TheMailProgramAndTheHelperStartWithNothingTheProgramHolds) {
  const TRun run = RunChild("mailprogram");
  EXPECT_TRUE(Has(run.shown, "mail program SigBlk:\t0000000000000000\n")) << run.shown;
  EXPECT_TRUE(Has(run.shown, "mail program descriptors 0 1 2\n")) << run.shown;
  EXPECT_TRUE(Has(run.shown, "helper descriptors 0 1 2\n")) << run.shown;
  EXPECT_EQ(run.exitCode, 1) << "the program was closed";
}

// Run with a limit on the size of its files that its attachment, packed for the send, goes past,
// a program without the helper shows a worker's crash box itself; the person sends from it, then
// closes. The write past the limit fails the send, never ends the program by SIGXFSZ: the
// unsent report is saved and the program closes as asked.
TEST(ExceptDialogChildTest, ASendFromTheBoxInTheProgramPastTheFileLimitKeepsTheReport) {
  const TRun run = RunChild("limitsendhere");
  EXPECT_TRUE(Has(run.saved, "EAccessViolation")) << run.saved;
  EXPECT_TRUE(Has(run.actions, kClose)) << run.actions;
  EXPECT_EQ(run.exitCode, 1) << "the program was closed";
}

// Run with a limit on the size of its files that its printed report goes past, and with no
// printer, the program prints from the crash box: the PDF kept on the desktop fails to be
// written. Nothing cut is left there, and the program closes as asked.
TEST(ExceptDialogChildTest, APrintedReportPastTheFileLimitLeavesNothingCut) {
  const TRun run = RunChild("limitprint");
  EXPECT_TRUE(Has(run.shown, "Button=print bug report")) << run.shown;
  EXPECT_TRUE(run.printed.empty() || run.printed.ends_with("%%EOF\n")) << run.printed.size() << " bytes left";
  EXPECT_TRUE(Has(run.actions, kClose)) << run.actions;
  EXPECT_EQ(run.exitCode, 1) << "the program was closed";
}

}  // namespace
