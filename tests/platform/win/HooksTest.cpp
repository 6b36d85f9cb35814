// Thread hooks see messages before the windows do, the newest hook first, and
// can pass them on, change them or stop them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/Hooks.h"
#include "platform/win/InputQueue.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Window.h"

namespace {

std::vector<std::string> gLog;
// The hook procedures pass these handles to CallNextHookEx, so a test stores here what
// SetWindowsHookEx returns. TearDown unhooks whichever is not null.
HHOOK gFirst = nullptr;
HHOOK gSecond = nullptr;

LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // System messages, such as those sent while the window is created, go to the default procedure
  // and stay out of the log, so the expected logs hold only the tests' own messages.
  if (message < WM_USER) return DefWindowProc(window, message, wParam, lParam);
  gLog.push_back("window " + std::to_string(message) + " " + std::to_string(wParam));
  return 0;
}

class Hooks : public testing::Test {
 protected:
  void SetUp() override {
    gLog.clear();
    WNDCLASS windowClass;
    windowClass.lpfnWndProc = RecordingProc;
    windowClass.lpszClassName = u"KesHookTarget";
    // This runs again for each test, so its result is not checked; what counts is that the window
    // below can be created.
    RegisterClass(windowClass);
    Window = CreateWindowEx(0, u"KesHookTarget", u"", 0, 0, 0, 10, 10, nullptr, 0, nullptr, 0);
    ASSERT_NE(Window, nullptr);
  }
  void TearDown() override {
    for (HHOOK hook : {gFirst, gSecond})
      if (hook) UnhookWindowsHookEx(hook);
    gFirst = gSecond = nullptr;
    DestroyWindow(Window);
    MSG msg;
    // Empties the queue so that a message left by one test does not reach the next. The hooks are
    // already removed and do not see these messages.
    while (PeekMessage(msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  HWND Window = nullptr;
};

// The older hook adds 1000 to wParam; the newer one is called first and passes on.
LRESULT OlderCallWnd(int code, WPARAM wParam, LPARAM lParam) {
  auto* sent = reinterpret_cast<CWPSTRUCT*>(lParam);
  gLog.push_back("older " + std::to_string(sent->wParam));
  // lParam points to the message on its way to the window, so a change made here is what the
  // window receives.
  sent->wParam += 1000;
  return CallNextHookEx(gFirst, code, wParam, lParam);
}
LRESULT NewerCallWnd(int code, WPARAM wParam, LPARAM lParam) {
  gLog.push_back("newer " + std::to_string(reinterpret_cast<CWPSTRUCT*>(lParam)->wParam));
  return CallNextHookEx(gSecond, code, wParam, lParam);
}

TEST_F(Hooks, CallWndProcHooksRunNewestFirstAndMayChangeTheMessage) {
  gFirst = SetWindowsHookEx(WH_CALLWNDPROC, OlderCallWnd, nullptr, 0);
  gSecond = SetWindowsHookEx(WH_CALLWNDPROC, NewerCallWnd, nullptr, 0);
  SendMessage(Window, WM_USER, 7, 0);
  // The newer hook logs 7 before the older one has changed anything; the window then gets 7 + 1000
  // = 1007. WM_USER is 1024.
  EXPECT_EQ(gLog, (std::vector<std::string>{"newer 7", "older 7", "window 1024 1007"}));

  gLog.clear();
  UnhookWindowsHookEx(gFirst);
  // Cleared so that TearDown does not unhook the same handle a second time.
  gFirst = nullptr;
  SendMessage(Window, WM_USER, 8, 0);
  EXPECT_EQ(gLog, (std::vector<std::string>{"newer 8", "window 1024 8"}));
}

// For this kind of hook wParam tells whether the message is being removed or only looked at, and
// lParam points to the MSG that the caller will get.
LRESULT RewriteGetMessage(int code, WPARAM wParam, LPARAM lParam) {
  auto* msg = reinterpret_cast<MSG*>(lParam);
  if (msg->message == WM_USER) msg->wParam = 99;
  gLog.push_back(wParam == PM_REMOVE ? "taken" : "peeked");
  return CallNextHookEx(gFirst, code, wParam, lParam);
}

TEST_F(Hooks, GetMessageHooksSeeAndChangeWhatTheQueueGives) {
  gFirst = SetWindowsHookEx(WH_GETMESSAGE, RewriteGetMessage, nullptr, 0);
  PostMessage(Window, WM_USER, 1, 0);
  MSG msg;
  // The message stays queued after this look, so the hook runs once here and again for GetMessage.
  // The range of WM_USER alone keeps other messages from adding to the log.
  ASSERT_TRUE(PeekMessage(msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE));
  ASSERT_TRUE(GetMessage(msg, nullptr, WM_USER, WM_USER));
  EXPECT_EQ(msg.wParam, 99u);
  EXPECT_EQ(gLog, (std::vector<std::string>{"peeked", "taken"}));
}

LRESULT DropKeyA(int code, WPARAM wParam, LPARAM lParam) {
  gLog.push_back("key " + std::to_string(wParam) + (code == HC_NOREMOVE ? " peek" : ""));
  // A nonzero answer discards the key, and returning here also keeps it from the hooks further
  // down the chain.
  if (wParam == 'A') return 1;
  return CallNextHookEx(gFirst, code, wParam, lParam);
}
// For a mouse hook wParam is the message itself, and the position comes in the structure behind
// lParam.
LRESULT DropRightButton(int code, WPARAM wParam, LPARAM lParam) {
  auto* info = reinterpret_cast<MOUSEHOOKSTRUCT*>(lParam);
  gLog.push_back("mouse " + std::to_string(wParam) + " at " + std::to_string(info->pt.x));
  if (wParam == WM_RBUTTONDOWN) return 1;
  return CallNextHookEx(gSecond, code, wParam, lParam);
}

TEST_F(Hooks, KeyboardAndMouseHooksStopInputTakenFromTheQueue) {
  gFirst = SetWindowsHookEx(WH_KEYBOARD, DropKeyA, nullptr, 0);
  gSecond = SetWindowsHookEx(WH_MOUSE, DropRightButton, nullptr, 0);
  // The times 5 to 8 all differ, so the loop below can tell that GetMessageTime follows the
  // message just taken and not an earlier one.
  for (MSG input :
       {MSG{Window, WM_KEYDOWN, 'A', 1, 5, {}}, MSG{Window, WM_KEYDOWN, 'B', 1, 6, {}},
        MSG{Window, WM_RBUTTONDOWN, 0, 0, 7, POINT{40, 2}}, MSG{Window, WM_LBUTTONDOWN, 0, 0, 8, POINT{41, 2}}})
    ASSERT_TRUE(PostInputMessage(input));
  MSG msg;
  std::vector<UINT> taken;
  // The window's messages only: an earlier test's thread may have left one for the thread.
  while (PeekMessage(msg, Window, 0, 0, PM_REMOVE)) {
    taken.push_back(msg.message);
    EXPECT_EQ(GetMessageTime(), static_cast<LONG>(msg.time));
  }
  // The hooks log all four inputs, but only the two they pass on are returned. PeekMessage goes on
  // past a discarded message: the first call drops 'A' (65) and returns the key 'B'.
  EXPECT_EQ(taken, (std::vector<UINT>{WM_KEYDOWN, WM_LBUTTONDOWN}));
  EXPECT_EQ(gLog, (std::vector<std::string>{"key 65", "key 66", "mouse 516 at 40", "mouse 513 at 41"}));
}

LRESULT TakeUserMessages(int code, WPARAM, LPARAM lParam) {
  const MSG* msg = reinterpret_cast<const MSG*>(lParam);
  gLog.push_back("filter " + std::to_string(code) + " " + std::to_string(msg->message));
  // Nonzero claims the message, which CallMsgFilter reports as true; zero leaves it to the loop
  // that asked.
  return msg->message == WM_USER ? 1 : 0;
}

TEST_F(Hooks, MessageFilterHooksAnswerForTheLoopThatAsks) {
  gFirst = SetWindowsHookEx(WH_MSGFILTER, TakeUserMessages, nullptr, 0);
  MSG user{Window, WM_USER, 0, 0, 0, {}};
  MSG other{Window, WM_USER + 1, 0, 0, 0, {}};
  EXPECT_TRUE(CallMsgFilter(&user, MSGF_MENU));
  EXPECT_FALSE(CallMsgFilter(&other, MSGF_DIALOGBOX));
  // The code given to CallMsgFilter reaches the hook unchanged: MSGF_MENU is 2 and MSGF_DIALOGBOX
  // is 0.
  EXPECT_EQ(gLog, (std::vector<std::string>{"filter 2 1024", "filter 0 1025"}));

  // A modal loop asks with its own code; a message the hook takes never reaches the window.
  gLog.clear();
  PostMessage(Window, WM_USER, 0, 0);
  PostMessage(Window, WM_USER + 1, 0, 0);
  // Three entries end the loop: one filter entry for the claimed message, then a filter entry and
  // a window entry for the other.
  RunFilteredNestedLoop([] { return gLog.size() >= 3; }, MSGF_DIALOGBOX);
  EXPECT_EQ(gLog, (std::vector<std::string>{"filter 0 1024", "filter 0 1025", "window 1025 0"}));
}

TEST_F(Hooks, BadHooksAreRefused) {
  EXPECT_EQ(SetWindowsHookEx(99, DropKeyA, nullptr, 0), nullptr);
  EXPECT_EQ(SetWindowsHookEx(WH_KEYBOARD, nullptr, nullptr, 0), nullptr);
  // A handle that SetWindowsHookEx did not give out has to be answered with false.
  EXPECT_FALSE(UnhookWindowsHookEx(reinterpret_cast<HHOOK>(intptr_t{12345})));
  EXPECT_EQ(CallNextHookEx(nullptr, HC_ACTION, 0, 0), 0);
}

}  // namespace
