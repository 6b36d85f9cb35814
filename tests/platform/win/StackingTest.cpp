// The stacking order of sibling windows, IsChild, the system parameters and the error mode.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win/Environment.h"
#include "platform/win/SystemParameters.h"
#include "platform/win/Window.h"

namespace {

// Gives each test its own window class and destroys the windows it made. Only windows without a
// parent are recorded, since DestroyWindow takes children and owned windows along with their
// parent.
class Stacking : public testing::Test {
 protected:
  void SetUp() override {
    WNDCLASS windowClass;
    windowClass.lpfnWndProc = DefWindowProc;
    windowClass.lpszClassName = u"TestStackWindow";
    RegisterClass(windowClass);
  }
  void TearDown() override {
    for (HWND window : FMade) DestroyWindow(window);
    // Comes after the windows, because Win32 refuses to unregister a class that still has windows.
    UnregisterClass(u"TestStackWindow", nullptr);
  }
  HWND Create(HWND parent, DWORD style = WS_CHILD, DWORD exStyle = 0) {
    HWND window = CreateWindowEx(exStyle, u"TestStackWindow", u"", style, 0, 0, 10, 10, parent, 0, nullptr, 0);
    if (!parent) FMade.push_back(window);
    return window;
  }
  // The children of parent from the top down, walked with GW_CHILD and GW_HWNDNEXT, and
  // checked against the walk from the bottom up with GW_HWNDPREV.
  static std::vector<HWND> TopDown(HWND parent) {
    std::vector<HWND> order;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) order.push_back(child);
    std::vector<HWND> upward;
    // Inserting at the front turns the upward walk into top-down order, so the two lists are equal
    // only if the links agree in both directions.
    if (!order.empty())
      for (HWND child = GetWindow(order.front(), GW_HWNDLAST); child; child = GetWindow(child, GW_HWNDPREV))
        upward.insert(upward.begin(), child);
    EXPECT_EQ(order, upward);
    return order;
  }

 private:
  std::vector<HWND> FMade;
};

