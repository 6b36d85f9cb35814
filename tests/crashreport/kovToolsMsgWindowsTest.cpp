/*
 * Checks how message handlers are registered, dispatched and removed, and how the window behind
 * them lives and dies with them. A recording backend stands in for the real windows, handing out
 * numbers and noting what is destroyed, closed or let through the filter. The handlers log their
 * calls in a shared list and alter the result, so a test can see both who ran and in what order.
 * The fixture installs the backend and clears that list before each test.
 */
#include <gtest/gtest.h>

#include <thread>

#include "crashreport/kovToolsMsgWindows.h"

namespace {

std::vector<std::string> gCalls;

void First(TMsgWindow, uint32_t, uintptr_t, intptr_t, TMsgResult& result) {
  gCalls.push_back("first");
  // Adding here and multiplying in Second makes the order visible: 1 becomes 20 with First ahead,
  // but 11 the other way round.
  result += 1;
}
void Second(TMsgWindow, uint32_t, uintptr_t, intptr_t, TMsgResult& result) {
  gCalls.push_back("second");
  result *= 10;
}
void Method(void* object, TMsgWindow, uint32_t, uintptr_t, intptr_t, TMsgResult&) {
  gCalls.push_back(*static_cast<std::string*>(object));
}
// Removes itself while the window dispatches to a copy of its handlers.
void SelfRemoving(TMsgWindow, uint32_t message, uintptr_t, intptr_t, TMsgResult&) {
  gCalls.push_back("self");
  RemoveThreadMsgHandler(&SelfRemoving, message);
}

struct TRecordingBackend : IMsgWindowBackend {
  // Gives 501, 502 and so on, so a window is never 0 and a renewed one differs from its
  // predecessor.
  TMsgWindow CreateMsgWindow() override { return ++created + 500; }
  void DestroyMsgWindow(TMsgWindow window) override { destroyed.push_back(window); }
  void PostClose(TMsgWindow window) override { closed.push_back(window); }
  void AllowMessageThroughFilter(TMsgWindow, uint32_t message) override {
    allowed.push_back(message);
  }
  TMsgWindow created = 0;
  std::vector<TMsgWindow> destroyed, closed;
  std::vector<uint32_t> allowed;
};

class KovMsgWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMsgWindowBackend(&backend);
    gCalls.clear();
  }
  void TearDown() override { SetMsgWindowBackend(nullptr); }
  TRecordingBackend backend;
};

TEST_F(KovMsgWindows, NumbersAndDuplicates) {
  EXPECT_EQ(AddThreadMsgHandler(&First, 0), 1024u);
  EXPECT_EQ(AddThreadMsgHandler(&Second, 0), 1025u);
  // Message 0 asks for a fresh number each time, so the same handler registered again is no
  // duplicate.
  EXPECT_EQ(AddThreadMsgHandler(&First, 0), 1026u);
  EXPECT_EQ(AddThreadMsgHandler(&Second, 0x500), 0x500u);
  EXPECT_EQ(AddThreadMsgHandler(&Second, 0x500), 0u);  // the same entry again
  // Five calls leave four entries, as the refused duplicate does not reach the filter.
  EXPECT_EQ(backend.allowed, (std::vector<uint32_t>{1024, 1025, 1026, 0x500}));
  const TMsgWindow window = GetThreadMsgWindow();
  EXPECT_EQ(ThreadMsgWindowProc(window, 1025, 0, 0, 4), 40);
  RemoveThreadMsgHandler(&First);
  RemoveThreadMsgHandler(&Second);
  // Removal without a message drops all of a handler's entries, and the window goes with the last
  // one.
  EXPECT_EQ(backend.destroyed, std::vector<TMsgWindow>{window});
}

TEST_F(KovMsgWindows, DispatchOrderAndFilteredMessages) {
  std::string name = "method";
  ASSERT_EQ(AddThreadMsgHandler(&First, 0x11), 0x11u);
  ASSERT_EQ(AddThreadMsgHandlerEx(nullptr, 0x11, 0, &Method, &name), 0x11u);
  ASSERT_EQ(AddThreadMsgHandler(&Second, 0x11), 0x11u);
  ASSERT_EQ(AddThreadMsgHandler(&First, 0x20), 0x20u);
  const TMsgWindow window = GetThreadMsgWindow();
  EXPECT_EQ(ThreadMsgWindowProc(window, 0x11, 0, 0, 1), 20);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"first", "method", "second"}));
  gCalls.clear();
  // First is registered for 0x20 and would have made this 8.
  EXPECT_EQ(ThreadMsgWindowProc(window, 0x20, 0, 0, 7), 7);  // not a dispatched message
  EXPECT_TRUE(gCalls.empty());
  RemoveThreadMsgHandlerEx(nullptr, 0, 0, &Method, &name);
  RemoveThreadMsgHandler(&First);
  RemoveThreadMsgHandler(&Second);
}

TEST_F(KovMsgWindows, WindowsComeAndGo) {
  const uint32_t message = AddThreadMsgHandler(&SelfRemoving, 0);
  const TMsgWindow window = GetThreadMsgWindow();
  ThreadMsgWindowProc(window, message, 0, 0);
  ThreadMsgWindowProc(window, message, 0, 0);
  // The first dispatch removed the only handler, so the second finds none to call.
  EXPECT_EQ(gCalls, std::vector<std::string>{"self"});
  EXPECT_EQ(backend.destroyed, std::vector<TMsgWindow>{window});
  const TMsgWindow renewed = GetThreadMsgWindow();
  EXPECT_NE(renewed, window);

  uint32_t otherThread = 0;
  TMsgWindow otherWindow = 0;
  std::thread([&] {
    otherThread = CurrentThreadId();
    otherWindow = GetThreadMsgWindow();
    AddThreadMsgHandler(&First, 0x600);
  }).join();
  EXPECT_EQ(GetThreadMsgWindow(otherThread), otherWindow);
  EXPECT_EQ(GetThreadMsgWindow(otherThread + 1000), 0u);  // never created elsewhere
  RemoveThreadMsgHandler(&First, 0, otherThread);
  // This removal comes from a different thread than the window's own, so the window is posted a
  // close instead of being destroyed directly.
  EXPECT_EQ(backend.closed, std::vector<TMsgWindow>{otherWindow});
}

}  // namespace
