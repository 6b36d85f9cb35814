// Programs that switch the crash library on as their authors would (the unit
// header in the main file, settings compiled in from a text form, no hooks of
// their own), failing in each way on the main thread and on a worker: the
// library itself saves the report, uploads and mails it with intact archives
// and starts the program again with the same arguments.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "crashreport/foundation/kovCrypt.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/crashreport/support/FakeSmtpServer.h"

#include "tests/support/ChildWait.h"

namespace {

constexpr int kServerWaitMs = 120000;

// The loopback ports of the test's servers, which the system chose, handed to the program in its
// environment (0: none handed): two runs of the tests side by side never meet.
struct THandedPorts {
  uint16_t http = 0, smtp = 0, dns = 0;
};

void HandPort(const char* name, uint16_t port) {
  if (port) setenv(name, std::to_string(port).c_str(), 1);
}

struct TProgramRun {
  int exitCode = -1;
  std::string report, restartedWith;
};

// A socket on a free loopback port: a server that takes what comes and never answers, or, not
// listening, a port that refuses every connection; -1 when it cannot be had.
int LoopbackSocket(int socketKind, bool listening = true) {
  const int server = socket(AF_INET, socketKind | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (server < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool bound = bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  // Connections wait in the backlog, never accepted while the program runs.
  if (bound && (!listening || socketKind != SOCK_STREAM || listen(server, 4) == 0)) return server;
  close(server);
  return -1;
}

uint16_t PortOf(int socket) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

using test_support::FileText;
using test_support::WaitWithLimit;

// The restarted instance writes its arguments and ends; it is no child of ours.
std::string WaitForRestart(const std::string& path) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!std::filesystem::exists(path) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return FileText(path);
}

// Runs the program in a data folder of its own and waits for its restart.
TProgramRun RunProgram(const char* program, const std::string& scenario, const std::string& thread,
                       THandedPorts ports = {}, std::chrono::seconds limit = std::chrono::seconds(120)) {
  const std::string home = testing::TempDir() + "kovprogram_" + scenario + thread + std::to_string(getpid());
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home + "/kovprogram");
  const pid_t child = fork();
  if (child == 0) {
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    HandPort("KOV_HTTP_PORT", ports.http);
    HandPort("KOV_SMTP_PORT", ports.smtp);
    HandPort("KOV_DNS_PORT", ports.dns);
    execl(program, program, scenario.c_str(), thread.c_str(), nullptr);
    _exit(127);
  }
  TProgramRun run;
  run.exitCode = WaitWithLimit(child, limit);
  run.restartedWith = run.exitCode < 0 ? "" : WaitForRestart(home + "/kovprogram/restarted.txt");
  run.report = FileText(home + "/kovprogram/report.txt");
  std::filesystem::remove_all(home);
  return run;
}

struct TFailureCase {
  const char* scenario;
  const char* thread;
  const char* exceptClass;
  const char* function;  // named in the failing thread's stack
};

const TFailureCase kFailureCases[] = {
    {"nullread", "main", "EAccessViolation", "ReadNullPointer"},
    {"nullread", "worker", "EAccessViolation", "ReadNullPointer"},
    {"uncaught", "main", "BcbTermination", "ThrowUncaught"},
    {"uncaught", "worker", "std::runtime_error", "ThrowUncaught"},
    {"stackoverflow", "main", "EStackOverflow", "RecurseWithoutEnd"},
    {"stackoverflow", "worker", "EStackOverflow", "RecurseWithoutEnd"},
};

// The first report block (header, or a section with its title) that names text.
std::string BlockNaming(const std::string& report, const std::string& text) {
  for (size_t at = 0; at < report.size();) {
    const size_t end = std::min(report.find("\r\n\r\n", at), report.size());
    const std::string block = report.substr(at, end - at);
    if (block.find(text) != std::string::npos) return block;
    at = end + 4;
  }
  return {};
}

// A thread's section names, after its own stack, the call that created it.
void ExpectCreatedBy(const std::string& section, const std::string& creatingCall) {
  const size_t created = section.find(">> created by ");
  ASSERT_NE(created, std::string::npos) << section;
  EXPECT_NE(section.find(creatingCall, created), std::string::npos) << section;
}

// Each thread's section shows that thread's own stack.
void ExpectOwnStacks(const std::string& report, const TFailureCase& c) {
  const std::string waiting = BlockNaming(report, "WaitForever");
  EXPECT_EQ(waiting.find(c.function), std::string::npos) << waiting;
  ExpectCreatedBy(waiting, "StartWaitingThread");
  const std::string failing = BlockNaming(report, c.function);
  EXPECT_EQ(failing.find("WaitForever"), std::string::npos) << failing;
  if (std::string(c.thread) == "worker") ExpectCreatedBy(failing, "FailOnWorker");
}

// What `unzip -t` says of the archive.
bool ArchiveTestsClean(const std::string& bytes) {
  char path[] = "/tmp/kovprogram_zip_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return false;
  const bool written = write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
  close(fd);
  const int status = std::system(("unzip -tq " + std::string(path) + " >/dev/null 2>&1").c_str());
  unlink(path);
  return written && status == 0;
}

// The zip carried in a multipart body, raw.
std::string UploadedArchive(const THttpExchange& exchange) {
  const size_t start = exchange.body.find("PK\x03\x04");
  if (start == std::string::npos) return {};
  return exchange.body.substr(start, exchange.body.find("\r\n--", start) - start);
}

// The zip carried in a mail, base64 after the headers of its part.
std::string MailedArchive(const std::string& message) {
  const size_t named = message.find("report.zip");
  if (named == std::string::npos) return {};
  const size_t start = message.find("\r\n\r\n", named) + 4;
  std::string text = message.substr(start, message.find("\r\n--", start) - start);
  std::erase(text, '\r');
  std::erase(text, '\n');
  return Base64DecodeStr(text);
}

}  // namespace