TEST_F(Stacking, SiblingsMoveAsSetWindowZOrderSays) {
  HWND parent = Create(nullptr, 0);
  HWND a = Create(parent);
  HWND b = Create(parent);
  HWND c = Create(parent);
  EXPECT_EQ(TopDown(parent), (std::vector<HWND>{c, b, a})) << "a new window goes on top";
  EXPECT_EQ(GetWindow(b, GW_HWNDPREV), c);
  EXPECT_EQ(GetWindow(c, GW_HWNDPREV), nullptr);
  EXPECT_EQ(GetWindow(b, GW_HWNDFIRST), c);

  // Each step starts from the order the previous one left, beginning with c, b, a. The second
  // member is the window that ends up directly above the moved one: placing c after b in c, b, a
  // gives b, c, a.
  struct Step {
    HWND window;
    HWND insertAfter;
    std::vector<HWND> expected;
  } steps[] = {
      {a, HWND_TOP, {a, c, b}},
      {a, HWND_BOTTOM, {c, b, a}},
      {c, b, {b, c, a}},
      {b, a, {c, a, b}},
  };
  for (const Step& step : steps) {
    EXPECT_TRUE(SetWindowZOrder(step.window, step.insertAfter));
    EXPECT_EQ(TopDown(parent), step.expected);
  }
  // A window without a parent is no sibling of a, so the call must fail and set the error code.
  HWND stranger = Create(nullptr, 0);
  EXPECT_FALSE(SetWindowZOrder(a, stranger)) << "only a sibling can be the window above";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(Stacking, TopMostWindowsStayAboveTheOthers) {
  HWND owner = Create(nullptr, 0);
  HWND plain = Create(owner, WS_POPUP);
  HWND pinned = Create(owner, WS_POPUP, WS_EX_TOPMOST);
  HWND later = Create(owner, WS_POPUP);
  // The pinned window stays in front although a later one was created after it; that one goes only
  // to the top of the ordinary windows.
  EXPECT_EQ(TopDown(owner), (std::vector<HWND>{pinned, later, plain}));
  EXPECT_EQ(GetWindow(plain, GW_OWNER), owner);

  EXPECT_TRUE(SetWindowZOrder(plain, HWND_TOP));
  EXPECT_EQ(TopDown(owner), (std::vector<HWND>{pinned, plain, later})) << "HWND_TOP stays below the band";
  EXPECT_TRUE(SetWindowZOrder(pinned, HWND_NOTOPMOST));
  EXPECT_FALSE(GetWindowLongPtr(pinned, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // Having lost its topmost style, pinned stands first among the ordinary windows, so raising
  // later above the band gives later, pinned, plain.
  EXPECT_TRUE(SetWindowZOrder(later, HWND_TOPMOST));
  EXPECT_TRUE(GetWindowLongPtr(later, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(TopDown(owner), (std::vector<HWND>{later, pinned, plain}));
}

TEST_F(Stacking, IsChildFollowsTheWholeChain) {
  HWND top = Create(nullptr, 0);
  HWND middle = Create(top);
  HWND leaf = Create(middle);
  HWND other = Create(nullptr, 0);
  EXPECT_TRUE(IsChild(top, middle));
  EXPECT_TRUE(IsChild(top, leaf));
  EXPECT_FALSE(IsChild(middle, top));
  EXPECT_FALSE(IsChild(other, leaf));
  // A window does not count as its own child.
  EXPECT_FALSE(IsChild(top, top));
  EXPECT_EQ(GetWindow(leaf, GW_OWNER), nullptr) << "a child window has no owner";
  EXPECT_EQ(GetWindow(leaf, GW_CHILD), nullptr);
}

TEST(SystemParameters, AnswersFromTheEnvironmentProfile) {
  // The profile is shared by the whole process, so it is reset before the test and again at its
  // end to keep the changes from reaching other tests.
  ResetEnvironment();
  EnvironmentProfile profile = Environment();
  // A negative left edge checks that the coordinates are passed on as signed numbers.
  profile.WorkArea = {{-1280, 32, 1920, 1080}};
  SetEnvironment(profile);
  int32_t area[4] = {};
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, area, 0));
  EXPECT_EQ(std::vector<int32_t>(area, area + 4), (std::vector<int32_t>{-1280, 32, 1920, 1080}));
  BOOL on = FALSE;
  EXPECT_TRUE(SystemParametersInfo(0x1016, 0, &on, 0));
  EXPECT_TRUE(on) << "tooltip animation";
  profile.ToolTipFade = false;
  // profile is a local copy; the change has no effect until it is set again.
  SetEnvironment(profile);
  // The variable is still true from the call before, so a false result shows that it was really
  // written.
  EXPECT_TRUE(SystemParametersInfo(0x1018, 0, &on, 0));
  EXPECT_FALSE(on) << "tooltip fade";

  // The new setting travels in the pointer argument itself, so nullptr means off and is not a
  // missing buffer, unlike in the work area query below.
  EXPECT_TRUE(SystemParametersInfo(SPI_SETMENUANIMATION, 0, nullptr, SPIF_SENDCHANGE));
  EXPECT_TRUE(SystemParametersInfo(SPI_GETMENUANIMATION, 0, &on, 0));
  EXPECT_FALSE(on);
  EXPECT_FALSE(SystemParametersInfo(SPI_GETWORKAREA, 0, nullptr, 0));
  EXPECT_FALSE(SystemParametersInfo(0x7777, 0, &on, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  ResetEnvironment();
}

TEST(SystemParameters, ErrorModeIsKeptAndTheOldOneReturned) {
  UINT before = SetErrorMode(SEM_FAILCRITICALERRORS);
  EXPECT_EQ(GetErrorMode(), SEM_FAILCRITICALERRORS);
  // Puts the earlier mode back, as it applies to the whole process, and checks the returned one in
  // the same call.
  EXPECT_EQ(SetErrorMode(before), SEM_FAILCRITICALERRORS);
}

}  // namespace
