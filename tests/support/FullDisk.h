#pragma once
// Runs a step in a child process that sees a folder as a full disk: a small file system of its
// own mounted there and filled up. Needs a mount namespace (root); kNoFullDisk otherwise.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

#include "tests/support/ChildWait.h"

namespace test_support {

constexpr int kNoFullDisk = 77;

// In a child process, a small file system of the given mount options on the folder and body run
// there: the child's exit code, body's answer, kNoFullDisk, or what WaitWithLimit tells.
inline int RunOnSmallDisk(const std::string& folder, const char* options, const std::function<int()>& body) {
  const pid_t child = fork();
  if (child != 0) return WaitWithLimit(child, std::chrono::seconds(60));
  if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount("tmpfs", folder.c_str(), "tmpfs", 0, options) != 0)
    _exit(kNoFullDisk);
  _exit(body());
}

// The folder's disk filled with one file.
inline void FillDisk(const std::string& folder) {
  const int fd = open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  const char block[4096] = {};
  while (fd >= 0 && write(fd, block, sizeof block) > 0) {
  }
  if (fd >= 0) close(fd);
}

inline int RunOnFullDisk(const std::string& folder, const std::function<int()>& body) {
  return RunOnSmallDisk(folder, "size=64k", [&] {
    FillDisk(folder);
    return body();
  });
}

}  // namespace test_support
