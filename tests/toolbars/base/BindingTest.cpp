// The visual-styles, composition and layered-window bindings, with the
// environment's missing libraries and with stand-in libraries registered by name.
#include <gtest/gtest.h>

#include "controls/VOBXPVS.h"
#include "platform/win/Environment.h"
#include "platform/win/Libraries.h"
#include "platform/win/SystemParameters.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbarbase/VadDWM.h"
#include "toolbarbase/VadMenuUtil.h"
#include "toolbarbase/VadTBXPVS.h"
#include "toolbarbase/VadToolBarStartup.h"

using namespace vad_toolbar;

namespace {

// Draws nothing; its S_OK is what tells a bound entry from the E_NOTIMPL given without one.
HRESULT FakeDrawThemeTextEx(HTHEME, HDC, int, int, const char16_t*, int, uint32_t, RECT*, const DTTOPTS*) {
  return S_OK;
}
// The handle is a mere marker that the tests compare and do not dereference. Getting it back
// proves that the call reached the registered entry.
HTHEME FakeOpenThemeData(HWND, const char16_t*) { return reinterpret_cast<HTHEME>(0x1234); }
HRESULT FakeCompositionOn(BOOL* enabled) {
  *enabled = 1;
  return S_OK;
}

// Edits a copy of the current profile and installs it whole, so the other settings stay as they
// are. A name that is not in the absent list changes nothing.
void MakePresent(const String& name) {
  EnvironmentProfile profile = Environment();
  profile.AbsentLibraries.erase(name);
  SetEnvironment(profile);
}

class BindingTest : public toolbar_tests::EnvironmentTest {};

}  // namespace

TEST_F(BindingTest, WithoutTheThemeLibraryStartUpCompletesAndEntriesFallBack) {
  // The test program started the family's units before any test ran.
  EXPECT_EQ(ThemeUseCount(), 0);
  EXPECT_FALSE(ThemeLibraryLoaded());
  RECT rect{};
  // 0x80004001 is the value of E_NOTIMPL, the same answer the other fallbacks give.
  EXPECT_EQ(DrawThemeTextEx(nullptr, nullptr, 0, 0, u"x", 1, 0, &rect, nullptr), static_cast<HRESULT>(0x80004001));
  EXPECT_EQ(OpenThemeData(nullptr, u"WINDOW"), nullptr);
  EXPECT_EQ(CloseThemeData(nullptr), E_NOTIMPL);
  EXPECT_FALSE(IsAeroActive());
  LRESULT result = 0;
  EXPECT_FALSE(DwmDefWindowProc(nullptr, 0, 0, 0, &result));
  EXPECT_EQ(DwmExtendFrameIntoClientArea(nullptr, nullptr), E_NOTIMPL);
  // An attempt that finds no library must not count as a use, or a later release would be out of
  // step.
  InitThemeLibrary();
  EXPECT_EQ(ThemeUseCount(), 0);
}

TEST_F(BindingTest, AThemeLibraryLackingEntriesBindsTheRestAndCountsOneUse) {
  MakePresent(u"UXTHEME.DLL");
  RegisterBuiltinModule(u"UXTHEME.DLL", {{"OpenThemeData", reinterpret_cast<FARPROC>(&FakeOpenThemeData)},
                                         {"DrawThemeTextEx", reinterpret_cast<FARPROC>(&FakeDrawThemeTextEx)}});
  InitThemeLibrary();
  EXPECT_TRUE(ThemeLibraryLoaded());
  EXPECT_EQ(ThemeUseCount(), 1);
  // Repeating the call on a bound library adds no use. That is why the single release below is
  // enough to bring the count from 1 to 0 after two calls.
  InitThemeLibrary();
  EXPECT_EQ(ThemeUseCount(), 1);
  EXPECT_NE(ThemeEntry(0), nullptr);
  // DrawThemeTextEx was registered and works further down, yet entries 1 to 44 are all null: it is
  // bound apart from this table. An entry the library lacks stays null and its wrapper falls back
  // to E_NOTIMPL.
  for (int i = 1; i < 45; ++i) EXPECT_EQ(ThemeEntry(i), nullptr) << ThemeEntryNames[i];
  EXPECT_EQ(OpenThemeData(nullptr, u"WINDOW"), reinterpret_cast<HTHEME>(0x1234));
  EXPECT_EQ(CloseThemeData(nullptr), E_NOTIMPL);
  RECT rect{};
  EXPECT_EQ(DrawThemeTextEx(nullptr, nullptr, 0, 0, u"x", 1, 0, &rect, nullptr), S_OK);

  ReleaseThemeLibrary();
  EXPECT_FALSE(ThemeLibraryLoaded());
  EXPECT_EQ(ThemeUseCount(), 0);
  // One release too many must leave the count at 0 and not take it below.
  ReleaseThemeLibrary();
  EXPECT_EQ(ThemeUseCount(), 0);
  EXPECT_EQ(DrawThemeTextEx(nullptr, nullptr, 0, 0, u"x", 1, 0, &rect, nullptr), E_NOTIMPL);
}

