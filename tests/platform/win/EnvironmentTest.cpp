/*
 * Checks the system that the platform layer describes to the program: version, absent libraries,
 * colours and metrics, read from a shared profile that SetEnvironment replaces and the fixture
 * resets after each test.
 */
#include <gtest/gtest.h>

#include "platform/win/Environment.h"

namespace {

class EnvironmentTest : public testing::Test {
 protected:
  void TearDown() override { ResetEnvironment(); }
};

TEST_F(EnvironmentTest, DefaultsDescribeTheSystemThePartsExpect) {
  OSVERSIONINFOEX info;
  ASSERT_TRUE(GetVersionEx(info));
  EXPECT_EQ(info.dwMajorVersion, 10u);
  EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
  EXPECT_EQ(info.wProductType, VER_NT_WORKSTATION);
  EXPECT_TRUE(Environment().HasGetLocaleInfoEx);
  EXPECT_EQ(ScreenDpi(), 96);
  EXPECT_TRUE(IsLibraryAbsent(u"uxtheme.dll"));
  // A full path is judged by its file name, whatever its case.
  EXPECT_TRUE(IsLibraryAbsent(u"C:\\Windows\\system32\\DWMAPI.DLL"));
  EXPECT_FALSE(IsLibraryAbsent(u"comctl32.dll"));
  EXPECT_EQ(ProfileSystemColor(15), 0x00C8D0D4u);  // button face
  EXPECT_EQ(ProfileSystemColor(5), 0x00FFFFFFu);   // window
  EXPECT_EQ(ProfileSystemColor(SYSTEM_COLOR_COUNT), 0u);
}

TEST_F(EnvironmentTest, VersionCheck) {
  struct Case {
    int major, minor;
    bool expected;
  };
  // The check passes when the current version is at least the one asked for: 10.0 meets 6.1 on the
  // major number, but fails 10.1 on the minor.
  for (Case c : {Case{10, 0, true}, Case{6, 1, true}, Case{10, 1, false}, Case{11, 0, false}})
    EXPECT_EQ(CheckWin32Version(c.major, c.minor), c.expected) << c.major << "." << c.minor;
  EnvironmentProfile older;
  older.MajorVersion = 6;
  older.MinorVersion = 1;
  SetEnvironment(older);
  EXPECT_TRUE(CheckWin32Version(6, 0));
  EXPECT_FALSE(CheckWin32Version(6, 2));
}

TEST_F(EnvironmentTest, ElementSizesScaleWithDpiScreenSizesDoNot) {
  struct Case {
    int dpi, scrollBar, border;
  };
  // The scroll bar scales from 96 dpi: 17 * 120 / 96 = 21.25 gives 21, and 17 * 144 / 96 = 25.5
  // gives 26. The border stays 1 even where scaling gives 1.5.
  for (Case c : {Case{96, 17, 1}, Case{120, 21, 1}, Case{144, 26, 1}}) {
    EnvironmentProfile profile;
    profile.Dpi = c.dpi;
    profile.SystemMetrics[SM_CXSCREEN] = 1920;
    SetEnvironment(profile);
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), c.scrollBar) << c.dpi;
    EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), c.border) << c.dpi;
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920) << c.dpi;
  }
}

}  // namespace
