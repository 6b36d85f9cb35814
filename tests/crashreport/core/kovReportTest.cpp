/*
 * Checks the bug report from its text pieces up to the finished document: durations, register and
 * stack dumps, header fields, sections, listeners and thread traces. An exception object is built
 * from an event; its header and sections are prepared first with placeholder text and filled in on
 * completion, unless that is held back with SetDontCompleteYet. Several tests describe a 32-bit
 * stack in a made-up address space, so addresses and bytes are known in advance. Main thread id
 * and report services are process-wide and set by the tests that need them.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <thread>
#include <utility>

#include "crashreport/core/kovExceptCore.h"
#include "crashreport/core/kovExceptObject.h"
#include "crashreport/foundation/kovProcess.h"
#include "crashreport/core/kovReportSections.h"
#include "crashreport/core/kovReportTarget.h"
#include "crashreport/core/kovReportText.h"
#include "crashreport/foundation/kovStrings.h"
#include "platform/rtl/SysUtils.h"

namespace {

// Splits at each CR LF and keeps empty lines. Text without a line end gives one element, and text
// ending in CR LF gives a last empty one.
std::vector<String> Lines(const String& text) {
  std::vector<String> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(u"\r\n", start);
    lines.push_back(text.substr(start, end == String::npos ? String::npos : end - start));
    if (end == String::npos) return lines;
    start = end + 2;
  }
}

TKovContext Context32() {
  TKovContext c;
  c.ax = 0x12;
  c.bx = 0xFFFFFFFF;
  c.ip = 0x401000;
  // Lies 20 bytes below 0x130000, the end of the region that TShortStack commits.
  c.sp = 0x12FFEC;
  c.bp = 0x12FF80;
  return c;
}

// A described 32-bit stack whose region ends 20 bytes above Esp.
struct TShortStack {
  TShortStack() {
    TBytes bytes(0x1000, 0);
    const char text[] = "ABCDEFGHIJKLMNOPQRST";
    // Copies the 20 letters without the terminating zero: offset 0xFEC plus 20 is 0x1000, exactly
    // the end of the region, so the Q to T row is cut short there.
    std::copy(text, text + 20, bytes.begin() + 0xFEC);
    space.Commit(0x12F000, 0x1000, PAGE_READWRITE, 0x12F000, bytes);
  }
  TAddressSpace space;
};

IKEException MakeException(TExceptEvent event) {
  // Any thread id already in the event is replaced by the calling thread, so a test that needs a
  // worker's event has to call this on the worker.
  event.crashedThreadId = CurrentThreadTid();
  return std::make_shared<TIKEException>(nullptr, std::move(event), nullptr);
}

}  // namespace

TEST(ReportTextTest, HeaderNamesAreAlignedAndSectionsTitled) {
  const String text =
      RenderBugReport({{u"a", u"x\r\ny"}, {u"long name", u"p  \n q\rr"}},
                      {{u"stack dump", u"l1\r\n\r\nl2  \t"}, {u"worker ($0b4c): <suspended>", u" indented"}});
  // Names are padded to the longest, line breaks inside a header value shrink to one space, an
  // empty line within a section becomes a dot and trailing blanks go. A title that already
  // contains a colon gets no further one.
  EXPECT_EQ(Lines(text), (std::vector<String>{u"a        : x y", u"long name: p q r", u"", u"stack dump:", u"l1", u".",
                                              u"l2", u"", u"worker ($0b4c): <suspended>", u" indented"}));
  EXPECT_FALSE(text.ends_with(u"\r\n"));
}

TEST(ReportTextTest, Durations) {
  // Only the two largest units are shown: 93784 seconds are 1 day, 2 hours, 3 minutes and 4
  // seconds, and the last two are dropped.
  EXPECT_EQ(DurationText(93784), u"1 day 2 hours ");
  EXPECT_EQ(DurationText(61), u"1 minute 1 second ");
  // 7322 seconds are 2 hours, 2 minutes and 2 seconds; the seconds fall away.
  EXPECT_EQ(DurationText(7322), u"2 hours 2 minutes ");
  // Zero and negative spans give an empty text rather than a zero count.
  EXPECT_EQ(DurationText(0), u"");
  EXPECT_EQ(DurationText(-5), u"");
}

TEST(ReportSectionsTest, RegistersOfA32BitContext) {
  const std::vector<String> lines = Lines(GetCpuRegisters(Context32()));
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], u"eax = 00000012");
  EXPECT_EQ(lines[1], u"ebx = ffffffff");
  EXPECT_EQ(lines[6], u"eip = 00401000");
  EXPECT_EQ(lines[8], u"ebp = 0012ff80");
  TKovContext live;
  live.x64 = true;
  live.ip = 0x7F0012345678;
  // A 64-bit context keeps the line order but uses the r names and pads to 16 digits instead of 8.
  EXPECT_EQ(Lines(GetCpuRegisters(live))[6], u"rip = 00007f0012345678");
}

TEST(ReportSectionsTest, StackDumpStopsAtTheRegionEnd) {
  TShortStack stack;
  const std::vector<String> lines = Lines(GetStackDump(Context32(), *TargetMemory(stack.space)));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], u"0012ffec  41 42 43 44 45 46 47 48 - 49 4a 4b 4c 4d 4e 4f 50  ABCDEFGHIJKLMNOP");
  // Twelve bytes are missing from this row: 24 digits, 12 blanks between them and 2 places for the
  // dash with its blank keep the text column aligned with the row above.
  EXPECT_EQ(lines[1], u"0012fffc  51 52 53 54" + String(12 + 2 + 24, u' ') + u"  QRST");
  EXPECT_EQ(lines[1].find(u"QRST"), lines[0].find(u"ABCD"));
}

TEST(ExceptionObjectTest, PlainAccessors) {
  TExceptEvent event;
  event.exceptObject = std::make_exception_ptr(EReadError(u"bad stream!"));
  event.canContinue = false;
  IKEException exception = MakeException(event);
  // An index outside the existing checksums yields 0 instead of an error, as does an unknown
  // thread index below.
  EXPECT_EQ(exception->GetCallstackCrc(3), 0u);
  EXPECT_EQ(exception->GetCallstackCrc(-1), 0u);
  exception->SetCanContinue(true);
  // An event that cannot continue stays so; the setter does not turn it back on.
  EXPECT_FALSE(exception->GetCanContinue());
  EXPECT_EQ(exception->GetExceptClass(), u"EReadError");
  // The closing exclamation mark is replaced by a full stop. A message without any end mark gains
  // one, as boom does in the header test.
  EXPECT_EQ(exception->GetExceptMessage(), u"bad stream.");
  EXPECT_EQ(exception->GetThreadId(5), 0u);
}

TEST(ExceptionObjectTest, AFreezeTakesItsMessageUnexpanded) {
  TExceptEvent event;
  event.exceptType = etFrozen;
  IKEException exception = MakeException(event);
  exception->SetPropStr("FrozenMsg", u"%appname% hangs");
  EXPECT_EQ(exception->GetExceptClass(), u"EFrozen");
  // The placeholder is still there in the message, whereas an ordinary read of a setting such as
  // MailSubj expands it.
  EXPECT_EQ(exception->GetExceptMessage(), u"%appname% hangs");
}

namespace {

struct TCalls {
  int count = 0;
  bool lastComplete = false;
};

void CountCall(bool complete, const String&, const IKEException&, void* data) {
  // The data pointer given at registration comes back here, which lets one function serve several
  // listeners with separate counts.
  auto* calls = static_cast<TCalls*>(data);
  ++calls->count;
  calls->lastComplete = complete;
}

IKEException QuietException() {
  TExceptEvent event;
  event.exceptObject = std::make_exception_ptr(Exception(u"boom"));
  IKEException exception = MakeException(event);
  // Plugins and the thread list are switched off and completion is held back, so the report
  // changes only when a test changes it.
  exception->SetPropStr("Plugins", u"");
  exception->SetPropBool("ListThreads", false);
  exception->SetDontCompleteYet(true);
  return exception;
}

// The largest gap between two mappings of the process's own address space,
// read from the kernel's map without the library.
uint64_t LargestUserGap() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  uint64_t previousEnd = 0, largest = 0;
  while (std::getline(maps, line)) {
    const size_t dash = line.find('-');
    const uint64_t start = std::stoull(line.substr(0, dash), nullptr, 16);
    // The conversion stops at the first character that is not a hexadecimal digit, here the blank
    // after the end address.
    const uint64_t end = std::stoull(line.substr(dash + 1), nullptr, 16);
    // This mapping lies far above the user's address range; counting the hole in front of it would
    // give a gap that no allocation can use.
    if (line.ends_with("[vsyscall]")) break;
    // The space below the first mapping is not counted, since there is no previous end yet.
    if (previousEnd != 0 && start > previousEnd) largest = std::max(largest, start - previousEnd);
    previousEnd = end;
  }
  return largest;
}

// The machine's memory and swap in bytes, from /proc/meminfo.
uint64_t MemoryAndSwap() {
  std::ifstream info("/proc/meminfo");
  // The kernel gives both figures in units of 1024 bytes, hence the factor in the sum.
  uint64_t total = 0;
  for (std::string line; std::getline(info, line);)
    if (line.starts_with("MemTotal:") || line.starts_with("SwapTotal:"))
      total += std::stoull(line.substr(line.find(':') + 1)) * 1024;
  return total;
}

// "12345.67 GB" (any decimal character) in bytes.
double BytesOfSizeText(const String& text) {
  std::string digits;
  for (const char16_t c : text)
    if (c >= u'0' && c <= u'9') digits += char(c);
  // The digits are joined without the decimal character and the two decimals are divided out
  // again: 12345.67 becomes 1234567 and then 12345.67, whatever character the locale uses.
  const double units = std::stod(digits) / 100;
  if (text.ends_with(u" GB")) return units * 1024 * 1024 * 1024;
  return text.ends_with(u" MB") ? units * 1024 * 1024 : units * 1024;
}

}  // namespace

TEST(ExceptionObjectTest, ListenersAreCalledOncePerUpdate) {
  IKEException exception = QuietException();
  exception->GetBugReport(false, -1);  // header and sections exist before anyone listens
  TCalls first, second, third;
  exception->RegisterBugReportCallback(CountCall, &first, false);
  exception->RegisterBugReportCallback(CountCall, &first, true);  // only the flag changes
  // Registering calls a new listener once straight away. Registering the same function and data
  // again neither adds a second entry nor repeats that call.
  EXPECT_EQ(first.count, 1);
  EXPECT_TRUE(exception->CriticalBugReportCallbackExists());
  exception->RegisterBugReportCallback(CountCall, &second, false);
  exception->RegisterBugReportCallback(CountCall, &third, false);
  exception->UnregisterBugReportCallback(CountCall, &second);
  // The calls made on registration are forgotten, so the counts below belong to the update alone.
  first = second = third = {};
  IKEFields header = exception->GetBugReportHeader();
  const uint64_t before = exception->ChangeNumber();
  // Ten changes between BeginUpdate and EndUpdate reach each listener as one call and raise the
  // change number by one. The listener removed from the middle hears nothing, and the one behind
  // it is still called.
  exception->BeginUpdate();
  for (int i = 0; i < 10; ++i) header->SetContent(u"field", u"value " + FmtDecIntW(i));
  exception->EndUpdate();
  EXPECT_EQ(first.count, 1);
  EXPECT_EQ(second.count, 0);
  EXPECT_EQ(third.count, 1);
  EXPECT_EQ(exception->ChangeNumber(), before + 1);
}

namespace {

// Once armed, the next update to begin ends the one left open: another thread's change ends
// just as this thread starts a read, which then ends the last and passes the change on.
class TOverlappedException : public TIKEException {
 public:
  using TIKEException::TIKEException;
  void BeginUpdate() override {
    TIKEException::BeginUpdate();
    // The flag is cleared before EndUpdate runs, so this happens once. The open update has raised
    // the depth to 1 and the read to 2; ending one here brings it back to 1, and the read's own
    // EndUpdate then reaches 0 and notifies the listeners.
    if (std::exchange(endOpenUpdate, false)) EndUpdate();
  }
  bool endOpenUpdate = false;
};

}  // namespace

// A setting's placeholders read the sections while another thread's change to them is pending:
// the read passes the change on to the listeners and returns with the new text.
TEST(ExceptionObjectTest, ASettingReadThatPassesOnAPendingChangeReturns) {
  TExceptEvent event;
  event.exceptObject = std::make_exception_ptr(Exception(u"boom"));
  event.crashedThreadId = CurrentThreadTid();
  // Built directly because MakeException creates the base class, which lacks the overridden
  // BeginUpdate.
  auto exception = std::make_shared<TOverlappedException>(nullptr, event, nullptr);
  exception->SetPropBool("ListThreads", false);
  exception->SetDontCompleteYet(true);
  const IKEFields sections = exception->GetBugReportSections();
  TCalls calls;
  exception->RegisterBugReportCallback(CountCall, &calls, false);
  calls = {};
  exception->SetPropStr("MailSubj", u"crash: %errorDetails%");
  // This update has no matching EndUpdate in the test; the override ends it during the setting
  // read below.
  exception->BeginUpdate();
  sections->SetContent(u"Error Details", u"disk full");
  exception->endOpenUpdate = true;
  // The placeholder errorDetails finds the section named Error Details, so case and the blank do
  // not count.
  EXPECT_EQ(exception->GetPropStr("MailSubj"), u"crash: disk full");
  EXPECT_EQ(calls.count, 1);
}

TEST(ExceptionObjectTest, HeaderLines) {
  IKEException exception = QuietException();
  IKEFields header = exception->GetBugReportHeader();
  EXPECT_EQ(header->GetContent(u"exception class"), u"Exception");
  EXPECT_EQ(header->GetContent(u"exception message"), u"boom.");
  // Completion is held back, so the checksum line still shows its placeholder text.
  EXPECT_EQ(header->GetContent(u"callstack crc"), kSoonText);
  EXPECT_EQ(header->GetContent(u"kovExcept version"), u"4.0.21");
  EXPECT_EQ(header->GetContent(u"process id"), FmtHexCardW(uint32_t(getpid())));
  // Only a program started with parameters shows its command line.
  EXPECT_EQ(header->FindItem(u"command line") >= 0, ::testing::internal::GetArgvs().size() > 1);
  const String date = header->GetContent(u"date/time");
  EXPECT_EQ(date.size(), String(u"2016-05-04, 09:07:03, ").size() + date.substr(22).size());
  EXPECT_TRUE(date.ends_with(u"ms"));
  // The insertion point of a prepared header lies in front of the checksum line, so fields added
  // later do not end up behind it.
  header->SetContent(u"added", u"x");  // lands before the checksums
  EXPECT_EQ(header->FindItem(u"added") + 1, header->FindItem(u"callstack crc"))
      << WideStrToUtf8(header->GetItem(header->FindItem(u"added") + 1));
  const int64_t number = std::stoll(WideStrToUtf8(header->GetContent(u"exception number")));
  // The second exception is created after the first header was read, and its number is one higher.
  EXPECT_EQ(QuietException()->GetBugReportHeader()->GetContent(u"exception number"), FmtDecInt64W(number + 1));
}

// The largest block one new allocation could take: no more than the address space's largest
// gap, nor (under the kernel's usual overcommit rule) than its memory and swap together; a
// block of that size (less a little) can be had.
TEST(ExceptionObjectTest, LargestFreeBlockIsWhatOneNewAllocationCouldTake) {
  IKEException exception = QuietException();
  const String shown = exception->GetBugReportHeader()->GetContent(u"largest free block");
  ASSERT_TRUE(shown.ends_with(u" GB") || shown.ends_with(u" MB")) << WideStrToUtf8(shown);
  const double bytes = BytesOfSizeText(shown);
  // The map is read after the report took its figure and the shown size is rounded, so one percent
  // of difference is allowed.
  EXPECT_LE(bytes, double(LargestUserGap()) * 1.01) << WideStrToUtf8(shown);
  int mode = 0;
  std::ifstream("/proc/sys/vm/overcommit_memory") >> mode;
  // Mode 0 is the kernel's heuristic overcommit, which refuses a single request larger than memory
  // and swap together. The other modes follow different rules, so this bound is checked here
  // alone.
  if (mode == 0) {
    EXPECT_LE(bytes, double(MemoryAndSwap()) * 1.01) << WideStrToUtf8(shown);
  }
  const size_t taken = size_t(bytes * 0.98);
  // A private writable mapping is subject to the overcommit rule, yet its pages take no memory
  // until they are touched, so even a very large block costs little here.
  void* block = mmap(nullptr, taken, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  EXPECT_NE(block, MAP_FAILED) << WideStrToUtf8(shown);
  if (block != MAP_FAILED) munmap(block, taken);
}

TEST(ExceptionObjectTest, NoMessageLineWhenTheMessageIsTheClass) {
  TExceptEvent event;
  // A thrown int carries no message of its own, so the message falls back to the class name and a
  // separate line would merely repeat it.
  event.exceptObject = std::make_exception_ptr(42);
  IKEException exception = MakeException(event);
  IKEFields header = exception->GetBugReportHeader();
  EXPECT_EQ(header->GetContent(u"exception class"), u"int");
  EXPECT_EQ(header->FindItem(u"exception message"), -1);
}

TEST(ExceptionObjectTest, ACompletedReportFromASyntheticContext) {
  TShortStack stack;
  TExceptEvent event;
  event.exceptObject = std::make_exception_ptr(Exception(u"boom"));
  event.context = Context32();
  event.exceptAddr = 0x401000;
  // The memory behind the event holds the one stack page and nothing else, so the dump comes from
  // known bytes rather than from this process.
  event.memory = TargetMemory(stack.space);
  IKEException exception = MakeException(event);
  exception->SetPropStr("Plugins", u"");
  exception->SetPropBool("ListThreads", false);
  // Completion is not held back here, so the plain call returns the finished report.
  const String report = exception->GetBugReport();
  EXPECT_TRUE(exception->IsComplete());
  const std::vector<String> lines = Lines(report);
  auto at = [&](const String& line) { return std::find(lines.begin(), lines.end(), line); };
  ASSERT_NE(at(u"cpu registers:"), lines.end());
  EXPECT_EQ(*(at(u"cpu registers:") + 1), u"eax = 00000012");
  ASSERT_NE(at(u"stack dump:"), lines.end());
  EXPECT_EQ((at(u"stack dump:") + 1)->substr(0, 8), u"0012ffec");
  const String crc = exception->GetBugReportHeader()->GetContent(u"callstack crc");
  // Three checksums of nine characters with two separating characters between them make 31, which
  // puts the second at offset 11 and the third at 22.
  ASSERT_EQ(crc.size(), 3 * 9 + 2 * 2u);
  EXPECT_EQ(crc.substr(11, 9), crc.substr(22, 9));  // no later trace has line numbers
  EXPECT_EQ(exception->GetBugReport(), report);     // cached until it changes
}

TEST(ExceptionObjectTest, WithoutListThreadsOnlyTheEventsThreadIsTraced) {
  // The main thread has to be known by its id, because its entry is expected after the worker's
  // own ones.
  SetMainThreadTid(uint32_t(getpid()));
  std::vector<String> names;
  uint32_t worker = 0;
  std::array<uint32_t, 4> tids{};
  // The event is raised on a worker so that the event's thread and the main thread differ. The
  // thread is joined at once, so names, worker and tids are complete before they are compared.
  std::thread([&] {
    worker = CurrentThreadTid();
    TExceptEvent event;
    event.exceptObject = std::make_exception_ptr(Exception(u"outer"));
    // The two inner exceptions become levels 1 and 2, listed between the worker's own trace and
    // the main thread.
    event.inner = {{std::make_exception_ptr(Exception(u"first")), 0x401000, {}, {}},
                   {std::make_exception_ptr(Exception(u"second")), 0x402000, {}, {}}};
    IKEException exception = MakeException(event);
    exception->SetPropBool("ListThreads", false);
    exception->SetPropStr("Plugins", u"");
    // The prepared list, before completion drops what it does not trace.
    exception->SetDontCompleteYet(true);
    IKEFields sections = exception->GetBugReportSections();
    for (int32_t i = 0; i < sections->GetItemCount(); ++i) names.push_back(sections->GetItem(i));
    exception->GetBugReport();
    for (int32_t i = 0; i < 4; ++i) tids[size_t(i)] = exception->GetThreadId(i);
  }).join();
  const String self = u"thread " + FmtHexCardW(worker);
  ASSERT_GE(names.size(), 4u);
  EXPECT_EQ(names[0], self + u":");
  EXPECT_EQ(names[1], self + u", inner exception level 1:");
  EXPECT_EQ(names[2], self + u", inner exception level 2:");
  EXPECT_EQ(names[3], u"thread " + FmtHexCardW(uint32_t(getpid())) + u":");
  // The worker's trace and its two inner levels all carry the worker's id. Index 3 gives 0: the
  // main thread was in the prepared list but was not traced.
  EXPECT_EQ(tids, (std::array<uint32_t, 4>{worker, worker, worker, 0}));
}

TEST(ExceptionObjectTest, ADescribedProcessIsTracedWithItsOwnServices) {
  TTargetProcess process;
  process.Commit(0x12F000, 0x1000, PAGE_READWRITE, 0x12F000);
  // Replaces the report services for the whole process; the empty set further down puts the
  // defaults back, so the report has to be built in between.
  UseTargetReportServices(process);
  TExceptEvent event;
  event.exceptObject = std::make_exception_ptr(Exception(u"boom"));
  event.context = Context32();
  event.exceptAddr = 0x401000;
  event.memory = TargetMemory(process);
  IKEException exception = MakeException(event);
  exception->SetPropStr("Plugins", u"");
  exception->SetPropBool("ListThreads", false);
  exception->GetBugReport();
  SetReportServices({});
  IKEFields sections = exception->GetBugReportSections();
  const String stackText = sections->GetContent(sections->GetItem(0));
  // The placeholder text has gone from the first section, so its trace was finished even though
  // the described process holds nothing but an empty stack page.
  EXPECT_EQ(stackText.find(kSoonText), String::npos);
  EXPECT_TRUE(exception->IsComplete());
  // No function was found on the stack, so there is nothing to disassemble.
  EXPECT_EQ(sections->FindItem(u"disassembling"), -1);
}
