#include "crashreport/core/kovNamedObjects.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <string>

#include "crashreport/foundation/kovStrings.h"

namespace {

constexpr mode_t kOwnerOnly = 0600;

// The record's path, "/dev/shm/kovExceptRestart$<hex pid>", in the caller's memory: it is written
// after a crash, when nothing may be allocated.
using TRecordPath = std::array<char, 48>;

TRecordPath RecordPath(uint32_t processId) {
  TRecordPath path{};
  constexpr char kStem[] = "/dev/shm/kovExceptRestart$";
  char* at = std::copy(kStem, kStem + sizeof kStem - 1, path.data());
  int shift = 28;
  while (shift > 0 && (processId >> shift & 0xF) == 0) shift -= 4;
  for (; shift >= 0; shift -= 4) *at++ = "0123456789abcdef"[processId >> shift & 0xF];
  return path;
}

void PutU32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = uint8_t(value >> (8 * i));
}

uint32_t GetU32(const uint8_t* at) {
  return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

// Anyone may make a name in /dev/shm: only a plain file of this user that no one else may read or
// write is a record of the program's own.
bool IsOwnRecord(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
         (info.st_mode & 07777) == kOwnerOnly && info.st_size == off_t(kRestartRecordSize);
}

}  // namespace

String KovObjectName(const char16_t* base, uint32_t processId) { return String(base) + FmtHexCardW(processId); }

String KovObjectName(const char16_t* base) { return KovObjectName(base, uint32_t(getpid())); }

TRestartRecord EncodeRestartRecord(uint32_t oldProcessId, const TCrashTimes& crashTimes) {
  TRestartRecord record{};
  PutU32(record.data(), oldProcessId);
  for (size_t i = 0; i < crashTimes.size(); ++i) {
    PutU32(record.data() + 8 + i * 8, uint32_t(crashTimes[i]));
    PutU32(record.data() + 12 + i * 8, uint32_t(crashTimes[i] >> 32));
  }
  return record;
}

void DecodeRestartRecord(const TRestartRecord& record, uint32_t& oldProcessId, TCrashTimes& crashTimes) {
  oldProcessId = GetU32(record.data());
  for (size_t i = 0; i < crashTimes.size(); ++i)
    crashTimes[i] = uint64_t(GetU32(record.data() + 8 + i * 8)) | uint64_t(GetU32(record.data() + 12 + i * 8)) << 32;
}

bool PublishRestartRecord(uint32_t newProcessId, const TRestartRecord& record) {
  const TRecordPath path = RecordPath(newProcessId);
  // One of the user's own left by an instance that never started goes; another user's stays.
  unlink(path.data());
  const int fd = open(path.data(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, kOwnerOnly);
  if (fd < 0) return false;
  // Whatever the process's file mask says.
  const bool written =
      fchmod(fd, kOwnerOnly) == 0 && pwrite(fd, record.data(), record.size(), 0) == ssize_t(record.size());
  close(fd);
  if (!written) unlink(path.data());
  return written;
}

bool TakeRestartRecord(uint32_t processId, TRestartRecord& record) {
  const TRecordPath path = RecordPath(processId);
  // Not held by a pipe or device planted under the name.
  const int fd = open(path.data(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  const bool own = IsOwnRecord(fd);
  const bool read = own && pread(fd, record.data(), record.size(), 0) == ssize_t(record.size());
  close(fd);
  if (own) unlink(path.data());
  return read;
}

bool ProcessIsAlive(uint32_t processId) {
  if (processId == 0 || (kill(pid_t(processId), 0) != 0 && errno != EPERM)) return false;
  // A process that has ended but is not yet reaped still answers.
  std::ifstream stat("/proc/" + std::to_string(processId) + "/stat");
  std::string line;
  std::getline(stat, line);
  const size_t close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() || (line[close + 2] != 'Z' && line[close + 2] != 'X');
}

bool WaitForProcessEnd(uint32_t processId, uint32_t waitMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  const int pidFd = int(syscall(SYS_pidfd_open, pid_t(processId), 0));
  if (pidFd >= 0) {
    pollfd ended{pidFd, POLLIN, 0};
    int ready = 0;
    do {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      ready = poll(&ended, 1, int(std::max<int64_t>(left.count(), 0)));
    } while (ready < 0 && errno == EINTR);
    close(pidFd);
    return ready > 0;
  }
  while (ProcessIsAlive(processId)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    usleep(10000);
  }
  return true;
}
