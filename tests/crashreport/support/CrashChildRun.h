#pragma once
// Runs a crash child program as its user would, in a data folder of its own, and reads back what
// it left there: its exit status, its saved report, its restart, its standard error.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ChildWait.h"

namespace crash_child_run {

struct TChildRun {
  int exitCode = -1;
  std::string report;
  std::string restartedWith;                    // the restarted program's arguments; empty when it did not restart
  std::string restartedHeld;                    // the descriptors the restarted program was handed, one a line
  std::chrono::milliseconds restartedAfter{0};  // from the program's end to its restart's record
  std::vector<std::string> leftFiles;           // what the report folder holds beside the report
  std::string errors;                           // what the program wrote to its standard error
};

struct TChildStart {
  const char* program;
  std::string name;  // names its data folder
  std::vector<std::string> arguments;
  // Its threads get no signal stack from the address sanitizer, as in a build without it.
  bool withoutSanitizerStacks = false;
};

[[noreturn]] inline void ExecChild(const TChildStart& start, const std::string& home) {
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  if (!std::freopen((home + "/errors.txt").c_str(), "w", stderr)) _exit(126);
  if (start.withoutSanitizerStacks) {
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(sanitizer ? sanitizer : "") + ":use_sigaltstack=0").c_str(), 1);
  }
  std::vector<char*> argv{const_cast<char*>(start.program)};
  for (const std::string& argument : start.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  execv(start.program, argv.data());
  _exit(127);
}

inline TChildRun RunCrashChild(const TChildStart& start) {
  const std::string home = testing::TempDir() + "kovchild_" + start.name + "_" + std::to_string(getpid());
  const std::string output = home + "/kovprogram";
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(output);
  const pid_t child = fork();
  if (child == 0) ExecChild(start, home);
  TChildRun run;
  run.exitCode = test_support::WaitWithLimit(child, std::chrono::seconds(30));
  const auto ended = std::chrono::steady_clock::now();
  // A program that records its start is given its moment to record its restart.
  for (int wait = 0; run.exitCode >= 0 && wait < 200 && std::filesystem::exists(output + "/started") &&
                     !std::filesystem::exists(output + "/restarted.txt");
       ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  run.restartedAfter = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - ended);
  run.restartedWith = test_support::FileText(output + "/restarted.txt");
  run.restartedHeld = test_support::FileText(output + "/restarted-held.txt");
  run.report = test_support::FileText(output + "/report.txt");
  run.errors = test_support::FileText(home + "/errors.txt");
  for (const auto& entry : std::filesystem::directory_iterator(output))
    if (entry.path().filename().string().find(".tmp") != std::string::npos)
      run.leftFiles.push_back(entry.path().filename());
  std::filesystem::remove_all(home);
  return run;
}

}  // namespace crash_child_run
