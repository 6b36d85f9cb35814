#pragma once
// A file left as a save over its own bytes leaves it when the saving program is killed part way:
// the older content or the newer at the front, then the copy past the end and its mark.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/ChildWait.h"

namespace test_support {

// Where a save over a file's own bytes is stopped, and which content must then be read.
struct TSaveKill {
  const char* Call;
  int Nth;
  bool ReadsNewer;
};
// The mark written, not yet the copy; the copy whole, not yet the front; the front written,
// the length not yet cut.
inline constexpr TSaveKill kSaveKills[] = {{"pwrite64", 2, false}, {"pwrite64", 3, true}, {"ftruncate", 1, true}};

inline bool TracerRuns() {
  const pid_t child = fork();
  if (child == 0) {
    execlp("strace", "strace", "-qq", "-o", "/dev/null", "true", nullptr);
    _exit(127);
  }
  return WaitWithLimit(child, std::chrono::seconds(30)) == 0;
}

// The saver program beside the test program (tests/support/FileContentSaver.cpp).
inline std::string ContentSaver() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "file_content_saver").string();
}

// Saves newer over the file (which must exist) by the saver program, given a second name so the
// save is made over its own bytes, killed at kill's call: 137 when it was killed there.
inline int SaveKilledAt(const std::string& file, const std::string& newer, const TSaveKill& kill) {
  const std::string saver = ContentSaver();
  const std::string source = file + ".newer", second = file + ".second";
  std::ofstream(source, std::ios::binary | std::ios::trunc) << newer;
  if (link(file.c_str(), second.c_str()) != 0) return -1;
  const std::string inject = "inject=" + std::string(kill.Call) + ":signal=KILL:when=" + std::to_string(kill.Nth);
  const pid_t child = fork();
  if (child == 0) {
    // The leak check cannot run in a traced program.
    const char* options = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(options ? options : "") + ":detect_leaks=0").c_str(), 1);
    execlp("strace", "strace", "-f", "-qq", "-o", "/dev/null", "-e", inject.c_str(), saver.c_str(), file.c_str(),
           source.c_str(), nullptr);
    _exit(127);
  }
  const int outcome = WaitWithLimit(child, std::chrono::seconds(60));
  unlink(second.c_str());
  unlink(source.c_str());
  return outcome;
}

}  // namespace test_support
