/*
 * Checks the record that hands a crashed instance's history to its successor through a shared
 * memory object named after the successor's process id. Real processes are forked for the
 * handover: the predecessor publishes, the successor takes the record, decodes it and waits for
 * the predecessor to end. The remaining tests fix the byte layout and show which objects under
 * that name are refused. Taking a record removes its name, so it can be taken once.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "crashreport/core/kovNamedObjects.h"

namespace {

// The first time has eight different bytes, so a wrong byte order shows up in the layout test.
const TCrashTimes kHistory = {0x0102030405060708ull, 13'400'000'000ull, 2, 3, 4, 5, 6, 7, 8, 0};

// Runs in the grandchild: the successor that takes over its predecessor's history.
int TakeOverAsSuccessor(pid_t predecessor) {
  // Each failing step has its own code, because a failed gtest assertion in this process would not
  // reach the test's own result.
  TRestartRecord record{};
  if (!TakeRestartRecord(uint32_t(getpid()), record)) return 1;
  uint32_t oldPid = 0;
  TCrashTimes times{};
  DecodeRestartRecord(record, oldPid, times);
  if (oldPid != uint32_t(predecessor) || times != kHistory) return 2;
  if (!WaitForProcessEnd(oldPid, 5000) || ProcessIsAlive(oldPid)) return 3;
  TRestartRecord again{};
  return TakeRestartRecord(uint32_t(getpid()), again) ? 4 : 0;  // taken once only
}

}  // namespace

TEST(NamedObjectsTest, RestartRecordLayout) {
  const TRestartRecord record = EncodeRestartRecord(0x1234, kHistory);
  // Eight bytes come before the times, then ten times of eight bytes each: 8 + 80 = 88. Numbers
  // are stored low byte first.
  EXPECT_EQ(record.size(), 88u);
  EXPECT_EQ(record[0], 0x34);
  EXPECT_EQ(record[1], 0x12);
  EXPECT_EQ(record[4], 0);  // no handle travels here
  EXPECT_EQ(record[8], 0x08);
  EXPECT_EQ(record[15], 0x01);
  uint32_t pid = 0;
  TCrashTimes times{};
  DecodeRestartRecord(record, pid, times);
  EXPECT_EQ(pid, 0x1234u);
  EXPECT_EQ(times, kHistory);
  // The process id is appended in hexadecimal: 4660 is 0x1234.
  EXPECT_EQ(KovObjectName(u"kovExceptRestart", 4660), u"kovExceptRestart$1234");
}

TEST(NamedObjectsTest, TheHistoryCrossesToTheSuccessorProcess) {
  // The test process cannot wait for a grandchild, so the successor's result comes back through
  // this pipe.
  int results[2];
  ASSERT_EQ(pipe(results), 0);
  const pid_t predecessor = fork();
  ASSERT_GE(predecessor, 0);
  if (predecessor == 0) {
    // The restarting instance: starts its successor, hands over, ends.
    int ready[2];
    // The successor blocks on this pipe until the record has been published; without it the
    // successor could look before there is anything to take.
    if (pipe(ready) != 0) _exit(10);
    const pid_t successor = fork();
    if (successor == 0) {
      char go = 0;
      if (read(ready[0], &go, 1) != 1) _exit(11);
      // A parent id of 1 means the predecessor has already ended and the child was adopted;
      // passing 0 then makes the comparison fail with code 2.
      const char result = char(TakeOverAsSuccessor(getppid() == 1 ? 0 : getppid()));
      if (write(results[1], &result, 1) != 1) _exit(12);
      _exit(0);
    }
    const bool published = PublishRestartRecord(uint32_t(successor), EncodeRestartRecord(uint32_t(getpid()), kHistory));
    if (write(ready[1], "g", 1) != 1 || !published) _exit(13);
    // Staying alive a little longer gives the successor time to read its parent's id and to meet a
    // process that is still running.
    usleep(100000);
    _exit(0);
  }
  char result = -1;
  ASSERT_EQ(read(results[0], &result, 1), 1);
  int status = 0;
  waitpid(predecessor, &status, 0);
  EXPECT_EQ(result, 0);
  close(results[0]);
  close(results[1]);
}

TEST(NamedObjectsTest, TheRecordIsTheUsersOwn) {
  const uint32_t somePid = 0x7ffffff0;  // no such process: the record is only looked at
  ASSERT_TRUE(PublishRestartRecord(somePid, EncodeRestartRecord(1, kHistory)));
  struct stat shared {};
  ASSERT_EQ(stat("/dev/shm/kovExceptRestart$7ffffff0", &shared), 0);
  EXPECT_EQ(shared.st_mode & 0777, 0600u);
  TRestartRecord record{};
  EXPECT_TRUE(TakeRestartRecord(somePid, record));
  // The object has gone from /dev/shm once the record is taken.
  EXPECT_NE(stat("/dev/shm/kovExceptRestart$7ffffff0", &shared), 0);
}

// Anyone may make a name in /dev/shm: what is not a record of the user's own is left alone.
TEST(NamedObjectsTest, OnlyAPrivateRecordOfTheRightSizeIsTaken) {
  const char* path = "/dev/shm/kovExceptRestart$7ffffff1";
  const TRestartRecord planted = EncodeRestartRecord(1, kHistory);
  struct TCase {
    const char* what;
    mode_t mode;
    size_t size;
    bool pipe;
  } cases[] = {{"open to others", 0644, planted.size(), false},
               {"too short", 0600, 40, false},
               {"a pipe that no one writes", 0600, 0, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    unlink(path);
    if (c.pipe) {
      ASSERT_EQ(mkfifo(path, c.mode), 0);
    } else {
      const int fd = open(path, O_CREAT | O_EXCL | O_WRONLY, c.mode);
      ASSERT_GE(fd, 0);
      // The umask may have removed bits from the mode given to open, so the exact mode is set
      // afterwards.
      ASSERT_EQ(fchmod(fd, c.mode), 0);
      ASSERT_EQ(write(fd, planted.data(), c.size), ssize_t(c.size));
      close(fd);
    }
    TRestartRecord record{};
    // Opening a pipe for reading normally blocks until a writer comes; here the call has to return
    // false without one.
    EXPECT_FALSE(TakeRestartRecord(0x7ffffff1, record));
    EXPECT_EQ(access(path, F_OK), 0) << "left where it was";
  }
  unlink(path);
}

TEST(NamedObjectsTest, NoRecordMeansNoWait) {
  TRestartRecord record{};
  EXPECT_FALSE(TakeRestartRecord(uint32_t(getpid()), record));
}
