#include "platform/win/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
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

// The process holding the flock on the folder (as /proc/locks names it), empty when unknown.
std::string LockHolder(int handle) {
  struct stat status {};
  if (fstat(handle, &status) != 0) return "";
  char file[64];
  std::snprintf(file, sizeof file, "%02x:%02x:%llu", major(status.st_dev), minor(status.st_dev),
                static_cast<unsigned long long>(status.st_ino));
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    std::istringstream fields(line);
    std::string number, kind, mode, access, pid, where;
    fields >> number >> kind >> mode >> access >> pid >> where;
    if (kind == "FLOCK" && where == file) return pid;
  }
  return "";
}

// A holder the system has stopped (suspended, in a debugger) will not let go by itself.
bool Stopped(const std::string& pid) {
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string text;
  std::getline(stat, text);
  const size_t name = text.rfind(')');
  return !pid.empty() && name != std::string::npos && name + 2 < text.size() &&
         (text[name + 2] == 'T' || text[name + 2] == 't');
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
  std::string change = FolderChange(FHandle), holder = LockHolder(FHandle);
  while (flock(FHandle, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) {
      ReportNoLocking(path, errno);
      return;
    }
    // Others saving in turn is no stopped holder: the wait is bounded anew when another process
    // took the lock, or the folder changed under a holder that runs (one process saving again
    // and again), never for other programs' files changing the folder under a stopped holder.
    const std::string now = FolderChange(FHandle), nowHolder = LockHolder(FHandle);
    if (nowHolder != holder || (now != change && !Stopped(nowHolder)))
      deadline = std::chrono::steady_clock::now() + kLockWait;
    change = now;
    holder = nowHolder;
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