TEST_F(BindingTest, ThemeEntryNamesAreTheFortyFiveInBindingOrder) {
  EXPECT_STREQ(ThemeEntryNames[0], "OpenThemeData");
  EXPECT_STREQ(ThemeEntryNames[31], "GetThemeSysFont");
  EXPECT_STREQ(ThemeEntryNames[44], "EnableTheming");
}

TEST_F(BindingTest, AeroNeedsCompositionAndVersionSix) {
  MakePresent(u"DWMAPI.DLL");
  RegisterBuiltinModule(u"DWMAPI.DLL", {{"DwmIsCompositionEnabled", reinterpret_cast<FARPROC>(&FakeCompositionOn)}});
  EXPECT_TRUE(IsAeroActive());
  // Composition is still reported as on here, so the major version of 5 alone turns the answer to
  // false.
  EnvironmentProfile profile = Environment();
  profile.MajorVersion = 5;
  SetEnvironment(profile);
  EXPECT_FALSE(IsAeroActive());
  FreeDwmLibrary();
}

// The start switches the desktop's menu animation off for the run; the stop
// writes back the setting found at the start, also when it was already off.
TEST_F(BindingTest, TheFamilysStartSwitchesMenuAnimationOffAndItsStopGivesItBack) {
  // The family is already running when the tests begin, so it is stopped first; each round can
  // then choose the setting that the start will find. A stop that simply switched the animation on
  // would pass the first round and fail the second.
  StopToolBarFamily();
  for (bool before : {true, false}) {
    EnvironmentProfile profile = Environment();
    profile.MenuAnimation = before;
    SetEnvironment(profile);
    StartToolBarFamily();
    EXPECT_FALSE(Environment().MenuAnimation) << before;
    StopToolBarFamily();
    EXPECT_EQ(Environment().MenuAnimation, before);
  }
  // Leaves the family started, as the test found it.
  StartToolBarFamily();
}

TEST_F(BindingTest, LayeredWindowEntriesStayUnboundWithoutTheLibrary) {
  StartMenuUtilUnit();
  EXPECT_FALSE(LayeredWindowEntries().AttributesAvailable);
  EXPECT_EQ(LayeredWindowEntries().UpdateLayeredWindow, nullptr);
}

namespace {
BOOL FakeIsThemeActive() { return 1; }
LONG FakeDrawThemeBackground(HTHEME, HDC, int, int, const RECT*, const RECT*) { return 0; }
LONG FakeCloseThemeData(HTHEME) { return 0; }
}  // namespace

TEST_F(BindingTest, TheCheckBoxUsesTheFamilysBindingWithOneUseCount) {
  MakePresent(u"UXTHEME.DLL");
  RegisterBuiltinModule(u"UXTHEME.DLL", {{"IsThemeActive", reinterpret_cast<FARPROC>(&FakeIsThemeActive)},
                                         {"OpenThemeData", reinterpret_cast<FARPROC>(&FakeOpenThemeData)},
                                         {"DrawThemeBackground", reinterpret_cast<FARPROC>(&FakeDrawThemeBackground)},
                                         {"CloseThemeData", reinterpret_cast<FARPROC>(&FakeCloseThemeData)}});
  BindVisualStylesLibrary();
  ASSERT_TRUE(VisualStylesBound());
  // The check box has already bound the library through the family's own binding, so this call
  // finds it bound and the count stays at 1. The equal pointers below show that both sides use the
  // same entry.
  InitThemeLibrary();
  EXPECT_EQ(ThemeUseCount(), 1);
  EXPECT_EQ(reinterpret_cast<FARPROC>(VisualStyles().OpenThemeData), ThemeEntry(0));
  EXPECT_EQ(VisualStyles().OpenThemeData(nullptr, u"button"), reinterpret_cast<HTHEME>(0x1234));
  // Released by the family, the box sees no library either.
  ReleaseThemeLibrary();
  EXPECT_FALSE(VisualStylesBound());
  // The library is already gone when the box lets go of it, and this must not count down a second
  // time.
  UnbindVisualStylesLibrary();
  EXPECT_EQ(ThemeUseCount(), 0);
}