TEST(ProgramTest, EachFailureIsSavedUploadedMailedAndRestartedWithoutWiring) {
  for (const TFailureCase& c : kFailureCases) {
    SCOPED_TRACE(std::string(c.scenario) + " on " + c.thread);
    TFakeHttpServer upload({{"500 Internal Server Error", "", ""}}, false, false, 0, kServerWaitMs);
    TFakeSmtpServer mail({.acceptWaitMs = kServerWaitMs});
    const TProgramRun run = RunProgram(KOV_PROGRAM_CHILD, c.scenario, c.thread, {upload.Port(), mail.Port()});
    EXPECT_EQ(run.restartedWith, std::string(c.scenario) + "\n" + c.thread + "\n");
    ASSERT_FALSE(run.report.empty());
    EXPECT_TRUE(run.report.starts_with("date/time"));
    EXPECT_NE(run.report.find("exception class   : " + std::string(c.exceptClass)), std::string::npos);
    // The program has no screen.
    EXPECT_NE(run.report.find("display mode      : no display\r\n"), std::string::npos) << run.report;
    ExpectOwnStacks(run.report, c);
    if (std::string(c.scenario) == "uncaught") {
      EXPECT_NE(run.report.find("std::runtime_error"), std::string::npos) << run.report;
      EXPECT_NE(run.report.find("the disc tray jammed"), std::string::npos);
    }
    const std::vector<THttpExchange>& exchanges = upload.Exchanges();
    ASSERT_EQ(exchanges.size(), 1u);
    EXPECT_TRUE(ArchiveTestsClean(UploadedArchive(exchanges[0])));
    EXPECT_TRUE(ArchiveTestsClean(MailedArchive(mail.Session().message)));
  }
}

