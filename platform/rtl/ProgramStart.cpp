/*
 * Starts child programs through posix_spawn and collects their exit status. StartProgram returns a
 * child id that has to be waited for once; StartDetachedProgram hands that duty to a background
 * thread, which uses the same WaitForProgram as direct callers.
 */
#include "platform/rtl/ProgramStart.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

// The child receives the starter's environment as it is.
extern char** environ;

pid_t StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const TStandardStreams& streams) {
  // The pointers borrow the callers' strings, which outlive the spawn call.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (streams.input >= 0) posix_spawn_file_actions_adddup2(&actions, streams.input, STDIN_FILENO);
  if (streams.output >= 0) posix_spawn_file_actions_adddup2(&actions, streams.output, STDOUT_FILENO);
  if (streams.error >= 0) posix_spawn_file_actions_adddup2(&actions, streams.error, STDERR_FILENO);
  // Actions run in the order added, so this must follow the duplications: earlier it would close
  // the descriptors they copy from.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  // A signal its starter holds back (a crash's handling holds some) is none of the program's.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  // Without this flag the empty mask set above would be ignored.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  const bool onPath = program.find('/') == std::string::npos;
  pid_t pid = -1;
  const int failed = onPath ? posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv.data(), environ)
                            : posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (failed == 0) return pid;
  // The spawn functions return their error instead of setting errno.
  errno = failed;
  return -1;
}

bool StartDetachedProgram(const std::string& program, const std::vector<std::string>& arguments) {
  const pid_t pid = StartProgram(program, arguments);
  if (pid < 0) return false;
  // An ended child stays a zombie until someone waits for it.
  std::thread([pid] { WaitForProgram(pid); }).detach();
  return true;
}

int WaitForProgram(pid_t pid) {
  int status = 0;
  pid_t ended = -1;
  do {
    ended = waitpid(pid, &status, 0);
  } while (ended < 0 && errno == EINTR);
  return ended == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
