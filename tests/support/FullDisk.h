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

// The child's exit code: body's answer, kNoFullDisk, or what WaitWithLimit tells.
inline int RunOnFullDisk(const std::string& folder, const std::function<int()>& body) {
  const pid_t child = fork();
  if (child != 0) return WaitWithLimit(child, std::chrono::seconds(60));
  if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
    _exit(kNoFullDisk);
  const int fd = open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  const char block[4096] = {};
  while (fd >= 0 && write(fd, block, sizeof block) > 0) {
  }
  if (fd >= 0) close(fd);
  _exit(body());
}

}  // namespace test_support
