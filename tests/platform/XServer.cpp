/*
 * Starts and ends helper processes for tests on a virtual X display, and reads back what they
 * leave in files. RunProgram puts a program in its own process group, which is what lets Stop
 * signal the program together with its children. TServer uses both for Xvfb and learns its display
 * number through a pipe. A test then runs itself again on that display, waits for a report file,
 * sends input with xdotool and can check pixels in the server's frame-buffer file.
 */
#include "tests/platform/XServer.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace xserver {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Empty PATH entries are skipped, and an unset PATH finds nothing.
bool OnPath(const std::string& program) {
  std::stringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
  for (std::string dir; std::getline(path, dir, ':');)
    if (!dir.empty() && access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
  return false;
}

}  // namespace

pid_t RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> env(extraEnv);
  // With no session bus named, the toolkit's accessibility bridge on an X display launches one,
  // forking inside a threaded program; under the sanitizers the forked child can block for ever
  // on the allocator's lock, and the program with it. A bus that cannot be reached fails at once.
  env.emplace_back("DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus");
  for (char** entry = environ; *entry; ++entry) env.emplace_back(*entry);
  // Pointers are taken only once env is complete, since a growing vector moves its strings.
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  // Its own process group, so that Stop ends what it started too.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  // Group 0 means the child's own pid becomes the group's id, so kill(-pid) reaches the group.
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = 0;
  // The call returns an error number instead of setting errno. With no file actions the child
  // inherits open descriptors, which TServer needs for its pipe.
  const int failed = posix_spawnp(&pid, argv[0], nullptr, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  return failed ? 0 : pid;
}

bool Available() { return OnPath("Xvfb") && OnPath("xdotool"); }

TServer::TServer(const fs::path& frameBufferDir, const std::string& screenSize) {
  // The server picks a free display and writes its number to the pipe.
  int numberPipe[2];
  if (pipe(numberPipe) != 0) return;
  FPid = RunProgram({"Xvfb", "-displayfd", std::to_string(numberPipe[1]), "-screen", "0", screenSize + "x24",
                     "-nolisten", "tcp", "-fbdir", frameBufferDir.string()},
                    {});
  // The parent must close its copy of the write end, or the read below would never see the end of
  // the pipe if the server exits without a number.
  close(numberPipe[1]);
  std::string number;
  for (char ch; FPid > 0 && read(numberPipe[0], &ch, 1) == 1 && ch != '\n';) number += ch;
  close(numberPipe[0]);
  // "99" and a newline from the server become ":99".
  if (!number.empty()) FDisplay = ":" + number;
}

TServer::~TServer() { Stop(); }

void TServer::Stop() {
  xserver::Stop(FPid);
  // Clearing the pid makes a second call, such as the destructor's after an explicit Stop, do
  // nothing.
  FPid = 0;
}

pid_t RunTestProcess(const std::string& testFilter, const std::string& display, const std::string& dirVariable,
                     const fs::path& dir) {
  // The path holds a slash, so it is not searched for on PATH, and it names the running executable
  // wherever that was built.
  return RunProgram({"/proc/self/exe", "--gtest_filter=" + testFilter},
                    {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", dirVariable + "=" + dir.string()});
}

void Stop(pid_t pid) {
  // kill with a group of 0 would signal the test's own process group.
  if (pid <= 0) return;
  kill(-pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  // A process the program started keeps the test's output open, and ctest waits for it.
  kill(-pid, SIGKILL);
}

// Tells that the file exists, not that its writer has finished. The file is looked for before the
// clock, so one already there succeeds even with a limit of 0.
bool WaitFor(const fs::path& file, std::chrono::seconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!fs::exists(file)) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

// Lines with the same name add to one list, and a name without numbers leaves no entry. A file
// that cannot be opened gives an empty report.
TReport ReadReport(const fs::path& file) {
  TReport report;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string name;
    words >> name;
    for (int value; words >> value;) report[name].push_back(value);
  }
  return report;
}

int Value(const TReport& report, const std::string& name, size_t index) {
  const auto found = report.find(name);
  return found == report.end() || found->second.size() <= index ? -1 : found->second[index];
}

std::string At(const TReport& report, const std::string& name) {
  return std::to_string(Value(report, name, 0)) + " " + std::to_string(Value(report, name, 1));
}

bool XdoTool(const std::string& display, const std::string& arguments) {
  // The command goes through the shell, so the arguments are split and expanded by its rules.
  std::string command = "DISPLAY=" + display + " xdotool " + arguments;
  bool done = std::system(command.c_str()) == 0;
  std::this_thread::sleep_for(200ms);
  return done;
}

// {10, 20, 101, 40} gives "60 40", as halves are rounded down; fewer than four values throw.
std::string Centre(const std::vector<int>& rect) {
  return std::to_string(rect.at(0) + rect.at(2) / 2) + " " + std::to_string(rect.at(1) + rect.at(3) / 2);
}

TXwdScreen::TXwdScreen(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  FBytes.assign(std::istreambuf_iterator<char>(in), {});
  // 25 header fields of 4 bytes are needed; a shorter file leaves the width 0 and so not Valid.
  if (FBytes.size() < 100) return;
  uint32_t headerSize = Field(0);
  FWidth = static_cast<int>(Field(4));
  FHeight = static_cast<int>(Field(5));
  FBytesPerLine = Field(12);
  // The pixels follow the header and a colour table of 12 bytes an entry: 160 + 256 * 12 = 3232.
  FPixels = headerSize + Field(19) * 12;
}

bool TXwdScreen::Valid() const {
  return FWidth > 0 && FPixels + FBytesPerLine * static_cast<size_t>(FHeight) <= FBytes.size();
}

// Checks no bounds, so Valid must hold and the point must lie on the screen. The file has blue
// first: bytes 10 20 30 (hex) give 0x00102030.
int32_t TXwdScreen::At(int x, int y) const {
  size_t at = FPixels + FBytesPerLine * static_cast<size_t>(y) + static_cast<size_t>(x) * 4;
  return static_cast<int32_t>(uint32_t{FBytes[at + 2]} | (uint32_t{FBytes[at + 1]} << 8) |
                              (uint32_t{FBytes[at]} << 16));
}

uint32_t TXwdScreen::Field(size_t index) const {
  size_t at = index * 4;
  return (uint32_t{FBytes[at]} << 24) | (uint32_t{FBytes[at + 1]} << 16) | (uint32_t{FBytes[at + 2]} << 8) |
         uint32_t{FBytes[at + 3]};
}

}  // namespace xserver
