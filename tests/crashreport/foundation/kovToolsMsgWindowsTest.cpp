/*
 * Exercises a hidden window per thread that hands messages to registered handlers. The handlers
 * log their calls in one shared list and change the message result, so both the log and the
 * returned number reveal the order. The window appears on first use and goes with its last
 * handler, so each test clears the log and removes what it registered.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "crashreport/foundation/kovToolsMsgWindows.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Threads.h"
#include "platform/win/Window.h"

namespace {

std::vector<std::string> gCalls;

// Adding 1 and multiplying by 10 give different results depending on order: starting from 0, First
// then Second gives 10, Second then First gives 1.
void First(HWND, UINT, WPARAM, LPARAM, LRESULT& result) {
  gCalls.push_back("first");
  result += 1;
}
void Second(HWND, UINT, WPARAM, LPARAM, LRESULT& result) {
  gCalls.push_back("second");
  result *= 10;
}
// The object is a plain pointer to a string, which must live until this handler is removed.
void Method(void* object, HWND, UINT, WPARAM, LPARAM, LRESULT&) {
  gCalls.push_back(*static_cast<std::string*>(object));
}
// Removes itself while the window dispatches to a copy of its handlers.
void SelfRemoving(HWND, UINT message, WPARAM, LPARAM, LRESULT&) {
  gCalls.push_back("self");
  RemoveThreadMsgHandler(&SelfRemoving, message);
}

class KovMsgWindows : public ::testing::Test {
 protected:
  void SetUp() override { gCalls.clear(); }
};

// The thread's window is a real window of its own class, reached by sent, posted and
// registered messages.
TEST_F(KovMsgWindows, NumbersDuplicatesAndMessagesThroughThePlatform) {
  // Message 0 asks for a free number, counted up from 1024, so even First gets a new one the
  // second time.
  EXPECT_EQ(AddThreadMsgHandler(&First, 0), 1024u);
  EXPECT_EQ(AddThreadMsgHandler(&Second, 0), 1025u);
  EXPECT_EQ(AddThreadMsgHandler(&First, 0), 1026u);
  EXPECT_EQ(AddThreadMsgHandler(&Second, 0x500), 0x500u);
  EXPECT_EQ(AddThreadMsgHandler(&Second, 0x500), 0u);  // the same entry again
  EXPECT_EQ(AddThreadMsgHandler(&First, 0x500), 0x500u);
  const HWND window = GetThreadMsgWindow();
  ASSERT_TRUE(IsWindow(window));
  EXPECT_EQ(GetWindowThreadProcessId(window, nullptr), GetCurrentThreadId());
  EXPECT_TRUE(GetClassName(window).starts_with(u"kovToolsMsgHandlerWindow"));
  EXPECT_EQ(SendMessage(window, 0x500, 0, 0), 1) << "in order of registration";
  gCalls.clear();
  ASSERT_TRUE(PostMessage(window, 1025, 0, 0));
  // A posted message only waits in the queue, so it has to be fetched and dispatched before the
  // log can be checked.
  for (MSG msg; PeekMessage(msg, nullptr, 0, 0, PM_REMOVE);) DispatchMessage(msg);
  EXPECT_EQ(gCalls, std::vector<std::string>{"second"});

  // Windows gives registered messages numbers from 0xC000 up, well away from those handed out
  // above.
  const UINT registered = RegisterWindowMessage(u"kovMsgWindowsTest");
  EXPECT_EQ(AddThreadMsgHandler(&First, registered), registered);
  EXPECT_EQ(SendMessage(window, registered, 0, 0), 1);
  // Without a message number the handler goes from all its messages; Second still holds the window
  // open.
  RemoveThreadMsgHandler(&First);
  EXPECT_TRUE(IsWindow(window));
  RemoveThreadMsgHandler(&Second);
  EXPECT_FALSE(IsWindow(window)) << "gone with its last handler";
}

TEST_F(KovMsgWindows, DispatchOrderAndFilteredMessages) {
  std::string name = "method";
  ASSERT_EQ(AddThreadMsgHandler(&First, 0x11), 0x11u);
  ASSERT_EQ(AddThreadMsgHandlerEx(nullptr, 0x11, 0, &Method, &name), 0x11u);
  ASSERT_EQ(AddThreadMsgHandler(&Second, 0x11), 0x11u);
  ASSERT_EQ(AddThreadMsgHandler(&First, 0x20), 0x20u);
  const HWND window = GetThreadMsgWindow();
  EXPECT_EQ(SendMessage(window, 0x11, 0, 0), 10);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"first", "method", "second"}));
  gCalls.clear();
  // Registering for 0x20 succeeds, yet the window does not pass it on, so the result stays 0.
  EXPECT_EQ(SendMessage(window, 0x20, 0, 0), 0);  // not a dispatched message
  EXPECT_TRUE(gCalls.empty());
  // Has to happen before name goes out of scope, since the entry points to it.
  RemoveThreadMsgHandlerEx(nullptr, 0, 0, &Method, &name);
  RemoveThreadMsgHandler(&First);
  RemoveThreadMsgHandler(&Second);
}

// Removing the last handler of another thread's window asks that window to close; the
// close arrives in its thread's message loop.
TEST_F(KovMsgWindows, WindowsComeAndGo) {
  const UINT message = AddThreadMsgHandler(&SelfRemoving, 0);
  const HWND window = GetThreadMsgWindow();
  SendMessage(window, message, 0, 0);
  // The handler removed the only entry during its own call, so the window is gone once SendMessage
  // returns.
  EXPECT_EQ(gCalls, std::vector<std::string>{"self"});
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(IsWindow(GetThreadMsgWindow())) << "a new window on first use";

  std::promise<std::pair<DWORD, HWND>> ready;
  std::thread other([&ready] {
    const HWND own = GetThreadMsgWindow();
    AddThreadMsgHandler(&First, 0x600);
    // Published only after the handler is registered, so the first thread can remove it at once.
    ready.set_value({GetCurrentThreadId(), own});
    // The window is tested before each wait; once it is gone, GetMessage could block for ever.
    MSG msg;
    while (IsWindow(own) && GetMessage(msg, nullptr, 0, 0)) DispatchMessage(msg);
  });
  const auto [otherThread, otherWindow] = ready.get_future().get();
  EXPECT_NE(otherThread, GetCurrentThreadId());
  EXPECT_EQ(GetThreadMsgWindow(otherThread), otherWindow);
  EXPECT_EQ(GetThreadMsgWindow(otherThread + 1000), nullptr);  // never created elsewhere
  // Windows lets only the owning thread destroy a window, so join returns once that thread has
  // handled the close.
  RemoveThreadMsgHandler(&First, 0, otherThread);
  other.join();
  EXPECT_FALSE(IsWindow(otherWindow));
  EXPECT_EQ(GetThreadMsgWindow(otherThread), nullptr);
}

}  // namespace
