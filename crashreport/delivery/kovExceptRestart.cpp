#include "crashreport/delivery/kovExceptRestart.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "crashreport/core/kovExceptCore.h"
#include "crashreport/core/kovNamedObjects.h"
#include "platform/rtl/Unicode.h"

int32_t CloseExitCode = 1;

namespace {

std::vector<AnsiString> OwnArguments() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  std::vector<AnsiString> arguments;
  for (AnsiString argument; std::getline(file, argument, '\0');) arguments.push_back(argument);
  return arguments;
}

// The child waits on the pipe until the parent has published its record;
// a closed pipe without the go byte means the hand-over failed.
[[noreturn]] void RunHeldBack(int goPipe, const std::vector<AnsiString>& arguments, bool own) {
  char go = 0;
  if (read(goPipe, &go, 1) != 1) _exit(127);
  // The crashed thread's blocked signals would be the new program's.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  std::vector<char*> argv;
  for (const AnsiString& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  if (own) execv("/proc/self/exe", argv.data());
  else execvp(argv[0], argv.data());
  _exit(127);
}

uint32_t Start(const std::vector<AnsiString>& arguments, bool own) {
  int pipeEnds[2];
  if (arguments.empty() || pipe2(pipeEnds, O_CLOEXEC) != 0) return 0;
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[1]);
    RunHeldBack(pipeEnds[0], arguments, own);
  }
  close(pipeEnds[0]);
  const bool published =
      child > 0 && PublishRestartRecord(uint32_t(child), EncodeRestartRecord(uint32_t(getpid()), CrashTimes()));
  const bool resumed = published && write(pipeEnds[1], "g", 1) == 1;
  close(pipeEnds[1]);
  return resumed ? uint32_t(child) : 0;
}

}  // namespace

std::vector<AnsiString> SplitCommandLine(const AnsiString& commandLine) {
  std::vector<AnsiString> arguments;
  AnsiString current;
  bool quoted = false, any = false;
  for (char c : commandLine) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (any) arguments.push_back(current);
      current.clear();
      any = false;
    } else {
      current += c;
      any = true;
    }
  }
  if (any) arguments.push_back(current);
  return arguments;
}

uint32_t StartNewInstance(const std::vector<AnsiString>& arguments) { return Start(arguments, false); }

void RestartProgram(const String& commandLine, bool hard) {
  if (commandLine.empty()) Start(OwnArguments(), true);
  else StartNewInstance(SplitCommandLine(StringToUtf8(commandLine)));
  if (hard) _exit(2);
  std::exit(2);
}

void CloseProgramNow() { _exit(CloseExitCode); }
