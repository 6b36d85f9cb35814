/*
 * Exercises window classes, creation, subclassing, destruction and the fields of windows and
 * classes. The fixture registers one class whose procedure writes probes and destruction messages
 * to a shared log, so a test can check who was called and in what order. The log is emptied and
 * the class registered before every fixture test, and the class is removed afterwards. The last
 * tests need no window and check message numbers.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/win/HiddenWindow.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Window.h"

namespace {

// Lies in the range left to window classes, so the default procedure gives it no meaning.
constexpr UINT kProbe = WM_USER + 1;
std::vector<String> gLog;

// The probe is answered with a fixed 10, so a procedure placed in front can show itself by
// changing the result. The destruction messages are logged and still passed on.
LRESULT BaseProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kProbe) {
    gLog.push_back(u"base");
    return 10;
  }
  if (message == WM_DESTROY) gLog.push_back(u"destroy");
  if (message == WM_NCDESTROY) gLog.push_back(u"ncdestroy");
  return DefWindowProc(window, message, wParam, lParam);
}

class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    gLog.clear();
    WNDCLASS windowClass;
    windowClass.lpfnWndProc = BaseProcedure;
    windowClass.lpszClassName = u"TestBaseWindow";
    // Room for two values of eight bytes, at offsets 0 and 8.
    windowClass.cbWndExtra = 16;
    RegisterClass(windowClass);
  }
  void TearDown() override { UnregisterClass(u"TestBaseWindow", nullptr); }

  static HWND Create(HWND parent = nullptr) {
    // The name is in lower case although the class was registered in mixed case, so every window
    // made here also relies on the lookup ignoring case.
    return CreateWindowEx(0, u"testbasewindow", u"", 0, 0, 0, 0, 0, parent, 0, nullptr, 0);
  }
};

TEST_F(WindowTest, ClassNamesIgnoreCaseAndAreUnique) {
  WNDCLASS duplicate;
  duplicate.lpszClassName = u"TESTBASEWINDOW";
  EXPECT_EQ(RegisterClass(duplicate), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
  EXPECT_EQ(CreateWindowEx(0, u"NoSuchClass", u"", 0, 0, 0, 0, 0, nullptr, 0, nullptr, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
}

TEST_F(WindowTest, SubclassedProcedureSeesMessagesFirstAndChains) {
  HWND window = Create();
  ASSERT_TRUE(IsWindow(window));
  // Captured by reference, because the old procedure is known only once SetWindowLongPtr has
  // returned, after the hook was made.
  WNDPROC previous = nullptr;
  WNDPROC hook = MakeObjectInstance([&](TMessage& msg) {
    if (msg.Msg == kProbe) gLog.push_back(u"hook");
    msg.Result = CallWindowProc(previous, window, msg.Msg, msg.WParam, msg.LParam) + 1;
  });
  previous = reinterpret_cast<WNDPROC>(SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hook)));
  EXPECT_EQ(previous, BaseProcedure);

  // The hook logs first, then the base procedure answers 10 and the hook adds 1.
  EXPECT_EQ(SendMessage(window, kProbe, 0, 0), 11);
  EXPECT_EQ(gLog, (std::vector<String>{u"hook", u"base"}));

  // The old procedure goes back before the hook is freed; otherwise the next message would be sent
  // through a freed instance.
  SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
  FreeObjectInstance(hook);
  EXPECT_EQ(SendMessage(window, kProbe, 0, 0), 10);
  DestroyWindow(window);
}

TEST_F(WindowTest, FieldsAndExtraBytesKeepTheirValues) {
  HWND window = Create();
  struct Case {
    int index;
    LONG_PTR value;
  };
  // Negative indexes name the window's fixed fields, while 0 and 8 are byte offsets into the extra
  // bytes. A read at 16 would begin just past their end.
  for (Case c : {Case{GWLP_USERDATA, 0x1234}, Case{0, -7}, Case{8, 99}, Case{GWLP_ID, 5}}) {
    SetWindowLongPtr(window, c.index, c.value);
    EXPECT_EQ(GetWindowLongPtr(window, c.index), c.value) << c.index;
  }
  EXPECT_EQ(GetWindowLongPtr(window, 16), 0);  // past the class's 16 extra bytes
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  DestroyWindow(window);
}

TEST_F(WindowTest, CreationRefusedByTheProcedureLeavesNoWindow) {
  // The two messages refuse in different ways: WM_NCCREATE by returning 0, WM_CREATE by returning
  // -1.
  for (UINT refusing : {WM_NCCREATE, WM_CREATE}) {
    WNDCLASS windowClass;
    windowClass.lpszClassName = u"Refusing";
    // Static because a lambda used as a window procedure cannot capture.
    static UINT sRefusing;
    sRefusing = refusing;
    windowClass.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
      if (message == sRefusing) return message == WM_NCCREATE ? 0 : -1;
      return DefWindowProc(window, message, wParam, lParam);
    };
    RegisterClass(windowClass);
    EXPECT_EQ(CreateWindowEx(0, u"Refusing", u"", 0, 0, 0, 0, 0, nullptr, 0, nullptr, 0), nullptr);
    // The next round registers the same name, which would be refused as a duplicate if it were
    // still there.
    UnregisterClass(u"Refusing", nullptr);
  }
}

TEST_F(WindowTest, DestroyingAParentDestroysItsChildren) {
  HWND parent = Create();
  HWND child = Create(parent);
  EXPECT_EQ(GetParent(child), parent);
  EXPECT_TRUE(DestroyWindow(parent));
  EXPECT_FALSE(IsWindow(parent));
  EXPECT_FALSE(IsWindow(child));
  // Both windows get WM_DESTROY before either gets WM_NCDESTROY, so the children still exist while
  // the parent handles the first message.
  EXPECT_EQ(gLog, (std::vector<String>{u"destroy", u"destroy", u"ncdestroy", u"ncdestroy"}));
  // A live window would answer the probe with 10; a destroyed one gives 0.
  EXPECT_EQ(SendMessage(parent, kProbe, 0, 0), 0);
}

TEST_F(WindowTest, OnlyTheOwningThreadDestroysAWindow) {
  HWND window = Create();
  // Starts as TRUE so that the FALSE checked below must come from the call.
  BOOL destroyed = TRUE;
  DWORD error = 0;
  std::thread([&] {
    destroyed = DestroyWindow(window);
    // Read inside the thread, because the last error is kept per thread.
    error = GetLastError();
  }).join();
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(error, ERROR_ACCESS_DENIED);
  EXPECT_TRUE(DestroyWindow(window));
}

// The method's msg.Result becomes the answer to SendMessage: 21 * 2 = 42. DeallocateHWnd still
// sends the two destruction messages through the method, so what it captures has to live until
// then. Nothing from the creation is seen.
TEST_F(WindowTest, HiddenWindowDeliversToItsMethod) {
  std::vector<UINT> seen;
  HWND window = AllocateHWnd([&](TMessage& msg) {
    seen.push_back(msg.Msg);
    msg.Result = static_cast<LRESULT>(msg.WParam) * 2;
  });
  EXPECT_EQ(GetClassName(window), u"TPUtilWindow");
  EXPECT_EQ(SendMessage(window, kProbe, 21, 0), 42);
  DeallocateHWnd(window);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(seen, (std::vector<UINT>{kProbe, WM_DESTROY, WM_NCDESTROY}));
}

// The class's fields are shared by its windows; its small icon falls back to the big one.
TEST_F(WindowTest, ClassLongsAreSharedByTheClassesWindows) {
  HWND first = Create();
  HWND second = Create();
  auto* big = reinterpret_cast<HICON>(intptr_t{0x100});
  auto* small = reinterpret_cast<HICON>(intptr_t{0x200});
  EXPECT_EQ(GetClassLongPtr(first, GCLP_HICONSM), 0);
  EXPECT_EQ(SetClassLongPtr(first, GCLP_HICON, reinterpret_cast<LONG_PTR>(big)), 0);
  // Set through the first window and read through the second: no small icon is set yet, so the big
  // one is given.
  EXPECT_EQ(GetClassLongPtr(second, GCLP_HICONSM), reinterpret_cast<LONG_PTR>(big));
  SetClassLongPtr(second, GCLP_HICONSM, reinterpret_cast<LONG_PTR>(small));
  EXPECT_EQ(GetClassLongPtr(first, GCLP_HICONSM), reinterpret_cast<LONG_PTR>(small));
  // Setting the small icon must leave the big one as it was.
  EXPECT_EQ(GetClassLongPtr(first, GCLP_HICON), reinterpret_cast<LONG_PTR>(big));
  EXPECT_EQ(GetClassLongPtr(first, GCL_CBWNDEXTRA), 16);
  EXPECT_EQ(GetClassLongPtr(first, GCLP_WNDPROC), reinterpret_cast<LONG_PTR>(&BaseProcedure));
  // Read-only and unknown indexes, and windows that are gone, are refused.
  EXPECT_EQ(SetClassLongPtr(first, GCL_STYLE, 1), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
  EXPECT_EQ(GetClassLongPtr(first, -99), 0);
  // The class still has its icon, but asking through a destroyed window fails.
  DestroyWindow(second);
  EXPECT_EQ(GetClassLongPtr(second, GCLP_HICON), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  DestroyWindow(first);
}

TEST(RegisteredMessages, SameNameIgnoringCaseGivesSameNumber) {
  UINT first = RegisterWindowMessage(u"TestMessage.Alpha");
  // Registered messages are numbered from 0xC000 upwards, clear of the system's and the window
  // classes' own numbers.
  EXPECT_GE(first, 0xC000u);
  EXPECT_EQ(RegisterWindowMessage(u"testmessage.ALPHA"), first);
  EXPECT_NE(RegisterWindowMessage(u"TestMessage.Beta"), first);
  EXPECT_EQ(RegisterWindowMessage(u""), 0u);
}

// Pins the values, since a renumbering would compile unnoticed. CN_COMMAND is WM_COMMAND moved up
// by 0xBC00: 0xBC00 + 0x0111 = 0xBD11.
TEST(MessageNumbers, ClassLibraryNumbering) {
  EXPECT_EQ(CM_DEACTIVATE, 0xB001u);
  EXPECT_EQ(CM_MOUSEENTER, 0xB013u);
  EXPECT_EQ(CM_RELEASE, 0xB021u);
  EXPECT_EQ(CM_CONTROLCHANGE, 0xB036u);
  EXPECT_EQ(CM_MOUSEWHEEL, 0xB043u);
  EXPECT_EQ(CN_COMMAND, 0xBD11u);
}

}  // namespace
