/*
 * Checks the helpers a crash report is built from: exception texts and ancestry, paths, the
 * crash-rate rule, placeholders, thread names, and the question whether a fault must be handled on
 * its own thread. Exceptions are passed as exception_ptr, so nothing is thrown across a test. The
 * crash times and the thread-name list outlive a single call, so the rate test saves and restores
 * the former and a fixture opens and closes the latter. The last test needs real threads and
 * glibc's stream-list lock to hold an answer back.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "crashreport/core/kovExceptCore.h"
#include "crashreport/foundation/kovStrings.h"
#include "platform/rtl/SysUtils.h"

// Stands outside the unnamed namespace, so its type name is plain EWorker, which the class text
// must match.
class EWorker : public EReadError {
 public:
  using EReadError::EReadError;
};

namespace {

// The pointer keeps the argument's static type: an EWorker stays an EWorker, and 42 becomes an
// int, which has no Exception base.
std::exception_ptr Thrown(auto exception) { return std::make_exception_ptr(exception); }

// Opens the thread-name list for one test and closes it again.
class ThreadNamesTest : public ::testing::Test {
 protected:
  // A fatal failure here skips the test body, which needs the open list.
  void SetUp() override { ASSERT_TRUE(OpenThreadNameBuffer()); }
  void TearDown() override { CloseThreadNameBuffer(); }
};

}  // namespace

TEST(ExceptCoreTest, ExceptionTexts) {
  EXPECT_EQ(ExceptClassText(Thrown(EWorker(u"x"))), u"EWorker");
  EXPECT_EQ(ExceptClassText(nullptr), u"Unknown");
  EXPECT_EQ(ExceptClassText(Thrown(42)), u"int");
  // Control characters are dropped; nothing remains of this message, so it reads Unknown.
  EXPECT_EQ(ExceptMessageText(Thrown(Exception(u"\x01\x02\x1F"))), u"Unknown");
  // The outer spaces and the tab go, while the line break stays.
  EXPECT_EQ(ExceptMessageText(Thrown(Exception(u" a\tb\r\nc "))), u"ab\r\nc");
  EXPECT_EQ(ExceptMessageText(Thrown(42)), u"int");
  EXPECT_EQ(ExceptMessageText(nullptr), u"");
  EXPECT_TRUE(InheritsFromName(Thrown(EWorker(u"x")), u"EStreamError"));
  EXPECT_TRUE(InheritsFromName(Thrown(EWorker(u"x")), u"Exception"));
  EXPECT_FALSE(InheritsFromName(Thrown(EWorker(u"x")), u"EListError"));
  EXPECT_FALSE(InheritsFromName(Thrown(42), u"Exception"));
}

TEST(ExceptCoreTest, SentenceMessage) {
  EXPECT_EQ(SentenceMessage(u"Disk full!!"), u"Disk full.");
  EXPECT_EQ(SentenceMessage(u"Done.!."), u"Done.");
  EXPECT_EQ(SentenceMessage(u""), u".");
}

TEST(ExceptCoreTest, RelativePathsStartAtTheProgramFolder) {
  const String exe = ExecutablePath();
  // The + 1 keeps the slash, so a file name can be appended directly.
  const String folder = exe.substr(0, exe.rfind(u'/') + 1);
  EXPECT_EQ(ExpandRelativePath(u"bugreport.kbr"), folder + u"bugreport.kbr");
  EXPECT_EQ(ExpandRelativePath(u"/a/b/../c/./d.txt"), u"/a/c/d.txt");
  EXPECT_EQ(ExpandRelativePath(u"/a/b/c/../../d"), u"/a/d");
}

TEST(ExceptCoreTest, CrashRateRuleNeedsTenRecentCrashes) {
  const TCrashTimes saved = CrashTimes();
  SetCrashTimes({});
  // With no crash recorded, 0 already gives false and 1 gives true.
  EXPECT_FALSE(CrashRateRule(0));
  EXPECT_TRUE(CrashRateRule(1));
  for (int i = 0; i < 9; ++i) RecordCrashTime(NowInSeconds() - 5);
  EXPECT_FALSE(CrashRateRule(60));
  RecordCrashTime(NowInSeconds());
  EXPECT_TRUE(CrashRateRule(60));
  RecordCrashTime(NowInSeconds());
  TCrashTimes old = CrashTimes();
  // Entry 9 now lies outside the 60-second window, which leaves too few recent crashes.
  old[9] = NowInSeconds() - 120;
  SetCrashTimes(old);
  EXPECT_FALSE(CrashRateRule(60));
  SetCrashTimes(saved);
}

TEST(ExceptCoreTest, PlaceholdersAreReplacedIgnoringCase) {
  String text = u"%EXCEPTCLASS%: %exceptmsg%%LF%%errorDetails% %bugReport%";
  ExpandPlaceholders(text, nullptr, u"EFoo", u"", u"R", u"D");
  EXPECT_EQ(text, u"EFoo: Unknown\r\nD R");
  String date = u"%date%";
  ExpandPlaceholders(date, nullptr, {}, {}, {}, {});
  // Only the length is compared, since the date changes from day to day: yyyy-mm-dd has ten
  // characters.
  EXPECT_EQ(date.size(), 10u);
  EXPECT_EQ(DateText(2016, 5, 4) + u", " + TimeText(9, 7, 3, 45), u"2016-05-04, 09:07:03, 45ms");
}

TEST_F(ThreadNamesTest, NamesAreShownWithTheThreadId) {
  const uint32_t self = CurrentThreadTid();
  EXPECT_EQ(ThreadDisplayName(0x4d2, false), u"thread $4d2");
  RecordThreadName(self, u"worker");
  EXPECT_EQ(ThreadDisplayName(self, false), u"worker (" + FmtHexCardW(self) + u")");
  // The empty name leaves "worker" in place; 7 is the creator's thread id and 0x1234 the creator
  // address read back below.
  UpdateThreadRecord(self, {}, 7, 0x1234);
  uintptr_t creator = 0;
  uint32_t creatorTid = 0;
  EXPECT_EQ(ThreadDisplayName(self, false, &creator, &creatorTid), u"worker (" + FmtHexCardW(self) + u")");
  EXPECT_EQ(creator, 0x1234u);
  RecordThreadName(self, u"renamed");  // the creator stays
  EXPECT_EQ(ThreadDisplayName(self, false, &creator, &creatorTid).substr(0, 7), u"renamed");
  EXPECT_EQ(creatorTid, 7u);
  // A thread with this name yields an empty text unless the second argument is true.
  RecordThreadName(self, u"kovExcept - HandleExceptionThread");
  EXPECT_EQ(ThreadDisplayName(self, false), u"");
  EXPECT_NE(ThreadDisplayName(self, true), u"");
  EXPECT_EQ(OldestRecordedThread(), self);
}

TEST_F(ThreadNamesTest, AnEndedThreadIsNotRecorded) {
  uint32_t ended = 0;
  // The join comes first, so the id belongs to a finished thread when it is recorded.
  std::thread([&ended] { ended = CurrentThreadTid(); }).join();
  RecordThreadName(ended, u"gone");
  EXPECT_EQ(ThreadDisplayName(ended, false), u"thread " + FmtHexCardW(ended));
}

extern "C" {
void _IO_list_lock();
void _IO_list_unlock();
}

// Two threads ask at once while the loader probe is held up a moment (stdio's list of streams held
// for 150 ms, as a loaded machine delays it): each waits for its own answer, and neither is told
// that the lock stays held. The second was told so at once, for the first's question was still
// open: its fault was handled on its own thread, which then ended the program.
TEST(ExceptCoreTest, TwoLoaderQuestionsAtOnceEachWaitForTheirOwnAnswer) {
  StartLoaderProbe();
  std::atomic<int> inPlace{0};
  _IO_list_lock();
  std::thread first([&inPlace] { inPlace += MustHandleInPlace(5000) ? 1 : 0; });
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  std::thread second([&inPlace] { inPlace += MustHandleInPlace(5000) ? 1 : 0; });
  // The second question is put about 30 ms in, while the first is still open; both limits of 5000
  // ms lie far beyond the release, so a count above 0 means an answer of true despite the lock
  // being freed in time.
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  _IO_list_unlock();
  first.join();
  second.join();
  EXPECT_EQ(inPlace, 0);
}