TEST(ProgramTest, AFrozenInterfaceThreadIsReportedAndTheProgramRestarted) {
  // Its upload and mail are refused.
  const int refusing = LoopbackSocket(SOCK_STREAM, false);
  ASSERT_GE(refusing, 0);
  const TProgramRun run = RunProgram(KOV_PROGRAM_FROZEN_CHILD, "frozen", "main", {PortOf(refusing), PortOf(refusing)});
  close(refusing);
  EXPECT_EQ(run.restartedWith, "frozen\nmain\n");
  ASSERT_FALSE(run.report.empty());
  const std::string frozen = BlockNaming(run.report, "FreezeInterfaceThread");
  EXPECT_NE(frozen.find("main thread"), std::string::npos) << run.report;
  EXPECT_EQ(frozen.find("WaitForever"), std::string::npos);
  ExpectCreatedBy(BlockNaming(run.report, "WaitForever"), "StartWaitingThread");
}

// The mail server trickles its greeting a byte a second, far longer than the mail time-out:
// the delivery ends as not sent, so the report is saved (AutoSaveIfNotSent) and the program
// restarted.
TEST(ProgramTest, AMailServerThatDripsEndsAsNotSentAndTheReportIsSaved) {
  TFakeSmtpServer mail({.acceptWaitMs = kServerWaitMs, .greetingDripMs = 1000});
  const TProgramRun run = RunProgram(KOV_PROGRAM_DRIP_CHILD, "nullread", "main", {.smtp = mail.Port()});
  EXPECT_EQ(run.restartedWith, "nullread\nmain\n");
  EXPECT_NE(run.report.find("exception class   : EAccessViolation"), std::string::npos) << run.report;
  EXPECT_TRUE(mail.Session().commands.empty());
}

struct TSilentServerCase {
  const char* server;
  int socketKind;
  const char* program;
  uint16_t THandedPorts::*handedAs;
  size_t questions;  // the connections or the datagrams the server got
};

// With nothing on the screen, a crashed program waits for its delivery no longer than the bound of
// a send nobody watches (15 s), then saves its report and starts again; the programs' own
// time-outs outlast the test's wait for them. The upload server takes the connection and the post
// into its backlog and never answers: the program waited out the upload's own time-out. Mailing
// straight to five recipients, the program asks a name server that takes each question and never
// answers, for each domain and its last three labels: each lookup waited its own time-out.
const TSilentServerCase kSilentServerCases[] = {
    {"upload server", SOCK_STREAM, KOV_PROGRAM_STALL_CHILD, &THandedPorts::http, 1},
    {"name server", SOCK_DGRAM, KOV_PROGRAM_MX_CHILD, &THandedPorts::dns, 10},
};

// How many connections or datagrams wait at the server.
size_t QuestionsWaiting(int server, int socketKind) {
  size_t count = 0;
  for (;; ++count) {
    if (socketKind == SOCK_DGRAM) {
      char datagram[512];
      if (recv(server, datagram, sizeof datagram, 0) < 0) return count;
    } else {
      const int connection = accept(server, nullptr, nullptr);
      if (connection < 0) return count;
      close(connection);
    }
  }
}

TEST(ProgramTest, ASilentServerHoldsTheProgramNoLongerThanTheBoundOfAnUnwatchedSend) {
  for (const TSilentServerCase& c : kSilentServerCases) {
    SCOPED_TRACE(c.server);
    const int server = LoopbackSocket(c.socketKind);
    ASSERT_GE(server, 0);
    THandedPorts ports;
    ports.*c.handedAs = PortOf(server);
    const TProgramRun run = RunProgram(c.program, "nullread", "main", ports);
    EXPECT_EQ(run.restartedWith, "nullread\nmain\n");
    EXPECT_NE(run.report.find("exception class   : EAccessViolation"), std::string::npos) << run.report;
    EXPECT_EQ(QuestionsWaiting(server, c.socketKind), c.questions);
    close(server);
  }
}

