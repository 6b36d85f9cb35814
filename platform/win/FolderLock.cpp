#include "platform/win/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

// A save renames its file into the folder, which changes the folder's time.
std::string FolderChange(int handle) {
  struct stat status {};
  if (fstat(handle, &status) != 0) return "";
  return std::to_string(status.st_mtim.tv_sec) + "." + std::to_string(status.st_mtim.tv_nsec);
}

}  // namespace

TFolderLock::TFolderLock(const std::string& folder) {
  const std::string path = folder.empty() ? "." : folder;
  FHandle = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (FHandle < 0) return;
  auto deadline = std::chrono::steady_clock::now() + kLockWait;
  auto pause = std::chrono::milliseconds(1);
  std::string change = FolderChange(FHandle);
  while (flock(FHandle, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) {
      ReportNoLocking(path, errno);
      return;
    }
    // Others saving in turn is no stopped holder: the wait is bounded only while nothing changes.
    if (const std::string now = FolderChange(FHandle); now != change) {
      change = now;
      deadline = std::chrono::steady_clock::now() + kLockWait;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      FRefusal = "another program has held the lock on the folder " + path + " for " +
                 std::to_string(kLockWait.count()) + " seconds";
      return;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(8));
  }
}

TFolderLock::~TFolderLock() {
  if (FHandle >= 0) close(FHandle);
}
