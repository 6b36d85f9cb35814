/*
 * Checks each thread's message queue: sends between threads, posted messages, filters, quitting,
 * nested loops and the hook run before a retrieval. A send from another thread waits until the
 * window's own thread serves it, so most such tests send from a std::thread and pump on the test's
 * thread. The tests share that thread's queue, and what one leaves there can meet the next.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/win/HiddenWindow.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Threads.h"
#include "platform/win/Window.h"

namespace {

constexpr UINT kEvent = WM_USER + 1;  // the engine binding's first event message
constexpr UINT kBounce = WM_USER + 2;

// The high word of GetQueueStatus holds the kinds of message waiting now. Polling it does not
// serve the send, so the sender is still blocked when this returns.
void WaitForQueuedSend() {
  while (!(HIWORD(GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE)) Sleep(1);
}

// A worker thread with a window and a message loop of its own.
class WorkerWindow {
 public:
  explicit WorkerWindow(TWndMethod method) {
    std::atomic<bool> ready = false;
    // The method is captured by copy because the window goes on using it after the constructor has
    // returned.
    thread_ = std::thread([&, method] {
      window_ = AllocateHWnd(method);
      threadId_ = GetCurrentThreadId();
      // Set last, once the handle and the thread id are written: the constructor waits for it, so
      // other threads read both only after that. The flag is a local of the constructor and is not
      // touched again here.
      ready = true;
      MSG msg;
      while (GetMessage(msg, nullptr, 0, 0)) DispatchMessage(msg);
      // The window is freed on the thread that made it, after its loop has ended.
      DeallocateHWnd(window_);
    });
    while (!ready) Sleep(1);
  }
  ~WorkerWindow() {
    // WM_QUIT makes the worker's GetMessage return false, which ends its loop and lets the join
    // finish.
    PostThreadMessage(threadId_, WM_QUIT, 0, 0);
    thread_.join();
  }
  HWND Window() const { return window_; }

 private:
  std::thread thread_;
  HWND window_ = nullptr;
  DWORD threadId_ = 0;
};

TEST(CrossThreadSend, ThousandSendsServedInOrderDuringNestedLoop) {
  const DWORD interfaceThread = GetCurrentThreadId();
  std::vector<WPARAM> handled;
  bool allOnInterfaceThread = true;
  HWND window = AllocateHWnd([&](TMessage& msg) {
    if (msg.Msg != kEvent) return;
    allOnInterfaceThread = allOnInterfaceThread && GetCurrentThreadId() == interfaceThread;
    handled.push_back(msg.WParam);
    // The answer depends on the number sent, so an answer meant for another send shows up as
    // wrong, and so does the 0 of an unserved one: send 0 must return 1.
    msg.Result = static_cast<LRESULT>(msg.WParam) + 1;
  });
  std::atomic<bool> workerDone = false;
  std::atomic<int> wrongAnswers = 0;
  std::thread worker([&] {
    for (WPARAM i = 0; i < 1000; ++i)
      if (SendMessage(window, kEvent, i, 0) != static_cast<LRESULT>(i) + 1) ++wrongAnswers;
    // Set before the post below, so that the loop finds it true when that message wakes it.
    workerDone = true;
    PostMessage(window, WM_NULL, 0, 0);  // lets the loop look at the flag
  });
  EXPECT_TRUE(RunNestedLoop([&] { return workerDone.load(); }));
  worker.join();
  EXPECT_EQ(wrongAnswers, 0);
  EXPECT_TRUE(allOnInterfaceThread);
  ASSERT_EQ(handled.size(), 1000u);
  for (size_t i = 0; i < handled.size(); ++i) ASSERT_EQ(handled[i], i);
  DeallocateHWnd(window);
}

TEST(CrossThreadSend, SendToWindowDestroyedMeanwhileReturnsZero) {
  bool procedureSawIt = false;
  HWND window = AllocateHWnd([&](TMessage& msg) {
    if (msg.Msg == kEvent) procedureSawIt = true;
  });
  // Starts at -1 so that the 0 expected below can only come from SendMessage.
  LRESULT answer = -1;
  std::thread sender([&] { answer = SendMessage(window, kEvent, 0, 0); });
  WaitForQueuedSend();
  // The send is queued but not served at this point. Destroying the window has to release the
  // sender, or the join below would wait for ever.
  DeallocateHWnd(window);
  sender.join();
  EXPECT_EQ(answer, 0);
  EXPECT_FALSE(procedureSawIt);
  EXPECT_EQ(SendMessage(window, kEvent, 0, 0), 0);
}

TEST(CrossThreadSend, InterfaceServesSendsWhileWaitingInItsOwnSend) {
  HWND interfaceWindow = AllocateHWnd([](TMessage& msg) {
    if (msg.Msg == kBounce) msg.Result = 7;
  });
  WorkerWindow worker([interfaceWindow](TMessage& msg) {
    if (msg.Msg == kEvent) msg.Result = SendMessage(interfaceWindow, kBounce, 0, 0) * 10;
  });
  // This thread waits for the worker, whose handler sends kBounce back to this thread. The waiting
  // SendMessage must serve it, or both would block: 7 comes back, and 7 * 10 = 70 is the answer.
  EXPECT_EQ(SendMessage(worker.Window(), kEvent, 0, 0), 70);
  DeallocateHWnd(interfaceWindow);
}

TEST(CrossThreadSend, TimeoutWithdrawsTheCall) {
  bool procedureSawIt = false;
  HWND window = AllocateHWnd([&](TMessage& msg) {
    if (msg.Msg == kEvent) procedureSawIt = true;
  });
  LRESULT sent = 1;
  DWORD error = 0;
  std::thread sender([&] {
    LRESULT result = 0;
    sent = SendMessageTimeout(window, kEvent, 0, 0, SMTO_NORMAL, 20, &result);
    error = GetLastError();
  });
  sender.join();  // the interface thread does not pump meanwhile
  // Pumping after the timeout shows that the call was withdrawn: one still queued would run the
  // procedure now.
  ProcessMessages();
  EXPECT_EQ(sent, 0);
  EXPECT_EQ(error, ERROR_TIMEOUT);
  EXPECT_FALSE(procedureSawIt);
  DeallocateHWnd(window);
}

TEST(CrossThreadSend, ExceptionInAHandlerGoesToTheLoopHandler) {
  HWND window = AllocateHWnd([](TMessage& msg) {
    if (msg.Msg == kEvent) throw std::runtime_error("handler failed");
  });
  std::vector<std::string> reported;
  SetLoopExceptionHandler([&](std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      reported.push_back(e.what());
    }
  });
  std::atomic<bool> done = false;
  LRESULT answer = -1;
  std::thread sender([&] {
    // The exception is reported on the thread that runs the handler, while the sender only gets 0.
    // The later post takes the same handler through the other way of delivery, hence two reports.
    answer = SendMessage(window, kEvent, 0, 0);
    done = true;
    PostMessage(window, kEvent, 0, 0);
  });
  RunNestedLoop([&] { return done && reported.size() == 2; });
  sender.join();
  // The handler refers to the local list of reports, so it must be removed before the test
  // returns.
  SetLoopExceptionHandler(nullptr);
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(reported, (std::vector<std::string>{"handler failed", "handler failed"}));
  DeallocateHWnd(window);
}

TEST(MessageQueue, PostedMessagesComeInOrderAndQuitComesLast) {
  std::vector<WPARAM> seen;
  HWND window = AllocateHWnd([&](TMessage& msg) {
    if (msg.Msg == kEvent) seen.push_back(msg.WParam);
  });
  // Quit is asked for first but is handed out only when no posted message is left, so the loop
  // below still sees 1, 2 and 3.
  PostQuitMessage(3);
  for (WPARAM i = 1; i <= 3; ++i) PostMessage(window, kEvent, i, 0);
  MSG msg;
  EXPECT_TRUE(PeekMessage(msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.wParam, 1u);
  while (GetMessage(msg, nullptr, 0, 0)) DispatchMessage(msg);
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_EQ(seen, (std::vector<WPARAM>{1, 2, 3}));
  DeallocateHWnd(window);
}

TEST(MessageQueue, FiltersTakeOnlyMatchingMessages) {
  HWND first = AllocateHWnd(nullptr);
  HWND second = AllocateHWnd(nullptr);
  PostMessage(first, kEvent, 1, 0);
  PostMessage(second, kBounce, 2, 0);
  MSG msg;
  // The range starts above both kEvent and kBounce, so nothing matches and both messages stay
  // queued.
  EXPECT_FALSE(PeekMessage(msg, nullptr, WM_USER + 5, WM_USER + 9, PM_REMOVE));
  // Filtering by window takes the second message although the first was posted earlier.
  ASSERT_TRUE(PeekMessage(msg, second, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 2u);
  ASSERT_TRUE(GetMessage(msg, nullptr, kEvent, kEvent));
  EXPECT_EQ(msg.hwnd, first);
  // Other tests' thread wake-ups may wait in the queue; these windows have nothing left.
  EXPECT_FALSE(PeekMessage(msg, first, 0, 0, PM_NOREMOVE));
  EXPECT_FALSE(PeekMessage(msg, second, 0, 0, PM_NOREMOVE));
  DeallocateHWnd(first);
  DeallocateHWnd(second);
}

TEST(MessageQueue, NestedLoopHandsQuitToTheOuterLoop) {
  PostQuitMessage(5);
  // The condition never holds, so only the quit can end this loop, and false reports that. The
  // quit and its code 5 must still be there for the GetMessage below.
  EXPECT_FALSE(RunNestedLoop([] { return false; }));
  MSG msg;
  EXPECT_FALSE(GetMessage(msg, nullptr, 0, 0));
  EXPECT_EQ(msg.wParam, 5u);
}

TEST(MessageQueue, PostingToAThreadWithoutQueueFails) {
  DWORD threadId = 0;
  // The thread uses no message function and has ended by the time of the post, so its id leads to
  // no queue.
  std::thread([&] { threadId = GetCurrentThreadId(); }).join();
  EXPECT_FALSE(PostThreadMessage(threadId, kEvent, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
}

TEST(MessageQueue, QtRunLoopDispatchesPostedMessages) {
  bool seen = false;
  HWND window = AllocateHWnd([&](TMessage& msg) {
    if (msg.Msg == kEvent) seen = true;
  });
  PostMessage(window, kEvent, 0, 0);
  // Only Qt's event loop runs here; the test does not call GetMessage or DispatchMessage itself.
  QCoreApplication::processEvents();
  EXPECT_TRUE(seen);
  DeallocateHWnd(window);
}

}  // namespace

namespace {

std::atomic<int> gRetrievals{0};
std::atomic<bool> gHoldRetrieval{false};

// Runs on whichever thread is retrieving, so the counter and the flag are atomic. While the flag
// is set, the retrieval cannot go on.
void CountAndHold() {
  ++gRetrievals;
  while (gHoldRetrieval) Sleep(1);
}

}  // namespace

TEST(PreRetrieveHook, RunsFirstInEveryRetrievalAndCanHoldTheThread) {
  SetPreRetrieveHook(CountAndHold);
  MSG msg;
  PeekMessage(msg, nullptr, 0, 0, PM_REMOVE);
  // Gives GetMessage something to return; with an empty queue it would block.
  PostThreadMessage(GetCurrentThreadId(), WM_USER + 7, 0, 0);
  EXPECT_TRUE(GetMessage(msg, nullptr, 0, 0));
  EXPECT_EQ(gRetrievals, 2);

  gHoldRetrieval = true;
  std::atomic<bool> retrieved{false};
  std::thread worker([&] {
    MSG workerMsg;
    PeekMessage(workerMsg, nullptr, 0, 0, PM_REMOVE);
    retrieved = true;
  });
  Sleep(50);
  EXPECT_FALSE(retrieved);
  // Must come before the join, since the worker stays in the hook until the flag is cleared.
  gHoldRetrieval = false;
  worker.join();
  EXPECT_TRUE(retrieved);
  SetPreRetrieveHook(nullptr);
  PeekMessage(msg, nullptr, 0, 0, PM_REMOVE);
  // Two retrievals on this thread and one on the worker make 3; the last PeekMessage comes after
  // the hook is removed and adds nothing.
  EXPECT_EQ(gRetrievals, 3);
}
