// The exported tracing routine writes a report of all threads into the
// shared memory block another program provides.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "crashreport/core/kovExceptCore.h"
#include "crashreport/catching/kovHandling.h"
#include "crashreport/foundation/kovStrings.h"
#include "crashreport/catching/kovTraceProcess.h"

namespace {

constexpr size_t kBlockSize = 64;

// The block as the asking program provides it. Its name is fixed, so test
// processes running side by side take turns holding it.
class TraceMap {
 public:
  explicit TraceMap(size_t size = kBlockSize, mode_t mode = 0600) : FSize(size) {
    FTurn = open("/tmp/kovTraceProcessMap.lock", O_CREAT | O_RDWR, 0600);
    if (FTurn >= 0) flock(FTurn, LOCK_EX);
    FBlock = shm_open("/kovTraceProcessMap", O_CREAT | O_RDWR, 0600);
    if (FBlock >= 0) fchmod(FBlock, mode);
    if (FBlock >= 0 && ftruncate(FBlock, off_t(FSize)) == 0)
      FView = static_cast<char*>(mmap(nullptr, FSize, PROT_READ | PROT_WRITE, MAP_SHARED, FBlock, 0));
  }
  ~TraceMap() {
    if (FView) munmap(FView, FSize);
    if (FBlock >= 0) close(FBlock);
    shm_unlink("/kovTraceProcessMap");
    if (FTurn >= 0) close(FTurn);
  }
  bool Ready() const { return FView && FView != MAP_FAILED; }
  void Fill(char c) { std::memset(FView, c, FSize); }
  const char* View() const { return FView; }

 private:
  size_t FSize;
  int FTurn = -1;
  int FBlock = -1;
  char* FView = nullptr;
};

}  // namespace

TEST(TraceProcessTest, TheReportIsCutToTheClaimedSizeAndToTheBlock) {
  TraceMap map;
  ASSERT_TRUE(map.Ready());
  struct {
    uint32_t size;
    size_t written;  // text bytes before the terminating zero
  } const cases[] = {
      {10, 9}, {1, 0}, {100000, kBlockSize - 1},  // a caller that claims more than the block holds
  };
  for (const auto& item : cases) {
    map.Fill('#');
    EXPECT_EQ(kovTraceProcess(item.size), 0u);
    EXPECT_EQ(std::strlen(map.View()), item.written) << item.size;
    const size_t shown = std::min<size_t>(item.written, 9);
    EXPECT_EQ(std::string(map.View(), shown), std::string("date/time").substr(0, shown));
  }
  map.Fill('#');
  kovTraceProcess(0);  // nothing is written without a size
  EXPECT_EQ(map.View()[0], '#');
}

// A block others may read (made first by someone else, for one) takes no report: the
// report holds the program's stacks and memory.
TEST(TraceProcessTest, ABlockOthersMayReadGetsNoReport) {
  TraceMap map(kBlockSize, 0666);
  ASSERT_TRUE(map.Ready());
  map.Fill('#');
  kovTraceProcess(kBlockSize);
  EXPECT_EQ(map.View()[0], '#');
}

TEST(TraceProcessTest, OnlyTheWholeProcessTraceListsTheLibrarysOwnThreads) {
  OpenThreadNameBuffer();
  ASSERT_TRUE(ThreadNameBufferOpen());
  SetMainThreadTid(CurrentThreadTid());
  ASSERT_TRUE(StartHandlerThread());
  constexpr size_t kRoom = 1 << 20;
  TraceMap map(kRoom);
  ASSERT_TRUE(map.Ready());
  kovTraceProcess(kRoom);
  const std::string traced = map.View();
  const std::string plain = WideStrToUtf8(ReportAllThreads());
  StopHandlerThread();
  CloseThreadNameBuffer();
  EXPECT_NE(traced.find("\r\n\r\nkovExcept - HandleExceptionThread ($"), std::string::npos) << traced;
  EXPECT_EQ(plain.find("kovExcept - HandleExceptionThread"), std::string::npos) << plain;
}
