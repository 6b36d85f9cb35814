#include "crashreport/delivery/kovExceptRestart.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>

#include "crashreport/core/kovExceptCore.h"
#include "crashreport/core/kovNamedObjects.h"
#include "platform/rtl/Unicode.h"

int32_t CloseExitCode = 1;

namespace {

// The arguments of a new instance and their argv, kept together.
struct TStartPlan {
  std::vector<AnsiString> arguments;
  std::vector<char*> argv;
  bool own = false;  // this program itself, through /proc/self/exe
};

TStartPlan MakePlan(std::vector<AnsiString> arguments, bool own) {
  TStartPlan plan{std::move(arguments), {}, own};
  for (AnsiString& argument : plan.arguments) plan.argv.push_back(argument.data());
  plan.argv.push_back(nullptr);
  return plan;
}

std::vector<AnsiString> OwnArguments() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  std::vector<AnsiString> arguments;
  for (AnsiString argument; std::getline(file, argument, '\0');) arguments.push_back(argument);
  return arguments;
}

// Made as the library arms, never freed: a crash inside the heap may hold its lock, and the restart
// that follows allocates nothing.
std::atomic<const TStartPlan*> gOwnPlan{nullptr};

// A copy of this thread that runs no fork handlers and takes no lock of the C library's, the
// heap's among them, which the library's fork takes all of and a crashed thread may hold.
pid_t CopyWithoutForkHandlers() { return pid_t(syscall(SYS_clone, SIGCHLD, nullptr, nullptr, nullptr, nullptr)); }

// Nor are the crashed program's open files the new program's, those not marked close-on-exec
// among them. A system without close_range has them closed one by one, up to the limit.
void CloseInheritedFiles() {
  if (syscall(SYS_close_range, 3u, ~0u, 0u) == 0) return;
  rlimit files{};
  if (syscall(SYS_prlimit64, 0, RLIMIT_NOFILE, nullptr, &files) != 0) return;
  for (rlim_t descriptor = 3; descriptor < files.rlim_cur; ++descriptor) syscall(SYS_close, int(descriptor));
}

// The child waits on the pipe until the parent has published its record; a closed pipe without
// the go byte means the parent ended first. Only system calls here: the C library's state is the
// crashed process's.
[[noreturn]] void RunHeldBack(int goPipe, const TStartPlan& plan) {
  char go = 0;
  if (read(goPipe, &go, 1) != 1) syscall(SYS_exit_group, 127);
  // The crashed thread's blocked signals would be the new program's.
  sigset_t none;
  sigemptyset(&none);
  syscall(SYS_rt_sigprocmask, SIG_SETMASK, &none, nullptr, _NSIG / 8);
  CloseInheritedFiles();
  if (plan.own) syscall(SYS_execve, "/proc/self/exe", plan.argv.data(), environ);
  else execvp(plan.argv[0], plan.argv.data());
  syscall(SYS_exit_group, 127);
  __builtin_unreachable();
}

uint32_t Start(const TStartPlan& plan) {
  int pipeEnds[2];
  if (plan.arguments.empty() || pipe2(pipeEnds, O_CLOEXEC) != 0) return 0;
  const pid_t child = CopyWithoutForkHandlers();
  if (child == 0) {
    close(pipeEnds[1]);
    RunHeldBack(pipeEnds[0], plan);
  }
  close(pipeEnds[0]);
  // Without its record the new instance still starts, with no crash history.
  if (child > 0) PublishRestartRecord(uint32_t(child), EncodeRestartRecord(uint32_t(getpid()), CrashTimes()));
  const bool resumed = child > 0 && write(pipeEnds[1], "g", 1) == 1;
  close(pipeEnds[1]);
  return resumed ? uint32_t(child) : 0;
}

}  // namespace

void PrepareRestart() {
  if (!gOwnPlan) gOwnPlan = new TStartPlan(MakePlan(OwnArguments(), true));
}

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

uint32_t StartNewInstance(const std::vector<AnsiString>& arguments) { return Start(MakePlan(arguments, false)); }

void RestartProgram(const String& commandLine, bool hard) {
  if (!commandLine.empty()) StartNewInstance(SplitCommandLine(StringToUtf8(commandLine)));
  else if (const TStartPlan* plan = gOwnPlan) Start(*plan);
  else Start(MakePlan(OwnArguments(), true));
  if (hard) _exit(2);
  std::exit(2);
}

void CloseProgramNow() { _exit(CloseExitCode); }
