// What the default window procedure and SetWindowLongPtr send and answer
// about styles, icons and keyboard cues.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/MessageLoop.h"
#include "platform/win/Window.h"
#include "platform/win/WindowStyles.h"

namespace {

std::vector<std::string> gStyleLog;
DWORD gForcedBits = 0;

LRESULT StyleProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_STYLECHANGING || message == WM_STYLECHANGED) {
    auto& styles = *reinterpret_cast<STYLESTRUCT*>(lParam);
    gStyleLog.push_back(std::string(message == WM_STYLECHANGING ? "changing " : "changed ") +
                        (static_cast<int>(wParam) == GWL_STYLE ? "style " : "ex ") + std::to_string(styles.styleOld) +
                        "->" + std::to_string(styles.styleNew));
    if (message == WM_STYLECHANGING) styles.styleNew |= gForcedBits;
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

class WindowMessages : public testing::Test {
 protected:
  void SetUp() override {
    gStyleLog.clear();
    gForcedBits = 0;
    WNDCLASS windowClass;
    windowClass.lpfnWndProc = StyleProcedure;
    windowClass.lpszClassName = u"TestStyleWindow";
    RegisterClass(windowClass);
    Window = CreateWindowEx(0, u"TestStyleWindow", u"", 0x10, 0, 0, 0, 0, nullptr, 0, nullptr, 0);
  }
  void TearDown() override {
    DestroyWindow(Window);
    UnregisterClass(u"TestStyleWindow", nullptr);
  }
  HWND Window = nullptr;
};

TEST_F(WindowMessages, StyleChangesAreToldBeforeAndAfterAndMayBeChanged) {
  EXPECT_EQ(SetWindowLongPtr(Window, GWL_STYLE, 0x30), 0x10);
  gForcedBits = 0x100;
  EXPECT_EQ(SetWindowLongPtr(Window, GWL_EXSTYLE, 0x8), 0);
  EXPECT_EQ(GetWindowLongPtr(Window, GWL_EXSTYLE), 0x108);
  // No change, no message.
  EXPECT_EQ(SetWindowLongPtr(Window, GWL_STYLE, 0x30), 0x30);
  EXPECT_EQ(gStyleLog, (std::vector<std::string>{"changing style 16->48", "changed style 16->48",
                                                 "changing ex 0->8", "changed ex 0->264"}));
}

TEST_F(WindowMessages, IconsAreKeptBySizeAndKeyboardCuesShown) {
  auto* small = reinterpret_cast<HICON>(intptr_t{0x100});
  auto* big = reinterpret_cast<HICON>(intptr_t{0x200});
  EXPECT_EQ(SendMessage(Window, WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_EQ(SendMessage(Window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big)), 0);
  // Without a small icon, ICON_SMALL2 gives the big one.
  EXPECT_EQ(SendMessage(Window, WM_GETICON, ICON_SMALL2, 0), reinterpret_cast<LRESULT>(big));
  EXPECT_EQ(SendMessage(Window, WM_GETICON, ICON_SMALL, 0), 0);
  EXPECT_EQ(SendMessage(Window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small)), 0);
  EXPECT_EQ(SendMessage(Window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small)),
            reinterpret_cast<LRESULT>(small));
  EXPECT_EQ(SendMessage(Window, WM_GETICON, ICON_SMALL2, 0), reinterpret_cast<LRESULT>(small));
  EXPECT_EQ(SendMessage(Window, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(big));
  EXPECT_EQ(SendMessage(Window, WM_QUERYUISTATE, 0, 0), 0);
}

}  // namespace
