/*
 * Detects a frozen message loop by posting a probe to a window of the watched thread and waiting
 * for the answer in the watchdog thread's own queue. WatchdogLoop counts unanswered probes and
 * calls ReportFreeze after enough of them in a row, while one answer clears the count. Other
 * threads steer it through atomics: gStop and gPauseCount double as futex words so that its sleeps
 * can be cut short. A non-null gWindow is what marks the watchdog as running.
 */
#include "crashreport/catching/kovWatchdog.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <mutex>
#include <thread>

#include "crashreport/core/kovExceptCore.h"
#include "crashreport/catching/kovHandling.h"
#include "crashreport/core/kovLibraryWork.h"
#include "crashreport/foundation/kovToolsMsgWindows.h"
#include "platform/win/MessageLoop.h"

namespace {

// Goes with the division by 10 that sets gInterval: ten misses at a tenth of the timeout add up to
// the whole timeout, as 10 x 6000 ms = 60000 ms.
constexpr int kMissesToReport = 10;

std::atomic<HWND> gWindow{nullptr};
std::atomic<UINT> gMessage{0};
std::atomic<int> gStop{0};         // futex word: 1 once the watchdog is to end
std::atomic<int> gPauseCount{-1};  // futex word: -1 when not paused
std::atomic<int> gMisses{0};
std::atomic<uint32_t> gTimeoutMs{60000};
std::atomic<uint32_t> gInterval{6000};
std::atomic<uint32_t> gTid{0};
std::atomic<bool> gEnded{false};
std::thread gThread;
std::mutex gReporterLock;
std::function<void()> gReporter;
// One watchdog per process probes at a time.
std::mutex gOnePerProcess;

// The futex calls are plain system calls, so pausing works in signal handlers.
void FutexWait(std::atomic<int>& word, int expected, uint32_t timeoutMs) {
  // 1500 ms becomes 1 s and 500000000 ns; UINT32_MAX waits without limit. The kernel returns at
  // once if the word no longer holds the expected value, so a change made just before the call is
  // not slept through.
  timespec timeout{time_t(timeoutMs / 1000), long(timeoutMs % 1000) * 1000000L};
  syscall(SYS_futex, reinterpret_cast<int*>(&word), FUTEX_WAIT_PRIVATE, expected,
          timeoutMs == UINT32_MAX ? nullptr : &timeout, nullptr, 0);
}

void FutexWake(std::atomic<int>& word) {
  syscall(SYS_futex, reinterpret_cast<int*>(&word), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

void ReportFreeze() {
  std::function<void()> reporter;
  {
    // Copied under the lock and called outside it, so a long-running reporter does not block
    // SetFreezeReporter, nor deadlock by calling it.
    std::lock_guard lock(gReporterLock);
    reporter = gReporter;
  }
  if (reporter) {
    reporter();
    return;
  }
  THandleArgs args;
  args.exceptType = etFrozen;
  args.source = esAntiFreezeCheck;
  HandleException(std::move(args));
}

void WaitWhilePaused() {
  // The count is read again at least every 100 ms, since a change of gStop does not wake a wait on
  // this word.
  for (int count = gPauseCount; count >= 0 && !gStop; count = gPauseCount) FutexWait(gPauseCount, count, 100);
}

bool AnswerArrived() {
  bool answered = false;
  MSG msg;
  // Empties the whole queue, so a late answer to an earlier probe also counts as a sign of life
  // and none is left over for the next round.
  while (PeekMessage(msg, nullptr, 0, 0, PM_REMOVE))
    if (msg.message == WM_NULL && msg.wParam == kWatchdogAnswer && msg.lParam == kWatchdogAnswer) answered = true;
  return answered;
}

void WatchdogLoop() {
  std::lock_guard onePerProcess(gOnePerProcess);
  MSG msg;
  PeekMessage(msg, nullptr, 0, 0, PM_NOREMOVE);  // the answers need a queue
  gInterval = gTimeoutMs / 10;
  while (!gStop) {
    WaitWhilePaused();
    if (gStop) break;
    PostMessage(gWindow, gMessage, 0, 0);
    // Sleeps for one interval but wakes early when StopWatchdog sets the word.
    FutexWait(gStop, 0, gInterval);
    if (AnswerArrived()) {
      gMisses = 0;
      gInterval = gTimeoutMs / 10;
    } else if (++gMisses >= kMissesToReport && !gStop && gPauseCount < 0) {
      ReportFreeze();
      gMisses = 0;
      // Repeated reports of one freeze thin out: after 6000 ms the interval is 9000 ms, so the
      // next report needs 90 s of silence. The first answer brings back the tenth of the timeout.
      gInterval = gInterval + gInterval / 2;
    }
  }
}

// A zero wParam is the watchdog's own probe, answered to its thread's queue. Otherwise wParam
// carries the window given to TellWatchdogOfWindow, and the answer goes there.
void WatchdogMessageHandler(HWND, UINT, WPARAM wParam, LPARAM, LRESULT& result) {
  if (wParam == 0) PostThreadMessage(gTid, WM_NULL, kWatchdogAnswer, kWatchdogAnswer);
  else PostMessage(reinterpret_cast<HWND>(wParam), WM_NULL, kWatchdogAnswer, kWatchdogAnswer);
  result = kWatchdogAnswer;
}

}  // namespace

void StartWatchdog(uint32_t freezeTimeoutMs) {
  if (gWindow) return;
  const HWND window = GetThreadMsgWindow(0);
  if (!window) return;
  const UINT message = AddThreadMsgHandler(WatchdogMessageHandler, 0, 0);
  if (!message) return;
  // The floor of 10 keeps the interval, a tenth of it, from becoming 0.
  gTimeoutMs = freezeTimeoutMs < 10 ? 10 : freezeTimeoutMs;
  gMessage = message;
  gWindow = window;
  gStop = 0;
  gPauseCount = -1;
  gMisses = 0;
  gEnded = false;
  std::atomic<bool> named{false};
  gThread = std::thread([&named] {
    gTid = CurrentThreadTid();
    MarkLibraryThread();
    RecordThreadName(gTid, u"kovExcept - AntiFreezeThread");
    named = true;
    WatchdogLoop();
    gEnded = true;
  });
  while (!named) std::this_thread::yield();
}

void StopWatchdog() {
  if (!gWindow) return;
  // The word is set before the wake, so the woken loop sees the stop. Clearing the pause then
  // frees a loop held in WaitWhilePaused.
  gStop = 1;
  FutexWake(gStop);
  gPauseCount = -1;
  FutexWake(gPauseCount);
  RemoveThreadMsgHandler(WatchdogMessageHandler, gMessage, 0);
  // A thread has no timed join, so gEnded is polled for up to 500 ms.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  while (!gEnded && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // A watchdog stuck in a report is left to the process's end.
  if (gEnded) gThread.join();
  else gThread.detach();
  UpdateThreadRecord(gTid, {});
  gTid = 0;
  gWindow = nullptr;
  gMessage = 0;
}

bool WatchdogRunning() { return gWindow != nullptr; }

bool TellWatchdogOfWindow(HWND window) {
  const HWND watchdog = gWindow;
  return watchdog && window && PostMessage(watchdog, gMessage, reinterpret_cast<WPARAM>(window), 0);
}

void HoldFreezeCheck(bool pause) {
  const uint32_t tid = gTid;
  // Does nothing when no watchdog runs or when the watchdog thread itself calls.
  if (!tid || uint32_t(syscall(SYS_gettid)) == tid) return;
  gMisses = 0;
  if (pause) {
    ++gPauseCount;
    return;
  }
  // Pauses nest: two calls take the count from -1 to 1, the first release leaves 0, still paused,
  // and the second reaches -1 and wakes the loop.
  if (--gPauseCount < 0) FutexWake(gPauseCount);
  gMisses = 0;
}

void ResetWatchdogMisses() { gMisses = 0; }

uint32_t WatchdogProbeInterval() { return gInterval; }

void SetFreezeReporter(std::function<void()> reporter) {
  std::lock_guard lock(gReporterLock);
  gReporter = std::move(reporter);
}
