#include "crashreport/core/kovNamedObjects.h"

#include <fcntl.h>
#include <poll.h>
#include <semaphore.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "crashreport/foundation/kovStrings.h"

namespace {

constexpr mode_t kOwnerOnly = 0600;

std::string PosixName(uint32_t processId) { return "/kovExceptRestart" + FmtHexCardA(processId); }

void PutU32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = uint8_t(value >> (8 * i));
}

uint32_t GetU32(const uint8_t* at) {
  return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

bool WriteSharedRecord(const std::string& name, const TRestartRecord& record) {
  const int fd = shm_open(name.c_str(), O_CREAT | O_EXCL | O_RDWR, kOwnerOnly);
  if (fd < 0) return false;
  fchmod(fd, kOwnerOnly);  // whatever the process's file mask says
  const bool written =
      ftruncate(fd, kRestartRecordSize) == 0 && pwrite(fd, record.data(), record.size(), 0) == ssize_t(record.size());
  close(fd);
  if (!written) shm_unlink(name.c_str());
  return written;
}

bool ReadSharedRecord(const std::string& name, TRestartRecord& record) {
  const int fd = shm_open(name.c_str(), O_RDONLY, 0);
  if (fd < 0) return false;
  struct stat info {};
  const bool read = fstat(fd, &info) == 0 && info.st_size == off_t(kRestartRecordSize) &&
                    pread(fd, record.data(), record.size(), 0) == ssize_t(record.size());
  close(fd);
  shm_unlink(name.c_str());
  return read;
}

bool WaitForSemaphore(sem_t* semaphore, uint32_t waitMs) {
  timespec deadline{};
  clock_gettime(CLOCK_REALTIME, &deadline);
  deadline.tv_sec += waitMs / 1000;
  deadline.tv_nsec += long(waitMs % 1000) * 1000000L;
  if (deadline.tv_nsec >= 1000000000L) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1000000000L;
  }
  for (;;) {
    if (sem_timedwait(semaphore, &deadline) == 0) return true;
    if (errno != EINTR) return false;
  }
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
  const std::string name = PosixName(newProcessId);
  sem_t* announced = sem_open(name.c_str(), O_CREAT | O_EXCL, kOwnerOnly, 0);
  if (announced == SEM_FAILED) return false;
  const bool written = WriteSharedRecord(name, record);
  if (written) sem_post(announced);
  else sem_unlink(name.c_str());
  sem_close(announced);
  return written;
}

bool TakeRestartRecord(uint32_t processId, TRestartRecord& record, uint32_t waitMs) {
  const std::string name = PosixName(processId);
  sem_t* announced = sem_open(name.c_str(), 0);
  if (announced == SEM_FAILED) return false;
  const bool complete = WaitForSemaphore(announced, waitMs);
  sem_close(announced);
  sem_unlink(name.c_str());
  return complete ? ReadSharedRecord(name, record) : (shm_unlink(name.c_str()), false);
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

void WaitForProcessEnd(uint32_t processId) {
  const int pidFd = int(syscall(SYS_pidfd_open, pid_t(processId), 0));
  if (pidFd >= 0) {
    pollfd ended{pidFd, POLLIN, 0};
    while (poll(&ended, 1, -1) < 0 && errno == EINTR) {
    }
    close(pidFd);
    return;
  }
  while (ProcessIsAlive(processId)) usleep(10000);
}
