/*
 * Runs a Python answer server as a child process for the lifetime of an object, and makes
 * certificates through the openssl command. The constructor learns the port from the child's
 * standard output, Url builds addresses on it, and the destructor ends the child.
 */
#include "AnswerServer.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

extern char** environ;

namespace kes_test {

TAnswerServer::TAnswerServer(std::vector<std::string> args) {
  args.insert(args.begin(), {"python3", KES_NET_TEST_DIR "/answer_server.py"});
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  // The pointers lead into the strings of args, so args must stay unchanged until the spawn.
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  if (posix_spawnp(&FPid, "python3", &actions, nullptr, argv.data(), environ) != 0) FPid = 0;
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end closed, a child that never started or exits without printing gives
  // end of file, so the read below ends and FPort becomes 0.
  close(pipeEnds[1]);
  FILE* output = fdopen(pipeEnds[0], "r");
  if (output && std::fscanf(output, "%d", &FPort) != 1) FPort = 0;
  if (output) std::fclose(output);
}

TAnswerServer::~TAnswerServer() {
  if (FPid <= 0) return;
  kill(FPid, SIGTERM);
  // Reaps the child, so that no zombie stays behind.
  waitpid(FPid, nullptr, 0);
}

std::string TAnswerServer::Url(const char* scheme, const char* host, const char* path) const {
  return std::string(scheme) + "://" + host + ":" + std::to_string(FPort) + path;
}

bool MakeTestCertificate(const std::filesystem::path& dir, const std::vector<std::string>& names) {
  std::filesystem::create_directories(dir);
  std::string altNames;
  // Names "a" and "b" give "DNS:a,DNS:b".
  for (const std::string& name : names) altNames += (altNames.empty() ? "DNS:" : ",DNS:") + name;
  const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=" +
                              names.front() + " -addext subjectAltName=" + altNames + " -keyout " +
                              (dir / "key.pem").string() + " -out " + (dir / "cert.pem").string() +
                              " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

}  // namespace kes_test
