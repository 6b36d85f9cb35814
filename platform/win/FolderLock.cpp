#include "platform/win/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <thread>

namespace {

// Saves hold the lock for milliseconds; one held this long belongs to a process that stopped.
constexpr auto kLockWait = std::chrono::seconds(5);

std::atomic<bool> gUnlockedReported{false};

void ReportNoLocking(const std::string& folder, int error) {
  if (gUnlockedReported.exchange(true)) return;
  std::cerr << "The folder " << folder << " cannot be locked (" << std::strerror(error)
            << "); settings written there are not guarded against other programs writing at once.\n";
}

}  // namespace

TFolderLock::TFolderLock(const std::string& folder) {
  const std::string path = folder.empty() ? "." : folder;
  FHandle = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (FHandle < 0) return;
  const auto deadline = std::chrono::steady_clock::now() + kLockWait;
  auto pause = std::chrono::milliseconds(1);
  while (flock(FHandle, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) {
      ReportNoLocking(path, errno);
      return;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      FRefusal = "another program has held the lock on the folder " + path + " for " +
                 std::to_string(kLockWait.count()) + " seconds";
      return;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(20));
  }
}

TFolderLock::~TFolderLock() {
  if (FHandle >= 0) close(FHandle);
}