// A static object's destructor reads a null pointer after main has returned: the library is
// still armed and its own state whole, so the report has every section of a report made
// during main.
TEST(ProgramTest, AFaultInAStaticDestructorAfterMainGivesAWholeReport) {
  const TProgramRun run = RunProgram(KOV_PROGRAM_LOCAL_CHILD, "atexit", "main");
  EXPECT_EQ(run.restartedWith, "atexit\nmain\n");
  EXPECT_NE(run.report.find("exception class   : EAccessViolation"), std::string::npos) << run.report;
  EXPECT_NE(BlockNaming(run.report, "ReadNullPointer").find("TFaultsAtExit"), std::string::npos) << run.report;
  for (const char* section : {"\r\n\r\nmodules:\r\n", "\r\n\r\nprocesses:\r\n", "\r\n\r\nhardware:\r\n"})
    EXPECT_NE(run.report.find(section), std::string::npos) << section << run.report;
}

// Two threads read address 0 with their function's first instruction at the same moment: the
// report shows each at its faulting instruction, named, whichever of the two it is about.
TEST(ProgramTest, TwoThreadsFaultingAtOnceShowTheirFaultingFunctionFirst) {
  const TProgramRun run = RunProgram(KOV_PROGRAM_LOCAL_CHILD, "twice", "main");
  ASSERT_FALSE(run.report.empty());
  int faulting = 0;
  for (size_t at = 0; at < run.report.size();) {
    const size_t end = std::min(run.report.find("\r\n\r\n", at), run.report.size());
    const std::string block = run.report.substr(at, end - at);
    at = end + 4;
    if (block.find("FaultTwiceAtOnce") == std::string::npos || block.find("KovReadsNullFirst") == std::string::npos)
      continue;
    ++faulting;
    const size_t second = block.find("\r\n") + 2;
    EXPECT_NE(block.substr(second, block.find("\r\n", second) - second).find("KovReadsNullFirst"), std::string::npos)
        << block;
  }
  EXPECT_EQ(faulting, 2) << run.report;
}

struct TSecondFaultCase {
  const char* scenario;
  const char* thread;
  const char* expected;  // in the failing thread's section, or the section named
};

// Faults the library meets while it handles the program's own: a call to where no code is
// (its stack read from the caller on), the program's plug-in, exception handler or action
// handler reading a null pointer, a worker faulting while the program ends normally.
const TSecondFaultCase kSecondFaultCases[] = {
    {"badcall", "main", "CallNowhere"},
    {"unmappedcall", "main", "CallNowhere"},
    {"unloadedcall", "main", "CallNowhere"},
    {"plugin", "main", "nullreader:\r\n>> internal error in plugin"},
    {"plugin", "worker", "nullreader:\r\n>> internal error in plugin"},
    {"handler", "main", "ReadNullPointer"},
    {"handler", "worker", "ReadNullPointer"},
    {"action", "main", "ReadNullPointer"},
    {"action", "worker", "ReadNullPointer"},
    {"ending", "main", "ReadNullPointer"},
};

// Each ends with the report saved, the program restarted and a status that says it failed;
// a program still running after the limit fails the case.
TEST(ProgramTest, AFaultMetWhileAFaultIsHandledStillGivesTheReport) {
  for (const TSecondFaultCase& c : kSecondFaultCases) {
    SCOPED_TRACE(std::string(c.scenario) + " on " + c.thread);
    const TProgramRun run = RunProgram(KOV_PROGRAM_LOCAL_CHILD, c.scenario, c.thread, {}, std::chrono::seconds(30));
    EXPECT_GT(run.exitCode, 0);
    EXPECT_EQ(run.restartedWith, std::string(c.scenario) + "\n" + c.thread + "\n");
    EXPECT_NE(run.report.find("exception class   : EAccessViolation"), std::string::npos) << run.report;
    EXPECT_FALSE(BlockNaming(run.report, c.expected).empty()) << run.report;
  }
}
